// The item pair operations of the inventory and the decomposition result, the fill, the
// level rows, and the lobby refresh that adding items asks for.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "model/InventoryManager.h"

namespace {

using Pairs = std::vector<std::pair<std::int32_t, std::int32_t>>;

Pairs AsPairs(const std::vector<ItemManager::Item>& list) {
  Pairs pairs;
  for (const ItemManager::Item& item : list) {
    pairs.emplace_back(item.m_iId, item.m_iCount);
  }
  return pairs;
}

class InventoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InventoryManager::Destroy();
    InventoryManager::ResetHooks();
  }
  void TearDown() override {
    InventoryManager::Destroy();
    InventoryManager::ResetHooks();
  }
  InventoryManager& Inv() { return InventoryManager::GetInst(); }
};

TEST_F(InventoryTest, StartsEmptyAtLevelZero) {
  EXPECT_TRUE(Inv().m_lItemInventory.empty());
  EXPECT_TRUE(Inv().m_lDecomposeItemList.empty());
  EXPECT_TRUE(Inv().m_lInventoryDataList.empty());
  EXPECT_EQ(Inv().m_iNowInventoryLevel, 0);
  EXPECT_EQ(Inv().GetNowItemCount(), 0);
  EXPECT_EQ(Inv().GetMaxLevel(), 0);
  // A new pair holds 0 and 0.
  const ItemManager::Item pair;
  EXPECT_EQ(pair.m_iId, 0);
  EXPECT_EQ(pair.m_iCount, 0);
}

TEST_F(InventoryTest, AddMergesByIdAndMinusRemovesEmptiedPairs) {
  Inv().AddItems(7, 2);
  Inv().AddItems(9, 1);
  Inv().AddItems(7, 3);
  EXPECT_EQ(AsPairs(Inv().m_lItemInventory), (Pairs{{7, 5}, {9, 1}}));

  Inv().MinusItem(8, 1);  // no pair of 8: nothing changes
  EXPECT_EQ(AsPairs(Inv().m_lItemInventory), (Pairs{{7, 5}, {9, 1}}));

  Inv().MinusItem(7, 2);
  EXPECT_EQ(AsPairs(Inv().m_lItemInventory), (Pairs{{7, 3}, {9, 1}}));
  Inv().MinusItem(7, 3);  // exactly to 0 removes the pair
  EXPECT_EQ(AsPairs(Inv().m_lItemInventory), (Pairs{{9, 1}}));
  Inv().MinusItem(9, 4);  // beyond its count removes it: no negative counts
  EXPECT_TRUE(Inv().m_lItemInventory.empty());

  // A re-added id goes to the end: order of first arrival of the pairs now present.
  Inv().AddItems(9, 1);
  Inv().AddItems(7, 1);
  EXPECT_EQ(AsPairs(Inv().m_lItemInventory), (Pairs{{9, 1}, {7, 1}}));
}

TEST_F(InventoryTest, DecomposeListHasTheSameRulesAndLeavesTheInventoryAlone) {
  int refreshes = 0;
  InventoryManager::GetHooks().floorUnlockStateCheck = [&] { ++refreshes; };
  Inv().AddDecomposeItem(101, 1);
  Inv().AddDecomposeItem(205, 1);
  Inv().AddDecomposeItem(101, 1);
  EXPECT_EQ(AsPairs(Inv().m_lDecomposeItemList), (Pairs{{101, 2}, {205, 1}}));
  Inv().MinusDecomposeItem(101, 2);
  Inv().MinusDecomposeItem(300, 1);
  EXPECT_EQ(AsPairs(Inv().m_lDecomposeItemList), (Pairs{{205, 1}}));
  EXPECT_TRUE(Inv().m_lItemInventory.empty());
  EXPECT_EQ(refreshes, 0);
}

TEST_F(InventoryTest, FillCountsItemsNotPairs) {
  Inv().AddItems(1, 30);
  Inv().AddItems(2, 20);
  EXPECT_EQ(Inv().GetNowItemCount(), 50);
  // A sum past the 32-bit range stops at its largest value instead of wrapping.
  Inv().AddItems(3, std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(Inv().GetNowItemCount(), std::numeric_limits<std::int32_t>::max());
  // A pair's count stops at the 32-bit range too.
  Inv().AddItems(3, 1);
  EXPECT_EQ(AsPairs(Inv().m_lItemInventory).back(), std::make_pair(3, std::numeric_limits<std::int32_t>::max()));
  Inv().MinusItem(3, std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(AsPairs(Inv().m_lItemInventory).back(), std::make_pair(3, std::numeric_limits<std::int32_t>::max()));
}

TEST_F(InventoryTest, LevelRowsLookupAndMaxLevel) {
  for (std::int32_t level = 1; level <= 10; ++level) {
    auto row = std::make_shared<InventoryManager::InventoryData>();
    row->m_iLevel = level;
    row->m_iCount = 40 + level * 10;
    row->m_iUpgrade = level * 100;
    Inv().m_lInventoryDataList.push_back(row);
  }
  EXPECT_EQ(Inv().GetMaxLevel(), 10);
  ASSERT_NE(Inv().GetInventoryData(1), nullptr);
  EXPECT_EQ(Inv().GetInventoryData(1)->m_iCount, 50);
  EXPECT_EQ(Inv().GetInventoryData(11), nullptr);
}

TEST_F(InventoryTest, EveryAdditionAsksForTheLobbyRefreshAfterTheChange) {
  std::vector<std::int32_t> seenCounts;
  InventoryManager::GetHooks().floorUnlockStateCheck = [&] {
    seenCounts.push_back(InventoryManager::GetInst().GetNowItemCount());
  };
  Inv().AddItems(7, 2);
  Inv().AddItems(7, 3);
  Inv().MinusItem(7, 1);  // taking out asks for nothing
  EXPECT_EQ(seenCounts, (std::vector<std::int32_t>{2, 5}));

  // Without the hook (no lobby running) adding works all the same.
  InventoryManager::ResetHooks();
  Inv().AddItems(8, 1);
  EXPECT_EQ(Inv().GetNowItemCount(), 5);
}

TEST_F(InventoryTest, DestroyDropsTheStateButNotTheHooks) {
  int refreshes = 0;
  InventoryManager::GetHooks().floorUnlockStateCheck = [&] { ++refreshes; };
  Inv().AddItems(7, 2);
  Inv().m_iNowInventoryLevel = 3;
  InventoryManager::Destroy();
  EXPECT_TRUE(Inv().m_lItemInventory.empty());
  EXPECT_EQ(Inv().m_iNowInventoryLevel, 0);
  Inv().AddItems(7, 1);
  EXPECT_EQ(refreshes, 2);
}

}  // namespace
