// Parsers of the map, stage and shelter tables (load order 6 to 14). Each empties its
// target and refills it in file order; a bad cell ends the table at its row with the rows
// before it kept (TableError).
//
// Sections:
//   maps and themes   - "maps", "map_themas" (each also fills the tutorial's copy)
//   stages            - "map_stages"
//   map conditions    - "map_unlock_conditions"
//   rooms             - "shelter_rooms", "shelter_room_levels", "shelter_room_slots"
//   floors            - "shelter_floors" (also the tutorial's copy),
//                       "shelter_floors_unlock_conditions"

#include <memory>
#include <utility>

#include "data/CsvManager.h"
#include "data/MapManager.h"
#include "data/StageManager.h"
#include "data/TableReader.h"
#include "data/TutorialTables.h"
#include "model/RoomManager.h"

namespace {

/// Grid width of a weighted rate table: rows of (value, weight).
constexpr int kRateColumns = 2;
/// Grid width of a theme's challenge rewards: rows of (id, star, type, refId, amount).
constexpr int kChallengeRewardColumns = 5;

// --- maps and themes --------------------------------------------------------

/// The columns of "maps", in the order the parser reads them.
struct MapColumns {
  // Looks up each header once, so ReadMapRow can go by handle instead of by name on every row. A
  // new column needs three edits that nothing ties together: a member, an initialiser here and a
  // read in ReadMapRow.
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

  // C++ initialises members in the order of this declaration, whatever the order of the
  // initialiser list, so this line decides the order of the lookups. Keep both orders alike when a
  // column is added.
  TableColumn id, nextId, name, themaId, isActive, challengeRecord, challengeJob,
      challengeLockPrepareBuff, challengeMask, challengeSuit, challengeBot, level, stage,
      unlockConditionId, unlockGold, isDefaultUnlock, adBoxRate, adBoxSetRate, bossMonsterRate,
      bossMonsterId, bossClearGachaId, firstClearItemCountRate, firstClearItemSetRate,
      secondClearItemCountRate, secondClearItemSetRate;
};

/// A new map record from the current row; the runtime fields keep their load values.
MapManager::MapDataPtr ReadMapRow(const TableReader& r, const MapColumns& c) {
  // Each call allocates a new record, which is why MapsSetting can read the same row twice and end
  // up with two separate maps. The reader must already stand on a row, that is, after a Next that
  // returned true; nothing here advances it.
  auto row = std::make_shared<MapManager::MapData>();
  row->m_iId = r.Int(c.id);
  row->m_iNextId = r.Int(c.nextId);
  row->m_strName = r.Text(c.name);
  row->m_iThemaId = r.Int(c.themaId);
  // The flag is stored, not acted on: an inactive map is read in full and added to the list like
  // the others, so code that wants active maps has to test it.
  row->m_isActive = r.OneFlag(c.isActive);
  row->m_aChallengeRecordData = r.IntList(c.challengeRecord);
  row->m_aChallengeJob = r.IntList(c.challengeJob);
  row->m_aChallengeLockPrepareBuff = r.IntList(c.challengeLockPrepareBuff);
  row->m_iChallengeMask = r.Int(c.challengeMask);
  row->m_iChallengeSuit = r.Int(c.challengeSuit);
  row->m_iChallengeBot = r.Int(c.challengeBot);
  row->m_iLevel = r.Int(c.level);
  row->m_aStageData = r.IntList(c.stage);
  // The column name is singular, but the cell is read as a list, so one map can carry several
  // numbers here.
  row->m_aUnlockCondition = r.IntList(c.unlockConditionId);
  row->m_iUnlockGold = r.Int(c.unlockGold);
  row->m_isDefault = r.OneFlag(c.isDefaultUnlock);
  row->m_iAdBoxRate = r.Int(c.adBoxRate);
  // A rate grid is addressed as (row, column), with the value in column 0 and its weight in column
  // 1. For the rows (3, 70) and (5, 30), At(0, 0) is 3, At(0, 1) is 70, At(1, 0) is 5 and At(1, 1)
  // is 30.
  row->m_aAdBoxSetRate = r.Grid(c.adBoxSetRate, kRateColumns);
  row->m_iBossRate = r.Int(c.bossMonsterRate);
  row->m_iBossId = r.Int(c.bossMonsterId);
  row->m_iBossClearGachaId = r.Int(c.bossClearGachaId);
  // The four clear-reward grids have the same type and width, so a swapped handle would compile
  // and load without an error. Match the field and the handle by name: first or second clear,
  // count or set.
  row->m_aFirstClearItemCntRate = r.Grid(c.firstClearItemCountRate, kRateColumns);
  row->m_aFirstClearItemSetRate = r.Grid(c.firstClearItemSetRate, kRateColumns);
  row->m_aSecondClearItemCntRate = r.Grid(c.secondClearItemCountRate, kRateColumns);
  row->m_aSecondClearItemSetRate = r.Grid(c.secondClearItemSetRate, kRateColumns);
  // The caller gets the record once all its cells are read. A bad cell leaves the function
  // earlier, so no half-filled map reaches a list.
  return row;
}

/// The columns of "map_themas", in the order the parser reads them.
struct ThemaColumns {
  // The lookup text "rivavalRuby" has to agree with the header in the table, so the spelling here
  // and the one in the table can only change together.
  explicit ThemaColumns(const TableReader& r)
      : id(r.Column("id")), name(r.Column("name")), itemBoxIds(r.Column("itemBoxIds")),
        buffBoxIds(r.Column("buffBoxIds")), jobs(r.Column("jobs")),
        eventDelayTime(r.Column("eventDelayTime")), damageValue(r.Column("damageValue")),
        fuel(r.Column("fuel")), gold(r.Column("gold")), rivavalRuby(r.Column("rivavalRuby")),
        challengeReward(r.Column("challengeReward")) {}

