// Automatic-expedition replies through the route table: a citizen setting off while riding
// the cabin, while queued for it and while walking; the checks' panels; the three
// homecomings with their panels, wait list, tick gate and alarms.

#include <string>

#include "data/MapManager.h"
#include "engine/ui/Label.h"
#include "game/ApiRoutes.h"
#include "lobby/LobbyClockFixture.h"
#include "lobby/LobbyHooks.h"
#include "lobby/LobbyPanel.h"
#include "lobby/LobbyScene_Alarm.h"

namespace lobbytest {
namespace {

// Hands replies straight to the completion handler that the route table holds for an api, with no
// server. The reply parser does not run on this path, so a test first puts the managers into the
// state the parser would leave, then completes the call and looks at panels, units and alarms.
class AutoExploreRepliesTest : public LobbyClockFixture {
 protected:
  static void Complete(const std::string& api, TolvyJson::PlainMap body) {
    WebServer::RequestData request(api, std::move(body), true, WebServer::RequestData::Type::Play);
    ApiRoutes routes;
    routes.Find(api)->complete(request);
  }
  static TolvyJson::PlainMap Start(int srl, int themaId, int type) {
    return TolvyJson::PlainMap{{"characterSrl", srl}, {"themaId", themaId}, {"type", type}};
  }
  // State 1 is an expedition still under way. Call this before completing a start, because the
  // alarm's label counts these themes, not the replies.
  static void OnExpedition(int themaId, int srl) {
    auto thema = std::make_shared<MapManager::ThemaData>();
    thema->m_iId = themaId;
    thema->m_iAECharacterSrl = srl;
    thema->m_iAECharacterState = 1;
    MapManager::GetInst().m_lThemaDataList->push_back(thema);
  }
  static bool IsOpen(engine::GameObject* panel) { return panel != nullptr && panel->IsActiveSelf(); }
  static const LobbyPanelArgs& ArgsOf(engine::GameObject* panel) {
    return LobbyScene_Controller::PanelOf(panel)->GetOpenArgs();
  }
  // Call before the lobby starts: the scene makes its units from the records present then.
  void AddCitizens(std::initializer_list<int> srls) {
    for (int srl : srls) PlayerManager::GetInst().m_lCharacterList->push_back(MakeCitizen(srl));
  }
};

TEST_F(AutoExploreRepliesTest, ACitizenSettingOffLeavesTheViewWhetherRidingQueuedOrWalking) {
  AddCitizens({7, 8, 9, 10});
  LobbyScene_Controller& lobby = StartRecordedLobby();
  Unit* rider = lobby.GetCharacterUnit(7);
  Unit* queued = lobby.GetCharacterUnit(8);
  Unit* second = lobby.GetCharacterUnit(9);
  ASSERT_TRUE(rider && queued && second && lobby.GetCharacterUnit(10));
  lobby.m_pCitizenInfoPanel->SetActive(true);

  // Riding: the cabin stops and turns to the next caller.
  second->m_iNowFloor = 5;
  // The ride is set up by hand: the cabin is at floor 2 with citizen 7 inside, heading for floor
  // 4, while citizen 9 waits at floor 5. After the reply the target must be 5, and the running
  // timer of 0.3 back at 0.
  lobby.SetNowElevatorFloor(2);
  lobby.m_pElevetorInCitizen = rider;
  lobby.m_isElevatorMoving = true;
  lobby.m_fElevatorTimer = 0.3f;
  lobby.m_iNextElevatorFloor = 4;
  lobby.m_lElevatorWaitCitizenList = {second};
  OnExpedition(2, 7);
  // The reference turns null once the object is destroyed, which the raw unit pointer could not
  // show. The lobby stops finding the unit as soon as the reply is handled, but its object lives
  // until the frame ends.
  const engine::Ref<engine::GameObject> riderObject(&rider->GetGameObject());
  Complete("autoExplore/start", Start(7, 2, 1));
  EXPECT_EQ(lobby.m_pElevetorInCitizen, nullptr);
  EXPECT_EQ(lobby.GetCharacterUnit(7), nullptr);
  EXPECT_FALSE(IsOpen(lobby.m_pCitizenInfoPanel));
  EXPECT_TRUE(IsOpen(lobby.m_pAutoExplorePanel));
  EXPECT_EQ(ArgsOf(lobby.m_pAutoExplorePanel).state, 1) << "Explore, from the map select flow";
  EXPECT_EQ(ArgsOf(lobby.m_pAutoExplorePanel).id, 2);
  EXPECT_NE(lobby.m_pAlarm->GetAlarm(static_cast<int>(AlarmKind::AutoExplore)), nullptr);
  EXPECT_EQ(lobby.m_fElevatorTimer, 0.0f);
  EXPECT_EQ(lobby.m_iNextElevatorFloor, 5) << "the cabin heads for the next caller";
  EXPECT_TRUE(lobby.m_isElevatorMoving);
  Tick();
  EXPECT_EQ(riderObject.Get(), nullptr) << "destroyed at the end of the frame";

  // Queued: out of the queue before the unit goes.
  lobby.m_lElevatorWaitCitizenList = {queued, second};
  OnExpedition(3, 8);
  Complete("autoExplore/start", Start(8, 3, 2));
  EXPECT_EQ(lobby.m_lElevatorWaitCitizenList, (std::vector<Unit*>{second}));
  EXPECT_EQ(lobby.GetCharacterUnit(8), nullptr);
  EXPECT_EQ(ArgsOf(lobby.m_pAutoExplorePanel).state, 0) << "List";
  EXPECT_EQ(ArgsOf(lobby.m_pAutoExplorePanel).id, 3);

  // Walking: the unit only leaves the view.
  const std::size_t units = lobby.m_lCharacterUnitList.size();
  // No theme 4 is added for this start, so the alarm label below counts themes 2 and 3 and reads
  // 2.
  Complete("autoExplore/start", Start(10, 4, 2));
  EXPECT_EQ(lobby.m_lCharacterUnitList.size(), units - 1);
  Tick();
  EXPECT_EQ(lobby.GetCharacterUnit(10), nullptr);
  EXPECT_NE(lobby.GetCharacterUnit(9), nullptr);
  EXPECT_EQ(lobby.m_pAlarm->GetAlarm(static_cast<int>(AlarmKind::AutoExplore))
                ->GetGameObject()
                .FindChild("Label")
                ->GetComponent<engine::ui::Label>()
                ->GetText(),
            "2");
}

TEST_F(AutoExploreRepliesTest, ChecksOpenThePanelOfTheirType) {
  // The info panel shows a theme whose citizen is in the shelter.
  AddCitizens({7});
  OnExpedition(6, 7);
  LobbyScene_Controller& lobby = StartRecordedLobby();
  // The type decides what a reply opens: 1 the expedition panel in state 1 in place of the map, 2
  // the same panel in state 0 in place of the list, 4 the map and 5 the list, while 3 refreshes
  // the info panel. Types 1 and 2 need an entry to name the theme; 4 and 5 work with an empty
  // list.
  auto check = [](int type, TolvyJson::PlainList datas) {
    return TolvyJson::PlainMap{{"autoExploreDatas", std::move(datas)}, {"type", type}};
  };
  const TolvyJson::PlainList one{TolvyJson::PlainMap{{"characterSrl", 7}, {"themaId", 6}}};
  lobby.OpenMapSelectPanel();
  Complete("autoExplore/check", check(1, {}));
  EXPECT_TRUE(IsOpen(lobby.m_pMapSelectPanel)) << "an empty list opens nothing";
  EXPECT_FALSE(IsOpen(lobby.m_pAutoExplorePanel));
  Complete("autoExplore/check", check(1, one));
  EXPECT_FALSE(IsOpen(lobby.m_pMapSelectPanel));
  EXPECT_TRUE(IsOpen(lobby.m_pAutoExplorePanel));
  EXPECT_EQ(ArgsOf(lobby.m_pAutoExplorePanel).state, 1);
  EXPECT_EQ(ArgsOf(lobby.m_pAutoExplorePanel).id, 6);
  lobby.CloseAutoExplorePanel();

  lobby.OpenAutoExploreListPanel();
  Complete("autoExplore/check", check(2, {}));
  EXPECT_TRUE(IsOpen(lobby.m_pAutoExploreListPanel));
  Complete("autoExplore/check", check(2, one));
  EXPECT_FALSE(IsOpen(lobby.m_pAutoExploreListPanel));
  EXPECT_EQ(ArgsOf(lobby.m_pAutoExplorePanel).state, 0);
  lobby.CloseAutoExplorePanel();

  Complete("autoExplore/check", check(4, {}));
  EXPECT_TRUE(IsOpen(lobby.m_pMapSelectPanel));
  Complete("autoExplore/check", check(5, {}));
  EXPECT_TRUE(IsOpen(lobby.m_pAutoExploreListPanel));

  int refreshes = 0;
  // Counts redraws: one from the type 3 check and one from each of the three calls in the loop, 1
  // + 3 = 4.
  LobbyHooks::Get().refreshAutoExploreInfo = [&refreshes] { ++refreshes; };
  Complete("autoExplore/check", check(3, {}));
  for (const char* api : {"autoExplore/return", "autoExplore/reExplore", "autoExplore/resurrection"}) {
    Complete(api, TolvyJson::PlainMap{{"characterSrl", 7}, {"themaId", 6}});
  }
  EXPECT_EQ(refreshes, 4) << "the info panel is unlocked and redrawn after each";
}

TEST_F(AutoExploreRepliesTest, EveryHomecomingBringsAUnitToTheDoor) {
  auto home = MakeCitizen(7);
  PlayerManager::GetInst().m_lCharacterList->push_back(home);
  LobbyScene_Controller& lobby = StartRecordedLobby();
  // The parser took the citizen off its theme.
  ASSERT_EQ(lobby.GetCharacterUnit(7) != nullptr, true);
  // The start gave citizen 7 a unit. It is removed, with a tick because destruction waits for the
  // end of the frame, so that the unit found after the reply must be a new one.
  engine::Destroy(lobby.GetCharacterUnit(7)->GetGameObject());
  Tick();
  ASSERT_EQ(lobby.GetCharacterUnit(7), nullptr);

  // A timed return with the info panel closed: panels as they are, the tick re-armed.
  lobby.m_isAutoExploreReturnEndCheck = false;
  lobby.m_pBlackBG->SetActive(true);
  home->m_iExploreWaitType = 2;  // as the reply's parser leaves it
  Complete("autoExplore/end", TolvyJson::PlainMap{{"characterSrl", 7}, {"themaId", 2}});
  ASSERT_NE(lobby.GetCharacterUnit(7), nullptr);
  EXPECT_EQ(lobby.GetCharacterUnit(7)->GetNextPos().m_eMoveState, Dest::ExploreReturn);
  EXPECT_EQ(PlayerManager::GetInst().m_lExploreWaitList->size(), 1u);
  EXPECT_TRUE(lobby.m_pBlackBG->IsActiveSelf());
  EXPECT_TRUE(lobby.m_isAutoExploreReturnEndCheck);

  // A fast return always closes the info panel and counts the rubies.
  PlayerManager::GetInst().m_lExploreWaitList->clear();
  lobby.OpenAutoExplorePanel(1, 2);
  // The balance drops before the reply is completed. The lobby's own count, m_iLobbyRuby, then
  // gets 65 ticks, just over a second, to catch up with it.
  PlayerManager::GetInst().SetRuby(PlayerManager::GetInst().GetRuby() - 5);
  lobby.m_isAutoExploreReturnEndCheck = false;
  Complete("autoExplore/fastReturn", TolvyJson::PlainMap{{"characterSrl", 7}, {"themaId", 2}});
  EXPECT_FALSE(IsOpen(lobby.m_pAutoExplorePanel));
  EXPECT_FALSE(lobby.m_pBlackBG->IsActiveSelf());
  EXPECT_FALSE(lobby.m_isAutoExploreReturnEndCheck);
  Tick(65);
  EXPECT_EQ(lobby.m_iLobbyRuby, PlayerManager::GetInst().GetRuby());

  // A give-up for a citizen no longer inside: no unit, but the panel closes and the alarms
  // follow.
  lobby.OpenAutoExplorePanel(0, 2);
  PlayerManager::GetInst().m_lWaitCharacterList->clear();
  const std::size_t units = lobby.m_lCharacterUnitList.size();
  // Citizen 99 has no record, so the unit count stays the same. The expedition alarm comes from
  // citizen 7, whose wait type is still the 2 set above.
  Complete("autoExplore/giveup", TolvyJson::PlainMap{{"characterSrl", 99}, {"themaId", 2}});
  EXPECT_EQ(lobby.m_lCharacterUnitList.size(), units);
  EXPECT_FALSE(IsOpen(lobby.m_pAutoExplorePanel));
  EXPECT_NE(lobby.m_pAlarm->GetAlarm(static_cast<int>(AlarmKind::ExploreWait)), nullptr)
      << "citizen 7 still waits at the door";
}

}  // namespace
}  // namespace lobbytest
