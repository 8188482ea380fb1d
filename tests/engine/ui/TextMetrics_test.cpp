#include "engine/ui/TextMetrics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::ui {
namespace {

struct WidthCase {
  const char* text;
  int fontSize;
  float width;
  float height;
};

// Half-width glyphs 0.5 em, full-width 1 em, lines 1.2 em.
const WidthCase kWidthCases[] = {
    {"", 20, 0.0f, 0.0f},
    {"abc", 20, 30.0f, 24.0f},
    {"Hello, World!", 30, 195.0f, 36.0f},
    {"\xEC\x95\x88\xEB\x85\x95", 20, 40.0f, 24.0f},                       // Hangul, 2 syllables
    {"\xE3\x81\x82\xE3\x82\xA2", 25, 50.0f, 30.0f},                       // hiragana + katakana
    {"\xE6\xBC\xA2\xE5\xAD\x97", 10, 20.0f, 12.0f},                       // kanji
    {"Lv.3 \xEC\xA0\x84\xEC\x82\xAC", 20, 90.0f, 24.0f},                  // mixed: 5 half + 2 full
    {"\xEF\xBC\xA1\xEF\xBD\xB1", 20, 30.0f, 24.0f},                       // full-width A, half-width katakana
    {"ab\ncdef\n", 20, 40.0f, 72.0f},                                     // widest line, three lines
    {"a\tb\r", 20, 30.0f, 24.0f},                                         // tab as a space, CR ignored
    {"\xFF" "a", 20, 20.0f, 24.0f},                                       // invalid byte: one half glyph
};

TEST(TextMetrics, MeasuresTheTable) {
  for (const WidthCase& c : kWidthCases) {
    EXPECT_EQ(MeasureWidth(c.text, c.fontSize), c.width) << c.text;
    const TextLayout layout = LayoutText(c.text, c.fontSize, 0.0f);
    EXPECT_EQ(layout.width, c.width) << c.text;
    EXPECT_FLOAT_EQ(layout.height, c.height) << c.text;
  }
}

TEST(TextMetrics, TheNicknameRuleIsExactAt256Pixels) {
  // 16 Hangul syllables at size 16 are exactly 256 wide: not wider.
  std::string name;
  for (int i = 0; i < 16; ++i) name += "\xEA\xB0\x80";
  EXPECT_EQ(MeasureWidth(name, 16), 256.0f);
  EXPECT_GT(MeasureWidth(name + "a", 16), 256.0f);
  EXPECT_EQ(CodePointCount(name), 16u);
  EXPECT_EQ(BytesOfCodePoints(name, 2), 6u);
}

std::vector<std::string> Lines(std::string_view text, int fontSize, float maxWidth, int maxLines = 0) {
  const TextLayout layout = LayoutText(text, fontSize, maxWidth, maxLines);
  std::vector<std::string> out;
  for (const TextLine& line : layout.lines) out.emplace_back(text.substr(line.begin, line.end - line.begin));
  return out;
}

TEST(TextMetrics, WrapsAtSpacesThenAnywhereInCjk) {
  using V = std::vector<std::string>;
  // Size 20: a half glyph is 10 px. Max 60 px = 6 half glyphs.
  EXPECT_EQ(Lines("aaa bbb ccc", 20, 60.0f), (V{"aaa", "bbb", "ccc"}));
  EXPECT_EQ(Lines("aaa bb ccc", 20, 60.0f), (V{"aaa bb", "ccc"}));
  EXPECT_EQ(Lines("abcdefghij", 20, 60.0f), (V{"abcdef", "ghij"}));  // no space: break before the glyph
  EXPECT_EQ(Lines("ab    cd", 20, 60.0f), (V{"ab", "cd"}));          // spaces at the break dropped
  // Full-width glyphs are 20 px: three per line; any point between them breaks.
  EXPECT_EQ(Lines("\xEA\xB0\x80\xEA\xB0\x80\xEA\xB0\x80\xEA\xB0\x80", 20, 60.0f),
            (V{"\xEA\xB0\x80\xEA\xB0\x80\xEA\xB0\x80", "\xEA\xB0\x80"}));
  // A latin word after kana moves to the next line whole when it can.
  EXPECT_EQ(Lines("\xE3\x81\x82\xE3\x81\x82" "abc", 20, 60.0f), (V{"\xE3\x81\x82\xE3\x81\x82", "abc"}));
  // A glyph wider than the line stands alone.
  EXPECT_EQ(Lines("\xEA\xB0\x80\xEA\xB0\x80", 40, 30.0f), (V{"\xEA\xB0\x80", "\xEA\xB0\x80"}));
  // Line breaks are kept, empty lines too; max lines cuts.
  EXPECT_EQ(Lines("ab\n\ncd", 20, 60.0f), (V{"ab", "", "cd"}));
  EXPECT_EQ(Lines("aaa bbb ccc", 20, 60.0f, 2), (V{"aaa", "bbb"}));
}

TEST(TextMetrics, WrappedSizeIsWidestLineAndLineCount) {
  const TextLayout layout = LayoutText("aaa bb ccc", 20, 60.0f);
  EXPECT_EQ(layout.width, 60.0f);
  EXPECT_FLOAT_EQ(layout.height, 48.0f);
  for (const TextLine& line : LayoutText("one two three four five six", 30, 100.0f).lines) {
    EXPECT_LE(line.width, 100.0f);
  }
}

}  // namespace
}  // namespace engine::ui
