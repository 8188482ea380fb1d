// Reply handlers of the lobby's citizen actions: banishment, letting in, cure steps and the
// cure's end, workshop production, work-room experience, equipment, carried items sold or
// turned into fuel, desires, RP refills, names, bought levels and the random event.
//
// Sections:
//   remove and let in  - ParseRemoveCharacterData, ParseConvertInside
//   rooms              - ParseCureData, ParseCitizenChanageData, ParseProductItemStart,
//                        ParseUpdateExp
//   equipment, items   - ParseEquipItem, ParseSellsHaveItem, ParseFuelsHaveItem
//   desires, RP, names - ParseCharacterDesire, ParseDesireReset, ParseCureRpData,
//                        ParseAllCureRpData, ParseChangeName
//   gold level, event  - ParseGoldLevelUpData, ParseRandomEvent
//
// Many of these apply what the request asked for: the server's reply only acknowledges.
// Every handler reads all the members it uses before its first change.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "data/MapManager.h"
#include "frame/SubUtill.h"
#include "json/JsonObject.h"
#include "json/JsonRead.h"
#include "json/PlainValue.h"
#include "model/CharacterManager.h"
#include "model/CharacterReplyHelpers.h"
#include "model/InventoryManager.h"
#include "model/ItemManager.h"
#include "model/MissionManager.h"
#include "model/RoomManager.h"
#include "model/Saturate.h"
#include "net/PlayerManager.h"

namespace {

using namespace characterreplies;
using MissionType = MissionManager::MissionType;

// The grade ParseAllCureRpData refills; citizens inside with another grade keep their RP.
constexpr std::int32_t kGradeCitizen = 2;

// Returns the profile's own list by reference, so a handler that changes a record found here
// changes the one the rest of the game sees.
CharacterOwnList& InsideList() { return *PlayerManager::GetInst().m_lCharacterList; }

/// Removes from the floor's work slots the first slot held by that serial.
bool EraseFromSlots(RoomManager::RoomFloorData& floor, std::int32_t srl) {
  // Slots may hold a null record, so the pointer is tested before its id. The erase invalidates
  // the iterator, which is why the function returns at once and does not go on to a second slot.
  for (auto it = floor.m_dWorkSlotList.begin(); it != floor.m_dWorkSlotList.end(); ++it) {
    if (it->second && it->second->m_iId == srl) {
      floor.m_dWorkSlotList.erase(it);
      return true;
    }
  }
  return false;
}

/// Takes `count` of item `id` off the citizen's first carried entry of that id, removing
/// the entry when it reaches 0 or less. No such entry changes nothing.
void TakeCarried(CharacterOwn& citizen, std::int32_t id, std::int32_t count) {
  for (auto it = citizen.m_lHaveItem.begin(); it != citizen.m_lHaveItem.end(); ++it) {
    if (it->m_iId == id) {
      // The count is widened to 64 bits before its sign is turned, because the lowest 32-bit value
      // has no 32-bit negative. Carrying 5 and taking 3 leaves 2; taking 7 gives -2, and the entry
      // is erased below.
      it->m_iCount = saturate::Add(it->m_iCount, -std::int64_t{count});
      if (it->m_iCount <= 0) {
        citizen.m_lHaveItem.erase(it);
      }
      // Leaves after the first match, both because the iterator may now be invalid and because a
      // shortfall is not carried over to a later entry of the same id.
      return;
    }
  }
}

// Kind of an item by its catalogue row. An id without a row gives 0, which falls into the default
// branch of the switches that use it.
int ItemKind(std::int32_t id) {
  const ItemManager::ItemDataPtr row = ItemManager::GetInst().GetItemData(id);
  return row ? row->m_iType : 0;
}

void CountMission(MissionType type, std::int32_t value) {
  MissionManager::GetInst().IncreaseActiveMissionData(type, 0, value, 0);
}

}  // namespace

// --- remove and let in ----------------------------------------------------------------

