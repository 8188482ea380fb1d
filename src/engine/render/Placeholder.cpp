/*
 * Picks a repeatable colour for an atlas and name pair by hashing both strings and reading hue,
 * saturation and value from the hash, with helpers to tint a colour and to choose readable ink on
 * it.
 */
#include "engine/render/Placeholder.h"

#include <cmath>
#include <cstdint>

namespace engine::render {

namespace {

/// FNV-1a over the bytes of the parts, with '/' between them.
std::uint32_t NameHash(std::string_view atlas, std::string_view name) {
  std::uint32_t h = 2166136261u;
  auto mix = [&h](std::string_view text) {
    for (const char c : text) {
      // The cast keeps bytes above 127 from being sign-extended where char is signed, which would
      // change the hash.
      h ^= static_cast<unsigned char>(c);
      h *= 16777619u;
    }
  };
  mix(atlas);
  // Without the separator, "ab" with "c" and "a" with "bc" would hash alike.
  mix("/");
  mix(name);
  return h;
}

/// HSV (hue in degrees) to RGB.
Color FromHsv(float hue, float saturation, float value) {
  const float c = value * saturation;
  const float hp = hue / 60.0f;
  // The second strongest channel: hue 90 gives hp 1.5 and x = c / 2, so red gets half of green's
  // share before m is added.
  const float x = c * (1.0f - std::fabs(std::fmod(hp, 2.0f) - 1.0f));
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  if (hp < 1.0f) {
    r = c; g = x;
  } else if (hp < 2.0f) {
    r = x; g = c;
  } else if (hp < 3.0f) {
    g = c; b = x;
  } else if (hp < 4.0f) {
    g = x; b = c;
  } else if (hp < 5.0f) {
    r = x; b = c;
  } else {
    r = c; b = x;
  }
  const float m = value - c;
  return Color{r + m, g + m, b + m, 1.0f};
}

}  // namespace

Color PlaceholderColor(std::string_view atlas, std::string_view name) {
  const std::uint32_t h = NameHash(atlas, name);
  const float hue = static_cast<float>(h % 360u);
  // A little spread in saturation and value keeps neighbours of close hues apart.
  const float saturation = 0.40f + 0.08f * static_cast<float>((h >> 9) % 4u);
  // Four steps from 0.62 to 0.86, taken from other bits than the saturation's.
  const float value = 0.62f + 0.08f * static_cast<float>((h >> 13) % 4u);
  return FromHsv(hue, saturation, value);
}

Color Tinted(Color color, Color tint) {
  return Color{color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
}

Color ContrastingInk(Color background) {
  // Green weighs most: pure green gives 0.587 and dark ink, pure red 0.299 and white. Alpha is
  // ignored.
  const float luminance = 0.299f * background.r + 0.587f * background.g + 0.114f * background.b;
  return luminance > 0.55f ? Color{0.05f, 0.05f, 0.07f, 1.0f} : Color{1.0f, 1.0f, 1.0f, 1.0f};
}

}  // namespace engine::render
