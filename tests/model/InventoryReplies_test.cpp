// The reply readers of selling, fuel making, decomposition and produced items: what they
// do to the inventory, the catalogue marks, the workshop citizen and the mission counters.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "json/JsonObject.h"
#include "json/PlainValue.h"
#include "model/CharacterManager.h"
#include "model/InventoryManager.h"
#include "model/ItemManager.h"
#include "model/MissionManager.h"
#include "net/PlayerManager.h"

namespace {

using TolvyJson::PlainList;
using TolvyJson::PlainMap;
using MissionType = MissionManager::MissionType;
using Pairs = std::vector<std::pair<std::int32_t, std::int32_t>>;

// Item ids of the fixture, by kind.
constexpr int kMaterial = 11;
constexpr int kSuit = 21;
constexpr int kMask = 31;
constexpr int kBot = 41;
constexpr int kOther = 51;
constexpr int kUnknown = 99;  // no catalogue row

// Keeps the order of the list, so comparisons check the order of the entries as well as ids and
// counts.
Pairs AsPairs(const std::vector<ItemManager::Item>& list) {
  Pairs pairs;
  for (const ItemManager::Item& item : list) pairs.emplace_back(item.m_iId, item.m_iCount);
  return pairs;
}

// The calls dereference the result right inside the argument list. The temporary pointer lives
// until the end of that full expression, so the parsed object outlasts the reader's call.
TolvyJson::JsonObjectCollectionPtr Object(std::string_view text) {
  return TolvyJson::RequireObject(TolvyJson::JsonTextParser::Parse(text));
}

// Builds the form in which a request names its items: a list of two-element lists, id first and
// count second.
PlainList ItemPairs(const Pairs& pairs) {
  PlainList list;
  for (const auto& [id, count] : pairs) list.Add(PlainList{id, count});
  return list;
}

// Starts from empty managers holding a small item table, recipes and one mission per counter. Some
// tests call SetUp again inside a loop; that works because it begins by destroying what the
// previous round left.
class InventoryRepliesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DestroyAll();
    ItemManager& items = ItemManager::GetInst();
    // The second number is the item type that the mission counters go by: 1 material, 2 suit, 3
    // mask, 4 bot. Type 5 has no counter of its own. 101 and 205 serve as decomposition picks.
    for (const auto& [id, kind] : std::vector<std::pair<int, int>>{
             {kMaterial, 1}, {kSuit, 2}, {kMask, 3}, {kBot, 4}, {kOther, 5}, {101, 1}, {205, 1}}) {
      auto row = std::make_shared<ItemManager::ItemData>();
      row->m_iId = id;
      row->m_iType = kind;
      items.m_lItemDataList.push_back(row);
    }
    // Recipes 1 to 4 cover the product kinds; recipe 5 makes an item that has no row in the item
    // table.
    const std::vector<std::pair<int, int>> recipes{{1, kMask}, {2, kSuit}, {3, kBot}, {4, kMaterial}, {5, kUnknown}};
    for (const auto& [id, product] : recipes) {
      auto recipe = std::make_shared<ItemManager::ItemRecipeData>();
      recipe->m_iId = id;
      recipe->m_iProductItemId = product;
      items.m_lItemRecipeDataList.push_back(recipe);
    }
    // One active mission per counted kind, far from its target.
    for (int type = static_cast<int>(MissionType::SellItem); type <= static_cast<int>(MissionType::MakeBot); ++type) {
      auto mission = std::make_shared<MissionManager::MissionData>();
      mission->m_iId = 1000 + type;
      mission->m_eMissionType = static_cast<MissionType>(type);
      // High enough that no count in these tests completes a mission, which leaves m_iProgress
      // readable as a plain counter.
      mission->m_iMissionRef = 100000;
      mission->m_iServerType = 1;
      PlayerManager::GetInst().m_pMissionList.push_back(mission);
    }
    // The hook captures the fixture, so it must not outlive it; TearDown removes it through
    // ResetHooks.
    InventoryManager::GetHooks().floorUnlockStateCheck = [this] { ++m_iRefreshes; };
  }
  void TearDown() override { DestroyAll(); }

  static void DestroyAll() {
    ItemManager::Destroy();
    InventoryManager::Destroy();
    InventoryManager::ResetHooks();
    MissionManager::Destroy();
    PlayerManager::Destroy();
  }

  static InventoryManager& Inv() { return InventoryManager::GetInst(); }

  /// The progress of every counter that moved, by mission type.
  static std::map<MissionType, int> Counted() {
    std::map<MissionType, int> counted;
    for (const auto& mission : PlayerManager::GetInst().m_pMissionList) {
      if (mission->m_iProgress != 0) counted[mission->m_eMissionType] = mission->m_iProgress;
    }
    return counted;
  }

  // Reads through the item's row without a check, so it may only be asked about ids that are in
  // the item table.
  static bool Collected(int id) { return ItemManager::GetInst().GetItemData(id)->m_isCollect; }

  // Number of hook calls. GoogleTest builds a fresh fixture for each test, but a repeated SetUp
  // inside a test does not clear it.
  int m_iRefreshes = 0;
};

