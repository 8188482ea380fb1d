// The server character object: the reader that makes a record of it, the partial reader
// that updates a cured mutant, the list reader that sorts a character array into the
// profile's lists, the rooms' work slots and the rescuers, and the writer that turns a
// record back into an object.
//
// Sections: reader, partial reader, list reader, writer.
//
// Every member is read through the checked readers: a required member that is missing or
// does not read as its kind is a JsonError that ends the processing of the reply.

#include <algorithm>
#include <string>
#include <vector>
#include <utility>

#include "json/JsonObject.h"
#include "json/JsonRead.h"
#include "json/PlainValue.h"
#include "model/CharacterManager.h"
#include "model/ItemManager.h"
#include "model/RoomManager.h"

namespace {

using TolvyJson::JsonObjectCollection;

constexpr std::int32_t kItemSuit = 2;
constexpr std::int32_t kItemMask = 3;
constexpr std::int32_t kItemBot = 4;
constexpr std::int32_t kRoomProduct = 5;

/// The equipment keys in the order they are read and written, with their item types.
struct EquipKey {
  std::string_view key;
  std::int32_t type;
};
constexpr EquipKey kEquipKeys[] = {{"itemSuitId", kItemSuit}, {"itemMaskId", kItemMask}, {"itemBotId", kItemBot}};

void AppendEquip(CharacterManager::CharacterOwn& record, std::int32_t id) {
  ItemManager::Item item;
  item.m_iId = id;
  item.m_iCount = 1;
  record.m_lEquipItem.push_back(item);
}

}  // namespace

// ---- reader ---------------------------------------------------------------------------------

CharacterManager::CharacterOwnPtr CharacterManager::ReadCharacterOwn(const JsonObjectCollection& character) const {
  using TolvyJson::ReadInt;
  auto record = std::make_shared<CharacterOwn>();
  record->m_pData = std::make_unique<CharacterBaseData>();
  CharacterBaseData& base = *record->m_pData;
  base.m_strName = TolvyJson::ReadString(character, "name");
  base.m_iRareType = ReadInt(character, "rareType");
  base.m_iSexType = ReadInt(character, "sexType");
  base.m_iSkinColorId = ReadInt(character, "skinColorId");
  base.m_iHairId = ReadInt(character, "hairId");
  base.m_iFaceId = ReadInt(character, "faceId");
  base.m_iJobId = ReadInt(character, "jobId");
  base.m_iGrade = ReadInt(character, "grade");
  base.m_iCon = ReadInt(character, "con");
  base.m_iDex = ReadInt(character, "dex");
  base.m_iStr = ReadInt(character, "str");
  base.m_iLuck = ReadInt(character, "luck");
  base.m_iStartPollutionLevel = ReadInt(character, "pollutionLevel");

  record->m_iId = ReadInt(character, "srl");
  record->m_iCureCount = ReadInt(character, "cureCnt");
  record->m_iHp = ReadInt(character, "hp");
  record->m_iRp = ReadInt(character, "rp");
  record->m_isSlotStart = false;
  record->m_iSlotStartTime = TolvyJson::ReadInt64(character, "shelterRoomTaskStartTs");
  record->m_iExploreWaitType = TolvyJson::ReadBool(character, "isExplore") ? 1 : 0;
  record->m_iProductItemRecipeId = ReadInt(character, "itemRecipeId");
  record->m_iLastQuestId = ReadInt(character, "lastExploreMapId");

  record->m_lEquipItem.clear();
  record->m_iDesireId = ReadInt(character, "desireId");
  record->m_iDesireCnt = ReadInt(character, "desireCnt");
  record->m_iNamedId = ReadInt(character, "citizenNamedId");
  record->SetExp(ReadInt(character, "exp"));

  for (const EquipKey& equip : kEquipKeys) {
    const std::optional<std::int32_t> id = TolvyJson::ReadOptInt(character, equip.key);
    if (id && *id != 0) {
      AppendEquip(*record, *id);
    }
  }

  record->m_lHaveItem.clear();
  record->m_lRescueCharacter.clear();
  return record;
}

void CharacterManager::MarkNamedCollected(const CharacterOwn& record) {
  // The collection book shows every named citizen the player has had. A named id without
  // a row has nothing to mark.
  if (record.m_iNamedId != 0) {
    if (const auto named = GetCitizenNamedData(record.m_iNamedId)) {
      named->m_isCollect = true;
    }
  }
}

CharacterManager::CharacterOwnPtr CharacterManager::CreateCharacterOwn(const JsonObjectCollection& character) {
  CharacterOwnPtr record = ReadCharacterOwn(character);
  MarkNamedCollected(*record);
  return record;
}

