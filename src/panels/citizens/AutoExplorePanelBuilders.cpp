// The layouts of the automatic-expedition list, info panel and citizen picker.

#include "panels/citizens/AutoExplorePanelBuilders.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ReuseGrid.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"
#include "model/RewardFigure.h"
#include "panels/PanelLayouts.h"
#include "panels/citizens/CitizenPanelBuilders.h"
#include "panels/citizens/LobbyScene_AutoExploreCitizenListPanel.h"
#include "panels/citizens/LobbyScene_AutoExploreInfoPanel.h"
#include "panels/citizens/LobbyScene_AutoExploreListPanel.h"

using namespace panellayout;

namespace {

// Builds the object trees of three expedition panels. Each builder adds the panel component to
// `root` first, because the frame and the button callbacks are bound to it, then creates the named
// children, stores pointers to some of them in the panel's fields and hides `root` before
// returning the panel. Repeated content, such as list rows, found items and job icons, is handed
// over as prefabs or a row template. The stored pointers refer to objects under `root`, so they
// are good only while that tree lives.
constexpr const char* kAuto = "auto";

/// The panel's frame: its draw order, the back, "Title" and "CloseBtn" calling `close`.
template <class P>
void Frame(GameObject& root, P& panel, float height) {
  root.AddComponent<engine::ui::Panel>().SetDepth(kPanelDepth);
  Picture(root, "BackGround", kLobby, "lobby_popup_bg_1", 0.0f, 0.0f, 1000.0f, height, 0);
  Text(root, "Title", 0.0f, height * 0.5f - 70.0f, 2);
  ButtonAt(root, "CloseBtn", kLobby, "lobby_btn_close", 440.0f, height * 0.5f - 70.0f, 80.0f, 80.0f, 3,
           Call(static_cast<LobbyPanel&>(panel), &LobbyPanel::ClosePanel));
}

/// A clipped scroll view `name` of `width` x `height` holding a grid "Table" or "Grid".
engine::ui::Grid& ScrolledGrid(GameObject& root, const char* name, const char* gridName, float y, float width, float height,
                               engine::ui::Grid::Arrangement arrangement, float cellW, float cellH, int perLine) {
  GameObject& list = Node(root, name, 0.0f, y);
  auto& view = list.AddComponent<engine::ui::Panel>();
  view.SetDepth(kPanelDepth + 1);
  view.SetClipping({0.0f, 0.0f}, {width, height});
  list.AddComponent<engine::ui::ScrollView>();
  // A first cell centred on this node touches the window's top edge: with height 1200 and cells of
  // 220 it sits at 600 - 110 = 490.
  GameObject& grid = Node(list, gridName, 0.0f, height * 0.5f - cellH * 0.5f);
  return grid.AddComponent<engine::ui::Grid>(arrangement, cellW, cellH, perLine);
}

void BuildThemaRow(GameObject& row) {
  // The component lives on the row itself and the button below is bound to it, so a tap reaches
  // the content of its own row.
  auto& content = row.AddComponent<LobbyScene_AutoExploreListContent>();
  Picture(row, "BackGround", kAuto, "", 0.0f, 0.0f, 880.0f, 200.0f, 2);
  Text(row, "Name", -250.0f, 60.0f, 4);
  GameObject& state = Node(row, "State", -100.0f, -20.0f);
  // "Lock", "Explore" and "Die" share one spot and all start hidden, so a new row shows no state
  // until one is activated.
  Hidden(Picture(state, "Lock", kLobby, "lobby_icon_lock", 0.0f, 0.0f, 80.0f, 80.0f, 4).GetGameObject());
  GameObject& explore = Hidden(Picture(state, "Explore", kAuto, "", 0.0f, 0.0f, 80.0f, 80.0f, 4).GetGameObject());
  // This second "Lock" is a child of "Explore" and can be seen only while "Explore" is shown too.
  Hidden(Picture(explore, "Lock", kLobby, "lobby_icon_lock", 0.0f, 0.0f, 40.0f, 40.0f, 5).GetGameObject());
  Text(explore, "Label", 150.0f, 0.0f, 5);
  Hidden(Picture(state, "Die", kAuto, "auto_content_icon_die", 0.0f, 0.0f, 80.0f, 80.0f, 4).GetGameObject());
  GameObject& button = ButtonAt(row, "InfoBtn", kAuto, "auto_content_btn", 320.0f, -40.0f, 200.0f, 80.0f, 5,
                                Call(content, &LobbyScene_AutoExploreListContent::AutoExploreBtn));
  Text(button, "Label", 0.0f, 0.0f, 6);
}

GameObject& Gauge(GameObject& root, const char* name, float x, float y) {
  GameObject& gauge = Bar(root, name, x, y, 300.0f, 3);
  Text(gauge, "Label", 0.0f, 0.0f, 4);
  return gauge;
}

void BuildFoundItem(GameObject& row) {
  // The item sprite sits on the row object itself and its background is a child, so the depths set
  // the order: background 102, sprite 103, count 104.
  engine::ui::Sprite& sprite = row.AddComponent<engine::ui::Sprite>("inven", "");
  sprite.SetSize(100.0f, 100.0f);
  sprite.SetDepth(kPanelDepth + 3);
  Picture(row, "BackGround", kLobby, "lobby_content_profilebox", 0.0f, 0.0f, 110.0f, 110.0f, kPanelDepth + 2);
  Text(row, "Count", 0.0f, -50.0f, kPanelDepth + 4);
}

}  // namespace

