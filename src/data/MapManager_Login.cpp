// MapManager's readers of the login reply: map progress, received challenge rewards and
// running automatic expeditions, and the thema clear check that follows the map progress.
//
// Sections:
//   lookups      - a map or thema that the reply names must exist
//   login        - ParseMapData, ParseChallengeReward, ParseAutoExploresData
//   clear check  - ThemaClearCheck

#include <string>
#include <vector>

#include "data/MapManager.h"
#include "json/Json.h"
#include "json/JsonRead.h"

namespace {

// Applies three lists of a login reply to the map and thema objects that the catalogue shares.
// Each reader works in two passes: it reads and looks up everything into a local vector, then
// writes, so a lookup or read that throws leaves the catalogue unchanged. The map reader ends with
// the clear check, which depends on the map flags just written.
MapManager::MapDataPtr RequireMap(const MapManager& maps, std::int32_t id) {
  MapManager::MapDataPtr map = maps.GetMapData(id);
  if (!map) {
    throw MapManager::MapReplyError("map " + std::to_string(id) + " is not in the catalogue");
  }
  return map;
}

MapManager::ThemaDataPtr RequireThema(const MapManager& maps, std::int32_t id) {
  MapManager::ThemaDataPtr thema = maps.GetMapThemaData(id);
  if (!thema) {
    throw MapManager::MapReplyError("thema " + std::to_string(id) + " is not in the catalogue");
  }
  return thema;
}

}  // namespace

// ---- login ---------------------------------------------------------------------------------

void MapManager::ParseMapData(const TolvyJson::JsonArrayCollection& datas) {
  struct Progress {
    MapDataPtr map;
    bool isClear = false;
    std::int32_t record = 0;
    std::int32_t star = 0;
  };
  // Read every element first, so that a bad one leaves the maps as they were.
  std::vector<Progress> progress;
  for (int i = 0; i < datas.Count(); ++i) {
    const TolvyJson::JsonObjectCollectionPtr element = TolvyJson::ReadObject(datas, i);
    Progress p;
    p.map = RequireMap(*this, TolvyJson::ReadInt(*element, "mapId"));
    p.isClear = TolvyJson::ReadBool(*element, "isClear");
    p.record = TolvyJson::ReadInt(*element, "challengeTime");
    p.star = TolvyJson::ReadInt(*element, "star");
    progress.push_back(std::move(p));
  }
  // Being named in the reply is what unlocks a map; maps it leaves out keep their lock, record and
  // stars. If a map is named twice, the later element wins.
  for (const Progress& p : progress) {
    p.map->m_isLock = false;
    p.map->m_isClear = p.isClear;
    p.map->m_iNowChallengeRecord = p.record;
    p.map->m_iNowStar = p.star;
  }
  // Must follow the loop above, since it counts the new clear flags. It also runs when the reply
  // lists no maps.
  ThemaClearCheck();
}

void MapManager::ParseChallengeReward(const TolvyJson::JsonArrayCollection& data) {
  std::vector<std::shared_ptr<ChallengeRewardData>> received;
  for (int i = 0; i < data.Count(); ++i) {
    const TolvyJson::JsonObjectCollectionPtr element = TolvyJson::ReadObject(data, i);
    const ThemaDataPtr thema = RequireThema(*this, TolvyJson::ReadInt(*element, "themaId"));
    const TolvyJson::JsonArrayCollectionPtr ids = TolvyJson::ReadArray(*element, "challengeReward");
    for (int k = 0; k < ids->Count(); ++k) {
      const std::int32_t id = TolvyJson::ReadInt(*ids, k);
      // An unknown thema throws, but a reward id that the thema lacks is passed over without an
      // error. The first row with the id is taken.
      for (const std::shared_ptr<ChallengeRewardData>& reward : thema->m_lChallengeRewardData) {
        if (reward && reward->m_iId == id) {
          received.push_back(reward);
          break;
        }
      }
    }
  }
  // The flag is only ever set here, so a repeated id does no harm and rewards missing from the
  // reply keep their state.
  for (const std::shared_ptr<ChallengeRewardData>& reward : received) {
    reward->m_isGet = true;
  }
}

void MapManager::ParseAutoExploresData(const TolvyJson::JsonArrayCollection& data) {
  struct State {
    ThemaDataPtr thema;
    std::int32_t fields[6] = {};
  };
  // The order is tied to the indexes 0 to 5 in the write loop below. Moving a key here without
  // moving its assignment would put a value into the wrong field without any error.
  static constexpr const char* kKeys[6] = {"characterSrl",         "characterState",
                                           "autoExploreStartTs",   "autoExploreRefreshTs",
                                           "autoExploreReturnCompleteTs", "autoExploreTotalTs"};
  std::vector<State> states;
  for (int i = 0; i < data.Count(); ++i) {
    const TolvyJson::JsonObjectCollectionPtr element = TolvyJson::ReadObject(data, i);
    State s;
    s.thema = RequireThema(*this, TolvyJson::ReadInt(*element, "themaId"));
    for (int k = 0; k < 6; ++k) {
      s.fields[k] = TolvyJson::ReadInt(*element, kKeys[k]);
    }
    states.push_back(std::move(s));
  }
  for (const State& s : states) {
    ThemaData& thema = *s.thema;
    thema.m_iAECharacterSrl = s.fields[0];
    thema.m_iAECharacterState = s.fields[1];
    thema.m_iAEStartTs = s.fields[2];
    thema.m_iAERefreshTs = s.fields[3];
    thema.m_iAERetrunCompleteTs = s.fields[4];
    thema.m_iAETotalExploreTs = s.fields[5];
  }
}

// ---- clear check ---------------------------------------------------------------------------

void MapManager::ThemaClearCheck() {
  // The flag is raised but never lowered, so a thema already clear stays clear. With three boss
  // maps of which two are clear, 3 == 2 fails and the flag is left alone; a thema without boss
  // maps gives 0 == 0 and counts as clear.
  for (const ThemaDataPtr& thema : *m_lThemaDataList) {
    if (!thema) continue;
    int bossMaps = 0;
    int clearBossMaps = 0;
    for (const MapDataPtr& map : *m_lMapDataList) {
      if (!map || map->m_iThemaId != thema->m_iId || map->m_iBossRate == 0) continue;
      ++bossMaps;
      if (map->m_isClear) ++clearBossMaps;
    }
    if (bossMaps == clearBossMaps) {
      thema->m_isClear = true;
    }
  }
}
