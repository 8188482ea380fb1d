#pragma once
// A sprite placed in the world (not a UI widget): which picture, its mirror and its tint.
// State only; a renderer draws it at its object's transform. Its colour and alpha tween
// with tween::ColorTo and tween::Alpha.

#include <string>
#include <string_view>

#include "engine/anim/Tintable.h"
#include "engine/core/Component.h"

namespace engine::fx {

class WorldSprite : public engine::Component, public anim::Tintable {
 public:
  WorldSprite() = default;
  explicit WorldSprite(std::string spriteName, std::string atlasName = {})
      : m_strSpriteName(std::move(spriteName)), m_strAtlasName(std::move(atlasName)) {}

  const std::string& GetSpriteName() const { return m_strSpriteName; }
  void SetSpriteName(std::string_view name) { m_strSpriteName.assign(name); }
  const std::string& GetAtlasName() const { return m_strAtlasName; }
  void SetAtlasName(std::string_view name) { m_strAtlasName.assign(name); }

  ui::Color GetColor() const { return m_color; }
  void SetColor(ui::Color color) { m_color = color; }
  float GetAlpha() const { return m_color.a; }
  void SetAlpha(float alpha) { m_color.a = alpha; }
  bool GetFlipX() const { return m_isFlipX; }
  void SetFlipX(bool flip) { m_isFlipX = flip; }

  ui::Color GetTint() const override { return m_color; }
  void SetTint(ui::Color color) override { m_color = color; }

 private:
  std::string m_strSpriteName;
  std::string m_strAtlasName;
  ui::Color m_color{};
  bool m_isFlipX = false;
};

}  // namespace engine::fx
