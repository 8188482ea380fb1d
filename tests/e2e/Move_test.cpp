// A citizen moved from a room slot to another floor's slot through the UI, from end to end:
// the real client against the stand-in's sandbox. The citizen leaves the living quarters
// from its slot row, the gate's empty slot row opens the citizen list, the citizen is
// picked there, rides the elevator and takes the gate slot; the sandbox agrees.

#include <gtest/gtest.h>

#include <string>

#include "e2e/SandboxRoadFixture.h"
#include "lobby/LobbyScene_CharacterUnit.h"
#include "lobby/LobbyScene_Controller.h"
#include "model/RoomManager.h"

namespace {

using e2etest::kContent;
using e2etest::SandboxRoadFixture;
using testsupport::ReadFile;

class MoveRoadTest : public SandboxRoadFixture {};

TEST_F(MoveRoadTest, ACitizenLeavesTheLivingQuartersAndTakesTheGateSlotByElevator) {
  // The script registers its own guest: its serial is known once the run is over.
  std::int64_t user = 0;
  std::int64_t srl = 0;

  int unitFloor = 0;
  int slotFloor = 0;
  const e2etest::ScriptRun run = Run(ReadFile(kContent / "scripts" / "move.txt"), [&] {
    user = OnlyPlayer();
    srl = user * 10 + 1;
    LobbyScene_Controller* lobby = LobbyScene_Controller::Find();
    if (lobby == nullptr) return;
    for (LobbyScene_CharacterUnit* unit : lobby->m_lCharacterUnitList) {
      if (unit->m_pCharacterOwn && unit->m_pCharacterOwn->m_iId == srl) unitFloor = unit->m_iNowFloor;
    }
    for (const auto& floor : *RoomManager::GetInst().m_lRoomFloorData) {
      for (const auto& [slot, worker] : floor->m_dWorkSlotList) {
        if (worker && worker->m_iId == srl) slotFloor = floor->m_iNowFloor * 10 + slot;
      }
    }
  });
  ASSERT_EQ(run.code, App::kExitOk) << run.trace;
  ASSERT_NE(user, 0);
  const std::string citizen = std::to_string(srl);
  EXPECT_FALSE(run.Has("error ")) << run.trace;
  // The living quarters' panel, the citizen out of its slot, the gate's panel and the list.
  EXPECT_TRUE(run.Has("select-room 2\npanel-open RoomPanel\n")) << run.trace;
  EXPECT_TRUE(run.Has("request shelterFloor/exit")) << run.trace;
  EXPECT_TRUE(run.Has("select-room 1\npanel-open RoomPanel\n")) << run.trace;
  EXPECT_TRUE(run.Has("panel-open CitizenListPanel")) << run.trace;
  EXPECT_TRUE(run.Has("Alex Kim")) << run.trace;
  EXPECT_TRUE(run.Has("request shelterFloor/entry")) << run.trace;
  // It rode the elevator and arrived in the gate slot.
  const std::size_t entry = run.trace.find("request shelterFloor/entry");
  EXPECT_NE(run.trace.find("citizen-arrive " + citizen + " floor 1", entry), std::string::npos) << run.trace;
  EXPECT_EQ(unitFloor, 1);
  EXPECT_EQ(slotFloor, 11) << "the lobby holds it in floor 1's slot 1";
  // The sandbox agrees.
  const auto shelter = State(user);
  ASSERT_TRUE(shelter.has_value());
  const standin::SandboxCitizenState* worker = shelter->FindCitizen(srl);
  ASSERT_NE(worker, nullptr);
  EXPECT_EQ(worker->floorId, 1);
  EXPECT_EQ(worker->slot, 1);
}

}  // namespace
