// The item table parsers ("items", "item_recipes", "item_grades", "item_suits",
// "item_masks", "item_bots") and the catalogue lookups over their rows.
//
// Sections:
//   fixture     - fresh catalogue, one parser run over a table text
//   rows        - each table's fields from shuffled columns with an unread column
//   flags       - one flags and the suits' word flag
//   lookups     - first row in file order, misses, the grade triple
//   bad rows    - a bad cell stops the table at its row, earlier rows kept

#include <gtest/gtest.h>

#include <string>

#include "data/CsvManager.h"
#include "data/TableReader.h"
#include "model/ItemManager.h"
#include "support/TableParserFixture.h"

namespace {

using Asset = platform::ArchiveAsset;

// Parse and DestroyAll come from the base fixture. Parse runs one table parser over a text, and
// the tests then read the rows from the ItemManager singleton, so nothing here depends on the load
// order of the whole archive.
class ItemTablesTest : public testsupport::TableParserTest {
 protected:
  // The columns are deliberately not in the order of the fields, and "note" is a column that no
  // check reads back, so a parser that went by position would put values in the wrong fields.
  static std::string ItemsHeader() {
    return "isPillage;note;resName;id;grade;type;useGrade;gradeLevel;decomposeItemRate;isSell;"
           "decomposeCountRate;isCollectionShow\r\n";
  }
  /// One "items" row in the column order of ItemsHeader.
  static std::string ItemLine(int id, const std::string& isSell) {
    // ItemLine(101, "1") gives id 101, grade 2, type 1, useGrade 0 and gradeLevel 3. The sell cell
    // is passed as text, not as a bool, so that tests can supply odd or invalid cells.
    return "1;x;scrap;" + std::to_string(id) + ";2;1;0;3;[[101,70],[102,30]];" + isSell +
           ";[[1,50],[2,50]];1\r\n";
  }
};

// --- rows --------------------------------------------------------------------

TEST_F(ItemTablesTest, ItemRowsFromShuffledColumns) {
  // The higher id comes first in the text, so the index checks below also show that rows keep file
  // order and are not sorted by id.
  Parse(&CsvManager::ItemsSetting, "items",
        ItemsHeader() + "0;unused;gas_mask;301;3;3;2;1;[];1;[[1,100]];0\r\n" + ItemLine(101, "1"));
  const auto& items = ItemManager::GetInst().m_lItemDataList;
  ASSERT_EQ(items.size(), 2u);
  const ItemManager::ItemData& mask = *items[0];
  EXPECT_EQ(mask.m_iId, 301);
  EXPECT_EQ(mask.m_iType, 3);
  EXPECT_EQ(mask.m_iGrade, 3);
  EXPECT_EQ(mask.m_iGradeLevel, 1);
  EXPECT_EQ(mask.m_iUseGrade, 2);
  EXPECT_EQ(mask.m_strResName, "gas_mask");
  EXPECT_EQ(mask.m_aDecomposeCountRate.Rows(), 1);
  EXPECT_EQ(mask.m_aDecomposeCountRate.At(0, 0), 1);
  EXPECT_EQ(mask.m_aDecomposeCountRate.At(0, 1), 100);
  // An empty "[]" has no rows but still reports two columns, the same width as a filled rate
  // table.
  EXPECT_EQ(mask.m_aDecomposeItemRate.Rows(), 0);
  EXPECT_EQ(mask.m_aDecomposeItemRate.Columns(), 2);
  EXPECT_TRUE(mask.m_isSell);
  // The header has no column for this field, so it must start as false for a freshly parsed row.
  EXPECT_FALSE(mask.m_isCollect);
  EXPECT_FALSE(mask.m_isCollectionShow);
  EXPECT_FALSE(mask.m_isPillage);
  const ItemManager::ItemData& scrap = *items[1];
  EXPECT_EQ(scrap.m_iId, 101);
  EXPECT_EQ(scrap.m_aDecomposeItemRate.Rows(), 2);
  // At takes the row first, then the column: row 1, column 0 of [[101,70],[102,30]] is 102.
  EXPECT_EQ(scrap.m_aDecomposeItemRate.At(1, 0), 102);
  EXPECT_TRUE(scrap.m_isCollectionShow);
  EXPECT_TRUE(scrap.m_isPillage);
}

TEST_F(ItemTablesTest, RecipeRowsStartLockedWithTheirNeededItems) {
  // The id, the times and the gold all differ, so a mix-up between these columns would show. The
  // "extra" column is passed over.
  Parse(&CsvManager::ItemRecipesSetting, "item_recipes",
        "needGold;productItemId;extra;needItems;id;needSecs;recipeItemId\r\n"
        "200;201;-;[[101,2],[102,1]];1;300;901\r\n");
  const auto& recipes = ItemManager::GetInst().m_lItemRecipeDataList;
  ASSERT_EQ(recipes.size(), 1u);
  const ItemManager::ItemRecipeData& recipe = *recipes[0];
  EXPECT_EQ(recipe.m_iId, 1);
  EXPECT_EQ(recipe.m_iRecipeIemId, 901);
  EXPECT_EQ(recipe.m_iProductItemId, 201);
  // A fatal check, because the At calls below need both rows to exist.
  ASSERT_EQ(recipe.m_aNeedItems.Rows(), 2);
  EXPECT_EQ(recipe.m_aNeedItems.At(0, 0), 101);
  EXPECT_EQ(recipe.m_aNeedItems.At(0, 1), 2);
  EXPECT_EQ(recipe.m_aNeedItems.At(1, 0), 102);
  EXPECT_EQ(recipe.m_aNeedItems.At(1, 1), 1);
  EXPECT_EQ(recipe.m_iNeedTime, 300);
  EXPECT_EQ(recipe.m_iNeedGold, 200);
  // No column supplies the lock, so each parsed recipe has to start locked by itself.
  EXPECT_TRUE(recipe.m_isLock);
}

TEST_F(ItemTablesTest, GradeRowsAndTheirTripleLookup) {
  // The lookup takes type, grade and grade level. Row 1 is (1, 1, 1), and the three misses at the
  // end each differ from it in just one part, so a lookup that ignored any one of the three would
  // return row 1 instead of null.
  Parse(&CsvManager::ItemGradeSetting, "item_grades",
        "fuel;gradeLevel;sellGold;grade;id;clearRuby;type;memo\r\n"
        "1;1;10;1;1;5;1;a\r\n"
        "4;2;60;2;2;20;2;b\r\n"
        "9;2;99;2;3;99;2;repeated triple\r\n");
  const ItemManager& catalogue = ItemManager::GetInst();
  // Rows 2 and 3 both have the triple (2, 2, 2). The first in file order wins, so the result has
  // id 2 and sells for 60, not id 3 and 99.
  const auto grade = catalogue.GetItemGrade(2, 2, 2);
  ASSERT_NE(grade, nullptr);
  EXPECT_EQ(grade->m_iId, 2);
  EXPECT_EQ(grade->m_iSellGold, 60);
  EXPECT_EQ(grade->m_iClearRuby, 20);
  EXPECT_EQ(grade->m_iSellFuel, 4);
  // Every part of the triple must match.
  EXPECT_EQ(catalogue.GetItemGrade(1, 1, 2), nullptr);
  EXPECT_EQ(catalogue.GetItemGrade(2, 1, 1), nullptr);
  EXPECT_EQ(catalogue.GetItemGrade(1, 2, 1), nullptr);
}

TEST_F(ItemTablesTest, EquipmentRowsAndTheirItemIdLookups) {
  // The four stat columns run in the reverse of the order in which they are checked, with con 1,
  // dex 2, luck 3 and str 4, so any swap gives a wrong number.
  Parse(&CsvManager::ItemSuitsSetting, "item_suits",
        "plusRp;str;luck;dex;con;sexSharing;suitItemId;id;plusSpeed;x\r\n"
        "10;4;3;2;1;False;202;7;5;-\r\n");
  Parse(&CsvManager::ItemMasksSetting, "item_masks",
        "plusSpeed;maskItemId;plusRp;con;str;x;dex;luck;id\r\n"
        "1;302;5;2;4;-;3;6;8\r\n");
  Parse(&CsvManager::ItemBotsSetting, "item_bots",
        "missileId;attackDelay;x;attackDamage;detectRange;botItemId;id\r\n"
        "2;0.8;-;5;6.5;402;9\r\n");
  // All three tables are parsed before the first lookup, so parsing one of them must not clear the
  // rows of another.
  const ItemManager& catalogue = ItemManager::GetInst();

  const auto suit = catalogue.GetSuitItemDataByItemId(202);
  ASSERT_NE(suit, nullptr);
  EXPECT_EQ(suit->m_iId, 7);
  EXPECT_FALSE(suit->m_isSexSharing);
  EXPECT_EQ(suit->m_iCon, 1);
  EXPECT_EQ(suit->m_iDex, 2);
  EXPECT_EQ(suit->m_iLuck, 3);
  EXPECT_EQ(suit->m_iStr, 4);
  EXPECT_EQ(suit->m_iPlusSpeed, 5);
  EXPECT_EQ(suit->m_iPlusRp, 10);

  const auto mask = catalogue.GetMaskItemDataByItemId(302);
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->m_iId, 8);
  EXPECT_EQ(mask->m_iCon, 2);
  EXPECT_EQ(mask->m_iDex, 3);
  EXPECT_EQ(mask->m_iLuck, 6);
  EXPECT_EQ(mask->m_iStr, 4);
  EXPECT_EQ(mask->m_iPlusSpeed, 1);
  EXPECT_EQ(mask->m_iPlusRp, 5);

