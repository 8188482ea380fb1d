// Writing plain values as compact JSON text (the rules are on WritePlainJson's
// declaration).
//
// Sections:
//   escapes and numbers - string escapes, integers, doubles
//   values              - the recursive writer with its depth cap
//   public functions
#include <array>
#include <charconv>
#include <cmath>
#include <string>

#include "json/JsonText.h"
#include "json/Utf8.h"

namespace TolvyJson {
namespace {

using detail::Utf8Decode;
using detail::Utf8Length;

// ---------------------------------------------------------------- escapes and numbers

/// Bytes the writer cannot copy as they are: outside 32..126, quote and backslash.
constexpr std::array<bool, 256> MakeWriteStops() {
    // True marks a byte that ends a plain run in AppendJsonString. The table is built at compile
    // time and indexed by the unsigned byte value, so bytes 128 to 255 have their own entries.
    std::array<bool, 256> t{};
    for (int c = 0; c < 256; ++c) {
        // 0x7F counts as a stop too, so DEL is escaped although it is plain ASCII.
        t[static_cast<std::size_t>(c)] = c < 0x20 || c > 0x7E || c == '"' || c == '\\';
    }
    return t;
}
constexpr std::array<bool, 256> kWriteStops = MakeWriteStops();


constexpr const char kHex[] = "0123456789abcdef";

// Writes one UTF-16 code unit as six characters, highest digit first, so 0xE9 gives the digits
// 00e9. Only the low 16 bits are used; larger code points have to be split into two units by the
// caller.
void AppendU16Escape(std::string& out, uint32_t unit) {
    const char buf[6] = {'\\', 'u', kHex[(unit >> 12) & 0xF], kHex[(unit >> 8) & 0xF], kHex[(unit >> 4) & 0xF],
                         kHex[unit & 0xF]};
    out.append(buf, 6);
}

void AppendInteger(std::string& out, int64_t i) {
    // The longest int64_t text is 20 characters, the minimum value with its sign, so to_chars
    // cannot run out of room here.
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof(buf), i);
    out.append(buf, static_cast<std::size_t>(res.ptr - buf));
}

void AppendDouble(std::string& out, double d) {
    // This check has to come first, because ShortestDoubleText returns the names NaN and Infinity,
    // which are not JSON.
    if (!std::isfinite(d)) {
        out += "null";
        return;
    }
    const std::string text = ShortestDoubleText(d);
    // A text that already has a point, such as "1.5e+20", passes through unchanged. Without one,
    // "1e+20" becomes "1.0e+20", while plain digits such as "12" fall through to the last line.
    if (text.find('.') == std::string::npos) {
        const std::size_t e = text.find('e');
        if (e != std::string::npos) {
            // "1e+20" would read back as an integer text with an exponent, that is 0.
            out.append(text, 0, e);
            out += ".0";
            out.append(text, e, std::string::npos);
            return;
        }
        if (text == "-0") {
            out += "-0.0";  // keeps the sign of zero
            return;
        }
    }
    out += text;
}

// ---------------------------------------------------------------- values

void AppendValue(std::string& out, const PlainValue& value, int depth) {
    // The kind picked here guarantees that the matching getter returns a value, which is why the
    // results below are dereferenced without a check.
    switch (value.Kind()) {
    case PlainKind::Null:
        out += "null";
        return;
    case PlainKind::Bool:
        out += *value.GetBool() ? "true" : "false";
        return;
    case PlainKind::Int32:
    case PlainKind::Int64:
        AppendInteger(out, *value.GetInteger());
        return;
    case PlainKind::Double:
        AppendDouble(out, *value.GetDouble());
        return;
    case PlainKind::String:
        AppendJsonString(out, *value.GetString());
        return;
    case PlainKind::NumberText:
        out += value.GetNumberText()->Text();  // a JSON number as the reader read it
        return;
    case PlainKind::Map: {
        const PlainMapPtr& map = value.GetMap();
        if (!map) {
            out += "null";
            return;
        }
        // The outermost container has depth 0, so 512 nested containers are written and the 513th
        // throws. Text appended before the throw stays in out. The test also ends the recursion
        // when a container holds itself.
        if (depth >= kMaxJsonDepth) {
            throw JsonError("JSON nesting deeper than " + std::to_string(kMaxJsonDepth));
        }
        out += '{';
        bool first = true;
        for (const auto& [key, member] : *map) {
            if (!first) {
                out += ',';
            }
            first = false;
            // Names take the same escaping path as string values, so a quote inside a name cannot
            // end it early.
            AppendJsonString(out, key);
            out += ':';
            AppendValue(out, member, depth + 1);
        }
        out += '}';
        return;
    }
    case PlainKind::List: {
        const PlainListPtr& list = value.GetList();
        if (!list) {
            out += "null";
            return;
        }
        // Lists and maps share one depth count, so a list inside a map uses up two levels.
        if (depth >= kMaxJsonDepth) {
            throw JsonError("JSON nesting deeper than " + std::to_string(kMaxJsonDepth));
        }
        out += '[';
        bool first = true;
        for (const PlainValue& item : *list) {
            if (!first) {
                out += ',';
            }
            first = false;
            AppendValue(out, item, depth + 1);
        }
        out += ']';
        return;
    }
    }
}

}  // namespace

