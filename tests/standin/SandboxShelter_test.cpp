// The sandbox's shelter answers on the stored player: what each pays and keeps, and every
// refusal leaving the player as it was.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/Clock.h"
#include "standin-server/Sandbox.h"
#include "standin-server/SandboxLobby.h"
#include "standin-server/SandboxShelter.h"
#include "standin/SandboxRequests.h"

namespace {

using standin::SandboxPlayerState;
using standin::SandboxShelter;
using standintest::Post;

constexpr std::int64_t kRin = 1001;
constexpr std::int64_t kAlex = 10011;  // in the living quarters (floor 2)
constexpr std::int64_t kMina = 10012;  // in no room
constexpr std::int64_t kNowMs = 1'800'000'000'000;

class SandboxShelterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::InstallManualClock(kNowMs);
    ASSERT_EQ(standintest::AddRin(m_kSandbox), kRin);
  }
  void TearDown() override { platform::Clock::Reset(); }
  SandboxPlayerState Player() const { return *m_kSandbox.Store().Find(kRin); }
  void Edit(const std::function<void(SandboxPlayerState&)>& edit) { m_kSandbox.Store().Edit(kRin, edit); }
  /// Puts Mina to work in the production room (floor 4) for `seconds` with experience `exp`.
  void MinaWorks(std::int64_t exp, std::int64_t seconds) {
    Edit([&](SandboxPlayerState& p) {
      standin::SandboxCitizenState* mina = p.FindCitizen(kMina);
      mina->floorId = 4;
      mina->slot = 1;
      mina->exp = exp;
      mina->taskStartTs = kNowMs / 1000 - seconds;
    });
  }
  standin::Sandbox m_kSandbox;
};

std::string Envelope(const standin::ScriptedReply& reply) { return reply.envelope; }

TEST_F(SandboxShelterTest, ARoomUpgradePaysItsLevelsGoldAndTheProductionFollowsTheLevel) {
  Edit([](SandboxPlayerState& p) { p.gold = 2500; });
  EXPECT_EQ(Envelope(SandboxShelter::UpgradeFloor(m_kSandbox, Post("shelterFloor/upgrade", R"({"id":4})"))),
            R"({"ret":{"level":2},"global":{"onUser":{"gold":2000,"shelterUpgradeCnt":1}}})");
  // A new request of level 2 costs the next row's gold.
  Edit([](SandboxPlayerState& p) { p.gold = 1500; });
  EXPECT_EQ(Envelope(SandboxShelter::UpgradeFloor(m_kSandbox, Post("shelterFloor/upgrade", R"({"id":4,"n":2})"))),
            R"({"ret":{"level":3},"global":{"onUser":{"gold":0,"shelterUpgradeCnt":2}}})");
  EXPECT_EQ(Player().floors[3].level, 3);
  EXPECT_EQ(standin::SandboxLobby::ProductionGold(Player().floors), 120);
}

TEST_F(SandboxShelterTest, AWorkersExperienceAndRandomEventFollowItsTimeInTheProductionRoom) {
  // Mina (job 2) gains one point a minute: 100 minutes reach level 2's start.
  MinaWorks(0, 100 * 60);
  EXPECT_EQ(Envelope(SandboxShelter::ProcExpUp(m_kSandbox, Post("shelterFloor/procExpUp", R"({"characterSrl":10012})"))),
            R"({"ret":{"character":{"exp":100,"hp":)" + std::to_string(Player().FindCitizen(kMina)->hp) +
                R"(,"rp":50,"shelterRoomTaskStartTs":1800000000}}})");
  EXPECT_EQ(Player().FindCitizen(kMina)->exp, 100);
  // Below its next level the random event pays the room's production gold.
  const std::int64_t gold = Player().gold;
  EXPECT_EQ(Envelope(SandboxShelter::RandomEvent(m_kSandbox, Post("lobby/rewardRandomEvent", R"({"characterSrl":10012})"))),
            R"({"ret":{"rewardGold":50},"global":{"onUser":{"gold":)" + std::to_string(gold + 50) + "}}}");
}

