// The panel calls of the lobby's replies, pointed at the panel classes that are built (the
// others stay unset, so the replies skip those steps).

#include "game/LobbySceneBuilder.h"
#include "lobby/LobbyHooks.h"
#include "lobby/LobbyScene_Controller.h"
#include "panels/citizens/LobbyScene_CitizenInfoPanel.h"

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
}
