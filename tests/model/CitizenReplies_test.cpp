// The citizen reply handlers: the door queue, the expedition's start, end and report
// (mission events per carried item, new recipes and their setting), banishment by type,
// equipment, the cure's end, bought levels; and, for every handler that reads more than
// one member, a malformed reply or request that leaves every list and record as it was.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "data/GlobalManager.h"
#include "data/MapManager.h"
#include "data/MonsterManager.h"
#include "data/RewardManager.h"
#include "json/JsonObject.h"
#include "json/PlainValue.h"
#include "model/CharacterManager.h"
#include "model/ItemManager.h"
#include "model/MissionFixture.h"
#include "platform/Settings.h"
#include "services/AnalyticsManager.h"

namespace {

using Character = CharacterManager::CharacterOwn;
using CharacterPtr = CharacterManager::CharacterOwnPtr;
using MissionType = MissionManager::MissionType;
using TolvyJson::PlainList;
using TolvyJson::PlainMap;

// Room types, stored in m_iType of the room row that AddFloor builds, not room or floor ids: the
// recipe test uses 5 for its workshop, the cure test 3 for the room the mutant leaves.
constexpr int kProduct = 5;
constexpr int kCure = 3;

// Builders push rows straight into the manager singletons, bypassing loading. A test then calls
// one Parse handler with a reply built by Ret and a request PlainMap, and compares the lists
// through Ids and Items, or the wider state through Snapshot. As the managers are process-wide,
// they are reset both before and after a test.
class CitizenRepliesTest : public missiontest::MissionFixture {
 protected:
  void SetUp() override {
    // The base fixture is set up first and torn down last, so ResetOwn runs inside the base's
    // lifetime on both sides.
    MissionFixture::SetUp();
    ResetOwn();
  }
  void TearDown() override {
    ResetOwn();
    MissionFixture::TearDown();
  }
  // Drops the managers listed here and the stored settings. PlayerManager, RoomManager and
  // MapManager are filled by the builders too but are not in this list; loops that need them fresh
  // for a case destroy or clear them on the spot.
  static void ResetOwn() {
    CharacterManager::Destroy();
    ItemManager::Destroy();
    MonsterManager::Destroy();
    RewardManager::Destroy();
    GlobalManager::Destroy();
    AnalyticsManager::Destroy();
    platform::Settings::Reset();
  }

  // Fetches the instance at the time of the call instead of keeping a reference, so the builders
  // still reach the current manager after a case has called Destroy.
  static CharacterManager& Characters() { return CharacterManager::GetInst(); }
  static PlayerManager& Player() { return PlayerManager::GetInst(); }

  // Parses reply text and insists on an object at the top; "ret" is the label passed along for it.
  // The tests write *Ret(...) inside the handler call, so the temporary result lives until that
  // whole expression, and with it the handler, has finished.
  static TolvyJson::JsonObjectCollectionPtr Ret(std::string_view json) {
    return TolvyJson::RequireObject(TolvyJson::JsonTextParser::Parse(json), "ret");
  }

  // Adds a citizen to the end of the shelter list. The returned pointer shares the record with the
  // list, so a test can read later changes through it. The tests pass grade 1 for a mutant; the
  // default 2 is an ordinary citizen.
  static CharacterPtr AddInside(int srl, int grade = 2) {
    auto c = std::make_shared<Character>();
    c->m_iId = srl;
    c->m_pData->m_iGrade = grade;
    Player().m_lCharacterList->push_back(c);
    return c;
  }
  // Same as AddInside, but for the waiting list. A record belongs to one of the two lists, so
  // moving it between them shows up as a change in both texts.
  static CharacterPtr AddWaiting(int srl, int grade = 2) {
    auto c = std::make_shared<Character>();
    c->m_iId = srl;
    c->m_pData->m_iGrade = grade;
    Player().m_lWaitCharacterList->push_back(c);
    return c;
  }
  // Puts an existing record into the door queue without adding it to the shelter list, hence the
  // usual Queue(AddInside(n)). Both lists then share one record, so a changed wait type is visible
  // through either.
  static void Queue(const CharacterPtr& c, int waitType = 1) {
    c->m_iExploreWaitType = waitType;
    Player().m_lExploreWaitList->push_back(c);
  }

  // The tests rely on these types: 2 for suits, 3 for masks and 5 for items that are counted but
  // not stored. The grade matters to the missions that count by rarity.
  static ItemManager::ItemDataPtr AddItem(int id, int type, int grade = 0) {
    auto row = std::make_shared<ItemManager::ItemData>();
    row->m_iId = id;
    row->m_iType = type;
    row->m_iGrade = grade;
    ItemManager::GetInst().m_lItemDataList.push_back(row);
    return row;
  }
  // A locked recipe is one still to be found; a report that names it clears the flag.
  static ItemManager::ItemRecipeDataPtr AddRecipe(int id, bool locked) {
    auto row = std::make_shared<ItemManager::ItemRecipeData>();
    row->m_iId = id;
    row->m_isLock = locked;
    ItemManager::GetInst().m_lItemRecipeDataList.push_back(row);
    return row;
  }
  // Builds a floor and the room it points to. The room id is ten times the floor id, so floor 1
  // uses room 10; with the two ids different, a lookup that mixes them up cannot succeed by
  // accident.
  static RoomManager::RoomFloorDataPtr AddFloor(int id, int roomType, bool locked = false) {
    auto room = std::make_shared<RoomManager::RoomsData>();
    room->m_iId = id * 10;
    room->m_iType = roomType;
    RoomManager::GetInst().m_lRoomsData.push_back(room);
    auto floor = std::make_shared<RoomManager::RoomFloorData>();
    floor->m_iId = id;
    floor->m_iNowFloor = id;
    floor->m_iShelterRoomId = room->m_iId;
    floor->m_isLock = locked;
    RoomManager::GetInst().m_lRoomFloorData->push_back(floor);
    return floor;
  }
  // A boss rate of 0 stands for a map without a boss, which the all-clear rule leaves out, as it
  // does an inactive map.
  static MapManager::MapDataPtr AddMap(int id, int bossRate, bool active, bool clear = false) {
    auto map = std::make_shared<MapManager::MapData>();
    map->m_iId = id;
    map->m_iBossRate = bossRate;
    map->m_isActive = active;
    map->m_isClear = clear;
    MapManager::GetInst().m_lMapDataList->push_back(map);
    return map;
  }
  // Two level rows with next-level values 100 and 300; the second adds 10 HP and 1 RP. The gold
  // test goes from 50 to 150 experience and so crosses the first value.
  static void AddLevels() {
    for (auto [level, next, plusHp, plusRp] : {std::array{1, 100, 0, 0}, std::array{2, 300, 10, 1}}) {
      auto row = std::make_shared<CharacterManager::CitizenLevelData>();
      row->m_iLevel = level;
      row->m_iNextExp = next;
      row->m_iPlusHp = plusHp;
      row->m_iPlusRp = plusRp;
      Characters().m_lCitizenLevelDataList.push_back(row);
    }
  }
  // Constants are held as text, so numbers are passed as strings. An existing key is overwritten,
  // which lets the malformed cases put back a constant that one of them erases.
  static void SetConst(const std::string& key, const std::string& value) {
    GlobalManager::GetInst().m_dGlobalMap[key] = value;
  }

