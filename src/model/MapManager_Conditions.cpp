// MapManager's map unlock conditions. They count the player's shelter floors, so they live
// beside the room model rather than with the map catalogue below it.

#include <cstddef>
#include <string>

#include "data/MapManager.h"
#include "model/RoomManager.h"
#include "net/PlayerManager.h"

bool MapManager::ConditionCheck(std::int32_t id) const {
  const UnlockConditionDataPtr condition = GetUnlockConditionData(id);
  if (!condition) {
    throw MapRuleError("map unlock condition " + std::to_string(id) + " is not in the catalogue");
  }
  const PlayerManager& player = PlayerManager::GetInst();
  switch (static_cast<MapUnlockConditionType>(condition->m_iType)) {
    case MapUnlockConditionType::FloorCount:
      return RoomManager::GetInst().GetFloorUnlockCount(condition->m_iRefId) >= condition->m_iRef;
    case MapUnlockConditionType::ShelterUpgradeCount:
      return player.m_iShelterUpgradeCnt >= condition->m_iRef;
    case MapUnlockConditionType::MissionClearCount:
      return player.m_iMissionClearCnt >= condition->m_iRef;
  }
  return false;
}

bool MapManager::IsUnlockConditionCheck(const MapData& mapData) const {
  // Every condition is evaluated, so a missing row is reported even after a failed one.
  std::size_t passed = 0;
  for (const std::int32_t id : mapData.m_aUnlockCondition) {
    if (ConditionCheck(id)) {
      ++passed;
    }
  }
  return passed == mapData.m_aUnlockCondition.size();
}
