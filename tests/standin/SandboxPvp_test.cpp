// The sandbox's raid answers where a client's figures meet the stored state: the squad's HP
// and RP at a raid's end stay within each citizen's bounds, and a mailbox stays bounded,
// its raid reports going first; the total ranking orders the players by their best battle
// points.

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/Clock.h"
#include "standin-server/Sandbox.h"
#include "standin-server/SandboxCare.h"
#include "standin-server/SandboxPvp.h"
#include "standin/SandboxRequests.h"

namespace {

using standintest::Post;

class SandboxPvpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::InstallManualClock(1'800'000'000'000);
    ASSERT_EQ(standintest::AddRin(m_kSandbox), 1001);
  }
  void TearDown() override { platform::Clock::Reset(); }
  standin::SandboxPlayerState Player() const { return *m_kSandbox.Store().Find(1001); }
  standin::Sandbox m_kSandbox;
};

TEST_F(SandboxPvpTest, ARaidsEndKeepsTheSquadsHpAndRpWithinTheCitizensBounds) {
  constexpr std::int64_t kAlex = 10011;
  const standin::SandboxCitizenState before = *Player().FindCitizen(kAlex);
  const int maxHp = standin::SandboxCare::MaxHp(before);
  const int maxRp = standin::SandboxCare::MaxRp(before);
  const struct {
    std::string hp, rp;
    int wantHp, wantRp;
  } cases[] = {
      {"40", "10", 40, 10},
      {"-5", "-3", 0, 0},
      {"0", "0", 0, 0},
      {std::to_string(std::numeric_limits<std::int32_t>::max()), "100000", maxHp, maxRp},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hp + " " + c.rp);
    m_kSandbox.Store().Edit(1001, [](standin::SandboxPlayerState& p) {
      p.gold = 100000;
      p.pvpSearchCnt = 0;
    });
    ASSERT_EQ(standin::SandboxPvp::Match(m_kSandbox, Post("pvp/match", "{}")).envelope.rfind(R"({"ret")", 0), 0u);
    ASSERT_EQ(standin::SandboxPvp::BattleStart(m_kSandbox, Post("pvp/battleStart", R"({"characterSrls":[10011]})"))
                  .envelope.rfind(R"({"ret")", 0),
              0u);
    const std::string body = R"({"isWin":false,"characterPerSrl":{"10011":{"hp":)" + c.hp + R"(,"rp":)" + c.rp +
                             R"(}},"report":{}})";
    ASSERT_EQ(standin::SandboxPvp::BattleEnd(m_kSandbox, Post("pvp/battleEnd", body)).envelope.rfind(R"({"ret")", 0),
              0u);
    EXPECT_EQ(Player().FindCitizen(kAlex)->hp, c.wantHp);
    EXPECT_EQ(Player().FindCitizen(kAlex)->rp, c.wantRp);
  }
}

TEST_F(SandboxPvpTest, AFullMailboxDropsItsOldestRaidReportFirstThenItsOldestPost) {
  standin::SandboxPlayerState p;
  standin::SandboxMailState reward;
  reward.type = 4;
  reward.srl = 1;
  p.AddPost(reward);
  for (std::int64_t srl = 2; srl <= 105; ++srl) {
    standin::SandboxMailState report;
    report.type = 3;
    report.srl = srl;
    p.AddPost(report);
  }
  ASSERT_EQ(p.posts.size(), standin::SandboxPlayerState::kMaxPosts);
  EXPECT_EQ(p.posts.front().srl, 1) << "the reward to collect stays";
  EXPECT_EQ(p.posts[1].srl, 7) << "the five oldest reports went";
  EXPECT_EQ(p.posts.back().srl, 105);

  // A mailbox of rewards only drops its oldest.
  standin::SandboxPlayerState rewards;
  for (std::int64_t srl = 1; srl <= 101; ++srl) {
    reward.srl = srl;
    rewards.AddPost(reward);
  }
  ASSERT_EQ(rewards.posts.size(), standin::SandboxPlayerState::kMaxPosts);
  EXPECT_EQ(rewards.posts.front().srl, 2);
}

TEST_F(SandboxPvpTest, TheTotalRankingOrdersPlayersByTheirBestBattlePointsAndKnowsTheAsker) {
  const std::int64_t kai = m_kSandbox.AddPlayer(0, "guest-kai", "Kai").srl;
  m_kSandbox.Store().Edit(kai, [](standin::SandboxPlayerState& p) {
    p.sessId = "s2";
    p.bestBp = 40;
  });
  m_kSandbox.Store().Edit(1001, [](standin::SandboxPlayerState& p) { p.bestBp = 20; });
  const std::string body = R"({"isRefresh":false,"type":1})";
  EXPECT_EQ(standin::SandboxPvp::TotalRank(m_kSandbox, Post("pvp/getTotalRank", body)).envelope,
            R"({"ret":{"top100Ranks":[{"rank":1,"name":"Kai","value":40},{"rank":2,"name":"Rin","value":20}],)"
            R"("myRanks":{"rank":2,"name":"Rin","value":20}}})");
  // Battle points are the one rank type; another is a bad request.
  EXPECT_EQ(standin::SandboxPvp::TotalRank(m_kSandbox, Post("pvp/getTotalRank", R"({"isRefresh":false,"type":2})"))
                .envelope.rfind(R"({"err":{"type":98)", 0),
            0u);
}

}  // namespace
