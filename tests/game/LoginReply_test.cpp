// The whole login reply against the sample tables: the stand-in sandbox's reply applies
// cleanly, and each collection reaches the manager that owns it, in the order the reply's
// contents depend on (floors, then citizens, then their carried items).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "data/CsvManager.h"
#include "data/MapManager.h"
#include "data/MarketManager.h"
#include "data/MonsterManager.h"
#include "data/StorageManager.h"
#include "frame/SceneTransManager.h"
#include "game/App.h"
#include "game/LoginReply.h"
#include "game/LoginSceneBuilder.h"
#include "json/Json.h"
#include "json/JsonText.h"
#include "model/BuffManager.h"
#include "model/CharacterManager.h"
#include "model/InventoryManager.h"
#include "model/ItemManager.h"
#include "model/MissionManager.h"
#include "model/RoomManager.h"
#include "net/LoginScene_Controller.h"
#include "net/PlayerManager.h"
#include "platform/Clock.h"
#include "platform/archive/TextArchive.h"
#include "pvp/PvPState.h"
#include "services/NoahManager.h"
#include "services/AdManager.h"
#include "services/AnalyticsManager.h"
#include "standin-server/Sandbox.h"

namespace {

using TolvyJson::PlainList;
using TolvyJson::PlainMap;
using TolvyJson::PlainValue;

const std::filesystem::path kTables = std::filesystem::path(SHELTER_CONTENT_DIR) / "tables";
// In milliseconds. SetUp divides it by 1000 where seconds are wanted, giving 1700000000, so a
// reply timestamp such as 1700000200 lies 200 seconds after the login.
constexpr std::int64_t kNowMs = 1700000000000;
/// Serials the sandbox gives player 1001: two citizens inside, one mutant outside.
constexpr std::int64_t kCitizenA = 10011;
constexpr std::int64_t kCitizenB = 10012;

// Binary mode keeps the table's bytes and line endings as they are on disk. A file that cannot be
// opened gives an empty string, not an error, which is why SetUp checks that a table exists before
// reading it.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Builds one JSON object from a braced list, adding the members in the order written. It lets a
// test spell a reply row inline; a nested object or list has to be wrapped in a PlainValue first.
PlainMap Entry(std::initializer_list<std::pair<const char*, PlainValue>> members) {
  PlainMap map;
  for (const auto& [key, value] : members) map.Add(key, value);
  return map;
}

// SetUp loads the tables and keeps the sandbox's reply in m_kRet as an editable tree, but applies
// nothing. A test may therefore plant catalogue rows and change members of the reply first, then
// call Apply and look at the managers. Rows planted after Apply would miss the reply.
class LoginReplyTest : public ::testing::Test {
 protected:
  // The framework calls this before a test, and some tests call it again in mid-body to get a
  // second fresh world. It must therefore rebuild everything from nothing and not rely on being
  // run once.
  void SetUp() override {
    // One table stands for the whole set. Without it the test is reported as skipped instead of
    // failed, and its body does not run, so m_kRet staying empty does no harm.
    if (!std::filesystem::exists(kTables / "global.txt")) {
      GTEST_SKIP() << "no sample tables";
    }
    App::ResetAll();
    // The clock is pinned to the same moment the sandbox is given below, so the game and the reply
    // agree on what time it is. TearDown puts the clock back.
    platform::InstallManualClock(kNowMs);
    CsvManager& csv = CsvManager::GetInst();
    // Assets are queued in the order LoadOrder gives, and a table without a file is left out
    // instead of being queued empty. CsvFileRead comes after the loop because it works on the
    // finished list.
    for (const std::string_view name : CsvManager::LoadOrder()) {
      const std::filesystem::path file = kTables / (std::string(name) + ".txt");
      if (std::filesystem::exists(file)) {
        csv.m_pCsvs.push_back(std::make_shared<platform::ArchiveAsset>(
            platform::ArchiveAsset{std::string(name), true, ReadFile(file)}));
      }
    }
    csv.CsvFileRead();
    standin::SandboxPlayer player = standin::Sandbox::NewPlayer(1001, 0, "guest", "Rin", 1, kNowMs / 1000);
    // Set by hand so that a test can look for exactly this string in PlayerManager after the
    // login.
    player.sessId = "sess-1";
    // The sandbox answers in JSON text. Reading it into a plain tree is what allows a test to
    // replace or remove single members before the reply is applied.
    std::optional<PlainValue> value = TolvyJson::ReadPlainJson(standin::Sandbox::LoginReplyJson(player, kNowMs));
    ASSERT_TRUE(value && value->IsMap());
    m_kRet = *value->GetMap();
  }
  void TearDown() override {
    App::ResetAll();
    platform::Clock::Reset();
  }

