// The sandbox's shelter answers through the client, by taps: a room upgrade from the room
// panel, a map unlock from the map selection, a worker's random event and experience, and a guide step's
// reward from the missions panel. Each is kept by the sandbox: after a new login the client shows it again, and the
// client's gold equals the sandbox's.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <string>
#include <thread>

#include "e2e/SandboxRoadFixture.h"
#include "game/App.h"
#include "data/MapManager.h"
#include "model/CharacterManager.h"
#include "model/RoomManager.h"
#include "net/PlayerManager.h"
#include "standin-server/SandboxState.h"

namespace {

/// A new guest on this device: terms, guest login, registration, touch to start.
constexpr const char* kRegister = R"(wait shown "UI Root/LoginPanel/Main/ProvisionBack" 60
tap "UI Root/LoginPanel/Main/ProvisionBack/Provision1"
tap "UI Root/LoginPanel/Main/ProvisionBack/Provision2"
tap "UI Root/LoginPanel/Main/ProvisionBack/OkBtn"
wait tappable "UI Root/LoginPanel/SelectLoginTypePanel/GuestBtn"
tap "UI Root/LoginPanel/SelectLoginTypePanel/GuestBtn"
wait tappable "UI Root/FeedbackPanel/OkCancelBack/OkBtn"
tap "UI Root/FeedbackPanel/OkCancelBack/OkBtn"
wait shown "UI Root/LoginPanel/RegistPanel"
type "UI Root/LoginPanel/RegistPanel/NickNameInput" "Rin"
tap "UI Root/LoginPanel/RegistPanel/OkBtn"
wait tappable "UI Root/LoginPanel/Main/BackGround"
tap "UI Root/LoginPanel/Main/BackGround"
wait scene LobbyScene
wait 2
)";

/// A new start of the game: the login of the player on this device, into the lobby.
constexpr const char* kRelogin = R"(restart
wait scene LoginScene 10
wait tappable "UI Root/LoginPanel/Main/BackGround" 60
tap "UI Root/LoginPanel/Main/BackGround"
wait scene LobbyScene
wait 2
)";

/// The start of the game for the player on this device, into the lobby.
constexpr const char* kLogin = R"(wait tappable "UI Root/LoginPanel/Main/BackGround" 60
tap "UI Root/LoginPanel/Main/BackGround"
wait scene LobbyScene
wait 2
)";

/// What the client holds at the end of a run.
struct ClientView {
  int floor4Level = -1;
  bool isMap3Open = false;
  int guideStep = -1;
  std::int64_t gold = -1;
  std::int64_t ruby = -1;
};

class ShelterAnswersTest : public e2etest::SandboxRoadFixture {
 protected:
  /// A new guest whose Alex (serial user * 10 + 1) works in the production room (floor 4,
  /// slot 1) with this luck since `startTs`; the player's serial, 0 when registering failed.
  std::int64_t GuestWithAlexAtWork(int luck, std::int64_t startTs) {
    const std::int64_t user = RegisterGuest();
    if (user == 0) return 0;
    m_kSandbox.Store().Edit(user, [&](standin::SandboxPlayerState& p) {
      standin::SandboxCitizenState* c = p.FindCitizen(user * 10 + 1);
      c->floorId = 4;
      c->slot = 1;
      c->luck = luck;
      c->taskStartTs = startTs;
    });
    return user;
  }

  e2etest::ScriptRun Play(const std::string& script, ClientView& view) const {
    return Run(script, [&view] {
      if (const auto floor = RoomManager::GetInst().GetRoomFloorData(4)) view.floor4Level = floor->m_iLevel;
      if (const auto map = MapManager::GetInst().GetMapData(3)) view.isMap3Open = !map->m_isLock;
      const PlayerManager& player = PlayerManager::GetInst();
      view.guideStep = player.m_iGuideStep;
      view.gold = player.GetGold();
      view.ruby = player.GetRuby();
    });
  }
};

