// Reward, market, PvP and tutorial replies through the route table: the reward result
// panel's state and box of each, the market's box rules (a sale the tables lack included),
// the store confirmation before the result, the ad box, the previous season's reward and
// the popups, answered by tapping OK.

#include <string>
#include <vector>

#include "data/GuideManager.h"
#include "data/MarketManager.h"
#include "engine/core/GameObject.h"
#include "game/ApiRoutes.h"
#include "lobby/LobbyClockFixture.h"
#include "lobby/LobbyHooks.h"
#include "lobby/LobbyPanel.h"
#include "lobby/LobbySceneParts.h"

namespace lobbytest {
namespace {

// Takes the place of the PvP control and only notes the names of the panel calls, so a test can
// check which were made and in what order without opening a panel.
class RecordingPvP : public LobbyScene_PvPControl {
 public:
  void OpenPvPPanel() override { m_lCalls.push_back("OpenPvPPanel"); }
  void ClosePvPPanel() override { m_lCalls.push_back("ClosePvPPanel"); }
  void OpenPvPRewardPanel() override { m_lCalls.push_back("OpenPvPRewardPanel"); }
  std::vector<std::string> m_lCalls;
};

class RewardRepliesTest : public LobbyClockFixture {
 protected:
  // Plays the part of a server reply: it builds the finished request and runs its route's
  // completion directly, with no post before it. The handler thus has only the body to tell it
  // what was asked. The path must be one the route table knows, since the result of the lookup is
  // used unchecked.
  static void Complete(const std::string& api, TolvyJson::PlainMap body) {
    WebServer::RequestData request(api, std::move(body), true, WebServer::RequestData::Type::Play);
    ApiRoutes routes;
    routes.Find(api)->complete(request);
  }
  /// {state, box type} of the open reward result panel, or {-1, -1}.
  static std::pair<int, int> Result(LobbyScene_Controller& lobby) {
    LobbyPanel* panel = LobbyScene_Controller::PanelOf(lobby.m_pRewardResultPanel.Get());
    // The pair of -1 keeps "no panel" apart from state 0, which is a real result of post/reward.
    if (panel == nullptr) return {-1, -1};
    return {panel->GetOpenArgs().state, panel->GetOpenArgs().type};
  }
  // The reward type decides which other field matters for the box: the reference id for type 4,
  // the grade for type 5.
  static void AddSale(int id, int rewardType, int refId, int grade, const std::string& inApp = "") {
    auto sale = std::make_shared<MarketManager::MarketSaleData>();
    sale->m_iId = id;
    sale->m_iRewardType = rewardType;
    sale->m_iRewardRefId = refId;
    sale->m_iGrade = grade;
    sale->m_strInAppName = inApp;
    MarketManager::GetInst().m_lMarketSaleDataList.push_back(sale);
  }
};

TEST_F(RewardRepliesTest, TheMarketsBoxFollowsTheSaleAndAStorePurchaseIsConfirmedFirst) {
  AddSale(1, 4, 1, 0, "starter_a");
  AddSale(2, 4, 2, 0);
  AddSale(3, 5, 0, 1);
  AddSale(4, 5, 0, 2);
  AddSale(5, 5, 0, 3);
  AddSale(6, 1, 0, 0);
  AddSale(7, 2, 0, 0);
  AddSale(8, 9, 0, 0);
  LobbyScene_Controller& lobby = StartRecordedLobby();
  std::vector<std::string> confirmed;
  // The hook notes whether the result panel existed at the moment of the call, which turns the
  // order of the two steps into text that can be compared.
  LobbyHooks::Get().confirmPendingPurchase = [&](const std::string& name) {
    confirmed.push_back(name + (lobby.m_pRewardResultPanel ? " after" : " before"));
  };
  // Reward type 4 splits by reference id into boxes 0 and 1, and type 5 by grade 1 to 3 into boxes
  // 2 to 4. Types 1 and 2 give boxes 5 and 6. Type 9 and the unknown sale 99 both end at box 7.
  const struct {
    int id;
    int box;
  } kCases[] = {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {7, 6}, {8, 7}, {99, 7}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.id);
    // Closes the panel of the row before, so the result read below can only come from this reply.
    lobby.CloseRewardResultPanel();
    Complete("lobby/buyMarketSale", TolvyJson::PlainMap{{"id", c.id}});
    EXPECT_EQ(Result(lobby), (std::pair<int, int>{3, c.box}));
  }
  // Sale 1 has a store name and was bought in the loop, yet nothing was confirmed: its body had no
  // store keys, and those decide.
  EXPECT_TRUE(confirmed.empty()) << "a gold or ruby purchase confirms nothing";
  lobby.CloseRewardResultPanel();
  // The same sale, now with the store keys, is confirmed once under its store name. The panel was
  // closed just above, so "before" shows that the confirmation ran ahead of the result.
  Complete("lobby/buyMarketSale", TolvyJson::PlainMap{{"id", 1}, {"platformType", 1}, {"inAppPaidObj", "r"}});
  EXPECT_EQ(confirmed, (std::vector<std::string>{"starter_a before"}));
  lobby.CloseRewardResultPanel();
  Complete("lobby/buyMarketSale", TolvyJson::PlainMap{{"id", 99}, {"platformType", 1}, {"inAppPaidObj", "r"}});
  EXPECT_EQ(Result(lobby), (std::pair<int, int>{3, 7})) << "a sale the tables lack: the default box";
}

TEST_F(RewardRepliesTest, RewardsOpenTheirResultAndTheAdBoxGoesFirst) {
  // Each step's id equals its reward type, so tutorial depths 1, 2 and 3 in the table below stand
  // for reward types 1, 2 and 3.
  for (const auto& [id, type] : std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {3, 3}}) {
    auto step = std::make_shared<GuideManager::GuideStepData>();
    step->m_iId = id;
    step->m_iRewardType = type;
    GuideManager::GetInst().m_lGuideStep.push_back(step);
  }
  LobbyScene_Controller& lobby = StartRecordedLobby();
  auto reset = [&lobby] { lobby.CloseRewardResultPanel(); };

