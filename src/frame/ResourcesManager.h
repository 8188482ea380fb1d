#pragma once
// The resource cache: scene templates and effects that the scenes instantiate at run time,
// each loaded at most once per cache lifetime from the built-in resources.
//
// Sections:
//   ResourceRegistry - the built-in resources: a template per resource path
//   ResourcesManager - the eleven caches and their loaders
//
// Names handed to the loaders come partly from the downloaded tables. A name is accepted
// only when it stays inside its folder: not empty, no "..", no "/" and no "\". A refused
// name loads as none, like a path that names no resource.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Prefab;
}

/// A loaded resource: a shared template the callers instantiate; none when nothing loaded.
using Resource = std::shared_ptr<const engine::Prefab>;

/// The application's built-in resources by path ("Monster/Monster_1", "UI/MarketListBack").
/// Scenes and content register their templates here at start-up.
class ResourceRegistry {
 public:
  static ResourceRegistry& GetInst();
  static void Destroy();

  /// Registers (or replaces) the template of a path.
  void Register(std::string path, Resource resource);
  /// The template at a path, or none. Counts every call, so tests can see loads.
  Resource Load(std::string_view path);
  int GetLoadCount() const { return m_iLoadCount; }
  /// True when a template is registered at the path (not counted as a load).
  bool Has(std::string_view path) const { return m_dResources.find(path) != m_dResources.end(); }

 private:
  std::map<std::string, Resource, std::less<>> m_dResources;
  int m_iLoadCount = 0;
  static std::unique_ptr<ResourceRegistry> s_pInst;
};

class ResourcesManager {
 public:
  using ResourceMap = std::map<std::string, Resource, std::less<>>;

  static ResourcesManager& GetInst();
  static void Destroy();

  /// Empties all eleven caches.
  void ClearResourcesMap();

  ResourceMap& GetBoxMap() { return m_dBoxsMap; }
  ResourceMap& GetMonsterMap() { return m_dMonstersMap; }
  ResourceMap& GetCharacterMap() { return m_dCharactersMap; }
  ResourceMap& GetMapMap() { return m_dMapMap; }
  ResourceMap& GetMapPieceMap() { return m_dMapPieceMap; }
  ResourceMap& GetShelterRoomMap() { return m_dShelterRoomMap; }

  Resource GetMonsterResources(std::string_view key);
  Resource GetBotResources(std::string_view key);
  Resource GetItemBoxResources(std::string_view key);
  Resource GetBuffBoxResources(std::string_view key);
  Resource GetAdBoxResources(std::string_view key);
  Resource GetMissileResources(std::string_view key);
  Resource GetExplosionResources(std::string_view key);
  Resource GetEffectResources(std::string_view key);
  Resource GetCharacterResources(std::string_view key);
  Resource GetEtcResources(std::string_view key);
  Resource GetMapResources(std::string_view key);
  /// The theme names the folder but is not part of the cache key: the first theme
  /// requested for a name wins until the map-piece cache is emptied.
  Resource GetMapPieceResources(std::string_view thema, std::string_view key);
  Resource GetShelterRoomResources(std::string_view key);
  Resource GetUIResources(std::string_view key);

  /// True when a name stays inside its folder: not empty, no "..", "/" or "\".
  static bool IsSafeName(std::string_view name);
  /// True for a plain name: not empty, only ASCII letters, digits and underscores. The map
  /// and map-piece names, built from the theme names of the downloaded tables, must be plain.
  static bool IsPlainName(std::string_view name);

 private:
  /// Returns the cached entry of the key `keyPrefix` + `key`, loading `pathPrefix` + that key
  /// once when there is none. `isSafe` false stores none without loading.
  static Resource Fetch(ResourceMap& map, std::string_view keyPrefix, std::string_view key,
                        std::string_view pathPrefix, bool isSafe);

  ResourceMap m_dMonstersMap;
  ResourceMap m_dBoxsMap;
  ResourceMap m_dMapPieceMap;
  ResourceMap m_dEtcsMap;
  ResourceMap m_dMissileMap;
  ResourceMap m_dMapMap;
  ResourceMap m_dCharactersMap;
  ResourceMap m_dBotsMap;
  ResourceMap m_dEffectMap;
  ResourceMap m_dUIMap;
  ResourceMap m_dShelterRoomMap;

  static std::unique_ptr<ResourcesManager> m_pInst;
};
