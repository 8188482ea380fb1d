// The occupation campaign's panels, answered by taps: the map's layout and cell states, the
// progress label, the cells' clicks, the target sheet's costs and the start's checks, the
// RP cure shortcut, and the citizen list's sorts and way back.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/GlobalManager.h"
#include "data/MapManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "frame/LanguageManager.h"
#include "frame/PanelUi.h"
#include "panels/PanelFixture.h"
#include "pvp/InvasionManager.h"
#include "pvp/OccupationPanels.h"

namespace {

using paneltest::PanelFixture;

// Plays the campaign through the real panels: objects are found by scene path, buttons are tapped,
// and labels, sprites and visibility are read back. Chain and the player's data fill the
// singletons, Start opens the lobby with a recording request object, and OpenMap enters the map
// from the lobby menu. Requests end up as text in m_lCalls, where a test compares them. Tests that
// loop over cases call TearDown and SetUp for each one, because panels and singletons keep their
// state.
const std::string kMap = "UI Root/OccupationSelectPanel";
const std::string kSheet = "UI Root/OccupationInfoPanel";
const std::string kList = "UI Root/OccupationCitizenListPanel";
const std::string kMenu = "UI Root/BasicPanel/BelowMenus/MenuGrid";
const std::string kOk = "UI Root/FeedbackPanel/OkBack";
const std::string kOkCancel = "UI Root/FeedbackPanel/OkCancelBack";

// Expected texts come from the same language table as the panels, so the tests check which key is
// shown and not its wording.
std::string T(const char* key) { return LanguageManager::GetInst().GetText(key); }

// Each override logs its name and argument, so comparing the whole vector checks the call, its
// argument and that nothing else was recorded.
class OccupationRequests : public paneltest::RecordingWebRequest {
 public:
  void InvasionStart(int id) override { m_lCalls.push_back("InvasionStart " + std::to_string(id)); }
  void AllCitizenRpCure(int type) override { m_lCalls.push_back("AllCitizenRpCure " + std::to_string(type)); }
};

class OccupationPanelTest : public paneltest::WithOkCancelActions<PanelFixture> {
 protected:
  void SetUp() override {
    WithOkCancelActions::SetUp();
    // The campaign opens once its map is unlocked.
    const int mapId = GlobalManager::GetInst().GetConstValue_Int("INVASION_UNLOCK_MAP_ID");
    if (auto map = MapManager::GetInst().GetMapData(mapId)) map->m_isLock = false;
  }
  /// Targets 1..n (300 gold per citizen, 10 fuel), the first `cleared` cleared.
  static void Chain(int n, int cleared) {
    auto& list = InvasionManager::GetInst().m_lOccupationDataList;
    list.clear();
    for (int id = 1; id <= n; ++id) {
      auto row = std::make_shared<InvasionManager::OccupationData>();
      row->m_iId = id;
      row->m_iGold = 300;
      row->m_iFuel = 10;
      // 5 AP times 4 units gives the group AP of 20 that the target sheet shows.
      row->m_iAp = 5;
      row->m_iUnitCount = 4;
      row->m_iTotalDp = 800;
      row->m_isClear = id <= cleared;
      // Only target 3 is marked, which gives it the "maph" sprites while it is open or locked.
      row->m_isUniq = id == 3;
      // Two rewards, so a preview fills Reward0 and Reward1 and leaves Reward2 hidden. The 500 is
      // the amount shown as "X 500".
      row->m_aRewards = {{1, 0, 500}, {5, 5, 1}};
      list.push_back(row);
    }
  }
  // Must run before Calls() or any tap that sends a request: m_pOccupation is null until here, and
  // each new lobby needs its own recorder in place of its request object.
  LobbyScene_Controller& Start() {
    LobbyScene_Controller& lobby = StartLobby();
    m_pOccupation = &lobby.GetGameObject().AddComponent<OccupationRequests>();
    lobby.m_pLobbyWebRequest = m_pOccupation;
    return lobby;
  }
  // Changing panels takes time, so the tests tick after such a tap; popups inside a panel are
  // checked at once. A failed ASSERT here leaves only this helper, and the test itself goes on.
  void OpenMap() {
    Tap(kMenu + "/OccupationBtn");
    Tick(16);
    ASSERT_TRUE(Shown(kMap));
  }
  // Ids start at 1, and the map panel must exist because the result of Find is dereferenced.
  engine::GameObject& Cell(int id) const { return panelui::Child(*engine::GameObject::Find(kMap), "Scroll View/Cell" + std::to_string(id)); }
  const std::vector<std::string>& Calls() const { return m_pOccupation->m_lCalls; }

