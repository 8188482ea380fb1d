/*
 * Works out where widgets and panels lie, how opaque they show and what is clipped away;
 * UiSystem's hit test rests on these answers. Rectangles and effective alpha are computed from the
 * transforms and parents at each call, so a moved or faded parent counts at once. Widgets join the
 * UiSystem registry in Awake and leave it in OnDestroy, so an override of either has to call the
 * base method.
 */
#include "engine/ui/Widget.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

// ---------------------------------------------------------------------------
// Widget
// ---------------------------------------------------------------------------

void Widget::SetSize(float width, float height) {
  // A negative size becomes 0, which keeps each minimum of the rectangle at or below its maximum.
  m_fWidth = width < 0.0f ? 0.0f : width;
  m_fHeight = height < 0.0f ? 0.0f : height;
}

float Widget::GetEffectiveAlpha() const { return EffectiveAlpha(GetGameObject()); }

Rect Widget::GetLocalRect() const {
  // The pivot lies at (0, 0). A 200 x 100 widget with pivot TopLeft has the fraction (0, 1) and
  // spans x 0..200, y -100..0.
  const Vec2 f = PivotFraction(m_ePivot);
  const float xMin = -f.x * m_fWidth;
  const float yMin = -f.y * m_fHeight;
  return Rect{xMin, yMin, xMin + m_fWidth, yMin + m_fHeight};
}

Rect Widget::GetWorldRect() const {
  const engine::Transform& t = GetGameObject().GetTransform();
  const engine::Vector3 p = t.GetPosition();
  const engine::Vector3 s = t.GetLossyScale();
  const Rect local = GetLocalRect();
  // A negative scale mirrors the object; the absolute value keeps the edges in order, as Contains
  // needs.
  const float sx = std::fabs(s.x);
  const float sy = std::fabs(s.y);
  return Rect{p.x + local.xMin * sx, p.y + local.yMin * sy, p.x + local.xMax * sx, p.y + local.yMax * sy};
}

Panel* Widget::GetPanel() const { return GetGameObject().GetComponentInParent<Panel>(); }

bool Widget::IsVisible() const { return IsActiveAndEnabled() && GetEffectiveAlpha() > 0.0f; }

void Widget::Awake() { UiSystem::Get().RegisterWidget(*this); }

void Widget::OnDestroy() { UiSystem::Get().UnregisterWidget(*this); }

// ---------------------------------------------------------------------------
// Panel
// ---------------------------------------------------------------------------

void Panel::SetClipping(Vec2 center, Vec2 size) {
  m_isClipping = true;
  m_vClipCenter = center;
  m_vClipSize = Vec2{std::fabs(size.x), std::fabs(size.y)};
}

Rect Panel::GetClipRectLocal() const {
  const Vec2 c{m_vClipCenter.x + m_vClipOffset.x, m_vClipCenter.y + m_vClipOffset.y};
  return Rect::FromCenter(c, m_vClipSize.x, m_vClipSize.y);
}

Rect Panel::GetClipRectWorld() const {
  const Rect local = GetClipRectLocal();
  const engine::Transform& t = GetGameObject().GetTransform();
  const engine::Vector3 a = t.TransformPoint(engine::Vector3{local.xMin, local.yMin, 0.0f});
  const engine::Vector3 b = t.TransformPoint(engine::Vector3{local.xMax, local.yMax, 0.0f});
  // A negative scale swaps the transformed corners, so they are sorted again.
  return Rect{std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmax(a.x, b.x), std::fmax(a.y, b.y)};
}

// ---------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------

float EffectiveAlpha(const engine::GameObject& object) {
  float alpha = 1.0f;
  // Each widget and panel on the way up multiplies in, enabled or not: 0.5 on the object and 0.5
  // on its parent give 0.25.
  for (const engine::GameObject* o = &object; o != nullptr; o = o->GetParent()) {
    for (const auto& component : o->GetAllComponents()) {
      if (const auto* w = dynamic_cast<const Widget*>(component.get())) {
        alpha *= w->GetAlpha();
      } else if (const auto* p = dynamic_cast<const Panel*>(component.get())) {
        alpha *= p->GetAlpha();
      }
    }
  }
  return alpha;
}

bool IsShown(const engine::GameObject& object) {
  return object.IsActiveInHierarchy() && EffectiveAlpha(object) > 0.0f;
}

bool IsInsideClipping(const engine::GameObject& object, Vec2 point) {
  for (const engine::GameObject* o = &object; o != nullptr; o = o->GetParent()) {
    const Panel* panel = o->GetComponent<Panel>();
    // One clipping panel that misses the point is enough to refuse it, so nested clips act as
    // their intersection.
    if (panel != nullptr && panel->IsClipping() && !panel->GetClipRectWorld().Contains(point)) {
      return false;
    }
  }
  return true;
}

}  // namespace engine::ui
