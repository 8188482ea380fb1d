// The object model: wrapping of parsed documents, the concrete and base list operations,
// editing through member wrappers, and the value builders.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "json/JsonObject.h"
#include "json/JsonRead.h"
#include "json/JsonText.h"

namespace TolvyJson {
namespace {

// Takes JSON text through the object model and back: a document is parsed into wrappers, looked up
// by name and position, edited, and compared with what ToString writes. Three stores are told
// apart throughout: the member list behind Count and Item by position, the name index behind Item
// by name, and the plain value that ToString writes. Add on the concrete collections reaches the
// plain value, while the same call through JsonCollection changes the member list alone.
// ParseObject records a failure but still returns null, so its callers assert on the result before
// using it.
JsonObjectCollectionPtr ParseObject(std::string_view text) {
    auto obj = AsObject(JsonTextParser::Parse(text));
    EXPECT_NE(obj, nullptr) << text;
    return obj;
}

TEST(JsonTextParserTest, EmptyUnreadableAndNullTextsGiveNull) {
    // The first two texts are both empty, one with a null data pointer and one without. "null" is
    // valid JSON but has no name to carry, so it gives no wrapper and looks the same to the caller
    // as an unreadable text. The last one is a complete object followed by a stray brace, which
    // spoils the whole text.
    for (const std::string_view text : {std::string_view(), std::string_view(""), std::string_view("{"),
                                        std::string_view("not json"), std::string_view("null"),
                                        std::string_view("{\"a\":1}}")}) {
        EXPECT_EQ(JsonTextParser::Parse(text), nullptr) << text;
    }
}

TEST(JsonTextParserTest, ObjectMembersAreNamedWrappers) {
    auto obj = ParseObject(R"({"a":1,"b":null})");
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->Count(), 2);
    EXPECT_EQ(obj->GetName(), "");

    auto a = obj->Item("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Name(), "a");
    EXPECT_EQ(a->GetValue().Kind(), PlainKind::Int64);
    EXPECT_EQ(a->GetValue().GetInteger(), 1);

    auto b = obj->Item("b");
    ASSERT_NE(b, nullptr);  // a named null is a wrapper
    EXPECT_EQ(b->GetName(), "b");
    EXPECT_TRUE(b->GetValue().IsNull());

    // An unknown name answers with a null pointer, unlike a position out of range, which throws.
    EXPECT_EQ(obj->Item("c"), nullptr);
    // The member list and the name index hold the same wrapper.
    EXPECT_EQ(obj->Item(0), a);
    EXPECT_EQ(obj->Item(1), b);

    // Enumeration gives the members in order with their names.
    std::string names;
    for (const JsonObjectPtr& member : *obj) {
        names += member->GetName();
    }
    EXPECT_EQ(names, "ab");
}

TEST(JsonTextParserTest, ArrayElementsAreUnnamedAndNullStaysNull) {
    auto arr = AsArray(JsonTextParser::Parse(R"([1,null,"x"])"));
    ASSERT_NE(arr, nullptr);
    EXPECT_EQ(arr->Count(), 3);
    // The null element still takes up index 1 and counts towards the 3, but its entry is a null
    // pointer. Code walking an array has to test each element before using it.
    EXPECT_EQ(arr->Item(1), nullptr);
    ASSERT_NE(arr->Item(2), nullptr);
    EXPECT_EQ(ValueText(arr->Item(2)->GetValue()), "x");
    EXPECT_EQ(arr->Item(2)->GetName(), "");
    EXPECT_THROW(arr->Item(3), JsonError);
    EXPECT_THROW(arr->Item(-1), JsonError);
}

TEST(JsonTextParserTest, RepeatedNameKeepsOneMemberWithTheLastValue) {
    auto obj = ParseObject(R"({"a":1,"z":0,"a":2})");
    ASSERT_NE(obj, nullptr);
    // The second "a" replaces the value in the slot of the first: three members are read and two
    // remain, "a" with 2 at index 0 and "z" at index 1.
    EXPECT_EQ(obj->Count(), 2);
    EXPECT_EQ(obj->Item(0)->GetName(), "a");
    EXPECT_EQ(ReadInt(*obj, "a"), 2);
    EXPECT_EQ(obj->ToString(), R"({"a":2,"z":0})");
}

TEST(JsonTextParserTest, WrapsTheDeepestReadableNesting) {
    const std::string deep = std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']');
    auto root = JsonTextParser::Parse(deep);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->ToString(), deep);
    // One more list around the text makes the depth kMaxJsonDepth + 1, and the whole document is
    // refused instead of being cut off at the limit.
    EXPECT_EQ(JsonTextParser::Parse("[" + deep + "]"), nullptr);
}

