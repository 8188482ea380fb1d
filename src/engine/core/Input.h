#pragma once
// Pointer and key input. Events are queued (by the platform or by tests) and delivered at
// the input step of the next frame; the per-frame queries below are valid during the frame
// the events arrive in.
//
// Screen positions are pixels of the 1080 x 1920 portrait screen, origin bottom-left, y up.

#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class KeyCode { None, Escape, Return, Backspace, Space, Tab };

enum class PointerAction { Down, Up, Move };

struct PointerEvent {
  PointerAction action = PointerAction::Move;
  Vector2 position{};
  int button = 0;
};

struct KeyEvent {
  KeyCode key = KeyCode::None;
  bool down = true;
};

class Input {
 public:
  static constexpr float kScreenWidth = 1080.0f;
  static constexpr float kScreenHeight = 1920.0f;

  // --- feeding -----------------------------------------------------------------
  static void QueuePointer(PointerEvent event);
  static void QueuePointerDown(Vector2 position) { QueuePointer({PointerAction::Down, position, 0}); }
  static void QueuePointerUp(Vector2 position) { QueuePointer({PointerAction::Up, position, 0}); }
  static void QueuePointerMove(Vector2 position) { QueuePointer({PointerAction::Move, position, 0}); }
  static void QueueKey(KeyEvent event);
  /// A press: key down in the next frame, key up in the frame after.
  static void PressKey(KeyCode key);

  // --- queries (this frame) --------------------------------------------------------
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  /// Position of the last pointer event delivered.
  static Vector2 MousePosition();
  static bool GetKeyDown(KeyCode key);
  static bool GetKey(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  /// The pointer events delivered this frame, in order (for the UI hit test).
  static const std::vector<PointerEvent>& GetFramePointerEvents();
  static const std::vector<KeyEvent>& GetFrameKeyEvents();
};

}  // namespace engine
