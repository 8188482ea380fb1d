// Reading JSON text into plain values (the rules are on ReadPlainJson's declaration).
//
// Sections:
//   scanning          - where a string's plain bytes end, blanks, the names filter
//   PlainReaderAccess - the reader's way to append checked members
//   Reader            - one pass over the text, recursive descent with a depth cap
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <charconv>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "json/JsonText.h"
#include "json/Utf8.h"

namespace TolvyJson {
namespace {

using detail::AppendUtf8;
using detail::kReplacement;
using detail::Utf8Length;

// ---------------------------------------------------------------- scanning

/// Bytes a string scan must stop at: quote, backslash, control characters, non-ASCII.
constexpr std::array<bool, 256> MakeStringStops() {
    std::array<bool, 256> t{};
    for (int c = 0; c < 256; ++c) {
        t[static_cast<std::size_t>(c)] = c < 0x20 || c == '"' || c == '\\' || c >= 0x80;
    }
    return t;
}
constexpr std::array<bool, 256> kStringStops = MakeStringStops();

/// The first byte from `p` on that a string scan must stop at, or `end`: sixteen bytes a
/// step with SSE2 (the x86-64 baseline), else eight, then one by one.
inline const unsigned char* FindStringStop(const unsigned char* p, const unsigned char* end) {
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i slash = _mm_set1_epi8('\\');
    const __m128i space = _mm_set1_epi8(0x20);
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // Taken as signed, the bytes below 0x20 and those of 0x80 and up are all below 0x20.
        const __m128i stops =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, slash)), _mm_cmplt_epi8(v, space));
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(stops));
        if (mask != 0) {
            return p + std::countr_zero(mask);
        }
        p += 16;
    }
#endif
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    constexpr uint64_t kHigh = 0x8080808080808080ull;
    while (std::endian::native == std::endian::little && end - p >= 8) {
        uint64_t v = 0;
        std::memcpy(&v, p, 8);
        // The high bit of a byte is set for a byte below 0x20, a quote, a backslash or a
        // byte of 0x80 and up. A borrow can mark bytes after the first marked one, never
        // before it, so the lowest mark is exact.
        const uint64_t quotes = v ^ (kOnes * '"');
        const uint64_t slashes = v ^ (kOnes * '\\');
        const uint64_t stops = ((v - kOnes * 0x20) | (quotes - kOnes) | (slashes - kOnes)) & ~v & kHigh;
        const uint64_t marks = stops | (v & kHigh);
        if (marks != 0) {
            return p + static_cast<unsigned>(std::countr_zero(marks)) / 8;
        }
        p += 8;
    }
    while (p != end && !kStringStops[*p]) {
        ++p;
    }
    return p;
}

/// Space, tab, line feed, carriage return.
inline bool IsBlank(unsigned char c) {
    constexpr uint64_t kBlanks = (uint64_t{1} << ' ') | (uint64_t{1} << '\t') | (uint64_t{1} << '\n') | (uint64_t{1} << '\r');
    return c <= ' ' && ((kBlanks >> c) & 1u) != 0;
}

/// A 512-bit filter of the names of an object so far: a repeated name is rare, so most
/// names are told apart from all earlier ones by one bit test instead of a scan.
class NameFilter {
public:
    /// Nine bits from the length and the first and last bytes (up to eight of each) of the
    /// name of `n` bytes at `p`. The bytes are read where they lie (in the text, for a plain
    /// name), not from the copy just made of them.
    static unsigned Hash(const unsigned char* p, std::size_t n) {
        uint64_t a = 0;
        uint64_t b = 0;
        if (n >= 8) {
            a = Load8(p);
            b = Load8(p + n - 8);
        } else if (n >= 4) {
            a = Load4(p);
            b = Load4(p + n - 4);
        } else if (n > 0) {
            a = (uint64_t{p[0]} << 16) | (uint64_t{p[n / 2]} << 8) | p[n - 1];
        }
        return static_cast<unsigned>(((a ^ std::rotl(b, 29) ^ n) * 0x9E3779B97F4A7C15ull) >> 55);
    }

