// The map unlock conditions (they count shelter floors) and the automatic-expedition
// replies: what each does to the themas, the citizen out there and its room.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "data/MapManager.h"
#include "json/JsonObject.h"
#include "json/PlainValue.h"
#include "model/CharacterManager.h"
#include "model/RoomManager.h"
#include "net/PlayerManager.h"

namespace {

using TolvyJson::PlainMap;

TolvyJson::JsonObjectCollectionPtr Json(const std::string& text) {
  return TolvyJson::RequireObject(TolvyJson::JsonTextParser::Parse(text));
}

/// An "autoExplore" block as the server sends it.
std::string Block(const std::string& themaId, int srl, int state, int start = 10, int refresh = 20, int ret = 30,
                  int total = 40) {
  // themaId is pasted in as raw JSON text while the other values are formatted as numbers. So "1"
  // yields the number 1, and R"("1")" yields a quoted string, which is how a test builds a block
  // with the wrong type.
  return R"({"themaId":)" + themaId + R"(,"characterSrl":)" + std::to_string(srl) + R"(,"characterState":)" +
         std::to_string(state) + R"(,"autoExploreStartTs":)" + std::to_string(start) +
         R"(,"autoExploreRefreshTs":)" + std::to_string(refresh) + R"(,"autoExploreReturnCompleteTs":)" +
         std::to_string(ret) + R"(,"autoExploreTotalTs":)" + std::to_string(total) + "}";
}

// The order matches Block's arguments after themaId (character, state, start, refresh, return,
// total), so an expected list can be read straight off the Block call.
std::vector<std::int32_t> AEFields(const MapManager::ThemaData& t) {
  return {t.m_iAECharacterSrl, t.m_iAECharacterState, t.m_iAEStartTs,
          t.m_iAERefreshTs,    t.m_iAERetrunCompleteTs, t.m_iAETotalExploreTs};
}

// One thema with no expedition, one citizen and one open floor where that citizen works. The
// fixture keeps the same shared pointers it puts into the managers, so a test sees a reply's
// effect directly through its members.
class MapAutoExploreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The managers are singletons that outlive a test, so they are dropped before the set-up as
    // well as after the test.
    Reset();
    m_pThema = std::make_shared<MapManager::ThemaData>();
    m_pThema->m_iId = 1;
    MapManager::GetInst().m_lThemaDataList->push_back(m_pThema);

    m_pCitizen = std::make_shared<CharacterManager::CharacterOwn>();
    // This id is what the replies and requests call characterSrl; the two must agree for a reply
    // to reach this citizen.
    m_pCitizen->m_iId = 7;
    m_pCitizen->m_iHp = 50;
    // The accrued values (5 HP here, 9 exp below) start above 0 so that clearing them and keeping
    // them give different results.
    m_pCitizen->m_iPlusHp = 5;
    m_pCitizen->m_iRp = 3;
    m_pCitizen->SetExp(100);
    m_pCitizen->m_iPlusExp = 9;
    m_pCitizen->m_isSlotStart = true;
    // A nonzero start time lets the tests tell a citizen taken off its slot (0) from one left
    // working (1234).
    m_pCitizen->m_iSlotStartTime = 1234;
    m_pCitizen->AddHaveItem(11, 2);
    PlayerManager::GetInst().m_lCharacterList->push_back(m_pCitizen);

    m_pFloor = std::make_shared<RoomManager::RoomFloorData>();
    m_pFloor->m_iId = 1;
    m_pFloor->m_isLock = false;
    // The same citizen object sits in the player's list and in this slot, so a start reply has to
    // update the citizen and also empty the slot.
    m_pFloor->m_dWorkSlotList[0] = m_pCitizen;
    RoomManager::GetInst().m_lRoomFloorData->push_back(m_pFloor);
  }
  void TearDown() override { Reset(); }
  static void Reset() {
    MapManager::Destroy();
    PlayerManager::Destroy();
    RoomManager::Destroy();
  }

  static MapManager& Maps() { return MapManager::GetInst(); }

  MapManager::ThemaDataPtr m_pThema;
  CharacterManager::CharacterOwnPtr m_pCitizen;
  RoomManager::RoomFloorDataPtr m_pFloor;
};

