// The mutant list panel and the mutant rows, answered by taps: the list's two states, its
// count, sorting and banishing; the cure room's slot rows by cure state with their timer and
// buttons; moving a waiting mutant in; the tutorial's branches.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/GlobalManager.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ReuseGrid.h"
#include "frame/LanguageManager.h"
#include "frame/PanelUi.h"
#include "frame/PopupActions.h"
#include "frame/SubUtill.h"
#include "game/LobbySceneBuilder.h"
#include "game/OkCancelActions.h"
#include "json/JsonObject.h"
#include "lobby/LobbyHooks.h"
#include "lobby/LobbySceneParts.h"
#include "lobby/LobbyScene_Alarm.h"
#include "lobby/LobbyScene_CharacterUnit.h"
#include "lobby/LobbyScene_Room.h"
#include "panels/PanelFixture.h"
#include "panels/mutants/LobbyScene_MutationListContent.h"
#include "panels/mutants/LobbyScene_MutationListPanel.h"
#include "panels/rooms/LobbyScene_RoomPanel.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "engine/core/Camera.h"

namespace {

using paneltest::PanelFixture;
using ListPanel = LobbyScene_MutationListPanel;
using Row = LobbyScene_MutationListContent;

// Object paths from the UI root, built from one another so that a moved panel changes in one
// place. Rows are addressed by index below the two grids, so Row0 is the first row listed and, in
// the cure room, the row of slot 1.
const std::string kList = "UI Root/MutationListPanel";
const std::string kListGrid = kList + "/Scroll View Back/Scroll View/Grid";
const std::string kRoom = "UI Root/RoomPanel";
const std::string kSlotGrid = kRoom + "/Mutation Scroll View Back/Scroll View/Grid";
const std::string kOk = "UI Root/FeedbackPanel/OkBack";
const std::string kOkCancel = "UI Root/FeedbackPanel/OkCancelBack";
const std::string kBanish = "UI Root/FeedbackPanel/BanishOkCancelBack";
const std::string kAlarm = "UI Root/BasicPanel/AlarmGrid/Alarm5";
// Server time in seconds. The clock takes milliseconds, so SetUp multiplies it by 1000, while slot
// start times are stored in seconds and use it directly.
constexpr std::int64_t kNow = 1'800'000'000;

std::string T(const char* key) { return LanguageManager::GetInst().GetText(key); }

/// The lobby's server actions, with the mutant actions recorded as well.
class MutantRequests : public paneltest::RecordingWebRequest {
 public:
  // Records the call instead of sending it, so no reply arrives by itself; a test that needs one
  // plays the server's part. Flags are written as 1 or 0 in parameter order: an accelerated, not
  // direct cure reads "CureMutation 1 0".
  void CureMutation(bool isAccel, bool isDirect) override {
    m_lCalls.push_back(std::string("CureMutation ") + (isAccel ? "1" : "0") + (isDirect ? " 1" : " 0"));
  }
  void ChangeMutation(bool isDirect) override { m_lCalls.push_back(std::string("ChangeMutation ") + (isDirect ? "1" : "0")); }
  // The type comes first, then the ids in the order they were passed. Type 3 with mutants 1 and 2
  // reads "RemoveCharacter 3 1 2", so a test comparing the line checks the order too.
  void RemoveCharacter(const std::vector<int>& srls, int type) override {
    std::string line = "RemoveCharacter " + std::to_string(type);
    for (int srl : srls) line += " " + std::to_string(srl);
    m_lCalls.push_back(line);
  }
};

/// A tutorial that stands at a chosen step and counts its NextStep calls.
class StandingTutorial : public TutorialManager {
 public:
  bool isEnable() const override { return true; }
  int GetNowStep() const override { return m_iStep; }
  // Counts the call but leaves m_iStep alone, so the step a test chose holds through all its taps
  // and the count shows how often the panels asked to go on.
  void NextStep() override { ++m_iNextSteps; }
  int m_iStep = 0;
  int m_iNextSteps = 0;
};

// Fixture for the mutant panels. Characters and floors are prepared first with Wait, Curing,
// WaitCitizens and CureFloor, then Start builds the lobby from them, and OpenCureRoom or
// OpenFromAlarm brings up a panel. Requests end up in the recorder, where Calls and LastCall read
// them.
class MutantPanelTest : public paneltest::WithOkCancelActions<PanelFixture> {
 protected:
  void SetUp() override {
    WithOkCancelActions::SetUp();
    m_pClock = &platform::InstallManualClock(kNow * 1000);
    InstallLobbyReplyHooks();
    // Cure steps: 600 s, 600 s, 600 s; a step finishes for 2 rubies a minute.
    auto& steps = CharacterManager::GetInst().m_lMutationCureDataList;
    // The cure table is replaced, not extended, so the times and prices expected below don't
    // depend on the loaded data.
    steps.clear();
    for (int k = 1; k <= 3; ++k) {
      auto step = std::make_shared<CharacterManager::MutationCureData>();
      step->m_iCureCnt = k;
      step->m_iCureTime = 600;
      steps.push_back(step);
    }
    // Values of this map are text. With 60 seconds and 2 rubies the price is 2 x (whole minutes
    // left + 1): 450 s give 2 x (7 + 1) = 16 and a last second still costs 2.
    GlobalManager::GetInst().m_dGlobalMap["POLLUTION_CURE_ACCEL_SECOND"] = "60";
    GlobalManager::GetInst().m_dGlobalMap["POLLUTION_CURE_ACCEL_RUBY"] = "2";
  }
  void TearDown() override {
    LobbyHooks::Reset();
    WithOkCancelActions::TearDown();
  }

