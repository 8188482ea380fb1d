// Missions on offer and the replies that replace them: the open conditions, the draw of a
// replacement, the free-change rule, the login list, "mission/change" and
// "mission/updates" (through the route table as well).

#include <map>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/ApiRoutes.h"
#include "json/Json.h"
#include "model/MissionFixture.h"

namespace missiontest {
namespace {

using Type = MissionManager::MissionType;
using OpenType = MissionManager::MissionOpenType;
using MissionPtr = std::shared_ptr<MissionManager::MissionData>;

TolvyJson::JsonArrayCollectionPtr Array(std::string_view text) {
  return TolvyJson::RequireArray(TolvyJson::JsonTextParser::Parse(text));
}

// Adds builders for the rooms, floors and maps that the open conditions look at, on top of the
// mission rows from MissionFixture.
class MissionOfferTest : public MissionFixture {
 protected:
  MissionManager& Missions() { return MissionManager::GetInst(); }
  // Returns the live list by reference, so a test can change it as well as compare it.
  MissionManager::MissionDataList& Active() { return PlayerManager::GetInst().m_pMissionList; }

  static void AddFloor(int roomId, int level, bool locked) {
    auto floor = std::make_shared<RoomManager::RoomFloorData>();
    floor->m_iShelterRoomId = roomId;
    floor->m_iLevel = level;
    floor->m_isLock = locked;
    RoomManager::GetInst().m_lRoomFloorData->push_back(floor);
  }
  // Creates level rows 1 to levels, all with the same createGold. The number of rows sets how far
  // a floor of this room can still be upgraded.
  static void AddRoom(int roomId, int type, int levels, int createGold = 0) {
    auto room = std::make_shared<RoomManager::RoomsData>();
    room->m_iId = roomId;
    room->m_iType = type;
    RoomManager::GetInst().m_lRoomsData.push_back(room);
    for (int level = 1; level <= levels; ++level) {
      auto row = std::make_shared<RoomManager::RoomLevelData>();
      row->m_iLevel = level;
      row->m_iCreateGold = createGold;
      RoomManager::GetInst().m_dRoomLevelData[roomId].push_back(row);
    }
  }
  static std::shared_ptr<MapManager::MapData> AddMap(int id, bool locked, bool active = true,
                                                     std::vector<std::int32_t> conditions = {}) {
    auto map = std::make_shared<MapManager::MapData>();
    map->m_iId = id;
    map->m_isLock = locked;
    map->m_isActive = active;
    map->m_aUnlockCondition = std::move(conditions);
    // The list shares the returned object, so a test can flip its lock or active flag later and
    // check again.
    MapManager::GetInst().m_lMapDataList->push_back(map);
    return map;
  }
  static void AddUnlockCondition(int id, int type, int ref) {
    auto condition = std::make_shared<MapManager::UnlockConditionData>();
    condition->m_iId = id;
    condition->m_iType = type;
    condition->m_iRef = ref;
    MapManager::GetInst().m_lUnlockConditionDataList.push_back(condition);
  }
  bool Check(OpenType type, int ref1, int ref2 = 0) { return Missions().CheckOpenTypeCondition(type, ref1, ref2); }

