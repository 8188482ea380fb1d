#pragma once

// The UI event system: the widget registry, the hit test and the delivery of
// pointer events to widgets.
//
// Sections: IPointerHandler, UiSystem.
//
// Each frame, right after the engine's input step (FramePhase::AfterInput),
// the pointer events of the frame are processed in order:
//   - down: the top-most hit widget becomes the pressed one; handlers on its
//     object get OnPointerPress(true). A text input that is not pressed loses
//     its focus.
//   - move: once the pointer has moved more than kDragThreshold from where it
//     went down, the press becomes a drag: each move goes to the first handler,
//     on the pressed object or above it, that takes drags (a scroll view,
//     a slider). A drag never ends in a tap.
//   - up: when the top-most hit widget under the pointer is still the pressed
//     one and no drag happened, it is a tap: handlers on its object get
//     OnPointerClick (a button runs its click handlers).
// Hit test: among widgets with a hit area that is enabled, active in the
// hierarchy, with an effective alpha above 0, whose world rectangle holds the
// point and whose clipping panels hold it too, the top-most is the one with
// the highest panel depth, then widget depth, then the later in tree order
// (children after parents, later siblings after earlier ones).
// Key events: Backspace and Return go to the focused text input. Text events: committed
// text is typed into the focused text input; an input method's composition is kept for
// it to show (it is not part of the value) until it ends or the focus moves.
// Handlers run guarded: an exception is reported to the LogHub and the frame goes on.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/UiTypes.h"

namespace engine {
class GameObject;
class Component;
}  // namespace engine

namespace engine::ui {

class Widget;
class Toggle;
class TextInput;

/// Implemented by components that react to pointer events on their object.
class IPointerHandler {
 public:
  virtual ~IPointerHandler() = default;
  /// The pointer went down on (pressed) or up after a press of this object.
  virtual void OnPointerPress(bool /*pressed*/, Vec2 /*point*/) {}
  /// A tap: down and up on this object without a drag.
  virtual void OnPointerClick() {}
  /// A drag step; return true when taken (it then goes no further up).
  virtual bool OnPointerDrag(Vec2 /*point*/, Vec2 /*delta*/) { return false; }
};

/// The one UI event system. Get() creates it and registers its frame hook and its reset
/// listener.
class UiSystem {
 public:
  /// Pixels the pointer may move before a press becomes a drag.
  static constexpr float kDragThreshold = 20.0f;

  static UiSystem& Get();

  /// Forgets every registered widget, toggle, press, focus and the last tap. Runs with
  /// every Engine::Reset.
  void Reset();

  void RegisterWidget(Widget& widget);
  void UnregisterWidget(Widget& widget);
  void RegisterToggle(Toggle& toggle);
  void UnregisterToggle(Toggle& toggle);
  /// Live toggles in registration order.
  std::vector<Toggle*> GetToggles(int group);

  /// The top-most hit widget at a UI point, or null (see the file comment).
  Widget* HitTest(Vec2 uiPoint);
  /// Is there a hit widget under the point?
  bool IsOverUi(Vec2 uiPoint) { return HitTest(uiPoint) != nullptr; }
  /// Is there a hit widget under the pointer's last position?
  bool IsPointerOverUi();
  /// Is there a hit widget under a screen pixel (a touch's position)?
  bool IsScreenPointOverUi(engine::Vector2 screen) { return IsOverUi(ScreenToUi(Vec2{screen.x, screen.y})); }

  /// The focused text input, or null.
  TextInput* GetFocus() const { return m_pFocus.Get(); }
  void SetFocus(TextInput* input);
  /// What an input method is composing for the focused text input ("" when nothing).
  const std::string& GetComposition() const { return m_strComposition; }

  /// The object that received the last tap, and the frame it came in.
  engine::GameObject* GetLastTapObject() const { return m_pLastTap.Get(); }
  std::uint64_t GetLastTapFrame() const { return m_iLastTapFrame; }

  /// Processes this frame's pointer and key events (the frame hook calls it).
  void ProcessFrameInput();

  /// True when `a` comes after `b` in tree order (drawn above it on equal depth).
  static bool IsLaterInTree(const engine::GameObject& a, const engine::GameObject& b);

 private:
  UiSystem();
  void HandleDown(Vec2 point);
  void HandleMove(Vec2 point);
  void HandleUp(Vec2 point);
  void Prune();
  void CollectHandlers(engine::GameObject& object);

  std::vector<engine::Ref<Widget>> m_lWidgets;
  std::vector<engine::Ref<Toggle>> m_lToggles;
  std::vector<engine::Component*> m_lScratch;
  engine::Ref<engine::GameObject> m_pPressed;
  engine::Ref<TextInput> m_pFocus;
  std::string m_strComposition;
  engine::Ref<engine::GameObject> m_pLastTap;
  std::uint64_t m_iLastTapFrame = 0;
  Vec2 m_vPressPoint{};
  Vec2 m_vLastPoint{};
  bool m_isPressing = false;
  bool m_isDragging = false;
  engine::HookHandle m_hook;
  engine::HookHandle m_resetListener;
};

}  // namespace engine::ui
