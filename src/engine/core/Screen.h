#pragma once
// The screen the game is shown on: its size in pixels.
//
// The game is designed for a 1080 x 1920 portrait screen, which is the size until a window
// reports another one (SetSize). Screen positions (pointer and touch events, camera screen
// points) are pixels of this screen, origin bottom-left, y up. Engine::Reset restores the
// design size.

namespace engine {

class Screen {
 public:
  static constexpr int kDesignWidth = 1080;
  static constexpr int kDesignHeight = 1920;

  static int GetWidth();
  static int GetHeight();
  /// Sizes below 1 pixel count as 1.
  static void SetSize(int width, int height);
};

}  // namespace engine
