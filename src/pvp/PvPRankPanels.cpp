// The ranking list panel: its drawing, its filter rows and its layout. See PvPRankPanels.h.
//
// Layout "TotalRankPanel": BackGround, NowFilterType, RankTypeLabel, FilterTypeBtn,
//   FilterTypeListPanel (BattlePoint: a filter row with Label), "Scroll View/Grid" of rows
//   "Row<index>" (Sprite, Rank, Name, Value), MyRankInfo (Rank, Name, Value), CloseBtn.

#include "pvp/PvPRankPanels.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Widget.h"
#include "frame/LanguageManager.h"
#include "frame/PanelUi.h"
#include "lobby/LobbyScene_Controller.h"
#include "lobby/LobbyScene_WebRequest.h"
#include "net/PlayerManager.h"
#include "panels/PanelLayouts.h"
#include "pvp/PvPRewardRows.h"

using namespace panellayout;

namespace {

std::string LangText(std::string_view key) { return LanguageManager::GetInst().GetText(key); }

// The row picture is 80 high, which leaves a gap of 10 between neighbouring rows.
constexpr float kRowHeight = 90.0f;

// The template is a function-local static, built on the first call, so the pointer the panel keeps
// to it stays valid after the builder returns. OpenPanel finds the children by these names.
const engine::Prefab& RankRowTemplate() {
  static const engine::Prefab kTemplate("RankInfoContent", [](GameObject& row) {
    Picture(row, "Sprite", kLobby, "lobby_2_rankinfo_bg_1", 0.0f, 0.0f, 800.0f, 80.0f, 1);
    Text(row, "Rank", -330.0f, 0.0f, 2);
    Text(row, "Name", 0.0f, 0.0f, 2);
    Text(row, "Value", 300.0f, 0.0f, 2);
  });
  return kTemplate;
}

}  // namespace

// --- the panel ------------------------------------------------------------------------------------

void LobbyScene_TotalRankPanel::OpenPanel(const LobbyPanelArgs& args) {
  // The base class opens the panel first; the overload below then fills it and can also be called
  // alone for a redraw.
  LobbyPanel::OpenPanel(args);
  OpenPanel(args.type);
}

void LobbyScene_TotalRankPanel::OpenPanel(int type) {
  GameObject& root = GetGameObject();
  // Only the two captions depend on the type; the rows below come from the same profile list
  // whatever the type is.
  if (type == static_cast<int>(LobbyScene_TotalRankTypeContent::Type::BattlePoint)) {
    panelui::SetText(root, "NowFilterType", LangText("TOP_PVP_BATTLE_POINT"));
    panelui::SetText(root, "RankTypeLabel", LangText("PVP_BATTLE_POINT"));
  }
  // Each redraw closes the filter list, so it does not stay open over the new rows after a choice.
  panelui::SetShown(root, "FilterTypeListPanel", false);
  if (m_pTopRankGrid == nullptr || m_pRankInfoContent == nullptr) return;
  // The old rows go first; otherwise a second redraw would add another Row0, Row1 and so on beside
  // them.
  panelui::ClearChildren(*m_pTopRankGrid);
  const PlayerManager& player = PlayerManager::GetInst();
  // Starts anew on each redraw, so ranks 1 to 6 get gold, silver, bronze, then plain backs 1, 2,
  // 1.
  bool isSecondBack = false;
  for (std::size_t i = 0; i < player.m_lTopRankList.size(); ++i) {
    const PlayerManager::TopRankData& entry = player.m_lTopRankList[i];
    GameObject& row = m_pRankInfoContent->Instantiate(m_pTopRankGrid);
    // The name carries the place in the list from 0, not the rank, so it stays unique even when
    // two entries share a rank.
    row.SetName("Row" + std::to_string(i));
    panelui::SetText(row, "Rank", std::to_string(entry.m_iRank));
    panelui::SetText(row, "Name", entry.m_strName);
    panelui::SetText(row, "Value", std::to_string(entry.m_iValue));
    panelui::SetSprite(row, "Sprite", pvprewards::RankBack(entry.m_iRank, isSecondBack));
  }
  // Laid out once, after the last row has been added.
  if (auto* layout = m_pTopRankGrid->GetComponent<engine::ui::Grid>()) layout->Reposition();
  // The player may have no entry in the ranking; the row then keeps its present texts.
  if (const auto& mine = player.m_pMyTopRankData) {
    panelui::SetText(root, "MyRankInfo/Rank", std::to_string(mine->m_iRank));
    panelui::SetText(root, "MyRankInfo/Name", mine->m_strName);
    panelui::SetText(root, "MyRankInfo/Value", std::to_string(mine->m_iValue));
  }
}

