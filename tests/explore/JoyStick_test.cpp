// The joystick through the engine's pointer input and UI hit test: the floating and the
// fixed pad, the dead zone, the vector's length and the knob's reach, the release.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/ui/Widget.h"
#include "explore/JoyStick.h"
#include "explore/UnitBase.h"
#include "game/App.h"
#include "platform/Settings.h"

namespace {

constexpr float kPx = JoyStick::kPixelsPerUnit;

class JoyStickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App::ResetAll();
    engine::GameObject& ui = engine::GameObject::Create("UI Root");
    engine::GameObject& area = engine::GameObject::Create("JoyStickArea", &ui);
    area.GetTransform().SetLocalPosition({0.0f, -480.0f, 0.0f});
    area.AddComponent<engine::ui::Widget>(1080.0f, 960.0f).SetHitArea(true);
    engine::GameObject& root = engine::GameObject::Create("JoyStickRoot", &ui);
    root.GetTransform().SetLocalPosition({0.0f, -600.0f, 0.0f});
    engine::GameObject& pad = engine::GameObject::Create("JoyStick", &root);
    pad.GetTransform().SetLocalPosition({0.0f, -50.0f, 0.0f});
    engine::GameObject::Create("Stick", &pad);
    stick = &root.AddComponent<JoyStick>();
    stick->m_pJoyStick = pad;
    area.AddComponent<JoyStickPress>().m_pJoyStick = *stick;
    Tick();
  }
  void TearDown() override { App::ResetAll(); }
  static void Tick() { engine::Engine::Tick(1.0f / 64.0f); }
  /// The screen point `offset` stick units away from `centre` (stick units).
  static engine::Vector2 Screen(engine::Vector2 centre, engine::Vector2 offset) {
    return {(centre.x + offset.x) * kPx + 540.0f, (centre.y + offset.y) * kPx + 960.0f};
  }
  JoyStick* stick = nullptr;
};

TEST_F(JoyStickTest, FloatingPadRecentresAndTheDeadZoneHoldsUntilLeft) {
  const engine::Vector2 press = {700.0f, 400.0f};
  engine::Input::QueuePointerDown(press);
  Tick();
  ASSERT_TRUE(stick->m_isPress);
  // The pad jumped under the finger: no direction yet.
  const engine::Vector2 centre = stick->Center;
  EXPECT_NEAR(centre.x, (press.x - 540.0f) / kPx, 1e-5f);
  EXPECT_NEAR(centre.y, (press.y - 960.0f) / kPx, 1e-5f);
  EXPECT_EQ(stick->GetJoyStickVector(), (engine::Vector2{0.0f, 0.0f}));
  engine::Input::QueuePointerMove(Screen(centre, {0.01f, 0.0f}));
  Tick();
  EXPECT_EQ(stick->GetJoyStickVector(), (engine::Vector2{0.0f, 0.0f}));
  // Past the dead zone: full tilt at 0.05 units, the knob at its reach of 0.02.
  engine::Input::QueuePointerMove(Screen(centre, {0.0f, 0.05f}));
  Tick();
  EXPECT_NEAR(stick->GetJoyStickVector().x, 0.0f, 1e-4f);
  EXPECT_NEAR(stick->GetJoyStickVector().y, 1.0f, 1e-4f);
  EXPECT_NEAR(Magnitude(stick->GetKnobPosition() - centre), 0.02f, 1e-4f);
  // Back to 0.01 units: small movements now count.
  engine::Input::QueuePointerMove(Screen(centre, {0.01f, 0.0f}));
  Tick();
  EXPECT_NEAR(Magnitude(stick->GetJoyStickVector()), 2.0f * 0.01f / 0.075f, 1e-3f);
  EXPECT_NEAR(Magnitude(stick->GetKnobPosition() - centre), 0.01f * 2.0f * 0.01f / 0.075f, 1e-4f);
  // Lifting the finger: zero vector and the pad home, in that frame.
  engine::Input::QueuePointerUp(Screen(centre, {0.01f, 0.0f}));
  Tick();
  EXPECT_FALSE(stick->m_isPress);
  EXPECT_EQ(stick->GetJoyStickVector(), (engine::Vector2{0.0f, 0.0f}));
  EXPECT_EQ(stick->m_pJoyStick->GetTransform().GetLocalPosition(), (engine::Vector3{0.0f, -50.0f, 0.0f}));
}

TEST_F(JoyStickTest, FixedPadGivesADirectionInTheFirstFrame) {
  platform::Settings::Get().SetInt("FixJoyStick", 0);
  const engine::Vector2 centre = stick->Center;
  engine::Input::QueuePointerDown(Screen(centre, {-0.05f, 0.0f}));
  Tick();
  EXPECT_EQ(stick->Center, centre);
  EXPECT_NEAR(stick->GetJoyStickVector().x, -1.0f, 1e-4f);
  EXPECT_NEAR(stick->GetJoyStickVector().y, 0.0f, 1e-4f);
}

TEST_F(JoyStickTest, DirectionKeysSteerAtFullTiltUntilTheyAreUpAndAFingerTakesOver) {
  using engine::KeyCode;
  const float d = std::sqrt(0.5f);
  struct Case {
    const char* name;
    std::vector<KeyCode> held;
    engine::Vector2 dir;
  };
  const Case cases[] = {
      {"up", {KeyCode::Up}, {0.0f, 1.0f}},
      {"left", {KeyCode::Left}, {-1.0f, 0.0f}},
      {"down and right", {KeyCode::Down, KeyCode::Right}, {d, -d}},
      {"opposite keys cancel", {KeyCode::Left, KeyCode::Right}, {0.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (KeyCode key : c.held) engine::Input::QueueKey({key, true, 0});
    Tick();
    EXPECT_NEAR(stick->GetJoyStickVector().x, c.dir.x, 1e-5f);
    EXPECT_NEAR(stick->GetJoyStickVector().y, c.dir.y, 1e-5f);
    for (KeyCode key : c.held) engine::Input::QueueKey({key, false, 0});
    Tick();
    EXPECT_EQ(stick->GetJoyStickVector(), (engine::Vector2{0.0f, 0.0f}));
  }
  // The knob leans the way the keys steer.
  const engine::Vector2 home = stick->GetKnobPosition();
  engine::Input::QueueKey({KeyCode::Right, true, 0});
  Tick();
  EXPECT_NEAR(stick->GetKnobPosition().x - home.x, stick->PanelPad, 1e-5f);
  // A finger on the pad steers over the keys.
  engine::Input::QueuePointerDown({700.0f, 400.0f});
  Tick();
  ASSERT_TRUE(stick->m_isPress);
  EXPECT_EQ(stick->GetJoyStickVector(), (engine::Vector2{0.0f, 0.0f}));
}

}  // namespace
