// The floor unlock panel, opened by a tap on the next locked floor: the condition rows and
// the open button's state as a table of floors, the open button's three outcomes, the
// tutorial's unlock on the device, and the theme explanations.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/StageManager.h"
#include "engine/core/Input.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"
#include "frame/LanguageManager.h"
#include "frame/PanelUi.h"
#include "frame/PopupActions.h"
#include "game/OkCancelActions.h"
#include "lobby/LobbyScene_Room.h"
#include "lobby/LobbyShelterGeometry.h"
#include "model/InventoryManager.h"
#include "panels/MissionFixture.h"
#include "panels/missions/LobbyScene_UnlockFloorPanel.h"
#include "platform/Settings.h"

namespace {

using Panel = LobbyScene_UnlockFloorPanel;

// Opens the floor unlock panel the way a player does, with a touch on a locked floor in the
// shelter view, and checks its rows, colours, popups and requests. Locks, citizens, items,
// conditions and settings are put into the shared managers before the lobby starts, and the panel
// is read by scene path afterwards. Tests that loop over cases rebuild the whole fixture by hand
// for each one, because the managers would otherwise carry citizens, items and recorded calls into
// the next. During the tutorial the unlock is applied locally, so those cases check the managers
// and not the request list.
const std::string kPanel = "UI Root/UnLockRoomPanel";
const std::string kOpen = kPanel + "/RoomInfo/OpenBtn";
const std::string kPopup = "UI Root/FeedbackPanel/OkCancelBack";

std::string T(const std::string& key) { return LanguageManager::GetInst().GetText(key); }

// Red and green mark a condition as missed or met; white and grey do the same for the open button
// and its parts.
constexpr engine::ui::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr engine::ui::Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
constexpr engine::ui::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::ui::Color kGrey{0.6f, 0.6f, 0.6f, 1.0f};

// Channels are compared exactly, without tolerance, so a colour that is blended or still fading
// counts as different.
bool Same(engine::ui::Color a, engine::ui::Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

class UnlockFloorPanelTest : public paneltest::WithOkCancelActions<paneltest::MissionPanelFixture> {
 protected:
  /// Opens the floors numbered below `next`; the others stay locked.
  void OpenBelow(int next) {
    // The lock flag is rewritten on each floor in the list, so earlier locks do not matter. With
    // 6, floors 1 to 5 are open and 6 is the next to unlock.
    for (const auto& floor : *RoomManager::GetInst().m_lRoomFloorData) floor->m_isLock = floor->m_iNowFloor >= next;
  }
  // Adds a new inventory entry and does not merge it with an existing one, so calling it twice for
  // the same item leaves two entries.
  void Hold(int itemId, int count) {
    ItemManager::Item item;
    item.m_iId = itemId;
    item.m_iCount = count;
    InventoryManager::GetInst().m_lItemInventory.push_back(item);
  }
  /// A tap of finger 0 on the room view of that floor number, with the camera over it.
  void TapFloor(LobbyScene_Controller& lobby, int number) {
    // A fatal assertion in a helper ends the helper, not the test that called it, which is why
    // callers check afterwards that the panel is shown.
    LobbyScene_Room* room = lobby.GetRoomByFloor(number);
    ASSERT_NE(room, nullptr) << "no room view of floor " << number;
    const engine::Vector3 at = room->GetTransform().GetPosition();
    engine::Vector3 camera = lobby.m_pCamera->GetTransform().GetLocalPosition();
    // The camera moves to the room's height so the floor lies in view however deep it is. The same
    // height goes into the conversion to pixels, which has to match the camera for the touch to
    // land on the room.
    camera.y = at.y;
    lobby.m_pCamera->GetTransform().SetLocalPosition(camera);
    const engine::Vector2 pixel = LobbyShelterGeometry::WorldToScreen({at.x, at.y}, at.y);
    // Press and release happen at one pixel but in separate frames, so the lobby sees a short tap
    // and not a drag.
    engine::Input::QueueTouchPress(0, pixel);
    Tick();
    engine::Input::QueueTouchRelease(0, pixel);
    Tick();
  }
  // The lookup includes inactive objects, so a colour can be read even from a hidden part.
  engine::ui::Color ColorOf(const std::string& path) const {
    return engine::GameObject::FindIncludingInactive(path)->GetComponent<engine::ui::Widget>()->GetColor();
  }
  Panel& ThePanel(LobbyScene_Controller& lobby) const { return *lobby.m_pUnLockRoomPanel->GetComponent<Panel>(); }
};

TEST_F(UnlockFloorPanelTest, ConditionRowsAndTheOpenButtonByFloor) {
  // Floor 3: cure room, 300 gold, no conditions. Floor 6: one citizen of job 4. Floor 7:
  // one unit of item 104 (a unique).
  struct Case {
    // A case without a count expects the Empty mark and no row for that kind of condition; one
    // with a count expects a single row showing it.
    const char* name;
    int floor;
    int jobCitizens, jobMutants, held;
    bool canOpen;
    std::string jobCount, itemCount;
  };
  // The mutant case has someone with the right job and still reads (0/1): mutants do not count
  // towards a job condition.
  const Case cases[] = {
      {"no conditions", 3, 0, 0, 0, true, "", ""},
      {"a citizen of the job", 6, 1, 0, 0, true, "(1/1)", ""},
      {"only a mutant of the job", 6, 0, 1, 0, false, "(0/1)", ""},
      {"the item held exactly", 7, 0, 0, 1, true, "", "1/1"},
      {"the item not held", 7, 0, 0, 0, false, "", "0/1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework has already run SetUp once and will run TearDown once more at the end, so this
    // order keeps the two paired while giving each case fresh managers. Otherwise the worker added
    // for one case would meet the condition in the next.
    TearDown();
    SetUp();
    OpenBelow(c.floor);
    for (int i = 0; i < c.jobCitizens; ++i) AddCitizen(100 + i, "Worker", 0, 4);
    // Grade 1 is what makes this citizen a mutant. The ids start at 200 to stay apart from the
    // workers' ids, which start at 100.
    for (int i = 0; i < c.jobMutants; ++i) AddCitizen(200 + i, "Mutant", 0, 4)->m_pData->m_iGrade = 1;
    // Not holding the item means having no inventory entry for it, not an entry with a count of 0.
    if (c.held > 0) Hold(104, c.held);
    LobbyScene_Controller& lobby = Start();
    TapFloor(lobby, c.floor);
    ASSERT_TRUE(Shown(kPanel));
    const auto floor = RoomManager::GetInst().GetRoomFloorDataByFloor(c.floor);
    // Names and explanations are looked up by the room id stored on the floor, not by the floor
    // number.
    const std::string room = std::to_string(floor->m_iShelterRoomId);
    EXPECT_EQ(Label(kPanel + "/RoomName/Label"), T("SHELTER_ROOM_NAME_" + room));
    EXPECT_EQ(Label(kPanel + "/RoomInfo/RoomExplain"), T("SHELTER_ROOM_EXPLAIN_" + room));
    EXPECT_EQ(Label(kOpen + "/Gold"), std::to_string(floor->m_iUnlockGold));
    EXPECT_EQ(Shown(kPanel + "/RoomInfo/JobCondition/Empty"), c.jobCount.empty());
    EXPECT_EQ(Shown(kPanel + "/RoomInfo/ItemCondition/Empty"), c.itemCount.empty());
    Panel& panel = ThePanel(lobby);
    const auto jobs = panel.m_pJobConditionGrid->GetChildList();
    const auto items = panel.m_pItemConditionGrid->GetChildList();
    // The sizes are asserted first because the checks below index the first row.
    ASSERT_EQ(jobs.size(), c.jobCount.empty() ? 0u : 1u);
    ASSERT_EQ(items.size(), c.itemCount.empty() ? 0u : 1u);
    if (!jobs.empty()) {
      EXPECT_EQ(panelui::GetText(*jobs[0], "Count"), c.jobCount);
      EXPECT_EQ(panelui::GetText(*jobs[0], "JobName"), T("JOB_4"));
      EXPECT_EQ(panelui::SpriteAt(*jobs[0], "JobIcon1").GetSpriteName(), "lobby_icon_facilities_4");
      for (const char* part : {"Count", "JobIcon1", "JobIcon2"}) {
        // No case has more than one condition, so whether the floor can be opened is also whether
        // this row is met, and one flag serves for both colours.
        EXPECT_TRUE(Same(panelui::Child(*jobs[0], part).GetComponent<engine::ui::Widget>()->GetColor(),
                         c.canOpen ? kGreen : kRed))
            << part;
      }
      EXPECT_EQ(jobs[0]->GetTransform().GetLocalScale().x, 0.8f);
    }
    if (!items.empty()) {
      EXPECT_EQ(panelui::GetText(*items[0], "Count"), c.itemCount);
      EXPECT_TRUE(Same(panelui::Child(*items[0], "Count").GetComponent<engine::ui::Widget>()->GetColor(),
                       c.canOpen ? kGreen : kRed));
      EXPECT_EQ(items[0]->GetComponent<engine::ui::Sprite>()->GetSpriteName(), "lobby_content_profilebox_uniq");
      EXPECT_EQ(panelui::SpriteAt(*items[0], "Sprite").GetSpriteName(), "item_rare_alloy");
    }
    EXPECT_EQ(Shown(kPanel + "/RoomInfo/IsLock"), !c.canOpen);
    // The first suffix stands for the button itself; the others are its children, which have to
    // change colour together with it.
    for (const char* part : {"", "/Img", "/Label", "/Gold"}) {
      EXPECT_TRUE(Same(ColorOf(kOpen + part), c.canOpen ? kWhite : kGrey)) << part;
    }
    // A floor that cannot be opened takes the tap and does nothing.
    PlayerManager::GetInst().SetGold(100000);
    // With 100000 gold in hand, the price cannot be what stops the tap, so a missing call is down
    // to the condition alone.
    Tap(kOpen);
    // The whole list is compared, so an unmet condition must leave it without entries, and a met
    // one must send exactly one request with the floor's id.
    EXPECT_EQ(Calls(), c.canOpen ? std::vector<std::string>{"UnlockFloor " + std::to_string(floor->m_iId)}
                                 : std::vector<std::string>{});
  }
}

TEST_F(UnlockFloorPanelTest, TheOpenButtonSendsWithEnoughGoldAndOffersTheMarketWithout) {
  // Floor 3 costs 300 gold.
  for (const int gold : {299, 300}) {
    SCOPED_TRACE(gold);
    // A new fixture for each amount keeps the popup and the calls of the 299 case out of the 300
    // case.
    TearDown();
    SetUp();
    PlayerManager::GetInst().SetGold(gold);
    LobbyScene_Controller& lobby = Start();
    // No floors are opened by hand here: the fixture's own data leaves floor 3 as the next locked
    // one.
    TapFloor(lobby, 3);
    Tap(kOpen);
    Tick();
    if (gold >= 300) {
      // Having exactly the price is enough; one gold less leads to the market popup instead.
      EXPECT_EQ(Calls(), (std::vector<std::string>{"UnlockFloor 3"}));
      EXPECT_FALSE(Shown(kPopup));
      continue;
    }
    EXPECT_TRUE(Calls().empty());
    ASSERT_TRUE(Shown(kPopup));
    EXPECT_EQ(Label(kPopup + "/Label"), T("LACK_GOLD_GO_MARKET"));
    // Its OK hides this panel for the market.
    Tap(kPopup + "/OkBtn");
    Tick();
    EXPECT_FALSE(Shown(kPanel));
  }
}

TEST_F(UnlockFloorPanelTest, DuringTheTutorialTheFloorOpensOnTheDeviceFromTheGoldThere) {
  // Floor 3 costs 300 gold; the device does not check the gold, but takes it down to 0 only.
  const struct {
    // The gold left is the amount minus 300, held at 0: 100 gives 0 instead of -200, 300 gives 0,
    // and 500 gives 200.
    int gold;
    int left;
  } cases[] = {{100, 0}, {300, 0}, {500, 200}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gold);
    TearDown();
    SetUp();
    PlayerManager::GetInst().SetGold(c.gold);
    paneltest::StandInTutorial& tutorial = RunTutorial(3100);
    LobbyScene_Controller& lobby = Start();
    // The count is taken after the start, so steps made while the lobby comes up are not counted.
    // From here the tap on the floor adds one and the unlock a second.
    const int before = tutorial.m_iNextSteps;
    TapFloor(lobby, 3);
    ASSERT_TRUE(Shown(kPanel));
    EXPECT_EQ(tutorial.m_iNextSteps, before + 1) << "the tap on the floor advances the tutorial";
    Tap(kOpen);
    Tick();
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(PlayerManager::GetInst().GetGold(), c.left);
    EXPECT_FALSE(RoomManager::GetInst().GetRoomFloorDataByFloor(3)->m_isLock);
    // Two floors were open before, so floor 3 makes three.
    EXPECT_EQ(RoomManager::GetInst().GetNowOpenFloorCount(), 3);
    EXPECT_FALSE(Shown(kPanel));
    EXPECT_EQ(tutorial.m_iNextSteps, before + 2);
    // The next locked floor joins the view.
    EXPECT_NE(lobby.GetRoomByFloor(4), nullptr);
  }
}

TEST_F(UnlockFloorPanelTest, ExplanationsNameTheThemesOfTheJobsAndOfEachItemButNeverTheRootMap) {
  // Stage 1 belongs to map 100 alone; stage 5 to map 3 (theme 2). Item 103 drops only in
  // stage 1, item 102 only in stage 5; job 9 is met only in stage 1.
  StageManager& stages = StageManager::GetInst();
  for (int id = 1; id <= 8; ++id) {
    auto stage = stages.GetStageById(id);
    ASSERT_NE(stage, nullptr);
    IntGrid box(1, 2), monster(1, 2);
    // The monster drop is item 104 in all eight stages, so that item is found everywhere. The box
    // adds 103 in stage 1 and 102 in stage 5, which gives these two a single source each.
    box.At(0, 0) = id == 1 ? 103 : (id == 5 ? 102 : 104);
    monster.At(0, 0) = 104;
    stage->m_aBoxItemSetRate = box;
    stage->m_aMonsterItemSetRate = monster;
    if (id == 1) {
      IntGrid gen(1, 2);
      // The stage refers to a generation record by id, and that record, added after the loop,
      // lists job 9. Both links are needed before the job counts as met in stage 1.
      gen.At(0, 0) = 9;
      stage->m_aCitizenDefault = gen;
    }
  }
  auto gen = std::make_shared<CharacterManager::CharacterGenData>();
  gen->m_iId = 9;
  gen->m_aJobId = {9};
  CharacterManager::GetInst().m_lDefaultGenDataList.push_back(gen);
  // Floor 3 asks for job 4 and job 9, and items 104, 103 and 102.
  auto& conditions = RoomManager::GetInst().m_lFloorUnlockConditionData;
  // The columns are id, type and reference: type 1 refers to a job and type 2 to an item.
  const int jobs[][3] = {{91, 1, 4}, {92, 1, 9}, {93, 2, 104}, {94, 2, 103}, {95, 2, 102}};
  for (const auto& [id, type, ref] : jobs) {
    auto condition = std::make_shared<RoomManager::FloorUnlockCondition>();
    condition->m_iId = id;
    condition->m_iType = type;
    condition->m_iRefId = ref;
    condition->m_iRef = 1;
    conditions.push_back(condition);
  }
  // This replaces the floor's condition list and has to happen before the panel opens. Its order
  // also decides the order of the explanation rows checked below.
  RoomManager::GetInst().GetRoomFloorDataByFloor(3)->m_aUnlockConditionId = {91, 92, 93, 94, 95};
  LobbyScene_Controller& lobby = Start();
  TapFloor(lobby, 3);
  Panel& panel = ThePanel(lobby);

  Tap(kPanel + "/RoomInfo/JobCondition/ExplainBtn");
  ASSERT_TRUE(Shown(kPanel + "/JobConditionExplainPanel"));
  // Both jobs get a row here even though job 9 adds no theme to the list beside them.
  EXPECT_EQ(panel.m_pJobConditionExplainGrid->GetChildList().size(), 2u);
  std::vector<std::string> themes;
  for (engine::GameObject* label : panel.m_pJobConditionThemaGrid->GetChildList()) themes.push_back(panelui::GetText(*label, ""));
  // Job 4 is met on every map (themes 1 and 2); job 9 only on map 100, which adds nothing.
  EXPECT_EQ(themes, (std::vector<std::string>{T("MAP_THEMA_NAME_1"), T("MAP_THEMA_NAME_2")}));
  // The popup covers the open button until its close button is tapped.
  EXPECT_FALSE(m_kDriver.CanTap(kOpen).ok);
  Tap(kPanel + "/JobConditionExplainPanel/CloseBtn");
  EXPECT_FALSE(Shown(kPanel + "/JobConditionExplainPanel"));

  Tap(kPanel + "/RoomInfo/ItemCondition/ExplainBtn");
  ASSERT_TRUE(Shown(kPanel + "/ItemConditionExplainPanel"));
  const auto rows = panel.m_pItemConditionExplainGrid->GetChildList();
  ASSERT_EQ(rows.size(), 3u);
  std::vector<std::vector<std::string>> perRow;
  for (engine::GameObject* row : rows) {
    std::vector<std::string> names;
    // Jobs share one theme list, but each item row has a grid of its own, so the names are
    // gathered row by row.
    for (engine::GameObject* label : panelui::Child(*row, "Grid").GetComponent<engine::ui::Grid>()->GetChildList()) {
      names.push_back(panelui::GetText(*label, ""));
    }
    perRow.push_back(names);
  }
  // In condition order: 104 drops in every stage and names both themes; 103 drops only in stage 1
  // on map 100, so its row stays empty; 102 drops only in stage 5 on map 3, which leaves theme 2.
  EXPECT_EQ(perRow, (std::vector<std::vector<std::string>>{
                        {T("MAP_THEMA_NAME_1"), T("MAP_THEMA_NAME_2")}, {}, {T("MAP_THEMA_NAME_2")}}));
  // The back key closes an explanation before the panel.
  m_kDriver.PressBack();
  EXPECT_FALSE(Shown(kPanel + "/ItemConditionExplainPanel"));
  EXPECT_TRUE(Shown(kPanel));
  // The job explanation gets the same back-key check, and the last press, with no explanation
  // open, closes the panel itself.
  Tap(kPanel + "/RoomInfo/JobCondition/ExplainBtn");
  m_kDriver.PressBack();
  EXPECT_FALSE(Shown(kPanel + "/JobConditionExplainPanel"));
  EXPECT_TRUE(Shown(kPanel));
  m_kDriver.PressBack();
  EXPECT_FALSE(Shown(kPanel));
}

TEST_F(UnlockFloorPanelTest, AtGuideStepFiveThePointerMarksTheOpenButtonAndTheGuideButtonOpensTheGuideList) {
  // Both settings are written before the lobby starts, so they are in place for the first opening.
  platform::Settings::Get().SetInt("GuideStep", 5);
  platform::Settings::Get().SetInt("CreateGold", 0);
  LobbyScene_Controller& lobby = Start();
  TapFloor(lobby, 3);
  ASSERT_TRUE(Shown(kPanel));
  engine::GameObject* open = engine::GameObject::FindIncludingInactive(kOpen);
  // Counting the entries that point at the button, instead of looking for one, reveals a pointer
  // added twice when the panel is reopened.
  auto pointed = [&lobby, open] {
    int count = 0;
    for (const auto& focus : lobby.m_lGuideTransList) count += focus.m_pTrans.Get() == open ? 1 : 0;
    return count;
  };
  EXPECT_EQ(pointed(), 1);
  // Reopened, the pointer is taken off and put back once; after the collection flag it stays off.
  Tap(kPanel + "/CloseBtn");
  TapFloor(lobby, 3);
  EXPECT_EQ(pointed(), 1);
  // The flag is changed while the panel is still open, and the result is checked after closing and
  // reopening it.
  platform::Settings::Get().SetInt("CreateGold", 1);
  Tap(kPanel + "/CloseBtn");
  TapFloor(lobby, 3);
  EXPECT_EQ(pointed(), 0);

  Tap(kPanel + "/GuideBtn");
  Tick();
  // The guide list takes the panel's place, so the two are not open together.
  EXPECT_FALSE(Shown(kPanel));
  ASSERT_TRUE(Shown("UI Root/GuideListPanel"));
  EXPECT_EQ(LobbyScene_Controller::PanelOf(lobby.m_pGuideListPanel)->GetPanelState(), 3);
}

}  // namespace
