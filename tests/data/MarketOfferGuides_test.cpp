// The market's offer rules (limited, replaced and renewing sales) and the guide tab's order
// and guide-step alarm.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/GuideManager.h"
#include "data/MarketManager.h"

namespace {

using Sale = MarketManager::MarketSaleData;

class MarketOfferTest : public ::testing::Test {
 protected:
  void SetUp() override { MarketManager::Destroy(); }
  void TearDown() override { MarketManager::Destroy(); }

  // The two values change meaning with the type. Limited: end time and most buys. Replaced: id of
  // the replacement and the buys before it takes over. Renewing: seconds to wait and the buy total
  // shown in the count text.
  static std::shared_ptr<Sale> AddSale(int id, MarketManager::ProductType type, int value1, int value2,
                                       bool active = true) {
    auto sale = std::make_shared<Sale>();
    sale->m_iId = id;
    sale->m_iProductType = static_cast<int>(type);
    sale->m_iProductTypeValue1 = value1;
    sale->m_iProductTypeValue2 = value2;
    sale->m_isActive = active;
    MarketManager::GetInst().m_lMarketSaleDataList.push_back(sale);
    return sale;
  }
  // Rebuilds the offer list for the given time and returns its ids in display order; a second call
  // replaces the first result rather than adding to it.
  static std::vector<int> Shown(std::int64_t now) {
    MarketManager::GetInst().RenewMarketSales(now);
    std::vector<int> ids;
    for (const auto& sale : MarketManager::GetInst().m_lRenewMarketSaleData) ids.push_back(sale->m_iId);
    return ids;
  }
};

// One row of the limited-sale rule. An end or a most of 0 switches that limit off.
struct LimitedCase {
  int end;
  int most;
  int buys;
  std::int64_t now;
  bool offered;
};

TEST_F(MarketOfferTest, LimitedSalesEndByTimeAndByBuys) {
  const std::vector<LimitedCase> cases{
      {0, 0, 0, 1'000'000, true},  {0, 0, 99, 1'000'000, true},  // no end, no limit: always
      {0, 3, 2, 5, true},          {0, 3, 3, 5, false},           // gone after the third buy
      {100, 0, 0, 100, true},      {100, 0, 0, 101, false},       // the end second still sells
  };
  // One sale serves all the cases: its fields are overwritten each round, and IsOfferSale judges
  // the values it finds at the call.
  const auto sale = AddSale(1, MarketManager::ProductType::Limited, 0, 0);
  for (const LimitedCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.end) + "/" + std::to_string(c.most) + " buys " + std::to_string(c.buys));
    sale->m_iProductTypeValue1 = c.end;
    sale->m_iProductTypeValue2 = c.most;
    sale->m_iNowBuyCnt = c.buys;
    EXPECT_EQ(MarketManager::GetInst().IsOfferSale(*sale, c.now), c.offered);
  }
  // The last case left end 100 and no buy limit, so at time 0 the sale would be offered; only the
  // cleared active flag can refuse it.
  sale->m_iNowBuyCnt = 0;
  sale->m_isActive = false;
  EXPECT_FALSE(MarketManager::GetInst().IsOfferSale(*sale, 0));
}

TEST_F(MarketOfferTest, AReplacedSaleGivesWayToItsReplacementAfterItsBuys) {
  // Sale 1 hands over to sale 2 after one buy.
  const auto first = AddSale(1, MarketManager::ProductType::Replaced, 2, 1);
  AddSale(2, MarketManager::ProductType::Renewing, 60, 5);
  // A type number outside the three rules used here is still listed, without a limit.
  AddSale(3, static_cast<MarketManager::ProductType>(9), 0, 0);
  // With no end and no buy limit this sale would be shown, so its absence below comes from the
  // inactive flag alone.
  AddSale(4, MarketManager::ProductType::Limited, 0, 0, false);
  EXPECT_EQ(Shown(0), (std::vector<int>{1, 2, 3}));
  first->m_iNowBuyCnt = 1;
  // Sale 2 in place of sale 1, shown once.
  EXPECT_EQ(Shown(0), (std::vector<int>{2, 3}));

  // A chain that comes back on itself, or names no sale, shows nothing.
  MarketManager::Destroy();
  // Sales 1 and 2 replace each other and sale 3 points to the absent id 99. With one buy each, all
  // are used up, so following the chain must stop instead of circling forever.
  auto a = AddSale(1, MarketManager::ProductType::Replaced, 2, 1);
  auto b = AddSale(2, MarketManager::ProductType::Replaced, 1, 1);
  auto c = AddSale(3, MarketManager::ProductType::Replaced, 99, 1);
  a->m_iNowBuyCnt = b->m_iNowBuyCnt = c->m_iNowBuyCnt = 1;
  EXPECT_TRUE(Shown(0).empty());
}

