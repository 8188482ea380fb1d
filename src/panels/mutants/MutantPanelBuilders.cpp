// The layouts of the mutant row and the mutant list panel.

#include "panels/mutants/MutantPanelBuilders.h"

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
#include "panels/mutants/LobbyScene_MutationListContent.h"
#include "panels/mutants/LobbyScene_MutationListPanel.h"

using namespace panellayout;

namespace {

// Builds the object trees of the mutant row and of the list panel and binds their buttons to
// component methods. BuildRow sits behind one shared prefab, which the panel builder hands to its
// grid as the row template. Parts that depend on a row's state start hidden and are switched on by
// the row's drawing code. That code finds children by name, so a renamed child must be renamed
// there too.
constexpr float kListHeight = 1100.0f;

std::shared_ptr<const engine::Prefab> PollutionMarker() {
  // The function-local static builds the prefab on the first call; later rows share the same one.
  static const auto kMarker = std::make_shared<const engine::Prefab>("PollutionLevel", [](GameObject& marker) {
    engine::ui::Sprite& sprite = marker.AddComponent<engine::ui::Sprite>(kLobby, "lobby_icon_pollution");
    sprite.SetSize(32.0f, 32.0f);
    sprite.SetDepth(6);
  });
  return kMarker;
}

/// The parts a mutant row draws: name, portrait, job, job icon and pollution.
engine::ui::Grid& MutantParts(GameObject& row) {
  Text(row, "Name", -234.0f, 86.0f, 4);
  Portrait(row, -371.0f, -8.0f, 4);
  Text(row, "Job", -150.0f, 40.0f, 5);
  GameObject& icon = Picture(row, "JobIcon", kLobby, "", -180.0f, 40.0f, 50.0f, 50.0f, 5).GetGameObject();
  // A child of the icon, so its offset counts from there: -180 + 80 puts it at x -100 in the row.
  Text(icon, "Label", 80.0f, 0.0f, 6);
  Text(row, "PollutionLabel", -150.0f, -10.0f, 5);
  GameObject& markers = Node(row, "PollutionLevelGrid", -200.0f, -70.0f);
  // Cells of 36 hold markers of 32, which leaves a gap of 4 between them.
  return markers.AddComponent<engine::ui::Grid>(engine::ui::Grid::Arrangement::Horizontal, 36.0f, 36.0f);
}

void BuildRow(GameObject& row) {
  using C = LobbyScene_MutationListContent;
  // Added before the parts, because the callbacks below bind to this component.
  auto& cell = row.AddComponent<C>();
  // The whole row is the tap area; its buttons lie above it.
  engine::ui::Sprite& back = row.AddComponent<engine::ui::Sprite>(kLobby, "lobby_content_box_big");
  // Ten units shorter than the cell, 230 for a height of 240, so neighbouring rows do not touch.
  back.SetSize(kCellWidth, kCellHeight - 10.0f);
  back.SetDepth(1);
  row.AddComponent<engine::ui::Button>().AddOnClick(Call(cell, &C::OnClick));
  cell.m_pPollutionLevelGrid = &MutantParts(row);
  cell.m_pPollutionLevel = PollutionMarker();

  // Like SlotState below, hidden until a draw decides what the row is.
  GameObject& wait = Hidden(Node(row, "WaitState", 330.0f, -60.0f));
  ButtonAt(wait, "InRoomBtn", kLobby, "lobby_btn_green", -60.0f, 0.0f, 110.0f, 70.0f, 10, Call(cell, &C::InRoom));
  ButtonAt(wait, "RemoveBtn", kLobby, "lobby_btn_red", 60.0f, 0.0f, 110.0f, 70.0f, 10, Call(cell, &C::RemoveWaitCharacter));

  GameObject& slot = Hidden(Node(row, "SlotState", 330.0f, -60.0f));
  GameObject& ruby = Hidden(ButtonAt(slot, "RubyCureBtn", kLobby, "lobby_btn_ruby", -60.0f, 0.0f, 160.0f, 70.0f, 10,
                                     Call(cell, &C::RubyCure)));
  Text(ruby, "RubyCount", 0.0f, 0.0f, 11);
  // Shares place and size with RubyCureBtn and CitizenChangeBtn, so no more than one of the three
  // should be shown at a time.
  Hidden(ButtonAt(slot, "NextCureBtn", kLobby, "lobby_btn_green", -60.0f, 0.0f, 160.0f, 70.0f, 10, Call(cell, &C::Cure)));
  // Bound to Cure like NextCureBtn; the method itself tells the next step from the change to
  // citizen.
  Hidden(ButtonAt(slot, "CitizenChangeBtn", kLobby, "lobby_btn_change", -60.0f, 0.0f, 160.0f, 70.0f, 10,
                  Call(cell, &C::Cure)));
  // The offset cancels that of SlotState: 330 - 330 and -60 + 60 put it at the row's centre.
  // LockSlot uses the same offset.
  GameObject& empty = Hidden(Node(slot, "EmptySlot", -330.0f, 60.0f));
  Text(empty, "Label", 0.0f, 0.0f, 5);
  Hidden(Picture(slot, "LockSlot", kLobby, "lobby_icon_lock", -330.0f, 60.0f, 80.0f, 80.0f, 5).GetGameObject());
  GameObject& timer = Hidden(Node(slot, "CureTimeBar", -250.0f, 0.0f));
  Bar(timer, "Slider", 0.0f, 0.0f, 200.0f, 10);
  Text(timer, "RemainTime", 0.0f, 0.0f, 11);
  Hidden(ButtonAt(slot, "CancelBtn", kLobby, "lobby_btn_out", 80.0f, 130.0f, 90.0f, 60.0f, 10,
                  Call(cell, &C::RemoveSlotCharacter)));
}

}  // namespace

