#pragma once
// The occupation campaign's lobby panels and their rows:
//   LobbyScene_OccupationPanel          - the campaign map: the targets as cells in rows of
//                                         4 and 5, my side's strength, fuel, progress, and
//                                         the shortcuts (fuel, RP cure, citizen list, guide)
//   LobbyScene_OccupationContent        - one map cell
//   LobbyScene_OccupationInfoPanel      - the target sheet: both sides, the start costs, the
//                                         rewards and the start
//   LobbyScene_OccuaptionCitizenPanel   - my side as a sortable list of citizens
//   LobbyScene_OccuaptionCitizenContent - one row of it
//   LobbyScene_OccupationSortContent    - one entry of its sort menu
// The layouts are OccupationPanelBuilders.cpp.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "lobby/LobbyPanel.h"
#include "model/CharacterManager.h"

namespace engine {
class GameObject;
class Prefab;
}  // namespace engine

class LobbyScene_OccupationPanel : public LobbyPanel {
 public:
  std::string_view GetPanelName() const override { return LobbyPanelNames::kOccupationSelectPanel; }
  void OpenPanel(const LobbyPanelArgs& args) override;
  void OpenPanel();
  /// Fuel: the inventory in its fuel mode, returning here.
  void FuelCharge();
  /// The RP cure of every citizen for gold.
  void AllRpCure();
  void OpenOccupationCitizenList();
  void DirectGuideBtn();

  /// Local position of cell `index` (from 0) of the map: rows of 4 and 5 cells in turn.
  static engine::Vector3 CellPosition(int index);

  engine::GameObject* m_pOccupationScrollView = nullptr;
  const engine::Prefab* m_pOccupationContent = nullptr;
  engine::GameObject* m_pInvasionRewardBack = nullptr;
};

class LobbyScene_OccupationContent : public engine::Component {
 public:
  /// Shows the id and the cell's state: cleared, open or locked.
  void InitContent(int id);
  /// Selects the target; the open one opens its sheet, a locked one its reward preview.
  void OnClick();

  engine::GameObject* m_pLabel = nullptr;
  int m_iId = 0;
};

class LobbyScene_OccupationInfoPanel : public LobbyPanel {
 public:
  std::string_view GetPanelName() const override { return LobbyPanelNames::kOccupationInfoPanel; }
  void OpenPanel(const LobbyPanelArgs& args) override;
  void OpenPanel();
  /// The start: fuel, then gold, then a shelter with citizens; then "occupation/captureStart".
  void StartInvasion();
  /// Hides the sheet and reopens the map.
  void ClosePanel() override;
};

class LobbyScene_OccuaptionCitizenPanel : public LobbyPanel {
 public:
  enum class PanelState { Normal = 0, OccuaptionSelect = 1, OccuaptionInfo = 2 };
  enum class SortType { AP = 0, DP = 1, Level = 2 };
  enum class SortRank { Up = 0, Down = 1 };

  std::string_view GetPanelName() const override { return LobbyPanelNames::kOccupationCitizenListPanel; }
  void OpenPanel(const LobbyPanelArgs& args) override;
  void OpenPanel(PanelState state);
  /// Hides the list; opened from the map, reopens the map.
  void ClosePanel() override;
  /// Hides the list and reopens nothing.
  void OnlyClosePanel();
  int GetPanelState() const override { return static_cast<int>(m_ePanelState); }
  void UpdateMyGroupInfo();
  void UpdateSortRank();
  void UpdateSortType();
  void UpdateCitizenList();
  void UpdateSortRankBtn();
  void SetSortType(SortType sortType);
  void SortTypeBtn();
  void CitizenListSort();
  void FuelChargeBtn();
  void AllRpCureBtn();
  void DirectGuideBtn();

  const engine::Prefab* m_pCitizenContent = nullptr;
  engine::GameObject* m_pSortTypeList = nullptr;
  engine::GameObject* m_pCitizenGrid = nullptr;
  PanelState m_ePanelState = PanelState::Normal;
  SortType m_eSortType = SortType::AP;
  SortRank m_eSortRank = SortRank::Up;
  std::vector<CharacterManager::CharacterOwnPtr> m_lTempCitizenList;
};

class LobbyScene_OccuaptionCitizenContent : public engine::Component {
 public:
  void Init(const CharacterManager::CharacterOwnPtr& characterOwn);
  /// A citizen at home opens its info card; one away on an automatic expedition nothing.
  void OnClick();

  CharacterManager::CharacterOwnPtr m_pCharacterOwn;
};

class LobbyScene_OccupationSortContent : public engine::Component {
 public:
  /// The list's sort type becomes this entry's; the menu closes.
  void OnClick();

  LobbyScene_OccuaptionCitizenPanel::SortType m_eSortType = LobbyScene_OccuaptionCitizenPanel::SortType::AP;
  LobbyScene_OccuaptionCitizenPanel* m_pPanel = nullptr;
};

/// The layouts (OccupationPanelBuilders.cpp): each adds its panel component and children.
void BuildOccupationPanel(engine::GameObject& root);
void BuildOccupationInfoPanel(engine::GameObject& root);
void BuildOccupationCitizenPanel(engine::GameObject& root);
