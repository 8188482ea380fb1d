// Items and the market from end to end: the real client against the stand-in's sandbox over
// loopback plays content/scripts/economy.txt from a fresh device. The sale, the fuel, the
// mask, the three market purchases (store, rubies, gold) and the workshop's product each
// reach the sandbox once, and at the end the client's gold, rubies, fuel and inventory are
// the sandbox's.

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>

#include "e2e/SandboxRoadFixture.h"
#include "frame/LanguageManager.h"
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
  // 10 free and 100 paid, less 50 (the free ones first), less the price shown to finish the
  // suit at once: 1 ruby for each started 300 s left, so 2 or, when the run took a few
  // seconds past a boundary, 1.
  const std::string priceLine = "label UI Root/RoomPanel/CitizenList/Grid/Row0/SlotState/Product/Item/RubyProductBtn/RubyCount \"";
  const std::size_t priceAt = run.trace.find(priceLine);
  ASSERT_NE(priceAt, std::string::npos) << run.trace;
  const int finishPrice = std::stoi(run.trace.substr(priceAt + priceLine.size()));
  EXPECT_TRUE(finishPrice == 1 || finishPrice == 2) << finishPrice;
  const std::string rubiesLeft = std::to_string(60 - finishPrice);
  EXPECT_EQ(server.ruby, 0);
  EXPECT_EQ(server.payRuby, 60 - finishPrice);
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
  // The book and the calendar were browsed: the materials tab counts the five materials.
  EXPECT_TRUE(run.Has("panel-open CollectionPanel")) << run.trace;
  EXPECT_TRUE(run.Has("label UI Root/CollectionPanel/Count \"0 / 5\"")) << run.trace;
  EXPECT_TRUE(run.Has("panel-open DailyRewardPanel")) << run.trace;
  EXPECT_TRUE(run.Has("label UI Root/BasicPanel/Goods/Gold \"4020\"\nlabel UI Root/BasicPanel/Goods/Ruby \"" + rubiesLeft + "\"")) << run.trace;
}

// The stage's market: a citizen without a drone dies among the crawlers with no rubies to
// come back; the result's OK offers the market, which opens with its sales in the stage. A
// store sale bought there pays its rubies, the market comes back after the reward card, and
// the rubies pay the revival.
TEST_F(EconomyRoadTest, TheStagesMarketSellsDuringAnExpedition) {
  const std::int64_t srl = RegisterGuest();
  ASSERT_NE(srl, 0);
  m_kSandbox.Store().Edit(srl, [](standin::SandboxPlayerState& p) {
    p.ruby = 0;
    p.payRuby = 0;
    for (standin::SandboxCitizenState& c : p.citizens) c.itemBotId = 0;
  });
  const std::string market = "UI Root/MarketBackPanel/MarketListBack(Clone)";
  const std::string card = "UI Root/RewardBackPanel/RewardResultBack(Clone)";
  const std::string script = testsupport::ReturningLogin() + R"(
tap "UI Root/BasicPanel/BelowMenus/MenuGrid/MapSelectBtn"
wait tappable "UI Root/MapSelectPanel/MapList/Table/Thema1/Maps/Map100"
tap "UI Root/MapSelectPanel/MapList/Table/Thema1/Maps/Map100"
tap "UI Root/MapSelectPanel/Start/StartBtn"
wait tappable "UI Root/MapSelectPanel/ExploreTypeSelectPanel/ExploreReadyBtn"
tap "UI Root/MapSelectPanel/ExploreTypeSelectPanel/ExploreReadyBtn"
wait tappable "UI Root/CitizenListPanel/List/Grid/Row0"
tap "UI Root/CitizenListPanel/SortListBtn"
tap "UI Root/CitizenListPanel/SortTypeListPanel/Name"
tap "UI Root/CitizenListPanel/List/Grid/Row0"
wait tappable "UI Root/CitizenInfoPanel/ExploreBack/StartBtn"
tap "UI Root/CitizenInfoPanel/ExploreBack/StartBtn"
wait idle
wait scene PlayScene
sdk ad ready 0
seed 7
wait 3
tap "UI Root/MissionList/StartBtn"
wait 1
walk box 60
walk box 60
wait shown "UI Root/ResultPanel" 300
wait tappable "UI Root/FeedbackPanel/OkBack/OkBtn"
tap "UI Root/FeedbackPanel/OkBack/OkBtn"
wait tappable "UI Root/ResultPanel/OkBtn"
tap "UI Root/ResultPanel/OkBtn"
wait tappable "UI Root/FeedbackPanel/OkCancelBack/OkBtn"
label "UI Root/FeedbackPanel/OkCancelBack/Label"
tap "UI Root/FeedbackPanel/OkCancelBack/OkBtn"
)" + "wait tappable \"" + market + "/MarketList/Table/RubyBack/Grid/Sale1\"\n" +
                             "label \"" + market + "/MarketList/Table/GoldBack/Grid/Sale4/Name\"\n" +
                             "tap \"" + market + "/MarketList/Table/RubyBack/Grid/Sale1\"\n" +
                             "wait idle\n" +
                             "wait tappable \"" + card + "/TapArea\"\n" +
                             "tap \"" + card + "/TapArea\"\n" +
                             "wait 2\n" +
                             "label \"" + card + "/RewardContent/Name\"\n" +
                             "tap \"" + card + "/TapArea\"\n" +
                             "wait 1\n" +
                             "wait tappable \"" + market + "/CloseBtn\"\n" +
                             "label \"" + market + "/MarketList/Table/GoldBack/Grid/Sale4/Name\"\n" +
                             "tap \"" + market + "/CloseBtn\"\n" + R"(wait 1
