/*
 * Shows the entries of InventoryManager's m_lDecomposeItemList as a scrolling list of item rows.
 * BuildDecomposeItemListPanel creates the nodes, hands the list and the row prefab to the panel
 * and leaves the root hidden. OpenPanel clears the list and builds its rows anew each time, so the
 * inventory's result has to be in place before it is called.
 */
#include "panels/economy/LobbyScene_DecomposeItemListPanel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "frame/LanguageManager.h"
#include "frame/PanelUi.h"
#include "lobby/LobbyScene_Controller.h"
#include "model/InventoryManager.h"
#include "panels/PanelLayouts.h"
#include "panels/economy/EconomyPanelBuilders.h"
#include "panels/economy/ItemListControls.h"
#include "panels/economy/LobbyScene_ItemListContent.h"

namespace {

constexpr float kFirstRowY = 330.0f;
constexpr float kRowStep = 185.0f;

}  // namespace

void LobbyScene_DecomposeItemListPanel::OpenPanel(const LobbyPanelArgs& args) {
  LobbyPanel::OpenPanel(args);
  if (m_pDecomposeItemListTable == nullptr || !m_pItemListContent) return;
  const auto& result = InventoryManager::GetInst().m_lDecomposeItemList;
  panelui::ClearChildren(*m_pDecomposeItemListTable);
  // Without the flag, "Empty" keeps the state it had from the opening before.
  if (args.flag) {
    panelui::SetShown(GetGameObject(), "Empty", result.empty());
    if (result.empty()) panelui::SetText(GetGameObject(), "Empty", LanguageManager::GetInst().GetText("DECOMPOSE_ITEM_EMPTY"));
  }
  int n = 0;
  for (const ItemManager::Item& entry : result) {
    engine::GameObject& row = m_pItemListContent->Instantiate(m_pDecomposeItemListTable);
    row.SetName("Item" + std::to_string(n));
    // The list has no grid, so each row is placed by its index: row 2 sits at 330 - 2 * 185 = -40.
    row.GetTransform().SetLocalPosition({0.0f, kFirstRowY - kRowStep * static_cast<float>(n), 0.0f});
    ++n;
    if (auto* content = row.GetComponent<LobbyScene_ItemListContent>()) {
      content->Init(entry, LobbyScene_ItemListContent::State::Decompose, 0);
    }
  }
  // Any other type skips the reset, so this code does not move the scroll position.
  if (args.type == 1) {
    if (auto* view = m_pDecomposeItemListTable->GetComponent<engine::ui::ScrollView>()) view->ResetPosition();
  }
}

void LobbyScene_DecomposeItemListPanel::ClosePanel() {
  // The lobby controller does the closing when there is one; the base class closes the panel only
  // without it.
  if (LobbyScene_Controller* lobby = Lobby()) {
    lobby->CloseDecomposeItemListPanel();
  } else {
    LobbyPanel::ClosePanel();
  }
}

using namespace panellayout;

LobbyScene_DecomposeItemListPanel& BuildDecomposeItemListPanel(GameObject& root) {
  using P = LobbyScene_DecomposeItemListPanel;
  root.AddComponent<engine::ui::Panel>().SetDepth(kPanelDepth);
  auto& panel = root.AddComponent<P>();
  Picture(root, "BackGround", kLobby, "lobby_popup_bg_1", 0.0f, 0.0f, 1000.0f, 1400.0f, 0);
  Text(root, "Title", 0.0f, 630.0f, 2, LanguageManager::GetInst().GetText("DECOMPOSE_ITEM_RESULT"));
  ButtonAt(root, "CloseBtn", kLobby, "lobby_btn_close", 440.0f, 630.0f, 80.0f, 80.0f, 3,
           Call(panel, static_cast<void (P::*)()>(&P::ClosePanel)));
  Hidden(Text(root, "Empty", 0.0f, 0.0f, 2).GetGameObject());
  GameObject& list = Node(root, "List", 0.0f, -20.0f);
  ScrollList(list, 900.0f, 1100.0f);
  panel.m_pDecomposeItemListTable = &list;
  panel.m_pItemListContent = std::make_shared<const engine::Prefab>(
      "ItemListContent", [](GameObject& row) { BuildItemListContent(row, 3); });
  root.SetActive(false);
  return panel;
}
