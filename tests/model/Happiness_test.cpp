// Happiness of a citizen (room, level, HP and desire parts, the clamp and the rate), the
// HP and production bonus tables, the desire texts, and desire progress with its reports
// to the server.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CitizenFixture.h"
#include "MissionFixture.h"
#include "engine/core/Engine.h"
#include "frame/LanguageManager.h"
#include "frame/SceneTransManager.h"
#include "frame/SubUtill.h"
#include "model/CharacterManager.h"
#include "model/RoomManager.h"
#include "net/WebServer.h"
#include "platform/Clock.h"

namespace {

using citizentest::CitizenFixture;
using DesireType = CharacterManager::DesireType;
using Character = CharacterManager::CharacterOwn;
using CharacterPtr = CharacterManager::CharacterOwnPtr;

// Shared by the bonus room and the citizen placed in it, so the job bonus applies until a test
// changes the citizen's job.
constexpr int kJob = 3;
constexpr int kRoomId = 20;

/// Catalogue and shelter of the happiness rules, and a game-server client whose
/// transport records every posted payload and never answers.
class HappinessTest : public CitizenFixture {
 protected:
  void SetUp() override {
    CitizenFixture::SetUp();
    // The server client, engine, clock and cipher are process-wide, so they are put in a known
    // state here and cleared again in TearDown.
    WebServer::Destroy();
    engine::Engine::Reset();
    platform::InstallManualClock(1'700'000'000'000);
    SubUtill::SetCipher("devStandinKey016", "1029384756102938");
    // The fixture keeps its own reference to the client, so recorded payloads stay readable after
    // a test destroys the WebServer. As no answer comes back, the first request stays in flight
    // and later ones wait in the queue.
    m_pClient = std::make_shared<missiontest::RecordingClient>();
    WebServer& server = WebServer::Instance();
    server.SetServerDomain("http://127.0.0.1:1");
    server.SetHttpClient(m_pClient);

    SetConst("BASIC_HAPPINESS", "50");
    SetConst("MAX_HAPPINESS", "100");
    // A maximum other than 100 keeps raw HP and percent apart: 60 HP is the 50 percent threshold.
    SetConst("DEFAULT_MAX_HP", "120");
  }

  void TearDown() override {
    WebServer::Destroy();
    CitizenFixture::TearDown();
    engine::Engine::Reset();
    SubUtill::ResetCipher();
    platform::Clock::Reset();
  }

  // The hp value is a threshold in percent of maximum HP, not an amount of HP.
  static void AddHpRow(int hp, int bonus) {
    auto row = std::make_shared<CharacterManager::CitizenHpPlusHappiness>();
    row->m_iHp = hp;
    row->m_iHappinessBonus = bonus;
    Catalogue().m_lCitizenHpPlusHappiness.push_back(row);
  }

  /// HP rows (0, -10), (50, 0), (100, 10).
  static void AddHpRows() {
    AddHpRow(0, -10);
    AddHpRow(50, 0);
    AddHpRow(100, 10);
  }

  static void AddCreateRow(int rate, int gold) {
    auto row = std::make_shared<CharacterManager::HappinessCreate>();
    row->m_iHappinessRate = rate;
    row->m_iGold = gold;
    Catalogue().m_lHappinessCreate.push_back(row);
  }

  // Appends a desire and hands back the stored row. refId names the target, such as an enemy, and
  // ref is the count that completes the desire. Tests of texts and progress leave the happiness
  // part at 0.
  static std::shared_ptr<CharacterManager::HappinessDesire> AddDesire(int id, DesireType type, int refId, int ref,
                                                                      int plusHappiness = 0) {
    auto row = std::make_shared<CharacterManager::HappinessDesire>();
    row->m_iId = id;
    row->m_eDesireType = type;
    row->m_iDesireRefId = refId;
    row->m_iDesireRef = ref;
    row->m_iPlusHappiness = plusHappiness;
    Catalogue().m_lHappinessDesire.push_back(row);
    return row;
  }

