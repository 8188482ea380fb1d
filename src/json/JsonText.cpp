// Reading JSON text into plain values (the rules are on ReadPlainJson's declaration).
//
// Sections:
//   PlainReaderAccess - the reader's way to append checked members
//   Reader            - one pass over the text, recursive descent with a depth cap
#include <array>
#include <bit>
#include <cstdint>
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
/// Lets the reader fill the entries of a new map itself (it checks the names), and keep a
/// number that is not a 64-bit integer as its text.
class PlainReaderAccess {
public:
    static auto& Entries(PlainMap& map) { return map.m_kTable.EntriesBeforeIndex(); }
    static auto& Items(PlainList& list) { return list.m_lItems; }
    static NumberText MakeNumberText(std::string_view text) { return NumberText(std::string(text)); }
};
}  // namespace detail

namespace {

/// A 64-bit filter of the names of a small object so far: a repeated name is rare, so most
/// names are told apart from all earlier ones by one bit test instead of a scan.
class NameFilter {
public:
    /// Adds `name`; false when it was surely not there before.
    bool TestAndAdd(std::string_view name) {
        const unsigned h = static_cast<unsigned>(name.size()) * 7u +
                           (name.empty() ? 0u : static_cast<unsigned char>(name.front()) * 3u +
                                                    static_cast<unsigned char>(name.back()));
        const uint64_t bit = uint64_t{1} << (h & 63u);
        const bool seen = (m_iBits & bit) != 0;
        m_iBits |= bit;
        return seen;
    }

private:
    uint64_t m_iBits = 0;
};

class Reader {
public:
    explicit Reader(std::string_view text)
        : m_p(reinterpret_cast<const unsigned char*>(text.data())), m_pEnd(m_p + text.size()) {}

    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    ~Reader() {
        if (m_pArena != nullptr) {
            m_pArena->Seal();
            m_pArena->Release();
        }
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
            return ReadLiteral("true") && (out.Raw().emplace<bool>(true), true);
        case 'f':
            return ReadLiteral("false") && (out.Raw().emplace<bool>(false), true);
        case 'n':
            // A repeated name may have given the member a value before.
            return ReadLiteral("null") && (out.Raw().emplace<std::monostate>(), true);
        default:
            return ReadNumber(out);
        }
    }

    bool ReadLiteral(std::string_view word) {
        if (static_cast<std::size_t>(m_pEnd - m_p) < word.size() || std::memcmp(m_p, word.data(), word.size()) != 0) {
            return false;
        }
        m_p += word.size();
        return true;
    }

    // Members and elements are read straight into their container, which is reserved at
    // the size of the last container read at the same depth: the objects of a list
    // (citizens, items) share one shape, so their storage is allocated once, at its size.
    static constexpr int kHintDepths = 32;
    static constexpr std::size_t kFilteredMembers = 32;

    /// The document's arena, made with the first container: a text of one plain value
    /// needs none. Its first block is sized from the text (the tree of a reply takes seven
    /// to nine times the bytes of its text), so that a small reply fits in one.
    void EnsureArena() {
        if (m_pArena == nullptr) {
            m_pArena = detail::DocumentArena::Create(static_cast<std::size_t>(m_pEnd - m_p) * 10);
            m_kMapAlloc = PlainMap::Allocator(m_pArena);
            m_kListAlloc = PlainList::Allocator(m_pArena);
        }
    }

    static std::size_t SizeHint(const uint32_t (&hints)[kHintDepths], int depth) {
        return depth < kHintDepths ? hints[depth] : 0;
    }
    static void KeepSizeHint(uint32_t (&hints)[kHintDepths], int depth, std::size_t size) {
        if (depth < kHintDepths) {
            hints[depth] = static_cast<uint32_t>(size);
        }
    }

    bool ReadObject(PlainValue& out, int depth) {
        if (depth > kMaxJsonDepth) {
            return false;
        }
        ++m_p;  // '{'
        EnsureArena();
        auto map = std::allocate_shared<PlainMap>(m_kMapAlloc, m_kMapAlloc);
        SkipBlanks();
        if (m_p != m_pEnd && *m_p == '}') {
            ++m_p;
            out.Raw().emplace<PlainMapPtr>(std::move(map));
            return true;
        }
        auto& entries = detail::PlainReaderAccess::Entries(*map);
        entries.reserve(SizeHint(m_lObjectHints, depth));
        NameFilter names;
        std::string key;
        for (;;) {
            if (m_p == m_pEnd || *m_p != '"') {
                return false;
            }
            // A repeated name keeps its first position and takes the last value. A small
            // object checks names with the filter and a scan; a big one through the map's
            // own index, so that many names never cost a scan each.
            PlainValue* target = nullptr;
            if (entries.size() < kFilteredMembers) {
                PlainMap::Entry& entry = entries.emplace_back();
                if (!ReadString(entry.first)) {
                    return false;
                }
                target = &entry.second;
                if (names.TestAndAdd(entry.first)) {
                    const std::size_t last = entries.size() - 1;
                    for (std::size_t i = 0; i < last; ++i) {
                        if (entries[i].first == entry.first) {
                            entries.pop_back();
                            target = &entries[i].second;
                            break;
                        }
                    }
                }
            } else {
                key.clear();
                if (!ReadString(key)) {
                    return false;
                }
                target = &map->Slot(std::move(key));
            }
            SkipBlanks();
            if (m_p == m_pEnd || *m_p != ':') {
                return false;
            }
            ++m_p;
            SkipBlanks();
            if (!ReadValue(*target, depth)) {
                return false;
            }
            const After after = ReadSeparator('}');
            if (after == After::Next) {
                continue;
            }
            if (after == After::Bad) {
                return false;
            }
            KeepSizeHint(m_lObjectHints, depth, entries.size());
            out.Raw().emplace<PlainMapPtr>(std::move(map));
            return true;
        }
    }