  // The test puts its own box object in place, so that the reply has something to remove.
  lobby.m_pLobbyRandomAdBoxObj = engine::Ref<engine::GameObject>(&engine::GameObject::Create("LobbyRandomAdBox"));
  Complete("lobby/rewardAd", TolvyJson::PlainMap{{"adType", 1}});
  // No frame runs between the reply and these checks, so a removal put off to the end of the frame
  // would fail them.
  EXPECT_EQ(lobby.m_pLobbyRandomAdBoxObj.Get(), nullptr);
  EXPECT_EQ(engine::GameObject::Find("LobbyRandomAdBox"), nullptr) << "destroyed at once";
  EXPECT_EQ(Result(lobby), (std::pair<int, int>{2, 8}));
  const struct {
    const char* api;
    TolvyJson::PlainMap body;
    std::pair<int, int> result;
  } kCases[] = {
      {"lobby/rewardAd", TolvyJson::PlainMap{{"adType", 2}}, {1, 8}},
      {"lobby/rewardAd", TolvyJson::PlainMap{{"adType", 3}}, {1, 8}},
      {"lobby/rewardAd", TolvyJson::PlainMap{{"adType", 4}}, {-1, -1}},
      {"post/reward", TolvyJson::PlainMap{{"srl", 1}}, {0, 7}},
      {"lobby/rewardBanish", TolvyJson::PlainMap{}, {9, 7}},
      {"lobby/rewardChallenge", TolvyJson::PlainMap{{"themaId", 1}, {"challengeReward", 2}}, {10, 7}},
      {"lobby/rewardTutorial", TolvyJson::PlainMap{{"tutorialDepth", 1}}, {8, 5}},
      {"lobby/rewardTutorial", TolvyJson::PlainMap{{"tutorialDepth", 2}}, {8, 6}},
      {"lobby/rewardTutorial", TolvyJson::PlainMap{{"tutorialDepth", 3}}, {-1, -1}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.api);
    // Needed for the rows that open nothing: ad type 4 comes after a row that left {1, 8} open,
    // and would read that instead of {-1, -1}.
    reset();
    Complete(c.api, c.body);
    EXPECT_EQ(Result(lobby), c.result);
  }
}

