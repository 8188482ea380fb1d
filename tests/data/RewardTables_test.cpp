// The reward, market, guide, occupation, rank and prepare-buff table parsers and the
// lookups over their rows.
//
// Sections:
//   fixture            - fresh managers, one parser run over a table text
//   reward tables      - packages, gachas, daily rewards, PvP rank tiers
//   market, guides     - sale rows and runtime counters, guide pages and steps
//   occupations, buffs - occupation rows, prepare-buff rows, ad boxes
//   bad rows           - a bad cell of each table stops it at that row
//   shipped tables     - the sample tables fit the rules that read them

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>

#include "data/CsvManager.h"
#include "data/GuideManager.h"
#include "data/MapManager.h"
#include "data/MarketManager.h"
#include "data/RewardManager.h"
#include "data/TableReader.h"
#include "model/BuffManager.h"
#include "pvp/PvPState.h"
#include "support/TableParserFixture.h"

namespace {

using Asset = platform::ArchiveAsset;
using Type = RewardManager::Type;

// Parse and DestroyAll come from the base fixture; this type only gives the tests below their own
// suite.
class RewardTablesTest : public testsupport::TableParserTest {
};

// --- reward tables -----------------------------------------------------------

TEST_F(RewardTablesTest, RewardPackagesGroupLinesByIdInFileOrder) {
  // Columns shuffled, an unread column, a spacer row; ids 5, 6, 5.
  Parse(&CsvManager::RewardPackageSetting, "reward_packages",
        "ref;note;refId;type;id\r\n"
        "1000;a;0;1;5\r\n"
        "3;b;2;3;6\r\n"
        ";;;;\r\n"
        "2;c;3001;7;5\r\n");
  const RewardManager& rewards = RewardManager::GetInst();
  // The map has one entry per package id, so ids 5, 6, 5 make two entries, and the spacer row
  // makes none.
  EXPECT_EQ(rewards.m_dPackageRewardDataList.size(), 2u);

  // The two lines of package 5 are separated by package 6 in the file but come back in one list,
  // the gold line first because it is read first.
  const auto* five = rewards.GetRewardPackgeComponent(5);
  ASSERT_NE(five, nullptr);
  ASSERT_EQ(five->size(), 2u);
  EXPECT_EQ((*five)[0]->m_eType, Type::Gold);
  EXPECT_EQ((*five)[0]->m_iRefId, 0);
  // The amount of a package line stays text, while its type and reference id are converted to
  // numbers.
  EXPECT_EQ((*five)[0]->m_strRef, "1000");
  EXPECT_EQ((*five)[1]->m_eType, Type::Item);
  EXPECT_EQ((*five)[1]->m_iRefId, 3001);
  EXPECT_EQ((*five)[1]->m_strRef, "2");

  const auto* six = rewards.GetRewardPackgeComponent(6);
  ASSERT_NE(six, nullptr);
  ASSERT_EQ(six->size(), 1u);
  EXPECT_EQ((*six)[0]->m_eType, Type::PrepareBuff);

  // A package without rows is null, not an empty list.
  EXPECT_EQ(rewards.GetRewardPackgeComponent(7), nullptr);
}

TEST_F(RewardTablesTest, GachasAndDailyRewardsKeepFileOrder) {
  Parse(&CsvManager::RewardGachaSetting, "reward_gachas",
        "showName;id\r\nAd box;1\r\nFirst 5;5\r\nSecond 5;5\r\n");
  Parse(&CsvManager::DailyRewardSetting, "daily_rewards",
        "rewardRef;day;extra;rewardRefId;rewardType\r\n500;1;x;0;1\r\n2;2;y;302;7\r\n");
  const RewardManager& rewards = RewardManager::GetInst();

  // Both rows with id 5 stay in the list; a repeated id is not an error, and only the lookup
  // chooses between them.
  ASSERT_EQ(rewards.m_lGachaDataList.size(), 3u);
  EXPECT_EQ(rewards.GetGachaData(1)->m_strShowName, "Ad box");
  EXPECT_EQ(rewards.GetGachaData(5)->m_strShowName, "First 5");  // the first of a repeated id
  EXPECT_EQ(rewards.GetGachaData(2), nullptr);

  ASSERT_EQ(rewards.m_lDailyRewardDataList.size(), 2u);
  // The cells 2;2;y;302;7 are matched by header name, not by position: amount 2, day 2, an unread
  // column, reference id 302 and type 7, the item type. The amount is a number here, unlike the
  // text of a package line.
  const auto& second = *rewards.m_lDailyRewardDataList[1];
  EXPECT_EQ(second.m_iDay, 2);
  EXPECT_EQ(second.m_eType, Type::Item);
  EXPECT_EQ(second.m_iRefId, 302);
  EXPECT_EQ(second.m_iRef, 2);
}

TEST_F(RewardTablesTest, RankRewardGridsPadShortRowsAndTiersCoverRanksUpToTheirRank) {
  Parse(&CsvManager::PvPRankRewardsSetting, "pvp_rank_rewards",
        "rewards;rank\r\n"
        "[[2,0,100],[1,0,10000]];1\r\n"
        "[[2,0]];3\r\n"
        "[];10\r\n"
        "[[7,3001,1]];100\r\n");
  const RewardManager& rewards = RewardManager::GetInst();
  // The row with the empty list [] counts as a tier too, so four rows are expected.
  ASSERT_EQ(rewards.m_lPvPRankRewardDataList.size(), 4u);
  const IntGrid& first = rewards.m_lPvPRankRewardDataList[0]->m_aRewards;
  ASSERT_EQ(first.Rows(), 2);
  ASSERT_EQ(first.Columns(), 3);
  // Row 1, column 2 is the third number of the second reward, [1,0,10000].
  EXPECT_EQ(first.At(1, 2), 10000);
  const IntGrid& shortRow = rewards.m_lPvPRankRewardDataList[1]->m_aRewards;
  ASSERT_EQ(shortRow.Rows(), 1);
  EXPECT_EQ(shortRow.At(0, 0), 2);
  EXPECT_EQ(shortRow.At(0, 2), 0);  // a row of two numbers has amount 0
  // An empty list gives a grid without rows, not a missing grid, so callers can loop over it
  // directly.
  EXPECT_EQ(rewards.m_lPvPRankRewardDataList[2]->m_aRewards.Rows(), 0);

  // A rank gets the nearest tier whose own rank is not below it: 2 goes to tier 3, 4 to tier 10
  // and 11 to tier 100. Rank 150 lies past the last tier and gets null, while 0 has no lower check
  // and falls into tier 1.
  const struct {
    int rank;
    int tier;  // expected row's m_iRank; 0 for none
  } cases[] = {{1, 1}, {2, 3}, {3, 3}, {4, 10}, {10, 10}, {11, 100}, {100, 100}, {150, 0}, {0, 1}};
  for (const auto& c : cases) {
    const auto row = rewards.GetPvPRewardData(c.rank);
    if (c.tier == 0) {
      EXPECT_EQ(row, nullptr) << "rank " << c.rank;
    } else {
      // An assertion, because the next line dereferences the row and a null one would crash the
      // whole test run.
      ASSERT_NE(row, nullptr) << "rank " << c.rank;
      EXPECT_EQ(row->m_iRank, c.tier) << "rank " << c.rank;
    }
  }
}

TEST_F(RewardTablesTest, RankRewardRowOfFourNumbersStopsTheTableAtIt) {
  // A try block instead of EXPECT_THROW, because the message has to be checked as well as the
  // exception type.
  try {
    Parse(&CsvManager::PvPRankRewardsSetting, "pvp_rank_rewards",
          "rank;rewards\r\n1;[[2,0,100]]\r\n2;[[2,0,70,1]]\r\n3;[[2,0,50]]\r\n");
    // Reached only if no exception came. FAIL also leaves the test, so the checks below do not run
    // on a fully read table.
    FAIL() << "the table was read";
  } catch (const TableError& error) {
    EXPECT_NE(std::string(error.what()).find("table 'pvp_rank_rewards', line 3"), std::string::npos)
        << error.what();
  }
  // The row before the bad one is kept and the good row after it is never read.
  EXPECT_EQ(RewardManager::GetInst().m_lPvPRankRewardDataList.size(), 1u);
}

// --- market, guides ----------------------------------------------------------

const std::string kMarketHeader =
    "isActive;bonus;isHot;imgName;productTypeValue2;productTypeValue1;productType;consumable;jpPrice;"
    "price;buyType;rewardRef;rewardRefId;rewardType;inAppName;grade;id;unused\r\n";

TEST_F(RewardTablesTest, MarketSalesReadEveryColumnAndStartTheirCountersAtZero) {
  Parse(&CsvManager::MarketSaleSetting, "market_sales",
        kMarketHeader +
            "true;50;TRUE;market_ruby_2;0;0;0;True;610;MARKET_PRICE_2;1;500;0;13;ruby_550;2;2;z\r\n"
            " false ;0;false;market_package_1;3;1700000000;1;False;0;300;2;1;4;4;;3;3;z\r\n");
  // Not const, because the test later adds to the manager's renew list itself.
  MarketManager& market = MarketManager::GetInst();
  ASSERT_EQ(market.m_lMarketSaleDataList.size(), 2u);

  const auto ruby = market.GetMarketSaleData(2);
  ASSERT_NE(ruby, nullptr);
  EXPECT_EQ(ruby->m_iGrade, 2);
  EXPECT_EQ(ruby->m_strInAppName, "ruby_550");
  EXPECT_EQ(ruby->m_iRewardType, 13);
  EXPECT_EQ(ruby->m_iRewardRef, 500);
  // A buy type cell of 1 is a store purchase, and its price cell holds a name instead of a number,
  // which is why the price is kept as text.
  EXPECT_EQ(ruby->m_iBuyType, static_cast<int>(MarketManager::BuyType::InApp));
  EXPECT_EQ(ruby->m_strPrice, "MARKET_PRICE_2");
  EXPECT_EQ(ruby->m_iJpPrice, 610);
  EXPECT_TRUE(ruby->m_isConsumable);
  EXPECT_EQ(ruby->m_strImgName, "market_ruby_2");
  EXPECT_TRUE(ruby->m_isHot);
  EXPECT_EQ(ruby->m_iBouns, 50);
  EXPECT_TRUE(ruby->m_isActive);

  const auto package = market.GetMarketSaleData(3);
  ASSERT_NE(package, nullptr);
  // An empty in-app name is accepted by the parser, since this sale is not bought through the
  // store.
  EXPECT_EQ(package->m_strInAppName, "");
  EXPECT_EQ(package->m_iRewardType, 4);
  EXPECT_EQ(package->m_iRewardRefId, 4);
  EXPECT_EQ(package->m_strPrice, "300");
  EXPECT_FALSE(package->m_isConsumable);  // "False"
  EXPECT_EQ(package->m_iProductType, static_cast<int>(MarketManager::ProductType::Limited));
  // The header puts productTypeValue2 before productTypeValue1, so the cells 3;1700000000 mean
  // three buys and that end time, not the other way round.
  EXPECT_EQ(package->m_iProductTypeValue1, 1700000000);
  EXPECT_EQ(package->m_iProductTypeValue2, 3);
  EXPECT_FALSE(package->m_isActive);  // " false " with blanks
  EXPECT_EQ(market.GetMarketSaleData(1), nullptr);

  // A second load replaces the rows: the buy counters start again from 0.
  package->m_iNowBuyCnt = 2;
  package->m_iRefreshTs = 1700000100;
  // The old row is also placed in the renew list, as it would be after the market has been shown,
  // so the reload happens with a row still in use.
  market.m_lRenewMarketSaleData.push_back(package);
  Parse(&CsvManager::MarketSaleSetting, "market_sales",
        kMarketHeader + "true;0;false;img;3;0;1;false;0;300;2;1;4;4;;3;3;z\r\n");
  ASSERT_EQ(market.m_lMarketSaleDataList.size(), 1u);
  const auto reloaded = market.GetMarketSaleData(3);
  // The test still holds the old row, so its address cannot be reused and different pointers prove
  // that a new object was made.
  EXPECT_NE(reloaded, package);
  // Neither counter is a table column; a freshly made row starts both at 0, so the 2 buys set
  // above are gone.
  EXPECT_EQ(reloaded->m_iNowBuyCnt, 0);
  EXPECT_EQ(reloaded->m_iRefreshTs, 0);
}

TEST_F(RewardTablesTest, MarketConsumableWordFlagRefusesNumbers) {
  // This column accepts only the words true and false. Digits, an empty cell and other words stop
  // the row instead of counting as false.
  for (const std::string cell : {"0", "1", "", "yes"}) {
    // Clears what the previous round left, so the empty list below says something about this cell
    // only.
    DestroyAll();
    EXPECT_THROW(Parse(&CsvManager::MarketSaleSetting, "market_sales",
                       kMarketHeader + "true;0;false;img;0;0;0;" + cell + ";0;300;2;1;4;4;;3;3;z\r\n"),
                 TableError)
        << "consumable '" << cell << "'";
    // The bad row is the only one in the table, and it must not be added half filled.
    EXPECT_TRUE(MarketManager::GetInst().m_lMarketSaleDataList.empty());
  }
}

TEST_F(RewardTablesTest, GuidePagesDropEveryCrOfTheImage) {
  // The reader drops the CR of the line end; the image cell drops the ones left in it.
  Parse(&CsvManager::GuideSetting, "guides", "id;imgName;x\r\n1;guide_\r01;a\r\n10;guide_10\r\r\n");
  const GuideManager& guides = GuideManager::GetInst();
  // Both damaged rows still count as rows: a CR inside a cell does not end the line.
  ASSERT_EQ(guides.m_lGuideList.size(), 2u);
  EXPECT_EQ(guides.GetGuideData(1)->m_strImgName, "guide_01");
  EXPECT_EQ(guides.GetGuideData(10)->m_strImgName, "guide_10");
  EXPECT_EQ(guides.GetGuideData(99), nullptr);
}

TEST_F(RewardTablesTest, GuideStepsAndTheirLookup) {
  Parse(&CsvManager::GuideStepSetting, "guide_steps",
        "rewardValue;id;rewardType\r\n300;1;1\r\n10;3;2\r\n999;3;1\r\n");
  const GuideManager& guides = GuideManager::GetInst();
  // Id 3 appears twice and both rows are kept. The lookup returns the first, with type 2 and value
  // 10, not the later one with 999.
  ASSERT_EQ(guides.m_lGuideStep.size(), 3u);
  const auto step = guides.GetGuideStepData(3);
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->m_iRewardType, 2);
  EXPECT_EQ(step->m_iRewardValue, 10);
  // Ids may have gaps; the lookup goes by id, so 2 is not found although the list has three rows.
  EXPECT_EQ(guides.GetGuideStepData(2), nullptr);
}

