#pragma once

// Value types of the UI toolkit and its coordinate system.
//
// UI coordinates: the screen is 1080 x 1920 (portrait). The object named
// "UI Root" sits at the world origin with scale 1, so one UI unit is one
// screen pixel; x grows to the right, y grows upwards, and (0, 0) is the
// centre of the screen. Screen positions (pointer events) have their origin
// at the bottom-left corner, y up: screen (540, 960) is UI (0, 0).
// On a screen of another size (a window, engine/core/Screen.h) the UI keeps its
// 1920-unit height and is centred: UI = (screen - screen size / 2) * 1920 /
// screen height. That is the UI camera's mapping (engine/core/Camera.h).

#include <algorithm>

#include "engine/core/Screen.h"

namespace engine::ui {

constexpr float kScreenWidth = 1080.0f;
constexpr float kScreenHeight = 1920.0f;

struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;
};

inline bool operator==(const Vec2& a, const Vec2& b) { return a.x == b.x && a.y == b.y; }

/// An RGBA colour, each channel 0..1.
struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;
};

inline bool operator==(const Color& a, const Color& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

/// An axis-aligned rectangle; contains its edges.
struct Rect {
  float xMin = 0.0f;
  float yMin = 0.0f;
  float xMax = 0.0f;
  float yMax = 0.0f;

  static Rect FromCenter(Vec2 c, float width, float height) {
    return Rect{c.x - width / 2.0f, c.y - height / 2.0f, c.x + width / 2.0f, c.y + height / 2.0f};
  }
  float Width() const { return xMax - xMin; }
  float Height() const { return yMax - yMin; }
  Vec2 Center() const { return Vec2{(xMin + xMax) / 2.0f, (yMin + yMax) / 2.0f}; }
  bool Contains(Vec2 p) const { return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
  bool Overlaps(const Rect& o) const { return xMin <= o.xMax && o.xMin <= xMax && yMin <= o.yMax && o.yMin <= yMax; }
  Rect Intersect(const Rect& o) const {
    return Rect{std::max(xMin, o.xMin), std::max(yMin, o.yMin), std::min(xMax, o.xMax), std::min(yMax, o.yMax)};
  }
  Rect Union(const Rect& o) const {
    return Rect{std::min(xMin, o.xMin), std::min(yMin, o.yMin), std::max(xMax, o.xMax), std::max(yMax, o.yMax)};
  }
};

/// Where a widget's position sits within its rectangle.
enum class Pivot { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

/// The pivot as a fraction of the size: x 0 left .. 1 right, y 0 bottom .. 1 top.
inline Vec2 PivotFraction(Pivot pivot) {
  switch (pivot) {
    case Pivot::TopLeft: return {0.0f, 1.0f};
    case Pivot::Top: return {0.5f, 1.0f};
    case Pivot::TopRight: return {1.0f, 1.0f};
    case Pivot::Left: return {0.0f, 0.5f};
    case Pivot::Center: return {0.5f, 0.5f};
    case Pivot::Right: return {1.0f, 0.5f};
    case Pivot::BottomLeft: return {0.0f, 0.0f};
    case Pivot::Bottom: return {0.5f, 0.0f};
    case Pivot::BottomRight: return {1.0f, 0.0f};
  }
  return {0.5f, 0.5f};
}

/// Screen pixel (origin bottom-left, y up) to UI coordinates.
inline Vec2 ScreenToUi(Vec2 screen) {
  const float w = static_cast<float>(engine::Screen::GetWidth());
  const float h = static_cast<float>(engine::Screen::GetHeight());
  const float k = kScreenHeight / h;
  return Vec2{(screen.x - w / 2.0f) * k, (screen.y - h / 2.0f) * k};
}
/// UI coordinates to the screen pixel.
inline Vec2 UiToScreen(Vec2 ui) {
  const float w = static_cast<float>(engine::Screen::GetWidth());
  const float h = static_cast<float>(engine::Screen::GetHeight());
  const float k = h / kScreenHeight;
  return Vec2{ui.x * k + w / 2.0f, ui.y * k + h / 2.0f};
}

}  // namespace engine::ui
