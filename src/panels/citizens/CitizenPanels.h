#pragma once
// Citizen panels as far as the common popups call them. The panels fill in the behaviour;
// every operation is virtual so tests can put doubles in their place.

#include "engine/core/Component.h"

/// The citizen info panel of the lobby.
class LobbyScene_CitizenInfoPanel : public engine::Component {
 public:
  ~LobbyScene_CitizenInfoPanel() override;
  /// Opens the gold level-up view; the profile's failed level-up count starts again at 0.
  virtual void OpenLevelUp();
  /// Hides the panel's gold level-up view.
  virtual void CloseLevelUp() {}
};

/// The panel of a citizen back from an expedition, with its carried items.
class LobbyScene_ExploreReturnPanel : public engine::Component {
 public:
  ~LobbyScene_ExploreReturnPanel() override;
  /// Sends the chosen bundle of the citizen's items to be converted to fuel or sold.
  virtual void BundleOk() {}
};

/// The equipment panel of the selected citizen.
class LobbyScene_EquipItemPanel : public engine::Component {
 public:
  ~LobbyScene_EquipItemPanel() override;
  /// Item type of the equipment slot shown: 2 suit, 3 mask, 4 bot.
  int m_iItemType = 0;
};
