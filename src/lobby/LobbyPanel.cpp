#include "lobby/LobbyPanel.h"

#include "engine/core/GameObject.h"
#include "lobby/LobbyScene_Controller.h"

LobbyPanel::~LobbyPanel() = default;

void LobbyPanel::OpenPanel(const LobbyPanelArgs& args) {
  m_kArgs = args;
  GetGameObject().SetActive(true);
}

void LobbyPanel::ClosePanel() {
  GetGameObject().SetActive(false);
  if (LobbyScene_Controller* lobby = Lobby(); lobby != nullptr && lobby->m_pBlackBG != nullptr) {
    lobby->m_pBlackBG->SetActive(false);
  }
}

bool LobbyPanel::IsShown() const { return GetGameObject().IsActiveSelf(); }

LobbyScene_Controller* LobbyPanel::Lobby() { return LobbyScene_Controller::Find(); }
