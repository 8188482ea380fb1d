#pragma once
// Window events into the engine's input: the mouse is one finger (left button), touches
// are fingers, Escape and the mouse's back button are the back key, Backspace and Return
// are keys of the focused text field, typed text and input-method composition are text
// events, and the window's close button asks the front end to quit.
//
// Window points are mapped through the 9:16 viewport (bars around it) onto the engine's
// screen (1080 x 1920, origin bottom-left, y up). A press in a bar is no press; a finger
// that went down on the screen keeps being tracked (clamped to the screen) until it lifts.

#include <cstdint>
#include <optional>

#include "engine/core/Math.h"

union SDL_Event;

namespace platform::window {

class InputBridge {
 public:
  /// What the front end does with an event beyond the engine's input.
  enum class Action { None, Quit, ToggleOverlay };

  /// Feeds one event to the engine; `windowWidth` x `windowHeight` is the window's size
  /// in the coordinates of mouse positions.
  Action Handle(const SDL_Event& event, int windowWidth, int windowHeight);

  /// The engine screen point of a window point; false when it lies in a bar.
  static bool ToScreen(float windowX, float windowY, int windowWidth, int windowHeight, engine::Vector2& screen);
  /// The window point of an engine screen point.
  static void ToWindow(engine::Vector2 screen, int windowWidth, int windowHeight, float& windowX, float& windowY);

  /// True while the mouse or a finger is down on the game screen.
  bool IsPressing() const { return m_isMouseDown || m_oFinger.has_value(); }

 private:
  void Press(engine::Vector2 screen);
  void Move(engine::Vector2 screen);
  void Release(engine::Vector2 screen);

  bool m_isMouseDown = false;
  std::optional<std::int64_t> m_oFinger;
};

}  // namespace platform::window