  // All handles share the type TableColumn, so the compiler cannot notice two of them being mixed
  // up; the names are the only guard.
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
  // From here to the revival price the fields carry an AE prefix that the columns lack, so a
  // search for the column name finds the handle but not the field.
  row->m_aAEJobIds = r.IntList(c.jobs);
  row->m_iAEEventDelayTs = r.Int(c.eventDelayTime);
  row->m_iAEDamageValue = r.Int(c.damageValue);
  row->m_iAEFuel = r.Int(c.fuel);
  row->m_iAEGold = r.Int(c.gold);
  row->m_iAERevivalRuby = r.Int(c.rivavalRuby);
  // The rewards of a theme sit in a single cell, cut into rows of five numbers. The row (1, 3, 2,
  // 40, 500) becomes a reward with id 1, star 3, type 2, refId 40 and amount 500.
  const IntGrid rewards = r.Grid(c.challengeReward, kChallengeRewardColumns);
  // A grid without rows skips the loop, so the theme gets no rewards and no null entry stands in
  // for them.
  for (int i = 0; i < rewards.Rows(); ++i) {
    auto reward = std::make_shared<MapManager::ChallengeRewardData>();
    // The indexes 0 to 4 below cover exactly the width given by kChallengeRewardColumns; change
    // the constant and these reads together. The amount, in column 4, goes to m_iRewardRef.
    reward->m_iId = rewards.At(i, 0);
    reward->m_iStar = rewards.At(i, 1);
    reward->m_iRewardType = rewards.At(i, 2);
    reward->m_iRewardRefId = rewards.At(i, 3);
    reward->m_iRewardRef = rewards.At(i, 4);
    row->m_lChallengeRewardData.push_back(std::move(reward));
  }
  return row;
}

// --- stages ------------------------------------------------------------------

/// The columns of "map_stages", in the order the parser reads them.
struct StageColumns {
  // Resolves the stage headers before the first row is read. The names are close to each other,
  // such as boxBuffCountRate and buffCountRate, so check the text as well as the member when
  // editing.
  explicit StageColumns(const TableReader& r)
      : id(r.Column("id")), sizeX(r.Column("sizeX")), sizeY(r.Column("sizeY")),
        monsterSetRate(r.Column("monsterSetRate")),
        monsterItemCountRate(r.Column("monsterItemCountRate")),
        monsterItemSetRate(r.Column("monsterItemSetRate")), buffBoxCnt(r.Column("buffBoxCnt")),
        boxBuffCountRate(r.Column("boxBuffCountRate")), boxBuffSetRate(r.Column("boxBuffSetRate")),
        buffCountRate(r.Column("buffCountRate")), buffSetRate(r.Column("buffSetRate")),
        itemBoxCnt(r.Column("itemBoxCnt")), boxItemCountRate(r.Column("boxItemCountRate")),
        boxItemSetRate(r.Column("boxItemSetRate")), citizenCountRate(r.Column("citizenCountRate")),
        citizenSetRate(r.Column("citizenSetRate")), citizenDefaultSet(r.Column("citizenDefaultSet")),
        mutationCountRate(r.Column("mutationCountRate")),
        mutationSetRate(r.Column("mutationSetRate")),
        mutationDefaultSet(r.Column("mutationDefaultSet")), isGoldRate(r.Column("isGoldRate")),
        minGold(r.Column("minGold")), maxGold(r.Column("maxGold")), isRubyRate(r.Column("isRubyRate")),
        minRuby(r.Column("minRuby")), maxRuby(r.Column("maxRuby")), mapPieces(r.Column("mapPieces")),
        sufferDamageTime(r.Column("sufferDamageTime")), sufferDamage(r.Column("sufferDamage")),
        rescueExp(r.Column("rescueExp")), boxExp(r.Column("boxExp")),
        buffBoxOpenTime(r.Column("buffBoxOpenTime")), itemBoxOpenTime(r.Column("itemBoxOpenTime")),
        rescueTime(r.Column("rescueTime")), revivalRuby(r.Column("revivalRuby")) {}

