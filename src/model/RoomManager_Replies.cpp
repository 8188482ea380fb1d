// Reply handlers of the lobby's floor actions: unlock, upgrade, slot entry and slot exit.
// Each reads every member it needs before it changes anything, so a reply that lacks a
// required member (a JsonError) leaves the floors and citizens as they were. Currencies
// are never touched here: prices and rewards arrive with the reply's "global" block.
//
// Sections:
//   helpers       - request members, list searches
//   unlock        - ParseUnlockFloorData
//   upgrade       - ParseUpgradeFloorData
//   slot entry    - ParseFloorSlotEntry
//   slot exit     - ParseFloorSlotExit
//
// A floor id that is not among the own floors changes nothing (the lobby never builds
// such a request); an entry into a slot already held seats the server's citizen there and
// the one it displaces loses its slot flag; a citizen entering leaves the slot it held.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "frame/SceneTransManager.h"
#include "frame/SoundManager.h"
#include "json/JsonObject.h"
#include "json/JsonRead.h"
#include "json/PlainValue.h"
#include "model/InventoryManager.h"
#include "model/MissionManager.h"
#include "model/RoomManager.h"
#include "net/PlayerManager.h"

namespace {

constexpr std::int32_t kRoomTypeLive = 1;
constexpr std::int32_t kRoomTypeCreate = 2;
constexpr std::int32_t kRoomTypeCure = 3;
constexpr std::int32_t kRoomTypeGate = 4;
constexpr std::int32_t kRoomTypeProduct = 5;
constexpr std::int32_t kConditionItem = 2;
/// Played when a citizen leaves a Live room through the paid instant HP cure.
constexpr std::string_view kAccelCureSound = "etc-sound0005";

using CharacterOwnPtr = CharacterManager::CharacterOwnPtr;
using CharacterOwnList = CharacterManager::CharacterOwnList;

/// A request member read as an integer; missing is a JsonError.
std::int32_t RequestInt(const TolvyJson::PlainMap& request, std::string_view key) {
  const TolvyJson::PlainValue* value = request.Find(key);
  if (value == nullptr) {
    throw TolvyJson::JsonError("request member \"" + std::string(key) + "\" is missing");
  }
  return TolvyJson::ToInt(*value, key);
}

/// The position of the first record of that serial in the list, or end.
CharacterOwnList::iterator FindBySrl(CharacterOwnList& list, std::int32_t srl) {
  return std::find_if(list.begin(), list.end(), [srl](const CharacterOwnPtr& c) { return c && c->m_iId == srl; });
}

/// Removes the first work-slot entry of the floor that holds the citizen of that serial.
bool EraseFromSlots(RoomManager::RoomFloorData& floor, std::int32_t srl) {
  for (auto it = floor.m_dWorkSlotList.begin(); it != floor.m_dWorkSlotList.end(); ++it) {
    if (it->second && it->second->m_iId == srl) {
      floor.m_dWorkSlotList.erase(it);
      return true;
    }
  }
  return false;
}

/// Seats the citizen in the slot: it first leaves any slot it held on any own floor, and
/// a citizen the entry displaces loses its slot flag, so no worker is left counted twice
/// or counted where it no longer sits.
void SeatInSlot(RoomManager::RoomFloorDataList& floors, RoomManager::RoomFloorData& target, int slot,
                const CharacterOwnPtr& citizen) {
  for (const RoomManager::RoomFloorDataPtr& floor : floors) {
    if (!floor) continue;
    std::erase_if(floor->m_dWorkSlotList, [&citizen](const auto& entry) {
      return entry.second && entry.second->m_iId == citizen->m_iId;
    });
  }
  const auto held = target.m_dWorkSlotList.find(slot);
  if (held != target.m_dWorkSlotList.end() && held->second && held->second != citizen) {
    held->second->m_isSlotStart = false;
  }
  target.m_dWorkSlotList[slot] = citizen;
}

/// The room type code of the floor's room; 0 when the room kind has no row.
std::int32_t RoomTypeOf(const RoomManager& rooms, const RoomManager::RoomFloorData& floor) {
  const RoomManager::RoomsDataPtr room = rooms.GetRoomData(floor.m_iShelterRoomId);
  return room ? room->m_iType : 0;
}

}  // namespace

// --- unlock -------------------------------------------------------------------------

void RoomManager::ParseUnlockFloorData(const TolvyJson::JsonObjectCollection& data) {
  const RoomFloorDataPtr floor = GetRoomFloorData(TolvyJson::ReadInt(data, "unlockId"));
  if (!floor) {
    return;
  }
  floor->m_isLock = false;
  // Item conditions are paid for with the items; citizen conditions cost nothing.
  for (const int conditionId : floor->m_aUnlockConditionId) {
    const FloorUnlockConditionPtr condition = GetFloorUnlockCondition(conditionId);
    if (condition && condition->m_iType == kConditionItem) {
      InventoryManager::GetInst().MinusItem(condition->m_iRefId, condition->m_iRef);
    }
  }
}

// --- upgrade ------------------------------------------------------------------------

