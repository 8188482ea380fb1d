// The "occupations" table parser. It is a table parser of the loader, defined here beside
// the occupation state it fills so that the table layer needs no knowledge of it.

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "data/CsvManager.h"
#include "data/TableReader.h"
#include "pvp/PvPState.h"

namespace {

/// The reward list of an occupation: a grid of rows (reward type, refId, amount).
std::vector<std::array<int, 3>> ReadRewardRows(const TableReader& reader, const TableColumn& column) {
  const IntGrid grid = reader.Grid(column, 3);
  std::vector<std::array<int, 3>> rows(static_cast<std::size_t>(grid.Rows()));
  for (int i = 0; i < grid.Rows(); ++i) {
    auto& row = rows[static_cast<std::size_t>(i)];
    for (int j = 0; j < 3; ++j) {
      row[static_cast<std::size_t>(j)] = grid.At(i, j);
    }
  }
  return rows;
}

}  // namespace

void CsvManager::OccupationSetting(const platform::ArchiveAsset* pAsset) {
  TableReader reader = TableReader::ForAsset("occupations", pAsset);
  const TableColumn id = reader.Column("id");
  const TableColumn gold = reader.Column("gold");
  const TableColumn fuel = reader.Column("fuel");
  const TableColumn totalDp = reader.Column("totalDp");
  const TableColumn ap = reader.Column("ap");
  const TableColumn unitCount = reader.Column("unitCount");
  const TableColumn avoidRate = reader.Column("avoidRate");
  const TableColumn criticalRate = reader.Column("criticalRate");
  const TableColumn defaultGenIds = reader.Column("defaultGenIds");
  const TableColumn maskIds = reader.Column("maskIds");
  const TableColumn suitIds = reader.Column("suitIds");
  const TableColumn rewards = reader.Column("rewards");
  const TableColumn uniq = reader.Column("uniq");
  const TableColumn backGroundId = reader.Column("backGroundId");
  // The occupation state outlives the login's manager reset: each load replaces its rows,
  // which also starts every "cleared" mark again from false.
  auto& occupations = InvasionManager::GetInst().m_lOccupationDataList;
  occupations.clear();
  while (reader.Next()) {
    auto row = std::make_shared<InvasionManager::OccupationData>();
    row->m_iId = reader.Int(id);
    row->m_iGold = reader.Int(gold);
    row->m_iFuel = reader.Int(fuel);
    row->m_iTotalDp = reader.Int(totalDp);
    row->m_iAp = reader.Int(ap);
    row->m_iUnitCount = reader.Int(unitCount);
    row->m_iAvoidRate = reader.Int(avoidRate);
    row->m_iCriticalRate = reader.Int(criticalRate);
    row->m_aDefaultGenIds = reader.IntList(defaultGenIds);
    row->m_aMaskIds = reader.IntList(maskIds);
    row->m_aSuitIds = reader.IntList(suitIds);
    row->m_aRewards = ReadRewardRows(reader, rewards);
    row->m_isClear = false;
    row->m_isUniq = reader.WordFlag(uniq);
    row->m_iBackGroundId = reader.Int(backGroundId);
    occupations.push_back(std::move(row));
  }
}
