// Every panel a player opens from the lobby, opened by taps as a player does and drawn
// through the window front end (software renderer into a surface) at the window scales 0.5
// (the default) and 1: the settings panel and the panels it opens, the map list with its
// explore-type and challenge pop-ups, the citizen list and card, the inventory, the
// missions, the mailbox, the market, the occupation campaign, the room panel and the floor
// unlock panel. At each screenshot (each panel that opens) and at each `label` line of the
// script (the pop-ups inside a panel), every button shown carries text, no two labels of a
// panel print over each other, no picture covers a label's text and every label's text fits
// its rectangle, by the UI toolkit's own metrics; and the layers lie in order: the HUD with
// its alarm bar under an open panel's black backdrop, the explore-type pop-up over the map
// list.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/SandboxRoadFixture.h"
#include "shelter/WindowHost.h"
#include "window/ScreenChecks.h"

namespace {

using e2etest::kContent;

/// The window host with the screen checks run at every shot it writes and after every
/// `label` line of the script.
class PanelCheckingHost final : public IAppHost {
 public:
  explicit PanelCheckingHost(std::shared_ptr<WindowHost> host) : m_pHost(std::move(host)) {}
  void BeforeFrame() override { m_pHost->BeforeFrame(); }
  void ShowFrame() override { m_pHost->ShowFrame(); }
  void AfterFrame() override {
    m_pHost->AfterFrame();
    const auto& shots = m_pHost->GetFrontEnd().GetScreenshots();
    for (; m_iChecked < shots.size(); ++m_iChecked) Check(shots[m_iChecked].filename().string());
  }
  void OnTraceLine(std::string_view line) override {
    // The screen as the script's `label` line finds it (its next tap may follow in the same
    // frame).
    if (line.starts_with("label ")) Check(std::string(line.substr(0, line.find(" \""))));
    m_pHost->OnTraceLine(line);
  }
  void OnRunEnd() override { m_pHost->OnRunEnd(); }

  /// At a check whose name holds `at`: the shown widgets under `lower` lie under those
  /// under `upper`.
  struct Layers {
    const char* at;
    const char* lower;
    const char* upper;
  };
  std::vector<Layers> m_lLayers;
  /// Each problem once, in the order found.
  std::vector<std::string> m_lProblems;
  std::vector<std::string> m_lChecked;
  std::size_t m_iLayerChecks = 0;

 private:
  void Check(const std::string& where) {
    m_lChecked.push_back(where);
    std::vector<std::string> found;
    screenchecks::CheckButtonsHaveText(where, found);
    screenchecks::CheckLabelsApart(where, found);
    screenchecks::CheckLabelsUncovered(where, found);
    for (const Layers& layers : m_lLayers) {
      if (where.find(layers.at) == std::string::npos) continue;
      screenchecks::CheckLayeredUnder(where, layers.lower, layers.upper, found);
      ++m_iLayerChecks;
    }
    for (const std::string& problem : found) {
      // The same fault at another shot says nothing new.
      const std::string what = problem.substr(problem.find(": ") + 2);
      if (m_setSeen.insert(what).second) m_lProblems.push_back(problem);
    }
  }

