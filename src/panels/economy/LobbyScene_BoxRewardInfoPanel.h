#pragma once
// LobbyScene_BoxRewardInfoPanel: the small notice that announces a reward box before it is
// opened: the box of a boss clear and of an occupation battle (its OK opens the reward
// result popup on the rewards the server already sent), the ad box found on an expedition
// and the shelter's ad box (its OK starts the rewarded video). Closing it without opening a
// reward goes on with the lobby's post-entry chain.
//
// Layout: "Box" (the box sprite), "Label", "CloseBtn", "OkBtn".

#include <string_view>

namespace engine {
class GameObject;
}

#include "lobby/LobbyPanel.h"

engine::GameObject& BuildBoxRewardInfoPanel(engine::GameObject& root);

class LobbyScene_BoxRewardInfoPanel : public LobbyPanel {
 public:
  enum class PanelState : int { BossClear = 0, OccupationClear = 1, ExploreGetRandomBox = 2, LobbyRandomBox = 3 };

  std::string_view GetPanelName() const override { return LobbyPanelNames::kBoxRewardInfoPanel; }
  void OpenPanel(const LobbyPanelArgs& args) override;
  void OpenPanel(PanelState state);
  /// "OkBtn": the rewards of a boss or occupation clear, the video of the shelter's ad box.
  void OkBtn();
  /// Hides the backdrop and the notice, nothing else.
  void CloseOnlyPanel();
  /// "CloseBtn" and the back key: hides the notice (the shelter's ad box goes with it) and
  /// goes on with the post-entry chain. A boss-clear notice has no close button: the back
  /// key that reaches it presses OK.
  void ClosePanel() override;
  int GetPanelState() const override { return static_cast<int>(m_ePanelState); }

  PanelState m_ePanelState = PanelState::BossClear;
};
