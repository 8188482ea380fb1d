#pragma once
// PvPManager: what the client knows of one raid and of the weekly raid ranking — the
// opponent of the last search, a copy of the opponent's shelter, the squad, the gate HP at
// battle start, the battle's seeded random source, the outcome and the pieces of the
// battle report, the loot of the last battle and the ranking rows. A plain lazily created
// singleton; the login destroys it, lobby reloads keep it (that is how the raid crosses
// from one lobby view to the next).
//
// Sections:
//   records   - PvPUserData, RankData, PrevSeasonRankData
//   generator - SetSeed, GetSeed, RandomRange (only the battle draws from it)
//   parsers   - "pvp/match", "pvp/battleStart" (and a stored report), "pvp/battleEnd"
//               (and a stored report), "pvp/getWeeklyRank"
//
// Every integer a parser reads is the member's decimal text read as a 32-bit integer; a
// missing required member throws TolvyJson::JsonError.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "json/JsonObject.h"
#include "json/PlainValue.h"
#include "model/CharacterManager.h"
#include "model/RoomManager.h"
#include "pvp/PvPRandom.h"

class PvPManager {
 public:
  /// The opponent found by a search.
  class PvPUserData {
   public:
    std::int32_t m_iUserSrl = 0;
    std::string m_strName;
    std::int32_t m_iCitizenCount = 0;
    std::int32_t m_iGold = 0;
    std::int32_t m_iRoomCount = 0;
    std::int32_t m_iGateLevel = 0;
    std::int32_t m_iGateCitizenCount = 0;
    std::int32_t m_iBP = 0;
  };
  /// One ranking row.
  class RankData {
   public:
    std::int32_t m_iRank = 0;
    std::int32_t m_iBp = 0;
    std::int32_t m_iSrl = 0;
    std::string m_strName;
  };
  /// The player's result of the season that just ended.
  class PrevSeasonRankData {
   public:
    std::int32_t m_iRank = 0;
    std::int32_t m_iBp = 0;
  };

  static PvPManager& GetInst();
  /// Drops the singleton; the next GetInst builds an empty one.
  static void Destroy();

  /// Stores the seed and starts a new generator from it.
  void SetSeed(std::int32_t iSeed);
  std::int32_t GetSeed() const { return m_iSeed; }
  /// True once a generator was seeded.
  bool HasRandom() const { return m_pRandom != nullptr; }
  /// A draw in [iMin, iMax], both ends included. Without a seed: std::logic_error.
  std::int32_t RandomRange(std::int32_t iMin, std::int32_t iMax);
  /// A draw in [fMin, fMax). Without a seed: std::logic_error.
  float RandomRange(float fMin, float fMax);
  /// The generator itself, for the battle core (null before SetSeed).
  PvPRandom* GetRandom() { return m_pRandom.get(); }

  /// "pvp/match": the opponent of "matched", or none when it is null.
  void ParsePvPMatchingData(const TolvyJson::JsonObjectCollectionPtr& pData);
  /// "pvp/battleStart", and a stored report of a replay (isApplyOwnHp false: the report's
  /// "updateCharacters" never touches the player's own citizens). Rebuilds the opponent's
  /// floors and inside citizens, the gate HP and the enemy record of the report. Floor ids
  /// the floor table lacks and work slots the room's slot rows lack are left out.
  void ParsePvPAttackData(const TolvyJson::JsonObjectCollectionPtr& pData, bool isApplyOwnHp = true);
  /// The squad's server character objects for the report, from m_lBattleUnitList.
  void SaveStrikers();
  /// "pvp/battleEnd" (isLive) and a stored report (not live): battle points, gold and
  /// items taken; live loot goes to the raider that carries it.
  void ParsePvPBattleEnd(const TolvyJson::JsonObjectCollectionPtr& pData, bool isLive);
  /// "pvp/getWeeklyRank": the season's end, the top rows, the own row and the previous
  /// season's result (whose rewards go to the reward manager).
  void ParsePvPRankData(const TolvyJson::JsonObjectCollectionPtr& data);

  // --- fields, in declaration order ----------------------------------------------------
  std::shared_ptr<PvPUserData> m_pMachedData;
  CharacterOwnListPtr m_lCharacterList = std::make_shared<CharacterOwnList>();
  CharacterOwnListPtr m_lExploreList = std::make_shared<CharacterOwnList>();
  CharacterOwnListPtr m_lWaitCharList = std::make_shared<CharacterOwnList>();
  RoomFloorDataListPtr m_lRoomFloorData = std::make_shared<RoomFloorDataList>();
  CharacterOwnListPtr m_lBattleUnitList = std::make_shared<CharacterOwnList>();
  std::int32_t m_iGateHp = 0;
  std::unique_ptr<PvPRandom> m_pRandom;
  std::int32_t m_iSeed = 0;
  bool m_isWin = false;
  TolvyJson::PlainList m_pMyStrikers;
  TolvyJson::PlainMap m_pEnemyData;
  std::string m_strStrikerName;
  std::int32_t m_isRewardGold = 0;
  std::int32_t m_iResultDeltaBP = 0;
  bool m_isResultDeltaBP = false;
  std::map<std::int32_t, std::int32_t> m_dStolenItemDic;
  std::vector<RankData> m_lNowSeasonTop5RankList;
  std::shared_ptr<RankData> m_pNowSeasonMyRank;
  std::int32_t m_iNowSeasonEndTs = 0;
  std::int32_t m_iMyBestBp = 0;
  std::shared_ptr<PrevSeasonRankData> m_pPrevSeasonRankData;

 private:
  static std::unique_ptr<PvPManager> s_pInstance;
};
