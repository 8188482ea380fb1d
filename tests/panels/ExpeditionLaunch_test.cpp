// The expedition road in the lobby's panels: the map selection from the HUD to the list of
// who can go, the prepare-buff chips and the start button of the citizen's card, the
// challenge condition popup with its item rows, and the launch after the server's yes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/MapManager.h"
#include "frame/AutoFade.h"
#include "frame/LanguageManager.h"
#include "game/PanelRoutes.h"
#include "model/BuffManager.h"
#include "engine/ui/Sprite.h"
#include "panels/PanelFixture.h"
#include "panels/citizens/LobbyScene_CitizenInfoPanel.h"
#include "panels/citizens/LobbyScene_CitizenListPanel.h"
#include "panels/economy/LobbyScene_MapSelectPanel.h"
#include "platform/Settings.h"

namespace {

using paneltest::PanelFixture;
using Info = LobbyScene_CitizenInfoPanel;
using List = LobbyScene_CitizenListPanel;

constexpr const char* kMaps = "UI Root/MapSelectPanel";
constexpr const char* kExplore = "UI Root/CitizenInfoPanel/ExploreBack";

std::string Text(std::string_view key) { return LanguageManager::GetInst().GetText(key); }

class ExpeditionLaunchTest : public PanelFixture {
 protected:
  /// The stock of every prepare buff as the login reply would set it.
  static void SetStock(std::initializer_list<std::pair<int, int>> stock) {
    for (const auto& row : BuffManager::GetInst().m_lPrepareBuffDataList) row->m_iCount = 0;
    for (const auto& [id, count] : stock) BuffManager::GetInst().GetPrepareBuffData(id)->m_iCount = count;
  }
  /// The card of the first citizen, opened from the expedition list's first row.
  LobbyScene_Controller& OpenCard(Info::PanelState state = Info::PanelState::ExploreSelect) {
    LobbyScene_Controller& lobby = StartLobby();
    MapManager::GetInst().SetNowSelectMap(100);
    if (state == Info::PanelState::ExploreSelect) {
      lobby.OpenCitizenListPanel(static_cast<int>(List::PanelState::ExploreStart), true);
      Tick();
      Tap("UI Root/CitizenListPanel/List/Grid/Row0");
    } else {
      lobby.m_pSelectCharacter = PlayerManager::GetInst().m_lCharacterList->front();
      lobby.OpenCitizenInfoPanel(static_cast<int>(state));
      Tick();
    }
    return lobby;
  }
  std::string Chip(int id) const { return std::string(kExplore) + "/Grid/PrepareBuff" + std::to_string(id); }
};

TEST_F(ExpeditionLaunchTest, TheMapSelectionChoosesAMapUnlocksTheNextAndOpensTheListOfWhoCanGo) {
  AddCitizen(1, "Aron");
  MapManager::GetInst().GetMapData(100)->m_isLock = false;  // a new shelter's open map
  LobbyScene_Controller& lobby = StartLobby();
  Tap("UI Root/BasicPanel/BelowMenus/MenuGrid/MapSelectBtn");
  ASSERT_TRUE(Shown(kMaps));
  const std::string maps = std::string(kMaps) + "/MapList/Table/Thema1/Maps/";
  // The open first map: its name and level, the start button, its survivors' jobs.
  Tap(maps + "Map100");
  EXPECT_EQ(MapManager::GetInst().GetNowSelectMap()->m_iId, 100);
  EXPECT_EQ(platform::Settings::Get().GetInt("LastSelectMapId", 0), 100);
  EXPECT_EQ(Label(std::string(kMaps) + "/Name"), Text("MAP_100") + " (Lv.1)");
  EXPECT_TRUE(Shown(std::string(kMaps) + "/Start/StartBtn"));
  EXPECT_FALSE(Shown(std::string(kMaps) + "/Unlock"));
  EXPECT_GT(engine::GameObject::Find(std::string(kMaps) + "/JobGrid")->GetChildCount(), 0u);
  // The locked next map offers its unlock: short of gold the market is offered, with enough
  // the unlock is asked of the server.
  Tap(maps + "Map1");
  EXPECT_FALSE(Shown(std::string(kMaps) + "/Start"));
  ASSERT_TRUE(Shown(std::string(kMaps) + "/Unlock/UnlockBtn"));
  const int price = MapManager::GetInst().GetMapData(1)->m_iUnlockGold;
  EXPECT_EQ(Label(std::string(kMaps) + "/Unlock/UnlockBtn/Gold"), std::to_string(price));
  PlayerManager::GetInst().SetGold(price - 1);
  Tap(std::string(kMaps) + "/Unlock/UnlockBtn");
  EXPECT_EQ(Label("UI Root/FeedbackPanel/OkCancelBack/Label"), Text("LACK_GOLD_GO_MARKET"));
  EXPECT_TRUE(m_pRequests->m_lCalls.empty());
  Tap("UI Root/FeedbackPanel/OkCancelBack/CancelBtn");
  PlayerManager::GetInst().SetGold(price);
  Tap(std::string(kMaps) + "/Unlock/UnlockBtn");
  EXPECT_EQ(m_pRequests->m_lCalls, (std::vector<std::string>{"UnlockMap 1"}));
  // Back on the first map: start, a normal expedition, and the list of who can go.
  Tap(maps + "Map100");
  Tap(std::string(kMaps) + "/Start/StartBtn");
  ASSERT_TRUE(Shown(std::string(kMaps) + "/ExploreTypeSelectPanel"));
  EXPECT_EQ(Label(std::string(kMaps) + "/ExploreTypeSelectPanel/MapName"), Text("MAP_100"));
  Tap(std::string(kMaps) + "/ExploreTypeSelectPanel/ExploreReadyBtn");
  EXPECT_FALSE(Shown(kMaps));
  ASSERT_TRUE(Shown("UI Root/CitizenListPanel"));
  const LobbyPanel* list = LobbyScene_Controller::PanelOf(lobby.m_pCitizenListPanel);
  EXPECT_EQ(list->GetPanelState(), static_cast<int>(List::PanelState::ExploreStart));
  EXPECT_EQ(Label("UI Root/CitizenListPanel/List/Grid/Row0/Name"), "Aron");
}

TEST_F(ExpeditionLaunchTest, TheChipsAndTheStartButtonSendTheChosenBuffs) {
  AddCitizen(1, "Aron");
  SetStock({{1, 2}, {3, 1}});
  OpenCard();
  ASSERT_TRUE(Shown(kExplore));
  EXPECT_EQ(Label(std::string(kExplore) + "/PrepareBuffExplain/Name"), Text("PREPARE_BUFF_NAME_1"));
  EXPECT_EQ(Label(Chip(1) + "/Count"), "X 2");
  EXPECT_EQ(Label(Chip(2) + "/Count"), "X 0");
  // A chip without stock explains itself but is never chosen.
  Tap(Chip(2));
  EXPECT_EQ(Label(std::string(kExplore) + "/PrepareBuffExplain/Name"), Text("PREPARE_BUFF_NAME_2"));
  EXPECT_FALSE(Shown(Chip(2) + "/Select"));
  // Chosen, unchosen, chosen again; a second chip as well.
  Tap(Chip(1));
  Tap(Chip(1));
  EXPECT_FALSE(Shown(Chip(1) + "/Select"));
  Tap(Chip(1));
  Tap(Chip(3));
  EXPECT_TRUE(Shown(Chip(1) + "/Select"));
  Tap(std::string(kExplore) + "/StartBtn");
  EXPECT_EQ(m_pRequests->m_lCalls, (std::vector<std::string>{"ExploreStart 1"}));
  EXPECT_EQ(BuffManager::GetInst().m_lSelectPrepareBuffIds, (std::vector<int>{1, 3}));
}

TEST_F(ExpeditionLaunchTest, AChallengeLocksItsBuffsAndNeedsItsThreeItemsShownAsItemRows) {
  auto citizen = AddCitizen(1, "Aron");
  SetStock({{1, 1}, {4, 1}, {5, 1}});
  const auto map = MapManager::GetInst().GetMapData(100);
  citizen->m_lEquipItem = {{map->m_iChallengeSuit, 1}, {map->m_iChallengeMask, 1}};
  OpenCard(Info::PanelState::ChallengeExplore);
  const std::string card = "UI Root/CitizenInfoPanel/BackGround";
  // The worn challenge items lose their lock; the missing bot keeps it.
  EXPECT_FALSE(Shown(card + "/Suit/Lock"));
  EXPECT_FALSE(Shown(card + "/Mask/Lock"));
  EXPECT_TRUE(Shown(card + "/Bot/Lock"));
  for (const int id : map->m_aChallengeLockPrepareBuff) {
    EXPECT_TRUE(Shown(Chip(id) + "/Lock")) << id;
    Tap(Chip(id));
    EXPECT_FALSE(Shown(Chip(id) + "/Select")) << id;
  }
  Tap(Chip(1));
  Tap(std::string(kExplore) + "/StartBtn");
  EXPECT_TRUE(m_pRequests->m_lCalls.empty());
  // The condition popup lists the three items as rows of count 1.
  const std::string popup = "UI Root/CitizenInfoPanel/ChallengeItemConditionBack";
  ASSERT_TRUE(Shown(popup));
  struct Row {
    const char* name;
    int id;
    const char* icon;
  };
  const ItemManager& items = ItemManager::GetInst();
  const Row rows[] = {{"MaskItem", map->m_iChallengeMask, "inven_mask_"},
                      {"SuitItem", map->m_iChallengeSuit, "inven_"},
                      {"BotItem", map->m_iChallengeBot, "inven_pet_"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string path = popup + "/" + row.name;
    EXPECT_EQ(Label(path + "/Name"), "[ " + Text("ITEM_" + std::to_string(row.id)) + " ]");
    EXPECT_EQ(Label(path + "/Count"), "X 1");
    EXPECT_EQ(engine::GameObject::Find(path + "/ItemImg/Img")->GetComponent<engine::ui::Sprite>()->GetSpriteName(),
              row.icon + items.GetItemData(row.id)->m_strResName);
    EXPECT_FALSE(Shown(path + "/DecomposeBtn"));
    EXPECT_FALSE(Shown(path + "/SellCount"));
  }
  // The bot row lists its attack figures in the first column.
  EXPECT_NE(Label(popup + "/BotItem/AbilityName1").find(Text("ATTACK_DAMAGE")), std::string::npos);
  Tap(popup + "/CloseBtn");
  EXPECT_FALSE(Shown(popup));
  // With the bot worn as well the challenge goes out, without the locked buffs.
  citizen->m_lEquipItem.push_back({map->m_iChallengeBot, 1});
  Tap(std::string(kExplore) + "/StartBtn");
  EXPECT_EQ(m_pRequests->m_lCalls, (std::vector<std::string>{"ExploreStart 2"}));
  EXPECT_EQ(BuffManager::GetInst().m_lSelectPrepareBuffIds, (std::vector<int>{1}));
}

TEST_F(ExpeditionLaunchTest, AfterTheServersYesTheSpentStockShowsAndTheStageLoadsOnceAFadeHasEnded) {
  AddCitizen(1, "Aron");
  SetStock({{1, 2}});
  OpenCard();
  Tap(Chip(1));
  Tap(std::string(kExplore) + "/StartBtn");
  ASSERT_EQ(m_pRequests->m_lCalls, (std::vector<std::string>{"ExploreStart 1"}));
  // A fade is running when the reply arrives; its "global" block reported a stock of 5.
  AutoFade& fader = AutoFade::Instance();
  fader.m_Fading = true;
  fader.m_LevelName = "SomewhereElse";
  BuffManager::GetInst().GetPrepareBuffData(1)->m_iCount = 5;
  WebServer::RequestData reply("explore/start", {}, true, WebServer::RequestData::Type::Play);
  panelroutes::ExploreStartComplete(reply);
  EXPECT_EQ(Label(Chip(1) + "/Count"), "X 5");
  EXPECT_TRUE(Shown(Chip(1) + "/Minus"));
  // The one-second show of the spent stock, then the wait for the fade: no load yet.
  Tick(2 * 64);
  EXPECT_EQ(fader.m_LevelName, "SomewhereElse");
  // The fade ends: the stage load goes out at once.
  fader.m_Fading = false;
  Tick(2);
  EXPECT_EQ(fader.m_LevelName, "PlayScene");
  EXPECT_TRUE(AutoFade::Fading());
}

TEST_F(ExpeditionLaunchTest, WithoutAChosenBuffTheStageLoadsRightAfterTheServersYes) {
  AddCitizen(1, "Aron");
  SetStock({{1, 2}});
  OpenCard();
  Tap(std::string(kExplore) + "/StartBtn");
  ASSERT_EQ(m_pRequests->m_lCalls, (std::vector<std::string>{"ExploreStart 1"}));
  EXPECT_TRUE(BuffManager::GetInst().m_lSelectPrepareBuffIds.empty());
  WebServer::RequestData reply("explore/start", {}, true, WebServer::RequestData::Type::Play);
  panelroutes::ExploreStartComplete(reply);
  Tick(2);
  EXPECT_EQ(AutoFade::Instance().m_LevelName, "PlayScene");
  EXPECT_FALSE(Shown(Chip(1) + "/Minus"));
}

}  // namespace