TEST(JsonTextParserTest, ScalarRootIsAnUnnamedObject) {
    auto root = JsonTextParser::Parse("\"ab\"");
    ASSERT_NE(root, nullptr);
    // The As functions answer a wrong kind with null, so they can be used to ask what a value is.
    // The Require functions throw for a wrong kind, and RequireObject does so for a null pointer
    // too.
    EXPECT_EQ(AsObject(root), nullptr);
    EXPECT_EQ(AsArray(root), nullptr);
    EXPECT_EQ(root->ToString(), "\"ab\"");
    EXPECT_THROW(RequireObject(root, "reply"), JsonError);
    EXPECT_THROW(root->RequireArray(), JsonError);
    EXPECT_THROW(RequireObject(nullptr, "reply"), JsonError);
}

TEST(JsonObjectCollectionTest, AddOfATakenNameFailsAfterTheListGrew) {
    auto obj = std::make_shared<JsonObjectCollection>();
    obj->Add(std::make_shared<JsonNumericValue>("a", 1));
    auto second = std::make_shared<JsonStringValue>("a", "again");
    EXPECT_THROW(obj->Add(second), JsonError);
    // The wrapper is appended to the member list before the name is refused, and it stays there
    // after the throw. Count is therefore 2 while the text shows one member, so after a caught
    // error Count no longer tells how many names there are.
    EXPECT_EQ(obj->Count(), 2);
    EXPECT_EQ(obj->Item(1), second);
    // The plain map and the name index kept the first member.
    EXPECT_EQ(obj->ToString(), R"({"a":1})");
    EXPECT_NE(obj->Item("a"), second);

    // A null wrapper has no name to file it under, so an object throws for it, again with the list
    // already one longer. Arrays do accept null.
    EXPECT_THROW(obj->Add(nullptr), JsonError);
    EXPECT_EQ(obj->Count(), 3);
}

TEST(JsonObjectCollectionTest, BuiltObjectsWriteCompactText) {
    auto obj = std::make_shared<JsonObjectCollection>();
    obj->Add(std::make_shared<JsonStringValue>("x", "ab"));
    EXPECT_EQ(obj->ToString(), R"({"x":"ab"})");

    obj->Add(std::make_shared<JsonBooleanValue>("on", true));
    auto list = std::make_shared<JsonArrayCollection>();
    // The name has to be set before the list goes into the object, because Add takes no separate
    // name and files the member under the one its wrapper carries.
    list->Name("ids");
    list->Add(std::make_shared<JsonNumericValue>(3));
    obj->Add(list);
    // Added after being placed in the object: the shared plain list shows it.
    list->Add(std::make_shared<JsonNumericValue>(5));
    EXPECT_EQ(obj->ToString(), R"({"x":"ab","on":true,"ids":[3,5]})");

    EXPECT_EQ(JsonNumericValue(7).ToString(), "7");
    EXPECT_EQ(JsonObject().ToString(), "null");
    // ToString writes the value without the wrapper's own name: "n" does not appear. Names are
    // written by the object that holds the member.
    EXPECT_EQ(JsonObject("n", PlainValue(2.5)).ToString(), "2.5");

    // The plain value goes straight into a request map.
    PlainMap request{{"characterSrl", 12}};
    request.Add("lock", obj->GetValue());
    EXPECT_EQ(WritePlainJson(request), R"({"characterSrl":12,"lock":{"x":"ab","on":true,"ids":[3,5]}})");
}

