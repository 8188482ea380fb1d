/*
 * Scrolls by moving this object and shifting the panel's clip offset the opposite way, so the view
 * stays put while the children travel. All movement goes through MoveRelative, which then lets a
 * recycling grid refresh its rows. Content and view are compared in this object's space; Scroll
 * moves first and clamps afterwards, while SetDragAmount computes its target directly.
 */
#include "engine/ui/ScrollView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutMath.h"
#include "engine/ui/ReuseGrid.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

void ScrollView::Awake() {
  if (Widget* w = GetComponent<Widget>()) {
    w->SetHitArea(true);
  }
}

Panel* ScrollView::GetViewPanel() { return GetComponent<Panel>(); }

void ScrollView::SetContentGrid(ReuseGrid* grid) { m_pGrid = grid; }

Rect ScrollView::GetViewRect() {
  if (Panel* panel = GetViewPanel(); panel != nullptr && panel->IsClipping()) {
    return panel->GetClipRectLocal();
  }
  if (Widget* w = GetComponent<Widget>()) {
    return w->GetLocalRect();
  }
  return Rect{};
}

bool ScrollView::GetContentBounds(Rect& out) {
  if (ReuseGrid* grid = m_pGrid.Get(); grid != nullptr && !grid->GetGameObject().IsDestroyRequested()) {
    Rect g;
    // An empty grid means no content at all; the widget search below is not tried.
    if (!grid->GetContentBounds(g)) return false;
    const engine::Transform& gt = grid->GetGameObject().GetTransform();
    const engine::Transform& st = GetGameObject().GetTransform();
    const engine::Vector3 a = st.InverseTransformPoint(gt.TransformPoint({g.xMin, g.yMin, 0.0f}));
    const engine::Vector3 b = st.InverseTransformPoint(gt.TransformPoint({g.xMax, g.yMax, 0.0f}));
    out = Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    return true;
  }
  // The object's own widget is left out, since it can serve as the view and would count as
  // content.
  return LocalWidgetBounds(GetGameObject(), out, false);
}

void ScrollView::MoveRelative(Vec2 delta) {
  if (delta.x == 0.0f && delta.y == 0.0f) return;
  engine::Transform& t = GetGameObject().GetTransform();
  const engine::Vector3 p = t.GetLocalPosition();
  t.SetLocalPosition({p.x + delta.x, p.y + delta.y, p.z});
  if (Panel* panel = GetViewPanel()) {
    const Vec2 o = panel->GetClipOffset();
    panel->SetClipOffset({o.x - delta.x, o.y - delta.y});
  }
  // Comes after both the position and the clip have changed, because the grid derives its visible
  // lines from them.
  if (ReuseGrid* grid = m_pGrid.Get()) {
    grid->Refresh();
  }
}

void ScrollView::RestrictWithinBounds() {
  Rect b;
  if (!GetContentBounds(b)) return;
  const Rect v = GetViewRect();
  Vec2 d{};
  if (m_eMovement != Movement::Vertical) d.x = ClampAxis(b.xMin, b.xMax, v.xMin, v.xMax);
  // The top is passed first, which ClampAxis takes as a vertical axis. Content from 30 down to
  // -370 in a view from 50 to -50 gives 20, closing the gap at the top.
  if (m_eMovement != Movement::Horizontal) d.y = ClampAxis(b.yMax, b.yMin, v.yMax, v.yMin);
  MoveRelative(d);
}

void ScrollView::Scroll(Vec2 delta) {
  if (m_eMovement == Movement::Horizontal) delta.y = 0.0f;
  if (m_eMovement == Movement::Vertical) delta.x = 0.0f;
  MoveRelative(delta);
  RestrictWithinBounds();
}

void ScrollView::SetDragAmount(float x, float y) {
  Rect b;
  if (!GetContentBounds(b)) return;
  const Rect v = GetViewRect();
  Vec2 d{};
  if (m_eMovement != Movement::Vertical) {
    const float start = v.xMin - b.xMin;
    // Content that fits has end equal to start, so the fraction has no effect. For a view of 0 to
    // 100 and content of 0 to 300, end is -200 and x = 0.5 moves by -100.
    const float end = b.Width() > v.Width() ? v.xMax - b.xMax : start;
    d.x = start + (end - start) * x;
  }
  if (m_eMovement != Movement::Horizontal) {
    const float start = v.yMax - b.yMax;
    const float end = b.Height() > v.Height() ? v.yMin - b.yMin : start;
    d.y = start + (end - start) * y;
  }
  MoveRelative(d);
}

void ScrollView::ResetPosition() { SetDragAmount(0.0f, 0.0f); }

Vec2 ScrollView::GetScrollOffset() {
  Rect b;
  if (!GetContentBounds(b)) return Vec2{};
  const Rect v = GetViewRect();
  // Content top at 130 with the view top at 50 gives a y offset of 80.
  return Vec2{v.xMin - b.xMin, b.yMax - v.yMax};
}

bool ScrollView::OnPointerDrag(Vec2 /*point*/, Vec2 delta) {
  Scroll(delta);
  return true;
}

}  // namespace engine::ui
