// The buy reply of the market: the price leaves the client's purses here (the reply's
// "global" block does not overwrite gold and rubies for a purchase), and the server's buy
// counter and time of the sale are stored.

#include <string>

#include "data/MarketManager.h"
#include "json/JsonObject.h"
#include "json/JsonRead.h"
#include "net/PlayerManager.h"

void MarketManager::ParseMarketBuy(const TolvyJson::JsonObjectCollection& data, std::int32_t productId) {
  const std::shared_ptr<MarketSaleData> sale = GetMarketSaleData(productId);
  if (!sale) {
    throw MarketDataError("market sale " + std::to_string(productId) + " has no row");
  }

  PlayerManager& player = PlayerManager::GetInst();
  switch (static_cast<BuyType>(sale->m_iBuyType)) {
    case BuyType::Ruby: {
      const std::int32_t price = TolvyJson::ParseIntText(sale->m_strPrice, "market price");
      const std::int32_t free = player.m_iRuby;
      // In 64 bits, so that no price can overflow the arithmetic.
      const std::int64_t rest = static_cast<std::int64_t>(free) - price;
      if (rest < 0) {
        player.m_iRuby = 0;
        player.m_iPayRuby = static_cast<std::int32_t>(static_cast<std::int64_t>(player.m_iPayRuby) + rest);
      } else {
        player.m_iRuby = static_cast<std::int32_t>(rest);
      }
      break;
    }
    case BuyType::Gold: {
      const std::int32_t price = TolvyJson::ParseIntText(sale->m_strPrice, "market price");
      player.m_iGold = static_cast<std::int32_t>(static_cast<std::int64_t>(player.m_iGold) - price);
      break;
    }
    case BuyType::InApp:
    default:
      break;
  }

  if (const auto changed = TolvyJson::ReadOptObject(data, "changed")) {
    if (const auto cnt = TolvyJson::ReadOptInt(*changed, "cnt")) {
      sale->m_iNowBuyCnt = *cnt;
    }
    if (const auto regTs = TolvyJson::ReadOptInt(*changed, "regTs")) {
      sale->m_iRefreshTs = *regTs;
    }
  }
}
