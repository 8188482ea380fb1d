// The outlined text: the copies follow the text, and the two colours go to their own parts.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "frame/TextMeshOutLine.h"

namespace {

// Checks that an outline component keeps the labels of its child objects in step with the label on
// its own object. SetUp builds one text with two child copies, then adds the component last so
// that the children already exist. Init passes the text on, and the two colour setters must reach
// the main label and the copies separately.
class TextMeshOutLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::GameObject& object = engine::GameObject::Create("Damage");
    m_pText = &object.AddComponent<engine::ui::Label>("120");
    for (const char* name : {"Out1", "Out2"}) {
      // The copies start with a different text, so a match after Init proves that it was copied.
      m_lCopies.push_back(&engine::GameObject::Create(name, &object).AddComponent<engine::ui::Label>("old"));
    }
    m_pOutline = &object.AddComponent<TextMeshOutLine>();
  }
  void TearDown() override { engine::Engine::Reset(); }

  engine::ui::Label* m_pText = nullptr;
  std::vector<engine::ui::Label*> m_lCopies;
  TextMeshOutLine* m_pOutline = nullptr;
};

TEST_F(TextMeshOutLineTest, CopiesFollowTheTextAndColoursGoToTheirParts) {
  const engine::ui::Color none{0, 0, 0, 0};
  // Before Init both getters answer with the all-zero colour.
  EXPECT_EQ(m_pOutline->GetTextColor(), none);
  EXPECT_EQ(m_pOutline->GetOutTextColor(), none);

  m_pOutline->Init();
  for (const engine::ui::Label* copy : m_lCopies) EXPECT_EQ(copy->GetText(), "120");

  const engine::ui::Color fill{1.0f, 0.929f, 0.0f, 1.0f};
  const engine::ui::Color line{0.157f, 0.157f, 0.0f, 0.5f};
  m_pOutline->SetTextColor(fill);
  m_pOutline->SetOutLineColor(line);
  EXPECT_EQ(m_pText->GetColor(), fill);
  for (const engine::ui::Label* copy : m_lCopies) EXPECT_EQ(copy->GetColor(), line);
  EXPECT_EQ(m_pOutline->GetTextColor(), fill);
  EXPECT_EQ(m_pOutline->GetOutTextColor(), line);
}

TEST_F(TextMeshOutLineTest, AChildWithoutATextIsAContentFault) {
  // The new child has no Label, so both calls that walk the children must throw.
  engine::GameObject::Create("Shadow", &m_pOutline->GetGameObject());
  EXPECT_THROW(m_pOutline->Init(), engine::NullRefError);
  EXPECT_THROW(m_pOutline->SetOutLineColor({1, 1, 1, 1}), engine::NullRefError);
}

}  // namespace
