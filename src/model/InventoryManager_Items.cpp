// The item pair operations of the inventory and of the decomposition result.

#include <algorithm>
#include <cstdint>
#include <limits>

#include "model/InventoryManager.h"

namespace {

using ItemList = std::vector<ItemManager::Item>;

/// a + b held to the 32-bit range (a count from the server may be anything).
std::int32_t SaturatedAdd(std::int32_t a, std::int64_t b) {
  constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{a} + b, kMin, kMax));
}

/// Adds `count` to the pair of `id`, or appends {id, count}.
void AddToList(ItemList& list, std::int32_t id, std::int32_t count) {
  for (ItemManager::Item& item : list) {
    if (item.m_iId == id) {
      item.m_iCount = SaturatedAdd(item.m_iCount, count);
      return;
    }
  }
  ItemManager::Item item;
  item.m_iId = id;
  item.m_iCount = count;
  list.push_back(item);
}

/// Takes `count` from the first pair of `id`; the pair goes when it reaches 0 or less.
void MinusFromList(ItemList& list, std::int32_t id, std::int32_t count) {
  const auto found =
      std::find_if(list.begin(), list.end(), [id](const ItemManager::Item& item) { return item.m_iId == id; });
  if (found == list.end()) {
    return;
  }
  found->m_iCount = SaturatedAdd(found->m_iCount, -std::int64_t{count});
  if (found->m_iCount <= 0) {
    list.erase(found);
  }
}

}  // namespace

std::int32_t InventoryManager::GetNowItemCount() const {
  std::int64_t total = 0;
  for (const ItemManager::Item& item : m_lItemInventory) {
    total += item.m_iCount;
  }
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(total, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

void InventoryManager::AddItems(std::int32_t id, std::int32_t count) {
  AddToList(m_lItemInventory, id, count);
  if (s_kHooks.floorUnlockStateCheck) {
    s_kHooks.floorUnlockStateCheck();
  }
}

void InventoryManager::MinusItem(std::int32_t id, std::int32_t count) { MinusFromList(m_lItemInventory, id, count); }

void InventoryManager::AddDecomposeItem(std::int32_t id, std::int32_t count) {
  AddToList(m_lDecomposeItemList, id, count);
}

void InventoryManager::MinusDecomposeItem(std::int32_t id, std::int32_t count) {
  MinusFromList(m_lDecomposeItemList, id, count);
}
