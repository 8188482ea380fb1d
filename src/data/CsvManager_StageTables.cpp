// Parsers of the stage and map-condition tables. Each empties its target and refills it
// in file order; a bad cell ends the table at its row with the rows before it kept
// (TableError).
//
// Sections:
//   stages            - "map_stages"
//   map conditions    - "map_unlock_conditions"

#include <memory>
#include <utility>
#include <vector>

#include "data/CsvManager.h"
#include "data/MapManager.h"
#include "data/StageManager.h"
#include "data/TableReader.h"

namespace {

/// Grid width of a weighted rate table: rows of (value, weight).
constexpr int kRateColumns = 2;

// --- stages ------------------------------------------------------------------

/// The columns of "map_stages", in the order the parser reads them.
struct StageColumns {
  // Resolves the header names once, before any row is read, so that ReadStageRow fetches cells by
  // handle. A new column needs a name here, a member below and a read in ReadStageRow.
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

  // C++ initialises members in this declaration order, whatever the order of the constructor's
  // list, so the sequence of Column calls is decided here. Keep the two lists in step.
  TableColumn id, sizeX, sizeY, monsterSetRate, monsterItemCountRate, monsterItemSetRate,
      buffBoxCnt, boxBuffCountRate, boxBuffSetRate, buffCountRate, buffSetRate, itemBoxCnt,
      boxItemCountRate, boxItemSetRate, citizenCountRate, citizenSetRate, citizenDefaultSet,
      mutationCountRate, mutationSetRate, mutationDefaultSet, isGoldRate, minGold, maxGold,
      isRubyRate, minRuby, maxRuby, mapPieces, sufferDamageTime, sufferDamage, rescueExp, boxExp,
      buffBoxOpenTime, itemBoxOpenTime, rescueTime, revivalRuby;
};

// Hands out the row only when every cell has been read. If a read throws, the half-filled object
// is released with its shared_ptr and the caller never reaches push_back, so the stage list holds
// complete rows only.
StageManager::StageDataPtr ReadStageRow(const TableReader& r, const StageColumns& c) {
  auto row = std::make_shared<StageManager::StageData>();
  row->m_iId = r.Int(c.id);
  row->m_iSizeX = r.Int(c.sizeX);
  row->m_iSizeY = r.Int(c.sizeY);
  // Width 2 makes each grid row one pair: the rows (1, 70) and (2, 30) give value 1 the weight 70
  // and value 2 the weight 30.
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
  row->m_aCitizenDefault = r.Grid(c.citizenDefaultSet, kRateColumns);
  row->m_aMutationCntRate = r.Grid(c.mutationCountRate, kRateColumns);
  row->m_aMutationSetRate = r.Grid(c.mutationSetRate, kRateColumns);
  row->m_aMutationDefault = r.Grid(c.mutationDefaultSet, kRateColumns);
  // The gold rate is read as an integer but the ruby rate below as a float, so only the ruby rate
  // can carry a fraction such as 0.5.
  row->m_iGoldRate = r.Int(c.isGoldRate);
  row->m_iMinGold = r.Int(c.minGold);
  row->m_iMaxGold = r.Int(c.maxGold);
  row->m_fRubyRate = r.Float(c.isRubyRate);
  row->m_iMinRuby = r.Int(c.minRuby);
  row->m_iMaxRuby = r.Int(c.maxRuby);
  row->m_aMapPieces = r.IntList(c.mapPieces);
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

}  // namespace

// --- stages ------------------------------------------------------------------

void CsvManager::MapStagesSetting(const platform::ArchiveAsset* pAsset) {
  TableReader reader = TableReader::ForAsset("map_stages", pAsset);
  // Columns are resolved before the list is cleared, so an exception thrown during the lookup
  // would leave the previously loaded stages in place.
  const StageColumns columns(reader);
  std::vector<StageManager::StageDataPtr>& stages = StageManager::GetInst().m_lStageDataList;
  // Without this a second load would append the same ids again. Rows still held elsewhere through
  // a shared_ptr outlive the clear.
  stages.clear();
  // Next comes before any cell read, because the reader hands out cells of its current row. A
  // table with no data rows leaves the list empty.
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
  // The reference points into the MapManager instance, which GetInst creates if needed, so that
  // instance must not be destroyed while the loop runs.
  auto& conditions = MapManager::GetInst().m_lUnlockConditionDataList;
  conditions.clear();
  while (reader.Next()) {
    // A new object for each row; sharing one would make every list entry show the last row's
    // values.
    auto row = std::make_shared<MapManager::UnlockConditionData>();
    row->m_iId = reader.Int(id);
    // Stored as the raw code, with no range check. For example type 1, refId 0 and ref 3 ask for
    // at least three unlocked shelter floors, whatever their room.
    row->m_iType = reader.Int(type);
    row->m_iRefId = reader.Int(refId);
    row->m_iRef = reader.Int(ref);
    conditions.push_back(std::move(row));
  }
}
