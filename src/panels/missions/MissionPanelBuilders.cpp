// The layouts of the missions panel and the floor unlock panel.

#include "panels/missions/MissionPanelBuilders.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"
#include "panels/PanelLayouts.h"
#include "panels/missions/LobbyScene_MissionPanel.h"
#include "panels/missions/LobbyScene_UnlockFloorPanel.h"

using namespace panellayout;

namespace {

// Distance between neighbouring rows in both tabs. Row backgrounds are 200 high, so a gap of 20
// stays between them; a taller background needs a larger value here.
constexpr float kRowHeight = 220.0f;

/// A component's operation bound as a click handler of a layout built before the row
/// component exists on a copy: the row finds its own component when tapped.
template <class T>
std::function<void()> OnRow(GameObject& row, void (T::*operation)()) {
  // The handler keeps a Ref to the row and looks up both the object and its T at tap time. A row
  // that is gone, or one without the component, makes the tap do nothing instead of calling
  // through a stale pointer.
  const engine::Ref<GameObject> self(&row);
  return [self, operation] {
    if (GameObject* object = self.Get()) {
      if (T* component = object->GetComponent<T>()) (component->*operation)();
    }
  };
}

void MissionRow(GameObject& grid, int index) {
  using C = LobbyScene_MissionContent;
  // Rows run towards negative y: index 0 sits at 0, index 4 at -4 * 220 = -880.
  GameObject& row = Node(grid, "Row" + std::to_string(index), 0.0f, -kRowHeight * static_cast<float>(index));
  row.AddComponent<C>();
  Picture(row, "BackGround", kLobby, "mission_content_bg", 0.0f, 0.0f, 900.0f, 200.0f, 2);
  Text(row, "MissionName", -120.0f, 50.0f, 3);
  Text(row, "Place", -120.0f, 10.0f, 3);
  GameObject& progress = Node(row, "ProgressBar", -120.0f, -50.0f);
  panelui::Bar(progress, "Progress", 0.0f, 0.0f, 500.0f, 3);
  Text(progress, "Label", 0.0f, 0.0f, 4);
  GameObject& reward = Picture(row, "Reward", kLobby, "lobby_icon_gold", 270.0f, 50.0f, 50.0f, 50.0f, 3).GetGameObject();
  Text(reward, "Label", 60.0f, 0.0f, 4);
  ButtonAt(row, "CloseBtn", kLobby, "mission_btn_change", 330.0f, -40.0f, 180.0f, 80.0f, 4, OnRow(row, &C::ChangeMission));
  // The complete button has the place, size and depth of the change button, so the two must not be
  // shown together. It starts hidden, which leaves the change button on a new row.
  GameObject& complete = Hidden(ButtonAt(row, "CompleteBtn", kLobby, "mission_btn_complete", 330.0f, -40.0f, 180.0f,
                                         80.0f, 4, OnRow(row, &C::OnClickComplete)));
  // This reward picture is a child of the complete button and appears and disappears with it.
  // Depths 5 and 6 put it and its label above the button's 4.
  GameObject& completeReward =
      Picture(complete, "Reward", kLobby, "lobby_icon_gold", -40.0f, 0.0f, 40.0f, 40.0f, 5).GetGameObject();
  Text(completeReward, "Label", 50.0f, 0.0f, 6);
}

// Builds a tab from the off picture, a mark and a toggle in the shared kTabGroup. The toggle
// belongs to the button, so an address taken from the returned reference is valid as long as that
// button lives.
engine::ui::Toggle& TabToggle(GameObject& parent, const char* name, float x, std::function<void()> onOn) {
  GameObject& button = Picture(parent, name, kLobby, "mission_tab_off", x, 0.0f, 300.0f, 90.0f, 3).GetGameObject();
  auto& toggle = button.AddComponent<engine::ui::Toggle>();
  toggle.SetGroup(LobbyScene_MissionPanel::kTabGroup);
  // The mark has the button's size and one depth more, so while shown it lies over the off
  // picture.
  toggle.SetMark(&Picture(button, "On", kLobby, "mission_tab_on", 0.0f, 0.0f, 300.0f, 90.0f, 4).GetGameObject());
  // The bool is dropped: onOn runs on each change the toggle reports, whichever way it went.
  toggle.AddOnChange([onOn = std::move(onOn)](bool) { onOn(); });
  return toggle;
}

// Unlike the mission rows, guide rows are not built here: the panel receives a prefab whose
// function lays out one row, and makes its rows from it.
std::shared_ptr<const engine::Prefab> GuideRowTemplate() {
  return std::make_shared<const engine::Prefab>("GuideMissionContent", [](GameObject& row) {
    using C = LobbyScene_GuideMissionContent;
    row.AddComponent<C>();
    Picture(row, "BackGround", kLobby, "mission_content_bg", 0.0f, 0.0f, 900.0f, 200.0f, 2);
    Text(row, "Title", -120.0f, 50.0f, 3);
    Picture(row, "Sprite", kLobby, "lobby_icon_gold", 250.0f, 40.0f, 50.0f, 50.0f, 3);
    Text(row, "RewardValue", 330.0f, 40.0f, 3);
    ButtonAt(row, "RewardBtn", kLobby, "mission_btn_reward", 330.0f, -40.0f, 180.0f, 80.0f, 4, OnRow(row, &C::GetReward));
    // The cover lies over the whole row and takes its taps, the reward button's included.
    engine::ui::Sprite& coverPicture = Picture(row, "LockBack", kLobby, "mission_black_lock", 0.0f, 0.0f, 900.0f, 200.0f, 6);
    coverPicture.SetHitArea(true);
    GameObject& cover = Hidden(coverPicture.GetGameObject());
    Text(cover, "Label", 0.0f, 0.0f, 7);
  });
}

// --- floor unlock rows ------------------------------------------------------------------------------

void ItemRow(GameObject& row, bool withThemes) {
  // The frame is a sprite on the row object itself, not on a child, so code that changes it must
  // look on the row. Depth 22 keeps it above an explanation popup's background (20) and close
  // button (21) and below its own picture and count (23).
  row.AddComponent<engine::ui::Sprite>(kLobby, "lobby_content_profilebox").SetSize(120.0f, 120.0f);
  row.GetComponent<engine::ui::Sprite>()->SetDepth(22);
  row.AddComponent<LobbyScene_UnlockFloorItemContent>();
  Picture(row, "Sprite", "item", "", 0.0f, 0.0f, 100.0f, 100.0f, 23);
  Text(row, "Count", 0.0f, -75.0f, 23);
  if (withThemes) {
    Node(row, "Grid", 0.0f, -110.0f).AddComponent<engine::ui::Grid>(engine::ui::Grid::Arrangement::Vertical, 200.0f, 36.0f);
  }
}

std::shared_ptr<const engine::Prefab> JobRowTemplate() {
  return std::make_shared<const engine::Prefab>("JobConditionContent", [](GameObject& row) {
    row.AddComponent<LobbyScene_UnlockFloorJobContent>();
    Picture(row, "JobIcon1", kLobby, "", -40.0f, 20.0f, 60.0f, 60.0f, 23);
    Picture(row, "JobIcon2", kLobby, "", 40.0f, 20.0f, 60.0f, 60.0f, 23);
    Text(row, "JobName", 0.0f, -30.0f, 23);
    Text(row, "Count", 0.0f, -65.0f, 23);
  });
}

/// One condition column of the panel ("JobCondition" or "ItemCondition").
engine::ui::Grid& ConditionColumn(GameObject& info, const char* name, float x, std::function<void()> onExplain) {
  // Children are placed relative to this node, so both columns share one layout and are set apart
  // by x alone (-200 and 200). The returned grid takes the condition rows; the dash in "Empty"
  // starts hidden.
  GameObject& column = Node(info, name, x, 40.0f);
  auto& grid = Node(column, "Grid").AddComponent<engine::ui::Grid>(engine::ui::Grid::Arrangement::Horizontal, 140.0f, 180.0f);
  Hidden(Text(column, "Empty", 0.0f, 0.0f, 3, "-").GetGameObject());
  ButtonAt(column, "ExplainBtn", kLobby, "lobby_btn_question", 160.0f, 90.0f, 60.0f, 60.0f, 4, std::move(onExplain));
  return grid;
}

// Builds a hidden popup with its background and close button; the caller adds the grids. The close
// operation comes in as a member pointer because each popup is closed by a method of its own.
GameObject& ExplainPopup(GameObject& root, const char* name, LobbyScene_UnlockFloorPanel& panel,
                         void (LobbyScene_UnlockFloorPanel::*close)()) {
  engine::ui::Sprite& back = Picture(root, name, kLobby, "lobby_popup_bg_small", 0.0f, 0.0f, 800.0f, 900.0f, 20);
  // The popup takes the taps on its area: the panel's buttons beneath wait until it closes.
  back.SetHitArea(true);
  GameObject& popup = Hidden(back.GetGameObject());
  // A Panel of its own, ten above the root's kPanelDepth, ranks the whole popup over the panel
  // beneath.
  popup.AddComponent<engine::ui::Panel>().SetDepth(kPanelDepth + 10);
  ButtonAt(popup, "CloseBtn", kLobby, "lobby_btn_close", 350.0f, 400.0f, 80.0f, 80.0f, 21, panelui::Call(panel, close));
  return popup;
}

}  // namespace

