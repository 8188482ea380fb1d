// The market panel: which sales it lists by their product types, what package cards show and
// how they refresh, the confirmations of each kind of sale, and that only the server takes a
// price (the panel checks the balance and sends the purchase).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/MarketManager.h"
#include "frame/LanguageManager.h"
#include "frame/SubUtill.h"
#include "panels/PanelFixture.h"
#include "panels/economy/LobbyScene_MarketPanel.h"
#include "platform/Clock.h"
#include "platform/sdk/SdkLog.h"
#include "services/InAppManager.h"

namespace {

using paneltest::PanelFixture;
using Sale = MarketManager::MarketSaleData;

constexpr const char* kMarket = "UI Root/MarketBackPanel/MarketListBack(Clone)";
constexpr std::int64_t kNow = 1'700'000'000;  // server seconds

std::string Text(std::string_view key) { return LanguageManager::GetInst().GetText(key); }
std::string Card(const std::string& section, int id) {
  return std::string(kMarket) + "/MarketList/Table/" + section + "/Grid/Sale" + std::to_string(id);
}
std::shared_ptr<Sale> SaleOf(int id) { return MarketManager::GetInst().GetMarketSaleData(id); }

class MarketPanelTest : public paneltest::WithOkCancelActions<PanelFixture> {
 protected:
  void SetUp() override {
    WithOkCancelActions::SetUp();
    m_pClock = &platform::InstallManualClock(kNow * 1000);
    InAppManager::Destroy();
    // The store starts with the first frame.
    InAppManager::Instance().Init();
    PlayerManager& player = PlayerManager::GetInst();
    player.m_iGold = 5000;
    player.m_iRuby = 500;
    player.m_iPayRuby = 0;
  }
  void TearDown() override {
    InAppManager::Destroy();
    WithOkCancelActions::TearDown();
    platform::Clock::Reset();
  }
  /// Opens the market from the gold display's "+" and lets its slide end.
  void OpenMarket() {
    Tap("UI Root/BasicPanel/Goods/GoldPlusBtn");
    for (int i = 0; i < 20; ++i) Tick();
    ASSERT_TRUE(Shown(kMarket));
  }
  void CloseMarket() {
    Tap(std::string(kMarket) + "/CloseBtn");
    Tick();
  }
  platform::ManualClock* m_pClock = nullptr;
};

TEST_F(MarketPanelTest, TheProductTypesDecideWhatIsListed) {
  // The sample's package (sale 3, limited to one buy) and fuel sale 9 made a follow-up of
  // the inactive gold sale 4.
  struct Case {
    const char* what;
    int type3, end3, most3, bought3;  // the package
    int bought9;
    bool package, fuel, gold;
  };
  const Case cases[] = {
      {"no bounds: always", 1, 0, 0, 7, 0, true, true, false},
      {"bought out", 1, 0, 1, 1, 0, false, true, false},
      {"buys left", 1, 0, 2, 1, 0, true, true, false},
      {"ended", 1, static_cast<int>(kNow - 1), 0, 0, 0, false, true, false},
      {"ends this second", 1, static_cast<int>(kNow), 0, 0, 0, true, true, false},
      {"follow-up bought: its inactive successor instead", 1, 0, 0, 0, 1, true, false, true},
      {"renewing: always", 3, 3600, 5, 5, 0, true, true, false},
  };
  LobbyScene_Controller& lobby = StartLobby();
  (void)lobby;
  const auto fuel = SaleOf(9);
  fuel->m_iProductType = 2;
  fuel->m_iProductTypeValue1 = 4;
  fuel->m_iProductTypeValue2 = 1;
  SaleOf(4)->m_isActive = false;
  for (const Case& c : cases) {
    const auto package = SaleOf(3);
    package->m_iProductType = c.type3;
    package->m_iProductTypeValue1 = c.end3;
    package->m_iProductTypeValue2 = c.most3;
    package->m_iNowBuyCnt = c.bought3;
    fuel->m_iNowBuyCnt = c.bought9;
    OpenMarket();
    EXPECT_EQ(Shown(Card("PackageBack", 3)), c.package) << c.what;
    EXPECT_EQ(Shown(Card("FuelBack", 9)), c.fuel) << c.what;
    EXPECT_EQ(Shown(Card("GoldBack", 4)), c.gold) << c.what;
    // Item sales (reward type 7) have no section.
    EXPECT_FALSE(Shown(Card("ETCBack", 6))) << c.what;
    CloseMarket();
    EXPECT_FALSE(Shown(kMarket));
  }
}

TEST_F(MarketPanelTest, ARenewingPackageIsSoldOutUntilItsTimeAndThenBuyableWithoutReopening) {
  StartLobby();
  const auto package = SaleOf(3);
  package->m_iProductType = 3;
  package->m_iProductTypeValue1 = 3600;
  package->m_iProductTypeValue2 = 5;
  package->m_iNowBuyCnt = 2;
  package->m_iRefreshTs = static_cast<int>(kNow - 3599);
  OpenMarket();
  const std::string card = Card("PackageBack", 3);
  EXPECT_EQ(Label(card + "/RemainCnt"), Text("MARKET_REMAIN_COUNT") + " 2 / 5");
  EXPECT_EQ(Label(card + "/RemainTime/Label"), Text("MARKET_RENEW_TIME"));
  EXPECT_EQ(Label(card + "/RemainTime/Time"), SubUtill::GetTimeBySecond(1.0f));
  EXPECT_EQ(Label(card + "/GradeBack/InAppPrice/Label"), "Sold Out");
  EXPECT_FALSE(Shown(card + "/GradeBack/RubyPrice"));
  Tap(card);
  EXPECT_FALSE(Shown(std::string(kMarket) + "/BuyFeedBackPanel")) << "sold out: the tap does nothing";
  // A second later, within a second of frames, the price is back.
  m_pClock->Advance(1000);
  for (int i = 0; i < 70; ++i) Tick();
  EXPECT_TRUE(Shown(card + "/GradeBack/RubyPrice"));
  EXPECT_EQ(Label(card + "/GradeBack/RubyPrice/Label"), "300");
  EXPECT_FALSE(Shown(card + "/RemainTime"));
  // Its contents: 1000 gold, 50 rubies and a hazmat suit.
  EXPECT_EQ(Label(card + "/PackageInfoGrid/Line0"), Text("NORMAL_GOODS") + " x 1000");
  EXPECT_EQ(Label(card + "/PackageInfoGrid/Line1"), Text("SPECIAL_GOODS") + " x 50");
  EXPECT_EQ(Label(card + "/PackageInfoGrid/Line2"), Text("ITEM_202") + " x 1");
  Tap(card);
  const std::string confirm = std::string(kMarket) + "/BuyFeedBackPanel/OkCancelBack/";
  EXPECT_EQ(Label(confirm + "Label"), LanguageManager::GetInst().GetText("MARKET_PRODUCT_PACKAGE_BUY", Text("PACKAGE_EXPLAIN_1"),
                                                                          Text("MARKET_PRODUCT_3")));
  Tap(confirm + "OkBtn");
  EXPECT_EQ(m_pRequests->m_lCalls, (std::vector<std::string>{"MarketBuy 3"}));
}

TEST_F(MarketPanelTest, EachKindOfSaleIsConfirmedItsOwnWayAndABalanceEqualToThePriceBuys) {
  StartLobby();
  PlayerManager& player = PlayerManager::GetInst();
  player.m_iGold = 800;  // the fuel sale's price
  player.m_iRuby = 100;
  player.m_iPayRuby = 20;  // the gacha's price
  OpenMarket();
  // A gold sale: the common popup asking in gold, then the purchase.
  Tap(Card("FuelBack", 9));
  EXPECT_EQ(Label("UI Root/FeedbackPanel/OkCancelBack/Label"),
            LanguageManager::GetInst().GetText("MARKET_PRODUCT_ITEM_BUY_GOLD", "800", Text("MARKET_PRODUCT_9")));
  Tap("UI Root/FeedbackPanel/OkCancelBack/OkBtn");
  // A gacha priced in rubies: the market's own confirmation.
  Tap(Card("GachaBack", 8));
  const std::string confirm = std::string(kMarket) + "/BuyFeedBackPanel/OkCancelBack/";
  EXPECT_EQ(Label(confirm + "Label"), LanguageManager::GetInst().GetText("MARKET_PRODUCT_ITEM_BUY", "120", Text("MARKET_PRODUCT_8")));
  EXPECT_EQ(Label(confirm + "ProductsInfoBtn/Label"), Text("MARKET_PRODUCT_RATE"));
  Tap(confirm + "OkBtn");
  // A store sale goes straight to the store.
  Tap(Card("RubyBack", 1));
  EXPECT_EQ(platform::sdk::CallsOf("store", "purchase"), (std::vector<std::string>{"sdk store purchase ruby_100"}));
  // The store's purchase goes out with its receipt.
  ASSERT_EQ(m_pRequests->m_lCalls.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(m_pRequests->m_lCalls.begin(), m_pRequests->m_lCalls.begin() + 2),
            (std::vector<std::string>{"MarketBuy 9", "MarketBuy 8"}));
  EXPECT_EQ(m_pRequests->m_lCalls[2].rfind("MarketBuy 1 ", 0), 0u) << m_pRequests->m_lCalls[2];
  // Nothing was taken on the device.
  EXPECT_EQ(player.m_iGold, 800);
  EXPECT_EQ(player.m_iRuby + player.m_iPayRuby, 120);
}

TEST_F(MarketPanelTest, AShortBalanceOrASaleThatCannotBeBoughtSendsNothing) {
  StartLobby();
  PlayerManager& player = PlayerManager::GetInst();
  player.m_iGold = 799;
  player.m_iRuby = 119;
  SaleOf(4)->m_iBuyType = 4;  // a buy type that is not sold
  OpenMarket();
  Tap(Card("FuelBack", 9));
  Tap("UI Root/FeedbackPanel/OkCancelBack/OkBtn");
  EXPECT_EQ(Label("UI Root/FeedbackPanel/OkBack/Label"), Text("LACK_GOLD"));
  Tap("UI Root/FeedbackPanel/OkBack/OkBtn");
  Tap(Card("GachaBack", 8));
  Tap(std::string(kMarket) + "/BuyFeedBackPanel/OkCancelBack/OkBtn");
  EXPECT_EQ(Label("UI Root/FeedbackPanel/OkBack/Label"), Text("LACK_RUBY"));
  Tap("UI Root/FeedbackPanel/OkBack/OkBtn");
  Tap(Card("GoldBack", 4));
  Tap("UI Root/FeedbackPanel/OkCancelBack/OkBtn");
  EXPECT_FALSE(Shown("UI Root/FeedbackPanel/OkBack"));
  EXPECT_TRUE(m_pRequests->m_lCalls.empty());
  EXPECT_TRUE(platform::sdk::CallsOf("store", "purchase").empty());
}

}  // namespace
