#pragma once
// Text drawn the way the UI toolkit measures it (engine/ui/TextMetrics.h): each glyph gets
// the advance cell of the deterministic metrics (half or full width of the font size, a
// line 1.2 x the font size high), so what is drawn is exactly as wide as what the game
// measured, wrapped and clipped.

#include <cstddef>
#include <string_view>

#include "engine/render/RenderTarget.h"

namespace engine::render {

/// Draws the bytes [begin, end) of `text` as one line at `fontSize` with its top-left
/// corner at `origin`, cells stretched by `scaleX` and `scaleY` (the object's scale).
/// Returns the logical width drawn.
float DrawTextRun(RenderTarget& target, std::string_view text, std::size_t begin, std::size_t end, int fontSize,
                  Point origin, float scaleX, float scaleY, Color color);

/// One line of text centred on `center` (no wrapping); returns its width.
float DrawTextCentered(RenderTarget& target, std::string_view text, int fontSize, Point center, Color color);

}  // namespace engine::render