TEST_F(InventoryRepliesTest, SellingCountsEachPairByItsCountAndByItsKind) {
  Inv().AddItems(kMaterial, 5);
  Inv().AddItems(kBot, 1);
  Inv().AddItems(kOther, 2);
  Inv().ParseSellsItem(PlainMap{{"items", ItemPairs({{kMaterial, 3}, {kBot, 1}, {kOther, 2}})}});
  // 5 - 3 leaves two materials. The bot and the other item drop to 0, and their entries vanish
  // instead of staying with a count of 0.
  EXPECT_EQ(AsPairs(Inv().m_lItemInventory), (Pairs{{kMaterial, 2}}));
  // The total is 3 + 1 + 2 = 6 pieces, not three pairs. The item of type 5 shows up only in that
  // total.
  EXPECT_EQ(Counted(), (std::map<MissionType, int>{
                           {MissionType::SellItem, 6}, {MissionType::SellMaterial, 3}, {MissionType::SellBot, 1}}));
}

TEST_F(InventoryRepliesTest, SellingSuitsMasksAndUnknownItems) {
  Inv().AddItems(kSuit, 1);
  Inv().AddItems(kMask, 2);
  // The unknown item was never in the inventory, yet selling four of it raises no error and brings
  // the total to 1 + 2 + 4 = 7.
  Inv().ParseSellsItem(PlainMap{{"items", ItemPairs({{kSuit, 1}, {kMask, 2}, {kUnknown, 4}})}});
  EXPECT_TRUE(Inv().m_lItemInventory.empty());
  // An item without a catalogue row counts as sold but has no kind to count.
  EXPECT_EQ(Counted(), (std::map<MissionType, int>{
                           {MissionType::SellItem, 7}, {MissionType::SellCloth, 1}, {MissionType::SellMask, 2}}));
}

TEST_F(InventoryRepliesTest, FuelMakingTakesItemsOutWithoutCounting) {
  Inv().AddItems(kMaterial, 5);
  Inv().AddItems(kMask, 1);
  // Uses the same request form as selling, but the mission counters must not move.
  Inv().ParseFuelItems(PlainMap{{"items", ItemPairs({{kMaterial, 5}, {kMask, 1}})}});
  EXPECT_TRUE(Inv().m_lItemInventory.empty());
  EXPECT_TRUE(Counted().empty());
}

