#pragma once
// The mailbox: LobbyScene_StoragePanel lists the player's posts (StorageManager), one
// LobbyScene_StorageContent row each. A row's button collects the post's reward through
// the server ("post/reward"), or for a raid report replays the defence in the defender view;
// raid reports can be deleted, which the server hears of in one "post/removes" when the
// panel closes. A post stays in StorageManager's list until the server confirms its
// collection or deletion; a post waiting to be deleted is not shown.

#include <memory>
#include <string_view>

#include "data/StorageManager.h"
#include "engine/core/GameObject.h"
#include "lobby/LobbyPanel.h"

class LobbyScene_StorageContent : public engine::Component {
 public:
  /// Fills the row for the post: title, message, button label, picture.
  void Init(StorageManager::StorageDataPtr post);
  /// The reward's picture and count.
  void RewardSetting();
  /// A raid report: the delete button and the win or loss picture.
  void SetPvPStorage();
  /// Collects the reward, or replays a raid report.
  void OkBtn();
  /// Deletes a raid report (sent when the panel closes).
  void DeleteBtn();
  /// Hands the report to the raid control for its replay.
  void ReplayPvPResult();

  StorageManager::StorageDataPtr m_pStorageData;
};

class LobbyScene_StoragePanel : public LobbyPanel {
 public:
  std::string_view GetPanelName() const override { return LobbyPanelNames::kStorageListPanel; }
  void OpenPanel(const LobbyPanelArgs& args) override;
  /// With deletions pending sends them and stays open; otherwise hides the panel and the
  /// backdrop.
  void ClosePanel() override;

  /// The rows' parent (a table).
  engine::GameObject* m_pStorageListTable = nullptr;
};

/// Builds the mailbox's layout on its panel root.
void BuildStoragePanel(engine::GameObject& root);
