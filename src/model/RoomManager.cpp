/*
 * Looks up room catalogue rows and floors by id, level or floor number, without changing any of
 * them. The level lookups all go through GetRoomLevelData, and the current and next level of a
 * floor come from its room id and level. A miss gives null, or 0 for the level count, so callers
 * test the result first. Records come back as shared pointers to the listed objects, so a change
 * made through one is seen by every holder.
 */
#include "model/RoomManager.h"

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

RoomManager::RoomsDataPtr RoomManager::GetRoomData(std::int32_t id) const {
  return FindById(m_lRoomsData, id);
}

const RoomManager::RoomLevelDataList* RoomManager::GetRoomLevelData(std::int32_t id) const {
  const auto found = m_dRoomLevelData.find(id);
  // The pointer leads into the map itself: adding other kinds leaves it valid, erasing this entry
  // does not.
  return found == m_dRoomLevelData.end() ? nullptr : &found->second;
}

RoomManager::RoomLevelDataPtr RoomManager::GetRoomLevelDataByLevel(std::int32_t id, std::int32_t iLevel) const {
  if (const RoomLevelDataList* levels = GetRoomLevelData(id)) {
    for (const RoomLevelDataPtr& row : *levels) {
      if (row && row->m_iLevel == iLevel) {
        return row;
      }
    }
  }
  return nullptr;
}

RoomManager::RoomLevelDataPtr RoomManager::GetRoomNowLevelData(const RoomFloorData& roomFloorData) const {
  return GetRoomLevelDataByLevel(roomFloorData.m_iShelterRoomId, roomFloorData.m_iLevel);
}

RoomManager::RoomLevelDataPtr RoomManager::GetRoomNextLevelData(const RoomFloorData& roomFloorData) const {
  // A floor at level 3 asks for the row of level 4; null means there is no such row.
  return GetRoomLevelDataByLevel(roomFloorData.m_iShelterRoomId, roomFloorData.m_iLevel + 1);
}

RoomManager::RoomLevelDataPtr RoomManager::GetRoomLastLevelData(std::int32_t id) const {
  const RoomLevelDataList* levels = GetRoomLevelData(id);
  // This is the last row in table order, which is the highest level only if the table is sorted by
  // level.
  return levels == nullptr || levels->empty() ? nullptr : levels->back();
}

int RoomManager::GetRoomMaxLevel(std::int32_t iRoomId) const {
  const RoomLevelDataList* levels = GetRoomLevelData(iRoomId);
  // Counts rows, so levels 1, 2 and 4 give 3, not 4.
  return levels == nullptr ? 0 : static_cast<int>(levels->size());
}

const RoomManager::RoomSlotDataList* RoomManager::GetRoomSlotData(std::int32_t id) const {
  const auto found = m_dRoomSlotData.find(id);
  return found == m_dRoomSlotData.end() ? nullptr : &found->second;
}

RoomManager::FloorUnlockConditionPtr RoomManager::GetFloorUnlockCondition(std::int32_t id) const {
  return FindById(m_lFloorUnlockConditionData, id);
}

RoomManager::RoomFloorDataPtr RoomManager::GetRoomFloorData(const RoomFloorDataList& pRoomFloorData,
                                                            std::int32_t id) {
  return FindById(pRoomFloorData, id);
}

RoomManager::RoomFloorDataPtr RoomManager::GetRoomFloorData(std::int32_t id) const {
  // The list pointer is replaceable and may be null, which counts as no floors.
  return m_lRoomFloorData ? FindById(*m_lRoomFloorData, id) : nullptr;
}

RoomManager::RoomFloorDataPtr RoomManager::GetRoomFloorDataByFloor(std::int32_t floor) const {
  if (m_lRoomFloorData) {
    for (const RoomFloorDataPtr& row : *m_lRoomFloorData) {
      if (row && row->m_iNowFloor == floor) {
        return row;
      }
    }
  }
  return nullptr;
}
