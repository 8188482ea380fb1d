// The explore return panel: a citizen back at the door shows what it carries and the mutants
// it rescued, sells its items or turns them into fuel in bundles, is reported back unless
// the inventory cannot take its items, and closing leads back to the others still waiting.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "data/GlobalManager.h"
#include "data/MapManager.h"
#include "frame/LanguageManager.h"
#include "frame/PopupActions.h"
#include "game/OkCancelActions.h"
#include "model/InventoryManager.h"
#include "panels/PanelFixture.h"
#include "panels/citizens/LobbyScene_CitizenListPanel.h"
#include "panels/citizens/LobbyScene_ExploreReturnPanel.h"

namespace {

using paneltest::PanelFixture;
using List = LobbyScene_CitizenListPanel;

constexpr const char* kPanel = "UI Root/ExploreReturnPanel";

std::string Text(std::string_view key) { return LanguageManager::GetInst().GetText(key); }

// Every test stages its data first, then starts the lobby, opens the panel and reads the labels
// and the recorded requests. The recorded calls pile up within a test, so a later check has to
// look at the last entry or at the size, not expect a fresh list.
class ExploreReturnTest : public paneltest::WithOkCancelActions<PanelFixture> {
 protected:
  /// A citizen waiting at the door with what it brought.
  CharacterManager::CharacterOwnPtr Returned(int srl, const std::string& name, std::vector<ItemManager::Item> items) {
    // The wait list receives the same shared object that AddCitizen hands back, and so does the
    // caller. A test can therefore still add to the citizen after this returns, as the mutant test
    // does, as long as the panel is not open yet.
    auto c = AddCitizen(srl, name);
    c->m_iExploreWaitType = 1;
    c->m_lHaveItem = std::move(items);
    PlayerManager::GetInst().m_lExploreWaitList->push_back(c);
    return c;
  }
  /// Opens the panel from the list of returned explorers, as the player does.
  void OpenFromList(LobbyScene_Controller& lobby, int row) {
    // The row is a position in the list's grid, counted from 0, not a citizen's id: row 0 opens
    // citizen 7 in the tests below.
    lobby.OpenCitizenListPanel(static_cast<int>(List::PanelState::ExploreWait), true);
    Tick();
    Tap("UI Root/CitizenListPanel/List/Grid/Row" + std::to_string(row));
  }
};

TEST_F(ExploreReturnTest, TheLootShowsAsItemRowsAndTheButtonReportsTheCitizen) {
  Returned(1, "Aron", {{101, 2}, {201, 1}});
  // The report goes out at once only if the load fits, so a level is set to give the inventory a
  // capacity. The next test holds the opposite case.
  InventoryManager::GetInst().m_iNowInventoryLevel = 1;
  LobbyScene_Controller& lobby = StartLobby();
  OpenFromList(lobby, 0);
  ASSERT_TRUE(Shown(kPanel));
  EXPECT_FALSE(Shown("UI Root/CitizenListPanel"));
  // The tap on the row must also select the citizen, because the recorded "ExploreReturn" carries
  // no id. This check is what shows whose return is reported.
  EXPECT_EQ(lobby.m_pSelectCharacter->m_iId, 1);
  const std::string list = std::string(kPanel) + "/List/";
  // Rows are named by their place in the carried list, and the count is the units of that entry:
  // {101, 2} becomes Item0 with "X 2".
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
  // The capacity is read from the table, so the overflow below stays at one unit even if the
  // table's figures change.
  const int capacity = inventory.GetInventoryData(1)->m_iCount;
  // Room is left for two units and Aron brings three, so one is over: with a capacity of 30 that
  // is 28 + 3 = 31. The stock is another item than the load, so the sum has to run over units of
  // different items.
  inventory.m_lItemInventory = {{102, capacity - 2}};
  LobbyScene_Controller& lobby = StartLobby();
  // No row is tapped on this way in, so the selection is set by hand before the panel opens. Aron
  // was added first and is expected at the front.
  lobby.m_pSelectCharacter = PlayerManager::GetInst().m_lCharacterList->front();
  lobby.OpenExploreFindListPanel(true, 2, static_cast<int>(LobbyScene_ExploreReturnPanel::PanelState::DirectSelect));
  Tick();
  Tap(std::string(kPanel) + "/ReturnBtn");
  // The "1" put into the text is the number of units that do not fit, not the number brought.
  EXPECT_EQ(Label("UI Root/FeedbackPanel/ImgOkCancelBack/Label"), LanguageManager::GetInst().GetText("WARNING_OK_1_MAIN", "1"));
  EXPECT_TRUE(m_pRequests->m_lCalls.empty());
  Tap("UI Root/FeedbackPanel/ImgOkCancelBack/CancelBtn");
  // Opened from the shelter, closing shows the list of those still at the door, built anew.
  Tap(std::string(kPanel) + "/CloseBtn");
  EXPECT_FALSE(Shown(kPanel));
  ASSERT_TRUE(Shown("UI Root/CitizenListPanel"));
  const LobbyPanel* listPanel = LobbyScene_Controller::PanelOf(lobby.m_pCitizenListPanel);
  // Neither citizen was reported, so both must still be in the list. State and flag are the same
  // ones OpenFromList passes, though this time the closing panel opened the list.
  EXPECT_EQ(listPanel->GetPanelState(), static_cast<int>(List::PanelState::ExploreWait));
  EXPECT_TRUE(listPanel->GetOpenArgs().flag);
  // The one who brought nothing shows the empty panel.
  const int bora = Label("UI Root/CitizenListPanel/List/Grid/Row0/Name") == "Bora" ? 0 : 1;
  Tap("UI Root/CitizenListPanel/List/Grid/Row" + std::to_string(bora));
  EXPECT_EQ(lobby.m_pSelectCharacter->m_iId, 2);
  EXPECT_TRUE(Shown(std::string(kPanel) + "/Empty"));
  // The panel showed Aron's scrap a moment ago. A count of zero proves that his rows were removed
  // and not merely covered by the empty notice.
  EXPECT_EQ(engine::GameObject::Find(std::string(kPanel) + "/List")->GetChildCount(), 0u);
}

TEST_F(ExploreReturnTest, TheHudsCitizenButtonListsEveryoneAndARowAtTheDoorOpensThisPanel) {
  Returned(1, "Aron", {{101, 1}});
  // Bora is at home: she gets no wait type and no place in the wait list, yet the button must list
  // her too.
  AddCitizen(2, "Bora");
  LobbyScene_Controller& lobby = StartLobby();
  Tap("UI Root/BasicPanel/BelowMenus/MenuGrid/CitizenBtn");
  ASSERT_TRUE(Shown("UI Root/CitizenListPanel"));
  EXPECT_EQ(LobbyScene_Controller::PanelOf(lobby.m_pCitizenListPanel)->GetPanelState(),
            static_cast<int>(List::PanelState::AllShow));
  const std::string row0 = Label("UI Root/CitizenListPanel/List/Grid/Row0/Name");
  const std::string row1 = Label("UI Root/CitizenListPanel/List/Grid/Row1/Name");
  // Comparing sets leaves the order open but still catches a citizen listed twice, since two equal
  // names would collapse into one element.
  EXPECT_EQ((std::set<std::string>{row0, row1}), (std::set<std::string>{"Aron", "Bora"}));
  Tap(std::string("UI Root/CitizenListPanel/List/Grid/Row") + (row0 == "Aron" ? "0" : "1"));
  EXPECT_TRUE(Shown(kPanel));
  EXPECT_FALSE(Shown("UI Root/CitizenInfoPanel"));
}

TEST_F(ExploreReturnTest, ASaleBundleCountsChosenItemsAsksBeforeARareOneAndSkipsWhatCannotBeSold) {
  // Scrap (grade 1, 10 gold), a circuit board (grade 2, 40 gold), unique overalls (not for sale).
  Returned(7, "Aron", {{101, 3}, {103, 1}, {203, 1}});
  LobbyScene_Controller& lobby = StartLobby();
  OpenFromList(lobby, 0);
  const std::string panel = kPanel;
  const std::string bar = panel + "/BundlesBack/";
  // The two start buttons and the bundle bar replace each other, so one of them is hidden whenever
  // the other shows.
  ASSERT_TRUE(Shown(panel + "/BundleBtns"));
  EXPECT_FALSE(Shown(panel + "/BundlesBack"));
  Tap(panel + "/BundleBtns/SellBtn");
  EXPECT_FALSE(Shown(panel + "/BundleBtns"));
  ASSERT_TRUE(Shown(panel + "/BundlesBack"));
  // Sale and fuel share this bar. The label on its OK button tells which of the two is running,
  // here "SELL" and in the fuel test "CHARGE".
  EXPECT_EQ(Label(bar + "OkBtn/Label"), Text("SELL"));
  EXPECT_EQ(Label(bar + "Label"), "0");
  EXPECT_TRUE(Shown(panel + "/List/Item0/SellCount"));
  EXPECT_FALSE(Shown(panel + "/List/Item2/SellCount")) << "an item that cannot be sold offers no count";
  // Nothing chosen: OK sends nothing.
  Tap(bar + "OkBtn");
  EXPECT_TRUE(m_pRequests->m_lCalls.empty());
  // Two scraps: 20 gold, sent without a question.
  Tap(panel + "/List/Item0/SellCount/UpBtn");
  Tap(panel + "/List/Item0/SellCount/UpBtn");
  EXPECT_EQ(Label(panel + "/List/Item0/SellCount/Count"), "2");
  EXPECT_EQ(Label(bar + "Label"), "20");
  Tap(bar + "OkBtn");
  // The number after "srl" is the citizen whose load is sold, here the 7 given to Returned. No
  // reply is played back, so the rows and the bar stay as they were for the next step.
  EXPECT_EQ(m_pRequests->m_lCalls, (std::vector<std::string>{"SellItems 101x2 srl 7"}));
  // Everything that can be sold: 3 x 10 + 40; the rare board asks first, its OK sends.
  Tap(bar + "AllSelectBtn");
  // Selecting all sets a counter to the amount carried and does not add to it: the two scraps
  // chosen before become 3, not 5.
  EXPECT_EQ(Label(panel + "/List/Item0/SellCount/Count"), "3");
  EXPECT_EQ(Label(panel + "/List/Item1/SellCount/Count"), "1");
  EXPECT_EQ(Label(bar + "Label"), "70");
  Tap(bar + "OkBtn");
  // The size is still 1 from the first sale, so the question has held the second one back.
  EXPECT_EQ(m_pRequests->m_lCalls.size(), 1u);
  EXPECT_EQ(Label("UI Root/FeedbackPanel/OkCancelBack/Label"), Text("RARE_ITEM_SELL_WARNING"));
  Tap("UI Root/FeedbackPanel/OkCancelBack/OkBtn");
  EXPECT_EQ(m_pRequests->m_lCalls.back(), "SellItems 101x3 103x1 srl 7");
  // Cancel: the plain rows again.
  Tap(bar + "CancelBtn");
  EXPECT_TRUE(Shown(panel + "/BundleBtns"));
  EXPECT_FALSE(Shown(panel + "/List/Item0/SellCount"));
}

TEST_F(ExploreReturnTest, FuelWaitsForTheInvasionMapAndThenCountsFuel) {
  Returned(7, "Aron", {{101, 2}, {104, 1}});
  LobbyScene_Controller& lobby = StartLobby();
  OpenFromList(lobby, 0);
  const std::string panel = kPanel;
  // The invasion map (global "INVASION_UNLOCK_MAP_ID") is still locked: only a note.
  const int invasionMap = GlobalManager::GetInst().GetConstValue_Int("INVASION_UNLOCK_MAP_ID");
  // The lock is set here and not taken from the tables, so the test does not depend on which maps
  // start open.
  MapManager::GetInst().GetMapData(invasionMap)->m_isLock = true;
  Tap(panel + "/BundleBtns/FuelBtn");
  EXPECT_EQ(Label("UI Root/FeedbackPanel/OkBack/Label"),
            LanguageManager::GetInst().GetText("FUEL_UNLOCK_WARNING", Text("MAP_" + std::to_string(invasionMap))));
  Tap("UI Root/FeedbackPanel/OkBack/OkBtn");
  EXPECT_TRUE(Shown(panel + "/BundleBtns"));
  EXPECT_FALSE(Shown(panel + "/BundlesBack"));
  // The panel stays open while the map is unlocked, so the lock has to be looked up at the tap and
  // not remembered from the opening.
  MapManager::GetInst().GetMapData(invasionMap)->m_isLock = false;
  Tap(panel + "/BundleBtns/FuelBtn");
  ASSERT_TRUE(Shown(panel + "/BundlesBack"));
  EXPECT_EQ(Label(panel + "/BundlesBack/OkBtn/Label"), Text("CHARGE"));
  // Two scraps (1 fuel each) and the unique alloy (8): 10 fuel; the alloy asks first.
  Tap(panel + "/BundlesBack/AllSelectBtn");
  EXPECT_EQ(Label(panel + "/BundlesBack/Label"), "10");
  Tap(panel + "/BundlesBack/OkBtn");
  EXPECT_EQ(Label("UI Root/FeedbackPanel/OkCancelBack/Label"), Text("RARE_ITEM_FUEL_WARNING"));
  Tap("UI Root/FeedbackPanel/OkCancelBack/OkBtn");
  EXPECT_EQ(m_pRequests->m_lCalls, (std::vector<std::string>{"FuelItmes 101x2 104x1 srl 7"}));
}

TEST_F(ExploreReturnTest, RescuedMutantsFollowTheItemsAndEachCanBeLetGo) {
  // The citizen is kept so that the mutant can be added before the panel opens and builds its
  // rows.
  auto aron = Returned(7, "Aron", {{101, 1}});
  auto mutant = std::make_shared<CharacterManager::CharacterOwn>();
  mutant->m_iId = 501;
  mutant->m_pData->m_strName = "Joon";
  mutant->m_pData->m_iGrade = 1;
  mutant->m_pData->m_iJobId = 4;
  // Start level 3 less one cure leaves 2, which the label shows as "2 / 3". The grid has a child
  // for every start level, so it holds three and not two.
  mutant->m_pData->m_iStartPollutionLevel = 3;
  mutant->m_iCureCount = 1;
  aron->m_lRescueCharacter.push_back(mutant);
  LobbyScene_Controller& lobby = StartLobby();
  OpenFromList(lobby, 0);
  // Mutant rows have a numbering of their own that starts at 0 again, which is why Item0 and
  // Mutation0 stand side by side.
  const std::string row = std::string(kPanel) + "/List/Mutation0/";
  ASSERT_TRUE(Shown(row));
  EXPECT_TRUE(Shown(std::string(kPanel) + "/List/Item0"));
  EXPECT_EQ(Label(row + "Name"), Text("NAME") + " : Joon");
  EXPECT_EQ(Label(row + "Job"), Text("JOB") + " : " + Text("JOB_4"));
  EXPECT_EQ(Label(row + "PollutionLabel"), "2 / 3");
  EXPECT_EQ(engine::GameObject::Find(row + "PollutionLevelGrid")->GetChildCount(), 3u);
  EXPECT_FALSE(Shown(std::string(kPanel) + "/Empty"));
  // Mutant rows take no part in a bundle.
  Tap(std::string(kPanel) + "/BundleBtns/SellBtn");
  Tap(std::string(kPanel) + "/BundlesBack/AllSelectBtn");
  Tap(std::string(kPanel) + "/BundlesBack/OkBtn");
  EXPECT_EQ(m_pRequests->m_lCalls, (std::vector<std::string>{"SellItems 101x1 srl 7"}));
  Tap(row + "RemoveBtn");
  // Letting a mutant go sends its id, 501, straight from the tap, without a question first and
  // even while the bundle bar is open.
  EXPECT_EQ(m_pRequests->m_lCalls.back(), "RemoveCharacter 501 type 4");
}

}  // namespace
