#include "lobby/LobbyPanel.h"

#include "engine/core/GameObject.h"
#include "lobby/LobbyHooks.h"
#include "lobby/LobbyScene_Controller.h"

LobbyPanel::~LobbyPanel() = default;

void LobbyPanel::OpenPanel(const LobbyPanelArgs& args) {
  m_kArgs = args;
  GetGameObject().SetActive(true);
}

void LobbyPanel::ClosePanel() {
  const bool wasShown = GetGameObject().IsActiveSelf();
  GetGameObject().SetActive(false);
  LobbyScene_Controller* lobby = Lobby();
  if (lobby != nullptr && lobby->m_pBlackBG != nullptr) {
    lobby->m_pBlackBG->SetActive(false);
  }
  // A panel closed by its own button (not through the router) says so in the trace too.
  if (wasShown && lobby != nullptr && !lobby->IsRouterClosing()) {
    LobbyHooks::Get().Trace("panel-close " + GetGameObject().GetName());
  }
}

bool LobbyPanel::IsShown() const { return GetGameObject().IsActiveSelf(); }

LobbyScene_Controller* LobbyPanel::Lobby() { return LobbyScene_Controller::Find(); }
