/*
 * Holds a 0..1 value that pointer presses and drags set through the same clamping SetValue as code
 * does, which then updates the foreground sprite's fill and runs the change handlers.
 */
#include "engine/ui/Slider.h"

#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

void ProgressBar::SetValue(float value) {
  value = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
  // Compared after clamping, so dragging further past an edge does not run the handlers again.
  if (value == m_fValue) return;
  m_fValue = value;
  ApplyForeground();
  m_lOnChange.Invoke(value);
}

void ProgressBar::SetForeground(Sprite* foreground) {
  m_pForeground = foreground;
  ApplyForeground();
}

void ProgressBar::ApplyForeground() {
  if (Sprite* s = m_pForeground.Get()) s->SetFillAmount(m_fValue);
}

void Slider::Awake() {
  if (Widget* w = GetComponent<Widget>()) w->SetHitArea(true);
}

void Slider::SetFromPoint(Vec2 point) {
  const Widget* w = GetComponent<Widget>();
  if (w == nullptr) return;
  const Rect r = w->GetWorldRect();
  // Guards the division below. With xMin 100 and width 200, x 150 gives 0.25 and x 350 gives 1.25,
  // which SetValue clamps to 1.
  if (r.Width() <= 0.0f) return;
  SetValue((point.x - r.xMin) / r.Width());
}

void Slider::OnPointerPress(bool pressed, Vec2 point) {
  if (pressed) SetFromPoint(point);
}

bool Slider::OnPointerDrag(Vec2 point, Vec2 /*delta*/) {
  SetFromPoint(point);
  return true;
}

}  // namespace engine::ui
