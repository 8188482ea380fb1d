// The sandbox's stored player state: kept in its SQLite file across a restart, one
// transaction per request (a failure keeps nothing), identical repeats answered once within
// their path's window, a receipt credited once ever, and a record that does not read ending
// in a clear error.

#include "standin-server/SandboxState.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "platform/Clock.h"
#include "standin-server/Sandbox.h"
#include "standin-server/SandboxExplore.h"
#include "standin-server/SandboxLobby.h"
#include "standin-server/SandboxMarket.h"
#include "standin/SandboxRequests.h"
#include "support/TestPaths.h"

namespace {

using standintest::Post;

constexpr std::int64_t kNowMs = 1'800'000'000'000;

class SandboxStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_pClock = &platform::InstallManualClock(kNowMs);
    m_pathDb = testsupport::MakeTempDir("sandbox-state") / "sandbox.sqlite";
  }
  void TearDown() override { platform::Clock::Reset(); }
  standin::SandboxStoreOptions File() const { return {m_pathDb.string()}; }

  platform::ManualClock* m_pClock = nullptr;
  std::filesystem::path m_pathDb;
};

TEST_F(SandboxStateTest, TheShelterOutlivesARestartOfTheStandIn) {
  std::string before;
  {
    standin::Sandbox sandbox({}, File());
    standin::SandboxExplore explore(sandbox);
    standin::SandboxLobby lobby(sandbox);
    ASSERT_EQ(standintest::AddRin(sandbox), 1001);
    ASSERT_EQ(lobby.UnlockFloor(Post("shelterFloor/unlock", R"({"id":5})")).envelope,
              R"({"ret":{"unlockId":5},"global":{"onUser":{"gold":0}}})");
    // A citizen still out when the stand-in stops, and a receipt already paid.
    explore.ExploreStart(Post("explore/start", R"({"characterSrl":10012,"mapId":100,"prepareBuffIds":[1],"playType":1})"));
    standin::SandboxMarket market(sandbox);
    market.BuyMarketSale(Post("lobby/buyMarketSale", R"({"id":1,"inAppPaidObj":"receipt-1","platformType":1})"));
    before = standin::StateToJson(*sandbox.Store().Find(1001));
  }
  standin::Sandbox again({}, File());
  standin::SandboxMarket market(again);
  const std::optional<standin::SandboxPlayerState> kept = again.Store().Find(1001);
  ASSERT_TRUE(kept);
  EXPECT_EQ(standin::StateToJson(*kept), before);
  EXPECT_EQ(kept->gold, 0);
  const std::int64_t paid = kept->payRuby + kept->ruby;
  EXPECT_TRUE(kept->FindCitizen(10012)->isExplore);
  // The login reply shows the citizen still out, the new floor and the wallet.
  const std::string login = standin::Sandbox::LoginReplyJson(*kept, kNowMs);
  const std::size_t mina = login.find(R"("srl":10012,)");
  ASSERT_NE(mina, std::string::npos) << login;
  EXPECT_EQ(login.find(R"("isExplore":true)", mina), login.find(R"("isExplore":)", mina)) << login;
  EXPECT_NE(login.find(R"({"shelterFloorId":5,"level":1})"), std::string::npos);
  EXPECT_NE(login.find(R"("gold":0,)"), std::string::npos);
  // The receipt stays paid, and a new player takes the next serial.
  m_pClock->Advance(3'600'000);
  EXPECT_EQ(market.BuyMarketSale(Post("lobby/buyMarketSale", R"({"id":1,"inAppPaidObj":"receipt-1","platformType":1})"))
                .envelope.rfind(R"({"err")", 0),
            0u);
  EXPECT_EQ(again.Store().Find(1001)->payRuby + again.Store().Find(1001)->ruby, paid);
  EXPECT_EQ(again.AddPlayer(0, "guest-2", "Joon").srl, 1002);
}

