// Recipe unlocking from the ids of the login reply and the expedition report.

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "json/JsonObject.h"
#include "json/PlainValue.h"
#include "model/ItemManager.h"

namespace {

// Each test starts from four locked recipe rows; the tests address them by list index, not by id.
class ItemRecipesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ItemManager::Destroy();
    // Id 2 appears at index 1 and again at index 3, so a test can tell an unlock of the first
    // match from one that touches both rows. The lock flag isn't set here: the tests rely on a new
    // row starting locked.
    for (const int id : {1, 2, 3, 2}) {
      auto recipe = std::make_shared<ItemManager::ItemRecipeData>();
      recipe->m_iId = id;
      ItemManager::GetInst().m_lItemRecipeDataList.push_back(recipe);
    }
  }
  void TearDown() override { ItemManager::Destroy(); }

  static TolvyJson::JsonArrayCollectionPtr Array(std::string_view text) {
    return TolvyJson::RequireArray(TolvyJson::JsonTextParser::Parse(text));
  }
  static bool Locked(int index) { return ItemManager::GetInst().m_lItemRecipeDataList.at(index)->m_isLock; }
};

TEST_F(ItemRecipesTest, UnlocksTheFirstRowOfEachKnownIdAndSkipsUnknownIds) {
  ItemManager::GetInst().ParseRecipeData(*Array("[3, 99, 2]"));
  EXPECT_TRUE(Locked(0));
  EXPECT_FALSE(Locked(1));
  EXPECT_FALSE(Locked(2));
  EXPECT_TRUE(Locked(3));  // a second row with id 2 is not the first match
  EXPECT_TRUE(ItemManager::GetInst().m_lNewItemRecipeDataList.empty());
}

TEST_F(ItemRecipesTest, DigitTextsReadAsIdsAndAnEmptyListChangesNothing) {
  ItemManager::GetInst().ParseRecipeData(*Array("[]"));
  EXPECT_TRUE(Locked(0));
  ItemManager::GetInst().ParseRecipeData(*Array("[\"1\"]"));
  EXPECT_FALSE(Locked(0));
}

TEST_F(ItemRecipesTest, AnElementThatIsNotAnIntegerUnlocksNothing) {
  for (const std::string_view text : {"[1, \"x\"]", "[1, null]", "[1, 2.5]", "[1, {}]"}) {
    // gtest runs SetUp once per test, so it is called again here to rebuild the rows for each
    // text.
    SetUp();
    EXPECT_THROW(ItemManager::GetInst().ParseRecipeData(*Array(text)), TolvyJson::JsonError) << text;
    // The leading 1 is a valid id that would unlock index 0. The row staying locked shows that no
    // unlock is applied when a later element is unreadable.
    EXPECT_TRUE(Locked(0)) << text;
  }
}

}  // namespace
