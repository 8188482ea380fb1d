// The item panels' part of the lobby's reply hooks, and the OK of the lack-inventory
// popup, which opens the inventory from the panel that found it full.

#include "frame/PopupActions.h"
#include "game/LobbySceneBuilder.h"
#include "lobby/LobbyHooks.h"
#include "lobby/LobbyScene_Controller.h"
#include "panels/economy/LobbyScene_InventoryPanel.h"

namespace {

// Ties the lobby's reply hooks to the inventory panel and leads from a panel that found the
// inventory full to the item list. The lobby is looked up afresh on each call, so nothing here
// holds a pointer across scene changes. Without a lobby the refresh does nothing and the opener
// returns false.
LobbyScene_InventoryPanel* Inventory() {
  LobbyScene_Controller* lobby = LobbyScene_Controller::Find();
  if (lobby == nullptr || lobby->m_pItemListPanel == nullptr) return nullptr;
  return lobby->m_pItemListPanel->GetComponent<LobbyScene_InventoryPanel>();
}

bool IsShown(const engine::GameObject* panel) { return panel != nullptr && panel->IsActiveSelf(); }

}  // namespace

void InstallEconomyReplyHooks() {
  LobbyHooks::Get().updateInventoryPanel = [](bool isReset) {
    if (LobbyScene_InventoryPanel* panel = Inventory()) panel->UpdatePanel(isReset);
  };
}

bool OpenInventoryForLackInventory() {
  using State = LobbyScene_InventoryPanel::PanelState;
  LobbyScene_Controller* lobby = LobbyScene_Controller::Find();
  if (lobby == nullptr) return false;
  State state = State::Normal;
  engine::GameObject* from = nullptr;
  // The first shown panel wins, so the order matters: with the explore return and room panels both
  // active, the state is ExploreRetrun and only the return panel is hidden.
  if (IsShown(lobby->m_pExploreReturnPanel)) {
    state = State::ExploreRetrun;
    from = lobby->m_pExploreReturnPanel;
  } else if (IsShown(lobby->m_pEquipItemListPanel)) {
    state = State::EquipItem;
    from = lobby->m_pEquipItemListPanel;
  } else if (IsShown(lobby->m_pRoomPanel)) {
    state = State::ProductItem;
    from = lobby->m_pRoomPanel;
  } else {
    // No panel has been touched yet, so false means nothing changed.
    return false;
  }
  from->SetActive(false);
  lobby->OpenItemListPanel(true, static_cast<int>(LobbyScene_InventoryPanel::Type::Normal), static_cast<int>(state));
  return true;
}
