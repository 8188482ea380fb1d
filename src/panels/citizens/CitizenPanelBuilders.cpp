// The layouts of the citizen list cell, the citizen list panel and the citizen info panel.

#include "panels/citizens/CitizenPanelBuilders.h"

#include <functional>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ReuseGrid.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Widget.h"
#include "lobby/LobbySceneParts.h"
#include "lobby/LobbyScene_Controller.h"
#include "panels/PanelLayouts.h"
#include "engine/ui/Slider.h"
#include "frame/LanguageManager.h"
#include "panels/citizens/LobbyScene_BanishPointPanel.h"
#include "panels/citizens/LobbyScene_CitizenInfoPanel.h"
#include "panels/citizens/LobbyScene_CitizenListContent.h"
#include "panels/citizens/LobbyScene_CitizenListPanel.h"
#include "panels/citizens/LobbyScene_ExploreReturnPanel.h"
#include "panels/citizens/LobbyScene_MutationWaitListContent.h"
#include "panels/economy/EconomyPanelBuilders.h"
#include "panels/economy/ItemListControls.h"

using namespace panellayout;

namespace {

/// The height of a stat row: a line of its 22-point text (26.4) and a little air.
constexpr float kAbilityRowStep = 30.0f;

/// A gauge object with "Slider" and "Label".
void Gauge(GameObject& parent, const char* name, float x, float y, int depth, bool withLabel = true) {
  // Node, bar and text are nested so that callers reach the parts by path, such as "Hp/Slider" and
  // "Hp/Label". The label sits one depth above the bar at the same spot, so the text is drawn over
  // the fill. With withLabel false there is no "Label" child at all, as for the Exp gauges, so
  // code that draws Exp must not expect one.
  GameObject& gauge = Node(parent, name, x, y);
  Bar(gauge, "Slider", 0.0f, 0.0f, 200.0f, depth);
  if (withLabel) Text(gauge, "Label", 0.0f, 0.0f, depth + 1);
}

/// "AbilityGrid" with Con, Dex, Str and Luck rows, a line of text apart.
void Abilities(GameObject& parent, float x, float y, int depth, bool withAbilityLabel) {
  // Rows are placed relative to this node, so moving x and y shifts the whole block. With y 40, as
  // in the list cell, the four rows stand at 40, 10, -20 and -50.
  GameObject& grid = Node(parent, "AbilityGrid", x, y);
  float rowY = 0.0f;
  for (const char* name : {"Con", "Dex", "Str", "Luck"}) {
    GameObject& row = Node(grid, name, 0.0f, rowY);
    Bar(row, "Slider", 60.0f, 0.0f, 160.0f, depth);
    Text(row, "Label", 60.0f, 0.0f, depth + 1).SetFontSize(22);
    // The row's own name doubles as its first text. The info card passes false here, so its rows
    // have no "AbilityLabel" child to look up.
    if (withAbilityLabel) Text(row, "AbilityLabel", -60.0f, 0.0f, depth + 1, name).SetFontSize(22);
    // Y grows upward in these layouts, so stepping down means subtracting.
    rowY -= kAbilityRowStep;
  }
}

/// The three equipment slots, each a frame with "Img" (and "Lock" when asked).
void Slots(GameObject& parent, float x, float y, int depth, bool withLock, LobbyScene_CitizenInfoPanel* panel,
           float size = 100.0f) {
  // The order of these names is tied to the choice of handler by index below. Reordering one
  // without the other would open the wrong equipment page from a slot.
  const char* names[] = {"Suit", "Mask", "Bot"};
  // A fixed gap of 10 is kept whatever the slot size. With size 64 and x -200 the slots stand at
  // -200, -126 and -52; with size 100 and x 100 they stand at 100, 210 and 320.
  const float step = size + 10.0f;
  for (int i = 0; i < 3; ++i) {
    GameObject* slot = nullptr;
    if (panel != nullptr) {
      // The three handlers share one signature, so a single member pointer can carry the choice
      // into the one ButtonAt call below. Index 0 is Suit, 1 is Mask, and the rest falls to Bot.
      void (LobbyScene_CitizenInfoPanel::*open)() = i == 0   ? &LobbyScene_CitizenInfoPanel::OpenCharacterInfoSuit
                                                    : i == 1 ? &LobbyScene_CitizenInfoPanel::OpenCharacterInfoMask
                                                             : &LobbyScene_CitizenInfoPanel::OpenCharacterInfoBot;
      slot = &ButtonAt(parent, names[i], kLobby, "lobby_content_profilebox", x + step * static_cast<float>(i), y, size,
                       size, depth, Call(*panel, open));
    } else {
      // Without a panel there is nothing to open, so the slot is a plain picture with no click
      // handler of its own. The list cell uses this form and handles the tap on the row instead.
      slot = &Picture(parent, names[i], kLobby, "lobby_content_profilebox", x + step * static_cast<float>(i), y, size,
                      size, depth)
                  .GetGameObject();
    }
    // The picture is 10 smaller than the frame, which leaves a border of 5 on each side when both
    // are centred.
    Picture(*slot, "Img", "inven", "", 0.0f, 0.0f, size - 10.0f, size - 10.0f, depth + 1);
    // The lock lies above the item picture and starts hidden. Its 60-unit size does not follow the
    // size parameter, so it suits the 100-unit slots of the card, the one place that asks for it.
    if (withLock) Hidden(Picture(*slot, "Lock", kLobby, "lobby_icon_lock", 0.0f, 0.0f, 60.0f, 60.0f, depth + 2).GetGameObject());
  }
}

/// "SlotState": the blocks of a work-slot row (Create, Product, Live, EmptySlot, LockSlot,
/// CancelBtn), all hidden until the row is drawn.
void BuildSlotState(GameObject& row, LobbyScene_CitizenListContent& cell) {
  using C = LobbyScene_CitizenListContent;
  // The blocks are hidden individually as well as through this parent, so showing one takes two
  // steps: activate SlotState, then the block wanted. The offset of (330, -60) is shared with
  // ShowState and WaitState, which puts the three groups of buttons in the same part of the row.
  GameObject& state = Hidden(Node(row, "SlotState", 330.0f, -60.0f));
  GameObject& create = Hidden(Node(state, "Create"));
  Text(ButtonAt(create, "GoldBtn", kLobby, "lobby_btn_gold", -60.0f, 0.0f, 160.0f, 70.0f, 10, Call(cell, &C::OpenGoldProductInfo)),
       "Label", 0.0f, 0.0f, 11);
  GameObject& product = Hidden(Node(state, "Product"));
  // SelectBtn and the Item node below both belong to Product and occupy the same area. SelectBtn
  // covers x 190 to 350 in the row and RubyProductBtn covers 230 to 350, so the two are
  // alternatives for the row's drawing to choose between.
  GameObject& select = ButtonAt(product, "SelectBtn", kLobby, "lobby_btn_recipe", -60.0f, 0.0f, 160.0f, 70.0f, 10,
                                Call(cell, &C::SelectItemRecipe));
  Hidden(Picture(select, "New", kLobby, "lobby_icon_new", 70.0f, 30.0f, 30.0f, 30.0f, 11).GetGameObject());
  GameObject& item = Node(product, "Item", -100.0f, 0.0f);
  Text(item, "Label", 0.0f, 60.0f, 10);
  // The picture hangs from a second node also called "Item", so its path from Product is
  // "Item/Item/Img". Dropping the inner node would break a lookup by that path.
  Picture(Node(item, "Item", -90.0f, 0.0f), "Img", "item", "", 0.0f, 0.0f, 70.0f, 70.0f, 10);
  Text(ButtonAt(item, "RubyProductBtn", kLobby, "lobby_btn_ruby", 60.0f, 0.0f, 120.0f, 60.0f, 10, Call(cell, &C::RubyProduct)),
       "RubyCount", 0.0f, 0.0f, 11);
  // Position, size and depth equal those of RubyProductBtn, and neither button is hidden here.
  // Whatever draws the row has to leave one of them on, or the two would be stacked.
  ButtonAt(item, "CompleteProductBtn", kLobby, "lobby_btn_complete", 60.0f, 0.0f, 120.0f, 60.0f, 10,
           Call(cell, &C::ProductComplete));
  GameObject& remain = Node(item, "RemainTime", 0.0f, -50.0f);
  Bar(remain, "Slider", 0.0f, 0.0f, 200.0f, 10);
  Text(remain, "Label", 0.0f, 0.0f, 11);
  GameObject& live = Hidden(Node(state, "Live"));
  GameObject& cure = ButtonAt(live, "RubyCureBtn", kLobby, "lobby_btn_ruby", -60.0f, 0.0f, 160.0f, 70.0f, 10,
                              Call(cell, &C::RubyHpCure));
  Text(cure, "Label", 0.0f, 0.0f, 11);
  // This text is a child of the cure button, so hiding the button hides the remaining time with
  // it.
  Text(cure, "RemainTime", 0.0f, -50.0f, 11);
  // The offset (-330, 60) cancels the parent's (330, -60), which brings the block back to the
  // centre of the row. LockSlot below uses the same trick, so moving SlotState means adjusting
  // both.
  GameObject& empty = Hidden(Node(state, "EmptySlot", -330.0f, 60.0f));
  Text(empty, "Label", 0.0f, 0.0f, 5);
  Hidden(Picture(state, "LockSlot", kLobby, "lobby_icon_lock", -330.0f, 60.0f, 80.0f, 80.0f, 5).GetGameObject());
  // Added to the parent's offset, this lands at (410, 70) in the row, near its upper right corner.
  // It is a sibling of the blocks, so it is switched separately from them.
  Hidden(ButtonAt(state, "CancelBtn", kLobby, "lobby_btn_out", 80.0f, 130.0f, 90.0f, 60.0f, 10, Call(cell, &C::SlotCancel)));
}

// Builds a single row and serves as the build function of the cell's prefab. The content component
// is added first because the handlers below are bound to it, and BuildSlotState receives the same
// component for its own buttons.
void BuildCell(GameObject& row) {
  auto& cell = row.AddComponent<LobbyScene_CitizenListContent>();
  // The whole row is the tap area; its buttons lie above it.
  engine::ui::Sprite& back = row.AddComponent<engine::ui::Sprite>(kLobby, "lobby_content_box_big");
  // The sprite is 10 shorter than the cell, which leaves a visible gap between neighbouring rows.
  // For a 230-high cell the box is 220 high.
  back.SetSize(kCellWidth, kCellHeight - 10.0f);
  back.SetDepth(1);
  row.AddComponent<engine::ui::Button>().AddOnClick(Call(cell, &LobbyScene_CitizenListContent::OnClick));
  // A child of the same size lies one depth above the row's own sprite, and the texts and gauges
  // start at depth 4 to stay in front of both.
  Picture(row, "BackGround", kLobby, "lobby_content_box_big", 0.0f, 0.0f, kCellWidth, kCellHeight - 10.0f, 2);
  Text(row, "Name", -234.0f, 86.0f, 4);
  Portrait(row, -371.0f, -8.0f, 4);
  // Level, then the gauges a line of text apart, then the equipment inside the row's bottom.
  Gauge(row, "Rp", -110.0f, 30.0f, 4);
  Gauge(row, "Hp", -110.0f, 0.0f, 4);
  Gauge(row, "Exp", -110.0f, -30.0f, 4, false);
  Text(row, "Level", -110.0f, 62.0f, 5);
  Text(row, "Job", 60.0f, 86.0f, 5);
  // The icon is a child of the text object, so it follows the label when that moves and disappears
  // when it is hidden.
  Picture(Text(row, "Happiness", 190.0f, 86.0f, 5).GetGameObject(), "Img", kLobby, "", -40.0f, 0.0f, 40.0f, 40.0f, 6);
  Abilities(row, 120.0f, 40.0f, 4, true);
  // At this size the slots end exactly at the bottom of the background: -78 minus 32 is -110, half
  // of the 220-high box. A larger size or a lower y would push them out of the row.
  Slots(row, -200.0f, -78.0f, 4, false, nullptr, 64.0f);
  // Depth 8 puts the mark over the texts and gauges but under the buttons at 10. It uses the full
  // cell height, so it reaches 5 beyond the background above and below.
  Hidden(Picture(row, "selected", kLobby, "lobby_content_selected", 0.0f, 0.0f, kCellWidth, kCellHeight, 8).GetGameObject());
  Hidden(Picture(row, "LockState", kLobby, "lobby_icon_lock", -420.0f, 90.0f, 40.0f, 40.0f, 8).GetGameObject());
  GameObject& show = Hidden(Node(row, "ShowState", 330.0f, -60.0f));
  ButtonAt(show, "RemoveBtn", kLobby, "lobby_btn_kick", 60.0f, 0.0f, 90.0f, 70.0f, 10,
           Call(cell, &LobbyScene_CitizenListContent::RemoveCharacter));
  ButtonAt(show, "RpCureBtn", kLobby, "lobby_btn_rpcure", -60.0f, 0.0f, 90.0f, 70.0f, 10,
           Call(cell, &LobbyScene_CitizenListContent::RpCureBtn));
  // The state's icon and text stand right of the stat bars, above the buttons.
  Text(show, "StateLabel", 30.0f, 60.0f, 9);
  Picture(show, "StateSprite", kLobby, "lobby_icon_facilities_walk", -45.0f, 60.0f, 40.0f, 40.0f, 9);
  // WaitState repeats the places of ShowState and also has a "RemoveBtn", bound here to
  // RemoveWaitCharacter and there to RemoveCharacter. A lookup must therefore go through the
  // parent's name, and showing both groups together would overlap their buttons.
  GameObject& wait = Hidden(Node(row, "WaitState", 330.0f, -60.0f));
  ButtonAt(wait, "InComeBtn", kLobby, "lobby_btn_green", -60.0f, 0.0f, 110.0f, 70.0f, 10,
           Call(cell, &LobbyScene_CitizenListContent::InComeRoom));
  ButtonAt(wait, "RemoveBtn", kLobby, "lobby_btn_red", 60.0f, 0.0f, 110.0f, 70.0f, 10,
           Call(cell, &LobbyScene_CitizenListContent::RemoveWaitCharacter));
  BuildSlotState(row, cell);
}

}  // namespace

