// Floor rules of the shelter: counts and capacities over the floor lists, the unlock and
// upgrade tests, the server floor list reader and taking a citizen out of its slot.
//
// Sections:
//   helpers         - the displayed floor list, the condition tests
//   floor counts    - open floors, upgrades, capacities, gate HP, the random floor
//   floor rules     - IsFloorUnlock, IsRoomMaxLevel, IsRoomUpgrade
//   state changes   - ParseRoomsData, RemoveCitizenFromRoom

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "frame/SceneTransManager.h"
#include "json/JsonObject.h"
#include "json/JsonRead.h"
#include "model/InventoryManager.h"
#include "model/RoomManager.h"
#include "net/PlayerManager.h"

namespace {

constexpr std::int32_t kRoomTypeCure = 3;
constexpr std::int32_t kConditionCitizenJob = 1;
constexpr std::int32_t kConditionItem = 2;

/// The floor list handed to the lobby; null before the first hand-over.
const RoomManager::RoomFloorDataList* DisplayedFloors() {
  const RoomManager::RoomFloorDataListPtr& list = SceneTransManager::GetInst().GetRoomFloorDataList();
  return list.get();
}

/// Some inventory entry, in inventory order, holds at least `count` of the item.
bool HasItemCount(std::int32_t itemId, std::int32_t count) {
  for (const ItemManager::Item& entry : InventoryManager::GetInst().m_lItemInventory) {
    if (entry.m_iId == itemId && entry.m_iCount >= count) {
      return true;
    }
  }
  return false;
}

/// Grade-2 citizens of the inside-citizen list with that job.
int CitizenCountWithJob(std::int32_t jobId) {
  int count = 0;
  const CharacterManager::CharacterOwnListPtr& list = PlayerManager::GetInst().m_lCharacterList;
  if (!list) {
    return 0;
  }
  for (const CharacterManager::CharacterOwnPtr& character : *list) {
    if (character && character->m_pData && character->m_pData->m_iGrade == 2 &&
        character->m_pData->m_iJobId == jobId) {
      ++count;
    }
  }
  return count;
}

}  // namespace

// --- floor counts -------------------------------------------------------------------

RoomManager::RoomFloorDataPtr RoomManager::GetIsCharacterFloorData(std::int32_t characterSrl) const {
  const RoomFloorDataList* floors = DisplayedFloors();
  if (floors == nullptr) {
    return nullptr;
  }
  for (const RoomFloorDataPtr& floor : *floors) {
    if (!floor) continue;
    for (const auto& [slot, character] : floor->m_dWorkSlotList) {
      if (character && character->m_iId == characterSrl) {
        return floor;
      }
    }
  }
  return nullptr;
}

int RoomManager::GetNowOpenFloorCount() const { return GetFloorUnlockCount(0); }

int RoomManager::GetFloorUnlockCount(std::int32_t id) const {
  int count = 0;
  for (const RoomFloorDataPtr& floor : *m_lRoomFloorData) {
    if (floor && !floor->m_isLock && (id == 0 || floor->m_iShelterRoomId == id)) {
      ++count;
    }
  }
  return count;
}

int RoomManager::GetFloorUpgradeCount(std::int32_t id) const {
  int count = 0;
  for (const RoomFloorDataPtr& floor : *m_lRoomFloorData) {
    if (floor && (id == 0 || floor->m_iShelterRoomId == id)) {
      count += floor->m_iLevel - 1;
    }
  }
  return count;
}

int RoomManager::GetCitizenMaxCount() const {
  int count = 0;
  for (const RoomFloorDataPtr& floor : *m_lRoomFloorData) {
    if (!floor || floor->m_isLock) continue;
    if (const RoomLevelDataPtr level = GetRoomNowLevelData(*floor)) {
      count += level->m_iPlusCitizenLive;
    }
  }
  return count;
}

int RoomManager::GetMutationMaxCount() const {
  int count = 0;
  for (const RoomFloorDataPtr& floor : *m_lRoomFloorData) {
    if (!floor || floor->m_isLock) continue;
    const RoomsDataPtr room = GetRoomData(floor->m_iShelterRoomId);
    if (!room || room->m_iType != kRoomTypeCure) continue;
    if (const RoomLevelDataPtr level = GetRoomNowLevelData(*floor)) {
      count += static_cast<int>(level->m_aSlot.size());
    }
  }
  return count;
}