  TableColumn id, sizeX, sizeY, monsterSetRate, monsterItemCountRate, monsterItemSetRate,
      buffBoxCnt, boxBuffCountRate, boxBuffSetRate, buffCountRate, buffSetRate, itemBoxCnt,
      boxItemCountRate, boxItemSetRate, citizenCountRate, citizenSetRate, citizenDefaultSet,
      mutationCountRate, mutationSetRate, mutationDefaultSet, isGoldRate, minGold, maxGold,
      isRubyRate, minRuby, maxRuby, mapPieces, sufferDamageTime, sufferDamage, rescueExp, boxExp,
      buffBoxOpenTime, itemBoxOpenTime, rescueTime, revivalRuby;
};

// Builds one stage from the row the reader stands on. The cells come in four shapes, whole number,
// fraction, number list and two-column grid, and the reader call has to fit the column, since the
// header gives no hint of the shape.
StageManager::StageDataPtr ReadStageRow(const TableReader& r, const StageColumns& c) {
  auto row = std::make_shared<StageManager::StageData>();
  row->m_iId = r.Int(c.id);
  row->m_iSizeX = r.Int(c.sizeX);
  row->m_iSizeY = r.Int(c.sizeY);
  row->m_aMonsterSetRate = r.Grid(c.monsterSetRate, kRateColumns);
  row->m_aMonsterItemCntRate = r.Grid(c.monsterItemCountRate, kRateColumns);
  row->m_aMonsterItemSetRate = r.Grid(c.monsterItemSetRate, kRateColumns);
  row->m_iBuffBoxCnt = r.Int(c.buffBoxCnt);
  row->m_aBoxBuffCntRate = r.Grid(c.boxBuffCountRate, kRateColumns);
  row->m_aBoxBuffSetRate = r.Grid(c.boxBuffSetRate, kRateColumns);
  row->m_aBuffCntRate = r.Grid(c.buffCountRate, kRateColumns);
  row->m_aBuffSetRate = r.Grid(c.buffSetRate, kRateColumns);
  row->m_iItemBoxCnt = r.Int(c.itemBoxCnt);
  row->m_aBoxItemCntRate = r.Grid(c.boxItemCountRate, kRateColumns);
  row->m_aBoxItemSetRate = r.Grid(c.boxItemSetRate, kRateColumns);
  row->m_aCitizenCntRate = r.Grid(c.citizenCountRate, kRateColumns);
  row->m_aCitizenSetRate = r.Grid(c.citizenSetRate, kRateColumns);
  // The default sets for citizens, and for mutations below, are read at the width of the rate
  // tables too, so each of their rows is a pair of numbers.
  row->m_aCitizenDefault = r.Grid(c.citizenDefaultSet, kRateColumns);
  row->m_aMutationCntRate = r.Grid(c.mutationCountRate, kRateColumns);
  row->m_aMutationSetRate = r.Grid(c.mutationSetRate, kRateColumns);
  row->m_aMutationDefault = r.Grid(c.mutationDefaultSet, kRateColumns);
  // Despite its prefix, isGoldRate is a number and not a flag, so it must not go through OneFlag.
  // The gold rate is a whole number, while the ruby rate below is read as a fraction.
  row->m_iGoldRate = r.Int(c.isGoldRate);
  // Minimum and maximum are stored as read, without being compared, so the table itself has to
  // keep the minimum at or below the maximum. The same goes for the ruby pair.
  row->m_iMinGold = r.Int(c.minGold);
  row->m_iMaxGold = r.Int(c.maxGold);
  row->m_fRubyRate = r.Float(c.isRubyRate);
  row->m_iMinRuby = r.Int(c.minRuby);
  row->m_iMaxRuby = r.Int(c.maxRuby);
  row->m_aMapPieces = r.IntList(c.mapPieces);
  // Times and suffered damage are fractions, whereas the experience values below are whole
  // numbers; reading one of these through Int would not keep a value such as 0.5.
  row->m_fSufferDamageTime = r.Float(c.sufferDamageTime);
  row->m_fSufferDamage = r.Float(c.sufferDamage);
  row->m_iRescueExp = r.Int(c.rescueExp);
  row->m_iBoxExp = r.Int(c.boxExp);
  row->m_fBuffBoxOpenTime = r.Float(c.buffBoxOpenTime);
  row->m_fItemBoxOpenTime = r.Float(c.itemBoxOpenTime);
  row->m_fRescueTime = r.Float(c.rescueTime);
  row->m_iRevivalRuby = r.Int(c.revivalRuby);
  return row;
}

// --- floors ------------------------------------------------------------------

/// The columns of "shelter_floors", in the order the parser reads them.
struct FloorColumns {
  // The handles are found once and serve both passes of ShelterDefaultFloorsSetting, the one for
  // the room lists and the one for the tutorial.
  explicit FloorColumns(const TableReader& r)
      : id(r.Column("id")), floor(r.Column("floor")), shelterRoomId(r.Column("shelterRoomId")),
        unlockGold(r.Column("unlockGold")), unlockConditionIds(r.Column("unlockConditionIds")) {}

