#pragma once
// Plain JSON values: the value graph the JSON reader produces, the wrappers of the
// object model refer to, and the server actions build their request maps from.
//
// Sections:
//   JsonError            - the error every checked JSON operation throws
//   NumberText           - a number without a "." that is not a 64-bit integer, as read
//   PlainValue           - null, bool, int32, int64, double, text, map, list or number text
//   detail::NameTable    - insertion-ordered name table with a hash index for big tables
//   PlainMap             - string-keyed map that keeps insertion order
//   PlainList            - list of plain values
//
// Containers are held through std::shared_ptr: copying a PlainValue that holds a map or a
// list shares the container, so every holder sees an edit made through any other. The
// containers of a read document live in its arena (json/DocumentArena.h); that changes
// nothing of how they are held, copied or edited.
// Do not make a container hold itself (directly or through others): the writer refuses
// nesting deeper than kMaxJsonDepth, but such a cycle is never freed.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "json/DocumentArena.h"

namespace TolvyJson {

/// Error raised by checked JSON operations: a missing member, a value that is not of the
/// wanted kind or range, an index out of range, a name added twice.
class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Deepest nesting of objects and arrays the reader accepts and the writer writes.
inline constexpr int kMaxJsonDepth = 512;

class PlainMap;
class PlainList;
using PlainMapPtr = std::shared_ptr<PlainMap>;
using PlainListPtr = std::shared_ptr<PlainList>;

namespace detail {
class PlainReaderAccess;
}  // namespace detail

/// A number the reader cannot hold as it holds the others, kept as the text it read: one
/// written without a "." that is not a valid 64-bit integer (beyond the 64-bit range, or
/// with an exponent such as 1e3), or one written with a "." beyond the double range. Its
/// decimal text is that text, so a read as an integer fails as any text that is not an
/// integer does, and a read as a float reads the text (1e3 reads as 1000, 1.0e999 fails).
/// Only the reader makes one, from a JSON number, so the writer writes it back unchanged.
class NumberText {
public:
    const std::string& Text() const { return m_strText; }

private:
    friend class detail::PlainReaderAccess;
    explicit NumberText(std::string text) : m_strText(std::move(text)) {}
    std::string m_strText;
};

/// Kind of a plain value, in the order of PlainValue::Storage's alternatives.
enum class PlainKind { Null, Bool, Int32, Int64, Double, String, Map, List, NumberText };

/// One plain JSON value. The reader gives Int64 for numbers written without a "." that
/// are valid 64-bit integers, Double for numbers with one inside the double range, and
/// NumberText for the other numbers; Int32 comes only from values built by hand.
///
/// Built implicitly from C++ values so that request maps read naturally:
/// `PlainMap m{{"characterSrl", 5}, {"nick", "x"}, {"items", PlainList{1, 2}}};`
/// Integers of at most 32 bits become Int32, wider ones Int64 (an unsigned value above
/// the int64 range is a JsonError); a float keeps its shortest decimal form ("0.1f" is
/// the double 0.1).
class PlainValue {
public:
    using Storage = std::variant<std::monostate, bool, int32_t, int64_t, double, std::string,
                                 PlainMapPtr, PlainListPtr, NumberText>;

    PlainValue() = default;
    PlainValue(std::nullptr_t) {}
    PlainValue(bool b) : m_kValue(b) {}
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    PlainValue(T i) : m_kValue(FromInteger(i)) {}
    PlainValue(double d) : m_kValue(d) {}
    PlainValue(float f);
    PlainValue(const char* str) : m_kValue(std::string(str)) {}
    PlainValue(std::string str) : m_kValue(std::move(str)) {}
    PlainValue(std::string_view str) : m_kValue(std::string(str)) {}
    PlainValue(PlainMapPtr map);
    PlainValue(PlainListPtr list);
    /// Moves the map into a new shared container.
    PlainValue(PlainMap map);
    /// Moves the list into a new shared container.
    PlainValue(PlainList list);

    PlainKind Kind() const { return static_cast<PlainKind>(m_kValue.index()); }
    bool IsNull() const { return Kind() == PlainKind::Null; }
    bool IsBool() const { return Kind() == PlainKind::Bool; }
    /// Int32 or Int64.
    bool IsInteger() const { return Kind() == PlainKind::Int32 || Kind() == PlainKind::Int64; }
    bool IsDouble() const { return Kind() == PlainKind::Double; }
    bool IsNumberText() const { return Kind() == PlainKind::NumberText; }
    /// Int32, Int64, Double or NumberText.
    bool IsNumber() const { return IsInteger() || IsDouble() || IsNumberText(); }
    bool IsString() const { return Kind() == PlainKind::String; }
    bool IsMap() const { return Kind() == PlainKind::Map; }
    bool IsList() const { return Kind() == PlainKind::List; }

