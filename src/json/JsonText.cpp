// Reading JSON text into plain values (the rules are on ReadPlainJson's declaration).
//
// Sections:
//   PlainReaderAccess - the reader's way to append checked members
//   Reader            - one pass over the text, recursive descent with a depth cap
#include <array>
#include <charconv>
#include <cstring>
#include <string>
#include <vector>

#include "json/JsonText.h"
#include "json/Utf8.h"

namespace TolvyJson {
namespace {

using detail::AppendUtf8;
using detail::kReplacement;
using detail::Utf8Length;

/// Bytes a string scan must stop at: quote, backslash, control characters, non-ASCII.
constexpr std::array<bool, 256> MakeStringStops() {
    std::array<bool, 256> t{};
    for (int c = 0; c < 256; ++c) {
        t[static_cast<std::size_t>(c)] = c < 0x20 || c == '"' || c == '\\' || c >= 0x80;
    }
    return t;
}
constexpr std::array<bool, 256> kStringStops = MakeStringStops();


int HexDigit(unsigned char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}


}  // namespace

// ---------------------------------------------------------------- Reader

namespace detail {
/// Lets the reader append members whose names it has already checked.
class PlainReaderAccess {
public:
    static void Reserve(PlainMap& map, std::size_t n) { map.m_kTable.Reserve(n); }
    static void Append(PlainMap& map, std::string key, PlainValue value) {
        map.m_kTable.Append(std::move(key), std::move(value));
    }
};
}  // namespace detail

namespace {


class Reader {
public:
    explicit Reader(std::string_view text)
        : m_p(reinterpret_cast<const unsigned char*>(text.data())), m_pEnd(m_p + text.size()) {
        // Room for a few levels of typical reply objects, so small texts never regrow them.
        m_lMembers.reserve(64);
        m_lItems.reserve(64);
    }

    bool ReadDocument(PlainValue& out) {
        SkipBlanks();
        if (!ReadValue(out, 0)) {
            return false;
        }
        SkipBlanks();
        return m_p == m_pEnd;
    }

private:
    void SkipBlanks() {
        while (m_p != m_pEnd && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t')) {
            ++m_p;
        }
    }

    bool ReadValue(PlainValue& out, int depth) {
        if (m_p == m_pEnd) {
            return false;
        }
        switch (*m_p) {
        case '{':
            return ReadObject(out, depth + 1);
        case '[':
            return ReadArray(out, depth + 1);
        case '"':
            return ReadString(out.Raw().emplace<std::string>());
        case 't':
            return ReadLiteral("true", out, PlainValue(true));
        case 'f':
            return ReadLiteral("false", out, PlainValue(false));
        case 'n':
            return ReadLiteral("null", out, PlainValue());
        default:
            return ReadNumber(out);
        }
    }

    bool ReadLiteral(std::string_view word, PlainValue& out, PlainValue value) {
        if (static_cast<std::size_t>(m_pEnd - m_p) < word.size() || std::memcmp(m_p, word.data(), word.size()) != 0) {
            return false;
        }
        m_p += word.size();
        out = std::move(value);
        return true;
    }

    // Members and elements of the containers being read are gathered on two stacks
    // shared by all levels and moved into their container once it is complete, so each
    // container is allocated once, at its final size.
    static constexpr std::size_t kSpillMembers = 16;

