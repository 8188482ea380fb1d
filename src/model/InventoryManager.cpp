/*
 * Creates the inventory singleton on first use, drops it on request and answers lookups over the
 * level rows; after Destroy, the next GetInst builds a new inventory with empty lists.
 */
#include "model/InventoryManager.h"

std::unique_ptr<InventoryManager> InventoryManager::s_pInstance;

InventoryManager& InventoryManager::GetInst() {
  if (!s_pInstance) {
    s_pInstance = std::make_unique<InventoryManager>();
  }
  return *s_pInstance;
}

void InventoryManager::Destroy() { s_pInstance.reset(); }

InventoryManager::InventoryDataPtr InventoryManager::GetInventoryData(std::int32_t level) const {
  for (const InventoryDataPtr& row : m_lInventoryDataList) {
    if (row && row->m_iLevel == level) {
      return row;
    }
  }
  return nullptr;
}

std::int32_t InventoryManager::GetMaxLevel() const {
  // A null last row also gives 0, even when earlier rows are set.
  if (m_lInventoryDataList.empty() || !m_lInventoryDataList.back()) {
    return 0;
  }
  return m_lInventoryDataList.back()->m_iLevel;
}
