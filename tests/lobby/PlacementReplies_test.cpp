// Placement replies through the route table: a late reply acts on the ids of its request,
// and the citizen walks to the elevator, rides it and enters the new slot.

#include <string>
#include <vector>

#include "game/ApiRoutes.h"
#include "lobby/LobbyFixture.h"
#include "lobby/LobbyHooks.h"

namespace lobbytest {
namespace {

class PlacementRepliesTest : public LobbyFixture {};

TEST_F(PlacementRepliesTest, ALateSlotEntryReplyMovesTheRequestsCitizenToTheRequestsSlot) {
  auto walker = MakeCitizen(7);
  auto other = MakeCitizen(8);
  PlayerManager::GetInst().m_lCharacterList->push_back(walker);
  PlayerManager::GetInst().m_lCharacterList->push_back(other);
  std::vector<std::string> trace;
  LobbyHooks::Get().trace = [&trace](const std::string& line) { trace.push_back(line); };
  LobbyScene_Controller& lobby = StartLobby();
  Unit* unit = lobby.GetCharacterUnit(7);
  ASSERT_NE(unit, nullptr);

  // The server took citizen 7 into slot 1 of floor id 13 (display floor 4).
  RoomManager::GetInst().GetRoomFloorDataByFloor(4)->m_dWorkSlotList[1] = walker;
  TolvyJson::PlainMap body;
  body.Add("id", 13);
  body.Add("slot", 1);
  body.Add("characterSrl", 7);
  body.Add("isSelectSlot", true);
  WebServer::RequestData request("shelterFloor/entry", body, true, WebServer::RequestData::Type::Play);
  // Meanwhile the player selected someone and something else.
  lobby.m_pSelectCharacter = other;
  lobby.m_pSelectRoom = lobby.GetRoomById(11);
  ApiRoutes routes;
  routes.Find("shelterFloor/entry")->complete(request);

  EXPECT_EQ(unit->GetNextPos().m_eMoveState, Dest::NormalSlotEntry);
  EXPECT_EQ(unit->GetNextPos().m_iFloor, 4);
  for (int i = 0; i < 64 * 120 && unit->GetUnitState() != MoveState::SlotEntry; ++i) Tick();
  EXPECT_EQ(unit->GetUnitState(), MoveState::SlotEntry);
  EXPECT_EQ(unit->m_iNowFloor, 4);
  EXPECT_EQ(&unit->GetGameObject().GetParent()->GetComponent<LobbyScene_Room>()->GetGameObject(),
            &lobby.GetRoomById(13)->GetGameObject());
  EXPECT_EQ(unit->GetLocalPos().x, -1.0f);
  EXPECT_EQ(unit->GetLocalPos().y, -0.5f);
  EXPECT_NE(std::find(trace.begin(), trace.end(), "citizen-arrive 7 floor 4"), trace.end());
  EXPECT_EQ(lobby.GetCharacterUnit(8)->GetNextPos().m_eMoveState, Dest::FreeMove) << "the selection did not move";
}

TEST_F(PlacementRepliesTest, ZeroLengthMovesAreSafe) {
  auto walker = MakeCitizen(7);
  PlayerManager::GetInst().m_lCharacterList->push_back(walker);
  LobbyScene_Controller& lobby = StartLobby();
  Unit* unit = lobby.GetCharacterUnit(7);
  ASSERT_NE(unit, nullptr);
  const engine::Vector3 here = unit->GetLocalPos();
  unit->m_fMoveXBaseSpeed = 0.0f;
  unit->SetNextPos(Target(Dest::FreeMove, unit->m_iNowFloor, here.x, here.y));
  Tick(4);
  EXPECT_FALSE(std::isnan(unit->GetLocalPos().x));
  EXPECT_FALSE(std::isnan(unit->GetLocalPos().y));
}

}  // namespace
}  // namespace lobbytest
