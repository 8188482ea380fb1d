/*
 * Creates the missile singleton on first use and looks rows up linearly, skipping null entries;
 * after Destroy, the next GetInst starts with an empty list.
 */
#include "data/MissileManager.h"

std::unique_ptr<MissileManager> MissileManager::s_pInstance;

MissileManager& MissileManager::GetInst() {
  if (!s_pInstance) {
    s_pInstance = std::make_unique<MissileManager>();
  }
  return *s_pInstance;
}

void MissileManager::Destroy() { s_pInstance.reset(); }

MissileManager::MissileDataPtr MissileManager::GetMissileData(std::int32_t id) const {
  for (const MissileDataPtr& row : m_lMissileDataList) {
    if (row && row->m_iId == id) {
      return row;
    }
  }
  return nullptr;
}
