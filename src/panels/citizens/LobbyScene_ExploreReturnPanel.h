#pragma once
// LobbyScene_ExploreReturnPanel: what a citizen back from an expedition brought to the
// shelter's door (its carried items as item rows, and how many survivors it rescued), and
// the button that reports it back into the shelter ("character/reportExplore"); the reply
// moves the items into the inventory and walks the citizen in.
//
// Layout contract: the children named in BuildExploreReturnPanel (CitizenPanelBuilders.h).

#include <memory>
#include <string_view>

#include "lobby/LobbyPanel.h"

namespace engine {
class Prefab;
}

class LobbyScene_ExploreReturnPanel : public LobbyPanel {
 public:
  enum class Type : int { Sell = 0, Fuel = 1, Normal = 2 };
  enum class PanelState : int { ListSelect = 0, DirectSelect = 1 };

  std::string_view GetPanelName() const override { return LobbyPanelNames::kExploreReturnPanel; }
  void OpenPanel(const LobbyPanelArgs& args) override;
  /// Shows the loot of the lobby's selected citizen.
  void OpenPanel(bool isTopUp, Type type, PanelState state);
  /// Rebuilds the rows: one item row per carried item, in the carried order.
  void UpdatePanel(bool isTopUp);
  /// Hides the backdrop and the panel; while returned explorers still wait, the list of
  /// them opens again (built anew when this panel was opened from the shelter).
  void ClosePanel() override;
  /// Hides the backdrop and the panel and opens nothing.
  void CloseOnlyPanel();
  int GetPanelState() const override { return static_cast<int>(m_ePanelState); }
  /// "ReturnBtn": the inventory and mutant-list checks, then the report to the server.
  void ExploreReturnBtn();
  /// The rare-item confirmation's OK: sends the kept bundle (the bundle modes are not
  /// built yet, so there is none to send).
  virtual void BundleOk() {}
  /// An item row's chosen count changed: the bundle's total (no bundle modes yet).
  virtual void UpdateBundleTotal() {}

  engine::GameObject* m_pExploreReturnListTable = nullptr;
  std::shared_ptr<const engine::Prefab> m_pItemListContent;
  Type m_eType = Type::Normal;
  PanelState m_ePanelState = PanelState::ListSelect;
};
