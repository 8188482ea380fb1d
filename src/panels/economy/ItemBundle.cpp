// The bundle rule of the item lists: rows, total, all-select, picks and the rare check.

#include "panels/economy/ItemBundle.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/GameObject.h"
#include "model/BonusEventManager.h"
#include "model/ItemManager.h"
#include "panels/economy/LobbyScene_ItemListContent.h"

namespace itembundle {

std::vector<LobbyScene_ItemListContent*> Rows(engine::GameObject* table) {
  std::vector<LobbyScene_ItemListContent*> rows;
  if (table == nullptr) return rows;
  for (std::size_t i = 0; i < table->GetChildCount(); ++i) {
    if (auto* row = table->GetChild(i).GetComponent<LobbyScene_ItemListContent>()) rows.push_back(row);
  }
  return rows;
}

bool IsBundleItem(const LobbyScene_ItemListContent& row) {
  const ItemManager::ItemDataPtr item = ItemManager::GetInst().GetItemData(row.m_pItemOwn.m_iId);
  return item && item->m_isSell;
}

int Total(const std::vector<LobbyScene_ItemListContent*>& rows, bool isFuel, bool isEventFuel) {
  const ItemManager& items = ItemManager::GetInst();
  std::int64_t total = 0;
  for (const LobbyScene_ItemListContent* row : rows) {
    if (row->GetCount() <= 0 || !IsBundleItem(*row)) continue;
    const ItemManager::ItemDataPtr item = items.GetItemData(row->m_pItemOwn.m_iId);
    const ItemManager::ItemGradePtr grade = items.GetItemGrade(item->m_iType, item->m_iGrade, item->m_iGradeLevel);
    if (!grade) continue;
    std::int64_t unit = grade->m_iSellGold;
    if (isFuel) {
      unit = isEventFuel ? BonusEventManager::Instance().CalcEventApplyValue_Grade(item->m_iGrade, grade->m_iSellFuel)
                         : grade->m_iSellFuel;
    }
    total += static_cast<std::int64_t>(row->GetCount()) * unit;
  }
  return static_cast<int>(std::clamp<std::int64_t>(total, 0, std::numeric_limits<int>::max()));
}

void SelectAll(const std::vector<LobbyScene_ItemListContent*>& rows) {
  for (LobbyScene_ItemListContent* row : rows) {
    if (!IsBundleItem(*row)) continue;
    row->SetCount(row->m_pItemOwn.m_iCount);
    row->BundleItemCountUpdate();
    row->CountColorUpdate();
  }
}

std::vector<std::pair<int, int>> Picks(const std::vector<LobbyScene_ItemListContent*>& rows) {
  std::vector<std::pair<int, int>> picks;
  for (const LobbyScene_ItemListContent* row : rows) {
    if (row->GetCount() > 0 && IsBundleItem(*row)) picks.emplace_back(row->m_pItemOwn.m_iId, row->GetCount());
  }
  return picks;
}

bool HasRare(const std::vector<std::pair<int, int>>& picks) {
  const ItemManager& items = ItemManager::GetInst();
  return std::any_of(picks.begin(), picks.end(), [&](const auto& pick) {
    const ItemManager::ItemDataPtr item = items.GetItemData(pick.first);
    return item && item->m_iGrade > 1;
  });
}

}  // namespace itembundle
