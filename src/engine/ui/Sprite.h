#pragma once

// Sprite widgets and the registry of sprite native sizes.

#include <optional>
#include <string>
#include <string_view>

#include "engine/ui/Widget.h"

namespace engine::ui {

/// Native pixel sizes of sprites by atlas and sprite name (content data, or
/// registered by tests). Reset() empties it.
class SpriteRegistry {
 public:
  static void Register(std::string_view atlas, std::string_view sprite, float width, float height);
  /// The native size, or none for an unknown sprite.
  static std::optional<Vec2> NativeSize(std::string_view atlas, std::string_view sprite);
  static void Reset();
};

/// Which way a sprite is mirrored.
enum class Flip { Nothing, Horizontally, Vertically, Both };

/// A picture from an atlas: atlas and sprite names, fill amount (0..1, for
/// bars and timers) and mirroring.
class Sprite : public Widget {
 public:
  Sprite() = default;
  Sprite(std::string_view atlas, std::string_view sprite) : m_strAtlas(atlas), m_strSpriteName(sprite) {}

  const std::string& GetAtlas() const { return m_strAtlas; }
  void SetAtlas(std::string_view atlas) { m_strAtlas.assign(atlas.data(), atlas.size()); }
  const std::string& GetSpriteName() const { return m_strSpriteName; }
  void SetSpriteName(std::string_view sprite) { m_strSpriteName.assign(sprite.data(), sprite.size()); }

  /// Shown part, clamped to 0..1.
  float GetFillAmount() const { return m_fFillAmount; }
  void SetFillAmount(float amount);
  Flip GetFlip() const { return m_eFlip; }
  void SetFlip(Flip flip) { m_eFlip = flip; }

  /// Sets the widget size to the sprite's native size; false (size kept)
  /// when the registry does not know the sprite.
  bool MakePixelPerfect();

 private:
  std::string m_strAtlas;
  std::string m_strSpriteName;
  float m_fFillAmount = 1.0f;
  Flip m_eFlip = Flip::Nothing;
};

}  // namespace engine::ui
