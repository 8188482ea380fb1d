// Record-level rules of the owned characters that compute no stat: equipment and carried
// items, the activity shown in the citizen lists, the cure state of a mutant, the count of
// citizens by grade and the citizens locked against banishment.
//
// Sections: equipment and carried items, activity, cure state, counts, locked citizens.

#include <optional>
#include <string>

#include "data/MapManager.h"
#include "frame/LanguageManager.h"
#include "frame/SubUtill.h"
#include "json/JsonRead.h"
#include "json/JsonText.h"
#include "model/CharacterManager.h"
#include "model/InventoryManager.h"
#include "model/ItemManager.h"
#include "model/RoomManager.h"
#include "model/Saturate.h"
#include "net/PlayerManager.h"
#include "platform/Settings.h"

namespace {

/// The catalogue type of an item id; 0 when the item has no catalogue row.
std::int32_t ItemType(std::int32_t id) {
  const ItemManager::ItemDataPtr row = ItemManager::GetInst().GetItemData(id);
  return row ? row->m_iType : 0;
}

}  // namespace

// ---- equipment and carried items ----------------------------------------------------------

bool CharacterManager::CharacterOwn::isEquipItem(std::int32_t iItemType) const {
  return GetEquipItemData(iItemType) != nullptr;
}

ItemManager::ItemDataPtr CharacterManager::CharacterOwn::GetEquipItemData(std::int32_t itemType) const {
  const ItemManager& items = ItemManager::GetInst();
  for (const ItemManager::Item& item : m_lEquipItem) {
    ItemManager::ItemDataPtr row = items.GetItemData(item.m_iId);
    if (row && row->m_iType == itemType) {
      return row;
    }
  }
  return nullptr;
}

void CharacterManager::CharacterOwn::AddHaveItem(std::int32_t id, std::int32_t count) {
  for (ItemManager::Item& item : m_lHaveItem) {
    if (item.m_iId == id) {
      item.m_iCount = saturate::Add(item.m_iCount, count);
      return;
    }
  }
  ItemManager::Item item;
  item.m_iId = id;
  item.m_iCount = count;
  m_lHaveItem.push_back(item);
}

void CharacterManager::EquipItem(CharacterOwn& characterOwn, std::int32_t id, bool isGoInventory) {
  RemoveEquipItemByType(characterOwn, ItemType(id), isGoInventory);
  ItemManager::Item item;
  item.m_iId = id;
  item.m_iCount = 1;
  characterOwn.m_lEquipItem.push_back(item);
  InventoryManager::GetInst().MinusItem(id, 1);
}

void CharacterManager::RemoveEquipItemByType(CharacterOwn& characterOwn, std::int32_t iItemType,
                                             bool isGoInventory) {
  auto& equipped = characterOwn.m_lEquipItem;
  for (auto it = equipped.begin(); it != equipped.end(); ++it) {
    if (ItemType(it->m_iId) != iItemType) {
      continue;
    }
    if (isGoInventory) {
      InventoryManager::GetInst().AddItems(it->m_iId, it->m_iCount);
    }
    equipped.erase(it);
    return;
  }
}

// ---- activity -------------------------------------------------------------------------------

namespace {

/// Room type codes that the activity distinguishes.
constexpr std::int32_t kRoomLive = 1;
constexpr std::int32_t kRoomCreate = 2;
constexpr std::int32_t kRoomGate = 4;
constexpr std::int32_t kRoomProduct = 5;

/// The room row of the floor whose work slots hold the character, or null when it works
/// nowhere. `isInRoom` tells the two apart from a floor whose room row is missing, which
/// counts as a room of no listed kind.
RoomManager::RoomsDataPtr WorkRoom(const CharacterManager::CharacterOwn& character, bool& isInRoom) {
  RoomManager& rooms = RoomManager::GetInst();
  const RoomManager::RoomFloorDataPtr floor = rooms.GetIsCharacterFloorData(character.m_iId);
  isInRoom = floor != nullptr;
  return floor ? rooms.GetRoomData(floor->m_iShelterRoomId) : nullptr;
}

}  // namespace

std::int32_t CharacterManager::GetNowCharacterStateRank(const CharacterOwn& characterOwn) const {
  bool isInRoom = false;
  const RoomManager::RoomsDataPtr room = WorkRoom(characterOwn, isInRoom);
  if (isInRoom) {
    if (!room) {
      return 0;
    }
    switch (room->m_iType) {
      case kRoomLive:
        return 200;
      case kRoomCreate:
        return 300 + room->m_iTypeKind;
      case kRoomGate:
        return 400;
      case kRoomProduct:
        return 500;
      default:
        return 0;
    }
  }
  return characterOwn.m_iExploreWaitType != 0 ? 100 : 0;
}