  const auto bot = catalogue.GetBotItemDataByItemId(402);
  ASSERT_NE(bot, nullptr);
  EXPECT_EQ(bot->m_iId, 9);
  EXPECT_FLOAT_EQ(bot->m_fDetectRagne, 6.5f);
  EXPECT_EQ(bot->m_iAttackDamage, 5);
  // An exact comparison, unlike the range above: 0.8 has no exact binary form, so the parser has
  // to produce the same nearest float as the literal 0.8f.
  EXPECT_EQ(bot->m_fAttackDelay, 0.8f);
  EXPECT_EQ(bot->m_iMissileId, 2);

  // The lookups go by the item id column, not by the row id.
  EXPECT_EQ(catalogue.GetSuitItemDataByItemId(7), nullptr);
  EXPECT_EQ(catalogue.GetMaskItemDataByItemId(8), nullptr);
  EXPECT_EQ(catalogue.GetBotItemDataByItemId(9), nullptr);
}

// --- flags -------------------------------------------------------------------

TEST_F(ItemTablesTest, SellFlagIsTrueOnlyForOne) {
  // Any number is accepted as a flag but only 1 means true, so "2" reads as false without an
  // error, and spaces around the number are ignored. A cell that is not a number is an error, as
  // the bad row test shows.
  Parse(&CsvManager::ItemsSetting, "items",
        ItemsHeader() + ItemLine(1, "1") + ItemLine(2, "0") + ItemLine(3, "2") + ItemLine(4, " 1 "));
  const ItemManager& catalogue = ItemManager::GetInst();
  EXPECT_TRUE(catalogue.GetItemData(1)->m_isSell);
  EXPECT_FALSE(catalogue.GetItemData(2)->m_isSell);
  EXPECT_FALSE(catalogue.GetItemData(3)->m_isSell);
  EXPECT_TRUE(catalogue.GetItemData(4)->m_isSell);
}