  std::shared_ptr<WindowHost> m_pHost;
  std::size_t m_iChecked = 0;
  std::set<std::string> m_setSeen;
};

/// Taps that open and close a panel: open with `tap`, wait until `shown` shows, let its
/// opening settle, then the back key.
std::string OpenAndBack(const std::string& tap, const std::string& shown) {
  return "tap \"" + tap + "\"\nwait shown \"" + shown + "\" 30\nwait 1\nback\nwait 1\n";
}

/// The panels a returning player opens one after the other (the shelter has a post waiting).
std::string PanelRoad() {
  std::string script = testsupport::ReturningLogin();
  const std::string settings = "UI Root/SettingPanel/MenuGrid2/";
  script += "tap \"UI Root/BasicPanel/SettingBtn\"\nwait shown \"UI Root/SettingPanel\" 30\nwait 1\n";
  struct Opened {
    const char* button;
    const char* panel;
  };
  // Each is opened by its button of the settings panel and closes back to it.
  for (const Opened& opened : {Opened{"LanguageBtn", "LanguagePanel"}, Opened{"MappingRegistBtn", "MappingRegistPanel"},
                               Opened{"MappingLoginBtn", "MappingLoginPanel"}, Opened{"GuideBtn", "GuideListPanel"},
                               Opened{"CreditsBtn", "CreditsPanel"}, Opened{"PromoBtn", "PromoCodeInputPanel"},
                               Opened{"BuyInfoBtn", "BuyInfoPanel"}, Opened{"DailyRewardBtn", "DailyRewardPanel"}}) {
    script += OpenAndBack(settings + opened.button, std::string("UI Root/") + opened.panel);
    script += "wait shown \"UI Root/SettingPanel\" 30\n";
  }
  script += "back\nwait 1\n";
  // The map list, its explore-type pop-up and its challenge rewards.
  script +=
      "tap \"UI Root/BasicPanel/BelowMenus/MenuGrid/MapSelectBtn\"\nwait shown \"UI Root/MapSelectPanel\" 30\nwait 1\n"
      "tap \"UI Root/MapSelectPanel/Start/StartBtn\"\nwait shown \"UI Root/MapSelectPanel/ExploreTypeSelectPanel\" 30\n"
      "wait 1\nlabel \"UI Root/MapSelectPanel/ExploreTypeSelectPanel/MapName\"\n"
      "tap \"UI Root/MapSelectPanel/ExploreTypeSelectPanel/CloseBtn\"\nwait 1\n"
      "tap \"UI Root/MapSelectPanel/MapList/Table/Thema1/ChallengeRewardBtn\"\n"
      "wait shown \"UI Root/MapSelectPanel/ChallengeRewardPanel\" 30\nwait 1\n"
      "label \"UI Root/MapSelectPanel/ChallengeRewardPanel/Title\"\n"
      "tap \"UI Root/MapSelectPanel/ChallengeRewardPanel/CloseBtn\"\nwait 1\nback\nwait 1\n";
  // The citizen list and a citizen's card from it.
  script +=
      "tap \"UI Root/BasicPanel/BelowMenus/MenuGrid/CitizenBtn\"\nwait shown \"UI Root/CitizenListPanel\" 30\nwait 1\n" +
      OpenAndBack("UI Root/CitizenListPanel/List/Grid/Row0", "UI Root/CitizenInfoPanel") + "back\nwait 1\n";
  script += OpenAndBack("UI Root/BasicPanel/BelowMenus/MenuGrid/InventoryBtn", "UI Root/ItemListPanel");
  script += OpenAndBack("UI Root/BasicPanel/BelowMenus/MenuGrid/MissionBtn", "UI Root/MissionPanel");
  script += OpenAndBack("UI Root/BasicPanel/StorageBtn", "UI Root/StorageListPanel");
  script += OpenAndBack("UI Root/BasicPanel/Goods/GoldPlusBtn", "UI Root/MarketBackPanel/MarketListBack(Clone)");
  script += OpenAndBack("UI Root/BasicPanel/BelowMenus/MenuGrid/OccupationBtn", "UI Root/OccupationSelectPanel");
  script += OpenAndBack("UI Root/BasicPanel/BelowMenus/MenuGrid/CollectionBtn", "UI Root/CollectionPanel");
  script += OpenAndBack("UI Root/BasicPanel/BelowMenus/MenuGrid/PvPBtn", "UI Root/PvPPanel");
  // The locked floor at the bottom of the shelter opens the floor unlock panel.
  script += "drag 540 300 540 1800 10\nwait 1\npress 0 540 618\nrelease 0\n"
            "wait shown \"UI Root/UnLockRoomPanel\" 30\nwait 1\nback\nwait 1\n";
  return script;
}

class LobbyPanelScreensTest : public e2etest::SandboxRoadFixture, public ::testing::WithParamInterface<float> {};

TEST_P(LobbyPanelScreensTest, EveryPanelShowsReadableButtonsAndLabelsApart) {
  std::ostringstream report;
  platform::window::FrontEndOptions frontEnd;
  frontEnd.m_kWindow.m_isHeadless = true;
  frontEnd.m_kWindow.m_fScale = GetParam();
  frontEnd.m_strScreenshotDir = m_pathRoot / "shots";
  auto window = std::make_shared<WindowHost>(std::make_unique<platform::window::FrontEnd>(frontEnd, report));
  auto checking = std::make_shared<PanelCheckingHost>(window);
  // The HUD (the alarm bar and the guide pointer on the menu among it) lies under the black
  // backdrop of an open panel, the backdrop under the panel; the explore-type pop-up over
  // the map list and over the start button with its guide pointer.
  checking->m_lLayers = {{"panel-SettingPanel", "UI Root/BasicPanel", "UI Root/BlackBG"},
                         {"panel-SettingPanel", "UI Root/BlackBG", "UI Root/SettingPanel"},
                         {"ExploreTypeSelectPanel", "UI Root/MapSelectPanel/MapList", "UI Root/MapSelectPanel/ExploreTypeSelectPanel"},
                         {"ExploreTypeSelectPanel", "UI Root/MapSelectPanel/Start", "UI Root/MapSelectPanel/ExploreTypeSelectPanel"}};
  // A new guest opens the room panel (lobby.txt); a post waits for the returning player.
  const e2etest::ScriptRun first = Run(testsupport::ReadFile(kContent / "scripts" / "lobby.txt"), {}, checking);
  ASSERT_EQ(first.code, App::kExitOk) << first.trace;
  EXPECT_TRUE(first.Has("panel-open RoomPanel")) << first.trace;
  const std::int64_t player = OnlyPlayer();
  ASSERT_NE(player, 0);
  m_kSandbox.Store().Edit(player, [](standin::SandboxPlayerState& p) {
    standin::SandboxMailState post;
    post.srl = 1;
    post.type = 4;
    post.refId = 1;
    post.rewardType = 1;
    post.ref = 100;
    p.posts.push_back(post);
  });
  // The same login twice within a second would count as a double send.
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  const e2etest::ScriptRun run = Run(PanelRoad(), {}, checking);
  ASSERT_EQ(run.code, App::kExitOk) << run.trace;
  EXPECT_FALSE(run.Has("\nerror ")) << run.trace;

  // Every panel opened (the settings panel's small ones are shown without the router's line).
  for (const char* panel : {"SettingPanel", "LanguagePanel", "MappingRegistPanel", "MappingLoginPanel", "GuideListPanel",
                            "MapSelectPanel", "CitizenListPanel", "CitizenInfoPanel", "ItemListPanel", "MissionPanel",
                            "StorageListPanel", "MarketListBack", "OccupationSelectPanel", "UnLockRoomPanel",
                            "DailyRewardPanel", "CollectionPanel"}) {
    EXPECT_TRUE(run.Has(std::string("panel-open ") + panel)) << panel << "\n" << run.trace;
  }
  const auto& shots = window->GetFrontEnd().GetScreenshots();
  ASSERT_FALSE(shots.empty());
  platform::window::SurfacePtr image(IMG_Load(shots.front().c_str()));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->w, static_cast<int>(1080.0f * GetParam()));
  // The pop-ups inside the map list were checked too.
  const std::string checked = ::testing::PrintToString(checking->m_lChecked);
  EXPECT_NE(checked.find("ExploreTypeSelectPanel"), std::string::npos) << checked;
  EXPECT_NE(checked.find("ChallengeRewardPanel"), std::string::npos) << checked;
  EXPECT_GE(checking->m_iLayerChecks, 4u) << checked;
  for (const std::string& problem : checking->m_lProblems) ADD_FAILURE() << problem;
  checking.reset();
  window.reset();
}

INSTANTIATE_TEST_SUITE_P(Scales, LobbyPanelScreensTest, ::testing::Values(0.5f, 1.0f),
                         [](const ::testing::TestParamInfo<float>& param) {
                           return param.param < 0.75f ? std::string("Half") : std::string("Whole");
                         });

}  // namespace
