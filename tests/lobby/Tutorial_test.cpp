// The first-play tutorial in the real lobby: starting saves the player's state and installs
// the sandbox, the lobby's start runs the script (locked controls, the delayed step, the
// page sets answered by taps), and ending puts the player's own state back. Frames are
// 1/64 s; every control is answered through the UI driver's hit test.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/SceneRegistry.h"
#include "lobby/LobbySceneParts.h"
#include "model/InventoryManager.h"
#include "model/TutorialTables.h"
#include "panels/PanelFixture.h"

namespace {

constexpr const char* kMenuBtn = "UI Root/BasicPanel/BelowMenus/MenuPopupBtn";
constexpr const char* kMapBtn = "UI Root/BasicPanel/BelowMenus/MenuGrid/MapSelectBtn";
constexpr const char* kSkipBtn = "UI Root/TutorialPanel/TutorialSkipBtn";
constexpr const char* kPage1 = "UI Root/TutorialPanel/TutorialBack_1(Clone)";

class TutorialTest : public paneltest::PanelFixture {
 protected:
  void SetUp() override {
    PanelFixture::SetUp();
    SceneRegistry::Install();
    PlayerManager& player = PlayerManager::GetInst();
    AddCitizen(11, "Ann");
    AddCitizen(12, "Ben");
    player.SetGold(500);
    player.SetRuby(7);
    player.SetPayRuby(3);
    InventoryManager::GetInst().m_lItemInventory.push_back(ItemManager::Item{101, 2});
  }

  /// Starts the tutorial and runs the frames until the sandbox lobby has started.
  TutorialManager& StartInLobby() {
    TutorialManager& tutorial = TutorialManager::Instance();
    tutorial.StartTutorial();
    for (int frame = 0; frame < 4 * kFadeFrames && tutorial.GetNowStep() == 0; ++frame) Tick();
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "LobbyScene");
    return tutorial;
  }

  bool CanTap(const char* path) { return m_kDriver.CanTap(path).ok; }

  static std::vector<int> CitizenIds() {
    std::vector<int> ids;
    for (const auto& c : *PlayerManager::GetInst().m_lCharacterList) ids.push_back(c->m_iId);
    return ids;
  }
};