  /// A room of job `kJob` with a job bonus of 10 and a level-1 bonus of 5, on one floor of
  /// the shown shelter; the citizen works in its slot 1.
  static void SeatInBonusRoom(const CharacterPtr& citizen) {
    RoomManager& rooms = RoomManager::GetInst();
    auto room = std::make_shared<RoomManager::RoomsData>();
    room->m_iId = kRoomId;
    room->m_iType = 2;
    // The room's own bonus of 10 is paid only while this id equals the citizen's job id; the level
    // bonus of 5 has no such condition.
    room->m_iRelationJobId = kJob;
    room->m_iPlusHappiness = 10;
    rooms.m_lRoomsData.push_back(room);
    auto level = std::make_shared<RoomManager::RoomLevelData>();
    level->m_iLevel = 1;
    level->m_iPlusHappiness = 5;
    // The level rows are keyed by room id, and the floor below carries the same id together with
    // level 1. Both must match for the level bonus to be found.
    rooms.m_dRoomLevelData[kRoomId].push_back(level);
    auto floor = std::make_shared<RoomManager::RoomFloorData>();
    floor->m_iId = 1;
    floor->m_iNowFloor = 1;
    floor->m_iShelterRoomId = kRoomId;
    floor->m_iLevel = 1;
    floor->m_dWorkSlotList[1] = citizen;
    rooms.m_lRoomFloorData->push_back(floor);
    // The scene gets the very list that RoomManager holds, so a later change to the floor or its
    // slots through RoomManager is seen through the scene as well.
    SceneTransManager::GetInst().m_lRoomFloorData = rooms.m_lRoomFloorData;
  }

  /// A citizen of job `kJob` at full HP (bonus 10), seated in the bonus room.
  static CharacterPtr WorkedExampleCitizen(int desirePlus) {
    AddHpRows();
    AddDesire(9, DesireType::eLevelUp, 0, 1, desirePlus);
    CharacterPtr citizen = MakeCharacter(1502);
    citizen->m_pData->m_iJobId = kJob;
    // Equal to DEFAULT_MAX_HP, hence 100 percent, which reaches the top HP row.
    citizen->m_iHp = 120;
    // An active desire adds its happiness part to the citizen, which is how desirePlus enters the
    // sum.
    citizen->m_iDesireId = 9;
    SeatInBonusRoom(citizen);
    return citizen;
  }

  std::vector<std::string>& Payloads() { return m_pClient->m_lPayloads; }

