// Reply handlers of the floor actions: unlock with item costs, upgrade with gate HP and
// mission counts, slot entry by room kind, slot exit with its settlements and sound.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "RoomFixture.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "frame/SoundManager.h"
#include "game/ApiRoutes.h"
#include "json/PlainValue.h"
#include "platform/Settings.h"

namespace {

using roomtest::RoomFixture;
using TolvyJson::PlainMap;

// Floor i holds room 10 * i, so the floor id also tells the room kind: 1 Live, 2 Create, 3 Cure, 4
// Gate, 5 Product and 6 Train. Tests choose a kind by choosing the floor. The own list is also the
// displayed one, so both sorts of lookup see the same floors.
class RoomRepliesTest : public RoomFixture {
 protected:
  void SetUp() override {
    RoomFixture::SetUp();
    AddRoom(10, roomtest::kLive);
    AddRoom(20, roomtest::kCreate);
    AddRoom(30, roomtest::kCure);
    AddRoom(40, roomtest::kGate);
    AddRoom(50, roomtest::kProduct);
    AddRoom(60, roomtest::kTrain);
    for (int room = 10; room <= 60; room += 10) {
      // A room's gate HP equals its id at level 1 and ten times its id at level 2, so a sum shows
      // which floor was upgraded.
      AddLevel(room, 1, 0, room);
      AddLevel(room, 2, 0, room * 10);
    }
    // The defaults leave these floors unlocked and at level 1.
    for (int i = 1; i <= 6; ++i) AddFloor(i, i, 10 * i);
    ShowOwnFloors();
  }

