#include "frame/ResourcesManager.h"

std::unique_ptr<ResourceRegistry> ResourceRegistry::s_pInst;
std::unique_ptr<ResourcesManager> ResourcesManager::m_pInst;

// --- ResourceRegistry ------------------------------------------------------------------

ResourceRegistry& ResourceRegistry::GetInst() {
  if (!s_pInst) {
    s_pInst = std::make_unique<ResourceRegistry>();
  }
  return *s_pInst;
}

void ResourceRegistry::Destroy() { s_pInst.reset(); }

void ResourceRegistry::Register(std::string path, Resource resource) {
  m_dResources.insert_or_assign(std::move(path), std::move(resource));
}

Resource ResourceRegistry::Load(std::string_view path) {
  ++m_iLoadCount;
  const auto it = m_dResources.find(path);
  return it == m_dResources.end() ? nullptr : it->second;
}

// --- ResourcesManager -------------------------------------------------------------------

ResourcesManager& ResourcesManager::GetInst() {
  if (!m_pInst) {
    m_pInst = std::make_unique<ResourcesManager>();
  }
  return *m_pInst;
}

void ResourcesManager::Destroy() { m_pInst.reset(); }

void ResourcesManager::ClearResourcesMap() {
  for (ResourceMap* map : {&m_dMonstersMap, &m_dBoxsMap, &m_dMapPieceMap, &m_dEtcsMap, &m_dMissileMap,
                           &m_dMapMap, &m_dCharactersMap, &m_dBotsMap, &m_dEffectMap, &m_dUIMap,
                           &m_dShelterRoomMap}) {
    map->clear();
  }
}

bool ResourcesManager::IsSafeName(std::string_view name) {
  return !name.empty() && name.find("..") == std::string_view::npos &&
         name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos;
}

bool ResourcesManager::IsPlainName(std::string_view name) {
  if (name.empty()) {
    return false;
  }
  for (const char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!plain) {
      return false;
    }
  }
  return true;
}

Resource ResourcesManager::Fetch(ResourceMap& map, const std::string& cacheKey, const std::string& path,
                                 bool isSafe) {
  const auto it = map.find(cacheKey);
  if (it != map.end()) {
    return it->second;
  }
  Resource loaded = isSafe ? ResourceRegistry::GetInst().Load(path) : nullptr;
  map.emplace(cacheKey, loaded);
  return loaded;
}

namespace {

std::string Join(std::string_view a, std::string_view b) {
  std::string s(a);
  s += b;
  return s;
}

}  // namespace

Resource ResourcesManager::GetMonsterResources(std::string_view key) {
  const std::string cacheKey = Join("Monster_", key);
  return Fetch(m_dMonstersMap, cacheKey, "Monster/" + cacheKey, IsSafeName(key));
}

Resource ResourcesManager::GetBotResources(std::string_view key) {
  const std::string cacheKey = Join("Bot_", key);
  return Fetch(m_dBotsMap, cacheKey, "Bot/" + cacheKey, IsSafeName(key));
}

Resource ResourcesManager::GetItemBoxResources(std::string_view key) {
  const std::string cacheKey = Join("ItemBoxObj_", key);
  return Fetch(m_dBoxsMap, cacheKey, "Obj/Box/" + cacheKey, IsSafeName(key));
}

Resource ResourcesManager::GetBuffBoxResources(std::string_view key) {
  const std::string cacheKey = Join("BuffBoxObj_", key);
  return Fetch(m_dBoxsMap, cacheKey, "Obj/Box/" + cacheKey, IsSafeName(key));
}

Resource ResourcesManager::GetAdBoxResources(std::string_view key) {
  const std::string cacheKey(key);
  return Fetch(m_dBoxsMap, cacheKey, "Obj/Box/" + cacheKey, IsSafeName(key));
}

Resource ResourcesManager::GetMissileResources(std::string_view key) {
  const std::string cacheKey(key);
  return Fetch(m_dMissileMap, cacheKey, Join("Obj/Missile/Missile_", key), IsSafeName(key));
}

Resource ResourcesManager::GetExplosionResources(std::string_view key) {
  const std::string cacheKey = Join("Explosion_", key);
  return Fetch(m_dEffectMap, cacheKey, "Obj/Explosion/" + cacheKey, IsSafeName(key));
}

Resource ResourcesManager::GetEffectResources(std::string_view key) {
  const std::string cacheKey(key);
  return Fetch(m_dEffectMap, cacheKey, "Effect/" + cacheKey, IsSafeName(key));
}

Resource ResourcesManager::GetCharacterResources(std::string_view key) {
  const std::string cacheKey(key);
  return Fetch(m_dCharactersMap, cacheKey, "Obj/Character/" + cacheKey, IsSafeName(key));
}

Resource ResourcesManager::GetEtcResources(std::string_view key) {
  const std::string cacheKey(key);
  return Fetch(m_dEtcsMap, cacheKey, "Obj/Etc/" + cacheKey, IsSafeName(key));
}

Resource ResourcesManager::GetMapResources(std::string_view key) {
  const std::string cacheKey(key);
  return Fetch(m_dMapMap, cacheKey, "Map/" + cacheKey, IsPlainName(key));
}

Resource ResourcesManager::GetMapPieceResources(std::string_view thema, std::string_view key) {
  const std::string cacheKey(key);
  return Fetch(m_dMapPieceMap, cacheKey, Join(Join("MapPiece/", thema), "/") + cacheKey,
               IsPlainName(thema) && IsPlainName(key));
}

Resource ResourcesManager::GetShelterRoomResources(std::string_view key) {
  const std::string cacheKey(key);
  return Fetch(m_dShelterRoomMap, cacheKey, "ShelterRoom/" + cacheKey, IsSafeName(key));
}

Resource ResourcesManager::GetUIResources(std::string_view key) {
  const std::string cacheKey(key);
  return Fetch(m_dUIMap, cacheKey, "UI/" + cacheKey, IsSafeName(key));
}