std::shared_ptr<const engine::Prefab> CitizenListCellTemplate() {
  // The function-local static is built on the first call and shared by later ones. It keeps a
  // reference of its own until the program ends, so the prefab outlives the pointer a caller
  // receives.
  static const auto kTemplate = std::make_shared<const engine::Prefab>("CitizenListContent", &BuildCell);
  return kTemplate;
}

// --- the citizen list panel ------------------------------------------------------------------

LobbyScene_CitizenListPanel& BuildCitizenListPanel(GameObject& root) {
  root.AddComponent<engine::ui::Panel>().SetDepth(kPanelDepth);
  auto& panel = root.AddComponent<LobbyScene_CitizenListPanel>();
  using P = LobbyScene_CitizenListPanel;
  Picture(root, "BackGround1", kLobby, "lobby_popup_bg_1", 0.0f, 0.0f, 1000.0f, 1500.0f, 0);
  Picture(root, "BackGround2", kLobby, "lobby_popup_bg_2", 0.0f, 0.0f, 1000.0f, 1500.0f, 0);
  Text(root, "Title", 0.0f, 680.0f, 2);
  Text(root, "Count", 380.0f, 600.0f, 2);
  Text(root, "SelectMap", -200.0f, 600.0f, 2);
  Text(root, "Empty", 0.0f, 300.0f, 2);
  // The lobby is looked up at the moment of the click and not while building, so the handler holds
  // no pointer that could go stale. If the lobby or its PvP part is absent, the tap does nothing.
  Hidden(ButtonAt(root, "SendPvP", kLobby, "lobby_btn_green", 0.0f, -680.0f, 260.0f, 90.0f, 3, [] {
    LobbyScene_Controller* lobby = LobbyScene_Controller::Find();
    if (lobby != nullptr && lobby->m_pLobbyPvP != nullptr) lobby->m_pLobbyPvP->PvPGoToTarget();
  }));
  // These pairs tie an entry's name to the sort type it stands for. A new sort key needs its enum
  // value and a line here.
  const SortEntry<P::SortType> entries[] = {
      {"Level", P::SortType::Level}, {"Name", P::SortType::Name},           {"Job", P::SortType::Job},
      {"State", P::SortType::State}, {"Happiness", P::SortType::Happiness}, {"Ability", P::SortType::Ability}};
  SortControls<LobbyScene_CitizenListSortContent>(root, panel, 280.0f, 0.0f, entries);
  ButtonAt(root, "AllRemoveBtn", kLobby, "lobby_btn_red", 380.0f, 448.0f, 140.0f, 70.0f, 3, Call(panel, &P::AllRemoveBtn));
  // The cast fixes the member pointer to the form without arguments. A bare name with several
  // overloads would leave the template argument undetermined and would not compile. The other
  // panels close the same way.
  ButtonAt(root, "CloseBtn", kLobby, "lobby_btn_close", 440.0f, 680.0f, 80.0f, 80.0f, 3,
           Call(panel, static_cast<void (P::*)()>(&P::ClosePanel)));

  auto& grid = RowList(Node(root, "List", 0.0f, -130.0f), 1100.0f, kPanelDepth + 1);
  // The temporary shared pointer dies at the end of this statement, yet the prefab stays valid
  // because the static inside CitizenListCellTemplate still owns it.
  grid.SetTemplate(*CitizenListCellTemplate());
  panel.m_pReuseGrid = &grid;
  // The panel is switched off after its parts are in place and its pointers are set, so the caller
  // receives it closed and has to activate the root to show it.
  root.SetActive(false);
  return panel;
}

