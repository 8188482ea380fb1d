#include "json/JsonObject.h"

#include <algorithm>
#include <string>

#include "json/JsonText.h"

namespace TolvyJson {

// ---------------------------------------------------------------- JsonObject

std::string JsonObject::ToString() const { return WritePlainJson(m_pObj); }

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
    if (!pObj) {
        return;
    }
    m_pObj.Raw().emplace<PlainListPtr>(pObj);
    m_kObjList.reserve(pObj->Size());
    for (const PlainValue& element : *pObj) {
        m_kObjList.push_back(JsonUtility::GetTypeValue(element));
    }
}

JsonCollection::JsonCollection(std::string name, PlainMapPtr pObj) : JsonObject(std::move(name), PlainValue()) {
    if (!pObj) {
        return;
    }
    m_pObj.Raw().emplace<PlainMapPtr>(pObj);
    m_kObjList.reserve(pObj->Size());
    for (const auto& [key, value] : *pObj) {
        m_kObjList.push_back(JsonUtility::GetTypeValue(key, value));
    }
}

std::size_t JsonCollection::CheckedIndex(int index, std::size_t size) const {
    if (index < 0 || static_cast<std::size_t>(index) >= size) {
        throw JsonError("index " + std::to_string(index) + " out of range for \"" + m_strName + "\" of " +
                        std::to_string(size) + " entries");
    }
    return static_cast<std::size_t>(index);
}

JsonObjectPtr JsonCollection::Item(int index) const { return m_kObjList[CheckedIndex(index, m_kObjList.size())]; }

void JsonCollection::Item(int index, JsonObjectPtr item) {
    m_kObjList[CheckedIndex(index, m_kObjList.size())] = std::move(item);
}

void JsonCollection::Insert(int index, JsonObjectPtr item) {
    const std::size_t pos = CheckedIndex(index, m_kObjList.size() + 1);
    m_kObjList.insert(m_kObjList.begin() + static_cast<std::ptrdiff_t>(pos), std::move(item));
}

void JsonCollection::RemoveAt(int index) {
    const std::size_t pos = CheckedIndex(index, m_kObjList.size());
    m_kObjList.erase(m_kObjList.begin() + static_cast<std::ptrdiff_t>(pos));
}

bool JsonCollection::Remove(const JsonObjectPtr& item) {
    const int index = IndexOf(item);
    if (index < 0) {
        return false;
    }
    m_kObjList.erase(m_kObjList.begin() + index);
    return true;
}

int JsonCollection::IndexOf(const JsonObjectPtr& item) const {
    const auto it = std::find(m_kObjList.begin(), m_kObjList.end(), item);
    return it == m_kObjList.end() ? -1 : static_cast<int>(it - m_kObjList.begin());
}

void JsonCollection::CopyTo(std::span<JsonObjectPtr> array, int arrayIndex) const {
    if (arrayIndex < 0 || static_cast<std::size_t>(arrayIndex) > array.size() ||
        array.size() - static_cast<std::size_t>(arrayIndex) < m_kObjList.size()) {
        throw JsonError("CopyTo: " + std::to_string(m_kObjList.size()) + " entries do not fit from position " +
                        std::to_string(arrayIndex));
    }
    std::copy(m_kObjList.begin(), m_kObjList.end(), array.begin() + arrayIndex);
}

// ---------------------------------------------------------------- JsonObjectCollection

JsonObjectCollection::JsonObjectCollection() : JsonCollection("", std::make_shared<PlainMap>()) {}

JsonObjectCollection::JsonObjectCollection(std::string name, PlainMapPtr pObj)
    : JsonCollection(std::move(name), pObj ? pObj : throw JsonError("JsonObjectCollection without a map")) {
    // The name index shares the member wrappers of the list (one wrapper per member).
    m_kObjDic.Reserve(m_kObjList.size());
    std::size_t i = 0;
    for (const auto& entry : *pObj) {
        m_kObjDic.Append(entry.first, m_kObjList[i++]);
    }
}

JsonObjectPtr JsonObjectCollection::Item(std::string_view strKey) const {
    const std::size_t pos = m_kObjDic.Find(strKey);
    return pos == detail::NameTable<JsonObjectPtr>::npos ? nullptr : m_kObjDic.At(pos).second;
}

void JsonObjectCollection::Add(JsonObjectPtr pObj) {
    m_kObjList.push_back(pObj);
    if (!pObj) {
        throw JsonError("null member added to \"" + m_strName + "\"");
    }
    const std::string& name = pObj->GetName();
    m_pObj.GetMap()->Add(name, pObj->GetValue());
    if (m_kObjDic.Find(name) != detail::NameTable<JsonObjectPtr>::npos) {
        throw JsonError("a member named \"" + name + "\" is already indexed");
    }
    m_kObjDic.Append(name, std::move(pObj));
}

// ---------------------------------------------------------------- JsonArrayCollection

JsonArrayCollection::JsonArrayCollection() : JsonCollection("", std::make_shared<PlainList>()) {}

JsonArrayCollection::JsonArrayCollection(std::string name, PlainListPtr pObj)
    : JsonCollection(std::move(name), pObj ? pObj : throw JsonError("JsonArrayCollection without a list")) {}

void JsonArrayCollection::Add(JsonObjectPtr item) {
    PlainValue value = item ? item->GetValue() : PlainValue();
    m_kObjList.push_back(std::move(item));
    m_pObj.GetList()->Add(std::move(value));
}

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
