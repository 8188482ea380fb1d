// The room panel and its work-slot rows: the header, detail rows and per-kind blocks as a
// table of rooms, the gate's repair price, and the slot rows' states answered by taps.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ReuseGrid.h"
#include "engine/ui/Sprite.h"
#include "frame/LanguageManager.h"
#include "frame/SubUtill.h"
#include "frame/PopupActions.h"
#include "game/OkCancelActions.h"
#include "lobby/LobbyScene_Room.h"
#include "model/InventoryManager.h"
#include "model/ItemManager.h"
#include "panels/PanelFixture.h"
#include "panels/citizens/LobbyScene_CitizenListContent.h"
#include "panels/citizens/LobbyScene_CitizenListPanel.h"
#include "panels/rooms/LobbyScene_RoomPanel.h"
#include "platform/sdk/SdkLog.h"
#include "services/AnalyticsManager.h"
#include "frame/PanelUi.h"

namespace {

using paneltest::PanelFixture;
using Panel = LobbyScene_RoomPanel;
using Cell = LobbyScene_CitizenListContent;

// Drives the room panel through a running lobby and checks what the player would see and which
// requests go out. A test first prepares floors, seated citizens and currencies in the shared
// managers, then starts the lobby, opens the panel with a room selection, and reads labels and
// visibility by scene path. Taps end in a recorder that keeps request names instead of posting
// them, so the outcome of a button is a line in that list. Data changed after the panel is open is
// followed by closing and reopening it where the slot rows must show the change.
const std::string kPanel = "UI Root/RoomPanel";
const std::string kRow0 = kPanel + "/CitizenList/Grid/Row0";
const std::string kPopup = "UI Root/FeedbackPanel/OkCancelBack";

std::string T(const char* key) { return LanguageManager::GetInst().GetText(key); }

class RoomPanelTest : public paneltest::WithOkCancelActions<PanelFixture> {
 protected:
  /// Unlocks the floors with these numbers (1 gate, 2 living quarters, 3 cure, 4 gold
  /// room, 5 workshop) at a level, before the lobby starts.
  RoomManager::RoomFloorDataPtr Floor(int number, int level = 1) {
    // The floor is changed in place and handed back as a shared pointer, so a test can go on
    // editing the same record that the panel reads later.
    for (const auto& floor : *RoomManager::GetInst().m_lRoomFloorData) {
      if (floor->m_iNowFloor == number) {
        floor->m_isLock = false;
        floor->m_iLevel = level;
        return floor;
      }
    }
    // A function that returns a value cannot use the fatal ASSERT macros, so a wrong number is
    // recorded as a failure here and null goes back to the caller.
    ADD_FAILURE() << "no floor " << number;
    return nullptr;
  }
  void Seat(const RoomManager::RoomFloorDataPtr& floor, int slot, const CharacterManager::CharacterOwnPtr& citizen) {
    // Slots are keyed from 1. Seating a second citizen in the same slot replaces the first, and
    // later edits to the citizen show up in the panel because the pointer is shared.
    floor->m_dWorkSlotList[slot] = citizen;
  }
  /// Opens the panel as a tap on the floor's room does.
  Panel& OpenRoom(LobbyScene_Controller& lobby, const RoomManager::RoomFloorDataPtr& floor) {
    // The lookup goes by the floor's id, not by its number. The tick after the selection runs one
    // frame before anything is read from the panel. The returned reference outlives a close: the
    // gold test uses it again after reopening.
    LobbyScene_Room* room = lobby.GetRoomById(floor->m_iId);
    EXPECT_NE(room, nullptr);
    lobby.SelectRoom(*room);
    Tick();
    return *lobby.m_pRoomPanel->GetComponent<Panel>();
  }
  // Labels come back in the grid's child order, so comparing the whole vector checks the number
  // and order of the rows as well as their text.
  std::vector<std::string> Rows(engine::ui::Grid* grid) const {
    std::vector<std::string> labels;
    for (engine::GameObject* row : grid->GetChildList()) labels.push_back(panelui::GetText(*row, "Label"));
    return labels;
  }
  std::vector<std::string> Stars(const Panel& panel) const {
    std::vector<std::string> sprites;
    for (engine::GameObject* star : panelui::Child(panel.GetGameObject(), "FitnessStateGrid").GetChildren()) {
      sprites.push_back(star->GetComponent<engine::ui::Sprite>()->GetSpriteName());
    }
    return sprites;
  }
  // This is the recorder the fixture installs. A test that gives the lobby another request object
  // has to read that object's own list instead.
  const std::vector<std::string>& Calls() const { return m_pRequests->m_lCalls; }
};

TEST_F(RoomPanelTest, HeaderDetailRowsAndBlocksByRoomKind) {
  // The levels are mixed on purpose: 1 and 2 leave a next level to show, while 3 is the top one,
  // where the next column gives way to the maximum mark.
  const auto gate = Floor(1);
  const auto live = Floor(2);
  const auto cure = Floor(3, 3);
  const auto gold = Floor(4, 3);
  const auto workshop = Floor(5, 2);
  // The gold room's relation job is 3: two of its three workers fit.
  Seat(gold, 1, AddCitizen(1, "Fit1", 0, 3));
  Seat(gold, 2, AddCitizen(2, "Fit2", 0, 3));
  // The worker whose job does not fit is seated last, which is why the gray star is expected in
  // third place.
  Seat(gold, 3, AddCitizen(3, "Other", 0, 1));
  LobbyScene_Controller& lobby = StartLobby();
  // Prefixes are taken from the language table, so the cases below fix the numbers and the row
  // order without depending on the wording.
  const std::string slot = T("SLOT") + " : ", pop = T("PLUS_POPULATION") + " : ", hp = T("GATE_HP") + " : ",
                    happy = T("PLUS_HAPPINESS") + " : ", output = T("OUTPUT") + " : ";
  // An empty nextRows doubles as the mark of a room at its top level. The blocks field lists what
  // must be visible, with the rest expected hidden, and citizenGrid tells the citizen grid from
  // the cure room's mutation grid.
  struct Case {
    RoomManager::RoomFloorDataPtr floor;
    Panel::PanelState state;
    std::string name, now;
    std::vector<std::string> nowRows, nextRows;
    std::vector<const char*> blocks;
    bool citizenGrid;
  };
  // The two columns need not have the same rows. The living quarters at level 1 list slots,
  // population and HP, while level 2 adds happiness between them: slots go from 1 to 2, population
  // from 4 to 6, HP from 50 to 80.
  const Case cases[] = {
      {live, Panel::PanelState::Live, T("SHELTER_ROOM_NAME_1") + " [Lv.1]", "Lv.1",
       {slot + "1", pop + "4", hp + "50"}, {slot + "2", pop + "6", happy + "2", hp + "80"}, {}, true},
      {gate, Panel::PanelState::Gate, T("SHELTER_ROOM_NAME_4") + " [Lv.1]", "Lv.1",
       {slot + "1", hp + "300"}, {slot + "2", happy + "2", hp + "500"}, {"GateHp"}, true},
      {gold, Panel::PanelState::Create, T("SHELTER_ROOM_NAME_2") + " [Lv.3]", "Lv.MAX",
       {slot + "3", output + "120", happy + "4", hp + "120"}, {}, {"TotalGold", "FitnessStateGrid"}, true},
      {workshop, Panel::PanelState::Product, T("SHELTER_ROOM_NAME_5") + " [Lv.2]", "Lv.2",
       {slot + "2", happy + "2", hp + "80"}, {slot + "3", happy + "4", hp + "120"}, {"RecipeListBtn"}, true},
      {cure, Panel::PanelState::Cure, T("SHELTER_ROOM_NAME_3") + " [Lv.3]", "Lv.MAX",
       {slot + "3", happy + "4", hp + "120"}, {}, {}, false},
  };
  // One lobby serves the five rooms in turn, so the same panel is refilled each time and anything
  // left over from the previous room, such as the gate's HP block, would fail the next case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Panel& panel = OpenRoom(lobby, c.floor);
    ASSERT_TRUE(Shown(kPanel));
    EXPECT_EQ(panel.GetPanelState(), static_cast<int>(c.state));
    EXPECT_EQ(Label(kPanel + "/Name"), c.name);
    EXPECT_EQ(Label(kPanel + "/State/Now/Label"), c.now);
    EXPECT_EQ(Rows(panel.m_pNowLevelGrid), c.nowRows);
    const bool isMax = c.nextRows.empty();
    EXPECT_EQ(Shown(kPanel + "/State/Next"), !isMax);
    // At the top level the next column is hidden, so its grid is not compared there.
    if (!isMax) {
      EXPECT_EQ(Rows(panel.m_pNextLevelGrid), c.nextRows);
    }
    EXPECT_EQ(Shown(kPanel + "/UpgradeBtn/Upgrade"), !isMax);
    EXPECT_EQ(Shown(kPanel + "/UpgradeBtn/Max"), isMax);
    for (const char* block : {"GateHp", "TotalGold", "RecipeListBtn", "FitnessStateGrid"}) {
      // The string_view makes the search compare text. With two plain char pointers it would
      // compare addresses, and equal literals need not share one.
      const bool expected = std::find(c.blocks.begin(), c.blocks.end(), std::string_view(block)) != c.blocks.end();
      EXPECT_EQ(Shown(kPanel + "/" + block), expected) << block;
    }
    EXPECT_EQ(Shown(kPanel + "/CitizenList/Grid"), c.citizenGrid);
    EXPECT_EQ(Shown(kPanel + "/CitizenScrollBar"), c.citizenGrid);
    EXPECT_EQ(Shown(kPanel + "/Mutation Scroll View Back/Scroll View/Grid"), !c.citizenGrid);
    EXPECT_EQ(Shown(kPanel + "/MutationScrollBar"), !c.citizenGrid);
    // One slot row per slot of the room kind, on the cure room's own grid there.
    EXPECT_EQ(panel.m_pCitizenReuseGrid->GetDataCount(), c.citizenGrid ? 3 : 0);
    EXPECT_EQ(panel.m_pMutationReuseGrid->GetDataCount(), c.citizenGrid ? 0 : 3);
    if (c.state == Panel::PanelState::Create) {
      EXPECT_EQ(Stars(panel), (std::vector<std::string>{"lobby_star_yellow", "lobby_star_yellow", "lobby_star_gray"}));
      // The expected total comes from the manager's own calculation, so this checks that the panel
      // shows that figure, not how the figure is made up.
      EXPECT_EQ(Label(kPanel + "/TotalGold/Label"), std::to_string(RoomManager::GetInst().GetProductionAmount(*gold)));
    }
    if (c.state == Panel::PanelState::Gate) {
      // Every unlocked floor's HP at its level: 300 + 50 + 120 + 120 + 80.
      EXPECT_EQ(Label(kPanel + "/GateHp/Label"), hp + "670");
    }
    // Closing here makes the next pass open the panel anew for another room.
    lobby.CloseRoomPanel();
  }
}