    /// Typed access; each returns null when the value is not of that kind.
    const bool* GetBool() const { return std::get_if<bool>(&m_kValue); }
    const double* GetDouble() const { return std::get_if<double>(&m_kValue); }
    const std::string* GetString() const { return std::get_if<std::string>(&m_kValue); }
    const NumberText* GetNumberText() const { return std::get_if<NumberText>(&m_kValue); }
    /// The integer of an Int32 or Int64 value.
    std::optional<int64_t> GetInteger() const;
    /// The shared map of a Map value, else null.
    const PlainMapPtr& GetMap() const;
    /// The shared list of a List value, else null.
    const PlainListPtr& GetList() const;

    const Storage& Raw() const { return m_kValue; }
    Storage& Raw() { return m_kValue; }

private:
    template <std::integral T>
    static Storage FromInteger(T i) {
        if constexpr (std::is_signed_v<T> && sizeof(T) <= 4) {
            return Storage(std::in_place_type<int32_t>, static_cast<int32_t>(i));
        } else if constexpr (!std::is_signed_v<T> && sizeof(T) < 4) {
            return Storage(std::in_place_type<int32_t>, static_cast<int32_t>(i));
        } else if constexpr (std::is_signed_v<T> || sizeof(T) < 8) {
            return Storage(std::in_place_type<int64_t>, static_cast<int64_t>(i));
        } else {
            if (i > static_cast<T>(std::numeric_limits<int64_t>::max())) {
                throw JsonError("integer out of the 64-bit signed range");
            }
            return Storage(std::in_place_type<int64_t>, static_cast<int64_t>(i));
        }
    }

    Storage m_kValue;
};

namespace detail {

/// Insertion-ordered table of (name, value) entries. Lookup scans the entries while the
/// table is small and uses an open-addressing index of entry positions once it grows, so
/// both tiny reply objects and big ones look names up cheaply. The index is made at the
/// first lookup of a big table and kept up to date from then on.
template <typename V, typename Alloc = std::allocator<std::pair<std::string, V>>>
class NameTable {
public:
    using Entry = std::pair<std::string, V>;
    using Entries = std::vector<Entry, Alloc>;
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    NameTable() = default;
    explicit NameTable(const Alloc& alloc) : m_lEntries(alloc) {}

    std::size_t Size() const { return m_lEntries.size(); }
    bool Empty() const { return m_lEntries.empty(); }
    void Reserve(std::size_t n) { m_lEntries.reserve(n); }
    void Clear() {
        m_lEntries.clear();
        m_lSlots.clear();
    }

    /// Position of the entry named `key`, or npos. A big table builds its index here, on
    /// the first lookup, so a table that is only read through (a reply member list) never
    /// pays for one.
    std::size_t Find(std::string_view key) const {
        if (m_lEntries.size() <= kLinearLimit) {
            for (std::size_t i = 0; i < m_lEntries.size(); ++i) {
                if (m_lEntries[i].first == key) {
                    return i;
                }
            }
            return npos;
        }
        if (m_lSlots.empty()) {
            Rehash();
        }
        const std::size_t mask = m_lSlots.size() - 1;
        for (std::size_t s = Hash(key) & mask;; s = (s + 1) & mask) {
            const uint32_t slot = m_lSlots[s];
            if (slot == kEmpty) {
                return npos;
            }
            if (m_lEntries[slot].first == key) {
                return slot;
            }
        }
    }

    /// Appends an entry; the caller has made sure the name is not present.
    V& Append(std::string key, V value) {
        m_lEntries.emplace_back(std::move(key), std::move(value));
        if (!m_lSlots.empty()) {
            if (m_lEntries.size() * 2 > m_lSlots.size()) {
                Rehash();
            } else {
                Place(m_lEntries.size() - 1);
            }
        }
        return m_lEntries.back().second;
    }

    /// The entries themselves, for a reader that appends names it has checked. The index
    /// must not have been built yet (it is rebuilt from the entries on the next lookup).
    Entries& EntriesBeforeIndex() { return m_lEntries; }

    /// Removes the entry at `pos` (later entries move up one place).
    void EraseAt(std::size_t pos) {
        m_lEntries.erase(m_lEntries.begin() + static_cast<std::ptrdiff_t>(pos));
        m_lSlots.clear();  // rebuilt on the next lookup
    }

    Entry& At(std::size_t pos) { return m_lEntries[pos]; }
    const Entry& At(std::size_t pos) const { return m_lEntries[pos]; }
    auto begin() const { return m_lEntries.cbegin(); }
    auto end() const { return m_lEntries.cend(); }
    auto begin() { return m_lEntries.begin(); }
    auto end() { return m_lEntries.end(); }

private:
    static constexpr std::size_t kLinearLimit = 12;
    static constexpr uint32_t kEmpty = 0xFFFFFFFFu;

    static std::size_t Hash(std::string_view key) { return std::hash<std::string_view>{}(key); }