// ---- partial reader -------------------------------------------------------------------------

CharacterManager::CharacterOwnUpdate CharacterManager::ReadCharacterOwnUpdate(const JsonObjectCollection& data) {
  using TolvyJson::ReadInt;
  CharacterOwnUpdate update;
  update.m_iRareType = ReadInt(data, "rareType");
  update.m_iGrade = ReadInt(data, "grade");
  update.m_iCon = ReadInt(data, "con");
  update.m_iDex = ReadInt(data, "dex");
  update.m_iStr = ReadInt(data, "str");
  update.m_iLuck = ReadInt(data, "luck");
  update.m_iHp = ReadInt(data, "hp");
  update.m_iRp = ReadInt(data, "rp");
  for (std::size_t i = 0; i < std::size(kEquipKeys); ++i) {
    update.m_aEquipIds[i] = ReadInt(data, kEquipKeys[i].key);
  }
  return update;
}

void CharacterManager::ApplyCharacterOwnUpdate(CharacterOwn& character, const CharacterOwnUpdate& update) {
  CharacterBaseData& base = *character.m_pData;
  base.m_iRareType = update.m_iRareType;
  base.m_iGrade = update.m_iGrade;
  base.m_iCon = update.m_iCon;
  base.m_iDex = update.m_iDex;
  base.m_iStr = update.m_iStr;
  base.m_iLuck = update.m_iLuck;
  character.m_iHp = update.m_iHp;
  character.m_iRp = update.m_iRp;

  character.m_isSlotStart = false;
  character.m_iSlotStartTime = 0;
  character.m_iExploreWaitType = 0;

  character.m_lEquipItem.clear();
  for (const std::int32_t id : update.m_aEquipIds) {
    if (id != 0) {
      AppendEquip(character, id);
    }
  }
  character.m_lHaveItem.clear();
  character.m_lRescueCharacter.clear();
}

void CharacterManager::UpdateCharacterOwn(CharacterOwn& character, const JsonObjectCollection& data) {
  // Everything is read before the record changes, so that a reply missing a member leaves
  // the record as it was.
  ApplyCharacterOwnUpdate(character, ReadCharacterOwnUpdate(data));
}

// ---- list reader ----------------------------------------------------------------------------

namespace {

/// Where an inside record is to be seated: the floor and slot its object names.
struct SeatPlan {
  RoomManager::RoomFloorData* floor = nullptr;
  std::int32_t slot = 0;
  bool isSlotStart = false;
};

/// The seat an inside record's object names, when it names one on a floor of the list. A
/// floor id that names no floor seats nobody; two records in one slot (one already seated,
/// or two of this reply) are an error, raised before anything is seated.
SeatPlan PlanSeat(const CharacterManager::CharacterOwn& record, std::int32_t floorId, std::int32_t slot,
                  const RoomManager::RoomFloorDataList& floors, const std::vector<SeatPlan>& planned) {
  if (floorId == 0 || slot == 0) {
    return {};
  }
  const RoomManager::RoomFloorDataPtr floor = RoomManager::GetRoomFloorData(floors, floorId);
  if (!floor) {
    return {};
  }
  const bool isTaken = floor->m_dWorkSlotList.count(slot) != 0 ||
                       std::any_of(planned.begin(), planned.end(), [&](const SeatPlan& seat) {
                         return seat.floor == floor.get() && seat.slot == slot;
                       });
  if (isTaken) {
    throw CharacterManager::CharacterDataError("two characters in slot " + std::to_string(slot) + " of floor " +
                                               std::to_string(floorId));
  }
  const RoomManager::RoomsDataPtr room = RoomManager::GetInst().GetRoomData(floor->m_iShelterRoomId);
  const bool isIdleWorkshop = room && room->m_iType == kRoomProduct && record.m_iProductItemRecipeId == 0;
  return {floor.get(), slot, !isIdleWorkshop};
}

}  // namespace

