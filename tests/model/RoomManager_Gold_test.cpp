// Gold production: per-floor gold with the worker bonuses, the shelter total with the
// production bonus event, the Create room check, the production wait and coin counts.

#include <gtest/gtest.h>

#include <memory>

#include "RoomFixture.h"
#include "model/BonusEventManager.h"
#include "model/CharacterManager.h"
#include "model/RoomManager.h"

namespace {

using roomtest::RoomFixture;
using CharacterOwnPtr = CharacterManager::CharacterOwnPtr;

// A floor's gold is the create gold of its level row plus three parts per worker, from the
// ability, happiness and citizen level tables. The fixture fills those worker tables and leaves
// rooms, floors and workers to the tests.
class RoomGoldTest : public RoomFixture {
 protected:
  void SetUp() override {
    // The base call has to come first, since its reset would throw away the globals and tables set
    // below.
    RoomFixture::SetUp();
    // With a base of 0 and a cap of 100, the happiness a test gives to a worker arrives unchanged.
    SetGlobal("DEFAULT_MAX_HP", "100");
    SetGlobal("BASIC_HAPPINESS", "0");
    SetGlobal("MAX_HAPPINESS", "100");
    CharacterManager& cm = CharacterManager::GetInst();
    // Level rows: level 1 up to 100 experience gives 2 gold, level 2 gives none.
    AddLevelRow(1, 100, 2);
    AddLevelRow(2, 300, 0);
    // Con rows: 4 gives 3 gold, 2 gives 1.
    for (const auto& [value, gold] : {std::pair{2, 1}, std::pair{4, 3}}) {
      auto row = std::make_shared<CharacterManager::AbilityConData>();
      row->m_iValue = value;
      row->m_iPlusCreateGold = gold;
      cm.m_lAbilityConDataList.push_back(row);
    }
    // Happiness production rows (rate, gold).
    for (const auto& [rate, gold] : {std::pair{0, 0}, std::pair{50, 2}, std::pair{70, 4}, std::pair{90, 6}}) {
      // The row with the highest rate not above the worker's happiness pays: 75 takes the 70 row
      // for 4 gold, while 40 reaches just the 0 row and gets none.
      auto row = std::make_shared<CharacterManager::HappinessCreate>();
      row->m_iHappinessRate = rate;
      row->m_iGold = gold;
      cm.m_lHappinessCreate.push_back(row);
    }
  }

  // nextExp is the upper experience bound of the level. With the rows above, 0 experience falls in
  // level 1, and 150 is past 100 and falls in level 2.
  static void AddLevelRow(int level, int nextExp, int gold) {
    auto row = std::make_shared<CharacterManager::CitizenLevelData>();
    row->m_iLevel = level;
    row->m_iNextExp = nextExp;
    row->m_iPlusCreateGold = gold;
    CharacterManager::GetInst().m_lCitizenLevelDataList.push_back(row);
  }

  /// A desire whose happiness effect sets the worker's happiness (the base is 0).
  static void GiveHappiness(CharacterManager::CharacterOwn& worker, int happiness) {
    auto desire = std::make_shared<CharacterManager::HappinessDesire>();
    // The id is derived from the worker, so worker 2 gets desire 1002 and two workers do not share
    // a happiness value. The worker keeps just this id, and the effect is found through the
    // manager's list.
    desire->m_iId = 1000 + worker.m_iId;
    desire->m_iPlusHappiness = happiness;
    CharacterManager::GetInst().m_lHappinessDesire.push_back(desire);
    worker.m_iDesireId = desire->m_iId;
  }

  // The three numbers steer the three gold parts separately. Worker(1, 4, 75, 0) brings 3 for con,
  // 4 for happiness and 2 for level, 9 in all, provided the room's ability type is 1.
  static CharacterOwnPtr Worker(int srl, int con, int happiness, int exp) {
    CharacterOwnPtr worker = AddInside(srl);
    worker->m_pData->m_iCon = con;
    worker->SetExp(exp);
    worker->m_iHp = 100;
    GiveHappiness(*worker, happiness);
    return worker;
  }