// --- the citizen info panel ------------------------------------------------------------------

namespace {

void BuildCard(GameObject& root, LobbyScene_CitizenInfoPanel& panel) {
  using P = LobbyScene_CitizenInfoPanel;
  GameObject& card = Picture(root, "BackGround", kLobby, "lobby_popup_bg_info", 0.0f, 110.0f, 1000.0f, 900.0f, 0).GetGameObject();
  // The blocks below and the popups are children of the root and not of the card. Moving the card
  // through this pointer therefore leaves them where they are.
  panel.m_pBackGroundBack = &card;
  ButtonAt(card, "LockBtn", kLobby, "lobby_btn_unlock", -420.0f, 380.0f, 80.0f, 80.0f, 3, Call(panel, &P::LockBtn));
  ButtonAt(card, "GuideBtn", kLobby, "lobby_btn_guide", 330.0f, 380.0f, 80.0f, 80.0f, 3, Call(panel, &P::GuideBtn));
  ButtonAt(card, "CloseBtn", kLobby, "lobby_btn_close", 430.0f, 380.0f, 80.0f, 80.0f, 3,
           Call(panel, static_cast<void (P::*)()>(&P::ClosePanel)));
  Text(card, "Name", 0.0f, 380.0f, 2);
  // This node shifts its children down by 30, so their numbers are not card coordinates. The level
  // text at y 145 here stands at 115 on the card, while LevelUpBtn at 145 hangs directly from the
  // card.
  GameObject& info = Node(card, "CharacterInfo", 0.0f, -30.0f);
  Portrait(info, -200.0f, 95.0f, 2);
  Gauge(info, "Hp", -200.0f, -40.0f, 2);
  Gauge(info, "Rp", -200.0f, -5.0f, 2);
  Gauge(info, "Exp", 25.0f, 145.0f, 2, false);
  Text(info, "Level", -95.0f, 145.0f, 2);
  Text(info, "Job", 0.0f, 190.0f, 2);
  // The happiness line opens its breakdown.
  GameObject& happiness =
      ButtonAt(info, "Happiness", kLobby, "", 200.0f, 190.0f, 160.0f, 50.0f, 1, Call(panel, &P::OpenHappinessInfo));
  // The mood icon stands left of the rate.
  Text(happiness, "Label", 25.0f, 0.0f, 2);
  Picture(happiness, "Img", kLobby, "", -50.0f, 0.0f, 40.0f, 40.0f, 2);
  Abilities(info, 25.0f, 60.0f, 2, false);
  // The text carries the same name as its node, so its path is "Ap/Ap"; Dp follows the same
  // pattern.
  Text(Node(card, "Ap", -300.0f, -250.0f), "Ap", 0.0f, 0.0f, 2);
  Text(Node(card, "Dp", -100.0f, -250.0f), "Dp", 0.0f, 0.0f, 2);
  // The lowest rows (state, equipment, kick) end above local y -300, where the expedition
  // block's top edge lies when the card stands at (0, 200).
  Text(card, "StateLabel", 250.0f, -140.0f, 2);
  Picture(card, "StateSprite", kLobby, "", 150.0f, -140.0f, 50.0f, 50.0f, 2);
  // Passing the panel makes these slots buttons that open the equipment pages, and the locks are
  // included. Their lower edge is -235 minus 50, or -285, which respects the -300 limit noted
  // above.
  Slots(card, 100.0f, -235.0f, 2, true, &panel);
  ButtonAt(card, "RpCureBtn", kLobby, "lobby_btn_rpcure", -30.0f, -5.0f, 80.0f, 80.0f, 4, Call(panel, &P::RpCureBtn));
  Text(card, "CureMessage", 0.0f, -250.0f, 2);
  ButtonAt(card, "NameChangeBtn", kLobby, "lobby_btn_rename", 200.0f, 380.0f, 80.0f, 80.0f, 3, Call(panel, &P::OpenChangeName));
  ButtonAt(card, "KickBtn", kLobby, "lobby_btn_kick", 350.0f, -335.0f, 120.0f, 80.0f, 3, Call(panel, &P::KickBtn));
  ButtonAt(card, "LevelUpBtn", kLobby, "lobby_btn_levelup", 100.0f, 145.0f, 100.0f, 60.0f, 3, Call(panel, &P::OpenLevelUp));
}

/// A block under the card, its top edge at y -280 until the panel places it (the panel puts
/// blocks by their top edge too).
GameObject& Block(GameObject& root, const char* name, float height, int depth) {
  // Sprites are placed by their centre, so half the height is taken off to fix the top edge. A
  // 180-high block gets its centre at -370 and a 420-high one at -490, yet both start at -280.
  // Blocks thus overlap if shown together before the panel has placed them.
  return Hidden(
      Picture(root, name, kLobby, "lobby_popup_bg_block", 0.0f, -280.0f - height * 0.5f, 1000.0f, height, depth).GetGameObject());
}

/// A popup over the card, at draw order 30 and its children above it, with "CloseBtn".
GameObject& Popup(GameObject& root, const char* name, float height, std::function<void()> onClose) {
  // Positions inside a popup are relative to its centre, which stands at (0, 100) in the panel.
  // Children given depths of 31 to 34 stay between the popup's sprite at 30 and its close button
  // at 35.
  GameObject& popup =
      Hidden(Picture(root, name, kLobby, "lobby_popup_bg_small", 0.0f, 100.0f, 900.0f, height, 30).GetGameObject());
  // The button keeps 60 units from the top and right edges whatever the height: y is 390 in a
  // 900-high popup and 190 in a 500-high one. The callback is moved because it is not needed here
  // afterwards.
  ButtonAt(popup, "CloseBtn", kLobby, "lobby_btn_close", 390.0f, height * 0.5f - 60.0f, 80.0f, 80.0f, 35, std::move(onClose));
  return popup;
}

// The popup has two faces. Info is on from the start and holds the rates and the level-up button;
// Result is hidden and holds the outcome.
void BuildLevelUp(GameObject& root, LobbyScene_CitizenInfoPanel& panel) {
  using P = LobbyScene_CitizenInfoPanel;
  GameObject& popup = Popup(root, "LevelUpBack", 900.0f, Call(panel, &P::CloseLevelUpBtn));
  Text(popup, "Title", 0.0f, 390.0f, 32);
  Portrait(popup, 0.0f, 220.0f, 31);
  GameObject& info = Node(popup, "Info", 0.0f, 0.0f);
  Text(info, "NowLevel", -180.0f, 40.0f, 32);
  Text(info, "NextLevel", 180.0f, 40.0f, 32);
  Text(info, "SuccessRate", 0.0f, -40.0f, 32);
  Text(info, "FailPlusRate", 200.0f, -40.0f, 32);
  Text(info, "FailCount", 0.0f, -100.0f, 32);
  GameObject& levelUp = ButtonAt(info, "LevelUpBtn", kLobby, "lobby_btn_gold", 0.0f, -300.0f, 300.0f, 100.0f, 33,
                                 Call(panel, &P::LevelUpBtn));
  Text(levelUp, "Label", 0.0f, 0.0f, 34);
  // Result has its own "NowLevel", and its OkBtn lies exactly on LevelUpBtn at (0, -300). Info has
  // to be hidden when Result is shown, and lookups need the parent's name to tell the two texts
  // apart.
  GameObject& result = Hidden(Node(popup, "Result", 0.0f, 0.0f));
  Picture(result, "Sprite", kLobby, "lobby_icon_levelup", 0.0f, 0.0f, 300.0f, 120.0f, 32);
  Text(result, "NowLevel", 0.0f, -80.0f, 33);
  ButtonAt(result, "OkBtn", kLobby, "lobby_btn_green", 0.0f, -300.0f, 300.0f, 100.0f, 33, Call(panel, &P::LevelUpResultOkBtn));
  panel.m_pLevelUpBack = &popup;
}

void BuildChangeName(GameObject& root, LobbyScene_CitizenInfoPanel& panel) {
  using P = LobbyScene_CitizenInfoPanel;
  GameObject& popup = Popup(root, "ChangeNameBack", 500.0f, Call(panel, &P::CloseChangeName));
  Text(popup, "NowName", 0.0f, 120.0f, 32);
  // The box picture and the text input share one object, so the visible frame and the input belong
  // together. The label is created before the input because it is handed over two lines further
  // on.
  GameObject& field = Picture(popup, "ChangeName", kLobby, "lobby_input_box", 0.0f, 0.0f, 700.0f, 100.0f, 32).GetGameObject();
  engine::ui::Label& label = Text(field, "Label", 0.0f, 0.0f, 33);
  engine::ui::TextInput& input = field.AddComponent<engine::ui::TextInput>();
  // Connects the input to the text object that displays what is typed; without it the input would
  // have no label set by this code.
  input.SetLabel(&label);
  input.AddOnChange(Call(panel, &P::OnNameInputed));
  ButtonAt(popup, "OkBtn", kLobby, "lobby_btn_green", 0.0f, -160.0f, 260.0f, 90.0f, 33, Call(panel, &P::ChangeNameBtn));
  panel.m_pChangeNameBack = &popup;
}

void BuildHappinessInfo(GameObject& root, LobbyScene_CitizenInfoPanel& panel) {
  using P = LobbyScene_CitizenInfoPanel;
  GameObject& popup = Popup(root, "HappinessInfoBack", 800.0f, Call(panel, &P::CloseHappinessInfo));
  // The total's text is a child of its icon, 100 to the right, so hiding or moving the icon takes
  // the text along.
  Text(Picture(popup, "TotalHappy", kLobby, "lobby_icon_happy_smile", -60.0f, 250.0f, 80.0f, 80.0f, 32).GetGameObject(),
       "Label", 100.0f, 0.0f, 33);
  GameObject& grid = Node(popup, "Grid", -300.0f, 120.0f);
  float y = 0.0f;
  // The names become the row objects' names, which is how a row is found later, and their order is
  // the order from top to bottom. The rows stand at 0, -90, -180, -270 and -360 in the grid, or
  // 120 down to -240 in the popup, whose lower edge is at -400.
  for (const char* row : {"LiveHappy", "JobHappy", "RoomHappy", "HpHappy", "DesireHappy"}) {
    GameObject& line = Picture(grid, row, kLobby, "lobby_icon_happy_smile", 0.0f, y, 60.0f, 60.0f, 32).GetGameObject();
    Text(line, "Label", 300.0f, 0.0f, 33);
    y -= 90.0f;
  }
  panel.m_pHappinessInfoBack = &popup;
}

}  // namespace

