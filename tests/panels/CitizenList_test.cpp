// The citizen list: opened through the lobby's router, its sort orders and filters as a
// table of cases, and the row taps that hand the citizen on.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/MapManager.h"
#include "frame/LanguageManager.h"
#include "frame/PopupActions.h"
#include "game/ApiRoutes.h"
#include "game/LobbySceneBuilder.h"
#include "game/OkCancelActions.h"
#include "lobby/LobbyPanel.h"
#include "panels/PanelFixture.h"
#include "panels/citizens/LobbyScene_CitizenInfoPanel.h"
#include "panels/citizens/LobbyScene_CitizenListPanel.h"

namespace {

using paneltest::PanelFixture;
using Panel = LobbyScene_CitizenListPanel;

constexpr const char* kList = "UI Root/CitizenListPanel";

// The cases share one path: citizens are added first, StartLobby builds the lobby from them, the
// lobby opens the list, and the checks read either the panel's own fields or labels and visibility
// by scene path.
class CitizenListTest : public PanelFixture {
 protected:
  // Dereferences the panel pointer unchecked, so every caller opens the list first.
  Panel& ListPanel(LobbyScene_Controller& lobby) { return *lobby.m_pCitizenListPanel->GetComponent<Panel>(); }
  // Reads the panel's working list rather than the row objects, in its current order. The cases
  // that use it therefore need no Tick before reading, unlike those that look at rows.
  std::vector<std::string> Listed(const Panel& panel) const {
    std::vector<std::string> names;
    for (const auto& c : panel.m_lTempCitizenList) names.push_back(c->m_pData->m_strName);
    return names;
  }
};

TEST_F(CitizenListTest, SortOrdersAsATable) {
  // The three citizens rank differently by experience, name and the fourth argument, so at a given
  // rank no two sort types share an order and a mixed-up type shows.
  AddCitizen(1, "Bora", 0, 3);
  AddCitizen(2, "Aron", 500, 1);
  AddCitizen(3, "Cyan", 100, 2);
  LobbyScene_Controller& lobby = StartLobby();
  lobby.OpenCitizenListPanel(static_cast<int>(Panel::PanelState::AllShow), true);
  Panel& panel = ListPanel(lobby);
  struct Case {
    Panel::SortType type;
    Panel::SortRank rank;
    std::vector<std::string> order;
  };
  // Up puts the largest value first and Down the smallest. For Level, experience 500, 100, 0 gives
  // Aron, Cyan, Bora under Up; names under Up run from C back to A.
  const Case cases[] = {
      {Panel::SortType::Level, Panel::SortRank::Up, {"Aron", "Cyan", "Bora"}},
      {Panel::SortType::Level, Panel::SortRank::Down, {"Bora", "Cyan", "Aron"}},
      {Panel::SortType::Name, Panel::SortRank::Up, {"Cyan", "Bora", "Aron"}},
      {Panel::SortType::Name, Panel::SortRank::Down, {"Aron", "Bora", "Cyan"}},
      {Panel::SortType::Job, Panel::SortRank::Up, {"Bora", "Cyan", "Aron"}},
      {Panel::SortType::Job, Panel::SortRank::Down, {"Aron", "Cyan", "Bora"}},
  };
  for (const Case& c : cases) {
    // Type and rank are packed into one number for the failure trace: the tens are the type, the
    // last digit the rank.
    SCOPED_TRACE(static_cast<int>(c.type) * 10 + static_cast<int>(c.rank));
    // The rank is a plain field write, so it must come before SetSortType, which has to sort again
    // even when the type stays the same, as in each second case of a pair.
    panel.m_eSortRank = c.rank;
    panel.SetSortType(c.type);
    EXPECT_EQ(Listed(panel), c.order);
  }
}

TEST_F(CitizenListTest, TheSortControlsAreTappedAndIsInitResetsThem) {
  AddCitizen(1, "Bora");
  AddCitizen(2, "Aron");
  LobbyScene_Controller& lobby = StartLobby();
  lobby.OpenCitizenListPanel(static_cast<int>(Panel::PanelState::AllShow), true);
  Panel& panel = ListPanel(lobby);
  Tap(std::string(kList) + "/SortListBtn");
  // An assertion, because the next tap needs the opened type list; picking a type must close it
  // again.
  ASSERT_TRUE(Shown(std::string(kList) + "/SortTypeListPanel"));
  Tap(std::string(kList) + "/SortTypeListPanel/Name");
  EXPECT_FALSE(Shown(std::string(kList) + "/SortTypeListPanel"));
  EXPECT_EQ(panel.m_eSortType, Panel::SortType::Name);
  // The rank is still Up here, so Bora comes before Aron until the rank button is tapped.
  EXPECT_EQ(Listed(panel), (std::vector<std::string>{"Bora", "Aron"}));
  Tap(std::string(kList) + "/SortRankBtn");
  EXPECT_EQ(panel.m_eSortRank, Panel::SortRank::Down);
  EXPECT_EQ(Listed(panel), (std::vector<std::string>{"Aron", "Bora"}));
  // Reopened without isInit the order stays; with it the list starts again at Level / Up.
  lobby.OpenCitizenListPanel(static_cast<int>(Panel::PanelState::AllShow), false);
  EXPECT_EQ(panel.m_eSortType, Panel::SortType::Name);
  lobby.OpenCitizenListPanel(static_cast<int>(Panel::PanelState::AllShow), true);
  // Type and rank had both been moved off their starting values, Name and Down, so each check
  // proves a real reset.
  EXPECT_EQ(panel.m_eSortType, Panel::SortType::Level);
  EXPECT_EQ(panel.m_eSortRank, Panel::SortRank::Up);
}

TEST_F(CitizenListTest, FiltersByStateAsATable) {
  auto low = AddCitizen(1, "Low", 0);
  auto high = AddCitizen(2, "High", 100000);
  auto back = AddCitizen(3, "Back", 100000);
  back->m_iExploreWaitType = 1;
  // Back carries the wait type and is also entered in the player's wait list, sharing one object.
  // He is expected under ExploreWait and AllShow only.
  PlayerManager::GetInst().m_lExploreWaitList->push_back(back);
  auto hurt = AddCitizen(4, "Hurt", 0);
  hurt->m_iHp = 1;
  auto mutant = AddCitizen(5, "Mutant", 0);
  // Grade 1 is in none of the expected lists, so a mutant has to be left out even of AllShow.
  mutant->m_pData->m_iGrade = 1;
  LobbyScene_Controller& lobby = StartLobby();
  // A map of level 2 lets only citizens of level 2 and above go.
  auto map = MapManager::GetInst().GetMapData(1);
  ASSERT_TRUE(map);
  // ExploreStart filters against the selected map, so the selection must be made before the list
  // is opened.
  MapManager::GetInst().SetNowSelectMap(1);
  const int mapLevel = map->m_iLevel;
  struct Case {
    Panel::PanelState state;
    std::vector<std::string> listed;
    const char* title;
  };
  // ExploreStart leaves High alone: Low and Hurt have experience 0 and miss the map's level, while
  // Back is already waiting. Live and Create share a title, so only their rows tell them apart.
  const Case cases[] = {
      {Panel::PanelState::AllShow, {"Low", "High", "Back", "Hurt"}, "CITIZEN_LIST_ALL"},
      {Panel::PanelState::ExploreStart, {"High"}, "CITIZEN_LIST_EXPLORE_START"},
      {Panel::PanelState::ExploreWait, {"Back"}, "CITIZEN_LIST_EXPLORE_RETURN"},
      {Panel::PanelState::Live, {"Hurt"}, "CITIZEN_LIST_SLOT"},
      {Panel::PanelState::Create, {"Low", "High", "Hurt"}, "CITIZEN_LIST_SLOT"},
  };
  // Checks the table's premise first: if the level data changes, the failure appears here instead
  // of as a puzzling filter mismatch.
  ASSERT_GE(CharacterManager::GetInst().GetCitizenLevelByExp(100000), mapLevel);
  ASSERT_LT(CharacterManager::GetInst().GetCitizenLevelByExp(0), mapLevel);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    lobby.OpenCitizenListPanel(static_cast<int>(c.state), true);
    std::vector<std::string> listed = Listed(ListPanel(lobby));
    // Both sides are sorted because only membership matters here; the order has its own test.
    std::sort(listed.begin(), listed.end());
    std::vector<std::string> expected = c.listed;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(Label(std::string(kList) + "/Title"), LanguageManager::GetInst().GetText(c.title));
  }
  // One citizen in the expedition list gets the hint above its row.
  lobby.OpenCitizenListPanel(static_cast<int>(Panel::PanelState::ExploreStart), true);
  // The label at Empty is used for the hint although the list has a row, High.
  EXPECT_EQ(Label(std::string(kList) + "/Empty"), LanguageManager::GetInst().GetText("EXPLORE_START_SELECT_CITIZEN"));
  EXPECT_TRUE(Shown(std::string(kList) + "/SelectMap"));
}

