/*
 * Serves templates in two steps: a registry maps full paths to registered templates, and a cache
 * in front of it remembers the outcome of a lookup under a shorter key. The loaders choose a map,
 * a key prefix, a folder and a name check, then leave the work to Fetch. Both objects are created
 * on first use. Templates have to be registered before they are first asked for, because a miss is
 * cached as none and stays so until ClearResourcesMap or Destroy.
 */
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

// References obtained from GetInst dangle after this; the next GetInst builds an empty registry
// whose load count starts at 0.
void ResourceRegistry::Destroy() { s_pInst.reset(); }

void ResourceRegistry::Register(std::string path, Resource resource) {
  // Replacing a template does not reach entries that ResourcesManager has already cached; they
  // keep the old one until cleared.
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
    // Drops the cache's share only; a template still held by a caller lives on through its
    // shared_ptr.
    map->clear();
  }
}

bool ResourcesManager::IsSafeName(std::string_view name) {
  // The search for ".." refuses it at any position, so "a..b" fails too.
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

// For monster key "1" the cache key is "Monster_1" and the path "Monster/Monster_1".
Resource ResourcesManager::Fetch(ResourceMap& map, std::string_view keyPrefix, std::string_view key,
                                 std::string_view pathPrefix, bool isSafe) {
  // The key is put together in a kept buffer, so a lookup that finds its entry (every one
  // after the first, many a frame in a battle) allocates nothing.
  thread_local std::string cacheKey;
  cacheKey.assign(keyPrefix);
  cacheKey += key;
  const auto it = map.find(cacheKey);
  if (it != map.end()) {
    return it->second;
  }
  // A miss keeps its own copy of the key: loading may look up other resources.
  std::string missed = cacheKey;
  std::string path(pathPrefix);
  path += missed;
  Resource loaded = isSafe ? ResourceRegistry::GetInst().Load(path) : nullptr;
  map.emplace(std::move(missed), loaded);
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
  return Fetch(m_dMonstersMap, "Monster_", key, "Monster/", IsSafeName(key));
}

Resource ResourcesManager::GetBotResources(std::string_view key) {
  return Fetch(m_dBotsMap, "Bot_", key, "Bot/", IsSafeName(key));
}

Resource ResourcesManager::GetItemBoxResources(std::string_view key) {
  // Shares one map with the other box loaders; the prefix keeps key "1" apart as "ItemBoxObj_1"
  // and "BuffBoxObj_1".
  return Fetch(m_dBoxsMap, "ItemBoxObj_", key, "Obj/Box/", IsSafeName(key));
}

Resource ResourcesManager::GetBuffBoxResources(std::string_view key) {
  return Fetch(m_dBoxsMap, "BuffBoxObj_", key, "Obj/Box/", IsSafeName(key));
}

Resource ResourcesManager::GetAdBoxResources(std::string_view key) {
  // No prefix is added, so the key has to be the template's full name within the folder.
  return Fetch(m_dBoxsMap, "", key, "Obj/Box/", IsSafeName(key));
}

Resource ResourcesManager::GetMissileResources(std::string_view key) {
  // Here "Missile_" belongs to the path, not to the key: "3" is cached as "3" and loaded from
  // "Obj/Missile/Missile_3".
  return Fetch(m_dMissileMap, "", key, "Obj/Missile/Missile_", IsSafeName(key));
}

Resource ResourcesManager::GetExplosionResources(std::string_view key) {
  return Fetch(m_dEffectMap, "Explosion_", key, "Obj/Explosion/", IsSafeName(key));
}

Resource ResourcesManager::GetEffectResources(std::string_view key) {
  return Fetch(m_dEffectMap, "", key, "Effect/", IsSafeName(key));
}

Resource ResourcesManager::GetCharacterResources(std::string_view key) {
  return Fetch(m_dCharactersMap, "", key, "Obj/Character/", IsSafeName(key));
}

Resource ResourcesManager::GetEtcResources(std::string_view key) {
  return Fetch(m_dEtcsMap, "", key, "Obj/Etc/", IsSafeName(key));
}

Resource ResourcesManager::GetMapResources(std::string_view key) {
  return Fetch(m_dMapMap, "", key, "Map/", IsPlainName(key));
}

Resource ResourcesManager::GetMapPieceResources(std::string_view thema, std::string_view key) {
  // Theme and name both end up in the path, so both must be plain: "Forest" and "Tree_1" give
  // "MapPiece/Forest/Tree_1".
  return Fetch(m_dMapPieceMap, "", key, Join(Join("MapPiece/", thema), "/"), IsPlainName(thema) && IsPlainName(key));
}

Resource ResourcesManager::GetShelterRoomResources(std::string_view key) {
  return Fetch(m_dShelterRoomMap, "", key, "ShelterRoom/", IsSafeName(key));
}

Resource ResourcesManager::GetUIResources(std::string_view key) {
  return Fetch(m_dUIMap, "", key, "UI/", IsSafeName(key));
}
