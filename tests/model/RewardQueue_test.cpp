// The reward queue: a server reward list is applied by type as it is read (buffs, a new
// waiting citizen, items) and queued in reply order; gold and rubies wait for the panel.
// An element that cannot be read ends the list with the entries before it kept.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/RewardManager.h"
#include "json/JsonObject.h"
#include "json/JsonRead.h"
#include "model/BuffManager.h"
#include "model/CharacterManager.h"
#include "model/InventoryManager.h"
#include "model/ItemManager.h"
#include "net/PlayerManager.h"

namespace {

using Type = RewardManager::Type;

/// A server character object of a waiting citizen, named `namedId` (0: not named).
std::string Citizen(int srl, int namedId) {
  // Gives the full set of members because a citizen is read on arrival; an object holding only
  // "srl" is rejected in the bad element test.
  return R"({"srl":)" + std::to_string(srl) +
         R"(,"ownerSrl":0,"name":"Mina Park","rareType":2,"sexType":1,"skinColorId":3,"hairId":4,)"
         R"("jobId":6,"grade":2,"faceId":5,"str":9,"dex":8,"luck":10,"con":7,"pollutionLevel":0,"cureCnt":0,)"
         R"("exp":0,"hp":55,"rp":6,"itemSuitId":0,"itemBotId":0,"shelterFloorId":0,"shelterRoomSlot":0,)"
         R"("shelterRoomTaskStartTs":0,"itemRecipeId":0,"isInside":false,"isExplore":false,"desireId":0,)"
         R"("desireCnt":0,"lastExploreMapId":0,"citizenNamedId":)" +
         std::to_string(namedId) + "}";
}

TolvyJson::JsonArrayCollectionPtr List(const std::string& json) {
  return TolvyJson::RequireArray(TolvyJson::JsonTextParser::Parse(json));
}

// Feeds JSON reward lists to the reward singleton and checks both its queue and the managers it
// changes. Each list first empties the queue; then each element is read, applied to the stock,
// inventory or waiting list if its type calls for it, and queued. Because elements are handled one
// at a time, an error leaves the earlier ones applied and queued. The catalogue rows from SetUp
// must exist first, as an item without a row is an error.
class RewardQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAll();
    // Two items, so that a test can reward one and see that the other stays untouched.
    for (int id : {3001, 3002}) {
      auto item = std::make_shared<ItemManager::ItemData>();
      item->m_iId = id;
      ItemManager::GetInst().m_lItemDataList.push_back(item);
    }
    auto buff = std::make_shared<BuffManager::PrepareBuff>();
    buff->m_iId = 40;
    // Starting at 1 rather than 0 tells adding from replacing: a reward of 4 must give 5.
    buff->m_iCount = 1;
    BuffManager::GetInst().m_lPrepareBuffDataList.push_back(buff);
    auto named = std::make_shared<CharacterManager::CitizenNamedData>();
    named->m_iId = 7;
    CharacterManager::GetInst().m_lCitizenNamedDataList.push_back(named);
    PlayerManager::GetInst().SetGold(1000);
  }
  void TearDown() override { ResetAll(); }

  // These managers are singletons and would carry their state into the next test, so this runs
  // both before and after each one. The inventory hooks have a reset of their own besides Destroy.
  static void ResetAll() {
    RewardManager::Destroy();
    ItemManager::Destroy();
    InventoryManager::Destroy();
    InventoryManager::ResetHooks();
    BuffManager::Destroy();
    CharacterManager::Destroy();
    PlayerManager::Destroy();
  }

  static RewardManager& Rewards() { return RewardManager::GetInst(); }
  // An item with no inventory entry counts as 0, so tests can ask for items that were never
  // rewarded.
  static int Count(int itemId) {
    for (const ItemManager::Item& pair : InventoryManager::GetInst().m_lItemInventory) {
      if (pair.m_iId == itemId) return pair.m_iCount;
    }
    return 0;
  }
  // Needs an id that has a catalogue row, since the result is dereferenced at once.
  static bool Collected(int itemId) { return ItemManager::GetInst().GetItemData(itemId)->m_isCollect; }
  static std::size_t Waiting() { return PlayerManager::GetInst().m_lWaitCharacterList->size(); }
  static std::vector<Type> QueuedTypes() {
    std::vector<Type> types;
    for (const auto& entry : Rewards().m_lParseRewardDataList) types.push_back(entry->m_eType);
    return types;
  }
};

