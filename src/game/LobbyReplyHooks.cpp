// The panel calls of the lobby's replies, pointed at the panel classes that are built (the
// others stay unset, so the replies skip those steps).

#include "game/LobbySceneBuilder.h"
#include "lobby/LobbyHooks.h"
#include "lobby/LobbyScene_Controller.h"
#include "panels/citizens/LobbyScene_CitizenInfoPanel.h"
#include "panels/missions/LobbyScene_MissionPanel.h"

namespace {

LobbyScene_CitizenInfoPanel* CitizenInfo() {
  LobbyScene_Controller* lobby = LobbyScene_Controller::Find();
  if (lobby == nullptr || lobby->m_pCitizenInfoPanel == nullptr) return nullptr;
  return lobby->m_pCitizenInfoPanel->GetComponent<LobbyScene_CitizenInfoPanel>();
}

}  // namespace

void InstallLobbyReplyHooks() {
  LobbyHooks& hooks = LobbyHooks::Get();
  hooks.onlyCloseCitizenInfo = [] {
    if (LobbyScene_CitizenInfoPanel* panel = CitizenInfo()) panel->OnlyClosePanel();
  };
  hooks.closeChangeName = [] {
    if (LobbyScene_CitizenInfoPanel* panel = CitizenInfo()) panel->CloseChangeName();
  };
  InstallMutantReplyHooks();
  hooks.missionRewardPosition = [](int missionId, engine::Vector3& position) {
    LobbyScene_Controller* lobby = LobbyScene_Controller::Find();
    auto* panel = lobby != nullptr && lobby->m_pMissionPanel != nullptr
                      ? lobby->m_pMissionPanel->GetComponent<LobbyScene_MissionPanel>()
                      : nullptr;
    LobbyScene_MissionContent* row = panel != nullptr ? panel->FindRow(missionId) : nullptr;
    engine::GameObject* reward = row != nullptr ? row->GetGameObject().FindChild("Reward") : nullptr;
    if (reward == nullptr || !row->GetGameObject().IsActiveInHierarchy()) return false;
    position = reward->GetTransform().GetPosition();
    return true;
  };
}
