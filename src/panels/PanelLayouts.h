#pragma once
// What the lobby panels' builders share: the building vocabulary of PanelUi, the lobby atlas
// and the panels' draw order, the size of a citizen or mutant row, the "CitizenImg" portrait
// those rows and cards draw, the clipped scroll view of recycled rows the lists sit in and
// the sort controls of the character lists.
//
// A builder says `using namespace panellayout;` and builds with these names.

#include <cstddef>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"
#include "frame/PanelUi.h"
#include "frame/PanelUi_Bind.h"

namespace engine::ui {
class ReuseGrid;
}

namespace panellayout {

using engine::GameObject;
using panelui::Bar;
using panelui::ButtonAt;
using panelui::Call;
using panelui::Hidden;
using panelui::Node;
using panelui::Picture;
using panelui::Text;

/// The atlas of the lobby's panels.
inline constexpr const char* kLobby = "lobby";
/// The draw order of a lobby panel; its scroll views and pop-ups lie a little above it.
inline constexpr int kPanelDepth = 100;
/// A citizen or mutant row of a list.
inline constexpr float kCellWidth = 900.0f;
inline constexpr float kCellHeight = 240.0f;

/// "CitizenImg" (the profile box) with its five layers "Body", "Hair", "Face", "Suit", "Mask"
/// and the job icon "Job", the box at `depth` and the layers above it.
void Portrait(GameObject& parent, float x, float y, int depth);

/// Makes `list` a scroll view clipped to kCellWidth x `height` at draw order `depth`, holding
/// the recycling grid "Grid" of row-sized cells from its top. Rows are named by the record
/// they show ("Row<index>"), so a script can name "Row0". The caller sets the row template.
engine::ui::ReuseGrid& RowList(GameObject& list, float height, int depth);

/// One entry of a sort pop-up: the name of its button (and its label's text) and its key.
template <class Type>
struct SortEntry {
  const char* name;
  Type type;
};

/// A character list's sort controls: "SortListBtn" (with "Label") at (`sortX`, 448) showing
/// or hiding "SortTypeListPanel" at (`listX`, 0), a hidden pop-up above the rows with one
/// button per entry whose `Entry` component selects the entry's key; then "SortRankBtn"
/// (with "Label") turning the direction.
template <class Entry, class ListPanel, class Type, std::size_t N>
void SortControls(GameObject& root, ListPanel& panel, float sortX, float listX, const SortEntry<Type> (&entries)[N]) {
  GameObject& sortBtn = ButtonAt(root, "SortListBtn", kLobby, "lobby_btn_sort", sortX, 448.0f, 220.0f, 70.0f, 3,
                                 Call(panel, &ListPanel::SortTypeBtn));
  Text(sortBtn, "Label", 0.0f, 0.0f, 4);
  GameObject& sortList = Node(root, "SortTypeListPanel", listX, 0.0f);
  // The pop-up list lies over the rows, whose scroll view is a panel of its own.
  sortList.AddComponent<engine::ui::Panel>().SetDepth(kPanelDepth + 10);
  panel.m_pSortTypeList = &sortList;
  float y = 380.0f;
  for (const SortEntry<Type>& entry : entries) {
    GameObject& item = ButtonAt(sortList, entry.name, kLobby, "lobby_btn_sortlist", 280.0f, y, 220.0f, 60.0f, 20, nullptr);
    auto& content = item.AddComponent<Entry>();
    content.m_eSortType = entry.type;
    item.GetComponent<engine::ui::Button>()->AddOnClick(Call(content, &Entry::OnClick));
    Text(item, "Label", 0.0f, 0.0f, 21, entry.name);
    y -= 62.0f;
  }
  sortList.SetActive(false);
  GameObject& rankBtn = ButtonAt(root, "SortRankBtn", kLobby, "invasion_button_up", 430.0f, 448.0f, 100.0f, 70.0f, 3,
                                 Call(panel, &ListPanel::UpdateSortRankBtn));
  Text(rankBtn, "Label", 0.0f, 0.0f, 4);
}

}  // namespace panellayout