// Unlike the item flags, this cell must be the word true or false, in any letter case and with
// spaces around it allowed. Digits, an empty cell and other words are errors.
TEST_F(ItemTablesTest, SexSharingIsAWordFlag) {
  struct Case {
    const char* cell;
    bool isError;
    // Not looked at when isError is set.
    bool value;
  };
  const Case cases[] = {
      {"true", false, true}, {"TRUE", false, true}, {" False ", false, false},
      {"false", false, false}, {"1", true, false},  {"0", true, false},
      {"", true, false},       {"yes", true, false},
  };
  // The catalogue is not reset between cases, so the size check of 1 also shows that each parse
  // replaces the previous row instead of adding to it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    const std::string text = std::string("id;suitItemId;sexSharing;con;dex;luck;str;plusSpeed;plusRp\r\n") +
                             "1;201;" + c.cell + ";0;0;0;0;0;0\r\n";
    if (c.isError) {
      EXPECT_THROW(Parse(&CsvManager::ItemSuitsSetting, "item_suits", text), TableError);
    } else {
      Parse(&CsvManager::ItemSuitsSetting, "item_suits", text);
      ASSERT_EQ(ItemManager::GetInst().m_lItemSuitDataList.size(), 1u);
      EXPECT_EQ(ItemManager::GetInst().m_lItemSuitDataList[0]->m_isSexSharing, c.value);
    }
  }
}