  TableColumn id, floor, shelterRoomId, unlockGold, unlockConditionIds;
};

/// A new floor record from the current row: level 1, locked, no workers.
RoomManager::RoomFloorDataPtr ReadFloorRow(const TableReader& r, const FloorColumns& c) {
  // Five fields are filled from the table; the rest keep what the record's own construction gives
  // them. A new runtime field therefore needs its starting value in the record type, not here.
  auto row = std::make_shared<RoomManager::RoomFloorData>();
  row->m_iId = r.Int(c.id);
  row->m_iNowFloor = r.Int(c.floor);
  row->m_iShelterRoomId = r.Int(c.shelterRoomId);
  row->m_iUnlockGold = r.Int(c.unlockGold);
  row->m_aUnlockConditionId = r.IntList(c.unlockConditionIds);
  return row;
}

/// Empties `target` (replacing a missing list) and returns it.
template <typename ListPtr>
typename ListPtr::element_type& ClearedList(ListPtr& target) {
  // A null pointer is replaced before it is used, since the clear below would otherwise
  // dereference it.
  if (!target) {
    target = std::make_shared<typename ListPtr::element_type>();
  }
  // An existing list is emptied in place instead of being swapped for a new one, so other holders
  // of the same pointer see the refilled list too. A record they hold on its own stays alive but
  // is no longer in the list.
  target->clear();
  // The reference stays good as long as the pointer keeps its list; resetting the pointer while a
  // parser is still filling it would leave the parser writing to a list that may be gone.
  return *target;
}

}  // namespace

