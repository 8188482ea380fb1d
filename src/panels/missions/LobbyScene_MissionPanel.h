#pragma once
// The missions panel: a lobby popup with two tabs. The mission tab shows the player's
// active missions on fixed rows (text, map, progress, gold reward, and a change or a
// complete button); the guide tab lists the first-steps guide's steps, the current one
// first, with the current step's reward button.
//
// Sections of the .cpp: mission row, guide row, the panel (opening, tabs, filling).
//
// Layout contract: the children named in BuildMissionPanel (MissionPanelBuilders.h).

#include <memory>
#include <string_view>

#include "data/GuideManager.h"
#include "engine/core/Component.h"
#include "lobby/LobbyPanel.h"
#include "model/MissionManager.h"

namespace engine {
class Prefab;
namespace ui {
class Grid;
class Toggle;
}  // namespace ui
}  // namespace engine

/// One fixed row of the mission tab.
class LobbyScene_MissionContent : public engine::Component {
 public:
  /// Draws the row for `data`; a null mission hides the row.
  void Init(std::shared_ptr<MissionManager::MissionData> data);
  /// The change button: the free-change or paid-change question, or "LACK_RUBY".
  void ChangeMission();
  /// The complete button: the completion request, or during the tutorial the completion
  /// on the device; nothing while the mission is below its target.
  void OnClickComplete();

  std::shared_ptr<MissionManager::MissionData> m_pMissionData;

 private:
  void CompleteInTutorial(LobbyScene_Controller& lobby);
};

/// One row of the guide tab, made from the guide row template.
class LobbyScene_GuideMissionContent : public engine::Component {
 public:
  void Init(std::shared_ptr<GuideManager::GuideStepData> data);
  /// The reward button: asks for the step's reward while the current step is cleared.
  void GetReward();

  std::shared_ptr<GuideManager::GuideStepData> m_pGuideStepData;
};

class LobbyScene_MissionPanel : public LobbyPanel {
 public:
  /// Toggle group of the two tab toggles.
  static constexpr int kTabGroup = 7108;

  std::string_view GetPanelName() const override { return LobbyPanelNames::kMissionPanel; }
  void OpenPanel(const LobbyPanelArgs& args) override;
  /// Shows the panel on the mission tab (true) or the guide tab (false).
  void OpenPanel(bool isMission);
  void ClosePanel() override;
  void CloseBtn() { ClosePanel(); }

  /// Change handlers of the tab toggles: each fills its tab when its toggle turns on.
  void SelectMissionToggle();
  void SelectGuideToggle();
  /// Fills the mission tab from the player's active missions (and, during the tutorial,
  /// advances it one step).
  void MissionUpdate();
  /// Rebuilds the guide tab's rows: the current step, the later ones, then the earlier.
  void GuideUpdate();

  /// The row of the mission tab showing that mission, or null.
  LobbyScene_MissionContent* FindRow(int missionId) const;

  engine::GameObject* m_pMissionGrid = nullptr;
  engine::ui::Grid* m_pGuideMissionGrid = nullptr;
  std::shared_ptr<const engine::Prefab> m_pGuideMissionContent;
  engine::ui::Toggle* m_pMissionToggle = nullptr;
  engine::ui::Toggle* m_pGuideToggle = nullptr;
  LobbyScene_Controller* m_pLobbyScene = nullptr;
};
