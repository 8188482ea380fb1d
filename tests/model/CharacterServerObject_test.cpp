// The server character object: the reader, the partial reader of a cured mutant, the list
// reader that sorts objects into lists, slots and rescuers, and the writer.

#include <string>
#include <vector>

#include "CitizenFixture.h"
#include "json/JsonRead.h"
#include "json/JsonText.h"
#include "json/PlainValue.h"

namespace citizentest {
namespace {

using TolvyJson::PlainMap;

/// A complete object of a citizen inside the shelter in no room; `extra` members replace
/// or add to it (a null value removes the member).
PlainMap CharacterObject(int srl, const PlainMap& extra = {}) {
  // The equipment ids are left out here, so a test adds them when it needs them. An ownerSrl of 0
  // stands for a citizen without a rescuer.
  PlainMap map{{"name", "Mina Park"},
               {"rareType", 2},
               {"sexType", 1},
               {"skinColorId", 3},
               {"hairId", 4},
               {"faceId", 5},
               {"jobId", 6},
               {"grade", 2},
               {"con", 7},
               {"dex", 8},
               {"str", 9},
               {"luck", 10},
               {"pollutionLevel", 0},
               {"srl", srl},
               {"cureCnt", 0},
               {"hp", 55},
               {"rp", 6},
               {"shelterRoomTaskStartTs", 1700000000},
               {"isExplore", false},
               {"itemRecipeId", 0},
               {"lastExploreMapId", 12},
               {"desireId", 3},
               {"desireCnt", 1},
               {"citizenNamedId", 0},
               {"exp", 250},
               {"isInside", true},
               {"shelterFloorId", 0},
               {"shelterRoomSlot", 0},
               {"ownerSrl", 0}};
  for (const auto& [key, value] : extra) {
    // Since null means removal, a test cannot use `extra` to give a member a null value; it always
    // tests an absent one.
    if (value.IsNull()) {
      map.Remove(key);
    } else {
      map.Set(key, value);
    }
  }
  return map;
}

// Copies the map into shared ownership, so the collection does not depend on the caller's
// temporary. Unlike Array, it does not go through JSON text.
TolvyJson::JsonObjectCollectionPtr Object(const PlainMap& map) {
  return std::make_shared<TolvyJson::JsonObjectCollection>("", std::make_shared<PlainMap>(map));
}

/// The objects as a parsed JSON array, as a reply brings them.
TolvyJson::JsonArrayCollectionPtr Array(const std::vector<PlainMap>& objects) {
  TolvyJson::PlainList list;
  for (const PlainMap& o : objects) list.Add(o);
  return TolvyJson::RequireArray(TolvyJson::JsonTextParser::Parse(TolvyJson::WritePlainJson(list)));
}

// Fixture for the readers and the writer. The catalogue gets one suit (11), one mask (21) and one
// bot (31), the ids that tests put on citizens. The list reader works on the fixture's own lists
// and floors, which stay filled from one Parse call to the next within a test.
class CharacterServerObjectTest : public CitizenFixture {
 protected:
  void SetUp() override {
    CitizenFixture::SetUp();
    AddSuit(11, 0, 0, 0, 0, 0);
    AddMask(21, 0, 0, 0, 0, 0);
    AddBot(31, 10, 1.0f);
  }

  // The room row goes to the RoomManager singleton and the floor to the fixture's list, tied by
  // the room id; the room type is thus reached through the floor's m_iShelterRoomId. The returned
  // pointer shares the record that Parse fills, so a test can read its slots afterwards.
  RoomManager::RoomFloorDataPtr AddFloor(int id, int roomId, int roomType) {
    auto room = std::make_shared<RoomManager::RoomsData>();
    room->m_iId = roomId;
    room->m_iType = roomType;
    RoomManager::GetInst().m_lRoomsData.push_back(room);
    auto floor = std::make_shared<RoomManager::RoomFloorData>();
    floor->m_iId = id;
    floor->m_iShelterRoomId = roomId;
    m_lFloors.push_back(floor);
    return floor;
  }