TEST(JsonObjectCollectionTest, EditingAMemberReachesTheRootText) {
    auto root = ParseObject(R"({"citizens":[3,5],"other":{"k":1}})");
    ASSERT_NE(root, nullptr);
    auto citizens = ReadArray(*root, "citizens");
    // The array wrapper shares its plain list with the root's map, so taking 3 out of [3,5] shows
    // in the root's text without storing anything back.
    citizens->RemoveAt(0);
    EXPECT_EQ(root->ToString(), R"({"citizens":[5],"other":{"k":1}})");

    citizens->Add(std::make_shared<JsonNumericValue>(9));
    // In an array a null pointer stands for a JSON null, so the list is now 5, 9 and null, three
    // elements.
    citizens->Add(nullptr);
    auto other = ReadObject(*root, "other");
    other->Add(std::make_shared<JsonStringValue>("s", "t"));
    EXPECT_EQ(root->ToString(), R"({"citizens":[5,9,null],"other":{"k":1,"s":"t"}})");
    EXPECT_EQ(citizens->Count(), 3);
    EXPECT_EQ(other->Item("s")->GetName(), "s");

    // Reparsing the written text gives the same text.
    EXPECT_EQ(JsonTextParser::Parse(root->ToString())->ToString(), root->ToString());
}

TEST(JsonCollectionTest, BaseOperationsTouchOnlyTheMemberList) {
    auto arr = AsArray(JsonTextParser::Parse("[1,2,3]"));
    ASSERT_NE(arr, nullptr);
    // The type a call is made through decides which Add or RemoveAt runs. Through this reference
    // it is the base version, although the object itself is an array collection.
    JsonCollection& base = *arr;

    base.RemoveAt(0);
    EXPECT_EQ(arr->Count(), 2);
    EXPECT_EQ(arr->ToString(), "[1,2,3]");  // plain list untouched

    auto extra = std::make_shared<JsonNumericValue>(8);
    base.Add(extra);
    // The counts agree again but the contents do not: the member list holds 2, 3 and 8, while the
    // plain list is still 1, 2, 3.
    EXPECT_EQ(arr->Count(), 3);
    EXPECT_EQ(arr->ToString(), "[1,2,3]");

    auto obj = ParseObject(R"({"a":1})");
    ASSERT_NE(obj, nullptr);
    JsonCollection& objBase = *obj;
    // The base Add skips both the name index and the map, so "b" is counted but can neither be
    // found by name nor seen in the text.
    objBase.Add(std::make_shared<JsonNumericValue>("b", 2));
    EXPECT_EQ(obj->Count(), 2);
    EXPECT_EQ(obj->Item("b"), nullptr);
    EXPECT_EQ(obj->ToString(), R"({"a":1})");
    objBase.Clear();
    EXPECT_EQ(obj->Count(), 0);
    EXPECT_NE(obj->Item("a"), nullptr);  // the name index is separate
}

TEST(JsonCollectionTest, ListOperationsByIdentityAndRange) {
    JsonCollection list;
    EXPECT_FALSE(list.IsReadOnly());
    auto a = std::make_shared<JsonNumericValue>(1);
    // Has the same value as the first wrapper on purpose: the lookups below must tell the two
    // apart by pointer, not by number.
    auto b = std::make_shared<JsonNumericValue>(1);
    auto c = std::make_shared<JsonNumericValue>(2);
    list.Add(a);
    list.Add(c);
    // Starting from a, c, inserting at 1 gives a, b, c. Inserting at 3, which equals Count, is
    // allowed and appends the null.
    list.Insert(1, b);
    list.Insert(3, nullptr);
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.IndexOf(b), 1);
    EXPECT_EQ(list.IndexOf(std::make_shared<JsonNumericValue>(1)), -1);
    EXPECT_TRUE(list.Contains(c));
    EXPECT_EQ(list.IndexOf(nullptr), 3);
    // Removing a moves b down to index 0. A second try finds nothing and returns false instead of
    // throwing.
    EXPECT_TRUE(list.Remove(a));
    EXPECT_FALSE(list.Remove(a));
    EXPECT_EQ(list.Item(0), b);
    list.Item(0, a);
    EXPECT_EQ(list.Item(0), a);

    // The list is now a, c, null. Reading, replacing and removing accept 0 to 2, while Insert also
    // accepts 3, which is why its failing case is 4.
    EXPECT_THROW(list.Item(3), JsonError);
    EXPECT_THROW(list.Item(3, a), JsonError);
    EXPECT_THROW(list.RemoveAt(3), JsonError);
    EXPECT_THROW(list.Insert(4, a), JsonError);
    EXPECT_THROW(list.Insert(-1, a), JsonError);

    std::array<JsonObjectPtr, 5> out{};
    // Three elements starting at slot 2 fill slots 2, 3 and 4 of the five exactly. Starting at 3
    // would need a sixth slot, so it throws.
    list.CopyTo(out, 2);
    EXPECT_EQ(out[2], a);
    EXPECT_EQ(out[3], c);
    EXPECT_EQ(out[4], nullptr);
    EXPECT_THROW(list.CopyTo(out, 3), JsonError);
    EXPECT_THROW(list.CopyTo(out, -1), JsonError);

    auto arr = std::make_shared<JsonArrayCollection>();
    EXPECT_THROW(arr->RemoveAt(0), JsonError);
}

