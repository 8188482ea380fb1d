// Labels, text inputs, toggles, sliders, sprites, grids and tables.
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/UiDriver.h"

namespace engine::ui {
namespace {

using testing::UiFixture;

class Controls : public UiFixture {
 protected:
  /// "UI Root/Name" text field with a child label "Label" that shows `hint`.
  TextInput& MakeInput(const std::string& hint) {
    // The tree is UI Root, then the field Name, then its Label. Tests reach the field by the path
    // "UI Root/Name" and the label through GetLabel.
    engine::GameObject& root = engine::GameObject::Create("UI Root");
    engine::GameObject& field = MakeWidget("Name", &root, 0, 0, 400, 60);
    engine::GameObject& labelObj = engine::GameObject::Create("Label", &field);
    labelObj.AddComponent<Label>(hint, 16);
    return field.AddComponent<TextInput>();
  }
};

TEST_F(Controls, LabelSizeFollowsItsOverflowMode) {
  engine::GameObject& o = engine::GameObject::Create("L");
  Label& label = o.AddComponent<Label>("aaa bbb ccc", 20);
  // At size 20 these characters are 10 wide, so 11 of them with the spaces make 110. A line is 24
  // high.
  EXPECT_EQ(label.GetWidth(), 110.0f);
  EXPECT_FLOAT_EQ(label.GetHeight(), 24.0f);
  label.SetOverflow(Overflow::ResizeHeight);
  // ResizeHeight keeps the width but replaces the height of 10 given here. 60 holds six characters
  // and "aaa bbb" needs seven, so each word gets its own line: 3 * 24 = 72.
  label.SetSize(60.0f, 10.0f);
  EXPECT_EQ(label.GetWidth(), 60.0f);
  EXPECT_FLOAT_EQ(label.GetHeight(), 72.0f);
  EXPECT_EQ(label.GetPrintedText(), "aaa\nbbb\nccc");
  label.SetOverflow(Overflow::ClampContent);
  label.SetSize(60.0f, 50.0f);  // two lines of 24 fit
  EXPECT_EQ(label.GetPrintedText(), "aaa\nbbb");
  EXPECT_FLOAT_EQ(label.GetHeight(), 50.0f);
  label.SetText("x");
  // The printed width follows the text, 10 for one character, and not the box, which was set to
  // 60.
  EXPECT_EQ(label.GetPrintedWidth(), 10.0f);
}

TEST_F(Controls, TextInputHintLimitPasswordAndCallbacks) {
  TextInput& input = MakeInput("Enter a name");
  Label& label = *input.GetLabel();
  std::vector<std::string> changes;
  int submits = 0;
  input.AddOnChange([&] { changes.push_back(input.GetValue()); });
  input.AddOnSubmit([&] { ++submits; });
  // The value is empty already, so this is no change and the callback must stay silent.
  input.SetValue("");
  EXPECT_EQ(label.GetText(), "Enter a name");  // hint while empty
  EXPECT_TRUE(changes.empty());
  input.SetCharacterLimit(5);
  // The limit counts characters, not bytes: two of three bytes each plus six letters make eight,
  // cut to five. The literal is split before "abcdef" because a hex escape takes in all hex digits
  // that follow, and the letters a to f would become part of it.
  input.Insert("\xEA\xB0\x80\xEA\xB0\x80" "abcdef");  // cut to five characters
  EXPECT_EQ(input.GetValue(), "\xEA\xB0\x80\xEA\xB0\x80" "abc");
  EXPECT_EQ(label.GetText(), input.GetValue());
  input.Insert("z");  // full: no change
  EXPECT_EQ(changes.size(), 1u);
  // The password mode changes what the label shows, one star per character; GetValue still returns
  // the real text.
  input.SetPassword(true);
  EXPECT_EQ(label.GetText(), "*****");
  input.Backspace();
  EXPECT_EQ(input.GetValue(), "\xEA\xB0\x80\xEA\xB0\x80" "ab");
  EXPECT_EQ(label.GetText(), "****");
  input.SetValue("");
  EXPECT_EQ(label.GetText(), "Enter a name");
  // The three changes are the cut Insert, the Backspace and the clearing SetValue. The Insert into
  // a full field and the switch to password mode add none.
  EXPECT_EQ(changes.size(), 3u);
  input.Submit();
  EXPECT_EQ(submits, 1);
}

TEST_F(Controls, TextInputFocusTypingAndKeys) {
  TextInput& input = MakeInput("hint");
  int submits = 0;
  input.AddOnSubmit([&] { ++submits; });
  int other = 0;
  // The button is centred 500 units from the field, which is 60 high, so a tap on one cannot land
  // on the other.
  MakeButton("Other", &engine::GameObject::Create("Side"), 0, 500, 100, 100, 0, &other);
  Tick();
  UiDriver driver;
  EXPECT_TRUE(driver.Tap("UI Root/Name"));
  EXPECT_TRUE(input.IsFocused());
  EXPECT_TRUE(driver.Type("UI Root/Name", "abc"));
  engine::Input::PressKey(engine::KeyCode::Backspace);
  Tick();
  EXPECT_EQ(input.GetValue(), "ab");
  engine::Input::PressKey(engine::KeyCode::Return);
  // The second frame shows that one press of Return submits once and does not repeat.
  Tick(2);
  EXPECT_EQ(submits, 1);
  EXPECT_TRUE(driver.Tap("Side/Other"));  // a press elsewhere takes the focus
  EXPECT_FALSE(input.IsFocused());
  EXPECT_EQ(other, 1);
  // No object has this path, since the label sits under Name. The driver reports that with a false
  // result.
  EXPECT_FALSE(driver.Type("UI Root/Label", "x"));
}

TEST_F(Controls, NicknameTrimmingOnEveryChangeKeepsTheLabelWithin256Pixels) {
  // The registration rule: on each change, drop the last character while the
  // field's label is wider than 256 pixels (label size 16: 16 Hangul fit).
  TextInput& input = MakeInput("");
  Label& label = *input.GetLabel();
  // Backspace is itself a change, so this handler can be entered again from inside its own loop.
  // That does no harm, as the width is read afresh before each further character is dropped.
  input.AddOnChange([&] {
    while (label.GetWidth() > 256.0f) input.Backspace();
  });
  std::string twenty;
  for (int i = 0; i < 20; ++i) twenty += "\xED\x95\x9C";
  // 20 characters of 16 pixels are 320 wide; four are dropped to reach 256. The handler tests for
  // more than 256, so a label of exactly that width stays.
  input.Insert(twenty);
  EXPECT_EQ(CodePointCount(input.GetValue()), 16u);
  EXPECT_EQ(label.GetWidth(), 256.0f);
  // SetValue goes through the same rule as typing: at 8 pixels a character, 32 of the 36 remain.
  input.SetValue("abcdefghijklmnopqrstuvwxyz0123456789");  // 36 half-width = 288 px
  EXPECT_EQ(input.GetValue(), "abcdefghijklmnopqrstuvwxyz012345");
}

TEST_F(Controls, ToggleGroupsActAsRadioButtons) {
  engine::GameObject& root = engine::GameObject::Create("UI Root");
  std::vector<Toggle*> tabs;
  std::vector<std::string> log;
  for (int i = 0; i < 3; ++i) {
    engine::GameObject& o = MakeWidget("Tab" + std::to_string(i), &root, static_cast<float>(i) * 200.0f, 0, 150, 80);
    engine::GameObject& mark = engine::GameObject::Create("On", &o);
    Toggle& t = o.AddComponent<Toggle>();
    t.SetGroup(7);
    t.SetMark(&mark);
    // i is captured by value because the handler runs after the loop is over. The sign in the log
    // tells on from off, so the log shows the order of changes within the group.
    t.AddOnChange([&log, i](bool on) { log.push_back(std::to_string(i) + (on ? "+" : "-")); });
    tabs.push_back(&t);
  }
  engine::GameObject& free = MakeWidget("Check", &root, 0, -300, 80, 80);
  Toggle& check = free.AddComponent<Toggle>();
  Tick();
  UiDriver driver;
  EXPECT_TRUE(driver.Tap("UI Root/Tab1"));
  EXPECT_TRUE(driver.Tap("UI Root/Tab2"));
  EXPECT_TRUE(driver.Tap("UI Root/Tab2"));  // the one that is on stays on
  // Tapping Tab2 reports the old toggle going off before the new one comes on. The second tap on
  // Tab2 changes nothing and adds no entry.
  EXPECT_EQ(log, (std::vector<std::string>{"1+", "1-", "2+"}));
  EXPECT_EQ(Toggle::GetActiveToggle(7), tabs[2]);
  EXPECT_FALSE(driver.IsShown("UI Root/Tab1/On"));
  EXPECT_TRUE(driver.IsShown("UI Root/Tab2/On"));
  // The false suppresses the callbacks, also for Tab2, which is switched off as a result; the log
  // stays at three entries.
  tabs[0]->SetValue(true, false);  // quiet set still keeps one on
  EXPECT_FALSE(tabs[2]->GetValue());
  EXPECT_EQ(log.size(), 3u);
  // Tab0 is on at this point. With this option a tap may switch it off, and the group is left with
  // no active toggle.
  tabs[0]->SetOptionCanBeNone(true);
  EXPECT_TRUE(driver.Tap("UI Root/Tab0"));
  EXPECT_EQ(Toggle::GetActiveToggle(7), nullptr);
  // An ungrouped toggle flips; the group is not touched.
  EXPECT_TRUE(driver.Tap("UI Root/Check"));
  EXPECT_TRUE(check.GetValue());
  EXPECT_TRUE(driver.Tap("UI Root/Check"));
  EXPECT_FALSE(check.GetValue());
}

TEST_F(Controls, SliderFollowsThePointerAndProgressBarFills) {
  engine::GameObject& root = engine::GameObject::Create("UI Root");
  engine::GameObject& o = MakeWidget("Volume", &root, 0, 0, 400, 40);
  engine::GameObject& fg = engine::GameObject::Create("Fg", &o);
  Sprite& fill = fg.AddComponent<Sprite>("ui", "bar");
  Slider& slider = o.AddComponent<Slider>();
  slider.SetForeground(&fill);
  std::vector<float> values;
  slider.AddOnChange([&](float v) { values.push_back(v); });
  Tick();
  // The pointer queue takes screen positions, while the test thinks in UI units with the slider
  // centred on 0, so positions are converted here.
  const auto at = [](float x) {
    const Vec2 s = UiToScreen({x, 0});
    return engine::Vector2{s.x, s.y};
  };
  // The slider is 400 wide and spans -200 to 200, so -100 lies at (-100 + 200) / 400 = 0.25, and
  // 100 at 0.75.
  engine::Input::QueuePointerDown(at(-100));  // a quarter across
  Tick();
  EXPECT_FLOAT_EQ(slider.GetValue(), 0.25f);
  engine::Input::QueuePointerMove(at(100));
  engine::Input::QueuePointerMove(at(500));  // past the end: clamped
  engine::Input::QueuePointerUp(at(500));
  Tick();
  EXPECT_FLOAT_EQ(slider.GetValue(), 1.0f);
  EXPECT_FLOAT_EQ(fill.GetFillAmount(), 1.0f);
  // Both moves were queued before a single Tick, yet 0.75 is reported: queued events are handled
  // one by one, not merged into the last. The release at 500 leaves the value at 1 and reports
  // nothing more.
  EXPECT_EQ(values, (std::vector<float>{0.25f, 0.75f, 1.0f}));
  ProgressBar& bar = root.AddComponent<ProgressBar>();
  bar.SetValue(-3.0f);
  EXPECT_EQ(bar.GetValue(), 0.0f);
  bar.SetValue(0.5f);
  EXPECT_EQ(bar.GetValue(), 0.5f);
}

TEST_F(Controls, SpriteNativeSizeFillAndFlip) {
  SpriteRegistry::Register("lobby", "login_logo_jap", 640, 320);
  engine::GameObject& o = engine::GameObject::Create("Title");
  Sprite& s = o.AddComponent<Sprite>("lobby", "login_logo_jap");
  EXPECT_TRUE(s.MakePixelPerfect());
  EXPECT_EQ(s.GetWidth(), 640.0f);
  EXPECT_EQ(s.GetHeight(), 320.0f);
  s.SetSpriteName("unknown");
  // A name that is not registered has no native size, so the call returns false and the size from
  // the earlier sprite stays.
  EXPECT_FALSE(s.MakePixelPerfect());
  EXPECT_EQ(s.GetWidth(), 640.0f);
  s.SetFillAmount(1.5f);
  EXPECT_EQ(s.GetFillAmount(), 1.0f);
  s.SetFlip(Flip::Horizontally);
  EXPECT_EQ(s.GetFlip(), Flip::Horizontally);
}

TEST_F(Controls, GridAndTableRepositionChildrenByIndex) {
  engine::GameObject& g = engine::GameObject::Create("Grid");
  Grid& grid = g.AddComponent<Grid>(Grid::Arrangement::Horizontal, 100.0f, 50.0f, 3);
  // The children start far from any cell, at 999, so a child that was not placed would show up in
  // the checks.
  for (int i = 0; i < 5; ++i) MakeWidget("c" + std::to_string(i), &g, 999, 999, 80, 40);
  // An inactive child takes no cell, so child 2 moves up into the second one. Children 0, 2 and 3
  // fill the first row of three, and child 4 wraps to the next row at y -50.
  g.GetChild(1).SetActive(false);  // skipped
  grid.Reposition();
  const auto pos = [&](std::size_t i) { return g.GetChild(i).GetTransform().GetLocalPosition(); };
  EXPECT_EQ(pos(0), (engine::Vector3{0, 0, 0}));
  EXPECT_EQ(pos(2), (engine::Vector3{100, 0, 0}));
  EXPECT_EQ(pos(3), (engine::Vector3{200, 0, 0}));
  EXPECT_EQ(pos(4), (engine::Vector3{0, -50, 0}));
  grid.SetArrangement(Grid::Arrangement::Vertical);
  // In the vertical arrangement the limit counts cells down a column. Children 0 and 2 fill the
  // first column, and 3 and 4 the second at x 100.
  grid.SetMaxPerLine(2);
  grid.Reposition();
  EXPECT_EQ(pos(2), (engine::Vector3{0, -50, 0}));
  EXPECT_EQ(pos(3), (engine::Vector3{100, 0, 0}));
  EXPECT_EQ(pos(4), (engine::Vector3{100, -50, 0}));

  engine::GameObject& t = engine::GameObject::Create("Table");
  // One column, so every child starts a new row.
  Table& table = t.AddComponent<Table>(1);
  MakeWidget("a", &t, 0, 0, 200, 100);
  MakeWidget("b", &t, 0, 0, 200, 40);
  MakeWidget("c", &t, 0, 0, 200, 60);
  table.Reposition();
  // Rows stack downwards by their heights; centre pivots put each centre half a height down.
  EXPECT_EQ(t.GetChild(0).GetTransform().GetLocalPosition(), (engine::Vector3{100, -50, 0}));
  // The first row takes 100 and b is 40 high, so its centre is at -(100 + 20) = -120. The third
  // follows at -(140 + 30) = -170. x is 100, half the width of 200.
  EXPECT_EQ(t.GetChild(1).GetTransform().GetLocalPosition(), (engine::Vector3{100, -120, 0}));
  EXPECT_EQ(t.GetChild(2).GetTransform().GetLocalPosition(), (engine::Vector3{100, -170, 0}));
}

}  // namespace
}  // namespace engine::ui
