/*
 * Decodes UTF-8, gives each code point an advance in half-ems, and builds text measuring and line
 * wrapping on top of that. Everything that walks text goes through NextCodePoint, so counting,
 * cutting and layout agree on where characters begin, even in malformed input. LayoutText splits
 * the text at newlines and hands each paragraph to LayoutParagraph, which appends lines as byte
 * ranges into the original text. Those ranges hold no characters themselves, so they are
 * meaningful only together with the text that was laid out. Widths are summed as integers and
 * turned into pixels only for comparing and storing.
 */
#include "engine/ui/TextMetrics.h"

#include <algorithm>

namespace engine::ui {

// ---------------------------------------------------------------------------
// Code points
// ---------------------------------------------------------------------------

char32_t NextCodePoint(std::string_view text, std::size_t& pos) {
  constexpr char32_t kReplacement = 0xFFFD;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char b0 = byte(pos);
  if (b0 < 0x80) {
    ++pos;
    return b0;
  }
  int extra = 0;
  char32_t cp = 0;
  // Smallest code point that needs this sequence length. A lower result is an overlong form and is
  // rejected after decoding.
  char32_t min = 0;
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    cp = b0 & 0x1F;
    min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    cp = b0 & 0x0F;
    min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    cp = b0 & 0x07;
    min = 0x10000;
  } else {
    ++pos;
    return kReplacement;
  }
  // pos + extra is the index of the sequence's last byte. When it lies outside the text, only the
  // lead byte is consumed.
  if (pos + static_cast<std::size_t>(extra) >= text.size()) {
    ++pos;
    return kReplacement;
  }
  for (int i = 1; i <= extra; ++i) {
    const unsigned char b = byte(pos + static_cast<std::size_t>(i));
    if ((b & 0xC0) != 0x80) {
      // Skips the lead byte alone, so the byte that broke the sequence is decoded afresh: E4 41 42
      // gives U+FFFD, then 'A' and 'B'.
      ++pos;
      return kReplacement;
    }
    // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    cp = (cp << 6) | (b & 0x3F);
  }
  // Also rejects values above the Unicode range and the surrogates, which UTF-8 may not encode.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return kReplacement;
  }
  pos += static_cast<std::size_t>(extra) + 1;
  return cp;
}

std::size_t CodePointCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < text.size(); ++count) {
    NextCodePoint(text, pos);
  }
  return count;
}

std::size_t BytesOfCodePoints(std::string_view text, std::size_t count) {
  std::size_t pos = 0;
  // Stops at the end of the text, so a count larger than the text gives its full byte length.
  for (std::size_t i = 0; i < count && pos < text.size(); ++i) {
    NextCodePoint(text, pos);
  }
  return pos;
}

