/*
 * Checks how the text of a table cell becomes a number, a flag, a list or a grid, and which texts
 * are refused with CellError. The first tests compare the readers with hand-written expectations.
 * The later ones work out the expected result a second, slower way: ThroughTexts parses the cell
 * as JSON, turns each element into text and hands that text to the scalar reader. Both sides fold
 * a refusal into nullopt, so one comparison covers values and errors alike. TextMaker adds number
 * texts that repeat from run to run, so a failing cell can be reproduced.
 */
#include "data/CellKinds.h"

#include <gtest/gtest.h>

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "json/Json.h"

namespace {

// --- scalar kinds: one table of (text, expected value or error) per kind ------

TEST(CellKinds, Integer) {
  struct Case {
    const char* text;
    std::optional<int32_t> value;  // nullopt: an error
  };
  // The smallest value is written as -2147483647 - 1 because C++ has no negative literals:
  // 2147483648 would be read first, and it does not fit a 32-bit int.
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
    // This asks whether a value is present, not whether it is nonzero, so the case "0" still takes
    // the value branch.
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
  // The two ends of the range differ: 1e-50 is too small for a float and reads as 0, while 1e39 is
  // above the largest float, about 3.4e38, and is an error.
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
      // The comparison is exact, with no tolerance. It cannot tell -0 from 0, which the tests on
      // float bits further down can.
      EXPECT_EQ(cells::ReadFloat(c.text), *c.value) << '"' << c.text << '"';
    } else {
      EXPECT_THROW(cells::ReadFloat(c.text), CellError) << '"' << c.text << '"';
    }
  }
  // Rounded once, to the nearest float: not through a double first.
  EXPECT_EQ(cells::ReadFloat("1.00000005960464477539062500000001"), std::nextafter(1.0f, 2.0f));
}

// The three flag readers are not interchangeable. The text "2" is false for ReadOneFlag, true for
// ReadNumberFlag and, like "1", would be an error for ReadWordFlag, which takes words in either
// case.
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
  // Blanks around a word are accepted above, but a blank inside it, a letter too many or an
  // abbreviation is an error rather than false.
  for (const char* bad : {"1", "0", "", "yes", "t", "truee", "tru e"}) {
    EXPECT_THROW(cells::ReadWordFlag(bad), CellError) << bad;
  }
}

