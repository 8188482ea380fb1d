// Parsers of the item tables: "items", "item_recipes", "item_grades", "item_suits",
// "item_masks", "item_bots". Each empties its list of ItemManager and refills it in file
// order; a bad cell ends the table at its row with the rows before it kept (TableError).
// The list of newly found recipes is not touched by the load.

#include <memory>
#include <utility>

#include "data/CsvManager.h"
#include "data/TableReader.h"
#include "model/ItemManager.h"

namespace {

/// Grid width of a weighted rate table and of a list of (item id, count) rows.
constexpr int kPairColumns = 2;

}  // namespace

// Fills m_lItemDataList with one record for each row. Columns are looked up by header name once,
// before the loop, so their order in the file does not matter to this parser. A record joins the
// list only after its last cell has been read, so a cell that throws discards the half-filled
// record instead of leaving it in the list.
void CsvManager::ItemsSetting(const platform::ArchiveAsset* pAsset) {
  TableReader reader = TableReader::ForAsset("items", pAsset);
  const TableColumn id = reader.Column("id");
  const TableColumn type = reader.Column("type");
  const TableColumn grade = reader.Column("grade");
  const TableColumn gradeLevel = reader.Column("gradeLevel");
  const TableColumn useGrade = reader.Column("useGrade");
  const TableColumn resName = reader.Column("resName");
  const TableColumn decomposeCountRate = reader.Column("decomposeCountRate");
  const TableColumn decomposeItemRate = reader.Column("decomposeItemRate");
  const TableColumn isSell = reader.Column("isSell");
  const TableColumn isCollectionShow = reader.Column("isCollectionShow");
  const TableColumn isPillage = reader.Column("isPillage");
  auto& items = ItemManager::GetInst().m_lItemDataList;
  // Emptying first makes a repeated load replace the catalogue instead of appending a second copy.
  // It drops only the list's own pointers: a record that other code still holds by shared_ptr
  // stays alive, but is no longer the one found in the list.
  items.clear();
  while (reader.Next()) {
    auto row = std::make_shared<ItemManager::ItemData>();
    row->m_iId = reader.Int(id);
    row->m_iType = reader.Int(type);
    row->m_iGrade = reader.Int(grade);
    row->m_iGradeLevel = reader.Int(gradeLevel);
    row->m_iUseGrade = reader.Int(useGrade);
    row->m_strResName = reader.Text(resName);
    // "isSell" is read before the two rate tables, so of several bad cells it is named first.
    row->m_isSell = reader.OneFlag(isSell);
    // Both rate cells are read as grids two columns wide, so a cell with three pairs gives three
    // rows. The pairs are stored as read; nothing here adds up or normalises the weights.
    row->m_aDecomposeCountRate = reader.Grid(decomposeCountRate, kPairColumns);
    row->m_aDecomposeItemRate = reader.Grid(decomposeItemRate, kPairColumns);
    // No column feeds this flag. Since every load builds new records, loading again puts it back
    // to false, so collected state has to be applied after this parser has run.
    row->m_isCollect = false;
    row->m_isCollectionShow = reader.OneFlag(isCollectionShow);
    row->m_isPillage = reader.OneFlag(isPillage);
    // The move hands the record to the list without an extra reference count; row is null
    // afterwards, so any further field must be set above this line.
    items.push_back(std::move(row));
  }
}

// Fills m_lItemRecipeDataList, one record for each row. The item ids in a recipe are stored as
// plain numbers and are not looked up in the item list, so this parser does not depend on "items"
// having been loaded before it.
void CsvManager::ItemRecipesSetting(const platform::ArchiveAsset* pAsset) {
  TableReader reader = TableReader::ForAsset("item_recipes", pAsset);
  const TableColumn id = reader.Column("id");
  const TableColumn recipeItemId = reader.Column("recipeItemId");
  const TableColumn productItemId = reader.Column("productItemId");
  const TableColumn needItems = reader.Column("needItems");
  const TableColumn needSecs = reader.Column("needSecs");
  const TableColumn needGold = reader.Column("needGold");
  auto& recipes = ItemManager::GetInst().m_lItemRecipeDataList;
  recipes.clear();
  while (reader.Next()) {
    auto row = std::make_shared<ItemManager::ItemRecipeData>();
    row->m_iId = reader.Int(id);
    row->m_iRecipeIemId = reader.Int(recipeItemId);
    row->m_iProductItemId = reader.Int(productItemId);
    // Each grid row is one needed item: column 0 is its id and column 1 the count. A recipe taking
    // 3 of item 12 and 1 of item 40 has the rows (12, 3) and (40, 1).
    row->m_aNeedItems = reader.Grid(needItems, kPairColumns);
    // The cell is in seconds and is copied without conversion, so m_iNeedTime is in seconds too.
    row->m_iNeedTime = reader.Int(needSecs);
    row->m_iNeedGold = reader.Int(needGold);
    // The table has no lock column: every recipe starts locked. A reload replaces the records and
    // so locks them all again, which means unlocks must be applied after the load.
    row->m_isLock = true;
    recipes.push_back(std::move(row));
  }
}