// ---- unlock conditions ---------------------------------------------------------------------

TEST_F(MapAutoExploreTest, UnlockConditionsCompareAtLeast) {
  // Floors: the fixture's floor (room 0) plus two unlocked floors of room 5 and a locked one.
  for (const auto& [roomId, locked] : std::vector<std::pair<int, bool>>{{5, false}, {5, false}, {5, true}}) {
    // m_iId stays unset because these floors are only counted by room and lock state.
    auto floor = std::make_shared<RoomManager::RoomFloorData>();
    floor->m_iShelterRoomId = roomId;
    floor->m_isLock = locked;
    RoomManager::GetInst().m_lRoomFloorData->push_back(floor);
  }
  PlayerManager::GetInst().m_iShelterUpgradeCnt = 4;
  PlayerManager::GetInst().m_iMissionClearCnt = 2;
  // {type, refId, ref, passes}
  const std::vector<std::tuple<int, int, int, bool>> cases{
      {1, 5, 2, true},  {1, 5, 3, false}, {1, 0, 3, true}, {1, 0, 4, false},  // refId 0: every open floor
      {2, 0, 4, true},  {2, 0, 5, false}, {3, 0, 2, true}, {3, 0, 3, false}, {9, 0, 0, false}};
  // Ids follow the order of the cases from 1 up. The map checks below depend on that: 1, 3 and 5
  // are passing rows, 2 is a failing one.
  int id = 0;
  for (const auto& [type, refId, ref, passes] : cases) {
    auto row = std::make_shared<MapManager::UnlockConditionData>();
    row->m_iId = ++id;
    row->m_iType = type;
    row->m_iRefId = refId;
    row->m_iRef = ref;
    Maps().m_lUnlockConditionDataList.push_back(row);
    // Type 1 counts open floors: room 5 has two, since its third is locked, so a goal of 2 passes
    // and 3 fails; with refId 0 the fixture's floor joins in and the count is 3. Type 2 compares
    // the 4 upgrades and type 3 the 2 cleared missions. Type 9 fails even with a goal of 0.
    EXPECT_EQ(Maps().ConditionCheck(id), passes) << type << " " << refId << " " << ref;
  }
  // An id without a row throws instead of counting as a failed condition.
  EXPECT_THROW(Maps().ConditionCheck(99), MapManager::MapRuleError);

  MapManager::MapData map;
  EXPECT_TRUE(Maps().IsUnlockConditionCheck(map));  // no condition
  map.m_aUnlockCondition = {1, 3, 5};
  EXPECT_TRUE(Maps().IsUnlockConditionCheck(map));
  map.m_aUnlockCondition = {1, 2, 5};
  EXPECT_FALSE(Maps().IsUnlockConditionCheck(map));
  map.m_aUnlockCondition = {2, 99};  // every id is evaluated: the missing row is still an error
  EXPECT_THROW(Maps().IsUnlockConditionCheck(map), MapManager::MapRuleError);
}

// ---- start and resurrection ----------------------------------------------------------------

TEST_F(MapAutoExploreTest, StartTakesTheCitizenOutOfItsRoom) {
  // The character part has hp and exp but no rp, so one reply covers both fields that are replaced
  // and a field that is kept.
  Maps().ParseAutoExploreStartData(*Json(R"({"character":{"hp":80,"exp":300},"autoExplore":)" + Block("1", 7, 1) + "}"),
                                   PlainMap{{"characterSrl", 7}, {"themaId", 1}});
  EXPECT_EQ(AEFields(*m_pThema), (std::vector<std::int32_t>{7, 1, 10, 20, 30, 40}));
  EXPECT_EQ(m_pCitizen->m_iHp, 80);
  // A new HP value replaces the old one and clears what had accrued on top of it; exp below
  // behaves the same way.
  EXPECT_EQ(m_pCitizen->m_iPlusHp, 0);
  EXPECT_EQ(m_pCitizen->m_iRp, 3);  // absent: kept
  EXPECT_EQ(m_pCitizen->GetExp(), 300);
  EXPECT_EQ(m_pCitizen->m_iPlusExp, 0);
  EXPECT_TRUE(m_pFloor->m_dWorkSlotList.empty());
  EXPECT_EQ(m_pCitizen->m_iSlotStartTime, 0);
}

