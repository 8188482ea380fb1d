// The JSON-array cell kinds: the cell is parsed with the JSON object model's reader, taken
// as an array, and each element is read through its decimal text.
//
// Sections:
//   the JSON path  - every cell can be read this way; it gives the errors
//   the plain path - the shapes tables hold (arrays of plain numbers) read in one pass
//                    over the cell with the values the JSON path gives them; any other
//                    cell, a bad one included, is left to the JSON path

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cstdint>
#include <system_error>
#include <optional>
#include <string>

#include "data/CellKinds.h"
#include "json/Json.h"

namespace cells {
namespace {

/// Runs `read`, turning an error of the JSON model into a CellError.
template <typename Fn>
auto GuardJson(std::string_view cell, Fn&& read) -> decltype(read()) {
  try {
    return read();
  } catch (const TolvyJson::JsonError& error) {
    throw CellError(std::string(error.what()) + " in " + QuoteCell(cell));
  }
}

/// Every number of the cell's text is plain: no exponent, and within the 64-bit range (so
/// that the object model, which reads such numbers as 0 in replies, never gives a silent
/// 0 here). Numbers inside quoted strings are left to the element readers.
void CheckNumberTokens(std::string_view cell) {
  bool inString = false;
  for (std::size_t i = 0; i < cell.size(); ++i) {
    const char c = cell[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
      continue;
    }
    if (c != '-' && (c < '0' || c > '9')) continue;
    std::size_t end = i + 1;
    while (end < cell.size() && (std::isdigit(static_cast<unsigned char>(cell[end])) != 0 || cell[end] == '.' ||
                                 cell[end] == 'e' || cell[end] == 'E' || cell[end] == '+' || cell[end] == '-')) {
      ++end;
    }
    const std::string_view token = cell.substr(i, end - i);
    if (token.find_first_of("eE") != std::string_view::npos) {
      throw CellError("number with an exponent \"" + std::string(token) + "\" in " + QuoteCell(cell));
    }
    if (token.find('.') == std::string_view::npos) {
      std::int64_t value = 0;
      const auto [ptr, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
      if (ec == std::errc::result_out_of_range) {
        throw CellError("number out of range \"" + std::string(token) + "\" in " + QuoteCell(cell));
      }
      (void)ptr;
    } else {
      double value = 0;
      const auto [ptr, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
      if (ec == std::errc::result_out_of_range) {
        throw CellError("number out of range \"" + std::string(token) + "\" in " + QuoteCell(cell));
      }
      (void)ptr;
    }
    i = end - 1;
  }
}

/// The cell as a JSON array; an empty cell, non-JSON text or another kind is an error.
/// The cell is read by the object model's reader into plain values, which is what
/// JsonTextParser wraps; the readers need no wrapper per element.
TolvyJson::PlainListPtr ParseArray(std::string_view cell) {
  CheckNumberTokens(cell);
  std::optional<TolvyJson::PlainValue> value = TolvyJson::ReadPlainJson(cell);
  if (!value || !value->IsList()) {
    throw CellError("not a JSON array: " + QuoteCell(cell));
  }
  return value->GetList();
}

/// The decimal text of an element; null or a nested container is an error.
std::string ElementText(const TolvyJson::PlainValue& value, std::string_view cell) {
  if (value.IsNull() || value.IsMap() || value.IsList()) {
    throw CellError("element is not a number in " + QuoteCell(cell));
  }
  return TolvyJson::ValueText(value);
}

int32_t ElementInt(const TolvyJson::PlainValue& element, std::string_view cell) {
  if (const std::optional<int64_t> integer = element.GetInteger()) {
    // The decimal text of an integer is its digits: range-check it directly.
    if (*integer >= INT32_MIN && *integer <= INT32_MAX) {
      return static_cast<int32_t>(*integer);
    }
  }
  const std::string text = ElementText(element, cell);
  try {
    return ReadInt(text);
  } catch (const CellError&) {
    throw CellError("element \"" + text + "\" is not an integer in " + QuoteCell(cell));
  }
}

float ElementFloat(const TolvyJson::PlainValue& element, std::string_view cell) {
  const std::string text = ElementText(element, cell);
  try {
    return ReadFloat(text);
  } catch (const CellError&) {
    throw CellError("element \"" + text + "\" is not a number in " + QuoteCell(cell));
  }
}

// ---------------------------------------------------------------- the plain path

/// One pass over a cell of the form "[" [number {"," number}] "]", blanks allowed between
/// the tokens as in JSON. Each read gives up (false) at the first thing that is not of the
/// plain shapes below, so that the JSON path reads the cell instead.
class PlainCellScanner {
 public:
  explicit PlainCellScanner(std::string_view cell) : m_p(cell.data()), m_pEnd(cell.data() + cell.size()) {}

  /// Skips blanks and takes `c`.
  bool Take(char c) {
    SkipBlanks();
    if (m_p == m_pEnd || *m_p != c) return false;
    ++m_p;
    return true;
  }
  /// Skips blanks; true when the next character is `c` (not taken).
  bool Next(char c) {
    SkipBlanks();
    return m_p != m_pEnd && *m_p == c;
  }
  /// Only blanks are left.
  bool AtEnd() {
    SkipBlanks();
    return m_p == m_pEnd;
  }

  /// A JSON integer token (no ".", no exponent) within the 32-bit range: the JSON path
  /// reads it as that integer.
  bool Int(int32_t& out) {
    SkipBlanks();
    const char* p = m_p;
    const bool negative = p != m_pEnd && *p == '-';
    if (negative) ++p;
    const char* digits = p;
    uint64_t magnitude = 0;
    while (p != m_pEnd && IsDigit(*p) && p - digits < 11) {
      magnitude = magnitude * 10 + static_cast<uint64_t>(*p - '0');
      ++p;
    }
    const std::size_t count = static_cast<std::size_t>(p - digits);
    if (count == 0 || count > 10 || (*digits == '0' && count > 1)) return false;
    if (p != m_pEnd && (*p == '.' || *p == 'e' || *p == 'E' || IsDigit(*p))) return false;
    if (magnitude > (negative ? 2147483648ull : 2147483647ull)) return false;
    out = negative ? static_cast<int32_t>(-static_cast<int64_t>(magnitude)) : static_cast<int32_t>(magnitude);
    m_p = p;
    return true;
  }

  /// A JSON number token without an exponent, of at most 15 significant digits and not a
  /// negative zero. The JSON path reads its double (or integer) back through the shortest
  /// decimal text, which for at most 15 significant digits has the token's own value, so
  /// rounding the token to a float directly gives the same float.
  bool Float(float& out) {
    SkipBlanks();
    const char* start = m_p;
    const char* p = start;
    if (p != m_pEnd && *p == '-') ++p;
    const char* intDigits = p;
    int significant = 0;
    bool nonZero = false;
    auto digit = [&](char c) {
      if (c != '0') nonZero = true;
      if (nonZero) ++significant;
    };
    while (p != m_pEnd && IsDigit(*p)) digit(*p++);
    const std::size_t intCount = static_cast<std::size_t>(p - intDigits);
    if (intCount == 0 || (*intDigits == '0' && intCount > 1)) return false;
    if (p != m_pEnd && *p == '.') {
      ++p;
      const char* fraction = p;
      while (p != m_pEnd && IsDigit(*p)) digit(*p++);
      if (p == fraction) return false;
    }
    if (p != m_pEnd && (*p == 'e' || *p == 'E')) return false;
    if (significant > 15 || (*start == '-' && !nonZero)) return false;
    const auto [end, ec] = std::from_chars(start, p, out);
    if (ec != std::errc() || end != p) return false;  // a float too small: the JSON path
    m_p = p;
    return true;
  }

 private:
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
  void SkipBlanks() {
    while (m_p != m_pEnd && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t')) ++m_p;
  }

  const char* m_p;
  const char* m_pEnd;
};

/// Values read into a buffer on the stack, most cells being short, and moved to the heap
/// only past it; the result is then made once at its size.
template <typename T>
class ShortValues {
 public:
  void Add(T value) {
    if (m_iCount < kLocal) {
      m_aLocal[m_iCount] = value;
    } else {
      if (m_iCount == kLocal) m_lSpill.assign(m_aLocal, m_aLocal + kLocal);
      m_lSpill.push_back(value);
    }
    ++m_iCount;
  }
  std::size_t Size() const { return m_iCount; }
  const T* Data() const { return m_iCount <= kLocal ? m_aLocal : m_lSpill.data(); }

 private:
  static constexpr std::size_t kLocal = 64;
  T m_aLocal[kLocal];
  std::size_t m_iCount = 0;
  std::vector<T> m_lSpill;
};

/// A list of plain numbers read by `read` (PlainCellScanner::Int or ::Float), or false.
template <typename T, typename Read>
bool PlainList(std::string_view cell, std::vector<T>& values, Read read) {
  PlainCellScanner scan(cell);
  if (!scan.Take('[')) return false;
  if (scan.Take(']')) return scan.AtEnd();
  ShortValues<T> taken;
  for (;;) {
    T value{};
    if (!read(scan, value)) return false;
    taken.Add(value);
    if (scan.Take(',')) continue;
    if (!scan.Take(']') || !scan.AtEnd()) return false;
    values.assign(taken.Data(), taken.Data() + taken.Size());
    return true;
  }
}

/// A grid of plain integers whose rows hold at most `columns` values, or nullopt.
std::optional<IntGrid> PlainGrid(std::string_view cell, int columns) {
  PlainCellScanner scan(cell);
  if (!scan.Take('[')) return std::nullopt;
  if (scan.Take(']')) {
    if (!scan.AtEnd()) return std::nullopt;
    return IntGrid(0, columns);
  }
  // Row after row, `columns` values each, short rows filled with 0.
  ShortValues<int32_t> values;
  int rows = 0;
  for (;;) {
    if (!scan.Take('[')) return std::nullopt;
    int column = 0;
    if (!scan.Take(']')) {
      for (;;) {
        int32_t value = 0;
        if (column == columns || !scan.Int(value)) return std::nullopt;
        values.Add(value);
        ++column;
        if (scan.Take(',')) continue;
        if (!scan.Take(']')) return std::nullopt;
        break;
      }
    }
    for (; column < columns; ++column) values.Add(0);
    ++rows;
    if (scan.Take(',')) continue;
    if (!scan.Take(']') || !scan.AtEnd()) return std::nullopt;
    break;
  }
  IntGrid grid(rows, columns);
  const int32_t* value = values.Data();
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) grid.At(row, column) = *value++;
  }
  return grid;
}

}  // namespace

std::vector<int32_t> ReadIntList(std::string_view cell) {
  {
    std::vector<int32_t> values;
    if (PlainList(cell, values, [](PlainCellScanner& scan, int32_t& v) { return scan.Int(v); })) return values;
  }
  return GuardJson(cell, [cell] {
    const auto array = ParseArray(cell);
    std::vector<int32_t> values(array->Size(), 0);
    for (std::size_t i = 0; i < array->Size(); ++i) {
      values[i] = ElementInt((*array)[i], cell);
    }
    return values;
  });
}

std::vector<float> ReadFloatList(std::string_view cell) {
  {
    std::vector<float> values;
    if (PlainList(cell, values, [](PlainCellScanner& scan, float& v) { return scan.Float(v); })) return values;
  }
  return GuardJson(cell, [cell] {
    const auto array = ParseArray(cell);
    std::vector<float> values(array->Size(), 0.0f);
    for (std::size_t i = 0; i < array->Size(); ++i) {
      values[i] = ElementFloat((*array)[i], cell);
    }
    return values;
  });
}

IntGrid ReadIntGrid(std::string_view cell, int columns) {
  if (columns < 0) {
    throw CellError("grid width below 0");
  }
  if (std::optional<IntGrid> grid = PlainGrid(cell, columns)) return std::move(*grid);
  return GuardJson(cell, [cell, columns] {
    const auto array = ParseArray(cell);
    IntGrid grid(static_cast<int>(array->Size()), columns);
    for (int row = 0; row < grid.Rows(); ++row) {
      const TolvyJson::PlainListPtr& inner = (*array)[static_cast<std::size_t>(row)].GetList();
      if (!inner) {
        throw CellError("row " + std::to_string(row) + " is not an array in " + QuoteCell(cell));
      }
      if (inner->Size() > static_cast<std::size_t>(columns)) {
        throw CellError("row " + std::to_string(row) + " has " + std::to_string(inner->Size()) +
                        " values, more than " + std::to_string(columns) + " in " + QuoteCell(cell));
      }
      for (std::size_t column = 0; column < inner->Size(); ++column) {
        grid.At(row, static_cast<int>(column)) = ElementInt((*inner)[column], cell);
      }
    }
    return grid;
  });
}

}  // namespace cells
