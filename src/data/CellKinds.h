#pragma once
// Readers of the cell kinds of the text tables. Every reader takes the cell's text and
// either returns its value or throws CellError; none depends on the locale.
//
// Sections:
//   CellError                - a cell that is not of its kind
//   scalar kinds             - integer, float, one flag, number flag, word flag, texts
//   IntGrid                  - the rectangular integer table of a grid cell
//   JSON-array kinds         - integer list, float list, grid k (SubUtill's readers)

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

/// A cell whose text is not of the kind its column asks for.
class CellError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace cells {

/// Integer: optional blanks, optional "+" or "-", decimal digits, optional blanks;
/// the value must fit a signed 32-bit integer.
int32_t ReadInt(std::string_view cell);

/// The common integer cell, at most ten digits with an optional "-" and no blanks, read in
/// one pass into `value`; false for any other cell, which ReadInt reads the whole way (and
/// gives its error). Inline, so that a table's reader of integer cells makes no call for
/// the cells that are plain.
inline bool ReadPlainInt(std::string_view cell, int32_t& value) {
  if (cell.empty() || cell.size() > 10) return false;
  const char* p = cell.data();
  const char* const end = p + cell.size();
  const bool negative = *p == '-';
  if (negative && ++p == end) return false;
  uint64_t magnitude = 0;
  for (; p != end; ++p) {
    const unsigned digit = static_cast<unsigned>(static_cast<unsigned char>(*p)) - unsigned{'0'};
    if (digit > 9) return false;
    magnitude = magnitude * 10 + digit;
  }
  if (magnitude > (negative ? 2147483648ull : 2147483647ull)) return false;
  value = negative ? static_cast<int32_t>(-static_cast<int64_t>(magnitude)) : static_cast<int32_t>(magnitude);
  return true;
}

/// Float: optional blanks, optional sign, decimal digits with "." as the decimal point
/// and an optional exponent, optional blanks; rounded to the nearest 32-bit float.
/// A value too large for a float is an error; one too small becomes 0 or subnormal.
float ReadFloat(std::string_view cell);

/// One flag: an integer cell, true exactly when it is 1.
bool ReadOneFlag(std::string_view cell);

/// Number flag: an integer cell, true when it is not 0.
bool ReadNumberFlag(std::string_view cell);

/// Word flag: "true" or "false" in any letter case, blanks around allowed.
bool ReadWordFlag(std::string_view cell);

/// Text with every CR removed.
std::string RemoveCr(std::string_view cell);

/// True for the blanks that number and flag cells may carry around their text.
constexpr bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

/// The text without the blanks at either end.
std::string_view TrimBlanks(std::string_view text);

/// The cell in double quotes for an error message, cut short after 40 characters.
std::string QuoteCell(std::string_view cell);

}  // namespace cells

/// A rectangular table of 32-bit integers: one row per inner array of a grid cell and a
/// column count fixed by the column that was read. Missing values are 0.
class IntGrid {
 public:
  IntGrid() = default;
  IntGrid(int rows, int columns)
      : m_iRows(rows), m_iColumns(columns),
        m_lValues(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns), 0) {}

  int Rows() const { return m_iRows; }
  int Columns() const { return m_iColumns; }
  /// Length of dimension 0 (rows) or 1 (columns).
  int GetLength(int dimension) const { return dimension == 0 ? m_iRows : m_iColumns; }
  /// The value at (row, column); both must be in range (checked: std::out_of_range).
  int32_t At(int row, int column) const { return m_lValues.at(Offset(row, column)); }
  int32_t& At(int row, int column) { return m_lValues.at(Offset(row, column)); }
  bool operator==(const IntGrid&) const = default;

 private:
  std::size_t Offset(int row, int column) const {
    if (row < 0 || row >= m_iRows || column < 0 || column >= m_iColumns) {
      throw std::out_of_range("grid index out of range");
    }
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(m_iColumns) +
           static_cast<std::size_t>(column);
  }

  int m_iRows = 0;
  int m_iColumns = 0;
  std::vector<int32_t> m_lValues;
};

namespace cells {

/// Integer list: a JSON array whose elements read as integers ("[]" is the empty list).
/// A fraction, null, a boolean, a nested array, an empty or non-JSON cell is an error.
std::vector<int32_t> ReadIntList(std::string_view cell);

/// Float list: a JSON array whose elements read as floats.
std::vector<float> ReadFloatList(std::string_view cell);

/// Grid of width `columns`: a JSON array of JSON arrays of integers, one row per inner
/// array; a short inner array leaves the rest of its row 0, a longer one is an error.
IntGrid ReadIntGrid(std::string_view cell, int columns);

}  // namespace cells