TEST(JsonUtilityTest, WrapsByExactKind) {
    EXPECT_EQ(JsonUtility::GetTypeValue(PlainValue()), nullptr);
    // The name makes the difference: a null without one gives no wrapper, a null with one does, so
    // that an object can still list the member.
    auto namedNull = JsonUtility::GetTypeValue("n", PlainValue());
    ASSERT_NE(namedNull, nullptr);
    EXPECT_EQ(namedNull->GetName(), "n");
    EXPECT_NE(AsObject(JsonUtility::GetTypeValue(PlainValue(PlainMap{}))), nullptr);
    EXPECT_NE(AsArray(JsonUtility::GetTypeValue("l", PlainValue(PlainList{}))), nullptr);
    auto scalar = JsonUtility::GetTypeValue("s", PlainValue("v"));
    EXPECT_EQ(AsObject(scalar), nullptr);
    EXPECT_EQ(AsArray(scalar), nullptr);

    // A map wrapped twice: both wrappers edit the same plain map.
    auto map = std::make_shared<PlainMap>();
    auto one = AsObject(JsonUtility::GetTypeValue(PlainValue(map)));
    auto two = AsObject(JsonUtility::GetTypeValue(PlainValue(map)));
    // Sharing a map does not mean sharing members. The new member appears in the text of both
    // wrappers, yet the second one does not find it by name.
    one->Add(std::make_shared<JsonNumericValue>("x", 1));
    EXPECT_EQ(two->ToString(), R"({"x":1})");
    EXPECT_EQ(two->Item("x"), nullptr);  // its own member list was built before
}

TEST(JsonObjectCollectionTest, BigObjectsFindEveryMember) {
    std::string text = "{";
    for (int i = 0; i < 300; ++i) {
        text += (i ? "," : "") + std::string("\"key") + std::to_string(i) + "\":" + std::to_string(i);
    }
    text += "}";
    auto obj = ParseObject(text);
    ASSERT_NE(obj, nullptr);
    for (int i = 0; i < 300; ++i) {
        EXPECT_EQ(ReadInt(*obj, "key" + std::to_string(i)), i);
    }
    EXPECT_EQ(obj->Item("key300"), nullptr);
    // Names added after parsing join the same lookup as the parsed ones, and a parsed name such as
    // "key17" is refused even deep inside a big object.
    obj->Add(std::make_shared<JsonNumericValue>("key300", 300));
    EXPECT_EQ(ReadInt(*obj, "key300"), 300);
    EXPECT_THROW(obj->Add(std::make_shared<JsonNumericValue>("key17", 0)), JsonError);
}

}  // namespace
}  // namespace TolvyJson