LobbyScene_CitizenInfoPanel& BuildCitizenInfoPanel(GameObject& root) {
  using P = LobbyScene_CitizenInfoPanel;
  // Depths inside this panel form layers: the card at 0, the blocks at 1, their contents from 2
  // up, the popups from 30 to 35, and the challenge condition from 40 to 45. A new child has to
  // stay within its layer, or it would show through a popup opened above it.
  root.AddComponent<engine::ui::Panel>().SetDepth(kPanelDepth);
  auto& panel = root.AddComponent<LobbyScene_CitizenInfoPanel>();
  BuildCard(root, panel);

  GameObject& desire = Block(root, "DesireBack", 180.0f, 1);
  Text(desire, "Title", 0.0f, 50.0f, 2);
  Text(desire, "Body", 0.0f, 0.0f, 2);
  Text(ButtonAt(desire, "DesireClearBtn", kLobby, "lobby_btn_ruby", 350.0f, -40.0f, 140.0f, 70.0f, 3,
                Call(panel, &P::DesireClearBtn)),
       "Label", 0.0f, 0.0f, 4);
  panel.m_pDesireBack = &desire;

  GameObject& skill = Block(root, "SkillBack", 160.0f, 1);
  Text(skill, "Name", 0.0f, 40.0f, 2);
  Text(skill, "Explain", 0.0f, 0.0f, 2);
  Picture(Node(skill, "SkillImg", -400.0f, 0.0f), "Sprite", "ingame", "", 0.0f, 0.0f, 80.0f, 80.0f, 2);
  panel.m_pSkillBack = &skill;

  GameObject& explore = Block(root, "ExploreBack", 420.0f, 1);
  GameObject& chips = Node(explore, "Grid", -360.0f, 40.0f);
  // No chip is created here; the grid starts empty and m_pPrepareBuffContent below holds the
  // template for its chips. The 120-unit chips in steps of 150 leave 30 between neighbours.
  panel.m_pPrepareBuffGrid = &chips.AddComponent<engine::ui::Grid>(engine::ui::Grid::Arrangement::Horizontal, 150.0f, 150.0f, 6);
  GameObject& explain = Node(explore, "PrepareBuffExplain", 0.0f, -60.0f);
  Picture(explain, "Point", kLobby, "lobby_icon_point", 0.0f, 93.0f, 30.0f, 30.0f, 3);
  Text(explain, "Name", 0.0f, 0.0f, 2);
  Text(explain, "Explain", 0.0f, -40.0f, 2);
  ButtonAt(explore, "StartBtn", kLobby, "lobby_btn_start", 0.0f, -170.0f, 300.0f, 100.0f, 3, Call(panel, &P::GameStartBtn));
  panel.m_pExploreBack = &explore;
  // The lambda captures nothing, so the stored prefab can be used long after this function has
  // returned. A chip's click handler is bound to the content component made in the same run, so
  // chips do not share state through it.
  panel.m_pPrepareBuffContent = std::make_shared<const engine::Prefab>("PrepareBuffContent", [](GameObject& chip) {
    engine::ui::Sprite& sprite = chip.AddComponent<engine::ui::Sprite>("lobby", "");
    sprite.SetSize(120.0f, 120.0f);
    sprite.SetDepth(3);
    auto& content = chip.AddComponent<LobbyScene_PrepareBuffContent>();
    chip.AddComponent<engine::ui::Button>().AddOnClick(Call(content, &LobbyScene_PrepareBuffContent::Select));
    Text(chip, "Count", 0.0f, -50.0f, 5);
    // Depths order the chip's parts: its sprite at 3, the selection mark at 4, the count at 5, the
    // lock at 6 and the minus text at 7. A lock is thus drawn over the count, and the minus text
    // over both.
    Picture(chip, "Select", kLobby, "lobby_icon_select", 0.0f, 0.0f, 120.0f, 120.0f, 4);
    Picture(chip, "Lock", kLobby, "lobby_icon_lock", 0.0f, 0.0f, 80.0f, 80.0f, 6);
    Hidden(Text(chip, "Minus", 0.0f, 0.0f, 7, "-1").GetGameObject());
  });

  GameObject& cure = Block(root, "CureCompleteBack", 200.0f, 1);
  ButtonAt(cure, "OkBtn", kLobby, "lobby_btn_green", 0.0f, 0.0f, 260.0f, 90.0f, 3, Call(panel, &P::CitizenCureCompleteBtn));
  panel.m_pCureCompleteBack = &cure;

  GameObject& autoBack = Block(root, "AutoExploreBack", 300.0f, 1);
  Text(autoBack, "Fuel", -200.0f, 80.0f, 2);
  Text(autoBack, "Gold", 200.0f, 80.0f, 2);
  Text(autoBack, "ExplainLabel", 0.0f, 0.0f, 2);
  // ExploreBack has a "StartBtn" too, with the same picture and size, but that one calls
  // GameStartBtn. The two are told apart by their parent block.
  ButtonAt(autoBack, "StartBtn", kLobby, "lobby_btn_start", 0.0f, -100.0f, 300.0f, 100.0f, 3, Call(panel, &P::AutoExploreStart));
  panel.m_pAutoExploreBack = &autoBack;

  BuildHappinessInfo(root, panel);
  BuildChangeName(root, panel);
  BuildLevelUp(root, panel);

  // Depth 40 lifts this popup over the others, whose highest part is at 35, so it can be shown
  // while one of them is open. It is built without the Popup helper because that one is fixed at
  // depth 30.
  GameObject& condition = Hidden(Picture(root, "ChallengeItemConditionBack", kLobby, "lobby_popup_bg_small", 0.0f, 0.0f,
                                         900.0f, 800.0f, 40)
                                     .GetGameObject());
  ButtonAt(condition, "CloseBtn", kLobby, "lobby_btn_close", 400.0f, 350.0f, 80.0f, 80.0f, 45,
           Call(panel, &P::CloseChallengeItemCondition));
  // The second argument is the base depth of the item row, so the three rows lie just above the
  // popup's background. The pointers refer to components on nodes under this popup and are valid
  // as long as those nodes exist.
  panel.m_pChallengeMaskItem = &BuildItemListContent(Node(condition, "MaskItem", 0.0f, 200.0f), 41);
  panel.m_pChallengeSuitItem = &BuildItemListContent(Node(condition, "SuitItem", 0.0f, 0.0f), 41);
  panel.m_pChallengeBotItem = &BuildItemListContent(Node(condition, "BotItem", 0.0f, -200.0f), 41);
  panel.m_pChallengeItemConditionBack = &condition;
  root.SetActive(false);
  return panel;
}