TEST_F(RoomPanelTest, AGateAtFullHpStillOffersTheRepairAtPriceZero) {
  const auto gate = Floor(1);
  LobbyScene_Controller& lobby = StartLobby();
  // 100 gold covers both prices, 0 and 20, so neither case runs short.
  PlayerManager::GetInst().m_iGold = 100;
  struct Case {
    int gateHp;
    const char* price;
  };
  // GATE_REPAIR_PRICE_PER_HP is 2; the gate's level 1 holds 300.
  for (const Case c : {Case{300, "0"}, Case{290, "20"}}) {
    SCOPED_TRACE(c.gateHp);
    OpenRoom(lobby, gate);
    // The HP changes after the panel is open, so the price has to follow the current value and not
    // the one at opening. At 290 of 300 HP, 10 points are missing and 10 x 2 = 20; at 300 the
    // product is 0.
    SceneTransManager::GetInst().SetGateHp(c.gateHp);
    Tap(kPanel + "/GateHp/RepairBtn");
    // If the confirmation does not appear, the failure prints the label of the single-button
    // popup, which may tell what came up in its place.
    ASSERT_TRUE(Shown(kPopup)) << Label("UI Root/FeedbackPanel/OkBack/Label");
    EXPECT_EQ(Label(kPopup + "/Label"), LanguageManager::GetInst().GetText("GATE_REPAIR", c.price));
    Tap(kPopup + "/OkBtn");
    // Calling back() on an empty vector is undefined, so the test stops here if nothing was sent.
    // The list grows over both cases, hence the newest entry is the one compared.
    ASSERT_FALSE(Calls().empty());
    EXPECT_EQ(Calls().back(), "RepairGateReq");
    lobby.CloseRoomPanel();
  }
}

