#pragma once
// The item catalogue: the rows of the six item tables with their lookups, the unlock state
// of the recipes and the recipes newly found by the last expedition report.
//
// Sections:
//   Item            - an {item id, count} pair (inventory, loot, equipment)
//   row types       - ItemData, ItemRecipeData, ItemGrade, ItemSuitData, ItemMaskData,
//                     ItemBotData: one row of "items", "item_recipes", "item_grades",
//                     "item_suits", "item_masks", "item_bots"
//   ItemManager     - the singleton: the seven lists, the lookups and the recipe unlock
//                     reader (ItemManager_Recipes.cpp)

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/CellKinds.h"

namespace TolvyJson {
class JsonArrayCollection;
}

/// The item catalogue, a plain lazily created singleton. Every list holds its table's
/// rows in file order; every lookup returns the first matching row or null.
class ItemManager {
 public:
  /// An {item id, count} pair; 0 and 0 until its creator sets them.
  class Item {
   public:
    std::int32_t m_iId = 0;
    std::int32_t m_iCount = 0;
  };

  /// One "items" row. Kinds (`m_iType`): 1 material, 2 suit, 3 mask, 4 bot, 5 an item not
  /// put into the inventory when brought back. Grades: 1 normal, 2 rare, 3 unique.
  class ItemData {
   public:
    int m_iId = 0;
    int m_iType = 0;
    int m_iGrade = 0;
    /// Level within the grade.
    int m_iGradeLevel = 0;
    /// Citizen grade that may equip the item.
    int m_iUseGrade = 0;
    /// Name of the item's picture and equipment art.
    std::string m_strResName;
    /// Weighted rate tables of how many and which items taking the item apart gives
    /// (kept as loaded; the server decides the result).
    IntGrid m_aDecomposeCountRate;
    IntGrid m_aDecomposeItemRate;
    bool m_isSell = false;
    /// Obtained at least once (collection book); false when loaded, never cleared.
    bool m_isCollect = false;
    /// Listed in the collection book.
    bool m_isCollectionShow = false;
    /// Item views show their "Pillage" badge when this is false.
    bool m_isPillage = false;
  };

  /// One "item_recipes" row.
  class ItemRecipeData {
   public:
    int m_iId = 0;
    /// Item that stands for the recipe (kept as loaded).
    int m_iRecipeIemId = 0;
    /// Item that the recipe makes.
    int m_iProductItemId = 0;
    /// Rows of (item id, count) used up when production starts.
    IntGrid m_aNeedItems;
    /// Production time in seconds.
    int m_iNeedTime = 0;
    /// Gold price of starting production.
    int m_iNeedGold = 0;
    /// True until the player has found the recipe; true when loaded.
    bool m_isLock = true;
  };

  /// One "item_grades" row: sell and unequip prices of a (type, grade, gradeLevel).
  class ItemGrade {
   public:
    int m_iId = 0;
    int m_iType = 0;
    int m_iGrade = 0;
    int m_iGradeLevel = 0;
    /// Gold per item sold.
    int m_iSellGold = 0;
    /// Ruby price of taking the equipped item off back into the inventory.
    int m_iClearRuby = 0;
    /// Fuel per item sold.
    int m_iSellFuel = 0;
  };

  /// One "item_suits" row: the stat bonuses of a suit item.
  class ItemSuitData {
   public:
    int m_iId = 0;
    int m_iSuitItemId = 0;
    /// One art for both sexes; when false the art name gets "m_" or "w_" in front.
    bool m_isSexSharing = false;
    int m_iCon = 0;
    int m_iDex = 0;
    int m_iLuck = 0;
    int m_iStr = 0;
    int m_iPlusSpeed = 0;
    /// Maximum RP bonus.
    int m_iPlusRp = 0;
  };

  /// One "item_masks" row: the stat bonuses of a mask item.
  class ItemMaskData {
   public:
    int m_iId = 0;
    int m_iMaskItemId = 0;
    int m_iCon = 0;
    int m_iDex = 0;
    int m_iLuck = 0;
    int m_iStr = 0;
    int m_iPlusSpeed = 0;
    int m_iPlusRp = 0;
  };

  /// One "item_bots" row: the companion bot that shoots for the citizen on an expedition.
  class ItemBotData {
   public:
    int m_iId = 0;
    int m_iBotItemId = 0;
    /// Distance at which the bot notices a monster.
    float m_fDetectRagne = 0.0f;
    /// Damage per shot.
    int m_iAttackDamage = 0;
    /// Seconds between shots.
    float m_fAttackDelay = 0.0f;
    /// Missile that it fires (table "missiles").
    int m_iMissileId = 0;
  };

  using ItemDataPtr = std::shared_ptr<ItemData>;
  using ItemRecipeDataPtr = std::shared_ptr<ItemRecipeData>;
  using ItemGradePtr = std::shared_ptr<ItemGrade>;
  using ItemSuitDataPtr = std::shared_ptr<ItemSuitData>;
  using ItemMaskDataPtr = std::shared_ptr<ItemMaskData>;
  using ItemBotDataPtr = std::shared_ptr<ItemBotData>;

  static ItemManager& GetInst();
  static void Destroy();

  /// The first item row with that id, or null.
  ItemDataPtr GetItemData(int id) const;
  /// The first recipe row with that id, or null.
  ItemRecipeDataPtr GetItemRecipeData(int id) const;
  /// The first grade row whose type, grade and grade level all equal the arguments, or null.
  ItemGradePtr GetItemGrade(int type, int grade, int gradeLevel) const;
  /// The first suit row whose suit item id is `id`, or null.
  ItemSuitDataPtr GetSuitItemDataByItemId(int id) const;
  /// The first mask row whose mask item id is `id`, or null.
  ItemMaskDataPtr GetMaskItemDataByItemId(int id) const;
  /// The first bot row whose bot item id is `id`, or null.
  ItemBotDataPtr GetBotItemDataByItemId(int id) const;

  /// Unlocks recipes: each element, read as an integer id in order, clears `m_isLock` of
  /// the first recipe row with that id; an id without a row is skipped. Every element is
  /// read before any row changes, so an element that is not an integer (a JsonError)
  /// unlocks nothing. Used with the login reply's "itemRecipeIds" and the expedition
  /// report's "onItemRecipeIds".
  void ParseRecipeData(const TolvyJson::JsonArrayCollection& datas);

  std::vector<ItemDataPtr> m_lItemDataList;
  std::vector<ItemRecipeDataPtr> m_lItemRecipeDataList;
  std::vector<ItemGradePtr> m_lItemGrade;
  std::vector<ItemSuitDataPtr> m_lItemSuitDataList;
  std::vector<ItemMaskDataPtr> m_lItemMaskDataList;
  std::vector<ItemBotDataPtr> m_lItemBotDataList;
  /// Recipes newly unlocked by the last expedition report (the same row objects as in
  /// `m_lItemRecipeDataList`); the table load leaves it alone.
  std::vector<ItemRecipeDataPtr> m_lNewItemRecipeDataList;

 private:
  static std::unique_ptr<ItemManager> s_pInstance;
};