  /// A mutant waiting outside.
  CharacterManager::CharacterOwnPtr Wait(int srl, const std::string& name, int level, int job = 1, int cured = 0) {
    // The same pointer goes into the waiting list and back to the caller, so a test can later
    // compare it with the lobby's selected character.
    auto m = MakeMutant(srl, name, level, job, cured);
    PlayerManager::GetInst().m_lWaitCharacterList->push_back(m);
    return m;
  }
  /// A mutant under cure in `slot` of the cure floor, its running step started `ago` s ago.
  CharacterManager::CharacterOwnPtr Curing(int slot, int srl, int level, int cured, std::int64_t ago) {
    // The name is derived from the id, which is why the tests look for "Cured91". Calling this
    // again for a taken slot puts the new mutant in the old one's place, and the table tests use
    // that to change the state of slot 1 between cases.
    auto m = MakeMutant(srl, "Cured" + std::to_string(srl), level, 1, cured);
    m->m_isSlotStart = true;
    // The start lies in the past by `ago`, so with steps of 600 s an `ago` of 150 leaves 450 s and
    // one of 600 is exactly finished.
    m->m_iSlotStartTime = kNow - ago;
    PlayerManager::GetInst().m_lCharacterList->push_back(m);
    CureFloor()->m_dWorkSlotList[slot] = m;
    return m;
  }
  // The level is the one the mutant came with and stays fixed; the rows show level minus cured
  // steps. Level 3 with one step cured reads "2 / 3".
  static CharacterManager::CharacterOwnPtr MakeMutant(int srl, const std::string& name, int level, int job, int cured) {
    auto m = MakeCharacter(srl, name, 1, job);
    m->m_pData->m_iStartPollutionLevel = level;
    m->m_iCureCount = cured;
    return m;
  }
  static void WaitCitizens(int count) {
    for (int i = 0; i < count; ++i) {
      // Pollution level 0 makes this a citizen and not a mutant. Ids start at 500 to keep clear of
      // the mutants' ids, which stay below 100 in these tests.
      auto c = MakeMutant(500 + i, "Citizen", 0, 1, 0);
      c->m_pData->m_iGrade = 2;
      PlayerManager::GetInst().m_lWaitCharacterList->push_back(c);
    }
  }
  /// The cure room's floor (floor 3), unlocked at `level` on first use.
  static RoomManager::RoomFloorDataPtr CureFloor(int level = 0) {
    // The floor is found by its number, not its id. Without a level it is returned as it stands,
    // so later lookups such as CureFloor()->m_iId change neither its lock nor its level.
    for (const auto& floor : *RoomManager::GetInst().m_lRoomFloorData) {
      if (floor->m_iNowFloor == 3) {
        if (level > 0) {
          floor->m_isLock = false;
          floor->m_iLevel = level;
        }
        return floor;
      }
    }
    // Reached when the loaded floor data has no floor 3. The failure is recorded here because the
    // null result would otherwise say little about the cause.
    ADD_FAILURE() << "no cure floor";
    return nullptr;
  }

  // Builds the lobby and puts the recorder in place of its web request. Characters and floors
  // meant to be there from the start have to be prepared before this call.
  LobbyScene_Controller& Start() {
    // The floors and characters are handed to the scene transfer manager before BuildLobbyScene,
    // the order in which the lobby is to find them.
    SceneTransManager::GetInst().m_lRoomFloorData = RoomManager::GetInst().m_lRoomFloorData;
    SceneTransManager::GetInst().m_lCharacterList = PlayerManager::GetInst().m_lCharacterList;
    BuildLobbyScene();
    LobbyScene_Controller* lobby = LobbyScene_Controller::Find();
    m_pMutantRequests = &lobby->GetGameObject().AddComponent<MutantRequests>();
    m_pMutantRequests->m_pLobbyScene = lobby;
    // The base fixture's pointer is set to the same recorder, since Calls reads through
    // m_pRequests. The lobby gets this recorder as well, so both sides share one list of calls.
    m_pRequests = m_pMutantRequests;
    lobby->m_pLobbyWebRequest = m_pRequests;
    Tick();
    return *lobby;
  }
  /// Opens the cure room's panel as a tap on its floor does.
  void OpenCureRoom(LobbyScene_Controller& lobby) {
    // The room is looked up by floor id, so the scene must already be built. A failed ASSERT
    // leaves this helper but not the test that called it.
    LobbyScene_Room* room = lobby.GetRoomById(CureFloor()->m_iId);
    ASSERT_NE(room, nullptr);
    if (TutorialManager::Instance().isEnable()) {
      // The floor tap answers only at the tutorial's own step; the panel opens as it would.
      lobby.m_pSelectRoom = room;
      lobby.OpenRoomPanel(2);
    } else {
      lobby.SelectRoom(*room);
    }
    Tick();
    ASSERT_TRUE(Shown(kRoom));
  }
  /// Opens the waiting list through the waiting-mutant alarm.
  void OpenFromAlarm(LobbyScene_Controller& lobby) {
    // The check is called by hand to raise the alarm for the waiting mutants. The 64 frames give
    // the alarm time to become tappable and the 16 after the tap let the list open.
    lobby.m_pAlarm->WaitMutationCheck();
    Tick(64);
    Tap(kAlarm);
    Tick(16);
    ASSERT_TRUE(Shown(kList));
  }
  ListPanel& List(LobbyScene_Controller& lobby) { return *lobby.m_pMutationListPanel->GetComponent<ListPanel>(); }
  // Reads the names from the top and stops at the first row not shown, so the result gives both
  // the order and the number of rows. An empty list of names means that Row0 is hidden.
  std::vector<std::string> RowNames() const {
    std::vector<std::string> names;
    for (int i = 0; Shown(kListGrid + "/Row" + std::to_string(i)); ++i) {
      names.push_back(Label(kListGrid + "/Row" + std::to_string(i) + "/Name"));
    }
    return names;
  }
  static std::string NameText(const std::string& name) { return T("NAME") + " : " + name; }
  const std::vector<std::string>& Calls() const { return m_pRequests->m_lCalls; }
  std::string LastCall() const { return Calls().empty() ? "<none>" : Calls().back(); }

