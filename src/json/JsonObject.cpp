/*
 * Wraps plain JSON values in a tree of named, shared objects. Parsed text goes through
 * GetTypeValue, which picks the wrapper by the value's kind. A collection shares its plain
 * container through m_pObj and leaves the member wrappers to Wrap, so a large reply costs little
 * until its members are read. Add writes to the wrappers and to the plain container alike, which
 * is why ToString, working from m_pObj alone, shows added members. The As casts answer a wrong
 * type with null, the Require ones with a JsonError.
 */
#include "json/JsonObject.h"

#include <algorithm>
#include <string>

#include "json/JsonText.h"

namespace TolvyJson {

// ---------------------------------------------------------------- JsonObject

std::string JsonObject::ToString() const { return WritePlainJson(m_pObj); }

// shared_from_this needs the object to be owned by a shared_ptr already; on one that is not, it
// throws std::bad_weak_ptr.
JsonObjectCollectionPtr JsonObject::AsObject() {
    return std::dynamic_pointer_cast<JsonObjectCollection>(shared_from_this());
}

JsonArrayCollectionPtr JsonObject::AsArray() {
    return std::dynamic_pointer_cast<JsonArrayCollection>(shared_from_this());
}

JsonObjectCollectionPtr JsonObject::RequireObject() {
    auto p = AsObject();
    if (!p) {
        throw JsonError("\"" + m_strName + "\" is not a JSON object");
    }
    return p;
}

JsonArrayCollectionPtr JsonObject::RequireArray() {
    auto p = AsArray();
    if (!p) {
        throw JsonError("\"" + m_strName + "\" is not a JSON array");
    }
    return p;
}

// ---------------------------------------------------------------- JsonCollection

// The plain container is placed into m_pObj directly (not through a PlainValue temporary),
// which also keeps GCC 12 from a false uninitialised-use warning on the variant move.
JsonCollection::JsonCollection(std::string name, PlainListPtr pObj) : JsonObject(std::move(name), PlainValue()) {
    // A null container leaves the plain null value in place and no wrapping pending.
    if (!pObj) {
        return;
    }
    // The size must be read before the pointer is moved away on the next line. It records how many
    // entries the container had when it was wrapped.
    m_iWrapSize = pObj->Size();
    m_pObj.Raw().emplace<PlainListPtr>(std::move(pObj));
    m_isWrapped = false;
}

JsonCollection::JsonCollection(std::string name, PlainMapPtr pObj) : JsonObject(std::move(name), PlainValue()) {
    if (!pObj) {
        return;
    }
    m_iWrapSize = pObj->Size();
    m_pObj.Raw().emplace<PlainMapPtr>(std::move(pObj));
    m_isWrapped = false;
}

// Builds the member wrappers from the plain container. The count is the smaller of the size at
// construction and the size now: a list wrapped with 3 entries that has since grown to 5 through
// another holder yields 3 wrappers, one that has shrunk to 2 yields 2.
void JsonCollection::Wrap() const {
    m_isWrapped = true;
    if (const PlainListPtr& list = m_pObj.GetList()) {
        const std::size_t n = std::min(m_iWrapSize, list->Size());
        m_kObjList.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            // List entries get no name, so a JSON null in a list becomes a null pointer here.
            m_kObjList.push_back(JsonUtility::GetTypeValue((*list)[i]));
        }
    } else if (const PlainMapPtr& map = m_pObj.GetMap()) {
        const std::size_t n = std::min(m_iWrapSize, map->Size());
        m_kObjList.reserve(n);
        for (const auto& [key, value] : *map) {
            if (m_kObjList.size() == n) break;
            m_kObjList.push_back(JsonUtility::GetTypeValue(key, value));
        }
    }
}

// Turns an int index into a checked position below `size`. Callers choose the limit: with 3
// members Item accepts 0 to 2, while Insert passes 4 and so also accepts 3, which appends.
std::size_t JsonCollection::CheckedIndex(int index, std::size_t size) const {
    if (index < 0 || static_cast<std::size_t>(index) >= size) {
        throw JsonError("index " + std::to_string(index) + " out of range for \"" + m_strName + "\" of " +
                        std::to_string(size) + " entries");
    }
    return static_cast<std::size_t>(index);
}

