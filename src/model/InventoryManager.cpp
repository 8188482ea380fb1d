#include "model/InventoryManager.h"

std::unique_ptr<InventoryManager> InventoryManager::s_pInstance;

InventoryManager& InventoryManager::GetInst() {
  if (!s_pInstance) {
    s_pInstance = std::make_unique<InventoryManager>();
  }
  return *s_pInstance;
}

void InventoryManager::Destroy() { s_pInstance.reset(); }
