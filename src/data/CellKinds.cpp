/*
 * Turns the text of one table cell into an integer, float, flag or string. ReadInt and ReadFloat
 * first try a quick path for plain cells; what it declines is trimmed, checked character by
 * character and converted, and that slow path raises the errors. The number flags build on
 * ReadInt. Error messages quote the original cell, not the trimmed text.
 */
#include "data/CellKinds.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace cells {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Lowers only the letters of `a`, so `b` must be given in lower case.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    if (x >= 'A' && x <= 'Z') {
      x = static_cast<char>(x - 'A' + 'a');
    }
    if (x != b[i]) {
      return false;
    }
  }
  return true;
}

}  // namespace

// Counts bytes: a cell of 40 is shown whole, one of 41 as its first 40 and "...".
std::string QuoteCell(std::string_view cell) {
  constexpr std::size_t kMax = 40;
  std::string text = "\"";
  text.append(cell.substr(0, kMax));
  if (cell.size() > kMax) {
    text.append("...");
  }
  text.push_back('"');
  return text;
}

// Returns a view into the caller's text, valid only as long as that text; a cell of blanks alone
// gives an empty view.
std::string_view TrimBlanks(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsBlank(text[begin])) {
    ++begin;
  }
  while (end > begin && IsBlank(text[end - 1])) {
    --end;
  }
  return text.substr(begin, end - begin);
}

int32_t ReadInt(std::string_view cell) {
  // The common cell in one pass; any other goes the whole way below, which gives the errors.
  if (int32_t value = 0; ReadPlainInt(cell, value)) return value;
  std::string_view text = TrimBlanks(cell);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) {
    throw CellError("not an integer: " + QuoteCell(cell));
  }
  // Checking the digits first separates the two errors: "12a" is not an integer, while a long run
  // of digits is out of range.
  for (const char c : text) {
    if (!IsDigit(c)) {
      throw CellError("not an integer: " + QuoteCell(cell));
    }
  }
  std::uint64_t magnitude = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  // The negative side reaches one further: "-2147483648" is accepted and "2147483648" is refused.
  const std::uint64_t limit = negative ? 2147483648ull : 2147483647ull;
  if (ec != std::errc() || ptr != text.data() + text.size() || magnitude > limit) {
    throw CellError("integer out of range: " + QuoteCell(cell));
  }
  // Negated in 64 bits, because 2147483648 has no positive int32_t form.
  return negative ? static_cast<int32_t>(-static_cast<int64_t>(magnitude))
                  : static_cast<int32_t>(magnitude);
}

float ReadFloat(std::string_view cell) {
  // The common cell, digits with a "." and an optional "-", no blanks: from_chars reads
  // exactly the form the checks below accept once the text starts with a digit or ".", so
  // a cell it reads whole is read. Any other goes the whole way below.
  if (!cell.empty()) {
    const std::size_t start = cell.front() == '-' ? 1 : 0;
    // Keeps out what from_chars would otherwise take itself: a second "-", "inf" and "nan".
    if (start < cell.size() && (IsDigit(cell[start]) || cell[start] == '.')) {
      float value = 0.0f;
      const char* last = cell.data() + cell.size();
      const auto [ptr, ec] = std::from_chars(cell.data() + start, last, value, std::chars_format::general);
      if (ec == std::errc() && ptr == last) return start == 1 ? -value : value;
    }
  }
  std::string_view text = TrimBlanks(cell);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // digits [ "." digits ] [ ("e" | "E") [sign] digits ], with a digit before or after "."
  std::size_t i = 0;
  // Counts digits on both sides of the point, so "5." and ".5" pass and "." alone fails.
  std::size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) {
    ++i;
    ++digits;
  }
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) {
      ++i;
      ++digits;
    }
  }
  if (digits == 0) {
    throw CellError("not a number: " + QuoteCell(cell));
  }
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
      ++i;
    }
    std::size_t expDigits = 0;
    while (i < text.size() && IsDigit(text[i])) {
      ++i;
      ++expDigits;
    }
    if (expDigits == 0) {
      throw CellError("not a number: " + QuoteCell(cell));
    }
  }
  if (i != text.size()) {
    throw CellError("not a number: " + QuoteCell(cell));
  }

  // The text now starts after the sign, which is needed because from_chars refuses a leading "+".
  const char* first = text.data();
  const char* last = text.data() + text.size();
  float value = 0.0f;
  const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) {
    // Too large or too small for a float: decide by the double value.
    double wide = 0.0;
    const auto [wptr, wec] = std::from_chars(first, last, wide, std::chars_format::general);
    if (wec != std::errc() || wptr != last ||
        std::fabs(wide) > static_cast<double>(std::numeric_limits<float>::max())) {
      throw CellError("number out of range: " + QuoteCell(cell));
    }
    // "1e-50" arrives here and becomes 0, while "1e39" was refused above.
    value = static_cast<float>(wide);
  } else if (ec != std::errc() || ptr != last) {
    throw CellError("not a number: " + QuoteCell(cell));
  }
  return negative ? -value : value;
}

// A cell of 2 is false here but true in ReadNumberFlag; in both, a cell that is no integer throws.
bool ReadOneFlag(std::string_view cell) { return ReadInt(cell) == 1; }

bool ReadNumberFlag(std::string_view cell) { return ReadInt(cell) != 0; }

// Numbers are not accepted: "1" throws.
bool ReadWordFlag(std::string_view cell) {
  const std::string_view text = TrimBlanks(cell);
  if (EqualsNoCase(text, "true")) {
    return true;
  }
  if (EqualsNoCase(text, "false")) {
    return false;
  }
  throw CellError("not true or false: " + QuoteCell(cell));
}

std::string RemoveCr(std::string_view cell) {
  std::string text;
  text.reserve(cell.size());
  for (const char c : cell) {
    if (c != '\r') {
      text.push_back(c);
    }
  }
  return text;
}

}  // namespace cells