JsonObjectPtr JsonCollection::Item(int index) const {
    const std::vector<JsonObjectPtr>& members = Members();
    return members[CheckedIndex(index, members.size())];
}

void JsonCollection::Item(int index, JsonObjectPtr item) {
    std::vector<JsonObjectPtr>& members = EditMembers();
    members[CheckedIndex(index, members.size())] = std::move(item);
}

void JsonCollection::Insert(int index, JsonObjectPtr item) {
    std::vector<JsonObjectPtr>& members = EditMembers();
    const std::size_t pos = CheckedIndex(index, members.size() + 1);
    members.insert(members.begin() + static_cast<std::ptrdiff_t>(pos), std::move(item));
}

void JsonCollection::RemoveAt(int index) {
    std::vector<JsonObjectPtr>& members = EditMembers();
    const std::size_t pos = CheckedIndex(index, members.size());
    members.erase(members.begin() + static_cast<std::ptrdiff_t>(pos));
}

// Takes out the first match only; an item that is not a member gives false and changes nothing.
bool JsonCollection::Remove(const JsonObjectPtr& item) {
    const int index = IndexOf(item);
    if (index < 0) {
        return false;
    }
    std::vector<JsonObjectPtr>& members = EditMembers();
    members.erase(members.begin() + index);
    return true;
}

int JsonCollection::IndexOf(const JsonObjectPtr& item) const {
    const std::vector<JsonObjectPtr>& members = Members();
    // Compares pointers, not contents: a different wrapper of an equal value is not found, and a
    // null item finds the first null member.
    const auto it = std::find(members.begin(), members.end(), item);
    return it == members.end() ? -1 : static_cast<int>(it - members.begin());
}

void JsonCollection::CopyTo(std::span<JsonObjectPtr> array, int arrayIndex) const {
    const std::vector<JsonObjectPtr>& members = Members();
    // The start is checked against the array's size first, so the subtraction after it cannot wrap
    // around. With 5 slots, start 3 and 3 members, only 2 slots remain and it throws before
    // anything is copied.
    if (arrayIndex < 0 || static_cast<std::size_t>(arrayIndex) > array.size() ||
        array.size() - static_cast<std::size_t>(arrayIndex) < members.size()) {
        throw JsonError("CopyTo: " + std::to_string(members.size()) + " entries do not fit from position " +
                        std::to_string(arrayIndex));
    }
    std::copy(members.begin(), members.end(), array.begin() + arrayIndex);
}

// ---------------------------------------------------------------- JsonObjectCollection

JsonObjectCollection::JsonObjectCollection() : JsonCollection("", std::make_shared<PlainMap>()) {}

// The base constructor would accept a null map, so it is refused here, while the argument is still
// being formed. The methods below can then use the map without a check.
JsonObjectCollection::JsonObjectCollection(std::string name, PlainMapPtr pObj)
    : JsonCollection(std::move(name), pObj ? pObj : throw JsonError("JsonObjectCollection without a map")) {}

void JsonObjectCollection::Wrap() const {
    // The base goes first because the loop below pairs its wrappers with the map's keys. Both
    // passes walk the same map in the same order, so the i-th wrapper belongs to the i-th entry.
    JsonCollection::Wrap();
    // The name index shares the member wrappers of the list (one wrapper per member).
    const PlainMapPtr& map = Map();
    m_kObjDic.Reserve(m_kObjList.size());
    std::size_t i = 0;
    for (const auto& entry : *map) {
        // The map may hold more entries than were wrapped; the extra ones stay out of the index
        // too.
        if (i == m_kObjList.size()) break;
        m_kObjDic.Append(entry.first, m_kObjList[i++]);
    }
}

JsonObjectPtr JsonObjectCollection::Item(std::string_view strKey) const {
    // Called for its effect: the name index is filled by Wrap, so the members must be there before
    // the search.
    Members();
    const std::size_t pos = m_kObjDic.Find(strKey);
    return pos == detail::NameTable<JsonObjectPtr>::npos ? nullptr : m_kObjDic.At(pos).second;
}

