// The panel calls of the lobby's replies, pointed at the panel classes that are built (the
// others stay unset, so the replies skip those steps).

#include <algorithm>
#include <vector>

#include "game/LobbySceneBuilder.h"
#include "lobby/LobbyHooks.h"
#include "lobby/LobbyScene_Controller.h"
#include "engine/ui/ReuseGrid.h"
#include "panels/citizens/LobbyScene_AutoExploreInfoPanel.h"
#include "panels/citizens/LobbyScene_BanishPointPanel.h"
#include "panels/citizens/LobbyScene_CitizenInfoPanel.h"
#include "panels/citizens/LobbyScene_CitizenListContent.h"
#include "panels/citizens/LobbyScene_CitizenListPanel.h"
#include "panels/economy/LobbyScene_BoxRewardInfoPanel.h"
#include "panels/missions/LobbyScene_MissionPanel.h"

namespace {

/// The panel class `T` on the lobby's panel `member`, or null.
template <class T>
T* LobbyPanelOf(engine::GameObject* LobbyScene_Controller::*member) {
  // Finds the controller at call time and keeps no pointer between calls, so a rebuilt lobby is
  // picked up. The member pointer lets one function serve all panel fields; a null at any stage,
  // or a panel without class T, ends in null.
  LobbyScene_Controller* lobby = LobbyScene_Controller::Find();
  if (lobby == nullptr || lobby->*member == nullptr) return nullptr;
  return (lobby->*member)->GetComponent<T>();
}

LobbyScene_CitizenInfoPanel* CitizenInfo() {
  return LobbyPanelOf<LobbyScene_CitizenInfoPanel>(&LobbyScene_Controller::m_pCitizenInfoPanel);
}

/// The first row of the citizen list shown for citizen `srl` draws itself again.
void RefreshCitizenListRow(int srl) {
  // Only rows the grid currently shows are searched. A citizen scrolled out of view has no row to
  // redraw, and the function then ends without effect.
  auto* list = LobbyPanelOf<LobbyScene_CitizenListPanel>(&LobbyScene_Controller::m_pCitizenListPanel);
  if (list == nullptr || list->m_pReuseGrid == nullptr) return;
  for (const auto& [index, row] : list->m_pReuseGrid->GetVisibleRows()) {
    (void)index;
    auto* cell = row->GetComponent<LobbyScene_CitizenListContent>();
    if (cell == nullptr || !cell->GetCharacterOwn() || cell->GetCharacterOwn()->m_iId != srl) continue;
    // Feeds the row its own cell data again, which redraws it in place without rebuilding the grid
    // or moving the scroll.
    cell->UpdateData(cell->GetCellData());
    return;
  }
}

/// The rows of these citizens leave the citizen list's grid and its shown list; the other
/// rows keep their order.
void RemoveCitizenListRows(const std::vector<int>& srls) {
  // Takes the citizens out of two places, the panel's own list and the grid's data, so that the
  // two keep showing the same set.
  LobbyScene_Controller* lobby = LobbyScene_Controller::Find();
  auto* list = lobby != nullptr && lobby->m_pCitizenListPanel != nullptr
                   ? lobby->m_pCitizenListPanel->GetComponent<LobbyScene_CitizenListPanel>()
                   : nullptr;
  if (list == nullptr) return;
  // Null entries are never counted as removed, so they stay in the list.
  const auto isRemoved = [&](const CharacterManager::CharacterOwnPtr& c) {
    return c && std::find(srls.begin(), srls.end(), c->m_iId) != srls.end();
  };
  // Done before the grid is tested, so the panel's list is right even when it has no grid yet.
  std::erase_if(list->m_lTempCitizenList, isRemoved);
  if (list->m_pReuseGrid == nullptr) return;
  // Matches are collected first and removed afterwards, since RemoveItem changes the data the loop
  // above would still be walking. The shared pointers also keep each item alive while it is passed
  // by reference.
  std::vector<std::shared_ptr<engine::ui::ReuseCellData>> gone;
  for (const auto& data : list->m_pReuseGrid->GetDataList()) {
    // Data of another cell type gives null here and is left in the grid.
    auto cell = std::dynamic_pointer_cast<LobbyScene_CitizenListContent::CitizenListItemCellData>(data);
    if (cell && isRemoved(cell->m_pCharacterOwn)) gone.push_back(data);
  }
  for (const auto& data : gone) list->m_pReuseGrid->RemoveItem(*data);
}

LobbyScene_AutoExploreInfoPanel* AutoExploreInfo() {
  LobbyScene_Controller* lobby = LobbyScene_Controller::Find();
  if (lobby == nullptr || lobby->m_pAutoExplorePanel == nullptr) return nullptr;
  return lobby->m_pAutoExplorePanel->GetComponent<LobbyScene_AutoExploreInfoPanel>();
}

}  // namespace