TEST_F(InventoryRepliesTest, ABadItemsListChangesNothing) {
  Inv().AddItems(kMaterial, 5);
  // The last three requests start with a good pair and break at the second. Since the stock stays
  // at 5, the whole list has to be read before the first item is taken out.
  const std::vector<PlainMap> requests{
      PlainMap{},
      PlainMap{{"items", 3}},
      PlainMap{{"items", PlainList{PlainList{kMaterial, 1}, PlainList{kMaterial}}}},
      PlainMap{{"items", PlainList{PlainList{kMaterial, 1}, PlainList{kMaterial, "x"}}}},
      PlainMap{{"items", PlainList{PlainList{kMaterial, 1}, 7}}},
  };
  for (const PlainMap& request : requests) {
    EXPECT_THROW(Inv().ParseSellsItem(request), TolvyJson::JsonError);
    EXPECT_THROW(Inv().ParseFuelItems(request), TolvyJson::JsonError);
  }
  EXPECT_EQ(AsPairs(Inv().m_lItemInventory), (Pairs{{kMaterial, 5}}));
  EXPECT_TRUE(Counted().empty());
}

TEST_F(InventoryRepliesTest, DecomposingASuitGivesItsPicksToTheInventoryAndTheResult) {
  Inv().AddItems(kSuit, 2);
  Inv().AddDecomposeItem(kMaterial, 4);  // the previous result goes
  // Cleared so that only calls made while the reply is read are counted, not those from the
  // preparation above.
  m_iRefreshes = 0;
  Inv().ParseDecomposeItem(*Object(R"({"pickItemIds": [101, 101, 205]})"), PlainMap{{"id", kSuit}});
  // One suit is used up. The repeated pick 101 is merged into a single entry of count 2, in the
  // inventory and in the result list alike.
  EXPECT_EQ(AsPairs(Inv().m_lItemInventory), (Pairs{{kSuit, 1}, {101, 2}, {205, 1}}));
  EXPECT_EQ(AsPairs(Inv().m_lDecomposeItemList), (Pairs{{101, 2}, {205, 1}}));
  EXPECT_TRUE(Collected(101));
  EXPECT_TRUE(Collected(205));
  // The collection mark goes to what was received, not to the item that was taken apart.
  EXPECT_FALSE(Collected(kSuit));
  EXPECT_EQ(m_iRefreshes, 3);
  // Decomposition counts the one item taken, not the three picks it gave.
  EXPECT_EQ(Counted(), (std::map<MissionType, int>{{MissionType::DecomItem, 1}, {MissionType::DecomCloth, 1}}));
}

TEST_F(InventoryRepliesTest, DecomposingCountsTheKindOfTheTakenItem) {
  const std::vector<std::pair<int, std::map<MissionType, int>>> cases{
      {kMask, {{MissionType::DecomItem, 1}, {MissionType::DecomMask, 1}}},
      {kBot, {{MissionType::DecomItem, 1}, {MissionType::DecomBot, 1}}},
      {kMaterial, {{MissionType::DecomItem, 1}}},
      {kUnknown, {{MissionType::DecomItem, 1}}},
  };
  for (const auto& [id, expected] : cases) {
    // Resets inventory, result list and counters, so the expected values of a case do not build up
    // on the one before.
    SetUp();
    Inv().AddItems(id, 1);
    // Picks without a catalogue row still arrive; only the collection mark needs the row.
    Inv().ParseDecomposeItem(*Object(R"({"pickItemIds": ["98"]})"), PlainMap{{"id", id}});
    EXPECT_EQ(AsPairs(Inv().m_lItemInventory), (Pairs{{98, 1}})) << id;
    EXPECT_EQ(AsPairs(Inv().m_lDecomposeItemList), (Pairs{{98, 1}})) << id;
    // A material and an item without a row raise just the general counter, as neither has a
    // decomposition counter for its kind.
    EXPECT_EQ(Counted(), expected) << id;
  }
}

