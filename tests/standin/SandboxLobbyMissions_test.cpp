// The sandbox's floor unlock and mission answers, with their refusals, and the returning
// player's login reply that carries what they changed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Clock.h"
#include "standin-server/Sandbox.h"
#include "standin-server/SandboxLobby.h"
#include "standin/SandboxRequests.h"

namespace {

using standintest::Post;

constexpr std::int64_t kNowMs = 1'800'000'000'000;

class SandboxLobbyMissionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::InstallManualClock(kNowMs);
    ASSERT_EQ(standintest::AddRin(m_kSandbox), 1001);
  }
  void TearDown() override { platform::Clock::Reset(); }
  standin::SandboxPlayerState Shelter() const { return *m_kSandbox.Store().Find(1001); }
  std::vector<int> MissionIds() const {
    std::vector<int> ids;
    for (const standin::SandboxMissionState& m : Shelter().missions) ids.push_back(m.id);
    return ids;
  }
  standin::Sandbox m_kSandbox;
  standin::SandboxLobby m_kLobby{m_kSandbox};
};

TEST_F(SandboxLobbyMissionsTest, TheNextFloorOpensForItsGoldAndOnlyThen) {
  struct Case {
    const char* body;
    const char* session;
    std::string reply;
  };
  // The sample shelter holds floors 1 to 4 and 1000 gold; floor 5 costs 1000, floor 6 2000.
  const Case refusals[] = {
      {R"({"id":6})", "s1", R"({"err":{"type":1}})"},   // not the next floor
      {R"({"id":4})", "s1", R"({"err":{"type":1}})"},   // already open
      {R"({"id":99})", "s1", R"({"err":{"type":98}})"}, // no such floor
      {R"({})", "s1", R"({"err":{"type":98}})"},
      {R"({"id":5})", "x", R"({"err":{"type":94}})"},
  };
  for (const Case& c : refusals) {
    EXPECT_EQ(m_kLobby.UnlockFloor(Post("shelterFloor/unlock", c.body, c.session)).envelope, c.reply) << c.body;
  }
  EXPECT_EQ(m_kLobby.UnlockFloor(Post("shelterFloor/unlock", R"({"id":5})")).envelope,
            R"({"ret":{"unlockId":5},"global":{"onUser":{"gold":0}}})");
  EXPECT_EQ(Shelter().floors.size(), 5u);
  EXPECT_EQ(Shelter().floors.back().id, 5);
  // Floor 6 is next now, but the gold is gone.
  EXPECT_EQ(m_kLobby.UnlockFloor(Post("shelterFloor/unlock", R"({"id":6})")).envelope, R"({"err":{"type":2}})");
}

TEST_F(SandboxLobbyMissionsTest, ACompletedMissionPaysAndGivesWayInItsPlace) {
  EXPECT_EQ(MissionIds(), (std::vector<int>{10000, 721, 722, 723, 724}));
  // Below its target (1 kill) it is refused; the progress upload brings it there.
  const std::string body = R"({"completeIds":[10000],"openIds":[1001]})";
  EXPECT_EQ(m_kLobby.MissionUpdates(Post("mission/updates", body)).envelope, R"({"err":{"type":1}})");
  EXPECT_EQ(m_kLobby.MissionProgress(Post("mission/progress", R"({"cntPerId":{"10000":1,"9":4,"x":2}})")).envelope,
            R"({"ret":{}})");
  // An opened mission already active, or unknown, is refused.
  EXPECT_EQ(m_kLobby.MissionUpdates(Post("mission/updates", R"({"completeIds":[10000],"openIds":[721]})")).envelope,
            R"({"err":{"type":98}})");
  EXPECT_EQ(m_kLobby.MissionUpdates(Post("mission/updates", R"({"completeIds":[10000],"openIds":[5]})")).envelope,
            R"({"err":{"type":98}})");
  EXPECT_EQ(m_kLobby.MissionUpdates(Post("mission/updates", body)).envelope,
            R"({"ret":{},"global":{"onUser":{"gold":1100,"missionClearCnt":1}}})");
  EXPECT_EQ(MissionIds(), (std::vector<int>{1001, 721, 722, 723, 724}));
  EXPECT_EQ(Shelter().missions[0].cnt, 0);
}

TEST_F(SandboxLobbyMissionsTest, AChangeIsFreeOnceADayElsePaidInRubies) {
  // The sample player's last free change lies at 0: the first free change passes.
  EXPECT_EQ(m_kLobby.MissionChange(Post("mission/change", R"({"closeId":721,"openId":1001,"isFree":true})")).envelope,
            R"({"ret":{},"global":{"onUser":{"lastRefreshMissionTs":1800000000}}})");
  // A second free one the same day is refused; a paid one takes the 10 free rubies.
  EXPECT_EQ(m_kLobby.MissionChange(Post("mission/change", R"({"closeId":722,"openId":1002,"isFree":true})")).envelope,
            R"({"err":{"type":2}})");
  EXPECT_EQ(m_kLobby.MissionChange(Post("mission/change", R"({"closeId":722,"openId":1002,"isFree":false})")).envelope,
            R"({"ret":{},"global":{"onUser":{"ruby":0,"pay_ruby":0}}})");
  EXPECT_EQ(m_kLobby.MissionChange(Post("mission/change", R"({"closeId":723,"openId":1003,"isFree":false})")).envelope,
            R"({"err":{"type":3}})");
  EXPECT_EQ(m_kLobby.MissionChange(Post("mission/change", R"({"closeId":9,"openId":1003,"isFree":false})")).envelope,
            R"({"err":{"type":1}})");
  EXPECT_EQ(MissionIds(), (std::vector<int>{10000, 1001, 1002, 723, 724}));
}

TEST_F(SandboxLobbyMissionsTest, AReturningPlayersLoginCarriesTheKeptMissionsAndFloors) {
  m_kLobby.MissionProgress(Post("mission/progress", R"({"cntPerId":{"10000":1}})"));
  m_kLobby.UnlockFloor(Post("shelterFloor/unlock", R"({"id":5})"));
  const std::string login = standin::Sandbox::LoginReplyJson(Shelter(), kNowMs);
  EXPECT_NE(login.find(R"("missions":[{"missionId":10000,"cnt":1},{"missionId":721,"cnt":0})"), std::string::npos)
      << login;
  EXPECT_NE(login.find(R"({"shelterFloorId":4,"level":1},{"shelterFloorId":5,"level":1}])"), std::string::npos)
      << login;
  EXPECT_NE(login.find(R"("gold":0,)"), std::string::npos) << login;
}

}  // namespace
