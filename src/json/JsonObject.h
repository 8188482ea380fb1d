#pragma once
// The JSON object model: wrappers over plain values through which the game reads the
// texts it receives and builds the nested objects and arrays it sends or keeps.
//
// Sections:
//   JsonObject              - one named plain value
//   JsonCollection          - the members or elements of a container, as wrappers
//   JsonObjectCollection    - a JSON object (plain map + member list + name index)
//   JsonArrayCollection     - a JSON array (plain list + element list)
//   value builders          - JsonStringValue, JsonNumericValue, JsonBooleanValue
//   JsonUtility, JsonTextParser - wrapping a plain value graph; reading a text
//   casts                   - AsObject/AsArray (null when not that kind), Require* (throw)
//
// Wrappers never copy containers: a collection wrapper refers to its plain map or list,
// and the concrete Add/RemoveAt of JsonObjectCollection and JsonArrayCollection edit
// that container too, so ToString() of any wrapper of the document (the root included)
// writes the edit. The list operations of JsonCollection are deliberately not virtual:
// the concrete Add/RemoveAt hide them, and a call made through a JsonCollection
// reference reaches the base operation, which changes the member list (m_kObjList) only.
//
// Wrappers are always held by std::shared_ptr (create them with std::make_shared).
//
// A collection made over a plain container wraps its members when it is first looked
// into (any member access, count, enumeration or edit), one level at a time: a text is
// read as fast as its plain values, and only the parts a caller visits get wrappers. From
// then on the same wrappers are handed out, so identity and edits work as above.

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "json/PlainValue.h"

namespace TolvyJson {

class JsonObject;
class JsonCollection;
class JsonObjectCollection;
class JsonArrayCollection;
using JsonObjectPtr = std::shared_ptr<JsonObject>;
using JsonCollectionPtr = std::shared_ptr<JsonCollection>;
using JsonObjectCollectionPtr = std::shared_ptr<JsonObjectCollection>;
using JsonArrayCollectionPtr = std::shared_ptr<JsonArrayCollection>;

/// One named value. The name is the member name inside the parent object; "" for the
/// root, for array elements and for a default-built object.
class JsonObject : public std::enable_shared_from_this<JsonObject> {
public:
    JsonObject() = default;
    JsonObject(std::string name, PlainValue pObj) : m_strName(std::move(name)), m_pObj(std::move(pObj)) {}
    virtual ~JsonObject() = default;
    JsonObject(const JsonObject&) = delete;
    JsonObject& operator=(const JsonObject&) = delete;

    /// The plain value; for a collection its shared plain map or list.
    const PlainValue& GetValue() const { return m_pObj; }
    const std::string& GetName() const { return m_strName; }
    const std::string& Name() const { return m_strName; }
    /// Names a hand-built value before it is added to an object.
    void Name(std::string name) { m_strName = std::move(name); }

    /// The compact JSON text of the value (a text comes out quoted, a collection as its
    /// whole subtree). A JsonError when nesting exceeds kMaxJsonDepth.
    virtual std::string ToString() const;

    /// This wrapper as an object / array collection, or null when it is not one.
    JsonObjectCollectionPtr AsObject();
    JsonArrayCollectionPtr AsArray();
    /// The same, but a JsonError when it is not one.
    JsonObjectCollectionPtr RequireObject();
    JsonArrayCollectionPtr RequireArray();

protected:
    std::string m_strName;
    PlainValue m_pObj;
};

/// The members of an object or the elements of an array, as wrappers in document order.
/// An indexable list of JsonObject; an index out of range is a JsonError. Entries can be
/// null (a null array element). Containment and search are by identity.
class JsonCollection : public JsonObject {
public:
    using iterator = std::vector<JsonObjectPtr>::const_iterator;

    /// Name "", empty member list, no plain value.
    JsonCollection() = default;
    /// Wraps each element of the list, unnamed (a null element gives a null entry).
    JsonCollection(std::string name, PlainListPtr pObj);
    /// Wraps each member of the map, named, in map order.
    JsonCollection(std::string name, PlainMapPtr pObj);
    ~JsonCollection() override = default;

    JsonObjectPtr Item(int index) const;
    void Item(int index, JsonObjectPtr item);
    int Count() const { return static_cast<int>(Members().size()); }
    bool IsReadOnly() const { return false; }
    void Add(JsonObjectPtr item) { EditMembers().push_back(std::move(item)); }
    /// Inserts before `index` (0..Count()).
    void Insert(int index, JsonObjectPtr item);
    void RemoveAt(int index);
    /// Removes the first entry that is `item`; false when none is.
    bool Remove(const JsonObjectPtr& item);
    bool Contains(const JsonObjectPtr& item) const { return IndexOf(item) >= 0; }
    /// Position of the first entry that is `item`, or -1.
    int IndexOf(const JsonObjectPtr& item) const;
    void Clear() { EditMembers().clear(); }
    /// Copies the entries into `array` from position `arrayIndex`; a JsonError when
    /// they do not fit.
    void CopyTo(std::span<JsonObjectPtr> array, int arrayIndex) const;