  // Writes the edited tree back to text and parses it again, because ApplyLoginReply takes the
  // parser's object type and not the plain tree. Exceptions pass through to the caller, which lets
  // tests wrap the call in EXPECT_THROW or ASSERT_NO_THROW. The function returns void because
  // ASSERT_NE needs that.
  void Apply() const {
    const auto reply = TolvyJson::AsObject(TolvyJson::JsonTextParser::Parse(TolvyJson::WritePlainJson(PlainValue(m_kRet))));
    ASSERT_NE(reply, nullptr);
    LoginReply::ApplyLoginReply(*reply, false, nullptr);
  }

  // Searches the citizens inside the shelter and not the waiting list, so the mutant outside is
  // not found here. An unknown serial gives null.
  static CharacterManager::CharacterOwnPtr Citizen(std::int64_t srl) {
    for (const auto& c : *PlayerManager::GetInst().m_lCharacterList) {
      if (c->m_iId == srl) return c;
    }
    return nullptr;
  }

  // Returns the count of the first inventory entry with this id. An item that is absent gives 0,
  // the same as an entry with count 0, so a test can expect 0 without caring which of the two it
  // is.
  static int InventoryCount(int id) {
    for (const ItemManager::Item& item : InventoryManager::GetInst().m_lItemInventory) {
      if (item.m_iId == id) return item.m_iCount;
    }
    return 0;
  }

