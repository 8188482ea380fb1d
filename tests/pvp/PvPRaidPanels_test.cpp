// The raid panels in the lobby, by taps: the main panel's reward tiers, win rate and search
// price, the paid search and its refusal, the opponent panel's gate picture and buttons, the
// list of all reward tiers and the ranking list panel.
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

// Drives the raid panels by taps in a started lobby and reads labels, sprites and visibility back
// by scene path. RaidServer takes the place of the lobby's web request and answers inside the
// call: it writes what the test put aside into PvPManager or PlayerManager, then runs the
// completion that lets the panels read it. A test therefore sets its values first, then taps, then
// ticks until the panel has caught up. Start has to come before any use of m_pServer, because it
// creates the server.
std::string Text(std::string_view key) { return LanguageManager::GetInst().GetText(key); }

/// Answers the raid requests at once, as a server would, with what the test put aside.
class RaidServer : public paneltest::RecordingWebRequest {
 public:
  // Changes no state of its own: the rank the panel shows is whatever the test stored in
  // PvPManager, for instance through SetMyRank.
  void GetPvPRank() override {
    m_lCalls.push_back("GetPvPRank");
    GetPvPRankComplete();
  }
  void PvPMatching() override {
    m_lCalls.push_back("PvPMatching");
    // The match must be in place before the completion below, which takes no arguments. A null
    // m_pNextMatch stands for nobody found.
    PvPManager::GetInst().m_pMachedData = m_pNextMatch;
    // The reply's "global" block brings the new search count.
    if (m_iSearchesAfter >= 0) PlayerManager::GetInst().m_pvpSearchCnt = m_iSearchesAfter;
    if (m_pLobbyScene->m_pLobbyPvP != nullptr) m_pLobbyScene->m_pLobbyPvP->PvPMatchingComplete();
  }
  /// Answers with the ranking list the test put aside, as the reply's parser leaves it.
  void GetTotalRank(int type, bool isRefresh) override {
    // Recorded with type and refresh flag, so "GetTotalRank 1 1" can be told from a first opening,
    // "GetTotalRank 1 0".
    m_lCalls.push_back("GetTotalRank " + std::to_string(type) + (isRefresh ? " 1" : " 0"));
    PlayerManager& player = PlayerManager::GetInst();
    player.m_lTopRankList = m_lTopRanks;
    *player.m_pMyTopRankData = m_kMyRank;
    GetTotalRankComplete(Request{{"isRefresh", isRefresh}, {"type", type}});
  }
  std::shared_ptr<PvPManager::PvPUserData> m_pNextMatch;
  // Below zero means that the answer leaves the player's search count alone.
  int m_iSearchesAfter = -1;
  std::vector<PlayerManager::TopRankData> m_lTopRanks;
  PlayerManager::TopRankData m_kMyRank;
};

class RaidPanelsTest : public paneltest::PanelFixture {
 protected:
  void SetUp() override {
    PanelFixture::SetUp();
    PlayerManager::GetInst().m_isPvPMatch = true;
    PvPManager::GetInst().m_iNowSeasonEndTs = 2000000000;
    // The number of citizens matters: the search price is expected to be three times the base
    // price.
    for (int i = 0; i < 3; ++i) AddCitizen(10 + i, "C" + std::to_string(i));
  }
  void TearDown() override {
    PvPManager::Destroy();
    PanelFixture::TearDown();
  }
  void Start() {
    LobbyScene_Controller& lobby = StartLobby();
    // The server is added after the lobby has started, so m_lCalls holds only requests made from
    // here on. The lobby's object owns the component; m_pServer is a plain pointer that must not
    // be used once that object is gone.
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
  // The path is relative to "UI Root", unlike the full paths that Label and Shown take.
  std::string Sprite(const std::string& path) const {
    return panelui::SpriteAt(*engine::GameObject::Find("UI Root"), path).GetSpriteName();
  }
  RaidServer* m_pServer = nullptr;
};

// Rank 7 lies in the tier 4 to 10, and the next better tier is rank 3 alone. Rank 1 has nothing
// above it; rank 200 is past the last tier, so it has no reward now and 51 ~ 150 next. The rate is
// wins over all battles: 3 of 4 is 75, 1 of 3 shows as 33, and no battles give 0 instead of a
// division by zero.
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
    // Closing the panel makes the next case open it again and draw that case's rank and record.
    Tap("UI Root/PvPPanel/CloseBtn");
    Tick();
  }
}

