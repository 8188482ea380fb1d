#include "data/CellKinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

// --- scalar kinds: one table of (text, expected value or error) per kind ------

TEST(CellKinds, Integer) {
  struct Case {
    const char* text;
    std::optional<int32_t> value;  // nullopt: an error
  };
  const Case cases[] = {
      {"0", 0},           {"42", 42},          {"-7", -7},           {"+7", 7},
      {"  12 ", 12},      {"\t5\t", 5},        {"007", 7},
      {"2147483647", 2147483647},              {"-2147483648", -2147483647 - 1},
      {"2147483648", std::nullopt},            {"-2147483649", std::nullopt},
      {"99999999999999999999", std::nullopt},  {"", std::nullopt},
      {" ", std::nullopt}, {"-", std::nullopt}, {"+-1", std::nullopt},
      {"1.0", std::nullopt}, {"1.5", std::nullopt}, {"1e3", std::nullopt},
      {"1 2", std::nullopt}, {"abc", std::nullopt}, {"0x10", std::nullopt},
      {"\xEF\xBC\x91", std::nullopt},  // full-width digit one
  };
  for (const Case& c : cases) {
    if (c.value) {
      EXPECT_EQ(cells::ReadInt(c.text), *c.value) << '"' << c.text << '"';
    } else {
      EXPECT_THROW(cells::ReadInt(c.text), CellError) << '"' << c.text << '"';
    }
  }
}

TEST(CellKinds, Float) {
  struct Case {
    const char* text;
    std::optional<float> value;
  };
  const Case cases[] = {
      {"0", 0.0f},         {"1.5", 1.5f},       {"-0.25", -0.25f},   {"+3", 3.0f},
      {" 2.5 ", 2.5f},     {".5", 0.5f},        {"5.", 5.0f},        {"1e3", 1000.0f},
      {"1.5E-2", 0.015f},  {"0.1", 0.1f},       {"3.4028235e38", 3.4028235e38f},
      {"1e-50", 0.0f},
      {"1e39", std::nullopt}, {"", std::nullopt}, {".", std::nullopt}, {"e5", std::nullopt},
      {"1e", std::nullopt},   {"1,5", std::nullopt}, {"inf", std::nullopt},
      {"nan", std::nullopt},  {"0x1p3", std::nullopt}, {"1.2.3", std::nullopt},
      {"- 1", std::nullopt},
  };
  for (const Case& c : cases) {
    if (c.value) {
      EXPECT_EQ(cells::ReadFloat(c.text), *c.value) << '"' << c.text << '"';
    } else {
      EXPECT_THROW(cells::ReadFloat(c.text), CellError) << '"' << c.text << '"';
    }
  }
  // Rounded once, to the nearest float: not through a double first.
  EXPECT_EQ(cells::ReadFloat("1.00000005960464477539062500000001"), std::nextafter(1.0f, 2.0f));
}

TEST(CellKinds, Flags) {
  EXPECT_TRUE(cells::ReadOneFlag("1"));
  EXPECT_FALSE(cells::ReadOneFlag("2"));
  EXPECT_FALSE(cells::ReadOneFlag("0"));
  EXPECT_FALSE(cells::ReadOneFlag("-1"));
  EXPECT_THROW(cells::ReadOneFlag("true"), CellError);
  EXPECT_THROW(cells::ReadOneFlag(""), CellError);

  EXPECT_TRUE(cells::ReadNumberFlag("2"));
  EXPECT_TRUE(cells::ReadNumberFlag("-1"));
  EXPECT_FALSE(cells::ReadNumberFlag(" 0 "));
  EXPECT_THROW(cells::ReadNumberFlag("yes"), CellError);

  EXPECT_TRUE(cells::ReadWordFlag("true"));
  EXPECT_TRUE(cells::ReadWordFlag("TRUE"));
  EXPECT_TRUE(cells::ReadWordFlag(" True "));
  EXPECT_FALSE(cells::ReadWordFlag("false"));
  EXPECT_FALSE(cells::ReadWordFlag("fAlSe"));
  for (const char* bad : {"1", "0", "", "yes", "t", "truee", "tru e"}) {
    EXPECT_THROW(cells::ReadWordFlag(bad), CellError) << bad;
  }
}