void AppendUtf8(char32_t cp, std::string& out) {
  const auto put = [&](char32_t v) { out.push_back(static_cast<char>(static_cast<unsigned char>(v))); };
  if (cp < 0x80) {
    put(cp);
  } else if (cp < 0x800) {
    put(0xC0 | (cp >> 6));
    put(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    // For U+20AC the three bytes come out as E2, 82, AC.
    put(0xE0 | (cp >> 12));
    put(0x80 | ((cp >> 6) & 0x3F));
    put(0x80 | (cp & 0x3F));
  } else {
    put(0xF0 | (cp >> 18));
    put(0x80 | ((cp >> 12) & 0x3F));
    put(0x80 | ((cp >> 6) & 0x3F));
    put(0x80 | (cp & 0x3F));
  }
}

// ---------------------------------------------------------------------------
// Glyph advance
// ---------------------------------------------------------------------------

bool IsFullWidth(char32_t cp) {
  struct Range {
    char32_t first;
    char32_t last;
  };
  // Full-width blocks: Hangul jamo, CJK radicals / punctuation / kana /
  // compatibility jamo / enclosed forms, CJK ideographs and extension A, Yi,
  // Hangul syllables and extended jamo, compatibility ideographs, vertical and
  // small forms, full-width ASCII and signs, supplementary ideograph planes.
  static constexpr Range kRanges[] = {
      {0x1100, 0x115F}, {0x2E80, 0x303E}, {0x3041, 0x33FF}, {0x3400, 0x4DBF},
      {0x4E00, 0x9FFF}, {0xA000, 0xA4CF}, {0xA960, 0xA97F}, {0xAC00, 0xD7A3},
      {0xD7B0, 0xD7FF}, {0xF900, 0xFAFF}, {0xFE10, 0xFE19}, {0xFE30, 0xFE6F},
      {0xFF00, 0xFF60}, {0xFFE0, 0xFFE6}, {0x20000, 0x3FFFD},
  };
  for (const Range& r : kRanges) {
    // The ranges are sorted by first code point, so the first one starting above cp ends the
    // search. A new range has to keep that order.
    if (cp < r.first) {
      return false;
    }
    if (cp <= r.last) {
      return true;
    }
  }
  return false;
}

int GlyphHalfUnits(char32_t cp) {
  // Tested before the control range, which contains the tab and would give it no advance.
  if (cp == U'\t') {
    return 1;
  }
  if (cp < 0x20 || cp == 0x7F) {
    return 0;
  }
  return IsFullWidth(cp) ? 2 : 1;
}

float HalfUnitsToPixels(long long halfUnits, int fontSize) {
  // Exact: a whole number of half pixels well inside float precision.
  return static_cast<float>(halfUnits * static_cast<long long>(fontSize)) / 2.0f;
}

// Multiplies as integers before the one division: size 20 gives 120 / 5 = 24.
float LineHeight(int fontSize) { return static_cast<float>(fontSize * 6) / 5.0f; }

// ---------------------------------------------------------------------------
// Measuring
// ---------------------------------------------------------------------------

float MeasureWidth(std::string_view text, int fontSize) {
  long long widest = 0;
  long long units = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const char32_t cp = NextCodePoint(text, pos);
    if (cp == U'\n') {
      widest = std::max(widest, units);
      units = 0;
      continue;
    }
    units += GlyphHalfUnits(cp);
  }
  // The last line has no newline to close it, so it is compared here.
  widest = std::max(widest, units);
  return HalfUnitsToPixels(widest, fontSize);
}

// ---------------------------------------------------------------------------
// Wrapping
// ---------------------------------------------------------------------------

