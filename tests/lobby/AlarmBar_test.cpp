// The alarm bar: each kind's condition, sprite and label as a table; where icons enter,
// rest and slide, and how long they take; a refresh that keeps one icon (also one that was
// shrinking away); the gold icon without a production room; the guide icon's count and
// pulse; the bar's own one-second check; the taps of the expedition and gold icons.

#include <string>
#include <vector>

#include "data/GuideManager.h"
#include "data/MapManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "lobby/LobbyClockFixture.h"
#include "lobby/LobbyScene_Alarm.h"
#include "model/MissionManager.h"

namespace lobbytest {
namespace {

/// The icon of an alarm kind; icons are named by their kind.
std::string Icon(int kind) { return "UI Root/BasicPanel/AlarmGrid/Alarm" + std::to_string(kind); }

// Starts each test with no alarm condition met, so an icon that shows up comes from what the test
// set. A test changes the model through the manager singletons, calls one of the bar's check
// methods or lets the bar check by itself, and then ticks frames; 64 ticks make one second.
class AlarmBarTest : public LobbyClockFixture {
 protected:
  void SetUp() override {
    LobbyClockFixture::SetUp();
    PlayerManager::GetInst().m_iGuideStep = 1;                     // no guide rows: no guide icon
    RoomManager::GetInst().GetRoomFloorData(12)->m_isLock = true;  // no production room
    // With this row gold is due only after more than 60 s: the tests expect an icon 61 s after
    // m_iLastCreateTime and none at exactly 60 s.
    RoomManager::GetInst().m_lCreateGoldDataList = {{0, 60}};
  }

