// The analytics events as the attribution SDK receives them: every first-time and retention
// event with its fixed name and parameter text, the purchase event, and the server client's
// reports, which reach no service.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/sdk/SdkLog.h"
#include "platform/sdk/Sdks.h"
#include "services/AnalyticsManager.h"

namespace {

// Sends events through AnalyticsManager and compares the SDK log with the exact lines expected.
// The manager and the SDK log are shared by the whole process, so both are reset before each test
// and again after it, which keeps recorded events and log lines from leaking into other tests. One
// test covers the events that go out to the attribution SDK, the other the custom events that the
// manager only records.
class AnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::sdk::ResetAll();
    AnalyticsManager::Destroy();
  }
  void TearDown() override { SetUp(); }
};

// Lines are compared letter for letter, and an event's name need not be spelled like its method:
// FirstUnlockFloor goes out as UnlcokFloor, and ExploreRetrunAdReward as ExploreReturnAdReward.
// Changing a name on one side only breaks this test.
TEST_F(AnalyticsTest, EveryEventGoesOutUnderItsFixedNameWithItsParameterText) {
  using A = AnalyticsManager;
  // First-time events carry a name only, retention events a quoted text as well. Flags become
  // "True" or "False", a zero is still sent as "0", and map and stage are joined, so (100, 3)
  // gives "MapId:100,StageId:3". The purchase line ends in 1 and JPY, which the call does not
  // pass.
  const struct {
    std::function<void(A&)> send;
    const char* line;
  } cases[] = {
      {[](A& a) { a.FirstAppRunSuccess(); }, "sdk attribution first AppRunSuccess"},
      {[](A& a) { a.FirstLoginSuccess(); }, "sdk attribution first LoginSuccess"},
      {[](A& a) { a.FirstExploreStart(); }, "sdk attribution first ExploreStart"},
      {[](A& a) { a.FirstExploreArriveEnd(); }, "sdk attribution first ExploreArriveEnd"},
      {[](A& a) { a.FirstExploreDeadEnd(); }, "sdk attribution first ExploreDeadEnd"},
      {[](A& a) { a.FirstTutorialComplete(); }, "sdk attribution first TutorialComplete"},
      {[](A& a) { a.FirstCitizenGet(); }, "sdk attribution first CitizenGet"},
      {[](A& a) { a.FirstCitizenEntry(); }, "sdk attribution first CitizenEntry"},
      {[](A& a) { a.FirstCreateGold(); }, "sdk attribution first CreateGold"},
      {[](A& a) { a.FirstUnlockFloor(); }, "sdk attribution first UnlcokFloor"},
      {[](A& a) { a.FirstBossKill(); }, "sdk attribution first BossKill"},
      {[](A& a) { a.TutorialComplete(true); }, R"(sdk attribution retention TutorialComplete "True")"},
      {[](A& a) { a.TutorialComplete(false); }, R"(sdk attribution retention TutorialComplete "False")"},
      {[](A& a) { a.CreateGold(150); }, R"(sdk attribution retention CreateGold "150")"},
      {[](A& a) { a.MissionComplete(7); }, R"(sdk attribution retention MissionComplete "7")"},
      {[](A& a) { a.ExploreEndGetGold(0); }, R"(sdk attribution retention ExploreEndGetGold "0")"},
      {[](A& a) { a.ExploreMapUnlock(101); }, R"(sdk attribution retention ExploreMapUnlock "101")"},
      {[](A& a) { a.RandomEventReward(30); }, R"(sdk attribution retention RandomEventReward "30")"},
      {[](A& a) { a.BossKill(9001); }, R"(sdk attribution retention BossKill "9001")"},
      {[](A& a) { a.PvPAttack(true); }, R"(sdk attribution retention PvPAttack "True")"},
      {[](A& a) { a.MarketBuy(4); }, R"(sdk attribution retention MarketBuy "4")"},
      {[](A& a) { a.GateRepair(250); }, R"(sdk attribution retention GateRepair "250")"},
      {[](A& a) { a.LobbyAdReward(100); }, R"(sdk attribution retention LobbyAdReward "100")"},
      {[](A& a) { a.ExploreRetrunAdReward(100); }, R"(sdk attribution retention ExploreReturnAdReward "100")"},
      {[](A& a) { a.UnlockFloor(5); }, R"(sdk attribution retention UnlockFloor "5")"},
      {[](A& a) { a.CharacterDead(100, 3); }, R"(sdk attribution retention CharacterDead "MapId:100,StageId:3")"},
      {[](A& a) { a.CharacterRevival(101, 1); }, R"(sdk attribution retention CharacterRevival "MapId:101,StageId:1")"},
      {[](A& a) { a.ItemProductComplete(12); }, R"(sdk attribution retention ItemProductComplete "12")"},
      {[](A& a) { a.CharacterLevelUp(4); }, R"(sdk attribution retention CharacterLevelUp "4")"},
      {[](A& a) { a.ExploreTimeCheck(95); }, R"(sdk attribution retention ExploreTimeCheck "95")"},
      {[](A& a) { a.ExploreStart(100); }, R"(sdk attribution retention ExploreStart "100")"},
      {[](A& a) { a.Purchase("2", "ruby_550", "610"); }, "sdk attribution purchase 2 ruby_550 610 1 JPY"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // The reset comes before the manager is fetched, so anything logged while it is being created
    // would fail the first case.
    platform::sdk::ResetLog();
    c.send(AnalyticsManager::GetInst());
    // The whole log is compared, not searched, so an event sent twice or to a second service fails
    // too.
    EXPECT_EQ(platform::sdk::Calls(), std::vector<std::string>{c.line});
  }
}

TEST_F(AnalyticsTest, TheServerClientsReportsAreKeptButSentNowhere) {
  for (const char* name : {"webServerDelay", "webServerError", "webServerResponseCodeError"}) {
    AnalyticsManager::GetInst().CustomEvent(name, {{"api", "login"}});
  }
  EXPECT_TRUE(platform::sdk::Calls().empty());
  // All three reports go to the same manager, which SetUp destroyed beforehand, so the record
  // holds exactly these three.
  EXPECT_EQ(AnalyticsManager::GetInst().GetRecordedEvents().size(), 3u);
}

}  // namespace
