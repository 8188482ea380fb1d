// The occupation campaign from end to end, by taps: the real client against the stand-in's
// sandbox. A new guest opens the campaign, starts the first target, plays the battle with
// touches on the gauge (one buff fires), wins, sees the rewards, ends the battle and gets
// the reward notice and its cards in the lobby; then it loses against the second target
// and the penalised citizen's HP and RP agree with the sandbox. Two runs give one trace. A
// refused end keeps the player on the result with its popup; the end button sends it again.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "e2e/SandboxRoadFixture.h"
#include "frame/LanguageManager.h"
#include "model/CharacterManager.h"
#include "net/PlayerManager.h"
#include "pvp/InvasionManager.h"
#include "standin-server/SandboxState.h"

namespace {

using e2etest::kContent;
using e2etest::SandboxRoadFixture;
using testsupport::ReadFile;

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

class OccupationRoadTest : public SandboxRoadFixture {
 protected:
  struct Client {
    int hp = -1;
    int rp = -1;
    int open = 0;
    /// The banner text of the attack buff in the client's language.
    std::string attackBuffText;
  };
  /// Plays the script; `client` takes Mina's HP and RP and the open target at its end.
  e2etest::ScriptRun Play(Client& client) const {
    return Run(ReadFile(kContent / "scripts" / "occupation.txt"), [&client] {
      for (const auto& own : *PlayerManager::GetInst().m_lCharacterList) {
        if (own && own->m_pData->m_strName == "Mina Sato") {
          client.hp = own->m_iHp;
          client.rp = own->m_iRp;
        }
      }
      client.open = InvasionManager::GetInst().GetNowActiveOccupation();
      client.attackBuffText = LanguageManager::GetInst().GetText("INVASION_BUFF_ACTIVE_1");
    });
  }
};

TEST_F(OccupationRoadTest, ANewGuestWinsTheFirstTargetWithABuffAndLosesTheSecondWithAPenalty) {
  Client client;
  const e2etest::ScriptRun run = Play(client);
  ASSERT_EQ(run.code, App::kExitOk) << run.trace;
  EXPECT_FALSE(run.Has("error ")) << run.trace;
  ASSERT_EQ(m_kSandbox.Players().size(), 1u);
  const std::int64_t player = m_kSandbox.Players()[0].srl;
  const standin::SandboxPlayerState state = *m_kSandbox.Store().Find(player);

  // The sheet of the first target: fuel 10 of 3, gold 1000 of 2 x 100.
  EXPECT_TRUE(run.Has("label UI Root/OccupationSelectPanel/ProgressRate/Progress/Label \"0%\"")) << run.trace;
  EXPECT_TRUE(run.Has("label UI Root/OccupationInfoPanel/Gold/Label \" : 1000 / 200 (100 X 2)\"")) << run.trace;
  // Two battles, each started and ended once.
  EXPECT_EQ(Count(run.trace, "request occupation/captureStart\nreply occupation/captureStart ok\n"), 2u) << run.trace;
  EXPECT_EQ(Count(run.trace, "request occupation/captureEnd\nreply occupation/captureEnd ok\n"), 2u) << run.trace;
  EXPECT_EQ(Count(run.trace, "scene InvasionScene\n"), 2u) << run.trace;
  // A buff fired in the first battle, which was won; its rewards were shown and then dealt
  // out as cards in the lobby.
  EXPECT_TRUE(run.Has("label UI Root/ActiveBuffEffect/ActiveBuffLabel \"" + client.attackBuffText + "\"")) << run.trace;
  EXPECT_TRUE(run.Has("label UI Root/GameResultImg/RewardGrid/RewardContent(Clone)/Name \"X 1000\"")) << run.trace;
  EXPECT_TRUE(run.Has("panel-open BoxRewardInfoPanel")) << run.trace;
  EXPECT_TRUE(run.Has("label UI Root/RewardBackPanel/RewardResultBack(Clone)/RemainReward/RemainCount \"1\"")) << run.trace;
  EXPECT_EQ(state.occupations, (std::vector<int>{1}));
  EXPECT_EQ(client.open, 2);
  // Fuel 10 - 3 - 5; gold 1000 - 200 + 1000 - 300.
  EXPECT_EQ(state.fuel, 2);
  EXPECT_EQ(state.gold, 1500);
  // The second battle was lost: Mina (outside the living quarters) was penalised, her name
  // cut to the row; Alex (in them) was not; client and sandbox agree.
  EXPECT_TRUE(run.Has("label UI Root/GameResultImg/PaneltyCitizenGrid/PaneltyCitizenContent(Clone)/Name \"Mi...\""))
      << run.trace;
  const standin::SandboxCitizenState* mina = state.FindCitizen(player * 10 + 2);
  const standin::SandboxCitizenState* alex = state.FindCitizen(player * 10 + 1);
  ASSERT_NE(mina, nullptr);
  ASSERT_NE(alex, nullptr);
  EXPECT_EQ(mina->hp, 1);
  EXPECT_EQ(mina->rp, 0);
  EXPECT_EQ(client.hp, mina->hp);
  EXPECT_EQ(client.rp, mina->rp);
  EXPECT_GT(alex->hp, 1) << "Alex in the living quarters keeps his HP";
}

TEST_F(OccupationRoadTest, TheSameScriptTwiceGivesTheSameTrace) {
  Client first;
  const e2etest::ScriptRun one = Play(first);
  ASSERT_EQ(one.code, App::kExitOk) << one.trace;
  // A new stand-in with no player and a fresh data folder, as a new run of the script has.
  TearDown();
  m_kSandbox.Store().TransactAll([](std::vector<standin::SandboxPlayerState>& players) {
    players.clear();
    return standin::ScriptedReply{};
  });
  // The post record marks a body repeated within a second: the second run starts later.
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  SetUp();
  Client second;
  const e2etest::ScriptRun two = Play(second);
  ASSERT_EQ(two.code, App::kExitOk) << two.trace;
  EXPECT_EQ(one.trace, two.trace);
}

TEST_F(OccupationRoadTest, ARefusedEndShowsItsCodeAndKeepsTheResultWhoseButtonSendsItAgain) {
  // The first end is refused before it reaches the sandbox; the second is the sandbox's.
  m_pServer->Script("occupation/captureEnd", standin::ScriptedReply::Envelope(R"({"err":{"type":3}})"));
  const std::string end = "tap \"UI Root/GameResultImg/EndBtn\"";
  std::string script = ReadFile(kContent / "scripts" / "occupation.txt");
  script = script.substr(0, script.find(end) + end.size()) +
           "\nwait tappable \"UI Root/FeedbackPanel/OkBack/OkBtn\" 10\n"
           "label \"UI Root/FeedbackPanel/OkBack/Label\"\n"
           "tap \"UI Root/FeedbackPanel/OkBack/OkBtn\"\n"
           "wait 1.5\n"
           "label \"UI Root/GameResultImg/RewardGrid/RewardContent(Clone)/Name\"\n"
           "wait tappable \"UI Root/GameResultImg/EndBtn\" 5\n" +
           end + "\nwait scene LobbyScene\nwait 2\n";
  std::int64_t clientGold = -1;
  std::int64_t clientFuel = -1;
  const e2etest::ScriptRun run = Run(script, [&] {
    clientGold = PlayerManager::GetInst().GetGold();
    clientFuel = PlayerManager::GetInst().GetFuel();
  });
  ASSERT_EQ(run.code, App::kExitOk) << run.trace;
  EXPECT_TRUE(run.Has("reply occupation/captureEnd fail 3\npopup Ok Normal \"Code : 2159\\n3\"")) << run.trace;
  // Still on the result after the popup: the same rewards shown twice, then the lobby.
  EXPECT_EQ(Count(run.trace, "label UI Root/GameResultImg/RewardGrid/RewardContent(Clone)/Name \"X 1000\""), 2u)
      << run.trace;
  EXPECT_EQ(Count(run.trace, "request occupation/captureEnd\n"), 2u) << run.trace;
  EXPECT_TRUE(run.Has("reply occupation/captureEnd ok")) << run.trace;
  EXPECT_EQ(Count(run.trace, "scene LobbyScene\n"), 2u) << run.trace;
  ASSERT_EQ(m_kSandbox.Players().size(), 1u);
  const standin::SandboxPlayerState state = *m_kSandbox.Store().Find(m_kSandbox.Players()[0].srl);
  // Won and paid once: gold 1000 - 200 + 1000, fuel 10 - 3.
  EXPECT_EQ(state.occupations, (std::vector<int>{1}));
  EXPECT_EQ(state.gold, 1800);
  EXPECT_EQ(state.fuel, 7);
  EXPECT_EQ(clientGold, state.gold);
  EXPECT_EQ(clientFuel, state.fuel);
}

}  // namespace