  std::shared_ptr<missiontest::RecordingClient> m_pClient;
};

// --- happiness --------------------------------------------------------------------------

TEST_F(HappinessTest, WorkedExampleSumsRoomLevelHpAndDesire) {
  const CharacterPtr citizen = WorkedExampleCitizen(-30);
  EXPECT_EQ(Catalogue().GetPlusHappinessByHp(*citizen), 10);
  // 50 basic + 10 job + 5 room level + 10 HP - 30 desire = 45. With a maximum of 100 the rate is
  // the same number.
  EXPECT_EQ(Catalogue().GetNowHappiness(*citizen), 45);
  EXPECT_EQ(Catalogue().GetNowHappinessRate(*citizen), 45);
}

TEST_F(HappinessTest, HappinessIsHeldWithinZeroAndTheMaximum) {
  const CharacterPtr citizen = WorkedExampleCitizen(-80);
  EXPECT_EQ(Catalogue().GetNowHappiness(*citizen), 0);  // 50 + 10 + 5 + 10 - 80 = -5
  // Changes the stored desire row in place; happiness is worked out anew on the next call, so
  // nothing has to be refreshed.
  Catalogue().GetDesire(9)->m_iPlusHappiness = 40;
  EXPECT_EQ(Catalogue().GetNowHappiness(*citizen), 100);  // 115 capped
  EXPECT_EQ(Catalogue().GetNowHappinessRate(*citizen), 100);
}

TEST_F(HappinessTest, JobBonusOnlyForTheRoomsJobAndNoRoomPartOutsideASlot) {
  const CharacterPtr citizen = WorkedExampleCitizen(0);
  // 50 + 10 + 5 + 10 with a desire part of 0. The steps below take one part away at a time: the
  // job bonus, then the level bonus.
  EXPECT_EQ(Catalogue().GetNowHappiness(*citizen), 75);
  citizen->m_pData->m_iJobId = kJob + 1;  // the level bonus still counts
  EXPECT_EQ(Catalogue().GetNowHappiness(*citizen), 65);
  // Without a slot the citizen belongs to no room, so the level bonus goes too: 50 basic + 10 HP =
  // 60.
  RoomManager::GetInst().m_lRoomFloorData->front()->m_dWorkSlotList.clear();
  EXPECT_EQ(Catalogue().GetNowHappiness(*citizen), 60);
  citizen->m_iDesireId = 0;
  // The desire part is looked up through the citizen's desire id. With id 0 this -50 must have no
  // effect, or the result would be 10.
  Catalogue().GetDesire(9)->m_iPlusHappiness = -50;  // no active desire: not counted
  EXPECT_EQ(Catalogue().GetNowHappiness(*citizen), 60);
  citizen->m_iDesireId = 77;  // a desire that the table lacks adds nothing
  EXPECT_EQ(Catalogue().GetNowHappiness(*citizen), 60);
}

TEST_F(HappinessTest, RateRoundsHalvesToEvenAndIsZeroForAMutant) {
  // No HP rows, room or desire are set up, so BASIC_HAPPINESS alone decides the happiness and the
  // cases can set it directly.
  SetConst("BASIC_HAPPINESS", "0");
  SetConst("MAX_HAPPINESS", "200");
  const CharacterPtr citizen = MakeCharacter(5);
  citizen->m_iHp = 120;
  const struct {
    int happiness;
    // Out of 200, a happiness of 45 is 22.5 percent and rounds to the even 22, while 47 is 23.5
    // and rounds to 24. Plain rounding up of halves would turn the first into 23 and the case of 1
    // into 1.
    int rate;
  } cases[] = {{45, 22}, {47, 24}, {1, 0}, {3, 2}, {199, 100}, {200, 100}, {0, 0}};
  for (const auto& c : cases) {
    SetConst("BASIC_HAPPINESS", std::to_string(c.happiness));
    EXPECT_EQ(Catalogue().GetNowHappinessRate(*citizen), c.rate) << "happiness " << c.happiness;
  }
  SetConst("BASIC_HAPPINESS", "200");
  // Grade 1 makes the citizen a mutant. Only the rate drops to 0; the happiness itself is still
  // reported as 200.
  citizen->m_pData->m_iGrade = 1;
  EXPECT_EQ(Catalogue().GetNowHappiness(*citizen), 200);
  EXPECT_EQ(Catalogue().GetNowHappinessRate(*citizen), 0);
}

TEST_F(HappinessTest, RateWithAZeroMaximumIsZero) {
  SetConst("MAX_HAPPINESS", "0");
  const CharacterPtr citizen = MakeCharacter(5);
  // The rate divides by the maximum, so a maximum of 0 has to be caught before the division.
  EXPECT_EQ(Catalogue().GetNowHappinessRate(*citizen), 0);
}

TEST_F(HappinessTest, MissingHappinessConstantIsAnError) {
  GlobalManager::GetInst().m_dGlobalMap.erase("BASIC_HAPPINESS");
  const CharacterPtr citizen = MakeCharacter(5);
  EXPECT_THROW(Catalogue().GetNowHappiness(*citizen), std::runtime_error);
}

TEST_F(HappinessTest, HpPartTakesTheHighestThresholdReached) {
  const CharacterPtr citizen = MakeCharacter(5);
  const struct {
    int hp;
    int plusHp;
    int bonus;
  } cases[] = {{60, 0, 0}, {59, 0, -10}, {120, 0, 10}, {100, 20, 10}, {200, 0, 10}, {0, 0, -10}, {-5, 0, 0}};
  AddHpRows();
  for (const auto& c : cases) {
    citizen->m_iHp = c.hp;
    citizen->m_iPlusHp = c.plusHp;
    EXPECT_EQ(Catalogue().GetPlusHappinessByHp(*citizen), c.bonus) << c.hp << "+" << c.plusHp;
  }
  // Without a row at 0, an HP of 0 reaches no threshold.
  Catalogue().m_lCitizenHpPlusHappiness.erase(Catalogue().m_lCitizenHpPlusHappiness.begin());
  citizen->m_iHp = 0;
  citizen->m_iPlusHp = 0;
  EXPECT_EQ(Catalogue().GetPlusHappinessByHp(*citizen), 0);
  // A maximum HP of 0 reaches nothing either.
  AddHpRow(0, -10);
  // The row at 0 is back, so only the zero maximum can explain the result of 0.
  SetConst("DEFAULT_MAX_HP", "0");
  EXPECT_EQ(Catalogue().GetPlusHappinessByHp(*citizen), 0);
}

TEST_F(HappinessTest, ProductionBonusOfTheLastRowAtOrBelowTheRate) {
  EXPECT_EQ(Catalogue().GetCreateGoldByHappinessRate(100), 0);  // no rows
  AddCreateRow(0, 0);
  AddCreateRow(50, 2);
  AddCreateRow(70, 4);
  AddCreateRow(90, 6);
  const struct {
    int rate;
    int gold;
  } cases[] = {{-1, 0}, {0, 0}, {49, 0}, {50, 2}, {69, 2}, {70, 4}, {89, 4}, {90, 6}, {100, 6}};
  for (const auto& c : cases) EXPECT_EQ(Catalogue().GetCreateGoldByHappinessRate(c.rate), c.gold) << c.rate;
  // The scan runs from the last row, so a row out of order shadows the ones before it.
  AddCreateRow(10, 1);
  // The appended row (10, 1) is met first and 10 is not above 95, so it wins over the better row
  // at 90. Rows must therefore be stored in ascending order.
  EXPECT_EQ(Catalogue().GetCreateGoldByHappinessRate(95), 1);
}

// --- desire texts -----------------------------------------------------------------------

TEST_F(HappinessTest, DesireTitleAndBodyByType) {
  LanguageManager& texts = LanguageManager::GetInst();
  for (const char* id : {"DESIRE_LEVEL_UP", "DESIRE_EXPLORE", "DESIRE_KILL_MONSTER", "DESIRE_RESCUE_MUTATION",
                         "CITIZEN_LEVEL_UP"}) {
    // The two texts of an id differ by their prefix, so the expected values also show that the
    // last argument is the one displayed.
    texts.AddText(id, std::string("k ") + id, std::string("j ") + id);
  }
  texts.AddText("EXPLORE_TIME_PROGRESS", "k", "explore #1 s");
  texts.AddText("MONSTER_KILL", "k", "kill #1");
  // The placeholder #1 is replaced by the desire's required count; the kill text shows 5, the
  // count, and not the target id 7.
  texts.AddText("RESCUE_MUTATION", "k", "rescue #1");
  AddDesire(1, DesireType::eLevelUp, 0, 2);
  AddDesire(2, DesireType::eExploreTime, 0, 300);
  AddDesire(3, DesireType::eSpecificEnemyKill, 7, 5);
  AddDesire(4, DesireType::eRescueMutant, 0, 2);
  // A type number with no enumerator here reaches the fallback, which gives empty texts although
  // the row exists.
  AddDesire(5, static_cast<DesireType>(9), 0, 2);
  const struct {
    int id;
    std::string title;
    std::string body;
  } cases[] = {
      {1, "j DESIRE_LEVEL_UP", "j CITIZEN_LEVEL_UP"},
      {2, "j DESIRE_EXPLORE", "explore 300 s"},
      {3, "j DESIRE_KILL_MONSTER", "kill 5"},
      {4, "j DESIRE_RESCUE_MUTATION", "rescue 2"},
      {5, "", ""},   // an unknown type
      {99, "", ""},  // an id the table lacks
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Catalogue().GetDesireTitleText(c.id), c.title) << c.id;
    EXPECT_EQ(Catalogue().GetDesireBodyText(c.id), c.body) << c.id;
  }
}