void CharacterManager::ParseRemoveCharacterData(const TolvyJson::JsonObjectCollection& /*data*/,
                                                const TolvyJson::PlainMap& request) {
  // The number is cast without a check; a value that matches no case below reaches the default
  // branch and changes nothing.
  const auto type = static_cast<RemoveCharacterType>(RequestInt(request, "type"));
  std::vector<std::int32_t> srls;
  for (const TolvyJson::PlainValue& value : RequestList(request, "srls")) {
    srls.push_back(TolvyJson::ToInt(value, "srls"));
  }

  PlayerManager& player = PlayerManager::GetInst();
  switch (type) {
    case RemoveCharacterType::InsideCitizenList:
    case RemoveCharacterType::InsideCitizenInfo: {
      // Out of every floor's slots first, then out of the door queue and the list.
      for (const std::int32_t srl : srls) {
        // Unlike ParseCitizenChanageData, this does not stop at the first floor that held the
        // citizen, so each floor loses one slot held by that serial.
        for (const RoomManager::RoomFloorDataPtr& floor : *RoomManager::GetInst().m_lRoomFloorData) {
          if (floor) EraseFromSlots(*floor, srl);
        }
      }
      CharacterOwnList& inside = *player.m_lCharacterList;
      for (const std::int32_t srl : srls) {
        const auto found = FindBySrl(inside, srl);
        // A serial that is not inside is skipped, so one listed twice in the request finds nothing
        // the second time.
        if (found == inside.end()) continue;
        // The wait type is read through the found iterator, so the queue has to be dealt with
        // before the erase. The list reader puts a record with a nonzero wait type into both the
        // inside and the explore list, and erasing it from one would leave it in the other.
        if ((*found)->m_iExploreWaitType != 0) {
          LeaveDoorQueue(*player.m_lExploreWaitList, srl);
        }
        inside.erase(found);
      }
      return;
    }
    // Waiting records are in neither a work slot nor the door queue when the list reader files
    // them, so leaving the waiting list is all that is needed here.
    case RemoveCharacterType::WaitCitizenList:
    case RemoveCharacterType::WaitMutationList:
    case RemoveCharacterType::WaitCitizenInfo: {
      CharacterOwnList& waiting = *player.m_lWaitCharacterList;
      for (const std::int32_t srl : srls) {
        const auto found = FindBySrl(waiting, srl);
        if (found != waiting.end()) waiting.erase(found);
      }
      return;
    }
    case RemoveCharacterType::RescueMutation: {
      for (const std::int32_t srl : srls) {
        // A rescued record lives in its rescuer's own list, not in the profile's, so each citizen
        // inside is searched. The break ends the search for this serial and the outer loop goes on
        // with the next one.
        for (const CharacterOwnPtr& citizen : *player.m_lCharacterList) {
          if (!citizen) continue;
          const auto found = FindBySrl(citizen->m_lRescueCharacter, srl);
          if (found != citizen->m_lRescueCharacter.end()) {
            citizen->m_lRescueCharacter.erase(found);
            break;
          }
        }
      }
      return;
    }
    default:
      return;
  }
}

// Moves a waiting record to the end of the inside list. It gets no work slot here, and a serial
// that is not waiting changes nothing.
void CharacterManager::ParseConvertInside(const TolvyJson::PlainMap& request) {
  const std::int32_t srl = RequestInt(request, "srl");
  PlayerManager& player = PlayerManager::GetInst();
  CharacterOwnList& waiting = *player.m_lWaitCharacterList;
  const auto found = FindBySrl(waiting, srl);
  if (found == waiting.end()) return;
  // This copy of the shared pointer keeps the record alive when the erase drops the list's own,
  // and the record can then be moved into the other list.
  CharacterOwnPtr record = *found;
  waiting.erase(found);
  player.m_lCharacterList->push_back(std::move(record));
}

// --- rooms ------------------------------------------------------------------------------

void CharacterManager::ParseCureData(const TolvyJson::JsonObjectCollection& data, const TolvyJson::PlainMap& request) {
  const std::int32_t srl = RequestInt(request, "characterSrl");
  const TolvyJson::JsonObjectCollectionPtr character = TolvyJson::ReadObject(data, "character");
  const std::int32_t cureCount = TolvyJson::ReadInt(*character, "cureCnt");
  const std::int64_t startTime = TolvyJson::ReadInt64(*character, "shelterRoomTaskStartTs");
  // The reply carries the new totals, so both fields are overwritten and not added to. A serial
  // that is not inside leaves everything as it was.
  if (const CharacterOwnPtr mutant = FindRecord(InsideList(), srl)) {
    mutant->m_iCureCount = cureCount;
    mutant->m_iSlotStartTime = startTime;
  }
}