// --- occupations, buffs --------------------------------------------------------

const std::string kOccupationHeader =
    "backGroundId;uniq;rewards;suitIds;maskIds;defaultGenIds;criticalRate;avoidRate;unitCount;ap;"
    "totalDp;fuel;gold;id;name\r\n";

TEST_F(RewardTablesTest, OccupationRowsReadEveryColumnAndReloadClearsTheWins) {
  Parse(&CsvManager::OccupationSetting, "occupations",
        kOccupationHeader + "3;TRUE;[[1,0,1000],[5,27]];[201,202];[];[1,2,3];12;8;6;30;1200;12;250;3;x\r\n");
  // Occupation rows are kept by InvasionManager, so its reload rules decide what happens to the
  // wins.
  InvasionManager& invasion = InvasionManager::GetInst();
  ASSERT_EQ(invasion.m_lOccupationDataList.size(), 1u);
  const auto row = invasion.GetOccupationData(3);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->m_iGold, 250);
  EXPECT_EQ(row->m_iFuel, 12);
  EXPECT_EQ(row->m_iTotalDp, 1200);
  EXPECT_EQ(row->m_iAp, 30);
  EXPECT_EQ(row->m_iUnitCount, 6);
  EXPECT_EQ(row->m_iAvoidRate, 8);
  EXPECT_EQ(row->m_iCriticalRate, 12);
  EXPECT_EQ(row->m_aDefaultGenIds, (std::vector<int>{1, 2, 3}));
  // The text [] is a valid empty list. A cell with nothing in it is not, as the occupation case of
  // the bad rows below shows.
  EXPECT_TRUE(row->m_aMaskIds.empty());
  EXPECT_EQ(row->m_aSuitIds, (std::vector<int>{201, 202}));
  ASSERT_EQ(row->m_aRewards.size(), 2u);
  EXPECT_EQ(row->m_aRewards[0], (std::array<int, 3>{1, 0, 1000}));
  // A reward of two numbers is filled up with an amount of 0, so [5,27] becomes 5, 27, 0.
  EXPECT_EQ(row->m_aRewards[1], (std::array<int, 3>{5, 27, 0}));
  EXPECT_TRUE(row->m_isUniq);
  // The win mark has no column in the table; it is runtime state that starts as false.
  EXPECT_FALSE(row->m_isClear);
  EXPECT_EQ(row->m_iBackGroundId, 3);

  // The occupation state survives a new start; the next load still replaces its rows.
  row->m_isClear = true;
  Parse(&CsvManager::OccupationSetting, "occupations",
        kOccupationHeader + "1;false;[];[];[];[1];0;0;1;1;1;1;1;3;x\r\n");
  ASSERT_EQ(invasion.m_lOccupationDataList.size(), 1u);
  // The reloaded table has id 3 again, but as a new row object, so the win marked on the old one
  // does not carry over.
  EXPECT_FALSE(invasion.GetOccupationData(3)->m_isClear);
  EXPECT_FALSE(invasion.GetOccupationData(3)->m_isUniq);
}