// Carriage returns go wherever they stand, in the middle as well as at the end. Outer blanks stay,
// unlike in the number readers, which ignore them.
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
  // A whole number with a zero fraction passes inside a list although ReadInt("1.0") throws,
  // because the rule applies to the text of the parsed number and not to the spelling in the cell.
  EXPECT_EQ(cells::ReadIntList("[1.0,2]"), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(cells::ReadIntList("[\"7\"]"), (std::vector<int32_t>{7}));
  // An empty cell is an error and not an empty list, which has to be written as []. A single bad
  // element refuses the whole cell.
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
  // With no rows there is nothing to count columns from, so the width has to come from the
  // argument.
  const IntGrid empty = cells::ReadIntGrid("[]", 2);
  EXPECT_EQ(empty.Rows(), 0);
  EXPECT_EQ(empty.Columns(), 2);

  const IntGrid pairs = cells::ReadIntGrid("[[101,30],[102,70]]", 2);
  // This must stop the test on failure, since the At calls below index both rows.
  ASSERT_EQ(pairs.Rows(), 2);
  EXPECT_EQ(pairs.At(0, 0), 101);
  EXPECT_EQ(pairs.At(0, 1), 30);
  EXPECT_EQ(pairs.At(1, 0), 102);
  EXPECT_EQ(pairs.At(1, 1), 70);

  const IntGrid shortRow = cells::ReadIntGrid("[[1,2],[3]]", 2);
  EXPECT_EQ(shortRow.At(1, 0), 3);
  EXPECT_EQ(shortRow.At(1, 1), 0);

  const IntGrid rewards = cells::ReadIntGrid("[[1,5,100],[2,0,7]]", 3);
  // GetLength takes the dimension: 0 gives the rows and 1 the columns, here 2 rows of 3.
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

// --- the same values on every route ------------------------------------------
//
// Cells of the common shapes are read in one pass; all others through the JSON reader.
// Whatever the route, a cell reads as its elements' decimal texts read as numbers, so the
// tables below compare with that rule spelt out (JSON reader, ValueText, ReadInt or
// ReadFloat), bit for bit, and errors with errors.

/// False when a number of the cell (outside strings) has an exponent or lies beyond the
/// 64-bit integer or the double range: such cells are errors, never a silent 0.
bool NumbersArePlain(const std::string& cell) {
  // Text inside quotes is passed over, so an exponent or a huge number in a string element is left
  // for the scalar reader to judge.
  bool inString = false;
  for (std::size_t i = 0; i < cell.size(); ++i) {
    if (inString) {
      // The character after a backslash is skipped, so an escaped quote does not end the string.
      if (cell[i] == '\\') ++i;
      else if (cell[i] == '"') inString = false;
      continue;
    }
    if (cell[i] == '"') inString = true;
    if (cell[i] != '-' && (cell[i] < '0' || cell[i] > '9')) continue;
    const std::size_t end = cell.find_first_not_of("0123456789.eE+-", i);
    const std::string token = cell.substr(i, end == std::string::npos ? std::string::npos : end - i);
    if (token.find_first_of("eE") != std::string::npos) return false;
    // The library sets errno on a range error but does not clear it on success, so a leftover
    // ERANGE would condemn the next good number.
    errno = 0;
    // The decimal point picks the range to test: without one the token must fit 64 bits, so
    // 9223372036854775808 fails, and with one it must fit a double.
    if (token.find('.') == std::string::npos) {
      std::strtoll(token.c_str(), nullptr, 10);
    } else {
      std::strtod(token.c_str(), nullptr);
    }
    if (errno == ERANGE) return false;
    // Stops on the last character of the token because the loop adds one more. In "[1.5,2]" the
    // token starts at 1 and has 3 characters, so i becomes 3 and the next turn looks at the comma.
    i += token.size() - 1;
  }
  return true;
}

/// Each element of the cell's JSON array through its decimal text, or nullopt for an error.
template <typename T, typename Read>
std::optional<std::vector<T>> ThroughTexts(const std::string& cell, Read read) {
  // Checked before parsing, so a cell with such a number counts as an error whatever the JSON
  // reader would make of it.
  if (!NumbersArePlain(cell)) return std::nullopt;
  const std::optional<TolvyJson::PlainValue> value = TolvyJson::ReadPlainJson(cell);
  if (!value || !value->IsList()) return std::nullopt;
  std::vector<T> out;
  try {
    for (const TolvyJson::PlainValue& element : *value->GetList()) {
      // Booleans and strings are let through on purpose: their text goes to read, which accepts
      // "7" and must throw for a word such as true.
      if (element.IsNull() || element.IsMap() || element.IsList()) return std::nullopt;
      out.push_back(read(TolvyJson::ValueText(element)));
    }
  } catch (const CellError&) {
    return std::nullopt;
  }
  return out;
}

// Turns CellError, and no other exception, into nullopt. An empty list stays a present, empty
// vector and so differs from an error.
std::optional<std::vector<int32_t>> IntListOrError(const std::string& cell) {
  try {
    return cells::ReadIntList(cell);
  } catch (const CellError&) {
    return std::nullopt;
  }
}

std::optional<std::vector<uint32_t>> FloatBitsOrError(const std::string& cell) {
  try {
    std::vector<uint32_t> bits;
    // Comparing the bits makes -0.0 and 0.0 different and leaves no room for a last-digit rounding
    // difference.
    for (const float f : cells::ReadFloatList(cell)) bits.push_back(std::bit_cast<uint32_t>(f));
    return bits;
  } catch (const CellError&) {
    return std::nullopt;
  }
}

/// Small deterministic generator of number texts.
class TextMaker {
 public:
  uint32_t Next() {
    // A linear congruential step that relies on unsigned wrap-around. The low bits of such a
    // generator repeat quickly, so the result is taken from the top 31 bits.
    m_iState = m_iState * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<uint32_t>(m_iState >> 33);
  }
  std::string Digits(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += static_cast<char>('0' + Next() % 10);
    return text;
  }

 private:
  // The seed is fixed, so each new TextMaker yields the same sequence. One more or one fewer call
  // to Next changes all texts after it.
  uint64_t m_iState = 0x7ab1e;
};

// Many entries sit at a limit: 2147483647 against 2147483648, 16777217 = 2^24 + 1, which no float
// holds, 9007199254740993 = 2^53 + 1, which no double holds, and both ends of the 64-bit integers.
const char* const kListCells[] = {
    "[]", " [ ] ", "[0]", "[-0]", "[1,2,3]", "[ 1 ,\t2\r\n, 3 ]", "[2147483647,-2147483648]",
    "[2147483648]", "[-2147483649]", "[99999999999]", "[1.0,2]", "[1.5]", "[0.5,1,2.25]",
    "[-0.0]", "[-0.5]", "[0.1,0.2,0.3]", "[1e5]", "[1E-3]", "[01]", "[-]", "[1,]", "[,1]",
    "[1 2]", "[1]x", "[\"7\"]", "[null]", "[true]", "[[1]]", "[+1]", "[.5]", "[1.]",
    "[16777217.0]", "[16777217]", "[0.000001]", "[0.00000000000000000000000000000000000000000001]",
    "[3.4028234663852886e38]", "[123456789012345]", "[1234567890123456]", "[0.123456789012345]",
    "[0.1234567890123456]", "[9007199254740993]",
    // Just below the half-way point between the floats 1 and 1 + 2^-23, which as a double
    // is the half-way point itself: read straight as a float it is 1, read through the
    // double's shortest text (just above the half-way point) it is 1 + 2^-23.
    "[1.0000000596046447]", "[1.00000005960464477]", "[-9223372036854775808]", "[9223372036854775808]",
    "", " ", "[", "]", "{}", "5"};

TEST(ArrayCells, ListsReadAsTheirElementTextsOnEveryRoute) {
  // The vector shares its name with the namespace, yet cells::ReadInt below still compiles, since
  // a name before :: is looked up among namespaces and types and not among variables.
  std::vector<std::string> cells(std::begin(kListCells), std::end(kListCells));
  // Generated lists: integers of 1 to 11 digits and decimals of up to 17 significant
  // digits, either sign, so both routes and their border are crossed many times.
  TextMaker make;
  for (int i = 0; i < 400; ++i) {
    std::string cell = "[";
    for (int e = 0; e < 4; ++e) {
      if (e > 0) cell += ',';
      if (make.Next() % 3 == 0) cell += '-';
      // JSON forbids leading zeros, so they are stripped down to one digit. Otherwise many
      // generated cells would be plain errors on both sides and compare nothing.
      std::string whole = make.Digits(1 + static_cast<int>(make.Next() % 11));
      while (whole.size() > 1 && whole.front() == '0') whole.erase(0, 1);
      cell += whole;
      if (make.Next() % 2 == 0) cell += "." + make.Digits(1 + static_cast<int>(make.Next() % 9));
    }
    cells.push_back(cell + "]");
  }
  // Lists longer than the readers keep on the stack.
  for (const int length : {64, 65, 200}) {
    std::string cell = "[";
    // In the list of 200 each third element gets a fraction, for example -389.5 at e = 3, so the
    // integer reading must fail there while the float reading succeeds.
    for (int e = 0; e < length; ++e) cell += (e > 0 ? "," : "") + std::to_string(e * 37 - 500) + (length == 200 && e % 3 == 0 ? ".5" : "");
    cells.push_back(cell + "]");
  }
  for (const std::string& cell : cells) {
    // Two absent results are equal, so a cell refused by both ways passes. A cell such as [1.5] is
    // an error here and a value in the float check.
    EXPECT_EQ(IntListOrError(cell), ThroughTexts<int32_t>(cell, [](const std::string& t) { return cells::ReadInt(t); }))
        << cell;
    EXPECT_EQ(FloatBitsOrError(cell), ThroughTexts<uint32_t>(cell, [](const std::string& t) {
                return std::bit_cast<uint32_t>(cells::ReadFloat(t));
              })) << cell;
  }
}

TEST(ArrayCells, GridsReadAsTheirElementTextsOnEveryRoute) {
  struct Case {
    const char* cell;
    int width;
  };
  const Case cases[] = {
      {"[]", 2},           {" [ ] ", 3},          {"[[]]", 2},           {"[[1,2],[3]]", 2},
      {"[[1,2],[]]", 2},   {"[ [ 1 , 2 ] ]", 2},  {"[[1,2,3]]", 2},      {"[[1,2,3]]", 3},
      {"[[1.0,2]]", 2},    {"[[1.5,2]]", 2},      {"[[2147483648]]", 2}, {"[[-0,1]]", 2},
      {"[[1],2]", 2},      {"[[[1]]]", 2},        {"[[1]],", 2},         {"[[1]][", 2},
      {"[[1][2]]", 2},     {"[[1],[2]]x", 2},     {"[[\"7\",1]]", 2},    {"[1,2]", 2},
      {"[[1,2],[3,4],[5,6]]", 2},                 {"[[1,1,3,0,50],[2,3,1,1001,1]]", 5},
      {"", 2},             {"[[1,2]", 2},         {"[[1,2]]]", 2},       {"[[1,2],]", 2},
      {"[[1e2,1]]", 2},    {"[[9223372036854775808]]", 2},
      // Longer than the readers keep on the stack.
      {"[[0,0],[1,7],[2,14],[3,21],[4,28],[5,35],[6,42],[7,49],[8,56],[9,63],[10,70],[11,77],[12,84],[13,91],[14,98],[15,105],[16,112],[17,119],[18,126],[19,133],[20,140],[21,147],[22,154],[23,161],[24,168],[25,175],[26,182],[27,189],[28,196],[29,203],[30,210],[31,217],[32,224],[33,231],[34,238],[35,245],[36,252],[37,259],[38,266],[39,273]]", 2},
      {"[[0,0,0],[1],[2,-2,6],[3],[4,-4,12],[5],[6,-6,18],[7],[8,-8,24],[9],[10,-10,30],[11],[12,-12,36],[13],[14,-14,42],[15],[16,-16,48],[17],[18,-18,54],[19],[20,-20,60],[21],[22,-22,66],[23],[24,-24,72],[25],[26,-26,78],[27],[28,-28,84],[29]]", 3}};
  for (const Case& c : cases) {
    std::optional<std::vector<int32_t>> expected;
    // The rule: each inner array's element texts read as integers, padded with 0 to the width.
    const std::optional<TolvyJson::PlainValue> value = TolvyJson::ReadPlainJson(c.cell);
    if (value && value->IsList() && NumbersArePlain(c.cell)) {
      // Makes the expectation a present, empty vector, so "[]" means a grid without rows and not
      // an error.
      expected.emplace();
      for (const TolvyJson::PlainValue& row : *value->GetList()) {
        const std::optional<std::vector<int32_t>> values =
            row.IsList() ? ThroughTexts<int32_t>(TolvyJson::WritePlainJson(row),
                                                 [](const std::string& t) { return cells::ReadInt(t); })
                         : std::nullopt;
        if (!values || values->size() > static_cast<std::size_t>(c.width)) {
          // One bad row voids the grid, including the rows already gathered.
          expected.reset();
          break;
        }
        for (int column = 0; column < c.width; ++column) {
          // Values are laid out row by row: "[[1,2],[3]]" at width 2 becomes 1, 2, 3, 0.
          expected->push_back(static_cast<std::size_t>(column) < values->size() ? (*values)[static_cast<std::size_t>(column)] : 0);
        }
      }
    }
    std::optional<std::vector<int32_t>> actual;
    try {
      const IntGrid grid = cells::ReadIntGrid(c.cell, c.width);
      EXPECT_EQ(grid.Columns(), c.width) << c.cell;
      // Reached only if ReadIntGrid did not throw, so an error leaves actual empty and comparable
      // with expected.
      actual.emplace();
      for (int row = 0; row < grid.Rows(); ++row) {
        for (int column = 0; column < grid.Columns(); ++column) actual->push_back(grid.At(row, column));
      }
    } catch (const CellError&) {
    }
    EXPECT_EQ(actual, expected) << c.cell << " width " << c.width;
  }
}

TEST(CellKinds, NumbersReadTheSameWithBlanksAround) {
  // A cell with blanks goes the whole way; without, the one-pass way when it can.
  std::vector<std::string> texts = {"0", "-0", "7", "-7", "007", "2147483647", "-2147483648", "2147483648",
                                    "9999999999", "12345678901", "-", "1-", "0.5", "-0.5", ".5", "5.", "1e3",
                                    "1E+3", "1e", "1e+", "inf", "nan", "-inf", "Infinity", "0x10", "1.5.5",
                                    "3.4028235e38", "3.5e38", "1e-50", "--1", "-+1", "1,5", "١"};
  TextMaker make;
  for (int i = 0; i < 200; ++i) {
    // Leading zeros are kept here, unlike in the generated lists, because the scalar readers
    // accept texts such as 007.
    texts.push_back((make.Next() % 2 ? "-" : "") + make.Digits(1 + static_cast<int>(make.Next() % 12)) +
                    (make.Next() % 2 ? "." + make.Digits(1 + static_cast<int>(make.Next() % 10)) : ""));
  }
  auto intOf = [](const std::string& t) -> std::optional<int32_t> {
    try {
      return cells::ReadInt(t);
    } catch (const CellError&) {
      return std::nullopt;
    }
  };
  auto floatOf = [](const std::string& t) -> std::optional<uint32_t> {
    try {
      return std::bit_cast<uint32_t>(cells::ReadFloat(t));
    } catch (const CellError&) {
      return std::nullopt;
    }
  };
  for (const std::string& text : texts) {
    // The two readings only have to agree with each other, errors included. What the right value
    // is gets settled by the Integer and Float tests.
    EXPECT_EQ(intOf(text), intOf(" " + text + " ")) << text;
    EXPECT_EQ(floatOf(text), floatOf(" " + text + " ")) << text;
  }
}

}  // namespace
