// The layouts of the occupation campaign's panels, built in code.
//
// Campaign map "OccupationSelectPanel": BackGround, MyGroupName, Ap, Dp, Fuel,
//   ProgressRate/Progress (Slider, Label), FuelBtn, RpCureBtn, CitizenListBtn, GuideBtn,
//   CloseBtn, the cells "Scroll View/Cell<id>" (each with Label), and the reward preview
//   InvasionRewardBack (Name, Rewards/Reward0..3 with Sprite and Name, CloseBtn).
// Target sheet "OccupationInfoPanel": MyGroupName, MyGroupAp, MyGroupDp, EnemyGroupName,
//   EnemyGroupAp, EnemyGroupDp, Fuel/Label, Gold/Label, Rewards/Reward0..3, StartBtn,
//   CloseBtn.
// Citizen list "OccupationCitizenListPanel": Title, MyGroupAp, MyGroupDp, Fuel, NowSortType,
//   SortTypeBtn, SortTypeList (AP, DP, Level), SortRankBtn (Label), FuelChargeBtn,
//   AllRpCureBtn, GuideBtn, CloseBtn, and the rows "Scroll View/Grid/Row<index>" (Name,
//   Level, Ap, Dp, Auto, Hp/Slider, Rp/Slider, CitizenImg).

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"
#include "lobby/LobbyScene_Controller.h"
#include "panels/PanelLayouts.h"
#include "pvp/OccupationPanels.h"

using namespace panellayout;

namespace {

constexpr const char* kAtlas = "invasion";
/// Just above the common popups' panel (depth 1000), whose black backdrop it shows under it.
constexpr int kRewardPreviewDepth = 1001;

/// Four reward cells under "Rewards" at (x, y), each with "Sprite" and "Name".
void RewardCells(GameObject& parent, float x, float y, int depth) {
  // DrawRewards walks this node's children by index, so the order in which the cells are made is
  // the order of the reward rows, and nothing else may be added under the node.
  GameObject& rewards = Node(parent, "Rewards", x, y);
  for (int i = 0; i < 4; ++i) {
    // The cells lie 180 apart and centred on the node: x = -270, -90, 90 and 270.
    GameObject& cell = Node(rewards, "Reward" + std::to_string(i), -270.0f + 180.0f * static_cast<float>(i), 0.0f);
    Picture(cell, "Sprite", kLobby, "lobby_icon_gold", 0.0f, 20.0f, 100.0f, 100.0f, depth);
    Text(cell, "Name", 0.0f, -60.0f, depth + 1);
  }
}

// The background and close button the three panels share. The panel component must exist before
// this call, because the button is bound to it.
void Frame(GameObject& root, LobbyPanel& panel) {
  Picture(root, "BackGround", kLobby, "lobby_popup_bg_1", 0.0f, 0.0f, 1000.0f, 1500.0f, 0);
  // The cast picks the ClosePanel that takes no parameters, since a click has no arguments to
  // pass.
  ButtonAt(root, "CloseBtn", kLobby, "lobby_btn_close", 440.0f, 680.0f, 80.0f, 80.0f, 3,
           Call(panel, static_cast<void (LobbyPanel::*)()>(&LobbyPanel::ClosePanel)));
}

const engine::Prefab& MapCellTemplate() {
  // The template is static because the panel keeps its address: it must live on after the builder
  // returns. It is made at the first call and shared by later ones.
  static const engine::Prefab kTemplate("OccupationContent", [](GameObject& cell) {
    // The content component comes before the button, whose click is bound to it.
    auto& content = cell.AddComponent<LobbyScene_OccupationContent>();
    engine::ui::Sprite& sprite = cell.AddComponent<engine::ui::Sprite>(kAtlas, "invasion_map_lock");
    sprite.SetSize(104.0f, 92.0f);
    sprite.SetDepth(kPanelDepth + 2);
    cell.AddComponent<engine::ui::Button>().AddOnClick(Call(content, &LobbyScene_OccupationContent::OnClick));
    // The label is kept in the component so that InitContent can write the target's number without
    // searching for it by name.
    content.m_pLabel = &Text(cell, "Label", 0.0f, 0.0f, kPanelDepth + 3).GetGameObject();
  });
  return kTemplate;
}

const engine::Prefab& CitizenRowTemplate() {
  static const engine::Prefab kTemplate("OccuaptionCitizenContent", [](GameObject& row) {
    using C = LobbyScene_OccuaptionCitizenContent;
    auto& content = row.AddComponent<C>();
    engine::ui::Sprite& back = row.AddComponent<engine::ui::Sprite>(kAtlas, "invasion_chabox");
    back.SetSize(kCellWidth, 180.0f);
    // Depths rise from the back plate (+2) over the portrait (+3) to the texts and bars (+10), so
    // the plate covers none of them.
    back.SetDepth(kPanelDepth + 2);
    row.AddComponent<engine::ui::Button>().AddOnClick(Call(content, &C::OnClick));
    Portrait(row, -360.0f, 0.0f, kPanelDepth + 3);
    Text(row, "Name", -150.0f, 50.0f, kPanelDepth + 10);
    Text(row, "Level", -150.0f, 10.0f, kPanelDepth + 10);
    Text(row, "Ap", 60.0f, 50.0f, kPanelDepth + 10);
    Text(row, "Dp", 60.0f, 10.0f, kPanelDepth + 10);
    // Auto stands halfway between Ap (y 50) and Dp (y 10) because it takes their place: the row's
    // Init shows either those two or this one. It is hidden until then.
    Hidden(Text(row, "Auto", 60.0f, 30.0f, kPanelDepth + 10).GetGameObject());
    // Both bars are named "Slider", so each gets a parent node of its own, and the paths Hp/Slider
    // and Rp/Slider tell them apart.
    Bar(Node(row, "Hp", 100.0f, -30.0f), "Slider", 0.0f, 0.0f, 300.0f, kPanelDepth + 10);
    Bar(Node(row, "Rp", 100.0f, -55.0f), "Slider", 0.0f, 0.0f, 300.0f, kPanelDepth + 10);
  });
  return kTemplate;
}

}  // namespace