namespace {

bool IsSpace(char32_t cp) { return cp == U' ' || cp == U'\t'; }

/// Lays out one paragraph (no '\n' inside) of `text` in [begin, end).
void LayoutParagraph(std::string_view text, std::size_t begin, std::size_t end, int fontSize,
                     float maxWidth, std::vector<TextLine>& out) {
  const bool wrap = maxWidth > 0.0f;
  std::size_t pos = begin;
  // False for the paragraph's first line, whose leading spaces are kept as indentation.
  bool continuation = false;
  while (true) {
    // Start of a line: a wrapped line drops its leading spaces.
    if (continuation) {
      while (pos < end) {
        std::size_t next = pos;
        if (!IsSpace(NextCodePoint(text, next))) {
          break;
        }
        pos = next;
      }
      // Only spaces followed the break, so no further line is added for them.
      if (pos >= end) {
        return;
      }
    }
    const std::size_t lineBegin = pos;
    long long units = 0;           // every glyph of the line so far
    long long unitsAtGlyph = 0;    // up to the last non-space glyph
    std::size_t glyphEnd = lineBegin;
    bool hasContent = false;
    // Break candidate: where the line would end and the next begin.
    bool hasBreak = false;
    std::size_t breakEnd = 0;
    long long breakUnits = 0;
    std::size_t breakResume = 0;
    bool broke = false;

    while (pos < end) {
      const std::size_t start = pos;
      std::size_t next = pos;
      const char32_t cp = NextCodePoint(text, next);
      const int u = GlyphHalfUnits(cp);
      // Control characters take no room, so they neither trigger a wrap nor move glyphEnd.
      if (u == 0) {
        pos = next;
        continue;
      }
      if (IsSpace(cp)) {
        if (wrap && HalfUnitsToPixels(units + u, fontSize) > maxWidth) {
          // A space that does not fit ends the line at its last glyph and is consumed by the
          // break.
          if (hasContent) {
            out.push_back({lineBegin, glyphEnd, HalfUnitsToPixels(unitsAtGlyph, fontSize)});
            pos = next;
            broke = true;
            break;
          }
          pos = next;  // leading spaces that do not fit are dropped
          continue;
        }
        // Spaces before the first glyph are no break candidate, as breaking there would give a
        // line without glyphs. In a run of spaces the resume point moves on: "ab  cd" keeps
        // breakEnd 2 while breakResume goes from 3 to 4.
        if (hasContent) {
          hasBreak = true;
          breakEnd = glyphEnd;
          breakUnits = unitsAtGlyph;
          breakResume = next;
        }
        units += u;
        pos = next;
        continue;
      }
      const bool full = IsFullWidth(cp);
      // The first glyph is placed even when it is too wide. Without the hasContent test such a
      // glyph would be broken before again and again, and the loop would not end.
      if (wrap && hasContent && HalfUnitsToPixels(units + u, fontSize) > maxWidth) {
        // A full-width glyph breaks right before itself, even when an earlier space was recorded.
        if (full || !hasBreak) {
          // Break before this glyph.
          out.push_back({lineBegin, glyphEnd, HalfUnitsToPixels(unitsAtGlyph, fontSize)});
          pos = start;
        } else {
          // Goes back to the recorded break: at size 20 and width 50, "ab cdef" overflows at 'e'
          // (60), so the line is bytes 0 to 2, 20 wide, and the next starts at 'c'.
          out.push_back({lineBegin, breakEnd, HalfUnitsToPixels(breakUnits, fontSize)});
          pos = breakResume;
        }
        broke = true;
        break;
      }
      if (full && hasContent) {
        hasBreak = true;
        breakEnd = glyphEnd;
        breakUnits = unitsAtGlyph;
        breakResume = start;
      }
      units += u;
      unitsAtGlyph = units;
      glyphEnd = next;
      hasContent = true;
      pos = next;
      // A break is allowed after a full-width glyph, so a half-width word behind it that does not
      // fit moves down whole. At size 20 and width 50, "가abcd" becomes "가" and "abcd".
      if (full) {
        hasBreak = true;
        breakEnd = glyphEnd;
        breakUnits = unitsAtGlyph;
        breakResume = next;
      }
    }
    if (!broke) {
      // End of the paragraph: the line keeps its trailing spaces.
      if (!(continuation && lineBegin >= end)) {
        // An empty paragraph also gets its line here, which gives blank lines their height and
        // "a\n" its second line.
        out.push_back({lineBegin, end, HalfUnitsToPixels(units, fontSize)});
      }
      return;
    }
    continuation = true;
  }
}

}  // namespace

TextLayout LayoutText(std::string_view text, int fontSize, float maxWidth, int maxLines) {
  TextLayout layout;
  LayoutText(layout, text, fontSize, maxWidth, maxLines);
  return layout;
}

void LayoutText(TextLayout& layout, std::string_view text, int fontSize, float maxWidth, int maxLines) {
  // Reset before the empty check, so a reused layout keeps nothing of its previous text. The width
  // also has to start at 0 for the maximum taken below.
  layout.lines.clear();
  layout.width = 0.0f;
  layout.height = 0.0f;
  if (text.empty()) {
    return;
  }
  std::size_t begin = 0;
  while (true) {
    const std::size_t nl = text.find('\n', begin);
    const std::size_t end = nl == std::string_view::npos ? text.size() : nl;
    LayoutParagraph(text, begin, end, fontSize, maxWidth, layout.lines);
    if (nl == std::string_view::npos) {
      break;
    }
    begin = nl + 1;
  }
  // Cut before the totals are taken, so dropped lines add to neither width nor height.
  if (maxLines > 0 && layout.lines.size() > static_cast<std::size_t>(maxLines)) {
    layout.lines.resize(static_cast<std::size_t>(maxLines));
  }
  for (const TextLine& line : layout.lines) {
    layout.width = std::max(layout.width, line.width);
  }
  layout.height = static_cast<float>(layout.lines.size()) * LineHeight(fontSize);
}

}  // namespace engine::ui
