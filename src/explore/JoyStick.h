#pragma once
// The on-screen joystick: a pad with a knob in the UI layer. While a finger is down on the
// pad, the finger's distance and direction from the pad's centre become the steering vector
// (length 0.1 to 1, or zero) that the stage driver reads each physics step.
//
// Distances are in stick units: the UI camera's world units scaled so that the screen is
// 2 units high (one unit is 960 design pixels), in which the pad reach (0.02), the dead zone
// (0.02) and the full-tilt distance (0.0375) are given.
//
// The stored setting "FixJoyStick" (default 1): not 0, the pad jumps to where the finger lands.
//
// On a desktop the direction keys (arrows, W A S D) steer too while no finger is on the
// pad: full tilt the way the held keys point, and nothing once they are all up.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/UiSystem.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class JoyStick : public engine::Component {
 public:
  /// Design pixels per stick unit.
  static constexpr float kPixelsPerUnit = 960.0f;

  void Start() override;
  /// The tracking step, each frame while pressed.
  void Update() override;

  /// The pad's press event.
  void Press();
  /// Ends the drag and puts the pad home.
  void Release();
  /// Moves the pad so that it stands at `center` (stick units).
  void SetCenter(engine::Vector2 center);
  engine::Vector2 GetJoyStickVector() const { return Dir; }

  /// The knob's world position in stick units.
  engine::Vector2 GetKnobPosition() const;

  engine::Transform* Stick = nullptr;
  engine::Vector2 Axis{};
  engine::Vector2 Dir{};
  float PanelPad = 0.02f;
  engine::Vector2 Center{};
  float moveDistance = 0.02f;
  bool m_isPress = false;
  bool m_isMoveStart = false;
  /// The direction keys are steering.
  bool m_isKeySteering = false;
  engine::Ref<engine::GameObject> m_pJoyStick;
  engine::Ref<engine::GameObject> m_pNguiCamera;

 private:
  /// The direction keys' steering while no finger is on the pad.
  void SteerByKeys();
  /// A screen point in stick units (through the UI camera).
  engine::Vector2 ScreenToStick(engine::Vector2 screen) const;
  void SetKnob(engine::Vector2 stickPos);
};

/// On the pad's press area: a press there presses the joystick.
class JoyStickPress : public engine::Component, public engine::ui::IPointerHandler {
 public:
  void OnPointerPress(bool pressed, engine::ui::Vec2 point) override;
  engine::Ref<JoyStick> m_pJoyStick;
};