// --- desire progress --------------------------------------------------------------------

TEST_F(HappinessTest, ExploreTimeReportsEveryTenthStepAndAtTheEnd) {
  AddDesire(2, DesireType::eExploreTime, 0, 30);
  const CharacterPtr citizen = MakeCharacter(1502);
  citizen->m_iDesireId = 2;
  // Stops one step short of the goal of 30, so the desire must still be active and the counter
  // must equal the step.
  for (int step = 1; step <= 29; ++step) {
    citizen->IncreaseDesireCondition(DesireType::eExploreTime, 0);
    EXPECT_EQ(citizen->m_iDesireCnt, step);
  }
  citizen->IncreaseDesireCondition(DesireType::eExploreTime, 0);
  // Reaching the goal clears the desire and its counter together; the last report still goes out
  // with the count of 30.
  EXPECT_EQ(citizen->m_iDesireId, 0);
  EXPECT_EQ(citizen->m_iDesireCnt, 0);
  const std::vector<std::string> expected = {R"({"desireCntPerSrl":{"1502":10}})"};
  EXPECT_EQ(Payloads(), expected);  // the first request is in flight; the rest wait behind it
  const WebServer& server = WebServer::Instance();
  ASSERT_TRUE(server.GetNowRequestData());
  EXPECT_EQ(server.GetNowRequestData()->m_strApi, "character/desireIncrs");
  // Progress is reported in the background, without the loading display. The Play type matches the
  // /play/ part of the address checked below.
  EXPECT_FALSE(server.GetNowRequestData()->m_isShowLoading);
  EXPECT_EQ(server.GetNowRequestData()->m_eType, WebServer::RequestData::Type::Play);
  EXPECT_EQ(server.GetQueuedCount(), 2u);  // counts 20 and 30
  EXPECT_NE(m_pClient->m_lUrls[0].find("/play/character/desireIncrs"), std::string::npos) << m_pClient->m_lUrls[0];
}

