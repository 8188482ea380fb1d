// Parsers of the reward, market, guide and ad-box tables. Each empties its
// target and refills it in file order; a bad cell ends the table at its row with the rows
// before it kept (TableError).
//
// Sections:
//   rewards     - "reward_packages", "reward_gachas", "daily_rewards", "pvp_rank_rewards"
//   market      - "market_sales"
//   guides      - "guides", "guide_steps"
//   ad boxes    - "ingame_ad_boxs"
// The "prepare_buffs" parser lives with the buff catalogue (src/model), the "occupations"
// parser with the occupation state (src/pvp).

#include <memory>
#include <utility>

#include "data/CsvManager.h"
#include "data/GuideManager.h"
#include "data/MapManager.h"
#include "data/MarketManager.h"
#include "data/RewardManager.h"
#include "data/TableReader.h"

namespace {

/// Grid width of a reward list: rows of (reward type, refId, amount).
constexpr int kRewardColumns = 3;
/// Grid width of a weighted rate table: rows of (value, weight).
constexpr int kRateColumns = 2;

// Turns the cell's number into the enum by a plain cast. Nothing checks that the number belongs to
// an enumerator, so the table must keep to the values the enum defines.
RewardManager::Type ReadRewardType(const TableReader& reader, const TableColumn& column) {
  return static_cast<RewardManager::Type>(reader.Int(column));
}

}  // namespace

// --- rewards ----------------------------------------------------------------

void CsvManager::RewardPackageSetting(const platform::ArchiveAsset* pAsset) {
  TableReader reader = TableReader::ForAsset("reward_packages", pAsset);
  const TableColumn id = reader.Column("id");
  const TableColumn type = reader.Column("type");
  const TableColumn refId = reader.Column("refId");
  const TableColumn ref = reader.Column("ref");
  auto& packages = RewardManager::GetInst().m_dPackageRewardDataList;
  packages.clear();
  while (reader.Next()) {
    // The id serves as the map key and is not written into the record, so a reward taken out of
    // its list no longer tells which package it came from. For the ids 7, 9 and 7, package 7 ends
    // up with two rewards in file order and package 9 with one.
    const std::int32_t packageId = reader.Int(id);
    auto row = std::make_shared<RewardManager::RewardData>();
    row->m_eType = ReadRewardType(reader, type);
    row->m_iRefId = reader.Int(refId);
    // The amount is kept as text here, while the daily rewards store theirs as a number, so code
    // that handles both has to convert this one.
    row->m_strRef = reader.Text(ref);
    // The first line of a package id creates its list; lines of one id need not stand together.
    packages[packageId].push_back(std::move(row));
  }
}

// Loads the id and the shown name of each gacha; what a gacha can give is not part of this table.
void CsvManager::RewardGachaSetting(const platform::ArchiveAsset* pAsset) {
  TableReader reader = TableReader::ForAsset("reward_gachas", pAsset);
  const TableColumn id = reader.Column("id");
  const TableColumn showName = reader.Column("showName");
  auto& gachas = RewardManager::GetInst().m_lGachaDataList;
  gachas.clear();
  while (reader.Next()) {
    auto row = std::make_shared<RewardManager::Gacha>();
    row->m_iId = reader.Int(id);
    row->m_strShowName = reader.Text(showName);
    gachas.push_back(std::move(row));
  }
}

void CsvManager::DailyRewardSetting(const platform::ArchiveAsset* pAsset) {
  TableReader reader = TableReader::ForAsset("daily_rewards", pAsset);
  const TableColumn day = reader.Column("day");
  const TableColumn rewardType = reader.Column("rewardType");
  const TableColumn rewardRefId = reader.Column("rewardRefId");
  const TableColumn rewardRef = reader.Column("rewardRef");
  auto& days = RewardManager::GetInst().m_lDailyRewardDataList;
  // The days are kept in file order, and neither gaps nor repeats are looked for. Find a day by
  // m_iDay, not by its position in the list.
  days.clear();
  while (reader.Next()) {
    auto row = std::make_shared<RewardManager::DailyRewardData>();
    row->m_iDay = reader.Int(day);
    row->m_eType = ReadRewardType(reader, rewardType);
    row->m_iRefId = reader.Int(rewardRefId);
    // Unlike the package rewards, the amount is a whole number, so a cell that does not read as
    // one counts as a bad cell.
    row->m_iRef = reader.Int(rewardRef);
    days.push_back(std::move(row));
  }
}

