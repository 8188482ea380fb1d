#pragma once
// LobbyScene_AutoExploreListPanel: one row per theme of "map_themas", locked, free or
// occupied by an exploring, returning, dead or stopped citizen. A row's button explains a
// locked theme, opens the citizen picker for a free one, or asks the server for a fresh
// state before the theme's info panel opens. The list keeps no state: every opening
// rebuilds the rows from MapManager.
//
// Layout contract: the children named in BuildAutoExploreListPanel
// (AutoExplorePanelBuilders.h).

#include <memory>
#include <string_view>

#include "data/MapManager.h"
#include "lobby/LobbyPanel.h"

namespace engine {
class Prefab;
namespace ui {
class Grid;
}
}  // namespace engine

class LobbyScene_AutoExploreListPanel : public LobbyPanel {
 public:
  std::string_view GetPanelName() const override { return LobbyPanelNames::kAutoExploreListPanel; }
  void OpenPanel(const LobbyPanelArgs& args) override;

  /// The row template (scene).
  std::shared_ptr<const engine::Prefab> m_pAutoExploreListContent;
  /// The table of the rows, inside a scroll view (scene).
  engine::ui::Grid* m_pAutoExploreListTable = nullptr;
};

/// One theme row: "Name", "BackGround", "State/Lock", "State/Explore" (with "Lock" and
/// "Label"), "State/Die" and the button "InfoBtn" (with "Label").
class LobbyScene_AutoExploreListContent : public engine::Component {
 public:
  void Init(MapManager::ThemaDataPtr data);
  /// The row's button.
  void AutoExploreBtn();

  MapManager::ThemaDataPtr m_pThemaData;
};