// --- lookups -----------------------------------------------------------------

TEST_F(ItemTablesTest, LookupsReturnTheFirstRowOfAnIdOrNull) {
  // Repeated ids are no error in this table: both rows stay in the list and the lookup returns the
  // first.
  Parse(&CsvManager::ItemsSetting, "items", ItemsHeader() + ItemLine(5, "1") + ItemLine(5, "0"));
  Parse(&CsvManager::ItemRecipesSetting, "item_recipes",
        "id;recipeItemId;productItemId;needItems;needSecs;needGold\r\n"
        "3;0;201;[];10;1\r\n"
        "3;0;202;[];20;2\r\n");
  const ItemManager& catalogue = ItemManager::GetInst();
  ASSERT_EQ(catalogue.m_lItemDataList.size(), 2u);
  // This compares pointers, so the lookup must hand out the very object held in the list, not a
  // copy with equal fields.
  EXPECT_EQ(catalogue.GetItemData(5), catalogue.m_lItemDataList[0]);
  EXPECT_EQ(catalogue.GetItemRecipeData(3)->m_iProductItemId, 201);
  EXPECT_EQ(catalogue.GetItemData(6), nullptr);
  EXPECT_EQ(catalogue.GetItemRecipeData(4), nullptr);
}

TEST_F(ItemTablesTest, ReloadReplacesRowsAndKeepsTheNewRecipeList) {
  ItemManager& catalogue = ItemManager::GetInst();
  Parse(&CsvManager::ItemsSetting, "items", ItemsHeader() + ItemLine(1, "1") + ItemLine(2, "1"));
  // Set by hand to stand for state gained after loading. Parsing the table again builds new rows,
  // so the mark is gone afterwards.
  catalogue.m_lItemDataList[0]->m_isCollect = true;
  auto seen = std::make_shared<ItemManager::ItemRecipeData>();
  // The parser must leave this list alone: the recipe table below has only a header, which empties
  // the recipe list, yet the entry here has to survive as the same object.
  catalogue.m_lNewItemRecipeDataList.push_back(seen);

  Parse(&CsvManager::ItemsSetting, "items", ItemsHeader() + ItemLine(1, "1"));
  ASSERT_EQ(catalogue.m_lItemDataList.size(), 1u);
  EXPECT_FALSE(catalogue.GetItemData(1)->m_isCollect);
  Parse(&CsvManager::ItemRecipesSetting, "item_recipes",
        "id;recipeItemId;productItemId;needItems;needSecs;needGold\r\n");
  EXPECT_TRUE(catalogue.m_lItemRecipeDataList.empty());
  ASSERT_EQ(catalogue.m_lNewItemRecipeDataList.size(), 1u);
  EXPECT_EQ(catalogue.m_lNewItemRecipeDataList[0], seen);
}