TEST_F(InventoryRepliesTest, ABadDecomposeReplyChangesNothing) {
  Inv().AddItems(kSuit, 1);
  Inv().AddDecomposeItem(kMaterial, 1);
  // Covers a missing list, a null list, a bad second pick, a fraction and a request without an id.
  // The third and fourth begin with a valid 101, which must be neither added nor marked.
  const std::vector<std::pair<std::string_view, PlainMap>> cases{
      {R"({})", PlainMap{{"id", kSuit}}},
      {R"({"pickItemIds": null})", PlainMap{{"id", kSuit}}},
      {R"({"pickItemIds": [101, "x"]})", PlainMap{{"id", kSuit}}},
      {R"({"pickItemIds": [101, 1.5]})", PlainMap{{"id", kSuit}}},
      {R"({"pickItemIds": [101]})", PlainMap{}},
  };
  for (const auto& [reply, request] : cases) {
    EXPECT_THROW(Inv().ParseDecomposeItem(*Object(reply), request), TolvyJson::JsonError) << reply;
  }
  EXPECT_EQ(AsPairs(Inv().m_lItemInventory), (Pairs{{kSuit, 1}}));
  // The previous result survives, so the list may only be cleared once reply and request have both
  // been read.
  EXPECT_EQ(AsPairs(Inv().m_lDecomposeItemList), (Pairs{{kMaterial, 1}}));
  EXPECT_FALSE(Collected(101));
  EXPECT_TRUE(Counted().empty());
}

class ProductItemTest : public InventoryRepliesTest {
 protected:
  void SetUp() override {
    InventoryRepliesTest::SetUp();
    // Serial 7 appears twice on purpose, to show that only the first match is freed. All three
    // start out busy with recipe 1.
    for (const std::int32_t serial : {5, 7, 7}) {
      auto citizen = std::make_shared<CharacterManager::CharacterOwn>();
      citizen->m_iId = serial;
      citizen->m_isSlotStart = true;
      citizen->m_iSlotStartTime = 1000;
      citizen->m_iProductItemRecipeId = 1;
      PlayerManager::GetInst().m_lCharacterList->push_back(citizen);
    }
  }
  // The index is the position in the list, not the serial: 0 is serial 5, 1 and 2 are the two with
  // serial 7. A wrong index throws through at().
  static CharacterManager::CharacterOwn& Citizen(std::size_t index) {
    return *PlayerManager::GetInst().m_lCharacterList->at(index);
  }
};

TEST_F(ProductItemTest, CollectingFreesTheFirstCitizenOfThatSerialAndAddsTheProduct) {
  Inv().ParseProductItem(*Object(R"({"character": {"shelterRoomTaskStartTs": 1700000123}})"),
                         PlainMap{{"characterSrl", 7}, {"itemRecipeId", 1}});
  EXPECT_FALSE(Citizen(1).m_isSlotStart);
  // The start time is taken from the reply even though the slot is now idle.
  EXPECT_EQ(Citizen(1).m_iSlotStartTime, 1700000123);
  EXPECT_EQ(Citizen(1).m_iProductItemRecipeId, 0);
  for (const std::size_t untouched : {0u, 2u}) {
    EXPECT_TRUE(Citizen(untouched).m_isSlotStart);
    EXPECT_EQ(Citizen(untouched).m_iSlotStartTime, 1000);
    EXPECT_EQ(Citizen(untouched).m_iProductItemRecipeId, 1);
  }
  // The product follows from the request's recipe id: recipe 1 makes the mask.
  EXPECT_EQ(AsPairs(Inv().m_lItemInventory), (Pairs{{kMask, 1}}));
  EXPECT_TRUE(Collected(kMask));
  EXPECT_EQ(m_iRefreshes, 1);
  EXPECT_EQ(Counted(), (std::map<MissionType, int>{{MissionType::MakeItem, 1}, {MissionType::MakeMask, 1}}));
}

