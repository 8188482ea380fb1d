#pragma once
// The market catalogue. So far only the sale rows' ids and their lookup, which the purchase
// confirmation popup uses; the row fields and the market rules join here with the market
// catalogue.

#include <cstdint>
#include <memory>
#include <vector>

class MarketManager {
 public:
  /// One "market_sales" row.
  class MarketSaleData {
   public:
    std::int32_t m_iId = 0;
  };

  static MarketManager& GetInst();
  static void Destroy();

  /// The first sale with that id (linear scan in file order), or null.
  std::shared_ptr<MarketSaleData> GetMarketSaleData(std::int32_t id) const;

  /// The "market_sales" rows in file order.
  std::vector<std::shared_ptr<MarketSaleData>> m_lMarketSaleDataList;

 private:
  static std::unique_ptr<MarketManager> s_pInstance;
};
