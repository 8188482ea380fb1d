#pragma once
// LobbyScene_MutationListPanel: the mutants waiting outside the shelter (grade 1 entries of
// the player's waiting list) on a recycling grid of mutant rows, sorted by one of three keys
// in either direction, with their count against "MAX_OUTSIDE_CHARACTER_CNT". In state
// InComeWait each row has the move-in and banish buttons and the panel a banish-all button;
// in state Cure (opened from an empty cure slot) a tapped mutant goes into that slot.
//
// Sections of the .cpp: opening and closing, the rebuild, sorting, background and sort
// controls, banishing.
//
// Layout contract: the children named in BuildMutationListPanel (MutantPanelBuilders.h).

#include <string_view>
#include <vector>

#include "lobby/LobbyPanel.h"
#include "model/CharacterManager.h"
#include "panels/mutants/LobbyScene_MutationListContent.h"

namespace engine::ui {
class ReuseGrid;
}

class LobbyScene_MutationListPanel : public LobbyPanel {
 public:
  enum class PanelState : int { InComeWait = 0, Cure = 1 };
  enum class SortType : int { PollutionLevel = 1, Name = 2, Job = 3 };
  enum class SortRank : int { Up = 0, Down = 1 };

  std::string_view GetPanelName() const override { return LobbyPanelNames::kMutationListPanel; }
  /// The router's entry: state and isInit from the arguments.
  void OpenPanel(const LobbyPanelArgs& args) override;
  /// Opens in `state`; isInit resets the sort to PollutionLevel / Up and rebuilds the rows.
  void OpenPanel(PanelState state, bool isInit);
  /// Hides the backdrop and the panel; state Cure reopens the room panel in its Cure state.
  void ClosePanel() override;
  int GetPanelState() const override { return static_cast<int>(m_ePanelState); }

  void UpdateSortType();
  void UpdateSortRank();
  /// Refills and sorts the list, then the count, title and layout; with `isReposition` the
  /// grid's records are rebuilt, else the rows are redrawn with the records they hold.
  void UpdateMutationList(bool isReposition);
  /// The layout of background type 2 (InComeWait) or 1 (Cure).
  void SetBackGround(int type);
  /// Sorts the working list by the panel's key and direction.
  void MutationListSort();
  /// Sorts `list` by `type` and `rank` as the panel does (no second key).
  static void MutationListSort(std::vector<CharacterManager::CharacterOwnPtr>& list, SortType type, SortRank rank);
  /// "Count": the waiting mutants against the limit, red above it.
  void UpdateCount();
  /// Takes the rows of these mutants out of the grid and recounts (after a banishment).
  void RemoveMutationRows(const std::vector<int>& srls);

  // --- buttons -------------------------------------------------------------------------------
  void UpdateSortRankBtn();
  void SetSortType(SortType sortType);
  /// Shows the sort-type list when hidden, hides it when shown.
  void SortTypeBtn();
  /// A sort entry's tap: takes its key, rebuilds and closes the sort list.
  void SortContentClick(SortType sortType);
  /// Asks to banish every waiting mutant.
  void AllRemoveBtn();

  LobbyScene_Controller* m_pLobbyScene = nullptr;
  PanelState m_ePanelState = PanelState::InComeWait;
  SortType m_eSortType = SortType::PollutionLevel;
  SortRank m_eSortRank = SortRank::Up;
  LobbyScene_MutationListContent::State m_eMutationListContentType = LobbyScene_MutationListContent::State::InComeWait;
  /// The rows' grid (scene).
  engine::ui::ReuseGrid* m_pReuseGrid = nullptr;
  /// The pop-up list of sort keys (scene).
  engine::GameObject* m_pSortTypeList = nullptr;
  /// The waiting mutants shown, in display order (shared records, not owned).
  std::vector<CharacterManager::CharacterOwnPtr> m_lTempMutationList;
};

/// One entry of the pop-up sort list: the sort key it selects (set with the layout).
class LobbyScene_MutationSortContent : public engine::Component {
 public:
  LobbyScene_MutationListPanel::SortType m_eSortType = LobbyScene_MutationListPanel::SortType::PollutionLevel;
  /// The tap: the panel above takes this key, then the sort list closes.
  void OnClick();
};
