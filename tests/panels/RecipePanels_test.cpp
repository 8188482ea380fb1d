// The workshop's views: the found recipes announced one per popup, the recipe rows with their
// materials and the start of production, and the finished item's popup.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/LanguageManager.h"
#include "model/InventoryManager.h"
#include "model/ItemManager.h"
#include "panels/PanelFixture.h"
#include "panels/economy/LobbyScene_RecipePanels.h"

namespace {

using paneltest::PanelFixture;

std::string Text(std::string_view key) { return LanguageManager::GetInst().GetText(key); }
std::string Name(int id) { return Text("ITEM_" + std::to_string(id)); }

class RecipePanelsTest : public paneltest::WithOkCancelActions<PanelFixture> {};

TEST_F(RecipePanelsTest, EachFoundRecipeIsAnnouncedOnceInOrder) {
  LobbyScene_Controller& lobby = StartLobby();
  ItemManager& items = ItemManager::GetInst();
  items.m_lNewItemRecipeDataList = {items.GetItemRecipeData(2), items.GetItemRecipeData(3)};
  lobby.OpenItemRecipeGetPanel();
  Tick();
  const std::string popup = "UI Root/ItemRecipeGetPanel";
  EXPECT_EQ(Label(popup + "/Label"), LanguageManager::GetInst().GetText("ITEM_RECIPE_GET", Name(301)));
  // The cloth mask's card: Con 1 only.
  EXPECT_EQ(Label(popup + "/AbilityName"), "Con\n");
  EXPECT_EQ(Label(popup + "/AbilityValue"), ": 1\n");
  Tap(popup + "/CloseBtn");
  EXPECT_EQ(Label(popup + "/Label"), LanguageManager::GetInst().GetText("ITEM_RECIPE_GET", Name(401)));
  Tap(popup + "/CloseBtn");
  EXPECT_FALSE(Shown(popup));
  EXPECT_TRUE(items.m_lNewItemRecipeDataList.empty());
}

TEST_F(RecipePanelsTest, RowsCountTheirMaterialsAndStartProductionWhenEverythingIsThere) {
  ItemManager& items = ItemManager::GetInst();
  for (const int id : {1, 2}) items.GetItemRecipeData(id)->m_isLock = false;
  // Recipe 1 needs 3 scraps and 2 cloth scraps (200 gold); recipe 2 three cloth scraps (100).
  InventoryManager::GetInst().m_lItemInventory = {{101, 4}, {102, 2}};
  PlayerManager::GetInst().m_iGold = 200;
  LobbyScene_Controller& lobby = StartLobby();
  lobby.OpenItemRecipeList(true);
  Tick();
  const std::string list = "UI Root/ItemRecipeListPanel/List/";
  EXPECT_FALSE(Shown(list + "Recipe3")) << "not found yet";
  EXPECT_EQ(Label(list + "Recipe1/Name"), "[" + Name(201) + "]");
  EXPECT_EQ(Label(list + "Recipe1/Gold"), "200");
  EXPECT_EQ(Label(list + "Recipe1/MaterialItems/Item0/Count"), "4/3");
  EXPECT_EQ(Label(list + "Recipe1/MaterialItems/Item1/Count"), "2/2");
  EXPECT_FALSE(Shown(list + "Recipe1/MaterialItems/Item2"));
  EXPECT_EQ(Label(list + "Recipe2/MaterialItems/Item0/Count"), "2/3");
  // Short of a material: nothing happens. Everything there and gold equal to the price: sent.
  Tap(list + "Recipe2/ProductBtn");
  EXPECT_TRUE(m_pRequests->m_lCalls.empty());
  Tap(list + "Recipe1/ProductBtn");
  EXPECT_EQ(m_pRequests->m_lCalls, (std::vector<std::string>{"ProductItemStart 1"}));
  // Short of gold: the market is offered.
  PlayerManager::GetInst().m_iGold = 199;
  Tap(list + "Recipe1/ProductBtn");
  EXPECT_EQ(Label("UI Root/FeedbackPanel/OkCancelBack/Label"), Text("LACK_GOLD_GO_MARKET"));
  EXPECT_EQ(m_pRequests->m_lCalls.size(), 1u);
  // Browsing from the room panel shows no start button; no found recipe shows the empty text.
  Tap("UI Root/FeedbackPanel/OkCancelBack/CancelBtn");
  lobby.OpenItemRecipeList(false);
  Tick();
  EXPECT_FALSE(Shown(list + "Recipe1/ProductBtn"));
  for (const int id : {1, 2}) items.GetItemRecipeData(id)->m_isLock = true;
  lobby.OpenItemRecipeList(false);
  Tick();
  EXPECT_EQ(Label("UI Root/ItemRecipeListPanel/Empty"), Text("RECIPE_EMPTY"));
}

TEST_F(RecipePanelsTest, TheResultPopupShowsTheItemMade) {
  LobbyScene_Controller& lobby = StartLobby();
  lobby.OpenProductItemResultPanel(202);
  Tick();
  const std::string popup = "UI Root/ProductItemResultPanel";
  EXPECT_EQ(Label(popup + "/Label"), LanguageManager::GetInst().GetText("ITEM_PRODUCT_SUCCESS", Name(202)));
  // The hazmat suit: Con 2, Dex 1, Str 1, Rp 10, in the card's order.
  EXPECT_EQ(Label(popup + "/AbilityName"), "Con\nDex\nStr\nRp\n");
  Tap(popup + "/CloseBtn");
  EXPECT_FALSE(Shown(popup));
}

}  // namespace