// The panel component is added before the children because the tab and close handlers bind to it.
// Its pointers are filled on the way, so later code can use them without searching by name.
LobbyScene_MissionPanel& BuildMissionPanel(GameObject& root) {
  using P = LobbyScene_MissionPanel;
  root.AddComponent<engine::ui::Panel>().SetDepth(kPanelDepth);
  auto& panel = root.AddComponent<P>();
  Picture(root, "BackGround", kLobby, "lobby_popup_bg_mission", 0.0f, 0.0f, 1000.0f, 1500.0f, 0);
  ButtonAt(root, "CloseBtn", kLobby, "lobby_btn_close", 440.0f, 690.0f, 80.0f, 80.0f, 3, Call(panel, &P::CloseBtn));
  GameObject& tabs = Node(root, "ShowGrid", 0.0f, 580.0f);
  panel.m_pMissionToggle = &TabToggle(tabs, "MissionBtn", -160.0f, Call(panel, &P::SelectMissionToggle));
  panel.m_pGuideToggle = &TabToggle(tabs, "GuideBtn", 160.0f, Call(panel, &P::SelectGuideToggle));

  // Both tab bodies start hidden at the same place; selecting a tab has to show one and hide the
  // other.
  GameObject& missions = Hidden(Node(root, "MissionGrid", 0.0f, 420.0f));
  panel.m_pMissionGrid = &missions;
  for (int i = 0; i < kMissionRowCount; ++i) MissionRow(missions, i);

  GameObject& guide = Hidden(Node(root, "GuideMission", 0.0f, 420.0f));
  panel.m_pGuideMissionGrid =
      &Node(guide, "Grid").AddComponent<engine::ui::Grid>(engine::ui::Grid::Arrangement::Vertical, 900.0f, kRowHeight);
  panel.m_pGuideMissionContent = GuideRowTemplate();
  root.SetActive(false);
  return panel;
}