  // The reply's contents before they are applied. Changing it has no effect on the managers until
  // Apply runs.
  PlainMap m_kRet;
};

TEST_F(LoginReplyTest, SandboxReplyFillsFloorsCitizensGateAndCatalogues) {
  // A leftover from before the login. The expectation of 0 below shows that applying the reply
  // clears it; without this line a counter that was never touched would pass too.
  StorageManager::GetInst().m_iOldStorageCount = 7;
  ASSERT_NO_THROW(Apply());

  PlayerManager& player = PlayerManager::GetInst();
  EXPECT_EQ(player.m_strSessionId, "sess-1");
  EXPECT_EQ(NoahManager::Instance().GetUserId(), "1001");
  EXPECT_EQ(AnalyticsManager::GetInst().GetRecordedEvents("LoginSuccess").size(), 1u);
  EXPECT_EQ(StorageManager::GetInst().m_iOldStorageCount, 0);

  RoomManager& rooms = RoomManager::GetInst();
  int unlocked = 0;
  for (const auto& floor : *rooms.m_lRoomFloorData) {
    if (!floor->m_isLock) ++unlocked;
  }
  EXPECT_EQ(unlocked, 4) << "gate, living quarters, cure and production rooms";
  EXPECT_GT(player.m_iGateHP, 0);
  // Gate hit points follow from the floors, so calculating them again from the same list must give
  // the stored value. This fails if the gate is worked out before the floors have been filled.
  EXPECT_EQ(player.m_iGateHP, rooms.CalcGateHp(*rooms.m_lRoomFloorData));

  // Two citizens inside; the outside mutant without an owner waits.
  EXPECT_EQ(player.m_lCharacterList->size(), 2u);
  EXPECT_EQ(player.m_lWaitCharacterList->size(), 1u);
  // The citizen sent on floor 2, slot 1 holds that work slot.
  const auto floor2 = rooms.GetRoomFloorData(2);
  ASSERT_NE(floor2, nullptr);
  // Checked before at(), which throws on a missing key and would end the test with a less clear
  // message.
  ASSERT_EQ(floor2->m_dWorkSlotList.count(1), 1u);
  // Compares pointers: the work slot and the citizen list must share one object. Two equal copies
  // would fail, and later changes to one would not show in the other.
  EXPECT_EQ(floor2->m_dWorkSlotList.at(1), Citizen(kCitizenA));

  EXPECT_EQ(InventoryCount(101), 6);
  EXPECT_EQ(InventoryCount(102), 4);
  const auto map100 = MapManager::GetInst().GetMapData(100);
  ASSERT_NE(map100, nullptr);
  // Map 100 is locked in the catalogue, as the test with the rejected reply shows, so false here
  // can only come from the reply.
  EXPECT_FALSE(map100->m_isLock);
}

TEST_F(LoginReplyTest, TouchToStartHandsTheFloorsCitizensAndGateHpToTheLobby) {
  ASSERT_NO_THROW(Apply());
  InstallLoginSceneHooks("");
  ASSERT_TRUE(LoginScene_Controller::GetHooks().goToLobby);
  // Run after Apply, when the managers hold the floors, citizens and gate hit points that the hook
  // passes on to SceneTransManager.
  LoginScene_Controller::GetHooks().goToLobby();
  const SceneTransManager& trans = SceneTransManager::GetInst();
  // Compares the list pointers and not their contents: the lobby gets the very lists the managers
  // hold, so both sides see later changes.
  EXPECT_EQ(trans.GetRoomFloorDataList(), RoomManager::GetInst().m_lRoomFloorData);
  EXPECT_EQ(trans.GetCharacterOwnList(), PlayerManager::GetInst().m_lCharacterList);
  EXPECT_EQ(trans.GetCharacterOwnList()->size(), 2u);
  EXPECT_GT(trans.GetGateHp(), 0);
  EXPECT_EQ(trans.GetGateHp(), PlayerManager::GetInst().m_iGateHP);
}

TEST_F(LoginReplyTest, UserMembersOfOtherManagersReachThem) {
  // The test keeps its own pointer to the planted row, so the new count can be read from it after
  // the login without a lookup.
  auto stock = std::make_shared<BuffManager::PrepareBuff>();
  stock->m_iId = 9005;
  BuffManager::GetInst().m_lPrepareBuffDataList.push_back(stock);
  // A reference into m_kRet, so the Set calls below edit the reply itself. A copy would leave the
  // reply unchanged.
  PlainMap& user = *m_kRet.Find("user")->GetMap();
  user.Set("lastRefreshMissionTs", PlainValue(1700000200));
  user.Set("inventoryLevel", PlainValue(2));
  // An object keyed by the buff id as text: the member "9005" with value 4 must end as count 4 on
  // the row with id 9005.
  user.Set("prepareBuffCntPerId", PlainValue(Entry({{"9005", 4}})));
  ASSERT_NO_THROW(Apply());
  EXPECT_EQ(MissionManager::GetInst().m_iLastFreeMissionChangeTs, 1700000200);
  EXPECT_EQ(InventoryManager::GetInst().m_iNowInventoryLevel, 2);
  EXPECT_EQ(stock->m_iCount, 4);
}

TEST_F(LoginReplyTest, ItemsGoToInventoryOrToTheCarrierAndUnknownCarriersAreDropped) {
  // Replaces the sandbox's own items, which is why item 102 drops from the usual 4 to 0 in the
  // inventory. Serial 0 stands for the inventory and gets 4 of item 101. Citizen B gets 2 of item
  // 102. The 5 for serial 999999 must turn up nowhere, neither in the inventory nor added to
  // citizen B's 2.
  m_kRet.Set("items", PlainValue(PlainList{
                          Entry({{"characterSrl", 0}, {"itemId", 101}, {"cnt", 4}}),
                          Entry({{"characterSrl", kCitizenB}, {"itemId", 102}, {"cnt", 2}}),
                          Entry({{"characterSrl", 999999}, {"itemId", 102}, {"cnt", 5}}),
                      }));
  ASSERT_NO_THROW(Apply());
  EXPECT_EQ(InventoryCount(101), 4);
  EXPECT_EQ(InventoryCount(102), 0);
  const auto carrier = Citizen(kCitizenB);
  ASSERT_NE(carrier, nullptr);
  ASSERT_EQ(carrier->m_lHaveItem.size(), 1u);
  EXPECT_EQ(carrier->m_lHaveItem[0].m_iId, 102);
  EXPECT_EQ(carrier->m_lHaveItem[0].m_iCount, 2);
  EXPECT_TRUE(Citizen(kCitizenA)->m_lHaveItem.empty());
}

TEST_F(LoginReplyTest, CollectionsOccupationsAndOnceSalesMarkTheirRows) {
  // The rows planted here are unmarked when the reply arrives, and the test holds on to their
  // pointers, so a mark seen afterwards was set by the login.
  auto monster = std::make_shared<MonsterManager::MonsterData>();
  monster->m_iId = 9001;
  MonsterManager::GetInst().m_lMonsterDataList.push_back(monster);
  auto named = std::make_shared<CharacterManager::CitizenNamedData>();
  named->m_iId = 9002;
  CharacterManager::GetInst().m_lCitizenNamedDataList.push_back(named);
  auto area = std::make_shared<InvasionManager::OccupationData>();
  area->m_iId = 9003;
  InvasionManager::GetInst().m_lOccupationDataList.push_back(area);
  auto sale = std::make_shared<MarketManager::MarketSaleData>();
  sale->m_iId = 9004;
  MarketManager::GetInst().m_lMarketSaleDataList.push_back(sale);

  // Unknown ids and an unknown collection type are skipped.
  m_kRet.Set("collections", PlainValue(PlainList{
                                Entry({{"type", 1}, {"refId", 101}}),
                                Entry({{"type", 2}, {"refId", 9001}}),
                                Entry({{"type", 3}, {"refId", 9002}}),
                                Entry({{"type", 4}, {"refId", 102}}),
                                Entry({{"type", 1}, {"refId", 987654}}),
                            }));
  // Here "type" in the collections above picks the catalogue searched for refId: 1 items, 2
  // monsters, 3 named citizens. Item 102 does exist, so its staying uncollected shows that type 4
  // was skipped for its type and not for a missing row. In this list the unknown area follows the
  // known one and must not raise an error.
  m_kRet.Set("occupations", PlainValue(PlainList{Entry({{"areaId", 9003}}), Entry({{"areaId", 987654}})}));
  m_kRet.Set("onceMarketSales", PlainValue(PlainList{Entry({{"marketSaleId", 9004}, {"cnt", 2}, {"regTs", 1700000100}}),
                                                     Entry({{"marketSaleId", 987654}, {"cnt", 1}, {"regTs", 1}})}));
  ASSERT_NO_THROW(Apply());

  EXPECT_TRUE(ItemManager::GetInst().GetItemData(101)->m_isCollect);
  EXPECT_FALSE(ItemManager::GetInst().GetItemData(102)->m_isCollect);
  EXPECT_TRUE(monster->m_isKill);
  EXPECT_TRUE(named->m_isCollect);
  EXPECT_TRUE(area->m_isClear);
  // The reply's cnt becomes the number already bought and its regTs the refresh time of the same
  // row.
  EXPECT_EQ(sale->m_iNowBuyCnt, 2);
  EXPECT_EQ(sale->m_iRefreshTs, 1700000100);
}

TEST_F(LoginReplyTest, OptionalAndRequiredCollections) {
  struct Case {
    const char* key;
    bool required;
  };
  for (const Case c : {Case{"autoExplores", false}, Case{"challenge", true}, Case{"shelterFloors", true},
                       Case{"characters", true}, Case{"items", true}, Case{"occupations", true},
                       Case{"onceMarketSales", true}, Case{"event", true}}) {
    SCOPED_TRACE(c.key);
    // A fresh world and an unedited reply for each key. Otherwise the member removed in the
    // previous round would still be missing, and the managers might be half filled by a reply that
    // threw.
    SetUp();
    // Remove reports whether the key was there. Asserting it proves that the sandbox sends the
    // member, so the outcome below is caused by its absence.
    ASSERT_TRUE(m_kRet.Remove(c.key));
    if (c.required) {
      // EXPECT_THROW also accepts types derived from std::runtime_error, so a more specific error
      // still passes.
      EXPECT_THROW(Apply(), std::runtime_error);
    } else {
      EXPECT_NO_THROW(Apply());
    }
  }
}

TEST_F(LoginReplyTest, AutoExploresAndChallengeRewardsReachTheirThema) {
  MapManager& maps = MapManager::GetInst();
  ASSERT_FALSE(maps.m_lThemaDataList->empty());
  // Taken from the loaded tables, with its id read from the row, so the test does not depend on
  // which thema comes first.
  const auto thema = maps.m_lThemaDataList->front();
  auto reward = std::make_shared<MapManager::ChallengeRewardData>();
  reward->m_iId = 77;
  thema->m_lChallengeRewardData.push_back(reward);

  // Reward 77 is the planted row and must be marked as received. 12345 matches no planted row and
  // must be passed over without an error.
  m_kRet.Set("challenge", PlainValue(PlainList{Entry({{"themaId", thema->m_iId},
                                                      {"challengeReward", PlainValue(PlainList{77, 12345})}})}));
  // Four different times, 100 to 400, so two fields filled from each other's member would be
  // noticed.
  m_kRet.Set("autoExplores", PlainValue(PlainList{Entry({{"themaId", thema->m_iId},
                                                         {"characterSrl", kCitizenB},
                                                         {"characterState", 1},
                                                         {"autoExploreStartTs", 100},
                                                         {"autoExploreRefreshTs", 200},
                                                         {"autoExploreReturnCompleteTs", 300},
                                                         {"autoExploreTotalTs", 400}})}));
  ASSERT_NO_THROW(Apply());
  EXPECT_TRUE(reward->m_isGet);
  EXPECT_EQ(thema->m_iAECharacterSrl, kCitizenB);
  EXPECT_EQ(thema->m_iAECharacterState, 1);
  EXPECT_EQ(thema->m_iAEStartTs, 100);
  EXPECT_EQ(thema->m_iAERefreshTs, 200);
  EXPECT_EQ(thema->m_iAERetrunCompleteTs, 300);
  EXPECT_EQ(thema->m_iAETotalExploreTs, 400);
  EXPECT_TRUE(maps.IsAutoExploreCharacter(static_cast<std::int32_t>(kCitizenB)));
}

TEST_F(LoginReplyTest, UnknownMapOrThemaIsAnErrorAndLeavesTheMapsAsTheyWere) {
  // The valid map comes first on purpose. If rows were applied one at a time, map 100 would
  // already be unlocked with 3 stars when 987654 raised the error. Finding it locked with 0 stars
  // shows that the list is checked before anything is written.
  m_kRet.Set("maps", PlainValue(PlainList{Entry({{"mapId", 100}, {"isClear", true}, {"challengeTime", 5}, {"star", 3}}),
                                          Entry({{"mapId", 987654}, {"isClear", false}, {"challengeTime", 0}, {"star", 0}})}));
  EXPECT_THROW(Apply(), MapManager::MapReplyError);
  const auto map100 = MapManager::GetInst().GetMapData(100);
  ASSERT_NE(map100, nullptr);
  EXPECT_TRUE(map100->m_isLock);
  EXPECT_EQ(map100->m_iNowStar, 0);

  // Starts over with a complete reply, so the second error comes from the unknown thema and not
  // from the map list edited above.
  SetUp();
  m_kRet.Set("autoExplores", PlainValue(PlainList{Entry({{"themaId", 987654}})}));
  EXPECT_THROW(Apply(), MapManager::MapReplyError);
}

}  // namespace

