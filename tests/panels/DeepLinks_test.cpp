// Deep links of the attribution SDK in the lobby: a link of type 1 closes the daily reward
// panel and the OK-cancel popup and opens the market; another type only closes them; a link
// before the tutorial is cleared, one that is not a JSON object and one without an integer
// "type" change nothing and are traced as ignored.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/PlayerManager.h"
#include "panels/PanelFixture.h"
#include "platform/sdk/SdkLog.h"
#include "platform/sdk/Sdks.h"
#include "services/AdbrixManager.h"

namespace {

constexpr const char* kOkCancel = "UI Root/FeedbackPanel/OkCancelBack";

class DeepLinksTest : public paneltest::WithOkCancelActions<paneltest::PanelFixture> {};

TEST_F(DeepLinksTest, ATypeOneLinkClosesTheDailyRewardsAndThePopupAndOpensTheMarket) {
  const struct {
    const char* link;
    bool isTutorialCleared;
    bool isClosing;
    bool isMarket;
    const char* ignored;  // the trace's reason, "" when acted on
  } cases[] = {
      {R"({"type":1})", true, true, true, ""},
      {R"({"type":2,"extra":"x"})", true, true, false, ""},
      {R"({"type":1})", false, false, false, "deeplink before-tutorial-cleared"},
      {"market", true, false, false, "deeplink not-an-object"},
      {R"([1])", true, false, false, "deeplink not-an-object"},
      {R"({"type":"1"})", true, false, false, "deeplink no-integer-type"},
      {R"({"type":1.5})", true, false, false, "deeplink no-integer-type"},
      {R"({"kind":1})", true, false, false, "deeplink no-integer-type"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    TearDown();
    SetUp();
    LobbyScene_Controller& lobby = StartLobby();
    AdbrixManager::Instance().Init();
    PlayerManager::GetInst().m_isClearTutorial = c.isTutorialCleared;
    lobby.OpenDailyRewardPanel(false);
    lobby.OpenOkCancelPanel("?", UI_OkCancel::State::CitizenKick, false, nullptr);
    Tick();
    ASSERT_TRUE(lobby.m_pDailyRewardPanel->IsActiveInHierarchy());
    ASSERT_TRUE(Shown(kOkCancel));

    platform::sdk::FakeAttribution().QueueDeeplink(c.link);
    Tick(2);
    EXPECT_EQ(lobby.m_pDailyRewardPanel->IsActiveInHierarchy(), !c.isClosing);
    EXPECT_EQ(Shown(kOkCancel), !c.isClosing);
    EXPECT_EQ(lobby.m_pMarketPanel.Get() != nullptr && lobby.m_pMarketPanel->IsActiveInHierarchy(), c.isMarket);
    const std::vector<std::string> ignored = platform::sdk::CallsOf("attribution", "ignored");
    if (*c.ignored == '\0') {
      EXPECT_TRUE(ignored.empty());
      EXPECT_EQ(platform::sdk::CallsOf("attribution", "closeAllPopups").size(), 1u);
    } else {
      EXPECT_EQ(ignored, std::vector<std::string>{std::string("sdk attribution ignored ") + c.ignored});
    }
  }
}

}  // namespace
