#pragma once
// The item catalogue. So far only what the reply routing and the common popups read: the
// item row's id and kind, and the recipe rows with their production time. The remaining
// catalogues (suits, masks, bots, new recipes) and the row fields of the item tables join
// here with the item rules.

#include <memory>
#include <vector>

class ItemManager {
 public:
  /// One item catalogue row.
  class ItemData {
   public:
    int m_iId = 0;
    /// Item kind (2 suit, 3 mask, 4 bot for equipment).
    int m_iType = 0;
  };

  /// One production recipe row.
  class ItemRecipeData {
   public:
    int m_iId = 0;
    /// Production time in seconds.
    int m_iNeedTime = 0;
  };

  static ItemManager& GetInst();
  static void Destroy();

  /// The first recipe row with that id (linear scan), or null.
  std::shared_ptr<ItemRecipeData> GetItemRecipeData(int id) const;

  std::vector<std::shared_ptr<ItemRecipeData>> m_lItemRecipeDataList;

 private:
  static std::unique_ptr<ItemManager> s_pInstance;
};
