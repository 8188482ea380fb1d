#pragma once
// LobbyScene_ExploreReturnPanel: what a citizen back from an expedition brought to the
// shelter's door (its carried items as item rows, then one row per mutant it rescued), the
// bundles that sell its items for gold or turn them into fuel at once, and the button that
// reports it back into the shelter ("character/reportExplore"); the reply moves the items
// into the inventory, the mutants into the wait list, and walks the citizen in.
//
// Sections of the .cpp: opening and the rows, closing, the bundle modes and their total,
// the bundle's confirmation and request, the report.
//
// Layout contract: the children named in BuildExploreReturnPanel (CitizenPanelBuilders.h).

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "lobby/LobbyPanel.h"
#include "panels/economy/ItemBundle.h"

namespace engine {
class Prefab;
}

class LobbyScene_ExploreReturnPanel : public LobbyPanel {
 public:
  using Type = itembundle::Mode;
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

  // --- bundles -----------------------------------------------------------------------------
  /// "BundleBtns/SellBtn": every sellable row offers its count selector, priced in gold.
  void BundleSellBtn();
  /// "BundleBtns/FuelBtn": the same for fuel, once the invasion map is unlocked.
  void BundleFuelBtn();
  /// "BundlesBack/CancelBtn": back to the plain rows.
  void BundleCancelBtn();
  /// "BundlesBack/AllSelectBtn": every row's whole carried count.
  void AllSelectBtn();
  /// "BundlesBack/OkBtn": sends the chosen counts, asking first when a rare item is among them.
  void BundleOkBtn();
  /// The rare-item confirmation's OK: sends the kept bundle.
  virtual void BundleOk();
  /// An item row's chosen count changed: the bundle's total on the bundle bar.
  virtual void UpdateBundleTotal();
  /// Shows the rows and the bars of a bundle mode.
  void PanelStateUpdate(Type type);

  engine::GameObject* m_pExploreReturnListTable = nullptr;
  std::shared_ptr<const engine::Prefab> m_pItemListContent;
  std::shared_ptr<const engine::Prefab> m_pMutationListContent;
  engine::GameObject* m_pBundleBtn = nullptr;
  engine::GameObject* m_pBundleBack = nullptr;
  int m_iBundleTotalValue = 0;
  Type m_eType = Type::Normal;
  PanelState m_ePanelState = PanelState::ListSelect;
  /// The bundle last confirmed, item id -> count in row order.
  std::vector<std::pair<int, int>> m_dBundleList;

 private:
  /// Sends `bundle` as a sale or as fuel by the current mode (nothing in Normal mode).
  void SendBundle(const std::vector<std::pair<int, int>>& bundle);
};
