#pragma once

// Progress bars and sliders.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

class Sprite;

/// A value 0..1 shown by a foreground sprite's fill amount. Change handlers
/// run with the new value when it changes.
class ProgressBar : public engine::Component {
 public:
  float GetValue() const { return m_fValue; }
  /// Clamps to 0..1; on a change updates the foreground and runs the handlers.
  void SetValue(float value);
  void SetForeground(Sprite* foreground);

  CallbackId AddOnChange(std::function<void(float)> handler) { return m_lOnChange.Add(std::move(handler)); }
  void RemoveOnChange(CallbackId id) { m_lOnChange.Remove(id); }

 private:
  void ApplyForeground();
  float m_fValue = 0.0f;
  engine::Ref<Sprite> m_pForeground;
  CallbackList<float> m_lOnChange;
};

/// A horizontal progress bar the player can set: pressing or dragging on the
/// slider's widget sets the value from the pointer's x across the widget
/// (left edge 0, right edge 1).
class Slider : public ProgressBar, public IPointerHandler {
 public:
  void Awake() override;
  void OnPointerPress(bool pressed, Vec2 point) override;
  bool OnPointerDrag(Vec2 point, Vec2 delta) override;

 private:
  void SetFromPoint(Vec2 point);
};

}  // namespace engine::ui