  static void AddEvent(BonusEventType type, float value) {
    BonusEventManager::EventItem item;
    item.eventType = type;
    item.value = value;
    // The value 2^40 is far beyond a current Unix time in seconds, so the event does not expire
    // during a test. The 1LL is needed because a 32-bit int cannot be shifted by 40.
    item.endTime = 1LL << 40;
    BonusEventManager::Instance().list_EventItem.push_back(item);
  }
};

TEST_F(RoomGoldTest, FloorWithoutWorkersYieldsItsBaseGold) {
  AddRoom(20, roomtest::kCreate, 1);
  AddLevel(20, 1, 100);
  const auto floor = AddFloor(1, 1, 20);
  EXPECT_EQ(Rooms().GetProductionAmount(*floor), 100);
  // The total is right although ShowOwnFloors was not called, so it is taken from the shelter's
  // own floors and not from the displayed list.
  EXPECT_EQ(Rooms().GetTotalProductionAmount(), 100);
}

TEST_F(RoomGoldTest, WorkedExampleWithTwoWorkersAndABonusEvent) {
  AddRoom(20, roomtest::kCreate, 1);
  AddRoom(21, roomtest::kCreate, 0);
  AddLevel(20, 1, 50);
  AddLevel(21, 1, 40);
  const auto floor = AddFloor(1, 1, 20);
  AddFloor(2, 2, 21);
  ShowOwnFloors();
  floor->m_dWorkSlotList[1] = Worker(1, 4, 75, 0);    // 3 + 4 + 2
  // Happiness 40 reaches only the 0 threshold and 150 experience is past level 1, so the con row
  // alone pays. Floor 1 makes 50 + 9 + 1 = 60, and floor 2 adds its base of 40 for the total of
  // 100.
  floor->m_dWorkSlotList[2] = Worker(2, 2, 40, 150);  // 1 + 0 + 0
  EXPECT_EQ(Rooms().GetProductionAmount(*floor), 60);
  EXPECT_EQ(Rooms().GetTotalProductionAmount(), 100);
  AddEvent(BonusEventType::EXPLORE_GOLD, 3.0f);  // another kind does not apply
  EXPECT_EQ(Rooms().GetTotalProductionAmount(), 100);
  // The explore event is still in the list here, so 100 * 1.25 = 125 also shows that its factor of
  // 3 is not multiplied in.
  AddEvent(BonusEventType::PRODUCTION_COIN, 1.25f);
  EXPECT_EQ(Rooms().GetTotalProductionAmount(), 125);
}

TEST_F(RoomGoldTest, AbilityGoldFollowsTheRoomRelationAbility) {
  // A worker with con 4 and every other ability 0; happiness and level give nothing.
  CharacterManager& cm = CharacterManager::GetInst();
  cm.m_lHappinessCreate.clear();
  // The worker has no experience and falls in the first level row, so that row must pay nothing
  // for the ability part to stand alone.
  cm.m_lCitizenLevelDataList.front()->m_iPlusCreateGold = 0;
  auto dex = std::make_shared<CharacterManager::AbilityDexData>();
  dex->m_iValue = 0;
  dex->m_iPlusCreateGold = 7;
  cm.m_lAbilityDexDataList.push_back(dex);
  // The base is 10. Type 1 adds 3 for con 4, and type 2 adds 7 because dex 0 has a row of its own.
  // A value of 0 therefore pays when the table lists it.
  const struct {
    int abilityType;
    int expected;
  } cases[] = {{0, 10}, {1, 13}, {2, 17}, {3, 10}, {5, 10}};  // str 0 has no row: nothing
  for (const auto& c : cases) {
    // The room is replaced in each pass to change its ability type. The level row is kept under
    // room id 20 and survives, so it is added just once.
    Rooms().m_lRoomsData.clear();
    AddRoom(20, roomtest::kCreate, c.abilityType);
    if (Rooms().m_dRoomLevelData.empty()) AddLevel(20, 1, 10);
    // This floor is in no manager list, which works because GetProductionAmount takes the record
    // itself.
    RoomManager::RoomFloorData floor;
    floor.m_iShelterRoomId = 20;
    floor.m_dWorkSlotList[1] = MakeCharacter(9);
    floor.m_dWorkSlotList[1]->m_pData->m_iCon = 4;
    EXPECT_EQ(Rooms().GetProductionAmount(floor), c.expected) << "ability " << c.abilityType;
  }
}

TEST_F(RoomGoldTest, MutantAddsNoHappinessGoldUnlessAThresholdIsAtOrBelowZero) {
  AddRoom(20, roomtest::kCreate, 0);
  AddLevel(20, 1, 10);
  const auto floor = AddFloor(1, 1, 20);
  CharacterManager& cm = CharacterManager::GetInst();
  cm.m_lCitizenLevelDataList.front()->m_iPlusCreateGold = 0;
  // Happiness 95 would pay an ordinary citizen 6 gold. A mutant counts as happiness 0, so only the
  // row with rate 0 can match, and it pays nothing until its gold is raised to 5 below.
  const CharacterOwnPtr mutant = Worker(3, 0, 95, 0);
  mutant->m_pData->m_iGrade = 1;
  floor->m_dWorkSlotList[1] = mutant;
  EXPECT_EQ(Rooms().GetProductionAmount(*floor), 10);
  cm.m_lHappinessCreate.front()->m_iGold = 5;  // threshold 0 now pays
  EXPECT_EQ(Rooms().GetProductionAmount(*floor), 15);
}

TEST_F(RoomGoldTest, TotalCountsOnlyUnlockedCreateFloorsAndRoundsTheEventUp) {
  AddRoom(10, roomtest::kLive);
  AddRoom(20, roomtest::kCreate);
  AddLevel(10, 1, 1000);
  AddLevel(20, 1, 101);
  AddFloor(1, 1, 10);
  // Neither floor counts: the open one is a Live room, despite the 1000 gold in its level row, and
  // the Create floor is locked.
  AddFloor(3, 3, 20, true);
  EXPECT_FALSE(Rooms().isCreateRoomCheck());
  EXPECT_EQ(Rooms().GetTotalProductionAmount(), 0);
  AddFloor(2, 2, 20);
  EXPECT_TRUE(Rooms().isCreateRoomCheck());
  EXPECT_EQ(Rooms().GetTotalProductionAmount(), 101);
  // 101 * 1.5 = 151.5, which is rounded up to 152.
  AddEvent(BonusEventType::PRODUCTION_COIN, 1.5f);
  EXPECT_EQ(Rooms().GetTotalProductionAmount(), 152);
}

// Both the first match and the fallback to the last row depend on the order of the list, so the
// rows go in by ascending count.
TEST_F(RoomGoldTest, ProductionWaitByCount) {
  for (const auto& [cnt, second] : {std::pair{0, 60}, std::pair{1, 300}, std::pair{1, 999}, std::pair{2, 600}}) {
    RoomManager::CreateGoldData row;
    row.m_iCnt = cnt;
    row.m_iSecond = second;
    Rooms().m_lCreateGoldDataList.push_back(row);
  }
  EXPECT_EQ(Rooms().GetCreateGoldTime(0), 60);
  EXPECT_EQ(Rooms().GetCreateGoldTime(1), 300);  // the first matching row wins
  EXPECT_EQ(Rooms().GetCreateGoldTime(2), 600);
  EXPECT_EQ(Rooms().GetCreateGoldTime(50), 600);  // beyond the table: the last row
}

TEST_F(RoomGoldTest, ProductionIsDueOnceMoreThanItsWaitHasPassed) {
  for (const auto& [cnt, second] : {std::pair{0, 60}, std::pair{1, 600}}) {
    RoomManager::CreateGoldData row;
    row.m_iCnt = cnt;
    row.m_iSecond = second;
    Rooms().m_lCreateGoldDataList.push_back(row);
  }
  // The remaining time is start + wait - now, here 1000 + 600 - now. At 1600 it is 0 and
  // production is not yet due; at 1601 it is -1 and production is due.
  const struct {
    std::int64_t now;
    std::int64_t remain;
    bool due;
  } cases[] = {{1000, 600, false}, {1600, 0, false}, {1601, -1, true}, {5000, -3400, true}};
  for (const auto& c : cases) {
    EXPECT_EQ(Rooms().GetProductionRemainTime(1000, 1, c.now), c.remain) << c.now;
    EXPECT_EQ(Rooms().IsProductionDue(1000, 1, c.now), c.due) << c.now;
  }
  // Count 0 waits 60, so 1061 is one past the end of the wait at 1060.
  EXPECT_TRUE(Rooms().IsProductionDue(1000, 0, 1061));
}

// The expected values follow 1 + gold / 100 in whole numbers: 250 gives 1 + 2 = 3, and 0 gold
// still shows one coin.
TEST_F(RoomGoldTest, CoinCountOfAGoldEffect) {
  const struct {
    int gold;
    int coins;
  } cases[] = {{0, 1}, {99, 1}, {100, 2}, {199, 2}, {250, 3}};
  for (const auto& c : cases) EXPECT_EQ(RoomManager::GetGoldIconCnt(c.gold), c.coins) << c.gold;
}

}  // namespace