// --- maps and themes --------------------------------------------------------

void CsvManager::MapsSetting(const platform::ArchiveAsset* pAsset) {
  TableReader reader = TableReader::ForAsset("maps", pAsset);
  // The columns are looked up before the old list is emptied, so a lookup that threw would leave
  // the previous maps in place.
  const MapColumns columns(reader);
  MapManager::MapDataList& maps = ClearedList(MapManager::GetInst().m_lMapDataList);
  while (reader.Next()) {
    // Rows are added in file order without a check for repeated ids: two rows with the same id
    // give two entries.
    maps.push_back(ReadMapRow(reader, columns));
  }
  // The tutorial's sandbox gets records of its own, so its changes never reach the catalogue.
  MapManager::MapDataList& tutorial = ClearedList(TutorialTables::GetInst().m_lTutoMapData);
  // The first pass ran the reader to its end, so without the rewind the loop below would find no
  // rows and leave the tutorial list empty. The column handles remain in use for the second pass.
  reader.Rewind();
  while (reader.Next()) {
    tutorial.push_back(ReadMapRow(reader, columns));
  }
}

// Reads the table twice, as MapsSetting does: once for the catalogue and once for the tutorial.
// Pushing the catalogue's pointers into the second list would be shorter, but then a change to a
// tutorial theme would show in the catalogue.
void CsvManager::MapThemasSetting(const platform::ArchiveAsset* pAsset) {
  TableReader reader = TableReader::ForAsset("map_themas", pAsset);
  const ThemaColumns columns(reader);
  MapManager::ThemaDataList& themas = ClearedList(MapManager::GetInst().m_lThemaDataList);
  while (reader.Next()) {
    themas.push_back(ReadThemaRow(reader, columns));
  }
  // The tutorial list is emptied after the catalogue is complete, so an error in the first pass
  // leaves it as it was.
  MapManager::ThemaDataList& tutorial = ClearedList(TutorialTables::GetInst().m_lTutoThemaData);
  reader.Rewind();
  while (reader.Next()) {
    tutorial.push_back(ReadThemaRow(reader, columns));
  }
}

// --- stages ------------------------------------------------------------------

void CsvManager::MapStagesSetting(const platform::ArchiveAsset* pAsset) {
  TableReader reader = TableReader::ForAsset("map_stages", pAsset);
  const StageColumns columns(reader);
  // This list is a plain vector inside the manager, not one behind a pointer, so it needs no
  // ClearedList.
  std::vector<StageManager::StageDataPtr>& stages = StageManager::GetInst().m_lStageDataList;
  stages.clear();
  while (reader.Next()) {
    stages.push_back(ReadStageRow(reader, columns));
  }
}

// --- map conditions ------------------------------------------------------------