  LobbyScene_Alarm& Bar(LobbyScene_Controller& lobby) { return *lobby.m_pAlarm; }
  static std::vector<int> Kinds(const LobbyScene_Alarm& bar) {
    std::vector<int> kinds;
    for (const LobbyScene_AlarmContent* content : bar.m_lAlarmList) kinds.push_back(content->m_iId);
    return kinds;
  }
  static float X(const LobbyScene_AlarmContent* content) { return content->GetTransform().GetLocalPosition().x; }
  // Grade 1 feeds the mutant alarm (kind 5), grade 2 the citizen alarm (kind 6); both checks read
  // this one list.
  static void Wait(int srl, int grade) {
    PlayerManager::GetInst().m_lWaitCharacterList->push_back(MakeCitizen(srl, grade));
  }
  static void AddTheme(int id, int srl) {
    auto thema = std::make_shared<MapManager::ThemaData>();
    thema->m_iId = id;
    thema->m_iAECharacterSrl = srl;
    MapManager::GetInst().m_lThemaDataList->push_back(thema);
  }
};

// All rows run in one lobby without a reset, so each makeFalse has to undo its makeTrue far enough
// for the condition to fail; some records stay in the lists while the later rows run.
TEST_F(AlarmBarTest, EachKindShowsWhileItsConditionHolds) {
  LobbyScene_Controller& lobby = StartRecordedLobby();
  LobbyScene_Alarm& bar = Bar(lobby);
  ASSERT_TRUE(bar.m_lAlarmList.empty());
  // A cure step of 100 s. A slot started at kNow - 100 is exactly over and raises the icon, while
  // kNow - 99 leaves one second and takes it away. The bound is inclusive, unlike the gold one
  // below, where exactly 60 s is not enough.
  auto cureStep = std::make_shared<CharacterManager::MutationCureData>();
  cureStep->m_iCureCnt = 1;
  cureStep->m_iCureTime = 100;
  CharacterManager::GetInst().m_lMutationCureDataList.push_back(cureStep);

  struct Case {
    const char* name;
    int kind;
    std::function<void()> makeTrue;
    std::function<void()> makeFalse;
    void (LobbyScene_Alarm::*check)();
    const char* sprite;
    const char* label;  // null: hidden
  };
  auto mutant = MakeCitizen(70, 1);
  mutant->m_pData->m_iStartPollutionLevel = 2;
  const std::vector<Case> cases{
      {"cure over", 1,
       [&] {
         mutant->m_iSlotStartTime = kNow - 100;
         PlayerManager::GetInst().m_lCharacterList->push_back(mutant);
       },
       [&] { mutant->m_iSlotStartTime = kNow - 99; }, &LobbyScene_Alarm::CompleteCureCheck, "lobby_alarm_cure", "1"},
      {"gold ready", 2,
       [] {
         RoomManager::GetInst().GetRoomFloorData(12)->m_isLock = false;
         PlayerManager::GetInst().m_iLastCreateTime = kNow - 61;
       },
       [] { PlayerManager::GetInst().m_iLastCreateTime = kNow - 60; }, &LobbyScene_Alarm::CompleteCreateCheck,
       "lobby_alarm_goods", nullptr},
      {"mission done", 3,
       [] {
         // The mission counts as done when progress reaches the reference value: 5 of 5 shows the
         // icon, 4 of 5 removes it.
         auto mission = std::make_shared<MissionManager::MissionData>();
         mission->m_iMissionRef = 5;
         mission->m_iProgress = 5;
         PlayerManager::GetInst().m_pMissionList.push_back(mission);
       },
       [] { PlayerManager::GetInst().m_pMissionList.back()->m_iProgress = 4; }, &LobbyScene_Alarm::CompleteMissionCheck,
       "lobby_alarm_mission", nullptr},
      {"back from an expedition", 4,
       [] {
         // Wait type 2 raises the icon and 0 clears it. The row's makeFalse finds this citizen as
         // the last one in the list, so nothing may be appended between the two.
         auto back = MakeCitizen(71);
         back->m_iExploreWaitType = 2;
         PlayerManager::GetInst().m_lCharacterList->push_back(back);
       },
       [] { PlayerManager::GetInst().m_lCharacterList->back()->m_iExploreWaitType = 0; },
       &LobbyScene_Alarm::ExploreWaitCharacterCheck, "lobby_alarm_explore", nullptr},
      {"mutants waiting", 5,
       [] {
         Wait(72, 1);
         Wait(73, 1);
       },
       [] { PlayerManager::GetInst().m_lWaitCharacterList->clear(); }, &LobbyScene_Alarm::WaitMutationCheck,
       "lobby_alarm_mutant", "2"},
      {"citizens waiting", 6, [] { Wait(74, 2); }, [] { PlayerManager::GetInst().m_lWaitCharacterList->clear(); },
       &LobbyScene_Alarm::WaitCitizenCheck, "lobby_alarm_citizen", "1"},
      {"guide steps left", 7,
       [] {
         // Three steps in all. At step 2, steps 2 and 3 are left, so the label is 3 - 2 + 1 = 2;
         // at step 4 the last one is passed and the icon goes.
         for (int i = 0; i < 3; ++i)
           GuideManager::GetInst().m_lGuideStep.push_back(std::make_shared<GuideManager::GuideStepData>());
         PlayerManager::GetInst().m_iGuideStep = 2;
       },
       [] { PlayerManager::GetInst().m_iGuideStep = 4; }, &LobbyScene_Alarm::GuideStepClearCheck, "lobby_alarm_guide",
       "2"},
      {"automatic expeditions", 8,
       [] {
         AddTheme(1, 75);
         AddTheme(2, 76);
       },
       [] { MapManager::GetInst().m_lThemaDataList->clear(); }, &LobbyScene_Alarm::AutoExploreCheck, "lobby_alarm_auto",
       "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    (bar.*c.check)();
    EXPECT_EQ(bar.GetAlarm(c.kind), nullptr);
    c.makeTrue();
    (bar.*c.check)();
    LobbyScene_AlarmContent* icon = bar.GetAlarm(c.kind);
    ASSERT_NE(icon, nullptr);
    Tick();
    EXPECT_EQ(icon->GetGameObject().GetComponent<engine::ui::Sprite>()->GetSpriteName(), c.sprite);
    engine::GameObject* label = icon->GetGameObject().FindChild("Label");
    EXPECT_EQ(label->IsActiveSelf(), c.label != nullptr);
    if (c.label != nullptr) {
      EXPECT_EQ(label->GetComponent<engine::ui::Label>()->GetText(), c.label);
    }
    c.makeFalse();
    (bar.*c.check)();
    Tick(32);  // the shrink takes 0.5 s
    EXPECT_EQ(bar.GetAlarm(c.kind), nullptr);
  }
}

// Place i in the list, counted from 0, rests at x = -300 + 100 * i, so three icons stand at -300,
// -200 and -100. When the first leaves the list, the others move one place to the left.
TEST_F(AlarmBarTest, IconsEnterFromTheRightAndCloseTheGapWhenOneLeaves) {
  LobbyScene_Controller& lobby = StartRecordedLobby();
  LobbyScene_Alarm& bar = Bar(lobby);
  Wait(80, 1);
  Wait(81, 2);
  AddTheme(1, 82);
  bar.WaitMutationCheck();
  bar.WaitCitizenCheck();
  Tick(64);
  bar.AutoExploreCheck();
  LobbyScene_AlarmContent* third = bar.GetAlarm(8);
  // Read before any tick, so this is the entry point itself, not a point on the slide.
  EXPECT_EQ(X(third), 430.0f);
  EXPECT_EQ(third->GetTransform().GetLocalPosition().y, -360.0f);
  Tick(64);
  EXPECT_EQ(Kinds(bar), (std::vector<int>{5, 6, 8}));
  EXPECT_EQ(X(bar.GetAlarm(5)), -300.0f);
  EXPECT_EQ(X(bar.GetAlarm(6)), -200.0f);
  EXPECT_EQ(X(third), -100.0f);

  // A refresh keeps the one icon.
  bar.AutoExploreCheck();
  EXPECT_EQ(bar.m_lAlarmList.size(), 3u);

  // Takes out citizen 80, the only mutant; citizen 81 stays, so the citizen icon keeps its
  // condition.
  PlayerManager::GetInst().m_lWaitCharacterList->erase(PlayerManager::GetInst().m_lWaitCharacterList->begin());
  bar.WaitMutationCheck();
  // One tick short of the 32 that make up the 0.5 s shrink. The icon leaves the list only when the
  // shrink ends, on the tick after these.
  Tick(31);
  EXPECT_EQ(Kinds(bar), (std::vector<int>{5, 6, 8})) << "in the list while it shrinks";
  EXPECT_NE(bar.GetAlarm(5), nullptr);
  Tick(1);
  EXPECT_EQ(Kinds(bar), (std::vector<int>{6, 8}));
  Tick(64);
  EXPECT_EQ(X(bar.GetAlarm(6)), -300.0f);
  EXPECT_EQ(X(third), -200.0f);
}

TEST_F(AlarmBarTest, AnIconWhoseConditionHoldsAgainWhileItShrinksStays) {
  LobbyScene_Controller& lobby = StartRecordedLobby();
  LobbyScene_Alarm& bar = Bar(lobby);
  Wait(80, 2);
  bar.WaitCitizenCheck();
  Tick(64);
  LobbyScene_AlarmContent* icon = bar.GetAlarm(6);
  PlayerManager::GetInst().m_lWaitCharacterList->clear();
  bar.WaitCitizenCheck();
  Tick(16);
  // Half way through the shrink there are two citizens instead of one, so the label must change to
  // 2: the check has to refresh the kept icon as well as stop its shrink.
  Wait(81, 2);
  Wait(82, 2);
  bar.WaitCitizenCheck();
  Tick(64);
  ASSERT_EQ(bar.GetAlarm(6), icon);
  EXPECT_EQ(icon->GetTransform().GetLocalScale().x, 1.0f);
  EXPECT_EQ(icon->GetGameObject().FindChild("Label")->GetComponent<engine::ui::Label>()->GetText(), "2");
  EXPECT_FALSE(icon->GetGameObject().IsDestroyRequested());
}

TEST_F(AlarmBarTest, TheGoldIconStaysWithoutAProductionRoomAndTheBarChecksEverySecond) {
  RoomManager::GetInst().GetRoomFloorData(12)->m_isLock = false;
  PlayerManager::GetInst().m_iLastCreateTime = kNow - 60;  // due one second after the start
  LobbyScene_Controller& lobby = StartRecordedLobby();
  LobbyScene_Alarm& bar = Bar(lobby);
  EXPECT_EQ(bar.GetAlarm(2), nullptr);
  // The server clock now stands 61 s after the last production, so gold is due, yet no icon shows
  // until the bar's own check runs.
  SetNow(1);
  Tick(62);
  EXPECT_EQ(bar.GetAlarm(2), nullptr) << "the bar's first check comes one second after the start";
  Tick(1);
  ASSERT_NE(bar.GetAlarm(2), nullptr);

  // The tap collects.
  Tick(64);
  Tap(Icon(2));
  EXPECT_EQ(m_pRequests->Of("shelterFloor/procProduction").size(), 1u);

  RoomManager::GetInst().GetRoomFloorData(12)->m_isLock = true;
  // Gold is no longer due, so a check with a production room would remove the icon. With the room
  // locked, two seconds of checks leave it alone.
  PlayerManager::GetInst().m_iLastCreateTime = kNow;
  Tick(64 * 2);
  EXPECT_NE(bar.GetAlarm(2), nullptr) << "no production room: neither shown nor removed";
  RoomManager::GetInst().GetRoomFloorData(12)->m_isLock = false;
  // 64 ticks for the next check to come round and 32 for the shrink it starts.
  Tick(64 + 32);
  EXPECT_EQ(bar.GetAlarm(2), nullptr);
}

TEST_F(AlarmBarTest, TheGuideIconCountsTheStepsLeftAndPulsesWhileARewardWaits) {
  for (int i = 0; i < 3; ++i)
    GuideManager::GetInst().m_lGuideStep.push_back(std::make_shared<GuideManager::GuideStepData>());
  PlayerManager::GetInst().m_iGuideStep = 3;
  PlayerManager::GetInst().m_isGuideClear = true;
  LobbyScene_Controller& lobby = StartRecordedLobby();
  LobbyScene_Alarm& bar = Bar(lobby);
  LobbyScene_AlarmContent* icon = bar.GetAlarm(7);
  ASSERT_NE(icon, nullptr);
  Tick(32);
  EXPECT_EQ(icon->GetGameObject().FindChild("Label")->GetComponent<engine::ui::Label>()->GetText(), "1");
  EXPECT_EQ(icon->GetTransform().GetLocalScale().x, 1.1f) << "the pulse reached 1.1 in 0.5 s";
  // Without a waiting reward the pulse stops and the scale goes back to 1, but the icon stays,
  // since one step is still left.
  PlayerManager::GetInst().m_isGuideClear = false;
  bar.GuideStepClearCheck();
  Tick(32);
  EXPECT_EQ(icon->GetTransform().GetLocalScale().x, 1.0f);
  PlayerManager::GetInst().m_iGuideStep = 4;
  bar.GuideStepClearCheck();
  Tick(32);
  EXPECT_EQ(bar.GetAlarm(7), nullptr);
}

TEST_F(AlarmBarTest, TappingTheExpeditionIconAsksForEveryRunningExpeditionAtOnce) {
  AddTheme(3, 90);
  AddTheme(4, 91);
  StartRecordedLobby();
  Tick(64);
  Tap(Icon(8));
  // One request carries both themes, in the order of the theme list. A reply of type 5 opens the
  // expedition list panel.
  const auto sent = m_pRequests->Of("autoExplore/check");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].json,
            R"({"autoExploreDatas":[{"characterSrl":90,"themaId":3},{"characterSrl":91,"themaId":4}],"type":5})");
}

}  // namespace
}  // namespace lobbytest
