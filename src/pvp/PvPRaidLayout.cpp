// The layout of the raid control's panels: the main panel, the opponent panel, the loot or
// losses panel, the previous season's result, the name bar and the result banner.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"
#include "lobby/LobbyScene_Controller.h"
#include "panels/PanelLayouts.h"
#include "pvp/PvPRaidControl.h"

using namespace panellayout;

namespace {

// Builds the node trees of the raid panels and binds their buttons to the control's methods.
// BuildPvPRaidControl adds the control first, gives it the lobby, then lets one builder per panel
// make a hidden root and store its pointer in the control. Nodes are found again by name: the
// control's filling methods use paths such as "Scroll View/Grid" or "SearchBtn/Gold", so a node
// renamed or moved here must be changed there too. The labels start without content here and get
// it when the control opens a panel.
GameObject& PanelRoot(GameObject& uiRoot, const char* name) {
  GameObject& root = Node(uiRoot, name);
  root.AddComponent<engine::ui::Panel>().SetDepth(kPanelDepth);
  Picture(root, "BackGround", kLobby, "lobby_popup_bg_1", 0.0f, 0.0f, 1000.0f, 1400.0f, 0);
  root.SetActive(false);
  return root;
}

// The text sits on a child called "Value", so the control writes it by path: the gold row is
// "GateGold/Value", not "GateGold".
void LabelRow(GameObject& parent, const char* name, float x, float y) {
  GameObject& row = Node(parent, name, x, y);
  Text(row, "Value", 200.0f, 0.0f, 2);
}

// The template is a function-local static, built on the first call and kept until the program
// ends. That lifetime lets the control hold a plain pointer to it.
const engine::Prefab& TierRowTemplate() {
  static const engine::Prefab kTemplate("PvPRewardListContent", [](GameObject& row) {
    Text(row, "Rank", -330.0f, 0.0f, 3);
    Node(row, "Grid", -100.0f, 0.0f)
        .AddComponent<engine::ui::Grid>(engine::ui::Grid::Arrangement::Horizontal, 200.0f, 100.0f);
  });
  return kTemplate;
}

/// The list of all tiers, over the main panel (a panel of its own, drawn above it).
void BuildRewardListPanel(GameObject& mainPanel, PvPRaidControl& control) {
  using C = PvPRaidControl;
  GameObject& list = Node(mainPanel, "RewardListPanel");
  list.AddComponent<engine::ui::Panel>().SetDepth(kPanelDepth + 10);
  Picture(list, "BackGround", kLobby, "lobby_popup_bg_2", 0.0f, 0.0f, 1000.0f, 1400.0f, 0);
  GameObject& scroll = Node(list, "Scroll View", 0.0f, 500.0f);
  Node(scroll, "Grid").AddComponent<engine::ui::Grid>(engine::ui::Grid::Arrangement::Vertical, 900.0f, 150.0f);
  ButtonAt(list, "CloseBtn", kLobby, "lobby_btn_close", 440.0f, 680.0f, 80.0f, 80.0f, 3,
           Call(control, &C::ClosePvPRewardListPanel));
  control.m_pPvPRewardListPanel = &list;
  control.m_pPvPRewardListContent = &TierRowTemplate();
  list.SetActive(false);
}

void BuildMainPanel(GameObject& uiRoot, PvPRaidControl& control) {
  using C = PvPRaidControl;
  GameObject& root = PanelRoot(uiRoot, "PvPPanel");
  control.m_pPvPPanel = &root;
  Text(root, "RemainShieldTime", -250.0f, 620.0f, 2);
  Text(root, "RemainRankTime", 250.0f, 620.0f, 2);
  // The five rows are fixed; FillTopRows walks these children and blanks those without an entry.
  // Each row sits 90 below the one before, so Row4 is at -360 within the grid.
  GameObject& top = Node(root, "Top5RankGrid", 0.0f, 450.0f);
  for (int i = 0; i < 5; ++i) {
    GameObject& row = Node(top, "Row" + std::to_string(i), 0.0f, -90.0f * static_cast<float>(i));
    Picture(row, "Sprite", kLobby, "lobby_2_rankinfo_bg_1", 0.0f, 0.0f, 800.0f, 80.0f, 1);
    Text(row, "Rank", -330.0f, 0.0f, 2);
    Text(row, "Name", 0.0f, 0.0f, 2);
    Text(row, "BattlePoint", 300.0f, 0.0f, 2);
  }
  // Both tiers get the same children, because FillRewardTiers fills them with one piece of code,
  // adding "/Rank" or "/Grid" to the tier's name.
  for (const auto& [name, y] : {std::pair{"NowReward", -60.0f}, std::pair{"NextReward", -200.0f}}) {
    GameObject& tier = Node(root, name, 0.0f, y);
    Text(tier, "Rank", -250.0f, 0.0f, 2);
    Node(tier, "Grid", 100.0f, 0.0f).AddComponent<engine::ui::Grid>(engine::ui::Grid::Arrangement::Horizontal, 200.0f,
                                                                      100.0f);
  }
  // Stays hidden until FillRewardTiers finds a rank of the player's own for the season.
  GameObject& mine = Hidden(Node(root, "MyRankInfo", 0.0f, -340.0f));
  Text(mine, "Rank", -330.0f, 0.0f, 2);
  Text(mine, "Name", 0.0f, 0.0f, 2);
  Text(mine, "BattlePoint", 300.0f, 0.0f, 2);
  Text(mine, "BestBattlePoint", -200.0f, -60.0f, 2);
  Text(mine, "TotalScore", 200.0f, -60.0f, 2);
  GameObject& search =
      ButtonAt(root, "SearchBtn", kLobby, "lobby_btn_green", 0.0f, -560.0f, 360.0f, 100.0f, 3, Call(control, &C::SearchingPvP));
  Text(search, "Label", 0.0f, 15.0f, 4);
  Text(search, "Gold", 0.0f, -25.0f, 4);
  // Takes the same place as SearchBtn. FillSearchArea shows one of the two, depending on whether
  // searches are left.
  Hidden(Text(root, "Label_Desc", 0.0f, -560.0f, 2).GetGameObject());
  ButtonAt(root, "GuideBtn", kLobby, "lobby_btn_guide", -420.0f, 620.0f, 80.0f, 80.0f, 3, Call(control, &C::GuideBtn));
  ButtonAt(root, "CloseBtn", kLobby, "lobby_btn_close", 440.0f, 680.0f, 80.0f, 80.0f, 3,
           Call(control, &C::ClosePvPPanel));
  ButtonAt(root, "RewardListBtn", kLobby, "lobby_btn_info", 420.0f, -130.0f, 100.0f, 80.0f, 3,
           Call(control, &C::OpenPvPRewardListPanel));
  // The total-rank list opens over the main panel, through the lobby's ranking request.
  LobbyScene_Controller* lobby = control.m_pLobbyScene;
  // The button keeps a copy of the lobby pointer taken now, so m_pLobbyScene must be set before
  // this builder runs, and a later change of the field would not reach the button.
  ButtonAt(root, "TotalRankBtn", kLobby, "lobby_btn_rank", 330.0f, 540.0f, 200.0f, 70.0f, 3, [lobby] {
    if (lobby != nullptr) lobby->RequestTotalRank();
  });
  BuildRewardListPanel(root, control);
}

void BuildTargetPanel(GameObject& uiRoot, PvPRaidControl& control) {
  using C = PvPRaidControl;
  GameObject& root = PanelRoot(uiRoot, "PvPTargetPanel");
  control.m_pPvPTargetPanel = &root;
  Text(root, "Title", 0.0f, 620.0f, 2);
  Text(root, "BattlePoint", 0.0f, 540.0f, 2);
  // The sprite given here is only a start value; OpenPvPTargetPanel picks another by the
  // opponent's gate level.
  Picture(root, "GateImg", kLobby, "pvp_lv_thumbnail_1", 0.0f, 300.0f, 400.0f, 300.0f, 1);
  Text(root, "GateLevel", 0.0f, 120.0f, 2);
  Text(root, "DefenseCitizenCount", 0.0f, 60.0f, 2);
  LabelRow(root, "GateCitizenCount", -200.0f, -20.0f);
  LabelRow(root, "GateGold", -200.0f, -80.0f);
  LabelRow(root, "GateRoomCount", -200.0f, -140.0f);
  // SearchBtn and AttackBtn stand side by side at x -165 and 165. OpenPvPTargetPanel repeats
  // AttackBtn's position in its own code and moves it to x 0 when SearchBtn is hidden, so change
  // both places together.
  GameObject& search = ButtonAt(root, "SearchBtn", kLobby, "lobby_btn_green", -165.0f, -269.0f, 300.0f, 100.0f, 3,
                                Call(control, &C::SearchingPvP));
  Text(search, "Gold", 0.0f, -25.0f, 4);
  ButtonAt(root, "AttackBtn", kLobby, "lobby_btn_red", 165.0f, -269.0f, 300.0f, 100.0f, 3,
           Call(control, &C::PvPTargetAttack));
  Text(root, "Label_Desc", 0.0f, -400.0f, 2);
  ButtonAt(root, "CloseBtn", kLobby, "lobby_btn_close", 440.0f, 680.0f, 80.0f, 80.0f, 3,
           Call(control, &C::ClosePvPTargetPanel));
}

void BuildResultPanel(GameObject& uiRoot, PvPRaidControl& control) {
  using C = PvPRaidControl;
  GameObject& root = PanelRoot(uiRoot, "PvPResultPanel");
  control.m_pPvPResultPanel = &root;
  Text(root, "Title", 0.0f, 620.0f, 2);
  Text(root, "Body", 0.0f, 500.0f, 2);
  Text(root, "Body2", 0.0f, 440.0f, 2);
  GameObject& scroll = Node(root, "Scroll View", 0.0f, 300.0f);
  Node(scroll, "Table").AddComponent<engine::ui::Table>();
  // The two buttons differ: OkBtn goes back to the player's own shelter, while CloseBtn only hides
  // the panel and leaves the view as it is.
  ButtonAt(root, "OkBtn", kLobby, "lobby_btn_green", 0.0f, -600.0f, 300.0f, 100.0f, 3, Call(control, &C::OkPvPResultBtn));
  ButtonAt(root, "CloseBtn", kLobby, "lobby_btn_close", 440.0f, 680.0f, 80.0f, 80.0f, 3,
           Call(control, &C::ClosePvPResultPanel));
}

void BuildRewardPanel(GameObject& uiRoot, PvPRaidControl& control) {
  using C = PvPRaidControl;
  GameObject& root = PanelRoot(uiRoot, "PvPRewardPanel");
  control.m_pPvPRewardPanel = &root;
  Text(root, "Rank", -200.0f, 400.0f, 2);
  Text(root, "BattlePoint", 200.0f, 400.0f, 2);
  Node(root, "RewardGrid", 0.0f, 100.0f)
      .AddComponent<engine::ui::Grid>(engine::ui::Grid::Arrangement::Horizontal, 200.0f, 100.0f);
  // Shares its place with RewardGrid and is shown instead of rewards when the rank belongs to no
  // tier.
  Hidden(Text(root, "RewardEmpty", 0.0f, 100.0f, 2).GetGameObject());
  // This panel has no close button, so the player leaves it through PvPRewardOkBtn, which decides
  // what opens next.
  ButtonAt(root, "OkBtn", kLobby, "lobby_btn_green", 0.0f, -500.0f, 300.0f, 100.0f, 3, Call(control, &C::PvPRewardOkBtn));
}

}  // namespace

