#pragma once
// The catalogue of the expedition maps, their themes, the map unlock conditions and the
// in-game advertisement boxes.
//
// Sections:
//   ChallengeRewardData  - one challenge reward of a theme
//   MapData              - one "maps" row with the player's runtime progress on it
//   ThemaData            - one "map_themas" row with its automatic-expedition state
//   UnlockConditionData  - one "map_unlock_conditions" row
//   InGameAdBoxData      - one "ingame_ad_boxs" row
//   AutoExploreInfo      - a citizen and the theme of its automatic expedition
//   MapManager           - the singleton: lists, lookups by id, the current choices

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/CellKinds.h"

namespace TolvyJson {
class JsonArrayCollection;
class JsonObjectCollection;
class PlainMap;
}  // namespace TolvyJson

/// Holds the map rows of the tables and the player's progress on them. A plain lazily
/// created singleton; the login start destroys it before the tables load.
class MapManager {
 public:
  /// A reply (login "maps", "challenge", "autoExplores"; "explore/unlockMap") that names a
  /// map or thema the catalogue lacks.
  class MapReplyError : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  /// A rule that needs a row the catalogue lacks: an unlock condition id without a row, a
  /// map chain whose next id names no map or that runs in a circle, a missing map 100.
  class MapRuleError : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  /// Kinds of map unlock condition (`UnlockConditionData::m_iType`); any other code never
  /// passes.
  enum class MapUnlockConditionType : std::int32_t {
    /// Unlocked shelter floors holding room `m_iRefId` (all unlocked floors for 0).
    FloorCount = 1,
    /// The player's shelter upgrade count.
    ShelterUpgradeCount = 2,
    /// The player's cleared mission count.
    MissionClearCount = 3,
  };

  /// State of a theme's automatic expedition, as the server reports it.
  enum class AutoExploreState : std::int32_t {
    None = 0,
    Exploring = 1,
    Returning = 2,
    Dead = 3,
    Stopped = 4,
  };

  /// One challenge reward of a theme: one row [id, star, type, refId, amount] of the
  /// theme's "challengeReward" grid.
  class ChallengeRewardData {
   public:
    std::int32_t m_iId = 0;
    /// Stars needed to claim it.
    std::int32_t m_iStar = 0;
    std::int32_t m_iRewardType = 0;
    std::int32_t m_iRewardRefId = 0;
    /// Reward amount.
    std::int32_t m_iRewardRef = 0;
    /// Received (runtime).
    bool m_isGet = false;
  };

  /// One expedition map. The table columns feed most fields; the runtime ones start as
  /// the table load leaves them (no record, no stars, locked, not cleared).
  class MapData {
   public:
    std::int32_t m_iId = 0;
    /// Next map of the chain; 0 ends it.
    std::int32_t m_iNextId = 0;
    std::string m_strName;
    std::int32_t m_iThemaId = 0;
    bool m_isActive = false;
    /// Challenge record thresholds, in seconds.
    std::vector<std::int32_t> m_aChallengeRecordData;
    std::int32_t m_iNowChallengeRecord = 0;
    std::int32_t m_iNowStar = 0;
    /// Jobs allowed in the challenge.
    std::vector<std::int32_t> m_aChallengeJob;
    /// Pre-expedition buffs locked in the challenge.
    std::vector<std::int32_t> m_aChallengeLockPrepareBuff;
    std::int32_t m_iChallengeMask = 0;
    std::int32_t m_iChallengeSuit = 0;
    std::int32_t m_iChallengeBot = 0;
    /// Locked until the server reports the map open.
    bool m_isLock = true;
    bool m_isClear = false;
    /// Ids of the map unlock conditions that must all pass.
    std::vector<std::int32_t> m_aUnlockCondition;
    std::int32_t m_iUnlockGold = 0;
    /// The tutorial's sandbox opens exactly the maps with this set.
    bool m_isDefault = false;
    std::int32_t m_iLevel = 0;
    /// Stage ids of the map, in play order.
    std::vector<std::int32_t> m_aStageData;
    /// Percent chance that an expedition holds an advertisement box after its first stage.
    std::int32_t m_iAdBoxRate = 0;
    /// Weighted rate table (ad box id, weight) of the advertisement box.
    IntGrid m_aAdBoxSetRate;
    std::int32_t m_iBossRate = 0;
    std::int32_t m_iBossId = 0;
    /// Reward draw of a boss clear; kept, never read by the client.
    std::int32_t m_iBossClearGachaId = 0;
    /// Weighted rate tables of the first clear's item count and items.
    IntGrid m_aFirstClearItemCntRate;
    IntGrid m_aFirstClearItemSetRate;
    /// Weighted rate tables of later clears' item count and items.
    IntGrid m_aSecondClearItemCntRate;
    IntGrid m_aSecondClearItemSetRate;
  };