    void Place(std::size_t pos) const {
        const std::size_t mask = m_lSlots.size() - 1;
        std::size_t s = Hash(m_lEntries[pos].first) & mask;
        while (m_lSlots[s] != kEmpty) {
            s = (s + 1) & mask;
        }
        m_lSlots[s] = static_cast<uint32_t>(pos);
    }

    void Rehash() const {
        m_lSlots.clear();
        if (m_lEntries.size() <= kLinearLimit) {
            return;
        }
        std::size_t n = 32;
        while (n < m_lEntries.size() * 4) {
            n *= 2;
        }
        m_lSlots.assign(n, kEmpty);
        for (std::size_t i = 0; i < m_lEntries.size(); ++i) {
            Place(i);
        }
    }

    Entries m_lEntries;
    // Built on demand by a const lookup; it is a cache of the entries' positions.
    mutable std::vector<uint32_t> m_lSlots;
};

}  // namespace detail

/// String-keyed map of plain values that keeps its members in insertion order.
/// This is both the reader's object type and the request map the server actions fill.
class PlainMap {
public:
    using Entry = std::pair<std::string, PlainValue>;
    using Allocator = detail::DocumentAllocator<Entry>;

    PlainMap() = default;
    /// An empty map whose members are stored by `alloc` (the reader's document arena).
    explicit PlainMap(const Allocator& alloc) : m_kTable(alloc) {}
    /// Members in list order; a name given twice is a JsonError.
    PlainMap(std::initializer_list<Entry> entries);

    /// Appends a member; a name already present is a JsonError and leaves the map unchanged.
    PlainMap& Add(std::string key, PlainValue value);
    /// Replaces the value of a present member in its place, or appends a new member.
    PlainMap& Set(std::string key, PlainValue value);
    /// The value of member `key`, appending a null member when there is none.
    PlainValue& Slot(std::string key);
    /// Removes a member; false when there was none of that name.
    bool Remove(std::string_view key);

    const PlainValue* Find(std::string_view key) const;
    PlainValue* Find(std::string_view key);
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }

    std::size_t Size() const { return m_kTable.Size(); }
    bool Empty() const { return m_kTable.Empty(); }
    void Clear() { m_kTable.Clear(); }
    void Reserve(std::size_t n) { m_kTable.Reserve(n); }

    /// Members in insertion order, as (name, value) pairs.
    auto begin() const { return m_kTable.begin(); }
    auto end() const { return m_kTable.end(); }

private:
    friend class detail::PlainReaderAccess;  // the reader appends members it has checked

    detail::NameTable<PlainValue, Allocator> m_kTable;
};

/// List of plain values in order.
class PlainList {
public:
    using Allocator = detail::DocumentAllocator<PlainValue>;

    PlainList() = default;
    /// An empty list whose items are stored by `alloc` (the reader's document arena).
    explicit PlainList(const Allocator& alloc) : m_lItems(alloc) {}
    PlainList(std::initializer_list<PlainValue> items) : m_lItems(items) {}

    /// Appends a value. Defined out of line: inlined into callers, GCC 12 at -O2 reports
    /// a false "may be used uninitialized" on the moved variant.
    PlainList& Add(PlainValue value);
    /// Inserts before position `index` (0..Size()); out of range is a JsonError.
    void Insert(std::size_t index, PlainValue value);
    /// Removes element `index`; out of range is a JsonError.
    void RemoveAt(std::size_t index);
    /// Element `index`; out of range is a JsonError.
    const PlainValue& At(std::size_t index) const;
    PlainValue& At(std::size_t index);
    const PlainValue& operator[](std::size_t index) const { return m_lItems[index]; }
    PlainValue& operator[](std::size_t index) { return m_lItems[index]; }

    std::size_t Size() const { return m_lItems.size(); }
    bool Empty() const { return m_lItems.empty(); }
    void Clear() { m_lItems.clear(); }
    void Reserve(std::size_t n) { m_lItems.reserve(n); }

    auto begin() const { return m_lItems.cbegin(); }
    auto end() const { return m_lItems.cend(); }
    auto begin() { return m_lItems.begin(); }
    auto end() { return m_lItems.end(); }

private:
    friend class detail::PlainReaderAccess;  // the reader fills a new list in place

    std::vector<PlainValue, Allocator> m_lItems;
};

inline PlainValue::PlainValue(PlainMapPtr map)
    : m_kValue(map ? Storage(std::in_place_type<PlainMapPtr>, std::move(map)) : Storage()) {}
inline PlainValue::PlainValue(PlainListPtr list)
    : m_kValue(list ? Storage(std::in_place_type<PlainListPtr>, std::move(list)) : Storage()) {}
inline PlainValue::PlainValue(PlainMap map) : m_kValue(std::make_shared<PlainMap>(std::move(map))) {}
inline PlainValue::PlainValue(PlainList list) : m_kValue(std::make_shared<PlainList>(std::move(list))) {}

}  // namespace TolvyJson
