// The checked reading helpers: what each member reads as and which reads fail.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "json/JsonObject.h"
#include "json/JsonRead.h"

namespace TolvyJson {
namespace {

// Exercises the checked reads, which turn a member or element into a number, text, boolean or
// container, or throw JsonError when it does not fit. The fixture parses this one reply afresh for
// each of its tests, and its members are picked so that each shows one form or limit. Required
// reads throw for an absent member, while the optional ones return an empty result for it. The two
// tables at the end need no fixture: one sends numbers through the parser to compare int32, int64
// and double reads, the other gives texts straight to the integer parser.
constexpr std::string_view kReply = R"({
  "int": 42, "neg": -7, "digits": "123", "spaced": " 12 ", "plus": "+5",
  "whole": 12.0, "frac": 12.5, "big": 3000000000, "huge": 9223372036854775807,
  "min32": -2147483648, "text": "abc", "empty": "", "nothing": null,
  "yes": true, "no": false, "yesText": "TRUE", "noText": "false", "one": 1,
  "hangul": "\ud55c\uae00", "obj": {"k": 1}, "arr": [1, "2", null, 3.5, true, {"o": 1}, [0]],
  "sci": 1.0e20, "small": 0.5, "expInt": 1e5, "hundredK": 1.0e5
})";

class JsonReadTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_pReply = AsObject(JsonTextParser::Parse(kReply));
        // A fatal failure in SetUp keeps the test body from running, so Reply can dereference the
        // pointer without a check.
        ASSERT_NE(m_pReply, nullptr);
    }
    const JsonObjectCollection& Reply() const { return *m_pReply; }

    JsonObjectCollectionPtr m_pReply;
};