  /// One map theme with its automatic-expedition tuning and state (server seconds).
  class ThemaData {
   public:
    std::int32_t m_iId = 0;
    /// Resource name under which the theme's tile maps and map pieces are loaded.
    std::string m_strName;
    std::vector<std::int32_t> m_aItemBoxIds;
    std::vector<std::int32_t> m_aBuffBoxIds;
    bool m_isClear = false;
    /// Jobs suited to the automatic expedition.
    std::vector<std::int32_t> m_aAEJobIds;
    std::int32_t m_iAEDamageValue = 0;
    /// Seconds between automatic-expedition events.
    std::int32_t m_iAEEventDelayTs = 0;
    std::int32_t m_iAEFuel = 0;
    std::int32_t m_iAEGold = 0;
    /// Serial of the citizen out on the automatic expedition; 0 when none.
    std::int32_t m_iAECharacterSrl = 0;
    /// An AutoExploreState code.
    std::int32_t m_iAECharacterState = 0;
    std::int32_t m_iAEStartTs = 0;
    std::int32_t m_iAERefreshTs = 0;
    std::int32_t m_iAERetrunCompleteTs = 0;
    std::int32_t m_iAETotalExploreTs = 0;
    /// Ruby price of a revival; kept, never read by the client.
    std::int32_t m_iAERevivalRuby = 0;
    /// The theme's challenge rewards, in the order of the table's grid.
    std::vector<std::shared_ptr<ChallengeRewardData>> m_lChallengeRewardData;
  };

  /// One map unlock condition; `m_iType` is a condition kind (1 floors, 2 shelter
  /// upgrades, 3 cleared missions).
  class UnlockConditionData {
   public:
    std::int32_t m_iId = 0;
    std::int32_t m_iType = 0;
    std::int32_t m_iRefId = 0;
    /// The amount to reach.
    std::int32_t m_iRef = 0;
  };

  /// One in-game advertisement box.
  class InGameAdBoxData {
   public:
    std::int32_t m_iId = 0;
    std::string m_strResName;
    /// Weighted rate table (buff pack id, weight) granted after the advertisement.
    IntGrid m_aAddBuffPackSetRate;
  };

  /// A citizen serial and the theme of its automatic expedition.
  class AutoExploreInfo {
   public:
    std::int32_t m_iCharacterSrl = 0;
    std::int32_t m_iThemaId = 0;
  };

  using MapDataPtr = std::shared_ptr<MapData>;
  using ThemaDataPtr = std::shared_ptr<ThemaData>;
  using UnlockConditionDataPtr = std::shared_ptr<UnlockConditionData>;
  using InGameAdBoxDataPtr = std::shared_ptr<InGameAdBoxData>;
  using MapDataList = std::vector<MapDataPtr>;
  using ThemaDataList = std::vector<ThemaDataPtr>;
  /// The map and theme lists are replaceable references: the first-play tutorial installs
  /// its own copies and puts the saved lists back when it ends.
  using MapDataListPtr = std::shared_ptr<MapDataList>;
  using ThemaDataListPtr = std::shared_ptr<ThemaDataList>;

  static MapManager& GetInst();
  static void Destroy();

  /// The first map of that id in list order, or null.
  MapDataPtr GetMapData(std::int32_t id) const;
  /// The first theme of that id in list order, or null.
  ThemaDataPtr GetMapThemaData(std::int32_t id) const;
  /// The first map unlock condition of that id, or null.
  UnlockConditionDataPtr GetUnlockConditionData(std::int32_t id) const;
  /// The first advertisement box of that id, or null.
  InGameAdBoxDataPtr GetInGameAdBoxData(std::int32_t id) const;
  /// True when some theme's automatic-expedition citizen serial equals `characterSrl`:
  /// the citizen is out on an automatic expedition.
  bool IsAutoExploreCharacter(std::int32_t characterSrl) const {
    for (const ThemaDataPtr& thema : *m_lThemaDataList) {
      if (thema && thema->m_iAECharacterSrl == characterSrl) return true;
    }
    return false;
  }

  // --- login reply readers (MapManager_Login.cpp) ---

  /// Applies the login "maps" array {"mapId", "isClear", "challengeTime", "star"}: each map
  /// (it must exist, else MapReplyError) is unlocked and takes its clear flag, challenge
  /// record and stars; then ThemaClearCheck(). Every element is read before any map changes.
  void ParseMapData(const TolvyJson::JsonArrayCollection& datas);
  /// Applies the login "challenge" array {"themaId", "challengeReward": [ids]}: the named
  /// challenge rewards of each thema (it must exist) are marked received; ids the thema
  /// lacks are ignored.
  void ParseChallengeReward(const TolvyJson::JsonArrayCollection& data);
  /// Applies the login "autoExplores" array: the thema of each "themaId" (it must exist)
  /// takes the six automatic-expedition fields.
  void ParseAutoExploresData(const TolvyJson::JsonArrayCollection& data);
  /// Sets clear every thema whose boss maps are all clear (a thema without boss maps too);
  /// never sets a thema back to not clear.
  void ThemaClearCheck();

