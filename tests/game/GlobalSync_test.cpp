// The "global" block: the per-api gold and ruby exceptions, the reports that gold, counts
// and points raise, the notification wait of the old production count, the one-way PvP
// matching switch, the tutorial flags, the buff stock, the lobby calls, and a bad member
// that leaves everything as it was.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/RewardManager.h"
#include "data/StorageManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "frame/LanguageManager.h"
#include "game/App.h"
#include "game/GlobalSync.h"

#include "data/RewardManager.h"
#include "game/RecordingHandlers.h"
#include "model/BuffManager.h"
#include "model/InventoryManager.h"
#include "model/MissionManager.h"
#include "model/RoomManager.h"
#include "net/PlayerManager.h"
#include "platform/Settings.h"
#include "services/AnalyticsManager.h"
#include "services/LocalPushManager.h"
#include "services/SocialManager.h"

namespace gametest {
namespace {

using Type = WebServer::RequestData::Type;

class GlobalSyncTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetAll(); }
  void TearDown() override { ResetAll(); }

  static void ResetAll() { App::ResetAll(); }

  /// Applies `globalJson` for a request of `api` with `req`.
  void Sync(const std::string& api, std::string_view globalJson, TolvyJson::PlainMap req = {}) {
    WebServer::RequestData request(api, std::move(req), true, Type::Play);
    m_kSync.ParseGlobalData(request, *Json(globalJson));
  }

  // Installs a user source that answers "signed in". The tests that expect social reports call
  // this first, and a test that destroys SocialManager has to call it again.
  static void SignIn() {
    SocialManager::UserSource source;
    source.isSignedIn = [] { return true; };
    SocialManager::GetInst().SetUserSource(std::move(source));
  }

  // Flattens the recorded reports to text in the order they were made, so a single comparison
  // checks name, kind, value and order. Progress is cut to a whole number, so 100.0 reads as
  // "progress 100".
  static std::vector<std::string> Reports() {
    std::vector<std::string> out;
    for (const auto& r : SocialManager::GetInst().GetRecordedReports()) {
      out.push_back(r.m_isScore ? r.m_strName + " score " + std::to_string(r.m_iScore)
                                : r.m_strName + " progress " + std::to_string(static_cast<int>(r.m_fProgress)));
    }
    return out;
  }

  GlobalSync m_kSync;
};

// One api with what a block sent in its reply may change. Free and paid ruby share one flag
// because they are stored or skipped together.
struct ExceptionCase {
  const char* api;
  bool goldApplied;
  bool rubyApplied;
};

TEST_F(GlobalSyncTest, GoldAndRubyFollowThePerApiExceptionsWhileFuelAlwaysApplies) {
  const std::vector<ExceptionCase> cases{
      {"lobby/buyMarketSale", true, true},   {"post/reward", false, false},
      {"pvp/getWeeklyRank", false, false},   {"lobby/rewardAd", true, false},
      {"occupation/captureEnd", true, false}, {"lobby/rewardBanish", true, false},
      {"lobby/rewardTutorial", true, false}, {"shelterFloor/upgrade", true, true},
      {"mission/progress", true, true},
  };
  for (const ExceptionCase& c : cases) {
    SCOPED_TRACE(c.api);
    // A new player with four different small amounts, so a skipped member shows as its own old
    // value and cannot be mistaken for a neighbour's. For "post/reward", gold stays 1 and the
    // rubies stay 2 and 3, while fuel still becomes 400.
    PlayerManager::Destroy();
    PlayerManager& player = PlayerManager::GetInst();
    player.SetGold(1);
    player.SetRuby(2);
    player.SetPayRuby(3);
    player.SetFuel(4);
    Sync(c.api, R"({"onUser":{"gold":100,"ruby":200,"pay_ruby":300,"fuel":400}})", {{"adType", 1}});
    EXPECT_EQ(player.GetGold(), c.goldApplied ? 100 : 1);
    // The amount given to SetRuby is read back as free ruby; paid ruby is held separately.
    EXPECT_EQ(player.GetFreeRuby(), c.rubyApplied ? 200 : 2);
    EXPECT_EQ(player.GetPayRuby(), c.rubyApplied ? 300 : 3);
    EXPECT_EQ(player.GetFuel(), 400);
    // What the block stored is marked, so a reward card of that reply does not add it again.
    const RewardManager& rewards = RewardManager::GetInst();
    EXPECT_EQ(rewards.m_isGoldSynced, c.goldApplied);
    EXPECT_EQ(rewards.m_isRubySynced, c.rubyApplied);
    EXPECT_EQ(rewards.m_isPayRubySynced, c.rubyApplied);
    // Drops the synced marks, so a case that expects false does not see a true left by the case
    // before it.
    RewardManager::Destroy();
  }
}

