// Citizen timers against the server clock: slot experience and HP accrual, the desire passes
// (the ten-pass cap, the share limit, passes that cannot give anything, level-up desires at
// the top level, the rollback of a refused request) and the automatic-expedition returns
// (every due theme in one tick, and a refused request tried again later).

#include <string>
#include <vector>

#include "data/MapManager.h"
#include "game/ApiRoutes.h"
#include "lobby/LobbyClockFixture.h"

namespace lobbytest {
namespace {

using Desire = CharacterManager::DesireType;

// A test moves the server clock relative to kNow with SetNow and then runs 64 frames, about one
// second, so that the lobby's timers see the new time. Requests are only recorded, so a test that
// needs a refusal calls the route's fail handler itself.
class CitizenTimersTest : public LobbyClockFixture {
 protected:
  void SetUp() override {
    LobbyClockFixture::SetUp();
    CharacterManager& characters = CharacterManager::GetInst();
    // Two levels only. A citizen with 500 experience is past both thresholds, even past their sum
    // of 300, and so is at the top level.
    for (const auto& [level, next] : std::vector<std::pair<int, int>>{{1, 100}, {2, 200}}) {
      auto row = std::make_shared<CharacterManager::CitizenLevelData>();
      row->m_iLevel = level;
      row->m_iNextExp = next;
      characters.m_lCitizenLevelDataList.push_back(row);
    }
  }

  static void SetDesireRows(const std::vector<std::pair<int, Desire>>& rows) {
    auto& list = CharacterManager::GetInst().m_lHappinessDesire;
    list.clear();
    for (const auto& [id, type] : rows) {
      auto row = std::make_shared<CharacterManager::HappinessDesire>();
      row->m_iId = id;
      row->m_eDesireType = type;
      list.push_back(row);
    }
  }

  /// An inside record (not shown by the lobby unless it starts after this).
  static CharacterManager::CharacterOwnPtr Inside(int srl, int grade = 2, int desire = 0, int exp = 0) {
    auto own = MakeCitizen(srl, grade);
    own->m_iDesireId = desire;
    own->SetExp(exp);
    PlayerManager::GetInst().m_lCharacterList->push_back(own);
    return own;
  }

  static int Wishing() {
    int n = 0;
    for (const auto& own : *PlayerManager::GetInst().m_lCharacterList) n += own->m_iDesireId != 0 ? 1 : 0;
    return n;
  }

  /// One desire pass due at the next tick.
  static void OnePassDue() { PlayerManager::GetInst().m_iLastDesireTime = kNow - 61; }

