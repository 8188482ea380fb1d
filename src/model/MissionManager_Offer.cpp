// Which missions are on offer and the replies that replace active missions.
//
// Sections:
//   open conditions - CheckOpenTypeCondition and the map-chain test
//   draw            - PickNextMission, PickRandomMission
//   replies         - ParseMissionData (login), ParseMissionChangeData, ParseMissionUpdateData

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "data/MapManager.h"
#include "engine/core/Random.h"
#include "json/JsonRead.h"
#include "model/InventoryManager.h"
#include "model/MissionManager.h"
#include "model/RoomManager.h"
#include "net/PlayerManager.h"

namespace {

using MissionData = MissionManager::MissionData;
using MissionDataPtr = std::shared_ptr<MissionData>;

/// Room type code of the item workshop.
constexpr std::int32_t kRoomTypeProduct = 5;
/// Map unlock condition kind: the player's cleared mission count.
constexpr auto kUnlockByClearedMissions = static_cast<std::int32_t>(MapManager::MapUnlockConditionType::MissionClearCount);

/// Over the unlocked own floors (of room `roomId` only, when given): the sum of the levels
/// still open to them, the number of level rows of the floor's room minus its level.
long long RemainingUpgrades(std::optional<int> roomId) {
  const RoomManager& rooms = RoomManager::GetInst();
  long long sum = 0;
  for (const auto& floor : *rooms.m_lRoomFloorData) {
    if (!floor || floor->m_isLock) continue;
    if (roomId && floor->m_iShelterRoomId != *roomId) continue;
    sum += rooms.GetRoomMaxLevel(floor->m_iShelterRoomId) - floor->m_iLevel;
  }
  return sum;
}

bool HasUnlockedWorkshop() {
  const RoomManager& rooms = RoomManager::GetInst();
  for (const auto& floor : *rooms.m_lRoomFloorData) {
    if (!floor || floor->m_isLock) continue;
    const RoomManager::RoomsDataPtr room = rooms.GetRoomData(floor->m_iShelterRoomId);
    if (room && room->m_iType == kRoomTypeProduct) return true;
  }
  return false;
}

/// Free inventory space: the capacity of the level in force (0 without its row) minus the
/// items held.
long long FreeInventorySpace() {
  const InventoryManager& inventory = InventoryManager::GetInst();
  const InventoryManager::InventoryDataPtr level = inventory.GetInventoryData(inventory.m_iNowInventoryLevel);
  const long long capacity = level ? level->m_iCount : 0;
  return capacity - inventory.GetNowItemCount();
}

/// Visits the cleared-mission unlock conditions of `map` with whether each is met. A
/// condition id without a row is not of that kind and is passed over.
template <typename Visit>
void ForEachClearedMissionCondition(const MapManager::MapData& map, Visit visit) {
  const MapManager& maps = MapManager::GetInst();
  for (const std::int32_t id : map.m_aUnlockCondition) {
    const MapManager::UnlockConditionDataPtr condition = maps.GetUnlockConditionData(id);
    if (condition && condition->m_iType == kUnlockByClearedMissions) {
      visit(maps.ConditionCheck(id));
    }
  }
}

/// Open condition 8: offers missions along the map chain. While the map before ref1 and
/// ref1 itself are open, it holds until map ref2 is open or its mission goal is reached;
/// while ref1 is still locked, it holds once ref1's mission goal is reached.
bool OpenMissionQuestId(int ref1, int ref2) {
  const MapManager& maps = MapManager::GetInst();
  if (!maps.GetMapData(ref1) || !maps.GetMapData(ref2)) return false;
  const MapManager::MapDataPtr before = maps.GetMapData(std::max(1, ref1 - 1));
  const MapManager::MapDataPtr current = maps.GetMapData(std::max(1, ref1));
  const MapManager::MapDataPtr target = maps.GetMapData(ref2);
  if (!before || !current || before->m_isLock || !current->m_isActive) return false;
  if (!current->m_isLock) {
    if (!target->m_isLock) return false;
    bool anyMet = false;
    ForEachClearedMissionCondition(*target, [&anyMet](bool met) { anyMet = anyMet || met; });
    return !anyMet;
  }
  bool allMet = true;
  ForEachClearedMissionCondition(*maps.GetMapData(ref1), [&allMet](bool met) { allMet = allMet && met; });
  return allMet;
}

/// An integer member of a request map, read through its text; missing is a JsonError.
int RequestInt(const TolvyJson::PlainMap& request, std::string_view key) {
  const TolvyJson::PlainValue* value = request.Find(key);
  if (value == nullptr) {
    throw TolvyJson::JsonError("member \"" + std::string(key) + "\" is missing");
  }
  return TolvyJson::ToInt(*value, key);
}

/// The first element of a list member of a request map; missing or empty is a JsonError.
int RequestFirstInt(const TolvyJson::PlainMap& request, std::string_view key) {
  const TolvyJson::PlainValue* value = request.Find(key);
  if (value == nullptr || !value->GetList() || value->GetList()->Empty()) {
    throw TolvyJson::JsonError("member \"" + std::string(key) + "\" is not a list with an element");
  }
  return TolvyJson::ToInt(value->GetList()->At(0), key);
}

}  // namespace

// ---- open conditions ----------------------------------------------------------------------