// Reads one record per rank row, with all rewards of that rank packed into a single cell, where
// the package table spends a line on each reward.
void CsvManager::PvPRankRewardsSetting(const platform::ArchiveAsset* pAsset) {
  TableReader reader = TableReader::ForAsset("pvp_rank_rewards", pAsset);
  const TableColumn rank = reader.Column("rank");
  const TableColumn rewards = reader.Column("rewards");
  auto& tiers = RewardManager::GetInst().m_lPvPRankRewardDataList;
  tiers.clear();
  while (reader.Next()) {
    auto row = std::make_shared<RewardManager::PvPRankRewardData>();
    row->m_iRank = reader.Int(rank);
    // The types in this grid stay plain numbers and do not pass through ReadRewardType. A row (1,
    // 0, 500) means reward type 1, refId 0 and amount 500.
    row->m_aRewards = reader.Grid(rewards, kRewardColumns);
    tiers.push_back(std::move(row));
  }
}

// --- market -----------------------------------------------------------------

void CsvManager::MarketSaleSetting(const platform::ArchiveAsset* pAsset) {
  TableReader reader = TableReader::ForAsset("market_sales", pAsset);
  const TableColumn id = reader.Column("id");
  const TableColumn grade = reader.Column("grade");
  const TableColumn inAppName = reader.Column("inAppName");
  const TableColumn rewardType = reader.Column("rewardType");
  const TableColumn rewardRefId = reader.Column("rewardRefId");
  const TableColumn rewardRef = reader.Column("rewardRef");
  const TableColumn buyType = reader.Column("buyType");
  const TableColumn price = reader.Column("price");
  const TableColumn jpPrice = reader.Column("jpPrice");
  const TableColumn consumable = reader.Column("consumable");
  const TableColumn productType = reader.Column("productType");
  const TableColumn productTypeValue1 = reader.Column("productTypeValue1");
  const TableColumn productTypeValue2 = reader.Column("productTypeValue2");
  const TableColumn imgName = reader.Column("imgName");
  const TableColumn isHot = reader.Column("isHot");
  const TableColumn bonus = reader.Column("bonus");
  const TableColumn isActive = reader.Column("isActive");
  // The list is reached through the manager and emptied after the columns are found, so a lookup
  // that threw would leave the old offers in place.
  MarketManager& market = MarketManager::GetInst();
  market.m_lMarketSaleDataList.clear();
  while (reader.Next()) {
    auto row = std::make_shared<MarketManager::MarketSaleData>();
    row->m_iId = reader.Int(id);
    row->m_iGrade = reader.Int(grade);
    row->m_strInAppName = reader.Text(inAppName);
    // Kept as a plain number, not as RewardManager::Type, so comparing it with a package or daily
    // reward needs a cast.
    row->m_iRewardType = reader.Int(rewardType);
    row->m_iRewardRefId = reader.Int(rewardRefId);
    row->m_iRewardRef = reader.Int(rewardRef);
    row->m_iBuyType = reader.Int(buyType);
    // The price is text and jpPrice below is a whole number, so the first cannot be used in
    // arithmetic as it stands.
    row->m_strPrice = reader.Text(price);
    row->m_iJpPrice = reader.Int(jpPrice);
    // The flags of this table go through WordFlag, whereas the maps table uses OneFlag. The call
    // depends on how the column is written, so do not swap one for the other.
    row->m_isConsumable = reader.WordFlag(consumable);
    row->m_iProductType = reader.Int(productType);
    row->m_iProductTypeValue1 = reader.Int(productTypeValue1);
    row->m_iProductTypeValue2 = reader.Int(productTypeValue2);
    // The purchase count and the refresh time have no column and start at 0. A reload builds new
    // records, so values set on the old ones are lost unless they are applied again afterwards.
    row->m_iNowBuyCnt = 0;
    row->m_iRefreshTs = 0;
    row->m_strImgName = reader.Text(imgName);
    row->m_isHot = reader.WordFlag(isHot);
    row->m_iBouns = reader.Int(bonus);
    // An offer that is not active is still added; the flag is there for the code that shows the
    // offers to test.
    row->m_isActive = reader.WordFlag(isActive);
    market.m_lMarketSaleDataList.push_back(std::move(row));
  }
}

