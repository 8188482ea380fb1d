#pragma once
// The floor unlock panel: the next locked floor of the shelter (its room, what the room
// does, the gold price, the job and item conditions), the open button, and two popups
// naming the themes where the missing jobs and items are found.
//
// Sections of the .cpp: condition rows, opening, opening the floor, the explanations.
//
// Layout contract: the children named in BuildUnlockFloorPanel (MissionPanelBuilders.h).

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "lobby/LobbyPanel.h"
#include "model/RoomManager.h"

namespace engine {
class Prefab;
namespace ui {
class Grid;
}  // namespace ui
}  // namespace engine

/// An item condition row: "Count" (held / required), its frame sprite and the item's
/// picture "Sprite".
class LobbyScene_UnlockFloorItemContent : public engine::Component {
 public:
  void Init(const RoomManager::FloorUnlockCondition& unlockCondition);

  /// Atlases of the item pictures: materials and equipment.
  std::string m_pItemAtlas = "item";
  std::string m_pInvenAtlas = "inven";
};

/// A job condition row: "Count" ("(n/ref)"), the job icons "JobIcon1" and "JobIcon2" and
/// "JobName".
class LobbyScene_UnlockFloorJobContent : public engine::Component {
 public:
  void Init(const RoomManager::FloorUnlockCondition& unlockCondition);
};

class LobbyScene_UnlockFloorPanel : public LobbyPanel {
 public:
  std::string_view GetPanelName() const override { return LobbyPanelNames::kUnLockRoomPanel; }
  void OpenPanel(const LobbyPanelArgs& args) override;
  /// Shows the panel for the lobby's selected floor.
  void OpenPanel();
  /// Closes the item explanation, else the job explanation, else the panel.
  void ClosePanel() override;
  void CloseBtn() { ClosePanel(); }
  /// The open button: the unlock request (or the market question when gold is short);
  /// during the tutorial the floor opens on the device.
  void UnLockFloorBtn();
  void OpenJobExplain();
  void CloseJobExplain();
  void OpenItemExplain();
  void CloseItemExplain();
  /// Closes the panel and opens the guide list in its unlock-room state.
  void GuideBtn();

  /// The maps (map 100 excepted, in table order) where a citizen or mutant of `jobId`
  /// can be met, appended to `mapIds` when not listed yet.
  static void AppendJobMaps(int jobId, std::vector<int>& mapIds);
  /// The maps (map 100 excepted, in table order) whose stages' box or monster item tables
  /// hold `itemId`.
  static std::vector<int> ItemMaps(int itemId);
  /// The distinct theme ids of those maps, in order of first appearance.
  static std::vector<int> ThemaIds(const std::vector<int>& mapIds);

  LobbyScene_Controller* m_pLobbyScene = nullptr;
  RoomManager::RoomFloorDataPtr m_pRoomFloorData;
  std::shared_ptr<const engine::Prefab> m_pItemConditionContent;
  std::shared_ptr<const engine::Prefab> m_pItemConditionThemaContent;
  std::shared_ptr<const engine::Prefab> m_pJobConditionContent;
  std::shared_ptr<const engine::Prefab> m_pLabelContent;
  engine::ui::Grid* m_pItemConditionGrid = nullptr;
  engine::ui::Grid* m_pJobConditionGrid = nullptr;
  engine::GameObject* m_pJobConditionExplainPanel = nullptr;
  engine::ui::Grid* m_pJobConditionExplainGrid = nullptr;
  engine::ui::Grid* m_pJobConditionThemaGrid = nullptr;
  engine::GameObject* m_pItemConditionExplainPanel = nullptr;
  engine::ui::Grid* m_pItemConditionExplainGrid = nullptr;

 private:
  /// Opens the floor on the device (the tutorial): the floor after the highest unlocked
  /// one, paid from the gold on the device.
  void UnlockInTutorial();
  /// Adds one theme-name label per theme id under `grid`.
  void AddThemaLabels(engine::ui::Grid& grid, const std::vector<int>& themaIds) const;
};