/// Runs the lobby's own repair request, recording the api it posts instead of posting it.
class RepairRequests : public paneltest::RecordingWebRequest {
 public:
  // The qualified call skips the recorder's override and runs the lobby's real repair code, which
  // ends in the virtual SendRequest below.
  void RepairGateReq() override { LobbyScene_WebRequest::RepairGateReq(); }
  // The api path is kept and the payload dropped. Nothing is posted and no reply comes back, so
  // the repair stays unanswered.
  void SendRequest(std::string api, Request /*data*/) override { m_lCalls.push_back(api); }
};

TEST_F(RoomPanelTest, TheRepairReportsItsPriceToAnalyticsBeforeTheRequest) {
  const auto gate = Floor(1);
  LobbyScene_Controller& lobby = StartLobby();
  // The replacement must be in place before the first tap. Its back pointer to the lobby is set by
  // hand, and then the lobby's own request pointer is turned to it.
  RepairRequests& requests = lobby.GetGameObject().AddComponent<RepairRequests>();
  requests.m_pLobbyScene = &lobby;
  lobby.m_pLobbyWebRequest = &requests;
  PlayerManager::GetInst().m_iGold = 100;
  // Dropping the analytics singleton and clearing the log after the lobby has started keeps
  // startup events and those of earlier tests out of the comparison below.
  AnalyticsManager::Destroy();
  platform::sdk::ResetLog();
  OpenRoom(lobby, gate);
  // GATE_REPAIR_PRICE_PER_HP is 2; the gate's level 1 holds 300.
  SceneTransManager::GetInst().SetGateHp(285);
  Tap(kPanel + "/GateHp/RepairBtn");
  Tap(kPopup + "/OkBtn");
  EXPECT_EQ(requests.m_lCalls, (std::vector<std::string>{"shelterFloor/repairGateHp"}));
  // 300 - 285 = 15 missing points at 2 gold each give 30, which reaches the log as quoted text.
  EXPECT_EQ(platform::sdk::CallsOf("attribution", "retention"),
            (std::vector<std::string>{"sdk attribution retention GateRepair \"30\""}));
}

