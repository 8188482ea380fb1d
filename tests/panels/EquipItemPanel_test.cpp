// The equipment slot panel: opened from a slot of the citizen info card, it shows the worn
// item with its stats and take-off price, lists the held items that fit the slot, asks
// before equipping, and asks before taking off unless the inventory is full or rubies short.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/LanguageManager.h"
#include "game/PanelRoutes.h"
#include "model/InventoryManager.h"
#include "panels/PanelFixture.h"
#include "panels/citizens/LobbyScene_EquipItemPanel.h"
#include "panels/economy/LobbyScene_InventoryPanel.h"

namespace {

using paneltest::PanelFixture;

constexpr const char* kPanel = "UI Root/EquipItemListPanel";
constexpr const char* kCard = "UI Root/CitizenInfoPanel/BackGround";

std::string Text(std::string_view key) { return LanguageManager::GetInst().GetText(key); }
std::string At(const std::string& path) { return std::string(kPanel) + "/" + path; }
std::string Name(int id) { return Text("ITEM_" + std::to_string(id)); }

class EquipItemPanelTest : public paneltest::WithOkCancelActions<PanelFixture> {
 protected:
  void SetUp() override {
    WithOkCancelActions::SetUp();
    panelroutes::InstallPanelPopups();
    InventoryManager& inventory = InventoryManager::GetInst();
    inventory.m_iNowInventoryLevel = 1;
    // Two masks, a suit and a bot; mask 303 is not held.
    inventory.m_lItemInventory = {{301, 1}, {201, 1}, {302, 2}, {401, 1}};
    m_pAron = AddCitizen(1, "Aron");
  }
  /// Opens the info card of Aron and taps one of its slots ("Suit", "Mask", "Bot").
  LobbyScene_Controller& OpenSlot(const std::string& slot) {
    LobbyScene_Controller& lobby = StartLobby();
    lobby.m_pSelectCharacter = m_pAron;
    lobby.OpenCitizenInfoPanel(1);  // DirectSelect
    Tick();
    Tap(std::string(kCard) + "/" + slot);
    EXPECT_TRUE(Shown(kPanel));
    EXPECT_FALSE(Shown("UI Root/CitizenInfoPanel"));
    return lobby;
  }
  std::size_t RowCount() const { return engine::GameObject::Find(At("List"))->GetChildCount(); }
  CharacterManager::CharacterOwnPtr m_pAron;
};

TEST_F(EquipItemPanelTest, AnEmptySlotListsTheHeldItemsOfItsTypeAndEquipsOneAfterAsking) {
  OpenSlot("Mask");
  EXPECT_TRUE(Shown(At("EquipItem/Empty")));
  EXPECT_FALSE(Shown(At("EquipItem/Ruby")));
  ASSERT_EQ(RowCount(), 2u);
  EXPECT_EQ(Label(At("List/Item0/Name")), "[ " + Name(301) + " ]");
  EXPECT_EQ(Label(At("List/Item1/Name")), "[ " + Name(302) + " ]");
  EXPECT_TRUE(Shown(At("List/Item0/Up"))) << "anything is better than nothing";
  EXPECT_FALSE(Shown(At("Empty")));
  Tap(At("List/Item1"));
  EXPECT_EQ(Label("UI Root/FeedbackPanel/OkCancelBack/Label"),
            LanguageManager::GetInst().GetText("EQUIP_ITEM", "Aron", Name(302)));
  Tap("UI Root/FeedbackPanel/OkCancelBack/OkBtn");
  EXPECT_EQ(m_pRequests->m_lCalls, (std::vector<std::string>{"EquipItem 1 3 302 on"}));
}

TEST_F(EquipItemPanelTest, AWornItemShowsItsStatsAndPriceAndAnotherItemAsksToChange) {
  m_pAron->m_lEquipItem = {{302, 1}};
  OpenSlot("Mask");
  EXPECT_FALSE(Shown(At("EquipItem/Empty")));
  EXPECT_EQ(Label(At("EquipItem/Name")), "[ " + Name(302) + " ]");
  // The gas mask: Rp 5, Con 1, Dex 1, all in the first column.
  EXPECT_EQ(Label(At("EquipItem/AbilityName1")), "Rp\nCon\nDex");
  EXPECT_EQ(Label(At("EquipItem/AbilityValue1")), ": 5\n: 1\n: 1");
  EXPECT_EQ(Label(At("EquipItem/AbilityName2")), "");
  EXPECT_EQ(Label(At("EquipItem/Ruby")), "15");
  // The same item again: only a note.
  Tap(At("List/Item1"));
  EXPECT_EQ(Label("UI Root/FeedbackPanel/OkBack/Label"), Text("ALLREADY_SAME_EQUIP_ITEM"));
  Tap("UI Root/FeedbackPanel/OkBack/OkBtn");
  EXPECT_FALSE(Shown(At("List/Item0/Up"))) << "the cloth mask has less RP than the gas mask";
  Tap(At("List/Item0"));
  EXPECT_EQ(Label("UI Root/FeedbackPanel/OkCancelBack/Label"),
            LanguageManager::GetInst().GetText("CHANGE_ITEM", Name(302), Name(301)));
  Tap("UI Root/FeedbackPanel/OkCancelBack/OkBtn");
  EXPECT_EQ(m_pRequests->m_lCalls, (std::vector<std::string>{"EquipItem 1 3 301 on"}));
}

TEST_F(EquipItemPanelTest, NoFittingItemSaysSoAndClosingReturnsToTheCard) {
  m_pAron->m_pData->m_iGrade = 2;
  InventoryManager::GetInst().m_lItemInventory = {{301, 1}, {101, 4}};
  OpenSlot("Bot");
  EXPECT_EQ(RowCount(), 0u);
  EXPECT_TRUE(Shown(At("Empty")));
  EXPECT_EQ(Label(At("Empty")), Text("EQUIP_ITEM_EMPTY"));
  Tap(At("EquipItem"));  // nothing worn: taking off does nothing
  EXPECT_FALSE(Shown("UI Root/FeedbackPanel/OkCancelBack"));
  Tap(At("CloseBtn"));
  EXPECT_FALSE(Shown(kPanel));
  EXPECT_TRUE(Shown("UI Root/CitizenInfoPanel"));
}

TEST_F(EquipItemPanelTest, TakingOffAsksForRubiesUnlessTheInventoryIsFullOrTheyAreShort) {
  m_pAron->m_lEquipItem = {{201, 1}};  // overalls, 5 rubies to take off
  PlayerManager& player = PlayerManager::GetInst();
  InventoryManager& inventory = InventoryManager::GetInst();
  struct Case {
    int held;
    int rubies;
    const char* popup;  // the popup's label path
    std::string text;
  };
  const Case cases[] = {
      {30, 100, "ImgOkCancelBack", Text("LACK_INVENTORY")},
      {29, 4, "OkBack", Text("LACK_RUBY")},
      {29, 5, "OkCancelBack", LanguageManager::GetInst().GetText("CLEAR_ITEM", "Aron", "5", Name(201))},
  };
  LobbyScene_Controller& lobby = OpenSlot("Suit");
  for (const Case& c : cases) {
    inventory.m_lItemInventory = {{101, c.held}};
    player.m_iRuby = c.rubies;
    player.m_iPayRuby = 0;
    Tap(At("EquipItem"));
    EXPECT_EQ(Label(std::string("UI Root/FeedbackPanel/") + c.popup + "/Label"), c.text) << c.held << " " << c.rubies;
    if (std::string(c.popup) == "OkBack") Tap("UI Root/FeedbackPanel/OkBack/OkBtn");
    if (std::string(c.popup) == "ImgOkCancelBack") {
      // Its OK offers the inventory, whose closing comes back here.
      Tap("UI Root/FeedbackPanel/ImgOkCancelBack/OkBtn");
      EXPECT_FALSE(Shown(kPanel));
      ASSERT_TRUE(Shown("UI Root/ItemListPanel"));
      EXPECT_EQ(LobbyScene_Controller::PanelOf(lobby.m_pItemListPanel)->GetPanelState(),
                static_cast<int>(LobbyScene_InventoryPanel::PanelState::EquipItem));
      Tap("UI Root/ItemListPanel/CloseBtn");
      EXPECT_TRUE(Shown(kPanel));
    }
  }
  EXPECT_TRUE(m_pRequests->m_lCalls.empty());
  Tap("UI Root/FeedbackPanel/OkCancelBack/OkBtn");
  EXPECT_EQ(m_pRequests->m_lCalls, (std::vector<std::string>{"EquipItem 1 2 0 off"}));
}

}  // namespace