// A member goes to three places: the wrapper list, the plain map and the name index. List and
// index share one wrapper.
void JsonObjectCollection::Add(JsonObjectPtr pObj) {
    EditMembers().push_back(pObj);
    if (!pObj) {
        throw JsonError("null member added to \"" + m_strName + "\"");
    }
    const std::string& name = pObj->GetName();
    m_pObj.GetMap()->Add(name, pObj->GetValue());
    if (m_kObjDic.Find(name) != detail::NameTable<JsonObjectPtr>::npos) {
        throw JsonError("a member named \"" + name + "\" is already indexed");
    }
    // `name` refers into the member itself and stays valid through the move, since the list
    // already holds a second pointer to it.
    m_kObjDic.Append(name, std::move(pObj));
}

// ---------------------------------------------------------------- JsonArrayCollection

JsonArrayCollection::JsonArrayCollection() : JsonCollection("", std::make_shared<PlainList>()) {}

JsonArrayCollection::JsonArrayCollection(std::string name, PlainListPtr pObj)
    : JsonCollection(std::move(name), pObj ? pObj : throw JsonError("JsonArrayCollection without a list")) {}

void JsonArrayCollection::Add(JsonObjectPtr item) {
    // The value is read before `item` is moved from. A null item is stored as a plain null, so
    // both lists grow by one.
    PlainValue value = item ? item->GetValue() : PlainValue();
    EditMembers().push_back(std::move(item));
    m_pObj.GetList()->Add(std::move(value));
}

// Removes the same position from the wrappers and from the plain list, keeping the two aligned.
void JsonArrayCollection::RemoveAt(int index) {
    JsonCollection::RemoveAt(index);
    PlainList& list = *m_pObj.GetList();
    list.RemoveAt(CheckedIndex(index, list.Size()));
}

// ---------------------------------------------------------------- JsonUtility, JsonTextParser

JsonObjectPtr JsonUtility::GetTypeValue(const PlainValue& pObj) { return GetTypeValue(std::string(), pObj); }

JsonObjectPtr JsonUtility::GetTypeValue(std::string name, const PlainValue& pObj) {
    switch (pObj.Kind()) {
    case PlainKind::Map:
        // A map or list value whose pointer is null has nothing to wrap and ends as an ordinary
        // JsonObject.
        if (pObj.GetMap()) {
            return std::make_shared<JsonObjectCollection>(std::move(name), pObj.GetMap());
        }
        break;
    case PlainKind::List:
        if (pObj.GetList()) {
            return std::make_shared<JsonArrayCollection>(std::move(name), pObj.GetList());
        }
        break;
    case PlainKind::Null:
        // Only a nameless null becomes a null pointer. In {"a":null} the member keeps a wrapper
        // named "a", so a lookup can tell it from an absent one.
        if (name.empty()) {
            return nullptr;
        }
        break;
    default:
        break;
    }
    return std::make_shared<JsonObject>(std::move(name), pObj);
}

JsonObjectPtr JsonTextParser::Parse(std::string_view strJson) {
    std::optional<PlainValue> value = ReadPlainJson(strJson);
    // Null stands for unreadable text, but the valid text "null" gives null as well, through
    // GetTypeValue.
    if (!value) {
        return nullptr;
    }
    return JsonUtility::GetTypeValue(*value);
}

// ---------------------------------------------------------------- casts

JsonObjectCollectionPtr AsObject(const JsonObjectPtr& p) { return std::dynamic_pointer_cast<JsonObjectCollection>(p); }

JsonArrayCollectionPtr AsArray(const JsonObjectPtr& p) { return std::dynamic_pointer_cast<JsonArrayCollection>(p); }

JsonObjectCollectionPtr RequireObject(const JsonObjectPtr& p, std::string_view what) {
    auto obj = AsObject(p);
    if (!obj) {
        // A null pointer fails the cast too, so `p` is tested again to tell a missing value from
        // one of the wrong type.
        throw JsonError(std::string(what) + (p ? " is not a JSON object" : " is missing"));
    }
    return obj;
}

JsonArrayCollectionPtr RequireArray(const JsonObjectPtr& p, std::string_view what) {
    auto arr = AsArray(p);
    if (!arr) {
        throw JsonError(std::string(what) + (p ? " is not a JSON array" : " is missing"));
    }
    return arr;
}

}  // namespace TolvyJson
