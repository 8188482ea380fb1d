/*
 * Creates the monster singleton on first use and serves two separate id lookups, one for monsters
 * and one for sets. Rows are shared, so a change made through a returned pointer shows in the
 * catalogue too.
 */
#include "data/MonsterManager.h"

std::unique_ptr<MonsterManager> MonsterManager::s_pInstance;

MonsterManager& MonsterManager::GetInst() {
  if (!s_pInstance) {
    s_pInstance = std::make_unique<MonsterManager>();
  }
  return *s_pInstance;
}

void MonsterManager::Destroy() { s_pInstance.reset(); }

MonsterManager::MonsterDataPtr MonsterManager::GetMonsterData(std::int32_t id) const {
  for (const MonsterDataPtr& row : m_lMonsterDataList) {
    if (row && row->m_iId == id) {
      return row;
    }
  }
  return nullptr;
}

MonsterManager::MonsterSetDataPtr MonsterManager::GetMonsterSetData(std::int32_t id) const {
  for (const MonsterSetDataPtr& row : m_lMonsterSetDataList) {
    if (row && row->m_iId == id) {
      return row;
    }
  }
  return nullptr;
}
