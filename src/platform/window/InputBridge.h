#pragma once
// Window events into the engine's input: the mouse is one finger (left button, finger id
// 0), touches are fingers (ids from 1, in the engine's touch model, which also lets the
// first finger down drive the UI's pointer), Escape and the mouse's back button are the
// back key, Backspace and Return are keys of the focused text field, the arrow keys and
// W, A, S, D are the direction keys (held while down), F3 toggles the overlay and F11 full
// screen, typed text and
// input-method composition are text events, and the window's close button asks the front
// end to quit. When the window loses the focus, the fingers down are cancelled.
//
// Window points are mapped through the 9:16 viewport (bars around it) onto the engine's
// design screen (1080 x 1920, origin bottom-left, y up). A press in a bar is no press; a
// finger that went down on the screen keeps being tracked (clamped to the screen) until it
// lifts.

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

union SDL_Event;

namespace platform::window {

class InputBridge {
 public:
  /// What the front end does with an event beyond the engine's input.
  enum class Action { None, Quit, ToggleOverlay, ToggleFullScreen };

  /// Feeds one event to the engine; `windowWidth` x `windowHeight` is the window's size
  /// in the coordinates of mouse positions.
  Action Handle(const SDL_Event& event, int windowWidth, int windowHeight);

  /// The engine screen point of a window point; false when it lies in a bar.
  static bool ToScreen(float windowX, float windowY, int windowWidth, int windowHeight, engine::Vector2& screen);
  /// The window point of an engine screen point.
  static void ToWindow(engine::Vector2 screen, int windowWidth, int windowHeight, float& windowX, float& windowY);

  /// The mouse's finger id.
  static constexpr int kMouseFinger = 0;

  /// True while the mouse or a finger is down on the game screen.
  bool IsPressing() const { return m_isMouseDown || !m_lFingers.empty(); }

 private:
  /// The engine finger id of a window finger, or -1.
  int FingerOf(std::int64_t windowFinger) const;
  void CancelAll();

  bool m_isMouseDown = false;
  /// Window finger -> engine finger id, for the fingers down.
  std::vector<std::pair<std::int64_t, int>> m_lFingers;
};

}  // namespace platform::window