TEST_F(ShelterAnswersTest, ARoomUpgradeFromTheRoomPanelPaysItsPriceAndIsKeptAfterANewLogin) {
  // The production room (floor 4) is just below the next floor to open.
  const std::string script = std::string(kRegister) + R"(drag 540 300 540 1800 10
wait 1
press 0 540 846
release 0
wait tappable "UI Root/RoomPanel/UpgradeBtn"
label "UI Root/RoomPanel/UpgradeBtn/Upgrade/Gold"
tap "UI Root/RoomPanel/UpgradeBtn"
wait idle
wait 2
label "UI Root/BasicPanel/Goods/Gold"
)" + kRelogin;
  ClientView view;
  const e2etest::ScriptRun run = Play(script, view);
  ASSERT_EQ(run.code, App::kExitOk) << run.trace;
  EXPECT_FALSE(run.Has("error ")) << run.trace;
  EXPECT_TRUE(run.Has("select-room 4")) << run.trace;
  EXPECT_TRUE(run.Has("label UI Root/RoomPanel/UpgradeBtn/Upgrade/Gold \"500\"")) << run.trace;
  EXPECT_TRUE(run.Has("request shelterFloor/upgrade\nreply shelterFloor/upgrade ok")) << run.trace;
  // The 1000 gold of a new shelter less the level's 500.
  EXPECT_TRUE(run.Has("label UI Root/BasicPanel/Goods/Gold \"500\"")) << run.trace;
  const auto state = State(OnlyPlayer());
  ASSERT_TRUE(state.has_value());
  EXPECT_EQ(state->floors[3].level, 2);
  EXPECT_EQ(state->gold, 500);
  // After the new login.
  EXPECT_EQ(view.floor4Level, 2);
  EXPECT_EQ(view.gold, 500);
}

TEST_F(ShelterAnswersTest, AMapUnlockFromTheMapSelectionIsKeptAfterANewLogin) {
  const std::int64_t user = RegisterGuest();
  ASSERT_NE(user, 0);
  // Map 3 asks for three room upgrades and two missions cleared, and 3000 gold.
  m_kSandbox.Store().Edit(user, [](standin::SandboxPlayerState& p) {
    p.gold = 3500;
    p.floors[1].level = 2;
    p.floors[3].level = 3;
    p.missionClearCnt = 2;
  });
  const std::string script = std::string(kLogin) + R"(tap "UI Root/BasicPanel/BelowMenus/MenuGrid/MapSelectBtn"
wait tappable "UI Root/MapSelectPanel/MapList/Table/Thema2/Maps/Map3"
tap "UI Root/MapSelectPanel/MapList/Table/Thema2/Maps/Map3"
wait tappable "UI Root/MapSelectPanel/Unlock/UnlockBtn"
label "UI Root/MapSelectPanel/Unlock/UnlockBtn/Gold"
tap "UI Root/MapSelectPanel/Unlock/UnlockBtn"
wait idle
wait 1
label "UI Root/BasicPanel/Goods/Gold"
)";
  const e2etest::ScriptRun run = Run(script);
  ASSERT_EQ(run.code, App::kExitOk) << run.trace;
  EXPECT_FALSE(run.Has("error ")) << run.trace;
  EXPECT_TRUE(run.Has("label UI Root/MapSelectPanel/Unlock/UnlockBtn/Gold \"3000\"")) << run.trace;
  EXPECT_TRUE(run.Has("request explore/unlockMap\nreply explore/unlockMap ok")) << run.trace;
  EXPECT_TRUE(run.Has("label UI Root/BasicPanel/Goods/Gold \"500\"")) << run.trace;
  const auto state = State(user);
  ASSERT_TRUE(state.has_value());
  EXPECT_EQ(state->gold, 500);
  EXPECT_TRUE(std::any_of(state->maps.begin(), state->maps.end(), [](const auto& m) { return m.mapId == 3; }));
  // After a new start of the game (a second later: the same login again is no double send)
  // the map is open still.
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  ClientView view;
  ASSERT_EQ(Play(kLogin, view).code, App::kExitOk);
  EXPECT_TRUE(view.isMap3Open);
  EXPECT_EQ(view.gold, 500);
}

TEST_F(ShelterAnswersTest, ATapOnAWorkerWithTheRandomEventMarkPaysItsRoomsGold) {
  // Alex works in the production room from now on, with the luck of the highest mark rate.
  const std::int64_t user = GuestWithAlexAtWork(15, std::time(nullptr));
  ASSERT_NE(user, 0);
  const std::int64_t alex = user * 10 + 1;
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  // With this seed the lobby's roll at its start marks Alex; the drag brings the production
  // room into view and the tap lands on Alex.
  const std::string script = std::string("seed 6\n") + kLogin + R"(drag 540 300 540 1800 10
wait 1
press 0 252 1000
release 0
wait 2
label "UI Root/BasicPanel/Goods/Gold"
)";
  int eventGold = -1;
  const e2etest::ScriptRun run = Run(script, [&eventGold] { eventGold = CharacterManager::GetInst().m_iRandomEventGold; });
  ASSERT_EQ(run.code, App::kExitOk) << run.trace;
  EXPECT_FALSE(run.Has("error ")) << run.trace;
  EXPECT_TRUE(run.Has("select-citizen " + std::to_string(alex))) << run.trace;
  EXPECT_TRUE(run.Has("request lobby/rewardRandomEvent\nreply lobby/rewardRandomEvent ok")) << run.trace;
  // The level-1 production room's 50 gold.
  EXPECT_EQ(eventGold, 50);
  EXPECT_TRUE(run.Has("label UI Root/BasicPanel/Goods/Gold \"1050\"")) << run.trace;
  const auto state = State(user);
  ASSERT_TRUE(state.has_value());
  EXPECT_EQ(state->gold, 1050);
}