TEST_F(SandboxStateTest, ARepeatedRequestIsTheSameActionWithinItsWindow) {
  standin::Sandbox sandbox;
  standin::SandboxExplore explore(sandbox);
  standin::SandboxLobby lobby(sandbox);
  standintest::AddRin(sandbox);
  const auto state = [&] { return *sandbox.Store().Find(1001); };
  const std::string start = R"({"characterSrl":10012,"mapId":100,"prepareBuffIds":[1],"playType":1})";
  const std::string exit = R"({"characterSrl":10012,"hp":80,"rp":40,"exp":5,"isWatchableAd":false,"pickupGold":50})";
  struct Step {
    const char* what;
    std::int64_t advanceMs;
    const char* api;
    std::string body;
    std::string reply;  // "" for a success
    std::int64_t gold;
    int buff1;
    bool isOnStage;
  };
  const Step steps[] = {
      {"a start", 0, "explore/start", start, "", 1000, 1, true},
      {"its repeat spends no second buff", 60'000, "explore/start", start, "same", 1000, 1, true},
      {"the exit pays the run", 0, "explore/exit", exit, "", 1050, 1, false},
      {"its repeat pays nothing and is not refused", 120'000, "explore/exit", exit, "same", 1050, 1, false},
      {"past the window it is refused as not out", 300'000, "explore/exit", exit, R"({"err":{"type":1}})", 1050, 1, false},
      {"a second run with the same body is a new one", 0, "explore/start", R"({"characterSrl":10012,"mapId":100,"prepareBuffIds":[],"playType":1})", "", 1050, 1, true},
      {"and so is its identical exit", 0, "explore/exit", exit, "", 1100, 1, false},
      {"a sale is never a repeat", 0, "item/sells", R"({"items":[[101,1]]})", "", 1110, 1, false},
      {"nor a second identical sale", 0, "item/sells", R"({"items":[[101,1]]})", "", 1120, 1, false},
  };
  std::string last;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    m_pClock->Advance(s.advanceMs);
    const standin::ReceivedRequest request = Post(s.api, s.body);
    const std::string api = s.api;
    const std::string reply = api == "explore/start" ? explore.ExploreStart(request).envelope
                              : api == "explore/exit" ? explore.ExploreExit(request).envelope
                                                      : explore.SellOrFuel(request, false).envelope;
    if (std::string(s.reply) == "same") {
      EXPECT_EQ(reply, last);
    } else if (!s.reply.empty()) {
      EXPECT_EQ(reply, s.reply);
    } else {
      EXPECT_EQ(reply.rfind(R"({"ret")", 0), 0u) << reply;
    }
    last = reply;
    EXPECT_EQ(state().gold, s.gold);
    EXPECT_EQ(state().prepareBuffs.at(1), s.buff1);
    EXPECT_EQ(state().FindCitizen(10012)->isOnStage, s.isOnStage);
  }
  // A floor unlock whose reply was lost: the retry opens nothing more and pays nothing more.
  const std::string unlock = lobby.UnlockFloor(Post("shelterFloor/unlock", R"({"id":5})")).envelope;
  EXPECT_EQ(lobby.UnlockFloor(Post("shelterFloor/unlock", R"({"id":5})")).envelope, unlock);
  EXPECT_EQ(state().floors.size(), 5u);
  EXPECT_EQ(state().gold, 1120 - 1000);
}

TEST_F(SandboxStateTest, AFailedChangeKeepsNothingAndAnUnknownSessionIsRefused) {
  standin::Sandbox sandbox;
  standintest::AddRin(sandbox);
  const std::string before = standin::StateToJson(*sandbox.Store().Find(1001));
  const standin::ScriptedReply failed = sandbox.Store().Transact(Post("x/y", "{}"), [](standin::SandboxPlayerState& p) {
    p.gold = -5;
    p.citizens.clear();
    return standin::ScriptedReply::Envelope(R"({"err":{"type":7}})");
  });
  EXPECT_EQ(failed.envelope, R"({"err":{"type":7}})");
  EXPECT_EQ(standin::StateToJson(*sandbox.Store().Find(1001)), before);
  bool ran = false;
  EXPECT_EQ(sandbox.Store()
                .Transact(Post("x/y", "{}", "nobody"),
                          [&](standin::SandboxPlayerState&) {
                            ran = true;
                            return standin::ScriptedReply::Envelope(R"({"ret":{}})");
                          })
                .envelope,
            R"({"err":{"type":94}})");
  EXPECT_FALSE(ran);
  // A receipt of a failed change is not spent.
  sandbox.Store().Transact(Post("x/z", "{}"), [&](standin::SandboxPlayerState&) {
    EXPECT_TRUE(sandbox.Store().CreditReceiptOnce("r-9"));
    EXPECT_FALSE(sandbox.Store().CreditReceiptOnce("r-9")) << "twice in one change";
    return standin::ScriptedReply::Envelope(R"({"err":{"type":3}})");
  });
  EXPECT_TRUE(sandbox.Store().CreditReceiptOnce("r-9"));
  EXPECT_FALSE(sandbox.Store().CreditReceiptOnce("r-9"));
}

TEST_F(SandboxStateTest, ADocumentKeepsItsStartValuesForMissingFieldsAndABrokenRowStopsTheStore) {
  const std::optional<standin::SandboxPlayerState> old = standin::StateFromJson(R"({"srl":7,"name":"Old","gold":"x"})");
  ASSERT_TRUE(old);
  EXPECT_EQ(old->name, "Old");
  EXPECT_EQ(old->gold, 1000) << "a value of the wrong kind keeps the start value";
  EXPECT_EQ(old->fuel, 10);
  EXPECT_FALSE(standin::StateFromJson("[1]"));
  EXPECT_FALSE(standin::StateFromJson("{"));
  {
    standin::Sandbox sandbox({}, File());
    standintest::AddRin(sandbox);
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(m_pathDb.string().c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "UPDATE players SET document = 'not json'", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  EXPECT_THROW(standin::SandboxStore store(File()), standin::StandinError);
  // The file is left as it was for the player to look at.
  EXPECT_TRUE(std::filesystem::exists(m_pathDb));
}

}  // namespace
