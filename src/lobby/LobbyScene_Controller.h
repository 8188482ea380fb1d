#pragma once
// The lobby scene's controller on "SceneController": the four popup and loading-panel calls
// every server-talking scene offers, the selection the popups act on, and the panel objects
// they test for being active and hide. The lobby itself fills in the behaviour; the members
// here are what the server client, the "global" sync and the common popups rely on.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "frame/SceneControllerBase.h"
#include "model/CharacterManager.h"
#include "model/ItemManager.h"

namespace engine {
class GameObject;
}
class LobbyScene_WebRequest;
class LobbyScene_Alarm;

class LobbyScene_Controller : public SceneControllerBase {
 public:
  /// States of the market panel that the lobby opens.
  enum class MarketPanelState : int { LobbyScene = 0, PlayScene = 1, CitizenInfo = 2, CitizenList = 3 };

  ~LobbyScene_Controller() override;

  SceneControllerKind GetControllerKind() const override { return SceneControllerKind::Lobby; }

  /// Shows the new-post mark and count from StorageManager::m_iNowStorageCount.
  virtual void StorageCountUpdate() {}
  /// Instantiates "MarketListBack" under the market back panel and opens it in `state`.
  virtual void OpenMarketPanel(MarketPanelState /*state*/) {}
  /// Opens the account-transfer id and password registration panel.
  virtual void OpenMappingRegistPanel() {}
  /// Opens the citizen info panel for the selected character in a state (ListSelect 0,
  /// DirectSelect 1, ExploreSelect 2, ChangeCitizen 3, InvasionSelect 4, AutoExpore 5,
  /// ChallengeExplore 6).
  virtual void OpenCitizenInfoPanel(int /*state*/) {}
  /// Opens the inventory panel: inventory type (Sell 0, Fuel 1, Normal 2) and panel state
  /// (Normal 0, ExploreRetrun 1, EquipItem 2, ProductItem 3, OccupationCitizenList 4,
  /// OccupationList 5).
  virtual void OpenItemListPanel(bool /*isFirst*/, int /*inventoryType*/, int /*panelState*/) {}
  /// The mailbox button: nothing without posts, the local list when it is current, else
  /// "post/gets".
  virtual void GetStorage() {}
  /// Refreshes the unlock marker of every floor shown in the lobby.
  virtual void FloorUnlockStateCheck() {}

  /// The selected citizen or mutant; null when none is selected.
  CharacterManager::CharacterOwnPtr m_pSelectCharacter;
  /// The selected catalogue item; null when none is selected.
  std::shared_ptr<ItemManager::ItemData> m_pSelectItem;
  /// The scene's server actions (a component on this object).
  LobbyScene_WebRequest* m_pLobbyWebRequest = nullptr;
  /// The scene's alarm bar (observing).
  LobbyScene_Alarm* m_pAlarm = nullptr;
  /// The black background behind the panels, and the panel objects (observing; the scene
  /// owns them).
  engine::GameObject* m_pBlackBG = nullptr;
  engine::GameObject* m_pMapSelectPanel = nullptr;
  engine::GameObject* m_pUnLockRoomPanel = nullptr;
  engine::GameObject* m_pRoomPanel = nullptr;
  engine::GameObject* m_pCitizenInfoPanel = nullptr;
  engine::GameObject* m_pCitizenListPanel = nullptr;
  engine::GameObject* m_pItemRecipeListPanel = nullptr;
  engine::GameObject* m_pItemListPanel = nullptr;
  engine::GameObject* m_pExploreReturnPanel = nullptr;
  engine::GameObject* m_pEquipItemListPanel = nullptr;
  engine::GameObject* m_pSettingPanel = nullptr;
};
