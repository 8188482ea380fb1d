// The mutant list panel: opening and closing, the rebuild, sorting, background and sort
// controls, banishing.

#include "panels/mutants/LobbyScene_MutationListPanel.h"

#include <algorithm>
#include <string>

#include "data/GlobalManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/ReuseGrid.h"
#include "frame/LanguageManager.h"
#include "frame/PanelUi.h"
#include "frame/UI_FeedbackPanel.h"
#include "lobby/LobbySceneParts.h"
#include "lobby/LobbyScene_Controller.h"
#include "net/PlayerManager.h"
#include "panels/CharacterLists.h"

/// The taps on the list's sort controls.
using MutantSorts =
    characterlists::SortControls<LobbyScene_MutationListPanel, &LobbyScene_MutationListPanel::UpdateMutationList>;

namespace {

using MutantPtr = CharacterManager::CharacterOwnPtr;
using CellData = LobbyScene_MutationListContent::MutationListItemCellData;
using RowState = LobbyScene_MutationListContent::State;

// Shows the waiting mutants of the player's list as sorted rows and keeps rows, count and texts in
// step with that list. A rebuild filters the list by grade into a working copy, sorts it,
// refreshes the count, picks background and row kind from the panel state, then fills the grid.
// Sort taps go through MutantSorts, which is given UpdateMutationList as its rebuild. Removing
// banished mutants skips the rebuild and edits the working list and the grid records side by side.
std::string Text(std::string_view key) { return LanguageManager::GetInst().GetText(key); }

// The null test comes first, so an empty list entry is skipped; m_pData is not tested and must be
// set on a non-null entry.
bool IsMutant(const MutantPtr& c) { return c && c->m_pData->m_iGrade == 1; }

// Counts from the player's list on each call, not from m_lTempMutationList, so the number is right
// even before a rebuild.
int WaitingMutants() {
  const auto& list = *PlayerManager::GetInst().m_lWaitCharacterList;
  return static_cast<int>(std::count_if(list.begin(), list.end(), IsMutant));
}

using characterlists::Compare;

}  // namespace

// --- opening and closing ----------------------------------------------------------------------------

void LobbyScene_MutationListPanel::OpenPanel(const LobbyPanelArgs& args) {
  LobbyPanel::OpenPanel(args);
  // args.state must be 0 (InComeWait) or 1 (Cure); the cast does not check it.
  OpenPanel(static_cast<PanelState>(args.state), args.flag);
}

void LobbyScene_MutationListPanel::OpenPanel(PanelState state, bool isInit) {
  m_pLobbyScene = Lobby();
  m_ePanelState = state;
  // Written back so that m_kArgs matches the panel also when this overload is called directly,
  // without router arguments.
  m_kArgs.state = static_cast<int>(state);
  m_kArgs.flag = isInit;
  GetGameObject().SetActive(true);
  // The state must be stored before this call, because a rebuild reads it to choose the background
  // and row kind.
  MutantSorts::Open(*this, isInit, SortType::PollutionLevel);
}

void LobbyScene_MutationListPanel::ClosePanel() {
  LobbyPanel::ClosePanel();
  LobbyScene_Controller* lobby = Lobby();
  if (lobby != nullptr && m_ePanelState == PanelState::Cure) lobby->OpenRoomPanel(2);  // Cure
  TutorialManager& tutorial = TutorialManager::Instance();
  // Only step 3000 is advanced by closing the list. This comes after the room panel was reopened,
  // so in state Cure the next step begins with that call already made.
  if (tutorial.isEnable() && tutorial.GetNowStep() == 3000) tutorial.NextStep();
}

// --- the rebuild ----------------------------------------------------------------------------------------

void LobbyScene_MutationListPanel::UpdateMutationList(bool isReposition) {
  // Only pointers are copied, so sorting reorders this working list and leaves the player's own
  // order alone.
  m_lTempMutationList.clear();
  for (const MutantPtr& c : *PlayerManager::GetInst().m_lWaitCharacterList) {
    if (IsMutant(c)) m_lTempMutationList.push_back(c);
  }
  MutationListSort();
  UpdateCount();
  if (m_ePanelState == PanelState::InComeWait) {
    SetBackGround(2);
    m_eMutationListContentType = RowState::InComeWait;
  } else {
    SetBackGround(1);
    m_eMutationListContentType = RowState::SlotCure;
  }
  panelui::SetText(GetGameObject(), "Title", Text("MUTATION_LIST_MOVE_IN"));

  // Must come last: it takes the sorted list and the row kind chosen just above.
  characterlists::ShowRows<CellData>(m_pReuseGrid, m_lTempMutationList, m_eMutationListContentType, isReposition);
}

void LobbyScene_MutationListPanel::UpdateCount() { characterlists::ShowOutsideCount(GetGameObject(), WaitingMutants()); }

