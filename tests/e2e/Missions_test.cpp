// Missions and the floor unlock from end to end: the real client against the stand-in's
// sandbox. A mission at its target is completed from the missions panel and another one is
// changed for free; the next floor is opened from the floor unlock panel for its gold. The
// lobby and the sandbox agree afterwards.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/SandboxRoadFixture.h"
#include "lobby/LobbyScene_Controller.h"
#include "lobby/LobbyScene_Room.h"
#include "model/MissionManager.h"
#include "model/RoomManager.h"
#include "net/PlayerManager.h"

namespace {

using e2etest::kContent;
using testsupport::ReadFile;

class MissionsRoadTest : public e2etest::SandboxRoadFixture {};

TEST_F(MissionsRoadTest, AMissionAtItsTargetIsCompletedAndAnotherChangedForFree) {
  // missions.txt plays from a fresh device: the cure it starts with reaches mission 723.
  std::vector<int> active;
  const e2etest::ScriptRun run = Run(ReadFile(kContent / "scripts" / "missions.txt"), [&active] {
    for (const auto& mission : PlayerManager::GetInst().m_pMissionList) active.push_back(mission->m_iId);
  });
  ASSERT_EQ(run.code, App::kExitOk) << run.trace;
  const std::int64_t user = OnlyPlayer();
  ASSERT_NE(user, 0);
  EXPECT_FALSE(run.Has("error ")) << run.trace;
  EXPECT_TRUE(run.Has("panel-open MissionPanel")) << run.trace;
  EXPECT_TRUE(run.Has("label UI Root/MissionPanel/MissionGrid/Mission723/Reward/Label \"300\"")) << run.trace;
  EXPECT_TRUE(run.Has("request mission/updates")) << run.trace;
  // 1000 gold of a new shelter, 50 of its first production and the mission's 300.
  EXPECT_TRUE(run.Has("label UI Root/BasicPanel/Goods/Gold \"1350\"")) << run.trace;
  EXPECT_TRUE(run.Has("request mission/change")) << run.trace;

  // The sandbox holds the same missions as the lobby, the completed and changed ones gone.
  const auto shelter = State(user);
  ASSERT_TRUE(shelter.has_value());
  std::vector<int> kept;
  for (const standin::SandboxMissionState& mission : shelter->missions) kept.push_back(mission.id);
  EXPECT_EQ(kept, active);
  ASSERT_EQ(kept.size(), 5u);
  EXPECT_EQ(kept[0], 10000);
  EXPECT_NE(kept[1], 721);
  EXPECT_EQ(kept[2], 722);
  EXPECT_NE(kept[3], 723);
  EXPECT_EQ(kept[4], 724);
  EXPECT_EQ(shelter->gold, 1350);
  EXPECT_EQ(shelter->missionClearCnt, 1);
  EXPECT_GT(shelter->lastRefreshMissionTs, 0);
}

TEST_F(MissionsRoadTest, TheNextFloorOpensForItsGoldInTheLobbyAndInTheSandbox) {
  std::vector<int> floors;
  bool isFiveOpen = false;
  const e2etest::ScriptRun run = Run(ReadFile(kContent / "scripts" / "unlock.txt"), [&] {
    LobbyScene_Controller* lobby = LobbyScene_Controller::Find();
    if (lobby == nullptr) return;
    for (engine::GameObject* child : lobby->m_pRooms->GetChildren()) {
      if (auto* room = child->GetComponent<LobbyScene_Room>()) floors.push_back(room->m_pFloorData->m_iNowFloor);
    }
    const auto five = RoomManager::GetInst().GetRoomFloorDataByFloor(5);
    isFiveOpen = five && !five->m_isLock;
  });
  ASSERT_EQ(run.code, App::kExitOk) << run.trace;
  const std::int64_t user = OnlyPlayer();
  ASSERT_NE(user, 0);
  EXPECT_FALSE(run.Has("error ")) << run.trace;
  EXPECT_TRUE(run.Has("select-room 5\npanel-open UnLockRoomPanel\n")) << run.trace;
  EXPECT_TRUE(run.Has("label UI Root/UnLockRoomPanel/RoomInfo/OpenBtn/Gold \"1000\"")) << run.trace;
  EXPECT_TRUE(run.Has("request shelterFloor/unlock")) << run.trace;
  EXPECT_TRUE(run.Has("label UI Root/BasicPanel/Goods/Gold \"0\"")) << run.trace;
  EXPECT_TRUE(isFiveOpen);
  EXPECT_EQ(floors, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  const auto shelter = State(user);
  ASSERT_TRUE(shelter.has_value());
  EXPECT_EQ(FloorIds(user), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(shelter->gold, 0);
}

}  // namespace
