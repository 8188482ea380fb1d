#pragma once

// Scroll views: a clipped view over content that is dragged within bounds.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"

namespace engine::ui {

class Panel;
class ReuseGrid;

/// Scrolls the children of its object inside the clip rectangle of the Panel
/// on the same object. Scrolling moves the object and shifts the panel's clip
/// back by the same amount, so the view stays where it is and the content
/// moves. The content bounds are those of the child widgets, or the virtual
/// bounds of a recycling grid below it. After every move the content is
/// clamped: it may not be pulled away from the view's start, nor pushed past
/// its end; content shorter than the view sits at the start (top, or left).
/// A drag started on the view or on anything inside it scrolls it.
class ScrollView : public engine::Component, public IPointerHandler {
 public:
  enum class Movement { Horizontal, Vertical, Unrestricted };

  Movement GetMovement() const { return m_eMovement; }
  void SetMovement(Movement movement) { m_eMovement = movement; }

  /// Moves the content by `delta` (UI units; positive y moves it up, towards
  /// later rows), limited to the movement axes, then clamps.
  void Scroll(Vec2 delta);
  /// Back to the start: the content's top-left corner at the view's top-left.
  void ResetPosition();
  /// Places the content by fraction: (0, 0) the start, (1, 1) the far end.
  void SetDragAmount(float x, float y);
  /// How far the content has moved from the start (x: to the left, y: up).
  Vec2 GetScrollOffset();
  /// Clamps the content into the view now.
  void RestrictWithinBounds();

  /// Content bounds and the view in this object's space.
  bool GetContentBounds(Rect& out);
  Rect GetViewRect();

  /// The recycling grid whose virtual size is the content (set by the grid).
  void SetContentGrid(ReuseGrid* grid);

  void Awake() override;
  bool OnPointerDrag(Vec2 point, Vec2 delta) override;

 private:
  void MoveRelative(Vec2 delta);
  Panel* GetViewPanel();

  Movement m_eMovement = Movement::Vertical;
  engine::Ref<ReuseGrid> m_pGrid;
};

}  // namespace engine::ui
