#pragma once
// What the citizen list and the mutant list share: the comparisons their sorts are made of,
// the rebuild of their recycling grid from the sorted characters, their sort controls
// ("SortListBtn", "SortTypeListPanel", "SortRankBtn") with the taps on them, and the count
// of characters waiting outside.

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/ui/ReuseGrid.h"
#include "model/CharacterManager.h"

namespace engine {
class GameObject;
}

namespace characterlists {

/// A comparison as the lists define it: s when a > b, -s when a < b, else 0.
inline int Compare(long long a, long long b, int s) { return a > b ? s : (a < b ? -s : 0); }

/// Names compare as text by code point (UTF-8 byte order), the same in every locale: a before
/// b when `isDown` and a is the smaller, or when not and a is the larger (-1, 0 or 1).
int CompareNames(const std::string& a, const std::string& b, bool isDown);

/// With `isReposition` the grid's records become one `Record` a character of `characters`,
/// in order, of row state `state`; else the rows are redrawn with the records they hold.
/// Nothing without a grid.
template <class Record, class State>
void ShowRows(engine::ui::ReuseGrid* grid, const std::vector<CharacterManager::CharacterOwnPtr>& characters,
              State state, bool isReposition) {
  if (grid == nullptr) return;
  if (!isReposition) {
    grid->UpdateAllCellData();
    return;
  }
  grid->ClearItem();
  for (std::size_t i = 0; i < characters.size(); ++i) {
    auto record = std::make_shared<Record>();
    record->Index(static_cast<int>(i));
    record->m_pCharacterOwn = characters[i];
    record->m_eListType = state;
    grid->AddItem(record, i + 1 == characters.size());
  }
}

/// "SortListBtn/Label": the text of the key of sort type `type` (1 for the first of
/// `keys`), empty for a type outside them.
void ShowSortType(const engine::GameObject& root, int type, std::span<const char* const> keys);
/// "SortRankBtn": the up or down arrow and its label.
void ShowSortRank(const engine::GameObject& root, bool isUp);
/// The sort button and its pop-up list left of the banish-all button, which is shown; or,
/// without it, at the right with the banish-all button hidden.
void PlaceSortControls(const engine::GameObject& root, bool withAllRemove);
/// "Count": `count` against "MAX_OUTSIDE_CHARACTER_CNT", red above it.
void ShowOutsideCount(const engine::GameObject& root, int count);
/// Shows `object` when it is hidden, hides it when it is shown; nothing for none.
void ToggleShown(engine::GameObject* object);
/// Hides `object`; nothing for none.
void Hide(engine::GameObject* object);

/// The taps on a list's sort controls, the same in every list. `Panel` holds `m_eSortType`,
/// `m_eSortRank` (Up or Down) and `m_pSortTypeList` (the pop-up list of sort keys), and
/// draws its controls again with `UpdateSortType()` and `UpdateSortRank()`; `Rebuild` is its
/// list update, called to rebuild the list from the top after a change.
template <class Panel, void (Panel::*Rebuild)(bool)>
struct SortControls {
  /// The list opening: the pop-up list of sort keys closed and, with `isInit`, the sort
  /// back to `first` going up; the controls drawn, then the list (from the top with `isInit`).
  template <class SortType>
  static void Open(Panel& panel, bool isInit, SortType first) {
    Hide(panel.m_pSortTypeList);
    if (isInit) {
      panel.m_eSortType = first;
      panel.m_eSortRank = decltype(panel.m_eSortRank)::Up;
    }
    panel.UpdateSortType();
    panel.UpdateSortRank();
    (panel.*Rebuild)(isInit);
  }
  /// "SortListBtn": the pop-up list of sort keys opens or closes.
  static void ToggleTypeList(Panel& panel) { ToggleShown(panel.m_pSortTypeList); }
  /// "SortRankBtn": the other direction.
  static void FlipRank(Panel& panel) {
    using Rank = decltype(panel.m_eSortRank);
    panel.m_eSortRank = panel.m_eSortRank == Rank::Up ? Rank::Down : Rank::Up;
    panel.UpdateSortRank();
    (panel.*Rebuild)(true);
  }
  /// A sort key taken; `isFromList` (a tap on an entry of the pop-up list) closes the list.
  template <class SortType>
  static void TakeType(Panel& panel, SortType sortType, bool isFromList) {
    panel.m_eSortType = sortType;
    panel.UpdateSortType();
    (panel.*Rebuild)(true);
    if (isFromList) ToggleTypeList(panel);
  }
};

}  // namespace characterlists