TEST_F(RewardTablesTest, PrepareBuffRowsStartWithAnEmptyStock) {
  // The reference stays valid across both loads, because a load replaces the rows and not the
  // manager.
  BuffManager& buffs = BuffManager::GetInst();
  Parse(&CsvManager::PrepareBuffSetting, "prepare_buffs",
        "resName;id\r\nprepare_buff_hp;1\r\nprepare_\rbuff_rp\r;2\r\n");
  ASSERT_EQ(buffs.m_lPrepareBuffDataList.size(), 2u);
  EXPECT_EQ(buffs.GetPrepareBuffData(1)->m_strResName, "prepare_buff_hp");
  // The cell held one CR in the middle and one at its end, and both are dropped; a name that kept
  // one would not match its resource.
  EXPECT_EQ(buffs.GetPrepareBuffData(2)->m_strResName, "prepare_buff_rp");

  // The stock is runtime state like the win mark above. Setting it to 4 before the reload shows
  // that the new row begins at 0 again.
  buffs.GetPrepareBuffData(1)->m_iCount = 4;
  Parse(&CsvManager::PrepareBuffSetting, "prepare_buffs", "id;resName\r\n1;prepare_buff_hp\r\n");
  ASSERT_EQ(buffs.m_lPrepareBuffDataList.size(), 1u);
  EXPECT_EQ(buffs.GetPrepareBuffData(1)->m_iCount, 0);
  // Id 2 is missing from the second table, so its old row must be gone and not merged with the new
  // ones.
  EXPECT_EQ(buffs.GetPrepareBuffData(2), nullptr);
}