// Ends a cure: the mutant leaves its work slot, takes the values the server sent, and moves from
// the inside list to the waiting list as the same record.
void CharacterManager::ParseCitizenChanageData(const TolvyJson::JsonObjectCollection& data,
                                               const TolvyJson::PlainMap& request) {
  const std::int32_t srl = RequestInt(request, "characterSrl");
  // The partial reader's members are read before the mutant leaves its slot.
  const CharacterOwnUpdate update = ReadCharacterOwnUpdate(*TolvyJson::ReadObject(data, "character"));

  for (const RoomManager::RoomFloorDataPtr& floor : *RoomManager::GetInst().m_lRoomFloorData) {
    if (floor && EraseFromSlots(*floor, srl)) break;
  }
  PlayerManager& player = PlayerManager::GetInst();
  CharacterOwnList& inside = *player.m_lCharacterList;
  const auto found = FindBySrl(inside, srl);
  if (found != inside.end()) {
    // The pointer is copied before the erase so the record survives the move. The update also
    // replaces its equipment, clears its carried items and rescued characters, and resets its
    // start time and wait type to 0.
    CharacterOwnPtr record = *found;
    ApplyCharacterOwnUpdate(*record, update);
    inside.erase(found);
    player.m_lWaitCharacterList->push_back(std::move(record));
  }
  // Counted once per reply, outside the lookup above, so it does not depend on the record being
  // found.
  MissionManager::GetInst().IncreaseActiveMissionData(MissionType::CureMutant, 0, 1, 0);
}

void CharacterManager::ParseProductItemStart(const TolvyJson::JsonObjectCollection& data,
                                             const TolvyJson::PlainMap& request) {
  const std::int32_t srl = RequestInt(request, "characterSrl");
  const TolvyJson::JsonObjectCollectionPtr character = TolvyJson::ReadObject(data, "character");
  const std::int64_t startTime = TolvyJson::ReadInt64(*character, "shelterRoomTaskStartTs");
  const std::int32_t recipeId = TolvyJson::ReadInt(*character, "itemRecipeId");

  // Start flag, time and recipe are set together. The list reader seats a workshop worker with
  // recipe 0 as not started, so a started worker goes with a nonzero recipe.
  if (const CharacterOwnPtr worker = FindRecord(InsideList(), srl)) {
    worker->m_isSlotStart = true;
    worker->m_iSlotStartTime = startTime;
    worker->m_iProductItemRecipeId = recipeId;
  }
  // A recipe the catalogue lacks has no materials to spend.
  if (const ItemManager::ItemRecipeDataPtr recipe = ItemManager::GetInst().GetItemRecipeData(recipeId)) {
    InventoryManager& inventory = InventoryManager::GetInst();
    // Column 0 is the item id and column 1 the amount: rows {12, 3} and {15, 1} take three of item
    // 12 and one of item 15. The column test is part of the loop condition, so a table with fewer
    // than two columns spends nothing and is not read past its width.
    for (int row = 0; row < recipe->m_aNeedItems.Rows() && recipe->m_aNeedItems.Columns() >= 2; ++row) {
      inventory.MinusItem(recipe->m_aNeedItems.At(row, 0), recipe->m_aNeedItems.At(row, 1));
    }
  }
}

void CharacterManager::ParseUpdateExp(const TolvyJson::JsonObjectCollection& data, const TolvyJson::PlainMap& request) {
  const std::int32_t srl = RequestInt(request, "characterSrl");
  const TolvyJson::JsonObjectCollectionPtr character = TolvyJson::ReadObject(data, "character");
  const std::int32_t exp = TolvyJson::ReadInt(*character, "exp");
  const std::int32_t hp = TolvyJson::ReadInt(*character, "hp");
  const std::int32_t rp = TolvyJson::ReadInt(*character, "rp");
  const std::int64_t startTime = TolvyJson::ReadInt64(*character, "shelterRoomTaskStartTs");
  if (const CharacterOwnPtr citizen = FindRecord(InsideList(), srl)) {
    citizen->SetExp(exp);
    citizen->m_iHp = hp;
    citizen->m_iRp = rp;
    // The server's exp is the whole total, not an increment, so the extra amount held beside it
    // starts again from 0.
    citizen->m_iPlusExp = 0;
    citizen->m_iSlotStartTime = startTime;
  }
}