  /// How often each mission id comes out of `draws` draws.
  std::map<int, int> Draw(int draws) {
    std::map<int, int> counts;
    for (int i = 0; i < draws; ++i) {
      const MissionPtr pick = Missions().PickNextMission(0);
      // A draw that finds nothing is counted under -1, which no mission in these tests uses as its
      // id.
      counts[pick ? pick->m_iId : -1] += 1;
    }
    return counts;
  }
};

// ---- open conditions ----------------------------------------------------------------------

TEST_F(MissionOfferTest, InventoryRoomsAndCitizenConditions) {
  auto level = std::make_shared<InventoryManager::InventoryData>();
  level->m_iLevel = 2;
  level->m_iCount = 20;
  InventoryManager::GetInst().m_lInventoryDataList.push_back(level);
  InventoryManager::GetInst().m_iNowInventoryLevel = 2;
  InventoryManager::GetInst().m_lItemInventory.push_back({1, 11});
  InventoryManager::GetInst().m_lItemInventory.push_back({2, 4});  // 15 held: 5 free
  // Level 2 holds 20 items and 11 + 4 = 15 are in use. Exactly 5 free does not satisfy a reference
  // of 5: the free space has to be below it, as it is after one more item.
  EXPECT_FALSE(Check(OpenType::RemainItemSpace, 5));
  InventoryManager::GetInst().m_lItemInventory.push_back({3, 1});  // 4 free
  EXPECT_TRUE(Check(OpenType::RemainItemSpace, 5));

  AddRoom(10, 2, 5);  // five level rows
  AddRoom(20, 5, 3);  // the workshop
  AddFloor(10, 2, false);  // 3 levels to go
  AddFloor(20, 1, false);  // 2 to go
  AddFloor(10, 1, true);   // locked: not counted
  // The open floors have 5 - 2 = 3 and 3 - 1 = 2 upgrades left, 5 in total, and the condition
  // holds from the reference upwards. If the locked floor counted, its 4 would make 9 and the
  // check against 6 would pass.
  EXPECT_TRUE(Check(OpenType::TotalPossibleUpgradeBuild, 5));
  EXPECT_FALSE(Check(OpenType::TotalPossibleUpgradeBuild, 6));
  // Only floors of room 10 count here, and the locked one is left out again: 3 upgrades are
  // possible, so 3 holds and 4 does not.
  EXPECT_TRUE(Check(OpenType::SpecificPossibleUpgradeBuild, 10, 3));
  EXPECT_FALSE(Check(OpenType::SpecificPossibleUpgradeBuild, 10, 4));
  EXPECT_TRUE(Check(OpenType::UnlockedWorkshop, 0));
  // Index 1 is the floor of room 20, whose type 5 makes it the workshop. The room is still in the
  // table, so the condition depends on an open floor and not on the room existing.
  RoomManager::GetInst().m_lRoomFloorData->at(1)->m_isLock = true;
  EXPECT_FALSE(Check(OpenType::UnlockedWorkshop, 0));

  auto addCharacter = [](int grade) {
    auto character = std::make_shared<CharacterManager::CharacterOwn>();
    character->m_pData->m_iGrade = grade;
    PlayerManager::GetInst().m_lCharacterList->push_back(character);
  };
  addCharacter(2);
  addCharacter(1);  // a mutant does not count
  // One citizen counts, and 1 is below 2. The next one makes it 2, which is no longer less.
  EXPECT_TRUE(Check(OpenType::CitizenCntLess, 2));
  addCharacter(2);
  EXPECT_FALSE(Check(OpenType::CitizenCntLess, 2));

  EXPECT_TRUE(Check(OpenType::AllowEverything, 0));
  // A type number without a rule gives false instead of throwing, so missions behind it are simply
  // not offered.
  EXPECT_FALSE(Check(static_cast<OpenType>(9), 0));
  EXPECT_FALSE(Check(static_cast<OpenType>(-1), 0));
}

TEST_F(MissionOfferTest, ProductionAmountComparesTheScaledTotal) {
  AddRoom(30, 2, 1, 50);
  AddFloor(30, 1, false);
  // The single open floor produces 50. The two references are the lower and upper bound, both
  // included: 50 lies outside 100 to 100 but inside 50 to 50.
  EXPECT_FALSE(Check(OpenType::ProductionAmount, 100, 100));
  EXPECT_TRUE(Check(OpenType::ProductionAmount, 50, 50));
  // The event doubles production, so the compared total becomes 100. It fits 100 to 100 but misses
  // 101 to 200 and 0 to 99 by one on either side.
  BonusEventManager::Instance().list_EventItem.push_back({1, BonusEventType::PRODUCTION_COIN, 2.0f, 0, 0});
  EXPECT_TRUE(Check(OpenType::ProductionAmount, 100, 100));
  EXPECT_FALSE(Check(OpenType::ProductionAmount, 101, 200));
  EXPECT_FALSE(Check(OpenType::ProductionAmount, 0, 99));
}

TEST_F(MissionOfferTest, OpenedQuestIdNeedsBothMapsFirstOpenSecondLocked) {
  AddMap(101, false);
  AddMap(102, true);
  EXPECT_TRUE(Check(OpenType::OpenedQuestId, 101, 102));
  // Swapping the ids fails, because the first map must be open and the second locked. An id
  // without a map on either side gives false, not an error.
  EXPECT_FALSE(Check(OpenType::OpenedQuestId, 102, 101));
  EXPECT_FALSE(Check(OpenType::OpenedQuestId, 101, 999));
  EXPECT_FALSE(Check(OpenType::OpenedQuestId, 999, 102));
}

TEST_F(MissionOfferTest, OpenMissionQuestIdFollowsTheMapChain) {
  AddUnlockCondition(1, 3, 5);  // five cleared missions
  AddUnlockCondition(2, 1, 1);  // a floor condition: not considered
  auto first = AddMap(1, false);
  auto second = AddMap(2, false);
  // Condition 2 is of another type and 77 has no row. Neither may stop the check, which looks only
  // at the cleared-mission goal of condition 1.
  auto third = AddMap(3, true, true, {1, 2, 77});
  PlayerManager::GetInst().m_iMissionClearCnt = 4;

  // Before and current open and active: holds while the target is locked and its
  // cleared-mission goal not reached.
  EXPECT_TRUE(Check(OpenType::OpenMissionQuestId, 2, 3));
  PlayerManager::GetInst().m_iMissionClearCnt = 5;
  // At 5 the target's goal is met, so there is nothing left to work towards and the condition no
  // longer holds.
  EXPECT_FALSE(Check(OpenType::OpenMissionQuestId, 2, 3));
  PlayerManager::GetInst().m_iMissionClearCnt = 4;
  // From here one requirement at a time is broken and then restored, so each false result has a
  // single cause: target unlocked, current map inactive, previous map locked.
  third->m_isLock = false;
  EXPECT_FALSE(Check(OpenType::OpenMissionQuestId, 2, 3));
  third->m_isLock = true;
  second->m_isActive = false;
  EXPECT_FALSE(Check(OpenType::OpenMissionQuestId, 2, 3));
  second->m_isActive = true;
  first->m_isLock = true;
  EXPECT_FALSE(Check(OpenType::OpenMissionQuestId, 2, 3));
  first->m_isLock = false;

  // Current still locked: holds once its own cleared-mission goal is reached.
  EXPECT_FALSE(Check(OpenType::OpenMissionQuestId, 3, 2));
  PlayerManager::GetInst().m_iMissionClearCnt = 5;
  EXPECT_TRUE(Check(OpenType::OpenMissionQuestId, 3, 2));

  // Unknown maps, and a first map whose predecessor is itself.
  EXPECT_FALSE(Check(OpenType::OpenMissionQuestId, 2, 9));
  EXPECT_FALSE(Check(OpenType::OpenMissionQuestId, 9, 2));
  PlayerManager::GetInst().m_iMissionClearCnt = 0;
  // Map 1 has no map before it and serves as its own predecessor. It is open and active, map 3 is
  // locked and 0 is below 5, so the condition holds.
  EXPECT_TRUE(Check(OpenType::OpenMissionQuestId, 1, 3));
}

// ---- draw ---------------------------------------------------------------------------------

TEST_F(MissionOfferTest, AnActiveMissionIsNeverDrawnAndRepeatsWeighTheDraw) {
  // The fixed seed makes the counts below the same on each run.
  engine::Random::InitState(12345);
  AddActive(1, Type::TotalItem, 5);
  AddRow(2, Type::TotalItem, 5);
  AddRow(3, Type::TotalItem, 5);
  AddCondition(OpenType::AllowEverything, 0, 0, {1, 2});
  // The lists of the conditions that hold are joined with repeats kept: 1, 2, 2, 3, 1, 404.
  // Mission 1 is active and 404 has no row, which leaves 2, 2, 3. So mission 2 is expected in two
  // thirds of 3000 draws, or 2000, and mission 3 in 1000.
  AddCondition(OpenType::AllowEverything, 0, 0, {2, 3, 1, 404});
  AddCondition(OpenType::CitizenCntLess, 0, 0, {3, 3, 3});  // never holds
  const std::map<int, int> counts = Draw(3000);
  EXPECT_EQ(counts.count(1), 0u);
  EXPECT_EQ(counts.count(-1), 0u);
  EXPECT_EQ(counts.count(404), 0u);
  EXPECT_NEAR(counts.at(2), 2000, 150);
  EXPECT_NEAR(counts.at(3), 1000, 150);
}

TEST_F(MissionOfferTest, NothingOnOfferDrawsNull) {
  AddActive(1, Type::TotalItem, 5);
  AddCondition(OpenType::AllowEverything, 0, 0, {1});
  // The condition holds, but its one mission is already active. Callers of the draw must therefore
  // be ready for null.
  EXPECT_EQ(Missions().PickRandomMission(), nullptr);
}

TEST_F(MissionOfferTest, FreeChangeAfterMoreThanOneDay) {
  const std::int64_t now = SubUtill::GetServerTime();
  // Exactly 86400 seconds, one day, is not enough; the next second is. The manual clock keeps now
  // equal to the time the check reads, which makes this boundary testable.
  Missions().m_iLastFreeMissionChangeTs = now - 86400;
  EXPECT_FALSE(Missions().IsFreeChangeMission());
  Missions().m_iLastFreeMissionChangeTs = now - 86401;
  EXPECT_TRUE(Missions().IsFreeChangeMission());
}

// ---- replies ------------------------------------------------------------------------------

TEST_F(MissionOfferTest, LoginListTakesTheCatalogueRowsWithTheirCounts) {
  auto a = AddRow(5, Type::TotalItem, 10);
  auto b = AddRow(6, Type::SellItem, 10);
  a->m_bCheckedProg = true;
  Active().push_back(b);
  const auto list = Array(
      R"([{"missionId":6,"cnt":"3"},{"missionId":5,"cnt":7},{"missionId":99,"cnt":1}])");
  // The list is replaced in the order of the reply, 6 before 5. The count "3" is accepted as a
  // number, and mission 99 is skipped because the catalogue has no such row.
  Missions().ParseMissionData(*list);
  EXPECT_EQ(Active(), (MissionManager::MissionDataList{b, a}));
  EXPECT_EQ(b->m_iProgress, 3);
  EXPECT_EQ(a->m_iProgress, 7);
  // Only the progress is taken from the reply; this flag was set before and survives.
  EXPECT_TRUE(a->m_bCheckedProg);

  // An unreadable element changes nothing.
  const auto bad = Array(R"([{"missionId":5,"cnt":1},{"missionId":6}])");
  // The second element has no cnt. The first would have set mission 5 to 1, and its 7 is still
  // there, so the whole reply must be read before anything is written.
  EXPECT_THROW(Missions().ParseMissionData(*bad), TolvyJson::JsonError);
  EXPECT_EQ(Active(), (MissionManager::MissionDataList{b, a}));
  EXPECT_EQ(a->m_iProgress, 7);
}

TEST_F(MissionOfferTest, ChangeReplacesInPlaceAndResetsTheClosedMission) {
  auto first = AddActive(1, Type::TotalItem, 10);
  auto closed = AddActive(2, Type::TotalMonster, 3);
  auto last = AddActive(3, Type::SellItem, 10);
  auto opened = AddRow(4, Type::DecomItem, 10);
  opened->m_iProgress = 6;
  // An increase of 3 reaches the target of 3 and puts mission 2 on the completion list. The change
  // below then has something to clean up.
  Missions().IncreaseActiveMissionData(Type::TotalMonster, 0, 3, 0);
  closed->m_bCheckedProg = true;
  closed->m_bCheckedComp = true;
  ASSERT_EQ(Missions().m_pMissionCompleteList.size(), 1u);

  Missions().ParseMissionChangeData(TolvyJson::PlainMap{{"closeId", 2}, {"openId", 4}, {"isFree", true}});
  // The new mission takes the place of the closed one between its neighbours instead of going to
  // the end.
  EXPECT_EQ(Active(), (MissionManager::MissionDataList{first, opened, last}));
  EXPECT_EQ(closed->m_iProgress, 0);
  EXPECT_FALSE(closed->m_bCheckedProg);
  EXPECT_FALSE(closed->m_bCheckedComp);
  // Were the closed mission to stay in either list, it could still be reported after it left the
  // active list.
  EXPECT_TRUE(Missions().m_pMissionCompleteList.empty());
  EXPECT_TRUE(Missions().m_pMissionProgressList.empty());
  EXPECT_EQ(opened->m_iProgress, 6);  // the new mission's row is taken unchanged
}

// One reply and the state expected after it. The same checks run for both reply kinds, which
// differ only in whether a listed mission's reward is paid.
struct ReplaceCase {
  const char* name;
  bool isCompletion;  // "mission/updates" rather than "mission/change"
  int closeId;
  int openId;
  std::vector<int> active;  // ids listed afterwards, in order
  int gold;
  int closedProgress;  // progress of mission 2 afterwards
};

// Closing 77, which is not listed, pays and resets nothing, and the new mission goes to the end.
// Opening 1, which is already listed, adds no second entry, so the list can shrink to just 1. When
// mission 2 is both completed and opened again it stays listed, its progress returns to 0 and its
// reward raises 1000 to 1050.
TEST_F(MissionOfferTest, RepliesReplaceOnlyAListedMissionAndNeverListOneTwice) {
  // Active: 1 (progress 5), 2 (progress 2, reward 50); 4 is on offer; the player has 1000.
  const std::vector<ReplaceCase> cases{
      {"change of a listed mission", false, 2, 4, {1, 4}, 1000, 0},
      {"completion of a listed mission", true, 2, 4, {1, 4}, 1050, 0},
      {"change of a mission not listed", false, 77, 4, {1, 2, 4}, 1000, 2},
      {"completion of a mission not listed", true, 77, 4, {1, 2, 4}, 1000, 2},
      {"change to a listed mission", false, 2, 1, {1}, 1000, 0},
      {"completion of a mission not listed, to a listed one", true, 77, 1, {1, 2}, 1000, 2},
      {"completion whose new mission is the closed one", true, 2, 2, {1, 2}, 1050, 0},
  };
  for (const ReplaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Progress, gold and the active list would otherwise carry over from the case before.
    ResetAll();
    auto first = AddActive(1, Type::TotalItem, 10);
    auto second = AddActive(2, Type::TotalMonster, 3);
    AddRow(4, Type::DecomItem, 10);
    first->m_iProgress = 5;
    second->m_iProgress = 2;
    second->m_iRewardRef = 50;
    PlayerManager::GetInst().SetGold(1000);

    const std::string api = c.isCompletion ? "mission/updates" : "mission/change";
    // The two requests differ in shape: a completion carries lists of ids, a change carries single
    // ids.
    TolvyJson::PlainMap body = c.isCompletion ? TolvyJson::PlainMap{{"completeIds", TolvyJson::PlainList{c.closeId}},
                                                                    {"openIds", TolvyJson::PlainList{c.openId}}}
                                              : TolvyJson::PlainMap{{"closeId", c.closeId}, {"openId", c.openId}, {"isFree", true}};
    WebServer::RequestData request(api, std::move(body), true, WebServer::RequestData::Type::Play);
    ApiRoutes routes;
    // The response argument is null, so the result can come only from the ids in the request body.
    routes.Find(api)->parse(request, nullptr);

    std::vector<int> ids;
    for (const auto& m : Active()) ids.push_back(m->m_iId);
    EXPECT_EQ(ids, c.active);
    EXPECT_EQ(PlayerManager::GetInst().GetGold(), c.gold);
    EXPECT_EQ(first->m_iProgress, 5) << "a mission not closed keeps its progress";
    EXPECT_EQ(second->m_iProgress, c.closedProgress);
  }
}

TEST_F(MissionOfferTest, ChangeOnAnEmptyListOrToAnUnknownMissionLeavesNoEmptyEntry) {
  auto opened = AddRow(4, Type::DecomItem, 10);
  // Nothing is listed, so there is no place to take over and mission 4 is appended.
  Missions().ParseMissionChangeData(TolvyJson::PlainMap{{"closeId", 1}, {"openId", 4}, {"isFree", false}});
  EXPECT_EQ(Active(), (MissionManager::MissionDataList{opened}));
  Missions().ParseMissionChangeData(TolvyJson::PlainMap{{"closeId", 4}, {"openId", 99}, {"isFree", false}});
  // Mission 4 was closed and 99 has no row. The slot must disappear; a null left in it would break
  // code that walks the list, such as the id loop in the test above.
  EXPECT_TRUE(Active().empty());
  // Without closeId the request cannot be read, and that is an error, unlike an id that is merely
  // not listed.
  EXPECT_THROW(Missions().ParseMissionChangeData(TolvyJson::PlainMap{{"openId", 4}}), TolvyJson::JsonError);
}

TEST_F(MissionOfferTest, CompletionAddsTheRewardWhateverItsKind) {
  auto done = AddActive(1, Type::TotalMonster, 3);
  done->m_iRewardRef = 300;
  // A reward type other than the default, to show that the amount of 300 is added to the gold
  // regardless of it: 1000 becomes 1300.
  done->m_eRewardType = static_cast<RewardManager::Type>(2);
  auto next = AddRow(2, Type::TotalItem, 10);
  PlayerManager::GetInst().SetGold(1000);
  done->m_iProgress = 3;
  Missions().ParseMissionUpdateData(
      TolvyJson::PlainMap{{"completeIds", TolvyJson::PlainList{1}}, {"openIds", TolvyJson::PlainList{2}}});
  EXPECT_EQ(PlayerManager::GetInst().GetGold(), 1300);
  EXPECT_EQ(Active(), (MissionManager::MissionDataList{next}));
  EXPECT_EQ(done->m_iProgress, 0);

  // Not active: no reward.
  Missions().ParseMissionUpdateData(
      TolvyJson::PlainMap{{"completeIds", TolvyJson::PlainList{1}}, {"openIds", TolvyJson::PlainList{2}}});
  // The same completion applied twice pays once: by now mission 1 is no longer active, and being
  // in the catalogue does not earn a reward.
  EXPECT_EQ(PlayerManager::GetInst().GetGold(), 1300);
  // An empty completeIds list is rejected as unreadable, although openIds alone would name a
  // mission to add.
  EXPECT_THROW(Missions().ParseMissionUpdateData(
                   TolvyJson::PlainMap{{"completeIds", TolvyJson::PlainList{}}, {"openIds", TolvyJson::PlainList{2}}}),
               TolvyJson::JsonError);
}

TEST_F(MissionOfferTest, RouteTableAppliesTheRequestMapsOfBothReplies) {
  auto closed = AddActive(1, Type::TotalMonster, 3);
  closed->m_iRewardRef = 50;
  auto opened = AddRow(2, Type::TotalItem, 10);
  auto reopened = AddRow(3, Type::SellItem, 10);
  ApiRoutes routes;
  WebServer::RequestData change("mission/change", TolvyJson::PlainMap{{"closeId", 1}, {"openId", 2}, {"isFree", true}},
                                 true, WebServer::RequestData::Type::Play);
  // This closes mission 1, which carries a reward of 50. A change must not pay it, and the final
  // gold total shows whether it did.
  routes.Find("mission/change")->parse(change, nullptr);
  EXPECT_EQ(Active(), (MissionManager::MissionDataList{opened}));

  WebServer::RequestData update(
      "mission/updates",
      TolvyJson::PlainMap{{"completeIds", TolvyJson::PlainList{2}}, {"openIds", TolvyJson::PlainList{3}}}, true,
      WebServer::RequestData::Type::Play);
  // The reward is set after the request was built and still counts, because it is read from the
  // mission row when the reply is applied.
  opened->m_iRewardRef = 70;
  routes.Find("mission/updates")->parse(update, nullptr);
  EXPECT_EQ(Active(), (MissionManager::MissionDataList{reopened}));
  // Only the completion of mission 2 paid out. A total of 120 would mean that the change had paid
  // its 50 as well.
  EXPECT_EQ(PlayerManager::GetInst().GetGold(), 70);
}

}  // namespace
}  // namespace missiontest
