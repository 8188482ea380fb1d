// The raid battle's generator: fixed draw vectors, and which calls consume a sample.

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <vector>

#include "pvp/PvPManager.h"
#include "pvp/PvPRandom.h"

namespace {

class PvPRandomTest : public ::testing::Test {
 protected:
  void TearDown() override { PvPManager::Destroy(); }
};

std::vector<int> Draws(int seed, int count, int lo, int hi) {
  PvPManager::Destroy();
  PvPManager& pvp = PvPManager::GetInst();
  pvp.SetSeed(seed);
  std::vector<int> out;
  for (int i = 0; i < count; ++i) out.push_back(pvp.RandomRange(lo, hi));
  return out;
}

TEST_F(PvPRandomTest, SeedsGiveTheirVectorsOfOneToHundred) {
  // The first vector is the published one; the others were worked out by hand from the
  // generator's description, apart from this code.
  const struct {
    int seed;
    std::vector<int> draws;
  } kCases[] = {
      {100000, {99, 56, 96, 7, 58, 29, 64, 70}},
      {0, {93, 26, 100, 16, 13, 63, 79, 70}},
      {1, {37, 21, 96, 26, 91, 37, 76, 61}},
      {123456, {53, 85, 2, 79, 25, 43, 7, 5}},
      {999998, {71, 32, 65, 4, 6, 78, 33, 89}},
      {-77, {30, 51, 47, 95, 62, 78, 51, 91}},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(Draws(c.seed, 8, 1, 100), c.draws) << "seed " << c.seed;
  }
  EXPECT_EQ(Draws(424242, 8, 0, 2), (std::vector<int>{1, 1, 2, 0, 0, 2, 1, 2}));
}

TEST_F(PvPRandomTest, EmptyRangeDrawsNothingAndZeroToTwoDrawsOnce) {
  PvPRandom reference(100000);
  PvPManager& pvp = PvPManager::GetInst();
  pvp.SetSeed(100000);
  EXPECT_EQ(pvp.RandomRange(5, 5), 5);
  EXPECT_EQ(pvp.RandomRange(5, 5), 5);
  // Nothing consumed: the next sample is still the generator's first.
  const double first = reference.Sample();
  const int expected = static_cast<int>(first * 3.0);
  EXPECT_EQ(pvp.RandomRange(0, 2), expected);
  // Exactly one consumed: the following 1..100 draw is the reference's second sample.
  EXPECT_EQ(pvp.RandomRange(1, 100), 1 + static_cast<int>(reference.Sample() * 100.0));
}

TEST_F(PvPRandomTest, FloatDrawSpansTheRangeFromItsStart) {
  PvPRandom reference(555555);
  PvPManager& pvp = PvPManager::GetInst();
  pvp.SetSeed(555555);
  for (int i = 0; i < 50; ++i) {
    const double sample = reference.Sample();
    const float value = pvp.RandomRange(-0.4f, 0.4f);
    EXPECT_FLOAT_EQ(value, static_cast<float>(static_cast<double>(0.8f) * sample) + -0.4f);
    EXPECT_GE(value, -0.4f);
    EXPECT_LT(value, 0.4f);
  }
  EXPECT_EQ(pvp.GetSeed(), 555555);
}

TEST_F(PvPRandomTest, ReversedRangeAndUnseededDrawFail) {
  PvPManager& pvp = PvPManager::GetInst();
  EXPECT_THROW(pvp.RandomRange(1, 100), std::logic_error);
  pvp.SetSeed(std::numeric_limits<int>::min());  // a seed from a peer may be anything
  EXPECT_THROW(pvp.RandomRange(3, 1), std::invalid_argument);
  const int value = pvp.RandomRange(1, 100);
  EXPECT_GE(value, 1);
  EXPECT_LE(value, 100);
}

}  // namespace
