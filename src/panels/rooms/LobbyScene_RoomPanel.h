#pragma once
// LobbyScene_RoomPanel: one open floor of the shelter (the lobby's selected room): name and
// level, the current and next level's detail rows, the upgrade price, the room's work slots
// as citizen list cells, and the blocks of single room kinds (a gold room's total and
// job-fit stars, a workshop's recipe button, the gate's HP), with the per-worker gold popup.
//
// Layout contract: the children named in BuildRoomPanel (RoomPanelBuilder.h).

#include <memory>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "lobby/LobbyPanel.h"
#include "model/CharacterManager.h"
#include "model/RoomManager.h"

namespace engine::ui {
class Grid;
class ReuseGrid;
}  // namespace engine::ui

/// One detail row of a room level (population, slots, happiness, output, gate HP).
class LobbyScene_RoomInfoContent : public engine::Component {
 public:
  enum class Type : int { Population = 0, Slot = 1, Happiness = 2, Output = 3, Hp = 4 };
  /// Sets the row's check sprite and "Label" to the type's text, " : " and the value; an
  /// unknown type leaves the row as it is.
  void Init(Type type, int value);
};

class LobbyScene_RoomPanel : public LobbyPanel {
 public:
  enum class PanelState : int { Live = 0, Create = 1, Cure = 2, Product = 3, Gate = 4 };

  /// A worker's production-gold bonus by its three sources.
  struct GoldParts {
    int ability = 0;
    int happiness = 0;
    int level = 0;
    int Total() const { return ability + happiness + level; }
  };
  /// The bonus of `worker` in a gold room of kind `room` (null: no ability part).
  static GoldParts ProductGold(const RoomManager::RoomsData* room, const CharacterManager::CharacterOwn& worker);

  std::string_view GetPanelName() const override { return LobbyPanelNames::kRoomPanel; }
  void OpenPanel(const LobbyPanelArgs& args) override;
  void OpenPanel(PanelState state);
  int GetPanelState() const override { return static_cast<int>(m_ePanelState); }

  void RoomBaseInfoSet();
  void RoomDetailInfoSet(engine::ui::Grid& grid, const RoomManager::RoomLevelData& level);
  void SlotInfoSet();
  void RoomSet();

  // --- buttons -----------------------------------------------------------------------------
  void UpgradeFloor();
  void RepairGate();
  void ItemRecipeListBtn();
  void GuideBtn();
  void CloseBtn() { ClosePanel(); }
  void OpenProductGoldInfo(const CharacterManager::CharacterOwnPtr& characterOwn);
  void CloseProductGoldInfo();
  /// Closes the per-worker gold popup when it is shown.
  bool OnBackKey() override;

  PanelState m_ePanelState = PanelState::Live;
  LobbyScene_Controller* m_pLobbyScene = nullptr;
  engine::ui::Grid* m_pNowLevelGrid = nullptr;
  engine::ui::Grid* m_pNextLevelGrid = nullptr;
  engine::ui::ReuseGrid* m_pCitizenReuseGrid = nullptr;
  engine::ui::ReuseGrid* m_pMutationReuseGrid = nullptr;
  engine::GameObject* m_pCitizenScrollBar = nullptr;
  engine::GameObject* m_pMutationScrollBar = nullptr;
  std::shared_ptr<const engine::Prefab> m_pRoomInfoContent;
  engine::GameObject* m_pProductGoldInfoBack = nullptr;

 private:
  RoomManager::RoomFloorDataPtr Floor() const;
};
