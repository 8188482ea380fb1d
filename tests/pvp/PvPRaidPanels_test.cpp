// The raid panels in the lobby, by taps: the main panel's reward tiers, win rate and search
// price, the paid search and its refusal, and the opponent panel's gate picture and buttons.
// The server is a stand-in that answers at once with the state the case sets.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/GlobalManager.h"
#include "engine/ui/Sprite.h"
#include "frame/LanguageManager.h"
#include "frame/PanelUi.h"
#include "lobby/LobbySceneParts.h"
#include "panels/PanelFixture.h"
#include "pvp/PvPManager.h"

namespace {

std::string Text(std::string_view key) { return LanguageManager::GetInst().GetText(key); }

/// Answers the raid requests at once, as a server would, with what the test put aside.
class RaidServer : public paneltest::RecordingWebRequest {
 public:
  void GetPvPRank() override {
    m_lCalls.push_back("GetPvPRank");
    GetPvPRankComplete();
  }
  void PvPMatching() override {
    m_lCalls.push_back("PvPMatching");
    PvPManager::GetInst().m_pMachedData = m_pNextMatch;
    // The reply's "global" block brings the new search count.
    if (m_iSearchesAfter >= 0) PlayerManager::GetInst().m_pvpSearchCnt = m_iSearchesAfter;
    if (m_pLobbyScene->m_pLobbyPvP != nullptr) m_pLobbyScene->m_pLobbyPvP->PvPMatchingComplete();
  }
  std::shared_ptr<PvPManager::PvPUserData> m_pNextMatch;
  int m_iSearchesAfter = -1;
};

class RaidPanelsTest : public paneltest::PanelFixture {
 protected:
  void SetUp() override {
    PanelFixture::SetUp();
    PlayerManager::GetInst().m_isPvPMatch = true;
    PvPManager::GetInst().m_iNowSeasonEndTs = 2000000000;
    for (int i = 0; i < 3; ++i) AddCitizen(10 + i, "C" + std::to_string(i));
  }
  void TearDown() override {
    PvPManager::Destroy();
    PanelFixture::TearDown();
  }
  void Start() {
    LobbyScene_Controller& lobby = StartLobby();
    m_pServer = &lobby.GetGameObject().AddComponent<RaidServer>();
    m_pServer->m_pLobbyScene = &lobby;
    lobby.m_pLobbyWebRequest = m_pServer;
    Tick();
  }
  void OpenRaidPanel() {
    Tap("UI Root/BasicPanel/BelowMenus/MenuGrid/PvPBtn");
    Tick(20);
  }
  static void SetMyRank(int rank) {
    auto mine = std::make_shared<PvPManager::RankData>();
    mine->m_iRank = rank;
    mine->m_strName = "Me";
    PvPManager::GetInst().m_pNowSeasonMyRank = mine;
  }
  std::string Sprite(const std::string& path) const {
    return panelui::SpriteAt(*engine::GameObject::Find("UI Root"), path).GetSpriteName();
  }
  RaidServer* m_pServer = nullptr;
};

TEST_F(RaidPanelsTest, RewardTiersFollowTheRankAndTheScoreShowsTheWinRate) {
  // The sample tiers end at ranks 1, 2, 3, 10, 50 and 150.
  const auto rank = [](const std::string& range) { return Text("RANK") + " : " + range; };
  const struct {
    int rank, wins, losses;
    std::string now, next;
    int rate;
  } kCases[] = {
      {7, 3, 1, rank("4 ~ 10"), rank("3"), 75},
      {1, 0, 0, rank("1"), rank(Text("NOTHING")), 0},
      {200, 1, 2, rank(Text("NOTHING")), rank("51 ~ 150"), 33},
  };
  Start();
  for (const auto& c : kCases) {
    SetMyRank(c.rank);
    PlayerManager::GetInst().m_iPvPWin = c.wins;
    PlayerManager::GetInst().m_iPvPLose = c.losses;
    OpenRaidPanel();
    ASSERT_TRUE(Shown("UI Root/PvPPanel")) << c.rank;
    EXPECT_EQ(Label("UI Root/PvPPanel/NowReward/Rank"), c.now) << c.rank;
    EXPECT_EQ(Label("UI Root/PvPPanel/NextReward/Rank"), c.next) << c.rank;
    EXPECT_NE(Label("UI Root/PvPPanel/MyRankInfo/TotalScore").find("(" + Text("PVP_BATTLE_WIN_RATE") + " : " +
                                                                   std::to_string(c.rate) + "%)"),
              std::string::npos)
        << c.rank;
    Tap("UI Root/PvPPanel/CloseBtn");
    Tick();
  }
}

TEST_F(RaidPanelsTest, TheSearchCostsTheCitizensPriceAndIsRefusedBelowIt) {
  const int base = GlobalManager::GetInst().GetConstValue_Int("PVP_MATCHING_BASE_PRICE");
  const int price = 3 * base;
  PlayerManager::GetInst().SetGold(price - 1);
  Start();
  OpenRaidPanel();
  EXPECT_EQ(Label("UI Root/PvPPanel/SearchBtn/Gold"), std::to_string(price));
  Tap("UI Root/PvPPanel/SearchBtn");
  Tick(80);
  EXPECT_EQ(Label("UI Root/FeedbackPanel/OkBack/Label"), Text("LACK_GOLD"));
  EXPECT_EQ(m_pServer->m_lCalls, (std::vector<std::string>{"GetPvPRank"}));
  Tap("UI Root/FeedbackPanel/OkBack/OkBtn");
  PlayerManager::GetInst().SetGold(price);
  Tap("UI Root/PvPPanel/SearchBtn");
  Tick(32);
  EXPECT_EQ(m_pServer->m_lCalls.size(), 1u) << "the search waits a second";
  Tick(40);
  EXPECT_EQ(m_pServer->m_lCalls, (std::vector<std::string>{"GetPvPRank", "PvPMatching"}));
  // Nobody found: the notice and the main panel again.
  EXPECT_EQ(Label("UI Root/FeedbackPanel/OkBack/Label"), Text("PVP_NO_TARGET_USER"));
  EXPECT_TRUE(Shown("UI Root/PvPPanel"));
}

TEST_F(RaidPanelsTest, TheOpponentPanelShowsTheGateByLevelAndCentresTheAttackWithoutSearches) {
  const int maxSearch = GlobalManager::GetInst().GetConstValue_Int("MAX_SEARCH");
  const struct {
    int gateLevel;
    const char* picture;
    int searchesAfter;
    bool isSearchShown;
    float attackX;
  } kCases[] = {
      {5, "pvp_lv_thumbnail_1", 1, true, 165.0f},
      {6, "pvp_lv_thumbnail_2", maxSearch - 1, true, 165.0f},
      {16, "pvp_lv_thumbnail_3", maxSearch, false, 0.0f},
  };
  PlayerManager::GetInst().SetGold(100000);
  Start();
  for (const auto& c : kCases) {
    auto match = std::make_shared<PvPManager::PvPUserData>();
    match->m_strName = "Rin";
    match->m_iGateLevel = c.gateLevel;
    m_pServer->m_pNextMatch = match;
    m_pServer->m_iSearchesAfter = c.searchesAfter;
    PlayerManager::GetInst().m_pvpSearchCnt = 0;
    OpenRaidPanel();
    Tap("UI Root/PvPPanel/SearchBtn");
    Tick(80);
    ASSERT_TRUE(Shown("UI Root/PvPTargetPanel")) << c.gateLevel;
    EXPECT_FALSE(Shown("UI Root/PvPPanel")) << c.gateLevel;
    EXPECT_EQ(Sprite("PvPTargetPanel/GateImg"), c.picture) << c.gateLevel;
    EXPECT_EQ(Label("UI Root/PvPTargetPanel/GateLevel"), "Lv." + std::to_string(c.gateLevel));
    EXPECT_EQ(Shown("UI Root/PvPTargetPanel/SearchBtn"), c.isSearchShown) << c.gateLevel;
    EXPECT_FLOAT_EQ(engine::GameObject::Find("UI Root/PvPTargetPanel/AttackBtn")->GetTransform().GetLocalPosition().x,
                    c.attackX)
        << c.gateLevel;
    Tap("UI Root/PvPTargetPanel/CloseBtn");
    Tick();
  }
}

}  // namespace