  // Due means state 2 with a return time that has passed; state 1 is still exploring whatever the
  // time.
  static void AddTheme(int id, int srl, int state, std::int64_t returnTs) {
    auto thema = std::make_shared<MapManager::ThemaData>();
    thema->m_iId = id;
    thema->m_iAECharacterSrl = srl;
    thema->m_iAECharacterState = state;
    thema->m_iAERetrunCompleteTs = static_cast<std::int32_t>(returnTs);
    MapManager::GetInst().m_lThemaDataList->push_back(thema);
  }
};

TEST_F(CitizenTimersTest, SlotAccrualFollowsTheServerClock) {
  RoomManager::GetInst().m_lRoomsData[2]->m_iRelationJobId = 3;  // the Create room suits job 3
  RoomManager::GetInst().m_lRoomsData[2]->m_iPlusExp = 1;
  auto worker = MakeCitizen(7);
  worker->m_pData->m_iJobId = 3;
  auto resting = MakeCitizen(8);
  for (const auto& own : {worker, resting}) {
    own->m_isSlotStart = true;
    own->m_iSlotStartTime = kNow;
    PlayerManager::GetInst().m_lCharacterList->push_back(own);
  }
  RoomManager::GetInst().GetRoomFloorData(12)->m_dWorkSlotList[1] = worker;
  RoomManager::GetInst().GetRoomFloorData(11)->m_dWorkSlotList[1] = resting;
  // One HP below the maximum, so the first 30 s fill it up and the rest of the accrual has to be
  // cut off in GetNowHp, while m_iPlusHp goes on counting.
  resting->m_iHp = CharacterManager::GetInst().GetMaxHp(*resting) - 1;

  // (60 s, 2 experience + 1 for the suited job) per step; one HP per 30 s.
  SetNow(59);
  StartRecordedLobby();
  EXPECT_EQ(worker->m_iPlusExp, 0);
  // Both values are totals since the slot start, in whole steps. At 89 s one full minute gives 3
  // experience, and 89 / 30 gives 2 HP. At 125 s two minutes give 6, and 125 / 30 gives 4.
  const struct { int seconds, exp, hp; } kCases[] = {{60, 3, 2}, {89, 3, 2}, {125, 6, 4}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.seconds);
    SetNow(c.seconds);
    Tick(64);
    EXPECT_EQ(worker->m_iPlusExp, c.exp);
    EXPECT_EQ(resting->m_iPlusHp, c.hp);
    EXPECT_EQ(CharacterManager::GetInst().GetNowHp(*resting), CharacterManager::GetInst().GetMaxHp(*resting))
        << "never above the maximum";
  }
}

TEST_F(CitizenTimersTest, APlayerAwayTwentyFiveIntervalsGetsTenPassesAndOneRequest) {
  // One desire per pass, and a share limit of 100 % that leaves room for everyone. With 12
  // citizens only the cap of ten passes can stop the count at 10.
  SetGlobal("DESIRE_EVENT_CITIZEN_RANGE", "1");
  SetGlobal("DESIRE_MAX_CITIZEN_RATE_PER", "100");
  SetDesireRows({{1, Desire::eLevelUp}, {2, Desire::eExploreTime}});
  for (int srl = 1; srl <= 12; ++srl) Inside(1040 + srl);
  StartRecordedLobby();
  PlayerManager::GetInst().m_iLastDesireTime = kNow - 25 * 60;
  Tick(64);
  EXPECT_EQ(Wishing(), 10) << "one desire per pass, ten passes";
  EXPECT_EQ(PlayerManager::GetInst().m_iLastDesireTime, kNow) << "the missed passes beyond ten are dropped";
  const auto sent = m_pRequests->Of("character/desireSets");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_TRUE(sent[0].isQuiet);
  // The body of the last request sent. It maps each citizen's id, as text, to the desire given;
  // the two citizens without one are not in it.
  const TolvyJson::PlainValue* map = m_pRequests->m_lBodies.back().Find("idPerSrl");
  ASSERT_TRUE(map != nullptr && map->IsMap());
  EXPECT_EQ(map->GetMap()->Size(), 10u);
  for (const auto& own : *PlayerManager::GetInst().m_lCharacterList) {
    if (own->m_iDesireId == 0) continue;
    const TolvyJson::PlainValue* member = map->GetMap()->Find(std::to_string(own->m_iId));
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->GetInteger(), own->m_iDesireId);
  }
  SetNow(30);
  Tick(64);
  EXPECT_EQ(m_pRequests->Of("character/desireSets").size(), 1u) << "nothing due half an interval later";
}

TEST_F(CitizenTimersTest, TheShareLimitAllowsOneMoreDesire) {
  SetDesireRows({{1, Desire::eLevelUp}, {2, Desire::eExploreTime}});
  // Three of ten wish already, which is exactly 30 %. The limit is 10 * 30 / 100 + 1 = 4, so one
  // more is allowed.
  for (int srl = 1; srl <= 10; ++srl) Inside(srl, 2, srl <= 3 ? 2 : 0);
  StartRecordedLobby();
  OnePassDue();
  Tick(64);
  EXPECT_EQ(Wishing(), 4) << "10 records at 30 %: limit 4";
}

