#pragma once
// What the lobby panels' builders share: the building vocabulary of PanelUi, the lobby atlas
// and the panels' draw order, the size of a citizen or mutant row, the "CitizenImg" portrait
// those rows and cards draw, and the clipped scroll view of recycled rows the lists sit in.
//
// A builder says `using namespace panellayout;` and builds with these names.

#include "engine/core/GameObject.h"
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

}  // namespace panellayout