bool MissionManager::CheckOpenTypeCondition(MissionOpenType eType, int iRef1, int iRef2) const {
  switch (eType) {
    case MissionOpenType::AllowEverything:
      return true;
    case MissionOpenType::OpenedQuestId: {
      const MapManager& maps = MapManager::GetInst();
      const MapManager::MapDataPtr opened = maps.GetMapData(iRef1);
      const MapManager::MapDataPtr locked = maps.GetMapData(iRef2);
      return opened && locked && !opened->m_isLock && locked->m_isLock;
    }
    case MissionOpenType::RemainItemSpace:
      return FreeInventorySpace() < iRef1;
    case MissionOpenType::TotalPossibleUpgradeBuild:
      return RemainingUpgrades(std::nullopt) >= iRef1;
    case MissionOpenType::SpecificPossibleUpgradeBuild:
      return RemainingUpgrades(iRef1) >= iRef2;
    case MissionOpenType::CitizenCntLess:
      return PlayerManager::GetInst().GetCitizenCount() < iRef1;
    case MissionOpenType::UnlockedWorkshop:
      return HasUnlockedWorkshop();
    case MissionOpenType::ProductionAmount: {
      const int amount = RoomManager::GetInst().GetTotalProductionAmount();
      return iRef1 <= amount && amount <= iRef2;
    }
    case MissionOpenType::OpenMissionQuestId:
      return OpenMissionQuestId(iRef1, iRef2);
  }
  return false;
}

// ---- draw ---------------------------------------------------------------------------------

std::shared_ptr<MissionManager::MissionData> MissionManager::PickNextMission(int /*iCloseId*/) const {
  return PickRandomMission();
}

std::shared_ptr<MissionManager::MissionData> MissionManager::PickRandomMission() const {
  const MissionDataList& active = PlayerManager::GetInst().m_pMissionList;
  MissionDataList candidates;
  for (const auto& condition : m_pOpenCondiList) {
    if (!condition || !CheckOpenTypeCondition(condition->m_eOpenType, condition->m_iOpenRef1, condition->m_iOpenRef2)) {
      continue;
    }
    for (const std::int32_t id : condition->m_aMissionIds) {
      MissionDataPtr row = GetMissionData(id);
      // An id without a catalogue row offers nothing.
      if (row && std::find(active.begin(), active.end(), row) == active.end()) {
        candidates.push_back(std::move(row));
      }
    }
  }
  if (candidates.empty()) {
    return nullptr;
  }
  const int count = static_cast<int>(std::min<std::size_t>(candidates.size(), std::numeric_limits<int>::max()));
  return candidates[static_cast<std::size_t>(engine::Random::Range(0, count))];
}

// ---- replies ------------------------------------------------------------------------------

void MissionManager::ParseMissionData(const TolvyJson::JsonArrayCollection& datas) {
  MissionDataList missions;
  std::vector<int> counts;
  for (int i = 0; i < datas.Count(); ++i) {
    const TolvyJson::JsonObjectCollectionPtr element = TolvyJson::ReadObject(datas, i);
    const int id = TolvyJson::ReadInt(*element, "missionId");
    const int cnt = TolvyJson::ReadInt(*element, "cnt");
    if (MissionDataPtr row = GetMissionData(id)) {
      missions.push_back(std::move(row));
      counts.push_back(cnt);
    }
  }
  // Every element read: only now change the rows and the list.
  for (std::size_t i = 0; i < missions.size(); ++i) {
    missions[i]->m_iProgress = counts[i];
  }
  PlayerManager::GetInst().m_pMissionList = std::move(missions);
}

void MissionManager::ReplaceActiveMission(int closeId, int openId, bool reward) {
  MissionDataList& active = PlayerManager::GetInst().m_pMissionList;
  const auto closed = std::find_if(active.begin(), active.end(),
                                   [closeId](const MissionDataPtr& m) { return m && m->m_iId == closeId; });
  // The new mission takes the closed one's place; a closed id that is not listed closes
  // nothing and pays nothing, and the new mission is then added at the end.
  std::size_t index = active.size();
  if (closed != active.end()) {
    index = static_cast<std::size_t>(closed - active.begin());
    const MissionDataPtr mission = *closed;
    std::erase(m_pMissionCompleteList, mission);
    std::erase(m_pMissionProgressList, mission);
    mission->m_bCheckedComp = false;
    mission->m_bCheckedProg = false;
    mission->m_iProgress = 0;
    if (reward) {
      PlayerManager& player = PlayerManager::GetInst();
      const long long gold = static_cast<long long>(player.GetGold()) + mission->m_iRewardRef;
      player.SetGold(static_cast<int>(std::clamp<long long>(gold, std::numeric_limits<int>::min(),
                                                            std::numeric_limits<int>::max())));
    }
    active.erase(closed);
  }
  // A new mission the catalogue lacks, or one already listed, is not added: the list never
  // holds an empty entry or a mission twice.
  const MissionDataPtr opened = GetMissionData(openId);
  if (opened && std::find(active.begin(), active.end(), opened) == active.end()) {
    active.insert(active.begin() + static_cast<std::ptrdiff_t>(std::min(index, active.size())), opened);
  }
}

void MissionManager::ParseMissionChangeData(const TolvyJson::PlainMap& request) {
  const int closeId = RequestInt(request, "closeId");
  const int openId = RequestInt(request, "openId");
  ReplaceActiveMission(closeId, openId, false);
}

void MissionManager::ParseMissionUpdateData(const TolvyJson::PlainMap& request) {
  const int closeId = RequestFirstInt(request, "completeIds");
  const int openId = RequestFirstInt(request, "openIds");
  ReplaceActiveMission(closeId, openId, true);
}