TEST_F(RewardTablesTest, AdBoxesReadTheirBuffPackRateTables) {
  Parse(&CsvManager::InGameAdBoxSetting, "ingame_ad_boxs",
        "addBuffPackSetRate;x;resName;id\r\n[[1,50],[3]];-;AdBox_01;1\r\n[];-;AdBox_02;2\r\n");
  const MapManager& maps = MapManager::GetInst();
  ASSERT_EQ(maps.m_lInGameAdBoxDataList.size(), 2u);
  const auto box = maps.GetInGameAdBoxData(1);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->m_strResName, "AdBox_01");
  // The expected grid for [[1,50],[3]] is built by hand. Cell (1, 1) is never set, so the
  // comparison relies on a new grid starting with zeros.
  IntGrid rates(2, 2);
  rates.At(0, 0) = 1;
  rates.At(0, 1) = 50;
  rates.At(1, 0) = 3;  // a short row leaves its weight 0
  EXPECT_EQ(box->m_aAddBuffPackSetRate, rates);
  // A box with [] has a grid of no rows, which leaves it without any buff pack to pick from.
  EXPECT_EQ(maps.GetInGameAdBoxData(2)->m_aAddBuffPackSetRate.Rows(), 0);
}

// --- bad rows --------------------------------------------------------------