std::string CharacterManager::GetNowCharacterState(const CharacterOwn& characterOwn) const {
  const LanguageManager& texts = LanguageManager::GetInst();
  bool isInRoom = false;
  const RoomManager::RoomsDataPtr room = WorkRoom(characterOwn, isInRoom);
  if (isInRoom) {
    const std::int32_t type = room ? room->m_iType : 0;
    switch (type) {
      case kRoomLive:
        return texts.GetText("CHARACTER_STATE_HP_CURE");
      case kRoomCreate:
        return texts.GetText("CHARACTER_STATE_WORK_" + std::to_string(room->m_iTypeKind));
      case kRoomGate:
        return texts.GetText("CHARACTER_STATE_GATE");
      case kRoomProduct:
        return texts.GetText("CHARACTER_STATE_PRODUCT_ITEM");
      default:
        return texts.GetText("CHARACTER_STATE_NORMAL");
    }
  }
  if (characterOwn.m_iExploreWaitType != 0) {
    return texts.GetText("CHARACTER_STATE_EXPLORE_WAIT");
  }
  if (MapManager::GetInst().IsAutoExploreCharacter(characterOwn.m_iId)) {
    return texts.GetText("AUTO_EXPLORE_ING");
  }
  return texts.GetText("CHARACTER_STATE_NORMAL");
}

// ---- cure state -----------------------------------------------------------------------------

bool CharacterManager::GetIsCure(const CharacterOwn& character) const {
  // A step without a cure row has no known length: it is not reported as finished.
  const std::shared_ptr<MutationCureData> step = GetMutationCureData(saturate::Add(character.m_iCureCount, 1));
  if (!step) {
    return false;
  }
  return SubUtill::GetServerTime() - character.m_iSlotStartTime >= step->m_iCureTime;
}

bool CharacterManager::GetIsCureComplete(const CharacterOwn& character) const {
  return character.m_iCureCount == character.m_pData->m_iStartPollutionLevel;
}

// ---- counts ---------------------------------------------------------------------------------

std::int32_t CharacterManager::GetNowCharacterCount(std::int32_t grade) const {
  std::int32_t count = 0;
  for (const CharacterOwnPtr& character : *PlayerManager::GetInst().m_lCharacterList) {
    if (character && character->m_pData->m_iGrade == grade) {
      ++count;
    }
  }
  return count;
}

// ---- locked citizens ------------------------------------------------------------------------

namespace {

constexpr std::string_view kLockCitizensKey = "LockCitizens";
constexpr std::string_view kCitizensMember = "citizens";

/// The stored "citizens" array, or an empty one when the setting is absent, empty or not
/// of the written form (a damaged setting then starts afresh instead of failing).
TolvyJson::PlainList ReadLockedSerials() {
  const std::string text = platform::Settings::Get().GetString(kLockCitizensKey, "");
  if (text.empty()) {
    return {};
  }
  const std::optional<TolvyJson::PlainValue> root = TolvyJson::ReadPlainJson(text);
  if (!root || !root->IsMap()) {
    return {};
  }
  const TolvyJson::PlainValue* citizens = root->GetMap()->Find(kCitizensMember);
  if (citizens == nullptr || !citizens->IsList()) {
    return {};
  }
  return *citizens->GetList();
}

/// The serial an element of the array stands for, read through its text; nullopt for an
/// element that is not an integer.
std::optional<std::int32_t> SerialOf(const TolvyJson::PlainValue& element) {
  try {
    return TolvyJson::ToInt(element, "locked citizen");
  } catch (const TolvyJson::JsonError&) {
    return std::nullopt;
  }
}

void WriteLockedSerials(TolvyJson::PlainList serials) {
  TolvyJson::PlainMap root;
  root.Add(std::string(kCitizensMember), std::move(serials));
  platform::Settings::Get().SetString(kLockCitizensKey, TolvyJson::WritePlainJson(std::move(root)));
}

}  // namespace

bool CharacterManager::isLockCitizen(std::int32_t srl) const {
  for (const TolvyJson::PlainValue& element : ReadLockedSerials()) {
    if (SerialOf(element) == srl) {
      return true;
    }
  }
  return false;
}

void CharacterManager::LockCitizen(std::int32_t srl) {
  TolvyJson::PlainList serials = ReadLockedSerials();
  serials.Add(srl);
  WriteLockedSerials(std::move(serials));
}

void CharacterManager::UnLockCitizen(std::int32_t srl) {
  TolvyJson::PlainList serials = ReadLockedSerials();
  for (std::size_t i = 0; i < serials.Size(); ++i) {
    if (SerialOf(serials[i]) == srl) {
      serials.RemoveAt(i);
      break;
    }
  }
  WriteLockedSerials(std::move(serials));
}