void CsvManager::MapUnlockConditionsSetting(const platform::ArchiveAsset* pAsset) {
  TableReader reader = TableReader::ForAsset("map_unlock_conditions", pAsset);
  const TableColumn id = reader.Column("id");
  const TableColumn type = reader.Column("type");
  const TableColumn refId = reader.Column("refId");
  const TableColumn ref = reader.Column("ref");
  // The reference matters: with a plain auto the rows would go into a local copy and the manager's
  // list would stay as it was.
  auto& conditions = MapManager::GetInst().m_lUnlockConditionDataList;
  conditions.clear();
  while (reader.Next()) {
    auto row = std::make_shared<MapManager::UnlockConditionData>();
    row->m_iId = reader.Int(id);
    row->m_iType = reader.Int(type);
    row->m_iRefId = reader.Int(refId);
    row->m_iRef = reader.Int(ref);
    // The record is handed over last, after its four cells are read, which keeps a partly read
    // condition out of the list.
    conditions.push_back(std::move(row));
  }
}

// --- rooms ---------------------------------------------------------------------

void CsvManager::ShelterRoomSetting(const platform::ArchiveAsset* pAsset) {
  TableReader reader = TableReader::ForAsset("shelter_rooms", pAsset);
  const TableColumn id = reader.Column("id");
  const TableColumn type = reader.Column("type");
  const TableColumn typeKind = reader.Column("typeKind");
  const TableColumn relationJobId = reader.Column("relationJobId");
  const TableColumn plusHappiness = reader.Column("plusHappiness");
  const TableColumn relationAbilityType = reader.Column("relationAbilityType");
  const TableColumn plusExp = reader.Column("plusExp");
  // One entry per room kind; the values that depend on the level or the slot are kept in separate
  // maps, which the next two parsers fill under the shelterRoomId.
  auto& rooms = RoomManager::GetInst().m_lRoomsData;
  rooms.clear();
  while (reader.Next()) {
    auto row = std::make_shared<RoomManager::RoomsData>();
    row->m_iId = reader.Int(id);
    row->m_iType = reader.Int(type);
    row->m_iTypeKind = reader.Int(typeKind);
    row->m_iRelationJobId = reader.Int(relationJobId);
    row->m_iPlusHappiness = reader.Int(plusHappiness);
    row->m_iRelationAbilityType = reader.Int(relationAbilityType);
    row->m_iPlusExp = reader.Int(plusExp);
    rooms.push_back(std::move(row));
  }
}

// Groups the level rows by shelterRoomId. Rows with (room, level) of (1, 1), (2, 1) and (1, 2)
// give room 1 the levels 1 and 2, and room 2 the level 1.
void CsvManager::ShelterRoomLevelsSetting(const platform::ArchiveAsset* pAsset) {
  TableReader reader = TableReader::ForAsset("shelter_room_levels", pAsset);
  const TableColumn shelterRoomId = reader.Column("shelterRoomId");
  const TableColumn level = reader.Column("level");
  const TableColumn slots = reader.Column("slots");
  const TableColumn productGold = reader.Column("productGold");
  const TableColumn plusHappiness = reader.Column("plusHappiness");
  const TableColumn plusMaxInsideCharacterCnt = reader.Column("plusMaxInsideCharacterCnt");
  const TableColumn upgradeGold = reader.Column("upgradeGold");
  const TableColumn hp = reader.Column("hp");
  const TableColumn skinName = reader.Column("skinName");
  auto& levelsByRoom = RoomManager::GetInst().m_dRoomLevelData;
  levelsByRoom.clear();
  while (reader.Next()) {
    // The first row of a room kind creates its list; rows of kinds may interleave.
    RoomManager::RoomLevelDataList& levels = levelsByRoom[reader.Int(shelterRoomId)];
    auto row = std::make_shared<RoomManager::RoomLevelData>();
    row->m_iLevel = reader.Int(level);
    row->m_aSlot = reader.IntList(slots);
    // The column productGold goes to m_iCreateGold, and plusMaxInsideCharacterCnt below goes to
    // m_iPlusCitizenLive; the names differ, the values are passed on unchanged.
    row->m_iCreateGold = reader.Int(productGold);
    row->m_iPlusHappiness = reader.Int(plusHappiness);
    row->m_iPlusCitizenLive = reader.Int(plusMaxInsideCharacterCnt);
    row->m_iUpgradeGold = reader.Int(upgradeGold);
    row->m_iHp = reader.Int(hp);
    row->m_strSkinName = reader.Text(skinName);
    // Levels stand in file order and are not sorted, so a position in the list equals level minus
    // 1 only if the table is written that way. Go by m_iLevel when looking for a level.
    levels.push_back(std::move(row));
  }
}