  // Writes "serial:waitType " per record in list order, so one comparison covers membership, order
  // and queue state. Serials 1 and 3 with types 1 and 2 give "1:1 3:2 "; an empty list gives an
  // empty text. The trailing space is part of the expected strings.
  static std::string Ids(const CharacterManager::CharacterOwnList& list) {
    std::string text;
    for (const CharacterPtr& c : list) text += std::to_string(c->m_iId) + ":" + std::to_string(c->m_iExploreWaitType) + " ";
    return text;
  }
  // Writes "idxcount " per entry without merging equal ids, so two pickups of item 7 read "7x2 7x3
  // " and stay distinct from one entry of 5.
  static std::string Items(const std::vector<ItemManager::Item>& items) {
    std::string text;
    for (const ItemManager::Item& item : items) text += std::to_string(item.m_iId) + "x" + std::to_string(item.m_iCount) + " ";
    return text;
  }

  /// Everything a handler may change, as one text.
  static std::string Snapshot() {
    // The malformed cases compare two of these texts, so a change to a member that is not written
    // here goes unnoticed. When a handler starts to change another member, add it to this text.
    std::ostringstream out;
    const auto records = [&out](const CharacterManager::CharacterOwnList& list) {
      for (const CharacterPtr& c : list) {
        out << c->m_iId << "{" << c->m_pData->m_strName << "," << c->m_pData->m_iGrade << "," << c->m_iHp << ","
            << c->m_iPlusHp << "," << c->m_iRp << "," << c->GetExp() << "," << c->m_iPlusExp << ","
            << c->m_iExploreWaitType << "," << c->m_iCureCount << "," << c->m_iSlotStartTime << ","
            << c->m_isSlotStart << "," << c->m_iProductItemRecipeId << "," << c->m_iDesireId << ","
            << c->m_iLastQuestId << ",have " << Items(c->m_lHaveItem) << ",equip " << Items(c->m_lEquipItem)
            << ",rescue " << Ids(c->m_lRescueCharacter) << "} ";
      }
      // The bar ends one list, so a record moving from the end of the shelter list to the start of
      // the waiting list still changes the text.
      out << "| ";
    };
    PlayerManager& player = Player();
    records(*player.m_lCharacterList);
    records(*player.m_lWaitCharacterList);
    // A null selection is written as 0, since there may be no selected citizen when the text is
    // taken.
    out << Ids(*player.m_lExploreWaitList) << "| select " << (player.m_pSelectCharacter ? player.m_pSelectCharacter->m_iId : 0)
        << " quest " << player.m_iLastQuestId << " challenge " << player.m_isChallengeExplore << " allClear "
        << player.m_isAllClear << " end " << player.m_isEndExplore << " fail " << player.m_iLevelUpFailCount
        << " desireTime " << player.m_iLastDesireTime << " | slots ";
    for (const auto& floor : *RoomManager::GetInst().m_lRoomFloorData) {
      for (const auto& [slot, c] : floor->m_dWorkSlotList) out << floor->m_iId << "/" << slot << "=" << c->m_iId << " ";
    }
    out << "| inventory " << Items(InventoryManager::GetInst().m_lItemInventory) << "| new recipes ";
    for (const auto& recipe : ItemManager::GetInst().m_lNewItemRecipeDataList) out << recipe->m_iId << " ";
    // Flags are written in row order without ids; that is enough here because the before and after
    // texts come from the same rows.
    for (const auto& recipe : ItemManager::GetInst().m_lItemRecipeDataList) out << "lock" << recipe->m_isLock << " ";
    for (const auto& item : ItemManager::GetInst().m_lItemDataList) out << "collect" << item->m_isCollect << " ";
    for (const auto& map : *MapManager::GetInst().m_lMapDataList) {
      out << "map" << map->m_iId << "{" << map->m_isClear << "," << map->m_iNowChallengeRecord << "," << map->m_iNowStar << "} ";
    }
    for (const auto& monster : MonsterManager::GetInst().m_lMonsterDataList) out << "kill" << monster->m_isKill << " ";
    for (const auto& mission : player.m_pMissionList) out << "mission" << mission->m_iProgress << " ";
    // An unset setting reads as 0, so storing 0 where nothing was stored would not show up.
    out << "| NewRecipe " << platform::Settings::Get().GetInt("NewRecipe", 0) << " rewards "
        << RewardManager::GetInst().m_lParseRewardDataList.size() << " gold " << Characters().m_iRandomEventGold;
    return out.str();
  }