// Builds the panel closed, with both explanation popups hidden. The grids stay empty here: the
// panel is handed the row and label prefabs it needs to fill them.
LobbyScene_UnlockFloorPanel& BuildUnlockFloorPanel(GameObject& root) {
  using P = LobbyScene_UnlockFloorPanel;
  root.AddComponent<engine::ui::Panel>().SetDepth(kPanelDepth);
  auto& panel = root.AddComponent<P>();
  // Both backgrounds and the "Explain" text start hidden, so the code that opens the panel has to
  // choose what to show. The backgrounds share a place but are 700 and 1400 high.
  Hidden(Picture(root, "NormalBackGround", kLobby, "lobby_popup_bg_small", 0.0f, 0.0f, 800.0f, 700.0f, 0).GetGameObject());
  Hidden(Picture(root, "ExplainBackGround", kLobby, "lobby_popup_bg_room", 0.0f, 0.0f, 800.0f, 1400.0f, 0).GetGameObject());
  Hidden(Text(root, "Explain", 0.0f, 200.0f, 2).GetGameObject());
  GameObject& name = Picture(root, "RoomName", kLobby, "lobby_popup_title", 0.0f, 290.0f, 500.0f, 80.0f, 1).GetGameObject();
  Text(name, "Label", 0.0f, 0.0f, 2);
  ButtonAt(root, "CloseBtn", kLobby, "lobby_btn_close", 315.0f, 255.0f, 80.0f, 80.0f, 4, Call(panel, &P::CloseBtn));
  ButtonAt(root, "GuideBtn", kLobby, "lobby_btn_guide", -315.0f, 255.0f, 80.0f, 80.0f, 4, Call(panel, &P::GuideBtn));

  GameObject& info = Node(root, "RoomInfo");
  Text(info, "RoomExplain", 0.0f, 190.0f, 2);
  panel.m_pJobConditionGrid = &ConditionColumn(info, "JobCondition", -200.0f, Call(panel, &P::OpenJobExplain));
  panel.m_pItemConditionGrid = &ConditionColumn(info, "ItemCondition", 200.0f, Call(panel, &P::OpenItemExplain));
  GameObject& open = ButtonAt(info, "OpenBtn", kLobby, "lobby_btn_upgrade", 0.0f, -200.0f, 300.0f, 90.0f, 3,
                              Call(panel, &P::UnLockFloorBtn));
  Picture(open, "Img", kLobby, "lobby_icon_gold", -100.0f, 0.0f, 40.0f, 40.0f, 4);
  Text(open, "Label", -30.0f, 0.0f, 4, "OPEN");
  Text(open, "Gold", 70.0f, 0.0f, 4);
  // The lock mark sits beside the open button, which stays tappable (and does nothing).
  Hidden(Picture(info, "IsLock", kLobby, "lobby_icon_lock", -200.0f, -200.0f, 50.0f, 50.0f, 4).GetGameObject());

  // Two prefabs come from one layout function and differ just in the theme grid under the item.
  panel.m_pItemConditionContent = std::make_shared<const engine::Prefab>(
      "ItemConditionContent", [](GameObject& row) { ItemRow(row, false); });
  panel.m_pItemConditionThemaContent = std::make_shared<const engine::Prefab>(
      "ItemConditionThemaContent", [](GameObject& row) { ItemRow(row, true); });
  panel.m_pJobConditionContent = JobRowTemplate();
  panel.m_pLabelContent = std::make_shared<const engine::Prefab>("LabelContent", [](GameObject& label) {
    label.AddComponent<engine::ui::Label>("", 24).SetDepth(24);
  });

  GameObject& jobs = ExplainPopup(root, "JobConditionExplainPanel", panel, &P::CloseJobExplain);
  panel.m_pJobConditionExplainPanel = &jobs;
  panel.m_pJobConditionExplainGrid =
      &Node(jobs, "Grid", 0.0f, 250.0f).AddComponent<engine::ui::Grid>(engine::ui::Grid::Arrangement::Horizontal, 140.0f, 180.0f);
  // The themes of the jobs share one list under the job rows, while in the item popup each row
  // carries its own theme grid.
  panel.m_pJobConditionThemaGrid =
      &Node(jobs, "ThemaGrid", 0.0f, -50.0f).AddComponent<engine::ui::Grid>(engine::ui::Grid::Arrangement::Vertical, 400.0f, 40.0f);
  GameObject& items = ExplainPopup(root, "ItemConditionExplainPanel", panel, &P::CloseItemExplain);
  panel.m_pItemConditionExplainPanel = &items;
  // Cells are 200 wide, like those of the theme grid inside each row, and 400 high to leave room
  // for its labels: a fifth one would sit 110 + 4 * 36 = 254 below the row's centre.
  panel.m_pItemConditionExplainGrid =
      &Node(items, "Grid", 0.0f, 250.0f).AddComponent<engine::ui::Grid>(engine::ui::Grid::Arrangement::Horizontal, 200.0f, 400.0f);
  root.SetActive(false);
  return panel;
}
