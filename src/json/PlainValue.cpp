/*
 * Holds the out-of-line parts of the JSON value graph: typed access to a value, and checked
 * editing of maps and lists. Map operations first look the name up in the name table and then act
 * on the position found, which keeps names unique and members in insertion order. Index-checked
 * list operations test the index before touching the items, so a bad one throws JsonError and
 * changes nothing.
 */
#include "json/PlainValue.h"

#include <charconv>
#include <string>

namespace TolvyJson {

// Goes through text because widening the float directly would keep its binary rounding error.
PlainValue::PlainValue(float f) {
    // Keep the float's shortest decimal form, so 0.1f travels as 0.1 and not as
    // 0.100000001490116...
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof(buf), f);
    // Starts as the plain widened value, which remains if from_chars cannot convert the text,
    // since it leaves its output alone on failure.
    double d = static_cast<double>(f);
    std::from_chars(buf, res.ptr, d);
    m_kValue = d;
}

std::optional<int64_t> PlainValue::GetInteger() const {
    if (const auto* i32 = std::get_if<int32_t>(&m_kValue)) {
        return *i32;
    }
    if (const auto* i64 = std::get_if<int64_t>(&m_kValue)) {
        return *i64;
    }
    return std::nullopt;
}

const PlainMapPtr& PlainValue::GetMap() const {
    // A null pointer that outlives the call, so a reference can be returned even when the value is
    // of another kind.
    static const PlainMapPtr kNone;
    const auto* p = std::get_if<PlainMapPtr>(&m_kValue);
    return p ? *p : kNone;
}

const PlainListPtr& PlainValue::GetList() const {
    static const PlainListPtr kNone;
    const auto* p = std::get_if<PlainListPtr>(&m_kValue);
    return p ? *p : kNone;
}

PlainMap::PlainMap(std::initializer_list<Entry> entries) {
    // Room for all entries is made once. Each then goes through Add, so a repeated name throws and
    // no map is constructed.
    m_kTable.Reserve(entries.size());
    for (const Entry& e : entries) {
        Add(e.first, e.second);
    }
}

PlainMap& PlainMap::Add(std::string key, PlainValue value) {
    // NameTable::Append does not look for duplicates itself, so this test is what keeps names
    // unique.
    if (m_kTable.Find(key) != decltype(m_kTable)::npos) {
        throw JsonError("a member named \"" + key + "\" is already present");
    }
    m_kTable.Append(std::move(key), std::move(value));
    return *this;
}

PlainMap& PlainMap::Set(std::string key, PlainValue value) {
    const std::size_t pos = m_kTable.Find(key);
    if (pos != decltype(m_kTable)::npos) {
        // Only the value changes; the entry keeps its position and the index stays valid.
        m_kTable.At(pos).second = std::move(value);
    } else {
        m_kTable.Append(std::move(key), std::move(value));
    }
    return *this;
}

PlainValue& PlainMap::Slot(std::string key) {
    const std::size_t pos = m_kTable.Find(key);
    if (pos != decltype(m_kTable)::npos) {
        return m_kTable.At(pos).second;
    }
    // The returned reference points into the table's storage, so a later append or removal can
    // invalidate it.
    return m_kTable.Append(std::move(key), PlainValue());
}

bool PlainMap::Remove(std::string_view key) {
    const std::size_t pos = m_kTable.Find(key);
    if (pos == decltype(m_kTable)::npos) {
        return false;
    }
    m_kTable.EraseAt(pos);
    return true;
}

const PlainValue* PlainMap::Find(std::string_view key) const {
    const std::size_t pos = m_kTable.Find(key);
    // The pointer refers to the stored value, not a copy, and adding or removing members can
    // invalidate it.
    return pos == decltype(m_kTable)::npos ? nullptr : &m_kTable.At(pos).second;
}

PlainValue* PlainMap::Find(std::string_view key) {
    const std::size_t pos = m_kTable.Find(key);
    return pos == decltype(m_kTable)::npos ? nullptr : &m_kTable.At(pos).second;
}

PlainList& PlainList::Add(PlainValue value) {
    m_lItems.push_back(std::move(value));
    return *this;
}

void PlainList::Insert(std::size_t index, PlainValue value) {
    // An index equal to the size is allowed and appends; RemoveAt and At refuse it, as no element
    // is there.
    if (index > m_lItems.size()) {
        throw JsonError("list index " + std::to_string(index) + " out of range");
    }
    m_lItems.insert(m_lItems.begin() + static_cast<std::ptrdiff_t>(index), std::move(value));
}

void PlainList::RemoveAt(std::size_t index) {
    if (index >= m_lItems.size()) {
        throw JsonError("list index " + std::to_string(index) + " out of range");
    }
    m_lItems.erase(m_lItems.begin() + static_cast<std::ptrdiff_t>(index));
}

const PlainValue& PlainList::At(std::size_t index) const {
    if (index >= m_lItems.size()) {
        throw JsonError("list index " + std::to_string(index) + " out of range");
    }
    return m_lItems[index];
}

PlainValue& PlainList::At(std::size_t index) {
    if (index >= m_lItems.size()) {
        throw JsonError("list index " + std::to_string(index) + " out of range");
    }
    return m_lItems[index];
}

}  // namespace TolvyJson
