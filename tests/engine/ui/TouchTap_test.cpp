// Touches reach the UI hit test: a press and release of a finger on a button taps it, a
// covered button is not tapped, and a drag is no tap.
#include "UiFixture.h"
#include "engine/ui/UiDriver.h"

namespace engine::ui {
namespace {

using testing::UiFixture;

class TouchTap : public UiFixture {
 protected:
  static engine::Vector2 Screen(Vec2 ui) {
    const Vec2 s = UiToScreen(ui);
    return {s.x, s.y};
  }
};

TEST_F(TouchTap, PressAndReleaseOnAButtonTapsItThroughTheHitTest) {
  engine::GameObject& root = engine::GameObject::Create("UI Root");
  int below = 0, top = 0, other = 0;
  MakeButton("Below", &root, 0, 0, 300, 300, 0, &below);
  MakeButton("Top", &root, 0, 0, 100, 100, 5, &top);
  MakeButton("Other", &root, 0, 400, 100, 100, 0, &other);
  Tick();
  engine::Input::QueueTouchPress(0, Screen({0, 0}));
  engine::Input::QueueTouchRelease(0, Screen({5, 5}));
  Tick(2);
  EXPECT_EQ(top, 1);
  EXPECT_EQ(below, 0);  // covered where the finger was
  EXPECT_EQ(UiSystem::Get().GetLastTapObject(), root.FindChild("Top"));
  EXPECT_TRUE(UiSystem::Get().IsScreenPointOverUi(Screen({0, 0})));
  EXPECT_FALSE(UiSystem::Get().IsScreenPointOverUi(Screen({300, -800})));

  // A finger that slides beyond the drag threshold does not tap.
  engine::Input::QueueTouchPress(0, Screen({0, 400}));
  Tick();
  engine::Input::QueueTouchMove(0, Screen({0, 440}));
  Tick();
  engine::Input::QueueTouchRelease(0, Screen({0, 400}));
  Tick();
  EXPECT_EQ(other, 0);

  // A second finger's press and release does not tap: only the first finger is the pointer.
  engine::Input::QueueTouchPress(0, Screen({300, -800}));
  Tick();
  engine::Input::QueueTouchPress(1, Screen({0, 400}));
  Tick();
  engine::Input::QueueTouchRelease(1, Screen({0, 400}));
  engine::Input::QueueTouchRelease(0, Screen({300, -800}));
  Tick(2);
  EXPECT_EQ(other, 0);

  // The path driver's tap still works beside the touches.
  UiDriver driver;
  EXPECT_TRUE(driver.Tap("UI Root/Other"));
  EXPECT_EQ(other, 1);
}

TEST_F(TouchTap, TheDriversTapOfAButtonThatClosesItsOwnPopupIsDelivered) {
  engine::GameObject& root = engine::GameObject::Create("UI Root");
  engine::GameObject& popup = MakeWidget("Popup", &root, 0, 0, 400, 400, 0);
  int covered = 0;
  MakeButton("Under", &root, 300, 0, 100, 100, 9, &covered);
  engine::GameObject& close = MakeButton("Close", &popup, 0, 0, 100, 100, 5, nullptr);
  close.GetComponent<Button>()->AddOnClick([&popup] { engine::Destroy(popup); });
  Tick();
  UiDriver driver;
  EXPECT_TRUE(driver.Tap("UI Root/Popup/Close"));
  EXPECT_EQ(engine::GameObject::Find("UI Root/Popup"), nullptr);
  // A covered target is still refused.
  MakeButton("Cover", &root, 300, 0, 100, 100, 20, nullptr);
  Tick();
  EXPECT_FALSE(driver.Tap("UI Root/Under"));
  EXPECT_EQ(covered, 0);
}

TEST_F(TouchTap, ACancelledTouchDoesNotTap) {
  engine::GameObject& root = engine::GameObject::Create("UI Root");
  int clicks = 0;
  MakeButton("B", &root, 0, 0, 100, 100, 0, &clicks);
  Tick();
  engine::Input::QueueTouchPress(0, Screen({0, 0}));
  Tick();
  engine::Input::QueueTouchCancel(0);
  Tick(2);
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(UiSystem::Get().IsOverUi({0, 0}));
}

}  // namespace
}  // namespace engine::ui
