// The missions panel, opened from the lobby's mission button and answered by taps: the
// mission rows' states as a table, completion and change with their questions, the guide
// tab's order and covers, and the tutorial's completion on the device.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/GuideManager.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Sprite.h"
#include "frame/LanguageManager.h"
#include "frame/PanelUi.h"
#include "frame/PopupActions.h"
#include "frame/SubUtill.h"
#include "lobby/LobbyScene_Alarm.h"
#include "game/OkCancelActions.h"
#include "model/MissionManager.h"
#include "net/PlayerManager.h"
#include "panels/MissionFixture.h"
#include "panels/missions/LobbyScene_MissionPanel.h"

namespace {

using Mission = MissionManager::MissionData;

const std::string kPanel = "UI Root/MissionPanel";
const std::string kButton = "UI Root/BasicPanel/BelowMenus/MenuGrid/MissionBtn";
const std::string kPopup = "UI Root/FeedbackPanel/OkCancelBack";
const std::string kOk = "UI Root/FeedbackPanel/OkBack";

std::string T(const char* key) { return LanguageManager::GetInst().GetText(key); }
/// The mission row showing that mission.
std::string Row(int missionId) { return kPanel + "/MissionGrid/Mission" + std::to_string(missionId); }

class MissionPanelTest : public paneltest::WithOkCancelActions<paneltest::MissionPanelFixture> {
 protected:
  /// Makes the catalogue rows of these ids the player's active missions, in order.
  std::vector<std::shared_ptr<Mission>> Hold(std::initializer_list<int> ids) {
    std::vector<std::shared_ptr<Mission>> held;
    for (int id : ids) {
      auto row = MissionManager::GetInst().GetMissionData(id);
      EXPECT_NE(row, nullptr) << id;
      held.push_back(row);
    }
    PlayerManager::GetInst().m_pMissionList = held;
    return held;
  }
  std::string Sprite(const std::string& path) const {
    const engine::GameObject* object = engine::GameObject::FindIncludingInactive(path);
    return object != nullptr ? object->GetComponent<engine::ui::Sprite>()->GetSpriteName() : "<none>";
  }
};

TEST_F(MissionPanelTest, MissionRowsShowProgressRewardAndTheButtonOfTheirState) {
  // 1002 counts kills on map 1 (target 10, 400 gold); 10000 one kill anywhere (100 gold).
  const auto held = Hold({1002, 10000, 721, 722});
  held[0]->m_iProgress = 9;
  held[1]->m_iProgress = 1;
  held[2]->m_iProgress = 600;  // above its target
  held[3]->m_eRewardType = RewardManager::Type::Ruby;
  LobbyScene_Controller& lobby = Start();
  // Two missions are done: the mission alarm is up, and a tap on it opens the mission tab.
  Tick(64);
  ASSERT_NE(lobby.m_pAlarm->GetAlarm(3), nullptr);
  lobby.m_pAlarm->GetAlarm(3)->GetGameObject().SetName("MissionAlarm");
  Tap("UI Root/BasicPanel/AlarmGrid/MissionAlarm");
  Tick();
  ASSERT_TRUE(Shown(kPanel + "/MissionGrid"));
  EXPECT_FALSE(Shown(kPanel + "/GuideMission"));
  const MissionManager& missions = MissionManager::GetInst();
  struct Case {
    int row;
    std::string place, progressLabel;
    float bar;
    bool isDone;
    std::string reward;
  };
  const Case cases[] = {
      {0, T("MAP_1"), missions.GetMissionProgressText(*held[0]), 0.9f, false, "400"},
      {1, "", T("COMPLETE"), 1.0f, true, "100"},
      {2, "", T("COMPLETE"), 1.2f, true, "200"},
      // A ruby reward leaves the layout's reward picture and label as they were.
      {3, "", missions.GetMissionProgressText(*held[3]), 0.0f, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    const std::string row = Row(held[static_cast<std::size_t>(c.row)]->m_iId);
    EXPECT_EQ(Label(row + "/MissionName"), missions.GetMissionText(*held[static_cast<std::size_t>(c.row)]));
    EXPECT_EQ(Label(row + "/Place"), c.place);
    EXPECT_EQ(Label(row + "/ProgressBar/Label"), c.progressLabel);
    EXPECT_NEAR(panelui::GetBar(*engine::GameObject::FindIncludingInactive(row), "ProgressBar/Progress"), std::min(c.bar, 1.0f), 1e-5);
    EXPECT_EQ(Shown(row + "/CloseBtn"), !c.isDone);
    EXPECT_EQ(Shown(row + "/CompleteBtn"), c.isDone);
    EXPECT_EQ(Label(row + "/Reward/Label"), c.reward);
    EXPECT_EQ(Sprite(row + "/Reward"), "lobby_icon_gold");
  }
  // Fewer missions than rows: the rest are not shown.
  EXPECT_FALSE(Shown(kPanel + "/MissionGrid/Row4"));
  EXPECT_EQ(panelui::GetText(*engine::GameObject::FindIncludingInactive(Row(10000)), "CompleteBtn/Reward/Label"), "100");

  // The complete button asks the server for the completion and a new mission.
  Tap(Row(10000) + "/CompleteBtn");
  ASSERT_EQ(Calls().size(), 1u);
  EXPECT_EQ(Calls()[0].rfind("MissionComplete 10000 ", 0), 0u) << Calls()[0];
  const int openId = std::stoi(Calls()[0].substr(std::string("MissionComplete 10000 ").size()));
  for (const auto& active : held) EXPECT_NE(active->m_iId, openId);
}

TEST_F(MissionPanelTest, AChangeIsFreeOnlyAfterMoreThanADayAndPaidChangesNeedTheRubies) {
  const int price = 10;  // "MISSION_CHANGE_RUBY" of the sample table
  const std::int64_t now = SubUtill::GetServerTime();
  struct Case {
    const char* name;
    std::int64_t sinceFree;
    int freeRuby, payRuby;
    std::string question;  // empty: the "LACK_RUBY" notice instead
    const char* sent;
  };
  const Case cases[] = {
      {"exactly a day", 86400, price, 0, LanguageManager::GetInst().GetText("MISSION_CHANGE", "10"), "paid"},
      {"a day and a second", 86401, 0, 0, T("MISSION_CHANGE_FREE"), "free"},
      {"free and paid rubies add up", 100, 4, price - 4, LanguageManager::GetInst().GetText("MISSION_CHANGE", "10"), "paid"},
      {"one ruby short", 100, price - 1, 0, "", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Hold({721, 722});
    MissionManager::GetInst().m_iLastFreeMissionChangeTs = now - c.sinceFree;
    PlayerManager::GetInst().m_iRuby = c.freeRuby;
    PlayerManager::GetInst().m_iPayRuby = c.payRuby;
    Start();
    Tap(kButton);
    Tick();
    Tap(Row(722) + "/CloseBtn");
    Tick();
    EXPECT_EQ(MissionManager::GetInst().m_pSelectMissionData, MissionManager::GetInst().GetMissionData(722));
    if (c.sent == nullptr) {
      EXPECT_FALSE(Shown(kPopup));
      ASSERT_TRUE(Shown(kOk));
      EXPECT_EQ(Label(kOk + "/Label"), T("LACK_RUBY"));
      EXPECT_TRUE(Calls().empty());
      continue;
    }
    ASSERT_TRUE(Shown(kPopup));
    EXPECT_EQ(Label(kPopup + "/Label"), c.question);
    Tap(kPopup + "/OkBtn");
    ASSERT_EQ(Calls().size(), 1u);
    const std::string& call = Calls()[0];
    EXPECT_EQ(call.rfind("MissionChange 722 ", 0), 0u) << call;
    EXPECT_EQ(call.substr(call.size() - 4), c.sent) << call;
  }
}

TEST_F(MissionPanelTest, TheGuideTabListsTheCurrentStepFirstWithCoversOnTheOthers) {
  PlayerManager& player = PlayerManager::GetInst();
  player.m_iGuideStep = 3;
  player.m_isGuideClear = false;
  LobbyScene_Controller& lobby = Start();
  Tap(kButton);
  Tick();
  Tap(kPanel + "/ShowGrid/GuideBtn");
  Tick();
  EXPECT_FALSE(Shown(kPanel + "/MissionGrid"));
  ASSERT_TRUE(Shown(kPanel + "/GuideMission"));
  auto* panel = lobby.m_pMissionPanel->GetComponent<LobbyScene_MissionPanel>();
  std::vector<engine::GameObject*> rows = panel->m_pGuideMissionGrid->GetChildList();
  std::vector<int> ids;
  for (engine::GameObject* row : rows) ids.push_back(row->GetComponent<LobbyScene_GuideMissionContent>()->m_pGuideStepData->m_iId);
  EXPECT_EQ(ids, (std::vector<int>{3, 4, 5, 1, 2}));
  const std::string cover[] = {"", T("NEXT_GUIDE_MISSION"), T("NEXT_GUIDE_MISSION"), T("COMPLETE"), T("COMPLETE")};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(ids[i]);
    EXPECT_EQ(rows[i]->FindChild("LockBack")->IsActiveSelf(), !cover[i].empty());
    if (!cover[i].empty()) {
      EXPECT_EQ(panelui::GetText(*rows[i], "LockBack/Label"), cover[i]);
    }
    EXPECT_EQ(panelui::GetText(*rows[i], "Title"), T(("GUIDE_MISSION_TITLE_" + std::to_string(ids[i])).c_str()));
  }
  // Step 3 pays rubies (10); the current step's button waits for the step to be cleared.
  EXPECT_EQ(rows[0]->FindChild("Sprite")->GetComponent<engine::ui::Sprite>()->GetSpriteName(), "lobby_icon_ruby");
  EXPECT_EQ(panelui::GetText(*rows[0], "RewardValue"), "10");
  EXPECT_FALSE(rows[0]->FindChild("RewardBtn")->IsActiveSelf());
  // The covers lie over the other rows' buttons.
  EXPECT_FALSE(m_kDriver.CanTap(kPanel + "/GuideMission/Grid/Step4/RewardBtn").ok);

  // Cleared: the mission tab and back rebuild the rows, and the button asks for the reward.
  player.m_isGuideClear = true;
  Tap(kPanel + "/ShowGrid/MissionBtn");
  Tick();
  EXPECT_TRUE(Shown(kPanel + "/MissionGrid"));
  Tap(kPanel + "/ShowGrid/GuideBtn");
  Tick();
  rows = panel->m_pGuideMissionGrid->GetChildList();
  ASSERT_EQ(rows.size(), 5u);
  Tap(kPanel + "/GuideMission/Grid/Step3/RewardBtn");
  EXPECT_EQ(Calls(), (std::vector<std::string>{"GetGuideMissionReward 3"}));
}

TEST_F(MissionPanelTest, DuringTheTutorialACompletionPaysAtOnceAndReplacesTheMissionOnTheDevice) {
  const auto held = Hold({721, 10000, 722});
  held[1]->m_iProgress = 1;
  MissionManager::GetInst().m_pMissionCompleteList.push_back(held[1]);
  MissionManager::GetInst().m_pMissionProgressList.push_back(held[1]);
  PlayerManager::GetInst().SetGold(1000);
  paneltest::StandInTutorial& tutorial = RunTutorial(2300);
  tutorial.m_pRow = std::make_shared<Mission>();
  tutorial.m_pRow->m_iId = 20001;
  tutorial.m_pRow->m_iMissionRef = 3;
  LobbyScene_Controller& lobby = Start();
  const int before = tutorial.m_iNextSteps;
  lobby.OpenMissionPanel(true);  // the tutorial's alarm step
  Tick();
  EXPECT_EQ(tutorial.m_iNextSteps, before + 1) << "filling the mission tab advances the tutorial";
  // The tutorial's pointer finds the row by its mission id.
  auto* panel = lobby.m_pMissionPanel->GetComponent<LobbyScene_MissionPanel>();
  ASSERT_NE(panel->FindRow(10000), nullptr);
  EXPECT_EQ(panel->FindRow(10000)->GetGameObject().GetName(), "Mission10000");

  Tap(Row(10000) + "/CompleteBtn");
  Tick();
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(PlayerManager::GetInst().GetGold(), 1100);
  const MissionManager::MissionDataList& list = PlayerManager::GetInst().m_pMissionList;
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0]->m_iId, 721);
  EXPECT_EQ(list[1]->m_iId, 20001);
  EXPECT_EQ(list[2]->m_iId, 722);
  EXPECT_EQ(held[1]->m_iProgress, 0);
  EXPECT_TRUE(MissionManager::GetInst().m_pMissionCompleteList.empty());
  EXPECT_TRUE(MissionManager::GetInst().m_pMissionProgressList.empty());
  EXPECT_FALSE(Shown(kPanel));
  EXPECT_EQ(tutorial.m_iNextSteps, before + 2);
}

}  // namespace