  // Does not clear the lists first. A test that parses twice sees the results of both calls unless
  // it empties them itself.
  void Parse(const std::vector<PlainMap>& objects) {
    Catalogue().ParseCharacterData(*Array(objects), m_lC, m_lE, m_lW, m_lFloors);
  }

  // The floors handed to the reader, apart from those the RoomManager singleton holds.
  RoomManager::RoomFloorDataList m_lFloors;
  CharacterManager::CharacterOwnList m_lC, m_lE, m_lW;
};

TEST_F(CharacterServerObjectTest, ReaderFillsEveryField) {
  // The reader looks for a named row with this id and marks it as collected, so the row must be
  // there before the read.
  auto named = std::make_shared<CharacterManager::CitizenNamedData>();
  named->m_iId = 5;
  Catalogue().m_lCitizenNamedDataList.push_back(named);
  // The text "TRUE" is accepted as a boolean here, whereas the number 1 is refused in the test of
  // bad members.
  const CharacterPtr c = Catalogue().CreateCharacterOwn(
      *Object(CharacterObject(17, {{"citizenNamedId", 5}, {"isExplore", "TRUE"}, {"itemBotId", 31}, {"itemSuitId", 11}})));
  const CharacterManager::CharacterBaseData& b = *c->m_pData;
  EXPECT_EQ(b.m_strName, "Mina Park");
  EXPECT_EQ(std::vector<int>({b.m_iRareType, b.m_iSexType, b.m_iSkinColorId, b.m_iHairId, b.m_iFaceId, b.m_iJobId,
                              b.m_iGrade, b.m_iCon, b.m_iDex, b.m_iStr, b.m_iLuck, b.m_iStartPollutionLevel}),
            std::vector<int>({2, 1, 3, 4, 5, 6, 2, 7, 8, 9, 10, 0}));
  EXPECT_EQ(c->m_iId, 17);
  EXPECT_EQ(c->m_iHp, 55);
  EXPECT_EQ(c->m_iRp, 6);
  EXPECT_EQ(c->m_iSlotStartTime, 1700000000);
  // A start time alone does not start the task. The single-object reader leaves the flag off; the
  // list reader sets it when it seats the citizen.
  EXPECT_FALSE(c->m_isSlotStart);
  // Comes from isExplore being true.
  EXPECT_EQ(c->m_iExploreWaitType, 1);
  EXPECT_EQ(c->m_iLastQuestId, 12);
  EXPECT_EQ(c->m_iDesireId, 3);
  EXPECT_EQ(c->m_iDesireCnt, 1);
  EXPECT_EQ(c->GetExp(), 250);
  EXPECT_EQ(c->m_iPlusExp, 0);
  EXPECT_EQ(c->m_iNamedId, 5);
  EXPECT_TRUE(named->m_isCollect);
  // Read in the order suit, mask, bot, whatever the object's member order.
  ASSERT_EQ(c->m_lEquipItem.size(), 2u);
  EXPECT_EQ(c->m_lEquipItem[0].m_iId, 11);
  EXPECT_EQ(c->m_lEquipItem[1].m_iId, 31);
  EXPECT_EQ(c->m_lEquipItem[1].m_iCount, 1);
  EXPECT_TRUE(c->m_lHaveItem.empty());
  EXPECT_TRUE(c->m_lRescueCharacter.empty());
}

// The base object has no equipment members at all, which covers the absent case; the mask id 0
// covers the other. Neither adds an entry to the equipment list.
TEST_F(CharacterServerObjectTest, AbsentOrZeroEquipmentMeansNone) {
  EXPECT_TRUE(Catalogue().CreateCharacterOwn(*Object(CharacterObject(1)))->m_lEquipItem.empty());
  EXPECT_TRUE(Catalogue().CreateCharacterOwn(*Object(CharacterObject(1, {{"itemMaskId", 0}})))->m_lEquipItem.empty());
  // A named id without a row marks nothing and is no error.
  EXPECT_NO_THROW(Catalogue().CreateCharacterOwn(*Object(CharacterObject(1, {{"citizenNamedId", 99}}))));
}

TEST_F(CharacterServerObjectTest, MissingOrBadRequiredMembersAreErrors) {
  for (const char* key : {"name", "rareType", "srl", "hp", "shelterRoomTaskStartTs", "isExplore", "exp", "desireCnt"}) {
    SCOPED_TRACE(key);
    // Null removes the member, so each round reads an object that lacks exactly one required key.
    EXPECT_THROW(Catalogue().CreateCharacterOwn(*Object(CharacterObject(1, {{key, nullptr}}))), TolvyJson::JsonError);
  }
  // Text passes for a number only when it is numeric, and a boolean is not taken from a number.
  EXPECT_THROW(Catalogue().CreateCharacterOwn(*Object(CharacterObject(1, {{"hp", "lots"}}))), TolvyJson::JsonError);
  EXPECT_THROW(Catalogue().CreateCharacterOwn(*Object(CharacterObject(1, {{"isExplore", 1}}))), TolvyJson::JsonError);
}

TEST_F(CharacterServerObjectTest, ListReaderSortsInsideWaitingAndExploring) {
  // Citizen 2 is inside and exploring, so it ends up in two lists. Citizen 3 is outside and has no
  // floor or slot member, which the reader accepts for such an object; for one inside, a missing
  // slot is an error.
  Parse({CharacterObject(1), CharacterObject(2, {{"isExplore", true}}),
         CharacterObject(3, {{"isInside", false}, {"shelterFloorId", nullptr}, {"shelterRoomSlot", nullptr}})});
  ASSERT_EQ(m_lC.size(), 2u);
  EXPECT_EQ(m_lC[0]->m_iId, 1);
  EXPECT_EQ(m_lC[1]->m_iId, 2);
  ASSERT_EQ(m_lE.size(), 1u);
  EXPECT_EQ(m_lE[0], m_lC[1]);  // the same record, not a copy
  ASSERT_EQ(m_lW.size(), 1u);
  EXPECT_EQ(m_lW[0]->m_iId, 3);
}

TEST_F(CharacterServerObjectTest, ListReaderSeatsWorkersAndStartsTheirTask) {
  AddFloor(3, 103, 2);
  AddFloor(5, 105, 5);
  struct Case {
    int floor, slot, recipe;
    bool isSeated, isSlotStart;
  };
  // A seat needs a known floor and a slot other than 0. In a room of type 2 the seated citizen
  // starts at once. In a room of type 5 the recipe decides: floor 5 with recipe 0 seats without
  // starting, with recipe 8 it does both.
  const std::vector<Case> cases = {
      {3, 0, 0, false, false},  // a floor without a slot seats nobody
      {3, 2, 0, true, true},    {5, 1, 0, true, false},  // an idle workshop does not start
      {5, 2, 8, true, true},    {9, 1, 0, false, false},  // an unknown floor seats nobody
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "floor " << c.floor << " slot " << c.slot << " recipe " << c.recipe);
    // Floors and list outlive a round, so both are emptied to let each case see its own citizen
    // alone.
    for (const auto& floor : m_lFloors) floor->m_dWorkSlotList.clear();
    m_lC.clear();
    Parse({CharacterObject(40, {{"shelterFloorId", c.floor}, {"shelterRoomSlot", c.slot}, {"itemRecipeId", c.recipe}})});
    ASSERT_EQ(m_lC.size(), 1u);
    EXPECT_EQ(m_lC[0]->m_isSlotStart, c.isSlotStart);
    const auto floor = RoomManager::GetRoomFloorData(m_lFloors, c.floor);
    // The look-up gives null for the unknown floor 9, so the floor is tested before its slots are
    // read.
    const bool isSeated = floor && floor->m_dWorkSlotList.count(c.slot) == 1 &&
                          floor->m_dWorkSlotList.at(c.slot) == m_lC[0];
    EXPECT_EQ(isSeated, c.isSeated);
  }
}

TEST_F(CharacterServerObjectTest, TwoCharactersInOneSlotAreAnError) {
  const auto floor = AddFloor(3, 103, 2);
  const PlainMap seat{{"shelterFloorId", 3}, {"shelterRoomSlot", 1}};
  // Either object is valid alone. The clash between them is reported as CharacterDataError, not as
  // a JSON error.
  EXPECT_THROW(Parse({CharacterObject(1, seat), CharacterObject(2, seat)}), CharacterManager::CharacterDataError);
  // Checked before anything is committed: no list, slot or flag changed.
  EXPECT_TRUE(m_lC.empty());
  EXPECT_TRUE(m_lE.empty());
  EXPECT_TRUE(floor->m_dWorkSlotList.empty());
}

TEST_F(CharacterServerObjectTest, ABadElementAnywhereLeavesListsSlotsRescuersAndNamedFlagsAsTheyWere) {
  const auto floor = AddFloor(3, 103, 2);
  auto named = std::make_shared<CharacterManager::CitizenNamedData>();
  named->m_iId = 40;
  Catalogue().m_lCitizenNamedDataList.push_back(named);
  // A rescuer that is in the list before the call. The rescued object names 17 as its owner, so a
  // partial commit would show up in this record.
  m_lC.push_back(MakeCharacter(17));
  const PlainMap outside{{"isInside", false}, {"shelterFloorId", nullptr}, {"shelterRoomSlot", nullptr}};
  PlainMap rescued = CharacterObject(50, outside);
  rescued.Set("ownerSrl", 17);
  // Touches several targets at once: a work slot, the exploring flag and the named row 40. If the
  // reader committed as it went, at least one of them would have changed by the time the bad
  // element was met.
  const PlainMap good = CharacterObject(1, {{"shelterFloorId", 3}, {"shelterRoomSlot", 1}, {"isExplore", true},
                                            {"citizenNamedId", 40}});
  // In turn: a non-numeric hp, a missing ownerSrl, a slot taken twice, and a rescued object
  // without exp. The bad element comes last in these, after good ones have been read.
  const std::vector<std::vector<PlainMap>> cases{
      {good, rescued, CharacterObject(2, {{"hp", "x"}})},
      {good, CharacterObject(3, outside), CharacterObject(2, {{"ownerSrl", nullptr}})},
      {good, CharacterObject(2, {{"shelterFloorId", 3}, {"shelterRoomSlot", 1}})},
      {rescued, good, CharacterObject(51, {{"isInside", false}, {"ownerSrl", 17}, {"exp", nullptr}})},
      // The named citizen's own object is bad after its named id was read.
      {CharacterObject(1, {{"citizenNamedId", 40}, {"itemSuitId", "x"}})},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    // The kinds of error differ, a slot clash or a JSON error, so the type is left open here.
    EXPECT_ANY_THROW(Parse(cases[i]));
    EXPECT_EQ(m_lC.size(), 1u);
    EXPECT_TRUE(m_lE.empty());
    EXPECT_TRUE(m_lW.empty());
    EXPECT_TRUE(m_lC[0]->m_lRescueCharacter.empty());
    EXPECT_TRUE(floor->m_dWorkSlotList.empty());
    EXPECT_FALSE(named->m_isCollect);
  }
  // The single-object reader keeps the same rule: the named row is marked only once the whole
  // object has been read.
  EXPECT_THROW(Catalogue().CreateCharacterOwn(*Object(CharacterObject(1, {{"citizenNamedId", 40}, {"itemBotId", "x"}}))),
               TolvyJson::JsonError);
  EXPECT_FALSE(named->m_isCollect);
  // The good list commits everything.
  Parse({good, rescued});
  // The earlier 17 and the new 1. The rescued 50 goes to its rescuer and is not counted here.
  EXPECT_EQ(m_lC.size(), 2u);
  EXPECT_EQ(m_lE.size(), 1u);
  EXPECT_EQ(floor->m_dWorkSlotList.size(), 1u);
  EXPECT_EQ(m_lC[0]->m_lRescueCharacter.size(), 1u);
  EXPECT_TRUE(named->m_isCollect);
}

TEST_F(CharacterServerObjectTest, RescuedCharactersGoToTheirRescuerOrNowhere) {
  const PlainMap outside{{"isInside", false}, {"shelterFloorId", nullptr}, {"shelterRoomSlot", nullptr}};
  PlainMap rescued = CharacterObject(50, outside);
  rescued.Set("ownerSrl", 17);
  PlainMap orphan = CharacterObject(51, outside);
  // No citizen has id 99, so this object is dropped without an error. It does not join the waiting
  // list either, although it is outside, because its ownerSrl is not 0.
  orphan.Set("ownerSrl", 99);
  // The rescued object comes before its rescuer: the second pass still finds it.
  Parse({rescued, orphan, CharacterObject(17)});
  ASSERT_EQ(m_lC.size(), 1u);
  EXPECT_TRUE(m_lW.empty());
  ASSERT_EQ(m_lC[0]->m_lRescueCharacter.size(), 1u);
  EXPECT_EQ(m_lC[0]->m_lRescueCharacter[0]->m_iId, 50);
}

TEST_F(CharacterServerObjectTest, ListReaderAppendsAndNeedsOwnerSrlEverywhere) {
  m_lC.push_back(MakeCharacter(8));
  Parse({CharacterObject(1)});
  EXPECT_EQ(m_lC.size(), 2u);
  // ownerSrl is required even of a citizen inside, for whom it is 0.
  EXPECT_THROW(Parse({CharacterObject(2, {{"ownerSrl", nullptr}})}), TolvyJson::JsonError);
  EXPECT_THROW(Parse({CharacterObject(2, {{"shelterRoomSlot", nullptr}})}), TolvyJson::JsonError);
  EXPECT_EQ(m_lC.size(), 2u);
  EXPECT_TRUE(m_lW.empty());
}

TEST_F(CharacterServerObjectTest, PartialReaderTurnsACuredMutantIntoACitizen) {
  // Starts as an exploring mutant with a mask, and the lines below add a running task, a carried
  // item and a rescued character. The update has to clear all of this.
  CharacterPtr c = Catalogue().CreateCharacterOwn(
      *Object(CharacterObject(4, {{"grade", 1}, {"cureCnt", 3}, {"isExplore", true}, {"itemMaskId", 21}})));
  c->m_isSlotStart = true;
  c->AddHaveItem(7, 1);
  c->m_lRescueCharacter.push_back(MakeCharacter(9));
  // Carries no name, cure count or exp, and those keep their old values. The mask id 0 takes the
  // worn mask off, so suit and bot are left as the new equipment.
  const PlainMap data{{"rareType", 4}, {"grade", 2}, {"con", 1}, {"dex", 2}, {"str", 3}, {"luck", 4},
                      {"hp", 80}, {"rp", 9}, {"itemSuitId", 11}, {"itemMaskId", 0}, {"itemBotId", 31}};
  Catalogue().UpdateCharacterOwn(*c, *Object(data));
  EXPECT_EQ(c->m_pData->m_iRareType, 4);
  EXPECT_EQ(c->m_pData->m_iGrade, 2);
  EXPECT_EQ(c->m_pData->m_iLuck, 4);
  EXPECT_EQ(c->m_iHp, 80);
  EXPECT_EQ(c->m_iRp, 9);
  EXPECT_FALSE(c->m_isSlotStart);
  EXPECT_EQ(c->m_iSlotStartTime, 0);
  EXPECT_EQ(c->m_iExploreWaitType, 0);
  ASSERT_EQ(c->m_lEquipItem.size(), 2u);
  EXPECT_EQ(c->m_lEquipItem[0].m_iId, 11);
  EXPECT_EQ(c->m_lEquipItem[1].m_iId, 31);
  EXPECT_TRUE(c->m_lHaveItem.empty());
  EXPECT_TRUE(c->m_lRescueCharacter.empty());
  EXPECT_EQ(c->m_pData->m_strName, "Mina Park");  // identity stays
  EXPECT_EQ(c->m_iCureCount, 3);
  EXPECT_EQ(c->GetExp(), 250);
}

TEST_F(CharacterServerObjectTest, PartialReaderMissingAMemberLeavesTheRecordAlone) {
  CharacterPtr c = Catalogue().CreateCharacterOwn(*Object(CharacterObject(4, {{"itemMaskId", 21}})));
  // itemBotId is absent. CreateCharacterOwn takes that as no bot, but the partial reader requires
  // all three equipment ids and treats it as an error.
  const PlainMap data{{"rareType", 4}, {"grade", 2}, {"con", 1}, {"dex", 2}, {"str", 3},
                      {"luck", 4}, {"hp", 80}, {"rp", 9}, {"itemSuitId", 11}, {"itemMaskId", 0}};
  EXPECT_THROW(Catalogue().UpdateCharacterOwn(*c, *Object(data)), TolvyJson::JsonError);
  // The old values are intact although rareType and hp were present and valid, so everything is
  // read before the record is changed. The mask is still worn too.
  EXPECT_EQ(c->m_pData->m_iRareType, 2);
  EXPECT_EQ(c->m_iHp, 55);
  ASSERT_EQ(c->m_lEquipItem.size(), 1u);
}

TEST_F(CharacterServerObjectTest, WriterOrdersMembersAndLeavesOutUnworn) {
  CharacterPtr c = Catalogue().CreateCharacterOwn(*Object(CharacterObject(17, {{"itemBotId", 31}, {"itemSuitId", 11}})));
  // These extras must not reach the text: exp stays 250 and hp 55.
  c->m_iPlusExp = 40;
  c->m_iPlusHp = 5;
  // Written as 0 below in spite of the 99; this citizen has no room and its task is not started.
  c->m_iSlotStartTime = 99;
  const std::string text = TolvyJson::WritePlainJson(c->ExportDictionary());
  // The comparison is on the exact text, so member order counts. No mask is worn, and itemMaskId
  // is left out instead of being written as 0.
  EXPECT_EQ(text,
            R"({"srl":17,"ownerSrl":0,"name":"Mina Park","rareType":2,"sexType":1,"skinColorId":3,"hairId":4,)"
            R"("jobId":6,"grade":2,"faceId":5,"str":9,"dex":8,"luck":10,"con":7,"pollutionLevel":0,"cureCnt":0,)"
            R"("exp":250,"hp":55,"rp":6,"itemSuitId":11,"itemBotId":31,"shelterFloorId":0,"shelterRoomSlot":0,)"
            R"("shelterRoomTaskStartTs":0,"itemRecipeId":0,"isInside":true,"isExplore":false,"desireId":3,)"
            R"("desireCnt":1,"lastExploreMapId":12,"citizenNamedId":0})");
}

TEST_F(CharacterServerObjectTest, WrittenObjectReadsBackIntoTheSameCitizen) {
  CharacterPtr original = Catalogue().CreateCharacterOwn(*Object(CharacterObject(17, {{"itemMaskId", 21}})));
  Parse({original->ExportDictionary()});
  ASSERT_EQ(m_lC.size(), 1u);
  const Character& back = *m_lC[0];
  // Compares the two exports, so fields that the writer leaves out, such as m_iPlusExp, are not
  // covered.
  EXPECT_EQ(TolvyJson::WritePlainJson(back.ExportDictionary()), TolvyJson::WritePlainJson(original->ExportDictionary()));
  EXPECT_TRUE(m_lE.empty());
}

}  // namespace
}  // namespace citizentest