void BuildOccupationPanel(GameObject& root) {
  using P = LobbyScene_OccupationPanel;
  root.AddComponent<engine::ui::Panel>().SetDepth(kPanelDepth);
  // The component is added before the buttons, which are bound to this object. The names given
  // below are the paths OpenPanel writes to, so a name changed here must be changed there too.
  auto& panel = root.AddComponent<P>();
  Frame(root, panel);
  Text(root, "MyGroupName", 0.0f, 660.0f, 2);
  Text(root, "Ap", -250.0f, 590.0f, 2);
  Text(root, "Dp", 150.0f, 590.0f, 2);
  Picture(root, "FuelIcon", kLobby, "lobby_icon_fuel", -420.0f, 520.0f, 50.0f, 50.0f, 2);
  Text(root, "Fuel", -330.0f, 520.0f, 2);
  // Two nested nodes, because OpenPanel addresses the bar and its label as
  // ProgressRate/Progress/Slider and ProgressRate/Progress/Label.
  GameObject& progress = Node(Node(root, "ProgressRate", 0.0f, 450.0f), "Progress");
  Bar(progress, "Slider", 0.0f, 0.0f, 700.0f, 2);
  Text(progress, "Label", 0.0f, 0.0f, 3);
  ButtonAt(root, "FuelBtn", kLobby, "lobby_btn_green", -330.0f, -640.0f, 200.0f, 90.0f, 3, Call(panel, &P::FuelCharge));
  ButtonAt(root, "RpCureBtn", kLobby, "lobby_btn_green", -110.0f, -640.0f, 200.0f, 90.0f, 3, Call(panel, &P::AllRpCure));
  ButtonAt(root, "CitizenListBtn", kLobby, "lobby_btn_green", 110.0f, -640.0f, 200.0f, 90.0f, 3,
           Call(panel, &P::OpenOccupationCitizenList));
  ButtonAt(root, "GuideBtn", kLobby, "lobby_btn_guide", 330.0f, -640.0f, 200.0f, 90.0f, 3, Call(panel, &P::DirectGuideBtn));

  // OpenPanel puts this node back to the same (0, -210) when it scrolls to the top, so the two
  // positions must be changed together.
  GameObject& view = Node(root, "Scroll View", 0.0f, -210.0f);
  auto& clip = view.AddComponent<engine::ui::Panel>();
  // The clipped list is a panel of its own, one depth above the root panel; the cell template
  // begins one above that, at +2.
  clip.SetDepth(kPanelDepth + 1);
  clip.SetClipping({0.0f, 250.0f}, {900.0f, 1000.0f});
  view.AddComponent<engine::ui::ScrollView>().SetMovement(engine::ui::ScrollView::Movement::Vertical);
  panel.m_pOccupationScrollView = &view;
  // The cells are not made here: OpenPanel clears this view and fills it from the template each
  // time it runs.
  panel.m_pOccupationContent = &MapCellTemplate();

  // The reward preview of a locked target lies over the common popups' black backdrop,
  // which it shows; its close button hides both again.
  GameObject& preview = Node(root, "InvasionRewardBack");
  preview.AddComponent<engine::ui::Panel>().SetDepth(kRewardPreviewDepth);
  Picture(preview, "BackGround", kLobby, "lobby_popup_bg_2", 0.0f, 0.0f, 900.0f, 500.0f, 0);
  Text(preview, "Name", 0.0f, 180.0f, 1);
  RewardCells(preview, 0.0f, 0.0f, 2);
  ButtonAt(preview, "CloseBtn", kLobby, "lobby_btn_close", 400.0f, 200.0f, 80.0f, 80.0f, 3, [] {
    // The lobby is looked up at the click, so the button holds no pointer to it and does nothing
    // when there is none.
    if (LobbyScene_Controller* lobby = LobbyScene_Controller::Find()) lobby->OccupationRewardClose();
  });
  preview.SetActive(false);
  // Kept so that OpenPanel can hide a preview that was left open.
  panel.m_pInvasionRewardBack = &preview;
  // The panel is built hidden; its OpenPanel switches it on.
  root.SetActive(false);
}

