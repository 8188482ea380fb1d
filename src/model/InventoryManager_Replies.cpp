// The readers of the replies that change the inventory: selling, fuel making,
// decomposition and the collection of a produced item.
//
// Sections:
//   request readers  - members of the request map, checked
//   mission events   - the counters of selling, decomposing and making
//   reply readers    - ParseSellsItem, ParseFuelItems, ParseDecomposeItem, ParseProductItem

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "json/JsonObject.h"
#include "json/JsonRead.h"
#include "json/PlainValue.h"
#include "model/CharacterManager.h"
#include "model/InventoryManager.h"
#include "model/MissionManager.h"
#include "net/PlayerManager.h"

namespace {

using MissionType = MissionManager::MissionType;
using Pair = std::pair<std::int32_t, std::int32_t>;

// --- request readers -----------------------------------------------------------------

const TolvyJson::PlainValue& RequestValue(const TolvyJson::PlainMap& request, std::string_view key) {
  // Find returns null for an absent key. Throwing here lets a reply reader stop while it is still
  // reading, before its first change.
  const TolvyJson::PlainValue* value = request.Find(key);
  if (value == nullptr) {
    throw TolvyJson::JsonError("request member \"" + std::string(key) + "\" is missing");
  }
  return *value;
}

std::int32_t RequestInt(const TolvyJson::PlainMap& request, std::string_view key) {
  return TolvyJson::ToInt(RequestValue(request, key), key);
}

/// The request's "items": a list of [item id, count] lists, read whole.
std::vector<Pair> RequestPairs(const TolvyJson::PlainMap& request) {
  const TolvyJson::PlainListPtr& list = RequestValue(request, "items").GetList();
  if (!list) {
    throw TolvyJson::JsonError("request member \"items\" is not a list");
  }
  // The pairs are collected in full before the caller sees any of them, so one bad entry rejects
  // the whole request.
  std::vector<Pair> pairs;
  pairs.reserve(list->Size());
  for (const TolvyJson::PlainValue& element : *list) {
    const TolvyJson::PlainListPtr& pair = element.GetList();
    // Elements after the second are ignored: [5, 3, 9] reads as the pair (5, 3).
    if (!pair || pair->Size() < 2) {
      throw TolvyJson::JsonError("request member \"items\" holds an entry that is not an (id, count) pair");
    }
    pairs.emplace_back(TolvyJson::ToInt(pair->At(0), "items id"), TolvyJson::ToInt(pair->At(1), "items count"));
  }
  return pairs;
}

// --- mission events ------------------------------------------------------------------

void CountMission(MissionType type, std::int32_t value) {
  // The second and fourth arguments are 0 for every event counted here; only the type and the
  // amount vary.
  MissionManager::GetInst().IncreaseActiveMissionData(type, 0, value, 0);
}

/// The kind of item `id`, or 0 when the catalogue has no row for it.
int ItemKind(std::int32_t id) {
  // No switch in the reply readers has a case for 0, so an item without a row counts towards the
  // general event alone.
  const ItemManager::ItemDataPtr row = ItemManager::GetInst().GetItemData(id);
  return row ? row->m_iType : 0;
}

// Sets the flag on the shared catalogue row itself, so every holder of that row sees it. Marking
// an item again changes nothing.
void MarkCollected(std::int32_t id) {
  if (const ItemManager::ItemDataPtr row = ItemManager::GetInst().GetItemData(id)) {
    row->m_isCollect = true;
  }
}

}  // namespace

// --- reply readers -------------------------------------------------------------------

