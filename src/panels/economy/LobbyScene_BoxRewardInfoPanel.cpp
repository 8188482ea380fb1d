// The box reward notice: opening by state, its OK, closing.

#include "panels/economy/LobbyScene_BoxRewardInfoPanel.h"

#include "data/RewardResultKinds.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Widget.h"
#include "frame/LanguageManager.h"
#include "frame/PanelUi.h"
#include "frame/PanelUi_Bind.h"
#include "lobby/LobbyScene_Controller.h"
#include "services/AdManager.h"

namespace {

constexpr const char* kLobby = "lobby";

std::string Text(std::string_view key) { return LanguageManager::GetInst().GetText(key); }

}  // namespace

engine::GameObject& BuildBoxRewardInfoPanel(engine::GameObject& root) {
  using P = LobbyScene_BoxRewardInfoPanel;
  using namespace panelui;
  root.AddComponent<engine::ui::Panel>().SetDepth(110);
  auto& panel = root.AddComponent<LobbyScene_BoxRewardInfoPanel>();
  Picture(root, "BackGround", kLobby, "lobby_popup_bg_small", 0.0f, 0.0f, 800.0f, 700.0f, 0);
  Picture(root, "Box", kLobby, "lobby_basicbox", 0.0f, 80.0f, 300.0f, 300.0f, 1);
  panelui::Text(root, "Label", 0.0f, -130.0f, 2);
  ButtonAt(root, "OkBtn", kLobby, "lobby_btn_green", 0.0f, -250.0f, 300.0f, 100.0f, 3, Call(panel, &P::OkBtn));
  ButtonAt(root, "CloseBtn", kLobby, "lobby_btn_close", 340.0f, 290.0f, 80.0f, 80.0f, 3,
           Call(panel, static_cast<void (P::*)()>(&P::ClosePanel)));
  // Built hidden; OpenPanel fills in the box and label for its state and shows it.
  root.SetActive(false);
  return root;
}

void LobbyScene_BoxRewardInfoPanel::OpenPanel(const LobbyPanelArgs& args) {
  m_kArgs = args;
  // The general arguments carry the state as a plain integer, so 3 opens the notice of the
  // shelter's ad box. The full arguments are kept in m_kArgs first.
  OpenPanel(static_cast<PanelState>(args.state));
}

void LobbyScene_BoxRewardInfoPanel::OpenPanel(PanelState state) {
  engine::GameObject& root = GetGameObject();
  root.SetActive(true);
  m_ePanelState = state;
  // The panel object is reused between openings, so the close button is hidden first and only the
  // two ad box states bring it back.
  panelui::SetShown(root, "CloseBtn", false);
  switch (state) {
    case PanelState::ExploreGetRandomBox:
    case PanelState::LobbyRandomBox:
      panelui::SetShown(root, "CloseBtn", true);
      panelui::SetSprite(root, "Box", "lobby_adbox");
      panelui::SetText(root, "Label", Text("AD_SHOW_GET_REWARD"));
      break;
    case PanelState::BossClear:
    case PanelState::OccupationClear:
      panelui::SetSprite(root, "Box", "lobby_basicbox");
      panelui::SetText(root, "Label", Text(state == PanelState::BossClear ? "BOSS_CLEAR_REWARD" : "INVASION_REWARD"));
      break;
  }
}

void LobbyScene_BoxRewardInfoPanel::OkBtn() {
  LobbyScene_Controller* lobby = Lobby();
  if (lobby == nullptr) return;
  using rewardresult::BoxType;
  using rewardresult::State;
  switch (m_ePanelState) {
    case PanelState::BossClear:
      // CloseOnlyPanel is needed here, not ClosePanel: for a boss clear ClosePanel calls OkBtn
      // again and the two would recurse without end. For an occupation clear it would run the
      // lobby's step check before the reward popup opens.
      CloseOnlyPanel();
      lobby->OpenRewardResultPanel(static_cast<int>(State::BossReward), static_cast<int>(BoxType::Default));
      break;
    case PanelState::OccupationClear:
      CloseOnlyPanel();
      lobby->OpenRewardResultPanel(static_cast<int>(State::InvasionReward), static_cast<int>(BoxType::Default));
      break;
    case PanelState::LobbyRandomBox:
      // The notice is not closed here; it stays open with its state while the video is requested.
      AdManager::Instance().PlayAd(AdManager::AdState::VideoRandom);
      break;
    case PanelState::ExploreGetRandomBox:
      break;
  }
}

// The qualified name calls the base version directly and so bypasses the override below, with its
// boss-clear detour and its step check.
void LobbyScene_BoxRewardInfoPanel::CloseOnlyPanel() { LobbyPanel::ClosePanel(); }

void LobbyScene_BoxRewardInfoPanel::ClosePanel() {
  // A boss clear cannot be dismissed without its rewards: closing takes the OK path, which hides
  // the notice and opens the result popup.
  if (m_ePanelState == PanelState::BossClear) {
    OkBtn();
    return;
  }
  // Hidden before the lobby is looked up, so the notice goes away even when there is none.
  LobbyPanel::ClosePanel();
  LobbyScene_Controller* lobby = Lobby();
  if (lobby == nullptr) return;
  if (m_ePanelState == PanelState::LobbyRandomBox) {
    // The box may already be gone, hence the test. After the immediate destruction the lobby's
    // reference is reset so that it does not keep pointing at the dead object.
    if (engine::GameObject* box = lobby->m_pLobbyRandomAdBoxObj.Get()) {
      engine::DestroyImmediate(*box);
      lobby->m_pLobbyRandomAdBoxObj = engine::Ref<engine::GameObject>();
    }
  }
  // Runs last, when the notice is hidden and the ad box removed, so the next step starts from a
  // settled lobby.
  lobby->LobbySceneStepCheck();
}
