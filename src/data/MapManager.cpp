/*
 * Finds catalogue rows by id through one shared linear search, on the lists of a lazily created
 * singleton; the result shares ownership, so a row stays valid after its list is replaced or
 * cleared.
 */
#include "data/MapManager.h"

std::unique_ptr<MapManager> MapManager::s_pInstance;

namespace {

/// The first row of that id in list order, or null.
template <typename List>
typename List::value_type FindById(const List& list, std::int32_t id) {
  for (const auto& row : list) {
    if (row && row->m_iId == id) {
      return row;
    }
  }
  return nullptr;
}

}  // namespace

MapManager& MapManager::GetInst() {
  if (!s_pInstance) {
    s_pInstance = std::make_unique<MapManager>();
  }
  return *s_pInstance;
}

void MapManager::Destroy() { s_pInstance.reset(); }

MapManager::MapDataPtr MapManager::GetMapData(std::int32_t id) const {
  // The list is itself a replaceable pointer, so it is tested before the dereference; the unlock
  // conditions and ad boxes are plain members and need no test.
  return m_lMapDataList ? FindById(*m_lMapDataList, id) : nullptr;
}

MapManager::ThemaDataPtr MapManager::GetMapThemaData(std::int32_t id) const {
  return m_lThemaDataList ? FindById(*m_lThemaDataList, id) : nullptr;
}

MapManager::UnlockConditionDataPtr MapManager::GetUnlockConditionData(std::int32_t id) const {
  return FindById(m_lUnlockConditionDataList, id);
}

MapManager::InGameAdBoxDataPtr MapManager::GetInGameAdBoxData(std::int32_t id) const {
  return FindById(m_lInGameAdBoxDataList, id);
}