// --- the explore return panel -------------------------------------------------------------------

LobbyScene_ExploreReturnPanel& BuildExploreReturnPanel(GameObject& root) {
  using P = LobbyScene_ExploreReturnPanel;
  root.AddComponent<engine::ui::Panel>().SetDepth(kPanelDepth);
  auto& panel = root.AddComponent<LobbyScene_ExploreReturnPanel>();
  Picture(root, "BackGround", kLobby, "lobby_popup_bg_1", 0.0f, 0.0f, 1000.0f, 1500.0f, 0);
  Text(root, "Title", 0.0f, 680.0f, 2);
  Text(root, "Empty", 0.0f, 300.0f, 2);
  // The rows: item rows, then rescued-mutant rows, in a clipped list that scrolls.
  GameObject& list = Node(root, "List", 0.0f, 60.0f);
  ScrollList(list, 900.0f, 1060.0f);
  // The table is the scroll view's own object and not a child of it, so rows are meant to be put
  // directly under List.
  panel.m_pExploreReturnListTable = &list;
  // Both row templates are built without captures and can outlive this call. They use base depth
  // 3, while the challenge popup passes 41 to the same item builder, because the depth has to suit
  // the surrounding panel.
  panel.m_pItemListContent = std::make_shared<const engine::Prefab>(
      "ItemListContent", [](GameObject& row) { BuildItemListContent(row, 3); });
  panel.m_pMutationListContent = std::make_shared<const engine::Prefab>(
      "MutationWaitListContent", [](GameObject& row) { BuildMutationWaitListContent(row, 3); });
  // The buttons that start a bundle, and the bar of a bundle under way.
  BundleBars(root, panel, -560.0f);
  ButtonAt(root, "ReturnBtn", kLobby, "lobby_btn_green", 0.0f, -670.0f, 300.0f, 100.0f, 3, Call(panel, &P::ExploreReturnBtn));
  ButtonAt(root, "CloseBtn", kLobby, "lobby_btn_close", 440.0f, 680.0f, 80.0f, 80.0f, 3,
           Call(panel, static_cast<void (P::*)()>(&P::ClosePanel)));
  root.SetActive(false);
  return panel;
}

