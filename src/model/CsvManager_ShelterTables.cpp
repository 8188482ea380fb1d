// Parsers of the shelter tables. Each empties its target and refills it in file order; a
// bad cell ends the table at its row with the rows before it kept (TableError).
//
// Sections:
//   rooms             - "shelter_rooms", "shelter_room_levels", "shelter_room_slots"
//   floors            - "shelter_floors" (also the tutorial's copy),
//                       "shelter_floors_unlock_conditions"

#include <memory>
#include <utility>

#include "data/CsvManager.h"
#include "data/TableReader.h"
#include "model/RoomManager.h"
#include "model/TutorialTables.h"

namespace {

// --- floors ------------------------------------------------------------------

/// The columns of "shelter_floors", in the order the parser reads them.
struct FloorColumns {
  // Looks up every column once, so that both passes over the table can share the result. Members
  // are initialised in the order of their declaration, not of this list, so keep the two in step
  // when adding a column.
  explicit FloorColumns(const TableReader& r)
      : id(r.Column("id")), floor(r.Column("floor")), shelterRoomId(r.Column("shelterRoomId")),
        unlockGold(r.Column("unlockGold")), unlockConditionIds(r.Column("unlockConditionIds")) {}

  TableColumn id, floor, shelterRoomId, unlockGold, unlockConditionIds;
};

/// A new floor record from the current row: level 1, locked, no workers.
RoomManager::RoomFloorDataPtr ReadFloorRow(const TableReader& r, const FloorColumns& c) {
  // Level, lock state and workers are not assigned below; they come from the initial values of
  // RoomFloorData. Changing those defaults therefore changes how every floor starts, the
  // tutorial's included.
  auto row = std::make_shared<RoomManager::RoomFloorData>();
  row->m_iId = r.Int(c.id);
  row->m_iNowFloor = r.Int(c.floor);
  row->m_iShelterRoomId = r.Int(c.shelterRoomId);
  row->m_iUnlockGold = r.Int(c.unlockGold);
  row->m_aUnlockConditionId = r.IntList(c.unlockConditionIds);
  return row;
}

}  // namespace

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
  auto& rooms = RoomManager::GetInst().m_lRoomsData;
  // Records are replaced, not updated in place, so a pointer kept from an earlier load does not
  // see the new values.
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

// Groups the rows by shelterRoomId into one list for each room kind. Rows with (room, level) of
// (1, 1), (2, 1), (1, 2) give room 1 the levels 1 and 2, and room 2 the level 1.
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
  // Clears the whole map, so a room kind that is absent from the new file loses its entry too.
  levelsByRoom.clear();
  while (reader.Next()) {
    // The first row of a room kind creates its list; rows of kinds may interleave.
    RoomManager::RoomLevelDataList& levels = levelsByRoom[reader.Int(shelterRoomId)];
    // The list for this kind already exists at this point, before the other cells are read. If a
    // later cell of a kind's first row is bad, the kind stays in the map with an empty list, so
    // finding a key does not prove that it has levels.
    auto row = std::make_shared<RoomManager::RoomLevelData>();
    // The level is only stored, never used as an index or for sorting. A record's place in the
    // list follows the file, so position 0 is level 1 only if the file lists that level first.
    row->m_iLevel = reader.Int(level);
    row->m_aSlot = reader.IntList(slots);
    row->m_iCreateGold = reader.Int(productGold);
    row->m_iPlusHappiness = reader.Int(plusHappiness);
    row->m_iPlusCitizenLive = reader.Int(plusMaxInsideCharacterCnt);
    row->m_iUpgradeGold = reader.Int(upgradeGold);
    row->m_iHp = reader.Int(hp);
    row->m_strSkinName = reader.Text(skinName);
    levels.push_back(std::move(row));
  }
}

// Groups slots by room kind in the same way as the level parser: the first row of a kind creates
// its list, and later rows append to it in file order.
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
    RoomManager::RoomSlotDataList& slots = slotsByRoom[reader.Int(shelterRoomId)];
    auto row = std::make_shared<RoomManager::RoomSlotData>();
    row->m_iSlot = reader.Int(slot);
    // The number of coordinates is not checked here, so code that indexes into the position relies
    // on the file supplying enough of them.
    row->m_aPosition = reader.FloatList(position);
    row->m_iAnimationtype = reader.Int(animationType);
    row->m_iDirection = reader.Int(direction);
    slots.push_back(std::move(row));
  }
}

// --- floors ------------------------------------------------------------------

void CsvManager::ShelterDefaultFloorsSetting(const platform::ArchiveAsset* pAsset) {
  // Reads the table twice. The first pass fills the two RoomManager lists with shared records, the
  // second fills the tutorial's list with separate ones. A file of 5 floors thus gives 10 records
  // and 15 list entries.
  TableReader reader = TableReader::ForAsset("shelter_floors", pAsset);
  const FloorColumns columns(reader);
  RoomManager& rooms = RoomManager::GetInst();
  RoomManager::RoomFloorDataList& floors = ClearedList(rooms.m_lRoomFloorData);
  RoomManager::RoomFloorDataList& original = ClearedList(rooms.m_lOriginalRoomFloorData);
  while (reader.Next()) {
    // One record in both lists: a change through one is seen through the other.
    RoomManager::RoomFloorDataPtr row = ReadFloorRow(reader, columns);
    // The copy must come before the move: push_back(std::move(row)) leaves row null, so in the
    // opposite order this list would receive null pointers.
    floors.push_back(row);
    original.push_back(std::move(row));
  }
  // Emptied only once the first pass has finished, so a bad cell met in that pass leaves the
  // tutorial's list as it was before the call.
  RoomManager::RoomFloorDataList& tutorial = ClearedList(TutorialTables::GetInst().m_lTutoRoomFloorData);
  // The first loop has used up all rows; without the rewind, the next one would add nothing and
  // the tutorial would have no floors.
  reader.Rewind();
  while (reader.Next()) {
    // Parsing the row again gives the tutorial a record of its own. Pushing the pointers from the
    // first pass instead would let tutorial changes show up in the real shelter.
    tutorial.push_back(ReadFloorRow(reader, columns));
  }
}

// Fills a flat list of conditions. Floors hold lists of condition ids, but neither parser matches
// the two tables, so they can be loaded in either order and an unknown id goes unnoticed here.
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