    /// Enumeration of the entries in order (for an object: its members with their names).
    iterator begin() const { return Members().cbegin(); }
    iterator end() const { return Members().cend(); }

protected:
    std::size_t CheckedIndex(int index, std::size_t size) const;

    /// The member wrappers, made from the plain container on first use.
    const std::vector<JsonObjectPtr>& Members() const {
        if (!m_isWrapped) {
            Wrap();
        }
        return m_kObjList;
    }
    std::vector<JsonObjectPtr>& EditMembers() {
        if (!m_isWrapped) {
            Wrap();
        }
        return m_kObjList;
    }
    /// Wraps each element of the plain list (unnamed) or member of the plain map (named),
    /// in order: the first m_iWrapSize of them.
    virtual void Wrap() const;

    // The wrappers are a cache of the plain container until the first edit, so a const
    // access may make them.
    mutable std::vector<JsonObjectPtr> m_kObjList;
    mutable bool m_isWrapped = true;
    // The members the container had when this wrapper was made: they are the ones it wraps,
    // as if it had wrapped them then (a member added through another wrapper of the same
    // container is not one of this wrapper's).
    std::size_t m_iWrapSize = 0;
};

/// A JSON object. Item(key) is how every parser tests for a member: null when absent.
class JsonObjectCollection : public JsonCollection {
public:
    /// Name "", no members, a new empty plain map.
    JsonObjectCollection();
    /// Wraps the members of `pObj` (shared, not copied); a null map is a JsonError.
    JsonObjectCollection(std::string name, PlainMapPtr pObj);

    using JsonCollection::Item;
    /// The member named `strKey`, or null when there is none.
    JsonObjectPtr Item(std::string_view strKey) const;

    /// Appends `pObj` to the member list, then (name, plain value) to the plain map, then
    /// to the name index. A name already present is a JsonError raised by the second step,
    /// when the member list already holds the new member; so is a null `pObj`.
    void Add(JsonObjectPtr pObj);

    /// The shared plain map.
    const PlainMapPtr& Map() const { return m_pObj.GetMap(); }

private:
    void Wrap() const override;

    mutable detail::NameTable<JsonObjectPtr> m_kObjDic;
};

/// A JSON array.
class JsonArrayCollection : public JsonCollection {
public:
    /// No elements, a new empty plain list.
    JsonArrayCollection();
    /// Wraps the elements of `pObj` (shared, not copied); a null list is a JsonError.
    JsonArrayCollection(std::string name, PlainListPtr pObj);

    using JsonCollection::Item;
    /// Entry `iIndex` (null for a null element).
    JsonObjectPtr Item(int iIndex) const { return JsonCollection::Item(iIndex); }

    /// Appends `item` to the element list and its plain value to the plain list
    /// (a null `item` appends a null element to both).
    void Add(JsonObjectPtr item);
    /// Removes entry `index` from the element list, then element `index` of the plain list.
    void RemoveAt(int index);

    /// The shared plain list.
    const PlainListPtr& List() const { return m_pObj.GetList(); }
};

/// A named text value built by hand.
class JsonStringValue : public JsonObject {
public:
    JsonStringValue(std::string name, std::string value) : JsonObject(std::move(name), PlainValue(std::move(value))) {}
};

/// A 32-bit integer value built by hand, named or unnamed.
class JsonNumericValue : public JsonObject {
public:
    explicit JsonNumericValue(int32_t value) : JsonObject("", PlainValue(value)) {}
    JsonNumericValue(std::string name, int32_t value) : JsonObject(std::move(name), PlainValue(value)) {}
};

/// A named boolean value built by hand.
class JsonBooleanValue : public JsonObject {
public:
    JsonBooleanValue(std::string name, bool value) : JsonObject(std::move(name), PlainValue(value)) {}
};

/// The wrapping rule from plain values to wrappers.
class JsonUtility {
public:
    /// GetTypeValue("", pObj).
    static JsonObjectPtr GetTypeValue(const PlainValue& pObj);
    /// A map gives a JsonObjectCollection, a list a JsonArrayCollection, null with the
    /// name "" gives null, anything else (null with a name included) a plain JsonObject.
    static JsonObjectPtr GetTypeValue(std::string name, const PlainValue& pObj);
};

/// Reads a JSON text into the object model.
class JsonTextParser {
public:
    /// The wrapped document, or null for an empty or unreadable text (and for the text
    /// "null"). Callers cast the result with AsObject/AsArray.
    static JsonObjectPtr Parse(std::string_view strJson);
};

/// Null-safe casts: null when `p` is null or not of that kind.
JsonObjectCollectionPtr AsObject(const JsonObjectPtr& p);
JsonArrayCollectionPtr AsArray(const JsonObjectPtr& p);
/// Checked casts: a JsonError naming `what` when `p` is null or not of that kind.
JsonObjectCollectionPtr RequireObject(const JsonObjectPtr& p, std::string_view what = "value");
JsonArrayCollectionPtr RequireArray(const JsonObjectPtr& p, std::string_view what = "value");

}  // namespace TolvyJson