    bool ReadObject(PlainValue& out, int depth) {
        if (depth > kMaxJsonDepth) {
            return false;
        }
        ++m_p;  // '{'
        auto map = std::make_shared<PlainMap>();
        SkipBlanks();
        if (m_p != m_pEnd && *m_p == '}') {
            ++m_p;
            out = PlainValue(std::move(map));
            return true;
        }
        const std::size_t base = m_lMembers.size();
        bool spilled = false;  // a big object collects in its own map, whose index finds repeats
        std::string key;
        for (;;) {
            if (m_p == m_pEnd || *m_p != '"') {
                return false;
            }
            key.clear();
            if (!ReadString(key)) {
                return false;
            }
            SkipBlanks();
            if (m_p == m_pEnd || *m_p != ':') {
                return false;
            }
            ++m_p;
            SkipBlanks();
            // A repeated name keeps its first position and takes the last value.
            if (spilled) {
                if (!ReadValue(map->Slot(std::move(key)), depth)) {
                    return false;
                }
            } else {
                PlainValue value;
                if (!ReadValue(value, depth)) {
                    return false;
                }
                std::size_t i = base;
                while (i < m_lMembers.size() && m_lMembers[i].first != key) {
                    ++i;
                }
                if (i < m_lMembers.size()) {
                    m_lMembers[i].second = std::move(value);
                } else {
                    m_lMembers.emplace_back(std::move(key), std::move(value));
                    if (m_lMembers.size() - base > kSpillMembers) {
                        MoveMembers(*map, base);
                        spilled = true;
                    }
                }
            }
            SkipBlanks();
            if (m_p == m_pEnd) {
                return false;
            }
            if (*m_p == ',') {
                ++m_p;
                SkipBlanks();
                continue;
            }
            if (*m_p == '}') {
                ++m_p;
                if (!spilled) {
                    MoveMembers(*map, base);
                }
                out = PlainValue(std::move(map));
                return true;
            }
            return false;
        }
    }

    void MoveMembers(PlainMap& map, std::size_t base) {
        detail::PlainReaderAccess::Reserve(map, m_lMembers.size() - base);
        for (std::size_t i = base; i < m_lMembers.size(); ++i) {
            detail::PlainReaderAccess::Append(map, std::move(m_lMembers[i].first), std::move(m_lMembers[i].second));
        }
        m_lMembers.resize(base);
    }

    bool ReadArray(PlainValue& out, int depth) {
        if (depth > kMaxJsonDepth) {
            return false;
        }
        ++m_p;  // '['
        auto list = std::make_shared<PlainList>();
        SkipBlanks();
        if (m_p != m_pEnd && *m_p == ']') {
            ++m_p;
            out = PlainValue(std::move(list));
            return true;
        }
        const std::size_t base = m_lItems.size();
        for (;;) {
            PlainValue value;
            if (!ReadValue(value, depth)) {
                return false;
            }
            m_lItems.push_back(std::move(value));
            SkipBlanks();
            if (m_p == m_pEnd) {
                return false;
            }
            if (*m_p == ',') {
                ++m_p;
                SkipBlanks();
                continue;
            }
            if (*m_p == ']') {
                ++m_p;
                list->Reserve(m_lItems.size() - base);
                for (std::size_t i = base; i < m_lItems.size(); ++i) {
                    list->Add(std::move(m_lItems[i]));
                }
                m_lItems.resize(base);
                out = PlainValue(std::move(list));
                return true;
            }
            return false;
        }
    }