void BuildOccupationInfoPanel(GameObject& root) {
  using P = LobbyScene_OccupationInfoPanel;
  root.AddComponent<engine::ui::Panel>().SetDepth(kPanelDepth);
  auto& panel = root.AddComponent<P>();
  Frame(root, panel);
  Text(root, "MyGroupName", -250.0f, 560.0f, 2);
  Text(root, "MyGroupAp", -250.0f, 480.0f, 2);
  Text(root, "MyGroupDp", -250.0f, 420.0f, 2);
  Text(root, "EnemyGroupName", 250.0f, 560.0f, 2);
  Text(root, "EnemyGroupAp", 250.0f, 480.0f, 2);
  Text(root, "EnemyGroupDp", 250.0f, 420.0f, 2);
  // The amounts sit in a child named Label, since the panel writes and colours them by the paths
  // Fuel/Label and Gold/Label.
  Text(Node(root, "Fuel", -200.0f, 250.0f), "Label", 0.0f, 0.0f, 2);
  Text(Node(root, "Gold", -200.0f, 180.0f), "Label", 0.0f, 0.0f, 2);
  // The same cells as in the map's reward preview, so DrawRewards can fill both.
  RewardCells(root, 0.0f, -100.0f, 2);
  GameObject& start = ButtonAt(root, "StartBtn", kLobby, "lobby_btn_green", 0.0f, -560.0f, 360.0f, 110.0f, 3,
                               Call(panel, &P::StartInvasion));
  // The caption is a child of the button and one depth above it, so it moves with the button and
  // is drawn over it.
  Text(start, "Label", 0.0f, 0.0f, 4, "START");
  root.SetActive(false);
}