template <class FloorList>
void CharacterManager::ParseCharacterData(const TolvyJson::JsonArrayCollection& datas, CharacterOwnList& pCList,
                                          CharacterOwnList& pEList, CharacterOwnList& pWList,
                                          const FloorList& pRoomFloorData) {
  using TolvyJson::ReadInt;
  // Every record and seat is read and checked first; only then are the lists, the slots,
  // the rescuers and the named citizens changed, so a bad element changes nothing.
  struct InsideRecord {
    CharacterOwnPtr record;
    SeatPlan seat;
  };
  struct RescueRecord {
    std::int32_t ownerSrl = 0;
    TolvyJson::JsonObjectCollectionPtr object;
  };
  std::vector<InsideRecord> inside;
  std::vector<SeatPlan> seats;
  CharacterOwnList waiting;
  std::vector<RescueRecord> rescued;
  const int count = datas.Count();
  for (int i = 0; i < count; ++i) {
    const auto object = TolvyJson::RequireObject(datas.Item(i), "character");
    const std::int32_t ownerSrl = ReadInt(*object, "ownerSrl");
    if (TolvyJson::ReadBool(*object, "isInside")) {
      CharacterOwnPtr record = ReadCharacterOwn(*object);
      const std::int32_t floorId = ReadInt(*object, "shelterFloorId");
      const std::int32_t slot = ReadInt(*object, "shelterRoomSlot");
      const SeatPlan seat = PlanSeat(*record, floorId, slot, pRoomFloorData, seats);
      if (seat.floor != nullptr) {
        seats.push_back(seat);
      }
      inside.push_back({std::move(record), seat});
    } else if (ownerSrl == 0) {
      waiting.push_back(ReadCharacterOwn(*object));
    }
    if (ownerSrl != 0) {
      // Checked now, made below for the rescuer found.
      ReadCharacterOwn(*object);
      rescued.push_back({ownerSrl, object});
    }
  }

  // Commit.
  for (InsideRecord& entry : inside) {
    MarkNamedCollected(*entry.record);
    if (entry.seat.floor != nullptr) {
      entry.record->m_isSlotStart = entry.seat.isSlotStart;
      entry.seat.floor->m_dWorkSlotList.emplace(entry.seat.slot, entry.record);
    }
    if (entry.record->m_iExploreWaitType != 0) {
      pEList.push_back(entry.record);
    }
    pCList.push_back(std::move(entry.record));
  }
  for (CharacterOwnPtr& record : waiting) {
    MarkNamedCollected(*record);
    pWList.push_back(std::move(record));
  }
  // Rescued survivors go to their rescuer once every inside citizen is known.
  for (const RescueRecord& entry : rescued) {
    for (const CharacterOwnPtr& owner : pCList) {
      if (owner && owner->m_iId == entry.ownerSrl) {
        owner->m_lRescueCharacter.push_back(CreateCharacterOwn(*entry.object));
        break;
      }
    }
  }
}

template void CharacterManager::ParseCharacterData<RoomManager::RoomFloorDataList>(
    const TolvyJson::JsonArrayCollection&, CharacterOwnList&, CharacterOwnList&, CharacterOwnList&,
    const RoomManager::RoomFloorDataList&);

// ---- writer ---------------------------------------------------------------------------------

TolvyJson::PlainMap CharacterManager::CharacterOwn::ExportDictionary() const {
  const CharacterManager::CharacterBaseData& base = *m_pData;
  TolvyJson::PlainMap map;
  map.Add("srl", m_iId);
  map.Add("ownerSrl", 0);
  map.Add("name", base.m_strName);
  map.Add("rareType", base.m_iRareType);
  map.Add("sexType", base.m_iSexType);
  map.Add("skinColorId", base.m_iSkinColorId);
  map.Add("hairId", base.m_iHairId);
  map.Add("jobId", base.m_iJobId);
  map.Add("grade", base.m_iGrade);
  map.Add("faceId", base.m_iFaceId);
  map.Add("str", base.m_iStr);
  map.Add("dex", base.m_iDex);
  map.Add("luck", base.m_iLuck);
  map.Add("con", base.m_iCon);
  map.Add("pollutionLevel", base.m_iStartPollutionLevel);
  map.Add("cureCnt", m_iCureCount);
  map.Add("exp", GetExp());
  map.Add("hp", m_iHp);
  map.Add("rp", m_iRp);
  const ItemManager& items = ItemManager::GetInst();
  for (const ItemManager::Item& item : m_lEquipItem) {
    const ItemManager::ItemDataPtr row = items.GetItemData(item.m_iId);
    if (!row) {
      continue;
    }
    for (const EquipKey& equip : kEquipKeys) {
      if (row->m_iType == equip.type) {
        // A second item of one type (only possible outside EquipItem) replaces the first
        // in place rather than failing the whole report.
        map.Set(std::string(equip.key), item.m_iId);
      }
    }
  }
  map.Add("shelterFloorId", 0);
  map.Add("shelterRoomSlot", 0);
  map.Add("shelterRoomTaskStartTs", 0);
  map.Add("itemRecipeId", m_iProductItemRecipeId);
  map.Add("isInside", true);
  map.Add("isExplore", false);
  map.Add("desireId", m_iDesireId);
  map.Add("desireCnt", m_iDesireCnt);
  map.Add("lastExploreMapId", m_iLastQuestId);
  map.Add("citizenNamedId", m_iNamedId);
  return map;
}
