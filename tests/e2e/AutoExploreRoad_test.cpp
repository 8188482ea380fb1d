// An automatic expedition from end to end: the real client plays
// content/scripts/autoexplore.txt against the stand-in's sandbox from a fresh device (the
// start from the map selection, following it, the call back, the fast return for rubies,
// the reception at the door); the client's wallet and citizens agree with the sandbox's
// stored player at the end.

#include <gtest/gtest.h>

#include <string>

#include "data/MapManager.h"
#include "e2e/SandboxRoadFixture.h"
#include "model/CharacterManager.h"
#include "net/PlayerManager.h"

namespace {

using e2etest::kContent;
using e2etest::SandboxRoadFixture;
using testsupport::ReadFile;

class AutoExploreRoadTest : public SandboxRoadFixture {};

TEST_F(AutoExploreRoadTest, SentFollowedCalledBackSpedUpAndReceivedAtTheDoor) {
  struct Client {
    std::int64_t gold = -1, ruby = -1, fuel = -1;
    int themaSrl = -1;
    bool isInside = false, isAtTheDoor = true;
    int hp = -1;
  } client;
  std::int64_t mina = 0;
  const e2etest::ScriptRun run = Run(ReadFile(kContent / "scripts" / "autoexplore.txt"), [&] {
    const PlayerManager& player = PlayerManager::GetInst();
    client.gold = player.GetGold();
    client.ruby = player.GetRuby();
    client.fuel = player.GetFuel();
    if (const auto thema = MapManager::GetInst().GetMapThemaData(2)) client.themaSrl = thema->m_iAECharacterSrl;
    for (const auto& c : *player.m_lCharacterList) {
      if (c->m_pData->m_strName != "Mina Sato") continue;
      mina = c->m_iId;
      client.isInside = true;
      client.hp = c->m_iHp;
    }
    client.isAtTheDoor = false;
    for (const auto& c : *player.m_lExploreWaitList) client.isAtTheDoor |= c->m_iId == mina;
  });
  ASSERT_EQ(run.code, App::kExitOk) << run.trace;
  EXPECT_FALSE(run.Has("error ")) << run.trace;
  std::size_t at = 0;
  for (const char* step : {"request autoExplore/start", "reply autoExplore/start ok", "panel-open AutoExplorePanel",
                           "request autoExplore/check", "panel-open AutoExplorePanel", "request autoExplore/return",
                           "request autoExplore/fastReturn", "reply autoExplore/fastReturn ok",
                           "request character/reportExplore", "reply character/reportExplore ok"}) {
    at = run.trace.find(step, at);
    ASSERT_NE(at, std::string::npos) << step << "\n" << run.trace;
  }
  // Two runs of the subway theme (HP 115 and RP 50 at 100 a run): 10 fuel and 600 gold.
  EXPECT_TRUE(run.Has("label UI Root/CitizenInfoPanel/AutoExploreBack/Fuel \": 10 / 10\"")) << run.trace;
  EXPECT_TRUE(run.Has("label UI Root/CitizenInfoPanel/AutoExploreBack/Gold \": 1000 / 600\"")) << run.trace;

  ASSERT_EQ(m_kSandbox.Players().size(), 1u);
  const auto state = State(m_kSandbox.Players()[0].srl);
  ASSERT_TRUE(state.has_value());
  EXPECT_TRUE(state->autoExplores.empty());
  EXPECT_EQ(client.themaSrl, 0);
  EXPECT_TRUE(client.isInside);
  EXPECT_FALSE(client.isAtTheDoor) << "received";
  EXPECT_EQ(state->fuel, 0);
  EXPECT_EQ(state->gold, 400);
  // 600 s left when the fast return arrives in the same server second as the call back, else
  // less.
  const std::int64_t rubies = state->ruby + state->payRuby;
  EXPECT_TRUE(rubies == 8 || rubies == 6) << rubies;
  EXPECT_EQ(client.fuel, state->fuel);
  EXPECT_EQ(client.gold, state->gold);
  EXPECT_EQ(client.ruby, state->ruby + state->payRuby);
  const standin::SandboxCitizenState* citizen = nullptr;
  for (const auto& c : state->citizens) {
    if (c.srl == mina) citizen = &c;
  }
  ASSERT_NE(citizen, nullptr);
  EXPECT_EQ(client.hp, citizen->hp);
}

}  // namespace