/// A table with one good row (line 2) and a bad one (line 3), and the size of its target.
struct BadRowCase {
  const char* m_strTable;
  // A pointer to the CsvManager member that reads this table; it must belong to the table named
  // above, because that name is expected in the error text.
  CsvManager::Parser m_pParser;
  std::string m_strText;
  // Called after the parse, so it looks up the manager at that moment. A reference taken while the
  // cases are built would dangle after DestroyAll.
  std::function<std::size_t()> m_fnCount;
};

TEST_F(RewardTablesTest, BadCellStopsEachTableAtItsRowKeepingTheRowsBefore) {
  // Each table gets another kind of bad cell: a fraction, a letter as id, an empty number, 1 as a
  // word flag, a row that is too short, a word as a number, an empty list cell, an id beyond 32
  // bits and a pair with a third number.
  const BadRowCase cases[] = {
      {"reward_packages", &CsvManager::RewardPackageSetting, "id;type;refId;ref\r\n1;1;0;10\r\n2;1.5;0;10\r\n",
       [] { return RewardManager::GetInst().m_dPackageRewardDataList.size(); }},
      {"reward_gachas", &CsvManager::RewardGachaSetting, "id;showName\r\n1;a\r\nx;b\r\n",
       [] { return RewardManager::GetInst().m_lGachaDataList.size(); }},
      {"daily_rewards", &CsvManager::DailyRewardSetting,
       "day;rewardType;rewardRefId;rewardRef\r\n1;1;0;500\r\n2;1;0;\r\n",
       [] { return RewardManager::GetInst().m_lDailyRewardDataList.size(); }},
      {"market_sales", &CsvManager::MarketSaleSetting,
       kMarketHeader + "true;0;false;a;0;0;0;true;0;1;2;1;0;1;;1;1;z\r\n1;0;false;a;0;0;0;true;0;1;2;1;0;1;;1;2;z\r\n",
       [] { return MarketManager::GetInst().m_lMarketSaleDataList.size(); }},
      {"guides", &CsvManager::GuideSetting, "id;imgName\r\n1;a\r\n2\r\n",
       [] { return GuideManager::GetInst().m_lGuideList.size(); }},
      {"guide_steps", &CsvManager::GuideStepSetting, "id;rewardType;rewardValue\r\n1;1;300\r\n2;2;ten\r\n",
       [] { return GuideManager::GetInst().m_lGuideStep.size(); }},
      {"occupations", &CsvManager::OccupationSetting,
       kOccupationHeader + "1;false;[];[];[];[1];0;0;1;1;1;1;1;1;x\r\n1;false;[];[];;[1];0;0;1;1;1;1;1;2;x\r\n",
       [] { return InvasionManager::GetInst().m_lOccupationDataList.size(); }},
      {"prepare_buffs", &CsvManager::PrepareBuffSetting, "id;resName\r\n1;a\r\n99999999999;b\r\n",
       [] { return BuffManager::GetInst().m_lPrepareBuffDataList.size(); }},
      {"ingame_ad_boxs", &CsvManager::InGameAdBoxSetting,
       "id;resName;addBuffPackSetRate\r\n1;a;[[1,50]]\r\n2;b;[[1,50,7]]\r\n",
       [] { return MapManager::GetInst().m_lInGameAdBoxDataList.size(); }},
  };
  for (const BadRowCase& c : cases) {
    // Starts each case with empty managers, so the count of 1 can come only from the good row of
    // this table.
    DestroyAll();
    const std::string table = c.m_strTable;
    const std::string where = "table '" + table + "', line 3";
    try {
      Parse(c.m_pParser, table, c.m_strText);
      // Unlike FAIL, this does not leave the test, so one table that reads its bad row does not
      // hide the results of the others.
      ADD_FAILURE() << table << " was read";
    } catch (const TableError& error) {
      EXPECT_NE(std::string(error.what()).find(where), std::string::npos) << error.what();
    }
    EXPECT_EQ(c.m_fnCount(), 1u) << table;
  }
}