TEST(CellKinds, TextWithCrRemoved) {
  EXPECT_EQ(cells::RemoveCr("ab\rcd\r"), "abcd");
  EXPECT_EQ(cells::RemoveCr(""), "");
  EXPECT_EQ(cells::RemoveCr(" x y "), " x y ");
}

// --- JSON-array kinds ------------------------------------------------------

TEST(ArrayCells, IntegerList) {
  EXPECT_EQ(cells::ReadIntList("[]"), std::vector<int32_t>{});
  EXPECT_EQ(cells::ReadIntList("[3,7,12]"), (std::vector<int32_t>{3, 7, 12}));
  EXPECT_EQ(cells::ReadIntList(" [ -1 , 0 ] "), (std::vector<int32_t>{-1, 0}));
  EXPECT_EQ(cells::ReadIntList("[1.0,2]"), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(cells::ReadIntList("[\"7\"]"), (std::vector<int32_t>{7}));
  for (const char* bad : {"", " ", "[1.5]", "[null]", "[true]", "[[1]]", "[{}]", "{}", "5",
                          "[1,", "[\"x\"]", "[2147483648]", "[1.5e20]", "1;2"}) {
    EXPECT_THROW(cells::ReadIntList(bad), CellError) << bad;
  }
}

TEST(ArrayCells, FloatList) {
  EXPECT_EQ(cells::ReadFloatList("[]"), std::vector<float>{});
  EXPECT_EQ(cells::ReadFloatList("[0.5,1,2.25]"), (std::vector<float>{0.5f, 1.0f, 2.25f}));
  EXPECT_EQ(cells::ReadFloatList("[1.5]"), (std::vector<float>{1.5f}));
  EXPECT_EQ(cells::ReadFloatList("[0.1]"), (std::vector<float>{0.1f}));
  EXPECT_EQ(cells::ReadFloatList("[-3.5,\"2\"]"), (std::vector<float>{-3.5f, 2.0f}));
  for (const char* bad : {"", "[null]", "[false]", "[[1.5]]", "{\"a\":1}", "[\"a\"]"}) {
    EXPECT_THROW(cells::ReadFloatList(bad), CellError) << bad;
  }
}

TEST(ArrayCells, GridOfFixedWidth) {
  const IntGrid empty = cells::ReadIntGrid("[]", 2);
  EXPECT_EQ(empty.Rows(), 0);
  EXPECT_EQ(empty.Columns(), 2);

  const IntGrid pairs = cells::ReadIntGrid("[[101,30],[102,70]]", 2);
  ASSERT_EQ(pairs.Rows(), 2);
  EXPECT_EQ(pairs.At(0, 0), 101);
  EXPECT_EQ(pairs.At(0, 1), 30);
  EXPECT_EQ(pairs.At(1, 0), 102);
  EXPECT_EQ(pairs.At(1, 1), 70);

  const IntGrid shortRow = cells::ReadIntGrid("[[1,2],[3]]", 2);
  EXPECT_EQ(shortRow.At(1, 0), 3);
  EXPECT_EQ(shortRow.At(1, 1), 0);

  const IntGrid rewards = cells::ReadIntGrid("[[1,5,100],[2,0,7]]", 3);
  EXPECT_EQ(rewards.GetLength(0), 2);
  EXPECT_EQ(rewards.GetLength(1), 3);
  EXPECT_EQ(rewards.At(1, 2), 7);

  const IntGrid challenge = cells::ReadIntGrid("[[1,1,3,0,50],[2,3,1,1001,1]]", 5);
  EXPECT_EQ(challenge.At(1, 3), 1001);
  EXPECT_EQ(challenge.At(1, 4), 1);

  // Too many values in a row is an error for every width.
  EXPECT_THROW(cells::ReadIntGrid("[[1,2,3]]", 2), CellError);
  EXPECT_THROW(cells::ReadIntGrid("[[1,2,3,4]]", 3), CellError);
  EXPECT_THROW(cells::ReadIntGrid("[[1,2,3,4,5,6]]", 5), CellError);
  for (const char* bad : {"", "[1,2]", "[[1.5,2]]", "[[null]]", "{}", "[[1],2]", "[[[1]]]"}) {
    EXPECT_THROW(cells::ReadIntGrid(bad, 2), CellError) << bad;
  }
}

}  // namespace