// In each row a pass finds no citizen or no desire to give. It must still use up its interval,
// moving the stamp from kNow - 61 to kNow - 1, and send nothing; otherwise the same pass would
// stay due.
TEST_F(CitizenTimersTest, PassesThatCannotGiveAnythingEnd) {
  const struct {
    const char* name;
    std::vector<std::pair<int, Desire>> rows;
    int grade, desire, exp;
  } kCases[] = {
      {"every citizen wishes already", {{2, Desire::eExploreTime}}, 2, 2, 0},
      {"only mutants inside", {{2, Desire::eExploreTime}}, 1, 0, 0},
      {"all at the top level, only level-up rows", {{1, Desire::eLevelUp}}, 2, 0, 500},
      {"no desire rows", {}, 2, 0, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // SetUp and TearDown are called by hand so that citizens, desire rows and recorded requests of
    // one case do not reach the next.
    SetUp();
    SetDesireRows(c.rows);
    for (int srl = 1; srl <= 3; ++srl) Inside(srl, c.grade, c.desire, c.exp);
    StartRecordedLobby();
    OnePassDue();
    Tick(64);
    EXPECT_TRUE(m_pRequests->Of("character/desireSets").empty());
    EXPECT_EQ(PlayerManager::GetInst().m_iLastDesireTime, kNow - 1);
    TearDown();
  }
}

TEST_F(CitizenTimersTest, ATopLevelCitizenNeverGetsALevelUpDesire) {
  SetDesireRows({{1, Desire::eLevelUp}, {2, Desire::eExploreTime}});
  // Past both levels, the citizen cannot use row 1, so row 2 is the one desire left for it.
  auto top = Inside(5, 2, 0, 500);
  StartRecordedLobby();
  PlayerManager::GetInst().m_iLastDesireTime = kNow - 25 * 60;
  Tick(64);
  EXPECT_EQ(top->m_iDesireId, 2);
}

TEST_F(CitizenTimersTest, ARefusedDesireRequestTakesBackTheDesiresStillShown) {
  SetGlobal("DESIRE_EVENT_CITIZEN_RANGE", "2");
  SetGlobal("DESIRE_MAX_CITIZEN_RATE_PER", "100");
  SetDesireRows({{2, Desire::eExploreTime}});
  auto first = MakeCitizen(31);
  auto second = MakeCitizen(32);
  PlayerManager::GetInst().m_lCharacterList->push_back(first);
  PlayerManager::GetInst().m_lCharacterList->push_back(second);
  LobbyScene_Controller& lobby = StartRecordedLobby();
  PlayerManager::GetInst().m_iLastDesireTime = kNow - 121;  // two passes: both citizens wish
  Tick(64);
  ASSERT_EQ(Wishing(), 2);
  ASSERT_EQ(m_pRequests->Of("character/desireSets").size(), 1u);
  EXPECT_TRUE(lobby.GetCharacterUnit(31)->m_isDesireIcon);
  second->m_iDesireId = 4;  // changed meanwhile: kept

  // The refused request carries the body that was sent, which tells the handler who got which
  // desire. Citizen 31 still has that desire and loses it with its icon; citizen 32 now has 4, so
  // it is left alone.
  WebServer::RequestData request("character/desireSets", m_pRequests->m_lBodies.back(), false,
                                 WebServer::RequestData::Type::Play);
  ApiRoutes routes;
  routes.Find("character/desireSets")->fail(request, 3);
  EXPECT_EQ(first->m_iDesireId, 0);
  EXPECT_FALSE(lobby.GetCharacterUnit(31)->m_isDesireIcon);
  EXPECT_EQ(second->m_iDesireId, 4);
}

TEST_F(CitizenTimersTest, EveryDueReturnIsEndedInOneTickAndARefusalIsTriedAgainLater) {
  LobbyScene_Controller& lobby = StartRecordedLobby();
  EXPECT_TRUE(lobby.m_isAutoExploreReturnEndCheck) << "armed at scene start";
  AddTheme(1, 51, 2, kNow - 1);
  AddTheme(2, 52, 1, kNow - 1);  // still exploring
  AddTheme(3, 53, 2, kNow - 1);
  AddTheme(4, 54, 2, kNow + 5);  // not home yet
  Tick(64);
  auto sent = m_pRequests->Of("autoExplore/end");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].json, R"({"characterSrl":51,"themaId":1})");
  EXPECT_EQ(sent[1].json, R"({"characterSrl":53,"themaId":3})");
  // Theme 4, due at kNow + 5, is now ready too, but nothing goes out while the check is off. It
  // joins the retry.
  SetNow(6);
  Tick(64);
  EXPECT_EQ(m_pRequests->Of("autoExplore/end").size(), 2u) << "disarmed until the reply";

  WebServer::RequestData request("autoExplore/end", m_pRequests->m_lBodies.back(), true,
                                 WebServer::RequestData::Type::Play);
  ApiRoutes routes;
  routes.Find("autoExplore/end")->fail(request, 3);
  EXPECT_EQ(LabelOf(std::string(kOk) + "/Label"), "autoExplore/end\n3");
  Tap(std::string(kOk) + "/OkBtn");
  EXPECT_FALSE(m_kDriver.IsShown(kOk));
  // The refusal came at second 6, so the retry waits until 16. By then themes 1, 3 and 4 are due
  // and theme 2 still explores: 2 + 3 = 5 requests in all.
  SetNow(15);
  Tick(64);
  EXPECT_EQ(m_pRequests->Of("autoExplore/end").size(), 2u);
  SetNow(16);
  Tick(64);
  EXPECT_EQ(m_pRequests->Of("autoExplore/end").size(), 5u) << "ten seconds after the refusal, every due theme again";
}

}  // namespace
}  // namespace lobbytest