TEST_F(RoomPanelTest, AccelRubyCostTruncatesTowardZero) {
  struct Case {
    std::int64_t remaining;
    std::int64_t price;
  };
  // The cost is the rate times the whole quotient plus one. 59 / 60 is 0, so the price is 1;
  // exactly 60 already gives 1 + 1 = 2; 121 / 60 is 2, so 3. With nothing left the price is still
  // 1.
  for (const Case c : {Case{59, 1}, Case{60, 2}, Case{121, 3}, Case{0, 1}}) {
    EXPECT_EQ(Cell::AccelRubyCost(c.remaining, 60, 1), c.price) << c.remaining;
  }
  // Replacing a zero divisor with 1 avoids a division by zero: 2 x (10 / 1 + 1) = 22.
  EXPECT_EQ(Cell::AccelRubyCost(10, 0, 2), 22) << "a zero divisor counts as one second";
}

TEST_F(RoomPanelTest, LivingQuartersRowsLockedEmptyAndOccupied) {
  const auto live = Floor(2);
  auto full = AddCitizen(1, "Full");
  // Slot 2 is not open at level 1, whatever the work-slot map says.
  auto ghost = AddCitizen(2, "Ghost");
  Seat(live, 1, full);
  Seat(live, 2, ghost);
  LobbyScene_Controller& lobby = StartLobby();
  OpenRoom(lobby, live);
  EXPECT_TRUE(Shown(kRow0 + "/SlotState/CancelBtn"));
  EXPECT_TRUE(Shown(kRow0 + "/SlotState/Live"));
  EXPECT_FALSE(Shown(kRow0 + "/SlotState/Live/RubyCureBtn")) << "full HP shows no ruby button";
  EXPECT_EQ(Label(kRow0 + "/Name"), "Full");
  // Row names count from 0 and slots from 1, so Row1 shows slot 2, where the second citizen was
  // seated.
  const std::string row1 = kPanel + "/CitizenList/Grid/Row1";
  EXPECT_TRUE(Shown(row1 + "/SlotState/LockSlot"));
  EXPECT_FALSE(Shown(row1 + "/SlotState/CancelBtn"));
  Tap(row1);
  EXPECT_TRUE(Shown(kPanel)) << "a locked row does nothing";
  // An occupied row's tap does nothing either; its leave button sends the exit.
  Tap(kRow0);
  EXPECT_TRUE(Shown(kPanel));
  Tap(kRow0 + "/SlotState/CancelBtn");
  // Comparing the whole list also proves that the two row taps before sent nothing. The last
  // number is 0 for a plain leave; the ruby cure button sends 1 in that place.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"RoomSlotExit 0 0"}));
  EXPECT_EQ(lobby.m_pSelectCharacter, full);

  // Empty: the row names the room kind and its tap opens the citizen list to fill it.
  live->m_dWorkSlotList.clear();
  // Reopening builds the rows from the emptied slot map.
  lobby.CloseRoomPanel();
  OpenRoom(lobby, live);
  EXPECT_TRUE(Shown(kRow0 + "/SlotState/EmptySlot"));
  EXPECT_EQ(Label(kRow0 + "/SlotState/EmptySlot/Label"), T("LIVE_EMPTY_SLOT"));
  Tap(kRow0);
  EXPECT_FALSE(Shown(kPanel));
  ASSERT_TRUE(Shown("UI Root/CitizenListPanel"));
  EXPECT_EQ(lobby.m_pCitizenListPanel->GetComponent<LobbyScene_CitizenListPanel>()->GetPanelState(),
            static_cast<int>(LobbyScene_CitizenListPanel::PanelState::Live));
  // The pointer is checked before it is read. The lobby remembers the slot by its number from 1,
  // so the tap on Row0 selects slot 1.
  ASSERT_TRUE(lobby.m_pSelectSlot);
  EXPECT_EQ(lobby.m_pSelectSlot->m_iSlot, 1);
}

