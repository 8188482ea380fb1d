// The market's buy reply: the price leaves the client's purses (free rubies before paid
// ones), and the server's buy counter and time are stored from "changed".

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

TolvyJson::JsonObjectCollectionPtr Ret(const std::string& json) {
  return TolvyJson::RequireObject(TolvyJson::JsonTextParser::Parse(json));
}

class MarketBuyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MarketManager::Destroy();
    PlayerManager::Destroy();
  }
  void TearDown() override {
    MarketManager::Destroy();
    PlayerManager::Destroy();
  }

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
  static std::vector<int> Purses() {
    const PlayerManager& player = PlayerManager::GetInst();
    return {player.GetGold(), player.GetFreeRuby(), player.GetPayRuby()};
  }
};

struct PriceCase {
  BuyType buyType;
  const char* price;
  int free, paid;
  int expectedGold, expectedFree, expectedPaid;
};

TEST_F(MarketBuyTest, PriceLeavesThePursesFreeRubiesFirst) {
  const std::vector<PriceCase> cases{
      {BuyType::Ruby, "120", 100, 50, 1000, 0, 30},   // free does not cover it: paid pays the rest
      {BuyType::Ruby, "120", 120, 0, 1000, 0, 0},     // free covers it exactly
      {BuyType::Ruby, "200", 0, 500, 1000, 0, 300},   // no free rubies
      {BuyType::Ruby, "40", 100, 50, 1000, 60, 50},   // paid untouched
      {BuyType::Gold, "300", 100, 50, 700, 100, 50},  // gold only
      {BuyType::InApp, "PRICE_TIER_3", 100, 50, 1000, 100, 50},
  };
  for (const PriceCase& c : cases) {
    SCOPED_TRACE(c.price);
    MarketManager::Destroy();
    AddSale(5, c.buyType, c.price);
    SetPurses(1000, c.free, c.paid);
    MarketManager::GetInst().ParseMarketBuy(*Ret("{}"), 5);
    EXPECT_EQ(Purses(), (std::vector<int>{c.expectedGold, c.expectedFree, c.expectedPaid}));
  }
}

TEST_F(MarketBuyTest, ChangedSetsTheCountersThatItCarries) {
  const auto sale = AddSale(5, BuyType::InApp, "PRICE");
  sale->m_iNowBuyCnt = 2;
  sale->m_iRefreshTs = 100;
  MarketManager& market = MarketManager::GetInst();

  market.ParseMarketBuy(*Ret(R"({"rewards":[]})"), 5);
  EXPECT_EQ(sale->m_iNowBuyCnt, 2);
  EXPECT_EQ(sale->m_iRefreshTs, 100);

  market.ParseMarketBuy(*Ret(R"({"changed":{"cnt":3}})"), 5);
  EXPECT_EQ(sale->m_iNowBuyCnt, 3);
  EXPECT_EQ(sale->m_iRefreshTs, 100);

  market.ParseMarketBuy(*Ret(R"({"changed":{"cnt":"4","regTs":1700000000}})"), 5);
  EXPECT_EQ(sale->m_iNowBuyCnt, 4);
  EXPECT_EQ(sale->m_iRefreshTs, 1700000000);
}

TEST_F(MarketBuyTest, UnknownSaleOrBadPriceIsAnErrorThatTakesNothing) {
  AddSale(6, BuyType::Ruby, "12a");
  AddSale(7, BuyType::Gold, "");
  SetPurses(1000, 100, 50);
  MarketManager& market = MarketManager::GetInst();
  EXPECT_THROW(market.ParseMarketBuy(*Ret(R"({"changed":{"cnt":1}})"), 99), std::runtime_error);
  EXPECT_THROW(market.ParseMarketBuy(*Ret(R"({"changed":{"cnt":1}})"), 6), std::runtime_error);
  EXPECT_THROW(market.ParseMarketBuy(*Ret(R"({"changed":{"cnt":1}})"), 7), std::runtime_error);
  EXPECT_EQ(Purses(), (std::vector<int>{1000, 100, 50}));
  EXPECT_EQ(market.GetMarketSaleData(6)->m_iNowBuyCnt, 0);
}

}  // namespace