TEST_F(SandboxShelterTest, RefusalsKeepThePlayerAsItWas) {
  struct Case {
    const char* name;
    std::function<void(SandboxPlayerState&)> setUp;
    const char* api;
    std::string body;
    int type;
  };
  const auto none = [](SandboxPlayerState&) {};
  const auto poor = [](SandboxPlayerState& p) { p.gold = 10; };
  const auto mina = [](std::int64_t exp, std::int64_t seconds) {
    return [=](SandboxPlayerState& p) {
      standin::SandboxCitizenState* c = p.FindCitizen(kMina);
      c->floorId = 4;
      c->exp = exp;
      c->taskStartTs = kNowMs / 1000 - seconds;
    };
  };
  const Case cases[] = {
      {"upgrade: too little gold", poor, "shelterFloor/upgrade", R"({"id":4})", 2},
      {"upgrade: the last level", [](SandboxPlayerState& p) { p.floors[3].level = 3; }, "shelterFloor/upgrade", R"({"id":4})", 1},
      {"upgrade: a floor not open", none, "shelterFloor/upgrade", R"({"id":5})", 4},
      {"upgrade: no id", none, "shelterFloor/upgrade", R"({})", 98},
      {"exp: not enough time", mina(0, 99 * 60), "shelterFloor/procExpUp", R"({"characterSrl":10012})", 1},
      {"exp: not a production worker", none, "shelterFloor/procExpUp", R"({"characterSrl":10011})", 1},
      {"exp: the last level", mina(10000, 100000), "shelterFloor/procExpUp", R"({"characterSrl":10012})", 1},
      {"exp: an unknown citizen", none, "shelterFloor/procExpUp", R"({"characterSrl":77})", 4},
      {"event: not a production worker", none, "lobby/rewardRandomEvent", R"({"characterSrl":10011})", 1},
      {"event: a level-up waits", mina(0, 100 * 60), "lobby/rewardRandomEvent", R"({"characterSrl":10012})", 1},
      {"desire: an unknown citizen", none, "character/desireSets", R"({"idPerSrl":{"10011":2,"77":3}})", 4},
      {"desire: a serial that is not a number", none, "character/desireSets", R"({"idPerSrl":{"x":2}})", 98},
      {"desire count: an unknown citizen", none, "character/desireIncrs", R"({"desireCntPerSrl":{"77":1}})", 4},
      {"map: open already", none, "explore/unlockMap", R"({"mapId":2,"noahId":""})", 3},
      {"map: not the next one", none, "explore/unlockMap", R"({"mapId":4,"noahId":""})", 1},
      {"map: too little gold", none, "explore/unlockMap", R"({"mapId":3,"noahId":""})", 2},
      {"map: no such map", none, "explore/unlockMap", R"({"mapId":9,"noahId":""})", 4},
      {"guide: not the current step", none, "lobby/rewardTutorial", R"({"tutorialDepth":2})", 1},
      {"guide: every step taken", [](SandboxPlayerState& p) { p.guideStep = 6; }, "lobby/rewardTutorial",
       R"({"tutorialDepth":6})", 1},
      {"promo: an empty code", none, "event/promoDhOpenWithTolvy", R"({"userCode":""})", 1},
      {"promo: taken already", [](SandboxPlayerState& p) { p.isPromoTaken = true; }, "event/promoDhOpenWithTolvy",
       R"({"userCode":"A1"})", 3},
  };
  const auto answer = [&](const std::string& api, const standin::ReceivedRequest& r) {
    if (api == "shelterFloor/upgrade") return SandboxShelter::UpgradeFloor(m_kSandbox, r);
    if (api == "shelterFloor/procExpUp") return SandboxShelter::ProcExpUp(m_kSandbox, r);
    if (api == "lobby/rewardRandomEvent") return SandboxShelter::RandomEvent(m_kSandbox, r);
    if (api == "character/desireSets") return SandboxShelter::DesireSets(m_kSandbox, r);
    if (api == "character/desireIncrs") return SandboxShelter::DesireIncrs(m_kSandbox, r);
    if (api == "explore/unlockMap") return SandboxShelter::UnlockMap(m_kSandbox, r);
    if (api == "lobby/rewardTutorial") return SandboxShelter::RewardTutorial(m_kSandbox, r);
    return SandboxShelter::Promo(m_kSandbox, r);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Edit(c.setUp);
    const std::string before = standin::StateToJson(Player());
    EXPECT_EQ(Envelope(answer(c.api, Post(c.api, c.body))), standin::Sandbox::FailEnvelope(c.type));
    EXPECT_EQ(standin::StateToJson(Player()), before);
  }
}

TEST_F(SandboxShelterTest, MapsGuideStepsDesiresAndTheAdClockAreKeptForTheNextLogin) {
  Edit([](SandboxPlayerState& p) { p.gold = 3500; });
  EXPECT_EQ(Envelope(SandboxShelter::UnlockMap(m_kSandbox, Post("explore/unlockMap", R"({"mapId":3,"noahId":"n"})"))),
            R"({"ret":{},"global":{"onUser":{"gold":500}}})");
  EXPECT_EQ(Envelope(SandboxShelter::RewardTutorial(m_kSandbox, Post("lobby/rewardTutorial", R"({"tutorialDepth":1})"))),
            R"({"ret":{"reward":[{"type":1,"refId":0,"ref":300}]},"global":{"onUser":{"tutorialDepth":2,"tutorialReward":1}}})");
  SandboxShelter::DesireSets(m_kSandbox, Post("character/desireSets", R"({"idPerSrl":{"10011":3}})"));
  SandboxShelter::DesireIncrs(m_kSandbox, Post("character/desireIncrs", R"({"desireCntPerSrl":{"10011":2}})"));
  SandboxShelter::RefreshRandomAdTs(m_kSandbox, Post("lobby/refreshRandomAdTs", "{}"));
  const SandboxPlayerState p = Player();
  EXPECT_EQ(p.gold, 800);
  EXPECT_EQ(p.FindCitizen(kAlex)->desireId, 3);
  EXPECT_EQ(p.FindCitizen(kAlex)->desireCnt, 2);
  // A count past every bound is held at the cap.
  SandboxShelter::DesireIncrs(m_kSandbox,
                              Post("character/desireIncrs", R"({"desireCntPerSrl":{"10011":9223372036854775807}})"));
  EXPECT_EQ(Player().FindCitizen(kAlex)->desireCnt, 1'000'000'000);
  const std::string login = standin::Sandbox::LoginReplyJson(p, kNowMs);
  for (const char* member : {R"("mapId":3,"isClear":false)", R"("tutorialDepth":2,"tutorialReward":1)",
                             R"("lastLobbyRandomAdTs":1800000000)", R"("desireId":3,"desireCnt":2)"}) {
    EXPECT_NE(login.find(member), std::string::npos) << member << "\n" << login;
  }
}

}  // namespace
