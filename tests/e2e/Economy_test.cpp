// Items and the market from end to end: the real client against the stand-in's sandbox over
// loopback plays content/scripts/economy.txt from a fresh device. The sale, the fuel, the
// mask, the three market purchases (store, rubies, gold) and the workshop's product each
// reach the sandbox once, and at the end the client's gold, rubies, fuel and inventory are
// the sandbox's.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "e2e/SandboxRoadFixture.h"
#include "game/App.h"
#include "model/InventoryManager.h"
#include "net/PlayerManager.h"
#include "standin-server/SandboxState.h"
#include "support/TestPaths.h"

namespace {

using e2etest::kContent;
using testsupport::ReadFile;

struct Purses {
  std::int64_t gold = -1, ruby = -1, payRuby = -1, fuel = -1;
  std::map<int, int> inventory;
  bool operator==(const Purses&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Purses& p) {
  out << "gold " << p.gold << " ruby " << p.ruby << "+" << p.payRuby << " fuel " << p.fuel << " items";
  for (const auto& [id, count] : p.inventory) out << " " << id << "x" << count;
  return out;
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

class EconomyRoadTest : public e2etest::SandboxRoadFixture {};

TEST_F(EconomyRoadTest, SellFuelEquipBuyAndProduceAgreeWithTheSandbox) {
  Purses client;
  const e2etest::ScriptRun run = Run(ReadFile(kContent / "scripts" / "economy.txt"), [&client] {
    const PlayerManager& player = PlayerManager::GetInst();
    client.gold = player.GetGold();
    client.ruby = player.GetFreeRuby();
    client.payRuby = player.GetPayRuby();
    client.fuel = player.m_iFuel;
    for (const ItemManager::Item& item : InventoryManager::GetInst().m_lItemInventory) {
      if (item.m_iCount > 0) client.inventory[item.m_iId] += item.m_iCount;
    }
  });
  ASSERT_EQ(run.code, App::kExitOk) << run.full;
  EXPECT_EQ(run.trace.find("error "), std::string::npos) << run.trace;
  ASSERT_EQ(m_kSandbox.Players().size(), 1u);
  const standin::SandboxPlayerState server = m_kSandbox.Players()[0];
  std::map<int, int> held;
  for (const auto& [id, count] : server.inventory) {
    if (count > 0) held[id] = count;
  }
  EXPECT_EQ(client, (Purses{server.gold, server.ruby, server.payRuby, server.fuel, held})) << run.trace;
  // Every request once.
  for (const char* api : {"item/sells", "lobby/createFuels", "character/equipItem", "shelterFloor/unlock",
                          "shelterFloor/procFactorySetItemRecipe", "shelterFloor/procFactoryCreateItem"}) {
    EXPECT_EQ(Count(run.trace, std::string("request ") + api + "\n"), 1u) << api << "\n" << run.trace;
  }
  EXPECT_EQ(Count(run.trace, "request lobby/buyMarketSale\n"), 3u) << run.trace;
  EXPECT_EQ(Count(run.trace, "reply lobby/buyMarketSale ok\n"), 3u) << run.trace;
  EXPECT_EQ(server.marketBuyCounts, (std::map<int, int>{{1, 1}, {4, 1}, {9, 1}}));
  // The store's transaction was confirmed after the server's answer.
  EXPECT_TRUE(run.FullHas("reply lobby/buyMarketSale ok\nsdk store confirm ruby_100 GPA.")) << run.full;
  // 1000 + 2 x 10 for the scraps, + 5000 for 50 rubies, - 800 for the fuel, - 1000 for the
  // workshop floor, - 200 for the suit's recipe.
  EXPECT_EQ(server.gold, 4020) << run.trace;
  // 10 + 1 (a cloth scrap) + 10 (bought).
  EXPECT_EQ(server.fuel, 21);
  // 10 free and 100 paid, less 50 (the free ones first), less 2 to finish the suit at once.
  EXPECT_EQ(server.ruby, 0);
  EXPECT_EQ(server.payRuby, 58);
  // 6 scraps less 2 sold and 3 used, 4 cloth scraps less 1 burnt and 2 used, and the suit.
  EXPECT_EQ(held, (std::map<int, int>{{101, 1}, {102, 1}, {201, 1}}));
  const standin::SandboxCitizenState* mina = nullptr;
  for (const auto& c : server.citizens) {
    if (c.name == "Mina Sato") mina = &c;
  }
  ASSERT_NE(mina, nullptr);
  EXPECT_EQ(mina->itemMaskId, 301);
  // Her card showed the mask's constitution.
  EXPECT_TRUE(run.Has("label UI Root/CitizenInfoPanel/BackGround/CharacterInfo/AbilityGrid/Con/Label \"4/")) << run.trace;
  EXPECT_TRUE(run.Has("label UI Root/BasicPanel/Goods/Gold \"5220\"")) << run.trace;
  // The gold sale asked in gold.
  EXPECT_TRUE(run.Has("popup OkCancel 24 \"ゴールド800で")) << run.trace;
  EXPECT_TRUE(run.Has("panel-open ProductItemResultPanel")) << run.trace;
  EXPECT_TRUE(run.Has("label UI Root/BasicPanel/Goods/Gold \"4020\"\nlabel UI Root/BasicPanel/Goods/Ruby \"58\"")) << run.trace;
}

}  // namespace