TEST_F(HappinessTest, KillDesireCountsOnlyItsTargetAndDropsWhenReached) {
  AddDesire(3, DesireType::eSpecificEnemyKill, 7, 3);
  const CharacterPtr citizen = MakeCharacter(1502);
  citizen->m_iDesireId = 3;
  // Right type but enemy 5 instead of 7; the next call has the right reference but the wrong type.
  // Both parts must match before anything is counted or sent.
  citizen->IncreaseDesireCondition(DesireType::eSpecificEnemyKill, 5);
  citizen->IncreaseDesireCondition(DesireType::eLevelUp, 7);
  EXPECT_EQ(citizen->m_iDesireCnt, 0);
  EXPECT_TRUE(Payloads().empty());
  for (std::size_t i = 1; i <= 3; ++i) {
    citizen->IncreaseDesireCondition(DesireType::eSpecificEnemyKill, 7);
    const WebServer& server = WebServer::Instance();
    // Only one request can be in flight, so the reports made so far are the queued ones plus that
    // one. Unlike exploring, kills do not wait for a tenth step.
    EXPECT_EQ(server.GetQueuedCount() + (server.GetNowRequestData() ? 1u : 0u), i);  // one report per kill
  }
  EXPECT_EQ(citizen->m_iDesireId, 0);
  EXPECT_EQ(citizen->m_iDesireCnt, 0);
  ASSERT_EQ(Payloads().size(), 1u);
  EXPECT_EQ(Payloads()[0], R"({"desireCntPerSrl":{"1502":1}})");
  // No desire any more: further kills change nothing.
  citizen->IncreaseDesireCondition(DesireType::eSpecificEnemyKill, 7);
  EXPECT_EQ(citizen->m_iDesireCnt, 0);
  // Still the reports for kills two and three; the first one is the request in flight.
  EXPECT_EQ(WebServer::Instance().GetQueuedCount(), 2u);
}

TEST_F(HappinessTest, ReportsCarryEachCountInOrder) {
  // A fresh server client for each step puts every report on the wire at once.
  AddDesire(3, DesireType::eSpecificEnemyKill, 0, 3);
  const CharacterPtr citizen = MakeCharacter(1502);
  citizen->m_iDesireId = 3;
  std::vector<std::string> expected;
  for (int count = 1; count <= 3; ++count) {
    // Destroying the server drops the unanswered request that would hold back the next report. The
    // new instance has no settings, so domain and client are given again, and the same client goes
    // on collecting.
    WebServer::Destroy();
    WebServer& server = WebServer::Instance();
    server.SetServerDomain("http://127.0.0.1:1");
    server.SetHttpClient(m_pClient);
    citizen->IncreaseDesireCondition(DesireType::eSpecificEnemyKill, 40 + count);  // target 0: any kill
    // A report carries the running total, not the increase since the last one, so the payloads
    // read 1, 2, 3.
    expected.push_back(R"({"desireCntPerSrl":{"1502":)" + std::to_string(count) + "}}");
  }
  EXPECT_EQ(Payloads(), expected);
  EXPECT_EQ(citizen->m_iDesireId, 0);
}

TEST_F(HappinessTest, CitizenWithoutADesireOrWithAnUnknownOneIgnoresEveryCall) {
  AddDesire(1, DesireType::eLevelUp, 0, 1);
  const CharacterPtr citizen = MakeCharacter(8);
  // 0 means no desire, and 55 has no row in the table. Neither may be counted, reported or reset,
  // so the id has to survive the calls.
  for (int desireId : {0, 55}) {
    citizen->m_iDesireId = desireId;
    for (DesireType type :
         {DesireType::eLevelUp, DesireType::eExploreTime, DesireType::eSpecificEnemyKill, DesireType::eRescueMutant}) {
      citizen->IncreaseDesireCondition(type, 0);
    }
    EXPECT_EQ(citizen->m_iDesireId, desireId);
    EXPECT_EQ(citizen->m_iDesireCnt, 0);
  }
  EXPECT_TRUE(Payloads().empty());
}

TEST_F(HappinessTest, CountAlreadyPastTheGoalCompletesOnTheNextStep) {
  AddDesire(4, DesireType::eRescueMutant, 0, 2);
  const CharacterPtr citizen = MakeCharacter(-1);
  citizen->m_iDesireId = 4;
  citizen->m_iDesireCnt = 5;  // a server copy may already stand beyond the goal
  // The count goes from 5 to 6 and is compared with the goal of 2 by reaching or passing it; a
  // test for equality would never complete this desire.
  citizen->IncreaseDesireCondition(DesireType::eRescueMutant, 0);
  EXPECT_EQ(citizen->m_iDesireId, 0);
  ASSERT_EQ(Payloads().size(), 1u);
  // The report holds the real count of 6, not the goal, and a negative serial is written as an
  // ordinary key.
  EXPECT_EQ(Payloads()[0], R"({"desireCntPerSrl":{"-1":6}})");
}

}  // namespace