TEST_F(RewardTablesTest, MissingTableOrColumnIsAnError) {
  // Calls the parser directly with a null table, which must be reported as a TableError like any
  // other table fault.
  EXPECT_THROW((CsvManager::GetInst().*&CsvManager::GuideSetting)(nullptr), TableError);
  // The rewardValue column is absent while a data row is present, so the row cannot be filled.
  EXPECT_THROW(Parse(&CsvManager::GuideStepSetting, "guide_steps", "id;rewardType\r\n1;1\r\n"), TableError);
  // Only a header: an empty list, whatever the columns.
  GuideManager::GetInst().m_lGuideStep.push_back(std::make_shared<GuideManager::GuideStepData>());
  // The row added just before proves that the old content is cleared even if the new table brings
  // no rows.
  Parse(&CsvManager::GuideStepSetting, "guide_steps", "id\r\n");
  EXPECT_TRUE(GuideManager::GetInst().m_lGuideStep.empty());
}

// --- shipped tables ---------------------------------------------------------

TEST_F(RewardTablesTest, ShippedTablesFitTheRulesThatReadThem) {
  const std::filesystem::path tables = std::filesystem::path(SHELTER_CONTENT_DIR) / "tables";
  // This one file decides whether the test runs. Once it exists, the parsers below expect the
  // other tables to be there as well.
  if (!std::filesystem::exists(tables / "market_sales.txt")) {
    GTEST_SKIP() << "no sample tables yet";
  }
  const struct {
    const char* m_strTable;
    CsvManager::Parser m_pParser;
  } parsers[] = {
      {"reward_packages", &CsvManager::RewardPackageSetting}, {"reward_gachas", &CsvManager::RewardGachaSetting},
      {"market_sales", &CsvManager::MarketSaleSetting},       {"guides", &CsvManager::GuideSetting},
      {"daily_rewards", &CsvManager::DailyRewardSetting},     {"occupations", &CsvManager::OccupationSetting},
      {"pvp_rank_rewards", &CsvManager::PvPRankRewardsSetting}, {"prepare_buffs", &CsvManager::PrepareBuffSetting},
      {"ingame_ad_boxs", &CsvManager::InGameAdBoxSetting},    {"guide_steps", &CsvManager::GuideStepSetting},
  };
  // Nothing is destroyed between the tables, because the checks after the loop compare rows of
  // different tables with each other.
  for (const auto& p : parsers) {
    // Binary mode hands the line ends to the reader exactly as stored, so a CR LF is not
    // translated on any platform.
    std::ifstream in(tables / (std::string(p.m_strTable) + ".txt"), std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Stops at the first table that fails, since the checks below would otherwise run on
    // incomplete rows.
    ASSERT_NO_THROW(Parse(p.m_pParser, p.m_strTable, text)) << p.m_strTable;
  }
  const RewardManager& rewards = RewardManager::GetInst();

  // The market shows sales in the sections packages, gachas, paid rubies, gold, fuel and
  // entities; a store purchase must sell one of them, a package sale a package that exists.
  const std::set<int> sections = {4, 5, 13, 1, 12, 11};
  for (const auto& sale : MarketManager::GetInst().m_lMarketSaleDataList) {
    if (sale->m_iBuyType == static_cast<int>(MarketManager::BuyType::InApp)) {
      EXPECT_EQ(sections.count(sale->m_iRewardType), 1u) << "store sale " << sale->m_iId;
      // The parser lets an empty in-app name pass for any sale, so this is where a store sale
      // without one is noticed.
      EXPECT_FALSE(sale->m_strInAppName.empty()) << "store sale " << sale->m_iId;
    }
    // Applies to every package sale, whatever it is paid with. The lookup gives null for a package
    // without lines, so a sale of an empty package fails too.
    if (sale->m_iRewardType == static_cast<int>(Type::Package)) {
      EXPECT_NE(rewards.GetRewardPackgeComponent(sale->m_iRewardRefId), nullptr) << "sale " << sale->m_iId;
    }
  }
  // Rank tiers stand in ascending rank order, each a reward list of three columns.
  int lastRank = 0;
  // Starting from 0 and asking for strictly greater ranks also rules out a first tier below 1 and
  // two tiers with the same rank.
  for (const auto& tier : rewards.m_lPvPRankRewardDataList) {
    EXPECT_GT(tier->m_iRank, lastRank);
    lastRank = tier->m_iRank;
  }
  // The direct-guide buttons open page 10; the guide steps count 1, 2, ... with gold or ruby rewards.
  EXPECT_NE(GuideManager::GetInst().GetGuideData(10), nullptr);
  // The step at index i must have id i + 1. A gap, a repeat or a swapped pair of rows fails at the
  // first index where it shows.
  const auto& steps = GuideManager::GetInst().m_lGuideStep;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(steps[i]->m_iId, static_cast<int>(i) + 1);
    EXPECT_TRUE(steps[i]->m_iRewardType == 1 || steps[i]->m_iRewardType == 2) << "step " << steps[i]->m_iId;
  }
  // A table with only a header loads without error, so at least one row has to be asked for
  // separately.
  EXPECT_FALSE(rewards.m_lDailyRewardDataList.empty());
  EXPECT_FALSE(InvasionManager::GetInst().m_lOccupationDataList.empty());
}

}  // namespace