// Fills m_lItemGrade, one record for each combination of type, grade and grade level that the file
// lists. The parser does not compare rows, so two rows with the same combination both stay, in
// file order, and a search from the front meets the earlier one.
void CsvManager::ItemGradeSetting(const platform::ArchiveAsset* pAsset) {
  TableReader reader = TableReader::ForAsset("item_grades", pAsset);
  const TableColumn id = reader.Column("id");
  const TableColumn type = reader.Column("type");
  const TableColumn grade = reader.Column("grade");
  const TableColumn gradeLevel = reader.Column("gradeLevel");
  const TableColumn sellGold = reader.Column("sellGold");
  const TableColumn clearRuby = reader.Column("clearRuby");
  const TableColumn fuel = reader.Column("fuel");
  auto& grades = ItemManager::GetInst().m_lItemGrade;
  grades.clear();
  while (reader.Next()) {
    auto row = std::make_shared<ItemManager::ItemGrade>();
    row->m_iId = reader.Int(id);
    row->m_iType = reader.Int(type);
    row->m_iGrade = reader.Int(grade);
    row->m_iGradeLevel = reader.Int(gradeLevel);
    row->m_iSellGold = reader.Int(sellGold);
    row->m_iClearRuby = reader.Int(clearRuby);
    // The column is called "fuel" while the field is m_iSellFuel; a renamed header has to be
    // changed in the Column call above, not here.
    row->m_iSellFuel = reader.Int(fuel);
    grades.push_back(std::move(row));
  }
}

void CsvManager::ItemSuitsSetting(const platform::ArchiveAsset* pAsset) {
  TableReader reader = TableReader::ForAsset("item_suits", pAsset);
  const TableColumn id = reader.Column("id");
  const TableColumn suitItemId = reader.Column("suitItemId");
  const TableColumn sexSharing = reader.Column("sexSharing");
  const TableColumn con = reader.Column("con");
  const TableColumn dex = reader.Column("dex");
  const TableColumn luck = reader.Column("luck");
  const TableColumn str = reader.Column("str");
  const TableColumn plusSpeed = reader.Column("plusSpeed");
  const TableColumn plusRp = reader.Column("plusRp");
  auto& suits = ItemManager::GetInst().m_lItemSuitDataList;
  suits.clear();
  while (reader.Next()) {
    auto row = std::make_shared<ItemManager::ItemSuitData>();
    row->m_iId = reader.Int(id);
    // Refers to an item by id only; no check is made here that such an item exists.
    row->m_iSuitItemId = reader.Int(suitItemId);
    // The one word flag among the item tables: "true"/"false" only, 0 and 1 are errors.
    row->m_isSexSharing = reader.WordFlag(sexSharing);
    row->m_iCon = reader.Int(con);
    row->m_iDex = reader.Int(dex);
    row->m_iLuck = reader.Int(luck);
    row->m_iStr = reader.Int(str);
    row->m_iPlusSpeed = reader.Int(plusSpeed);
    row->m_iPlusRp = reader.Int(plusRp);
    suits.push_back(std::move(row));
  }
}

// Reads the same six stat columns as the suits parser but has no sexSharing flag. The two parsers
// share no code, so a stat added for both kinds of item needs a column and a field in each.
void CsvManager::ItemMasksSetting(const platform::ArchiveAsset* pAsset) {
  TableReader reader = TableReader::ForAsset("item_masks", pAsset);
  const TableColumn id = reader.Column("id");
  const TableColumn maskItemId = reader.Column("maskItemId");
  const TableColumn con = reader.Column("con");
  const TableColumn dex = reader.Column("dex");
  const TableColumn luck = reader.Column("luck");
  const TableColumn str = reader.Column("str");
  const TableColumn plusSpeed = reader.Column("plusSpeed");
  const TableColumn plusRp = reader.Column("plusRp");
  auto& masks = ItemManager::GetInst().m_lItemMaskDataList;
  masks.clear();
  while (reader.Next()) {
    auto row = std::make_shared<ItemManager::ItemMaskData>();
    row->m_iId = reader.Int(id);
    row->m_iMaskItemId = reader.Int(maskItemId);
    row->m_iCon = reader.Int(con);
    row->m_iDex = reader.Int(dex);
    row->m_iLuck = reader.Int(luck);
    row->m_iStr = reader.Int(str);
    row->m_iPlusSpeed = reader.Int(plusSpeed);
    row->m_iPlusRp = reader.Int(plusRp);
    masks.push_back(std::move(row));
  }
}

// Fills m_lItemBotDataList. Range and delay are read as floats and may have fractions, while
// damage and the ids are read as integers.
void CsvManager::ItemBotsSetting(const platform::ArchiveAsset* pAsset) {
  TableReader reader = TableReader::ForAsset("item_bots", pAsset);
  const TableColumn id = reader.Column("id");
  const TableColumn botItemId = reader.Column("botItemId");
  const TableColumn detectRange = reader.Column("detectRange");
  const TableColumn attackDamage = reader.Column("attackDamage");
  const TableColumn attackDelay = reader.Column("attackDelay");
  const TableColumn missileId = reader.Column("missileId");
  auto& bots = ItemManager::GetInst().m_lItemBotDataList;
  bots.clear();
  while (reader.Next()) {
    auto row = std::make_shared<ItemManager::ItemBotData>();
    row->m_iId = reader.Int(id);
    row->m_iBotItemId = reader.Int(botItemId);
    row->m_fDetectRagne = reader.Float(detectRange);
    row->m_iAttackDamage = reader.Int(attackDamage);
    row->m_fAttackDelay = reader.Float(attackDelay);
    // Kept as a bare id; the missile it refers to is not resolved during the load.
    row->m_iMissileId = reader.Int(missileId);
    bots.push_back(std::move(row));
  }
}
