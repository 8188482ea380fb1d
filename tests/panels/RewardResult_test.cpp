// The reward result popup after an expedition: the rewards of a canned "explore/exit" reply
// handed out card by card, one tap each, with the wallet the reply's "global" block left;
// the box notice that a boss clear opens at the lobby's start, and the ad box notices.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/MapManager.h"
#include "engine/core/Input.h"
#include "data/RewardManager.h"
#include "frame/LanguageManager.h"
#include "game/ApiRoutes.h"
#include "game/GlobalSync.h"
#include "game/LobbySceneBuilder.h"
#include "json/JsonText.h"
#include "model/InventoryManager.h"
#include "panels/PanelFixture.h"
#include "panels/economy/LobbyScene_BoxRewardInfoPanel.h"
#include "panels/economy/LobbyScene_RewardResultPanel.h"

namespace {

using paneltest::PanelFixture;
using Reward = LobbyScene_RewardResultPanel;

std::string Text(std::string_view key) { return LanguageManager::GetInst().GetText(key); }

TolvyJson::JsonObjectCollectionPtr Object(const std::string& json) {
  return std::dynamic_pointer_cast<TolvyJson::JsonObjectCollection>(TolvyJson::JsonTextParser().Parse(json));
}

class RewardResultTest : public PanelFixture {
 protected:
  /// The reply of "explore/exit" for citizen 1, applied as the server client applies it:
  /// "ret" through the route's reader, then the "global" block.
  void ExitReply(const std::string& clearRewards, const std::string& global) {
    TolvyJson::PlainMap body;
    body.Add("characterSrl", 1);
    body.Add("hp", 80);
    body.Add("rp", 20);
    body.Add("exp", 5);
    body.Add("isWatchableAd", false);
    WebServer::RequestData request("explore/exit", body, true, WebServer::RequestData::Type::Play);
    const auto ret = Object(R"({"clearRewards":)" + clearRewards + R"(,"character":{"hp":80,"rp":20}})");
    ApiRoutes routes;
    routes.Find("explore/exit")->parse(request, ret);
    GlobalSync().ParseGlobalData(request, *Object(global));
  }
  /// The popup the lobby opens for a boss map's rewards.
  std::string OpenRewards(LobbyScene_Controller& lobby) {
    lobby.OpenRewardResultPanel(static_cast<int>(Reward::PanelState::BossReward), static_cast<int>(Reward::BoxType::Default));
    Tick();
    return lobby.m_pRewardResultPanel.Get()->GetPath();
  }
  /// One tap on the popup, then the time the box takes to open and the card to settle.
  void TapCard(const std::string& popup) {
    Tap(popup + "/TapArea");
    Tick(2 * 64);
  }
};

struct Card {
  const char* typeName;  // key of "RewardTypeName"
  std::string name;      // text of "Name"
  const char* message;   // "Item/Message" ("" when hidden)
  const char* count;     // "Item/Count" ("" when hidden)
  int gold, ruby;        // the wallet once the card shows
};

TEST_F(RewardResultTest, TheCardsComeOneATapAndTheTotalsOfTheGlobalBlockHold) {
  AddCitizen(1, "Aron");
  PlayerManager& player = PlayerManager::GetInst();
  player.SetGold(1000);
  player.SetRuby(10);
  LobbyScene_Controller& lobby = StartLobby();
  MapManager::GetInst().SetNowSelectMap(100);
  // The server stored the gold total with the reward in it, not the rubies.
  ExitReply(R"([{"type":1,"refId":0,"ref":300},{"type":2,"refId":0,"ref":5},{"type":7,"refId":101,"ref":2},)"
            R"({"type":4,"refId":3,"ref":1},{"type":12,"refId":0,"ref":4}])",
            R"({"onUser":{"gold":1300}})");
  ASSERT_EQ(RewardManager::GetInst().m_lParseRewardDataList.size(), 5u);
  EXPECT_EQ(player.GetGold(), 1300);
  const auto& bag = InventoryManager::GetInst().m_lItemInventory;
  const auto scrap = std::find_if(bag.begin(), bag.end(), [](const ItemManager::Item& i) { return i.m_iId == 101; });
  ASSERT_NE(scrap, bag.end());
  EXPECT_EQ(scrap->m_iCount, 2);

  const std::string popup = OpenRewards(lobby);
  EXPECT_EQ(Label(popup + "/RemainReward/RemainCount"), "5");
  EXPECT_FALSE(Shown(popup + "/RewardContent"));
  const Card cards[] = {
      {"GOODS", Text("NORMAL_GOODS"), "+300", "", 1300, 10},
      {"GOODS", Text("SPECIAL_GOODS"), "+5", "", 1300, 15},
      {"MATERIAL", Text("ITEM_101"), "", "X 2", 1300, 15},
      // A package the server did not open: a plain card of its own kind and amount.
      {"REWARD_TYPE_4", Text("REWARD_TYPE_4"), "", "X 1", 1300, 15},
      {"GOODS", Text("FUEL"), "+4", "", 1300, 15},
  };
  int left = 5;
  for (const Card& card : cards) {
    SCOPED_TRACE(card.typeName);
    TapCard(popup);
    EXPECT_EQ(Label(popup + "/RemainReward/RemainCount"), std::to_string(--left));
    ASSERT_TRUE(Shown(popup + "/RewardContent"));
    EXPECT_EQ(Label(popup + "/RewardContent/RewardTypeName"), Text(card.typeName));
    EXPECT_EQ(Label(popup + "/RewardContent/Name"), card.name);
    EXPECT_EQ(Shown(popup + "/RewardContent/Item/Message"), *card.message != '\0');
    if (*card.message != '\0') {
      EXPECT_EQ(Label(popup + "/RewardContent/Item/Message"), card.message);
    }
    EXPECT_EQ(Shown(popup + "/RewardContent/Item/Count"), *card.count != '\0');
    if (*card.count != '\0') {
      EXPECT_EQ(Label(popup + "/RewardContent/Item/Count"), card.count);
    }
    EXPECT_EQ(player.GetGold(), card.gold);
    EXPECT_EQ(player.GetFreeRuby(), card.ruby);
  }
  EXPECT_EQ(Label(popup + "/MessageLabel"), Text("REWARD_BOX_ALL_TOUCH"));
  // The last tap closes the popup (the driver queues it; the frame after runs it).
  m_kDriver.SetAutoStep(false);
  Tap(popup + "/TapArea");
  Tick();
  EXPECT_EQ(lobby.m_pRewardResultPanel.Get(), nullptr);
  EXPECT_EQ(engine::GameObject::Find(popup), nullptr);
}

TEST_F(RewardResultTest, WithoutAStoredTotalAGoldCardAddsItsAmountOnce) {
  AddCitizen(1, "Aron");
  PlayerManager& player = PlayerManager::GetInst();
  player.SetGold(1000);
  LobbyScene_Controller& lobby = StartLobby();
  MapManager::GetInst().SetNowSelectMap(100);
  ExitReply(R"([{"type":1,"refId":0,"ref":300}])", R"({"onUser":{"fuel":3}})");
  const std::string popup = OpenRewards(lobby);
  // A tap while the box opens is not a second card.
  Tap(popup + "/TapArea");
  Tap(popup + "/TapArea");
  Tick(2 * 64);
  EXPECT_EQ(player.GetGold(), 1300);
  EXPECT_EQ(Label(popup + "/RewardContent/Item/Message"), "+300");
}

TEST_F(RewardResultTest, TheBackKeyIsOneTapOnThePopup) {
  AddCitizen(1, "Aron");
  LobbyScene_Controller& lobby = StartLobby();
  MapManager::GetInst().SetNowSelectMap(100);
  ExitReply(R"([{"type":1,"refId":0,"ref":300},{"type":2,"refId":0,"ref":5}])", R"({"onUser":{"gold":300}})");
  const std::string popup = OpenRewards(lobby);
  // The first press opens the first card, the second the next; the popup stays.
  engine::Input::PressKey(engine::KeyCode::Escape);
  Tick(2 * 64);
  ASSERT_NE(lobby.m_pRewardResultPanel.Get(), nullptr);
  EXPECT_EQ(Label(popup + "/RemainReward/RemainCount"), "1");
  engine::Input::PressKey(engine::KeyCode::Escape);
  Tick(2 * 64);
  ASSERT_NE(lobby.m_pRewardResultPanel.Get(), nullptr);
  EXPECT_EQ(Label(popup + "/RemainReward/RemainCount"), "0");
  // After the last card the press closes it.
  engine::Input::PressKey(engine::KeyCode::Escape);
  Tick(2);
  EXPECT_EQ(lobby.m_pRewardResultPanel.Get(), nullptr);
}

class BossClearNoticeTest : public RewardResultTest {
 protected:
  static constexpr const char* kNotice = "UI Root/BoxRewardInfoPanel";
  /// A boss map's "explore/exit" reply of two rewards, then the lobby: its post-entry chain
  /// opens the boss box.
  LobbyScene_Controller& ReturnFromTheBoss() {
    AddCitizen(1, "Aron");
    MapManager::GetInst().SetNowSelectMap(100);
    ExitReply(R"([{"type":1,"refId":0,"ref":300},{"type":7,"refId":101,"ref":2}])", R"({"onUser":{"gold":1300}})");
    EXPECT_TRUE(PlayerManager::GetInst().m_isClear) << "the reply with clear rewards marks the boss clear";
    LobbyScene_Controller& lobby = StartLobby();
    EXPECT_TRUE(Shown(kNotice));
    EXPECT_FALSE(PlayerManager::GetInst().m_isClear);
    EXPECT_EQ(Label(std::string(kNotice) + "/Label"), Text("BOSS_CLEAR_REWARD"));
    EXPECT_FALSE(Shown(std::string(kNotice) + "/CloseBtn"));
    EXPECT_EQ(lobby.m_pRewardResultPanel.Get(), nullptr);
    return lobby;
  }
  /// The notice is gone and the reward popup holds the two cards of the boss.
  void ExpectTheBossCards(LobbyScene_Controller& lobby) {
    EXPECT_FALSE(Shown(kNotice));
    ASSERT_NE(lobby.m_pRewardResultPanel.Get(), nullptr);
    const LobbyPanel* popup = LobbyScene_Controller::PanelOf(lobby.m_pRewardResultPanel.Get());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetPanelState(), static_cast<int>(Reward::PanelState::BossReward));
    EXPECT_EQ(Label(lobby.m_pRewardResultPanel.Get()->GetPath() + "/RemainReward/RemainCount"), "2");
  }
};

