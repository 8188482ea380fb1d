// Parsers of the map and theme tables. Each empties its target and refills it in file
// order, then fills the tutorial's copy with records of its own; a bad cell ends the table
// at its row with the rows before it kept (TableError).
//
// Sections:
//   maps and themes   - "maps", "map_themas"

#include <memory>
#include <utility>

#include "data/CsvManager.h"
#include "data/MapManager.h"
#include "data/TableReader.h"
#include "model/TutorialTables.h"

namespace {

/// Grid width of a weighted rate table: rows of (value, weight).
constexpr int kRateColumns = 2;
/// Grid width of a theme's challenge rewards: rows of (id, star, type, refId, amount).
constexpr int kChallengeRewardColumns = 5;

// --- maps and themes --------------------------------------------------------

/// The columns of "maps", in the order the parser reads them.
struct MapColumns {
  explicit MapColumns(const TableReader& r)
      : id(r.Column("id")), nextId(r.Column("nextId")), name(r.Column("name")),
        themaId(r.Column("themaId")), isActive(r.Column("isActive")),
        challengeRecord(r.Column("challengeRecord")), challengeJob(r.Column("challengeJob")),
        challengeLockPrepareBuff(r.Column("challengeLockPrepareBuff")),
        challengeMask(r.Column("challengeMask")), challengeSuit(r.Column("challengeSuit")),
        challengeBot(r.Column("challengeBot")), level(r.Column("level")), stage(r.Column("stage")),
        unlockConditionId(r.Column("unlockConditionId")), unlockGold(r.Column("unlockGold")),
        isDefaultUnlock(r.Column("isDefaultUnlock")), adBoxRate(r.Column("adBoxRate")),
        adBoxSetRate(r.Column("adBoxSetRate")), bossMonsterRate(r.Column("bossMonsterRate")),
        bossMonsterId(r.Column("bossMonsterId")), bossClearGachaId(r.Column("bossClearGachaId")),
        firstClearItemCountRate(r.Column("firstClearItemCountRate")),
        firstClearItemSetRate(r.Column("firstClearItemSetRate")),
        secondClearItemCountRate(r.Column("secondClearItemCountRate")),
        secondClearItemSetRate(r.Column("secondClearItemSetRate")) {}

  TableColumn id, nextId, name, themaId, isActive, challengeRecord, challengeJob,
      challengeLockPrepareBuff, challengeMask, challengeSuit, challengeBot, level, stage,
      unlockConditionId, unlockGold, isDefaultUnlock, adBoxRate, adBoxSetRate, bossMonsterRate,
      bossMonsterId, bossClearGachaId, firstClearItemCountRate, firstClearItemSetRate,
      secondClearItemCountRate, secondClearItemSetRate;
};

/// A new map record from the current row; the runtime fields keep their load values.
MapManager::MapDataPtr ReadMapRow(const TableReader& r, const MapColumns& c) {
  auto row = std::make_shared<MapManager::MapData>();
  row->m_iId = r.Int(c.id);
  row->m_iNextId = r.Int(c.nextId);
  row->m_strName = r.Text(c.name);
  row->m_iThemaId = r.Int(c.themaId);
  row->m_isActive = r.OneFlag(c.isActive);
  row->m_aChallengeRecordData = r.IntList(c.challengeRecord);
  row->m_aChallengeJob = r.IntList(c.challengeJob);
  row->m_aChallengeLockPrepareBuff = r.IntList(c.challengeLockPrepareBuff);
  row->m_iChallengeMask = r.Int(c.challengeMask);
  row->m_iChallengeSuit = r.Int(c.challengeSuit);
  row->m_iChallengeBot = r.Int(c.challengeBot);
  row->m_iLevel = r.Int(c.level);
  row->m_aStageData = r.IntList(c.stage);
  row->m_aUnlockCondition = r.IntList(c.unlockConditionId);
  row->m_iUnlockGold = r.Int(c.unlockGold);
  row->m_isDefault = r.OneFlag(c.isDefaultUnlock);
  row->m_iAdBoxRate = r.Int(c.adBoxRate);
  row->m_aAdBoxSetRate = r.Grid(c.adBoxSetRate, kRateColumns);
  row->m_iBossRate = r.Int(c.bossMonsterRate);
  row->m_iBossId = r.Int(c.bossMonsterId);
  row->m_iBossClearGachaId = r.Int(c.bossClearGachaId);
  row->m_aFirstClearItemCntRate = r.Grid(c.firstClearItemCountRate, kRateColumns);
  row->m_aFirstClearItemSetRate = r.Grid(c.firstClearItemSetRate, kRateColumns);
  row->m_aSecondClearItemCntRate = r.Grid(c.secondClearItemCountRate, kRateColumns);
  row->m_aSecondClearItemSetRate = r.Grid(c.secondClearItemSetRate, kRateColumns);
  return row;
}

/// The columns of "map_themas", in the order the parser reads them.
struct ThemaColumns {
  explicit ThemaColumns(const TableReader& r)
      : id(r.Column("id")), name(r.Column("name")), itemBoxIds(r.Column("itemBoxIds")),
        buffBoxIds(r.Column("buffBoxIds")), jobs(r.Column("jobs")),
        eventDelayTime(r.Column("eventDelayTime")), damageValue(r.Column("damageValue")),
        fuel(r.Column("fuel")), gold(r.Column("gold")), rivavalRuby(r.Column("rivavalRuby")),
        challengeReward(r.Column("challengeReward")) {}