// --- equipment and carried items ------------------------------------------------------------

void CharacterManager::ParseEquipItem(const TolvyJson::JsonObjectCollection& data, const TolvyJson::PlainMap& request) {
  const std::int32_t srl = RequestInt(request, "srl");
  const std::int32_t itemId = RequestInt(request, "itemId");
  const bool isUnequip = RequestBool(request, "isUnequip");
  // The kind is asked of the request only when there is no item id; otherwise it comes from the
  // item's catalogue row. A request with an id need not carry this member.
  const std::int32_t itemType = itemId == 0 ? RequestInt(request, "itemType") : 0;
  const std::int32_t rp = TolvyJson::ReadInt(*TolvyJson::ReadObject(data, "updateCharacter"), "rp");
  // The item an equip replaced, when the server put it back into the inventory; without
  // this member the replaced item is gone.
  const std::int32_t returnItemId = TolvyJson::ReadOptInt(data, "returnItemId").value_or(0);

  const CharacterOwnPtr citizen = FindRecord(InsideList(), srl);
  if (!citizen) return;
  citizen->m_iRp = rp;
  // Id 0 means taking off whatever is worn of the given kind. This path returns before the mission
  // counts, which are for putting an item on.
  if (itemId == 0) {
    RemoveEquipItemByType(*citizen, itemType, isUnequip);
    return;
  }
  // Must be looked up before EquipItem runs, since that call changes what is worn.
  const ItemManager::ItemDataPtr worn = citizen->GetEquipItemData(ItemKind(itemId));
  // With item 31 worn, a returnItemId of 31 makes this true, while a reply without the member
  // gives 0 and makes it false unless isUnequip is set. The test against 0 keeps the absent member
  // from matching an item.
  const bool isReturned = isUnequip || (worn && returnItemId != 0 && worn->m_iId == returnItemId);
  EquipItem(*citizen, itemId, isReturned);
  MissionManager& missions = MissionManager::GetInst();
  // Kinds 2, 3 and 4 are the suit, mask and bot kinds under which the server object's equipment
  // keys are read and written.
  switch (ItemKind(itemId)) {
    case 3: missions.IncreaseActiveMissionData(MissionType::EquipMask, 0, 1, 0); break;
    case 2: missions.IncreaseActiveMissionData(MissionType::EquipCloth, 0, 1, 0); break;
    case 4: missions.IncreaseActiveMissionData(MissionType::EquipBot, 0, 1, 0); break;
    default: break;
  }
}

// Applies a sale to the citizen's carried items and to the missions. The pairs come from the
// request, and an unknown citizen ends it before either changes.
void CharacterManager::ParseSellsHaveItem(const TolvyJson::PlainMap& request) {
  const std::int32_t srl = RequestInt(request, "characterSrl");
  const auto pairs = RequestPairs(request);
  const CharacterOwnPtr citizen = FindRecord(InsideList(), srl);
  if (!citizen) return;
  for (const auto& [id, count] : pairs) {
    TakeCarried(*citizen, id, count);
    // Each sale counts towards the general mission and then towards the one of its kind: three
    // items of kind 2 add 3 to SellItem and 3 to SellCloth.
    CountMission(MissionType::SellItem, count);
    switch (ItemKind(id)) {
      case 1: CountMission(MissionType::SellMaterial, count); break;
      case 2: CountMission(MissionType::SellCloth, count); break;
      case 3: CountMission(MissionType::SellMask, count); break;
      case 4: CountMission(MissionType::SellBot, count); break;
      default: break;
    }
  }
}

// Takes the items off the citizen as a sale does, but counts no mission.
void CharacterManager::ParseFuelsHaveItem(const TolvyJson::PlainMap& request) {
  const std::int32_t srl = RequestInt(request, "characterSrl");
  const auto pairs = RequestPairs(request);
  const CharacterOwnPtr citizen = FindRecord(InsideList(), srl);
  if (!citizen) return;
  for (const auto& [id, count] : pairs) {
    TakeCarried(*citizen, id, count);
  }
}

// --- desires, RP and names -------------------------------------------------------------------