TEST_F(CitizenListTest, ARowTapOpensTheInfoPanelAndClosingReturnsToTheList) {
  AddCitizen(1, "Aron");
  LobbyScene_Controller& lobby = StartLobby();
  lobby.OpenCitizenListPanel(static_cast<int>(Panel::PanelState::AllShow), true);
  // The row objects are read and tapped by path, so a frame runs first.
  Tick();
  EXPECT_EQ(Label(std::string(kList) + "/List/Grid/Row0/Name"), "Aron");
  Tap(std::string(kList) + "/List/Grid/Row0");
  EXPECT_FALSE(Shown(kList));
  ASSERT_TRUE(Shown("UI Root/CitizenInfoPanel"));
  // The tapped citizen reaches the info panel through the lobby's selected character.
  EXPECT_EQ(lobby.m_pSelectCharacter->m_iId, 1);
  EXPECT_EQ(Label("UI Root/CitizenInfoPanel/BackGround/Name"), "Aron");
  Tap("UI Root/CitizenInfoPanel/BackGround/CloseBtn");
  EXPECT_FALSE(Shown("UI Root/CitizenInfoPanel"));
  EXPECT_TRUE(Shown(kList));
}

TEST_F(CitizenListTest, BanishingTheLastCitizenIsRefused) {
  AddCitizen(1, "Aron");
  LobbyScene_Controller& lobby = StartLobby();
  lobby.OpenCitizenListPanel(static_cast<int>(Panel::PanelState::AllShow), true);
  Tick();
  // With a single citizen the tap must end in the plain OK notice, not a question.
  Tap(std::string(kList) + "/List/Grid/Row0/ShowState/RemoveBtn");
  EXPECT_EQ(Label("UI Root/FeedbackPanel/OkBack/Label"), LanguageManager::GetInst().GetText("CITIZEN_MINIMUM"));
}