// --- bad rows ----------------------------------------------------------------

TEST_F(ItemTablesTest, BadCellStopsTheTableAtItsRow) {
  struct Case {
    CsvManager::Parser parser;
    const char* name;
    std::string text;
    const char* column;
    std::size_t rowsKept;
  };
  // One kind of bad cell for each table: a flag that is not a number, a needed item with three
  // values instead of two, a fraction in a whole-number column, a row that ends too early, an
  // empty number, and a column absent from the header. The short mask row has five cells, which
  // fill id to luck, so "str" is the first column without a cell and the one the error must name.
  const Case cases[] = {
      {&CsvManager::ItemsSetting, "items", ItemsHeader() + ItemLine(1, "1") + ItemLine(2, "x"),
       "isSell", 1},
      {&CsvManager::ItemRecipesSetting, "item_recipes",
       "id;recipeItemId;productItemId;needItems;needSecs;needGold\r\n"
       "1;0;201;[[101,2]];10;1\r\n"
       "2;0;202;[[101,2,3]];10;1\r\n",
       "needItems", 1},
      {&CsvManager::ItemGradeSetting, "item_grades",
       "id;type;grade;gradeLevel;sellGold;clearRuby;fuel\r\n"
       "1;1;1;1;1.5;0;0\r\n",
       "sellGold", 0},
      {&CsvManager::ItemMasksSetting, "item_masks",
       "id;maskItemId;con;dex;luck;str;plusSpeed;plusRp\r\n"
       "1;301;0;0;0;0;0;0\r\n"
       "2;302;0;0;0\r\n",
       "str", 1},
      {&CsvManager::ItemBotsSetting, "item_bots",
       "id;botItemId;detectRange;attackDamage;attackDelay;missileId\r\n"
       "1;401;;1;1;1\r\n",
       "detectRange", 0},
      {&CsvManager::ItemSuitsSetting, "item_suits",
       "id;suitItemId;con;dex;luck;str;plusSpeed;plusRp\r\n"
       "1;201;0;0;0;0;0;0\r\n",
       "sexSharing", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The sum below counts rows in all six lists, so rows left over from the previous case would
    // spoil it.
    DestroyAll();
    try {
      Parse(c.parser, c.name, c.text);
      // Records the failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << "no error";
    } catch (const TableError& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find(c.name), std::string::npos) << message;
      EXPECT_NE(message.find(c.column), std::string::npos) << message;
      // A column missing from the header fails the table at the header.
      const std::size_t line = std::string(c.column) == "sexSharing" ? 1 : c.rowsKept + 2;
      EXPECT_NE(message.find("line " + std::to_string(line)), std::string::npos) << message;
    }
    const ItemManager& catalogue = ItemManager::GetInst();
    // Only the table just parsed can have rows after the reset, so one sum serves every case
    // without choosing the list that belongs to the parser.
    const std::size_t kept = catalogue.m_lItemDataList.size() + catalogue.m_lItemRecipeDataList.size() +
                             catalogue.m_lItemGrade.size() + catalogue.m_lItemSuitDataList.size() +
                             catalogue.m_lItemMaskDataList.size() + catalogue.m_lItemBotDataList.size();
    EXPECT_EQ(kept, c.rowsKept);
  }
}

TEST_F(ItemTablesTest, MissingTableIsAnError) {
  // Calls the parser directly with no asset at all: it has to report the same error type as for a
  // bad table instead of reading through the null pointer.
  EXPECT_THROW(CsvManager::GetInst().ItemsSetting(nullptr), TableError);
}

}  // namespace
