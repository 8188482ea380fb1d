// The market's buy reply: the server's buy counter and time are stored from "changed"; the
// purses are left to the reply's "global" totals.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/MarketManager.h"
#include "json/JsonObject.h"
#include "net/PlayerManager.h"

namespace {

using BuyType = MarketManager::BuyType;

// Parses a literal reply and throws unless its root is an object. Tests dereference the returned
// pointer inside the call, so the parsed tree lives until that statement ends.
TolvyJson::JsonObjectCollectionPtr Ret(const std::string& json) {
  return TolvyJson::RequireObject(TolvyJson::JsonTextParser::Parse(json));
}

class MarketBuyTest : public ::testing::Test {
 protected:
  // Both managers are singletons that outlive a test, so rows or purses left by an earlier test
  // have to go before this one starts.
  void SetUp() override {
    MarketManager::Destroy();
    PlayerManager::Destroy();
  }
  void TearDown() override {
    MarketManager::Destroy();
    PlayerManager::Destroy();
  }

  // The returned pointer shares the object with the manager's list, so a test can preset counters
  // on it and later read what the parser stored there.
  static std::shared_ptr<MarketManager::MarketSaleData> AddSale(int id, BuyType buyType, std::string price) {
    auto sale = std::make_shared<MarketManager::MarketSaleData>();
    sale->m_iId = id;
    sale->m_iBuyType = static_cast<int>(buyType);
    sale->m_strPrice = std::move(price);
    MarketManager::GetInst().m_lMarketSaleDataList.push_back(sale);
    return sale;
  }
  static void SetPurses(int gold, int free, int paid) {
    PlayerManager& player = PlayerManager::GetInst();
    player.SetGold(gold);
    player.SetRuby(free);
    player.SetPayRuby(paid);
  }
  // Gold, free ruby, paid ruby: the same order as the arguments of SetPurses, so both can be
  // compared number by number.
  static std::vector<int> Purses() {
    const PlayerManager& player = PlayerManager::GetInst();
    return {player.GetGold(), player.GetFreeRuby(), player.GetPayRuby()};
  }
};

TEST_F(MarketBuyTest, TheReplyTakesNoPriceFromThePurses) {
  // The reply's "global" totals are what the purses hold after a purchase.
  for (const BuyType buyType : {BuyType::Ruby, BuyType::Gold, BuyType::InApp}) {
    // Without this, each round would add another sale with id 5 and the lookup could return the
    // one from an earlier round.
    MarketManager::Destroy();
    AddSale(5, buyType, buyType == BuyType::InApp ? "PRICE_TIER_3" : "120");
    // The price 120 is covered by the gold and by the two ruby purses together (100 + 50), so a
    // deduction in either currency would show.
    SetPurses(1000, 100, 50);
    MarketManager::GetInst().ParseMarketBuy(*Ret(R"({"changed":{"cnt":1}})"), 5);
    EXPECT_EQ(Purses(), (std::vector<int>{1000, 100, 50}));
    EXPECT_EQ(MarketManager::GetInst().GetMarketSaleData(5)->m_iNowBuyCnt, 1);
  }
}

TEST_F(MarketBuyTest, ChangedSetsTheCountersThatItCarries) {
  const auto sale = AddSale(5, BuyType::InApp, "PRICE");
  sale->m_iNowBuyCnt = 2;
  sale->m_iRefreshTs = 100;
  MarketManager& market = MarketManager::GetInst();

  // A reply without "changed" is valid and leaves both counters alone.
  market.ParseMarketBuy(*Ret(R"({"rewards":[]})"), 5);
  EXPECT_EQ(sale->m_iNowBuyCnt, 2);
  EXPECT_EQ(sale->m_iRefreshTs, 100);

  market.ParseMarketBuy(*Ret(R"({"changed":{"cnt":3}})"), 5);
  EXPECT_EQ(sale->m_iNowBuyCnt, 3);
  EXPECT_EQ(sale->m_iRefreshTs, 100);

  // The count arrives as quoted text here and is still read as a number; "regTs" ends up in
  // m_iRefreshTs.
  market.ParseMarketBuy(*Ret(R"({"changed":{"cnt":"4","regTs":1700000000}})"), 5);
  EXPECT_EQ(sale->m_iNowBuyCnt, 4);
  EXPECT_EQ(sale->m_iRefreshTs, 1700000000);
}

TEST_F(MarketBuyTest, AnUnknownSaleOrABadCounterIsAnErrorThatChangesNothing) {
  const auto sale = AddSale(6, BuyType::Ruby, "12");
  MarketManager& market = MarketManager::GetInst();
  EXPECT_THROW(market.ParseMarketBuy(*Ret(R"({"changed":{"cnt":1}})"), 99), std::runtime_error);
  // The count is readable but the time is not. The count must still be 0 afterwards, so both
  // values have to be read before either is stored.
  EXPECT_THROW(market.ParseMarketBuy(*Ret(R"({"changed":{"cnt":1,"regTs":"soon"}})"), 6), std::runtime_error);
  EXPECT_EQ(sale->m_iNowBuyCnt, 0);
}

}  // namespace
