// Citizen care from end to end: the real client plays content/scripts/care.txt against the
// stand-in's sandbox from a fresh device (RP refill, gold level-up, a refused and an
// accepted rename, a banishment and the banish point draw); the client's citizens, wallet
// and items agree with the sandbox's stored player at the end.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "e2e/SandboxRoadFixture.h"
#include "frame/LanguageManager.h"
#include "model/CharacterManager.h"
#include "model/InventoryManager.h"
#include "net/PlayerManager.h"

namespace {

using e2etest::kContent;
using e2etest::SandboxRoadFixture;
using testsupport::ReadFile;

struct Seen {
  std::map<std::int64_t, std::pair<std::string, int>> citizens;  // srl -> name, exp
  std::int64_t gold = -1, ruby = -1, banishPoint = -1;
  std::map<int, int> inventory;
  std::string renameError;
};

class CareRoadTest : public SandboxRoadFixture {
 protected:
  static Seen Client() {
    Seen seen;
    const PlayerManager& player = PlayerManager::GetInst();
    for (const auto& c : *player.m_lCharacterList) {
      if (c->m_pData->m_iGrade == 2) seen.citizens[c->m_iId] = {c->m_pData->m_strName, c->GetExp()};
    }
    seen.gold = player.GetGold();
    seen.ruby = player.GetRuby();
    seen.banishPoint = player.GetBanishPoint();
    for (const ItemManager::Item& item : InventoryManager::GetInst().m_lItemInventory) seen.inventory[item.m_iId] += item.m_iCount;
    seen.renameError = LanguageManager::GetInst().GetText("CHANGE_NAME_ERROR_3");
    return seen;
  }
  Seen Sandbox(std::int64_t srl) const {
    Seen seen;
    const auto state = State(srl);
    if (!state) return seen;
    for (const auto& c : state->citizens) {
      if (c.grade == 2 && c.isInside) seen.citizens[c.srl] = {c.name, static_cast<int>(c.exp)};
    }
    seen.gold = state->gold;
    seen.ruby = state->ruby + state->payRuby;
    seen.banishPoint = state->banishPoint;
    for (const auto& [id, count] : state->inventory) seen.inventory[id] = count;
    return seen;
  }
};

TEST_F(CareRoadTest, RefillLevelUpRenameBanishAndDrawAgreeWithTheSandbox) {
  Seen client;
  const e2etest::ScriptRun run = Run(ReadFile(kContent / "scripts" / "care.txt"), [&] { client = Client(); });
  ASSERT_EQ(run.code, App::kExitOk) << run.trace;
  EXPECT_FALSE(run.Has("error ")) << run.trace;
  ASSERT_EQ(m_kSandbox.Players().size(), 1u);
  const std::int64_t user = m_kSandbox.Players()[0].srl;
  const std::int64_t alex = user * 10 + 1;
  const std::int64_t mina = user * 10 + 2;

  // The requests, each once, in the order played.
  std::size_t at = 0;
  for (const char* api : {"request character/cureRp", "request character/lvUpByGold", "request character/updateName",
                          "reply character/updateName fail 3", "request character/updateName", "request character/remove",
                          "request lobby/rewardBanish"}) {
    at = run.trace.find(api, at);
    ASSERT_NE(at, std::string::npos) << api << "\n" << run.trace;
  }
  // The refused name showed its error and left the old name.
  // The api code line of "character/updateName", then the text of "CHANGE_NAME_ERROR_3".
  const std::string error = client.renameError.substr(0, client.renameError.find('\n'));
  EXPECT_TRUE(run.Has("popup Ok Normal \"Code : 2016\\n" + error)) << run.trace;
  EXPECT_TRUE(run.Has("label UI Root/CitizenInfoPanel/BackGround/Name \"Alex Kim\"")) << run.trace;
  EXPECT_TRUE(run.Has("label UI Root/CitizenInfoPanel/BackGround/Name \"Alex Lee\"")) << run.trace;
  EXPECT_TRUE(run.Has("label UI Root/CitizenInfoPanel/LevelUpBack/Result/NowLevel \"Lv.2\"")) << run.trace;
  // 80 points, 22 for Mina, 100 for the draw.
  EXPECT_TRUE(run.Has("label UI Root/BanishPointPanel/Gauge/Label \"102 / 1000\"")) << run.trace;
  EXPECT_TRUE(run.Has("label UI Root/BanishPointPanel/Gauge/Label \"2 / 1000\"")) << run.trace;

  const Seen server = Sandbox(user);
  EXPECT_EQ(client.citizens, server.citizens);
  ASSERT_EQ(server.citizens.count(alex), 1u);
  EXPECT_EQ(server.citizens.at(alex).first, "Alex Lee");
  EXPECT_EQ(server.citizens.at(alex).second, 100) << "level 2 begins at 100";
  EXPECT_EQ(server.citizens.count(mina), 0u) << "banished";
  // 1000 - 25 for the RP - 200 for the level-up + 500 from the draw.
  EXPECT_EQ(server.gold, 1275);
  EXPECT_EQ(client.gold, server.gold);
  EXPECT_EQ(client.ruby, server.ruby);
  EXPECT_EQ(server.banishPoint, 2);
  EXPECT_EQ(client.banishPoint, server.banishPoint);
  EXPECT_EQ(client.inventory, server.inventory);
}

}  // namespace
