#pragma once
// LobbyScene_AutoExploreCitizenListPanel: the citizen picker of an automatic expedition
// into the selected theme, or of a challenge expedition into the selected map. It shows the
// jobs the theme or map accepts and the eligible citizens in citizen list cells, sorted by
// one of six keys either way (the citizen list's sort). A row's tap hands the citizen to the
// citizen info panel (LobbyScene_CitizenListContent::OnClick).
//
// Layout contract: the children named in BuildAutoExploreCitizenListPanel
// (AutoExplorePanelBuilders.h).

#include <memory>
#include <string_view>
#include <vector>

#include "lobby/LobbyPanel.h"
#include "model/CharacterManager.h"
#include "panels/citizens/LobbyScene_CitizenListContent.h"
#include "panels/citizens/LobbyScene_CitizenListPanel.h"

namespace engine {
class Prefab;
namespace ui {
class Grid;
class ReuseGrid;
}  // namespace ui
}  // namespace engine

class LobbyScene_AutoExploreCitizenListPanel : public LobbyPanel {
 public:
  enum class PanelState : int { AutoExploreAlram = 0, AutoExploreMapSelect = 1, ChallengeExplore = 2 };
  using SortType = LobbyScene_CitizenListPanel::SortType;
  using SortRank = LobbyScene_CitizenListPanel::SortRank;

  std::string_view GetPanelName() const override { return LobbyPanelNames::kAutoExploreCitizenListPanel; }
  /// The router's entry: state and isInit (`flag`) from the arguments.
  void OpenPanel(const LobbyPanelArgs& args) override;
  void OpenPanel(PanelState state, bool isInit);
  /// Hides backdrop and panel and reopens the origin (the list, or the map selection).
  void ClosePanel() override;
  /// Hides backdrop and panel and opens nothing.
  void CloseOnlyPanel();
  int GetPanelState() const override { return static_cast<int>(m_ePanelState); }

  void UpdateSortType();
  void UpdateSortRank();
  /// Refills, sorts and shows the rows; without `isReposition` the rows on the grid are
  /// only redrawn with the records they hold.
  void UpdateCitizenList(bool isReposition);
  void CitizenListSort();
  void UpdateSortRankBtn();
  void SetSortType(SortType sortType);
  void SortTypeBtn();

  PanelState m_ePanelState = PanelState::AutoExploreAlram;
  SortType m_eSortType = SortType::Level;
  SortRank m_eSortRank = SortRank::Up;
  engine::ui::ReuseGrid* m_pReuseGrid = nullptr;
  engine::GameObject* m_pSortTypeList = nullptr;
  engine::ui::Grid* m_pJobGrid = nullptr;
  std::shared_ptr<const engine::Prefab> m_pJobContent;
  std::vector<CharacterManager::CharacterOwnPtr> m_lTempCitizenList;
  LobbyScene_CitizenListContent::State m_eCitizenListContentType = LobbyScene_CitizenListContent::State::AutoExploreAlram;
};

/// One entry of the picker's sort list: the sort key it selects (set with the layout).
class LobbyScene_AutoExploreCitizenListSortContent : public engine::Component {
 public:
  LobbyScene_AutoExploreCitizenListPanel::SortType m_eSortType = LobbyScene_AutoExploreCitizenListPanel::SortType::Level;
  void OnClick();
};