PvPRaidControl& BuildPvPRaidControl(GameObject& holder, GameObject& uiRoot, LobbyScene_Controller& lobby) {
  PvPRaidControl& control = holder.AddComponent<PvPRaidControl>();
  // Must come before the builders, since BuildMainPanel reads the lobby pointer from the control.
  control.m_pLobbyScene = &lobby;
  BuildMainPanel(uiRoot, control);
  BuildTargetPanel(uiRoot, control);
  BuildResultPanel(uiRoot, control);
  BuildRewardPanel(uiRoot, control);
  GameObject& info = Hidden(Node(uiRoot, "PvPInfo", 0.0f, 850.0f));
  Text(info, "AttackerName", -250.0f, 0.0f, 5);
  Text(info, "DefenderName", 250.0f, 0.0f, 5);
  control.m_pPvPInfo = &info;
  // The banner hangs under the lobby's basic panel. Without that panel m_pBattleResult stays null,
  // and PvPBattleEndComplete then skips the drawing but still starts the banner's timer.
  if (lobby.m_pBasicPanel != nullptr) {
    GameObject& banner =
        Hidden(Picture(*lobby.m_pBasicPanel, "BattleResult", kLobby, "lobby_pvp_result_win", 0.0f, 200.0f, 700.0f,
                       300.0f, 30)
                   .GetGameObject());
    // These three children show the change in battle points. They are drawn at 31, one above the
    // banner's 30, and are shown only when the result carries such a change.
    Text(banner, "Label", -100.0f, -100.0f, 31);
    Picture(banner, "Sprite", kLobby, "lobby_pvp_arrorw_up", 0.0f, -100.0f, 60.0f, 60.0f, 31);
    Text(banner, "BattlePoint", 100.0f, -100.0f, 31);
    control.m_pBattleResult = &banner;
  }
  return control;
}
