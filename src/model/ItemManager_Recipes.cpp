// The recipe unlock reader of the item catalogue.

#include <cstdint>
#include <vector>

#include "json/JsonObject.h"
#include "json/JsonRead.h"
#include "model/ItemManager.h"

void ItemManager::ParseRecipeData(const TolvyJson::JsonArrayCollection& datas) {
  std::vector<std::int32_t> ids;
  ids.reserve(static_cast<std::size_t>(datas.Count()));
  for (int i = 0; i < datas.Count(); ++i) {
    ids.push_back(TolvyJson::ReadInt(datas, i));
  }
  // A repeated id finds the same row and clears a flag that is already clear. Recipes not listed
  // keep their lock state, and m_lNewItemRecipeDataList is not filled here.
  for (const std::int32_t id : ids) {
    if (const ItemRecipeDataPtr recipe = GetItemRecipeData(id)) {
      recipe->m_isLock = false;
    }
  }
}