// ThemaClearCheck on a small catalogue: only boss maps count, and clear is never undone.
TEST(MapManagerLoginTest, ThemaClearCheckCountsBossMapsOnly) {
  // This test uses no fixture, so it empties the catalogue itself here and again at the end.
  // Otherwise its small rows would mix with those of other tests.
  MapManager::Destroy();
  MapManager& maps = MapManager::GetInst();
  auto addThema = [&](int id) {
    auto t = std::make_shared<MapManager::ThemaData>();
    t->m_iId = id;
    maps.m_lThemaDataList->push_back(t);
    return t;
  };
  auto addMap = [&](int id, int thema, int bossRate, bool clear) {
    auto m = std::make_shared<MapManager::MapData>();
    m->m_iId = id;
    m->m_iThemaId = thema;
    m->m_iBossRate = bossRate;
    m->m_isClear = clear;
    maps.m_lMapDataList->push_back(m);
    return m;
  };
  const auto allClear = addThema(1);
  const auto oneOpen = addThema(2);
  const auto noBoss = addThema(3);
  addMap(10, 1, 50, true);
  addMap(11, 1, 0, false);  // not a boss map: does not count
  addMap(20, 2, 50, true);
  const auto open = addMap(21, 2, 50, false);
  addMap(30, 3, 0, false);
  // Thema 1 is clear: boss map 10 is done and map 11 has boss rate 0. Thema 2 is not, as boss map
  // 21 is open. Thema 3 has no boss map, so nothing holds it back and it counts as clear.
  maps.ThemaClearCheck();
  EXPECT_TRUE(allClear->m_isClear);
  EXPECT_FALSE(oneOpen->m_isClear);
  EXPECT_TRUE(noBoss->m_isClear);

  open->m_isClear = true;
  maps.ThemaClearCheck();
  EXPECT_TRUE(oneOpen->m_isClear);
  // Reopening boss map 21 would make thema 2 fail the check if it were worked out afresh, so the
  // flag staying true shows that the check can set it but does not take it back.
  open->m_isClear = false;
  maps.ThemaClearCheck();
  EXPECT_TRUE(oneOpen->m_isClear);
  MapManager::Destroy();
}