TEST_F(GlobalSyncTest, AGoldCollectionReportsItsGain) {
  SignIn();
  // The two gains sit on either side of the 1000 at which Achievement_1 is reported.
  for (const int gain : {999, 1000}) {
    SCOPED_TRACE(gain);
    // Clears the reports of the previous pass along with the sign-in, hence the second SignIn
    // call.
    SocialManager::Destroy();
    SignIn();
    AnalyticsManager::Destroy();
    PlayerManager::GetInst().SetGold(500);
    // The block carries the new total, not the gain: 1499 or 1500 against a stored 500. The sync
    // has to work out the gain from the old amount before overwriting it.
    Sync("shelterFloor/procProduction", R"({"onUser":{"gold":)" + std::to_string(500 + gain) + "}}");
    EXPECT_EQ(PlayerManager::GetInst().GetGold(), 500 + gain);
    std::vector<std::string> expected;
    if (gain >= 1000) expected.push_back("Achievement_1 progress 100");
    // The leaderboard gets the gain of this collection, not the total, and comes after the
    // achievement when both are reported.
    expected.push_back("Leaderboard_1 score " + std::to_string(gain));
    EXPECT_EQ(Reports(), expected);
    const auto& events = AnalyticsManager::GetInst().GetRecordedEvents();
    // Both entries are indexed below, so a wrong count must stop the test. The first is the
    // first-time "CreateGold" event and the second carries the gain.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_TRUE(events[0].m_isFirstTime);
    EXPECT_EQ(events[0].m_strName, "CreateGold");
    EXPECT_EQ(events[1].m_dData, (AnalyticsManager::EventData{{"gold", std::to_string(gain)}}));
  }
}

TEST_F(GlobalSyncTest, RandomEventAndAdRewardsReportTheirGain) {
  PlayerManager& player = PlayerManager::GetInst();
  // Gold moves from 100 to 130, 150, 190 and 200, so the gains are 30, 20, 40 and 10. Each reply
  // is measured against the total left by the one before, so the order of the calls matters.
  player.SetGold(100);
  Sync("lobby/rewardRandomEvent", R"({"onUser":{"gold":130}})");
  EXPECT_EQ(player.m_iRandomEventGold, 30);
  Sync("lobby/rewardAd", R"({"onUser":{"gold":150}})", {{"adType", 2}});
  Sync("lobby/rewardAd", R"({"onUser":{"gold":190}})", {{"adType", 3}});
  // With adType 1 the gold is still stored, but the gain of 10 adds no event to the list checked
  // below.
  Sync("lobby/rewardAd", R"({"onUser":{"gold":200}})", {{"adType", 1}});
  EXPECT_EQ(player.GetGold(), 200);
  std::vector<std::string> names;
  for (const auto& e : AnalyticsManager::GetInst().GetRecordedEvents()) names.push_back(e.m_strName + " " + e.m_dData[0].second);
  EXPECT_EQ(names, (std::vector<std::string>{"RandomEventReward 30", "LobbyAdReward 20", "ExploreReturnAdReward 40"}));
}

TEST_F(GlobalSyncTest, TheProductionNotificationWaitsForTheOldCount) {
  SignIn();
  // Each row pairs a production count with its wait. The stored count is 1 and the reply brings 2,
  // so a wait of 120 proves the row was picked before the new count was stored; picking it
  // afterwards would give 300.
  RoomManager::GetInst().m_lCreateGoldDataList = {{0, 60}, {1, 120}, {2, 300}};
  PlayerManager::GetInst().m_iCreateGoldCount = 1;
  Sync("shelterFloor/procProduction", R"({"onUser":{"lastProductTs":1700000000,"productCnt":2}})");
  const auto& scheduled = LocalPushManager::Instance().GetScheduled();
  ASSERT_EQ(scheduled.size(), 1u);
  EXPECT_EQ(scheduled[0].m_eType, LocalPushManager::NotificationType::CreateGold);
  EXPECT_EQ(scheduled[0].m_iTime, 120);
  EXPECT_EQ(scheduled[0].m_strText, LanguageManager::GetInst().GetText("PUSH_CREATE_GOLD"));
  EXPECT_EQ(PlayerManager::GetInst().m_iLastCreateTime, 1700000000);
  EXPECT_EQ(PlayerManager::GetInst().m_iCreateGoldCount, 2);
  // The block has no gold member, so no gold score joins the achievement.
  EXPECT_EQ(Reports(), std::vector<std::string>{"Achievement_2 progress 100"});

  // With notifications switched off nothing is scheduled; a count beyond the table keeps
  // the last row's wait.
  LocalPushManager::Destroy();
  platform::Settings::Get().SetInt("push", 0);
  // An api name without special handling is used here, as the schedule depends on the block's
  // lastProductTs and not on procProduction.
  Sync("x", R"({"onUser":{"lastProductTs":1}})");
  EXPECT_TRUE(LocalPushManager::Instance().GetScheduled().empty());
  platform::Settings::Get().SetInt("push", 1);
  // The table ends at count 2, so 9 falls back to its last row and a wait of 300.
  PlayerManager::GetInst().m_iCreateGoldCount = 9;
  Sync("x", R"({"onUser":{"lastProductTs":1}})");
  ASSERT_EQ(LocalPushManager::Instance().GetScheduled().size(), 1u);
  EXPECT_EQ(LocalPushManager::Instance().GetScheduled()[0].m_iTime, 300);
}

