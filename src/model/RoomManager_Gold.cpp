// Gold production of the shelter: the gold of one floor and of the whole shelter, the
// Create room check and the coin count of a gold effect.
//
// Sections:
//   worker bonuses  - ability, happiness and level gold of one seated worker
//   production      - GetProductionAmount, GetTotalProductionAmount, isCreateRoomCheck
//   effects         - GetGoldIconCnt
//
// A row that the tables lack (an ability value or level without a row) adds no gold.

#include <cmath>
#include <cstdint>

#include "data/GlobalManager.h"
#include "model/BonusEventManager.h"
#include "model/RoomManager.h"

namespace {

constexpr std::int32_t kRoomTypeCreate = 2;
constexpr std::int32_t kGradeMutant = 1;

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

/// The HP part of a worker's happiness: the bonus of the highest HP-percent threshold
/// reached (rows scanned from the last), 0 when none is reached.
int HappinessByHp(const CharacterOwn& worker) {
  const CharacterManager& catalogue = CharacterManager::GetInst();
  const int maxHp = catalogue.GetMaxHp(worker);
  if (maxHp <= 0) {
    return 0;
  }
  const double percent = static_cast<double>(catalogue.GetNowHp(worker)) * 100.0 / static_cast<double>(maxHp);
  const auto& rows = catalogue.m_lCitizenHpPlusHappiness;
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    if (*it && static_cast<double>((*it)->m_iHp) <= percent) {
      return (*it)->m_iHappinessBonus;
    }
  }
  return 0;
}

/// A worker's happiness: "BASIC_HAPPINESS" plus the room's job bonus, the floor level's
/// bonus, the HP part and the open desire's effect, held within 0 and "MAX_HAPPINESS".
int NowHappiness(const CharacterOwn& worker) {
  const RoomManager& rooms = RoomManager::GetInst();
  int sum = 0;
  if (const RoomManager::RoomFloorDataPtr floor = rooms.GetIsCharacterFloorData(worker.m_iId)) {
    const RoomManager::RoomsDataPtr room = rooms.GetRoomData(floor->m_iShelterRoomId);
    if (room && room->m_iRelationJobId == worker.m_pData->m_iJobId) {
      sum += room->m_iPlusHappiness;
    }
    if (const RoomManager::RoomLevelDataPtr level = rooms.GetRoomNowLevelData(*floor)) {
      sum += level->m_iPlusHappiness;
    }
  }
  sum += HappinessByHp(worker);
  if (worker.m_iDesireId != 0) {
    if (const auto desire = CharacterManager::GetInst().GetDesire(worker.m_iDesireId)) {
      sum += desire->m_iPlusHappiness;
    }
  }
  const GlobalManager& global = GlobalManager::GetInst();
  const int maxHappiness = global.GetConstValue_Int("MAX_HAPPINESS");
  const int happiness = global.GetConstValue_Int("BASIC_HAPPINESS") + sum;
  if (happiness < 0) return 0;
  if (happiness > maxHappiness) return maxHappiness;
  return happiness;
}

/// Happiness as a percentage of "MAX_HAPPINESS" in single precision, halves to even;
/// 0 for a mutant.
int NowHappinessRate(const CharacterOwn& worker) {
  if (worker.m_pData->m_iGrade == kGradeMutant) {
    return 0;
  }
  const float maxHappiness = static_cast<float>(GlobalManager::GetInst().GetConstValue_Int("MAX_HAPPINESS"));
  if (maxHappiness == 0.0f) {
    return 0;
  }
  const float rate = static_cast<float>(NowHappiness(worker)) / maxHappiness * 100.0f;
  return static_cast<int>(std::nearbyint(rate));
}

/// Production gold of a happiness rate: the gold of the last row (in table order) whose
/// threshold is at most the rate, or 0.
int CreateGoldByHappinessRate(int rate) {
  const auto& rows = CharacterManager::GetInst().m_lHappinessCreate;
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    if (*it && (*it)->m_iHappinessRate <= rate) {
      return (*it)->m_iGold;
    }
  }
  return 0;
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
    total += AbilityGold(abilityType, *worker) + CreateGoldByHappinessRate(NowHappinessRate(*worker)) +
             LevelGold(*worker);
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