void CharacterManager::ParseCharacterDesire(const TolvyJson::JsonObjectCollection& /*data*/) {
  // Nothing in the reply is read; its arrival alone stamps the time, taken from the server's clock
  // and not the device's.
  PlayerManager::GetInst().m_iLastDesireTime = SubUtill::GetServerTime();
}

void CharacterManager::ParseDesireReset(const TolvyJson::PlainMap& request) {
  const std::int32_t srl = RequestInt(request, "srl");
  // Goes through the whole list without stopping at the first match, and clears the desire and its
  // count together so neither is left without the other.
  for (const CharacterOwnPtr& citizen : InsideList()) {
    if (citizen && citizen->m_iId == srl) {
      citizen->m_iDesireId = 0;
      citizen->m_iDesireCnt = 0;
    }
  }
}

void CharacterManager::ParseCureRpData(const TolvyJson::PlainMap& request) {
  const std::int32_t srl = RequestInt(request, "srl");
  if (const CharacterOwnPtr citizen = FindRecord(InsideList(), srl)) {
    citizen->m_iRp = GetMaxRp(*citizen);
  }
}

void CharacterManager::ParseAllCureRpData() {
  // Every maximum is computed before the first is written, so a missing constant changes
  // nobody.
  const MapManager& maps = MapManager::GetInst();
  // Raw pointers are enough here because the inside list owns the records and does not change
  // between the two loops.
  std::vector<std::pair<CharacterOwn*, std::int32_t>> refills;
  for (const CharacterOwnPtr& citizen : InsideList()) {
    // Citizens away on an automatic exploration are left out, as are other grades. The record's
    // base data is read without a null test, so each record in the list must have it.
    if (citizen && citizen->m_pData->m_iGrade == kGradeCitizen && !maps.IsAutoExploreCharacter(citizen->m_iId)) {
      refills.emplace_back(citizen.get(), GetMaxRp(*citizen));
    }
  }
  for (const auto& [citizen, maxRp] : refills) {
    citizen->m_iRp = maxRp;
  }
}

void CharacterManager::ParseChangeName(const TolvyJson::PlainMap& request) {
  const std::int32_t srl = RequestInt(request, "srl");
  std::string name = RequestText(request, "name");
  if (const CharacterOwnPtr citizen = FindRecord(InsideList(), srl)) {
    citizen->m_pData->m_strName = std::move(name);
  }
}

// --- gold level-up and the random event -------------------------------------------------------

void CharacterManager::ParseGoldLevelUpData(const TolvyJson::JsonObjectCollection& data,
                                            const TolvyJson::PlainMap& request) {
  const std::int32_t exp = TolvyJson::ReadInt(data, "exp");
  const std::int32_t srl = RequestInt(request, "characterSrl");
  const CharacterOwnPtr citizen = FindRecord(InsideList(), srl);
  if (!citizen) return;
  PlayerManager& player = PlayerManager::GetInst();
  // Unchanged experience is how a failed purchase is recognised; HP and RP stay as they were and
  // the failure count goes up.
  if (exp == citizen->GetExp()) {
    // The purchase did not raise the level.
    player.m_iLevelUpFailCount = saturate::Add(player.m_iLevelUpFailCount, 1);
    return;
  }
  // The maxima are those of the new level; the old experience comes back if a constant
  // they need is missing.
  const std::int32_t oldExp = citizen->GetExp();
  citizen->SetExp(exp);
  // Both maxima are held in locals until both calls have succeeded, so an exception from the
  // second cannot leave HP raised and RP not.
  std::int32_t maxHp = 0;
  std::int32_t maxRp = 0;
  try {
    maxHp = GetMaxHp(*citizen);
    maxRp = GetMaxRp(*citizen);
  } catch (...) {
    citizen->SetExp(oldExp);
    // Passes the same exception on to the caller once the old experience is back.
    throw;
  }
  citizen->m_iHp = maxHp;
  citizen->m_iRp = maxRp;
  // A success ends the run of failures: two failures make the count 2, a success sets it to 0, and
  // the next failure makes it 1.
  player.m_iLevelUpFailCount = 0;
}

// Keeps the reward amount for later use; this handler does not add it to the player's gold.
void CharacterManager::ParseRandomEvent(const TolvyJson::JsonObjectCollection& data,
                                        const TolvyJson::PlainMap& /*request*/) {
  m_iRandomEventGold = TolvyJson::ReadInt(data, "rewardGold");
}