// Matches by m_iId and leaves the player's waiting list alone. The count is taken from that list,
// so the mutants must have left it before this call for the number to drop.
void LobbyScene_MutationListPanel::RemoveMutationRows(const std::vector<int>& srls) {
  auto removed = [&](const MutantPtr& c) { return c && std::find(srls.begin(), srls.end(), c->m_iId) != srls.end(); };
  std::erase_if(m_lTempMutationList, removed);
  if (m_pReuseGrid != nullptr) {
    // A copy: removing a record changes the grid's list.
    const std::vector<std::shared_ptr<engine::ui::ReuseCellData>> records = m_pReuseGrid->GetDataList();
    for (const auto& record : records) {
      // A record of another type gives null here and stays in the grid.
      const auto* row = dynamic_cast<const CellData*>(record.get());
      // The copied vector still holds a shared pointer, so the record stays alive while the grid
      // drops its own.
      if (row != nullptr && removed(row->m_pCharacterOwn)) m_pReuseGrid->RemoveItem(*record);
    }
  }
  // Outside the grid check, so the count is refreshed even when no grid is set.
  UpdateCount();
}

// --- sorting -----------------------------------------------------------------------------------------------

void LobbyScene_MutationListPanel::MutationListSort() { MutationListSort(m_lTempMutationList, m_eSortType, m_eSortRank); }

// The list must hold no null entries, since the comparison dereferences both sides;
// UpdateMutationList ensures this with IsMutant. std::sort is not stable, so mutants with equal
// keys may come out in any order.
void LobbyScene_MutationListPanel::MutationListSort(std::vector<MutantPtr>& list, SortType type, SortRank rank) {
  if (static_cast<int>(type) < 1 || static_cast<int>(type) > 3) return;
  // The numeric keys take the direction as this factor, -1 for Up and 1 for Down; names take it as
  // a flag instead.
  const int s = rank == SortRank::Up ? -1 : 1;
  auto compare = [&](const MutantPtr& a, const MutantPtr& b) -> int {
    switch (type) {
      case SortType::PollutionLevel:
        // The level the mutant came with, not what is left of it.
        return Compare(a->m_pData->m_iStartPollutionLevel, b->m_pData->m_iStartPollutionLevel, s);
      case SortType::Name:
        return characterlists::CompareNames(a->m_pData->m_strName, b->m_pData->m_strName, rank == SortRank::Down);
      case SortType::Job: return Compare(a->m_pData->m_iJobId, b->m_pData->m_iJobId, s);
    }
    return 0;
  };
  // Strictly below 0, so equal mutants give false both ways, as std::sort requires; "<=" would
  // break its ordering rule.
  std::sort(list.begin(), list.end(), [&](const MutantPtr& a, const MutantPtr& b) { return compare(a, b) < 0; });
}

// --- background and sort controls ----------------------------------------------------------------------------

void LobbyScene_MutationListPanel::SetBackGround(int type) {
  engine::GameObject& root = GetGameObject();
  // Both are hidden first, so switching type never leaves two backgrounds on; a type other than 1
  // or 2 shows neither.
  panelui::SetShown(root, "BackGround1", false);
  panelui::SetShown(root, "BackGround2", false);
  if (type == 2) {
    panelui::SetShown(root, "BackGround2", true);
    characterlists::PlaceSortControls(root, true);
  } else if (type == 1) {
    panelui::SetShown(root, "BackGround1", true);
    characterlists::PlaceSortControls(root, false);
  }
}

void LobbyScene_MutationListPanel::UpdateSortType() {
  // Kept in the order of SortType, whose values start at 1: PollutionLevel is 1 but sits at index
  // 0.
  static constexpr const char* kKeys[] = {"POLLUTION_LEVEL", "NAME", "JOB"};
  characterlists::ShowSortType(GetGameObject(), static_cast<int>(m_eSortType), kKeys);
}

void LobbyScene_MutationListPanel::UpdateSortRank() {
  characterlists::ShowSortRank(GetGameObject(), m_eSortRank == SortRank::Up);
}

void LobbyScene_MutationListPanel::SortTypeBtn() { MutantSorts::ToggleTypeList(*this); }
void LobbyScene_MutationListPanel::UpdateSortRankBtn() { MutantSorts::FlipRank(*this); }
void LobbyScene_MutationListPanel::SetSortType(SortType sortType) { MutantSorts::TakeType(*this, sortType, false); }
void LobbyScene_MutationListPanel::SortContentClick(SortType sortType) { MutantSorts::TakeType(*this, sortType, true); }

// The entry finds its panel by climbing the parents, so it must sit below the panel; otherwise the
// tap does nothing.
void LobbyScene_MutationSortContent::OnClick() {
  if (auto* panel = GetGameObject().GetComponentInParent<LobbyScene_MutationListPanel>()) {
    panel->SortContentClick(m_eSortType);
  }
}

// --- banishing -------------------------------------------------------------------------------------------------

void LobbyScene_MutationListPanel::AllRemoveBtn() {
  LobbyScene_Controller* lobby = Lobby();
  if (lobby == nullptr) return;
  if (UI_FeedbackPanel* popup = lobby->GetFeedbackPanel()) {
    popup->GetGameObject().SetActive(true);
    // Only asks: nothing is removed here. The number is counted at the moment of the tap, and
    // MutationAllRemove tells the popup which banishment is meant.
    popup->OpenBanishOkCancelPanel(LanguageManager::GetInst().GetText("WAIT_MUTATION_ALL_KICK", std::to_string(WaitingMutants())),
                                   Text("MUTATION_BANISH_POINT_NOT_GET"), UI_BanishOkCancel::State::MutationAllRemove,
                                   nullptr);
  }
}
