#pragma once
// The ranking list panel of the lobby ("TotalRankPanel"): the profile's top-rank list
// (PlayerManager::m_lTopRankList) as rows of rank, name and value with medal backs for the
// first three, the player's own row below, and a filter list of rank types whose rows ask
// the server for that list again.
//   LobbyScene_TotalRankPanel      - the panel; its layout is BuildTotalRankPanel
//   LobbyScene_TotalRankTypeContent - one row of the filter list

#include <string_view>

#include "engine/core/Component.h"
#include "lobby/LobbyPanel.h"

namespace engine {
class GameObject;
class Prefab;
}  // namespace engine

class LobbyScene_TotalRankPanel : public LobbyPanel {
 public:
  std::string_view GetPanelName() const override { return LobbyPanelNames::kTotalRankPanel; }
  /// args.type: the rank type (LobbyScene_TotalRankTypeContent::Type).
  void OpenPanel(const LobbyPanelArgs& args) override;
  /// Redraws the list of that rank type from the profile.
  void OpenPanel(int type);
  /// Shows or hides the filter list.
  void SelectRankTypeBtn();

  engine::GameObject* m_pTopRankGrid = nullptr;
  const engine::Prefab* m_pRankInfoContent = nullptr;
};

class LobbyScene_TotalRankTypeContent : public engine::Component {
 public:
  enum class Type { BattlePoint = 1 };
  /// Asks the server for this type's list again (the open panel is redrawn by the reply).
  void OnClick();

  Type m_eTotalRankType = Type::BattlePoint;
};

/// Builds the panel's layout under `root` and adds the panel.
void BuildTotalRankPanel(engine::GameObject& root);