TEST_F(RoomPanelTest, LivingQuartersCureButtonPricesTheMissingHp) {
  const auto live = Floor(2);
  auto hurt = AddCitizen(1, "Hurt");
  const int maxHp = CharacterManager::GetInst().GetMaxHp(*hurt);
  hurt->m_iHp = maxHp - 20;
  // Starting the slot time now means no healing time has passed yet, so the full 20 points are
  // still to be cured when the price is worked out.
  hurt->m_iSlotStartTime = SubUtill::GetServerTime();
  Seat(live, 1, hurt);
  LobbyScene_Controller& lobby = StartLobby();
  OpenRoom(lobby, live);
  ASSERT_TRUE(Shown(kRow0 + "/SlotState/Live/RubyCureBtn"));
  // 20 points x 30 s = 600 s left: 1 x (600 / 300 + 1) = 3 rubies (one second may pass).
  const std::string price = Label(kRow0 + "/SlotState/Live/RubyCureBtn/Label");
  // 600 sits exactly on a multiple of 300, so a single second matters: 599 / 300 is 1, and 1 + 1
  // gives 2 where 600 gives 3.
  EXPECT_TRUE(price == "3" || price == "2") << price;
  // 3 rubies pay for the higher of the two possible prices, so the popup's OK can go through
  // either way.
  PlayerManager::GetInst().m_iRuby = 3;
  Tap(kRow0 + "/SlotState/Live/RubyCureBtn");
  ASSERT_TRUE(Shown(kPopup));
  Tap(kPopup + "/OkBtn");
  EXPECT_EQ(Calls(), (std::vector<std::string>{"RoomSlotExit 0 1"}));
}

