// Parsers of the buff, mission, inventory and production tables. Each empties its target
// and refills it in file order; a bad cell ends the table at its row with the rows before
// it kept (TableError).
//
// Sections:
//   cells       - the optional integer and the id list-or-range of the mission tables
//   buffs       - "buffs", "buff_packs", "prepare_buffs"
//   missions    - "missions" (catalogue and the tutorial's copy), "missions_open_condition"
//   inventory   - "inventory_levels", "product_cnts"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/CsvManager.h"
#include "data/TableReader.h"
#include "model/BuffManager.h"
#include "model/InventoryManager.h"
#include "model/MissionManager.h"
#include "model/RoomManager.h"
#include "model/TutorialTables.h"

namespace {

/// Most ids one a~b range may name; a larger range is a broken cell, not a mission list.
constexpr std::int64_t kMaxRangeIds = 1 << 20;

// --- cells --------------------------------------------------------------------

/// An integer cell that may be empty: the empty text gives 0, anything else must be an
/// integer.
std::int32_t OptionalInt(const TableReader& reader, const TableColumn& column) {
  // The emptiness test has to come first, because reader.Int would be handed a text with no digits
  // in it. After this an empty cell and a written 0 look the same to the caller.
  return reader.Cell(column).empty() ? 0 : reader.Int(column);
}

/// "missionIds": a cell holding "~" is a range a~b (the ids a to b; b = a - 1 gives none),
/// any other cell an integer list.
std::vector<std::int32_t> ReadIdsOrRange(const TableReader& reader, const TableColumn& column) {
  const std::string_view cell = reader.Cell(column);
  const std::size_t tilde = cell.find('~');
  // A cell without a tilde, such as a single id, is left to IntList, so the range rules below
  // apply to cells like 5~8 alone.
  if (tilde == std::string_view::npos) {
    return reader.IntList(column);
  }
  // Both ends are held in 64 bits so that the arithmetic below cannot overflow. Ends at the two
  // extremes of the 32-bit range would give a count of 4294967296, which a 32-bit integer cannot
  // hold.
  std::int64_t first = 0;
  std::int64_t last = 0;
  // The number reader knows nothing of tables, so its CellError is caught here and reported again
  // through reader.Fail, which adds the column. The split is at the first tilde, so in 1~2~3 the
  // second part is the text 2~3.
  try {
    first = cells::ReadInt(cell.substr(0, tilde));
    last = cells::ReadInt(cell.substr(tilde + 1));
  } catch (const CellError& error) {
    reader.Fail(column, std::string("range a~b: ") + error.what());
  }
  // For 5~4 the test is 4 < 4, which is false, so the cell passes as an empty range. For 5~3 it is
  // 3 < 4, and the cell is refused. Past this point the count last - first + 1 is zero or more.
  if (last < first - 1) {
    reader.Fail(column, "range a~b ends before it starts");
  }
  // This must stay ahead of the reserve, or one mistyped digit could ask for gigabytes. The limit
  // itself is allowed: 1~1048576 names exactly 1048576 ids and passes, while 0~1048576 names one
  // more and fails.
  if (last - first + 1 > kMaxRangeIds) {
    reader.Fail(column, "range a~b names too many ids");
  }
  std::vector<std::int32_t> ids;
  // The cast to an unsigned size relies on the two checks above, which keep the count between 0
  // and kMaxRangeIds. The range 3~6 reserves 4 places.
  ids.reserve(static_cast<std::size_t>(last - first + 1));
  // The counter is 64-bit on purpose: with last at 2147483647, a 32-bit counter would overflow on
  // the step that should end the loop. Both ends are included, so 3~6 yields 3, 4, 5 and 6.
  for (std::int64_t value = first; value <= last; ++value) {
    ids.push_back(static_cast<std::int32_t>(value));
  }
  return ids;
}

/// The columns of "missions", bound once for both passes.
struct MissionColumns {
  explicit MissionColumns(const TableReader& reader)
      : id(reader.Column("id")),
        missionType(reader.Column("missionType")),
        questId(reader.Column("questId")),
        missionRefId(reader.Column("missionRefId")),
        missionRef(reader.Column("missionRef")),
        rewardType(reader.Column("rewardType")),
        rewardRefId(reader.Column("rewardRefId")),
        rewardRef(reader.Column("rewardRef")),
        isLobbyMission(reader.Column("isLobbyMission")),
        serverType(reader.Column("serverType")),
        isDefault(reader.Column("isDefault")) {}

