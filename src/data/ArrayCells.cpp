// The JSON-array cell kinds: the cell is parsed with the JSON object model's reader, taken
// as an array, and each element is read through its decimal text.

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

}  // namespace

std::vector<int32_t> ReadIntList(std::string_view cell) {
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