// Fills the shared LobbyHooks object with functions that look up their panel when they run.
// Nothing of the scene is captured, so the hooks can be installed before the lobby exists and
// outlast it; without the panel they do nothing.
void InstallLobbyReplyHooks() {
  LobbyHooks& hooks = LobbyHooks::Get();
  hooks.onlyCloseCitizenInfo = [] {
    if (LobbyScene_CitizenInfoPanel* panel = CitizenInfo()) panel->OnlyClosePanel();
  };
  hooks.removeCitizenListRows = RemoveCitizenListRows;
  // Releases the panel's update lock before refreshing the state, whereas unlockAutoExploreInfo
  // below releases the lock and leaves the display as it is.
  hooks.refreshAutoExploreInfo = [] {
    if (LobbyScene_AutoExploreInfoPanel* panel = AutoExploreInfo()) {
      panel->SetSecondUpdateLock(false);
      panel->CharacterStateUpdate();
    }
  };
  hooks.unlockAutoExploreInfo = [] {
    if (LobbyScene_AutoExploreInfoPanel* panel = AutoExploreInfo()) panel->SetSecondUpdateLock(false);
  };
  hooks.onlyCloseBanishPoint = [] {
    LobbyScene_Controller* lobby = LobbyScene_Controller::Find();
    auto* panel = lobby != nullptr && lobby->m_pBanishPointPanel != nullptr
                      ? lobby->m_pBanishPointPanel->GetComponent<LobbyScene_BanishPointPanel>()
                      : nullptr;
    if (panel != nullptr) panel->OnlyClosePanel();
  };
  hooks.updateLevelUpInfoCount = [](bool isResult) {
    if (LobbyScene_CitizenInfoPanel* panel = CitizenInfo()) panel->UpdateLevelUpInfoCount(isResult);
  };
  hooks.closeChangeName = [] {
    if (LobbyScene_CitizenInfoPanel* panel = CitizenInfo()) panel->CloseChangeName();
  };
  hooks.refreshCitizenListRow = RefreshCitizenListRow;
  // A box reward panel that is missing, or built as a plain named panel, is passed over without an
  // error.
  hooks.closeOnlyBoxRewardInfo = [] {
    if (auto* panel = LobbyPanelOf<LobbyScene_BoxRewardInfoPanel>(&LobbyScene_Controller::m_pBoxRewardInfoPanel)) {
      panel->CloseOnlyPanel();
    }
  };
  InstallMutantReplyHooks();
  InstallEconomyReplyHooks();
  // Returns true only when it has written the position. On false the caller's vector is untouched,
  // so it must bring its own fallback.
  hooks.missionRewardPosition = [](int missionId, engine::Vector3& position) {
    LobbyScene_Controller* lobby = LobbyScene_Controller::Find();
    auto* panel = lobby != nullptr && lobby->m_pMissionPanel != nullptr
                      ? lobby->m_pMissionPanel->GetComponent<LobbyScene_MissionPanel>()
                      : nullptr;
    LobbyScene_MissionContent* row = panel != nullptr ? panel->FindRow(missionId) : nullptr;
    engine::GameObject* reward = row != nullptr ? row->GetGameObject().FindChild("Reward") : nullptr;
    // A null reward covers the missing lobby, panel and row as well, so row is safe to use after
    // the first test. A reward in a hidden row is refused, as its place is not on screen.
    if (reward == nullptr || !row->GetGameObject().IsActiveInHierarchy()) return false;
    position = reward->GetTransform().GetPosition();
    return true;
  };
}
