#pragma once
// A world object drawn as a stand-in shape, for objects whose look the engine does not hold
// (their owner keeps its own picture state): a figure standing on the object's position, or
// a panel centred on it, in the stable colour of its name and skin, tinted, faded, mirrored
// and captioned. State only; a renderer draws it at its object's transform and scale. The
// setters change nothing when given the value already held, so an owner may copy its state
// in every frame without allocating.

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/ui/UiTypes.h"

namespace engine::fx {

class FigureMark : public engine::Component {
 public:
  enum class Shape { Figure, Panel };

  FigureMark() = default;
  FigureMark(Shape shape, float width, float height) : m_eShape(shape), m_fWidth(width), m_fHeight(height) {}

  Shape GetShape() const { return m_eShape; }
  /// Size in world units at scale 1: a figure's width and height above its feet, a panel's
  /// full width and height.
  float GetWidth() const { return m_fWidth; }
  float GetHeight() const { return m_fHeight; }
  void SetSize(float width, float height) {
    m_fWidth = width;
    m_fHeight = height;
  }

  /// The colour key: the name of what it stands for, and its skin.
  const std::string& GetName() const { return m_strName; }
  void SetName(std::string_view name) { Assign(m_strName, name); }
  const std::string& GetSkin() const { return m_strSkin; }
  void SetSkin(std::string_view skin) { Assign(m_strSkin, skin); }
  /// The text written with it (a unit's current animation, a room's name).
  const std::string& GetCaption() const { return m_strCaption; }
  void SetCaption(std::string_view caption) { Assign(m_strCaption, caption); }

  bool GetFlipX() const { return m_isFlipX; }
  void SetFlipX(bool flip) { m_isFlipX = flip; }
  ui::Color GetColor() const { return m_color; }
  void SetColor(ui::Color color) { m_color = color; }
  float GetAlpha() const { return m_fAlpha; }
  void SetAlpha(float alpha) { m_fAlpha = alpha; }
  /// Hidden marks are not drawn (the object stays active).
  bool IsShown() const { return m_isShown; }
  void SetShown(bool shown) { m_isShown = shown; }

 private:
  static void Assign(std::string& to, std::string_view from) {
    if (to != from) to.assign(from);
  }

  Shape m_eShape = Shape::Figure;
  float m_fWidth = 1.0f;
  float m_fHeight = 1.0f;
  std::string m_strName;
  std::string m_strSkin;
  std::string m_strCaption;
  bool m_isFlipX = false;
  ui::Color m_color{1.0f, 1.0f, 1.0f, 1.0f};
  float m_fAlpha = 1.0f;
  bool m_isShown = true;
};

}  // namespace engine::fx