    bool ReadArray(PlainValue& out, int depth) {
        if (depth > kMaxJsonDepth) {
            return false;
        }
        ++m_p;  // '['
        EnsureArena();
        auto list = std::allocate_shared<PlainList>(m_kListAlloc, m_kListAlloc);
        SkipBlanks();
        if (m_p != m_pEnd && *m_p == ']') {
            ++m_p;
            out.Raw().emplace<PlainListPtr>(std::move(list));
            return true;
        }
        auto& items = detail::PlainReaderAccess::Items(*list);
        items.reserve(SizeHint(m_lArrayHints, depth));
        for (;;) {
            if (!ReadValue(items.emplace_back(), depth)) {
                return false;
            }
            const After after = ReadSeparator(']');
            if (after == After::Next) {
                continue;
            }
            if (after == After::Bad) {
                return false;
            }
            KeepSizeHint(m_lArrayHints, depth, items.size());
            out.Raw().emplace<PlainListPtr>(std::move(list));
            return true;
        }
    }

    /// What follows a member or an element: a comma (another comes; the blanks after it are
    /// skipped too), `close` (the container ends), or anything else, an error.
    enum class After { Next, Closed, Bad };
    After ReadSeparator(unsigned char close) {
        SkipBlanks();
        if (m_p == m_pEnd) {
            return After::Bad;
        }
        if (*m_p == ',') {
            ++m_p;
            SkipBlanks();
            return After::Next;
        }
        if (*m_p == close) {
            ++m_p;
            return After::Closed;
        }
        return After::Bad;
    }

    bool ReadString(std::string& s) {
        ++m_p;  // opening quote
        const unsigned char* run = m_p;
        for (;;) {
            SkipPlainStringBytes();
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

    /// Moves m_p to the first byte a string scan must stop at (or the end): eight bytes a
    /// step while eight are left, then one by one.
    void SkipPlainStringBytes() {
        constexpr uint64_t kOnes = 0x0101010101010101ull;
        constexpr uint64_t kHigh = 0x8080808080808080ull;
        while (std::endian::native == std::endian::little && m_pEnd - m_p >= 8) {
            uint64_t v = 0;
            std::memcpy(&v, m_p, 8);
            // The high bit of a byte is set for a byte below 0x20, a quote, a backslash or a
            // byte of 0x80 and up. A borrow can mark bytes after the first marked one, never
            // before it, so the lowest mark is exact.
            const uint64_t quote = v ^ (kOnes * '"');
            const uint64_t slash = v ^ (kOnes * '\\');
            const uint64_t stops = ((v - kOnes * 0x20) | (quote - kOnes) | (slash - kOnes)) & ~v & kHigh;
            const uint64_t marks = stops | (v & kHigh);
            if (marks != 0) {
                m_p += static_cast<unsigned>(std::countr_zero(marks)) / 8;
                return;
            }
            m_p += 8;
        }
        while (m_p != m_pEnd && !kStringStops[*m_p]) {
            ++m_p;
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
        // The digits are summed as they are scanned; the sum is the value while there are at
        // most 18 of them (it wraps harmlessly beyond, where the careful loop below decides).
        uint64_t quick = 0;
        if (*m_p == '0') {
            ++m_p;
        } else if (*m_p >= '1' && *m_p <= '9') {
            while (m_p != m_pEnd && IsDigit(*m_p)) {
                quick = quick * 10 + static_cast<uint64_t>(*m_p - '0');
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
                KeepNumberText(out, start);  // beyond the double range
                return true;
            }
            out.Raw().emplace<double>(d);
            return true;
        }
        if (hasExponent) {
            KeepNumberText(out, start);  // not a valid 64-bit integer text
            return true;
        }
        if (digitsEnd - digits <= 18) {
            out.Raw().emplace<int64_t>(negative ? -static_cast<int64_t>(quick) : static_cast<int64_t>(quick));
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
        if (overflow) {
            KeepNumberText(out, start);  // beyond the 64-bit range
            return true;
        }
        out.Raw().emplace<int64_t>(negative ? static_cast<int64_t>(0 - mag) : static_cast<int64_t>(mag));
        return true;
    }

    /// The number from `start` to the reading position, kept as its text.
    void KeepNumberText(PlainValue& out, const unsigned char* start) const {
        out.Raw().emplace<NumberText>(detail::PlainReaderAccess::MakeNumberText(
            std::string_view(reinterpret_cast<const char*>(start), static_cast<std::size_t>(m_p - start))));
    }

    const unsigned char* m_p;
    const unsigned char* m_pEnd;
    detail::DocumentArena* m_pArena = nullptr;  // counted once by the reader
    PlainMap::Allocator m_kMapAlloc;
    PlainList::Allocator m_kListAlloc;
    uint32_t m_lObjectHints[kHintDepths] = {};
    uint32_t m_lArrayHints[kHintDepths] = {};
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
