// The lobby panels' shared layouts: the portrait and the list of recycled rows.

#include "panels/PanelLayouts.h"

#include <string>

#include "engine/ui/ReuseGrid.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"

namespace panellayout {

// Builds the portrait and the recycled row list from named child objects. Portrait gives each
// layer its own depth so that later ones cover earlier ones: with `depth` 10 the box is at 10,
// "Body" to "Mask" at 11 to 15 and "Job" at 16.
void Portrait(GameObject& parent, float x, float y, int depth) {
  GameObject& img = Picture(parent, "CitizenImg", kLobby, "lobby_content_profilebox", x, y, 150.0f, 150.0f, depth)
                        .GetGameObject();
  int layer = depth + 1;
  for (const char* name : {"Body", "Hair", "Face", "Suit", "Mask"}) {
    Picture(img, name, "thumbnail", "", 0.0f, 0.0f, 150.0f, 150.0f, layer++);
  }
  Picture(img, "Job", kLobby, "", 55.0f, -55.0f, 40.0f, 40.0f, layer);
}

engine::ui::ReuseGrid& RowList(GameObject& list, float height, int depth) {
  auto& view = list.AddComponent<engine::ui::Panel>();
  view.SetDepth(depth);
  view.SetClipping({0.0f, 0.0f}, {kCellWidth, height});
  list.AddComponent<engine::ui::ScrollView>();
  // Puts the first row's upper edge at the window's top: for height 1100 the centre is 550 - 120 =
  // 430.
  GameObject& gridObject = Node(list, "Grid", 0.0f, height / 2.0f - kCellHeight / 2.0f);
  auto& grid = gridObject.AddComponent<engine::ui::ReuseGrid>();
  grid.SetCellSize(kCellWidth, kCellHeight);
  // Rows are reused, so the name is set again on each fill.
  grid.SetFillCallback([](GameObject& row, int index) { row.SetName("Row" + std::to_string(index)); });
  return grid;
}

}  // namespace panellayout