void BuildOccupationCitizenPanel(GameObject& root) {
  using P = LobbyScene_OccuaptionCitizenPanel;
  root.AddComponent<engine::ui::Panel>().SetDepth(kPanelDepth);
  auto& panel = root.AddComponent<P>();
  Frame(root, panel);
  Text(root, "Title", 0.0f, 680.0f, 2);
  Text(root, "MyGroupAp", -250.0f, 600.0f, 2);
  Text(root, "MyGroupDp", 150.0f, 600.0f, 2);
  Text(root, "Fuel", -330.0f, 530.0f, 2);
  // The name of the current sort lies at the sort button's own position, one depth higher, and
  // serves as its caption.
  Text(root, "NowSortType", 110.0f, 448.0f, 4);
  ButtonAt(root, "SortTypeBtn", kLobby, "lobby_btn_sort", 110.0f, 448.0f, 220.0f, 70.0f, 3, Call(panel, &P::SortTypeBtn));
  // Entries are placed relative to this node: -170 + 280 = 110, the x of the sort button, so the
  // menu opens straight below it.
  GameObject& menu = Node(root, "SortTypeList", -170.0f, 0.0f);
  // A separate, higher panel, so that the open menu covers the citizen rows beneath it.
  menu.AddComponent<engine::ui::Panel>().SetDepth(kPanelDepth + 10);
  float y = 380.0f;
  for (const auto& [name, type] : {std::pair{"AP", P::SortType::AP}, std::pair{"DP", P::SortType::DP},
                                   std::pair{"Level", P::SortType::Level}}) {
    // The button is made without an action because its handler belongs to the entry component,
    // which can only be added once the item exists. The action is attached below.
    GameObject& item = ButtonAt(menu, name, kLobby, "lobby_btn_sortlist", 280.0f, y, 220.0f, 60.0f, 20, nullptr);
    auto& entry = item.AddComponent<LobbyScene_OccupationSortContent>();
    entry.m_eSortType = type;
    // The entry needs the panel to apply its sort; with a null pointer its click does nothing.
    entry.m_pPanel = &panel;
    item.GetComponent<engine::ui::Button>()->AddOnClick(Call(entry, &LobbyScene_OccupationSortContent::OnClick));
    Text(item, "Label", 0.0f, 0.0f, 21, name);
    // The entries stand at y = 380, 318 and 256; at a height of 60 this leaves a gap of 2.
    y -= 62.0f;
  }
  menu.SetActive(false);
  // Kept so that SortTypeBtn can open and close the menu, and OpenPanel can close it.
  panel.m_pSortTypeList = &menu;
  // The picture and the empty label are starting values; UpdateSortRank sets both when the panel
  // opens and at each change of direction.
  GameObject& rank = ButtonAt(root, "SortRankBtn", kAtlas, "invasion_button_up", 400.0f, 448.0f, 160.0f, 70.0f, 3,
                              Call(panel, &P::UpdateSortRankBtn));
  Text(rank, "Label", 0.0f, 0.0f, 4);
  ButtonAt(root, "FuelChargeBtn", kLobby, "lobby_btn_green", -300.0f, -660.0f, 200.0f, 90.0f, 3, Call(panel, &P::FuelChargeBtn));
  ButtonAt(root, "AllRpCureBtn", kLobby, "lobby_btn_green", 0.0f, -660.0f, 200.0f, 90.0f, 3, Call(panel, &P::AllRpCureBtn));
  ButtonAt(root, "GuideBtn", kLobby, "lobby_btn_guide", 300.0f, -660.0f, 200.0f, 90.0f, 3, Call(panel, &P::DirectGuideBtn));

  GameObject& view = Node(root, "Scroll View", 0.0f, -110.0f);
  auto& clip = view.AddComponent<engine::ui::Panel>();
  clip.SetDepth(kPanelDepth + 1);
  clip.SetClipping({0.0f, 0.0f}, {kCellWidth, 1000.0f});
  view.AddComponent<engine::ui::ScrollView>().SetMovement(engine::ui::ScrollView::Movement::Vertical);
  GameObject& grid = Node(view, "Grid", 0.0f, 410.0f);
  // Rows are 180 high in cells of 190, which leaves 10 between them. The grid places the rows when
  // UpdateCitizenList calls Reposition.
  grid.AddComponent<engine::ui::Grid>(engine::ui::Grid::Arrangement::Vertical, kCellWidth, 190.0f);
  panel.m_pCitizenGrid = &grid;
  panel.m_pCitizenContent = &CitizenRowTemplate();
  root.SetActive(false);
}