TEST_F(CitizenListTest, TheRpCureReplyRedrawsTheCitizensRow) {
  OkCancelActions::Install();
  InstallLobbyReplyHooks();
  auto citizen = AddCitizen(1, "Aron");
  // Ten below the maximum makes the cure button appear on the row; at full RP it is hidden.
  citizen->m_iRp = CharacterManager::GetInst().GetMaxRp(*citizen) - 10;
  PlayerManager::GetInst().SetGold(10000);
  LobbyScene_Controller& lobby = StartLobby();
  lobby.OpenCitizenListPanel(static_cast<int>(Panel::PanelState::PvP), true);
  Tick();
  const std::string cure = std::string(kList) + "/List/Grid/Row0/ShowState/RpCureBtn";
  ASSERT_TRUE(Shown(cure));
  Tap(cure);
  Tap("UI Root/FeedbackPanel/OkCancelBack/OkBtn");
  // The recorded call holds citizen 1 and type 2, the same values the request below carries as srl
  // and type.
  ASSERT_EQ(m_pRequests->m_lCalls.back(), "RpCure 1 2");
  // The reply, as the server client applies it: the request map to the reader, then the
  // completion.
  WebServer::RequestData request("character/cureRp", TolvyJson::PlainMap{{"srl", 1}, {"type", 2}}, true,
                                 WebServer::RequestData::Type::Play);
  ApiRoutes routes;
  // No reply body is passed, so the reader has only the request map to work from. It runs before
  // the completion, as in the client.
  routes.Find("character/cureRp")->parse(request, nullptr);
  routes.Find("character/cureRp")->complete(request);
  EXPECT_EQ(citizen->m_iRp, CharacterManager::GetInst().GetMaxRp(*citizen));
  // No Tick comes between the completion and this check, so the redraw must happen within the
  // reply handling itself.
  EXPECT_FALSE(Shown(cure)) << "the row is drawn again with its full RP";
  // Clears the installed popup actions and rules so they don't carry over into later tests.
  PopupActions::Reset();
  OkCancelActions::ResetRules();
}

}  // namespace
