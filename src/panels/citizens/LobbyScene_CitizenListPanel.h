#pragma once
// LobbyScene_CitizenListPanel: the lobby's citizen list, a filtered and sorted selection of
// the player's citizens on a recycling grid of citizen list cells. Its state decides which
// citizens are listed, the title, the background, the rows' content type and where closing
// returns to.
//
// Sections of the .cpp: opening and closing, the rebuild (UpdateCitizenList), sorting
// (CitizenListSort, also usable on its own), the background and the sort controls, the
// banish-all button.
//
// Layout contract: the children named in BuildCitizenListPanel (CitizenPanelBuilders.h).

#include <string_view>
#include <vector>

#include "lobby/LobbyPanel.h"
#include "model/CharacterManager.h"
#include "panels/citizens/LobbyScene_CitizenListContent.h"

namespace engine::ui {
class ReuseGrid;
}

class LobbyScene_CitizenListPanel : public LobbyPanel {
 public:
  enum class PanelState : int {
    ExploreStart = 0,
    ExploreWait = 1,
    AllShow = 2,
    InComeWait = 3,
    Create = 4,
    Live = 5,
    Product = 6,
    Gate = 7,
    PvP = 8,
  };
  enum class SortType : int { Level = 1, Name = 2, Job = 3, State = 4, Happiness = 5, Ability = 6 };
  enum class SortRank : int { Up = 0, Down = 1 };

  std::string_view GetPanelName() const override { return LobbyPanelNames::kCitizenListPanel; }
  /// The router's entry: state and isInit from the arguments.
  void OpenPanel(const LobbyPanelArgs& args) override;
  void OpenPanel(PanelState state, bool isInit);
  /// Hides the backdrop and the panel, then returns by state (map selection, room panel).
  void ClosePanel() override;
  int GetPanelState() const override { return static_cast<int>(m_ePanelState); }
  /// Sets the state without redrawing.
  void SetPanelState(PanelState state) { m_ePanelState = state; }

  /// Rebuilds the shown list; with `isReposition` the grid's records are rebuilt, else the
  /// rows on the grid are redrawn with the records they hold.
  void UpdateCitizenList(bool isReposition);
  /// Sorts `list` by `type` and `rank` as the list does (no second key).
  static void CitizenListSort(std::vector<CharacterManager::CharacterOwnPtr>& list, SortType type, SortRank rank);

  // --- buttons -----------------------------------------------------------------------------
  void SortTypeBtn();
  void UpdateSortRankBtn();
  void SetSortType(SortType sortType);
  /// A sort-list entry's tap: takes the type, rebuilds and closes the sort list.
  void SortContentClick(SortType sortType);
  void AllRemoveBtn();

  PanelState m_ePanelState = PanelState::AllShow;
  SortType m_eSortType = SortType::Level;
  SortRank m_eSortRank = SortRank::Up;
  LobbyScene_CitizenListContent::State m_eCitizenListContentType = LobbyScene_CitizenListContent::State::Normal;
  /// The list's grid (scene).
  engine::ui::ReuseGrid* m_pReuseGrid = nullptr;
  /// The pop-up list of sort keys (scene).
  engine::GameObject* m_pSortTypeList = nullptr;
  /// The citizens shown, in display order.
  std::vector<CharacterManager::CharacterOwnPtr> m_lTempCitizenList;

  /// The sort controls drawn again from the panel's sort type and rank.
  void UpdateSortType();
  void UpdateSortRank();

 private:
  void SetBackGround(int kind);
};

/// One entry of the pop-up sort list: the sort key it selects (set with the layout).
class LobbyScene_CitizenListSortContent : public engine::Component {
 public:
  LobbyScene_CitizenListPanel::SortType m_eSortType = LobbyScene_CitizenListPanel::SortType::Level;
  /// The tap: the panel above takes this key.
  void OnClick();
};