  // Builds the server's entry reply: srl names the citizen, and data says where it sits and since
  // when. The start time is a long long so that a test can pass a value above the 32-bit range.
  static std::string EntryReply(int srl, int floorId, int slot, long long ts) {
    return R"({"onEntryCharacter":{"srl":)" + std::to_string(srl) + R"(,"data":{"shelterFloorId":)" +
           std::to_string(floorId) + R"(,"shelterRoomSlot":)" + std::to_string(slot) +
           R"(,"shelterRoomTaskStartTs":)" + std::to_string(ts) + "}}}";
  }
};

// No citizen of job 7 exists, so condition 3 does not hold, yet the reply opens the floor. The
// handler follows the server's decision and does not test the conditions again.
TEST_F(RoomRepliesTest, UnlockSpendsItemConditionsOnly) {
  const auto floor = AddFloor(7, 7, 20, true, 1, {1, 2, 3});
  AddCondition(1, 2, 55, 3);
  AddCondition(2, 2, 66, 3);
  AddCondition(3, 1, 7, 2);  // citizens of a job cost nothing
  AddItem(55, 3);
  AddItem(66, 5);
  AddItem(77, 1);
  Rooms().ParseUnlockFloorData(*Json(R"({"unlockId":"7"})"));
  EXPECT_FALSE(floor->m_isLock);
  const auto& inventory = InventoryManager::GetInst().m_lItemInventory;
  // Item 55 went from 3 to 0 and its row is gone, item 66 keeps 5 - 3 = 2, and item 77 is
  // untouched. The size check is fatal because the lines below index the list.
  ASSERT_EQ(inventory.size(), 2u);
  EXPECT_EQ(inventory[0].m_iId, 66);
  EXPECT_EQ(inventory[0].m_iCount, 2);
  EXPECT_EQ(inventory[1].m_iId, 77);
}

TEST_F(RoomRepliesTest, UpgradeSetsTheLevelGateHpAndCountsMissions) {
  auto specific = std::make_shared<MissionManager::MissionData>();
  specific->m_iId = 1;
  specific->m_eMissionType = MissionManager::MissionType::SpecificStructure;
  // The reference is a room id and not a floor id. Floor 2 holds room 20, so its upgrade counts
  // for this mission as well as for the total one.
  specific->m_iMissionRefId = 20;
  specific->m_iMissionRef = 5;
  auto total = std::make_shared<MissionManager::MissionData>();
  total->m_iId = 2;
  total->m_eMissionType = MissionManager::MissionType::TotalStructure;
  total->m_iMissionRef = 5;
  Player().m_pMissionList = {specific, total};

  // The reply carries just the new level. Which floor it belongs to comes from the id in the
  // request.
  Rooms().ParseUpgradeFloorData(*Json(R"({"level":2})"), PlainMap{{"id", 2}});
  EXPECT_EQ(Rooms().GetRoomFloorData(2)->m_iLevel, 2);
  // Gate HP is summed again over all six floors. Floor 2 now gives 200 instead of 20, which makes
  // 390, and both the player and the lobby must hold the new value.
  const int expected = 10 + 200 + 30 + 40 + 50 + 60;
  EXPECT_EQ(Player().m_iGateHP, expected);
  EXPECT_EQ(SceneTransManager::GetInst().GetGateHp(), expected);
  EXPECT_EQ(specific->m_iProgress, 1);
  EXPECT_EQ(total->m_iProgress, 1);
}

TEST_F(RoomRepliesTest, UpgradeWithoutTheRequestIdThrowsAndChangesNothing) {
  // Without the request id nothing says which floor was upgraded, so the handler throws before it
  // writes a level.
  EXPECT_THROW(Rooms().ParseUpgradeFloorData(*Json(R"({"level":2})"), PlainMap{}), TolvyJson::JsonError);
  EXPECT_EQ(Rooms().GetRoomFloorData(1)->m_iLevel, 1);
}

TEST_F(RoomRepliesTest, EntrySeatsByRoomKind) {
  // Live, Create and Gate rooms seat the citizen and start its task. A Product room seats it and
  // keeps the start time without setting the flag, and a Train room takes nobody through this
  // reply. The Cure room has its own test, since its citizen comes from the waiting list.
  const struct {
    int floorId;
    bool seated;
    bool slotStart;
  } cases[] = {{1, true, true}, {2, true, true}, {4, true, true}, {5, true, false}, {6, false, false}};
  for (const auto& c : cases) {
    Player().m_lCharacterList->clear();
    const auto citizen = AddInside(100 + c.floorId);
    Rooms().ParseFloorSlotEntry(*Json(EntryReply(citizen->m_iId, c.floorId, 3, 5000000000LL)));
    const auto& slots = Rooms().GetRoomFloorData(c.floorId)->m_dWorkSlotList;
    // The count test comes first because at() throws when the slot is missing.
    EXPECT_EQ(slots.count(3) == 1 && slots.at(3) == citizen, c.seated) << "floor " << c.floorId;
    EXPECT_EQ(citizen->m_isSlotStart, c.slotStart) << "floor " << c.floorId;
    EXPECT_EQ(citizen->m_iSlotStartTime, c.seated ? 5000000000LL : 0) << "floor " << c.floorId;
  }
}

TEST_F(RoomRepliesTest, EntryIntoACureRoomMovesTheMutantInside) {
  AddInside(1);
  auto mutant = MakeCharacter(9, 1);
  auto other = MakeCharacter(8, 1);
  // The other mutant stands first in the queue, so the test fails if the handler takes the front
  // entry instead of searching by serial.
  Player().m_lWaitCharacterList->push_back(other);
  Player().m_lWaitCharacterList->push_back(mutant);
  Rooms().ParseFloorSlotEntry(*Json(EntryReply(9, 3, 1, 77)));
  EXPECT_EQ(Rooms().GetRoomFloorData(3)->m_dWorkSlotList.at(1), mutant);
  EXPECT_TRUE(mutant->m_isSlotStart);
  EXPECT_EQ(mutant->m_iSlotStartTime, 77);
  ASSERT_EQ(Player().m_lCharacterList->size(), 2u);
  EXPECT_EQ(Player().m_lCharacterList->back(), mutant);
  ASSERT_EQ(Player().m_lWaitCharacterList->size(), 1u);
  EXPECT_EQ(Player().m_lWaitCharacterList->front(), other);
}

// A reply without an entry, with an unknown serial or with an unknown floor is ignored without an
// exception. An entry that lacks a required member is treated as an error instead.
TEST_F(RoomRepliesTest, EntryWithoutCharacterOrForAnUnknownOneChangesNothing) {
  const auto citizen = AddInside(1);
  Rooms().ParseFloorSlotEntry(*Json("{}"));
  Rooms().ParseFloorSlotEntry(*Json(EntryReply(2, 1, 1, 5)));   // not inside
  Rooms().ParseFloorSlotEntry(*Json(EntryReply(1, 99, 1, 5)));  // not an own floor
  for (const auto& floor : *Rooms().m_lRoomFloorData) EXPECT_TRUE(floor->m_dWorkSlotList.empty());
  // Citizen 1 does exist in the reply for floor 99, so this also shows that the flag is not set
  // before the floor has been found.
  EXPECT_FALSE(citizen->m_isSlotStart);
  // A reply missing a required member is an error and seats nobody.
  EXPECT_THROW(Rooms().ParseFloorSlotEntry(*Json(R"({"onEntryCharacter":{"srl":1,"data":{"shelterFloorId":1}}})")),
               TolvyJson::JsonError);
  EXPECT_TRUE(Rooms().GetRoomFloorData(1)->m_dWorkSlotList.empty());
}

// The server's reply wins over the local seating: the second entry is not refused, and the slot
// changes hands.
TEST_F(RoomRepliesTest, EntryIntoAnOccupiedSlotSeatsTheServersCitizen) {
  AddInside(1);
  const auto after = AddInside(2);
  Rooms().ParseFloorSlotEntry(*Json(EntryReply(1, 2, 1, 10)));
  Rooms().ParseFloorSlotEntry(*Json(EntryReply(2, 2, 1, 20)));
  const auto& slots = Rooms().GetRoomFloorData(2)->m_dWorkSlotList;
  ASSERT_EQ(slots.size(), 1u);
  EXPECT_EQ(slots.at(1), after);
}

TEST_F(RoomRepliesTest, EntryMovesTheCitizenOutOfItsOldSlotAndUnflagsTheOneDisplaced) {
  const auto moving = AddInside(1);
  const auto displaced = AddInside(2);
  Rooms().ParseFloorSlotEntry(*Json(EntryReply(1, 2, 1, 10)));
  Rooms().ParseFloorSlotEntry(*Json(EntryReply(2, 4, 2, 10)));
  // The flag must be set at this point, otherwise finding it cleared at the end would prove
  // nothing.
  ASSERT_TRUE(displaced->m_isSlotStart);
  // Citizen 1 moves from floor 2 into the slot of citizen 2 on floor 4.
  Rooms().ParseFloorSlotEntry(*Json(EntryReply(1, 4, 2, 30)));
  EXPECT_TRUE(Rooms().GetRoomFloorData(2)->m_dWorkSlotList.empty());
  EXPECT_EQ(Rooms().GetRoomFloorData(4)->m_dWorkSlotList.at(2), moving);
  EXPECT_TRUE(moving->m_isSlotStart);
  EXPECT_FALSE(displaced->m_isSlotStart);
  // No ghost: each citizen is counted in at most one slot, and only where it sits.
  int seats = 0;
  for (const auto& floor : *Rooms().m_lRoomFloorData) seats += static_cast<int>(floor->m_dWorkSlotList.size());
  EXPECT_EQ(seats, 1);
  // Citizen 2 lost its seat and was given no other, so the lookup must find it on no floor.
  EXPECT_EQ(Rooms().GetIsCharacterFloorData(2), nullptr);
}

// The first row is valid and the second lacks its level. The handler has to read the whole list
// before it applies a row, or floor 1 would already be unlocked and at level 2 when the exception
// is thrown.
TEST_F(RoomRepliesTest, RoomsDataWithABadElementChangesNoFloor) {
  const auto floor = Rooms().GetRoomFloorData(1);
  floor->m_isLock = true;
  const auto rows = TolvyJson::RequireArray(
      TolvyJson::JsonTextParser::Parse(R"([{"shelterFloorId":1,"level":2},{"shelterFloorId":2}])"), "rows");
  EXPECT_THROW(Rooms().ParseRoomsData(*rows, *Rooms().m_lRoomFloorData), TolvyJson::JsonError);
  EXPECT_TRUE(floor->m_isLock);
  EXPECT_EQ(floor->m_iLevel, 1);
}

// The route table picks the handler by the request path and passes the request data along, which
// the upgrade needs for its floor id.
TEST_F(RoomRepliesTest, RouteTableHandsFloorRepliesToTheHandlers) {
  ApiRoutes routes;
  const auto citizen = AddInside(4);
  WebServer::RequestData entry("shelterFloor/entry", PlainMap{{"id", 2}, {"slot", 1}, {"characterSrl", 4}},
                               true, WebServer::RequestData::Type::Play);
  routes.Parse(entry, Json(EntryReply(4, 2, 1, 30)));
  EXPECT_EQ(Rooms().GetRoomFloorData(2)->m_dWorkSlotList.at(1), citizen);

  WebServer::RequestData upgrade("shelterFloor/upgrade", PlainMap{{"id", 3}}, true,
                                 WebServer::RequestData::Type::Play);
  routes.Parse(upgrade, Json(R"({"level":2})"));
  EXPECT_EQ(Rooms().GetRoomFloorData(3)->m_iLevel, 2);
  // An upgrade without a reply object is an error and not an empty success.
  EXPECT_THROW(routes.Parse(upgrade, nullptr), TolvyJson::JsonError);

  WebServer::RequestData unlock("shelterFloor/unlock", PlainMap{{"id", 7}}, true, WebServer::RequestData::Type::Play);
  const auto locked = AddFloor(7, 7, 20, true);
  routes.Parse(unlock, Json(R"({"unlockId":7})"));
  EXPECT_FALSE(locked->m_isLock);
}

// The route compares the reply's unlockId with the id that was requested. Another floor, as a
// number or as a string, or no id at all throws before a lock is touched.
TEST_F(RoomRepliesTest, AnUnlockReplyNamingAnotherFloorIsAnErrorAndOpensNone) {
  ApiRoutes routes;
  const auto asked = AddFloor(7, 7, 20, true);
  const auto other = AddFloor(8, 8, 20, true);
  WebServer::RequestData unlock("shelterFloor/unlock", PlainMap{{"id", 7}}, true, WebServer::RequestData::Type::Play);
  for (const char* reply : {R"({"unlockId":8})", R"({"unlockId":"8"})", R"({})"}) {
    SCOPED_TRACE(reply);
    EXPECT_THROW(routes.Parse(unlock, Json(reply)), TolvyJson::JsonError);
    EXPECT_TRUE(asked->m_isLock);
    EXPECT_TRUE(other->m_isLock);
  }
  // The failed replies left nothing behind, so the matching one still works, and the string "7"
  // equals the requested number 7.
  routes.Parse(unlock, Json(R"({"unlockId":"7"})"));
  EXPECT_FALSE(asked->m_isLock);
  EXPECT_TRUE(other->m_isLock);
}

// The citizen starts with settled values and pending gains side by side: 40 HP with 30 pending,
// and 100 experience with 20 pending. An exit reply brings the final value, which replaces the
// settled one and sets the matching pending gain to 0.
class RoomExitTest : public RoomRepliesTest {
 protected:
  void SetUp() override {
    RoomRepliesTest::SetUp();
    engine::Engine::Reset();
    platform::Settings::Reset();
    engine::audio::AudioClipLibrary::Reset();
    // The clips are loaded after the library reset. A failed load is fatal in SetUp, and gtest
    // then skips the test body.
    ASSERT_TRUE(SoundManager::LoadBuiltInClips());
    citizen = AddInside(5);
    citizen->m_isSlotStart = true;
    citizen->m_iHp = 40;
    citizen->m_iPlusHp = 30;
    citizen->SetExp(100);
    citizen->m_iPlusExp = 20;
  }
  void TearDown() override {
    // The sound manager is not part of ResetAll, so it has to be destroyed here.
    SoundManager::DestroyObject();
    engine::Engine::Reset();
    platform::Settings::Reset();
    engine::audio::AudioClipLibrary::Reset();
    RoomRepliesTest::TearDown();
  }
  // Writes slot 2 directly, without the entry handler, so the citizen keeps the flag and values
  // from SetUp.
  void Seat(int floorId) { Rooms().GetRoomFloorData(floorId)->m_dWorkSlotList[2] = citizen; }
  static std::vector<std::string> Shots() { return SoundManager::Instance().GetSource(4).PlayingShots(); }

