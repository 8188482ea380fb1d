#pragma once
// LobbyScene_EquipItemPanel: one equipment slot (suit, mask or bot) of the lobby's selected
// citizen. The top block shows the item worn in the slot with its stats and the ruby price
// of taking it off; below it the inventory items that fit the slot, as item rows in their
// Equip state, whose tap asks to equip the item. Closing reopens the citizen info panel.
//
// Layout contract (BuildEquipItemPanel): EquipItem (a button: Empty, ItemImg (Img), Name,
// AbilityName1, AbilityValue1, AbilityName2, AbilityValue2, Ruby), List (rows "Item<n>"),
// Empty, CloseBtn.

#include <memory>
#include <string_view>

#include "lobby/LobbyPanel.h"

namespace engine {
class Prefab;
}

class LobbyScene_EquipItemPanel : public LobbyPanel {
 public:
  enum class PanelState : int { Suit = 0, Mask = 1, Bot = 2 };

  ~LobbyScene_EquipItemPanel() override;
  std::string_view GetPanelName() const override { return LobbyPanelNames::kEquipItemListPanel; }
  void OpenPanel(const LobbyPanelArgs& args) override;
  void OpenPanel(PanelState panelState);
  int GetPanelState() const override { return static_cast<int>(m_ePanelState); }
  /// Hides the backdrop and the panel and reopens the citizen info panel in its state.
  void ClosePanel() override;
  /// The top block's take-off button.
  void ClearItem();

  engine::GameObject* m_pEquipItemListTable = nullptr;
  std::shared_ptr<const engine::Prefab> m_pItemListContent;
  /// Item type of the slot: 2 suit, 3 mask, 4 bot.
  int m_iItemType = 0;
  PanelState m_ePanelState = PanelState::Suit;

 private:
  void ShowWorn();
};

/// Builds the equipment slot panel on its root (hidden).
LobbyScene_EquipItemPanel& BuildEquipItemPanel(engine::GameObject& root);
