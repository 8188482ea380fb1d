#pragma once
// LobbyScene_InventoryPanel: the lobby's inventory. A tabbed list of the held items (one
// item row per inventory entry), the capacity with its ruby upgrade, and the bundle modes
// in which the player picks counts on the rows and sells them for gold or turns them into
// fuel. Closing reopens the panel it was opened from.
//
// Sections of the .cpp: opening and the tabs, the redraw, the bundle modes and their total,
// the bundle's confirmation and request, the upgrade, closing.
//
// Layout contract: the children named in BuildInventoryPanel (EconomyPanelBuilders.h).

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "lobby/LobbyPanel.h"
#include "panels/economy/ItemBundle.h"

namespace engine {
class Prefab;
namespace ui {
class Toggle;
}
}  // namespace engine

/// The tab a toggle of the inventory selects.
class LobbyScene_ItemListShow : public engine::Component {
 public:
  enum class ShowType : int { Material = 0, Mask = 1, Suit = 2, Bot = 3, All = 4 };
  ShowType m_eShowType = ShowType::All;
};

class LobbyScene_InventoryPanel : public LobbyPanel {
 public:
  using Type = itembundle::Mode;
  enum class PanelState : int {
    Normal = 0,
    ExploreRetrun = 1,
    EquipItem = 2,
    ProductItem = 3,
    OccupationCitizenList = 4,
    OccupationList = 5
  };

  ~LobbyScene_InventoryPanel() override;
  std::string_view GetPanelName() const override { return LobbyPanelNames::kItemListPanel; }
  void OpenPanel(const LobbyPanelArgs& args) override;
  void OpenPanel(bool isFirst, Type type, PanelState state);
  int GetPanelState() const override { return static_cast<int>(m_ePanelState); }
  /// Rebuilds the capacity block and the rows of the current tab, in the current mode.
  void UpdatePanel(bool isTopUp);
  /// Applies the bundle mode to the bar and every row, then the total.
  void PanelStateUpdate();
  /// Recomputes the bundle's total price after a row's count changed.
  virtual void UpdateBundleTotal();

  // --- buttons -------------------------------------------------------------------------------
  /// A tab toggle changed: the one switched on becomes the current tab.
  void SelectToggle(engine::ui::Toggle& toggle);
  void UpgradeInventory();
  void BundleSellBtn();
  void BundleFuelBtn();
  void BundleCancelBtn();
  void AllSelectBtn();
  void BundleOkBtn();
  /// The rare-item confirmation's OK: sends the kept bundle.
  virtual void BundleOk();

  /// Hides the backdrop and the panel, reopening nothing.
  void CloseOnlyPanel();
  /// Hides the backdrop and the panel and reopens the panel it was opened from.
  void ClosePanel() override;

  engine::ui::Toggle* m_pCurrentToggle = nullptr;
  engine::GameObject* m_pItemListTable = nullptr;
  std::shared_ptr<const engine::Prefab> m_pItemListContent;
  engine::GameObject* m_pBundleBtn = nullptr;
  engine::GameObject* m_pBundleBack = nullptr;
  int m_iBundleTotalValue = 0;
  Type m_eType = Type::Normal;
  PanelState m_ePanelState = PanelState::Normal;
  /// The picks of the last OK, item id -> count in row order.
  std::vector<std::pair<int, int>> m_dBundleList;
  /// The "All" tab ("ShowGrid/TotalBtn").
  engine::ui::Toggle* m_pTotalToggle = nullptr;

 private:
  void SendBundle(const std::vector<std::pair<int, int>>& bundle);
};