TEST_F(TutorialTest, TheSandboxRunsTheScriptByTapsAndAReplaySkipPutsTheOwnStateBack) {
  const auto ownFloors = RoomManager::GetInst().m_lRoomFloorData;
  TutorialManager& tutorial = StartInLobby();
  // The sandbox: one local citizen, no gold, free ruby or items, the bought ruby kept; the
  // floors 1 and 2 open; the five tutorial missions at 0.
  PlayerManager& player = PlayerManager::GetInst();
  EXPECT_TRUE(tutorial.isEnable());
  EXPECT_EQ(CitizenIds(), (std::vector<int>{-1}));
  EXPECT_EQ(player.GetGold(), 0);
  EXPECT_EQ(player.GetFreeRuby(), 0);
  EXPECT_EQ(player.GetPayRuby(), 3);
  EXPECT_TRUE(InventoryManager::GetInst().m_lItemInventory.empty());
  EXPECT_EQ(RoomManager::GetInst().m_lRoomFloorData, TutorialTables::GetInst().m_lTutoRoomFloorData);
  for (const auto& floor : *RoomManager::GetInst().m_lRoomFloorData) {
    EXPECT_EQ(floor->m_isLock, floor->m_iNowFloor > 2) << "floor " << floor->m_iNowFloor;
  }
  std::vector<int> missions;
  for (const auto& m : player.m_pMissionList) missions.push_back(m->m_iId);
  EXPECT_EQ(missions, (std::vector<int>{10000, 721, 722, 723, 724}));

  // Step 100: everything locked, the skip button hidden; two seconds later the first pages.
  EXPECT_EQ(tutorial.GetNowStep(), 100);
  EXPECT_FALSE(m_kDriver.IsShown(kSkipBtn));
  EXPECT_FALSE(CanTap(kMenuBtn));
  Tick(127);
  EXPECT_FALSE(m_kDriver.IsShown(kPage1));
  Tick(2);
  ASSERT_EQ(tutorial.GetNowStep(), 150);
  ASSERT_TRUE(m_kDriver.IsShown(kPage1));
  EXPECT_EQ(Label(std::string(kPage1) + "/ContentNum"), "1 / 2");
  EXPECT_FALSE(m_kDriver.IsShown(std::string(kPage1) + "/PrevStepBtn"));
  Tap(std::string(kPage1) + "/NextStepBtn");
  EXPECT_EQ(Label(std::string(kPage1) + "/ContentNum"), "2 / 2");
  Tap(std::string(kPage1) + "/PrevStepBtn");
  EXPECT_EQ(Label(std::string(kPage1) + "/ContentNum"), "1 / 2");
  EXPECT_EQ(tutorial.GetNowStep(), 150);
  Tap(std::string(kPage1) + "/NextStepBtn");
  Tap(std::string(kPage1) + "/NextStepBtn");
  // Past the last page: the script goes on exactly one step and the pages are gone.
  EXPECT_EQ(tutorial.GetNowStep(), 200);
  EXPECT_FALSE(m_kDriver.IsShown(kPage1));

  // Step 200: only the menu button (with its pointer) and the skip button take taps.
  EXPECT_TRUE(CanTap(kMenuBtn));
  EXPECT_TRUE(CanTap(kSkipBtn));
  EXPECT_FALSE(CanTap(kMapBtn));
  EXPECT_FALSE(CanTap("UI Root/BasicPanel/SettingBtn"));
  EXPECT_NE(engine::GameObject::Find(std::string(kMenuBtn) + "/NguiTutorialCursor(Clone)"), nullptr);
  Tap(kMenuBtn);
  EXPECT_EQ(tutorial.GetNowStep(), 300);
  Tick(16);
  EXPECT_TRUE(CanTap(kMapBtn));
  EXPECT_FALSE(CanTap(kMenuBtn));

  // A replay (the tutorial was cleared before): the skip ends it at once, no request.
  ASSERT_TRUE(player.m_isClearTutorial);
  Tap(kSkipBtn);
  EXPECT_FALSE(tutorial.isEnable());
  EXPECT_EQ(CitizenIds(), (std::vector<int>{11, 12}));
  EXPECT_EQ(player.GetGold(), 500);
  EXPECT_EQ(player.GetFreeRuby(), 7);
  EXPECT_EQ(player.GetPayRuby(), 3);
  ASSERT_EQ(InventoryManager::GetInst().m_lItemInventory.size(), 1u);
  EXPECT_EQ(InventoryManager::GetInst().m_lItemInventory[0].m_iCount, 2);
  EXPECT_EQ(RoomManager::GetInst().m_lRoomFloorData, ownFloors);
  Tick(3 * kFadeFrames);
  EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "LobbyScene");
  EXPECT_FALSE(m_kDriver.IsShown("UI Root/TutorialPanel"));
  EXPECT_TRUE(CanTap(kMenuBtn));
}

TEST_F(TutorialTest, APendingDelayNeverFiresAfterTheSkip) {
  TutorialManager& tutorial = StartInLobby();
  ASSERT_EQ(tutorial.GetNowStep(), 100);
  tutorial.SkipTutorial();
  Tick(4 * 64);
  EXPECT_FALSE(tutorial.isEnable());
  EXPECT_EQ(tutorial.GetNowStep(), 100);
  EXPECT_FALSE(m_kDriver.IsShown(kPage1));
  EXPECT_EQ(CitizenIds(), (std::vector<int>{11, 12}));
}

TEST_F(TutorialTest, AStepWithoutAnEntryDoesNothing) {
  TutorialManager& tutorial = TutorialManager::Instance();
  for (const int step : {0, 101, 1226, 4601}) {
    tutorial.SetNextStep(step);
    tutorial.NextStep();
    EXPECT_EQ(tutorial.GetNowStep(), step);
    EXPECT_EQ(tutorial.m_iNextStep, step) << step;
  }
}

TEST_F(TutorialTest, StageEventsCountOnlyAtTheirStep) {
  TutorialManager& tutorial = TutorialManager::Instance();
  tutorial.m_iNowStep = 1225;
  tutorial.m_iCondisionValue = 3;
  tutorial.m_iNowConditionValue = 0;
  tutorial.IncreaseNowStep(1225);
  tutorial.IncreaseNowStep(1200);
  tutorial.IncreaseNowStep(1225);
  EXPECT_FALSE(tutorial.CheckCondition());
  tutorial.IncreaseNowStep(1225);
  EXPECT_TRUE(tutorial.CheckCondition());
}

}  // namespace
