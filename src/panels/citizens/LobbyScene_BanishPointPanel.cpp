// The banish point panel: the gauge, the explanation and the exchange.

#include "panels/citizens/LobbyScene_BanishPointPanel.h"

#include <algorithm>
#include <string>

#include "data/GlobalManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "frame/LanguageManager.h"
#include "frame/PanelUi.h"
#include "lobby/LobbyScene_Controller.h"
#include "lobby/LobbyScene_WebRequest.h"
#include "net/PlayerManager.h"
#include "panels/citizens/CitizenPortrait.h"

namespace {

// Counts a gauge towards the player's current points and sends the exchange request when they
// cover the price. Opening stores the state and runs SetBanishPointUI, whose tween moves
// m_iBanishPoint and passes each value to SetGauge, which writes slider and label together.
// Closing leaves m_iBanishPoint alone, so the next opening counts on from the value last shown.
// The state has no effect on the drawing; ClosePanel uses it to decide whether the citizen list
// returns.
const GlobalManager& Globals() { return GlobalManager::GetInst(); }

// A waiting citizen counts only with m_iGrade 2, so a waiting list made up of other grades answers
// false and ClosePanel does not reopen the list for it.
bool AnyCitizenWaiting() {
  const auto& list = *PlayerManager::GetInst().m_lWaitCharacterList;
  return std::any_of(list.begin(), list.end(), [](const auto& c) { return c && c->m_pData->m_iGrade == 2; });
}

}  // namespace

void LobbyScene_BanishPointPanel::OpenPanel(const LobbyPanelArgs& args) { OpenPanel(static_cast<PanelState>(args.state)); }

void LobbyScene_BanishPointPanel::OpenPanel(PanelState state) {
  m_kArgs.state = static_cast<int>(state);
  GetGameObject().SetActive(true);
  m_ePanelState = state;
  SetBanishPointUI();
}

void LobbyScene_BanishPointPanel::SetBanishPointUI() {
  const LanguageManager& lang = LanguageManager::GetInst();
  engine::GameObject& root = GetGameObject();
  panelui::SetText(root, "Label (1)", lang.GetText("BANISH_POINT_EXPLAIN1", Globals().GetConstValue("GACHA_BANISH_POINT")));
  panelui::SetText(root, "Label (2)", lang.GetText("BANISH_POINT_EXPLAIN2", Globals().GetConstValue("MAX_BANISH_POINT")));
  const int points = PlayerManager::GetInst().GetBanishPoint();
  const int price = Globals().GetConstValue_Int("GACHA_BANISH_POINT");
  // Integer division gives the number of whole exchanges: 250 points at a price of 100 show 2. A
  // price of 0 or less shows 0 instead of dividing.
  if (m_pRemainCount != nullptr) m_pRemainCount->SetText(std::to_string(price > 0 ? points / price : 0));
  // An earlier count has to stop before the comparison, or it would go on writing the gauge beside
  // the new one.
  m_kGaugeTween.Kill();
  if (points == m_iBanishPoint) {
    SetGauge(points);
    return;
  }
  // The gauge counts from what it showed to the player's points, up after a banishment and
  // down after an exchange.
  m_kGaugeTween = engine::tween::Int(m_iBanishPoint, points, 1.0f, [this](int value) {
                    // The value is stored at every step, so a count that is cut short leaves the
                    // number on display as the next starting point.
                    m_iBanishPoint = value;
                    SetGauge(value);
                  })
                      .SetEase(engine::tween::Ease::OutQuad)
                      .SetTarget(GetGameObject());
}

void LobbyScene_BanishPointPanel::SetGauge(int points) {
  const float scale = citizenportrait::ConstFloat("MAX_BANISH_POINT");
  if (m_pBanishPointSlider != nullptr) {
    // At a maximum of 300, 150 points fill half the slider. A maximum of 0 or less shows it full
    // and avoids the division.
    m_pBanishPointSlider->SetValue(scale > 0.0f ? static_cast<float>(points) / scale : 1.0f);
  }
  if (m_pBanishPointLabel != nullptr) {
    m_pBanishPointLabel->SetText(std::to_string(points) + " / " + Globals().GetConstValue("MAX_BANISH_POINT"));
  }
}

void LobbyScene_BanishPointPanel::OnlyClosePanel() {
  m_kGaugeTween.Kill();
  LobbyPanel::ClosePanel();
}

void LobbyScene_BanishPointPanel::ClosePanel() {
  OnlyClosePanel();
  LobbyScene_Controller* lobby = Lobby();
  if (lobby == nullptr) return;
  const bool toList = m_ePanelState == PanelState::InsideCitizenList ||
                      (m_ePanelState == PanelState::waitCitizenList && AnyCitizenWaiting());
  if (!toList) return;
  // The list is reopened in the state it holds itself, not in one derived from this panel's state.
  if (LobbyPanel* list = LobbyScene_Controller::PanelOf(lobby->m_pCitizenListPanel)) {
    lobby->OpenCitizenListPanel(list->GetPanelState(), false);
  }
}

void LobbyScene_BanishPointPanel::RewardBtn() {
  LobbyScene_Controller* lobby = Lobby();
  if (lobby == nullptr) return;
  // Exactly the price is enough. The points are not reduced here, so the gauge moves only when a
  // later opening reads a new total.
  if (PlayerManager::GetInst().GetBanishPoint() < Globals().GetConstValue_Int("GACHA_BANISH_POINT")) {
    lobby->OpenOkPanel(LanguageManager::GetInst().GetText("BANISH_POINT_LACK"), UI_Ok::State::Normal);
    return;
  }
  if (lobby->m_pLobbyWebRequest != nullptr) lobby->m_pLobbyWebRequest->BanishPointGacha();
}