// Mutant list and cure-room slots share this template, so a change in BuildRow shows in both.
std::shared_ptr<const engine::Prefab> MutationListCellTemplate() {
  static const auto kTemplate = std::make_shared<const engine::Prefab>("MutationListContent", &BuildRow);
  return kTemplate;
}

// --- the mutant list panel ---------------------------------------------------------------------

LobbyScene_MutationListPanel& BuildMutationListPanel(GameObject& root) {
  using P = LobbyScene_MutationListPanel;
  root.AddComponent<engine::ui::Panel>().SetDepth(kPanelDepth);
  auto& panel = root.AddComponent<P>();
  Picture(root, "BackGround1", kLobby, "lobby_popup_bg_1", 0.0f, 0.0f, 1000.0f, 1500.0f, 0);
  // Lies exactly over BackGround1 at the same depth; SetBackGround shows one of them by panel
  // state.
  Picture(root, "BackGround2", kLobby, "lobby_popup_bg_2", 0.0f, 0.0f, 1000.0f, 1500.0f, 0);
  Text(root, "Title", 0.0f, 680.0f, 2);
  Text(root, "Count", 380.0f, 600.0f, 2);
  const SortEntry<P::SortType> entries[] = {
      {"PollutionLevel", P::SortType::PollutionLevel}, {"Name", P::SortType::Name}, {"Job", P::SortType::Job}};
  SortControls<LobbyScene_MutationSortContent>(root, panel, 110.0f, -170.0f, entries);
  ButtonAt(root, "AllRemoveBtn", kLobby, "lobby_btn_red", 280.0f, 448.0f, 140.0f, 70.0f, 3, Call(panel, &P::AllRemoveBtn));
  // The cast fixes the member pointer to the form without arguments.
  ButtonAt(root, "CloseBtn", kLobby, "lobby_btn_close", 440.0f, 680.0f, 80.0f, 80.0f, 3,
           Call(panel, static_cast<void (P::*)()>(&P::ClosePanel)));

  GameObject& back = Node(root, "Scroll View Back", 0.0f, -130.0f);
  // One depth above the panel, so the rows draw over its background.
  auto& grid = RowList(Node(back, "Scroll View"), kListHeight, kPanelDepth + 1);
  // Passed by reference; the static inside MutationListCellTemplate keeps the prefab alive after
  // this statement.
  grid.SetTemplate(*MutationListCellTemplate());
  panel.m_pReuseGrid = &grid;
  // Starts inactive once everything is built; OpenPanel switches it on.
  root.SetActive(false);
  return panel;
}
