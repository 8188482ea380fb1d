/*
 * Keeps one lazily built manager and looks up its rows by linear scan, so they need no level
 * order.
 */
#include "data/AbilityTableManager.h"

std::unique_ptr<AbilityTableManager> AbilityTableManager::s_pInstance;

AbilityTableManager& AbilityTableManager::GetInst() {
  if (!s_pInstance) {
    s_pInstance = std::make_unique<AbilityTableManager>();
  }
  return *s_pInstance;
}

// References taken from GetInst earlier dangle after this.
void AbilityTableManager::Destroy() { s_pInstance.reset(); }

AbilityTableManager::AbilityDataPtr AbilityTableManager::GetAbilityData(std::int32_t level) const {
  for (const AbilityDataPtr& row : m_lAbilityDataList) {
    // The list is public and may hold null pointers, so test before reading.
    if (row && row->m_iLevel == level) {
      return row;
    }
  }
  return nullptr;
}
