#pragma once
// Placeholder art: the game ships no pictures, so a sprite is drawn as a box in a colour
// made from its atlas and sprite name (the same name gives the same colour on every run
// and machine) with the name written small inside.

#include <string_view>

#include "engine/render/RenderTarget.h"

namespace engine::render {

/// The stable colour of a picture: a hue from a hash of "atlas/name", fixed saturation
/// and value, opaque.
Color PlaceholderColor(std::string_view atlas, std::string_view name);

/// `color` with each channel multiplied by `tint`'s (alpha too).
Color Tinted(Color color, Color tint);

/// Black or white, whichever reads better on `background`.
Color ContrastingInk(Color background);

}  // namespace engine::render
