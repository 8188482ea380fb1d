// The elevator with exact frame times (1/64 s frames): a step happens at the first frame
// whose accumulated time passes 0.5 s, i.e. every 33 frames.

#include "lobby/LobbyFixture.h"

namespace lobbytest {
namespace {

constexpr int kStep = 33;  // 33/64 s is the first frame past 0.5 s

class ElevatorTest : public LobbyFixture {
 protected:
  LobbyScene_Controller& Lobby() {
    LobbyScene_Controller& lobby = StartLobby();
    lobby.SetNowElevatorFloor(2);
    lobby.m_fElevatorTimer = 0.0f;
    return lobby;
  }

  /// A unit waiting at the door of its floor for a destination, as after its walk there.
  static Unit& Caller(LobbyScene_Controller& lobby, int srl, int floor, Unit::NextPos destination) {
    Unit& unit = UnitOn(lobby, srl, floor, 3.3f);
    unit.m_pNextPos = destination;
    unit.SetMoveSpeed();
    unit.ElevatorWait(false);
    return unit;
  }
};

TEST_F(ElevatorTest, TripFromFloorTwoToFiveStepsEveryHalfSecondAndArrivesOneStepLater) {
  LobbyScene_Controller& lobby = Lobby();
  Unit& caller = Caller(lobby, 7, 5, Target(Dest::FreeMove, 5, 0.0f, -0.9f));
  EXPECT_TRUE(lobby.m_isElevatorMoving);
  EXPECT_EQ(lobby.m_iNextElevatorFloor, 5);
  Tick(kStep - 1);
  EXPECT_EQ(lobby.m_iNowElevatorFloor, 2);
  Tick();
  EXPECT_EQ(lobby.m_iNowElevatorFloor, 3);
  EXPECT_EQ(lobby.GetRoomByFloor(3)->m_pElevatorDoorAnim->m_strSkin, "green");
  EXPECT_EQ(lobby.GetRoomByFloor(2)->m_pElevatorDoorAnim->m_strSkin, "red");
  Tick(kStep);
  EXPECT_EQ(lobby.m_iNowElevatorFloor, 4);
  Tick(kStep);
  EXPECT_EQ(lobby.m_iNowElevatorFloor, 5);
  Tick(kStep - 1);
  EXPECT_EQ(lobby.GetElevatorInCitizen(), nullptr) << "the arrival comes one step after the floor";
  Tick();
  EXPECT_FALSE(lobby.m_isElevatorMoving);
  EXPECT_EQ(lobby.GetElevatorInCitizen(), &caller);
  EXPECT_TRUE(lobby.m_isElevatorOpenDoor);
  EXPECT_EQ(lobby.GetRoomByFloor(5)->m_pElevatorDoorAnim->GetAnimation(0), "open");
  EXPECT_EQ(caller.GetUnitState(), MoveState::ElevatorMove);
}

TEST_F(ElevatorTest, ACallFromTheCabinFloorIsServedAtOnce) {
  LobbyScene_Controller& lobby = Lobby();
  Unit& caller = Caller(lobby, 7, 2, Target(Dest::FreeMove, 4, 0.0f, -0.9f));
  EXPECT_FALSE(lobby.m_isElevatorMoving);
  EXPECT_EQ(lobby.GetElevatorInCitizen(), &caller);
}

TEST_F(ElevatorTest, ASlotBoundCallerRetargetsACabinFetchingAWanderer) {
  LobbyScene_Controller& lobby = Lobby();
  Unit& wanderer = Caller(lobby, 7, 5, Target(Dest::FreeMove, 3, 0.0f, -0.9f));
  Tick(kStep);
  ASSERT_EQ(lobby.m_iNowElevatorFloor, 3);
  Unit& worker = Caller(lobby, 8, 4, Target(Dest::NormalSlotEntry, 2, -1.0f, -0.5f));
  EXPECT_EQ(lobby.m_iNextElevatorFloor, 4);
  ASSERT_EQ(lobby.m_lElevatorWaitCitizenList.size(), 2u);
  EXPECT_EQ(lobby.m_lElevatorWaitCitizenList.front(), &worker);
  Tick(kStep);
  EXPECT_EQ(lobby.m_iNowElevatorFloor, 4);
  Tick(kStep);
  EXPECT_EQ(lobby.GetElevatorInCitizen(), &worker);
  EXPECT_EQ(lobby.m_lElevatorWaitCitizenList.front(), &wanderer);
}

TEST_F(ElevatorTest, EqualKindsAreServedInCallOrder) {
  LobbyScene_Controller& lobby = Lobby();
  Unit& first = Caller(lobby, 7, 5, Target(Dest::ExploreReturn, 1, 0.0f, -0.9f));
  Unit& second = Caller(lobby, 8, 4, Target(Dest::ExploreReturn, 1, 0.0f, -0.9f));
  EXPECT_EQ(lobby.m_iNextElevatorFloor, 5);
  ASSERT_EQ(lobby.m_lElevatorWaitCitizenList.size(), 2u);
  EXPECT_EQ(lobby.m_lElevatorWaitCitizenList[0], &first);
  EXPECT_EQ(lobby.m_lElevatorWaitCitizenList[1], &second);
}

TEST_F(ElevatorTest, ARiderKeepsItsBoardingDestinationAndTheNewOneIsHeld) {
  LobbyScene_Controller& lobby = Lobby();
  Unit& rider = Caller(lobby, 7, 2, Target(Dest::FreeMove, 4, 0.0f, -0.9f));
  ASSERT_EQ(lobby.GetElevatorInCitizen(), &rider);
  // Boarding: the door's opening time, then the step into the cabin.
  for (int i = 0; i < 200 && rider.GetUnitState() != MoveState::ElevatorEntry; ++i) Tick();
  ASSERT_EQ(rider.GetUnitState(), MoveState::ElevatorEntry);
  rider.SetNextPos(Target(Dest::FreeMove, 5, 1.0f, -0.9f));
  ASSERT_TRUE(rider.GetRemainPos().has_value());
  EXPECT_EQ(rider.GetNextPos().m_iFloor, 4);
  for (int i = 0; i < 400 && lobby.GetElevatorInCitizen() == &rider; ++i) Tick();
  EXPECT_EQ(rider.m_iNowFloor, 4) << "delivered to the floor it had when boarding";
  // After stepping out the held destination is taken: it calls the cabin again for floor 5.
  for (int i = 0; i < 400 && rider.GetNextPos().m_iFloor != 5; ++i) Tick();
  EXPECT_EQ(rider.GetNextPos().m_iFloor, 5);
  EXPECT_FALSE(rider.GetRemainPos().has_value());
}

TEST_F(ElevatorTest, ARiderRemovedWhileTheDoorIsOpenDoesNotStallTheCabin) {
  LobbyScene_Controller& lobby = Lobby();
  Unit& rider = Caller(lobby, 7, 2, Target(Dest::FreeMove, 4, 0.0f, -0.9f));
  Unit& next = Caller(lobby, 8, 5, Target(Dest::FreeMove, 3, 0.0f, -0.9f));
  ASSERT_EQ(lobby.GetElevatorInCitizen(), &rider);
  ASSERT_TRUE(lobby.m_isElevatorOpenDoor);
  // The rider leaves (a banish, an automatic expedition) before its boarding step ends.
  engine::Destroy(rider.GetGameObject());
  Tick();
  EXPECT_EQ(lobby.GetElevatorInCitizen(), nullptr);
  // The close routine runs in its place: the door closes, the flag clears, the cabin goes on.
  for (int i = 0; i < 64 && lobby.m_isElevatorOpenDoor; ++i) Tick();
  EXPECT_FALSE(lobby.m_isElevatorOpenDoor);
  EXPECT_TRUE(lobby.m_isElevatorMoving);
  EXPECT_EQ(lobby.m_iNextElevatorFloor, 5);
  for (int i = 0; i < 4 * kStep && lobby.GetElevatorInCitizen() != &next; ++i) Tick();
  EXPECT_EQ(lobby.GetElevatorInCitizen(), &next);
}

TEST_F(ElevatorTest, ACallerRemovedFromTheQueueLeavesAnIdleCabinIdle) {
  LobbyScene_Controller& lobby = Lobby();
  Unit& caller = Caller(lobby, 7, 5, Target(Dest::FreeMove, 3, 0.0f, -0.9f));
  Tick(kStep);
  lobby.RemoveElevatorCitizen(caller);
  EXPECT_TRUE(lobby.m_lElevatorWaitCitizenList.empty());
  // The cabin keeps its target and fetches nobody on arrival.
  Tick(4 * kStep);
  EXPECT_FALSE(lobby.m_isElevatorMoving);
  EXPECT_EQ(lobby.GetElevatorInCitizen(), nullptr);
  EXPECT_FALSE(lobby.m_isElevatorOpenDoor);
}

}  // namespace
}  // namespace lobbytest
