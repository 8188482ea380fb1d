// Kills and lost replies from end to end: the real client against the stand-in's sandbox,
// with the stand-in losing a reply (it acts, then answers after the client's time-out or
// never) or the client ending mid-way (the process killed: the next run starts from the same
// data folder). Nothing is lost, nothing is paid twice, the player is never trapped, and
// the client's gold, citizens and items equal what the sandbox holds after each.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "e2e/SandboxRoadFixture.h"
#include "engine/core/SceneManager.h"
#include "game/App.h"
#include "model/BuffManager.h"
#include "model/CharacterManager.h"
#include "model/InventoryManager.h"
#include "net/PendingExploreExit.h"
#include "net/PlayerManager.h"
#include "support/TestPaths.h"

namespace {

using e2etest::kContent;
using testsupport::ReadFile;

/// What the client holds when a run ends.
struct ClientView {
  std::string scene;
  std::int64_t gold = -1;
  std::map<int, int> inventory;
  int buff1 = -1;
  bool isListed = false;
  bool isAtTheDoor = false;
  int hp = -1;
};

constexpr const char* kRetryOk = "UI Root/FeedbackPanel/OkCancelBack/OkBtn";

class LostReplyRoadTest : public e2etest::SandboxRoadFixture {
 public:
  /// The citizen of the expedition script (the first player's second citizen).
  static constexpr std::int64_t kMina = 1001 * 10 + 2;

  /// Plays `script` and reads the client's state before the scene goes.
  std::pair<e2etest::ScriptRun, ClientView> Play(const std::string& script) const {
    ClientView view;
    e2etest::ScriptRun run = Run(script, [&view] {
      view.scene = engine::SceneManager::GetActiveSceneName();
      const PlayerManager& player = PlayerManager::GetInst();
      view.gold = player.GetGold();
      for (const ItemManager::Item& item : InventoryManager::GetInst().m_lItemInventory) {
        view.inventory[item.m_iId] += item.m_iCount;
      }
      if (const auto row = BuffManager::GetInst().GetPrepareBuffData(1)) view.buff1 = row->m_iCount;
      for (const auto& c : *player.m_lCharacterList) {
        if (c->m_iId != kMina) continue;
        view.isListed = true;
        view.hp = c->m_iHp;
      }
      for (const auto& c : *player.m_lExploreWaitList) view.isAtTheDoor |= c->m_iId == kMina;
    });
    return {std::move(run), view};
  }

  /// The expedition script up to the line `until` (kept), then `rest`.
  static std::string Expedition(const std::string& until, const std::string& rest) {
    const std::string whole = ReadFile(kContent / "scripts" / "expedition.txt");
    const std::size_t at = whole.find(until);
    EXPECT_NE(at, std::string::npos) << until;
    return whole.substr(0, at + until.size()) + "\n" + rest;
  }

  /// Lets the sandbox answer `api`, but the first `lost` replies reach the client only after
  /// `delaySeconds` (past its time-out, or never within the run).
  void LoseReplies(const std::string& api, int lost, double delaySeconds) {
    const standin::ApiHandler sandbox = m_pServer->GetApiHandler(api);
    auto left = std::make_shared<int>(lost);
    m_pServer->SetApiHandler(api, [sandbox, left, delaySeconds](const standin::ReceivedRequest& r) {
      std::optional<standin::ScriptedReply> reply = sandbox(r);
      if (reply && *left > 0) {
        --*left;
        reply->delaySeconds = delaySeconds;
      }
      return reply;
    });
  }

  std::size_t Posts(const std::string& api) const {
    std::size_t n = 0;
    for (const standin::ReceivedRequest& r : m_pServer->ApiRequests()) n += r.api == api ? 1 : 0;
    return n;
  }

  standin::SandboxPlayerState Server() const { return *State(1001); }
  std::vector<int> ServerFloors() const { return FloorIds(1001); }

