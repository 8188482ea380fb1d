/*
 * Keeps one program-wide table of sprite sizes, keyed by atlas and sprite name, from which a
 * sprite can take its widget size.
 */
#include "engine/ui/Sprite.h"

#include <map>
#include <utility>

namespace engine::ui {

namespace {

// A function-local static is built on the first call, so a registration made during static
// initialization already finds the map ready.
std::map<std::pair<std::string, std::string>, Vec2, std::less<>>& Sizes() {
  static std::map<std::pair<std::string, std::string>, Vec2, std::less<>> sizes;
  return sizes;
}

}  // namespace

void SpriteRegistry::Register(std::string_view atlas, std::string_view sprite, float width, float height) {
  // Registering the same pair again replaces the earlier size.
  Sizes()[{std::string(atlas), std::string(sprite)}] = Vec2{width, height};
}

std::optional<Vec2> SpriteRegistry::NativeSize(std::string_view atlas, std::string_view sprite) {
  const auto it = Sizes().find(std::make_pair(std::string(atlas), std::string(sprite)));
  if (it == Sizes().end()) {
    return std::nullopt;
  }
  return it->second;
}

void SpriteRegistry::Reset() { Sizes().clear(); }

void Sprite::SetFillAmount(float amount) { m_fFillAmount = amount < 0.0f ? 0.0f : (amount > 1.0f ? 1.0f : amount); }

bool Sprite::MakePixelPerfect() {
  const std::optional<Vec2> size = SpriteRegistry::NativeSize(m_strAtlas, m_strSpriteName);
  if (!size) {
    return false;
  }
  SetSize(size->x, size->y);
  return true;
}

}  // namespace engine::ui
