#pragma once
// LobbyScene_BanishPointPanel: the player's banish points on a gauge, what they buy, and the
// exchange of "GACHA_BANISH_POINT" points for a random reward ("lobby/rewardBanish"). The
// lobby opens it after every banishment, from its menu and after the exchange's reward
// result; the state only decides where closing returns to.
//
// Layout contract: the children named in BuildBanishPointPanel (CitizenPanelBuilders.h).

#include <string_view>

#include "engine/tween/Tween.h"
#include "lobby/LobbyPanel.h"

namespace engine::ui {
class Label;
class ProgressBar;
}  // namespace engine::ui

class LobbyScene_BanishPointPanel : public LobbyPanel {
 public:
  enum class PanelState : int {
    CitizenInfo = 0,
    ChangeCitizenInfo = 1,
    InsideCitizenList = 2,
    waitCitizenList = 3,
    Menu = 4,
  };

  std::string_view GetPanelName() const override { return LobbyPanelNames::kBanishPointPanel; }
  void OpenPanel(const LobbyPanelArgs& args) override;
  /// Shows the panel, keeps the state and draws the gauge.
  void OpenPanel(PanelState state);
  /// Hides backdrop and panel; from the citizen list (and from the waiting citizens while
  /// one still waits) the list comes back in its state.
  void ClosePanel() override;
  /// Hides backdrop and panel and opens nothing.
  void OnlyClosePanel();
  int GetPanelState() const override { return static_cast<int>(m_ePanelState); }
  /// The exchange button: too few points explain themselves, else the draw is asked for.
  void RewardBtn();

  engine::ui::ProgressBar* m_pBanishPointSlider = nullptr;
  engine::ui::Label* m_pBanishPointLabel = nullptr;
  engine::ui::Label* m_pRemainCount = nullptr;
  PanelState m_ePanelState = PanelState::Menu;
  /// The points the gauge shows; 0 when the lobby starts, then kept between openings.
  int m_iBanishPoint = 0;

 private:
  void SetBanishPointUI();
  /// Slider and label for `points`.
  void SetGauge(int points);
  engine::tween::Tween m_kGaugeTween;
};
