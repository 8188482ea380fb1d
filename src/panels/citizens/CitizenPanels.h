#pragma once
// Citizen panels as far as the common popups call them (the citizen info panel is built
// in full in LobbyScene_CitizenInfoPanel.h). The panels fill in the behaviour;
// every operation is virtual so tests can put doubles in their place.

#include "engine/core/Component.h"
#include "panels/citizens/LobbyScene_CitizenInfoPanel.h"

/// The panel of a citizen back from an expedition, with its carried items.
class LobbyScene_ExploreReturnPanel : public engine::Component {
 public:
  ~LobbyScene_ExploreReturnPanel() override;
  /// Sends the chosen bundle of the citizen's items to be converted to fuel or sold.
  virtual void BundleOk() {}
  /// Recomputes the bundle's total price after a row's count changed.
  virtual void UpdateBundleTotal() {}
};

/// The equipment panel of the selected citizen.
class LobbyScene_EquipItemPanel : public engine::Component {
 public:
  ~LobbyScene_EquipItemPanel() override;
  /// Item type of the equipment slot shown: 2 suit, 3 mask, 4 bot.
  int m_iItemType = 0;
};
