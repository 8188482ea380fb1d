// The market's offer rules: which sales are shown and when a renewing sale can be bought
// again, by the sale's product type (Limited, Replaced, Renewing).

#include <algorithm>
#include <string>

#include "data/MarketManager.h"

namespace {

using ProductType = MarketManager::ProductType;

ProductType TypeOf(const MarketManager::MarketSaleData& sale) { return static_cast<ProductType>(sale.m_iProductType); }

}  // namespace

bool MarketManager::IsOfferSale(const MarketSaleData& sale, std::int64_t now) const {
  if (!sale.m_isActive) {
    return false;
  }
  switch (TypeOf(sale)) {
    case ProductType::Limited: {
      const bool isRunning = sale.m_iProductTypeValue1 == 0 || sale.m_iProductTypeValue1 >= now;
      const bool isLeft = sale.m_iProductTypeValue2 == 0 || sale.m_iNowBuyCnt < sale.m_iProductTypeValue2;
      return isRunning && isLeft;
    }
    case ProductType::Replaced:
      return sale.m_iNowBuyCnt < sale.m_iProductTypeValue2;
    default:
      return true;
  }
}

std::shared_ptr<MarketManager::MarketSaleData> MarketManager::GetOfferSale(const std::shared_ptr<MarketSaleData>& sale,
                                                                          std::int64_t now) const {
  std::shared_ptr<MarketSaleData> current = sale;
  // A chain of replacements ends within as many steps as there are sales; a longer one
  // runs in a circle and shows nothing.
  for (std::size_t step = 0; current && step <= m_lMarketSaleDataList.size(); ++step) {
    if (IsOfferSale(*current, now)) {
      return current;
    }
    if (!current->m_isActive || TypeOf(*current) != ProductType::Replaced) {
      return nullptr;
    }
    current = GetMarketSaleData(current->m_iProductTypeValue1);
  }
  return nullptr;
}

bool MarketManager::IsRenewBuyable(const MarketSaleData& sale, std::int64_t now) const {
  if (TypeOf(sale) != ProductType::Renewing) {
    return true;
  }
  return now >= std::int64_t{sale.m_iRefreshTs} + sale.m_iProductTypeValue1;
}

std::string MarketManager::GetRenewCountText(const MarketSaleData& sale) const {
  if (TypeOf(sale) != ProductType::Renewing) {
    return {};
  }
  return std::to_string(sale.m_iNowBuyCnt) + "/" + std::to_string(sale.m_iProductTypeValue2);
}

void MarketManager::RenewMarketSales(std::int64_t now) {
  m_lRenewMarketSaleData.clear();
  for (const std::shared_ptr<MarketSaleData>& sale : m_lMarketSaleDataList) {
    std::shared_ptr<MarketSaleData> shown = sale ? GetOfferSale(sale, now) : nullptr;
    if (shown && std::find(m_lRenewMarketSaleData.begin(), m_lRenewMarketSaleData.end(), shown) ==
                     m_lRenewMarketSaleData.end()) {
      m_lRenewMarketSaleData.push_back(std::move(shown));
    }
  }
}
