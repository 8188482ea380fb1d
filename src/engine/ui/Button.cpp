/*
 * Turns pointer clicks into handler calls for buttons and toggles, which both switch on the hit
 * area of their object's Widget when they wake. A button click passes the enabled and active
 * checks and runs the list; a toggle click flips the value through SetValue, which finds group
 * mates through UiSystem.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

// ---------------------------------------------------------------------------
// Button
// ---------------------------------------------------------------------------

void Button::Awake() {
  if (Widget* w = GetComponent<Widget>()) {
    w->SetHitArea(true);
    w->SetHitEnabled(m_isButtonEnabled);
  }
}

void Button::SetButtonEnabled(bool enabled) {
  m_isButtonEnabled = enabled;
  if (Widget* w = GetComponent<Widget>()) {
    w->SetHitEnabled(enabled);
  }
}

void Button::Click() {
  if (!m_isButtonEnabled || !IsActiveAndEnabled()) {
    return;
  }
  m_lOnClick.Invoke();
}

// ---------------------------------------------------------------------------
// Toggle
// ---------------------------------------------------------------------------

void Toggle::Awake() {
  if (Widget* w = GetComponent<Widget>()) {
    w->SetHitArea(true);
  }
  UiSystem::Get().RegisterToggle(*this);
  ApplyMark();
}

void Toggle::OnDestroy() { UiSystem::Get().UnregisterToggle(*this); }

void Toggle::SetMark(engine::GameObject* mark) {
  m_pMark = mark;
  ApplyMark();
}

void Toggle::ApplyMark() {
  // Does nothing when Get() gives no mark object.
  if (engine::GameObject* mark = m_pMark.Get()) {
    mark->SetActive(m_isValue);
  }
}

void Toggle::SetValue(bool value, bool notify) {
  if (value == m_isValue) {
    return;
  }
  if (value && m_iGroup != 0) {
    // Mates are switched off with value false, so their SetValue skips this branch and does not
    // recurse further. Their handlers run while this toggle is still off.
    for (Toggle* other : UiSystem::Get().GetToggles(m_iGroup)) {
      if (other != this && other->m_isValue) {
        other->SetValue(false, notify);
      }
    }
  }
  m_isValue = value;
  ApplyMark();
  if (notify) {
    m_lOnChange.Invoke(value);
  }
}

void Toggle::OnPointerClick() {
  if (!IsActiveAndEnabled()) {
    return;
  }
  // A tap cannot leave the group empty, though SetValue(false) still can.
  if (m_isValue && m_iGroup != 0 && !m_isOptionCanBeNone) {
    return;
  }
  SetValue(!m_isValue);
}

Toggle* Toggle::GetActiveToggle(int group) {
  for (Toggle* t : UiSystem::Get().GetToggles(group)) {
    if (t->m_isValue) return t;
  }
  return nullptr;
}

}  // namespace engine::ui