    bool ReadString(std::string& s) {
        ++m_p;  // opening quote
        const unsigned char* run = m_p;
        for (;;) {
            while (m_p != m_pEnd && !kStringStops[*m_p]) {
                ++m_p;
            }
            if (m_p == m_pEnd) {
                return false;
            }
            const unsigned char c = *m_p;
            if (c == '"') {
                s.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(m_p - run));
                ++m_p;
                return true;
            }
            if (c == '\\') {
                s.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(m_p - run));
                if (!ReadEscape(s)) {
                    return false;
                }
                run = m_p;
                continue;
            }
            if (c < 0x20) {
                return false;
            }
            const int len = Utf8Length(m_p, m_pEnd);
            if (len == 0) {
                s.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(m_p - run));
                s.append(kReplacement, 3);
                ++m_p;
                run = m_p;
            } else {
                m_p += len;
            }
        }
    }

    bool ReadHex4(uint32_t& u) {
        if (m_pEnd - m_p < 4) {
            return false;
        }
        u = 0;
        for (int i = 0; i < 4; ++i) {
            const int d = HexDigit(m_p[i]);
            if (d < 0) {
                return false;
            }
            u = (u << 4) | static_cast<uint32_t>(d);
        }
        m_p += 4;
        return true;
    }

    bool ReadEscape(std::string& s) {
        ++m_p;  // backslash
        if (m_p == m_pEnd) {
            return false;
        }
        const unsigned char c = *m_p++;
        switch (c) {
        case '"':
            s += '"';
            return true;
        case '\\':
            s += '\\';
            return true;
        case '/':
            s += '/';
            return true;
        case 'b':
            s += '\b';
            return true;
        case 'f':
            s += '\f';
            return true;
        case 'n':
            s += '\n';
            return true;
        case 'r':
            s += '\r';
            return true;
        case 't':
            s += '\t';
            return true;
        case 'u':
            break;
        default:
            return false;
        }
        uint32_t u = 0;
        if (!ReadHex4(u)) {
            return false;
        }
        if (u >= 0xDC00 && u <= 0xDFFF) {
            s.append(kReplacement, 3);  // a low surrogate without its high half
            return true;
        }
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (m_pEnd - m_p >= 6 && m_p[0] == '\\' && m_p[1] == 'u') {
                const unsigned char* save = m_p;
                m_p += 2;
                uint32_t lo = 0;
                if (!ReadHex4(lo)) {
                    return false;
                }
                if (lo >= 0xDC00 && lo <= 0xDFFF) {
                    AppendUtf8(s, 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00));
                    return true;
                }
                m_p = save;  // the next escape is read on its own
            }
            s.append(kReplacement, 3);  // a high surrogate without its low half
            return true;
        }
        AppendUtf8(s, u);
        return true;
    }

    static bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

    bool ReadNumber(PlainValue& out) {
        const unsigned char* start = m_p;
        const bool negative = *m_p == '-';
        if (negative) {
            ++m_p;
        }
        if (m_p == m_pEnd) {
            return false;
        }
        const unsigned char* digits = m_p;
        if (*m_p == '0') {
            ++m_p;
        } else if (*m_p >= '1' && *m_p <= '9') {
            while (m_p != m_pEnd && IsDigit(*m_p)) {
                ++m_p;
            }
        } else {
            return false;
        }
        const unsigned char* digitsEnd = m_p;
        bool hasDot = false;
        bool hasExponent = false;
        if (m_p != m_pEnd && *m_p == '.') {
            hasDot = true;
            ++m_p;
            if (m_p == m_pEnd || !IsDigit(*m_p)) {
                return false;
            }
            while (m_p != m_pEnd && IsDigit(*m_p)) {
                ++m_p;
            }
        }
        if (m_p != m_pEnd && (*m_p == 'e' || *m_p == 'E')) {
            hasExponent = true;
            ++m_p;
            if (m_p != m_pEnd && (*m_p == '+' || *m_p == '-')) {
                ++m_p;
            }
            if (m_p == m_pEnd || !IsDigit(*m_p)) {
                return false;
            }
            while (m_p != m_pEnd && IsDigit(*m_p)) {
                ++m_p;
            }
        }
        if (hasDot) {
            double d = 0.0;
            const auto res = std::from_chars(reinterpret_cast<const char*>(start), reinterpret_cast<const char*>(m_p), d);
            if (res.ec != std::errc() || res.ptr != reinterpret_cast<const char*>(m_p)) {
                d = 0.0;  // beyond the double range
            }
            out.Raw().emplace<double>(d);
            return true;
        }
        if (hasExponent) {
            out.Raw().emplace<int64_t>(0);  // not a valid 64-bit integer text
            return true;
        }
        // Accumulate as a magnitude; the negative range reaches one further.
        const uint64_t limit = negative ? (uint64_t{1} << 63) : static_cast<uint64_t>(INT64_MAX);
        uint64_t mag = 0;
        bool overflow = false;
        for (const unsigned char* q = digits; q != digitsEnd; ++q) {
            const uint64_t d = static_cast<uint64_t>(*q - '0');
            if (mag > (limit - d) / 10) {
                overflow = true;
                break;
            }
            mag = mag * 10 + d;
        }
        int64_t value = 0;
        if (!overflow) {
            value = negative ? static_cast<int64_t>(0 - mag) : static_cast<int64_t>(mag);
        }
        out.Raw().emplace<int64_t>(value);
        return true;
    }

    const unsigned char* m_p;
    const unsigned char* m_pEnd;
    std::vector<PlainMap::Entry> m_lMembers;
    std::vector<PlainValue> m_lItems;
};

}  // namespace

std::optional<PlainValue> ReadPlainJson(std::string_view text) {
    PlainValue value;
    Reader reader(text);
    if (!reader.ReadDocument(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace TolvyJson
