/*
 * Turns a pointer drag on the pad, or held direction keys, into a steering vector. A press starts
 * the drag and may move the pad under the pointer; each later Update measures the pointer against
 * Center, moves the knob and sets Dir, until the button is up and Release clears everything.
 * Center is read back from the knob, so it must be refreshed whenever the pad moves.
 */
#include "explore/JoyStick.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiTypes.h"
#include "explore/UnitBase.h"
#include "platform/Settings.h"

namespace {
engine::Vector2 ToStick(engine::Vector3 world) {
  return {world.x / JoyStick::kPixelsPerUnit, world.y / JoyStick::kPixelsPerUnit};
}
engine::Vector3 ToWorld(engine::Vector2 stick) {
  return {stick.x * JoyStick::kPixelsPerUnit, stick.y * JoyStick::kPixelsPerUnit, 0.0f};
}
}  // namespace

void JoyStick::Start() {
  if (engine::GameObject* pad = m_pJoyStick.Get(); pad != nullptr && pad->GetChildCount() > 0) {
    // The pad's first child is taken as the knob. Without one, Center stays at zero and the knob
    // calls do nothing.
    Stick = &pad->GetChild(0).GetTransform();
  }
  PanelPad = 0.02f;
  Center = GetKnobPosition();
  m_isPress = false;
  m_isMoveStart = false;
}

engine::Vector2 JoyStick::GetKnobPosition() const {
  return Stick != nullptr ? ToStick(Stick->GetPosition()) : engine::Vector2{};
}

engine::Vector2 JoyStick::ScreenToStick(engine::Vector2 screen) const {
  // The UI camera shows the UI toolkit's coordinates with "UI Root" at the origin.
  const engine::ui::Vec2 ui = engine::ui::ScreenToUi(engine::ui::Vec2{screen.x, screen.y});
  return {ui.x / kPixelsPerUnit, ui.y / kPixelsPerUnit};
}

void JoyStick::SetKnob(engine::Vector2 stickPos) {
  if (Stick != nullptr) Stick->SetPosition(ToWorld(stickPos));
}

void JoyStick::SetCenter(engine::Vector2 center) {
  if (engine::GameObject* pad = m_pJoyStick.Get()) pad->GetTransform().SetPosition({center.x * kPixelsPerUnit, center.y * kPixelsPerUnit, 0.0f});
  Center = GetKnobPosition();
}

void JoyStick::Press() {
  // The pad jumps before tracking starts, so the drag is measured from where the pointer landed.
  if (platform::Settings::Get().GetInt("FixJoyStick", 1) != 0) {
    SetCenter(ScreenToStick(engine::Input::MousePosition()));
  }
  m_isPress = true;
  m_isMoveStart = false;
}

void JoyStick::Update() {
  if (!m_isPress) {
    SteerByKeys();
    return;
  }
  // A raised button is turned into (0, 0), which ends the drag; a pointer exactly at the screen
  // origin ends it too.
  const engine::Vector2 p = engine::Input::GetMouseButton(0) ? engine::Input::MousePosition() : engine::Vector2{};
  if (p.x == 0.0f && p.y == 0.0f) {
    Release();
    return;
  }
  const engine::Vector2 w = ScreenToStick(p);
  const engine::Vector2 d = w - Center;
  const float dist = Magnitude(d);
  // The tilt grows with distance: 0.015 gives 0.4, and 0.0375 or more gives 1.
  const float length = std::clamp(2.0f * dist / 0.075f, 0.1f, 1.0f);
  Axis = SafeNormalized(d) * length;
  SetKnob(Center + Axis * std::min(dist, PanelPad));
  // Passing the dead zone once latches m_isMoveStart, so the finger can then come back close to
  // the centre and still steer until the next press.
  if (dist > moveDistance) {
    m_isMoveStart = true;
    Dir = Axis;
  } else if (m_isMoveStart) {
    Dir = Axis;
  } else {
    Dir = {0.0f, 0.0f};
  }
}

void JoyStick::SteerByKeys() {
  using engine::Input;
  using engine::KeyCode;
  const engine::Vector2 keys{(Input::GetKey(KeyCode::Right) ? 1.0f : 0.0f) - (Input::GetKey(KeyCode::Left) ? 1.0f : 0.0f),
                             (Input::GetKey(KeyCode::Up) ? 1.0f : 0.0f) - (Input::GetKey(KeyCode::Down) ? 1.0f : 0.0f)};
  if (keys.x == 0.0f && keys.y == 0.0f) {
    // Release runs once when the keys come up, not on every idle frame.
    if (m_isKeySteering) {
      m_isKeySteering = false;
      Release();
    }
    return;
  }
  // Full tilt the way the keys point, the knob pushed to the pad's edge.
  m_isKeySteering = true;
  Axis = SafeNormalized(keys);
  Dir = Axis;
  SetKnob(Center + Axis * PanelPad);
}

void JoyStick::Release() {
  m_isPress = false;
  // The knob returns to the centre before the pad moves home; otherwise it would carry its offset
  // along and Center would be read wrong.
  SetKnob(Center);
  Dir = {0.0f, 0.0f};
  Axis = {0.0f, 0.0f};
  if (engine::GameObject* pad = m_pJoyStick.Get()) pad->GetTransform().SetLocalPosition({0.0f, -50.0f, 0.0f});
  Center = GetKnobPosition();
}

void JoyStickPress::OnPointerPress(bool pressed, engine::ui::Vec2) {
  if (!pressed) return;
  if (JoyStick* stick = m_pJoyStick.Get()) stick->Press();
}
