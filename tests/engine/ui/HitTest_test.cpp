// Hit test, tap delivery and the path driver.
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiDriver.h"

namespace engine::ui {
namespace {

using testing::UiFixture;

class HitTest : public UiFixture {};

TEST_F(HitTest, TopMostIsPanelDepthThenWidgetDepthThenTreeOrder) {
  engine::GameObject& root = engine::GameObject::Create("UI Root");
  engine::GameObject& low = engine::GameObject::Create("Low", &root);
  low.AddComponent<Panel>().SetDepth(1);
  engine::GameObject& high = engine::GameObject::Create("High", &root);
  high.AddComponent<Panel>().SetDepth(2);
  int a = 0, b = 0, c = 0, d = 0;
  // All four overlap at (0, 0).
  MakeButton("A", &low, -50, 0, 200, 200, 50, &a);  // deepest widget, but the lower panel
  MakeButton("B", &high, 0, 0, 200, 200, 3, &b);
  MakeButton("C", &high, 10, 0, 200, 200, 3, &c);  // same depth as B, later sibling
  MakeButton("D", &high, 0, 0, 200, 200, 1, &d);
  Tick();
  ASSERT_NE(UiSystem::Get().HitTest({0, 0}), nullptr);
  EXPECT_EQ(UiSystem::Get().HitTest({0, 0})->GetGameObject().GetName(), "C");
  UiDriver driver;
  EXPECT_TRUE(driver.Tap("UI Root/High/C"));
  const UiDriver::Result covered = driver.Tap("UI Root/High/B");
  EXPECT_FALSE(covered);
  EXPECT_NE(covered.error.find("covered by UI Root/High/C"), std::string::npos) << covered.error;
  EXPECT_EQ(c, 1);
  EXPECT_EQ(a + b + d, 0);
  // Only A reaches the far left.
  TapAt({-120, 0});
  EXPECT_EQ(a, 1);
  // A child is drawn over its parent at equal depth.
  engine::GameObject& child = MakeWidget("Child", &high.GetChild(1), 0, 0, 20, 20, 3, true);
  EXPECT_EQ(UiSystem::Get().HitTest({10, 0}), child.GetComponent<Widget>());
}

TEST_F(HitTest, DisabledButtonIgnoresTapsAndTheTapFallsThrough) {
  engine::GameObject& root = engine::GameObject::Create("UI Root");
  int below = 0, top = 0;
  MakeButton("Below", &root, 0, 0, 300, 300, 0, &below);
  engine::GameObject& topObj = MakeButton("Top", &root, 0, 0, 100, 100, 5, &top);
  Tick();
  Button& button = *topObj.GetComponent<Button>();
  button.SetButtonEnabled(false);
  UiDriver driver;
  const UiDriver::Result r = driver.Tap("UI Root/Top");
  EXPECT_FALSE(r);
  EXPECT_NE(r.error.find("disabled"), std::string::npos) << r.error;
  TapAt({0, 0});
  EXPECT_EQ(top, 0);
  EXPECT_EQ(below, 1);
  button.Click();  // a direct click on a disabled button does nothing either
  EXPECT_EQ(top, 0);
  button.SetButtonEnabled(true);
  EXPECT_TRUE(driver.Tap("UI Root/Top"));
  EXPECT_EQ(top, 1);
  EXPECT_EQ(below, 1);
}

TEST_F(HitTest, HiddenFadedAndClippedWidgetsAreNotOverUi) {
  engine::GameObject& root = engine::GameObject::Create("UI Root");
  engine::GameObject& panelObj = engine::GameObject::Create("Panel", &root);
  Panel& panel = panelObj.AddComponent<Panel>();
  panel.SetClipping({0, 0}, {200, 200});
  int clicks = 0;
  engine::GameObject& inside = MakeButton("Inside", &panelObj, 0, 0, 100, 100, 0, &clicks);
  MakeButton("Outside", &panelObj, 400, 0, 100, 100, 0, nullptr);
  Tick();
  UiSystem& ui = UiSystem::Get();
  EXPECT_TRUE(ui.IsOverUi({0, 0}));
  EXPECT_FALSE(ui.IsOverUi({400, 0}));  // clipped away
  UiDriver driver;
  EXPECT_FALSE(driver.Tap("UI Root/Panel/Outside"));
  EXPECT_FALSE(ui.IsOverUi({0, 300}));  // nothing there
  // Alpha is inherited: fading the panel hides its widgets.
  panel.SetAlpha(0.0f);
  EXPECT_FALSE(ui.IsOverUi({0, 0}));
  EXPECT_FALSE(driver.IsShown("UI Root/Panel/Inside"));
  EXPECT_FALSE(driver.Tap("UI Root/Panel/Inside"));
  panel.SetAlpha(0.5f);
  inside.GetComponent<Widget>()->SetAlpha(0.5f);
  EXPECT_FLOAT_EQ(inside.GetComponent<Widget>()->GetEffectiveAlpha(), 0.25f);
  EXPECT_TRUE(driver.IsShown("UI Root/Panel/Inside"));
  inside.SetActive(false);
  EXPECT_FALSE(ui.IsOverUi({0, 0}));
  const UiDriver::Result r = driver.Tap("UI Root/Panel/Inside");
  EXPECT_NE(r.error.find("not shown"), std::string::npos) << r.error;
  EXPECT_EQ(clicks, 0);
  // The pointer's own position.
  inside.SetActive(true);
  engine::Input::QueuePointerMove({540, 960});
  Tick();
  EXPECT_TRUE(ui.IsPointerOverUi());
}

TEST_F(HitTest, TapNeedsDownAndUpOnTheSameWidgetWithoutADrag) {
  engine::GameObject& root = engine::GameObject::Create("UI Root");
  int a = 0, b = 0;
  MakeButton("A", &root, -200, 0, 100, 100, 0, &a);
  MakeButton("B", &root, 200, 0, 100, 100, 0, &b);
  Tick();
  const auto screen = [](float x, float y) {
    const Vec2 s = UiToScreen({x, y});
    return engine::Vector2{s.x, s.y};
  };
  // Down on A, up on B: nothing.
  engine::Input::QueuePointerDown(screen(-200, 0));
  engine::Input::QueuePointerUp(screen(200, 0));
  Tick();
  // Down and up on A across two frames, moving a little: a tap.
  engine::Input::QueuePointerDown(screen(-200, 0));
  Tick();
  engine::Input::QueuePointerMove(screen(-190, 5));
  engine::Input::QueuePointerUp(screen(-190, 5));
  Tick();
  EXPECT_EQ(a, 1);
  // A drag beyond the threshold that comes back is no tap.
  engine::Input::QueuePointerDown(screen(-200, 0));
  engine::Input::QueuePointerMove(screen(-200, 40));
  engine::Input::QueuePointerMove(screen(-200, 0));
  engine::Input::QueuePointerUp(screen(-200, 0));
  Tick();
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
}

TEST_F(HitTest, ClickHandlersAreAddedRemovedAndGuarded) {
  engine::GameObject& root = engine::GameObject::Create("UI Root");
  engine::GameObject& o = MakeButton("Btn", &root, 0, 0, 100, 100, 0, nullptr);
  Button& button = *o.GetComponent<Button>();
  std::vector<std::string> log;
  std::vector<std::string> reports;
  engine::LogHub::AddListener([&](std::string_view m, std::string_view, engine::LogType) { reports.emplace_back(m); });
  const CallbackId first = button.AddOnClick([&] { log.push_back("first"); });
  button.AddOnClick([&] { throw std::runtime_error("handler failed"); });
  button.AddOnClick([&] { log.push_back("third"); });
  Tick();
  UiDriver driver;
  EXPECT_TRUE(driver.Tap("UI Root/Btn"));
  // The throw stops the rest of that button's delivery and is reported; the game goes on.
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
  ASSERT_FALSE(reports.empty());
  EXPECT_NE(reports.back().find("handler failed"), std::string::npos);
  button.RemoveOnClick(first);
  button.ClearOnClick();
  button.AddOnClick([&] { log.push_back("after"); });
  EXPECT_TRUE(driver.Tap("UI Root/Btn"));
  EXPECT_EQ(log, (std::vector<std::string>{"first", "after"}));
}

/// Records whether the back key reached the game during its Update.
class BackKeyProbe : public engine::Component {
 public:
  int backs = 0;
  void Update() override {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) ++backs;
  }
};

TEST_F(HitTest, DriverReadsLabelsAndPressesBack) {
  engine::GameObject& root = engine::GameObject::Create("UI Root");
  engine::GameObject& labelObj = engine::GameObject::Create("Title", &root);
  labelObj.AddComponent<Label>("Shelter", 30);
  BackKeyProbe& probe = root.AddComponent<BackKeyProbe>();
  UiDriver driver;
  EXPECT_EQ(driver.ReadLabel("UI Root/Title"), std::optional<std::string>("Shelter"));
  EXPECT_EQ(driver.ReadLabel("UI Root/Nothing"), std::nullopt);
  EXPECT_THROW(driver.ReadLabelOrThrow("UI Root/Nothing"), UiDriverError);
  EXPECT_THROW(driver.TapOrThrow("UI Root/Title"), UiDriverError);  // a label has no hit area
  labelObj.SetActive(false);
  EXPECT_EQ(driver.ReadLabel("UI Root/Title"), std::optional<std::string>("Shelter"));
  EXPECT_FALSE(driver.IsShown("UI Root/Title"));
  driver.PressBack();
  EXPECT_EQ(probe.backs, 1);
  driver.Step(3);
  EXPECT_EQ(probe.backs, 1);
}

}  // namespace
}  // namespace engine::ui