void InventoryManager::ParseSellsItem(const TolvyJson::PlainMap& request) {
  // RequestPairs runs once, before the first pass. If the third pair is malformed, the first two
  // items are still in the inventory when the error leaves this method.
  for (const auto& [id, count] : RequestPairs(request)) {
    MinusItem(id, count);
    // The events count the requested amount, even when MinusItem found no pair or fewer items than
    // that. Selling 3 of a kind 2 item adds 3 to SellItem and 3 to SellCloth.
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

void InventoryManager::ParseFuelItems(const TolvyJson::PlainMap& request) {
  // As in ParseSellsItem, all pairs are read before the first is taken out, but no mission event
  // is counted.
  for (const auto& [id, count] : RequestPairs(request)) {
    MinusItem(id, count);
  }
}

void InventoryManager::ParseDecomposeItem(const TolvyJson::JsonObjectCollection& data,
                                          const TolvyJson::PlainMap& request) {
  // Everything up to the filled pickIds only reads. A missing "id" or a bad pick throws here,
  // while the previous decomposition result is still in place.
  const std::int32_t id = RequestInt(request, "id");
  const TolvyJson::JsonArrayCollectionPtr picks = TolvyJson::ReadArray(data, "pickItemIds");
  std::vector<std::int32_t> pickIds;
  pickIds.reserve(static_cast<std::size_t>(picks->Count()));
  for (int i = 0; i < picks->Count(); ++i) {
    pickIds.push_back(TolvyJson::ReadInt(*picks, i));
  }

  // The result list holds one decomposition only; without the clear, the new picks would add to
  // the counts of the last one.
  m_lDecomposeItemList.clear();
  CountMission(MissionType::DecomItem, 1);
  // Material (kind 1) has no event of its own here, unlike in selling, so it counts as DecomItem
  // only.
  switch (ItemKind(id)) {
    case 2: CountMission(MissionType::DecomCloth, 1); break;
    case 3: CountMission(MissionType::DecomMask, 1); break;
    case 4: CountMission(MissionType::DecomBot, 1); break;
    default: break;
  }
  MinusItem(id, 1);
  // Each pick is one item, and repeated ids merge into one pair: picks 7, 7, 9 leave {7, 2} and
  // {9, 1} in the result. AddItems calls the lobby hook once per pick.
  for (const std::int32_t pickId : pickIds) {
    AddItems(pickId, 1);
    AddDecomposeItem(pickId, 1);
    MarkCollected(pickId);
  }
}

void InventoryManager::ParseProductItem(const TolvyJson::JsonObjectCollection& data,
                                        const TolvyJson::PlainMap& request) {
  const std::int32_t serial = RequestInt(request, "characterSrl");
  const std::int32_t recipeId = RequestInt(request, "itemRecipeId");
  // Read before the citizen is looked up, so the reply must carry the time even when no citizen
  // has this serial.
  const std::int64_t taskStartTs =
      TolvyJson::ReadInt64(*TolvyJson::ReadObject(data, "character"), "shelterRoomTaskStartTs");

  // With no citizen list, or no citizen of that serial, only this step is skipped; the product and
  // the mission events still follow.
  if (const CharacterManager::CharacterOwnListPtr& citizens = PlayerManager::GetInst().m_lCharacterList) {
    for (const CharacterManager::CharacterOwnPtr& citizen : *citizens) {
      if (citizen && citizen->m_iId == serial) {
        citizen->m_isSlotStart = false;
        citizen->m_iSlotStartTime = taskStartTs;
        citizen->m_iProductItemRecipeId = 0;
        break;
      }
    }
  }

  // A recipe the catalogue does not know has no product to add; the making still counts.
  const ItemManager::ItemRecipeDataPtr recipe = ItemManager::GetInst().GetItemRecipeData(recipeId);
  // Stays 0 when the recipe is unknown, and becomes 0 when its product has no item row; either way
  // only MakeItem is counted below.
  int kind = 0;
  if (recipe) {
    const std::int32_t productId = recipe->m_iProductItemId;
    MarkCollected(productId);
    AddItems(productId, 1);
    kind = ItemKind(productId);
  }
  CountMission(MissionType::MakeItem, 1);
  switch (kind) {
    case 3: CountMission(MissionType::MakeMask, 1); break;
    case 2: CountMission(MissionType::MakeCloth, 1); break;
    case 4: CountMission(MissionType::MakeBot, 1); break;
    default: break;
  }
}