  // C++ initialises members in the order declared here, whatever the order of the constructor's
  // list. Keep the two lists alike when adding a column.
  TableColumn id, missionType, questId, missionRefId, missionRef, rewardType, rewardRefId,
      rewardRef, isLobbyMission, serverType, isDefault;
};

/// A new mission record of the current row, progress state cleared.
std::shared_ptr<MissionManager::MissionData> ReadMission(const TableReader& reader,
                                                         const MissionColumns& c) {
  // Each call allocates a fresh record, and MissionSetting depends on that to fill two lists that
  // share nothing.
  auto row = std::make_shared<MissionManager::MissionData>();
  row->m_iId = reader.Int(c.id);
  // The number is cast without a lookup, so the numbers in the table have to agree with the
  // enumerators of MissionType. The same holds for the reward type below.
  row->m_eMissionType = static_cast<MissionManager::MissionType>(reader.Int(c.missionType));
  // The quest id and the two reference ids may be left blank and then become 0. The remaining
  // number columns go through reader.Int directly and need a value in each row.
  row->m_iQuestId = OptionalInt(reader, c.questId);
  row->m_iMissionRefId = OptionalInt(reader, c.missionRefId);
  row->m_iMissionRef = reader.Int(c.missionRef);
  row->m_eRewardType = static_cast<RewardManager::Type>(reader.Int(c.rewardType));
  row->m_iRewardRefId = OptionalInt(reader, c.rewardRefId);
  row->m_iRewardRef = reader.Int(c.rewardRef);
  row->m_isLobbyMission = reader.NumberFlag(c.isLobbyMission);
  row->m_iServerType = reader.Int(c.serverType);
  row->m_isDefault = reader.NumberFlag(c.isDefault);
  // Progress and the two checked marks have no column. They are set here so that a reload starts
  // every mission from a clean state.
  row->m_iProgress = 0;
  row->m_bCheckedProg = false;
  row->m_bCheckedComp = false;
  return row;
}

}  // namespace

// --- buffs --------------------------------------------------------------------

void CsvManager::BuffSetting(const platform::ArchiveAsset* pAsset) {
  TableReader reader = TableReader::ForAsset("buffs", pAsset);
  const TableColumn id = reader.Column("id");
  const TableColumn type = reader.Column("type");
  const TableColumn conditionValue = reader.Column("conditionValue");
  const TableColumn consumeType = reader.Column("consumeType");
  const TableColumn consumeValue = reader.Column("consumeValue");
  const TableColumn consumeAccrueType = reader.Column("consumeAccrueType");
  const TableColumn isValueAccrue = reader.Column("isValueAccrue");
  const TableColumn value = reader.Column("value");
  const TableColumn isDebuff = reader.Column("isDebuff");
  const TableColumn isGetEffectShow = reader.Column("isGetEffectShow");
  const TableColumn isActiveEffectShow = reader.Column("isActiveEffectShow");
  const TableColumn resName = reader.Column("resName");
  const TableColumn isRevivalReAdd = reader.Column("isRevivalReAdd");
  // The columns are bound before the list is emptied, so an error raised while binding them leaves
  // the previous buffs in place. From the clear onwards a failure shows in the list.
  auto& buffs = BuffManager::GetInst().m_lBuffDataList;
  buffs.clear();
  while (reader.Next()) {
    auto row = std::make_shared<BuffManager::buffData>();
    row->m_iId = reader.Int(id);
    row->m_eType = static_cast<BuffManager::Type>(reader.Int(type));
    row->m_iConditionValue = reader.Int(conditionValue);
    row->m_iConsumeType = reader.Int(consumeType);
    row->m_iConsumeValue = reader.Int(consumeValue);
    row->m_iConsumeAccrueType = reader.Int(consumeAccrueType);
    row->m_isValueAccrue = reader.WordFlag(isValueAccrue);
    row->m_fValue = reader.Float(value);
    row->m_isDebuff = reader.WordFlag(isDebuff);
    row->m_isGetEffectShow = reader.WordFlag(isGetEffectShow);
    row->m_isActiveEffectShow = reader.WordFlag(isActiveEffectShow);
    row->m_strResName = reader.Text(resName);
    row->m_isRevivalReAdd = reader.WordFlag(isRevivalReAdd);
    // The record joins the list after its last cell has been read. A bad cell throws before this
    // line, so a half-filled buff cannot end up in the list.
    buffs.push_back(std::move(row));
  }
}

void CsvManager::BuffPackSetting(const platform::ArchiveAsset* pAsset) {
  TableReader reader = TableReader::ForAsset("buff_packs", pAsset);
  const TableColumn id = reader.Column("id");
  const TableColumn buffIds = reader.Column("buffIds");
  const TableColumn resName = reader.Column("resName");
  auto& packs = BuffManager::GetInst().m_lBuffPackDataList;
  packs.clear();
  while (reader.Next()) {
    auto row = std::make_shared<BuffManager::BuffSetData>();
    row->m_iId = reader.Int(id);
    row->m_aBuffIds = reader.IntList(buffIds);
    // The name is read with TextNoCr, unlike in BuffSetting, because a carriage return left over
    // from the line end would become part of the name and spoil a comparison with it.
    row->m_strResName = reader.TextNoCr(resName);
    packs.push_back(std::move(row));
  }
}

