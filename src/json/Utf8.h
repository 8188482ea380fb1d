/*
 * Checks, decodes and encodes single UTF-8 sequences. Utf8Length comes first: a nonzero result is
 * the length to hand to Utf8Decode, which does no checking of its own. AppendUtf8 goes the other
 * way, from code point to bytes.
 */
#pragma once
// UTF-8 helpers shared by the JSON reader and writer (internal to the json folder).

#include <cstddef>
#include <cstdint>
#include <string>

namespace TolvyJson::detail {

inline constexpr const char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

// Continuation bytes have 10 as their top two bits, 0x80 to 0xBF.
inline bool IsCont(unsigned char c) { return (c & 0xC0u) == 0x80u; }

/// Length of the valid UTF-8 sequence starting at p (lead byte >= 0x80), or 0 when the
/// bytes there are not one (overlong forms, surrogates and values above U+10FFFF included).
inline int Utf8Length(const unsigned char* p, const unsigned char* end) {
    const unsigned char c = p[0];
    const std::ptrdiff_t avail = end - p;
    // C0 and C1 are left out because they could only begin overlong forms.
    if (c >= 0xC2 && c <= 0xDF) {
        return (avail >= 2 && IsCont(p[1])) ? 2 : 0;
    }
    if (c >= 0xE0 && c <= 0xEF) {
        if (avail < 3 || !IsCont(p[1]) || !IsCont(p[2])) {
            return 0;
        }
        // A smaller second byte would encode a value below U+0800, which fits in two bytes.
        if (c == 0xE0 && p[1] < 0xA0) {
            return 0;
        }
        // Larger second bytes would give the surrogates U+D800 to U+DFFF.
        if (c == 0xED && p[1] > 0x9F) {
            return 0;
        }
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (avail < 4 || !IsCont(p[1]) || !IsCont(p[2]) || !IsCont(p[3])) {
            return 0;
        }
        if (c == 0xF0 && p[1] < 0x90) {
            return 0;
        }
        // F4 90 would already be U+110000.
        if (c == 0xF4 && p[1] > 0x8F) {
            return 0;
        }
        return 4;
    }
    return 0;
}

// Joins the payload bits: E2 82 AC gives 0x2000, 0x80 and 0x2C, together U+20AC.
inline uint32_t Utf8Decode(const unsigned char* p, int len) {
    switch (len) {
    case 2:
        return ((p[0] & 0x1Fu) << 6) | (p[1] & 0x3Fu);
    case 3:
        return ((p[0] & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
    default:
        return ((p[0] & 0x07u) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6) | (p[3] & 0x3Fu);
    }
}

// Picks the shortest form by range; surrogates are not filtered here.
inline void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        const char buf[2] = {static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F))};
        out.append(buf, 2);
    } else if (cp < 0x10000) {
        const char buf[3] = {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                             static_cast<char>(0x80 | (cp & 0x3F))};
        out.append(buf, 3);
    } else {
        const char buf[4] = {static_cast<char>(0xF0 | (cp >> 18)), static_cast<char>(0x80 | ((cp >> 12) & 0x3F)),
                             static_cast<char>(0x80 | ((cp >> 6) & 0x3F)), static_cast<char>(0x80 | (cp & 0x3F))};
        out.append(buf, 4);
    }
}

}  // namespace TolvyJson::detail
