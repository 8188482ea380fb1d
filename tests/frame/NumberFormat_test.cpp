/*
 * Checks FormatHashDotHash against a table: at most two decimals, no trailing zeros, no zero
 * before the point, and empty text for values that round to zero.
 */
#include <gtest/gtest.h>

#include "frame/NumberFormat.h"

namespace {

TEST(NumberFormatTest, HashDotHashTable) {
  const struct {
    double value;
    const char* text;
  } cases[] = {{1.5, "1.5"},   {2.0, "2"},     {0.75, ".75"},  {0.0, ""},       {1.2f, "1.2"},
               {1.005f, "1"},  {2.999, "3"},   {0.05, ".05"},  {10.10, "10.1"}, {-1.5, "-1.5"},
               {-0.75, "-.75"}, {0.004, ""},   {123.456, "123.46"}};
  for (const auto& c : cases) {
    EXPECT_EQ(FormatHashDotHash(c.value), c.text) << c.value;
  }
}

}  // namespace