LobbyScene_AutoExploreListPanel& BuildAutoExploreListPanel(GameObject& root) {
  auto& panel = root.AddComponent<LobbyScene_AutoExploreListPanel>();
  Frame(root, panel, 1500.0f);
  panel.m_pAutoExploreListTable =
      &ScrolledGrid(root, "List", "Table", -60.0f, 900.0f, 1200.0f, engine::ui::Grid::Arrangement::Vertical, 900.0f, 220.0f, 0);
  panel.m_pAutoExploreListContent = std::make_shared<const engine::Prefab>("AutoExploreListContent", &BuildThemaRow);
  root.SetActive(false);
  return panel;
}

LobbyScene_AutoExploreInfoPanel& BuildAutoExploreInfoPanel(GameObject& root) {
  using P = LobbyScene_AutoExploreInfoPanel;
  auto& panel = root.AddComponent<P>();
  Frame(root, panel, 1500.0f);
  // The strips lie under a clipped window, the farthest set first.
  GameObject& scroll = Node(root, "Scroll", 0.0f, 380.0f);
  scroll.AddComponent<engine::ui::Panel>().SetDepth(kPanelDepth + 1);
  // The window is 900 wide and each strip 1278, so one strip can cover it with 378 to spare for
  // scrolling.
  scroll.GetComponent<engine::ui::Panel>()->SetClipping({0.0f, 0.0f}, {900.0f, 500.0f});
  struct Set {
    const char* name;
    std::vector<GameObject*>* strips;
    int depth;
  };
  // The field numbers do not follow the depth: "Far" fills m_pScrollBack3 at depth 1, "Back"
  // m_pScrollBack1 at 2 and "Front" m_pScrollBack2 at 3.
  for (const Set& set : {Set{"Far", &panel.m_pScrollBack3, 1}, Set{"Back", &panel.m_pScrollBack1, 2},
                         Set{"Front", &panel.m_pScrollBack2, 3}}) {
    GameObject& holder = Node(scroll, set.name);
    for (int i = 0; i < 3; ++i) {
      // The set's name is also the end of the sprite name, as in "automap_bg_Far", so renaming a
      // set changes its picture. All three strips start at x 0, on top of one another.
      GameObject& strip =
          Picture(holder, "Strip" + std::to_string(i), "automap1", std::string("automap_bg_") + set.name, 0.0f, 0.0f,
                  1278.0f, 500.0f, set.depth)
              .GetGameObject();
      set.strips->push_back(&strip);
    }
  }
  // As a child of "Scroll", the figure is placed relative to the strips' window.
  GameObject& figure = Node(scroll, "Citizen", 0.0f, -120.0f);
  panel.m_pCitizenSkeleton = &figure.AddComponent<RewardFigure>();
  panel.m_pName = &Text(root, "Name", 0.0f, 100.0f, 3);
  panel.m_pItemCntLabel = &Text(root, "ItemCnt", 300.0f, 100.0f, 3);
  panel.m_pExploreTimeLabel = &Text(root, "ExploreTime", 0.0f, 40.0f, 3);
  // No pointer to "Level" or the three gauges is kept, so code that needs them has to find them in
  // the tree.
  Text(root, "Level", -300.0f, -20.0f, 3);
  Gauge(root, "Exp", 100.0f, -20.0f);
  Gauge(root, "Rp", 100.0f, -70.0f);
  Gauge(root, "Hp", 100.0f, -120.0f);
  // Seven cells of 120 take 840 of the window's 900 width.
  panel.m_pGetItemGrid = &ScrolledGrid(root, "ItemList", "Grid", -330.0f, 900.0f, 300.0f,
                                       engine::ui::Grid::Arrangement::Horizontal, 120.0f, 120.0f, 7);
  panel.m_pGetItemContent = std::make_shared<const engine::Prefab>("GetItemContent", &BuildFoundItem);

  GameObject& buttons = Node(root, "ButtonState", 0.0f, -600.0f);
  panel.m_pButtonState = &buttons;
  // The three button groups lie over the same area and all start hidden. The panel gets only their
  // parent, so a group is reached through it by its name, spelled exactly as here.
  GameObject& normal = Hidden(Node(buttons, "Normal"));
  Text(ButtonAt(normal, "ReturnBtn", kLobby, "lobby_btn_yellow", -200.0f, 0.0f, 300.0f, 100.0f, 3, Call(panel, &P::RetrunStartBtn)),
       "Label", 0.0f, 0.0f, 4, "AUTO_EXPLORE_RETURN_BTN");
  Text(ButtonAt(normal, "GiveUpBtn", kLobby, "lobby_btn_red", 200.0f, 0.0f, 300.0f, 100.0f, 3, Call(panel, &P::GirveUpBtn)),
       "Label", 0.0f, 0.0f, 4, "AUTO_EXPLORE_GIVEUP_BTN");
  GameObject& back = Hidden(Node(buttons, "Return"));
  // This label gets no text key here, unlike the one on the button beside it.
  Text(ButtonAt(back, "RubyReturnBtn", kLobby, "lobby_btn_ruby", -200.0f, 0.0f, 300.0f, 100.0f, 3,
                Call(panel, &P::RetrunRubyStartBtn)),
       "Label", 0.0f, 0.0f, 4);
  Text(ButtonAt(back, "ReExploreBtn", kLobby, "lobby_btn_green", 200.0f, 0.0f, 300.0f, 100.0f, 3, Call(panel, &P::ReExploreBtn)),
       "Label", 0.0f, 0.0f, 4, "AUTO_EXPLORE_RE_EXPLORE_BTN");
  GameObject& dead = Hidden(Node(buttons, "Rivaval"));
  Text(ButtonAt(dead, "RevivalAdBtn", kLobby, "lobby_btn_video", -300.0f, 0.0f, 260.0f, 100.0f, 3, Call(panel, &P::RevivalAdBtn)),
       "Label", 0.0f, 0.0f, 4, "AUTO_EXPLORE_REVIVAL_BTN");
  // Hidden on its own as well as through its group: showing "Rivaval" does not reveal it, it has
  // to be activated separately.
  Hidden(ButtonAt(dead, "RevivalRubyBtn", kLobby, "lobby_btn_ruby", 0.0f, 0.0f, 260.0f, 100.0f, 3, Call(panel, &P::RevivalRubyBtn)));
  Text(ButtonAt(dead, "GiveUpBtn", kLobby, "lobby_btn_red", 300.0f, 0.0f, 260.0f, 100.0f, 3, Call(panel, &P::GirveUpBtn)),
       "Label", 0.0f, 0.0f, 4, "AUTO_EXPLORE_GIVEUP_BTN");
  root.SetActive(false);
  return panel;
}