TEST_F(MapAutoExploreTest, StartWithoutCharacterLeavesTheCitizenInItsRoom) {
  // The thema is filled from the block alone, so the empty request does no harm. Without a
  // character part the citizen keeps its HP, slot and start time.
  Maps().ParseAutoExploreStartData(*Json(R"({"autoExplore":)" + Block("1", 7, 1) + "}"), PlainMap{});
  EXPECT_EQ(m_pThema->m_iAECharacterSrl, 7);
  EXPECT_EQ(m_pFloor->m_dWorkSlotList.size(), 1u);
  EXPECT_EQ(m_pCitizen->m_iSlotStartTime, 1234);
  EXPECT_EQ(m_pCitizen->m_iHp, 50);
}

TEST_F(MapAutoExploreTest, StartWithoutBlockIsAnErrorAndChangesNothing) {
  // The character part is readable, yet HP stays at 50: the missing block has to be detected
  // before the citizen is changed.
  EXPECT_THROW(Maps().ParseAutoExploreStartData(*Json(R"({"character":{"hp":80}})"), PlainMap{{"characterSrl", 7}}),
               TolvyJson::JsonError);
  EXPECT_EQ(m_pCitizen->m_iHp, 50);
  EXPECT_EQ(m_pFloor->m_dWorkSlotList.size(), 1u);
}

TEST_F(MapAutoExploreTest, BlockThemaIdMustBeAJsonNumberAndUnknownThemasAreIgnored) {
  // The quoted id would match the thema if it were converted, so the exception shows that the type
  // is checked. Thema 42 below is well formed but has no row, and is passed over without an error.
  EXPECT_THROW(Maps().ParseAutoExploreUpdateData(*Json(R"({"autoExplore":)" + Block(R"("1")", 7, 2) + "}")),
               TolvyJson::JsonError);
  EXPECT_EQ(m_pThema->m_iAECharacterSrl, 0);
  Maps().ParseAutoExploreUpdateData(*Json(R"({"autoExplore":)" + Block("42", 7, 2) + "}"));
  EXPECT_EQ(m_pThema->m_iAECharacterSrl, 0);
  Maps().ParseAutoExploreUpdateData(*Json(R"({"autoExplore":)" + Block("1", 7, 2, 1, 2, 3, 4) + "}"));
  EXPECT_EQ(AEFields(*m_pThema), (std::vector<std::int32_t>{7, 2, 1, 2, 3, 4}));
}

// ---- check ---------------------------------------------------------------------------------

TEST_F(MapAutoExploreTest, CheckUpdatesThemaCitizenAndCarriedItems) {
  // Both elements are about citizen 7. The first brings rp and items for a known thema, the second
  // brings exp for thema 42, which has no row.
  const std::string reply = R"({"autoExplores":[)"
                            R"({"autoExplore":)" + Block("1", 7, 3) + R"(,"character":{"rp":9},)"
                            R"("items":[{"id":11,"cnt":3},{"id":12,"cnt":1}]},)"
                            R"({"autoExplore":)" + Block("42", 7, 1) + R"(,"character":{"exp":555}}]})";
  Maps().ParseAutoExploresUpdateData(*Json(reply));
  EXPECT_EQ(m_pThema->m_iAECharacterState, 3);
  // "hp" absent: HP and accrued HP kept.
  EXPECT_EQ(m_pCitizen->m_iHp, 50);
  // Accrued HP is cleared only together with a new hp value, so the 5 from SetUp remains.
  EXPECT_EQ(m_pCitizen->m_iPlusHp, 5);
  EXPECT_EQ(m_pCitizen->m_iRp, 9);
  // The second element's thema has no row, its citizen part still applies.
  EXPECT_EQ(m_pCitizen->GetExp(), 555);
  // The accrued 9 is cleared because the second element carried exp.
  EXPECT_EQ(m_pCitizen->m_iPlusExp, 0);
  ASSERT_EQ(m_pCitizen->m_lHaveItem.size(), 2u);
  // Items merge by id: the 2 from SetUp plus 3 make 5. Id 12 was not carried before, so it becomes
  // a new entry behind it.
  EXPECT_EQ(m_pCitizen->m_lHaveItem[0].m_iCount, 5);
  EXPECT_EQ(m_pCitizen->m_lHaveItem[1].m_iId, 12);
  // Checking never moves the citizen out of a room.
  EXPECT_EQ(m_pFloor->m_dWorkSlotList.size(), 1u);
}