TEST_F(RewardQueueTest, MixedListQueuesInOrderAndAppliesOnlyWhatTheClientKeeps) {
  // The numbers come in both forms, 500 as a number and "4" as a string, and the citizen is a
  // nested object.
  Rewards().ParseRewardData(List(R"([{"type":1,"refId":0,"ref":500},{"type":7,"refId":3001,"ref":2},)"
                                 R"({"type":6,"refId":0,"ref":)" + Citizen(91, 0) +
                                 R"(},{"type":3,"refId":40,"ref":"4"}])"));
  EXPECT_EQ(QueuedTypes(), (std::vector<Type>{Type::Gold, Type::Item, Type::Character, Type::PrepareBuff}));
  const auto& queue = Rewards().m_lParseRewardDataList;
  // The ref is kept as text whatever its JSON form was.
  EXPECT_EQ(queue[0]->m_strRef, "500");
  EXPECT_EQ(queue[1]->m_iRefId, 3001);
  EXPECT_EQ(queue[1]->m_strRef, "2");
  EXPECT_EQ(queue[3]->m_strRef, "4");
  // The citizen entry keeps the object's JSON text, which reads back as the citizen.
  const auto citizenText = TolvyJson::RequireObject(TolvyJson::JsonTextParser::Parse(queue[2]->m_strRef));
  EXPECT_EQ(TolvyJson::ReadInt(*citizenText, "srl"), 91);

  // The item is applied during parsing: two pieces in the inventory and its catalogue row marked
  // as collected.
  EXPECT_EQ(Count(3001), 2);
  EXPECT_TRUE(Collected(3001));
  EXPECT_FALSE(Collected(3002));
  ASSERT_EQ(Waiting(), 1u);
  EXPECT_EQ(PlayerManager::GetInst().m_lWaitCharacterList->front()->m_iId, 91);
  // The stock of 1 plus the reward of 4.
  EXPECT_EQ(BuffManager::GetInst().GetPrepareBuffData(40)->m_iCount, 5);
  EXPECT_EQ(PlayerManager::GetInst().GetGold(), 1000) << "gold waits for the reward panel";
  // The citizen came with named id 0, so the catalogue row 7 must stay unmarked.
  EXPECT_FALSE(CharacterManager::GetInst().GetCitizenNamedData(7)->m_isCollect);
}

TEST_F(RewardQueueTest, EachListReplacesTheQueueAndRepeatedItemsAddUp) {
  Rewards().ParseRewardData(List(R"([{"type":2,"refId":0,"ref":30},{"type":13,"refId":0,"ref":5}])"));
  ASSERT_EQ(Rewards().m_lParseRewardDataList.size(), 2u);

  // The same item twice gives two queue entries but a single total of 1 + 3 = 4.
  Rewards().ParseRewardData(List(R"([{"type":7,"refId":3002,"ref":1},{"type":7,"refId":3002,"ref":3}])"));
  EXPECT_EQ(QueuedTypes(), (std::vector<Type>{Type::Item, Type::Item}));
  EXPECT_EQ(Count(3002), 4);

  // An empty list still replaces the queue, while the items already handed out stay in the
  // inventory.
  Rewards().ParseRewardData(List("[]"));
  EXPECT_TRUE(Rewards().m_lParseRewardDataList.empty());
  EXPECT_EQ(Count(3002), 4);
}

TEST_F(RewardQueueTest, NamedCitizenRewardMarksItsCatalogueRow) {
  // Named id 7 matches the row from SetUp, so the citizen both joins the waiting list and marks
  // that row.
  Rewards().ParseRewardData(List(R"([{"type":6,"refId":0,"ref":)" + Citizen(92, 7) + "}]"));
  EXPECT_TRUE(CharacterManager::GetInst().GetCitizenNamedData(7)->m_isCollect);
  EXPECT_EQ(Waiting(), 1u);
}