void CsvManager::PrepareBuffSetting(const platform::ArchiveAsset* pAsset) {
  TableReader reader = TableReader::ForAsset("prepare_buffs", pAsset);
  const TableColumn id = reader.Column("id");
  const TableColumn resName = reader.Column("resName");
  auto& buffs = BuffManager::GetInst().m_lPrepareBuffDataList;
  buffs.clear();
  while (reader.Next()) {
    auto row = std::make_shared<BuffManager::PrepareBuff>();
    row->m_iId = reader.Int(id);
    row->m_strResName = reader.TextNoCr(resName);
    // The count is not a table value. As the list is rebuilt from new records, running this parser
    // again puts every count back to 0.
    row->m_iCount = 0;
    buffs.push_back(std::move(row));
  }
}

// --- missions -----------------------------------------------------------------

void CsvManager::MissionSetting(const platform::ArchiveAsset* pAsset) {
  TableReader reader = TableReader::ForAsset("missions", pAsset);
  const MissionColumns columns(reader);
  MissionManager& missions = MissionManager::GetInst();
  // The catalogue is emptied and filled through the manager's own methods, not by touching its
  // list. If a bad cell ends this first pass, the tutorial list below has not been touched yet and
  // keeps its earlier rows.
  missions.ClearMission();
  while (reader.Next()) {
    missions.AddMission(ReadMission(reader, columns));
  }
  // The tutorial's sandbox gets records of its own, never shared with the catalogue.
  MissionManager::MissionDataList& tutorial = *TutorialTables::GetInst().m_lTutoMissionData;
  tutorial.clear();
  // The first pass has used up the rows. Without the rewind the loop below would find none and the
  // tutorial would be left with an empty list.
  reader.Rewind();
  while (reader.Next()) {
    // The row is parsed a second time instead of reusing the catalogue's pointer, since progress
    // is stored in the record and tutorial steps would otherwise count in the real missions.
    tutorial.push_back(ReadMission(reader, columns));
  }
}

void CsvManager::MissionOpenConditionSetting(const platform::ArchiveAsset* pAsset) {
  TableReader reader = TableReader::ForAsset("missions_open_condition", pAsset);
  const TableColumn openType = reader.Column("openType");
  const TableColumn openRef1 = reader.Column("openRef1");
  const TableColumn openRef2 = reader.Column("openRef2");
  const TableColumn missionIds = reader.Column("missionIds");
  MissionManager& missions = MissionManager::GetInst();
  missions.ClearMissionOpenCondi();
  while (reader.Next()) {
    auto row = std::make_shared<MissionManager::MissionOpenCondition>();
    row->m_eOpenType = static_cast<MissionManager::MissionOpenType>(reader.Int(openType));
    row->m_iOpenRef1 = reader.Int(openRef1);
    row->m_iOpenRef2 = reader.Int(openRef2);
    // A range is written out in full here, so 10~12 is stored as the three ids 10, 11 and 12, and
    // users of the condition need not know which form the cell had.
    row->m_aMissionIds = ReadIdsOrRange(reader, missionIds);
    missions.AddMisisonOpenCondition(std::move(row));
  }
}

// --- inventory and production ---------------------------------------------------

void CsvManager::InventorySetting(const platform::ArchiveAsset* pAsset) {
  TableReader reader = TableReader::ForAsset("inventory_levels", pAsset);
  const TableColumn level = reader.Column("level");
  const TableColumn maxCount = reader.Column("maxCount");
  const TableColumn upgradeRuby = reader.Column("upgradeRuby");
  auto& levels = InventoryManager::GetInst().m_lInventoryDataList;
  levels.clear();
  while (reader.Next()) {
    auto row = std::make_shared<InventoryManager::InventoryData>();
    row->m_iLevel = reader.Int(level);
    row->m_iCount = reader.Int(maxCount);
    row->m_iUpgrade = reader.Int(upgradeRuby);
    levels.push_back(std::move(row));
  }
}

void CsvManager::ProductionSetting(const platform::ArchiveAsset* pAsset) {
  TableReader reader = TableReader::ForAsset("product_cnts", pAsset);
  const TableColumn count = reader.Column("count");
  const TableColumn second = reader.Column("second");
  auto& rows = RoomManager::GetInst().m_lCreateGoldDataList;
  rows.clear();
  while (reader.Next()) {
    // These rows are plain values, not shared records as in the tables above, so push_back stores
    // a copy and later changes must go through the list itself.
    RoomManager::CreateGoldData row;
    row.m_iCnt = reader.Int(count);
    row.m_iSecond = reader.Int(second);
    rows.push_back(row);
  }
  // Every collection's waiting time comes from this table; without a row there is none.
  if (rows.empty()) {
    // The check comes after the loop because a table with a header and no rows raises no cell
    // error. By then the old rows are gone, so the list is empty when this is thrown.
    throw TableError("table 'product_cnts' has no rows: the production times are missing");
  }
}
