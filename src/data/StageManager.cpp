/*
 * Builds the stage catalogue on first use and finds its rows by linear scan.
 */
#include "data/StageManager.h"

std::unique_ptr<StageManager> StageManager::s_pInstance;

StageManager& StageManager::GetInst() {
  if (!s_pInstance) {
    s_pInstance = std::make_unique<StageManager>();
  }
  return *s_pInstance;
}

// References from GetInst() dangle after this; the next call builds an empty catalogue.
void StageManager::Destroy() { s_pInstance.reset(); }

StageManager::StageDataPtr StageManager::GetStageById(std::int32_t id) const {
  for (const StageDataPtr& row : m_lStageDataList) {
    if (row && row->m_iId == id) {
      return row;
    }
  }
  return nullptr;
}
