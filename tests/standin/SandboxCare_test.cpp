// The sandbox's care answers as tables: the names it refuses, the level-up at the last level
// and without gold, the RP refill for all, the desire reset, the challenge rewards with their
// refusals, and an automatic expedition's clock from the start to the fast return.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json/JsonText.h"

#include "platform/Clock.h"
#include "standin-server/Sandbox.h"
#include "standin-server/SandboxCare.h"
#include "standin-server/SandboxExplore.h"
#include "standin-server/SandboxLobby.h"
#include "standin-server/SandboxPvp.h"
#include "standin/SandboxRequests.h"

namespace {

using standintest::Post;

// Checks the care handlers against one prepared player, 1001, whose citizens include 10011 and
// 10012. A test sets the stored state through Edit, sends a request, then compares the whole
// envelope and a fresh copy of the player. Time comes from a manual clock that moves when a test
// advances it, so expedition deadlines are exact. Several tests advance it by an hour before
// repeating a request, so that the repeat is judged as a new action.
class SandboxCareTest : public ::testing::Test {
 protected:
  static constexpr std::int64_t kNow = 1'800'000'000;
  void SetUp() override {
    // kNow is in seconds and the clock takes milliseconds, hence the factor of 1000.
    m_pClock = &platform::InstallManualClock(kNow * 1000);
    ASSERT_EQ(standintest::AddRin(m_kSandbox), 1001);
  }
  // The clock is installed for the whole process, so it has to be put back or later tests would
  // run on it.
  void TearDown() override { platform::Clock::Reset(); }
  // Returns a copy. A pointer from Player().FindCitizen(...) is good until the end of that full
  // expression, so keep a value from it, not the pointer.
  standin::SandboxPlayerState Player() const { return *m_kSandbox.Store().Find(1001); }
  void Edit(const std::function<void(standin::SandboxPlayerState&)>& edit) { m_kSandbox.Store().Edit(1001, edit); }
  platform::ManualClock* m_pClock = nullptr;
  standin::Sandbox m_kSandbox;
  standin::SandboxCare m_kCare{m_kSandbox};
};

TEST_F(SandboxCareTest, NamesThatAreEmptyTooLongOrTakenAreRefusedAndChangeNothing) {
  const struct {
    const char* name;
    // The expected envelopes are compared as whole text, so member order and spacing count.
    // "Seventeen letters" is 17 characters with its space, and the accepted name comes last so
    // that it is the one left in the store.
    const char* envelope;
  } cases[] = {{"", R"({"err":{"type":1}})"},
               {"Seventeen letters", R"({"err":{"type":2}})"},
               {"Mina Sato", R"({"err":{"type":3}})"},
               {"Alex Lee", R"({"ret":{}})"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string body = std::string(R"({"srl":10011,"name":")") + c.name + "\"}";
    EXPECT_EQ(m_kCare.UpdateName(Post("character/updateName", body)).envelope, c.envelope);
  }
  EXPECT_EQ(Player().FindCitizen(10011)->name, "Alex Lee");
}

TEST_F(SandboxCareTest, LevelUpPaysItsGoldAndStopsAtTheLastLevelOrWithoutGold) {
  Edit([](standin::SandboxPlayerState& p) {
    p.gold = 1999;
    p.FindCitizen(10011)->exp = 10000;  // level 10, the last
    p.FindCitizen(10012)->exp = 8100;   // level 10 too
  });
  EXPECT_EQ(m_kCare.GoldLevelUp(Post("character/lvUpByGold", R"({"characterSrl":10011,"failCount":0})")).envelope,
            R"({"err":{"type":1}})");
  Edit([](standin::SandboxPlayerState& p) { p.FindCitizen(10012)->exp = 6400; });  // level 9: 1800 gold
  Edit([](standin::SandboxPlayerState& p) { p.gold = 1799; });
  // 1799 is one gold short of the 1800 price. The same request succeeds below with the clock
  // unmoved, so a refusal is not kept as the answer to a repeated body.
  EXPECT_EQ(m_kCare.GoldLevelUp(Post("character/lvUpByGold", R"({"characterSrl":10012,"failCount":0})")).envelope,
            R"({"err":{"type":2}})");
  EXPECT_EQ(Player().gold, 1799);
  Edit([](standin::SandboxPlayerState& p) { p.gold = 1800; });
  const std::string reply =
      m_kCare.GoldLevelUp(Post("character/lvUpByGold", R"({"characterSrl":10012,"failCount":0})")).envelope;
  // The attempt may succeed or fail: exp ends at 8100 or stays at 6400. The gold is spent either
  // way, so the expected reply is built from whichever exp was stored.
  const std::int64_t exp = Player().FindCitizen(10012)->exp;
  EXPECT_TRUE(exp == 6400 || exp == 8100) << exp;
  EXPECT_EQ(reply, R"({"ret":{"exp":)" + std::to_string(exp) + R"(},"global":{"onUser":{"gold":0}}})");
}

TEST_F(SandboxCareTest, AnAutomaticExpeditionRunsOnTheSandboxClockUntilTheFastReturn) {
  // Mina Sato (job 2, 120 HP, 50 RP) on the subway theme: 2 runs of 5 fuel and 300 gold.
  const std::string pair = R"({"characterSrl":10012,"themaId":2})";
  EXPECT_EQ(m_kCare.AutoExploreStart(Post("autoExplore/start", R"({"characterSrl":10011,"themaId":2,"type":1})")).envelope,
            R"({"err":{"type":1}})")
      << "job 1 is not accepted";
  ASSERT_EQ(m_kCare.AutoExploreStart(Post("autoExplore/start", R"({"characterSrl":10012,"themaId":2,"type":1})"))
                .envelope.find("\"err\""),
            std::string::npos);
  // Two runs are paid in advance: 10 - 2 x 5 leaves no fuel and 1000 - 2 x 300 leaves 400 gold.
  EXPECT_EQ(Player().fuel, 0);
  EXPECT_EQ(Player().gold, 400);
  // Each 600 s costs 100 of RP, then HP, and finds one item: the second event kills.
  m_pClock->Advance(1'200'000);
  // The check settles the 1200 s that have passed as two events. The first takes 50 RP and then 50
  // HP, leaving 70 HP; the second takes 100 from those 70 and ends at 0. Both finds count, the one
  // of the fatal event too.
  m_kCare.AutoExploreCheck(Post("autoExplore/check", R"({"autoExploreDatas":[)" + pair + R"(],"type":3})"));
  ASSERT_EQ(Player().autoExplores.size(), 1u);
  EXPECT_EQ(Player().autoExplores[0].state, 3);
  EXPECT_EQ(Player().FindCitizen(10012)->hp, 0);
  EXPECT_EQ(Player().FindCitizen(10012)->items.at(101), 2);
  EXPECT_EQ(m_kCare.AutoExploreStep(Post("autoExplore/return", pair)).envelope, R"({"err":{"type":1}})")
      << "the dead do not walk home";
  m_kCare.AutoExploreStep(Post("autoExplore/resurrection", pair));
  EXPECT_EQ(Player().FindCitizen(10012)->hp, 120);
  // The same request was refused a moment ago; with the citizen alive again it is accepted.
  m_kCare.AutoExploreStep(Post("autoExplore/return", pair));
  EXPECT_EQ(Player().autoExplores[0].state, 2);
  // The way home is counted from the moment of the return request, 1200 s after the start, and
  // takes 600 s.
  EXPECT_EQ(Player().autoExplores[0].returnCompleteTs, kNow + 1200 + 600);
  EXPECT_EQ(m_kCare.AutoExploreStep(Post("autoExplore/end", pair)).envelope, R"({"err":{"type":1}})")
      << "not home yet";
  // 600 s left: 2 x (600 / 600 + 1) rubies.
  EXPECT_EQ(m_kCare.AutoExploreStep(Post("autoExplore/fastReturn", pair)).envelope,
            R"({"ret":{},"global":{"onUser":{"ruby":6,"pay_ruby":0}}})");
  // The fast return also closes the expedition, so no autoExplore/end has to follow. Its price of
  // 4 rubies leaves 6 of the 10.
  EXPECT_TRUE(Player().autoExplores.empty());
}

/// One answer of a table: the request's body and the reply expected ("" for any success).
struct Step {
  const char* what;
  std::string body;
  std::string envelope;
};

TEST_F(SandboxCareTest, TheRpRefillForAllPaysForWhoIsShortAndIsRefusedWhenNobodyIsOrTheGoldIsShort) {
  // Alex and Mina each have 50 of 55 RP (their suit adds 5): 5 gold a point.
  Edit([](standin::SandboxPlayerState& p) { p.gold = 49; });
  // Two citizens each short of 5 RP make 10 points, or 50 gold, so 49 is one too few. The refill
  // is refused as a whole and nobody gets a part of it.
  EXPECT_EQ(m_kCare.CureAllRp(Post("character/cureAllRp", R"({"type":1})")).envelope, R"({"err":{"type":2}})");
  EXPECT_EQ(Player().gold, 49);
  EXPECT_EQ(Player().FindCitizen(10011)->rp, 50);
  // Mina out on an automatic expedition is left out of the price and the refill.
  Edit([](standin::SandboxPlayerState& p) {
    // Exactly Alex's share: 5 points at 5 gold. If Mina were still counted, the price would be 50
    // and the request would fail.
    p.gold = 25;
    standin::SandboxAutoExploreState out;
    out.themaId = 2;
    out.characterSrl = 10012;
    out.state = 1;
    p.autoExplores.push_back(out);
    p.FindCitizen(10012)->floorId = 0;
  });
  EXPECT_EQ(m_kCare.CureAllRp(Post("character/cureAllRp", R"({"type":1})")).envelope,
            R"({"ret":{},"global":{"onUser":{"gold":0}}})");
  EXPECT_EQ(Player().FindCitizen(10011)->rp, 55);
  EXPECT_EQ(Player().FindCitizen(10012)->rp, 50);
  // Later, with nobody short of RP who is home: refused, nothing paid.
  m_pClock->Advance(3'600'000);
  // Enough gold for a refill, so the refusal below can come just from nobody being short.
  Edit([](standin::SandboxPlayerState& p) { p.gold = 100; });
  EXPECT_EQ(m_kCare.CureAllRp(Post("character/cureAllRp", R"({"type":2})")).envelope, R"({"err":{"type":1}})");
  EXPECT_EQ(Player().gold, 100);
  EXPECT_EQ(m_kCare.CureAllRp(Post("character/cureAllRp", "{}")).envelope, R"({"err":{"type":98}})");
}

TEST_F(SandboxCareTest, ADesireResetCostsItsRubiesAndIsRefusedWithoutADesireOrRubies) {
  // Desire 3 costs 8 rubies; Rin holds 7 free ones.
  Edit([](standin::SandboxPlayerState& p) {
    p.ruby = 7;
    p.FindCitizen(10011)->desireId = 3;
    p.FindCitizen(10011)->desireCnt = 2;
    // Puts the second citizen at the door for the third row of the table.
    p.FindCitizen(10012)->isInside = false;
  });
  const Step steps[] = {
      {"short of rubies", R"({"srl":10011})", R"({"err":{"type":2}})"},
      {"no such citizen", R"({"srl":99})", R"({"err":{"type":98}})"},
      {"one at the door", R"({"srl":10012})", R"({"err":{"type":98}})"},
      {"no serial", "{}", R"({"err":{"type":98}})"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    EXPECT_EQ(m_kCare.DesireReset(Post("character/desireReset", step.body)).envelope, step.envelope);
  }
  // Four refusals in a row have left the desire and the rubies as they were set.
  EXPECT_EQ(Player().FindCitizen(10011)->desireId, 3);
  EXPECT_EQ(Player().ruby, 7);
  // 10 rubies less the price of 8 leaves the 2 in the reply.
  Edit([](standin::SandboxPlayerState& p) { p.ruby = 10; });
  EXPECT_EQ(m_kCare.DesireReset(Post("character/desireReset", R"({"srl":10011})")).envelope,
            R"({"ret":{},"global":{"onUser":{"ruby":2,"pay_ruby":0}}})");
  EXPECT_EQ(Player().FindCitizen(10011)->desireId, 0);
  EXPECT_EQ(Player().FindCitizen(10011)->desireCnt, 0);
  // Later, the desire gone: refused.
  m_pClock->Advance(3'600'000);
  EXPECT_EQ(m_kCare.DesireReset(Post("character/desireReset", R"({"srl":10011})")).envelope, R"({"err":{"type":1}})");
  EXPECT_EQ(Player().ruby, 2);
}

TEST_F(SandboxCareTest, AChallengeRewardIsPaidOnceForTheThemesStarsOutsideMap100) {
  // The city theme's first reward needs 2 points (500 gold), its second 4 (10 rubies).
  Edit([](standin::SandboxPlayerState& p) {
    p.FindMap(100)->star = 4;  // map 100 counts for nothing
    // One star here gives 1 point of the 2 needed. If the 4 stars of map 100 counted, the first
    // row would have 5 points and be paid.
    p.FindMap(1)->star = 1;
  });
  const Step steps[] = {
      {"1 point of 2", R"({"themaId":1,"challengeReward":1})", R"({"err":{"type":2}})"},
      {"another theme's reward", R"({"themaId":2,"challengeReward":1})", R"({"err":{"type":98}})"},
      {"no such reward", R"({"themaId":1,"challengeReward":9})", R"({"err":{"type":98}})"},
      {"no reward named", R"({"themaId":1})", R"({"err":{"type":98}})"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    EXPECT_EQ(m_kCare.RewardChallenge(Post("lobby/rewardChallenge", step.body)).envelope, step.envelope);
  }
  EXPECT_EQ(Player().gold, 1000);
  Edit([](standin::SandboxPlayerState& p) { p.FindMap(2)->star = 1; });
  // Stars add up over the theme's maps: one on map 1 and one on map 2 reach the 2 points.
  EXPECT_EQ(m_kCare.RewardChallenge(Post("lobby/rewardChallenge", R"({"themaId":1,"challengeReward":1})")).envelope,
            R"({"ret":{"rewards":[{"type":1,"refId":0,"ref":500}]}})");
  EXPECT_EQ(Player().gold, 1500);
  EXPECT_EQ(Player().challengeRewardIds, (std::vector<int>{1}));
  // With map 100 counted there would be 6 points and this reward would be paid too. Being refused
  // also shows that the sum starts again from the stars, not from what was already received.
  EXPECT_EQ(m_kCare.RewardChallenge(Post("lobby/rewardChallenge", R"({"themaId":1,"challengeReward":2})")).envelope,
            R"({"err":{"type":2}})")
      << "2 points of 4";
  // Later, the same reward again: refused, not paid twice; the login lists it received.
  m_pClock->Advance(3'600'000);
  EXPECT_EQ(m_kCare.RewardChallenge(Post("lobby/rewardChallenge", R"({"themaId":1,"challengeReward":1})")).envelope,
            R"({"err":{"type":1}})");
  EXPECT_EQ(Player().gold, 1500);
  // The player stores bare reward ids; the list groups them under their theme.
  EXPECT_EQ(TolvyJson::WritePlainJson(TolvyJson::PlainValue(standin::SandboxCare::ChallengeList(Player()))),
            R"([{"themaId":1,"challengeReward":[1]}])");
}

TEST_F(SandboxCareTest, ACitizenOnAnAutomaticExpeditionIsRefusedARoomAStageAndARaid) {
  ASSERT_EQ(m_kCare.AutoExploreStart(Post("autoExplore/start", R"({"characterSrl":10012,"themaId":2,"type":1})"))
                .envelope.find("\"err\""),
            std::string::npos);
  // Both are built on the fixture's sandbox, so they see the expedition that m_kCare has just
  // started.
  standin::SandboxLobby lobby(m_kSandbox);
  standin::SandboxExplore explore(m_kSandbox);
  EXPECT_EQ(lobby.Entry(Post("shelterFloor/entry", R"({"id":1,"slot":1,"characterSrl":10012})")).envelope,
            R"({"err":{"type":98}})");
  EXPECT_NE(explore.ExploreStart(Post("explore/start", R"({"characterSrl":10012,"mapId":100,"prepareBuffIds":[],"playType":1})"))
                .envelope.find("\"err\""),
            std::string::npos);
  // Plenty of gold, so that the match cannot be refused for its price.
  Edit([](standin::SandboxPlayerState& p) { p.gold = 100000; });
  // The battle needs a match first. Asserting it here keeps the refusal below from being one for a
  // missing match.
  ASSERT_EQ(standin::SandboxPvp::Match(m_kSandbox, Post("pvp/match", "{}")).envelope.find("\"err\""), std::string::npos);
  EXPECT_NE(standin::SandboxPvp::BattleStart(m_kSandbox, Post("pvp/battleStart", R"({"characterSrls":[10012]})"))
                .envelope.find("\"err\""),
            std::string::npos);
  // A refused call must not be half applied: the citizen is in no room, on no expedition and on no
  // stage.
  const standin::SandboxCitizenState mina = *Player().FindCitizen(10012);
  EXPECT_EQ(mina.floorId, 0);
  EXPECT_FALSE(mina.isExplore);
  EXPECT_FALSE(mina.isOnStage);
}

}  // namespace