// --- the banish point panel ----------------------------------------------------------------------

LobbyScene_BanishPointPanel& BuildBanishPointPanel(GameObject& root) {
  using P = LobbyScene_BanishPointPanel;
  root.AddComponent<engine::ui::Panel>().SetDepth(kPanelDepth);
  auto& panel = root.AddComponent<P>();
  Picture(root, "BackGround", kLobby, "lobby_popup_bg_small", 0.0f, 0.0f, 900.0f, 900.0f, 0);
  // The title is looked up once, while the panel is being built, so the language texts must be
  // loaded before this builder runs. Changing the language later does not update it from here.
  Text(root, "Title", 0.0f, 380.0f, 2, LanguageManager::GetInst().GetText("BANISH_POINT"));
  GameObject& gauge = Bar(root, "Gauge", 0.0f, 200.0f, 700.0f, 2);
  // Bar returns the object and not its component, so the progress bar is fetched from it. This
  // relies on Bar placing the component on that very object and not on a child.
  panel.m_pBanishPointSlider = gauge.GetComponent<engine::ui::ProgressBar>();
  // The label hangs from the gauge, one depth above it, so the points are drawn over the bar and
  // move with it.
  panel.m_pBanishPointLabel = &Text(gauge, "Label", 0.0f, 0.0f, 3);
  panel.m_pRemainCount = &Text(root, "RemainCount", 0.0f, 100.0f, 2);
  // The space and the number in brackets belong to the object names. Code that finds these two
  // texts by name needs them spelled exactly like this.
  Text(root, "Label (1)", 0.0f, 0.0f, 2);
  Text(root, "Label (2)", 0.0f, -70.0f, 2);
  Text(ButtonAt(root, "RewardBtn", kLobby, "lobby_btn_green", 0.0f, -300.0f, 300.0f, 100.0f, 3, Call(panel, &P::RewardBtn)),
       "Label", 0.0f, 0.0f, 4, "REWARD_GET");
  ButtonAt(root, "CloseBtn", kLobby, "lobby_btn_close", 390.0f, 390.0f, 80.0f, 80.0f, 3,
           Call(panel, static_cast<void (P::*)()>(&P::ClosePanel)));
  root.SetActive(false);
  return panel;
}
