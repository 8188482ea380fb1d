#pragma once

// Deterministic font metrics of the headless UI.
//
// Every label is measured with one fixed-advance font so that layout rules of
// the game ("trim the name while it is wider than 256 pixels") give the same
// answer on every machine:
//   - a half-width glyph (ASCII, Latin, half-width katakana, anything not
//     listed below) advances 0.5 x font size;
//   - a full-width glyph (Hangul syllables and jamo, hiragana, katakana,
//     kanji, CJK punctuation and symbols, full-width forms) advances
//     1.0 x font size;
//   - control characters ('\n', '\r', others below U+0020) advance 0; a tab
//     advances like a space;
//   - a line is 1.2 x font size high; n lines are n x line height high.
// Widths are exact: they are whole multiples of font size / 2.
// Bytes that are not valid UTF-8 count as one half-width glyph each.
//
// Sections: code points, glyph advance, measuring, wrapping.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

/// Decodes the next code point of `text` starting at byte `pos`, advancing
/// `pos`; an invalid byte yields U+FFFD and advances one byte.
char32_t NextCodePoint(std::string_view text, std::size_t& pos);

/// Number of code points of `text` (invalid bytes count one each).
std::size_t CodePointCount(std::string_view text);

/// Byte length of the first `count` code points of `text`.
std::size_t BytesOfCodePoints(std::string_view text, std::size_t count);

/// Appends the UTF-8 form of `cp` to `out`.
void AppendUtf8(char32_t cp, std::string& out);

/// True for glyphs drawn full width (Hangul, kana, kanji, full-width forms).
bool IsFullWidth(char32_t cp);

/// Advance of one glyph in half-ems: 0 (control), 1 (half width) or 2 (full width).
int GlyphHalfUnits(char32_t cp);

/// Pixel width of `halfUnits` half-ems at `fontSize`.
float HalfUnitsToPixels(long long halfUnits, int fontSize);

/// Height of one line at `fontSize`: 1.2 x font size.
float LineHeight(int fontSize);

/// Width of the widest line of `text` (split at '\n' only, no wrapping).
float MeasureWidth(std::string_view text, int fontSize);

/// One laid-out line: the byte range of the text it shows and its width.
struct TextLine {
  std::size_t begin = 0;
  std::size_t end = 0;
  float width = 0.0f;
};

/// Result of laying out a text: its lines, the widest line and total height.
struct TextLayout {
  std::vector<TextLine> lines;
  float width = 0.0f;
  float height = 0.0f;
};

/// Lays out `text` at `fontSize`, breaking at '\n' and, when `maxWidth` > 0,
/// wrapping lines so that none is wider than `maxWidth`. Wrapping prefers the
/// last space of the line (the spaces at the break are dropped), may break
/// between any two full-width glyphs, and otherwise breaks before the glyph
/// that does not fit; a single glyph wider than `maxWidth` gets a line of its
/// own. The spaces at a wrap break and at the start of a wrapped line are
/// dropped and do not count to any width; other spaces count like any glyph.
/// An empty text has no line and measures 0 x 0; "a\n" has two lines.
/// When `maxLines` > 0, lines beyond it are dropped.
TextLayout LayoutText(std::string_view text, int fontSize, float maxWidth, int maxLines = 0);
/// The same into `out`, whose line storage is reused (no allocation while it has room).
void LayoutText(TextLayout& out, std::string_view text, int fontSize, float maxWidth, int maxLines = 0);

}  // namespace engine::ui