  OccupationRequests* m_pOccupation = nullptr;
};

TEST_F(OccupationPanelTest, TheMapLaysTheTargetsInRowsOfFourAndFive) {
  struct Case {
    int index;
    float x, y;
  };
  // Rows alternate between four and five cells, 116.5 apart across and 101.5 down. Index 3 lies at
  // -171 + 3 * 116.5 = 178.5, index 8 at -230 + 4 * 116.5 = 236, and index 9 opens a third row at
  // 280 - 2 * 101.5 = 77, again with the left edge of a row of four.
  const Case cases[] = {{0, -171.0f, 280.0f}, {3, 178.5f, 280.0f}, {4, -230.0f, 178.5f},
                        {8, 236.0f, 178.5f},  {9, -171.0f, 77.0f}};
  // Nine targets exactly fill the first two rows; the tenth starts the third.
  for (int n : {9, 10}) {
    // The framework has already run SetUp once, so each pass tears down first; the last pass is
    // torn down by the framework.
    TearDown();
    SetUp();
    Chain(n, 0);
    Start();
    OpenMap();
    for (const Case& c : cases) {
      if (c.index >= n) continue;
      const engine::Vector3 p = Cell(c.index + 1).GetTransform().GetLocalPosition();
      EXPECT_FLOAT_EQ(p.x, c.x) << n << " targets, cell " << c.index;
      EXPECT_FLOAT_EQ(p.y, c.y) << n << " targets, cell " << c.index;
    }
    // One child per target: no spare cells may be left in the scroll view.
    EXPECT_EQ(engine::GameObject::Find(kMap)->FindChild("Scroll View")->GetChildCount(), static_cast<std::size_t>(n));
  }
}

TEST_F(OccupationPanelTest, CellsShowClearedOpenAndLockedAndTheProgressReadsTheClearedShare) {
  struct Case {
    int n;
    int cleared;
    const char* progress;
  };
  // One of three is 33.3 percent and shows as a whole 33.
  for (const Case c : {Case{3, 0, "0%"}, Case{3, 1, "33%"}, Case{3, 3, "100%"}}) {
    TearDown();
    SetUp();
    Chain(c.n, c.cleared);
    Start();
    OpenMap();
    EXPECT_EQ(Label(kMap + "/ProgressRate/Progress/Label"), c.progress);
    for (int id = 1; id <= c.n; ++id) {
      const std::string sprite = Cell(id).GetComponent<engine::ui::Sprite>()->GetSpriteName();
      const bool uniq = id == 3;
      // Cleared is tested first, so a cleared target 3 shows the common clear sprite. With one
      // cleared, cell 2 is open and cell 3 locked. The last "maph" name ends in a space, which the
      // exact comparison includes.
      const char* expected = id <= c.cleared          ? "invasion_map_clear"
                             : id == c.cleared + 1 ? (uniq ? "invasion_maph_open" : "invasion_map_open")
                                                   : (uniq ? "invasion_maph_lock " : "invasion_map_lock");
      EXPECT_EQ(sprite, expected) << c.cleared << " cleared, cell " << id;
    }
  }
}

TEST_F(OccupationPanelTest, ACellClickSelectsItsTargetAndOpensWhatItsStateAllows) {
  // One cleared target of three puts every cell state on the map at once: 1 cleared, 2 open, 3
  // locked.
  Chain(3, 1);
  Start();
  OpenMap();
  InvasionManager& invasion = InvasionManager::GetInst();
  Tap(kMap + "/Scroll View/Cell1");  // cleared: selected, nothing more
  EXPECT_EQ(invasion.m_pNowSelectOccupation->m_iId, 1);
  EXPECT_FALSE(Shown(kMap + "/InvasionRewardBack"));
  Tap(kMap + "/Scroll View/Cell3");  // locked: its reward preview
  // A locked target becomes the selection too, so a selection alone does not mean that it can be
  // attacked.
  EXPECT_EQ(invasion.m_pNowSelectOccupation->m_iId, 3);
  ASSERT_TRUE(Shown(kMap + "/InvasionRewardBack"));
  EXPECT_EQ(Label(kMap + "/InvasionRewardBack/Name"), T("INVASION_NAME_3") + " " + T("INVASION_REWARD"));
  EXPECT_EQ(Label(kMap + "/InvasionRewardBack/Rewards/Reward0/Name"), "X 500");
  EXPECT_TRUE(Shown(kMap + "/InvasionRewardBack/Rewards/Reward1"));
  EXPECT_FALSE(Shown(kMap + "/InvasionRewardBack/Rewards/Reward2"));
  Tap(kMap + "/InvasionRewardBack/CloseBtn");
  EXPECT_FALSE(Shown(kMap + "/InvasionRewardBack"));
  Tap(kMap + "/Scroll View/Cell2");  // open: the sheet
  Tick(16);
  EXPECT_FALSE(Shown(kMap));
  EXPECT_TRUE(Shown(kSheet));
  EXPECT_EQ(Label(kSheet + "/EnemyGroupAp"), "20");
  EXPECT_EQ(Label(kSheet + "/EnemyGroupDp"), "800 / 800");
  Tap(kSheet + "/CloseBtn");
  Tick(16);
  EXPECT_TRUE(Shown(kMap)) << "the sheet returns to the map";
}

TEST_F(OccupationPanelTest, TheSheetCountsCitizensAwayAndTheStartChecksFuelGoldAndCitizens) {
  struct Case {
    const char* name;
    int citizens;
    int fuel;
    int gold;
    const char* popup;  // null: the start request goes out
  };
  // Gold is needed per citizen, 300 * 4 = 1200, while fuel is a flat 10 whatever the number of
  // citizens. Both checks accept an exact match. Without citizens the need is 0, so 0 gold is
  // enough and the popup must come from the citizen check.
  const Case cases[] = {
      {"fuel and gold exactly at the need", 4, 10, 1200, nullptr},
      {"a fuel short", 4, 9, 5000, "LACK_FUEL"},
      {"a gold short", 4, 10, 1199, "LACK_GOLD"},
      {"no citizen at all", 0, 10, 0, "INVASION_NO_CITIZEN"},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    Chain(1, 0);
    for (int i = 0; i < c.citizens; ++i) AddCitizen(1 + i, "C" + std::to_string(i));
    // One of them is away on an automatic expedition: it still counts.
    if (c.citizens > 0) (*MapManager::GetInst().m_lThemaDataList).front()->m_iAECharacterSrl = 1;
    PlayerManager::GetInst().SetFuel(c.fuel);
    PlayerManager::GetInst().SetGold(c.gold);
    Start();
    OpenMap();
    Tap(kMap + "/Scroll View/Cell1");
    Tick(16);
    ASSERT_TRUE(Shown(kSheet)) << c.name;
    const int need = 300 * c.citizens;
    EXPECT_EQ(Label(kSheet + "/Gold/Label"), " : " + std::to_string(c.gold) + " / " + std::to_string(need) + " (300 X " +
                                                 std::to_string(c.citizens) + ")")
        << c.name;
    const engine::ui::Color gold = panelui::LabelAt(*engine::GameObject::Find(kSheet), "Gold/Label").GetColor();
    // Red is full only when gold is strictly below the need: 1199 of 1200 is red, 1200 is not.
    EXPECT_EQ(gold.r, c.gold < need ? 1.0f : 0.0f) << c.name;
    Tap(kSheet + "/StartBtn");
    if (c.popup == nullptr) {
      EXPECT_EQ(Calls(), (std::vector<std::string>{"InvasionStart 1"})) << c.name;
    } else {
      // A refused start must show its popup without sending anything.
      EXPECT_TRUE(Calls().empty()) << c.name;
      EXPECT_EQ(Label(kOk + "/Label"), T(c.popup)) << c.name;
    }
  }
}

TEST_F(OccupationPanelTest, TheRpCureOffersItsPriceOrSaysNobodyNeedsIt) {
  // The price is 3 gold per missing RP, so the 4 points taken from the tired citizen below cost
  // the 12 in the confirmation text.
  GlobalManager::GetInst().m_dGlobalMap["RP_CURE_BY_GOLD"] = "3";
  Chain(1, 0);
  auto tired = AddCitizen(1, "Tired");
  auto away = AddCitizen(2, "Away");
  const int maxRp = CharacterManager::GetInst().GetMaxRp(*tired);
  // With 0 RP this citizen would raise the price if it were counted; the first tap finds nobody to
  // cure although it is empty.
  away->m_iRp = 0;
  (*MapManager::GetInst().m_lThemaDataList).front()->m_iAECharacterSrl = 2;  // away: not cured
  PlayerManager::GetInst().SetGold(100000);
  Start();
  OpenMap();
  Tap(kMap + "/RpCureBtn");
  EXPECT_EQ(Label(kOk + "/Label"), T("RP_CURE_NOT_EXIST"));
  // The popup is closed before the next tap on the map.
  Tap(kOk + "/OkBtn");
  tired->m_iRp = maxRp - 4;
  Tap(kMap + "/RpCureBtn");
  EXPECT_EQ(Label(kOkCancel + "/Label"), LanguageManager::GetInst().GetText("RP_CURE_ALL", "12"));
  Tap(kOkCancel + "/OkBtn");
  // A single entry shows that the earlier tap, with nobody to cure, sent no request.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"AllCitizenRpCure 1"}));
}

TEST_F(OccupationPanelTest, TheCitizenListSortsAndGoesBackWhereItCameFrom) {
  Chain(1, 0);
  // The third argument sets the level order: 0 is lowest, 3000 lies between and 100000 is highest.
  // They are added out of order, so an unsorted list cannot pass.
  AddCitizen(1, "Low", 0);
  AddCitizen(2, "High", 100000);
  auto mid = AddCitizen(3, "Mid", 3000);
  PlayerManager::GetInst().m_lCharacterList->push_back(MakeCharacter(4, "Mutant", 1, 1));
  Start();
  // Reads the rows from the top and stops at the first one not shown, so it has to be called again
  // after each sort.
  auto names = [this] {
    std::vector<std::string> out;
    for (int i = 0; Shown(kList + "/Scroll View/Grid/Row" + std::to_string(i)); ++i) {
      out.push_back(Label(kList + "/Scroll View/Grid/Row" + std::to_string(i) + "/Name"));
    }
    return out;
  };
  // From the lobby's button.
  Tap(kMenu + "/OccupationCitizenBtn");
  Tick(16);
  ASSERT_TRUE(Shown(kList));
  EXPECT_EQ(names().size(), 3u) << "the mutant is not listed";
  Tap(kList + "/SortTypeBtn");
  Tap(kList + "/SortTypeList/Level");
  EXPECT_FALSE(Shown(kList + "/SortTypeList"));
  EXPECT_EQ(Label(kList + "/NowSortType"), "Level");
  // Choosing a type sorts highest first; the rank button then reverses the order and keeps the
  // type.
  EXPECT_EQ(names(), (std::vector<std::string>{"High", "Mid", "Low"}));
  Tap(kList + "/SortRankBtn");
  EXPECT_EQ(names(), (std::vector<std::string>{"Low", "Mid", "High"}));
  EXPECT_EQ(Label(kList + "/SortRankBtn/Label"), T("INVASION_CITIZEN_SORT_RANK_DOWN"));
  Tap(kList + "/CloseBtn");
  Tick(16);
  EXPECT_FALSE(Shown(kList));
  EXPECT_FALSE(Shown(kMap)) << "opened from the lobby, it returns to the lobby";
  // From the map: back to the map, sorted anew by AP, highest first.
  OpenMap();
  Tap(kMap + "/CitizenListBtn");
  Tick(16);
  ASSERT_TRUE(Shown(kList));
  // The list was last left on Level in reversed order, so this shows that opening it again does
  // not keep the earlier choice.
  EXPECT_EQ(Label(kList + "/NowSortType"), "AP");
  Tap(kList + "/CloseBtn");
  Tick(16);
  EXPECT_TRUE(Shown(kMap));
  (void)mid;
}

}  // namespace
