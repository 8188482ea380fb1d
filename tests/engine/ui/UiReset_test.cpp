// The UI system resets with the engine.
#include "UiFixture.h"

namespace engine::ui {
namespace {

using testing::UiFixture;

class UiReset : public UiFixture {};

TEST_F(UiReset, AnEngineResetForgetsTheLastTapAndThePress) {
  engine::GameObject& root = engine::GameObject::Create("UI Root");
  int clicks = 0;
  MakeButton("Ok", &root, 0, 0, 100, 100, 0, &clicks);
  Tick();
  TapAt({0, 0});
  ASSERT_EQ(clicks, 1);
  ASSERT_EQ(UiSystem::Get().GetLastTapFrame(), 2u);
  // A press left open when the world goes away.
  const Vec2 s = UiToScreen({0, 0});
  engine::Input::QueuePointerDown({s.x, s.y});
  Tick();

  engine::Engine::Reset();  // no explicit UI reset
  EXPECT_EQ(UiSystem::Get().GetLastTapObject(), nullptr);
  EXPECT_EQ(UiSystem::Get().GetLastTapFrame(), 0u);  // frame 2 of the new world had no tap

  // The new world's first up is not taken for the end of the old press.
  engine::GameObject& again = engine::GameObject::Create("UI Root");
  int newClicks = 0;
  MakeButton("Ok", &again, 0, 0, 100, 100, 0, &newClicks);
  Tick();
  engine::Input::QueuePointerUp({s.x, s.y});
  Tick();
  EXPECT_EQ(newClicks, 0);
  EXPECT_EQ(UiSystem::Get().GetLastTapFrame(), 0u);
}

}  // namespace
}  // namespace engine::ui
