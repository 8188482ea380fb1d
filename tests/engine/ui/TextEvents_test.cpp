// Typed text and input-method composition reach the focused text field only.

#include <gtest/gtest.h>

#include "engine/core/EngineCore.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/UiFixture.h"

namespace engine::ui {
namespace {

class TextEventsTest : public testing::UiFixture {
 protected:
  TextInput& MakeField(const char* name, float y) {
    GameObject& field = MakeWidget(name, GameObject::Find("UI Root"), 0, y, 300, 60);
    Label& label = GameObject::Create("Label", &field).AddComponent<Label>("hint", 20);
    TextInput& input = field.AddComponent<TextInput>();
    input.SetLabel(&label);
    return input;
  }
};

TEST_F(TextEventsTest, TextGoesToTheFocusedFieldAndCompositionIsShownNotTyped) {
  GameObject::Create("UI Root");
  TextInput& first = MakeField("First", 200);
  TextInput& second = MakeField("Second", -200);

  // Nothing has the focus: typing goes nowhere.
  Input::QueueText("lost");
  Tick();
  EXPECT_EQ(first.GetValue(), "");
  EXPECT_EQ(second.GetValue(), "");

  TapAt({0.0f, 200.0f});
  Input::QueueComposition("\xed\x95\x9c");  // composing a Hangul syllable
  Tick();
  EXPECT_EQ(first.GetValue(), "");
  EXPECT_EQ(UiSystem::Get().GetComposition(), "\xed\x95\x9c");
  Input::QueueText("\xed\x95\x9c");
  Input::QueueText("b");
  Input::PressKey(KeyCode::Backspace);
  Tick();
  EXPECT_EQ(first.GetValue(), "\xed\x95\x9c");
  EXPECT_EQ(UiSystem::Get().GetComposition(), "");
  EXPECT_EQ(first.GetLabel()->GetText(), "\xed\x95\x9c");

  // Moving the focus drops a composition in progress.
  Input::QueueComposition("x");
  Tick();
  TapAt({0.0f, -200.0f});
  EXPECT_EQ(UiSystem::Get().GetComposition(), "");
  Input::QueueText("Rin");
  Tick();
  EXPECT_EQ(second.GetValue(), "Rin");
  EXPECT_EQ(first.GetValue(), "\xed\x95\x9c");
}

}  // namespace
}  // namespace engine::ui
