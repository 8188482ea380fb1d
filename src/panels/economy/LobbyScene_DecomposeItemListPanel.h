#pragma once
// LobbyScene_DecomposeItemListPanel: what the last decomposition gave. Opened over the
// inventory after a successful "item/decompose", one item row per {item id, count} of the
// result in the row's Decompose state; closing goes back to the inventory.
//
// Layout contract (BuildDecomposeItemListPanel): BackGround, Title, CloseBtn, Empty and List
// (the rows "Item<n>").

#include <memory>
#include <string_view>

#include "lobby/LobbyPanel.h"

namespace engine {
class Prefab;
}

class LobbyScene_DecomposeItemListPanel : public LobbyPanel {
 public:
  std::string_view GetPanelName() const override { return LobbyPanelNames::kDecomposeItemListPanel; }
  /// `args.flag` (isFirst): "Empty" shows exactly when the result is empty; `args.type` 1
  /// (isTopUp): the list scrolls back to its top.
  void OpenPanel(const LobbyPanelArgs& args) override;
  void ClosePanel() override;

  engine::GameObject* m_pDecomposeItemListTable = nullptr;
  std::shared_ptr<const engine::Prefab> m_pItemListContent;
};

/// Builds the panel on its root (hidden).
LobbyScene_DecomposeItemListPanel& BuildDecomposeItemListPanel(engine::GameObject& root);