TEST_F(ShelterAnswersTest, ATapOnAWorkerWhoseExperienceReachedItsNextLevelRaisesItOnBothSides) {
  // Alex, a new guest's citizen without experience, has worked in the production room for
  // three hours: far past level 1's 100 points. No luck, so no random event mark takes the tap.
  const std::int64_t user = GuestWithAlexAtWork(0, std::time(nullptr) - 3 * 3600);
  ASSERT_NE(user, 0);
  const std::int64_t alex = user * 10 + 1;
  const std::string script = kLogin + std::string(R"(drag 540 300 540 1800 10
wait 1
press 0 252 1000
release 0
wait idle
wait 1
)");
  std::int32_t clientExp = -1;
  const e2etest::ScriptRun run = Run(script, [&] {
    for (const CharacterOwnPtr& c : *PlayerManager::GetInst().m_lCharacterList) {
      if (c && c->m_iId == alex) clientExp = c->GetExp();
    }
  });
  ASSERT_EQ(run.code, App::kExitOk) << run.trace;
  EXPECT_FALSE(run.Has("error ")) << run.trace;
  EXPECT_TRUE(run.Has("select-citizen " + std::to_string(alex))) << run.trace;
  EXPECT_TRUE(run.Has("request shelterFloor/procExpUp\nreply shelterFloor/procExpUp ok")) << run.trace;
  const auto state = State(user);
  ASSERT_TRUE(state.has_value());
  const standin::SandboxCitizenState* back = state->FindCitizen(alex);
  ASSERT_NE(back, nullptr);
  // Level 2 begins at 100 points; the work counts again from the reply's start time.
  EXPECT_EQ(back->exp, 100);
  EXPECT_GE(back->taskStartTs, std::time(nullptr) - 60);
  EXPECT_EQ(clientExp, 100);
}

TEST_F(ShelterAnswersTest, AGuideStepsRewardFromTheMissionsPanelIsPaidOnceAndTheNextStepFollows) {
  const std::string script = std::string(kRegister) + R"(tap "UI Root/BasicPanel/BelowMenus/MenuGrid/MissionBtn"
wait tappable "UI Root/MissionPanel/ShowGrid/GuideBtn"
tap "UI Root/MissionPanel/ShowGrid/GuideBtn"
wait tappable "UI Root/MissionPanel/GuideMission/Grid/Step1/RewardBtn"
label "UI Root/MissionPanel/GuideMission/Grid/Step1/RewardValue"
tap "UI Root/MissionPanel/GuideMission/Grid/Step1/RewardBtn"
wait idle
wait tappable "UI Root/RewardBackPanel/RewardResultBack(Clone)/TapArea" 10
tap "UI Root/RewardBackPanel/RewardResultBack(Clone)/TapArea"
wait 2
label "UI Root/RewardBackPanel/RewardResultBack(Clone)/RewardContent/Name"
tap "UI Root/RewardBackPanel/RewardResultBack(Clone)/TapArea"
wait 1
label "UI Root/BasicPanel/Goods/Gold"
)" + kRelogin;
  ClientView view;
  const e2etest::ScriptRun run = Play(script, view);
  ASSERT_EQ(run.code, App::kExitOk) << run.trace;
  EXPECT_FALSE(run.Has("error ")) << run.trace;
  EXPECT_TRUE(run.Has("label UI Root/MissionPanel/GuideMission/Grid/Step1/RewardValue \"300\"")) << run.trace;
  EXPECT_TRUE(run.Has("request lobby/rewardTutorial\nreply lobby/rewardTutorial ok")) << run.trace;
  EXPECT_TRUE(run.Has("label UI Root/BasicPanel/Goods/Gold \"1300\"")) << run.trace;
  const auto state = State(OnlyPlayer());
  ASSERT_TRUE(state.has_value());
  EXPECT_EQ(state->gold, 1300);
  EXPECT_EQ(state->guideStep, 2);
  EXPECT_EQ(view.guideStep, 2);
  EXPECT_EQ(view.gold, 1300);
}

}  // namespace
