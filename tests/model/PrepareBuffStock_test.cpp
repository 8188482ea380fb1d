// The player's stock of pre-expedition buffs: the server's counts, clearing, and the
// changes of rewards.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "json/JsonObject.h"
#include "json/PlainValue.h"
#include "model/BuffManager.h"

namespace {

// Runs the buff singleton on four hand-made rows and compares all counts after each kind of
// change. Counts from the server replace the stored ones, while rewards add to them and uses
// subtract. Each change finds its row by id, so the rows must be in place before any count
// arrives.
class PrepareBuffStockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BuffManager::Destroy();
    // Id 2 appears twice on purpose, to show that lookups and changes stop at the first match.
    for (const std::int32_t id : {1, 2, 4, 2}) {
      auto row = std::make_shared<BuffManager::PrepareBuff>();
      row->m_iId = id;
      Buffs().m_lPrepareBuffDataList.push_back(row);
    }
  }
  void TearDown() override { BuffManager::Destroy(); }

  static BuffManager& Buffs() { return BuffManager::GetInst(); }
  // Returns the counts in row order, for ids 1, 2, 4 and 2, so one comparison also catches a
  // change to the wrong row.
  static std::vector<std::int32_t> Stocks() {
    std::vector<std::int32_t> counts;
    for (const auto& row : Buffs().m_lPrepareBuffDataList) counts.push_back(row->m_iCount);
    return counts;
  }
  static TolvyJson::JsonObjectCollectionPtr Object(std::string_view text) {
    return TolvyJson::RequireObject(TolvyJson::JsonTextParser::Parse(text));
  }
};

TEST_F(PrepareBuffStockTest, StartsEmptyAndLooksUpTheFirstRow) {
  // Drops the rows SetUp added, so the checks see a newly created manager.
  BuffManager::Destroy();
  EXPECT_TRUE(Buffs().m_lBuffDataList.empty());
  EXPECT_TRUE(Buffs().m_lBuffPackDataList.empty());
  EXPECT_TRUE(Buffs().m_lPrepareBuffDataList.empty());
  EXPECT_TRUE(Buffs().m_lSelectPrepareBuffIds.empty());
  SetUp();
  // Compares pointers, so the second row with id 2 would not pass as a match.
  EXPECT_EQ(Buffs().GetPrepareBuffData(2), Buffs().m_lPrepareBuffDataList[1]);
  EXPECT_EQ(Buffs().GetPrepareBuffData(3), nullptr);
}

TEST_F(PrepareBuffStockTest, ServerCountsSetNamedRowsAndIgnoreUnknownIds) {
  Buffs().AddPrepareBuff(1, 5);
  // Id 2 is set to 3 in its first row, 99 has no row and is skipped, and the count "6" is accepted
  // as a string. Id 1 is not named and keeps its 5.
  Buffs().ParsePrepareBuff(*Object(R"({"2": 3, "99": 7, "4": "6"})"));
  EXPECT_EQ(Stocks(), (std::vector<std::int32_t>{5, 3, 6, 0}));
  // Clearing zeroes the counts but keeps all four rows.
  Buffs().ParsePrepareBuffClear();
  EXPECT_EQ(Stocks(), (std::vector<std::int32_t>{0, 0, 0, 0}));
}

TEST_F(PrepareBuffStockTest, ABadMemberLeavesTheStockAsItWas) {
  Buffs().AddPrepareBuff(1, 2);
  // Each text has a valid member before the bad one: a key that is no number, a null count, a
  // fraction. Id 2 must still stay at 0, so the whole object has to be read before any count is
  // stored.
  for (const std::string_view text : {R"({"2": 3, "x": 1})", R"({"2": 3, "4": null})", R"({"2": 3, "4": 1.5})"}) {
    EXPECT_THROW(Buffs().ParsePrepareBuff(*Object(text)), TolvyJson::JsonError) << text;
    EXPECT_EQ(Stocks(), (std::vector<std::int32_t>{2, 0, 0, 0})) << text;
  }
}

TEST_F(PrepareBuffStockTest, RewardsAddAndMinusStopsAtZero) {
  // Two rewards of 2 give 4, so a reward adds to the stock where a server count would replace it.
  Buffs().AddPrepareBuff(4, 2);
  Buffs().AddPrepareBuff(4, 2);
  EXPECT_EQ(Buffs().GetPrepareBuffData(4)->m_iCount, 4);

  Buffs().AddPrepareBuff(2, 1);  // the first row with id 2 only
  EXPECT_EQ(Stocks(), (std::vector<std::int32_t>{0, 1, 4, 0}));

  Buffs().AddPrepareBuff(1, 3);
  // 3 - 5 would be -2; the count stops at 0.
  Buffs().MinusPrepareBuff(1, 5);
  EXPECT_EQ(Buffs().GetPrepareBuffData(1)->m_iCount, 0);
  Buffs().MinusPrepareBuff(4, 1);
  EXPECT_EQ(Buffs().GetPrepareBuffData(4)->m_iCount, 3);

  // Ids without a row change nothing.
  Buffs().AddPrepareBuff(99, 1);
  Buffs().MinusPrepareBuff(99, 1);
  EXPECT_EQ(Stocks(), (std::vector<std::int32_t>{0, 1, 3, 0}));
}

}  // namespace
