// Floor rules: the unlock test by position and conditions, the level tests, the counts
// and capacities, the displayed-list lookups, the server floor list and slot removal.

#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"
#include "json/JsonObject.h"
#include "model/RoomManager.h"
#include "RoomFixture.h"

namespace {

using roomtest::RoomFixture;

// Sets up three room kinds with three levels each but no floors, because the position, lock state
// and level of the floors are what the tests vary.
class RoomRulesTest : public RoomFixture {
 protected:
  void SetUp() override {
    RoomFixture::SetUp();
    AddRoom(10, roomtest::kLive);
    AddRoom(20, roomtest::kCreate);
    AddRoom(30, roomtest::kCure);
    for (int level = 1; level <= 3; ++level) {
      // The Live numbers grow with the level: level 2 has 200 HP, room for 8 citizens and an
      // upgrade price of 100. The Create and Cure rooms keep fixed HP of 10 and 1, so each kind
      // can be told apart in a sum.
      AddLevel(10, level, 0, 100 * level, {1, 2}, 4 * level, 50 * level);
      AddLevel(20, level, 10 * level, 10, {1}, 1, 70);
      AddLevel(30, level, 0, 1, {1, 2, 3}, 0, 0);
    }
  }
};

TEST_F(RoomRulesTest, UnlockPositionAllowsOnlyTheNextFloorAndLowerOnes) {
  AddFloor(1, 1, 10);
  AddFloor(2, 2, 20);
  AddFloor(3, 3, 10);
  AddFloor(4, 4, 20, true);
  AddFloor(5, 5, 20, true);
  ASSERT_EQ(Rooms().GetNowOpenFloorCount(), 3);
  // With three floors open, positions 1 and 2 pass because they lie below the open count, and 4
  // passes as the next one. Position 3, equal to the count, does not pass, and 5 would skip a
  // floor.
  const struct {
    int floor;
    bool expected;
  } cases[] = {{1, true}, {2, true}, {3, false}, {4, true}, {5, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(Rooms().IsFloorUnlock(*Rooms().GetRoomFloorDataByFloor(c.floor)), c.expected) << "floor " << c.floor;
  }
}

TEST_F(RoomRulesTest, UnlockConditionsMustAllHold) {
  AddFloor(1, 1, 10);
  // Floor 2 is the next one after the single open floor, so the position test passes throughout
  // and the conditions alone decide.
  const auto next = AddFloor(2, 2, 20, true);
  AddCondition(100, 1, 7, 2);  // two citizens of job 7
  AddCondition(200, 2, 55, 3);  // three of item 55
  AddCondition(300, 3, 0, 0);   // never holds

  next->m_aUnlockConditionId = {100, 200};
  AddInside(1, 2, 7);
  AddInside(2, 1, 7);  // a mutant of that job does not count
  AddItem(55, 3);
  EXPECT_FALSE(Rooms().IsFloorUnlock(*next));
  // The second ordinary citizen of job 7 completes condition 100, and the three items already
  // satisfy condition 200.
  AddInside(3, 2, 7);
  EXPECT_TRUE(Rooms().IsFloorUnlock(*next));

  InventoryManager::GetInst().m_lItemInventory.front().m_iCount = 2;
  EXPECT_FALSE(Rooms().IsFloorUnlock(*next));

  next->m_aUnlockConditionId = {300};
  EXPECT_FALSE(Rooms().IsFloorUnlock(*next));
  next->m_aUnlockConditionId = {999};  // unknown condition: never holds
  EXPECT_FALSE(Rooms().IsFloorUnlock(*next));
  // Without conditions the position alone is enough.
  next->m_aUnlockConditionId.clear();
  EXPECT_TRUE(Rooms().IsFloorUnlock(*next));
}

TEST_F(RoomRulesTest, LevelLimitsAndUpgradePrice) {
  const auto floor = AddFloor(1, 1, 10, false, 2);
  EXPECT_FALSE(Rooms().IsRoomMaxLevel(*floor));
  Player().SetGold(99);
  EXPECT_FALSE(Rooms().IsRoomUpgrade(*floor));  // level 2 costs 100
  // The price comes from the row of the current level, 50 * 2 = 100, and having exactly that much
  // gold is enough.
  Player().SetGold(100);
  EXPECT_TRUE(Rooms().IsRoomUpgrade(*floor));
  floor->m_iLevel = 3;
  EXPECT_TRUE(Rooms().IsRoomMaxLevel(*floor));
  EXPECT_FALSE(Rooms().IsRoomUpgrade(*floor));
  EXPECT_EQ(Rooms().GetRoomMaxLevel(10), 3);
}

TEST_F(RoomRulesTest, CountsAndCapacitiesReadUnlockedOwnFloors) {
  AddFloor(1, 1, 10, false, 2);
  AddFloor(2, 2, 20, false, 3);
  AddFloor(3, 3, 30, false, 1);
  AddFloor(4, 4, 30, true, 2);
  AddFloor(5, 5, 10, true, 3);  // locked floors count for upgrades only
  EXPECT_EQ(Rooms().GetFloorUnlockCount(0), Rooms().GetNowOpenFloorCount());
  EXPECT_EQ(Rooms().GetFloorUnlockCount(0), 3);
  EXPECT_EQ(Rooms().GetFloorUnlockCount(30), 1);
  // Each floor counts its level minus one, and 0 stands for all rooms. The locked floors 4 and 5
  // add 1 and 2, giving 6.
  EXPECT_EQ(Rooms().GetFloorUpgradeCount(0), 1 + 2 + 0 + 1 + 2);
  EXPECT_EQ(Rooms().GetFloorUpgradeCount(10), 1 + 2);
  // The Live floor at level 2 gives 8, the Create floor 1 and the Cure floor 0.
  EXPECT_EQ(Rooms().GetCitizenMaxCount(), 8 + 1 + 0);
  // This is the number of slots in the unlocked Cure floor; the locked one on floor 4 adds none.
  EXPECT_EQ(Rooms().GetMutationMaxCount(), 3);
  EXPECT_EQ(Rooms().CalcGateHp(*Rooms().m_lRoomFloorData), 200 + 10 + 1);
}

TEST_F(RoomRulesTest, RandomFloorNeverPicksFloorOneAndReadsTheDisplayedList) {
  AddFloor(1, 1, 10);
  AddFloor(2, 2, 20);
  AddFloor(3, 3, 10);
  AddFloor(4, 4, 10, true);
  ShowOwnFloors();
  // The fixed seed makes the draws repeatable, and 200 of them are plenty to hit both candidates.
  engine::Random::InitState(7);
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) seen.insert(Rooms().GetRandomFloor());
  EXPECT_EQ(seen, (std::set<int>{2, 3}));

  // During a raid the opponent's floors are shown.
  auto opponent = std::make_shared<RoomManager::RoomFloorDataList>();
  for (int n = 1; n <= 6; ++n) {
    auto floor = std::make_shared<RoomManager::RoomFloorData>();
    floor->m_iNowFloor = n;
    // Only floors 1 and 6 are open. Since floor 1 is not picked, a single draw must give 6.
    floor->m_isLock = n != 1 && n != 6;
    opponent->push_back(floor);
  }
  SceneTransManager::GetInst().m_lRoomFloorData = opponent;
  EXPECT_EQ(Rooms().GetRandomFloor(), 6);

  opponent->back()->m_isLock = true;  // only floor 1 open: nowhere to go
  // 0 means that no floor qualifies, so callers must not take it for a position.
  EXPECT_EQ(Rooms().GetRandomFloor(), 0);
  // ResetAll does not cover the random generator, so the seeded state is cleared here.
  engine::Random::Reset();
}

TEST_F(RoomRulesTest, CharacterFloorIsFoundOnTheDisplayedList) {
  const auto own = AddFloor(1, 1, 10);
  const auto worker = MakeCharacter(42);
  own->m_dWorkSlotList[1] = worker;
  EXPECT_EQ(Rooms().GetIsCharacterFloorData(42), nullptr);  // nothing handed over yet
  ShowOwnFloors();
  EXPECT_EQ(Rooms().GetIsCharacterFloorData(42), own);
  EXPECT_EQ(Rooms().GetIsCharacterFloorData(43), nullptr);

  auto opponent = std::make_shared<RoomManager::RoomFloorDataList>();
  auto theirs = std::make_shared<RoomManager::RoomFloorData>();
  theirs->m_dWorkSlotList[2] = MakeCharacter(77);
  opponent->push_back(theirs);
  SceneTransManager::GetInst().m_lRoomFloorData = opponent;
  // Worker 42 still sits on the own floor, but that list is no longer displayed, so the lookup
  // does not find it.
  EXPECT_EQ(Rooms().GetIsCharacterFloorData(42), nullptr);
  EXPECT_EQ(Rooms().GetIsCharacterFloorData(77), theirs);
}

TEST_F(RoomRulesTest, ServerFloorListUnlocksAndLevelsNamedFloors) {
  const auto a = AddFloor(11, 1, 10, true);
  const auto b = AddFloor(12, 2, 20, true);
  // An empty list is valid and changes nothing, so floors the server does not name keep their lock
  // and level.
  Rooms().ParseRoomsData(*TolvyJson::AsArray(TolvyJson::JsonTextParser::Parse("[]")), *Rooms().m_lRoomFloorData);
  EXPECT_TRUE(a->m_isLock);
  EXPECT_EQ(a->m_iLevel, 1);

  // Ids and levels are accepted as strings too. Floor 99 matches no record and is skipped without
  // an error, while floor 12, at position 2, is unlocked and set to level 3.
  const auto list = TolvyJson::AsArray(TolvyJson::JsonTextParser::Parse(
      R"([{"shelterFloorId":"12","level":"3"},{"shelterFloorId":99,"level":2}])"));
  ASSERT_TRUE(list);
  Rooms().ParseRoomsData(*list, *Rooms().m_lRoomFloorData);
  EXPECT_TRUE(a->m_isLock);
  EXPECT_FALSE(b->m_isLock);
  EXPECT_EQ(b->m_iLevel, 3);
  // The original list holds the same records.
  EXPECT_FALSE(Rooms().m_lOriginalRoomFloorData->at(1)->m_isLock);
}

TEST_F(RoomRulesTest, ServerFloorListWithABadRowThrows) {
  AddFloor(11, 1, 10, true);
  // The id matches an existing floor, so it is the missing level that causes the exception.
  const auto list = TolvyJson::AsArray(TolvyJson::JsonTextParser::Parse(R"([{"shelterFloorId":11}])"));
  EXPECT_THROW(Rooms().ParseRoomsData(*list, *Rooms().m_lRoomFloorData), TolvyJson::JsonError);
}

TEST_F(RoomRulesTest, RemoveCitizenFromRoomFreesTheFirstSlotHoldingIt) {
  const auto floor = AddFloor(1, 1, 10);
  const auto worker = MakeCharacter(5);
  worker->m_isSlotStart = true;
  floor->m_dWorkSlotList[2] = worker;
  const auto idle = MakeCharacter(6);
  idle->m_isSlotStart = true;
  // A citizen that sits in no slot gives false and keeps its flag, even though the flag was set.
  EXPECT_FALSE(Rooms().RemoveCitizenFromRoom(*idle));
  EXPECT_TRUE(idle->m_isSlotStart);
  // The removal works without ShowOwnFloors, so it searches the own floors. It frees the slot and
  // clears the flag together.
  EXPECT_TRUE(Rooms().RemoveCitizenFromRoom(*worker));
  EXPECT_FALSE(worker->m_isSlotStart);
  EXPECT_TRUE(floor->m_dWorkSlotList.empty());
}

}  // namespace
