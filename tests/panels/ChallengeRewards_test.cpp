// The map selection's challenge reward popup, by taps: the star icons in rows of 4 and 5
// with their fill, one row per reward with its goods, a threshold that greys the button, a
// claim sent once and a received row that sends nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/MapManager.h"
#include "engine/ui/Sprite.h"
#include "frame/LanguageManager.h"
#include "panels/PanelFixture.h"
#include "panels/economy/LobbyScene_ChallengeRewardContent.h"

namespace {

using paneltest::PanelFixture;
using Content = LobbyScene_ChallengeRewardContent;

const std::string kPopup = "UI Root/MapSelectPanel/ChallengeRewardPanel";

std::string T(std::string_view key) { return LanguageManager::GetInst().GetText(key); }

class ChallengeRewardsTest : public PanelFixture {
 protected:
  /// Star points of theme 1's maps 1 and 2 (map 100 is not counted).
  static void Stars(int map1, int map2, int map100 = 0) {
    MapManager& maps = MapManager::GetInst();
    maps.GetMapData(1)->m_iNowStar = map1;
    maps.GetMapData(2)->m_iNowStar = map2;
    maps.GetMapData(100)->m_iNowStar = map100;
  }
  void Open(LobbyScene_Controller& lobby) {
    lobby.OpenMapSelectPanel();
    Tick(40);
    Tap("UI Root/MapSelectPanel/MapList/Table/Thema1/ChallengeRewardBtn");
  }
  std::vector<std::string> Calls() const { return m_pRequests->m_lCalls; }
  std::string StarSprite(int k) const {
    const std::string path = kPopup + "/TotalStar/Star" + std::to_string(k) + "/Sprite";
    if (!Shown(path)) return "hidden";
    return engine::GameObject::Find(path)->GetComponent<engine::ui::Sprite>()->GetSpriteName();
  }
};

TEST_F(ChallengeRewardsTest, StarsSitInRowsOfFourAndFive) {
  struct Case {
    int index;
    float x, y;
  };
  // 9 icons make 4 + 5; the 10th starts a row of 4 at x -90, y 100.
  const Case cases[] = {{0, -90, 220}, {3, 90, 220}, {4, -120, 160}, {8, 120, 160}, {9, -90, 100}, {13, -120, 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    const auto [x, y] = Content::StarPosition(c.index);
    EXPECT_FLOAT_EQ(x, c.x);
    EXPECT_FLOAT_EQ(y, c.y);
  }
}

TEST_F(ChallengeRewardsTest, TheIconsFillFromThePointsAndEachRewardRowShowsWhetherItCanBeClaimed) {
  // Maps 1 and 2 have three thresholds each: (3 + 1) x 2 = 8 slots, 4 icons. 7 points fill
  // three icons and half the fourth; map 100's points do not count.
  Stars(4, 3, 6);
  LobbyScene_Controller& lobby = StartLobby();
  Open(lobby);
  ASSERT_TRUE(Shown(kPopup));
  EXPECT_EQ(Label(kPopup + "/Title"), T("MAP_THEMA_NAME_1"));
  EXPECT_EQ(StarSprite(0), "challenge_star_full");
  EXPECT_EQ(StarSprite(2), "challenge_star_full");
  EXPECT_EQ(StarSprite(3), "challenge_star_half");
  EXPECT_EQ(engine::GameObject::Find(kPopup + "/TotalStar/Star4"), nullptr);
  // Theme 1's rewards: 2 points gold 500, 4 points 10 rubies, 6 points gacha 5.
  struct Row {
    int id;
    const char* img;
    std::string label;
    const char* count;
  };
  const Row rows[] = {{1, "lobby_icon_gold", T("NORMAL_GOODS"), "x 500"},
                      {2, "lobby_icon_ruby", T("SPECIAL_GOODS"), "x 10"},
                      {3, "lobby_icon_packagebox", T("REWARD_GACHA_NAME_5"), "x 1"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.id);
    const std::string row = kPopup + "/RewardGrid/Reward" + std::to_string(r.id);
    EXPECT_EQ(Label(row + "/Label"), r.label);
    EXPECT_EQ(Label(row + "/Count"), r.count);
    EXPECT_EQ(engine::GameObject::Find(row + "/Img")->GetComponent<engine::ui::Sprite>()->GetSpriteName(), r.img);
    EXPECT_EQ(Label(row + "/GetBtn/Label"), T("REWARD_GET"));
  }
  // 7 points reach 2, 4 and 6; one point less than a threshold greys it.
  Tap(kPopup + "/RewardGrid/Reward3/GetBtn");
  EXPECT_EQ(Calls(), std::vector<std::string>{"ChallengeRewardGet 1 3"});
  lobby.CloseMapSelectPanel();
  Stars(3, 2);
  Open(lobby);
  EXPECT_FALSE(m_kDriver.CanTap(kPopup + "/RewardGrid/Reward3/GetBtn").ok) << "5 points are below 6";
  EXPECT_TRUE(m_kDriver.CanTap(kPopup + "/RewardGrid/Reward2/GetBtn").ok);
  // A received reward says so and sends nothing.
  MapManager::GetInst().GetMapThemaData(1)->m_lChallengeRewardData[0]->m_isGet = true;
  lobby.CloseMapSelectPanel();
  Open(lobby);
  EXPECT_EQ(Label(kPopup + "/RewardGrid/Reward1/GetBtn/Label"), T("REWARD_ALLREADY_GET"));
  m_pRequests->m_lCalls.clear();
  Tap(kPopup + "/RewardGrid/Reward1/GetBtn");
  EXPECT_TRUE(Calls().empty());
}

}  // namespace
