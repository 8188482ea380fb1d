// The room panel's layout.

#include "panels/rooms/RoomPanelBuilder.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ReuseGrid.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"
#include "panels/PanelLayouts.h"
#include "panels/citizens/CitizenPanelBuilders.h"
#include "panels/mutants/MutantPanelBuilders.h"
#include "panels/rooms/LobbyScene_RoomPanel.h"

using namespace panellayout;

namespace {

// Shared by both slot lists and their scroll bars, which keeps each bar as long as its list.
constexpr float kListHeight = 740.0f;

/// A clipped scroll view "name" with its recycling grid "Grid" (rows named "Row<index>").
engine::ui::ReuseGrid& SlotList(GameObject& root, const char* name, int depth) {
  // Centred at y -330, the 740 units of the list run from 40 down to -700, below the room kind
  // blocks at y 70.
  return RowList(Node(root, name, 0.0f, -330.0f), kListHeight, depth);
}

/// The cure room's slot rows: "Mutation Scroll View Back/Scroll View/Grid" (rows named
/// "Row<index>").
engine::ui::ReuseGrid& MutationSlotList(GameObject& root, int depth) {
  return RowList(Node(Node(root, "Mutation Scroll View Back", 0.0f, -330.0f), "Scroll View"), kListHeight, depth);
}

// Builds one level column and stores its grid straight in the panel's pointer, passed by
// reference. RoomDetailInfoSet later fills that grid; the height of 65 is repeated in
// RoomBaseInfoSet for a column with a next level beside it.
void LevelColumn(GameObject& state, const char* name, float x, engine::ui::Grid*& grid) {
  GameObject& column = Node(state, name, x, 65.0f);
  Text(column, "Label", 0.0f, 50.0f, 3);
  grid = &Node(column, "Grid", 0.0f, 0.0f)
              .AddComponent<engine::ui::Grid>(engine::ui::Grid::Arrangement::Vertical, 300.0f, 36.0f);
}

}  // namespace

