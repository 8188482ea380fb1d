#pragma once
// Reading JSON text into plain values and writing plain values back as compact JSON.
//
// Reader rules:
//   - exactly one JSON value, optionally surrounded by blanks (space, tab, line feed,
//     carriage return); anything else (empty text, trailing text, bad syntax, nesting
//     deeper than kMaxJsonDepth) is unreadable;
//   - a number written without "." is an Int64; when it is not a valid 64-bit integer
//     (an exponent, out of range) it is kept as its text (NumberText). A number with "."
//     is a Double, the nearest one to its decimal text; one beyond the double range is
//     kept as its text too;
//   - object members keep the position where their name first occurs and take the last
//     value given for that name;
//   - strings: the standard escapes, \u escapes with surrogate pairs turned into UTF-8;
//     raw control characters (below 32) are unreadable; a byte that does not begin a
//     valid UTF-8 sequence and a lone surrogate escape become U+FFFD, so strings are
//     always valid UTF-8.
//
// Writer rules: no whitespace; members in map order; in strings, \" \\ \b \f \n \r \t
// and every other character outside 32..126 as \u with four lower-case hex digits
// (UTF-16 code units, so astral characters become surrogate pairs); integers in decimal;
// doubles in their shortest round-trip form (ShortestDoubleText: "12" for 12.0), with
// ".0" added where the text would otherwise read back as another number ("1.0e+20",
// "-0.0"); a non-finite
// double as null; booleans true/false; null as null. Nesting deeper than kMaxJsonDepth
// is a JsonError.

#include <optional>
#include <string>
#include <string_view>

#include "json/PlainValue.h"

namespace TolvyJson {

/// Reads one JSON value; nullopt when the text is not readable (see the rules above).
/// A readable JSON `null` gives a PlainValue holding null.
std::optional<PlainValue> ReadPlainJson(std::string_view text);

/// Appends the compact JSON text of `value` to `out`.
void AppendPlainJson(std::string& out, const PlainValue& value);

/// The compact JSON text of `value`.
std::string WritePlainJson(const PlainValue& value);

/// Appends `text` as a quoted, escaped JSON string.
void AppendJsonString(std::string& out, std::string_view text);

/// Shortest round-trip decimal text of a double: fixed notation for decimal exponents
/// -4..14 ("12" for 12.0, "100000", "0.0001"), scientific beyond ("1e+15", "1e-05",
/// "1.5e+20"); "NaN", "Infinity", "-Infinity" for the non-finite values.
std::string ShortestDoubleText(double d);

}  // namespace TolvyJson
