// Window points onto the game screen through the 9:16 viewport, bars included, and the
// mouse as one finger.

#include "platform/window/InputBridge.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/EngineCore.h"

namespace platform::window {
namespace {

TEST(InputBridgeTest, WindowPointsMapThroughTheViewportAndBarsAreOutside) {
  struct Case {
    const char* name;
    int width, height;
    float wx, wy;
    bool inside;
    float sx, sy;
  };
  const Case cases[] = {
      {"exact size, centre", 540, 960, 270.0f, 480.0f, true, 540.0f, 960.0f},
      {"exact size, top-left", 540, 960, 0.0f, 0.0f, true, 0.0f, 1920.0f},
      {"exact size, bottom-right", 540, 960, 540.0f, 960.0f, true, 1080.0f, 0.0f},
      {"wide window, centre", 1000, 960, 500.0f, 480.0f, true, 540.0f, 960.0f},
      {"wide window, left bar", 1000, 960, 100.0f, 480.0f, false, -260.0f, 960.0f},
      {"tall window, top bar", 540, 1200, 270.0f, 60.0f, false, 540.0f, 2040.0f},
      {"tall window, screen top", 540, 1200, 270.0f, 120.0f, true, 540.0f, 1920.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Vector2 screen;
    EXPECT_EQ(InputBridge::ToScreen(c.wx, c.wy, c.width, c.height, screen), c.inside);
    EXPECT_FLOAT_EQ(screen.x, c.sx);
    EXPECT_FLOAT_EQ(screen.y, c.sy);
    float wx = 0.0f;
    float wy = 0.0f;
    InputBridge::ToWindow(screen, c.width, c.height, wx, wy);
    EXPECT_FLOAT_EQ(wx, c.wx);
    EXPECT_FLOAT_EQ(wy, c.wy);
  }
}

TEST(InputBridgeTest, TheMouseIsOneFingerAndAPressInABarIsNone) {
  engine::Engine::Reset();
  InputBridge bridge;
  SDL_Event event{};
  // A press in the left bar of a wide window: nothing, and its release neither.
  event.type = SDL_MOUSEBUTTONDOWN;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.x = 10;
  event.button.y = 480;
  bridge.Handle(event, 1000, 960);
  event.type = SDL_MOUSEBUTTONUP;
  bridge.Handle(event, 1000, 960);
  engine::Engine::Tick(1.0f / 64.0f);
  EXPECT_TRUE(engine::Input::GetFramePointerEvents().empty());

  // Press on the screen, drag into the bar (clamped to the edge), release; motion without a
  // press is no finger.
  event.type = SDL_MOUSEMOTION;
  event.motion.x = 500;
  event.motion.y = 480;
  bridge.Handle(event, 1000, 960);
  event.type = SDL_MOUSEBUTTONDOWN;
  event.button.x = 500;
  bridge.Handle(event, 1000, 960);
  EXPECT_TRUE(bridge.IsPressing());
  event.type = SDL_MOUSEMOTION;
  event.motion.x = 5;
  bridge.Handle(event, 1000, 960);
  event.type = SDL_MOUSEBUTTONUP;
  event.button.x = 5;
  bridge.Handle(event, 1000, 960);
  EXPECT_FALSE(bridge.IsPressing());
  // The mouse is finger 0 of the touch model, which drives the UI's pointer.
  std::vector<engine::PointerEvent> pointer;
  for (int frame = 0; frame < 4; ++frame) {
    engine::Engine::Tick(1.0f / 64.0f);
    if (frame == 0) {
      ASSERT_EQ(engine::Input::TouchCount(), 1);
      EXPECT_EQ(engine::Input::GetTouch(0).fingerId, InputBridge::kMouseFinger);
      EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Began);
    }
    const auto& events = engine::Input::GetFramePointerEvents();
    pointer.insert(pointer.end(), events.begin(), events.end());
  }
  ASSERT_EQ(pointer.size(), 3u);
  EXPECT_EQ(pointer[0].action, engine::PointerAction::Down);
  EXPECT_FLOAT_EQ(pointer[0].position.x, 540.0f);
  EXPECT_EQ(pointer[1].action, engine::PointerAction::Move);
  EXPECT_FLOAT_EQ(pointer[1].position.x, 0.0f);
  EXPECT_EQ(pointer[2].action, engine::PointerAction::Up);
  EXPECT_EQ(engine::Input::TouchCount(), 0);

  // Two fingers of a touch screen are two touches; losing the focus cancels them.
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 77;
  finger.tfinger.x = 0.5f;
  finger.tfinger.y = 0.5f;
  bridge.Handle(finger, 540, 960);
  finger.tfinger.fingerId = 78;
  finger.tfinger.y = 0.25f;
  bridge.Handle(finger, 540, 960);
  engine::Engine::Tick(1.0f / 64.0f);
  ASSERT_EQ(engine::Input::TouchCount(), 2);
  EXPECT_EQ(engine::Input::GetTouch(0).fingerId, 1);
  EXPECT_FLOAT_EQ(engine::Input::GetTouch(1).position.y, 1440.0f);
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  bridge.Handle(focus, 540, 960);
  EXPECT_FALSE(bridge.IsPressing());
  engine::Engine::Tick(1.0f / 64.0f);
  ASSERT_EQ(engine::Input::TouchCount(), 2);
  EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Canceled);
  engine::Engine::Reset();
}

}  // namespace
}  // namespace platform::window
