#pragma once
// The player's inventory. So far only the inventory level that every reply's "global" block
// keeps current; the inventory lists, the capacity rows and the reply handlers join here
// with the item rules.

#include <cstdint>
#include <memory>

class InventoryManager {
 public:
  static InventoryManager& GetInst();
  static void Destroy();

  /// The player's inventory level ("inventoryLevel" of the login reply and of "global").
  std::int32_t m_iNowInventoryLevel = 0;

 private:
  static std::unique_ptr<InventoryManager> s_pInstance;
};
