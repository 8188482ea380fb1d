// MapManager's rules that read only the map catalogue: the walk along the map chain, the
// challenge gate, the chosen map and thema, and the two replies that the server only
// acknowledges, for which the request that was sent is applied.
//
// Sections:
//   request members - checked reads of the request map
//   map chain       - GetLastOpenMapData, GetNextMapData
//   challenge       - IsChallengeConditionCheck
//   choice          - SetNowSelectMap, SetNowSelectThema
//   replies         - ParseUnlockMapData, ParseChallengeReward (request form)

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "data/MapManager.h"
#include "json/JsonRead.h"
#include "json/PlainValue.h"
#include "services/SocialManager.h"

namespace {

/// The first map of the chain.
constexpr std::int32_t kFirstMapId = 100;
/// Reported once every map of the catalogue is unlocked.
constexpr const char* kAllMapsAchievement = "Achievement_8";
constexpr float kAchievementComplete = 100.0f;

/// An integer member of a request map, read through its text; missing is a JsonError.
std::int32_t RequestInt(const TolvyJson::PlainMap& request, std::string_view key) {
  const TolvyJson::PlainValue* value = request.Find(key);
  if (value == nullptr) {
    throw TolvyJson::JsonError("member \"" + std::string(key) + "\" is missing");
  }
  return TolvyJson::ToInt(*value, key);
}

}  // namespace

// ---- map chain -----------------------------------------------------------------------------

MapManager::MapDataPtr MapManager::GetLastOpenMapData() const {
  MapDataPtr first = GetMapData(kFirstMapId);
  if (!first) {
    throw MapRuleError("map " + std::to_string(kFirstMapId) + " is not in the catalogue");
  }
  return GetNextMapData(std::move(first));
}

MapManager::MapDataPtr MapManager::GetNextMapData(MapDataPtr mapData) const {
  if (!mapData) {
    throw MapRuleError("the map chain walk has no start map");
  }
  // Each step moves to another unlocked map; more steps than there are maps means the
  // chain comes back on itself, which would otherwise never end.
  const std::size_t maxSteps = m_lMapDataList ? m_lMapDataList->size() : 0;
  std::size_t steps = 0;
  MapDataPtr current = std::move(mapData);
  while (current->m_iNextId != 0) {
    MapDataPtr next = GetMapData(current->m_iNextId);
    if (!next) {
      throw MapRuleError("map " + std::to_string(current->m_iId) + " names the missing next map " +
                         std::to_string(current->m_iNextId));
    }
    if (next->m_isLock) {
      break;
    }
    if (++steps > maxSteps) {
      throw MapRuleError("the map chain through map " + std::to_string(next->m_iId) + " runs in a circle");
    }
    current = std::move(next);
  }
  return current;
}

// ---- challenge -----------------------------------------------------------------------------

bool MapManager::IsChallengeConditionCheck(const MapData& mapData) const {
  if (mapData.m_iBossRate != 0) {
    return mapData.m_isClear;
  }
  const MapDataPtr next = GetMapData(mapData.m_iNextId);
  return !next || !next->m_isLock;
}

// ---- choice --------------------------------------------------------------------------------

void MapManager::SetNowSelectMap(std::int32_t id) {
  m_pNowSelectMap = nullptr;
  m_pNowSelectMap = GetMapData(id);
}

void MapManager::SetNowSelectThema(std::int32_t id) {
  m_pNowSelectThema = nullptr;
  m_pNowSelectThema = GetMapThemaData(id);
}

// ---- replies -------------------------------------------------------------------------------

void MapManager::ParseUnlockMapData(const TolvyJson::PlainMap& request) {
  const std::int32_t mapId = RequestInt(request, "mapId");
  const MapDataPtr map = GetMapData(mapId);
  if (!map) {
    throw MapReplyError("map " + std::to_string(mapId) + " is not in the catalogue");
  }
  map->m_isLock = false;
  for (const MapDataPtr& row : *m_lMapDataList) {
    if (row && row->m_isLock) {
      return;
    }
  }
  SocialManager::GetInst().ReportProgress(kAllMapsAchievement, kAchievementComplete);
}

void MapManager::ParseChallengeReward(const TolvyJson::PlainMap& request) {
  const std::int32_t themaId = RequestInt(request, "themaId");
  const std::int32_t rewardId = RequestInt(request, "challengeReward");
  const ThemaDataPtr thema = GetMapThemaData(themaId);
  if (!thema) {
    return;
  }
  for (const std::shared_ptr<ChallengeRewardData>& reward : thema->m_lChallengeRewardData) {
    if (reward && reward->m_iId == rewardId) {
      reward->m_isGet = true;
      return;
    }
  }
}
