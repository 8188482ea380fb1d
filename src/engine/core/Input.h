#pragma once
// Pointer, touch and key input. Events are queued (by the platform or by tests) and
// delivered at the input step of the next frame; the per-frame queries below are valid
// during the frame the events arrive in.
//
// Screen positions are pixels of the screen (engine/core/Screen.h: 1080 x 1920 portrait
// unless a window reports another size), origin bottom-left, y up.
//
// Touches (several fingers, each named by a finger id the feeder chooses):
//   - A finger goes through Began, then Moved or Stationary frames, then Ended (or
//     Canceled); the touch is listed in the frame of its end and gone the frame after.
//   - Each finger changes phase at most once per frame: a press, or a release, is the last
//     event of a finger taken in a frame; events queued after it wait for the next frame.
//     So a press and a release queued together give a Began frame and then an Ended frame,
//     and moves queued in one frame add up to one Moved frame.
//   - A move or release of a finger that is not down, and a press of a finger that is
//     already down, are dropped.
//   - Touches are listed in the order their fingers went down (GetTouch(0) is the oldest).
//   - Mouse emulation: the finger that went down while no other finger was down also
//     drives the pointer (button 0) until it lifts: its Began, Moved and Ended frames
//     append a Down, Move or Up to the frame's pointer events, after the queued mouse
//     events. The UI hit test reads those, so a press and release of that finger on a
//     widget taps it, and a drag scrolls a scroll view. A window therefore feeds a mouse's
//     left button as finger 0 and queues no pointer events of its own for it (the UI would
//     see them twice).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class KeyCode { None, Escape, Return, Backspace, Space, Tab, Up, Down, Left, Right };

enum class PointerAction { Down, Up, Move };

struct PointerEvent {
  PointerAction action = PointerAction::Move;
  Vector2 position{};
  int button = 0;
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen in this frame.
struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vector2 position{};
  /// Movement since the previous frame (0 in the Began frame).
  Vector2 deltaPosition{};
  /// Where the finger went down.
  Vector2 startPosition{};
  /// Unscaled seconds since the touch last changed position (0 in the Began frame).
  float deltaTime = 0.0f;
};

enum class TouchAction { Press, Move, Release, Cancel };

/// What a feeder (a window, the script runner, a test) reports of one finger.
struct TouchEvent {
  TouchAction action = TouchAction::Move;
  int fingerId = 0;
  Vector2 position{};
};

struct KeyEvent {
  KeyCode key = KeyCode::None;
  bool down = true;
  /// Place among the frame's key and text events (set when queued).
  std::uint64_t order = 0;
};

/// Typed text (UTF-8) for the focused text field: committed text, or the text an input
/// method is still composing (shown, not yet part of the value; an empty composition ends it).
struct TextEvent {
  std::string text;
  bool isComposition = false;
  /// Place among the frame's key and text events (set when queued).
  std::uint64_t order = 0;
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
  static void QueueTouch(TouchEvent event);
  static void QueueTouchPress(int fingerId, Vector2 position) { QueueTouch({TouchAction::Press, fingerId, position}); }
  static void QueueTouchMove(int fingerId, Vector2 position) { QueueTouch({TouchAction::Move, fingerId, position}); }
  static void QueueTouchRelease(int fingerId, Vector2 position) {
    QueueTouch({TouchAction::Release, fingerId, position});
  }
  /// The touch was taken away from the game (the window lost it): phase Canceled, no tap.
  static void QueueTouchCancel(int fingerId) { QueueTouch({TouchAction::Cancel, fingerId, {}}); }
  static void QueueKey(KeyEvent event);
  /// A press: key down in the next frame, key up in the frame after.
  static void PressKey(KeyCode key);
  /// Committed text typed by the player.
  static void QueueText(std::string_view text) { QueueTextEvent({std::string(text), false}); }
  /// The input method's composition so far ("" when it ended).
  static void QueueComposition(std::string_view text) { QueueTextEvent({std::string(text), true}); }
  static void QueueTextEvent(TextEvent event);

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

  /// Number of touches this frame (ended ones included in their last frame).
  static int TouchCount();
  /// The touch at `index` (0 = the oldest); throws std::out_of_range past the end.
  static const Touch& GetTouch(int index);
  static const std::vector<Touch>& GetTouches();
  /// The touch of a finger this frame, or null.
  static const Touch* FindTouch(int fingerId);
  /// Is the finger down (pressed and not yet released, as of this frame)?
  static bool IsFingerDown(int fingerId);
  /// The text events delivered this frame, in order (for the focused text input).
  static const std::vector<TextEvent>& GetFrameTextEvents();
};

}  // namespace engine