  /// The client and the sandbox agree on the wallet, the inventory and the citizen.
  void ExpectAgreement(const ClientView& view) const {
    const standin::SandboxPlayerState server = Server();
    EXPECT_EQ(view.gold, server.gold);
    EXPECT_EQ(view.inventory, server.inventory);
    ASSERT_NE(server.FindCitizen(kMina), nullptr);
    EXPECT_TRUE(view.isListed);
    EXPECT_EQ(view.hp, server.FindCitizen(kMina)->hp);
  }

  bool HasKeptExit() const { return std::filesystem::exists(m_pathRoot / "data" / PendingExploreExit::kFileName); }
};

constexpr const char* kResultOk = "tap \"UI Root/ResultPanel/OkBtn\"";

TEST_F(LostReplyRoadTest, KilledAfterTheServerTookTheExitTheNextStartGoesOnWithoutPayingAgain) {
  LoseReplies("explore/exit", 1, 60.0);
  const auto [first, before] = Play(Expedition(kResultOk, "wait 3\n"));
  ASSERT_EQ(first.code, App::kExitOk) << first.trace;
  EXPECT_TRUE(HasKeptExit()) << "the run is kept while its reply is out";
  const std::int64_t paid = Server().gold;
  EXPECT_GT(paid, 1000);
  const auto [second, view] = Play(testsupport::ReturningLogin());
  ASSERT_EQ(second.code, App::kExitOk) << second.trace;
  // The kept exit is sent again; the server took the first and refuses it as not out.
  EXPECT_TRUE(second.Has("request explore/exit\nreply explore/exit fail 1\n")) << second.trace;
  EXPECT_EQ(view.scene, "LobbyScene");
  EXPECT_EQ(Server().gold, paid);
  EXPECT_TRUE(view.isAtTheDoor) << "the citizen waits at the door with its loot";
  ExpectAgreement(view);
  EXPECT_FALSE(HasKeptExit());
}

TEST_F(LostReplyRoadTest, KilledBeforeTheExitReachedTheServerTheNextStartSendsIt) {
  // The first exit never reaches the sandbox: a queued reply answers it (after the run).
  m_pServer->Script("explore/exit", standin::ScriptedReply::Delayed(60.0));
  const auto [first, before] = Play(Expedition(kResultOk, "wait 3\n"));
  ASSERT_EQ(first.code, App::kExitOk) << first.trace;
  EXPECT_TRUE(HasKeptExit());
  EXPECT_TRUE(Server().FindCitizen(kMina)->isOnStage);
  EXPECT_EQ(Server().gold, 1000);
  const auto [second, view] = Play(testsupport::ReturningLogin());
  ASSERT_EQ(second.code, App::kExitOk) << second.trace;
  EXPECT_TRUE(second.Has("request explore/exit\nreply explore/exit ok\n")) << second.trace;
  EXPECT_EQ(view.scene, "LobbyScene");
  EXPECT_FALSE(Server().FindCitizen(kMina)->isOnStage);
  EXPECT_GT(Server().gold, 1000 + 200) << "the run's gold and the boss's";
  EXPECT_TRUE(view.isAtTheDoor);
  ExpectAgreement(view);
  EXPECT_FALSE(HasKeptExit());
}

TEST_F(LostReplyRoadTest, KilledOnTheStageTheNextStartFindsTheCitizenAtTheDoor) {
  const auto [first, before] = Play(Expedition("wait scene PlayScene", "wait 3\n"));
  ASSERT_EQ(first.code, App::kExitOk) << first.trace;
  EXPECT_FALSE(HasKeptExit());
  const auto [second, view] = Play(testsupport::ReturningLogin());
  ASSERT_EQ(second.code, App::kExitOk) << second.trace;
  EXPECT_FALSE(second.Has("request explore/exit")) << second.trace;
  EXPECT_EQ(view.scene, "LobbyScene");
  EXPECT_TRUE(view.isAtTheDoor) << "the login shows the citizen still out";
  ExpectAgreement(view);
}

/// A request whose first reply reaches the client only after its time-out: the player taps
/// the retry popup's OK and the same request goes again, answered with the first reply.
struct LostReplyCase {
  const char* name;
  const char* api;
  /// The script of play, cut after `tap` (the tap that sends the request); `then` follows
  /// the retry.
  const char* script;
  const char* tap;
  const char* then;
  /// The checks after the run, beside "sent twice".
  void (*check)(const LostReplyRoadTest& test, const e2etest::ScriptRun& run, const ClientView& view);
};

/// The case by its name in the test's messages.
void PrintTo(const LostReplyCase& c, std::ostream* out) { *out << c.name; }

class LostReplyRetryTest : public LostReplyRoadTest, public ::testing::WithParamInterface<LostReplyCase> {};

const LostReplyCase kLostReplies[] = {
    {"AnExitIsPaidOnce", "explore/exit", "expedition.txt", kResultOk, "wait scene LobbyScene 30\nwait 2\n",
     [](const LostReplyRoadTest& test, const e2etest::ScriptRun& run, const ClientView& view) {
       EXPECT_TRUE(run.Has("reply explore/exit ok")) << run.trace;
       EXPECT_EQ(view.scene, "LobbyScene");
       EXPECT_FALSE(test.Server().FindCitizen(LostReplyRoadTest::kMina)->isOnStage);
       // The run paid once: its gold and the boss's 200.
       EXPECT_EQ(test.Posts("explore/start"), 1u);
       test.ExpectAgreement(view);
       EXPECT_FALSE(test.HasKeptExit());
     }},
    {"AStartSpendsTheBuffOnce", "explore/start", "expedition.txt",
     "tap \"UI Root/CitizenInfoPanel/ExploreBack/StartBtn\"", "wait scene PlayScene 30\nwait 3\n",
     [](const LostReplyRoadTest& test, const e2etest::ScriptRun&, const ClientView& view) {
       EXPECT_EQ(view.scene, "PlayScene");
       EXPECT_EQ(test.Server().prepareBuffs.at(1), 1) << "one of the two spent, once";
       EXPECT_EQ(view.buff1, 1);
       EXPECT_TRUE(test.Server().FindCitizen(LostReplyRoadTest::kMina)->isOnStage);
     }},
    {"AFloorUnlockIsPaidOnce", "shelterFloor/unlock", "unlock.txt", "tap \"UI Root/UnLockRoomPanel/RoomInfo/OpenBtn\"",
     "wait idle 30\nwait 2\n",
     [](const LostReplyRoadTest& test, const e2etest::ScriptRun& run, const ClientView& view) {
       EXPECT_TRUE(run.Has("reply shelterFloor/unlock ok")) << run.trace;
       EXPECT_EQ(test.ServerFloors(), (std::vector<int>{1, 2, 3, 4, 5}));
       EXPECT_EQ(test.Server().gold, 0) << "the floor paid once";
       EXPECT_EQ(view.gold, test.Server().gold);
     }},
};

TEST_P(LostReplyRetryTest, IsRetriedFromThePopupAndTakenOnce) {
  const LostReplyCase& c = GetParam();
  LoseReplies(c.api, 1, 12.0);
  std::string script = ReadFile(kContent / "scripts" / c.script);
  const std::size_t at = script.find(c.tap);
  ASSERT_NE(at, std::string::npos) << c.tap;
  script = script.substr(0, at + std::string(c.tap).size()) + "\nwait tappable \"" + kRetryOk + "\" 30\ntap \"" +
           kRetryOk + "\"\n" + c.then;
  const auto [run, view] = Play(script);
  ASSERT_EQ(run.code, App::kExitOk) << run.trace;
  EXPECT_EQ(Posts(c.api), 2u);
  c.check(*this, run, view);
}

INSTANTIATE_TEST_SUITE_P(LostReplies, LostReplyRetryTest, ::testing::ValuesIn(kLostReplies),
                         [](const ::testing::TestParamInfo<LostReplyCase>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
