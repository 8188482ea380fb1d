// The scene controllers' shared part: the four contract calls reach the scene's feedback
// panel (made active first by the opening calls), also when found through the active
// controller of "SceneController"; and the font swap of a scene's UI.

#include <gtest/gtest.h>

#include "FeedbackPanelFixture.h"
#include "engine/ui/Label.h"
#include "frame/SceneControllerBase.h"
#include "frame/SceneControllers.h"
#include "json/Json.h"

namespace {

// Adds nothing but its kind, so whatever the tests below observe comes from the base class.
class TestLobbyController : public SceneControllerBase {
 public:
  SceneControllerKind GetControllerKind() const override { return SceneControllerKind::Lobby; }
};

class SceneControllerBaseTest : public testsupport::FeedbackPanelFixture {
 protected:
  // The holder object must carry kObjectName: the static SceneControllers calls find the
  // controller by that name, and under another one they would never reach m_pController.
  void SetUp() override {
    FeedbackPanelFixture::SetUp();
    engine::GameObject& holder = engine::GameObject::Create(SceneControllers::kObjectName);
    m_pController = &holder.AddComponent<TestLobbyController>();
  }
  // Not owned here; the component belongs to the holder object made in SetUp.
  TestLobbyController* m_pController = nullptr;
};

TEST_F(SceneControllerBaseTest, OpeningCallsActivateThePanelFoundUnderTheUiRoot) {
  // The panel is hidden again before each opening call, so that each one has to activate it by
  // itself and cannot profit from the call before.
  Panel().GetGameObject().SetActive(false);
  SceneControllers::OpenOkPanel("hello", UI_Ok::State::Normal);
  // The test never assigns this field; the lookup made by the opening call must have filled it.
  EXPECT_EQ(m_pController->m_pFeedBackPanel.Get(), &Panel());
  EXPECT_TRUE(Shown(kOk));
  EXPECT_EQ(Label(std::string(kOk) + "/Label"), "hello");

  Panel().GetGameObject().SetActive(false);
  SceneControllers::OpenLoadingPanel("wait");
  EXPECT_TRUE(Shown(kLoading));
  EXPECT_EQ(Label(std::string(kLoading) + "/Label"), "wait");
  SceneControllers::CloseLoadingPanel();
  EXPECT_FALSE(Shown(kLoading));

  Panel().GetGameObject().SetActive(false);
  auto side = TolvyJson::AsObject(TolvyJson::JsonTextParser::Parse(R"({"id":"7"})"));
  SceneControllers::OpenOkCancelPanel("sure?", UI_OkCancel::State::MarketProductConfirm, false, side);
  EXPECT_TRUE(Shown(kOkCancel));
  EXPECT_EQ(Panel().m_pOkCancelPanel->m_pState, UI_OkCancel::State::MarketProductConfirm);
  EXPECT_EQ(Panel().m_pOkCancelPanel->m_pJsonData, side);
}

TEST_F(SceneControllerBaseTest, CloseLoadingLeavesAnInactivePanelInactive) {
  SceneControllers::OpenLoadingPanel("wait");
  Panel().GetGameObject().SetActive(false);
  SceneControllers::CloseLoadingPanel();
  EXPECT_FALSE(Panel().GetGameObject().IsActiveSelf());
  // IsActiveSelf reads the object's own flag, so this shows that the loading panel was really
  // switched off and is not merely hidden by its inactive parent.
  EXPECT_FALSE(engine::GameObject::FindIncludingInactive(kLoading)->IsActiveSelf());
}

TEST_F(SceneControllerBaseTest, WithoutAFeedbackPanelEveryCallDoesNothing) {
  // The panel is gone at once, before the calls below, so each of them has to cope with a lookup
  // that finds nothing.
  engine::DestroyImmediate(Panel().GetGameObject());
  SceneControllers::OpenLoadingPanel("wait");
  SceneControllers::OpenOkPanel("x", UI_Ok::State::GameExit);
  SceneControllers::OpenOkCancelPanel("x", UI_OkCancel::State::Exit, true, nullptr);
  SceneControllers::CloseLoadingPanel();
  EXPECT_EQ(m_pController->GetFeedbackPanel(), nullptr);
}

TEST_F(SceneControllerBaseTest, FontChangeReachesEveryLabelBelowTheRootOnly) {
  auto& rootLabel = m_pUiRoot->AddComponent<engine::ui::Label>();
  // The inner Create runs first and puts "Mid" under the root, so the label sits two levels down
  // and the swap has to walk the whole tree, not just the direct children.
  engine::GameObject& deep = engine::GameObject::Create("Deep", &engine::GameObject::Create("Mid", m_pUiRoot));
  auto& deepLabel = deep.AddComponent<engine::ui::Label>();
  deep.SetActive(false);  // inactive labels change too
  SubUtill::FontChange(*m_pUiRoot, "NotoSans");
  EXPECT_EQ(rootLabel.GetFont(), "");
  EXPECT_EQ(deepLabel.GetFont(), "NotoSans");
  // This label comes from the fixture's panel.
  EXPECT_EQ(engine::GameObject::FindIncludingInactive("UI Root/FeedbackPanel/OkBack/OkBtn/Label")
                ->GetComponent<engine::ui::Label>()
                ->GetFont(),
            "NotoSans");
}

}  // namespace
