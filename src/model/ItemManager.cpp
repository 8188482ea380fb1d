#include "model/ItemManager.h"

std::unique_ptr<ItemManager> ItemManager::s_pInstance;

ItemManager& ItemManager::GetInst() {
  if (!s_pInstance) {
    s_pInstance = std::make_unique<ItemManager>();
  }
  return *s_pInstance;
}

void ItemManager::Destroy() { s_pInstance.reset(); }

std::shared_ptr<ItemManager::ItemRecipeData> ItemManager::GetItemRecipeData(int id) const {
  for (const auto& row : m_lItemRecipeDataList) {
    if (row && row->m_iId == id) {
      return row;
    }
  }
  return nullptr;
}