int RoomManager::GetRandomFloor() const {
  const RoomFloorDataList* floors = DisplayedFloors();
  if (floors == nullptr) {
    return 0;
  }
  // Two passes over the list instead of a candidate list: walkers ask often, and the
  // lobby's frames allocate nothing.
  const auto isCandidate = [](const RoomFloorDataPtr& floor) {
    return floor && !floor->m_isLock && floor->m_iNowFloor != 1;
  };
  int count = 0;
  for (const RoomFloorDataPtr& floor : *floors) {
    if (isCandidate(floor)) ++count;
  }
  if (count == 0) {
    // Only floor 1 is open: there is nowhere else to go.
    return 0;
  }
  int index = engine::Random::Range(0, count);
  for (const RoomFloorDataPtr& floor : *floors) {
    if (isCandidate(floor) && index-- == 0) {
      return floor->m_iNowFloor;
    }
  }
  return 0;
}

int RoomManager::CalcGateHp(const RoomFloorDataList& floors) const {
  int hp = 0;
  for (const RoomFloorDataPtr& floor : floors) {
    if (!floor || floor->m_isLock) continue;
    if (const RoomLevelDataPtr level = GetRoomLevelDataByLevel(floor->m_iShelterRoomId, floor->m_iLevel)) {
      hp += level->m_iHp;
    }
  }
  return hp;
}

// --- floor rules --------------------------------------------------------------------

bool RoomManager::IsFloorUnlock(const RoomFloorData& floorData) const {
  const int open = GetNowOpenFloorCount();
  // The next floor qualifies, and so does any floor numbered below the open count; a
  // floor numbered exactly the open count, or two and more above it, does not.
  if (floorData.m_iNowFloor != open + 1 && !(floorData.m_iNowFloor < open)) {
    return false;
  }
  std::size_t held = 0;
  for (const int conditionId : floorData.m_aUnlockConditionId) {
    const FloorUnlockConditionPtr condition = GetFloorUnlockCondition(conditionId);
    if (!condition) continue;  // an unknown condition never holds
    if (condition->m_iType == kConditionItem) {
      if (HasItemCount(condition->m_iRefId, condition->m_iRef)) ++held;
    } else if (condition->m_iType == kConditionCitizenJob) {
      if (CitizenCountWithJob(condition->m_iRefId) >= condition->m_iRef) ++held;
    }
  }
  return held == floorData.m_aUnlockConditionId.size();
}

bool RoomManager::IsRoomMaxLevel(const RoomFloorData& floorData) const {
  const RoomLevelDataPtr last = GetRoomLastLevelData(floorData.m_iShelterRoomId);
  // A room without level rows cannot go anywhere: count it as at its last level.
  return !last || floorData.m_iLevel >= last->m_iLevel;
}

bool RoomManager::IsRoomUpgrade(const RoomFloorData& floorData) const {
  const RoomLevelDataPtr last = GetRoomLastLevelData(floorData.m_iShelterRoomId);
  if (!last || floorData.m_iLevel == last->m_iLevel) {
    return false;
  }
  const RoomLevelDataPtr now = GetRoomNowLevelData(floorData);
  return now && PlayerManager::GetInst().GetGold() >= now->m_iUpgradeGold;
}

// --- state changes ------------------------------------------------------------------

void RoomManager::ParseRoomsData(const TolvyJson::JsonArrayCollection& datas,
                                 RoomFloorDataList& pRoomFloorData) const {
  // Every element is read before the first floor changes, so a bad element changes none.
  std::vector<std::pair<RoomFloorDataPtr, std::int32_t>> levels;
  levels.reserve(static_cast<std::size_t>(datas.Count()));
  for (int i = 0; i < datas.Count(); ++i) {
    const TolvyJson::JsonObjectCollectionPtr row = TolvyJson::ReadObject(datas, i);
    const std::int32_t floorId = TolvyJson::ReadInt(*row, "shelterFloorId");
    const std::int32_t level = TolvyJson::ReadInt(*row, "level");
    // A floor id the floor table does not know is skipped: nothing can show it.
    if (RoomFloorDataPtr floor = GetRoomFloorData(pRoomFloorData, floorId)) {
      levels.emplace_back(std::move(floor), level);
    }
  }
  for (const auto& [floor, level] : levels) {
    floor->m_iLevel = level;
    floor->m_isLock = false;
  }
}

bool RoomManager::RemoveCitizenFromRoom(CharacterManager::CharacterOwn& pChar) {
  for (const RoomFloorDataPtr& floor : *m_lRoomFloorData) {
    if (!floor) continue;
    for (auto it = floor->m_dWorkSlotList.begin(); it != floor->m_dWorkSlotList.end(); ++it) {
      if (it->second && it->second->m_iId == pChar.m_iId) {
        pChar.m_isSlotStart = false;
        floor->m_dWorkSlotList.erase(it);
        return true;
      }
    }
  }
  return false;
}
