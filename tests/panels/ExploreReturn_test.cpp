// The explore return panel: a citizen back at the door shows what it carries, is reported
// back unless the inventory cannot take its items, and closing leads back to the others
// still waiting.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "frame/LanguageManager.h"
#include "model/InventoryManager.h"
#include "panels/PanelFixture.h"
#include "panels/citizens/LobbyScene_CitizenListPanel.h"
#include "panels/citizens/LobbyScene_ExploreReturnPanel.h"

namespace {

using paneltest::PanelFixture;
using List = LobbyScene_CitizenListPanel;

constexpr const char* kPanel = "UI Root/ExploreReturnPanel";

std::string Text(std::string_view key) { return LanguageManager::GetInst().GetText(key); }

class ExploreReturnTest : public PanelFixture {
 protected:
  /// A citizen waiting at the door with what it brought.
  CharacterManager::CharacterOwnPtr Returned(int srl, const std::string& name, std::vector<ItemManager::Item> items) {
    auto c = AddCitizen(srl, name);
    c->m_iExploreWaitType = 1;
    c->m_lHaveItem = std::move(items);
    PlayerManager::GetInst().m_lExploreWaitList->push_back(c);
    return c;
  }
  /// Opens the panel from the list of returned explorers, as the player does.
  void OpenFromList(LobbyScene_Controller& lobby, int row) {
    lobby.OpenCitizenListPanel(static_cast<int>(List::PanelState::ExploreWait), true);
    Tick();
    Tap("UI Root/CitizenListPanel/List/Grid/Row" + std::to_string(row));
  }
};

TEST_F(ExploreReturnTest, TheLootShowsAsItemRowsAndTheButtonReportsTheCitizen) {
  Returned(1, "Aron", {{101, 2}, {201, 1}});
  InventoryManager::GetInst().m_iNowInventoryLevel = 1;
  LobbyScene_Controller& lobby = StartLobby();
  OpenFromList(lobby, 0);
  ASSERT_TRUE(Shown(kPanel));
  EXPECT_FALSE(Shown("UI Root/CitizenListPanel"));
  EXPECT_EQ(lobby.m_pSelectCharacter->m_iId, 1);
  const std::string list = std::string(kPanel) + "/List/";
  EXPECT_EQ(Label(list + "Item0/Name"), "[ " + Text("ITEM_101") + " ]");
  EXPECT_EQ(Label(list + "Item0/Count"), "X 2");
  EXPECT_EQ(Label(list + "Item1/Count"), "X 1");
  EXPECT_FALSE(Shown(std::string(kPanel) + "/Empty"));
  Tap(std::string(kPanel) + "/ReturnBtn");
  EXPECT_EQ(m_pRequests->m_lCalls, (std::vector<std::string>{"ExploreReturn"}));
}

TEST_F(ExploreReturnTest, AFullInventoryStopsTheReportWithTheOverflowAndAnEmptyHandIsShown) {
  Returned(1, "Aron", {{101, 3}});
  Returned(2, "Bora", {});
  InventoryManager& inventory = InventoryManager::GetInst();
  inventory.m_iNowInventoryLevel = 1;
  const int capacity = inventory.GetInventoryData(1)->m_iCount;
  inventory.m_lItemInventory = {{102, capacity - 2}};
  LobbyScene_Controller& lobby = StartLobby();
  lobby.m_pSelectCharacter = PlayerManager::GetInst().m_lCharacterList->front();
  lobby.OpenExploreFindListPanel(true, 2, static_cast<int>(LobbyScene_ExploreReturnPanel::PanelState::DirectSelect));
  Tick();
  Tap(std::string(kPanel) + "/ReturnBtn");
  EXPECT_EQ(Label("UI Root/FeedbackPanel/ImgOkCancelBack/Label"), LanguageManager::GetInst().GetText("WARNING_OK_1_MAIN", "1"));
  EXPECT_TRUE(m_pRequests->m_lCalls.empty());
  Tap("UI Root/FeedbackPanel/ImgOkCancelBack/CancelBtn");
  // Opened from the shelter, closing shows the list of those still at the door, built anew.
  Tap(std::string(kPanel) + "/CloseBtn");
  EXPECT_FALSE(Shown(kPanel));
  ASSERT_TRUE(Shown("UI Root/CitizenListPanel"));
  const LobbyPanel* listPanel = LobbyScene_Controller::PanelOf(lobby.m_pCitizenListPanel);
  EXPECT_EQ(listPanel->GetPanelState(), static_cast<int>(List::PanelState::ExploreWait));
  EXPECT_TRUE(listPanel->GetOpenArgs().flag);
  // The one who brought nothing shows the empty panel.
  const int bora = Label("UI Root/CitizenListPanel/List/Grid/Row0/Name") == "Bora" ? 0 : 1;
  Tap("UI Root/CitizenListPanel/List/Grid/Row" + std::to_string(bora));
  EXPECT_EQ(lobby.m_pSelectCharacter->m_iId, 2);
  EXPECT_TRUE(Shown(std::string(kPanel) + "/Empty"));
  EXPECT_EQ(engine::GameObject::Find(std::string(kPanel) + "/List")->GetChildCount(), 0u);
}

TEST_F(ExploreReturnTest, TheHudsCitizenButtonListsEveryoneAndARowAtTheDoorOpensThisPanel) {
  Returned(1, "Aron", {{101, 1}});
  AddCitizen(2, "Bora");
  LobbyScene_Controller& lobby = StartLobby();
  Tap("UI Root/BasicPanel/BelowMenus/MenuGrid/CitizenBtn");
  ASSERT_TRUE(Shown("UI Root/CitizenListPanel"));
  EXPECT_EQ(LobbyScene_Controller::PanelOf(lobby.m_pCitizenListPanel)->GetPanelState(),
            static_cast<int>(List::PanelState::AllShow));
  const std::string row0 = Label("UI Root/CitizenListPanel/List/Grid/Row0/Name");
  const std::string row1 = Label("UI Root/CitizenListPanel/List/Grid/Row1/Name");
  EXPECT_EQ((std::set<std::string>{row0, row1}), (std::set<std::string>{"Aron", "Bora"}));
  Tap(std::string("UI Root/CitizenListPanel/List/Grid/Row") + (row0 == "Aron" ? "0" : "1"));
  EXPECT_TRUE(Shown(kPanel));
  EXPECT_FALSE(Shown("UI Root/CitizenInfoPanel"));
}

}  // namespace
