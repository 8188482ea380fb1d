/*
 * Holds the catalogue singleton and answers its lookups by linear scan. Each lookup hands
 * FindFirst its own list and a test on the row's key fields, and returns a shared pointer to the
 * stored row, so a change made through it, such as clearing m_isLock, shows in the catalogue.
 * GetInst builds an empty catalogue on first use and again after Destroy.
 */
#include "model/ItemManager.h"

std::unique_ptr<ItemManager> ItemManager::s_pInstance;

namespace {

/// The first row of `list` for which `matches` holds, or null.
template <typename Row, typename Pred>
std::shared_ptr<Row> FindFirst(const std::vector<std::shared_ptr<Row>>& list, Pred matches) {
  for (const auto& row : list) {
    // Null entries are passed over before the test runs, so the predicates can take the row by
    // reference.
    if (row && matches(*row)) {
      return row;
    }
  }
  return nullptr;
}

}  // namespace

ItemManager& ItemManager::GetInst() {
  if (!s_pInstance) {
    s_pInstance = std::make_unique<ItemManager>();
  }
  return *s_pInstance;
}

// Rows that callers still hold by shared pointer outlive the catalogue; references from GetInst do
// not.
void ItemManager::Destroy() { s_pInstance.reset(); }

ItemManager::ItemDataPtr ItemManager::GetItemData(int id) const {
  return FindFirst(m_lItemDataList, [id](const ItemData& row) { return row.m_iId == id; });
}

ItemManager::ItemRecipeDataPtr ItemManager::GetItemRecipeData(int id) const {
  return FindFirst(m_lItemRecipeDataList, [id](const ItemRecipeData& row) { return row.m_iId == id; });
}

ItemManager::ItemGradePtr ItemManager::GetItemGrade(int type, int grade, int gradeLevel) const {
  return FindFirst(m_lItemGrade, [&](const ItemGrade& row) {
    return row.m_iType == type && row.m_iGrade == grade && row.m_iGradeLevel == gradeLevel;
  });
}

ItemManager::ItemSuitDataPtr ItemManager::GetSuitItemDataByItemId(int id) const {
  return FindFirst(m_lItemSuitDataList, [id](const ItemSuitData& row) { return row.m_iSuitItemId == id; });
}

ItemManager::ItemMaskDataPtr ItemManager::GetMaskItemDataByItemId(int id) const {
  return FindFirst(m_lItemMaskDataList, [id](const ItemMaskData& row) { return row.m_iMaskItemId == id; });
}

ItemManager::ItemBotDataPtr ItemManager::GetBotItemDataByItemId(int id) const {
  return FindFirst(m_lItemBotDataList, [id](const ItemBotData& row) { return row.m_iBotItemId == id; });
}
