#pragma once
// The player's inventory: the capacity rows of "inventory_levels" and the player's
// inventory level that every reply's "global" block keeps current.

#include <cstdint>
#include <memory>
#include <vector>

/// The inventory, a plain lazily created singleton.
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

  static InventoryManager& GetInst();
  static void Destroy();

  /// The first level row of that level, or null.
  InventoryDataPtr GetInventoryData(std::int32_t level) const;
  /// The level of the last level row (the rows stand in ascending level order); 0 when
  /// no row is loaded.
  std::int32_t GetMaxLevel() const;

  /// The "inventory_levels" rows in file order.
  std::vector<InventoryDataPtr> m_lInventoryDataList;
  /// The player's inventory level ("inventoryLevel" of the login reply and of "global").
  std::int32_t m_iNowInventoryLevel = 0;

 private:
  static std::unique_ptr<InventoryManager> s_pInstance;
};
