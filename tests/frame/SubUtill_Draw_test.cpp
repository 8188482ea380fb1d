// The weighted draw of a rate table, with the random draw of r fixed by the test.

#include <gtest/gtest.h>

#include <vector>

#include "frame/SubUtill.h"

namespace {

// A rate table of (value, weight) rows in the shape the draw reads.
struct RateTable {
  std::vector<std::vector<int>> rows;
  int GetLength(int dimension) const {
    return dimension == 0 ? static_cast<int>(rows.size()) : 2;
  }
  int At(int row, int column) const { return rows.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column)); }
};

// Returns the fixed r and records the bounds it was asked for.
struct FixedDraw {
  int r;
  int lo = 0;
  int hi = 0;
  int calls = 0;
  std::function<int(int, int)> Fn() {
    return [this](int a, int b) {
      lo = a;
      hi = b;
      ++calls;
      return r;
    };
  }
};

TEST(SubUtillDrawTest, EachRFromOneToSumPicksItsRow) {
  const RateTable table{{{5, 1}, {9, 0}, {7, 3}}};
  const struct {
    int r;
    int value;
  } cases[] = {{1, 5}, {2, 7}, {3, 7}, {4, 7}};
  for (const auto& c : cases) {
    FixedDraw draw{c.r};
    EXPECT_EQ(SubUtill::GetTwoArrayRandomValue(table, draw.Fn()), c.value) << "r=" << c.r;
    EXPECT_EQ(draw.lo, 1);
    EXPECT_EQ(draw.hi, 4);  // r runs up to the sum, inclusive
  }
}

TEST(SubUtillDrawTest, ZeroWeightRowIsNeverDrawn) {
  const RateTable table{{{9, 0}, {5, 2}, {8, 0}}};
  for (int r = 1; r <= 2; ++r) {
    FixedDraw draw{r};
    EXPECT_EQ(SubUtill::GetTwoArrayRandomValue(table, draw.Fn()), 5);
  }
}

TEST(SubUtillDrawTest, EmptyTableOrAllZeroWeightsGiveZeroWithoutDrawing) {
  FixedDraw draw{1};
  EXPECT_EQ(SubUtill::GetTwoArrayRandomValue(RateTable{}, draw.Fn()), 0);
  EXPECT_EQ(SubUtill::GetTwoArrayRandomValue(RateTable{{{3, 0}, {4, 0}}}, draw.Fn()), 0);
  EXPECT_EQ(draw.calls, 0);
}

}  // namespace
