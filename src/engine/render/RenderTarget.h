#pragma once
// The surface the scene renderer draws into, in logical screen pixels.
//
// The logical screen is the game's portrait screen, 1080 x 1920, with its origin at the
// top-left corner and y growing downwards (the UI's screen turned the way pictures are
// stored). A target maps it onto its own pixels (a window with bars, a surface for tests
// and screenshots, a recorder in tests). Colours are straight (not premultiplied) RGBA
// 0..1 and blend over what is there.
//
// Sections: ScreenRect, RenderTarget.

#include <cstddef>

#include "engine/ui/UiTypes.h"

namespace engine::render {

using Color = ui::Color;
using Point = ui::Vec2;

/// A rectangle of the logical screen: top-left corner and size.
struct ScreenRect {
  float x = 0.0f;
  float y = 0.0f;
  float w = 0.0f;
  float h = 0.0f;

  float Right() const { return x + w; }
  float Bottom() const { return y + h; }
  bool IsEmpty() const { return !(w > 0.0f) || !(h > 0.0f); }
  /// The overlap of two rectangles (empty when they do not overlap).
  ScreenRect Intersect(const ScreenRect& o) const;
  bool Contains(Point p) const { return p.x >= x && p.x <= Right() && p.y >= y && p.y <= Bottom(); }
};

/// Logical screen size.
constexpr float kScreenWidth = ui::kScreenWidth;
constexpr float kScreenHeight = ui::kScreenHeight;

/// A drawing surface. Every call draws with the current clip rectangle.
class RenderTarget {
 public:
  virtual ~RenderTarget() = default;

  /// Fills the whole screen (clip ignored) with an opaque colour.
  virtual void Clear(Color color) = 0;
  /// Clips later calls to `rect`; null: the whole screen.
  virtual void SetClip(const ScreenRect* rect) = 0;
  virtual void FillRect(const ScreenRect& rect, Color color) = 0;
  /// A one-pixel frame just inside `rect`.
  virtual void OutlineRect(const ScreenRect& rect, Color color) = 0;
  virtual void Line(Point a, Point b, Color color) = 0;
  /// Filled triangles: `count` points, three per triangle.
  virtual void FillTriangles(const Point* points, std::size_t count, Color color) = 0;
  /// One glyph of the UI font, `fontSize` logical pixels high, centred in its advance cell
  /// (the cell the UI toolkit's text metrics give it), from a smaller size of the font when
  /// the font draws it wider.
  virtual void Glyph(char32_t codePoint, const ScreenRect& cell, float fontSize, Color color) = 0;
};

}  // namespace engine::render