TEST_F(GlobalSyncTest, PvPMatchingIsOnlyEverSwitchedOn) {
  PlayerManager& player = PlayerManager::GetInst();
  // Both places that can carry the flag are sent with a false value, one as text and one as a
  // number, and neither turns it on.
  Sync("x", R"({"isMatchAllow":"false","onUser":{"isMatchAllow":0}})");
  EXPECT_FALSE(player.m_isPvPMatch);
  // The text form is matched without regard to case.
  Sync("x", R"({"isMatchAllow":"TRUE"})");
  EXPECT_TRUE(player.m_isPvPMatch);
  // The switch is already on, and false in both places does not turn it off again.
  Sync("x", R"({"isMatchAllow":false,"onUser":{"isMatchAllow":0}})");
  EXPECT_TRUE(player.m_isPvPMatch);
  // Since no reply can clear the flag, a new player is needed to show that the onUser form can set
  // it without help from the top level.
  PlayerManager::Destroy();
  Sync("x", R"({"onUser":{"isMatchAllow":1}})");
  EXPECT_TRUE(PlayerManager::GetInst().m_isPvPMatch);
}

TEST_F(GlobalSyncTest, TutorialFirstClearIsSetOnlyOnTheWayToCleared) {
  PlayerManager& player = PlayerManager::GetInst();
  // Starts as cleared, so the first reply tests the step back: type 0 removes the cleared state
  // without marking a first clear. The second reply then goes from not cleared to cleared, which
  // sets both flags.
  player.m_isClearTutorial = true;
  Sync("x", R"({"onUser":{"tutorialProcType":0}})");
  EXPECT_FALSE(player.m_isClearTutorial);
  EXPECT_FALSE(player.m_isTutorialFirstClear);
  Sync("x", R"({"onUser":{"tutorialProcType":1}})");
  EXPECT_TRUE(player.m_isClearTutorial);
  EXPECT_TRUE(player.m_isTutorialFirstClear);
}

TEST_F(GlobalSyncTest, ThePrepareBuffStockIsReplacedOrEmptied) {
  BuffManager& buffs = BuffManager::GetInst();
  for (int id : {1, 2, 3}) {
    auto row = std::make_shared<BuffManager::PrepareBuff>();
    row->m_iId = id;
    row->m_iCount = 5;
    buffs.m_lPrepareBuffDataList.push_back(row);
  }
  // The map replaces the whole stock: id 2 goes from 5 to 7, while 1 and 3 are absent and drop to
  // 0 instead of keeping 5. Id 9 has no row in the list and must be tolerated.
  Sync("explore/start", R"({"onUser":{"prepareBuffCntPerId":{"2":7,"9":4}}})");
  EXPECT_EQ(buffs.GetPrepareBuffData(1)->m_iCount, 0);
  EXPECT_EQ(buffs.GetPrepareBuffData(2)->m_iCount, 7);
  EXPECT_EQ(buffs.GetPrepareBuffData(3)->m_iCount, 0);
  // Null counts as an empty stock, not as a missing member, so the 7 stored above drops to 0.
  Sync("explore/start", R"({"onUser":{"prepareBuffCntPerId":null}})");
  EXPECT_EQ(buffs.GetPrepareBuffData(2)->m_iCount, 0);
}