TEST_F(RoomPanelTest, WorkshopRowsWithoutJobRunningAndFinished) {
  const auto workshop = Floor(5);
  auto worker = AddCitizen(1, "Smith");
  Seat(workshop, 1, worker);
  const auto recipe = ItemManager::GetInst().GetItemRecipeData(1);
  ASSERT_TRUE(recipe);
  // The inventory level sets the capacity that the full-inventory step further down relies on.
  InventoryManager::GetInst().m_iNowInventoryLevel = 1;
  LobbyScene_Controller& lobby = StartLobby();

  // Without a job: the recipe button, and leaving needs no confirmation.
  OpenRoom(lobby, workshop);
  EXPECT_TRUE(Shown(kRow0 + "/SlotState/Product/SelectBtn"));
  EXPECT_FALSE(Shown(kRow0 + "/SlotState/Product/Item"));
  Tap(kRow0 + "/SlotState/CancelBtn");
  EXPECT_FALSE(Shown(kPopup));
  EXPECT_EQ(Calls(), (std::vector<std::string>{"RoomSlotExit 0 0"}));

  // Exactly the work time elapsed: finished, no ruby button; collecting sends the product.
  worker->m_isSlotStart = true;
  worker->m_iProductItemRecipeId = recipe->m_iId;
  // This puts the remaining time at exactly 0, the edge between running and finished. A second
  // passing during the test only moves it further into the finished side.
  worker->m_iSlotStartTime = SubUtill::GetServerTime() - recipe->m_iNeedTime;
  lobby.CloseRoomPanel();
  OpenRoom(lobby, workshop);
  EXPECT_FALSE(Shown(kRow0 + "/SlotState/Product/SelectBtn"));
  EXPECT_TRUE(Shown(kRow0 + "/SlotState/Product/Item/CompleteProductBtn"));
  EXPECT_FALSE(Shown(kRow0 + "/SlotState/Product/Item/RubyProductBtn"));
  EXPECT_EQ(Label(kRow0 + "/SlotState/Product/Item/RemainTime/Label"), T("COMPLETE"));
  Tap(kRow0 + "/SlotState/Product/Item/CompleteProductBtn");
  EXPECT_EQ(Calls().back(), "ProductItem 0 1");

  // A full inventory (30 items at level 1) stops the collection with its popup.
  InventoryManager::GetInst().AddItems(101, 30);
  Tap(kRow0 + "/SlotState/Product/Item/CompleteProductBtn");
  EXPECT_TRUE(Shown("UI Root/FeedbackPanel/ImgOkCancelBack"));
  // The two entries are the earlier leave and the first collection, so the refused tap added none.
  EXPECT_EQ(Calls().size(), 2u) << "nothing sent";
  // The popup is dismissed and the items are cleared so that the full inventory does not carry
  // over into the running case.
  Tap("UI Root/FeedbackPanel/ImgOkCancelBack/CancelBtn");
  InventoryManager::GetInst().m_lItemInventory.clear();

  // Running: the ruby price of the time left, and leaving asks first.
  worker->m_iSlotStartTime = SubUtill::GetServerTime() + 1000;
  lobby.CloseRoomPanel();
  OpenRoom(lobby, workshop);
  ASSERT_TRUE(Shown(kRow0 + "/SlotState/Product/Item/RubyProductBtn"));
  // 1300 s left at 300 s a ruby: 5 (one second may pass).
  const std::string price = Label(kRow0 + "/SlotState/Product/Item/RubyProductBtn/RubyCount");
  // A start 1000 s in the future plus the recipe's 300 s leaves 1300 s: 1300 / 300 = 4, plus one
  // is 5. The result holds down to 1200 s, so a passing second cannot change it.
  EXPECT_TRUE(price == "5") << price;
  Tap(kRow0 + "/SlotState/CancelBtn");
  ASSERT_TRUE(Shown(kPopup));
  EXPECT_EQ(Label(kPopup + "/Label"), T("PRODUCT_ITEM_CANCEL"));
  Tap(kPopup + "/OkBtn");
  EXPECT_EQ(Calls().back(), "RoomSlotExit 0 0");
}