LobbyScene_RoomPanel& BuildRoomPanel(GameObject& root) {
  using P = LobbyScene_RoomPanel;
  root.AddComponent<engine::ui::Panel>().SetDepth(kPanelDepth);
  // The component has to exist before the buttons, since their callbacks are bound to it, and
  // before its grid and popup pointers can be filled in below.
  auto& panel = root.AddComponent<LobbyScene_RoomPanel>();
  Picture(root, "BackGround", kLobby, "lobby_popup_bg_room", 0.0f, 0.0f, 1000.0f, 1600.0f, 0);
  ButtonAt(root, "CloseBtn", kLobby, "lobby_btn_close", 440.0f, 740.0f, 80.0f, 80.0f, 3, Call(panel, &P::CloseBtn));
  ButtonAt(root, "GuideBtn", kLobby, "lobby_btn_guide", 340.0f, 740.0f, 80.0f, 80.0f, 3, Call(panel, &P::GuideBtn));
  Text(root, "Name", 0.0f, 680.0f, 2);
  Text(Node(root, "AbilityType", -380.0f, 600.0f), "Label", 0.0f, 0.0f, 2);

  GameObject& state = Node(root, "State", 0.0f, 380.0f);
  Picture(state, "Sprite", kLobby, "lobby_icon_arrow", 0.0f, 65.0f, 60.0f, 60.0f, 2);
  LevelColumn(state, "Now", -150.0f, panel.m_pNowLevelGrid);
  LevelColumn(state, "Next", 150.0f, panel.m_pNextLevelGrid);
  // Template of one detail row. RoomDetailInfoSet makes a copy for each value that is not 0, and
  // Init finds the children by the names "Sprite" and "Label", so these must not change.
  panel.m_pRoomInfoContent = std::make_shared<const engine::Prefab>("RoomInfoContent", [](GameObject& row) {
    row.AddComponent<LobbyScene_RoomInfoContent>();
    Picture(row, "Sprite", kLobby, "", -120.0f, 0.0f, 30.0f, 30.0f, 3);
    Text(row, "Label", 20.0f, 0.0f, 3);
  });

  GameObject& upgrade = ButtonAt(root, "UpgradeBtn", kLobby, "lobby_btn_upgrade", 0.0f, 160.0f, 300.0f, 90.0f, 3,
                                 Call(panel, &P::UpgradeFloor));
  // The price group and the "MAX" text share the button, and RoomBaseInfoSet shows one or the
  // other. Max starts hidden.
  GameObject& price = Node(upgrade, "Upgrade");
  Picture(price, "Img", kLobby, "lobby_icon_gold", -60.0f, 0.0f, 40.0f, 40.0f, 4);
  Text(price, "Gold", 20.0f, 0.0f, 4);
  Hidden(Text(upgrade, "Max", 0.0f, 0.0f, 4, "MAX").GetGameObject());

  // This block and the total, stars and recipe button below share the strip around y 70. They
  // start hidden, and RoomSet shows those that fit the room kind. The repair button is a child of
  // the gate block, so it appears and disappears with it.
  GameObject& gate = Hidden(Node(root, "GateHp", 0.0f, 70.0f));
  Text(gate, "Label", -150.0f, 0.0f, 3);
  ButtonAt(gate, "RepairBtn", kLobby, "lobby_btn_repair", 300.0f, 0.0f, 200.0f, 70.0f, 3, Call(panel, &P::RepairGate));
  Text(Hidden(Node(root, "TotalGold", -200.0f, 70.0f)), "Label", 0.0f, 0.0f, 3);
  GameObject& stars = Hidden(Node(root, "FitnessStateGrid", 200.0f, 70.0f));
  // The stars stand at x 0, 50 and 100. RoomSet colours them in child order, so making them from
  // left to right lets the yellow ones fill from the left.
  for (int i = 0; i < 3; ++i) {
    Picture(stars, "Star" + std::to_string(i), kLobby, "lobby_star_gray", 50.0f * static_cast<float>(i), 0.0f, 40.0f, 40.0f, 3);
  }
  GameObject& recipes = Hidden(ButtonAt(root, "RecipeListBtn", kLobby, "lobby_btn_recipe", 300.0f, 70.0f, 200.0f, 70.0f, 3,
                                        Call(panel, &P::ItemRecipeListBtn)));
  Hidden(Picture(recipes, "New", kLobby, "lobby_icon_new", 90.0f, 30.0f, 30.0f, 30.0f, 4).GetGameObject());

  panel.m_pCitizenReuseGrid = &SlotList(root, "CitizenList", kPanelDepth + 1);
  panel.m_pCitizenReuseGrid->SetTemplate(*CitizenListCellTemplate());
  // The bar is a child of the root and not of the list, so hiding the list does not hide it;
  // SlotInfoSet switches it separately through this pointer.
  panel.m_pCitizenScrollBar = &Picture(root, "CitizenScrollBar", kLobby, "lobby_scrollbar", 470.0f, -330.0f, 10.0f,
                                       kListHeight, 2)
                                   .GetGameObject();
  // The cure room's slots are mutant rows, in a scroll view of their own.
  panel.m_pMutationReuseGrid = &MutationSlotList(root, kPanelDepth + 1);
  panel.m_pMutationReuseGrid->SetTemplate(*MutationListCellTemplate());
  // Lies exactly over the citizen bar. This works because SlotInfoSet leaves just the bar of the
  // visible list on.
  panel.m_pMutationScrollBar = &Picture(root, "MutationScrollBar", kLobby, "lobby_scrollbar", 470.0f, -330.0f, 10.0f,
                                        kListHeight, 2)
                                    .GetGameObject();

  GameObject& gold = Hidden(Picture(root, "ProductGoldInfoBack", kLobby, "lobby_popup_bg_small", 0.0f, 0.0f, 700.0f, 600.0f,
                                    40)
                                .GetGameObject());
  // The popup gets a panel of its own, 20 above the room panel's depth, to be drawn over the slot
  // lists, which use a depth of 1 above it.
  gold.AddComponent<engine::ui::Panel>().SetDepth(kPanelDepth + 20);
  panel.m_pProductGoldInfoBack = &gold;
  Text(Node(gold, "TotalGold", 0.0f, 180.0f), "Label", 0.0f, 0.0f, 41);
  GameObject& parts = Node(gold, "Grid", 0.0f, 60.0f);
  float y = 0.0f;
  // The lines go down in steps of 60, at y 0, -60 and -120. OpenProductGoldInfo finds them by
  // these names.
  for (const char* name : {"HappyGold", "AbilityGold", "LevelGold"}) {
    Text(Node(parts, name, 0.0f, y), "Label", 0.0f, 0.0f, 41);
    y -= 60.0f;
  }
  // Closes just the popup; the room panel has its own button of the same name under the root.
  ButtonAt(gold, "CloseBtn", kLobby, "lobby_btn_close", 300.0f, 250.0f, 80.0f, 80.0f, 42, Call(panel, &P::CloseProductGoldInfo));
  // The panel is built inactive and is switched on by OpenPanel, which also fills it.
  root.SetActive(false);
  return panel;
}
