// Touches: per-frame phases, several fingers, one phase change per finger and frame, and the
// mirroring of the first finger as the pointer.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/EngineCore.h"

namespace {

// Feeds queued touch events to the engine's static Input, ticks one frame at a time and checks the
// touches and pointer state that result. Events have no effect until the next Tick, which folds
// what was queued for a finger into one phase per frame. Touches are read either by list index,
// which shifts as fingers lift, or by finger id through PhaseOf.
constexpr float kDt = 1.0f / 64.0f;

// Input state is static and would leak from one test into the next, so the engine is reset both
// before and after each one.
class TouchTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Engine::Reset(); }
  void TearDown() override { engine::Engine::Reset(); }
  static void Tick() { engine::Engine::Tick(kDt); }
  // Looks a touch up by finger id, not by list index. When the finger is not listed, the failure
  // is recorded and Canceled is returned so that the test can go on without dereferencing null.
  static engine::TouchPhase PhaseOf(int finger) {
    const engine::Touch* t = engine::Input::FindTouch(finger);
    EXPECT_NE(t, nullptr) << "finger " << finger;
    return t != nullptr ? t->phase : engine::TouchPhase::Canceled;
  }
};

using engine::Input;
using engine::TouchPhase;

TEST_F(TouchTest, OneFingerGoesThroughBeganMovedStationaryEnded) {
  Input::QueueTouchPress(0, {100.0f, 200.0f});
  Tick();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, (engine::Vector2{100.0f, 200.0f}));
  EXPECT_TRUE(Input::IsFingerDown(0));

  Input::QueueTouchMove(0, {110.0f, 230.0f});
  Input::QueueTouchMove(0, {120.0f, 260.0f});
  Tick();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // The delta spans the whole frame, not the last event: from (100, 200) to (120, 260) gives (20,
  // 60), although two moves were queued.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (engine::Vector2{20.0f, 60.0f}));
  EXPECT_EQ(Input::GetTouch(0).startPosition, (engine::Vector2{100.0f, 200.0f}));
  EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaTime, kDt);

  Tick();  // held without moving
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (engine::Vector2{}));

  Input::QueueTouchMove(0, {120.0f, 260.0f});  // a move to the same place is no move
  Tick();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

  Input::QueueTouchRelease(0, {125.0f, 260.0f});
  Tick();
  ASSERT_EQ(Input::TouchCount(), 1);  // listed in the frame it ends
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(0).position, (engine::Vector2{125.0f, 260.0f}));
  // An ended touch is still listed for this frame but no longer counts as down, so the two checks
  // differ here.
  EXPECT_FALSE(Input::IsFingerDown(0));
  Tick();
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
}

TEST_F(TouchTest, PressAndReleaseQueuedTogetherTakeTwoFrames) {
  Input::QueueTouchPress(3, {10.0f, 10.0f});
  Input::QueueTouchMove(3, {30.0f, 10.0f});
  Input::QueueTouchRelease(3, {40.0f, 10.0f});
  Tick();
  EXPECT_EQ(PhaseOf(3), TouchPhase::Began);
  // The press closes the frame for this finger, so the position is still the press point and not
  // 30 or 40.
  EXPECT_EQ(Input::GetTouch(0).position, (engine::Vector2{10.0f, 10.0f}));
  Tick();  // the held-back move and release
  EXPECT_EQ(PhaseOf(3), TouchPhase::Ended);
  // Both held-back events land in one frame: 40 - 10 = 30, and Ended takes precedence over Moved.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (engine::Vector2{30.0f, 0.0f}));
  Tick();
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(TouchTest, SeveralFingersKeepTheirOwnPhasesInTheOrderTheyWentDown) {
  Input::QueueTouchPress(7, {100.0f, 100.0f});
  Tick();
  Input::QueueTouchPress(2, {500.0f, 500.0f});
  Input::QueueTouchMove(7, {150.0f, 100.0f});
  Tick();
  ASSERT_EQ(Input::TouchCount(), 2);
  // The list follows the order of pressing, not the ids: finger 7 stays ahead of finger 2.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);

  Input::QueueTouchRelease(7, {150.0f, 100.0f});
  Input::QueueTouchMove(2, {520.0f, 500.0f});
  Tick();
  EXPECT_EQ(PhaseOf(7), TouchPhase::Ended);
  EXPECT_EQ(PhaseOf(2), TouchPhase::Moved);
  Tick();
  ASSERT_EQ(Input::TouchCount(), 1);
  // Once finger 7 is gone, finger 2 slides from index 1 to index 0. An index is therefore no
  // lasting handle for a finger.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

  Input::QueueTouchCancel(2);
  Tick();
  // A cancelled touch is listed for one last frame, just like a released one.
  EXPECT_EQ(PhaseOf(2), TouchPhase::Canceled);
  Tick();
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(TouchTest, EventsOfFingersThatAreNotDownOrAlreadyDownAreDropped) {
  Input::QueueTouchMove(1, {5.0f, 5.0f});
  Input::QueueTouchRelease(1, {5.0f, 5.0f});
  Tick();
  EXPECT_EQ(Input::TouchCount(), 0);
  Input::QueueTouchPress(1, {5.0f, 5.0f});
  Tick();
  Input::QueueTouchPress(1, {50.0f, 50.0f});  // already down
  Tick();
  ASSERT_EQ(Input::TouchCount(), 1);
  // The second press neither restarts the touch as Began nor moves it to (50, 50).
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(0).position, (engine::Vector2{5.0f, 5.0f}));
}

TEST_F(TouchTest, TheFirstFingerDrivesThePointerUntilItLifts) {
  Input::QueueTouchPress(0, {100.0f, 100.0f});
  Tick();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::MousePosition(), (engine::Vector2{100.0f, 100.0f}));
  Input::QueueTouchPress(1, {900.0f, 900.0f});  // a second finger does not drive it
  Input::QueueTouchMove(0, {120.0f, 100.0f});
  Tick();
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::MousePosition(), (engine::Vector2{120.0f, 100.0f}));
  // Exactly one event: the move of finger 0. The press of finger 1 in the same frame adds none.
  ASSERT_EQ(Input::GetFramePointerEvents().size(), 1u);
  EXPECT_EQ(Input::GetFramePointerEvents()[0].action, engine::PointerAction::Move);
  Input::QueueTouchRelease(0, {120.0f, 100.0f});
  Tick();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  // Finger 1 went down while finger 0 was down: it never drives the pointer.
  Input::QueueTouchRelease(1, {900.0f, 900.0f});
  Tick();
  EXPECT_TRUE(Input::GetFramePointerEvents().empty());
  // The next finger down alone drives it again.
  Input::QueueTouchPress(4, {50.0f, 60.0f});
  Tick();
  // Finger 4 presses button 0 just as finger 0 did: being the only finger down counts, not the id.
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::MousePosition(), (engine::Vector2{50.0f, 60.0f}));
}

}  // namespace