TEST_F(ProductItemTest, TheProductGoesInWithoutACitizenAndCountsByItsKind) {
  const std::vector<std::pair<int, std::map<MissionType, int>>> cases{
      {2, {{MissionType::MakeItem, 1}, {MissionType::MakeCloth, 1}}},
      {3, {{MissionType::MakeItem, 1}, {MissionType::MakeBot, 1}}},
      {4, {{MissionType::MakeItem, 1}}},
  };
  for (const auto& [recipeId, expected] : cases) {
    // Runs the override of this class, so the three citizens are put back along with the tables.
    SetUp();
    Inv().AddItems(kSuit, 1);
    Inv().ParseProductItem(*Object(R"({"character": {"shelterRoomTaskStartTs": 5}})"),
                           PlainMap{{"characterSrl", 404}, {"itemRecipeId", recipeId}});
    const int product = ItemManager::GetInst().GetItemRecipeData(recipeId)->m_iProductItemId;
    EXPECT_TRUE(Collected(product)) << recipeId;
    // One suit plus one product. Recipe 2 makes a second suit, so this count adds up pieces and
    // not list entries.
    EXPECT_EQ(Inv().GetNowItemCount(), 2) << recipeId;
    EXPECT_EQ(Counted(), expected) << recipeId;
    EXPECT_TRUE(Citizen(0).m_isSlotStart) << recipeId;
  }
}

TEST_F(ProductItemTest, UnknownRecipesAndProductsSkipOnlyWhatNeedsTheirRow) {
  // A recipe whose product has no item row: the pair still arrives.
  Inv().ParseProductItem(*Object(R"({"character": {"shelterRoomTaskStartTs": 5}})"),
                         PlainMap{{"characterSrl", 5}, {"itemRecipeId", 5}});
  EXPECT_EQ(AsPairs(Inv().m_lItemInventory), (Pairs{{kUnknown, 1}}));
  // A recipe without a row: the citizen is freed and the making counts, nothing arrives.
  Inv().ParseProductItem(*Object(R"({"character": {"shelterRoomTaskStartTs": 6}})"),
                         PlainMap{{"characterSrl", 7}, {"itemRecipeId", 77}});
  EXPECT_EQ(AsPairs(Inv().m_lItemInventory), (Pairs{{kUnknown, 1}}));
  EXPECT_FALSE(Citizen(1).m_isSlotStart);
  // Both calls count as making something, but neither adds to a kind: one product has no item row,
  // the other recipe has no row at all.
  EXPECT_EQ(Counted(), (std::map<MissionType, int>{{MissionType::MakeItem, 2}}));
}

TEST_F(ProductItemTest, ABadProductReplyChangesNothing) {
  // The first three replies lack a usable start time; the last two requests lack the serial or the
  // recipe id.
  const std::vector<std::pair<std::string_view, PlainMap>> cases{
      {R"({})", PlainMap{{"characterSrl", 7}, {"itemRecipeId", 1}}},
      {R"({"character": {}})", PlainMap{{"characterSrl", 7}, {"itemRecipeId", 1}}},
      {R"({"character": {"shelterRoomTaskStartTs": null}})", PlainMap{{"characterSrl", 7}, {"itemRecipeId", 1}}},
      {R"({"character": {"shelterRoomTaskStartTs": 5}})", PlainMap{{"itemRecipeId", 1}}},
      {R"({"character": {"shelterRoomTaskStartTs": 5}})", PlainMap{{"characterSrl", 7}}},
  };
  for (const auto& [reply, request] : cases) {
    EXPECT_THROW(Inv().ParseProductItem(*Object(reply), request), TolvyJson::JsonError) << reply;
  }
  // The citizen with the requested serial is still busy with its old start time, so the inputs
  // have to be read completely before the citizen is touched.
  EXPECT_TRUE(Citizen(1).m_isSlotStart);
  EXPECT_EQ(Citizen(1).m_iSlotStartTime, 1000);
  EXPECT_TRUE(Inv().m_lItemInventory.empty());
  EXPECT_TRUE(Counted().empty());
}

}  // namespace