TEST_F(MapAutoExploreTest, CheckWithABadElementChangesNothing) {
  // The first element is complete and the second has no autoExplore block. Neither the thema's
  // state nor the HP changes, so the good element must not be applied before the bad one is found.
  const std::string reply = R"({"autoExplores":[{"autoExplore":)" + Block("1", 7, 3) +
                            R"(,"character":{"hp":1}},{"character":{"hp":2}}]})";
  EXPECT_THROW(Maps().ParseAutoExploresUpdateData(*Json(reply)), TolvyJson::JsonError);
  EXPECT_EQ(m_pThema->m_iAECharacterState, 0);
  EXPECT_EQ(m_pCitizen->m_iHp, 50);
}

// ---- end, fast return, give up -------------------------------------------------------------

TEST_F(MapAutoExploreTest, EndAndGiveupClearTheThemaAndQueueTheReport) {
  // Both passes share one fixture, so the lines below put back the thema, wait type, HP and an
  // item. Otherwise the second pass could succeed on what the first one left.
  for (const bool giveup : {false, true}) {
    SCOPED_TRACE(giveup ? "giveup" : "end");
    Maps().ParseAutoExploreUpdateData(*Json(R"({"autoExplore":)" + Block("1", 7, 2) + "}"));
    m_pCitizen->m_iExploreWaitType = 0;
    m_pCitizen->m_iHp = 50;
    m_pCitizen->AddHaveItem(11, 1);
    const PlainMap request{{"characterSrl", 7}, {"themaId", 1}};
    if (giveup) {
      Maps().ParseAutoExploreGiveupData(request);
    } else {
      Maps().ParseAutoExploreEndData(request);
    }
    // The citizen was out under this thema, and both kinds of ending set all six expedition fields
    // back to 0.
    EXPECT_EQ(AEFields(*m_pThema), std::vector<std::int32_t>(6, 0));
    EXPECT_EQ(m_pCitizen->m_iExploreWaitType, 2);
    // Giving up costs the citizen its HP down to 1 and the items it carries; a normal end keeps
    // both. The wait type becomes 2 either way.
    EXPECT_EQ(m_pCitizen->m_iHp, giveup ? 1 : 50);
    EXPECT_EQ(m_pCitizen->m_lHaveItem.empty(), giveup);
  }
}

TEST_F(MapAutoExploreTest, GiveupForACitizenNoThemaHoldsStillSettlesTheCitizen) {
  // The thema is held by citizen 8 while the request names 7 and carries no themaId. The citizen
  // is settled from characterSrl alone, and the thema must not be cleared for someone else's
  // request.
  Maps().ParseAutoExploreUpdateData(*Json(R"({"autoExplore":)" + Block("1", 8, 1) + "}"));
  Maps().ParseAutoExploreGiveupData(PlainMap{{"characterSrl", 7}});
  EXPECT_EQ(m_pCitizen->m_iHp, 1);
  EXPECT_TRUE(m_pCitizen->m_lHaveItem.empty());
  EXPECT_EQ(m_pCitizen->m_iExploreWaitType, 2);
  EXPECT_EQ(m_pThema->m_iAECharacterSrl, 8);  // another citizen's expedition is untouched
  EXPECT_TRUE(Maps().IsAutoExploreCharacter(8));
  EXPECT_FALSE(Maps().IsAutoExploreCharacter(7));
}

}  // namespace