TEST_F(MarketOfferTest, ARenewingSaleSellsAgainOnceItsSecondsHavePassed) {
  const auto sale = AddSale(1, MarketManager::ProductType::Renewing, 3600, 5);
  sale->m_iNowBuyCnt = 2;
  sale->m_iRefreshTs = 10'000;
  const MarketManager& market = MarketManager::GetInst();
  // The sale stays on display while it waits; it is IsRenewBuyable that turns false.
  EXPECT_TRUE(market.IsOfferSale(*sale, 10'001));
  // The last buy at 10,000 plus 3,600 seconds gives 13,600, so 13,599 is one second short. The
  // wait holds even though only 2 of the 5 buys are counted.
  EXPECT_FALSE(market.IsRenewBuyable(*sale, 13'599));
  EXPECT_TRUE(market.IsRenewBuyable(*sale, 13'600));
  EXPECT_EQ(market.GetRenewCountText(*sale), "2/5");
  // Sales of another type have no renewal wait and an empty count text.
  const auto limited = AddSale(2, MarketManager::ProductType::Limited, 0, 0);
  EXPECT_TRUE(market.IsRenewBuyable(*limited, 0));
  EXPECT_EQ(market.GetRenewCountText(*limited), "");
  // A last buy near the 32-bit end does not wrap round.
  sale->m_iRefreshTs = 2'147'483'000;
  // 2,147,483,000 + 3,600 is 2,147,486,600, past the 32-bit maximum. A wrapped sum would be
  // negative and make the sale buyable at once.
  EXPECT_FALSE(market.IsRenewBuyable(*sale, 2'147'483'647));
}

class GuideTest : public ::testing::Test {
 protected:
  // Every test starts with steps 1 to 5 in the list and no guide pages.
  void SetUp() override {
    GuideManager::Destroy();
    for (int id = 1; id <= 5; ++id) {
      auto step = std::make_shared<GuideManager::GuideStepData>();
      step->m_iId = id;
      GuideManager::GetInst().m_lGuideStep.push_back(step);
    }
  }
  void TearDown() override { GuideManager::Destroy(); }
  static std::vector<int> Tab(int guideStep) {
    std::vector<int> ids;
    for (const auto& step : GuideManager::GetInst().GetGuideTabSteps(guideStep)) ids.push_back(step->m_iId);
    return ids;
  }
};

TEST_F(GuideTest, TheGuideTabStartsAtThePlayersStepThenHigherThenLower) {
  // From step 3 the order is 3, 4, 5 and then 1, 2. For step 6 there is no equal or higher step,
  // so the lower ones fill the whole tab in list order.
  EXPECT_EQ(Tab(3), (std::vector<int>{3, 4, 5, 1, 2}));
  EXPECT_EQ(Tab(1), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(Tab(6), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(GuideManager::GetInst().GetGuideStepData(9), nullptr);
  // No page was added by the fixture, so even page 10 gives null.
  EXPECT_EQ(GuideManager::GetInst().GetGuideData(10), nullptr);
}

TEST_F(GuideTest, TheGuideStepAlarmIsOffPastTheLastStepAndUntouchedInTheTutorial) {
  const GuideManager& guides = GuideManager::GetInst();
  // Step 5 is the last of the five and still raises the alarm; 6 is past the end and turns it off.
  // In the tutorial the empty optional tells the caller to leave the alarm as it is.
  EXPECT_EQ(guides.IsGuideStepAlarm(5, false), std::optional<bool>(true));
  EXPECT_EQ(guides.IsGuideStepAlarm(6, false), std::optional<bool>(false));
  EXPECT_EQ(guides.IsGuideStepAlarm(1, true), std::nullopt);
}

}  // namespace