TEST_F(RoomPanelTest, AGoldRowOpensTheWorkersGoldBreakdown) {
  const auto gold = Floor(4);
  auto worker = AddCitizen(1, "Miner", 0, 3);
  Seat(gold, 1, worker);
  LobbyScene_Controller& lobby = StartLobby();
  Panel& panel = OpenRoom(lobby, gold);
  const auto room = RoomManager::GetInst().GetRoomData(gold->m_iShelterRoomId);
  // The breakdown is computed with the panel's own static function, so the row's button and the
  // popup are checked for agreeing with it and with each other, not against fixed amounts.
  const Panel::GoldParts parts = Panel::ProductGold(room.get(), *worker);
  EXPECT_EQ(Label(kRow0 + "/SlotState/Create/GoldBtn/Label"), "+" + std::to_string(parts.Total()));
  Tap(kRow0 + "/SlotState/Create/GoldBtn");
  ASSERT_TRUE(Shown(kPanel + "/ProductGoldInfoBack"));
  EXPECT_EQ(Label(kPanel + "/ProductGoldInfoBack/TotalGold/Label"), "+" + std::to_string(parts.Total()));
  EXPECT_EQ(Label(kPanel + "/ProductGoldInfoBack/Grid/AbilityGold/Label"),
            T("GOLD_ABILITY_PLUS") + " +" + std::to_string(parts.ability));
  Tap(kPanel + "/ProductGoldInfoBack/CloseBtn");
  EXPECT_FALSE(Shown(kPanel + "/ProductGoldInfoBack"));
  // The back key closes the breakdown first, the panel on the next press.
  Tap(kRow0 + "/SlotState/Create/GoldBtn");
  // The key press takes effect in the frame run by the following tick, so each press needs its
  // own.
  engine::Input::PressKey(engine::KeyCode::Escape);
  Tick();
  EXPECT_FALSE(Shown(kPanel + "/ProductGoldInfoBack"));
  EXPECT_TRUE(Shown(kPanel));
  engine::Input::PressKey(engine::KeyCode::Escape);
  Tick();
  EXPECT_FALSE(Shown(kPanel));
  OpenRoom(lobby, gold);
  // A worker no longer on the floor: a total of 0 and three zero parts.
  gold->m_dWorkSlotList.clear();
  // The breakdown is opened directly with the worker, who is no longer in any slot of this floor,
  // to reach the case where the lookup finds nobody.
  panel.OpenProductGoldInfo(worker);
  EXPECT_EQ(Label(kPanel + "/ProductGoldInfoBack/TotalGold/Label"), "+0");
  EXPECT_EQ(Label(kPanel + "/ProductGoldInfoBack/Grid/LevelGold/Label"), T("GOLD_LEVEL_PLUS") + " +0");
}

TEST_F(RoomPanelTest, UpgradeSendsWithEnoughGoldElseOffersTheMarket) {
  const auto live = Floor(2);
  LobbyScene_Controller& lobby = StartLobby();
  // The upgrade costs 500 gold, so 500 and 499 are the two sides of the limit. The panel stays
  // open between the taps, so the gold has to be read at the tap and not at opening.
  PlayerManager::GetInst().m_iGold = 500;
  OpenRoom(lobby, live);
  Tap(kPanel + "/UpgradeBtn");
  EXPECT_EQ(Calls(), (std::vector<std::string>{"UpgradeFloor"}));
  PlayerManager::GetInst().m_iGold = 499;
  Tap(kPanel + "/UpgradeBtn");
  // Still the one call from the first tap: too little gold leads to the popup and sends nothing.
  EXPECT_EQ(Calls().size(), 1u);
  ASSERT_TRUE(Shown(kPopup));
  EXPECT_EQ(Label(kPopup + "/Label"), T("LACK_GOLD_GO_MARKET"));
}

}  // namespace