LobbyScene_AutoExploreCitizenListPanel& BuildAutoExploreCitizenListPanel(GameObject& root) {
  using P = LobbyScene_AutoExploreCitizenListPanel;
  auto& panel = root.AddComponent<P>();
  Frame(root, panel, 1500.0f);
  Text(root, "Empty", 0.0f, 200.0f, 2);
  GameObject& jobs = Node(root, "JobGrid", -300.0f, 580.0f);
  panel.m_pJobGrid = &jobs.AddComponent<engine::ui::Grid>(engine::ui::Grid::Arrangement::Horizontal, 110.0f, 110.0f, 6);
  // The lambda captures nothing, so the prefab can still run it after this function has returned.
  panel.m_pJobContent = std::make_shared<const engine::Prefab>("JobContent", [](GameObject& icon) {
    engine::ui::Sprite& sprite = icon.AddComponent<engine::ui::Sprite>(kLobby, "");
    sprite.SetSize(80.0f, 80.0f);
    sprite.SetDepth(3);
    Text(icon, "Label", 0.0f, -50.0f, 4);
  });
  // Each name serves as both the button's name and its label text. The array's size sets the
  // number of buttons: six entries run from y 380 down in steps of 62 to 70.
  const SortEntry<P::SortType> entries[] = {
      {"Level", P::SortType::Level}, {"Name", P::SortType::Name},           {"Job", P::SortType::Job},
      {"State", P::SortType::State}, {"Happiness", P::SortType::Happiness}, {"Ability", P::SortType::Ability}};
  // These are the positions PlaceSortControls uses without the banish-all button. The call also
  // sets the panel's m_pSortTypeList.
  SortControls<LobbyScene_AutoExploreCitizenListSortContent>(root, panel, 280.0f, 0.0f, entries);
  // Depth 101 puts the rows above the frame at 100 and below the sort pop-up at 110.
  auto& grid = RowList(Node(root, "List", 0.0f, -130.0f), 1100.0f, kPanelDepth + 1);
  // RowList leaves the row template to its caller. The result is dereferenced at once, so it must
  // not be null.
  grid.SetTemplate(*CitizenListCellTemplate());
  panel.m_pReuseGrid = &grid;
  root.SetActive(false);
  return panel;
}