  platform::ManualClock* m_pClock = nullptr;
  MutantRequests* m_pMutantRequests = nullptr;
};

// --- the list ---------------------------------------------------------------------------------

TEST_F(MutantPanelTest, TheTwoStatesOfTheListByWhereItWasOpened) {
  CureFloor(1);
  Wait(1, "Ann", 1);
  Wait(2, "Bob", 2);
  WaitCitizens(1);  // a waiting citizen is neither listed nor counted
  LobbyScene_Controller& lobby = Start();
  // What differs between the two states. The sort button stands at x 110 beside the banish-all
  // button and at 280 where that button is hidden.
  struct Case {
    const char* opener;
    ListPanel::PanelState state;
    const char* background;
    float sortX;
    bool allRemove;
    bool waitButtons;
  };
  const Case cases[] = {{"alarm", ListPanel::PanelState::InComeWait, "BackGround2", 110.0f, true, true},
                        {"cure slot", ListPanel::PanelState::Cure, "BackGround1", 280.0f, false, false}};
  // Both cases run in one lobby. Opening and closing the list moves nobody, so Ann and Bob are
  // still waiting for the second case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opener);
    if (c.state == ListPanel::PanelState::InComeWait) {
      OpenFromAlarm(lobby);
    } else {
      OpenCureRoom(lobby);
      Tap(kSlotGrid + "/Row0");
    }
    ASSERT_TRUE(Shown(kList));
    EXPECT_EQ(List(lobby).GetPanelState(), static_cast<int>(c.state));
    EXPECT_EQ(Label(kList + "/Title"), T("MUTATION_LIST_MOVE_IN"));
    EXPECT_EQ(Label(kList + "/Count"), "2/10");
    EXPECT_TRUE(Shown(kList + "/" + c.background));
    EXPECT_FALSE(Shown(kList + (c.state == ListPanel::PanelState::Cure ? "/BackGround2" : "/BackGround1")));
    EXPECT_EQ(panelui::Child(List(lobby).GetGameObject(), "SortListBtn").GetTransform().GetLocalPosition().x, c.sortX);
    EXPECT_EQ(Shown(kList + "/AllRemoveBtn"), c.allRemove);
    // Bob comes first because the list opens sorted by pollution level, highest first, although
    // Ann was added before him.
    EXPECT_EQ(RowNames(), (std::vector<std::string>{NameText("Bob"), NameText("Ann")}));
    // A row offers either its waiting buttons or its job: in the cure state the row itself is
    // tapped to choose the mutant, so the buttons are hidden and the job is shown.
    EXPECT_EQ(Shown(kListGrid + "/Row0/WaitState/InRoomBtn"), c.waitButtons);
    EXPECT_EQ(Shown(kListGrid + "/Row0/Job"), !c.waitButtons);
    EXPECT_EQ(Label(kListGrid + "/Row0/PollutionLabel"), "2 / 2");
    // The close button and the back key close it alike.
    if (c.state == ListPanel::PanelState::Cure) {
      m_kDriver.PressBack();
    } else {
      Tap(kList + "/CloseBtn");
    }
    EXPECT_FALSE(Shown(kList));
    // Closed in state Cure, the room panel comes back in its Cure state.
    EXPECT_EQ(Shown(kRoom), c.state == ListPanel::PanelState::Cure);
    if (Shown(kRoom)) lobby.CloseRoomPanel();
  }
}

TEST_F(MutantPanelTest, TheCountIsRedAboveTheLimitOnly) {
  struct Case {
    int waiting;
    engine::ui::Color colour;
  };
  // The two sides of the limit: 10 of 10 still has the ordinary colour, 11 of 10 the exceeded one.
  for (const Case c : {Case{10, panelui::kOrdinary}, Case{11, panelui::kExceeded}}) {
    SCOPED_TRACE(c.waiting);
    // The test body runs inside one fixture object, so each case resets everything and sets it up
    // again. Otherwise the mutants of the first case would still be waiting in the second.
    ResetAll();
    SetUp();
    for (int i = 0; i < c.waiting; ++i) Wait(10 + i, "M" + std::to_string(i), 1);
    LobbyScene_Controller& lobby = Start();
    OpenFromAlarm(lobby);
    EXPECT_EQ(Label(kList + "/Count"), std::to_string(c.waiting) + "/10");
    const engine::ui::Color colour = panelui::LabelAt(List(lobby).GetGameObject(), "Count").GetColor();
    EXPECT_EQ(colour.r, c.colour.r);
    EXPECT_EQ(colour.g, c.colour.g);
  }
}

