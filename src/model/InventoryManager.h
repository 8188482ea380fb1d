#pragma once
// The player's inventory: the capacity rows of "inventory_levels", the items the player
// holds, the result of the last decomposition, the inventory level that every reply's
// "global" block keeps current, and the readers of the replies that change the inventory.
//
// Sections:
//   InventoryData     - one "inventory_levels" row
//   Hooks             - the lobby refresh that adding items asks for (set from above)
//   InventoryManager  - lookups (InventoryManager.cpp), item pair operations
//                       (InventoryManager_Items.cpp), reply readers
//                       (InventoryManager_Replies.cpp)

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "model/ItemManager.h"

namespace TolvyJson {
class JsonObjectCollection;
class PlainMap;
}  // namespace TolvyJson

/// The inventory, a plain lazily created singleton. The inventory never refuses an
/// addition: the panels compare GetNowItemCount with the capacity of the level in force
/// before they offer an action that adds items.
class InventoryManager {
 public:
  /// One "inventory_levels" row.
  class InventoryData {
   public:
    std::int32_t m_iLevel = 0;
    /// Item capacity at that level.
    std::int32_t m_iCount = 0;
    /// Ruby price of the upgrade from that level.
    std::int32_t m_iUpgrade = 0;
  };
  using InventoryDataPtr = std::shared_ptr<InventoryData>;

  /// Calls that reach above the game rules. The lobby sits above this layer, so the
  /// composition root sets these; an unset hook does nothing.
  struct Hooks {
    /// Refreshes the floor unlock markers of the lobby when the lobby scene is the running
    /// scene (its controller is on "SceneController"); elsewhere it does nothing.
    std::function<void()> floorUnlockStateCheck;
  };
  static Hooks& GetHooks() { return s_kHooks; }
  /// Clears every hook (tests, and the composition root before it wires a new world).
  static void ResetHooks() { s_kHooks = Hooks{}; }

  static InventoryManager& GetInst();
  static void Destroy();

  /// The first level row of that level, or null.
  InventoryDataPtr GetInventoryData(std::int32_t level) const;
  /// The level of the last level row (the rows stand in ascending level order); 0 when
  /// no row is loaded.
  std::int32_t GetMaxLevel() const;

  // --- item pairs ----------------------------------------------------------------------

  /// The fill: the sum of the counts of the inventory (items, not pairs); a sum beyond the
  /// 32-bit range stops at its largest value.
  std::int32_t GetNowItemCount() const;
  /// Adds `count` to the pair of item `id`, or appends {id, count}; then refreshes the
  /// lobby's floor unlock markers (floor unlock conditions depend on items).
  void AddItems(std::int32_t id, std::int32_t count);
  /// Takes `count` from the pair of item `id` and removes the pair when its count is 0 or
  /// less; without a pair of that id nothing changes.
  void MinusItem(std::int32_t id, std::int32_t count);
  /// AddItems on the decomposition result, without the lobby refresh.
  void AddDecomposeItem(std::int32_t id, std::int32_t count);
  /// MinusItem on the decomposition result.
  void MinusDecomposeItem(std::int32_t id, std::int32_t count);

  // --- reply readers -------------------------------------------------------------------
  // Each reads every member it needs before it changes anything, so a reply or request
  // that lacks a required member (a JsonError) leaves the inventory as it was. An item or
  // recipe without a catalogue row skips only what needs the row (its kind's mission
  // event, the collection mark, the product of an unknown recipe).

  /// "item/sells" without "characterSrl": for each pair of the request's "items" in order,
  /// takes the items out and counts SellItem and the sell event of the item's kind.
  void ParseSellsItem(const TolvyJson::PlainMap& request);
  /// "lobby/createFuels" without "characterSrl": takes each pair of "items" out; the fuel
  /// comes with the "global" block.
  void ParseFuelItems(const TolvyJson::PlainMap& request);
  /// "item/decompose": the item of the request's "id" is taken apart into the reply's
  /// "pickItemIds", which go to the inventory and become the new decomposition result.
  void ParseDecomposeItem(const TolvyJson::JsonObjectCollection& data, const TolvyJson::PlainMap& request);
  /// "shelterFloor/procFactoryCreateItem": the citizen "characterSrl" leaves its workshop
  /// task, and one product of the recipe "itemRecipeId" goes to the inventory.
  void ParseProductItem(const TolvyJson::JsonObjectCollection& data, const TolvyJson::PlainMap& request);

  /// The "inventory_levels" rows in file order.
  std::vector<InventoryDataPtr> m_lInventoryDataList;
  /// The inventory: one pair per item id, in order of first arrival. The tutorial moves
  /// the player's list out and puts it back when it ends.
  std::vector<ItemManager::Item> m_lItemInventory;
  /// The items that the last decomposition gave, one pair per id.
  std::vector<ItemManager::Item> m_lDecomposeItemList;
  /// The player's inventory level ("inventoryLevel" of the login reply and of "global").
  std::int32_t m_iNowInventoryLevel = 0;

 private:
  static std::unique_ptr<InventoryManager> s_pInstance;
  static inline Hooks s_kHooks{};
};
