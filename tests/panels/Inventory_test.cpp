// The inventory panel: its tabs and capacity, the sale and fuel bundles with their totals
// and the rare-item question, the ruby upgrade, and the way back to the panel that opened it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/GlobalManager.h"
#include "data/MapManager.h"
#include "engine/ui/Label.h"
#include "frame/PanelUi.h"
#include "game/PanelRoutes.h"
#include "frame/LanguageManager.h"
#include "model/BonusEventManager.h"
#include "model/InventoryManager.h"
#include "panels/PanelFixture.h"
#include "panels/economy/LobbyScene_InventoryPanel.h"

namespace {

/// The map whose unlock opens fuel (global "INVASION_UNLOCK_MAP_ID").
int FuelMap() { return GlobalManager::GetInst().GetConstValue_Int("INVASION_UNLOCK_MAP_ID"); }

using paneltest::PanelFixture;

constexpr const char* kPanel = "UI Root/ItemListPanel";

std::string Text(std::string_view key) { return LanguageManager::GetInst().GetText(key); }
// Takes a path below the inventory panel, without a leading slash.
std::string At(const std::string& path) { return std::string(kPanel) + "/" + path; }

// The stock mixes normal, rare and unsellable entries, so one inventory serves the tabs, the
// totals and the rare question. A test that needs another stock or level replaces it before
// opening the panel.
class InventoryTest : public paneltest::WithOkCancelActions<PanelFixture> {
 protected:
  void SetUp() override {
    // The test framework calls just the most derived SetUp, so the base must be called here, and
    // first: the lines below build on what it prepares.
    WithOkCancelActions::SetUp();
    panelroutes::InstallPanelPopups();
    InventoryManager& inventory = InventoryManager::GetInst();
    inventory.m_iNowInventoryLevel = 1;
    // Scrap (normal, 10 gold, 1 fuel), circuit boards (rare, 40 gold, 3 fuel), unique armour
    // and a supply crate (neither can be sold), a cloth mask.
    inventory.m_lItemInventory = {{101, 3}, {103, 2}, {203, 1}, {501, 1}, {301, 1}};
  }
  /// Opens the inventory from the lobby's menu.
  LobbyScene_Controller& OpenFromMenu() {
    LobbyScene_Controller& lobby = StartLobby();
    Tap("UI Root/BasicPanel/BelowMenus/MenuGrid/InventoryBtn");
    // This has to be EXPECT, since a fatal ASSERT returns without a value and cannot be used in a
    // function that returns a reference.
    EXPECT_TRUE(Shown(kPanel));
    return lobby;
  }
  // Works only once the panel exists, because the found object is used without a check.
  static engine::ui::Color CountColor() {
    return engine::GameObject::Find(At("Count"))->GetComponent<engine::ui::Label>()->GetColor();
  }
  std::size_t RowCount() const { return engine::GameObject::Find(At("List"))->GetChildCount(); }
};

TEST_F(InventoryTest, TabsFilterByItemTypeAndTheCapacityShowsItsUpgrade) {
  OpenFromMenu();
  // The first figure counts units, 3 + 2 + 1 + 1 + 1 = 8, and not the five entries.
  EXPECT_EQ(Label(At("Count")), "8/30");
  EXPECT_EQ(CountColor().r, panelui::kOrdinary.r);
  EXPECT_TRUE(Shown(At("UpgradeBtn/Upgrade")));
  EXPECT_FALSE(Shown(At("UpgradeBtn/Max")));
  EXPECT_EQ(Label(At("UpgradeBtn/Upgrade/NowCount")), "30");
  EXPECT_EQ(Label(At("UpgradeBtn/Upgrade/NextCount")), "40");
  EXPECT_EQ(Label(At("UpgradeBtn/Upgrade/Ruby")), "50");
  // Every entry on the All tab, the crate included.
  EXPECT_EQ(RowCount(), 5u);
  // Rows keep the order of the inventory, so the crate, fourth in the stock, is Item3.
  EXPECT_EQ(Label(At("List/Item3/Name")), "[ " + Text("ITEM_501") + " ]");
  struct Case {
    const char* tab;
    std::vector<int> ids;
  };
  // The crate belongs to none of the four type tabs and appears on the full one alone. The bot tab
  // covers a type with no entries, which must give an empty list.
  const Case cases[] = {{"MaterialBtn", {101, 103}}, {"SuitBtn", {203}}, {"MaskBtn", {301}}, {"BotBtn", {}}, {"TotalBtn", {101, 103, 203, 501, 301}}};
  for (const Case& c : cases) {
    Tap(At(std::string("ShowGrid/") + c.tab));
    // A wrong count ends the test here, before the loop looks up rows that may not exist.
    ASSERT_EQ(RowCount(), c.ids.size()) << c.tab;
    for (std::size_t i = 0; i < c.ids.size(); ++i) {
      // Rows are numbered anew on every tab: the mask is Item4 among all items but Item0 on its
      // own tab.
      EXPECT_EQ(Label(At("List/Item" + std::to_string(i) + "/Name")), "[ " + Text("ITEM_" + std::to_string(c.ids[i])) + " ]")
          << c.tab;
    }
  }
  // Opening again from the menu starts on the All tab.
  Tap(At("ShowGrid/SuitBtn"));
  // The panel is closed with the suit tab chosen, where one row shows. Five rows after reopening
  // mean that the choice was not kept.
  Tap(At("CloseBtn"));
  Tap("UI Root/BasicPanel/BelowMenus/MenuGrid/InventoryBtn");
  EXPECT_EQ(RowCount(), 5u);
}

TEST_F(InventoryTest, MoreThanTheCapacityTurnsRedAndTheLastLevelShowsMaxAndDoesNothing) {
  InventoryManager& inventory = InventoryManager::GetInst();
  // A single entry of 31 units is enough to exceed 30, again because units count and not entries.
  inventory.m_lItemInventory = {{101, 31}};
  OpenFromMenu();
  EXPECT_EQ(Label(At("Count")), "31/30");
  EXPECT_EQ(CountColor().g, panelui::kExceeded.g);
  Tap(At("CloseBtn"));
  // The level is changed while the panel is closed, and the next opening has to pick up both the
  // new capacity and the "Max" sign.
  inventory.m_iNowInventoryLevel = inventory.GetMaxLevel();
  Tap("UI Root/BasicPanel/BelowMenus/MenuGrid/InventoryBtn");
  EXPECT_FALSE(Shown(At("UpgradeBtn/Upgrade")));
  EXPECT_TRUE(Shown(At("UpgradeBtn/Max")));
  EXPECT_EQ(Label(At("Count")), "31/80");
  Tap(At("UpgradeBtn"));
  EXPECT_FALSE(Shown("UI Root/FeedbackPanel/OkCancelBack"));
  EXPECT_FALSE(Shown("UI Root/FeedbackPanel/OkBack"));
  EXPECT_TRUE(m_pRequests->m_lCalls.empty());
}

TEST_F(InventoryTest, TheUpgradeAsksForItsRubiesOrSaysTheyAreShort) {
  PlayerManager& player = PlayerManager::GetInst();
  // Free and paid rubies are added up: 30 + 19 = 49 is one short of the price of 50.
  player.m_iRuby = 30;
  player.m_iPayRuby = 19;
  OpenFromMenu();
  Tap(At("UpgradeBtn"));
  EXPECT_EQ(Label("UI Root/FeedbackPanel/OkBack/Label"), Text("LACK_RUBY"));
  Tap("UI Root/FeedbackPanel/OkBack/OkBtn");
  player.m_iPayRuby = 20;  // free plus paid equal to the price
  Tap(At("UpgradeBtn"));
  EXPECT_EQ(Label("UI Root/FeedbackPanel/OkCancelBack/Label"), LanguageManager::GetInst().GetText("INVENTORY_UP", "50"));
  Tap("UI Root/FeedbackPanel/OkCancelBack/OkBtn");
  // The list holds exactly one call, so neither the refused attempt nor the question itself has
  // sent anything.
  EXPECT_EQ(m_pRequests->m_lCalls, (std::vector<std::string>{"InventoryLevelUp"}));
}

TEST_F(InventoryTest, BundlesCountOnlySellableItemsPriceThemAndAskBeforeARareOne) {
  // Two of the cases make fuel, which is refused while this map is locked.
  MapManager::GetInst().GetMapData(FuelMap())->m_isLock = false;
  struct Case {
    const char* button;
    float rareFuelEvent;  // multiplier of a running rare fuel event, 0 for none
    const char* total;    // all selected
    const char* sent;
  };
  // Sale: 3 x 10 + 2 x 40 + 30 (the mask). Fuel: 3 x 1 + 2 x 3 + 1, or with the rare event
  // 2 x ceil(1.5 x 3) for the boards alone.
  const Case cases[] = {{"SellBtn", 0.0f, "140", "SellItems 101x3 103x2 301x1 srl 0"},
                        {"FuelBtn", 0.0f, "10", "FuelItmes 101x3 103x2 301x1 srl 0"},
                        {"FuelBtn", 1.5f, "14", "FuelItmes 101x3 103x2 301x1 srl 0"}};
  // The panel is opened once for all cases, so every round must end with the bar closed again for
  // the next one to find its start buttons.
  OpenFromMenu();
  for (const Case& c : cases) {
    // The event list belongs to a shared instance, so the event of one round would otherwise raise
    // the totals of another.
    BonusEventManager::Instance().list_EventItem.clear();
    if (c.rareFuelEvent > 0.0f) {
      // The event raises the rare boards alone and rounds up per unit: 1.5 x 3 = 4.5 becomes 5, so
      // 3 + 2 x 5 + 1 = 14. Rounding the boards' sum instead would give 9 and a total of 13.
      BonusEventManager::Instance().list_EventItem.push_back({1, BonusEventType::FUEL_RARE, c.rareFuelEvent, 0, 0});
    }
    m_pRequests->m_lCalls.clear();
    Tap(At(std::string("BundleBtns/") + c.button));
    ASSERT_TRUE(Shown(At("BundlesBack"))) << c.button;
    EXPECT_FALSE(Shown(At("BundleBtns")));
    // Items that cannot be sold get no counter.
    EXPECT_TRUE(Shown(At("List/Item0/SellCount")));
    EXPECT_FALSE(Shown(At("List/Item2/SellCount")));
    EXPECT_FALSE(Shown(At("List/Item3/SellCount")));
    // Only normal items: sent at once.
    Tap(At("List/Item0/SellCount/UpBtn"));
    // One scrap gives 1 fuel even during the event, since scrap is a normal item.
    EXPECT_EQ(Label(At("BundlesBack/Label")), c.button == std::string("SellBtn") ? "10" : "1");
    Tap(At("BundlesBack/OkBtn"));
    ASSERT_EQ(m_pRequests->m_lCalls.size(), 1u) << c.button;
    // Everything: the rare boards ask first; cancel keeps the counts, OK sends them.
    Tap(At("BundlesBack/AllSelectBtn"));
    EXPECT_EQ(Label(At("BundlesBack/Label")), c.total) << c.button << " " << c.rareFuelEvent;
    Tap(At("BundlesBack/OkBtn"));
    EXPECT_EQ(Label("UI Root/FeedbackPanel/OkCancelBack/Label"),
              Text(c.button == std::string("SellBtn") ? "RARE_ITEM_SELL_WARNING" : "RARE_ITEM_FUEL_WARNING"));
    Tap("UI Root/FeedbackPanel/OkCancelBack/CancelBtn");
    // Refusing the question must not reset the choice, so the second OK can send the same bundle
    // after asking again.
    EXPECT_EQ(Label(At("List/Item1/SellCount/Count")), "2");
    EXPECT_EQ(m_pRequests->m_lCalls.size(), 1u);
    Tap(At("BundlesBack/OkBtn"));
    Tap("UI Root/FeedbackPanel/OkCancelBack/OkBtn");
    // "srl 0" stands where a sale at the door names the citizen, as these items come from the
    // inventory itself.
    EXPECT_EQ(m_pRequests->m_lCalls.back(), c.sent);
    Tap(At("BundlesBack/CancelBtn"));
    EXPECT_TRUE(Shown(At("BundleBtns")));
    EXPECT_FALSE(Shown(At("List/Item0/SellCount")));
  }
}

TEST_F(InventoryTest, FuelWaitsForTheInvasionMap) {
  MapManager::GetInst().GetMapData(FuelMap())->m_isLock = true;
  OpenFromMenu();
  Tap(At("BundleBtns/FuelBtn"));
  EXPECT_EQ(Label("UI Root/FeedbackPanel/OkBack/Label"),
            LanguageManager::GetInst().GetText("FUEL_UNLOCK_WARNING", Text("MAP_" + std::to_string(FuelMap()))));
  Tap("UI Root/FeedbackPanel/OkBack/OkBtn");
  EXPECT_TRUE(Shown(At("BundleBtns")));
  EXPECT_FALSE(Shown(At("BundlesBack")));
}

TEST_F(InventoryTest, AFullInventoryAtTheDoorOpensTheInventoryAndClosingItGoesBack) {
  // The inventory is exactly full, so the single unit Aron brings is enough to raise the question:
  // 30 + 1 is over 30.
  InventoryManager::GetInst().m_lItemInventory = {{101, 30}};
  auto aron = AddCitizen(7, "Aron");
  aron->m_iExploreWaitType = 1;
  aron->m_lHaveItem = {{102, 1}};
  PlayerManager::GetInst().m_lExploreWaitList->push_back(aron);
  LobbyScene_Controller& lobby = StartLobby();
  lobby.OpenCitizenListPanel(1, true);
  Tick();
  Tap("UI Root/CitizenListPanel/List/Grid/Row0");
  Tap("UI Root/ExploreReturnPanel/ReturnBtn");
  Tap("UI Root/FeedbackPanel/ImgOkCancelBack/OkBtn");
  EXPECT_FALSE(Shown("UI Root/ExploreReturnPanel"));
  ASSERT_TRUE(Shown(kPanel));
  // This state tells the opening from the door apart from the one by the menu, and the way back on
  // closing is checked with it set.
  EXPECT_EQ(LobbyScene_Controller::PanelOf(lobby.m_pItemListPanel)->GetPanelState(),
            static_cast<int>(LobbyScene_InventoryPanel::PanelState::ExploreRetrun));
  Tap(At("CloseBtn"));
  EXPECT_FALSE(Shown(kPanel));
  EXPECT_TRUE(Shown("UI Root/ExploreReturnPanel"));
  // The load is still there after the detour, because the citizen has not been reported yet.
  EXPECT_EQ(Label("UI Root/ExploreReturnPanel/List/Item0/Count"), "X 1");
}

}  // namespace