  TableColumn id, name, itemBoxIds, buffBoxIds, jobs, eventDelayTime, damageValue, fuel, gold,
      rivavalRuby, challengeReward;
};

/// A new theme record from the current row; each row of its "challengeReward" grid
/// becomes one challenge reward, in order.
MapManager::ThemaDataPtr ReadThemaRow(const TableReader& r, const ThemaColumns& c) {
  auto row = std::make_shared<MapManager::ThemaData>();
  row->m_iId = r.Int(c.id);
  row->m_strName = r.Text(c.name);
  row->m_aItemBoxIds = r.IntList(c.itemBoxIds);
  row->m_aBuffBoxIds = r.IntList(c.buffBoxIds);
  row->m_aAEJobIds = r.IntList(c.jobs);
  row->m_iAEEventDelayTs = r.Int(c.eventDelayTime);
  row->m_iAEDamageValue = r.Int(c.damageValue);
  // An automatic expedition's run count divides by the damage value: refuse a theme whose
  // value could not give one, naming its row.
  if (row->m_iAEDamageValue <= 0) r.Fail(c.damageValue, "damage value must be positive");
  row->m_iAEFuel = r.Int(c.fuel);
  row->m_iAEGold = r.Int(c.gold);
  row->m_iAERevivalRuby = r.Int(c.rivavalRuby);
  const IntGrid rewards = r.Grid(c.challengeReward, kChallengeRewardColumns);
  for (int i = 0; i < rewards.Rows(); ++i) {
    auto reward = std::make_shared<MapManager::ChallengeRewardData>();
    reward->m_iId = rewards.At(i, 0);
    reward->m_iStar = rewards.At(i, 1);
    reward->m_iRewardType = rewards.At(i, 2);
    reward->m_iRewardRefId = rewards.At(i, 3);
    reward->m_iRewardRef = rewards.At(i, 4);
    row->m_lChallengeRewardData.push_back(std::move(reward));
  }
  return row;
}

}  // namespace

// --- maps and themes --------------------------------------------------------

void CsvManager::MapsSetting(const platform::ArchiveAsset* pAsset) {
  TableReader reader = TableReader::ForAsset("maps", pAsset);
  const MapColumns columns(reader);
  MapManager::MapDataList& maps = ClearedList(MapManager::GetInst().m_lMapDataList);
  while (reader.Next()) {
    maps.push_back(ReadMapRow(reader, columns));
  }
  // The tutorial's sandbox gets records of its own, so its changes never reach the catalogue.
  MapManager::MapDataList& tutorial = ClearedList(TutorialTables::GetInst().m_lTutoMapData);
  reader.Rewind();
  while (reader.Next()) {
    tutorial.push_back(ReadMapRow(reader, columns));
  }
}

void CsvManager::MapThemasSetting(const platform::ArchiveAsset* pAsset) {
  TableReader reader = TableReader::ForAsset("map_themas", pAsset);
  const ThemaColumns columns(reader);
  MapManager::ThemaDataList& themas = ClearedList(MapManager::GetInst().m_lThemaDataList);
  while (reader.Next()) {
    themas.push_back(ReadThemaRow(reader, columns));
  }
  MapManager::ThemaDataList& tutorial = ClearedList(TutorialTables::GetInst().m_lTutoThemaData);
  reader.Rewind();
  while (reader.Next()) {
    tutorial.push_back(ReadThemaRow(reader, columns));
  }
}