wait tappable "UI Root/ResultPanel/OkBtn"
tap "UI Root/ResultPanel/OkBtn"
wait tappable "UI Root/FeedbackPanel/OkCancelBack/OkBtn"
label "UI Root/FeedbackPanel/OkCancelBack/Label"
tap "UI Root/FeedbackPanel/OkCancelBack/OkBtn"
wait idle
wait 2
)";
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  std::int64_t rubies = -1;
  std::string lackRuby, goldSale;
  const e2etest::ScriptRun run = Run(script, [&] {
    rubies = static_cast<std::int64_t>(PlayerManager::GetInst().GetFreeRuby()) + PlayerManager::GetInst().GetPayRuby();
    // The trace writes a line break inside a text as "\n".
    for (const char c : LanguageManager::GetInst().GetText("LACK_RUBY_GO_MARKET")) lackRuby += c == '\n' ? std::string("\\n") : std::string(1, c);
    goldSale = LanguageManager::GetInst().GetText("MARKET_PRODUCT_4");
  });
  ASSERT_EQ(run.code, App::kExitOk) << run.full;
  EXPECT_TRUE(run.Has("popup OkCancel 17 \"" + lackRuby + "\"")) << run.trace;
  // The market opened in the stage with its sales, and again after the reward card.
  const std::string saleName = "label " + market + "/MarketList/Table/GoldBack/Grid/Sale4/Name \"" + goldSale + "\"\n";
  EXPECT_EQ(Count(run.trace, saleName), 2u) << run.trace;
  EXPECT_EQ(Count(run.trace, "request lobby/buyMarketSale\n"), 1u) << run.trace;
  EXPECT_TRUE(run.FullHas("reply lobby/buyMarketSale ok\nsdk store confirm ruby_100 GPA.")) << run.full;
  EXPECT_TRUE(run.Has("reply explore/resurrection ok")) << run.trace;
  const std::optional<standin::SandboxPlayerState> server = State(srl);
  ASSERT_TRUE(server);
  EXPECT_EQ(server->marketBuyCounts, (std::map<int, int>{{1, 1}}));
  // 100 bought, less the revival's price; the client holds what the sandbox holds.
  EXPECT_GT(server->payRuby, 0);
  EXPECT_LT(server->payRuby, 100);
  EXPECT_EQ(rubies, server->ruby + server->payRuby);
}
// Taking the mask apart from the inventory: the question, one request, the list of what it
// gave (the reply's items) over the inventory, and back to the inventory on close, which
// holds what the sandbox holds.
TEST_F(EconomyRoadTest, TakingAnItemApartListsWhatItGaveAndGoesBackToTheInventory) {
  const std::int64_t srl = RegisterGuest();
  ASSERT_NE(srl, 0);
  const std::string list = "UI Root/ItemListPanel/List";
  const std::string result = "UI Root/DecomposeItemListPanel";
  const std::string script = testsupport::ReturningLogin() + R"(
tap "UI Root/BasicPanel/BelowMenus/MenuGrid/InventoryBtn"
wait tappable "UI Root/ItemListPanel/List/Item2/DecomposeBtn"
label "UI Root/ItemListPanel/List/Item2/Name"
tap "UI Root/ItemListPanel/List/Item2/DecomposeBtn"
wait tappable "UI Root/FeedbackPanel/OkCancelBack/OkBtn"
tap "UI Root/FeedbackPanel/OkCancelBack/OkBtn"
wait idle
wait tappable "UI Root/DecomposeItemListPanel/CloseBtn"
label "UI Root/DecomposeItemListPanel/Title"
label "UI Root/DecomposeItemListPanel/List/Item0/Name"
tap "UI Root/DecomposeItemListPanel/CloseBtn"
wait tappable "UI Root/ItemListPanel/CloseBtn"
label "UI Root/ItemListPanel/List/Item0/Count"
)";
  std::map<int, int> held, shown;
  std::string scrap, title;
  const e2etest::ScriptRun run = Run(script, [&] {
    for (const ItemManager::Item& item : InventoryManager::GetInst().m_lItemInventory) {
      if (item.m_iCount > 0) held[item.m_iId] += item.m_iCount;
    }
    for (const ItemManager::Item& item : InventoryManager::GetInst().m_lDecomposeItemList) shown[item.m_iId] += item.m_iCount;
    scrap = "[ " + LanguageManager::GetInst().GetText("ITEM_101") + " ]";
    title = LanguageManager::GetInst().GetText("DECOMPOSE_ITEM_RESULT");
  });
  ASSERT_EQ(run.code, App::kExitOk) << run.full;
  EXPECT_EQ(Count(run.trace, "request item/decompose\n"), 1u) << run.trace;
  EXPECT_TRUE(run.Has("reply item/decompose ok\n")) << run.trace;
  EXPECT_TRUE(run.Has("popup OkCancel 30 ")) << run.trace;
  EXPECT_TRUE(run.Has("label " + result + "/Title \"" + title + "\"")) << run.trace;
  EXPECT_TRUE(run.Has("label " + result + "/List/Item0/Name \"" + scrap + "\"")) << run.trace;
  // Back in the inventory: one more scrap, and the result list is gone.
  EXPECT_TRUE(run.Has("label " + list + "/Item0/Count \"X 7\"")) << run.trace;
  const std::size_t opened = run.trace.find("panel-open DecomposeItemListPanel\n");
  ASSERT_NE(opened, std::string::npos) << run.trace;
  EXPECT_NE(run.trace.find("panel-open ItemListPanel\n", opened), std::string::npos) << run.trace;
  EXPECT_EQ(shown, (std::map<int, int>{{101, 1}}));
  const std::optional<standin::SandboxPlayerState> server = State(srl);
  ASSERT_TRUE(server);
  std::map<int, int> serverHeld;
  for (const auto& [id, count] : server->inventory) {
    if (count > 0) serverHeld[id] = count;
  }
  EXPECT_EQ(held, serverHeld);
  EXPECT_EQ(held, (std::map<int, int>{{101, 7}, {102, 4}}));
}

}  // namespace