namespace {

// Members are wrapped when a collection is first looked into; every road into it after
// that hands out the same wrappers, and an edit through any of them shows everywhere.
TEST(JsonLazyWrapping, WrappersKeepIdentityAndEditsWhicheverWayTheyAreReached) {
    using namespace TolvyJson;
    const auto root = AsObject(JsonTextParser::Parse(R"({"ret":{"list":[{"a":1},{"b":2}],"n":3},"g":{}})"));
    ASSERT_NE(root, nullptr);
    const auto ret = AsObject(root->Item("ret"));
    ASSERT_NE(ret, nullptr);
    EXPECT_EQ(root->Item("ret"), ret);
    EXPECT_EQ(root->Item(0), ret);
    EXPECT_EQ(*root->begin(), ret);

    const auto list = AsArray(ret->Item("list"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Count(), 2);
    const auto first = AsObject(list->Item(0));
    // Goes down by position at each step, where the wrapper above was reached by name first. Both
    // roads must end at the same pointer.
    EXPECT_EQ(AsObject(AsArray(ret->Item(0))->Item(0)), first);

    // Edits through wrappers reached late, by index or by enumeration, reach the text.
    first->Add(std::make_shared<JsonNumericValue>("c", 5));
    // An array element's name is not written, so this one appears simply as "x".
    list->Add(std::make_shared<JsonStringValue>("", "x"));
    AsObject(root->Item("g"))->Add(std::make_shared<JsonBooleanValue>("t", true));
    // At this point the list holds the object with "a" and "c", the object with "b", and "x".
    // Index 1 is the object with "b", and two elements remain.
    list->RemoveAt(1);
    EXPECT_EQ(root->ToString(), R"({"ret":{"list":[{"a":1,"c":5},"x"],"n":3},"g":{"t":true}})");
    EXPECT_EQ(ReadInt(*first, "c"), 5);
    EXPECT_EQ(list->Count(), 2);

    // The base list operations change the member list only, as before.
    const auto n = ret->Item("n");
    // The qualified call picks the base Remove on purpose, so the count drops to 1 while the index
    // and the text keep "n".
    ret->JsonCollection::Remove(n);
    EXPECT_EQ(ret->Count(), 1);
    EXPECT_EQ(ret->Item("n"), n);  // the name index still holds it
    EXPECT_EQ(ret->ToString(), R"({"list":[{"a":1,"c":5},"x"],"n":3})");
}

}  // namespace

namespace {

// Objects are read through a name filter and scan while small and through the map's index
// once big: a repeated name keeps its first place and takes its last value either way,
// null, booleans and containers included.
TEST(JsonReaderNames, RepeatedNamesInSmallAndBigObjects) {
    using namespace TolvyJson;
    // The sizes step across 32 and 64 one by one, so a lookup that behaved differently around
    // those counts would show up. The smallest, 3, is just enough for k0, k1 and k2 to exist
    // already.
    for (const int size : {3, 31, 32, 33, 63, 64, 65, 200}) {
        std::string text = "{";
        for (int i = 0; i < size; ++i) {
            text += (i ? "," : "") + std::string("\"k") + std::to_string(i) + "\":" + std::to_string(i);
        }
        // These members repeat names already present, so the count stays at size. k0 goes from 0
        // to null to false, k1 from 1 to a long text to true, and k2 from 2 to an object.
        text += ",\"k0\":null,\"k1\":\"a text too long to be kept inside its string\",\"k1\":true,\"k2\":{\"x\":1},"
                "\"k0\":false}";
        const auto obj = AsObject(JsonTextParser::Parse(text));
        ASSERT_NE(obj, nullptr) << size;
        EXPECT_EQ(obj->Count(), std::max(size, 3)) << size;
        EXPECT_EQ(obj->Item(0)->GetName(), "k0");
        EXPECT_EQ(obj->Item("k0")->ToString(), "false") << size;
        EXPECT_EQ(obj->Item("k1")->ToString(), "true") << size;
        EXPECT_EQ(obj->Item("k2")->ToString(), R"({"x":1})") << size;
        // With size 3 the last name is k2, whose number has been replaced by an object, so there
        // is no untouched last member to check.
        if (size > 3) {
            EXPECT_EQ(obj->Item("k" + std::to_string(size - 1))->ToString(), std::to_string(size - 1));
        }
    }
    const auto nulled = AsObject(JsonTextParser::Parse(R"({"a":"text","a":null})"));
    ASSERT_NE(nulled, nullptr);
    // The repeated null replaces the text but does not remove the member, so Item still returns a
    // wrapper.
    EXPECT_TRUE(nulled->Item("a")->GetValue().IsNull());
}

}  // namespace
