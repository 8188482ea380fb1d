// A challenge run and its reward from end to end: the real client plays
// content/scripts/challenge.txt against the stand-in's sandbox from a fresh device (a level-up
// and the mask that make Mina fit for the city's challenge, the run on map 1 through
// its stage, the challenge result, the first reward of the city claimed); the client's
// citizens, wallet and items agree with the sandbox's stored player at the end, and every
// request went out once.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "data/MapManager.h"
#include "e2e/SandboxRoadFixture.h"
#include "model/CharacterManager.h"
#include "model/InventoryManager.h"
#include "net/PlayerManager.h"

namespace {

using e2etest::kContent;
using e2etest::SandboxRoadFixture;
using testsupport::ReadFile;

/// A citizen as both sides hold it: name, experience, HP, RP, mask, suit, bot.
using Held = std::tuple<std::string, std::int64_t, std::int64_t, std::int64_t, int, int, int>;

struct Seen {
  std::map<std::int64_t, Held> citizens;
  std::int64_t gold = -1, ruby = -1;
  std::map<int, int> inventory;
  int mapTime = -1, mapStars = -1;
  bool isReward1Got = false, isReward2Got = false;
};

int Worn(const CharacterManager::CharacterOwn& c, int type) {
  const auto item = c.GetEquipItemData(type);
  return item ? item->m_iId : 0;
}

class ChallengeRoadTest : public SandboxRoadFixture {
 protected:
  static Seen Client() {
    Seen seen;
    const PlayerManager& player = PlayerManager::GetInst();
    for (const auto& c : *player.m_lCharacterList) {
      if (c->m_pData->m_iGrade != 2) continue;
      seen.citizens[c->m_iId] = {c->m_pData->m_strName, c->GetExp(), c->m_iHp, c->m_iRp, Worn(*c, 3), Worn(*c, 2), Worn(*c, 4)};
    }
    seen.gold = player.GetGold();
    seen.ruby = player.GetRuby();
    for (const ItemManager::Item& item : InventoryManager::GetInst().m_lItemInventory) seen.inventory[item.m_iId] += item.m_iCount;
    if (const auto map = MapManager::GetInst().GetMapData(1)) {
      seen.mapTime = map->m_iNowChallengeRecord;
      seen.mapStars = map->m_iNowStar;
    }
    if (const auto thema = MapManager::GetInst().GetMapThemaData(1); thema && thema->m_lChallengeRewardData.size() >= 2) {
      seen.isReward1Got = thema->m_lChallengeRewardData[0]->m_isGet;
      seen.isReward2Got = thema->m_lChallengeRewardData[1]->m_isGet;
    }
    return seen;
  }
  Seen Sandbox(std::int64_t srl) const {
    Seen seen;
    const auto state = State(srl);
    if (!state) return seen;
    for (const auto& c : state->citizens) {
      if (c.grade == 2 && c.isInside) {
        seen.citizens[c.srl] = {c.name, c.exp, c.hp, c.rp, c.itemMaskId, c.itemSuitId, c.itemBotId};
      }
    }
    seen.gold = state->gold;
    seen.ruby = state->ruby + state->payRuby;
    for (const auto& [id, count] : state->inventory) seen.inventory[id] = count;
    for (const auto& m : state->maps) {
      if (m.mapId != 1) continue;
      seen.mapTime = static_cast<int>(m.challengeTime);
      seen.mapStars = m.star;
    }
    for (const int id : state->challengeRewardIds) {
      seen.isReward1Got |= id == 1;
      seen.isReward2Got |= id == 2;
    }
    return seen;
  }
};

/// How often `line` begins a line of the trace.
int Count(const std::string& trace, const std::string& line) {
  int count = 0;
  for (std::size_t at = trace.find(line); at != std::string::npos; at = trace.find(line, at + 1)) {
    if (at == 0 || trace[at - 1] == '\n') ++count;
  }
  return count;
}

TEST_F(ChallengeRoadTest, AChallengeRunOnMap1EarnsTheStarsThatClaimTheCitysFirstReward) {
  Seen client;
  const e2etest::ScriptRun run = Run(ReadFile(kContent / "scripts" / "challenge.txt"), [&] { client = Client(); });
  ASSERT_EQ(run.code, App::kExitOk) << run.trace;
  EXPECT_FALSE(run.Has("error ")) << run.trace;
  ASSERT_EQ(m_kSandbox.Players().size(), 1u);
  const std::int64_t user = m_kSandbox.Players()[0].srl;
  const std::int64_t mina = user * 10 + 2;

  // The requests in the order played, each once.
  std::size_t at = 0;
  for (const char* api : {"character/lvUpByGold", "character/equipItem", "explore/start", "explore/exit", "lobby/rewardChallenge"}) {
    at = run.trace.find(std::string("request ") + api, at);
    ASSERT_NE(at, std::string::npos) << api << "\n" << run.trace;
    EXPECT_EQ(Count(run.trace, std::string("request ") + api), 1) << api;
    EXPECT_EQ(Count(run.trace, std::string("reply ") + api + " ok"), 1) << api;
  }

  const Seen server = Sandbox(user);
  EXPECT_EQ(client.citizens, server.citizens);
  ASSERT_EQ(server.citizens.count(mina), 1u);
  EXPECT_EQ(std::get<4>(server.citizens.at(mina)), 301) << "the mask";
  EXPECT_EQ(client.gold, server.gold);
  EXPECT_EQ(client.ruby, server.ruby);
  EXPECT_EQ(client.inventory, server.inventory);
  EXPECT_EQ(client.mapTime, server.mapTime);
  EXPECT_EQ(client.mapStars, server.mapStars);
  EXPECT_GE(server.mapStars, 2);
  EXPECT_TRUE(server.isReward1Got);
  EXPECT_TRUE(client.isReward1Got);
  EXPECT_EQ(client.isReward2Got, server.isReward2Got);
}

}  // namespace