TEST_F(BossClearNoticeTest, ItsOkOpensTheCards) {
  LobbyScene_Controller& lobby = ReturnFromTheBoss();
  Tap(std::string(kNotice) + "/OkBtn");
  ExpectTheBossCards(lobby);
}

TEST_F(BossClearNoticeTest, TheBackKeyOpensTheCardsAsOkDoes) {
  LobbyScene_Controller& lobby = ReturnFromTheBoss();
  m_kDriver.PressBack();
  Tick();
  ExpectTheBossCards(lobby);
}

TEST_F(RewardResultTest, AdBoxNoticesCloseAndTheShelterBoxGoesWithItsNotice) {
  LobbyScene_Controller& lobby = StartLobby();
  const std::string notice = "UI Root/BoxRewardInfoPanel";
  for (const auto state : {LobbyScene_BoxRewardInfoPanel::PanelState::ExploreGetRandomBox,
                           LobbyScene_BoxRewardInfoPanel::PanelState::LobbyRandomBox}) {
    engine::GameObject& box = engine::GameObject::Create("LobbyRandomAdBox");
    lobby.m_pLobbyRandomAdBoxObj = engine::Ref<engine::GameObject>(box);
    lobby.OpenBoxRewardInfoPanel(static_cast<int>(state));
    Tick();
    ASSERT_TRUE(Shown(notice));
    EXPECT_EQ(Label(notice + "/Label"), Text("AD_SHOW_GET_REWARD"));
    Tap(notice + "/CloseBtn");
    EXPECT_FALSE(Shown(notice));
    const bool isShelterBox = state == LobbyScene_BoxRewardInfoPanel::PanelState::LobbyRandomBox;
    EXPECT_EQ(lobby.m_pLobbyRandomAdBoxObj.Get() == nullptr, isShelterBox);
    EXPECT_EQ(lobby.m_pRewardResultPanel.Get(), nullptr);
    if (engine::GameObject* left = lobby.m_pLobbyRandomAdBoxObj.Get()) engine::DestroyImmediate(*left);
  }
}