TEST_F(RewardRepliesTest, PopupsOfTheMapUnlockAndTheDeclinedTutorialAndThePreviousSeason) {
  LobbyScene_Controller& lobby = StartRecordedLobby();
  // The fixture sets INVASION_UNLOCK_MAP_ID to 1, so unlocking map 2 shows the map panel without a
  // popup, and map 1 brings the popup as well.
  Complete("explore/unlockMap", TolvyJson::PlainMap{{"mapId", 2}, {"noahId", 0}});
  EXPECT_FALSE(m_kDriver.IsShown(kOk));
  EXPECT_TRUE(lobby.m_pMapSelectPanel->IsActiveSelf());
  Complete("explore/unlockMap", TolvyJson::PlainMap{{"mapId", 1}, {"noahId", 0}});
  ASSERT_TRUE(m_kDriver.IsShown(kOk));
  EXPECT_EQ(LabelOf(std::string(kOk) + "/Label"), "INVASION_UNLOCK_SHOW");
  // Tapping OK closes this popup, so the next check for the same panel can only be met by the
  // tutorial's popup.
  Tap(std::string(kOk) + "/OkBtn");

  Complete("user/updateTutorialProcType", TolvyJson::PlainMap{{"tutorialProcType", 2}, {"isOnGoing", false}});
  ASSERT_TRUE(m_kDriver.IsShown(kOk));
  EXPECT_EQ(LabelOf(std::string(kOk) + "/Label"), "TUTORIAL_FIRST_CANCEL");
  Tap(std::string(kOk) + "/OkBtn");
  EXPECT_FALSE(m_kDriver.IsShown(kOk));

  RecordingPvP& pvp = lobby.m_pLobbyPvP->GetGameObject().AddComponent<RecordingPvP>();
  // The controller's pointer is moved to the recorder, because the replies reach the PvP control
  // through it.
  lobby.m_pLobbyPvP = &pvp;
  // Sent before the hook is set, this reply opens the ranking panel; the second, with a previous
  // season reported, closes it and opens the reward panel. The list at the end covers both.
  Complete("pvp/getWeeklyRank", {});
  bool hasPrevSeason = true;
  LobbyHooks::Get().hasPrevSeasonRank = [&hasPrevSeason] { return hasPrevSeason; };
  Complete("pvp/getWeeklyRank", {});
  EXPECT_EQ(pvp.m_lCalls, (std::vector<std::string>{"OpenPvPPanel", "ClosePvPPanel", "OpenPvPRewardPanel"}));
}

TEST_F(RewardRepliesTest, AMissionRewardBurstsTenCoinsFromItsRowAndTheRankingOpensOrRedraws) {
  LobbyScene_Controller& lobby = StartRecordedLobby();
  std::vector<int> asked;
  LobbyHooks::Get().missionRewardPosition = [&asked](int missionId, engine::Vector3& position) {
    asked.push_back(missionId);
    position = {10.0f, 20.0f, 0.0f};
    // The hook finds a row only for mission 721. Two missions are completed, but 721 alone is
    // asked for, so there is one burst of ten coins and not two.
    return missionId == 721;
  };
  Complete("mission/updates", TolvyJson::PlainMap{{"completeIds", TolvyJson::PlainList{721, 722}}, {"openIds", 0}});
  int coins = 0;
  for (const engine::GameObject* child : engine::GameObject::Find("UI Root/FeedbackPanel")->GetChildren()) {
    // Coins are counted by the name of their copies among the direct children of the feedback
    // panel.
    coins += child->GetName() == "GoldCoin(Clone)" ? 1 : 0;
  }
  EXPECT_EQ(coins, 10);
  EXPECT_EQ(asked, (std::vector<int>{721}));
  EXPECT_TRUE(lobby.m_pMissionPanel->IsActiveSelf());
  EXPECT_TRUE(LobbyScene_Controller::PanelOf(lobby.m_pMissionPanel)->GetOpenArgs().flag) << "the mission tab";

  Complete(LobbyScene_WebRequest::kTotalRankApi, TolvyJson::PlainMap{{"isRefresh", false}, {"type", 2}});
  ASSERT_TRUE(lobby.m_pTotalRankPanel->IsActiveSelf());
  EXPECT_EQ(LobbyScene_Controller::PanelOf(lobby.m_pTotalRankPanel)->GetOpenArgs().type, 2);
  // The panel is still open with type 2 from the reply before, so reading 1 shows that a refresh
  // passes new arguments to an open panel.
  Complete(LobbyScene_WebRequest::kTotalRankApi, TolvyJson::PlainMap{{"isRefresh", true}, {"type", 1}});
  EXPECT_EQ(LobbyScene_Controller::PanelOf(lobby.m_pTotalRankPanel)->GetOpenArgs().type, 1) << "redrawn in place";
}

}  // namespace
}  // namespace lobbytest