    /// Adds a name of hash `h`; false when it was surely not there before.
    bool TestAndAdd(unsigned h) {
        uint64_t& word = m_lWords[h >> 6];
        const uint64_t bit = uint64_t{1} << (h & 63u);
        const bool seen = (word & bit) != 0;
        word |= bit;
        return seen;
    }

    static constexpr unsigned kHashes = 512;

private:
    static uint64_t Load8(const unsigned char* p) {
        uint64_t v = 0;
        std::memcpy(&v, p, 8);
        return v;
    }
    static uint64_t Load4(const unsigned char* p) {
        uint32_t v = 0;
        std::memcpy(&v, p, 4);
        return v;
    }
    uint64_t m_lWords[8] = {};
};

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

/// 10^0 .. 10^22, the powers of ten a double holds exactly.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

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
        if (!ReadValue(out, 0, 0)) {
            return false;
        }
        SkipBlanks();
        return m_p == m_pEnd;
    }

private:
    void SkipBlanks() {
        while (m_p != m_pEnd && IsBlank(*m_p)) {
            ++m_p;
        }
    }

    /// A value read before under a repeated name, made null for the new one.
    static PlainValue& Cleared(PlainValue& value) {
        value.Raw().emplace<std::monostate>();
        return value;
    }

    /// Makes `out`, which holds null, hold a T made of `args`. A null value owns nothing,
    /// so the new one is made in its place without destroying it first: that would take a
    /// call through the variant's table of destructors for every value read.
    template <typename T, typename... Args>
    static void Put(PlainValue& out, Args&&... args) {
        std::construct_at(&out.Raw(), std::in_place_type<T>, std::forward<Args>(args)...);
    }

    /// Reads a value into `out`, which holds null (a value read before under a repeated
    /// name is cleared first). `place` tells where the value stands (see SizeHint).
    bool ReadValue(PlainValue& out, int depth, unsigned place) {
        if (m_p == m_pEnd) {
            return false;
        }
        switch (*m_p) {
        case '{':
            return ReadObject(out, depth + 1, place);
        case '[':
            return ReadArray(out, depth + 1, place);
        case '"':
            return ReadStringValue(out);
        case 't':
            return ReadLiteral("true") && (Put<bool>(out, true), true);
        case 'f':
            return ReadLiteral("false") && (Put<bool>(out, false), true);
        case 'n':
            return ReadLiteral("null");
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
    // the size of the last container read at the same place: the objects of a list
    // (citizens, items) share one shape, and so do the members of one name in them, so
    // their storage is allocated once, at its size. A place is the depth with the name of
    // the member the container is the value of, or for an element, that of its list; a
    // place seen for the first time gets room for a middling container.
    static constexpr unsigned kPlaces = 128;
    static constexpr std::size_t kFirstObjectRoom = 16;
    static constexpr std::size_t kFirstArrayRoom = 8;
    // Up to this many members, names are checked for repeats by the filter and a scan;
    // beyond, through the map's own index.
    static constexpr std::size_t kFilteredMembers = 64;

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

    static unsigned PlaceSlot(int depth, unsigned place) {
        return (place ^ (static_cast<unsigned>(depth) * 0x9Du)) % kPlaces;
    }
    /// The room to reserve at a place: the size last read there, with an eighth more for a
    /// big container (objects of one list may differ by a member or two).
    static std::size_t SizeHint(const uint32_t (&hints)[kPlaces], unsigned slot, std::size_t first) {
        const std::size_t last = hints[slot];
        return last == 0 ? first : last + last / 8;
    }
    static void KeepSizeHint(uint32_t (&hints)[kPlaces], unsigned slot, std::size_t size) {
        hints[slot] = static_cast<uint32_t>(std::min<std::size_t>(size, UINT32_MAX));
    }
    /// The place of the elements of a list that stands at `place`.
    static unsigned ElementPlace(unsigned place) { return (place * 5u + 1u) % NameFilter::kHashes; }

    /// Appends the member whose name starts at m_p (its opening quote) and gives the value
    /// it is to take: its own, or that of the member of the same name read before.
    /// `place` is set to the hash of the name.
    PlainValue* ReadMemberName(PlainMap& map, NameFilter& names, unsigned& place) {
        auto& entries = detail::PlainReaderAccess::Entries(map);
        if (entries.size() >= kFilteredMembers) {
            std::string key;
            if (!ReadString(key)) {
                return nullptr;
            }
            place = NameFilter::Hash(reinterpret_cast<const unsigned char*>(key.data()), key.size());
            return &Cleared(map.Slot(std::move(key)));
        }
        const unsigned char* run = m_p + 1;
        const unsigned char* stop = FindStringStop(run, m_pEnd);
        PlainMap::Entry* entry = nullptr;
        if (stop != m_pEnd && *stop == '"') {
            const std::size_t n = static_cast<std::size_t>(stop - run);
            entry = &entries.emplace_back(std::piecewise_construct,
                                          std::forward_as_tuple(reinterpret_cast<const char*>(run), n),
                                          std::forward_as_tuple());
            m_p = stop + 1;
            place = NameFilter::Hash(run, n);
        } else {
            entry = &entries.emplace_back();
            m_p = stop;
            if (!ReadStringRest(entry->first, run)) {
                return nullptr;
            }
            place = NameFilter::Hash(reinterpret_cast<const unsigned char*>(entry->first.data()), entry->first.size());
        }
        if (!names.TestAndAdd(place)) {
            return &entry->second;
        }
        // A repeated name keeps its first position and takes the last value.
        const std::size_t last = entries.size() - 1;
        for (std::size_t i = 0; i < last; ++i) {
            if (entries[i].first == entry->first) {
                entries.pop_back();
                return &Cleared(entries[i].second);
            }
        }
        return &entries.back().second;
    }

    bool ReadObject(PlainValue& out, int depth, unsigned place) {
        if (depth > kMaxJsonDepth) {
            return false;
        }
        ++m_p;  // '{'
        EnsureArena();
        auto map = std::allocate_shared<PlainMap>(m_kMapAlloc, m_kMapAlloc);
        SkipBlanks();
        if (m_p != m_pEnd && *m_p == '}') {
            ++m_p;
            Put<PlainMapPtr>(out, std::move(map));
            return true;
        }
        auto& entries = detail::PlainReaderAccess::Entries(*map);
        const unsigned slot = PlaceSlot(depth, place);
        entries.reserve(SizeHint(m_lObjectHints, slot, kFirstObjectRoom));
        NameFilter names;
        for (;;) {
            if (m_p == m_pEnd || *m_p != '"') {
                return false;
            }
            unsigned memberPlace = 0;
            PlainValue* target = ReadMemberName(*map, names, memberPlace);
            if (target == nullptr) {
                return false;
            }
            SkipBlanks();
            if (m_p == m_pEnd || *m_p != ':') {
                return false;
            }
            ++m_p;
            SkipBlanks();
            if (!ReadValue(*target, depth, memberPlace)) {
                return false;
            }
            const After after = ReadSeparator('}');
            if (after == After::Next) {
                continue;
            }
            if (after == After::Bad) {
                return false;
            }
            KeepSizeHint(m_lObjectHints, slot, entries.size());
            Put<PlainMapPtr>(out, std::move(map));
            return true;
        }
    }

    bool ReadArray(PlainValue& out, int depth, unsigned place) {
        if (depth > kMaxJsonDepth) {
            return false;
        }
        ++m_p;  // '['
        EnsureArena();
        auto list = std::allocate_shared<PlainList>(m_kListAlloc, m_kListAlloc);
        SkipBlanks();
        if (m_p != m_pEnd && *m_p == ']') {
            ++m_p;
            Put<PlainListPtr>(out, std::move(list));
            return true;
        }
        auto& items = detail::PlainReaderAccess::Items(*list);
        const unsigned slot = PlaceSlot(depth, place);
        items.reserve(SizeHint(m_lArrayHints, slot, kFirstArrayRoom));
        const unsigned elementPlace = ElementPlace(place);
        for (;;) {
            if (!ReadValue(items.emplace_back(), depth, elementPlace)) {
                return false;
            }
            const After after = ReadSeparator(']');
            if (after == After::Next) {
                continue;
            }
            if (after == After::Bad) {
                return false;
            }
            KeepSizeHint(m_lArrayHints, slot, items.size());
            Put<PlainListPtr>(out, std::move(list));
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

    /// A string value; a run of plain bytes up to the closing quote, the usual kind, is
    /// copied at once.
    bool ReadStringValue(PlainValue& out) {
        const unsigned char* run = m_p + 1;
        const unsigned char* stop = FindStringStop(run, m_pEnd);
        if (stop != m_pEnd && *stop == '"') {
            Put<std::string>(out, reinterpret_cast<const char*>(run), static_cast<std::size_t>(stop - run));
            m_p = stop + 1;
            return true;
        }
        m_p = stop;
        Put<std::string>(out);
        return ReadStringRest(*std::get_if<std::string>(&out.Raw()), run);
    }

    /// A string whose opening quote is at m_p, appended to `s`.
    bool ReadString(std::string& s) {
        const unsigned char* run = m_p + 1;
        m_p = FindStringStop(run, m_pEnd);
        return ReadStringRest(s, run);
    }

    /// The rest of a string from m_p, where a scan stopped, appending to `s` the plain bytes
    /// from `run` on first.
    bool ReadStringRest(std::string& s, const unsigned char* run) {
        for (;;) {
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
            } else if (c < 0x20) {
                return false;
            } else {
                // A run of characters beyond ASCII (a Korean or Japanese name) is checked
                // character by character without a scan between them.
                do {
                    const int len = Utf8Length(m_p, m_pEnd);
                    if (len == 0) {
                        s.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(m_p - run));
                        s.append(kReplacement, 3);
                        ++m_p;
                        run = m_p;
                    } else {
                        m_p += len;
                    }
                } while (m_p != m_pEnd && *m_p >= 0x80);
            }
            m_p = FindStringStop(m_p, m_pEnd);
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
        // The digits are summed as they are scanned, those after a "." too; the sum is the
        // value while there are at most 18 of them (it wraps harmlessly beyond, where the
        // careful loop or the full conversion below decides).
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
                quick = quick * 10 + static_cast<uint64_t>(*m_p - '0');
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
        if (hasDot && !hasExponent) {
            // At most 15 digits make an integer below 2^53, which a double holds exactly, as
            // it holds 10^k up to k = 22: one division of the two is the correctly rounded
            // value, the one the full conversion below gives.
            const std::size_t fraction = static_cast<std::size_t>(m_p - digitsEnd) - 1;
            if (static_cast<std::size_t>(digitsEnd - digits) + fraction <= 15) {
                const double d = static_cast<double>(quick) / kExactPowersOfTen[fraction];
                Put<double>(out, negative ? -d : d);
                return true;
            }
        }
        if (hasDot) {
            double d = 0.0;
            const auto res = std::from_chars(reinterpret_cast<const char*>(start), reinterpret_cast<const char*>(m_p), d);
            if (res.ec != std::errc() || res.ptr != reinterpret_cast<const char*>(m_p)) {
                KeepNumberText(out, start);  // beyond the double range
                return true;
            }
            Put<double>(out, d);
            return true;
        }
        if (hasExponent) {
            KeepNumberText(out, start);  // not a valid 64-bit integer text
            return true;
        }
        if (digitsEnd - digits <= 18) {
            Put<int64_t>(out, negative ? -static_cast<int64_t>(quick) : static_cast<int64_t>(quick));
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
        Put<int64_t>(out, negative ? static_cast<int64_t>(0 - mag) : static_cast<int64_t>(mag));
        return true;
    }

    /// The number from `start` to the reading position, kept as its text.
    void KeepNumberText(PlainValue& out, const unsigned char* start) const {
        Put<NumberText>(out, detail::PlainReaderAccess::MakeNumberText(
            std::string_view(reinterpret_cast<const char*>(start), static_cast<std::size_t>(m_p - start))));
    }

    const unsigned char* m_p;
    const unsigned char* m_pEnd;
    detail::DocumentArena* m_pArena = nullptr;  // counted once by the reader
    PlainMap::Allocator m_kMapAlloc;
    PlainList::Allocator m_kListAlloc;
    uint32_t m_lObjectHints[kPlaces] = {};
    uint32_t m_lArrayHints[kPlaces] = {};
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