TEST_F(RewardResultTest, TheAdRewardReplyClosesTheNoticeWithItsBackdropBeforeTheCards) {
  InstallLobbyReplyHooks();
  LobbyScene_Controller& lobby = StartLobby();
  const std::string notice = "UI Root/BoxRewardInfoPanel";
  lobby.OpenBoxRewardInfoPanel(static_cast<int>(LobbyScene_BoxRewardInfoPanel::PanelState::ExploreGetRandomBox));
  Tick();
  ASSERT_TRUE(Shown(notice));
  ASSERT_TRUE(Shown("UI Root/BlackBG"));
  WebServer::RequestData request("lobby/rewardAd", TolvyJson::PlainMap{{"adType", 2}}, true,
                                 WebServer::RequestData::Type::Play);
  ApiRoutes routes;
  routes.Find("lobby/rewardAd")->complete(request);
  Tick();
  EXPECT_FALSE(Shown(notice));
  EXPECT_FALSE(Shown("UI Root/BlackBG")) << "the notice takes its backdrop with it";
  ASSERT_NE(lobby.m_pRewardResultPanel.Get(), nullptr);
  EXPECT_EQ(LobbyScene_Controller::PanelOf(lobby.m_pRewardResultPanel.Get())->GetPanelState(),
            static_cast<int>(Reward::PanelState::ExploreReturnBox));
}

}  // namespace
