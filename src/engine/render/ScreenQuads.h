#pragma once
// Full-screen quads drawn over everything in the frame they were asked for: what a
// component paints straight onto the screen (the scene fader's black quad) without a
// widget. The renderer draws the quads of the current frame last, in the order asked.

#include <cstdint>
#include <vector>

#include "engine/ui/UiTypes.h"

namespace engine::render {

class ScreenQuads {
 public:
  /// Asks for a quad of `color` (alpha included) over the whole screen in this frame.
  static void Draw(ui::Color color);
  /// The quads asked for in the current frame (Time::FrameCount).
  static const std::vector<ui::Color>& OfCurrentFrame();
  /// Forgets every quad (runs with every Engine::Reset).
  static void Reset();
};

}  // namespace engine::render