TEST_F(MutantPanelTest, SortControlsOrderTheRowsByEachKeyBothWays) {
  // Pollution sorts by the level a mutant came with: Cy has 1 step left of 5.
  Wait(1, "Bo", 2, 3);
  // Level 5 with 4 steps cured puts Cy first by the original level but last by what is left (1,
  // against 3 and 2), so the expected order tells the two keys apart.
  Wait(2, "Cy", 5, 1, 4);
  Wait(3, "Al", 3, 2);
  LobbyScene_Controller& lobby = Start();
  OpenFromAlarm(lobby);
  EXPECT_EQ(Label(kList + "/SortListBtn/Label"), T("POLLUTION_LEVEL"));
  EXPECT_EQ(Label(kList + "/SortRankBtn/Label"), T("INVASION_CITIZEN_SORT_RANK_UP"));
  struct Case {
    const char* entry;
    const char* key;
    std::vector<std::string> up, down;
  };
  // "Up" is highest first for each key: levels 5, 3, 2, names from Cy back to Al, jobs 3, 2, 1.
  // "Down" is the exact reverse.
  const Case cases[] = {{"PollutionLevel", "POLLUTION_LEVEL", {"Cy", "Al", "Bo"}, {"Bo", "Al", "Cy"}},
                        {"Name", "NAME", {"Cy", "Bo", "Al"}, {"Al", "Bo", "Cy"}},
                        {"Job", "JOB", {"Bo", "Al", "Cy"}, {"Cy", "Al", "Bo"}}};
  auto names = [](const std::vector<std::string>& plain) {
    std::vector<std::string> out;
    for (const std::string& n : plain) out.push_back(NameText(n));
    return out;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    Tap(kList + "/SortListBtn");
    Tap(kList + "/SortTypeListPanel/" + c.entry);
    EXPECT_FALSE(Shown(kList + "/SortTypeListPanel"));
    EXPECT_EQ(Label(kList + "/SortListBtn/Label"), T(c.key));
    EXPECT_EQ(RowNames(), names(c.up));
    Tap(kList + "/SortRankBtn");
    EXPECT_EQ(Label(kList + "/SortRankBtn/Label"), T("INVASION_CITIZEN_SORT_RANK_DOWN"));
    EXPECT_EQ(RowNames(), names(c.down));
    // Switches the direction back, because choosing another key is expected to start from "up" in
    // the next case.
    Tap(kList + "/SortRankBtn");
  }
  // Opening with isInit goes back to the first key, highest first.
  Tap(kList + "/CloseBtn");
  // The list was closed while sorted by job, so finding the pollution key again shows that opening
  // resets the sorting and doesn't just keep it.
  OpenFromAlarm(lobby);
  EXPECT_EQ(Label(kList + "/SortListBtn/Label"), T("POLLUTION_LEVEL"));
  EXPECT_EQ(RowNames(), names({"Cy", "Al", "Bo"}));
}

TEST_F(MutantPanelTest, BanishingAllAsksAgainWhenAMutantAboveLevelTwoWaits) {
  struct Case {
    std::vector<int> levels;
    bool warns;
  };
  // Level 2 is the highest that goes without a second question; a single mutant of level 3 is
  // enough to bring it up.
  for (const Case& c : {Case{{1, 2}, false}, Case{{1, 3}, true}}) {
    SCOPED_TRACE(c.warns);
    ResetAll();
    SetUp();
    for (std::size_t i = 0; i < c.levels.size(); ++i) Wait(static_cast<int>(i) + 1, "M", c.levels[i]);
    WaitCitizens(1);
    LobbyScene_Controller& lobby = Start();
    OpenFromAlarm(lobby);
    Tap(kList + "/AllRemoveBtn");
    ASSERT_TRUE(Shown(kBanish));
    // The text counts 2 although three are waiting, because the citizen is left out.
    EXPECT_EQ(Label(kBanish + "/Label1"), LanguageManager::GetInst().GetText("WAIT_MUTATION_ALL_KICK", "2"));
    EXPECT_EQ(Label(kBanish + "/Label2"), T("MUTATION_BANISH_POINT_NOT_GET"));
    Tap(kBanish + "/OkBtn");
    if (c.warns) {
      ASSERT_TRUE(Shown(kOkCancel));
      // The first OK sends nothing when the warning follows; the request goes out with the second.
      EXPECT_TRUE(Calls().empty());
      Tap(kOkCancel + "/OkBtn");
    }
    // Both ids, without the citizen's 500. They stand in the order the mutants were added, while
    // the rows show the higher level, mutant 2, on top.
    EXPECT_EQ(LastCall(), "RemoveCharacter 3 1 2");
  }
}

TEST_F(MutantPanelTest, BanishedRowsLeaveTheListAndTheLastOneClosesIt) {
  Wait(1, "Ann", 1);
  auto bob = Wait(2, "Bob", 2);
  LobbyScene_Controller& lobby = Start();
  OpenFromAlarm(lobby);
  Tap(kListGrid + "/Row0/WaitState/RemoveBtn");  // Bob, the highest level
  ASSERT_TRUE(Shown(kBanish));
  EXPECT_EQ(Label(kBanish + "/Label1"), T("MUTATION_BANISH"));
  Tap(kBanish + "/OkBtn");
  EXPECT_EQ(LastCall(), "RemoveCharacter 3 2");

  // The server's answer: the parser has taken Bob off the waiting list.
  auto remove = [&](int srl) {
    // Plays the server's answer. The mutant has to leave the waiting list before the completion
    // handler runs, since the panel's rows and count are expected to match what is left. The
    // handler gets the original request back, with the banished ids and type 3.
    auto& waiting = *PlayerManager::GetInst().m_lWaitCharacterList;
    std::erase_if(waiting, [&](const auto& c) { return c->m_iId == srl; });
    TolvyJson::PlainMap request;
    request.Add("srls", TolvyJson::PlainList{srl});
    request.Add("type", 3);
    lobby.m_pLobbyWebRequest->RemoveWaitMutationListComplete(request);
    Tick();
  };
  remove(2);
  ASSERT_TRUE(Shown(kList));
  EXPECT_EQ(RowNames(), (std::vector<std::string>{NameText("Ann")}));
  EXPECT_EQ(Label(kList + "/Count"), "1/10");
  // Removing the last mutant leaves nothing to list, so the panel is expected to close without a
  // tap.
  remove(1);
  EXPECT_FALSE(Shown(kList));
}

// --- the cure room's slot rows ------------------------------------------------------------------