void CsvManager::ShelterRoomSlotsSetting(const platform::ArchiveAsset* pAsset) {
  TableReader reader = TableReader::ForAsset("shelter_room_slots", pAsset);
  const TableColumn shelterRoomId = reader.Column("shelterRoomId");
  const TableColumn slot = reader.Column("slot");
  const TableColumn position = reader.Column("position");
  const TableColumn animationType = reader.Column("animationType");
  const TableColumn direction = reader.Column("direction");
  auto& slotsByRoom = RoomManager::GetInst().m_dRoomSlotData;
  slotsByRoom.clear();
  while (reader.Next()) {
    // The index operator creates the list for a room id on its first row and returns the existing
    // one afterwards. The reference is fetched anew for each row, because the next row may belong
    // to another room.
    RoomManager::RoomSlotDataList& slots = slotsByRoom[reader.Int(shelterRoomId)];
    auto row = std::make_shared<RoomManager::RoomSlotData>();
    row->m_iSlot = reader.Int(slot);
    // The position is a list of fractions whose length is not checked here, so code that indexes
    // it relies on the table giving enough numbers.
    row->m_aPosition = reader.FloatList(position);
    row->m_iAnimationtype = reader.Int(animationType);
    row->m_iDirection = reader.Int(direction);
    slots.push_back(std::move(row));
  }
}

// --- floors ------------------------------------------------------------------

void CsvManager::ShelterDefaultFloorsSetting(const platform::ArchiveAsset* pAsset) {
  TableReader reader = TableReader::ForAsset("shelter_floors", pAsset);
  const FloorColumns columns(reader);
  RoomManager& rooms = RoomManager::GetInst();
  RoomManager::RoomFloorDataList& floors = ClearedList(rooms.m_lRoomFloorData);
  // The two pointers must own different lists. If both led to the same one, each floor would be
  // added to it twice.
  RoomManager::RoomFloorDataList& original = ClearedList(rooms.m_lOriginalRoomFloorData);
  while (reader.Next()) {
    // One record in both lists: a change through one is seen through the other.
    RoomManager::RoomFloorDataPtr row = ReadFloorRow(reader, columns);
    floors.push_back(row);
    // The pointer is copied in the first push and moved in the second. Moving it first would leave
    // this list with null entries.
    original.push_back(std::move(row));
  }
  RoomManager::RoomFloorDataList& tutorial = ClearedList(TutorialTables::GetInst().m_lTutoRoomFloorData);
  reader.Rewind();
  while (reader.Next()) {
    // Here each floor is read into a record of its own, unlike the pair of lists above, so changes
    // made in the tutorial stay out of the room manager's floors.
    tutorial.push_back(ReadFloorRow(reader, columns));
  }
}

// Has the same four columns as the map conditions but fills another record type in another
// manager, so a column added to one table does not reach the other.
void CsvManager::ShelterFloorsUnlockConditions(const platform::ArchiveAsset* pAsset) {
  TableReader reader = TableReader::ForAsset("shelter_floors_unlock_conditions", pAsset);
  const TableColumn id = reader.Column("id");
  const TableColumn type = reader.Column("type");
  const TableColumn refId = reader.Column("refId");
  const TableColumn ref = reader.Column("ref");
  auto& conditions = RoomManager::GetInst().m_lFloorUnlockConditionData;
  conditions.clear();
  while (reader.Next()) {
    auto row = std::make_shared<RoomManager::FloorUnlockCondition>();
    row->m_iId = reader.Int(id);
    row->m_iType = reader.Int(type);
    row->m_iRefId = reader.Int(refId);
    row->m_iRef = reader.Int(ref);
    conditions.push_back(std::move(row));
  }
}
