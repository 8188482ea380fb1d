// Reader and writer of plain JSON values: what each text reads as, which texts are
// unreadable, and the exact written form.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "json/JsonText.h"

namespace TolvyJson {
namespace {

/// The pointed-to value, or a default one (keeps optimised builds free of null-dereference
/// warnings after an assertion has checked the kind).
template <typename T>
T Or(const T* p) {
    return p ? *p : T{};
}

std::string Reread(std::string_view text) {
    auto v = ReadPlainJson(text);
    if (!v) {
        return "<unreadable>";
    }
    return WritePlainJson(*v);
}

struct RewriteCase {
    std::string_view m_strIn;
    std::string_view m_strOut;
};

TEST(JsonReader, ReadsAndRewritesCompactly) {
    const RewriteCase cases[] = {
        {"null", "null"},
        {" true ", "true"},
        {"false", "false"},
        {"\"x\"", "\"x\""},
        {"{}", "{}"},
        {"[]", "[]"},
        {" {\n\t\"a\" : [ 1 , 2 ] ,\r\n \"b\":{ } } ", "{\"a\":[1,2],\"b\":{}}"},
        // Members keep the position of their first name and the last value.
        {"{\"a\":1,\"b\":2,\"a\":3}", "{\"a\":3,\"b\":2}"},
        {"{\"a\":{\"x\":1},\"a\":[true]}", "{\"a\":[true]}"},
        {"[1,null,\"x\"]", "[1,null,\"x\"]"},
        // Escapes in, the writer's escapes out.
        {R"("a\/b\\c\"d")", R"("a/b\\c\"d")"},
        {R"("\b\f\n\r\t")", R"("\b\f\n\r\t")"},
        {R"("\u0041\u00e9\u00C9")", R"("A\u00e9\u00c9")"},
        {R"("\u0000\u001f\u007f")", R"("\u0000\u001f\u007f")"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Reread(c.m_strIn), c.m_strOut) << c.m_strIn;
    }
}

TEST(JsonReader, UnreadableTextsGiveNothing) {
    const std::string_view cases[] = {
        "",
        "   ",
        "{",
        "}",
        "[1,2",
        "[1,]",
        "[,1]",
        "{\"a\":1,}",
        "{\"a\" 1}",
        "{a:1}",
        "{'a':1}",
        "{\"a\":1} x",
        "1 2",
        "nul",
        "True",
        "nulls",
        "\"abc",
        "\"a\\x\"",
        "\"a\\u12\"",
        "\"a\\u12g4\"",
        "\"tab\there\"",
        "\"line\nbreak\"",
        "01",
        "-",
        "+1",
        "1.",
        ".5",
        "1e",
        "1e+",
        "0x10",
        "NaN",
        "Infinity",
        "\xEF\xBB\xBF{}",
        std::string_view("[1]\0", 4),
    };
    for (const auto c : cases) {
        EXPECT_FALSE(ReadPlainJson(c).has_value()) << c;
    }
}

TEST(JsonReader, NumbersFollowTheDotRule) {
    struct NumberCase {
        std::string_view m_strIn;
        PlainKind m_eKind;
        double m_fValue;  // for doubles
        int64_t m_iValue;  // for integers
    };
    const NumberCase cases[] = {
        {"0", PlainKind::Int64, 0, 0},
        {"-0", PlainKind::Int64, 0, 0},
        {"42", PlainKind::Int64, 0, 42},
        {"9223372036854775807", PlainKind::Int64, 0, std::numeric_limits<int64_t>::max()},
        {"-9223372036854775808", PlainKind::Int64, 0, std::numeric_limits<int64_t>::min()},
        // Either side of 18 digits (the most a sum of digits cannot overflow).
        {"999999999999999999", PlainKind::Int64, 0, 999999999999999999},
        {"-999999999999999999", PlainKind::Int64, 0, -999999999999999999},
        {"1000000000000000000", PlainKind::Int64, 0, 1000000000000000000},
        {"-1000000000000000001", PlainKind::Int64, 0, -1000000000000000001},
        // Not a valid 64-bit integer text: kept as its text.
        {"18446744073709551617", PlainKind::NumberText, 0, 0},
        {"9223372036854775808", PlainKind::NumberText, 0, 0},
        {"-9223372036854775809", PlainKind::NumberText, 0, 0},
        {"123456789012345678901234567890", PlainKind::NumberText, 0, 0},
        {"1e5", PlainKind::NumberText, 0, 0},
        {"1E+2", PlainKind::NumberText, 0, 0},
        {"-3e-1", PlainKind::NumberText, 0, 0},
        // With a "." it is a double, exponent or not.
        {"12.0", PlainKind::Double, 12.0, 0},
        {"12.5", PlainKind::Double, 12.5, 0},
        {"-0.25", PlainKind::Double, -0.25, 0},
        {"1.0e5", PlainKind::Double, 100000.0, 0},
        {"1.5E-3", PlainKind::Double, 0.0015, 0},
        // Beyond the double range: kept as its text.
        {"1.0e999", PlainKind::NumberText, 0, 0},
    };
    for (const auto& c : cases) {
        auto v = ReadPlainJson(c.m_strIn);
        ASSERT_TRUE(v.has_value()) << c.m_strIn;
        ASSERT_EQ(v->Kind(), c.m_eKind) << c.m_strIn;
        if (c.m_eKind == PlainKind::Double) {
            EXPECT_EQ(Or(v->GetDouble()), c.m_fValue) << c.m_strIn;
        } else if (c.m_eKind == PlainKind::NumberText) {
            ASSERT_NE(v->GetNumberText(), nullptr);
            EXPECT_EQ(v->GetNumberText()->Text(), c.m_strIn);
            EXPECT_EQ(WritePlainJson(*v), c.m_strIn) << "written back as read";
        } else {
            EXPECT_EQ(v->GetInteger(), c.m_iValue) << c.m_strIn;
        }
    }
}

// Decimals of up to 15 digits are converted by a shorter way than longer ones: both give the
// nearest double, as the standard conversion does, either side of the border and with a sign.
TEST(JsonReader, DecimalsReadAsTheNearestDouble) {
    uint64_t state = 0x5eed;
    const auto next = [&state] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return state >> 33;
    };
    for (int i = 0; i < 20000; ++i) {
        const std::size_t digits = 2 + next() % 19;
        const std::size_t point = 1 + next() % (digits - 1);  // digits before the "."
        std::string text = next() % 4 == 0 ? "-" : "";
        for (std::size_t d = 0; d < digits; ++d) {
            if (d == point) {
                text += '.';
            }
            // No leading zero before the point unless it is the only digit there.
            const bool leading = d == 0 && point > 1;
            text += static_cast<char>('0' + (leading ? 1 + next() % 9 : next() % 10));
        }
        double expected = 0.0;
        std::from_chars(text.data(), text.data() + text.size(), expected);
        const auto v = ReadPlainJson(text);
        ASSERT_TRUE(v.has_value()) << text;
        ASSERT_EQ(v->Kind(), PlainKind::Double) << text;
        EXPECT_EQ(std::bit_cast<uint64_t>(Or(v->GetDouble())), std::bit_cast<uint64_t>(expected)) << text;
    }
    const auto negativeZero = ReadPlainJson("-0.0");
    ASSERT_TRUE(negativeZero.has_value());
    EXPECT_TRUE(std::signbit(Or(negativeZero->GetDouble())));
}

TEST(JsonReader, SurrogatePairsBecomeUtf8) {
    auto v = ReadPlainJson(R"("\ud83d\ude00|\uD834\uDD1E")");
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(Or(v->GetString()), "\xF0\x9F\x98\x80|\xF0\x9D\x84\x9E");
}

TEST(JsonReader, BrokenTextInStringsBecomesReplacementCharacters) {
    const RewriteCase cases[] = {
        // Lone surrogates.
        {R"("\ud83d")", R"("\ufffd")"},
        {R"("\ude00x")", R"("\ufffdx")"},
        {R"("\ud83d\u0041")", R"("\ufffdA")"},
        {R"("\ud83d\ud83d\ude00")", R"("\ufffd\ud83d\ude00")"},
        // Bytes that are not UTF-8: a stray continuation, a truncated sequence, an overlong
        // form and an encoded surrogate.
        {"\"a\x80z\"", R"("a\ufffdz")"},
        {"\"\xE2\x82\"", R"("\ufffd\ufffd")"},
        {"\"\xC0\xAF\"", R"("\ufffd\ufffd")"},
        {"\"\xED\xA0\x80\"", R"("\ufffd\ufffd\ufffd")"},
        {"\"\xF4\x90\x80\x80\"", R"("\ufffd\ufffd\ufffd\ufffd")"},
        // Within a run of Korean characters, and a character cut short at the run's end.
        {"\"\xEA\xB0\x80\xEB\x82\x98\xFF\xEB\x8B\xA4\"", R"("\uac00\ub098\ufffd\ub2e4")"},
        {"\"\xEA\xB0\x80\xEB\x82\"", R"("\uac00\ufffd\ufffd")"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Reread(c.m_strIn), c.m_strOut) << c.m_strIn;
    }
}

// A string is scanned sixteen or eight bytes a step where as many are left: each kind of byte that
// stops the scan, at every place of strings short and long, near the end of the text and
// far from it, reads as it does alone.
TEST(JsonReader, StringsReadTheSameWhereverTheirSpecialBytesFall) {
    struct Special {
        std::string_view m_strIn;   // the byte(s) in the JSON text
        std::string_view m_strOut;  // in the string read; "<unreadable>" for an unreadable text
    };
    const Special specials[] = {
        {"\\n", "\n"},       {"\\\"", "\""},   {"\\u00e9", "\xC3\xA9"}, {"\xC3\xA9", "\xC3\xA9"},
        {"\xFF", "\xEF\xBF\xBD"}, {"\x01", "<unreadable>"}, {"\x1F", "<unreadable>"}, {"\x7F", "\x7F"},
        {" ", " "},             {"!", "!"},           {"#", "#"},           {"[", "["},
        {"]", "]"}};
    for (const Special& special : specials) {
        for (std::size_t length = 0; length <= 36; ++length) {
            for (std::size_t at = 0; at <= length; ++at) {
                const std::string before(at, 'a');
                const std::string after(length - at, 'b');
                for (const std::string_view tail : {std::string_view(""), std::string_view("             ")}) {
                    const std::string text = "[\"" + before + std::string(special.m_strIn) + after + "\"]" + std::string(tail);
                    const auto v = ReadPlainJson(text);
                    if (special.m_strOut == "<unreadable>") {
                        EXPECT_FALSE(v.has_value()) << text;
                        continue;
                    }
                    ASSERT_TRUE(v.has_value()) << text;
                    ASSERT_TRUE(v->IsList()) << text;
                    EXPECT_EQ(Or((*v->GetList())[0].GetString()), before + std::string(special.m_strOut) + after) << text;
                }
            }
        }
    }
    // A string that ends with the text, unclosed, is unreadable at every length.
    for (std::size_t length = 0; length <= 20; ++length) {
        EXPECT_FALSE(ReadPlainJson("\"" + std::string(length, 'a')).has_value()) << length;
    }
}

TEST(JsonReader, NestingIsCappedAtTheMaximumDepth) {
    const auto nested = [](int depth, char open, char close) {
        return std::string(static_cast<std::size_t>(depth), open) + std::string(static_cast<std::size_t>(depth), close);
    };
    EXPECT_TRUE(ReadPlainJson(nested(kMaxJsonDepth, '[', ']')).has_value());
    EXPECT_FALSE(ReadPlainJson(nested(kMaxJsonDepth + 1, '[', ']')).has_value());
    EXPECT_FALSE(ReadPlainJson(nested(100000, '[', ']')).has_value());

    std::string objects;
    for (int i = 0; i < kMaxJsonDepth; ++i) {
        objects += "{\"a\":";
    }
    objects += "1" + std::string(static_cast<std::size_t>(kMaxJsonDepth), '}');
    EXPECT_TRUE(ReadPlainJson(objects).has_value());
    EXPECT_FALSE(ReadPlainJson("[" + objects + "]").has_value());
}

TEST(JsonWriter, EscapesEverythingOutsidePrintableAscii) {
    const RewriteCase cases[] = {
        {"plain ~!", R"("plain ~!")"},
        {"q\"b\\s/", R"("q\"b\\s/")"},
        {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
        {std::string_view("\x01\x1f\x7f\0", 4), R"("\u0001\u001f\u007f\u0000")"},
        {"\xC3\xA9", R"("\u00e9")"},
        // Korean and kana: one UTF-16 unit each, lower-case hex.
        {"\xED\x95\x9C\xEA\xB8\x80", R"("\ud55c\uae00")"},
        {"\xE3\x82\xAB", R"("\u30ab")"},
        // An astral character: a surrogate pair.
        {"\xF0\x9F\x98\x80", R"("\ud83d\ude00")"},
        // Bytes that are not UTF-8 are written as U+FFFD.
        {"a\xFF", R"("a\ufffd")"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WritePlainJson(PlainValue(c.m_strIn)), c.m_strOut) << c.m_strOut;
    }
}

TEST(JsonWriter, WritesNumbersInDecimalForm) {
    const RewriteCase doubles[] = {
        {"12.0", "12"},
        {"12.5", "12.5"},
        {"0.1", "0.1"},
        {"-0.25", "-0.25"},
        {"1.0e5", "100000"},
        {"123456789.125", "123456789.125"},
        // Texts that would read back as other numbers keep a ".0".
        {"1.0e20", "1.0e+20"},
        {"2.5e-300", "2.5e-300"},
        {"5.0e-324", "5.0e-324"},
        {"-0.0", "-0.0"},
        {"12345678901234567890.0", "1.2345678901234567e+19"},
        {"123456789012345.0", "123456789012345"},
        {"1.0e15", "1.0e+15"},
        {"0.0001", "0.0001"},
        {"0.00001", "1.0e-05"},
        {"0.000123", "0.000123"},
    };
    for (const auto& c : doubles) {
        const std::string written = Reread(c.m_strIn);
        EXPECT_EQ(written, c.m_strOut) << c.m_strIn;
        // Writing what was written changes nothing more.
        EXPECT_EQ(Reread(written), written) << c.m_strIn;
    }
    EXPECT_EQ(WritePlainJson(PlainValue(std::numeric_limits<int64_t>::min())), "-9223372036854775808");
    EXPECT_EQ(WritePlainJson(PlainValue(std::numeric_limits<int32_t>::max())), "2147483647");
    EXPECT_EQ(WritePlainJson(PlainValue(std::numeric_limits<double>::infinity())), "null");
    EXPECT_EQ(WritePlainJson(PlainValue(std::numeric_limits<double>::quiet_NaN())), "null");
    EXPECT_EQ(WritePlainJson(PlainValue(0.1f)), "0.1");
    EXPECT_EQ(WritePlainJson(PlainValue(1.5f)), "1.5");
}

TEST(JsonWriter, RequestMapsKeepInsertionOrder) {
    PlainMap m{{"zeta", 1}, {"alpha", "x"}};
    m.Add("list", PlainList{1, int64_t{2}, 2.5, true, nullptr, PlainMap{{"k", false}}});
    m.Add("nick", "\xED\x95\x9C\t");
    EXPECT_EQ(WritePlainJson(m), R"({"zeta":1,"alpha":"x","list":[1,2,2.5,true,null,{"k":false}],"nick":"\ud55c\t"})");
    EXPECT_EQ(WritePlainJson(PlainMap{}), "{}");
    EXPECT_THROW(m.Add("zeta", 2), JsonError);
    PlainMap small{{"a", 1}, {"b", 2}};
    EXPECT_THROW(small.Add("a", 5), JsonError);
    EXPECT_EQ(WritePlainJson(small), R"({"a":1,"b":2})");
    small.Set("a", 3).Set("c", 4);
    EXPECT_EQ(WritePlainJson(small), R"({"a":3,"b":2,"c":4})");
}

TEST(JsonWriter, RefusesNestingBeyondTheMaximumDepth) {
    auto inner = std::make_shared<PlainList>();
    PlainValue root(inner);
    for (int i = 1; i < kMaxJsonDepth; ++i) {
        auto next = std::make_shared<PlainList>();
        inner->Add(PlainValue(next));
        inner = next;
    }
    EXPECT_NO_THROW(WritePlainJson(root));
    inner->Add(PlainList{});
    EXPECT_THROW(WritePlainJson(root), JsonError);
    // A list that holds itself is refused the same way.
    auto loop = std::make_shared<PlainList>();
    loop->Add(PlainValue(loop));
    EXPECT_THROW(WritePlainJson(PlainValue(loop)), JsonError);
    loop->Clear();  // break the cycle so the list is freed
}

TEST(PlainMapTest, LooksUpBigMapsThroughTheIndex) {
    PlainMap m;
    for (int i = 0; i < 200; ++i) {
        m.Add("k" + std::to_string(i), i);
    }
    ASSERT_EQ(m.Size(), 200u);
    for (int i = 0; i < 200; ++i) {
        const PlainValue* v = m.Find("k" + std::to_string(i));
        ASSERT_NE(v, nullptr) << i;
        EXPECT_EQ(v->GetInteger(), i);
    }
    EXPECT_EQ(m.Find("k200"), nullptr);
    EXPECT_TRUE(m.Remove("k7"));
    EXPECT_FALSE(m.Remove("k7"));
    EXPECT_EQ(m.Find("k7"), nullptr);
    EXPECT_EQ(*m.Find("k8")->GetInteger(), 8);
    EXPECT_EQ(*m.Find("k199")->GetInteger(), 199);
    EXPECT_THROW(m.Add("k100", 0), JsonError);

    // The reader keeps first positions in big objects too.
    std::string text = "{";
    for (int i = 0; i < 100; ++i) {
        text += "\"m" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    }
    text += "\"m3\":\"last\"}";
    auto v = ReadPlainJson(text);
    ASSERT_TRUE(v.has_value());
    ASSERT_NE(v->GetMap(), nullptr);
    const PlainMap& read = *v->GetMap();
    EXPECT_EQ(read.Size(), 100u);
    EXPECT_EQ(Or(read.Find("m3")->GetString()), "last");
    EXPECT_EQ(std::next(read.begin(), 3)->first, "m3");
}

}  // namespace
}  // namespace TolvyJson