// --- guides -----------------------------------------------------------------

void CsvManager::GuideSetting(const platform::ArchiveAsset* pAsset) {
  TableReader reader = TableReader::ForAsset("guides", pAsset);
  const TableColumn id = reader.Column("id");
  const TableColumn imgName = reader.Column("imgName");
  auto& pages = GuideManager::GetInst().m_lGuideList;
  // Emptied before the loop so that a repeated load replaces the pages; their order in the list is
  // the order of the rows.
  pages.clear();
  while (reader.Next()) {
    auto row = std::make_shared<GuideManager::GuideData>();
    row->m_iId = reader.Int(id);
    // The image name is read through TextNoCr, as in MissileSetting, whereas the market's imgName
    // uses Text.
    row->m_strImgName = reader.TextNoCr(imgName);
    pages.push_back(std::move(row));
  }
}

// Loads the steps with their rewards into a list apart from the guide pages; nothing here ties a
// step to a page.
void CsvManager::GuideStepSetting(const platform::ArchiveAsset* pAsset) {
  TableReader reader = TableReader::ForAsset("guide_steps", pAsset);
  const TableColumn id = reader.Column("id");
  const TableColumn rewardType = reader.Column("rewardType");
  const TableColumn rewardValue = reader.Column("rewardValue");
  auto& steps = GuideManager::GetInst().m_lGuideStep;
  steps.clear();
  while (reader.Next()) {
    auto row = std::make_shared<GuideManager::GuideStepData>();
    row->m_iId = reader.Int(id);
    // Type and value are all a step stores about its reward. There is no refId column as in the
    // other reward tables, so a step cannot name a particular item through one.
    row->m_iRewardType = reader.Int(rewardType);
    row->m_iRewardValue = reader.Int(rewardValue);
    steps.push_back(std::move(row));
  }
}

// --- ad boxes ---------------------------------------------------------------

void CsvManager::InGameAdBoxSetting(const platform::ArchiveAsset* pAsset) {
  TableReader reader = TableReader::ForAsset("ingame_ad_boxs", pAsset);
  const TableColumn id = reader.Column("id");
  const TableColumn resName = reader.Column("resName");
  const TableColumn addBuffPackSetRate = reader.Column("addBuffPackSetRate");
  // The boxes belong to the map manager, although their parser stands among the reward tables;
  // look there for the loaded data.
  auto& boxes = MapManager::GetInst().m_lInGameAdBoxDataList;
  boxes.clear();
  while (reader.Next()) {
    auto row = std::make_shared<MapManager::InGameAdBoxData>();
    row->m_iId = reader.Int(id);
    row->m_strResName = reader.Text(resName);
    // Two numbers per row, value then weight: the rows (4, 60) and (6, 40) give value 4 the weight
    // 60 and value 6 the weight 40. The weights are stored as read, without a check of their sum.
    row->m_aAddBuffPackSetRate = reader.Grid(addBuffPackSetRate, kRateColumns);
    boxes.push_back(std::move(row));
  }
}
