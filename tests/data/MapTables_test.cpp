// The map tables: "maps", "map_themas", "map_stages" and "map_unlock_conditions" become
// catalogue rows in file order (the first two also as the tutorial's own copies), and the
// lookups of the map and stage catalogues find them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "data/CsvManager.h"
#include "data/MapManager.h"
#include "data/StageManager.h"
#include "data/TableReader.h"
#include "model/RoomManager.h"
#include "model/TutorialTables.h"
#include "platform/archive/TextArchive.h"
#include "support/TableParserFixture.h"

namespace {

using Asset = platform::ArchiveAsset;

using testsupport::Table;

/// The cells of a grid, row by row.
std::vector<std::vector<int>> Rows(const IntGrid& grid) {
  // Copies the grid into nested vectors so that one comparison covers values, row count and width.
  // Padding shows up too: a cell "[[1]]" in a two-column grid comes out as {{1, 0}}. A grid
  // without rows gives an empty vector, which hides its column count.
  std::vector<std::vector<int>> rows;
  for (int i = 0; i < grid.Rows(); ++i) {
    std::vector<int> row;
    for (int j = 0; j < grid.Columns(); ++j) {
      row.push_back(grid.At(i, j));
    }
    rows.push_back(row);
  }
  return rows;
}

/// "maps" with its columns out of the load order and an unread column "memo".
const std::string kMaps = Table({
    "stage;name;memo;id;nextId;isActive;themaId;challengeRecord;challengeJob;challengeLockPrepareBuff;"
    "challengeMask;challengeSuit;challengeBot;level;unlockConditionId;unlockGold;isDefaultUnlock;"
    "adBoxRate;adBoxSetRate;bossMonsterRate;bossMonsterId;bossClearGachaId;firstClearItemCountRate;"
    "firstClearItemSetRate;secondClearItemCountRate;secondClearItemSetRate",
    "[1,2];map_100;x;100;101;1;1;[];[1,2,3];[4,5];301;201;401;1;[];0;1;30;[[1,70],[2,30]];0;0;0;"
    "[[1,50],[2,50]];[[201,40],[301,60]];[[0,50],[1,50]];[[101,60],[102,40]]",
    ";;;;",  // a spacer row: skipped
    "[3];map_101;y;101;0;2;2;[150,210];[];[];0;0;0;2;[1,2];500;0;0;[];100;5;25;[[1]];[];[];[]",
    "[4];dup;z;100;0;1;1;[];[];[];0;0;0;9;[];0;0;0;[];0;0;0;[];[];[];[]",
});

/// "map_themas" with shuffled columns and an unread column.
const std::string kThemas = Table({
    "challengeReward;gold;id;extra;name;itemBoxIds;buffBoxIds;jobs;eventDelayTime;damageValue;fuel;rivavalRuby",
    "[[1,2,1,0,500],[2,4,5,5]];300;1;q;thema_city;[1,2];[1];[1,3];300;10;5;7",
    "[];600;2;q;thema_subway;[];[2];[];600;15;10;20",
});

/// "map_stages" in the order of the shipped table, with an unread column at the end.
const std::string kStages = Table({
    "id;sizeX;sizeY;monsterSetRate;monsterItemCountRate;monsterItemSetRate;buffBoxCnt;boxBuffCountRate;"
    "boxBuffSetRate;buffCountRate;buffSetRate;itemBoxCnt;boxItemCountRate;boxItemSetRate;citizenCountRate;"
    "citizenSetRate;citizenDefaultSet;mutationCountRate;mutationSetRate;mutationDefaultSet;isGoldRate;minGold;"
    "maxGold;isRubyRate;minRuby;maxRuby;mapPieces;sufferDamageTime;sufferDamage;rescueExp;boxExp;"
    "buffBoxOpenTime;itemBoxOpenTime;rescueTime;revivalRuby;unused",
    "7;48;36;[[1,70],[2,30]];[[0,60]];[[101,50]];1;[[1,80]];[[2,30]];[[0,30]];[[4,50]];2;[[0,20]];"
    "[[105,20]];[[0,50]];[[1,70]];[[3,20]];[[0,40]];[[2,30]];[[4,100]];40;10;40;0.5;1;2;[1,2,3];2.0;"
    "1.25;10;5;1.5;2.5;3.0;5;-",
    "8;56;42;[];[];[];0;[];[];[];[];0;[];[];[];[];[];[];[];[];0;0;0; 1e1 ;0;0;[];0;0;0;0;0;0;0;0;-",
});

// Parse and the Parser member-pointer type come from the base fixture. ParseError is added for
// tests that need the wording of a failure as well as the fact that it happened.
class MapTablesTest : public testsupport::TableParserTest {
 protected:
  /// Runs one parser and returns the text of the TableError it stops with.
  static std::string ParseError(Parser parser, const std::string& name, const std::string& text) {
    // Just TableError is turned into text; an exception of another type still ends the test. The
    // text "no error" holds neither a table name nor a line, so a parse that wrongly succeeds
    // fails the caller's search and shows up in its message.
    try {
      Parse(parser, name, text);
    } catch (const TableError& error) {
      return error.what();
    }
    return "no error";
  }
};

TEST_F(MapTablesTest, MapRowsTakeEveryColumnAndTheLoadValues) {
  Parse(&CsvManager::MapsSetting, "maps", kMaps);
  const MapManager& maps = MapManager::GetInst();
  // Four lines follow the header: the spacer is dropped, but the row that repeats id 100 is kept.
  // Duplicates are therefore settled by the lookup and not by the load.
  ASSERT_EQ(maps.m_lMapDataList->size(), 3u);

  const MapManager::MapData& first = *maps.m_lMapDataList->at(0);
  EXPECT_EQ(first.m_iId, 100);
  EXPECT_EQ(first.m_iNextId, 101);
  // The columns of this table are out of order and "memo" lies between two that are read, so these
  // values come out right only if cells are found by header name.
  EXPECT_EQ(first.m_strName, "map_100");
  EXPECT_EQ(first.m_iThemaId, 1);
  EXPECT_TRUE(first.m_isActive);
  EXPECT_TRUE(first.m_aChallengeRecordData.empty());
  EXPECT_EQ(first.m_aChallengeJob, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(first.m_aChallengeLockPrepareBuff, (std::vector<int>{4, 5}));
  EXPECT_EQ(first.m_iChallengeMask, 301);
  EXPECT_EQ(first.m_iChallengeSuit, 201);
  EXPECT_EQ(first.m_iChallengeBot, 401);
  EXPECT_EQ(first.m_iLevel, 1);
  EXPECT_EQ(first.m_aStageData, (std::vector<int>{1, 2}));
  EXPECT_TRUE(first.m_aUnlockCondition.empty());
  EXPECT_EQ(first.m_iUnlockGold, 0);
  EXPECT_TRUE(first.m_isDefault);
  EXPECT_EQ(first.m_iAdBoxRate, 30);
  EXPECT_EQ(Rows(first.m_aAdBoxSetRate), (std::vector<std::vector<int>>{{1, 70}, {2, 30}}));
  EXPECT_EQ(Rows(first.m_aFirstClearItemCntRate), (std::vector<std::vector<int>>{{1, 50}, {2, 50}}));
  EXPECT_EQ(Rows(first.m_aFirstClearItemSetRate), (std::vector<std::vector<int>>{{201, 40}, {301, 60}}));
  EXPECT_EQ(Rows(first.m_aSecondClearItemCntRate), (std::vector<std::vector<int>>{{0, 50}, {1, 50}}));
  EXPECT_EQ(Rows(first.m_aSecondClearItemSetRate), (std::vector<std::vector<int>>{{101, 60}, {102, 40}}));
  // Runtime fields as the load leaves them.
  EXPECT_EQ(first.m_iNowChallengeRecord, 0);
  EXPECT_EQ(first.m_iNowStar, 0);
  // Locked although isDefaultUnlock is 1: the load stores that flag in m_isDefault and does not
  // open the map by it.
  EXPECT_TRUE(first.m_isLock);
  EXPECT_FALSE(first.m_isClear);

  const MapManager::MapData& second = *maps.m_lMapDataList->at(1);
  EXPECT_FALSE(second.m_isActive);  // a one flag of 2 is false
  EXPECT_FALSE(second.m_isDefault);
  EXPECT_EQ(second.m_aChallengeRecordData, (std::vector<int>{150, 210}));
  EXPECT_EQ(second.m_aUnlockCondition, (std::vector<int>{1, 2}));
  EXPECT_EQ(second.m_iBossRate, 100);
  EXPECT_EQ(second.m_iBossId, 5);
  EXPECT_EQ(second.m_iBossClearGachaId, 25);
  EXPECT_EQ(Rows(second.m_aFirstClearItemCntRate), (std::vector<std::vector<int>>{{1, 0}}));  // short row
  // A "[]" cell has no rows but still reports two columns. The width thus belongs to the column's
  // format and is not taken from the data.
  EXPECT_EQ(second.m_aAdBoxSetRate.Rows(), 0);
  EXPECT_EQ(second.m_aAdBoxSetRate.Columns(), 2);

  // Lookups: the first row of an id in file order, null for an id without a row.
  EXPECT_EQ(maps.GetMapData(100), maps.m_lMapDataList->at(0));
  // Id 100 has rows at index 0 and 2 and the lookup gives index 0. Id 102 is in no row, so the
  // next check expects null.
  EXPECT_EQ(maps.GetMapData(101), maps.m_lMapDataList->at(1));
  EXPECT_EQ(maps.GetMapData(102), nullptr);
}

TEST_F(MapTablesTest, TutorialGetsItsOwnCopiesOfMapsAndThemas) {
  Parse(&CsvManager::MapsSetting, "maps", kMaps);
  Parse(&CsvManager::MapThemasSetting, "map_themas", kThemas);
  const MapManager& maps = MapManager::GetInst();
  const TutorialTables& tutorial = TutorialTables::GetInst();
  ASSERT_EQ(tutorial.m_lTutoMapData->size(), maps.m_lMapDataList->size());
  ASSERT_EQ(tutorial.m_lTutoThemaData->size(), maps.m_lThemaDataList->size());
  for (std::size_t i = 0; i < maps.m_lMapDataList->size(); ++i) {
    // Comparing the shared pointers compares addresses: the rows must be different objects that
    // carry the same id. Sharing them would let tutorial progress change the real catalogue.
    EXPECT_NE(tutorial.m_lTutoMapData->at(i), maps.m_lMapDataList->at(i));
    EXPECT_EQ(tutorial.m_lTutoMapData->at(i)->m_iId, maps.m_lMapDataList->at(i)->m_iId);
  }
  EXPECT_NE(tutorial.m_lTutoThemaData->at(0), maps.m_lThemaDataList->at(0));
  // The challenge rewards are held by pointer as well, so copying the theme alone would still
  // share them. Each copy needs reward objects of its own.
  EXPECT_NE(tutorial.m_lTutoThemaData->at(0)->m_lChallengeRewardData.at(0),
            maps.m_lThemaDataList->at(0)->m_lChallengeRewardData.at(0));

  // Unlocking a tutorial map leaves the catalogue's map locked.
  tutorial.m_lTutoMapData->at(0)->m_isLock = false;
  // The flag was cleared on the tutorial's row, which leaves the catalogue's row for id 100
  // untouched.
  EXPECT_TRUE(maps.GetMapData(100)->m_isLock);

  // A second load replaces both lists rather than adding to them.
  Parse(&CsvManager::MapsSetting, "maps", kMaps);
  EXPECT_EQ(maps.m_lMapDataList->size(), 3u);
  EXPECT_EQ(tutorial.m_lTutoMapData->size(), 3u);
  // The row opened above is gone: the second load built new rows, and these start locked again.
  // Runtime state kept in the rows does not survive a reload.
  EXPECT_TRUE(tutorial.m_lTutoMapData->at(0)->m_isLock);
}

TEST_F(MapTablesTest, ThemaRowsCarryTheirChallengeRewards) {
  Parse(&CsvManager::MapThemasSetting, "map_themas", kThemas);
  const MapManager& maps = MapManager::GetInst();
  ASSERT_EQ(maps.m_lThemaDataList->size(), 2u);

  // The lookup result is dereferenced at once, which relies on theme 1 being in the table.
  const MapManager::ThemaData& city = *maps.GetMapThemaData(1);
  EXPECT_EQ(city.m_strName, "thema_city");
  EXPECT_EQ(city.m_aItemBoxIds, (std::vector<int>{1, 2}));
  EXPECT_EQ(city.m_aBuffBoxIds, (std::vector<int>{1}));
  EXPECT_EQ(city.m_aAEJobIds, (std::vector<int>{1, 3}));
  EXPECT_EQ(city.m_iAEEventDelayTs, 300);
  EXPECT_EQ(city.m_iAEDamageValue, 10);
  EXPECT_EQ(city.m_iAEFuel, 5);
  EXPECT_EQ(city.m_iAEGold, 300);
  // The header spells this column "rivavalRuby". Columns are matched by their exact name, so the
  // spelling has to agree between the table and its parser.
  EXPECT_EQ(city.m_iAERevivalRuby, 7);
  EXPECT_FALSE(city.m_isClear);
  EXPECT_EQ(city.m_iAECharacterSrl, 0);
  EXPECT_EQ(city.m_iAECharacterState, static_cast<int>(MapManager::AutoExploreState::None));
  // One sum covers the four expedition times, which start at 0 like the character serial above.
  EXPECT_EQ(city.m_iAEStartTs + city.m_iAERefreshTs + city.m_iAERetrunCompleteTs + city.m_iAETotalExploreTs, 0);

  ASSERT_EQ(city.m_lChallengeRewardData.size(), 2u);
  // The five numbers of a reward row are id, star, reward type, reference id and reference, so
  // [1,2,1,0,500] is reward 1 for 2 stars with a reference of 500.
  const MapManager::ChallengeRewardData& gold = *city.m_lChallengeRewardData[0];
  EXPECT_EQ(gold.m_iId, 1);
  EXPECT_EQ(gold.m_iStar, 2);
  EXPECT_EQ(gold.m_iRewardType, 1);
  EXPECT_EQ(gold.m_iRewardRefId, 0);
  EXPECT_EQ(gold.m_iRewardRef, 500);
  EXPECT_FALSE(gold.m_isGet);
  // The second row is [2,4,5,5]: four numbers fill id, star, type and reference id, and the fifth
  // field is padded.
  const MapManager::ChallengeRewardData& shortRow = *city.m_lChallengeRewardData[1];
  EXPECT_EQ(shortRow.m_iId, 2);
  EXPECT_EQ(shortRow.m_iRewardRefId, 5);
  EXPECT_EQ(shortRow.m_iRewardRef, 0);  // a short grid row leaves the rest 0

  // "[]" gives a theme without challenge rewards.
  EXPECT_TRUE(maps.GetMapThemaData(2)->m_lChallengeRewardData.empty());
  EXPECT_EQ(maps.GetMapThemaData(3), nullptr);
}

TEST_F(MapTablesTest, BadCellsStopTheTableAtTheirRow) {
  // One failing load per row: `what` labels the trace, `table` is the name the error must mention,
  // and an empty `text` stands for a table that was not supplied at all.
  struct Case {
    const char* what;
    Parser parser;
    const char* table;
    std::string text;
    const char* expected;  // part of the error text
  };
  const std::string themaHeader = "id;name;itemBoxIds;buffBoxIds;jobs;eventDelayTime;damageValue;fuel;gold;rivavalRuby;challengeReward";
  const std::string conditionHeader = "id;type;refId;ref";
  const std::vector<Case> cases = {
      {"a challenge reward of six numbers", &CsvManager::MapThemasSetting, "map_themas",
       Table({themaHeader, "1;a;[];[];[];0;1;0;0;0;[]", "2;b;[];[];[];0;1;0;0;0;[[1,2,3,4,5,6]]"}),
       "line 3, column 'challengeReward'"},
      // The automatic expedition's run count divides by it.
      {"a zero damage value", &CsvManager::MapThemasSetting, "map_themas",
       Table({themaHeader, "1;a;[];[];[];0;1;0;0;0;[]", "2;b;[];[];[];0;0;0;0;0;[]"}), "line 3, column 'damageValue'"},
      {"a negative damage value", &CsvManager::MapThemasSetting, "map_themas",
       Table({themaHeader, "1;a;[];[];[];0;-5;0;0;0;[]"}), "line 2, column 'damageValue'"},
      {"an empty list cell", &CsvManager::MapThemasSetting, "map_themas",
       Table({themaHeader, "1;a;;[];[];0;0;0;0;0;[]"}), "line 2, column 'itemBoxIds'"},
      {"a grid 2 row of three numbers", &CsvManager::MapsSetting, "maps",
       [] {
         std::string text = kMaps;
         const std::string good = "[[1,70],[2,30]]";
         // Three numbers do not fit a grid of two columns. Rows that are too long are an error,
         // while rows that are too short are padded with 0.
         text.replace(text.find(good), good.size(), "[[1,70,5]]");
         return text;
       }(),
       "line 2, column 'adBoxSetRate'"},
      {"a fraction in an integer cell", &CsvManager::MapUnlockConditionsSetting, "map_unlock_conditions",
       Table({conditionHeader, "1;1;0;2", "2;1.5;0;2"}), "line 3, column 'type'"},
      {"a missing column", &CsvManager::MapUnlockConditionsSetting, "map_unlock_conditions",
       Table({"id;type;ref", "1;1;2"}), "line 1: the header lacks the column 'refId'"},
      {"a short row", &CsvManager::MapUnlockConditionsSetting, "map_unlock_conditions",
       Table({conditionHeader, "1;1;0"}), "line 2, column 'ref'"},
      {"a missing table", &CsvManager::MapStagesSetting, "map_stages", "", "map_stages"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    // An absent table is passed as a null asset, which an empty string could not express.
    // ParseError takes text, so this branch calls the parser and catches the error by itself.
    if (c.text.empty()) {
      try {
        (CsvManager::GetInst().*c.parser)(nullptr);
      } catch (const TableError& e) {
        error = e.what();
      }
    } else {
      error = ParseError(c.parser, c.table, c.text);
    }
    // Both parts are searched for on their own, so the wording between them may change. The table
    // name is required in each case; the second search pins down the line and column, or just the
    // table's name when it is missing.
    EXPECT_NE(error.find(std::string("table '") + c.table + "'"), std::string::npos) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
  // The failing table keeps the rows before the bad one.
  EXPECT_EQ(MapManager::GetInst().m_lUnlockConditionDataList.size(), 0u);  // the short row was the first
  // The "x" sits in the type column of the second row. Row 1 is already stored by then, and row 3,
  // though valid, is not reached. The error text is not needed here, so the result is dropped.
  ParseError(&CsvManager::MapUnlockConditionsSetting, "map_unlock_conditions",
             Table({conditionHeader, "1;1;0;2", "2;x;0;2", "3;1;0;2"}));
  // Before this load the list was empty, although the fraction case had stored a row earlier. A
  // new load thus clears the list first and then fills it row by row, which is how a failure can
  // leave it partly filled.
  ASSERT_EQ(MapManager::GetInst().m_lUnlockConditionDataList.size(), 1u);
  EXPECT_EQ(MapManager::GetInst().m_lUnlockConditionDataList[0]->m_iId, 1);
}

TEST_F(MapTablesTest, UnlockConditionRowsAndLookup) {
  // The columns are shuffled and "note" is not read. By header name the first row "2;0;1;1;a"
  // gives ref 2, refId 0, type 1 and id 1.
  Parse(&CsvManager::MapUnlockConditionsSetting, "map_unlock_conditions",
        Table({"ref;refId;type;id;note", "2;0;1;1;a", "3;0;2;3;b", "9;9;9;1;dup"}));
  const MapManager& maps = MapManager::GetInst();
  ASSERT_EQ(maps.m_lUnlockConditionDataList.size(), 3u);
  const auto first = maps.GetUnlockConditionData(1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, maps.m_lUnlockConditionDataList[0]);  // the first of a repeated id
  EXPECT_EQ(first->m_iType, 1);
  EXPECT_EQ(first->m_iRefId, 0);
  EXPECT_EQ(first->m_iRef, 2);
  EXPECT_EQ(maps.GetUnlockConditionData(3)->m_iType, 2);
  // Ids need not be consecutive: 1 and 3 have rows and 2 has none, so the lookup gives null.
  EXPECT_EQ(maps.GetUnlockConditionData(2), nullptr);
  // No ad box rows were loaded in this test, and that lookup answers with null too.
  EXPECT_EQ(maps.GetInGameAdBoxData(1), nullptr);
}

TEST_F(MapTablesTest, StageRowsTakeEveryColumn) {
  Parse(&CsvManager::MapStagesSetting, "map_stages", kStages);
  const StageManager& stages = StageManager::GetInst();
  ASSERT_EQ(stages.m_lStageDataList.size(), 2u);
  // Stages are found by their id, 7, and not by their position in the list.
  const auto stage = stages.GetStageById(7);
  ASSERT_NE(stage, nullptr);
  EXPECT_EQ(stage->m_iSizeX, 48);
  EXPECT_EQ(stage->m_iSizeY, 36);
  using Grid = std::vector<std::vector<int>>;
  // The many grid cells of this row hold mostly different values, so two columns swapped in the
  // parser would show up in the checks below.
  EXPECT_EQ(Rows(stage->m_aMonsterSetRate), (Grid{{1, 70}, {2, 30}}));
  EXPECT_EQ(Rows(stage->m_aMonsterItemCntRate), (Grid{{0, 60}}));
  EXPECT_EQ(Rows(stage->m_aMonsterItemSetRate), (Grid{{101, 50}}));
  EXPECT_EQ(stage->m_iBuffBoxCnt, 1);
  EXPECT_EQ(Rows(stage->m_aBoxBuffCntRate), (Grid{{1, 80}}));
  EXPECT_EQ(Rows(stage->m_aBoxBuffSetRate), (Grid{{2, 30}}));
  EXPECT_EQ(Rows(stage->m_aBuffCntRate), (Grid{{0, 30}}));
  EXPECT_EQ(Rows(stage->m_aBuffSetRate), (Grid{{4, 50}}));
  EXPECT_EQ(stage->m_iItemBoxCnt, 2);
  EXPECT_EQ(Rows(stage->m_aBoxItemCntRate), (Grid{{0, 20}}));
  EXPECT_EQ(Rows(stage->m_aBoxItemSetRate), (Grid{{105, 20}}));
  EXPECT_EQ(Rows(stage->m_aCitizenCntRate), (Grid{{0, 50}}));
  EXPECT_EQ(Rows(stage->m_aCitizenSetRate), (Grid{{1, 70}}));
  EXPECT_EQ(Rows(stage->m_aCitizenDefault), (Grid{{3, 20}}));
  EXPECT_EQ(Rows(stage->m_aMutationCntRate), (Grid{{0, 40}}));
  EXPECT_EQ(Rows(stage->m_aMutationSetRate), (Grid{{2, 30}}));
  EXPECT_EQ(Rows(stage->m_aMutationDefault), (Grid{{4, 100}}));
  EXPECT_EQ(stage->m_iGoldRate, 40);
  EXPECT_EQ(stage->m_iMinGold, 10);
  EXPECT_EQ(stage->m_iMaxGold, 40);
  // Exact comparison is fine for these float cells: 0.5, 1.25, 1.5, 2.5 and the whole numbers have
  // exact binary forms. A value such as 0.1 would need the f suffix or a tolerance.
  EXPECT_EQ(stage->m_fRubyRate, 0.5f);
  EXPECT_EQ(stage->m_iMinRuby, 1);
  EXPECT_EQ(stage->m_iMaxRuby, 2);
  EXPECT_EQ(stage->m_aMapPieces, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(stage->m_fSufferDamageTime, 2.0f);
  EXPECT_EQ(stage->m_fSufferDamage, 1.25f);
  EXPECT_EQ(stage->m_iRescueExp, 10);
  EXPECT_EQ(stage->m_iBoxExp, 5);
  EXPECT_EQ(stage->m_fBuffBoxOpenTime, 1.5f);
  EXPECT_EQ(stage->m_fItemBoxOpenTime, 2.5f);
  EXPECT_EQ(stage->m_fRescueTime, 3.0f);
  EXPECT_EQ(stage->m_iRevivalRuby, 5);

  const auto empty = stages.GetStageById(8);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->m_fRubyRate, 10.0f);  // blanks and an exponent are allowed in a float cell
  // The row for stage 8 has "[]" in its grid cells; that is a valid empty grid, unlike a blank
  // cell, which stops the load.
  EXPECT_EQ(empty->m_aMonsterSetRate.Rows(), 0);
  EXPECT_EQ(stages.GetStageById(9), nullptr);
}

TEST_F(MapTablesTest, HeaderOnlyTablesGiveEmptyLists) {
  // Fills the lists first, so that finding them empty after the next load proves that they were
  // cleared.
  Parse(&CsvManager::MapsSetting, "maps", kMaps);
  // This header names two of the many map columns and still loads, because no row follows it. With
  // a data row below, a missing column is an error, as BadCellsStopTheTableAtTheirRow shows.
  Parse(&CsvManager::MapsSetting, "maps", "id;nextId\r\n");
  EXPECT_TRUE(MapManager::GetInst().m_lMapDataList->empty());
  EXPECT_TRUE(TutorialTables::GetInst().m_lTutoMapData->empty());
  Parse(&CsvManager::MapStagesSetting, "map_stages", "id\r\n");
  EXPECT_TRUE(StageManager::GetInst().m_lStageDataList.empty());
}

TEST_F(MapTablesTest, ShippedTablesFillCataloguesThatHoldTogether) {
  const std::filesystem::path tables = std::filesystem::path(SHELTER_CONTENT_DIR) / "tables";
  // Without the sample maps table the test is skipped and does not fail. The other tables are
  // expected to be there once this one is.
  if (!std::filesystem::exists(tables / "maps.txt")) {
    GTEST_SKIP() << "no sample tables";
  }
  CsvManager& csv = CsvManager::GetInst();
  for (const char* name : {"maps", "map_themas", "map_stages", "map_unlock_conditions", "shelter_rooms",
                           "shelter_room_levels", "shelter_room_slots", "shelter_floors",
                           "shelter_floors_unlock_conditions"}) {
    // Binary mode keeps the line ends as they are in the file, so the parser sees the same bytes
    // on each platform. The asset lives for one pass of the loop, so it is gone by the time the
    // catalogues are checked.
    std::ifstream in(tables / (std::string(name) + ".txt"), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const Asset asset{name, true, text};
    (csv.*CsvManager::FindParser(name))(&asset);
  }
  // The map chain starts at 100 and ends at 0, and every map's theme, stages and unlock
  // conditions have rows.
  const MapManager& maps = MapManager::GetInst();
  std::set<int> seen;
  // Follows nextId from map 100. Both a nextId of 0 and an id without a row make the pointer null
  // and end the loop, so the loop alone cannot tell a proper end from a broken link.
  for (auto map = maps.GetMapData(100); map; map = map->m_iNextId == 0 ? nullptr : maps.GetMapData(map->m_iNextId)) {
    // insert reports false for an id that was already visited. The assertion then leaves the test,
    // without which a circular chain would keep this loop running forever.
    ASSERT_TRUE(seen.insert(map->m_iId).second) << "the chain loops at map " << map->m_iId;
    EXPECT_NE(maps.GetMapThemaData(map->m_iThemaId), nullptr) << map->m_iId;
    for (const int stage : map->m_aStageData) {
      EXPECT_NE(StageManager::GetInst().GetStageById(stage), nullptr) << map->m_iId;
    }
    for (const int condition : map->m_aUnlockCondition) {
      EXPECT_NE(maps.GetUnlockConditionData(condition), nullptr) << map->m_iId;
    }
    if (map->m_iNextId != 0) {
      // Tells the broken link apart from the proper end: a nextId other than 0 must have a row.
      ASSERT_NE(maps.GetMapData(map->m_iNextId), nullptr) << "map " << map->m_iId << " names no next map";
    }
  }
  // The set holds distinct ids, so equal sizes mean that the chain reaches each map row and that
  // no id is repeated. A map outside the chain would make the list longer than the set.
  EXPECT_EQ(seen.size(), maps.m_lMapDataList->size());
  // Every floor's room has a kind, a level 1 row and its unlock conditions.
  const RoomManager& rooms = RoomManager::GetInst();
  // Guards the loop below, which would pass without checking anything if no floors had been
  // loaded.
  ASSERT_FALSE(rooms.m_lRoomFloorData->empty());
  for (const auto& floor : *rooms.m_lRoomFloorData) {
    EXPECT_NE(rooms.GetRoomData(floor->m_iShelterRoomId), nullptr) << floor->m_iId;
    // The floor comes fresh from the load, so the level looked up here is the one a floor starts
    // with.
    EXPECT_NE(rooms.GetRoomNowLevelData(*floor), nullptr) << floor->m_iId;
    for (const int condition : floor->m_aUnlockConditionId) {
      EXPECT_NE(rooms.GetFloorUnlockCondition(condition), nullptr) << floor->m_iId;
    }
  }
}

}  // namespace
