// The buy reply of the market: the server's buy counter and time of the sale are stored.
// The price never leaves the client's purses here: the reply's "global" block carries the
// gold and rubies after the purchase, and those totals are what the client shows.

#include <optional>
#include <string>

#include "data/MarketManager.h"
#include "json/JsonObject.h"
#include "json/JsonRead.h"

void MarketManager::ParseMarketBuy(const TolvyJson::JsonObjectCollection& data, std::int32_t productId) {
  const std::shared_ptr<MarketSaleData> sale = GetMarketSaleData(productId);
  if (!sale) {
    throw MarketDataError("market sale " + std::to_string(productId) + " has no row");
  }
  if (const auto changed = TolvyJson::ReadOptObject(data, "changed")) {
    const std::optional<std::int32_t> cnt = TolvyJson::ReadOptInt(*changed, "cnt");
    const std::optional<std::int32_t> regTs = TolvyJson::ReadOptInt(*changed, "regTs");
    if (cnt) sale->m_iNowBuyCnt = *cnt;
    if (regTs) sale->m_iRefreshTs = *regTs;
  }
}