TEST_F(JsonReadTest, ValueTextIsTheDecimalText) {
    // Not the JSON form: booleans get a capital letter, null becomes an empty text, and strings
    // lose their quotes. 1.0e5 has a dot, is held as a double and comes out as 100000, while 1e5
    // is held as its own text and comes out unchanged.
    const struct {
        std::string_view m_strKey;
        std::string_view m_strText;
    } cases[] = {
        {"int", "42"},     {"whole", "12"},  {"frac", "12.5"},         {"text", "abc"},
        {"yes", "True"},   {"no", "False"},  {"nothing", ""},          {"obj", R"({"k":1})"},
        {"sci", "1e+20"},  {"small", "0.5"}, {"hundredK", "100000"},   {"expInt", "1e5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ValueText(Reply().Item(c.m_strKey)->GetValue()), c.m_strText) << c.m_strKey;
    }
}

TEST_F(JsonReadTest, IntegersFromNumbersAndDigitTexts) {
    EXPECT_EQ(ReadInt(Reply(), "int"), 42);
    EXPECT_EQ(ReadInt(Reply(), "neg"), -7);
    EXPECT_EQ(ReadInt(Reply(), "digits"), 123);
    // Blanks around the digits and a leading plus are accepted in a string, though neither would
    // be part of a JSON number.
    EXPECT_EQ(ReadInt(Reply(), "spaced"), 12);
    EXPECT_EQ(ReadInt(Reply(), "plus"), 5);
    // A double with no fraction passes as an integer: 12.0 gives 12, and 1.0e5 below gives 100000.
    EXPECT_EQ(ReadInt(Reply(), "whole"), 12);
    EXPECT_EQ(ReadInt(Reply(), "hundredK"), 100000);
    EXPECT_EQ(ReadInt(Reply(), "min32"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(ReadInt64(Reply(), "big"), 3000000000);
    EXPECT_EQ(ReadInt64(Reply(), "huge"), std::numeric_limits<int64_t>::max());
    // 3000000000 is above the int32 maximum of 2147483647 but below the uint32 maximum of
    // 4294967295, so the unsigned read takes what ReadInt refuses.
    EXPECT_EQ(ReadUInt(Reply(), "big"), 3000000000u);
    EXPECT_EQ(ReadInt64(Reply(), "digits"), 123);
    EXPECT_EQ(ReadOptInt(Reply(), "int"), 42);
    EXPECT_EQ(ReadOptInt(Reply(), "absent"), std::nullopt);
}

TEST_F(JsonReadTest, BadIntegersFailWithTheMemberName) {
    // The reasons differ: "frac" has a fraction, "big", "huge" and "sci" are whole but out of
    // range for int32, and "yes" shows that true is not taken as 1.
    const std::string_view failing[] = {"absent", "nothing", "frac", "big", "huge", "text", "empty",
                                        "yes", "obj", "arr", "sci", "hangul"};
    for (const auto key : failing) {
        try {
            ReadInt(Reply(), key);
            // Reached only when the read returned normally. The failure is not fatal, so the
            // remaining keys are still tried.
            ADD_FAILURE() << key << " read as an integer";
        } catch (const JsonError& e) {
            EXPECT_NE(std::string(e.what()).find(key), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(ReadUInt(Reply(), "neg"), JsonError);
    EXPECT_THROW(ReadInt64(Reply(), "frac"), JsonError);
    // A present null is still an error for the optional form.
    EXPECT_THROW(ReadOptInt(Reply(), "nothing"), JsonError);
}

TEST_F(JsonReadTest, FloatsDoublesAndTexts) {
    EXPECT_EQ(ReadFloat(Reply(), "frac"), 12.5f);
    EXPECT_EQ(ReadFloat(Reply(), "int"), 42.0f);
    EXPECT_EQ(ReadFloat(Reply(), "digits"), 123.0f);
    EXPECT_EQ(ReadDouble(Reply(), "sci"), 1e20);
    EXPECT_EQ(ReadDouble(Reply(), "small"), 0.5);
    EXPECT_THROW(ReadFloat(Reply(), "text"), JsonError);
    EXPECT_THROW(ReadDouble(Reply(), "yes"), JsonError);
    EXPECT_THROW(ReadDouble(Reply(), "nothing"), JsonError);
    // 1e39 lies above the largest float, about 3.4e38, and must fail instead of turning into
    // infinity.
    EXPECT_THROW(ParseFloatText("1e39"), JsonError);
    EXPECT_THROW(ParseDoubleText("nan"), JsonError);
    EXPECT_THROW(ParseDoubleText("inf"), JsonError);

    EXPECT_EQ(ReadString(Reply(), "text"), "abc");
    EXPECT_EQ(ReadString(Reply(), "int"), "42");
    EXPECT_EQ(ReadString(Reply(), "empty"), "");
    EXPECT_EQ(ReadString(Reply(), "hangul"), "\xED\x95\x9C\xEA\xB8\x80");
    // Null is an error here although ValueText gives an empty text for it, so a null cannot be
    // mistaken for the empty string.
    EXPECT_THROW(ReadString(Reply(), "nothing"), JsonError);
    EXPECT_THROW(ReadString(Reply(), "absent"), JsonError);
    EXPECT_EQ(ReadOptString(Reply(), "absent"), std::nullopt);
    EXPECT_EQ(ReadOptString(Reply(), "text"), "abc");
    EXPECT_EQ(ReadOptDouble(Reply(), "small"), 0.5);
}

TEST_F(JsonReadTest, BooleansFromBooleansAndTheirTexts) {
    EXPECT_TRUE(ReadBool(Reply(), "yes"));
    EXPECT_FALSE(ReadBool(Reply(), "no"));
    // Letter case does not matter in the text form, but the number 1 is refused.
    EXPECT_TRUE(ReadBool(Reply(), "yesText"));
    EXPECT_FALSE(ReadBool(Reply(), "noText"));
    EXPECT_THROW(ReadBool(Reply(), "one"), JsonError);
    EXPECT_THROW(ReadBool(Reply(), "text"), JsonError);
    EXPECT_THROW(ReadBool(Reply(), "nothing"), JsonError);
    EXPECT_EQ(ReadOptBool(Reply(), "absent"), std::nullopt);
    EXPECT_TRUE(ParseBoolText(" True "));
}

TEST_F(JsonReadTest, ContainersAndElements) {
    auto arr = ReadArray(Reply(), "arr");
    ASSERT_EQ(arr->Count(), 7);
    EXPECT_EQ(ReadInt(*arr, 0), 1);
    EXPECT_EQ(ReadInt(*arr, 1), 2);
    // This element is a null pointer in the array, so the read has to turn it into a JsonError
    // before touching a value.
    EXPECT_THROW(ReadInt(*arr, 2), JsonError);
    EXPECT_EQ(ReadDouble(*arr, 3), 3.5);
    EXPECT_THROW(ReadInt(*arr, 3), JsonError);
    EXPECT_TRUE(ReadBool(*arr, 4));
    EXPECT_EQ(ReadInt(*ReadObject(*arr, 5), "o"), 1);
    EXPECT_EQ(ReadArray(*arr, 6)->Count(), 1);
    EXPECT_THROW(ReadObject(*arr, 6), JsonError);
    // Index 7 equals Count and is the first position past the end.
    EXPECT_THROW(ReadInt(*arr, 7), JsonError);
    EXPECT_EQ(ReadString(*arr, 1), "2");

    EXPECT_EQ(ReadInt(*ReadObject(Reply(), "obj"), "k"), 1);
    EXPECT_THROW(ReadObject(Reply(), "arr"), JsonError);
    EXPECT_THROW(ReadArray(Reply(), "obj"), JsonError);
    EXPECT_THROW(ReadObject(Reply(), "absent"), JsonError);
    EXPECT_THROW(ReadObject(Reply(), "nothing"), JsonError);
    EXPECT_EQ(ReadOptObject(Reply(), "absent"), nullptr);
    // For containers a present null counts as absent, unlike ReadOptInt, which throws for it. A
    // member of the wrong kind still throws.
    EXPECT_EQ(ReadOptObject(Reply(), "nothing"), nullptr);
    EXPECT_NE(ReadOptObject(Reply(), "obj"), nullptr);
    EXPECT_THROW(ReadOptArray(Reply(), "obj"), JsonError);

    // Reading an integer from the written text of a member works for numbers only.
    EXPECT_EQ(ParseIntText(Reply().Item("int")->ToString()), 42);
    // ToString keeps the quotes of a string, so the parser is given "123" with its quote marks,
    // which is no integer text.
    EXPECT_THROW(ParseIntText(Reply().Item("digits")->ToString()), JsonError);
}

TEST(JsonReadNumbers, AnIntegerReadOfANumberThatIsNoValidIntegerFails) {
    // Each number is the member "n" of a read reply, read as int32, int64 and double.
    const struct {
        std::string_view m_strNumber;
        // An empty optional in a row means that the read of that type must throw. 2147483648, for
        // example, fails as int32 but reads as int64 and double.
        std::optional<int32_t> m_iInt;
        std::optional<int64_t> m_iInt64;
        std::optional<double> m_fDouble;
    } cases[] = {
        {"2147483647", std::numeric_limits<int32_t>::max(), 2147483647, 2147483647.0},
        {"-2147483648", std::numeric_limits<int32_t>::min(), -2147483648LL, -2147483648.0},
        {"2147483648", std::nullopt, 2147483648LL, 2147483648.0},
        {"9223372036854775807", std::nullopt, std::numeric_limits<int64_t>::max(), 9223372036854775807.0},
        {"-9223372036854775808", std::nullopt, std::numeric_limits<int64_t>::min(), -9223372036854775808.0},
        // Beyond 64 bits.
        {"9223372036854775808", std::nullopt, std::nullopt, 9223372036854775808.0},
        {"-9223372036854775809", std::nullopt, std::nullopt, -9223372036854775809.0},
        {"99999999999999999999999", std::nullopt, std::nullopt, 99999999999999999999999.0},
        // With an exponent and no ".".
        {"1e3", std::nullopt, std::nullopt, 1000.0},
        {"0E0", std::nullopt, std::nullopt, 0.0},
        {"-2e-1", std::nullopt, std::nullopt, -0.2},
        {"1e999", std::nullopt, std::nullopt, std::nullopt},
        // With a "." the dot rule holds; beyond the double range nothing reads.
        {"1.0e3", 1000, 1000, 1000.0},
        {"1.0e999", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        // Adds the number to the failure messages below, which otherwise would not tell which row
        // they belong to.
        SCOPED_TRACE(c.m_strNumber);
        // The number goes in without quotes, so the JSON reader decides its kind first. That is
        // why 1e3 fails both integer reads while 1.0e3, held as a double, gives 1000.
        const JsonObjectCollectionPtr reply = AsObject(JsonTextParser::Parse("{\"n\":" + std::string(c.m_strNumber) + "}"));
        ASSERT_NE(reply, nullptr);
        if (c.m_iInt) {
            EXPECT_EQ(ReadInt(*reply, "n"), *c.m_iInt);
        } else {
            EXPECT_THROW(ReadInt(*reply, "n"), JsonError);
        }
        if (c.m_iInt64) {
            EXPECT_EQ(ReadInt64(*reply, "n"), *c.m_iInt64);
        } else {
            EXPECT_THROW(ReadInt64(*reply, "n"), JsonError);
        }
        if (c.m_fDouble) {
            EXPECT_EQ(ReadDouble(*reply, "n"), *c.m_fDouble);
        } else {
            EXPECT_THROW(ReadDouble(*reply, "n"), JsonError);
        }
    }
}

TEST(JsonTextNumbers, ParseTextTable) {
    const struct {
        std::string_view m_strText;
        // When false, the parse must throw and the value beside it is not looked at.
        bool m_isInt;
        int32_t m_iValue;
    } cases[] = {
        {"0", true, 0},          {"-0", true, 0},          {"007", true, 7},
        {"2147483647", true, std::numeric_limits<int32_t>::max()},
        {"2147483648", false, 0}, {"-2147483649", false, 0}, {"+-1", false, 0},
        {"1 2", false, 0},       {"", false, 0},           {"  ", false, 0},
        {"0x1A", false, 0},      {"1.0", false, 0},        {"1e3", false, 0},
        {"\t-15\n", true, -15},
    };
    for (const auto& c : cases) {
        if (c.m_isInt) {
            // More lenient than JSON on zeros and blanks, since "007" gives 7, but stricter than a
            // number member on form: the text "1.0" is refused, while a member 12.0 reads as 12.
            EXPECT_EQ(ParseIntText(c.m_strText), c.m_iValue) << c.m_strText;
        } else {
            EXPECT_THROW(ParseIntText(c.m_strText), JsonError) << c.m_strText;
        }
    }
    EXPECT_EQ(ToInt(PlainValue(int64_t{-5})), -5);
    // The braces make the 1 a 64-bit value before the shift. The result, 1099511627776, is beyond
    // int32 and must throw instead of being cut down.
    EXPECT_THROW(ToInt(PlainValue(int64_t{1} << 40)), JsonError);
    EXPECT_EQ(ToInt64(PlainValue("-9223372036854775808")), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(ToText(PlainValue(2.25)), "2.25");
    EXPECT_THROW(ToText(PlainValue()), JsonError);
}

}  // namespace
}  // namespace TolvyJson