void RoomManager::ParseUpgradeFloorData(const TolvyJson::JsonObjectCollection& data,
                                        const TolvyJson::PlainMap& request) {
  const std::int32_t floorId = RequestInt(request, "id");
  const std::int32_t level = TolvyJson::ReadInt(data, "level");
  const RoomFloorDataPtr floor = GetRoomFloorData(floorId);
  if (!floor) {
    return;
  }
  floor->m_iLevel = level;

  const int gateHp = CalcGateHp(*m_lRoomFloorData);
  PlayerManager::GetInst().m_iGateHP = gateHp;
  SceneTransManager::GetInst().SetGateHp(gateHp);

  MissionManager& missions = MissionManager::GetInst();
  missions.IncreaseActiveMissionData(MissionManager::MissionType::SpecificStructure, floor->m_iShelterRoomId, 1, 0);
  missions.IncreaseActiveMissionData(MissionManager::MissionType::TotalStructure, 0, 1, 0);
}

// --- slot entry ---------------------------------------------------------------------

void RoomManager::ParseFloorSlotEntry(const TolvyJson::JsonObjectCollection& data) {
  const TolvyJson::JsonObjectCollectionPtr entry = TolvyJson::ReadOptObject(data, "onEntryCharacter");
  if (!entry) {
    return;
  }
  const std::int32_t srl = TolvyJson::ReadInt(*entry, "srl");
  const TolvyJson::JsonObjectCollectionPtr slotData = TolvyJson::ReadObject(*entry, "data");
  const std::int32_t floorId = TolvyJson::ReadInt(*slotData, "shelterFloorId");
  const std::int32_t slot = TolvyJson::ReadInt(*slotData, "shelterRoomSlot");
  const std::int64_t startTime = TolvyJson::ReadInt64(*slotData, "shelterRoomTaskStartTs");

  const RoomFloorDataPtr floor = GetRoomFloorData(floorId);
  if (!floor) {
    return;
  }
  PlayerManager& player = PlayerManager::GetInst();
  const std::int32_t roomType = RoomTypeOf(*this, *floor);
  switch (roomType) {
    case kRoomTypeLive:
    case kRoomTypeCreate:
    case kRoomTypeGate:
    case kRoomTypeProduct: {
      CharacterOwnList& inside = *player.m_lCharacterList;
      const auto found = FindBySrl(inside, srl);
      if (found == inside.end()) {
        return;
      }
      const CharacterOwnPtr citizen = *found;
      // A workshop worker's time is kept by its recipe, not by the slot timer.
      citizen->m_isSlotStart = roomType != kRoomTypeProduct;
      citizen->m_iSlotStartTime = startTime;
      SeatInSlot(*m_lRoomFloorData, *floor, slot, citizen);
      return;
    }
    case kRoomTypeCure: {
      CharacterOwnList& waiting = *player.m_lWaitCharacterList;
      const auto found = FindBySrl(waiting, srl);
      if (found == waiting.end()) {
        return;
      }
      const CharacterOwnPtr mutant = *found;
      mutant->m_isSlotStart = true;
      mutant->m_iSlotStartTime = startTime;
      SeatInSlot(*m_lRoomFloorData, *floor, slot, mutant);
      player.m_lCharacterList->push_back(mutant);
      waiting.erase(found);
      return;
    }
    default:
      // Train rooms and unknown kinds seat nobody.
      return;
  }
}

// --- slot exit ----------------------------------------------------------------------

void RoomManager::ParseFloorSlotExit(const TolvyJson::JsonObjectCollection& data,
                                     const TolvyJson::PlainMap& request) {
  PlayerManager& player = PlayerManager::GetInst();

  // Reads first: the citizen leaving and the one removed are both known before either
  // changes, so a reply lacking a member changes nothing.
  const TolvyJson::JsonObjectCollectionPtr onCharacter = TolvyJson::ReadOptObject(data, "onCharacter");
  std::int32_t srl = 0;
  std::int64_t startTime = 0;
  std::optional<std::int32_t> hp;
  std::optional<std::int32_t> exp;
  if (onCharacter) {
    srl = RequestInt(request, "characterSrl");
    startTime = TolvyJson::ReadInt64(*onCharacter, "shelterRoomTaskStartTs");
    hp = TolvyJson::ReadOptInt(*onCharacter, "hp");
    exp = TolvyJson::ReadOptInt(*onCharacter, "exp");
  }
  const std::optional<std::int32_t> removeSrl = TolvyJson::ReadOptInt(data, "onRemoveCharacterSrl");

  if (onCharacter) {
    CharacterOwnList& inside = *player.m_lCharacterList;
    const auto found = FindBySrl(inside, srl);
    if (found != inside.end()) {
      const CharacterOwnPtr citizen = *found;
      citizen->m_isSlotStart = false;
      citizen->m_iSlotStartTime = startTime;
      const RoomFloorDataPtr floor = GetIsCharacterFloorData(srl);
      if (floor && RoomTypeOf(*this, *floor) == kRoomTypeLive && request.Contains("onAccelIfEffect")) {
        SoundManager::Instance().PlayShot(kAccelCureSound);
      }
      if (hp) {
        citizen->m_iHp = *hp;
        citizen->m_iPlusHp = 0;
      }
      if (exp) {
        citizen->SetExp(*exp);
        citizen->m_iPlusExp = 0;
      }
      if (floor) {
        EraseFromSlots(*floor, srl);
      }
    }
  }

  if (removeSrl) {
    CharacterOwnList& inside = *player.m_lCharacterList;
    const auto found = FindBySrl(inside, *removeSrl);
    if (found != inside.end()) {
      inside.erase(found);
    }
    for (const RoomFloorDataPtr& floor : *m_lRoomFloorData) {
      if (floor && EraseFromSlots(*floor, *removeSrl)) {
        break;
      }
    }
  }
}