// ---------------------------------------------------------------- public functions

void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    // The bytes from run up to p are plain and not yet written. They are appended in one piece
    // when a stop byte or the end is reached.
    const unsigned char* run = p;
    while (p != end) {
        if (!kWriteStops[*p]) {
            ++p;
            continue;
        }
        // The pending run must go out before the escape, or the output order would change.
        out.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p - run));
        const unsigned char c = *p;
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            break;
        }
        // These bytes got their short escape in the switch above, so only the step past them is
        // left.
        if (c == '"' || c == '\\' || c == '\b' || c == '\f' || c == '\n' || c == '\r' || c == '\t') {
            ++p;
        } else if (c < 0x80) {
            AppendU16Escape(out, c);
            ++p;
        } else {
            // The length is 0 for a malformed or cut-off sequence. Only one byte is then skipped,
            // so a valid character right after it is still found: E2 82 followed by "A" gives two
            // replacements and then "A".
            const int len = Utf8Length(p, end);
            if (len == 0) {
                AppendU16Escape(out, 0xFFFD);
                ++p;
            } else {
                const uint32_t cp = Utf8Decode(p, len);
                if (cp >= 0x10000) {
                    // Splits a code point above U+FFFF into a surrogate pair. For U+1F600, v is
                    // 0xF600, its upper bits give D83D and its low ten bits give DE00.
                    const uint32_t v = cp - 0x10000;
                    AppendU16Escape(out, 0xD800 + (v >> 10));
                    AppendU16Escape(out, 0xDC00 + (v & 0x3FF));
                } else {
                    AppendU16Escape(out, cp);
                }
                p += len;
            }
        }
        // The next run starts after the bytes just escaped, so they are not copied a second time.
        run = p;
    }
    // Writes what follows the last escape, which is the whole text when nothing needed escaping.
    out.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p - run));
    out += '"';
}

void AppendPlainJson(std::string& out, const PlainValue& value) { AppendValue(out, value, 0); }

std::string WritePlainJson(const PlainValue& value) {
    std::string out;
    AppendValue(out, value, 0);
    return out;
}

std::string ShortestDoubleText(double d) {
    if (!std::isfinite(d)) {
        return std::isnan(d) ? "NaN" : (d > 0 ? "Infinity" : "-Infinity");
    }
    // The shortest digits that read back as d, from the scientific form "d.ddde+XX".
    char buf[40];
    // With no precision given, to_chars yields the fewest digits that still read back as the same
    // double.
    const auto res = std::to_chars(buf, buf + sizeof(buf), d, std::chars_format::scientific);
    const std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
    const std::size_t e = sci.find('e');
    std::string_view mantissa = sci.substr(0, e);
    int exponent = 0;
    // from_chars accepts a minus sign but not a plus sign, so a "+" is stepped over: "e+20" gives
    // 20 and "e-05" gives -5.
    std::from_chars(sci.data() + e + 1 + (sci[e + 1] == '+' ? 1 : 0), sci.data() + sci.size(), exponent);
    std::string out;
    if (!mantissa.empty() && mantissa.front() == '-') {
        out += '-';
        mantissa.remove_prefix(1);
    }
    // Holds the significant digits without the point, so "1.2345" becomes "12345" and the exponent
    // alone decides where the point goes.
    std::string digits;
    for (const char c : mantissa) {
        if (c != '.') {
            digits += c;
        }
    }
    if (exponent < -4 || exponent >= 15) {
        // Scientific form, as the platform's number text has it beyond this range.
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out.append(digits, 1, std::string::npos);
        }
        // The exponent part is reused as to_chars wrote it, with its sign and at least two digits.
        out.append(sci.substr(e));
        return out;
    }
    if (exponent < 0) {
        out += "0.";
        // For 1.2e-04 the exponent is -4, so three zeros go before the digits "12", giving
        // "0.00012".
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
        return out;
    }
    // Number of digits before the point. 100000 has the digit "1" and exponent 5, so five zeros
    // are added to reach six places. 1234.5 has exponent 3, so the point follows the fourth digit.
    const std::size_t intDigits = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= intDigits) {
        out += digits;
        out.append(intDigits - digits.size(), '0');
    } else {
        out.append(digits, 0, intDigits);
        out += '.';
        out.append(digits, intDigits, std::string::npos);
    }
    return out;
}


}  // namespace TolvyJson