  CharacterManager::CharacterOwnPtr citizen;
};

TEST_F(RoomExitTest, HpOnlySettlesHpAndKeepsExperience) {
  Seat(1);
  // The HP arrives as a string and is still read as 70. It already includes the pending 30, which
  // must drop to 0 or it would be counted twice. The reply has no exp, so both experience values
  // stay.
  Rooms().ParseFloorSlotExit(*Json(R"({"onCharacter":{"shelterRoomTaskStartTs":900,"hp":"70"}})"),
                             PlainMap{{"isDirect", false}, {"characterSrl", 5}});
  EXPECT_FALSE(citizen->m_isSlotStart);
  EXPECT_EQ(citizen->m_iSlotStartTime, 900);
  EXPECT_EQ(citizen->m_iHp, 70);
  EXPECT_EQ(citizen->m_iPlusHp, 0);
  EXPECT_EQ(citizen->GetExp(), 100);
  EXPECT_EQ(citizen->m_iPlusExp, 20);
  EXPECT_TRUE(Rooms().GetRoomFloorData(1)->m_dWorkSlotList.empty());
}

TEST_F(RoomExitTest, ExpSettlesExperience) {
  Seat(2);
  // The request has no isDirect here, so the handler must work without it.
  Rooms().ParseFloorSlotExit(*Json(R"({"onCharacter":{"shelterRoomTaskStartTs":1,"exp":150}})"),
                             PlainMap{{"characterSrl", 5}});
  EXPECT_EQ(citizen->GetExp(), 150);
  EXPECT_EQ(citizen->m_iPlusExp, 0);
  EXPECT_EQ(citizen->m_iPlusHp, 30);
  EXPECT_TRUE(Rooms().GetRoomFloorData(2)->m_dWorkSlotList.empty());
}

TEST_F(RoomExitTest, InstantCureSoundOnlyWhenLeavingALiveRoomThroughTheCure) {
  // The sound needs both conditions, a Live room and the accelerate key in the request. isDirect
  // is true in all three cases and so does not decide it.
  const struct {
    int floorId;
    bool accel;
    bool sound;
  } cases[] = {{1, true, true}, {1, false, false}, {2, true, false}};
  for (const auto& c : cases) {
    // A fresh sound manager keeps a shot from the previous case out of the count.
    SoundManager::DestroyObject();
    Seat(c.floorId);
    PlainMap request{{"isDirect", true}, {"characterSrl", 5}};
    // The value is null, so the presence of the key alone marks the instant cure.
    if (c.accel) request.Add("onAccelIfEffect", nullptr);
    Rooms().ParseFloorSlotExit(*Json(R"({"onCharacter":{"shelterRoomTaskStartTs":1}})"), request);
    const std::vector<std::string> shots = Shots();
    EXPECT_EQ(std::count(shots.begin(), shots.end(), "etc-sound0005") == 1, c.sound) << "floor " << c.floorId;
  }
}

// The handler must read and check everything it needs from the reply and the request before it
// changes a citizen, a slot or the inside list. The first case shows why: its leaving citizen is
// valid, and the bad serial comes after it.
TEST_F(RoomExitTest, AMalformedExitChangesNothing) {
  Seat(1);
  const auto other = AddInside(6);
  Rooms().GetRoomFloorData(2)->m_dWorkSlotList[1] = other;
  // A bad removal serial after a good leaving citizen; a leaving citizen without its start
  // time; a leaving citizen without the request's serial.
  const std::vector<std::pair<std::string, PlainMap>> cases{
      {R"({"onCharacter":{"shelterRoomTaskStartTs":900,"hp":70},"onRemoveCharacterSrl":"x"})", {{"characterSrl", 5}}},
      {R"({"onCharacter":{"hp":70},"onRemoveCharacterSrl":6})", {{"characterSrl", 5}}},
      {R"({"onCharacter":{"shelterRoomTaskStartTs":900},"onRemoveCharacterSrl":6})", {}},
  };
  // The cases share one setup, which works only because a rejected reply leaves the state as it
  // was.
  for (const auto& [reply, request] : cases) {
    SCOPED_TRACE(reply);
    EXPECT_THROW(Rooms().ParseFloorSlotExit(*Json(reply), request), TolvyJson::JsonError);
    EXPECT_EQ(Player().m_lCharacterList->size(), 2u);
    EXPECT_EQ(Rooms().GetRoomFloorData(1)->m_dWorkSlotList.at(2), citizen);
    EXPECT_EQ(Rooms().GetRoomFloorData(2)->m_dWorkSlotList.at(1), other);
    EXPECT_TRUE(citizen->m_isSlotStart);
    EXPECT_EQ(citizen->m_iHp, 40);
    EXPECT_EQ(citizen->m_iPlusHp, 30);
  }
}

TEST_F(RoomExitTest, RemoveSerialTakesOnlyThatCitizenOutOfShelterAndSlot) {
  Seat(1);
  const auto other = AddInside(6);
  Rooms().GetRoomFloorData(2)->m_dWorkSlotList[1] = other;
  // The reply has no onCharacter, so citizen 5 keeps its seat, flag and HP although the request
  // names it. Citizen 6 leaves both the inside list and its slot.
  Rooms().ParseFloorSlotExit(*Json(R"({"onRemoveCharacterSrl":6})"), PlainMap{{"characterSrl", 5}});
  ASSERT_EQ(Player().m_lCharacterList->size(), 1u);
  EXPECT_EQ(Player().m_lCharacterList->front(), citizen);
  EXPECT_TRUE(Rooms().GetRoomFloorData(2)->m_dWorkSlotList.empty());
  EXPECT_EQ(Rooms().GetRoomFloorData(1)->m_dWorkSlotList.at(2), citizen);
  EXPECT_TRUE(citizen->m_isSlotStart);
  EXPECT_EQ(citizen->m_iHp, 40);
}

}  // namespace
