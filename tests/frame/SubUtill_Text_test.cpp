// Duration texts, character-set checks, URL escaping and the displayed version.
// The unit words come from the language tables; none is loaded here, so each id stands
// for its own text ("DAY", "HOUR", ...), which keeps the expected texts readable.

#include <gtest/gtest.h>

#include <string>

#include "frame/LanguageManager.h"
#include "frame/SubUtill.h"

namespace {

// One duration and its text from each of the four formatters, in the order the test calls them.
// The day text ends in a blank because it is put in front of the time, and it is empty below one
// day.
struct DurationCase {
  float seconds;
  const char* day;
  const char* time;
  const char* clock;
  const char* minLimit;
};

class SubUtillDurationTest : public ::testing::TestWithParam<DurationCase> {
 protected:
  // Drops a language manager left by other tests; tables loaded there would replace the ids with
  // real words.
  void SetUp() override { LanguageManager::Destroy(); }
};

TEST_P(SubUtillDurationTest, AllFourFormats) {
  const DurationCase& c = GetParam();
  EXPECT_EQ(SubUtill::GetStringDayBySecond(c.seconds), c.day);
  EXPECT_EQ(SubUtill::GetStringTimeBySecond(c.seconds), c.time);
  EXPECT_EQ(SubUtill::GetTimeBySecond(c.seconds), c.clock);
  EXPECT_EQ(SubUtill::GetMinLimitTimeBySecond(c.seconds), c.minLimit);
}

// Fractions are cut off, not rounded. 1000000 s is 11 days (950400) with 49600 left: 13 hours
// (46800), 46 minutes (2760) and 40 seconds. The last column drops days and hours without adding
// them to the minutes, so 3725 s shows as 02:05.
INSTANTIATE_TEST_SUITE_P(
    Table, SubUtillDurationTest,
    ::testing::Values(
        DurationCase{0.0f, "", "00HOUR 00MIN 00SEC", "00:00:00", "00:00"},
        DurationCase{59.9f, "", "00HOUR 00MIN 59SEC", "00:00:59", "00:59"},
        DurationCase{3725.0f, "", "01HOUR 02MIN 05SEC", "01:02:05", "02:05"},
        // Just below one day (86399.9 truncates to 86399) has no day prefix.
        DurationCase{86399.9f, "", "23HOUR 59MIN 59SEC", "23:59:59", "59:59"},
        DurationCase{86400.0f, "1DAY ", "1DAY 00HOUR 00MIN 00SEC", "1DAY 00:00:00", "00:00"},
        DurationCase{90061.0f, "1DAY ", "1DAY 01HOUR 01MIN 01SEC", "1DAY 01:01:01", "01:01"},
        DurationCase{1000000.0f, "11DAY ", "11DAY 13HOUR 46MIN 40SEC", "11DAY 13:46:40", "46:40"},
        // Negative durations: each field carries the sign.
        DurationCase{-3725.0f, "", "-01HOUR -02MIN -05SEC", "-01:-02:-05", "-02:-05"}));

// A text and whether each of the three checks accepts it.
struct CheckCase {
  const char* text;
  bool nick;
  bool id;
  bool password;
};

class SubUtillCheckTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(SubUtillCheckTest, NicknameIdAndPassword) {
  const CheckCase& c = GetParam();
  EXPECT_EQ(SubUtill::NickNameCheck(c.text), c.nick) << c.text;
  EXPECT_EQ(SubUtill::MappingIdCheck(c.text), c.id) << c.text;
  EXPECT_EQ(SubUtill::MappingPasswordCheck(c.text), c.password) << c.text;
}

// The id takes ASCII letters and digits only. The nickname also takes blanks, Hangul, kana and CJK
// ideographs, but no punctuation, full-width letters, emoji or broken UTF-8. The password check
// works the other way round: it refuses Hangul, kana and ideographs and lets the other rows pass,
// even the broken one. Empty text passes all three, so a minimum length has to be enforced
// elsewhere.
INSTANTIATE_TEST_SUITE_P(
    Table, SubUtillCheckTest,
    ::testing::Values(CheckCase{"", true, true, true},
                      CheckCase{"Abc123", true, true, true},
                      CheckCase{"with space", true, false, true},
                      CheckCase{"under_score", false, false, true},
                      CheckCase{"hy-phen", false, false, true},
                      CheckCase{"\xEF\xBC\xA1\xEF\xBC\xA2", false, false, true},  // full-width "ＡＢ"
                      CheckCase{"\xED\x95\x9C\xEA\xB8\x80", true, false, false},  // Hangul syllables
                      CheckCase{"\xE3\x84\xB1", true, false, false},              // Hangul jamo U+3131
                      CheckCase{"\xE3\x81\x82\xE3\x82\xA2", true, false, false},  // hiragana, katakana
                      CheckCase{"\xE6\xBC\xA2\xE5\xAD\x97", true, false, false},  // CJK ideographs
                      CheckCase{"p@ss!#", false, false, true},
                      CheckCase{"\xF0\x9F\x98\x80", false, false, true},          // emoji
                      CheckCase{"bad\xFFutf8", false, false, true}));

// The ranges include their last code point: 0xD7AF is still Korean and 0xD7B0 is not. The checks
// take whole code points, not UTF-8 bytes, so text has to be decoded first.
TEST(SubUtillCharacterTest, ClassRangeEdges) {
  EXPECT_TRUE(SubUtill::IsKorean(0x1100));
  EXPECT_TRUE(SubUtill::IsKorean(0xD7AF));
  EXPECT_FALSE(SubUtill::IsKorean(0xD7B0));
  EXPECT_TRUE(SubUtill::IsChinese(0x3400));
  EXPECT_FALSE(SubUtill::IsChinese(0x4DC0));
  EXPECT_TRUE(SubUtill::IsJapanese(0x3040));
  EXPECT_TRUE(SubUtill::IsJapanese(0x30FF));
  EXPECT_FALSE(SubUtill::IsJapanese(0x3100));
  EXPECT_TRUE(SubUtill::IsAllowedCharacter(U'b', "abc"));
  EXPECT_FALSE(SubUtill::IsAllowedCharacter(U'd', "abc"));
}

// Works byte by byte with upper-case hex, so one kana of three UTF-8 bytes becomes three escapes.
// A blank becomes %20, not a plus sign. Separators such as & and = must be escaped, or a field's
// text could start a new field in the URL.
TEST(SubUtillEscapeTest, EscapesUtf8BytesAndSpaces) {
  EXPECT_EQ(SubUtill::EscapeURL("a b"), "a%20b");
  EXPECT_EQ(SubUtill::EscapeURL("x&body=y?z#"), "x%26body%3Dy%3Fz%23");
  EXPECT_EQ(SubUtill::EscapeURL("\n"), "%0A");
  EXPECT_EQ(SubUtill::EscapeURL("\xE3\x81\x82"), "%E3%81%82");
  EXPECT_EQ(SubUtill::EscapeURL("Az09-_.~"), "Az09-_.~");
}

TEST(SubUtillVersionTest, ClientVersionIsDottedDigitsOfVersionPlus100) {
  EXPECT_EQ(SubUtill::GetClientVer(), "1.5.1");
}

}  // namespace

namespace {

TEST(SubUtillColorTest, PresetsAndUndefinedValueIsWhite) {
  const engine::ui::Color white{1.0f, 1.0f, 1.0f, 1.0f};
  EXPECT_EQ(SubUtill::GetColor(ColorPreset::Green), (engine::ui::Color{0.075f, 0.957f, 0.0f, 1.0f}));
  EXPECT_EQ(SubUtill::GetColor(ColorPreset::Orange), (engine::ui::Color{1.0f, 0.835f, 1.0f, 1.0f}));
  EXPECT_EQ(SubUtill::GetOutLineColor(ColorPreset::Brown), white);
  EXPECT_EQ(SubUtill::GetOutLineColor(ColorPreset::White), (engine::ui::Color{0.067f, 0.067f, 0.067f, 1.0f}));
  // 7 and -1 name no preset; both lookups answer white for such values, the same colour that Brown
  // has as its outline.
  EXPECT_EQ(SubUtill::GetColor(static_cast<ColorPreset>(7)), white);
  EXPECT_EQ(SubUtill::GetOutLineColor(static_cast<ColorPreset>(-1)), white);
}

}  // namespace