TEST_F(RaidPanelsTest, TheSearchCostsTheCitizensPriceAndIsRefusedBelowIt) {
  const int base = GlobalManager::GetInst().GetConstValue_Int("PVP_MATCHING_BASE_PRICE");
  const int price = 3 * base;
  // One gold short of the price, the nearest amount that must still be refused.
  PlayerManager::GetInst().SetGold(price - 1);
  Start();
  OpenRaidPanel();
  EXPECT_EQ(Label("UI Root/PvPPanel/SearchBtn/Gold"), std::to_string(price));
  Tap("UI Root/PvPPanel/SearchBtn");
  Tick(80);
  EXPECT_EQ(Label("UI Root/FeedbackPanel/OkBack/Label"), Text("LACK_GOLD"));
  // The refusal happens before any request: only the ranking asked for at opening is recorded.
  EXPECT_EQ(m_pServer->m_lCalls, (std::vector<std::string>{"GetPvPRank"}));
  Tap("UI Root/FeedbackPanel/OkBack/OkBtn");
  // The panel stays open while the gold changes, so the second tap has to look at the gold held at
  // that moment.
  PlayerManager::GetInst().SetGold(price);
  Tap("UI Root/PvPPanel/SearchBtn");
  // These 32 ticks fall short of the wait, so no request may be out yet; with the next 40 the wait
  // is over and the search has been sent.
  Tick(32);
  EXPECT_EQ(m_pServer->m_lCalls.size(), 1u) << "the search waits a second";
  Tick(40);
  EXPECT_EQ(m_pServer->m_lCalls, (std::vector<std::string>{"GetPvPRank", "PvPMatching"}));
  // Nobody found: the notice and the main panel again.
  EXPECT_EQ(Label("UI Root/FeedbackPanel/OkBack/Label"), Text("PVP_NO_TARGET_USER"));
  EXPECT_TRUE(Shown("UI Root/PvPPanel"));
}