TEST_F(GlobalSyncTest, CountersAndStampsReachTheirOwners) {
  // The counters carry different values, so a member stored in the wrong field shows up in the
  // checks.
  Sync("x", R"({"postCnt":3,"onProcDailyRewardDay":0,"onUser":{"lastRefreshMissionTs":4102444800,
      "countryCode":"KR","inventoryLevel":4,"pvpWinCnt":5,"pvpLoseCnt":6,"isSkipAdMovie":"True",
      "isSkipAdForward":"false","expireProtectTs":77,"missionClearCnt":8,"shelterUpgradeCnt":9,
      "lastProcDailyRewardDay":10,"lastLobbyRandomAdTs":11,"tutorialDepth":12,"tutorialReward":1,
      "banishPoint":13,"pvpSearchCnt":14}})");
  const PlayerManager& player = PlayerManager::GetInst();
  EXPECT_EQ(StorageManager::GetInst().m_iNowStorageCount, 3);
  // A day value of 0 in onProcDailyRewardDay is what marks the daily reward as received.
  EXPECT_TRUE(player.m_isGetDailyReward);
  EXPECT_EQ(MissionManager::GetInst().m_iLastFreeMissionChangeTs, 4102444800);  // past 2038
  EXPECT_EQ(player.m_strNationCode, "KR");
  EXPECT_EQ(InventoryManager::GetInst().m_iNowInventoryLevel, 4);
  EXPECT_EQ(player.m_iPvPWin, 5);
  EXPECT_EQ(player.m_iPvPLose, 6);
  // The text "True" in isSkipAdMovie is read as a boolean, and the "false" in isSkipAdForward does
  // not undo it.
  EXPECT_TRUE(player.m_isSkipAdVideo);
  EXPECT_EQ(player.m_iProtectTime, 77);
  EXPECT_EQ(player.m_iMissionClearCnt, 8);
  EXPECT_EQ(player.m_iShelterUpgradeCnt, 9);
  EXPECT_EQ(player.m_iLastDailyRewardDay, 10);
  EXPECT_EQ(player.m_iLastLobbyRandomAdBoxTs, 11);
  EXPECT_EQ(player.m_iGuideStep, 12);
  EXPECT_TRUE(player.m_isGuideClear);
  EXPECT_EQ(player.GetBanishPoint(), 13);
  EXPECT_EQ(player.m_pvpSearchCnt, 14);
}

TEST_F(GlobalSyncTest, TheLobbyHearsOfPostsAndGuideSteps) {
  // The lobby and its alarm write to the same log, so the comparison below also covers the order
  // of calls between them.
  auto log = std::make_shared<Log>();
  engine::GameObject& holder = engine::GameObject::Create("SceneController");
  auto& lobby = holder.AddComponent<RecordingLobbyController>(log);
  lobby.m_pAlarm = &holder.AddComponent<RecordingAlarm>(log);
  SignIn();
  Sync("x", R"({"postCnt":2,"onUser":{"bp":1500,"tutorialDepth":3,"tutorialReward":0}})");
  // The block carries both tutorialDepth and tutorialReward, and the guide check is expected
  // twice, after the storage update.
  EXPECT_EQ(*log, (Log{"StorageCountUpdate()", "GuideStepClearCheck()", "GuideStepClearCheck()"}));
  EXPECT_EQ(PlayerManager::GetInst().m_iPvPBP, 1500);
  EXPECT_EQ(Reports(), std::vector<std::string>{"Leaderboard_2 score 1500"});
}

TEST_F(GlobalSyncTest, ABadMemberLeavesEverythingAsItWas) {
  PlayerManager& player = PlayerManager::GetInst();
  player.SetGold(5);
  player.SetFuel(6);
  // Each block puts good values before the bad part: text for a number, a buff id that is not a
  // number, 3 for a boolean, and an array in place of the onUser object. Storing members while
  // reading them would leave postCnt or gold changed when the error is thrown, so the whole block
  // has to be read before anything is stored.
  for (const char* bad : {R"({"postCnt":1,"onUser":{"gold":10,"fuel":20,"bp":"many"}})",
                          R"({"postCnt":1,"onUser":{"gold":10,"prepareBuffCntPerId":{"x":1}}})",
                          R"({"postCnt":1,"onUser":{"gold":10,"isSkipAdForward":3}})",
                          R"({"postCnt":1,"onUser":[1]})"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(Sync("x", bad), TolvyJson::JsonError);
    // The starting amounts must survive all four blocks, because the player is not set up again
    // between them.
    EXPECT_EQ(player.GetGold(), 5);
    EXPECT_EQ(player.GetFuel(), 6);
    EXPECT_EQ(StorageManager::GetInst().m_iNowStorageCount, 0);
  }
}

TEST_F(GlobalSyncTest, WithoutOnUserOnlyTheTopLevelKeysApply) {
  PlayerManager::GetInst().SetGold(5);
  // Gold belongs inside onUser, so the 100 at the top level is ignored, while postCnt is a
  // top-level key and is stored without onUser being present.
  Sync("x", R"({"postCnt":2,"gold":100})");
  EXPECT_EQ(StorageManager::GetInst().m_iNowStorageCount, 2);
  EXPECT_EQ(PlayerManager::GetInst().GetGold(), 5);
}

}  // namespace
}  // namespace gametest
