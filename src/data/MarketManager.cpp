/*
 * Creates the market singleton on first use and finds sales by id; Destroy invalidates references
 * from GetInst, while a returned row pointer keeps its row alive.
 */
#include "data/MarketManager.h"

std::unique_ptr<MarketManager> MarketManager::s_pInstance;

MarketManager& MarketManager::GetInst() {
  if (!s_pInstance) {
    s_pInstance = std::make_unique<MarketManager>();
  }
  return *s_pInstance;
}

void MarketManager::Destroy() { s_pInstance.reset(); }

std::shared_ptr<MarketManager::MarketSaleData> MarketManager::GetMarketSaleData(std::int32_t id) const {
  for (const auto& row : m_lMarketSaleDataList) {
    if (row && row->m_iId == id) {
      return row;
    }
  }
  return nullptr;
}