  /// Active missions of these types, in order, with a target no test reaches.
  static std::vector<std::shared_ptr<MissionManager::MissionData>> ActiveMissions(std::vector<MissionType> types,
                                                                                 int refId = 0) {
    std::vector<std::shared_ptr<MissionManager::MissionData>> rows;
    // Ids run from 1 in the order of the given types, so id 5 in a progress list belongs to the
    // row at index 4 of the returned vector.
    int id = 1;
    for (MissionType type : types) {
      // The reference goes to SpecificItem rows alone; other types get 0, and a test that needs a
      // reference on one of them sets it afterwards.
      rows.push_back(AddActive(id++, type, 1000, 0, type == MissionType::SpecificItem ? refId : 0));
    }
    return rows;
  }
};

// ---- door queue ----------------------------------------------------------------------------

struct QueueCase {
  const char* name;
  int reportSrl;
  // The queue after the report, in the format of Ids. Entries ahead of the reporter keep type 1
  // and those behind it get 2: when 2 leaves 1, 2, 3, 4, the result is "1:1 3:2 4:2 ".
  const char* expected;
};

TEST_F(CitizenRepliesTest, ReportLeavesTheDoorQueueAndThoseBehindWalkUp) {
  const std::vector<QueueCase> cases{
      {"second of four", 2, "1:1 3:2 4:2 "},
      {"first", 1, "2:2 3:2 4:2 "},
      {"last", 4, "1:1 2:1 3:1 "},
      {"not queued: every entry walks up", 9, "1:2 2:2 3:2 4:2 "},
  };
  for (const QueueCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture resets once per test, not per row, so both lists are emptied here; otherwise the
    // four citizens of the previous row would still be queued.
    Player().m_lCharacterList->clear();
    Player().m_lExploreWaitList->clear();
    for (int srl = 1; srl <= 4; ++srl) Queue(AddInside(srl));
    // Serial 9 is inside but not queued, which gives the last row a reporter that exists and yet
    // has no place in the queue.
    AddInside(9);
    Characters().ParseReportExploreData(*Ret("{}"), PlainMap{{"srl", c.reportSrl}});
    EXPECT_EQ(Ids(*Player().m_lExploreWaitList), c.expected);
    // The reporting citizen's own wait type is not changed here.
    EXPECT_EQ(Player().m_lCharacterList->at(static_cast<std::size_t>(c.reportSrl == 9 ? 4 : c.reportSrl - 1))
                  ->m_iExploreWaitType,
              c.reportSrl == 9 ? 0 : 1);
  }
}

// ---- expedition start and exit ---------------------------------------------------------------

TEST_F(CitizenRepliesTest, ExploreStartWithOnlyIsExploreQueuesTheCitizenAndTakesItFromItsRoom) {
  const auto floor = AddFloor(1, 1);
  const CharacterPtr citizen = AddInside(5);
  // HP and experience get values of their own because the first reply leaves both members out; 30
  // and 70 must survive it.
  citizen->m_iHp = 30;
  citizen->SetExp(70);
  citizen->m_isSlotStart = true;
  floor->m_dWorkSlotList[2] = citizen;
  // The request carries no map id, so the quest id expected below, 104, can only come from the map
  // selected here.
  AddMap(104, 0, true);
  MapManager::GetInst().SetNowSelectMap(104);

  Characters().ParseExploreStart(*Ret(R"({"character":{"isExplore":true}})"),
                                 PlainMap{{"characterSrl", 5}, {"playType", 2}});
  EXPECT_EQ(citizen->m_iHp, 30);
  EXPECT_EQ(citizen->GetExp(), 70);
  EXPECT_EQ(Ids(*Player().m_lExploreWaitList), "5:2 ");
  EXPECT_TRUE(floor->m_dWorkSlotList.empty());
  EXPECT_FALSE(citizen->m_isSlotStart);
  // Compares pointers: the selection must be the very record in the shelter list, not a copy that
  // would miss later changes.
  EXPECT_EQ(Player().m_pSelectCharacter, citizen);
  EXPECT_EQ(Player().m_iLastQuestId, 104);
  EXPECT_TRUE(Player().m_isChallengeExplore);

  // The members present are applied; "playType" 1 is a plain expedition, also for a
  // serial that names nobody.
  Characters().ParseExploreStart(*Ret(R"({"character":{"hp":12,"exp":80,"isExplore":false,"lastExploreMapId":7}})"),
                                 PlainMap{{"characterSrl", 5}, {"playType", 1}});
  EXPECT_EQ(citizen->m_iHp, 12);
  EXPECT_EQ(citizen->GetExp(), 80);
  EXPECT_EQ(citizen->m_iExploreWaitType, 0);
  EXPECT_EQ(citizen->m_iLastQuestId, 7);
  EXPECT_FALSE(Player().m_isChallengeExplore);
  // The flag was false after the previous call, so true here shows that play type 3 counts as a
  // challenge and that the flag does not depend on finding the citizen.
  Characters().ParseExploreStart(*Ret(R"({"character":{}})"), PlainMap{{"characterSrl", 99}, {"playType", 3}});
  EXPECT_TRUE(Player().m_isChallengeExplore);
}

struct AllClearCase {
  const char* name;
  // Adds an empty "clearRewards" array to the reply. Its presence alone marks the selected map as
  // clear; the number of rewards plays no part.
  bool withRewards;
  bool otherBossCleared;
  bool expected;
};

TEST_F(CitizenRepliesTest, ExploreExitSetsAllClearOnlyWhenEveryActiveBossMapIsClear) {
  const std::vector<AllClearCase> cases{
      {"rewards, the other active boss map cleared", true, true, true},
      {"rewards, the other active boss map open", true, false, false},
      {"no rewards", false, true, false},
  };
  for (const AllClearCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Clear flags and the selected map would carry over from the previous row, so the map manager
    // is rebuilt for each one.
    MapManager::Destroy();
    // Starts uncleared, so in the first row the handler has to mark this map before it judges the
    // others; judging first would find 104 still open and give false.
    const auto selected = AddMap(104, 5, true);
    AddMap(105, 5, true, c.otherBossCleared);
    AddMap(106, 5, false);  // inactive: never counts
    AddMap(107, 0, true);   // no boss: never counts
    MapManager::GetInst().SetNowSelectMap(104);
    AddInside(1);
    const std::string ret = std::string(R"({"character":{"hp":1,"rp":1})") +
                            (c.withRewards ? R"(,"clearRewards":[])" : "") + "}";
    Characters().ParseExploreExit(*Ret(ret), PlainMap{{"characterSrl", 1}, {"hp", 1}});
    // The player is not reset between rows, so the true left by the first row must be overwritten
    // with false in the second; a handler that merely sets the flag would fail there.
    EXPECT_EQ(Player().m_isAllClear, c.expected);
    EXPECT_EQ(selected->m_isClear, c.withRewards);
    EXPECT_TRUE(Player().m_isEndExplore);
  }
}

TEST_F(CitizenRepliesTest, ExploreExitKeepsEveryPickupEntryMarksKillsAndHandsRescuesToTheirOwner) {
  AddMap(104, 0, true);
  MapManager::GetInst().SetNowSelectMap(104);
  auto monster = std::make_shared<MonsterManager::MonsterData>();
  monster->m_iId = 31;
  MonsterManager::GetInst().m_lMonsterDataList.push_back(monster);
  auto named = std::make_shared<CharacterManager::CitizenNamedData>();
  named->m_iId = 3;
  Characters().m_lCitizenNamedDataList.push_back(named);
  const CharacterPtr citizen = AddInside(1);
  // An item carried before the exit. It is gone from the expected "7x2 7x3 ", because the
  // request's pickups replace the carried list instead of extending it.
  citizen->AddHaveItem(50, 1);

  // Template for a complete rescued record: "%" stands for the serial and "&" for the owner's
  // serial. Both must occur exactly once, since make replaces the first match of each.
  const std::string survivor =
      R"({"srl":%,"ownerSrl":&,"name":"S","rareType":1,"sexType":1,"skinColorId":1,"hairId":1,"faceId":1,)"
      R"("jobId":1,"grade":1,"con":1,"dex":1,"str":1,"luck":1,"pollutionLevel":1,"cureCnt":0,"hp":1,"rp":1,)"
      R"("shelterRoomTaskStartTs":0,"isExplore":false,"itemRecipeId":0,"lastExploreMapId":0,"desireId":0,)"
      R"("desireCnt":0,"citizenNamedId":3,"exp":0})";
  auto make = [&](int srl, int owner) {
    std::string text = survivor;
    text.replace(text.find('%'), 1, std::to_string(srl));
    text.replace(text.find('&'), 1, std::to_string(owner));
    return text;
  };
  // Survivor 70 belongs to citizen 1, while 71 names owner 8, who is not in the shelter; so 70
  // alone is expected in the citizen's rescue list.
  const std::string ret = R"({"challenge":{"time":95,"star":2},"character":{"hp":44,"rp":6},"onPickupCharacters":[)" +
                          make(70, 1) + "," + make(71, 8) + "]}";
  PlainList pickups{PlainMap{{"itemId", 7}, {"cnt", 2}}, PlainMap{{"itemId", 7}, {"cnt", 3}}};
  // Monster id 32 has no row, so the handler must pass over an unknown id without failing, yet
  // still mark 31.
  Characters().ParseExploreExit(*Ret(ret), PlainMap{{"characterSrl", 1},
                                                    {"pickupItems", pickups},
                                                    {"killMonsterIds", PlainList{31, 32}},
                                                    {"isWatchableAd", false},
                                                    {"hp", 0}});
  EXPECT_EQ(Items(citizen->m_lHaveItem), "7x2 7x3 ");
  // HP is taken from the reply, 44, although the request says 0; the request's value serves the
  // death event checked at the end.
  EXPECT_EQ(citizen->m_iHp, 44);
  EXPECT_EQ(citizen->m_iRp, 6);
  EXPECT_TRUE(monster->m_isKill);
  EXPECT_EQ(Ids(citizen->m_lRescueCharacter), "70:0 ");
  EXPECT_TRUE(named->m_isCollect);
  EXPECT_EQ(MapManager::GetInst().GetNowSelectMap()->m_iNowChallengeRecord, 95);
  EXPECT_EQ(MapManager::GetInst().GetNowSelectMap()->m_iNowStar, 2);
  // Request "hp" 0: the death's first-time event.
  EXPECT_EQ(AnalyticsManager::GetInst().GetRecordedEvents().size(), 1u);
}

// ---- report ------------------------------------------------------------------------------------

TEST_F(CitizenRepliesTest, ReportCountsEachCarriedItemInItsOrderAndSkipsTheInventoryForType5) {
  AddItem(40, 3, 3);  // unique mask
  AddItem(41, 5, 1);  // kept out of the inventory
  // The last two types are counterexamples: a mask of grade 3 is neither a normal item nor cloth,
  // so their progress must stay at 0.
  const auto missions = ActiveMissions({MissionType::TotalItem, MissionType::MaskGetItem,
                                        MissionType::MaskUniqueGetItem, MissionType::UniqueGetItem,
                                        MissionType::SpecificItem, MissionType::NormalGetItem,
                                        MissionType::ClothGetItem},
                                       40);
  const CharacterPtr citizen = AddInside(1);
  citizen->m_iLastQuestId = 104;
  citizen->AddHaveItem(40, 2);
  Characters().ParseReportExploreData(*Ret("{}"), PlainMap{{"srl", 1}});

  EXPECT_EQ(Items(InventoryManager::GetInst().m_lItemInventory), "40x2 ");
  EXPECT_TRUE(ItemManager::GetInst().GetItemData(40)->m_isCollect);
  EXPECT_TRUE(citizen->m_lHaveItem.empty());
  // SpecificItem, UniqueGetItem, MaskUniqueGetItem, MaskGetItem, TotalItem: 2 each, in order.
  std::vector<int> order;
  // The progress list records changes in the order they were made. The ids come out as 5, 4, 3, 2,
  // 1, the reverse of how the missions were added, so the order is the handler's own and not that
  // of the mission list.
  for (const auto& changed : MissionManager::GetInst().m_pMissionProgressList) order.push_back(changed->m_iId);
  EXPECT_EQ(order, (std::vector<int>{5, 4, 3, 2, 1}));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(missions[static_cast<std::size_t>(i)]->m_iProgress, 2);
  EXPECT_EQ(missions[5]->m_iProgress, 0);
  EXPECT_EQ(missions[6]->m_iProgress, 0);

  // Type 5: counted, not stored.
  citizen->AddHaveItem(41, 3);
  Characters().ParseReportExploreData(*Ret("{}"), PlainMap{{"srl", 1}});
  EXPECT_EQ(Items(InventoryManager::GetInst().m_lItemInventory), "40x2 ");
  // TotalItem adds up over both reports: 2 from item 40 and 3 from item 41 make 5. NormalGetItem
  // starts with item 41, which has grade 1, and so stands at 3.
  EXPECT_EQ(missions[0]->m_iProgress, 5);
  EXPECT_EQ(missions[5]->m_iProgress, 3);
}

TEST_F(CitizenRepliesTest, ReportHandsRescuedRecordsToTheWaitingListAndCountsThem) {
  const auto missions = ActiveMissions({MissionType::RescueMutant, MissionType::AccRescueMutant});
  // ActiveMissions leaves the reference at 0 for this type, so it is set by hand before the
  // report.
  missions[0]->m_iMissionRef = 2;
  const CharacterPtr citizen = AddInside(1);
  for (int srl : {70, 71}) {
    auto rescued = std::make_shared<Character>();
    rescued->m_iId = srl;
    citizen->m_lRescueCharacter.push_back(rescued);
  }
  // Someone already waiting shows that the rescued records are appended behind, in the order they
  // were carried.
  AddWaiting(60);
  Characters().ParseReportExploreData(*Ret("{}"), PlainMap{{"srl", 1}});
  EXPECT_EQ(Ids(*Player().m_lWaitCharacterList), "60:0 70:0 71:0 ");
  EXPECT_TRUE(citizen->m_lRescueCharacter.empty());
  EXPECT_EQ(missions[0]->m_iProgress, 2);
  EXPECT_EQ(missions[1]->m_iProgress, 2);
}

struct RecipeCase {
  const char* name;
  bool isNewRecipeLocked;  // the named recipe is still to be found
  bool hasWorkshop;
  // The setting stored before the report; 0 means that nothing is stored, so the handler meets an
  // absent key.
  int storedBefore;
  const char* expectedList;
  int expectedSetting;
};

TEST_F(CitizenRepliesTest, NewRecipesAndTheNewRecipeSetting) {
  const std::vector<RecipeCase> cases{
      {"only recipes found before", false, true, 0, "", 0},
      {"a new recipe with a workshop", true, true, 0, "12 ", 1},
      {"a new recipe, no unlocked workshop: the list empties, the setting stays", true, false, 0, "", 1},
      {"setting already 2 is kept", true, true, 2, "12 ", 2},
  };
  for (const RecipeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Recipes, rooms and settings are all reset per row: recipe 12 would otherwise stay unlocked
    // from the row before, and a stored 1 would hide whether this row writes the setting.
    ItemManager::Destroy();
    RoomManager::Destroy();
    platform::Settings::Reset();
    if (c.storedBefore != 0) platform::Settings::Get().SetInt("NewRecipe", c.storedBefore);
    AddRecipe(11, false);
    const auto recipe = AddRecipe(12, c.isNewRecipeLocked);
    // The production floor exists in every row and is locked when there should be no workshop, so
    // the rule under test is whether the room is unlocked, not whether it is there.
    AddFloor(1, kProduct, !c.hasWorkshop);
    // Recipe 12 listed twice is announced once.
    Characters().ParseReportExploreData(*Ret(R"({"onItemRecipeIds":[11,12,12]})"), PlainMap{{"srl", 404}});
    std::string list;
    for (const auto& row : ItemManager::GetInst().m_lNewItemRecipeDataList) list += std::to_string(row->m_iId) + " ";
    // The report names serial 404, who is nobody here, so the recipes are handled even when the
    // citizen is not found.
    EXPECT_EQ(list, c.expectedList);
    // Unlocking does not depend on the workshop: in the third row the announcement list is empty,
    // yet the recipe counts as found and the setting becomes 1.
    EXPECT_FALSE(recipe->m_isLock);
    EXPECT_EQ(platform::Settings::Get().GetInt("NewRecipe", 0), c.expectedSetting);
  }
}

// ---- banishment, letting in ------------------------------------------------------------------

struct RemoveCase {
  int type;
  const char* inside;
  const char* waiting;
  const char* queue;
  const char* rescue;
  bool slotEmptied;
};

TEST_F(CitizenRepliesTest, RemoveActsByItsType) {
  // Types 1 and 5 banish from the shelter: serial 1 also leaves the queue and its work slot, and 3
  // behind it walks up to "3:2". Types 2, 3 and 6 take 5 off the waiting list, and type 4 takes 8
  // from its rescuer. Types 0 and 7 change nothing.
  const std::vector<RemoveCase> cases{
      {1, "2:0 3:2 ", "5:0 6:0 ", "3:2 ", "8:0 ", true},
      {5, "2:0 3:2 ", "5:0 6:0 ", "3:2 ", "8:0 ", true},
      {2, "1:1 2:0 3:1 ", "6:0 ", "1:1 3:1 ", "8:0 ", false},
      {3, "1:1 2:0 3:1 ", "6:0 ", "1:1 3:1 ", "8:0 ", false},
      {6, "1:1 2:0 3:1 ", "6:0 ", "1:1 3:1 ", "8:0 ", false},
      {4, "1:1 2:0 3:1 ", "5:0 6:0 ", "1:1 3:1 ", "", false},
      {0, "1:1 2:0 3:1 ", "5:0 6:0 ", "1:1 3:1 ", "8:0 ", false},
      {7, "1:1 2:0 3:1 ", "5:0 6:0 ", "1:1 3:1 ", "8:0 ", false},
  };
  for (const RemoveCase& c : cases) {
    SCOPED_TRACE(c.type);
    PlayerManager::Destroy();
    RoomManager::Destroy();
    const auto floor = AddFloor(1, 1);
    const CharacterPtr queued = AddInside(1);
    // The same record is also inside and in the work slot below, so banishing it has to clear
    // three places.
    Queue(queued);
    const CharacterPtr rescuer = AddInside(2);
    Queue(AddInside(3));
    floor->m_dWorkSlotList[1] = queued;
    AddWaiting(5);
    AddWaiting(6);
    auto rescued = std::make_shared<Character>();
    rescued->m_iId = 8;
    rescuer->m_lRescueCharacter.push_back(rescued);
    // Serial 1 names the queued worker, the first waiting record and (type 4) nobody;
    // serial 5 a waiting record, serial 8 a rescued one.
    const PlainList srls = c.type == 4 ? PlainList{8} : c.type == 1 || c.type == 5 ? PlainList{1} : PlainList{5};
    // Types 0 and 7 are sent serial 5, a record that is waiting, so their unchanged lists show
    // that the type is ignored, not that the serial was not found.
    Characters().ParseRemoveCharacterData(*Ret("{}"), PlainMap{{"type", c.type}, {"srls", srls}});
    EXPECT_EQ(Ids(*Player().m_lCharacterList), c.inside);
    EXPECT_EQ(Ids(*Player().m_lWaitCharacterList), c.waiting);
    EXPECT_EQ(Ids(*Player().m_lExploreWaitList), c.queue);
    EXPECT_EQ(Ids(rescuer->m_lRescueCharacter), c.rescue);
    EXPECT_EQ(floor->m_dWorkSlotList.empty(), c.slotEmptied);
  }
}

TEST_F(CitizenRepliesTest, ConvertInsideMovesTheWaitingRecordToTheEnd) {
  AddInside(1);
  AddWaiting(5);
  // The second of two waiting records is moved, so taking the first entry regardless of the serial
  // would fail. The later call with 99 names nobody and must leave both lists alone.
  AddWaiting(6);
  Characters().ParseConvertInside(PlainMap{{"srl", 6}});
  Characters().ParseConvertInside(PlainMap{{"srl", 99}});
  EXPECT_EQ(Ids(*Player().m_lCharacterList), "1:0 6:0 ");
  EXPECT_EQ(Ids(*Player().m_lWaitCharacterList), "5:0 ");
}

// ---- rooms ------------------------------------------------------------------------------------

TEST_F(CitizenRepliesTest, CureOkAndExitSendsTheCuredMutantOutOfItsSlotToTheEndOfTheWaitingList) {
  const auto missions = ActiveMissions({MissionType::CureMutant});
  const auto floor = AddFloor(1, kCure);
  const CharacterPtr mutant = AddInside(7, 1);
  floor->m_dWorkSlotList[1] = mutant;
  // With 5 already waiting, the expected "5:0 7:0 " shows that the cured citizen is appended and
  // not put in front.
  AddWaiting(5);
  Characters().ParseCitizenChanageData(
      *Ret(R"({"character":{"rareType":2,"grade":2,"con":3,"dex":4,"str":5,"luck":6,"hp":20,"rp":8,)"
           R"("itemSuitId":0,"itemMaskId":0,"itemBotId":0}})"),
      PlainMap{{"characterSrl", 7}});
  EXPECT_TRUE(floor->m_dWorkSlotList.empty());
  EXPECT_TRUE(Player().m_lCharacterList->empty());
  EXPECT_EQ(Ids(*Player().m_lWaitCharacterList), "5:0 7:0 ");
  EXPECT_EQ(mutant->m_pData->m_iGrade, 2);
  EXPECT_EQ(mutant->m_pData->m_iLuck, 6);
  EXPECT_EQ(mutant->m_iHp, 20);
  EXPECT_EQ(missions[0]->m_iProgress, 1);
}

TEST_F(CitizenRepliesTest, ProductionStartSpendsTheRecipeMaterials) {
  auto recipe = AddRecipe(3, false);
  // One row per material: column 0 is the item id, column 1 the count. The recipe needs two of
  // item 20 and one of item 21.
  recipe->m_aNeedItems = IntGrid(2, 2);
  recipe->m_aNeedItems.At(0, 0) = 20;
  recipe->m_aNeedItems.At(0, 1) = 2;
  recipe->m_aNeedItems.At(1, 0) = 21;
  recipe->m_aNeedItems.At(1, 1) = 1;
  // Stock of 5 and 1 against a need of 2 and 1 leaves 3 and 0. The entry that reaches 0 is
  // removed, so the expected text is "20x3 " with no "21x0".
  InventoryManager::GetInst().AddItems(20, 5);
  InventoryManager::GetInst().AddItems(21, 1);
  const CharacterPtr worker = AddInside(4);
  Characters().ParseProductItemStart(*Ret(R"({"character":{"shelterRoomTaskStartTs":900,"itemRecipeId":3}})"),
                                     PlainMap{{"characterSrl", 4}});
  EXPECT_TRUE(worker->m_isSlotStart);
  EXPECT_EQ(worker->m_iSlotStartTime, 900);
  EXPECT_EQ(worker->m_iProductItemRecipeId, 3);
  EXPECT_EQ(Items(InventoryManager::GetInst().m_lItemInventory), "20x3 ");
}

// ---- equipment -----------------------------------------------------------------------------------

TEST_F(CitizenRepliesTest, UnequipByTypePutsTheSuitBackAndCountsNoMission) {
  AddItem(30, 2);
  AddItem(31, 3);
  const auto missions = ActiveMissions({MissionType::EquipCloth, MissionType::EquipMask});
  const CharacterPtr citizen = AddInside(1);
  ItemManager::Item suit;
  suit.m_iId = 30;
  suit.m_iCount = 1;
  citizen->m_lEquipItem.push_back(suit);

  // Item id 0 names no item, so itemType picks what comes off: 2 finds the worn suit 30, which
  // goes back to the inventory.
  Characters().ParseEquipItem(*Ret(R"({"updateCharacter":{"rp":4}})"),
                              PlainMap{{"srl", 1}, {"itemId", 0}, {"isUnequip", true}, {"itemType", 2}});
  EXPECT_TRUE(citizen->m_lEquipItem.empty());
  EXPECT_EQ(Items(InventoryManager::GetInst().m_lItemInventory), "30x1 ");
  EXPECT_EQ(citizen->m_iRp, 4);
  EXPECT_EQ(missions[0]->m_iProgress, 0);

  // Putting a mask on takes it out of the inventory and counts EquipMask.
  InventoryManager::GetInst().AddItems(31, 1);
  // The request still says isUnequip true, yet the mask goes on: a nonzero itemId decides, and the
  // flag does not turn this into taking off.
  Characters().ParseEquipItem(*Ret(R"({"updateCharacter":{"rp":5}})"),
                              PlainMap{{"srl", 1}, {"itemId", 31}, {"isUnequip", true}});
  EXPECT_EQ(Items(citizen->m_lEquipItem), "31x1 ");
  EXPECT_EQ(missions[1]->m_iProgress, 1);
}

TEST_F(CitizenRepliesTest, EquippingOverAWornItemReturnsItOnlyWhenTheReplyNamesIt) {
  struct Case {
    const char* reply;
    const char* inventory;  // after equipping mask 32 over mask 31
  };
  const Case cases[] = {
      {R"({"updateCharacter":{"rp":5},"returnItemId":31})", "31x1 "},
      {R"({"updateCharacter":{"rp":5}})", ""},
      {R"({"updateCharacter":{"rp":5},"returnItemId":77})", ""},  // not the worn item
  };
  // Both items are masks, so 32 displaces 31 from the same place instead of being worn next to it.
  AddItem(31, 3);
  AddItem(32, 3);
  const CharacterPtr citizen = AddInside(1);
  for (const Case& c : cases) {
    // Worn items and inventory are set afresh for each reply. Equipping uses up the single 32, so
    // whatever the inventory holds afterwards can only be the returned 31.
    citizen->m_lEquipItem = {{31, 1}};
    InventoryManager::GetInst().m_lItemInventory = {{32, 1}};
    Characters().ParseEquipItem(*Ret(c.reply), PlainMap{{"srl", 1}, {"itemId", 32}, {"isUnequip", false}});
    EXPECT_EQ(Items(citizen->m_lEquipItem), "32x1 ") << c.reply;
    EXPECT_EQ(Items(InventoryManager::GetInst().m_lItemInventory), c.inventory) << c.reply;
  }
}

// ---- bought levels ----------------------------------------------------------------------------

TEST_F(CitizenRepliesTest, GoldLevelUpThatKeepsTheExperienceCountsAFailure) {
  AddLevels();
  SetConst("DEFAULT_MAX_HP", "100");
  SetConst("DEFAULT_MAX_RP", "10");
  const CharacterPtr citizen = AddInside(1);
  citizen->SetExp(50);
  // HP 7 and RP 2 lie below the maxima, so both a wrong refill after the failed attempt and the
  // right one after the success can be seen.
  citizen->m_iHp = 7;
  citizen->m_iRp = 2;
  // Starts at 2 so that the two outcomes differ clearly: a failure adds one and gives 3, and a
  // success sets the count to 0 instead of lowering it.
  Player().m_iLevelUpFailCount = 2;

  Characters().ParseGoldLevelUpData(*Ret(R"({"exp":50})"), PlainMap{{"characterSrl", 1}});
  EXPECT_EQ(Player().m_iLevelUpFailCount, 3);
  EXPECT_EQ(citizen->m_iHp, 7);
  EXPECT_EQ(citizen->m_iRp, 2);

  Characters().ParseGoldLevelUpData(*Ret(R"({"exp":150})"), PlainMap{{"characterSrl", 1}});
  EXPECT_EQ(Player().m_iLevelUpFailCount, 0);
  EXPECT_EQ(citizen->GetExp(), 150);
  EXPECT_EQ(citizen->m_iHp, Characters().GetMaxHp(*citizen));
  EXPECT_EQ(citizen->m_iRp, Characters().GetMaxRp(*citizen));
  // Guards the two comparisons above: they would also hold if the computed maximum happened to
  // equal the old HP.
  EXPECT_GT(citizen->m_iHp, 7);

  // The reply's "exp" is required even when the serial names nobody.
  EXPECT_THROW(Characters().ParseGoldLevelUpData(*Ret("{}"), PlainMap{{"characterSrl", 99}}), TolvyJson::JsonError);
}

TEST_F(CitizenRepliesTest, SmallHandlersApplyTheRequest) {
  SetConst("DEFAULT_MAX_RP", "10");
  const CharacterPtr citizen = AddInside(1);
  citizen->m_iDesireId = 4;
  citizen->m_iDesireCnt = 2;
  const CharacterPtr mutant = AddInside(2, 1);
  Characters().ParseDesireReset(PlainMap{{"srl", 1}});
  EXPECT_EQ(citizen->m_iDesireId, 0);
  EXPECT_EQ(citizen->m_iDesireCnt, 0);
  Characters().ParseChangeName(PlainMap{{"srl", 1}, {"name", "Hana"}});
  EXPECT_EQ(citizen->m_pData->m_strName, "Hana");
  Characters().ParseAllCureRpData();
  EXPECT_EQ(citizen->m_iRp, Characters().GetMaxRp(*citizen));
  EXPECT_EQ(mutant->m_iRp, 0) << "mutants are not refilled";
  // Emptied again because the refill of everyone has just filled it; without this the single
  // refill would have nothing to show.
  citizen->m_iRp = 0;
  Characters().ParseCureRpData(PlainMap{{"srl", 1}});
  EXPECT_EQ(citizen->m_iRp, Characters().GetMaxRp(*citizen));
  Characters().ParseRandomEvent(*Ret(R"({"rewardGold":250})"), PlainMap{});
  EXPECT_EQ(Characters().m_iRandomEventGold, 250);
  // With the clock fixed, the time the handler stores and the time read in the check below are the
  // same; a running clock could tick between them.
  platform::InstallManualClock(1'800'000'000'000);
  Characters().ParseCharacterDesire(*Ret("{}"));
  EXPECT_EQ(Player().m_iLastDesireTime, SubUtill::GetServerTime());

  // Carried items: sold ones are counted, fuel ones are not; an entry at 0 goes.
  AddItem(7, 2);
  const auto missions = ActiveMissions({MissionType::SellItem, MissionType::SellCloth});
  citizen->AddHaveItem(7, 3);
  // Items travel as [id, count] pairs. Of 3 carried, selling 1 leaves 2, and burning those 2 as
  // fuel empties the entry; the missions end at 1, the sold piece alone.
  Characters().ParseSellsHaveItem(PlainMap{{"characterSrl", 1}, {"items", PlainList{PlainList{7, 1}}}});
  EXPECT_EQ(Items(citizen->m_lHaveItem), "7x2 ");
  Characters().ParseFuelsHaveItem(PlainMap{{"characterSrl", 1}, {"items", PlainList{PlainList{7, 2}}}});
  EXPECT_TRUE(citizen->m_lHaveItem.empty());
  EXPECT_EQ(missions[0]->m_iProgress, 1);
  EXPECT_EQ(missions[1]->m_iProgress, 1);
}

// ---- malformed replies change nothing ---------------------------------------------------------

struct MalformedCase {
  const char* name;
  // The lambdas capture the test's locals by reference and run later, in the loop at the end, so
  // those locals must be declared before the table and outlive it.
  std::function<void()> call;
};

TEST_F(CitizenRepliesTest, AMalformedReplyOrRequestLeavesEveryListAsItWas) {
  // A shelter where every handler would change something.
  AddLevels();
  SetConst("DEFAULT_MAX_HP", "100");
  SetConst("DEFAULT_MAX_RP", "10");
  AddItem(7, 2, 1);
  AddItem(30, 2, 1);
  // Locked, and with an unlocked production floor below, so a report that applied recipe 12 before
  // meeting the bad entry would change the lock, the announcement list and the setting.
  AddRecipe(12, true);
  AddMap(104, 5, true);
  MapManager::GetInst().SetNowSelectMap(104);
  auto monster = std::make_shared<MonsterManager::MonsterData>();
  monster->m_iId = 31;
  MonsterManager::GetInst().m_lMonsterDataList.push_back(monster);
  ActiveMissions({MissionType::TotalItem, MissionType::CureMutant, MissionType::SellItem});
  const auto floor = AddFloor(1, kProduct);
  const CharacterPtr citizen = AddInside(1);
  citizen->SetExp(50);
  citizen->AddHaveItem(7, 3);
  citizen->m_lEquipItem.push_back(ItemManager::Item{30, 1});
  Queue(citizen);
  Queue(AddInside(2));
  // Citizen 1 is inside, queued and at work, carries and wears items and has a rescued record, so
  // a half-applied handler is likely to leave a trace in the snapshot.
  floor->m_dWorkSlotList[1] = citizen;
  auto rescued = std::make_shared<Character>();
  rescued->m_iId = 8;
  citizen->m_lRescueCharacter.push_back(rescued);
  AddWaiting(5);
  InventoryManager::GetInst().AddItems(7, 4);

  const std::string full = R"("rareType":2,"grade":2,"con":3,"dex":4,"str":5,"luck":6,"hp":20,"rp":8,)"
                           R"("itemSuitId":0,"itemMaskId":0)";  // "itemBotId" missing
  CharacterManager& m = Characters();
  // Most rows put valid members next to the bad one, such as serials 1 and "x", so a handler that
  // applies values while it reads would be caught. Handlers have to read and check everything they
  // need before the first change.
  const std::vector<MalformedCase> cases{
      {"explore/start: bad playType",
       [&] { m.ParseExploreStart(*Ret(R"({"character":{"hp":1}})"), PlainMap{{"characterSrl", 1}, {"playType", "x"}}); }},
      {"explore/start: bad lastExploreMapId",
       [&] {
         // HP, isExplore and the play type are all usable; the fault is in the member for the last
         // map, so none of the others may have been applied by then.
         m.ParseExploreStart(*Ret(R"({"character":{"hp":1,"isExplore":true,"lastExploreMapId":"x"}})"),
                             PlainMap{{"characterSrl", 1}, {"playType", 2}});
       }},
      {"explore/exit: no character rp",
       [&] {
         m.ParseExploreExit(*Ret(R"({"challenge":{"time":3,"star":1},"clearRewards":[],"character":{"hp":1}})"),
                            PlainMap{{"characterSrl", 1}, {"hp", 1}});
       }},
      {"explore/exit: bad pickup",
       [&] {
         m.ParseExploreExit(*Ret(R"({"clearRewards":[],"character":{"hp":1,"rp":1}})"),
                            PlainMap{{"characterSrl", 1}, {"hp", 1}, {"pickupItems", PlainList{PlainMap{{"itemId", 7}}}}});
       }},
      {"explore/exit: bad kill id",
       [&] {
         // Kill id 31 has a row and comes before the bad "x", so marking monsters while walking
         // the list would leave 31 marked.
         m.ParseExploreExit(*Ret(R"({"clearRewards":[],"character":{"hp":1,"rp":1}})"),
                            PlainMap{{"characterSrl", 1}, {"hp", 1}, {"killMonsterIds", PlainList{31, "x"}}});
       }},
      {"explore/exit: rescued record incomplete",
       [&] {
         // The owner matches citizen 1, but the record itself lacks its other members; it has to
         // be built in full before the rewards, HP or RP are applied.
         m.ParseExploreExit(*Ret(R"({"clearRewards":[],"character":{"hp":1,"rp":1},"onPickupCharacters":[{"ownerSrl":1}]})"),
                            PlainMap{{"characterSrl", 1}, {"hp", 1}});
       }},
      {"explore/exit: no request hp",
       [&] { m.ParseExploreExit(*Ret(R"({"clearRewards":[],"character":{"hp":1,"rp":1}})"), PlainMap{{"characterSrl", 1}}); }},
      {"reportExplore: recipes but no srl", [&] { m.ParseReportExploreData(*Ret(R"({"onItemRecipeIds":[12]})"), PlainMap{}); }},
      {"reportExplore: bad recipe id",
       [&] { m.ParseReportExploreData(*Ret(R"({"onItemRecipeIds":[12,"x"]})"), PlainMap{{"srl", 1}}); }},
      {"remove: bad serial", [&] { m.ParseRemoveCharacterData(*Ret("{}"), PlainMap{{"type", 1}, {"srls", PlainList{1, "x"}}}); }},
      {"remove: no type", [&] { m.ParseRemoveCharacterData(*Ret("{}"), PlainMap{{"srls", PlainList{1}}}); }},
      {"procCure: no start time",
       [&] { m.ParseCureData(*Ret(R"({"character":{"cureCnt":2}})"), PlainMap{{"characterSrl", 1}}); }},
      {"procCureOkAndExit: partial object incomplete",
       [&] { m.ParseCitizenChanageData(*Ret("{\"character\":{" + full + "}}"), PlainMap{{"characterSrl", 1}}); }},
      {"procFactorySetItemRecipe: no recipe",
       [&] { m.ParseProductItemStart(*Ret(R"({"character":{"shelterRoomTaskStartTs":5}})"), PlainMap{{"characterSrl", 1}}); }},
      {"procExpUp: no start time",
       [&] { m.ParseUpdateExp(*Ret(R"({"character":{"exp":90,"hp":1,"rp":1}})"), PlainMap{{"characterSrl", 1}}); }},
      {"equipItem: no rp",
       [&] { m.ParseEquipItem(*Ret(R"({"updateCharacter":{}})"), PlainMap{{"srl", 1}, {"itemId", 0}, {"isUnequip", true}, {"itemType", 2}}); }},
      {"equipItem: no itemType for itemId 0",
       [&] { m.ParseEquipItem(*Ret(R"({"updateCharacter":{"rp":1}})"), PlainMap{{"srl", 1}, {"itemId", 0}, {"isUnequip", true}}); }},
      {"sells: bad pair",
       [&] { m.ParseSellsHaveItem(PlainMap{{"characterSrl", 1}, {"items", PlainList{PlainList{7, 1}, PlainList{7}}}}); }},
      {"fuels: no items", [&] { m.ParseFuelsHaveItem(PlainMap{{"characterSrl", 1}}); }},
      {"updateName: no name", [&] { m.ParseChangeName(PlainMap{{"srl", 1}}); }},
      {"lvUpByGold: no serial", [&] { m.ParseGoldLevelUpData(*Ret(R"({"exp":150})"), PlainMap{}); }},
      {"lvUpByGold: a constant the new maxima need is missing",
       [&] {
         // Reply and request are both valid here; the failure comes from computing the new maximum
         // RP. The maxima must therefore be worked out before the experience or the failure count
         // is written.
         GlobalManager::GetInst().m_dGlobalMap.erase("DEFAULT_MAX_RP");
         m.ParseGoldLevelUpData(*Ret(R"({"exp":150})"), PlainMap{{"characterSrl", 1}});
       }},
  };
  for (const MalformedCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts back the constant that the last row erases, so the outcome does not depend on where
    // that row stands in the table.
    SetConst("DEFAULT_MAX_RP", "10");
    // Taken anew for each row, since the rows share one shelter: a row that does change something
    // fails by itself and does not make the following comparisons fail too.
    const std::string before = Snapshot();
    EXPECT_ANY_THROW(c.call());
    EXPECT_EQ(Snapshot(), before);
  }
}

}  // namespace
