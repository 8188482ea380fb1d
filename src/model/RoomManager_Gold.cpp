// Gold production of the shelter: the gold of one floor and of the whole shelter, the
// Create room check and the coin count of a gold effect.
//
// Sections:
//   worker bonuses  - ability and level gold of one seated worker (its happiness gold
//                     comes from the character catalogue)
//   production      - GetProductionAmount, GetTotalProductionAmount, isCreateRoomCheck
//   effects         - GetGoldIconCnt
//
// A row that the tables lack (an ability value or level without a row) adds no gold.

#include <cstdint>

#include "model/BonusEventManager.h"
#include "model/RoomManager.h"

namespace {

constexpr std::int32_t kRoomTypeCreate = 2;

using CharacterOwn = CharacterManager::CharacterOwn;

/// Gold of the ability row that the room's relation ability picks: 1 con, 2 dex, 3 str,
/// 4 luck (looked up by the worker's total ability); any other code gives none.
int AbilityGold(std::int32_t relationAbilityType, const CharacterOwn& worker) {
  const CharacterManager& catalogue = CharacterManager::GetInst();
  switch (relationAbilityType) {
    case 1:
      if (const auto row = catalogue.GetConData(worker.GetCon())) return row->m_iPlusCreateGold;
      return 0;
    case 2:
      if (const auto row = catalogue.GetDexData(worker.GetDex())) return row->m_iPlusCreateGold;
      return 0;
    case 3:
      if (const auto row = catalogue.GetStrData(worker.GetStr())) return row->m_iPlusCreateGold;
      return 0;
    case 4:
      if (const auto row = catalogue.GetLuckData(worker.GetLuck())) return row->m_iPlusCreateGold;
      return 0;
    default:
      return 0;
  }
}

/// Gold of the worker's level row, the level found from its stored experience.
int LevelGold(const CharacterOwn& worker) {
  const CharacterManager& catalogue = CharacterManager::GetInst();
  const auto row = catalogue.GetCitizenLevelData(catalogue.GetCitizenLevelByExp(worker.GetExp()));
  return row ? row->m_iPlusCreateGold : 0;
}

}  // namespace

// --- production ---------------------------------------------------------------------

int RoomManager::GetProductionAmount(const RoomFloorData& pFloorData) const {
  int total = 0;
  if (const RoomLevelDataPtr level = GetRoomLevelDataByLevel(pFloorData.m_iShelterRoomId, pFloorData.m_iLevel)) {
    total = level->m_iCreateGold;
  }
  const RoomsDataPtr room = GetRoomData(pFloorData.m_iShelterRoomId);
  const std::int32_t abilityType = room ? room->m_iRelationAbilityType : 0;
  for (const auto& [slot, worker] : pFloorData.m_dWorkSlotList) {
    if (!worker) continue;
    const CharacterManager& catalogue = CharacterManager::GetInst();
    total += AbilityGold(abilityType, *worker) +
             catalogue.GetCreateGoldByHappinessRate(catalogue.GetNowHappinessRate(*worker)) + LevelGold(*worker);
  }
  return total;
}

int RoomManager::GetTotalProductionAmount() const {
  int sum = 0;
  for (const RoomFloorDataPtr& floor : *m_lRoomFloorData) {
    if (!floor || floor->m_isLock) continue;
    const RoomsDataPtr room = GetRoomData(floor->m_iShelterRoomId);
    if (room && room->m_iType == kRoomTypeCreate) {
      sum += GetProductionAmount(*floor);
    }
  }
  return BonusEventManager::Instance().CalcEventApplyValue(BonusEventType::PRODUCTION_COIN, sum);
}

bool RoomManager::isCreateRoomCheck() const {
  for (const RoomFloorDataPtr& floor : *m_lRoomFloorData) {
    if (!floor || floor->m_isLock) continue;
    const RoomsDataPtr room = GetRoomData(floor->m_iShelterRoomId);
    if (room && room->m_iType == kRoomTypeCreate) {
      return true;
    }
  }
  return false;
}

// --- effects ------------------------------------------------------------------------

int RoomManager::GetGoldIconCnt(int gold) { return gold / 100 + 1; }
