// Record rules of the owned characters: equipment and carried items, activity rank and
// text, cure state, counts by grade and the locked citizens in the stored settings.

#include <string>
#include <vector>

#include "CitizenFixture.h"

namespace citizentest {
namespace {

// Adds nothing to the shared fixture; the subclass gives these tests a suite name of their own.
class CitizenRecordTest : public CitizenFixture {};

TEST_F(CitizenRecordTest, EquipItemSwapsTheSuitThroughTheInventoryOrDropsIt) {
  AddSuit(11, 0, 0, 0, 0, 0);
  AddSuit(12, 0, 0, 0, 0, 0);
  AddMask(21, 0, 0, 0, 0, 0);
  for (bool isGoInventory : {true, false}) {
    SCOPED_TRACE(isGoInventory);
    // The inventory starts afresh in each pass, because the suit returned in the first pass would
    // still be counted in the second.
    InventoryManager::Destroy();
    InventoryManager::GetInst().AddItems(12, 2);
    Character c;
    Equip(c, 21);
    Equip(c, 11);

    // Putting on 12 takes one from the inventory, 2 to 1, and takes off the worn suit 11. With the
    // flag set 11 goes into the inventory, 0 to 1; without it the suit is lost.
    Catalogue().EquipItem(c, 12, isGoInventory);

    ASSERT_EQ(c.m_lEquipItem.size(), 2u);
    EXPECT_EQ(c.m_lEquipItem[0].m_iId, 21);  // the mask stays where it was
    EXPECT_EQ(c.m_lEquipItem[1].m_iId, 12);
    EXPECT_EQ(c.m_lEquipItem[1].m_iCount, 1);
    EXPECT_EQ(InventoryCount(12), 1);
    EXPECT_EQ(InventoryCount(11), isGoInventory ? 1 : 0);
    EXPECT_TRUE(c.isEquipItem(kSuit));
    EXPECT_EQ(c.GetEquipItemData(kSuit)->m_iId, 12);
    EXPECT_FALSE(c.isEquipItem(kBot));
    EXPECT_EQ(c.GetEquipItemData(kBot), nullptr);
  }
}

// Guards against removing an item of another type, or putting something in the inventory, when no
// bot is worn.
TEST_F(CitizenRecordTest, RemoveEquipItemByTypeWithoutMatchChangesNothing) {
  AddMask(21, 0, 0, 0, 0, 0);
  Character c;
  Equip(c, 21);
  Catalogue().RemoveEquipItemByType(c, kBot, true);
  ASSERT_EQ(c.m_lEquipItem.size(), 1u);
  EXPECT_TRUE(InventoryManager::GetInst().m_lItemInventory.empty());
}

TEST_F(CitizenRecordTest, AddHaveItemKeepsOneEntryPerId) {
  Character c;
  c.AddHaveItem(7, 2);
  c.AddHaveItem(9, 1);
  // The second add for id 7 raises its count from 2 to 5 and leaves its place in the list
  // unchanged.
  c.AddHaveItem(7, 3);
  ASSERT_EQ(c.m_lHaveItem.size(), 2u);
  EXPECT_EQ(c.m_lHaveItem[0].m_iId, 7);
  EXPECT_EQ(c.m_lHaveItem[0].m_iCount, 5);
  EXPECT_EQ(c.m_lHaveItem[1].m_iId, 9);
  EXPECT_EQ(c.m_lHaveItem[1].m_iCount, 1);
}

// One row of the table: where the citizen is, and the rank and text key expected from that.
struct ActivityCase {
  int roomType;  // 0: in no room
  int exploreWait;
  bool isAutoExplore;
  int rank;
  std::string key;
};

// A room decides first. Types 1, 4 and 5 give 200, 400 and 500, type 2 gives 300 plus its kind,
// here 303, and types 3 and 6 give 0. Outside a room, a waiting expedition gives 100 even when
// auto exploring is on; auto exploring alone keeps rank 0 but changes the text.
TEST_F(CitizenRecordTest, ActivityRankAndTextFollowTheRoomThenTheExpeditionState) {
  const std::vector<ActivityCase> cases = {
      {1, 0, false, 200, "CHARACTER_STATE_HP_CURE"},
      {2, 0, false, 303, "CHARACTER_STATE_WORK_3"},
      {3, 1, false, 0, "CHARACTER_STATE_NORMAL"},  // a cure room outranks the report queue
      {4, 0, false, 400, "CHARACTER_STATE_GATE"},
      {5, 0, false, 500, "CHARACTER_STATE_PRODUCT_ITEM"},
      {6, 1, false, 0, "CHARACTER_STATE_NORMAL"},
      {0, 1, false, 100, "CHARACTER_STATE_EXPLORE_WAIT"},
      {0, 2, true, 100, "CHARACTER_STATE_EXPLORE_WAIT"},
      {0, 0, true, 0, "AUTO_EXPLORE_ING"},
      {0, 0, false, 0, "CHARACTER_STATE_NORMAL"},
  };
  RoomManager& rooms = RoomManager::GetInst();
  auto displayed = std::make_shared<RoomManager::RoomFloorDataList>();
  // The manager shares this list, so the floors pushed below are visible to it without assigning
  // it again.
  SceneTransManager::GetInst().m_lRoomFloorData = displayed;
  for (int type = 1; type <= 6; ++type) {
    auto room = std::make_shared<RoomManager::RoomsData>();
    room->m_iId = 100 + type;
    room->m_iType = type;
    // All six rooms have kind 3, yet just the work room of type 2 shows it, in both its rank and
    // its text key.
    room->m_iTypeKind = 3;
    rooms.m_lRoomsData.push_back(room);
    auto floor = std::make_shared<RoomManager::RoomFloorData>();
    floor->m_iId = type;
    floor->m_iShelterRoomId = room->m_iId;
    displayed->push_back(floor);
  }
  auto thema = std::make_shared<MapManager::ThemaData>();
  MapManager::GetInst().m_lThemaDataList->push_back(thema);

  for (const ActivityCase& c : cases) {
    SCOPED_TRACE(c.key + " room " + std::to_string(c.roomType));
    // The citizens of all cases have serial 42, so one left in a slot by the previous case could
    // be taken for the current one.
    for (const auto& floor : *displayed) floor->m_dWorkSlotList.clear();
    CharacterPtr citizen = MakeCharacter(42);
    citizen->m_iExploreWaitType = c.exploreWait;
    // Floors were pushed in order of type, so type 4, for example, sits at index 3.
    if (c.roomType != 0) (*displayed)[static_cast<std::size_t>(c.roomType - 1)]->m_dWorkSlotList[1] = citizen;
    // The expedition names its explorer by serial; 0 matches no one here.
    thema->m_iAECharacterSrl = c.isAutoExplore ? 42 : 0;

    EXPECT_EQ(Catalogue().GetNowCharacterStateRank(*citizen), c.rank);
    EXPECT_EQ(Catalogue().GetNowCharacterState(*citizen), Text(c.key));
  }
}

// The citizen works in a type 4 room on an own floor, which would give 400, but the displayed list
// is empty, so the rank has to be 0.
TEST_F(CitizenRecordTest, ActivityReadsTheDisplayedFloorsNotTheOwnOnes) {
  auto room = std::make_shared<RoomManager::RoomsData>();
  room->m_iId = 1;
  room->m_iType = 4;
  RoomManager::GetInst().m_lRoomsData.push_back(room);
  auto own = std::make_shared<RoomManager::RoomFloorData>();
  own->m_iShelterRoomId = 1;
  CharacterPtr citizen = MakeCharacter(5);
  own->m_dWorkSlotList[1] = citizen;
  RoomManager::GetInst().m_lRoomFloorData->push_back(own);
  SceneTransManager::GetInst().m_lRoomFloorData = std::make_shared<RoomManager::RoomFloorDataList>();
  EXPECT_EQ(Catalogue().GetNowCharacterStateRank(*citizen), 0);
}

TEST_F(CitizenRecordTest, CureStepIsDoneWhenTheRowOfTheNextCountHasElapsed) {
  // The clock stands still, so the distance to the start time is exact and the boundary of 300
  // seconds can be tested from both sides.
  platform::InstallManualClock(1'000'000'000'000);
  for (auto [cnt, secs] : {std::pair{1, 60}, std::pair{2, 300}, std::pair{3, 900}}) {
    auto row = std::make_shared<CharacterManager::MutationCureData>();
    row->m_iCureCnt = cnt;
    row->m_iCureTime = secs;
    Catalogue().m_lMutationCureDataList.push_back(row);
  }
  CharacterPtr mutant = MakeCharacter(3, 1);
  mutant->m_pData->m_iStartPollutionLevel = 3;
  mutant->m_iCureCount = 1;  // the running step is step 2: 300 s
  const std::int64_t now = SubUtill::GetServerTime();
  mutant->m_iSlotStartTime = now - 299;
  EXPECT_FALSE(Catalogue().GetIsCure(*mutant));
  // Exactly 300 elapsed seconds already count as done, while 299 do not.
  mutant->m_iSlotStartTime = now - 300;
  EXPECT_TRUE(Catalogue().GetIsCure(*mutant));
  EXPECT_FALSE(Catalogue().GetIsCureComplete(*mutant));
  // The cure is complete once the count has reached the starting pollution level, 3 here; at count
  // 1 a finished step was not enough.
  mutant->m_iCureCount = 3;
  EXPECT_TRUE(Catalogue().GetIsCureComplete(*mutant));
  // No row for a fourth step: its length is unknown, so it is not reported as done.
  mutant->m_iSlotStartTime = 0;
  // A start time of 0 makes the elapsed time huge, so the missing row is what keeps the answer
  // false.
  EXPECT_FALSE(Catalogue().GetIsCure(*mutant));
}

TEST_F(CitizenRecordTest, NowCharacterCountCountsTheInsideListByGrade) {
  // Binds to the list owned by the manager, so the assignment below replaces its contents in
  // place.
  auto& list = *PlayerManager::GetInst().m_lCharacterList;
  list = {MakeCharacter(1, 2), MakeCharacter(2, 1), MakeCharacter(3, 2)};
  // This waiting citizen also has grade 2; if the waiting list were counted, the first result
  // would be 3.
  PlayerManager::GetInst().m_lWaitCharacterList->push_back(MakeCharacter(4, 2));
  EXPECT_EQ(Catalogue().GetNowCharacterCount(2), 2);
  EXPECT_EQ(Catalogue().GetNowCharacterCount(1), 1);
  EXPECT_EQ(Catalogue().GetNowCharacterCount(0), 0);
}

// The stored text is compared exactly, so the key name, the order of locking and the lack of
// spaces are all part of the format. Removing the last serial leaves an empty array rather than an
// empty setting.
TEST_F(CitizenRecordTest, LockAndUnlockWriteTheStoredSerialList) {
  platform::Settings& settings = platform::Settings::Get();
  EXPECT_FALSE(Catalogue().isLockCitizen(12));
  Catalogue().LockCitizen(12);
  EXPECT_EQ(settings.GetString("LockCitizens"), R"({"citizens":[12]})");
  Catalogue().LockCitizen(40);
  EXPECT_EQ(settings.GetString("LockCitizens"), R"({"citizens":[12,40]})");
  EXPECT_TRUE(Catalogue().isLockCitizen(12));
  EXPECT_TRUE(Catalogue().isLockCitizen(40));
  // Serial 4 is a part of the text "40", so a plain text search in the setting would wrongly
  // report it as locked.
  EXPECT_FALSE(Catalogue().isLockCitizen(4));

  Catalogue().UnLockCitizen(12);
  EXPECT_EQ(settings.GetString("LockCitizens"), R"({"citizens":[40]})");
  Catalogue().UnLockCitizen(40);
  EXPECT_EQ(settings.GetString("LockCitizens"), R"({"citizens":[]})");
  EXPECT_FALSE(Catalogue().isLockCitizen(12));
}

TEST_F(CitizenRecordTest, LockedSerialsReadThroughTheirText) {
  // One serial is stored as a string and one as a number; both have to be recognised.
  platform::Settings::Get().SetString("LockCitizens", R"({"citizens":["7",9]})");
  EXPECT_TRUE(Catalogue().isLockCitizen(7));
  EXPECT_TRUE(Catalogue().isLockCitizen(9));
}

TEST_F(CitizenRecordTest, DamagedLockSettingReadsAsNoLocksAndIsRewritten) {
  // The forms tried are text that does not parse, an array at the root, an object without the
  // expected key and a key whose value is not an array. Locking 8 then writes a fresh list, and
  // nothing of the old text is kept.
  for (const char* damaged : {"not json", "[1,2]", R"({"other":[3]})", R"({"citizens":5})"}) {
    SCOPED_TRACE(damaged);
    platform::Settings::Get().SetString("LockCitizens", damaged);
    EXPECT_FALSE(Catalogue().isLockCitizen(1));
    Catalogue().LockCitizen(8);
    EXPECT_EQ(platform::Settings::Get().GetString("LockCitizens"), R"({"citizens":[8]})");
  }
  // An element that is not a serial must not stop the search before it reaches the 8 behind it.
  platform::Settings::Get().SetString("LockCitizens", R"({"citizens":[true,8]})");
  EXPECT_TRUE(Catalogue().isLockCitizen(8));
}

}  // namespace
}  // namespace citizentest