TEST_F(MutantPanelTest, SlotRowsByCureStateWithTimerPriceAndMarkers) {
  CureFloor(2);  // slots 1 and 2 open; slot 3 is not at this level
  Curing(3, 90, 3, 0, 0);
  LobbyScene_Controller& lobby = Start();
  struct Case {
    const char* name;
    int cured;
    std::int64_t ago;
    const char* shownButton;  // null: none of the three
    std::string timer;
    float bar;
  };
  // With steps of 600 s, 150 s gone leave 450, and 450 / 600 fills 0.75 of the bar. Exactly 600 s
  // gone already counts as complete. A mutant with all 3 of its 3 steps cured can become a citizen
  // even though its start time is now.
  const Case cases[] = {
      {"running", 1, 150, "RubyCureBtn", SubUtill::GetStringTimeBySecond(450.0f), 0.75f},
      {"step done at its time", 1, 600, "NextCureBtn", T("COMPLETE"), 0.0f},
      {"cured", 3, 0, "CitizenChangeBtn", T("CITIZEN_CHANGE"), 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts a new mutant 91 into slot 1, and the room panel is opened afresh for each case so that
    // its rows are filled from it.
    Curing(1, 91, 3, c.cured, c.ago);
    OpenCureRoom(lobby);
    const std::string row = kSlotGrid + "/Row0";
    EXPECT_EQ(Label(row + "/Name"), NameText("Cured91"));
    EXPECT_EQ(Label(row + "/PollutionLabel"), std::to_string(3 - c.cured) + " / 3");
    // The grid has one marker per level the mutant came with, so there are 3 in all cases however
    // many steps are cured.
    EXPECT_EQ(panelui::Child(lobby.m_pRoomPanel->GetComponent<LobbyScene_RoomPanel>()->GetGameObject(),
                             "Mutation Scroll View Back/Scroll View/Grid/Row0/PollutionLevelGrid")
                  .GetChildCount(),
              3u);
    for (const char* button : {"RubyCureBtn", "NextCureBtn", "CitizenChangeBtn"}) {
      // The string_view makes this a comparison of the text and not of two pointers.
      EXPECT_EQ(Shown(row + "/SlotState/" + button), c.shownButton == std::string_view(button)) << button;
    }
    EXPECT_EQ(Label(row + "/SlotState/CureTimeBar/RemainTime"), c.timer);
    EXPECT_FLOAT_EQ(panelui::GetBar(*engine::GameObject::Find(row), "SlotState/CureTimeBar/Slider"), c.bar);
    if (c.cured == 1 && c.ago == 150) {
      // 2 x (450 / 60 + 1)
      EXPECT_EQ(Label(row + "/SlotState/RubyCureBtn/RubyCount"), "16");
    }
    // Slot 2 is empty, slot 3 is closed at level 2 though the room lists a mutant there.
    EXPECT_TRUE(Shown(kSlotGrid + "/Row1/SlotState/EmptySlot"));
    EXPECT_EQ(Label(kSlotGrid + "/Row1/SlotState/EmptySlot/Label"), T("CURE_EMPTY_SLOT"));
    EXPECT_TRUE(Shown(kSlotGrid + "/Row2/SlotState/LockSlot"));
    EXPECT_FALSE(Shown(kSlotGrid + "/Row2/Name"));
    lobby.CloseRoomPanel();
  }
}

TEST_F(MutantPanelTest, TheTimerTurnsToCompleteAtTheStepTimeFrameByFrame) {
  CureFloor(1);
  Curing(1, 91, 2, 0, 598);
  LobbyScene_Controller& lobby = Start();
  OpenCureRoom(lobby);
  const std::string slot = kSlotGrid + "/Row0/SlotState";
  EXPECT_EQ(Label(slot + "/CureTimeBar/RemainTime"), SubUtill::GetStringTimeBySecond(2.0f));
  // 599 of 600 s are gone. The panel stays open throughout, so one frame must be enough for the
  // row to follow the clock.
  m_pClock->Advance(1000);
  Tick();
  EXPECT_EQ(Label(slot + "/CureTimeBar/RemainTime"), SubUtill::GetStringTimeBySecond(1.0f));
  // Less than a minute left still costs one unit: 2 x (0 + 1) = 2.
  EXPECT_EQ(Label(slot + "/RubyCureBtn/RubyCount"), "2");
  m_pClock->Advance(1000);
  Tick();
  EXPECT_EQ(Label(slot + "/CureTimeBar/RemainTime"), T("COMPLETE"));
  EXPECT_TRUE(Shown(slot + "/NextCureBtn"));
  EXPECT_FALSE(Shown(slot + "/RubyCureBtn"));
}

TEST_F(MutantPanelTest, SlotButtonsAskAndSendTheirRequests) {
  CureFloor(1);
  LobbyScene_Controller& lobby = Start();
  const std::string slot = kSlotGrid + "/Row0/SlotState";
  struct Case {
    const char* name;
    int cured;
    std::int64_t ago;
    int rubies;
    int waitingCitizens;
    const char* button;
    std::string confirm;  // the OK-cancel text, answered with OK; empty: none
    std::string notice;   // the OK popup's text; empty: none
    const char* call;     // null: nothing sent
  };
  // The pairs sit on the limits. 16 rubies pay a price of 16, while 15 bring the notice without a
  // question first. With 9 citizens waiting there is room for one more, with 10 there is none.
  const Case cases[] = {
      {"ruby cure", 1, 150, 16, 0, "RubyCureBtn",
       LanguageManager::GetInst().GetText("MUTATION_POLLUTION_LEVEL_ACCEL_CURE", "16", "Cured91"), "", "CureMutation 1 0"},
      {"ruby cure short of rubies", 1, 150, 15, 0, "RubyCureBtn", "", T("LACK_RUBY"), nullptr},
      {"next step", 1, 600, 0, 0, "NextCureBtn", "", "", "CureMutation 0 0"},
      {"becomes a citizen", 3, 0, 0, 9, "CitizenChangeBtn", "", "", "ChangeMutation 0"},
      {"waiting citizens full", 3, 0, 0, 10, "CitizenChangeBtn", "", T("WAIT_CITIZEN_LIST_FULL"), nullptr},
      {"take out", 1, 150, 0, 0, "CancelBtn", T("MUTATION_CURE_CANCEL"), "", "RoomSlotExit 0 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto mutant = Curing(1, 91, 3, c.cured, c.ago);
    PlayerManager::GetInst().m_iRuby = c.rubies;
    PlayerManager::GetInst().m_lWaitCharacterList->clear();
    WaitCitizens(c.waitingCitizens);
    m_pRequests->m_lCalls.clear();
    OpenCureRoom(lobby);
    Tap(slot + "/" + c.button);
    // The tap selects the row's mutant before anything is asked or refused, so this holds in the
    // cases that send nothing too.
    EXPECT_EQ(lobby.m_pSelectCharacter, mutant);
    if (!c.confirm.empty()) {
      ASSERT_TRUE(Shown(kOkCancel));
      EXPECT_EQ(Label(kOkCancel + "/Label"), c.confirm);
      Tap(kOkCancel + "/OkBtn");
    }
    if (!c.notice.empty()) {
      ASSERT_TRUE(Shown(kOk));
      EXPECT_EQ(Label(kOk + "/Label"), c.notice);
      Tap(kOk + "/OkBtn");
    }
    EXPECT_EQ(LastCall(), c.call != nullptr ? c.call : "<none>");
    lobby.CloseRoomPanel();
  }
}

TEST_F(MutantPanelTest, AnEmptySlotTapOffersTheWaitingMutantsForIt) {
  CureFloor(2);
  LobbyScene_Controller& lobby = Start();
  OpenCureRoom(lobby);
  // Nobody waits: the tap only says so.
  Tap(kSlotGrid + "/Row1");
  ASSERT_TRUE(Shown(kOk));
  EXPECT_EQ(Label(kOk + "/Label"), T("MUTATION_NOT_EXIST"));
  Tap(kOk + "/OkBtn");
  EXPECT_FALSE(Shown(kList));

  auto ann = Wait(1, "Ann", 1);
  Tap(kSlotGrid + "/Row1");
  ASSERT_TRUE(Shown(kList));
  EXPECT_FALSE(Shown(kRoom));
  // Rows count from 0 and slots from 1, so Row1 belongs to slot 2.
  EXPECT_EQ(lobby.m_pSelectSlot->m_iSlot, 2);
  Tap(kListGrid + "/Row0");
  // The recorded line names neither the mutant nor the slot. The lobby's selected character, slot
  // and room carry them, which is why these are checked alongside it. The 1 marks an entry begun
  // at a cure room slot; from the waiting list's own button it is 0.
  EXPECT_EQ(LastCall(), "RoomSlotEntry 1");
  EXPECT_EQ(lobby.m_pSelectCharacter, ann);
  EXPECT_EQ(lobby.m_pSelectRoom->m_pFloorData, CureFloor());
}

TEST_F(MutantPanelTest, MovingInTakesTheFirstFreeSlotOfAnOpenCureRoom) {
  struct Case {
    const char* name;
    int cureLevel;  // 0: the cure floor stays locked
    bool firstSlotTaken;
    const char* call;
    const char* notice;
  };
  // Level 1 opens one slot and level 2 two. With slot 1 taken, level 2 therefore leaves slot 2,
  // and level 1 leaves nothing and brings the notice.
  const Case cases[] = {{"no cure room", 0, false, nullptr, "CURE_SHELTER_UNLOCK"},
                        {"second slot", 2, true, "RoomSlotEntry 0", nullptr},
                        {"all slots taken", 1, true, nullptr, "CURE_SHELTER_SLOT_LACK"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetAll();
    SetUp();
    // At level 0 the floor isn't touched and keeps the lock it was loaded with.
    if (c.cureLevel > 0) CureFloor(c.cureLevel);
    if (c.firstSlotTaken) Curing(1, 90, 1, 0, 0);
    auto ann = Wait(1, "Ann", 1);
    LobbyScene_Controller& lobby = Start();
    OpenFromAlarm(lobby);
    Tap(kListGrid + "/Row0/WaitState/InRoomBtn");
    EXPECT_EQ(LastCall(), c.call != nullptr ? c.call : "<none>");
    if (c.call != nullptr) {
      EXPECT_EQ(lobby.m_pSelectCharacter, ann);
      EXPECT_EQ(lobby.m_pSelectSlot->m_iSlot, 2);
      EXPECT_EQ(lobby.m_pSelectRoom->m_pFloorData, CureFloor());
    } else {
      ASSERT_TRUE(Shown(kOk));
      EXPECT_EQ(Label(kOk + "/Label"), T(c.notice));
    }
  }
}

// --- the replies the rows rely on ------------------------------------------------------------------

/// The reply of "shelterFloor/entry" for that mutant into the cure floor's slot.
TolvyJson::JsonObjectCollectionPtr EntryReply(int srl, int floorId, int slot) {
  // The selected mutant's id, floor and slot are filled into the text, and the step starts at
  // kNow. The three closing braces end the data, the entry and the whole reply.
  return TolvyJson::AsObject(TolvyJson::JsonTextParser::Parse(
      R"({"onEntryCharacter":{"srl":)" + std::to_string(srl) + R"(,"data":{"shelterFloorId":)" + std::to_string(floorId) +
      R"(,"shelterRoomSlot":)" + std::to_string(slot) + R"(,"shelterRoomTaskStartTs":)" + std::to_string(kNow) + "}}}"));
}

TEST_F(MutantPanelTest, AMutantMovedInReopensTheWaitingListWhileOthersWait) {
  platform::Settings::Get().SetInt("FirstMutationCure", 1);  // the first cure's camera show is over
  CureFloor(3);
  auto ann = Wait(1, "Ann", 1);
  Wait(2, "Bob", 2);
  LobbyScene_Controller& lobby = Start();
  OpenFromAlarm(lobby);
  // Bob has the higher level and so is Row0 first; once he has moved in, Ann is Row0.
  for (const std::string name : {"Bob", "Ann"}) {
    SCOPED_TRACE(name);
    Tap(kListGrid + "/Row0/WaitState/InRoomBtn");
    ASSERT_EQ(LastCall(), "RoomSlotEntry 0");
    // The server seats the selected mutant; the lobby's success handler follows.
    RoomManager::GetInst().ParseFloorSlotEntry(
        *EntryReply(lobby.m_pSelectCharacter->m_iId, CureFloor()->m_iId, lobby.m_pSelectSlot->m_iSlot));
    // Runs after the parser, when the mutant already sits in its slot. The false matches the 0 of
    // the request, an entry from the waiting list, so the list is expected back and not the room
    // panel.
    lobby.m_pLobbyWebRequest->RoomSlotEntryComplete(false);
    Tick();
    if (name == "Bob") {
      ASSERT_TRUE(Shown(kList));
      EXPECT_EQ(List(lobby).GetPanelState(), static_cast<int>(ListPanel::PanelState::InComeWait));
      EXPECT_EQ(RowNames(), (std::vector<std::string>{NameText("Ann")}));
      EXPECT_TRUE(Shown(kListGrid + "/Row0/WaitState/InRoomBtn"));
    } else {
      EXPECT_FALSE(Shown(kList));
    }
    // A popup left open would lie in the way of the next tap on the list.
    if (Shown(kOk)) Tap(kOk + "/OkBtn");
  }
  // Both took the first free slots in order.
  EXPECT_EQ(CureFloor()->m_dWorkSlotList.at(2), ann);
}

TEST_F(MutantPanelTest, TheFirstMutantIntoACureRoomGetsTheCameraShowAndLaterOnesTheNotice) {
  CureFloor(2);
  auto ann = Wait(1, "Ann", 1);
  auto bob = Wait(2, "Bob", 2);
  LobbyScene_Controller& lobby = Start();
  engine::GameObject& camera = *lobby.m_pCamera;
  // Position and size are taken before anything moves, so that the return can be compared for
  // exact equality.
  const engine::Vector3 home = camera.GetTransform().GetPosition();
  const float homeSize = camera.GetComponent<engine::Camera>()->GetOrthographicSize();
  // Moves the top waiting mutant into the slot of the given row, from the tap on the slot to the
  // server's reply. The reply is parsed before the completion handler because the handler needs
  // the mutant seated.
  auto enter = [&](const std::string& slotRow) {
    OpenCureRoom(lobby);
    Tap(kSlotGrid + "/" + slotRow);
    Tap(kListGrid + "/Row0");
    ASSERT_EQ(LastCall(), "RoomSlotEntry 1");
    RoomManager::GetInst().ParseFloorSlotEntry(
        *EntryReply(lobby.m_pSelectCharacter->m_iId, CureFloor()->m_iId, lobby.m_pSelectSlot->m_iSlot));
    lobby.m_pLobbyWebRequest->RoomSlotEntryComplete(true);
    Tick();
  };
  enter("Row0");  // Bob, the highest level
  // The setting is written as soon as the show begins, not when it ends. It is what sends the
  // second entry below to the notice instead.
  EXPECT_EQ(platform::Settings::Get().GetInt("FirstMutationCure", 0), 1);
  EXPECT_FALSE(Shown(kRoom));
  EXPECT_FALSE(Shown("UI Root/BasicPanel"));
  EXPECT_TRUE(lobby.m_isRoomScrollLock);
  // Halfway through the hold the camera looks at the new mutant from close by.
  Tick(64);
  const engine::Vector3 unit = lobby.GetCharacterUnitByCharOwn(bob)->GetTransform().GetPosition();
  EXPECT_FLOAT_EQ(camera.GetTransform().GetPosition().x, unit.x);
  EXPECT_FLOAT_EQ(camera.GetTransform().GetPosition().y, unit.y);
  EXPECT_FLOAT_EQ(camera.GetComponent<engine::Camera>()->GetOrthographicSize(), 3.0f);
  // After 2.5 s it is back exactly, with the HUD and scrolling.
  Tick(64 + 32);
  // Compared exactly, not nearly: the camera must get its old values back, or each show would
  // leave the view slightly shifted.
  EXPECT_EQ(camera.GetTransform().GetPosition().x, home.x);
  EXPECT_EQ(camera.GetTransform().GetPosition().y, home.y);
  EXPECT_EQ(camera.GetComponent<engine::Camera>()->GetOrthographicSize(), homeSize);
  EXPECT_TRUE(Shown("UI Root/BasicPanel"));
  EXPECT_FALSE(lobby.m_isRoomScrollLock);

  // Ann is the last one waiting and goes to slot 2. With the setting at 1 the room panel stays up
  // and the notice names her.
  enter("Row1");
  ASSERT_TRUE(Shown(kOk));
  EXPECT_EQ(Label(kOk + "/Label"), LanguageManager::GetInst().GetText("MUTATION_SLOT_ENTRY", "Ann"));
  EXPECT_TRUE(Shown(kRoom));
  EXPECT_EQ(CureFloor()->m_dWorkSlotList.at(2), ann);
}

TEST_F(MutantPanelTest, ACureStepRedrawsTheRowOfItsMutant) {
  CureFloor(1);
  auto mutant = Curing(1, 91, 2, 0, 600);
  LobbyScene_Controller& lobby = Start();
  OpenCureRoom(lobby);
  const std::string row = kSlotGrid + "/Row0";
  Tap(row + "/SlotState/NextCureBtn");
  ASSERT_EQ(LastCall(), "CureMutation 0 0");
  // The reply starts the second step now.
  mutant->m_iCureCount = 1;
  // The reply is imitated by changing the mutant directly: one step cured and the next started
  // now. The handler then has to redraw the row from this data, giving 2 - 1 = 1 level left and
  // the full 600 s.
  mutant->m_iSlotStartTime = kNow;
  lobby.m_pLobbyWebRequest->CureMutationComplete(false);
  Tick();
  EXPECT_EQ(Label(row + "/PollutionLabel"), "1 / 2");
  EXPECT_TRUE(Shown(row + "/SlotState/RubyCureBtn"));
  EXPECT_EQ(Label(row + "/SlotState/CureTimeBar/RemainTime"), SubUtill::GetStringTimeBySecond(600.0f));
  // The cure effect flashes over the portrait for a second, without covering the buttons.
  EXPECT_TRUE(Shown(row + "/CitizenImg/CureEffect(Clone)"));
  EXPECT_TRUE(m_kDriver.CanTap(row + "/SlotState/RubyCureBtn"));
  Tick(64);
  EXPECT_FALSE(Shown(row + "/CitizenImg/CureEffect(Clone)"));
}

// --- the tutorial's branches ----------------------------------------------------------------------

TEST_F(MutantPanelTest, WhileTheTutorialRunsTheButtonsAdvanceItInstead) {
  CureFloor(2);
  // The object needs this name for TutorialManager::Instance to find it, which the next line
  // checks. It exists before the lobby is built, so the lobby runs with the tutorial enabled from
  // its first frame.
  auto& tutorial = engine::GameObject::Create(TutorialManager::kObjectName).AddComponent<StandingTutorial>();
  ASSERT_EQ(&TutorialManager::Instance(), &tutorial);
  LobbyScene_Controller& lobby = Start();
  struct Case {
    const char* name;
    int step;
    int cured;        // of the mutant in slot 1
    std::string tap;  // relative to the cure room's slot grid, or "list:" + a path in the list
    int nextSteps;
    const char* call;
  };
  // Each tap is made at a chosen step and either advances the tutorial or sends its usual request.
  // The two list rows show the difference: the same tap advances at 3700 and sends "RoomSlotEntry
  // 1" at 3600.
  const Case cases[] = {
      {"ruby cure", 3800, 1, "Row0/SlotState/RubyCureBtn", 1, nullptr},
      {"becoming a citizen", 4000, 3, "Row0/SlotState/CitizenChangeBtn", 1, nullptr},
      {"empty slot", 3500, 1, "Row1", 1, nullptr},
      {"mutant for the slot at 3700", 3700, 1, "list:Row0", 1, nullptr},
      {"mutant for the slot at another step", 3600, 1, "list:Row0", 0, "RoomSlotEntry 1"},
      {"closing the list at 3000", 3000, 1, "list:close", 1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Curing(1, 91, 3, c.cured, 150);
    PlayerManager::GetInst().m_lWaitCharacterList->clear();
    // Somebody has to wait, or the tap on the empty slot would end in the notice that there are no
    // mutants.
    Wait(1, "Ann", 1);
    m_pRequests->m_lCalls.clear();
    tutorial.m_iStep = c.step;
    OpenCureRoom(lobby);
    // The price reads 0 and the rows are not refreshed every frame.
    if (c.cured == 1) {
      // Outside the tutorial the same mutant, with 450 s left, would cost 16 rubies.
      EXPECT_EQ(Label(kSlotGrid + "/Row0/SlotState/RubyCureBtn/RubyCount"), "0");
      const std::string before = Label(kSlotGrid + "/Row0/SlotState/CureTimeBar/RemainTime");
      m_pClock->Advance(5000);
      Tick();
      EXPECT_EQ(Label(kSlotGrid + "/Row0/SlotState/CureTimeBar/RemainTime"), before);
      // Sets the clock back so that the next case again starts 150 s into its step.
      m_pClock->Advance(-5000);
    }
    if (c.tap.starts_with("list:")) {
      Tap(kSlotGrid + "/Row1");
      ASSERT_TRUE(Shown(kList));
    }
    // Cleared after the list is open, because the tap on the empty slot that opened it advances
    // the tutorial too and isn't the tap under test.
    tutorial.m_iNextSteps = 0;
    if (c.tap == "list:close") {
      Tap(kList + "/CloseBtn");
    } else if (c.tap.starts_with("list:")) {
      // Drops the five characters of "list:" and keeps the path within the list's grid.
      Tap(kListGrid + "/" + c.tap.substr(5));
    } else {
      Tap(kSlotGrid + "/" + c.tap);
    }
    EXPECT_EQ(tutorial.m_iNextSteps, c.nextSteps);
    EXPECT_EQ(LastCall(), c.call != nullptr ? c.call : "<none>");
    // The ruby cure normally asks first; during the tutorial it must advance without the question.
    EXPECT_FALSE(Shown(kOkCancel));
    // Both panels are closed whichever of them the tap left open, so the next case starts from the
    // bare lobby.
    lobby.CloseMutationListPanel();
    lobby.CloseRoomPanel();
  }
}

TEST_F(MutantPanelTest, MovingInWithoutACureRoomShowsItsNoticeThenAdvancesTheTutorial) {
  auto& tutorial = engine::GameObject::Create(TutorialManager::kObjectName).AddComponent<StandingTutorial>();
  // No cure floor is unlocked here, so moving in has nowhere to go.
  tutorial.m_iStep = 2700;
  Wait(1, "Ann", 1);
  LobbyScene_Controller& lobby = Start();
  lobby.OpenMutationListPanel(0, true);
  Tick(16);
  // Opening the list may itself have advanced the tutorial, so counting starts with the tap on the
  // button.
  tutorial.m_iNextSteps = 0;
  Tap(kListGrid + "/Row0/WaitState/InRoomBtn");
  ASSERT_TRUE(Shown(kOk));
  EXPECT_EQ(Label(kOk + "/Label"), T("CURE_SHELTER_UNLOCK"));
  // The step is counted while the notice is still open: the advance doesn't wait for its OK.
  EXPECT_EQ(tutorial.m_iNextSteps, 1);
  EXPECT_TRUE(Calls().empty());
}

}  // namespace
