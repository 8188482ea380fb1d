/*
 * Walks UTF-8 text one code point at a time and draws each in a cell sized by the UI text metrics.
 * The centred form measures the whole text first, then passes its top-left corner to the run
 * drawer.
 */
#include "engine/render/TextDraw.h"

#include "engine/ui/TextMetrics.h"

namespace engine::render {

float DrawTextRun(RenderTarget& target, std::string_view text, std::size_t begin, std::size_t end, int fontSize,
                  Point origin, float scaleX, float scaleY, Color color) {
  const float half = ui::HalfUnitsToPixels(1, fontSize) * scaleX;
  const float lineHeight = ui::LineHeight(fontSize) * scaleY;
  const float glyphSize = static_cast<float>(fontSize) * scaleY;
  // An end past the text is cut back; a begin at or past the end draws nothing and returns 0.
  if (end > text.size()) {
    end = text.size();
  }
  float x = origin.x;
  std::size_t pos = begin;
  while (pos < end) {
    // NextCodePoint must move pos on, since nothing else in the loop does.
    const char32_t cp = ui::NextCodePoint(text, pos);
    // Tabs advance like a space and draw nothing, as the metrics say.
    const char32_t shown = cp == U'\t' ? U' ' : cp;
    const int units = ui::GlyphHalfUnits(shown);
    if (units == 0) {
      continue;
    }
    // At font size 20 and scaleX 1, one unit is 10 wide and two are 20.
    const float width = half * static_cast<float>(units);
    if (shown != U' ') {
      target.Glyph(shown, ScreenRect{x, origin.y, width, lineHeight}, glyphSize, color);
    }
    x += width;
  }
  return x - origin.x;
}

float DrawTextCentered(RenderTarget& target, std::string_view text, int fontSize, Point center, Color color) {
  const float width = ui::MeasureWidth(text, fontSize);
  const float height = ui::LineHeight(fontSize);
  return DrawTextRun(target, text, 0, text.size(), fontSize, Point{center.x - width / 2.0f, center.y - height / 2.0f},
                     1.0f, 1.0f, color);
}

}  // namespace engine::render