void LobbyScene_TotalRankPanel::SelectRankTypeBtn() {
  GameObject& root = GetGameObject();
  // The new state is the opposite of what the list itself reports, so no separate flag can get out
  // of step with it.
  panelui::SetShown(root, "FilterTypeListPanel", !panelui::IsShownSelf(root, "FilterTypeListPanel"));
}

// Draws nothing itself. The type goes out as its integer value, 1 for BattlePoint, the same number
// OpenPanel compares with. Without a lobby controller or its request component the click does
// nothing.
void LobbyScene_TotalRankTypeContent::OnClick() {
  LobbyScene_Controller* lobby = LobbyScene_Controller::Find();
  if (lobby != nullptr && lobby->m_pLobbyWebRequest != nullptr) {
    lobby->m_pLobbyWebRequest->GetTotalRank(static_cast<int>(m_eTotalRankType), true);
  }
}

// --- the layout -----------------------------------------------------------------------------------

void BuildTotalRankPanel(GameObject& root) {
  using P = LobbyScene_TotalRankPanel;
  // Opened from the raid panel, it lies over it.
  root.AddComponent<engine::ui::Panel>().SetDepth(kPanelDepth + 20);
  auto& panel = root.AddComponent<P>();
  Picture(root, "BackGround", kLobby, "lobby_popup_bg_1", 0.0f, 0.0f, 1000.0f, 1500.0f, 0);
  Text(root, "RankTypeLabel", 250.0f, 620.0f, 2);
  ButtonAt(root, "FilterTypeBtn", kLobby, "lobby_btn_sort", -250.0f, 620.0f, 360.0f, 80.0f, 3,
           Call(panel, &P::SelectRankTypeBtn));
  // Sits at the same place as the sort button, one depth higher, so the current filter name reads
  // as the button's caption.
  Text(root, "NowFilterType", -250.0f, 620.0f, 4);
  GameObject& filters = Node(root, "FilterTypeListPanel", -250.0f, 520.0f);
  // The filter list lies over the rows.
  filters.AddComponent<engine::ui::Panel>().SetDepth(kPanelDepth + 30);
  // Made without a callback because its target is a component on this same button object, which
  // has to exist first; the click is connected two steps below.
  GameObject& battlePoint =
      ButtonAt(filters, "BattlePoint", kLobby, "lobby_btn_sortlist", 0.0f, 0.0f, 360.0f, 70.0f, 1, nullptr);
  // Keeps the default type BattlePoint; a row for another type would have to set m_eTotalRankType.
  auto& type = battlePoint.AddComponent<LobbyScene_TotalRankTypeContent>();
  battlePoint.GetComponent<engine::ui::Button>()->AddOnClick(Call(type, &LobbyScene_TotalRankTypeContent::OnClick));
  Text(battlePoint, "Label", 0.0f, 0.0f, 2, LangText("TOP_PVP_BATTLE_POINT"));
  filters.SetActive(false);
  GameObject& scroll = Node(root, "Scroll View", 0.0f, 500.0f);
  GameObject& grid = Node(scroll, "Grid");
  grid.AddComponent<engine::ui::Grid>(engine::ui::Grid::Arrangement::Vertical, 800.0f, kRowHeight);
  // OpenPanel draws no rows unless both this grid and the row template are set.
  panel.m_pTopRankGrid = &grid;
  panel.m_pRankInfoContent = &RankRowTemplate();
  // Uses the child names and column positions of the row template, so the player's own row lines
  // up with the list.
  GameObject& mine = Node(root, "MyRankInfo", 0.0f, -620.0f);
  Picture(mine, "Sprite", kLobby, "lobby_2_rankinfo_bg_my", 0.0f, 0.0f, 800.0f, 80.0f, 1);
  Text(mine, "Rank", -330.0f, 0.0f, 2);
  Text(mine, "Name", 0.0f, 0.0f, 2);
  Text(mine, "Value", 300.0f, 0.0f, 2);
  // The cast makes the object and the member pointer name the same class, since ClosePanel is
  // taken from LobbyPanel.
  ButtonAt(root, "CloseBtn", kLobby, "lobby_btn_close", 440.0f, 700.0f, 80.0f, 80.0f, 3,
           Call(static_cast<LobbyPanel&>(panel), &LobbyPanel::ClosePanel));
}