// Gate levels 5 and 6 sit on either side of the change from the first picture to the second; level
// 16 is well into the third. With one search left the search button stays and the attack button
// sits at x 165; once the limit is reached the button is gone and attack moves to x 0.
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
  // Enough gold for the paid search of every case, so that none is turned away for its price.
  PlayerManager::GetInst().SetGold(100000);
  Start();
  for (const auto& c : kCases) {
    auto match = std::make_shared<PvPManager::PvPUserData>();
    match->m_strName = "Rin";
    match->m_iGateLevel = c.gateLevel;
    m_pServer->m_pNextMatch = match;
    m_pServer->m_iSearchesAfter = c.searchesAfter;
    // Without this reset the count the server set in the case before would carry over into this
    // one.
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

TEST_F(RaidPanelsTest, TheTierListShowsEveryTierOnceWithItsRangeAndRewards) {
  Start();
  OpenRaidPanel();
  const std::string list = "UI Root/PvPPanel/RewardListPanel";
  EXPECT_FALSE(Shown(list));
  // Opened twice, the list holds each tier once.
  for (int open = 0; open < 2; ++open) {
    Tap("UI Root/PvPPanel/RewardListBtn");
    Tick();
    ASSERT_TRUE(Shown(list));
    EXPECT_EQ(engine::GameObject::Find(list + "/Scroll View/Grid")->GetChildCount(), 6u);
    // Only the first opening is closed again; the second stays open for the row checks and for the
    // back key below.
    if (open == 0) {
      Tap(list + "/CloseBtn");
      Tick();
      EXPECT_FALSE(Shown(list));
      EXPECT_TRUE(Shown("UI Root/PvPPanel")) << "the main panel stays";
    }
  }
  // The sample tiers end at ranks 1, 2, 3, 10, 50 and 150.
  const char* kRanges[] = {"1", "2", "3", "4 ~ 10", "11 ~ 50", "51 ~ 150"};
  // A tier starts one rank after the end of the tier before: the end at 10 after the end at 3
  // gives "4 ~ 10". Where both are the same rank, a single number is shown.
  for (int i = 0; i < 6; ++i) {
    const std::string tier = list + "/Scroll View/Grid/Tier" + std::to_string(i);
    EXPECT_EQ(Label(tier + "/Rank"), Text("RANK") + " : " + kRanges[i]);
    // The last sample tier has one reward, the others two.
    EXPECT_EQ(engine::GameObject::Find(tier + "/Grid")->GetChildCount(), i == 5 ? 1u : 2u) << i;
  }
  EXPECT_EQ(Label(list + "/Scroll View/Grid/Tier0/Grid/RewardContent/Label"), Text("SPECIAL_GOODS") + " x 100");
  EXPECT_EQ(Label(list + "/Scroll View/Grid/Tier5/Grid/RewardContent/Label"), Text("NORMAL_GOODS") + " x 500");
  // The main panel closed over the list (by the back key) and opened again starts without it.
  m_kDriver.PressBack();
  Tick();
  EXPECT_FALSE(Shown("UI Root/PvPPanel"));
  OpenRaidPanel();
  EXPECT_FALSE(Shown(list));
}

TEST_F(RaidPanelsTest, TheRankingListShowsTheTopRowsWithMedalsAndIsRedrawnByItsFilter) {
  Start();
  for (int rank = 1; rank <= 6; ++rank) {
    PlayerManager::TopRankData row;
    row.m_iRank = rank;
    row.m_strName = "P" + std::to_string(rank);
    // Values fall from 600 at rank 1 to 100 at rank 6; rank 4 gets 300, the same as the player's
    // own row below.
    row.m_iValue = 700 - 100 * rank;
    m_pServer->m_lTopRanks.push_back(row);
  }
  m_pServer->m_kMyRank.m_iRank = 4;
  m_pServer->m_kMyRank.m_strName = "P4";
  m_pServer->m_kMyRank.m_iValue = 300;
  OpenRaidPanel();
  Tap("UI Root/PvPPanel/TotalRankBtn");
  Tick(20);
  const std::string panel = "UI Root/TotalRankPanel";
  ASSERT_TRUE(Shown(panel));
  EXPECT_TRUE(Shown("UI Root/PvPPanel")) << "the ranking list opens over the main panel";
  EXPECT_EQ(Label(panel + "/NowFilterType"), Text("TOP_PVP_BATTLE_POINT"));
  EXPECT_EQ(Label(panel + "/RankTypeLabel"), Text("PVP_BATTLE_POINT"));
  // The first three rows have medal backs; after them two plain backs alternate, so rows 3, 4 and
  // 5 take 1, 2 and 1.
  const char* kBacks[] = {"lobby_2_rankinfo_bg_gold", "lobby_2_rankinfo_bg_silver", "lobby_2_rankinfo_bg_bronze",
                          "lobby_2_rankinfo_bg_1",    "lobby_2_rankinfo_bg_2",      "lobby_2_rankinfo_bg_1"};
  // Used after the opening and again after the redraw, where six children show that the new rows
  // replaced the old ones. A failed ASSERT leaves only this lambda, not the whole test.
  const auto checkRows = [&] {
    ASSERT_EQ(engine::GameObject::Find(panel + "/Scroll View/Grid")->GetChildCount(), 6u);
    for (int i = 0; i < 6; ++i) {
      const std::string row = panel + "/Scroll View/Grid/Row" + std::to_string(i);
      EXPECT_EQ(Label(row + "/Rank"), std::to_string(i + 1));
      EXPECT_EQ(Label(row + "/Name"), "P" + std::to_string(i + 1));
      EXPECT_EQ(Label(row + "/Value"), std::to_string(600 - 100 * i));
      EXPECT_EQ(Sprite("TotalRankPanel/Scroll View/Grid/Row" + std::to_string(i) + "/Sprite"), kBacks[i]) << i;
    }
    EXPECT_EQ(Label(panel + "/MyRankInfo/Rank"), "4");
    EXPECT_EQ(Label(panel + "/MyRankInfo/Name"), "P4");
    EXPECT_EQ(Label(panel + "/MyRankInfo/Value"), "300");
  };
  checkRows();
  // The filter list: its battle-point row asks again and the open panel is redrawn in place.
  EXPECT_FALSE(Shown(panel + "/FilterTypeListPanel"));
  Tap(panel + "/FilterTypeBtn");
  Tick();
  ASSERT_TRUE(Shown(panel + "/FilterTypeListPanel"));
  Tap(panel + "/FilterTypeListPanel/BattlePoint");
  Tick();
  // The opening asks without the refresh flag and the filter row asks for the same type with it.
  EXPECT_EQ(m_pServer->m_lCalls, (std::vector<std::string>{"GetPvPRank", "GetTotalRank 1 0", "GetTotalRank 1 1"}));
  EXPECT_FALSE(Shown(panel + "/FilterTypeListPanel"));
  checkRows();
  Tap(panel + "/CloseBtn");
  Tick();
  EXPECT_FALSE(Shown(panel));
  EXPECT_TRUE(Shown("UI Root/PvPPanel"));
}

}  // namespace