  // --- unlock conditions (src/model/MapManager_Conditions.cpp: they count shelter floors) ---

  /// The unlock condition of that id passes: its count (floors, shelter upgrades or
  /// cleared missions) is at least `m_iRef`. A missing row is a MapRuleError.
  bool ConditionCheck(std::int32_t id) const;
  /// Every unlock condition of the map passes (all are evaluated); an empty list passes.
  bool IsUnlockConditionCheck(const MapData& mapData) const;

  // --- map chain, challenge and choice (MapManager_Rules.cpp) ---

  /// The last unlocked map of the chain that starts at map 100 (map 100 itself when its
  /// next map is locked, whether or not map 100 is unlocked). A missing map 100 or a
  /// broken chain is a MapRuleError.
  MapDataPtr GetLastOpenMapData() const;
  /// Walks the chain from `mapData` while the next map is unlocked and returns the last
  /// map reached. A next id without a map, or a chain that comes back on itself, is a
  /// MapRuleError.
  MapDataPtr GetNextMapData(MapDataPtr mapData) const;
  /// Challenge mode is open for the map: a boss map once cleared; any other map when its
  /// next map is missing (or 0) or unlocked.
  bool IsChallengeConditionCheck(const MapData& mapData) const;
  /// Drops the current map choice, then chooses the first map of that id (none: no choice).
  void SetNowSelectMap(std::int32_t id);
  MapDataPtr GetNowSelectMap() const { return m_pNowSelectMap; }
  /// Drops the current thema choice, then chooses the first thema of that id (none: no
  /// choice).
  void SetNowSelectThema(std::int32_t id);
  ThemaDataPtr GetNowSelectThema() const { return m_pNowSelectThema; }

  // --- replies that only acknowledge: the request is applied (MapManager_Rules.cpp) ---

  /// "explore/unlockMap": the map of the request's "mapId" (it must exist, else
  /// MapReplyError) is unlocked; once no map is locked the achievement "Achievement_8" is
  /// reported complete.
  void ParseUnlockMapData(const TolvyJson::PlainMap& request);
  /// "lobby/rewardChallenge": the challenge reward "challengeReward" of the thema
  /// "themaId" is marked received; a thema or reward without a row changes nothing.
  void ParseChallengeReward(const TolvyJson::PlainMap& request);

  // --- automatic-expedition replies (src/model/MapManager_AutoExplore.cpp: they change
  //     citizens and rooms) ---

  /// "autoExplore/start", "autoExplore/resurrection": the citizen of the request's
  /// "characterSrl" takes the reply's optional "character" ("hp", "rp", "exp", each when
  /// present) and leaves its room; then the reply's "autoExplore" block (required) is
  /// applied. Without "character" the citizen stays where it is.
  void ParseAutoExploreStartData(const TolvyJson::JsonObjectCollection& data, const TolvyJson::PlainMap& request);
  /// "autoExplore/check": each element of the reply's "autoExplores" applies its
  /// "autoExplore" block and, with "character", updates that citizen's HP, RP, experience
  /// and carried items ("items" [{"id", "cnt"}]).
  void ParseAutoExploresUpdateData(const TolvyJson::JsonObjectCollection& data);
  /// "autoExplore/return", "autoExplore/reExplore": applies the reply's "autoExplore" block.
  void ParseAutoExploreUpdateData(const TolvyJson::JsonObjectCollection& data);
  /// "autoExplore/end", "autoExplore/fastReturn": the citizen of the request's
  /// "characterSrl" waits to report (`m_iExploreWaitType` 2) and the thema it was out on
  /// goes back to no auto-explorer (all six fields 0).
  void ParseAutoExploreEndData(const TolvyJson::PlainMap& request);
  /// "autoExplore/giveup": as ParseAutoExploreEndData, and the citizen's HP becomes 1 and
  /// its carried items are dropped.
  void ParseAutoExploreGiveupData(const TolvyJson::PlainMap& request);

  /// The "maps" rows in file order (or the tutorial's copies while it runs).
  MapDataListPtr m_lMapDataList = std::make_shared<MapDataList>();
  /// The "map_themas" rows in file order (or the tutorial's copies while it runs).
  ThemaDataListPtr m_lThemaDataList = std::make_shared<ThemaDataList>();
  /// The "map_unlock_conditions" rows in file order.
  std::vector<UnlockConditionDataPtr> m_lUnlockConditionDataList;
  /// The "ingame_ad_boxs" rows in file order.
  std::vector<InGameAdBoxDataPtr> m_lInGameAdBoxDataList;
  /// The map chosen for the next expedition, or null.
  MapDataPtr m_pNowSelectMap;
  /// The theme chosen for the next automatic expedition, or null.
  ThemaDataPtr m_pNowSelectThema;

 private:
  static std::unique_ptr<MapManager> s_pInstance;
};
