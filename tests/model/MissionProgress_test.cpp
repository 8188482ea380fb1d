// Mission progress: matching of events, the shown flags, the completed list, the pending
// map and its once-a-second upload, and the after-expedition settlement.

#include <string>
#include <vector>

#include "model/MissionFixture.h"

namespace missiontest {
namespace {

using Type = MissionManager::MissionType;

// Drives the mission singleton with reported events and frame updates, then reads its lists, flags
// and timer and the payloads the client recorded. An event changes the progress of the matching
// missions and puts them in the changed list, and in the completed list once the target is
// reached. The mission's server type then decides whether the new value enters the pending map,
// which Update sends after a second and WebRequest sends at once. The settlement after an
// expedition is a separate path that builds its own payload from the active missions.
class MissionProgressTest : public MissionFixture {
 protected:
  // Fetches the instance on each call; a reference kept across the test would dangle after the
  // Destroy calls in the upload rule test.
  MissionManager& Missions() { return MissionManager::GetInst(); }
};

TEST_F(MissionProgressTest, FiveKillsWithinOneSecondGoOutAsOneRequestWithTheFifthValue) {
  AddActive(7, Type::TotalMonster, 100);
  // Five frames of 0.1 s bring the timer to about 0.5 s, so nothing may have gone out when the
  // loop ends.
  for (int i = 0; i < 5; ++i) {
    Missions().IncreaseActiveMissionData(Type::TotalMonster, 0, 1, 0);
    Missions().Update(0.1f);
  }
  EXPECT_EQ(RequestCount(), 0u);
  // Another 0.5 s brings the total to one second, and the request leaves on this frame.
  Missions().Update(0.5f);
  // ASSERT stops the test here on a wrong count, because the lines below index the first element.
  ASSERT_EQ(m_pClient->m_lPayloads.size(), 1u);
  // The payload carries the running total, not the single steps: each kill overwrites the value
  // pending under id 7.
  EXPECT_EQ(m_pClient->m_lPayloads[0], R"({"cntPerId":{"7":5}})");
  EXPECT_NE(m_pClient->m_lUrls[0].find("/play/mission/progress"), std::string::npos) << m_pClient->m_lUrls[0];
  const auto& request = *WebServer::Instance().GetNowRequestData();
  EXPECT_EQ(request.m_strApi, "mission/progress");
  EXPECT_FALSE(request.m_isShowLoading);
  EXPECT_EQ(request.m_eType, WebServer::RequestData::Type::Play);
  // Sending must empty the map and zero the timer, or the same values would go out again a second
  // later.
  EXPECT_TRUE(Missions().m_pReservMissionList.empty());
  EXPECT_EQ(Missions().m_fRequestTime, 0.0f);
}

TEST_F(MissionProgressTest, ProgressPassesTheTargetAndCompletesOnce) {
  auto gold = AddActive(1, Type::ProductionGold, 1000);
  // The completed list is checked before each raise, at progress 0, 400 and 800. Only the third
  // raise, to 1200, passes the target of 1000.
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(Missions().m_pMissionCompleteList.empty()) << "after " << i << " productions";
    Missions().IncreaseActiveMissionData(Type::ProductionGold, 0, 400, 0);
  }
  // Progress is not cut off at the target; the surplus of 200 is kept.
  EXPECT_EQ(gold->m_iProgress, 1200);
  ASSERT_EQ(Missions().m_pMissionCompleteList.size(), 1u);
  // A further raise after completion must not add a second entry to the completed or the changed
  // list.
  Missions().IncreaseActiveMissionData(Type::ProductionGold, 0, 400, 0);
  EXPECT_EQ(Missions().m_pMissionCompleteList.size(), 1u);
  EXPECT_EQ(Missions().m_pMissionProgressList.size(), 1u);
  EXPECT_EQ(Missions().GetCheckedMissionComplete(), gold);
}

TEST_F(MissionProgressTest, EventsMatchByTypeReferenceAndMap) {
  // A mission with reference 0 or map 0 carries no such condition; 301 and 105 are the conditions
  // under test.
  auto anyItem = AddActive(1, Type::TotalItem, 50);
  auto oneItem = AddActive(2, Type::SpecificItem, 50, 0, 301);
  auto inMap = AddActive(3, Type::TotalMonster, 50, 0, 0, 105);
  auto anyMap = AddActive(4, Type::TotalMonster, 50);
  struct Event {
    Type type;
    int refId;
    int questId;
  };
  const std::vector<Event> events{
      {Type::TotalItem, 0, 105},      // any item, any map
      {Type::SpecificItem, 301, 0},   // its item
      {Type::SpecificItem, 302, 0},   // another item
      {Type::TotalMonster, 0, 106},   // another map
      {Type::TotalMonster, 0, 0},     // without a map
      {Type::TotalMonster, 0, 105},   // its map
      {Type::TotalItem, 301, 0},      // a reference the any-item mission does not carry
  };
  for (const Event& e : events) {
    Missions().IncreaseActiveMissionData(e.type, e.refId, 1, e.questId);
  }
  // Only the first event counts here. The last one has the same type but names item 301, and the
  // mission's own reference is 0, so a reference of 0 does not act as a wildcard.
  EXPECT_EQ(anyItem->m_iProgress, 1);
  EXPECT_EQ(oneItem->m_iProgress, 1);
  // A mission bound to map 105 ignores both the event from map 106 and the one without a map.
  EXPECT_EQ(inMap->m_iProgress, 1);
  // All three monster events count, since this mission names no map. It enters the changed list at
  // the event from map 106, before inMap, which has to wait for map 105.
  EXPECT_EQ(anyMap->m_iProgress, 3);
  // Changed list in order of first change.
  EXPECT_EQ(Missions().m_pMissionProgressList, (MissionManager::MissionDataList{anyItem, oneItem, anyMap, inMap}));
}

TEST_F(MissionProgressTest, UploadRuleDecidesWhatIsQueued) {
  struct Row {
    int serverType;
    int value;  // reported once, target 3
    bool queued;
  };
  // Type 0 queues even a value below the target. Types 1 and 2 queue only once the target of 3 is
  // reached, so 2 stays out while 3 and 4 go in. Type 3 is not queued even at 5.
  const std::vector<Row> rows{{0, 1, true}, {1, 2, false}, {1, 3, true}, {2, 2, false}, {2, 4, true}, {3, 5, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE("serverType " + std::to_string(row.serverType) + " value " + std::to_string(row.value));
    // Each row starts with new managers; otherwise the mission and pending entry of the row before
    // would take part in the next event.
    MissionManager::Destroy();
    PlayerManager::Destroy();
    AddActive(9, Type::SellItem, 3, row.serverType);
    Missions().IncreaseActiveMissionData(Type::SellItem, 0, row.value, 0);
    if (row.queued) {
      // The queued value is the full progress, such as 4 for a target of 3.
      EXPECT_EQ(Missions().m_pReservMissionList, (MissionManager::ReservMissionList{{9, row.value}}));
    } else {
      EXPECT_TRUE(Missions().m_pReservMissionList.empty());
    }
  }
}

TEST_F(MissionProgressTest, PendingMapKeepsFirstInsertionOrderAndTheLatestValue) {
  AddActive(5, Type::SellItem, 100);
  AddActive(3, Type::DecomItem, 100);
  Missions().IncreaseActiveMissionData(Type::SellItem, 0, 2, 0);
  Missions().IncreaseActiveMissionData(Type::DecomItem, 0, 1, 0);
  Missions().IncreaseActiveMissionData(Type::SellItem, 0, 4, 0);
  // Mission 5 goes to 2 and then to 2 + 4 = 6, yet keeps its first place. The order is that of
  // insertion, not of the ids, and the payload below must follow it.
  EXPECT_EQ(Missions().m_pReservMissionList, (MissionManager::ReservMissionList{{5, 6}, {3, 1}}));
  // A direct call sends at once, without waiting for the timer.
  Missions().WebRequest();
  ASSERT_EQ(m_pClient->m_lPayloads.size(), 1u);
  EXPECT_EQ(m_pClient->m_lPayloads[0], R"({"cntPerId":{"5":6,"3":1}})");
}

TEST_F(MissionProgressTest, ShownCompletionFreezesTheMission) {
  auto mission = AddActive(1, Type::TotalMonster, 2);
  Missions().IncreaseActiveMissionData(Type::TotalMonster, 0, 2, 0);
  ASSERT_EQ(Missions().GetCheckedMissionProgress(), mission);
  // Setting both flags by hand stands for the game having shown the progress and the completion.
  mission->m_bCheckedProg = true;
  mission->m_bCheckedComp = true;
  // The first raise queued a value. Clearing it means that an entry found later could only come
  // from the calls after the freeze.
  Missions().m_pReservMissionList.clear();
  // Both ways of changing progress, adding and setting, must leave a mission with a shown
  // completion alone.
  Missions().IncreaseActiveMissionData(Type::TotalMonster, 0, 5, 0);
  Missions().SetActiveMissionData(Type::TotalMonster, 9, 0, 0, false);
  EXPECT_EQ(mission->m_iProgress, 2);
  EXPECT_TRUE(mission->m_bCheckedProg);
  EXPECT_TRUE(Missions().m_pReservMissionList.empty());
  EXPECT_EQ(Missions().GetCheckedMissionProgress(), nullptr);
  EXPECT_EQ(Missions().GetCheckedMissionComplete(), nullptr);

  // Clearing resets the flags but keeps the entry in the completed list, so the same mission is
  // offered for display again.
  Missions().ClearCheckedMissions();
  EXPECT_FALSE(mission->m_bCheckedProg);
  EXPECT_FALSE(mission->m_bCheckedComp);
  EXPECT_EQ(Missions().GetCheckedMissionComplete(), mission);
}

TEST_F(MissionProgressTest, SetWithTheOnceFlagStoresZeroBelowTheTarget) {
  auto rescue = AddActive(1, Type::RescueMutant, 3, 2);
  // With the once flag, a value must reach the target in a single report. Here 2 of 3 is stored as
  // 0, and nothing is queued or completed.
  Missions().SetActiveMissionData(Type::RescueMutant, 2, 0, 104, true);
  EXPECT_EQ(rescue->m_iProgress, 0);
  EXPECT_TRUE(Missions().m_pReservMissionList.empty());
  EXPECT_TRUE(Missions().m_pMissionCompleteList.empty());
  // The full 3 is stored as it is, and server type 2 queues it because the target is reached.
  Missions().SetActiveMissionData(Type::RescueMutant, 3, 0, 104, true);
  EXPECT_EQ(rescue->m_iProgress, 3);
  EXPECT_EQ(Missions().m_pReservMissionList, (MissionManager::ReservMissionList{{1, 3}}));
  EXPECT_EQ(Missions().m_pMissionCompleteList.size(), 1u);
}

TEST_F(MissionProgressTest, SetToTheSameValueJoinsTheChangedListButIsNotShownAgain) {
  auto best = AddActive(1, Type::BestDistance, 300);
  // Progress is already 0, so this call changes no value but still puts the mission in the changed
  // list.
  Missions().SetActiveMissionData(Type::BestDistance, 0, 0, 0, false);
  EXPECT_EQ(Missions().m_pMissionProgressList.size(), 1u);
  EXPECT_FALSE(best->m_bCheckedProg);  // never shown yet
  best->m_bCheckedProg = true;
  // An equal value leaves the shown flag set; only a real change, such as the 12 below, clears it
  // so that the progress is shown again.
  Missions().SetActiveMissionData(Type::BestDistance, 0, 0, 0, false);
  EXPECT_TRUE(best->m_bCheckedProg);
  Missions().SetActiveMissionData(Type::BestDistance, 12, 0, 0, false);
  EXPECT_FALSE(best->m_bCheckedProg);
  EXPECT_EQ(best->m_iProgress, 12);
}

TEST_F(MissionProgressTest, TimerRunsOnlyWhilePendingAndFiresOnTheThirdFrameOfPointFour) {
  // With an empty pending map this frame must not count. If it did, the request would already
  // leave on the second frame after the event, at 1.2 s.
  Missions().Update(0.4f);
  EXPECT_EQ(Missions().m_fRequestTime, 0.0f);
  AddActive(1, Type::AccExploreTime, 100);
  Missions().IncreaseActiveMissionData(Type::AccExploreTime, 0, 1, 0);
  Missions().Update(0.4f);
  Missions().Update(0.4f);
  EXPECT_EQ(RequestCount(), 0u);
  // The timer goes 0.4, 0.8, 1.2 and fires on passing one second. It then restarts from 0; the
  // extra 0.2 s is not carried over.
  Missions().Update(0.4f);
  EXPECT_EQ(RequestCount(), 1u);
  EXPECT_EQ(Missions().m_fRequestTime, 0.0f);
  // Nothing pending: the timer stays put.
  Missions().Update(0.4f);
  EXPECT_EQ(Missions().m_fRequestTime, 0.0f);
  EXPECT_EQ(RequestCount(), 1u);
}

TEST_F(MissionProgressTest, TutorialCountsButQueuesAndSendsNothing) {
  RunTutorial();
  auto mission = AddActive(1, Type::TotalMonster, 100);
  // Server type 1 is what the settlement uploads, so without this mission the absence of a request
  // would prove less.
  AddActive(2, Type::SellItem, 10, 1);
  Missions().IncreaseActiveMissionData(Type::TotalMonster, 0, 3, 0);
  EXPECT_EQ(mission->m_iProgress, 3);
  EXPECT_TRUE(Missions().m_pReservMissionList.empty());
  Missions().SaveMissionProgressAfterExplore();
  // Two seconds is well past the upload interval, so a pending entry would have been sent here.
  Missions().Update(2.0f);
  EXPECT_EQ(RequestCount(), 0u);
}

TEST_F(MissionProgressTest, AfterExpeditionUploadsRuleOneAndResetsRuleTwo) {
  // Each mission covers one branch: type 1 still open, type 1 with its completion shown, type 2
  // below its target, type 2 at its target, and type 0.
  auto perTrip = AddActive(1, Type::AccDistance, 10, 1);
  auto shown = AddActive(2, Type::AccDistance, 10, 1);
  auto withinOneTrip = AddActive(3, Type::TotalMonster, 3, 2);
  auto reached = AddActive(4, Type::ExploreGetGold, 3, 2);
  auto plain = AddActive(5, Type::TotalItem, 3, 0);
  perTrip->m_iProgress = 4;
  shown->m_iProgress = 12;
  shown->m_bCheckedComp = true;
  withinOneTrip->m_iProgress = 2;
  withinOneTrip->m_bCheckedProg = true;
  reached->m_iProgress = 3;
  plain->m_iProgress = 1;
  // A pending entry and a partly run timer are put in place to show that the settlement uses
  // neither of them.
  Missions().m_pReservMissionList = {{5, 1}};
  Missions().m_fRequestTime = 0.25f;

  Missions().SaveMissionProgressAfterExplore();

  ASSERT_EQ(m_pClient->m_lPayloads.size(), 1u);
  // Mission 1 is sent at 4 although its target is 10, mission 2 is left out because its completion
  // was shown, and the pending mission 5 is not mixed in.
  EXPECT_EQ(m_pClient->m_lPayloads[0], R"({"cntPerId":{"1":4}})");
  // Type 2 has to be met within one expedition, so 2 of 3 falls back to 0, while the mission that
  // reached 3 keeps its value.
  EXPECT_EQ(withinOneTrip->m_iProgress, 0);
  // The reset does not clear the shown flag, unlike a change made through SetActiveMissionData.
  EXPECT_TRUE(withinOneTrip->m_bCheckedProg);
  EXPECT_EQ(reached->m_iProgress, 3);
  EXPECT_EQ(plain->m_iProgress, 1);
  // The pending map and its timer are left alone.
  EXPECT_EQ(Missions().m_pReservMissionList, (MissionManager::ReservMissionList{{5, 1}}));
  EXPECT_EQ(Missions().m_fRequestTime, 0.25f);
}

TEST_F(MissionProgressTest, AfterExpeditionWithoutRuleOneMissionsSendsAnEmptyObject) {
  AddActive(1, Type::TotalMonster, 3, 0);
  // The request goes out even with nothing to report, and the member is an empty object rather
  // than missing.
  Missions().SaveMissionProgressAfterExplore();
  ASSERT_EQ(m_pClient->m_lPayloads.size(), 1u);
  EXPECT_EQ(m_pClient->m_lPayloads[0], R"({"cntPerId":{}})");
}

TEST_F(MissionProgressTest, ProgressStopsAtTheIntegerBound) {
  auto gold = AddActive(1, Type::ProductionGold, 1000);
  gold->m_iProgress = 2'147'483'000;
  // The plain sum would be 2'147'484'000, which is 353 above the largest 32-bit int. The addition
  // has to stop at that bound, as signed overflow is undefined in C++.
  Missions().IncreaseActiveMissionData(Type::ProductionGold, 0, 1000, 0);
  EXPECT_EQ(gold->m_iProgress, 2'147'483'647);
}

}  // namespace
}  // namespace missiontest