TEST_F(RewardQueueTest, TypesWithoutALocalEffectAreOnlyQueued) {
  // Type 99 shows that a number without a local effect is queued under its own value instead of
  // being rejected.
  Rewards().ParseRewardData(List(R"([{"type":4,"refId":12,"ref":0},{"type":11,"refId":3,"ref":86400},)"
                                 R"({"type":12,"refId":0,"ref":9},{"type":99,"refId":0,"ref":1}])"));
  ASSERT_EQ(Rewards().m_lParseRewardDataList.size(), 4u);
  EXPECT_EQ(Rewards().m_lParseRewardDataList[1]->m_strRef, "86400");
  EXPECT_EQ(static_cast<int>(Rewards().m_lParseRewardDataList[3]->m_eType), 99);
  EXPECT_TRUE(InventoryManager::GetInst().m_lItemInventory.empty());
  EXPECT_EQ(Waiting(), 0u);
}

struct BadElementCase {
  const char* name;
  std::string element;
};

TEST_F(RewardQueueTest, BadElementEndsTheListKeepingTheEntriesBeforeIt) {
  // The first six cases fail on the common members type, refId and ref. The later ones fail while
  // the reward itself is applied, apart from the last, which is no object at all.
  const std::vector<BadElementCase> cases{
      {"no type", R"({"refId":0,"ref":1})"},
      {"no refId", R"({"type":1,"ref":1})"},
      {"no ref", R"({"type":1,"refId":0})"},
      {"null ref", R"({"type":1,"refId":0,"ref":null})"},
      {"type not an integer", R"({"type":"gold","refId":0,"ref":1})"},
      {"refId with a fraction", R"({"type":1,"refId":1.5,"ref":1})"},
      {"buff count not an integer", R"({"type":3,"refId":40,"ref":"two"})"},
      {"item count not an integer", R"({"type":7,"refId":3001,"ref":1.5})"},
      {"item without a row", R"({"type":7,"refId":9999,"ref":1})"},
      {"citizen not an object", R"({"type":6,"refId":0,"ref":"citizen"})"},
      {"citizen without members", R"({"type":6,"refId":0,"ref":{"srl":5}})"},
      {"element not an object", R"(17)"},
  };
  for (const BadElementCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs fresh managers, because the good first element adds two of item 3001 every
    // time.
    ResetAll();
    SetUp();
    // Leaves a gold entry in the queue; its absence afterwards shows that the failing list had
    // already replaced it.
    Rewards().ParseRewardData(List(R"([{"type":1,"refId":0,"ref":1}])"));
    // The bad element stands between two good ones: 3001 before it must be kept, and 3002 after it
    // must never be reached.
    EXPECT_THROW(Rewards().ParseRewardData(List(R"([{"type":7,"refId":3001,"ref":2},)" + c.element +
                                                R"(,{"type":7,"refId":3002,"ref":1}])")),
                 std::runtime_error);
    // The bad element is not queued either, even where its common members can be read, as with the
    // buff count "two".
    EXPECT_EQ(QueuedTypes(), std::vector<Type>{Type::Item});
    EXPECT_EQ(Count(3001), 2);
    EXPECT_EQ(Count(3002), 0);
    // A citizen that cannot be read in full must not leave a half-filled entry in the waiting
    // list.
    EXPECT_EQ(Waiting(), 0u);
    // The stock still holds its starting 1, so the unreadable buff count changed nothing.
    EXPECT_EQ(BuffManager::GetInst().GetPrepareBuffData(40)->m_iCount, 1);
  }
}

TEST_F(RewardQueueTest, MissingListIsAnErrorAfterTheQueueIsEmptied) {
  Rewards().ParseRewardData(List(R"([{"type":1,"refId":0,"ref":1}])"));
  // The queue is emptied before the list is looked at, so the old gold entry is gone even though
  // the call throws.
  EXPECT_THROW(Rewards().ParseRewardData(nullptr), std::runtime_error);
  EXPECT_TRUE(Rewards().m_lParseRewardDataList.empty());
}

}  // namespace
