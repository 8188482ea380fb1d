// The buff, monster, mission, inventory, production and missile table parsers and the
// lookups over their rows.
//
// Sections:
//   fixture          - fresh managers, one parser run over a table text
//   buffs            - buff rows, word flags, buff packs
//   monsters         - monster rows, monster sets, the kill flag after a reload
//   missions         - mission rows, empty optional cells, the tutorial's copy
//   open conditions  - the id list or range
//   inventory, gold  - level rows, production rows
//   missiles         - missile rows, CR removed from the resource name
//   bad rows         - a bad cell stops the table at its row, earlier rows kept

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/CsvManager.h"
#include "data/MissileManager.h"
#include "data/MonsterManager.h"
#include "data/TableReader.h"
#include "model/BuffManager.h"
#include "model/InventoryManager.h"
#include "model/MissionManager.h"
#include "model/RoomManager.h"
#include "model/TutorialTables.h"
#include "support/TableParserFixture.h"

namespace {

using Asset = platform::ArchiveAsset;

// Holds the header lines and row builders that several tests share. A row builder must keep the
// column order of its header, as the cells are matched to columns by position. The column x holds
// "-", which no number column would take, and tables further down leave it out altogether.
class BuffMonsterTablesTest : public testsupport::TableParserTest {
 protected:
  static constexpr const char* kBuffsHeader =
      "resName;isRevivalReAdd;id;x;type;conditionValue;consumeValue;consumeType;consumeAccrueType;"
      "value;isValueAccrue;isDebuff;isActiveEffectShow;isGetEffectShow\r\n";
  /// A "buffs" row in the column order of kBuffsHeader, with the flag `isDebuff`.
  static std::string BuffLine(int id, const std::string& isDebuff) {
    // Only the id and the debuff flag vary. Type 19 is the one expected as Poison, and the
    // condition value of -1 shows that negative numbers are read.
    return "poison;false;" + std::to_string(id) + ";-;19;-1;10;2;2;0.5;true;" + isDebuff +
           ";true;false\r\n";
  }

  static constexpr const char* kMissionsHeader =
      "rewardRef;isDefault;missionRef;id;questId;x;missionRefId;missionType;rewardType;"
      "rewardRefId;serverType;isLobbyMission\r\n";

  static constexpr const char* kOpenHeader = "openRef2;missionIds;x;openType;openRef1\r\n";
  // With the header above, the 3 lands in openRef2, the 7 in openType and the 2 in openRef1, so
  // mixing up the two references would show.
  static std::string OpenLine(const std::string& ids) { return "3;" + ids + ";-;7;2\r\n"; }
};

// --- buffs -------------------------------------------------------------------

TEST_F(BuffMonsterTablesTest, BuffRowsFromShuffledColumns) {
  // The columns stand in another order than the fields are checked in, so values must be found by
  // header name. The first row has 29 as both id and type; the second, with id 4 and type 19, is
  // what tells these two columns apart.
  Parse(&CsvManager::BuffSetting, "buffs",
        std::string(kBuffsHeader) + "hp_less;true;29;-;29;30;0;3;3;1.25;false;False;false;TRUE\r\n" +
            BuffLine(4, "true"));
  const BuffManager& buffs = BuffManager::GetInst();
  ASSERT_EQ(buffs.m_lBuffDataList.size(), 2u);
  const BuffManager::buffData& buff = *buffs.m_lBuffDataList[0];
  EXPECT_EQ(buff.m_iId, 29);
  EXPECT_EQ(buff.m_eType, BuffManager::Type::HpLessAddBuff);
  EXPECT_EQ(buff.m_iConditionValue, 30);
  EXPECT_EQ(buff.m_iConsumeType, 3);
  EXPECT_EQ(buff.m_iConsumeValue, 0);
  EXPECT_EQ(buff.m_iConsumeAccrueType, 3);
  EXPECT_FALSE(buff.m_isValueAccrue);
  EXPECT_EQ(buff.m_fValue, 1.25f);
  EXPECT_FALSE(buff.m_isDebuff);
  EXPECT_TRUE(buff.m_isGetEffectShow);
  EXPECT_FALSE(buff.m_isActiveEffectShow);
  EXPECT_EQ(buff.m_strResName, "hp_less");
  EXPECT_TRUE(buff.m_isRevivalReAdd);

  const auto poison = buffs.GetBuffData(4);
  ASSERT_NE(poison, nullptr);
  EXPECT_EQ(poison->m_eType, BuffManager::Type::Poison);
  EXPECT_EQ(poison->m_iConditionValue, -1);
  EXPECT_TRUE(poison->m_isValueAccrue);
  EXPECT_TRUE(poison->m_isDebuff);
  // An id without a row gives null rather than an error, so callers have to test the result before
  // using it.
  EXPECT_EQ(buffs.GetBuffData(5), nullptr);
}

TEST_F(BuffMonsterTablesTest, BuffFlagsAreWordFlags) {
  struct Case {
    const char* cell;
    bool isError;
    bool value;
  };
  // Letter case does not matter, but the word must be true or false: digits and an empty cell are
  // errors. The missions table differs, as its isLobbyMission is a number and refuses words.
  const Case cases[] = {{"TRUE", false, true}, {"true", false, true}, {"fAlSe", false, false},
                        {"1", true, false},    {"0", true, false},    {"", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    const std::string text = kBuffsHeader + BuffLine(1, c.cell);
    if (c.isError) {
      EXPECT_THROW(Parse(&CsvManager::BuffSetting, "buffs", text), TableError);
    } else {
      Parse(&CsvManager::BuffSetting, "buffs", text);
      // The good cases run on the same manager without a reset. "fAlSe" is read after two loads in
      // which id 1 was true, so the lookup has to answer from the latest load.
      EXPECT_EQ(BuffManager::GetInst().GetBuffData(1)->m_isDebuff, c.value);
    }
  }
}

TEST_F(BuffMonsterTablesTest, BuffPacksKeepTheirBuffIdsAndLoseCrInTheName) {
  // The name with two CRs is in the first column, so trimming the end of the line would not clean
  // it. Id 3 appears twice: both rows stay in the list, giving three, and the lookup returns the
  // earlier one with buffs 3 and 4.
  Parse(&CsvManager::BuffPackSetting, "buff_packs",
        "resName;x;buffIds;id\r\n"
        "pack_rush\r\r;-;[3,4];3\r\n"
        "pack_none;-;[];9\r\n"
        "pack_again;-;[1];3\r\n");
  const BuffManager& buffs = BuffManager::GetInst();
  ASSERT_EQ(buffs.m_lBuffPackDataList.size(), 3u);
  const auto rush = buffs.GetBuffPackData(3);
  ASSERT_NE(rush, nullptr);
  EXPECT_EQ(rush->m_aBuffIds, (std::vector<std::int32_t>{3, 4}));
  EXPECT_EQ(rush->m_strResName, "pack_rush");
  // An empty list is a valid cell: pack 9 exists and has no buffs, unlike pack 10, which has no
  // row.
  EXPECT_TRUE(buffs.GetBuffPackData(9)->m_aBuffIds.empty());
  EXPECT_EQ(buffs.GetBuffPackData(10), nullptr);
}

// --- monsters ----------------------------------------------------------------

TEST_F(BuffMonsterTablesTest, MonsterRowsAndTheKillFlagAfterAReload) {
  // The second row repeats id 2 with other values, so the checks below also prove which of the two
  // the lookup picks.
  const std::string text =
      "pollutionDamage;longAttackDelay;longAttackDamage;longAttackMissileId;showName;exp;"
      "collisionDamage;speed;hp;grade;thumbnailName;resName;id;x\r\n"
      "2;2.5;4;4;Spitter;6;3;2;15;1;spit_thumb;spitter;2;-\r\n"
      "9;0;0;0;Again;1;1;1;1;1;t;r;2;-\r\n";
  Parse(&CsvManager::MonsterSetting, "monsters", text);
  MonsterManager& monsters = MonsterManager::GetInst();
  ASSERT_EQ(monsters.m_lMonsterDataList.size(), 2u);
  const auto spitter = monsters.GetMonsterData(2);
  // Compares the pointers, not the contents: the lookup hands out the very row the list holds, the
  // first with that id.
  ASSERT_EQ(spitter, monsters.m_lMonsterDataList[0]);
  EXPECT_EQ(spitter->m_strResName, "spitter");
  EXPECT_EQ(spitter->m_strThumbnailName, "spit_thumb");
  EXPECT_EQ(spitter->m_iGrade, 1);
  EXPECT_EQ(spitter->m_iHp, 15);
  EXPECT_EQ(spitter->m_iSpeed, 2);
  EXPECT_EQ(spitter->m_iCollisionDamage, 3);
  EXPECT_EQ(spitter->m_iExp, 6);
  EXPECT_EQ(spitter->m_strShowName, "Spitter");
  EXPECT_EQ(spitter->m_iLongAttackMissileId, 4);
  EXPECT_EQ(spitter->m_iLongAttackDamage, 4);
  EXPECT_EQ(spitter->m_fLongAttackDelay, 2.5f);
  EXPECT_EQ(spitter->m_iPollutionDamage, 2);
  EXPECT_FALSE(spitter->m_isKill);
  EXPECT_EQ(monsters.GetMonsterData(3), nullptr);

  // As the lookup returns the manager's own row, this marks the loaded data itself. Parsing the
  // same text again must leave two rows, not four, and the mark must be gone, so kill marks do not
  // survive a reload.
  spitter->m_isKill = true;
  Parse(&CsvManager::MonsterSetting, "monsters", text);
  ASSERT_EQ(monsters.m_lMonsterDataList.size(), 2u);
  EXPECT_FALSE(monsters.GetMonsterData(2)->m_isKill);
}

TEST_F(BuffMonsterTablesTest, MonsterSetsAreGridsOfMonsterAndCount) {
  // The grid is as wide as its longest row and short rows are filled with 0: [[1,2],[2]] becomes 2
  // by 2 with 2 and 0 in its second row. "[]" still yields a set, one with no rows.
  Parse(&CsvManager::MonsterSetSetting, "stage_monster_sets",
        "monsterSet;x;id\r\n"
        "[[1,2],[2]];-;2\r\n"
        "[];-;3\r\n");
  const MonsterManager& monsters = MonsterManager::GetInst();
  const auto set = monsters.GetMonsterSetData(2);
  ASSERT_NE(set, nullptr);
  ASSERT_EQ(set->m_aSet.Rows(), 2);
  EXPECT_EQ(set->m_aSet.Columns(), 2);
  EXPECT_EQ(set->m_aSet.At(0, 0), 1);
  EXPECT_EQ(set->m_aSet.At(0, 1), 2);
  EXPECT_EQ(set->m_aSet.At(1, 0), 2);
  EXPECT_EQ(set->m_aSet.At(1, 1), 0);
  EXPECT_EQ(monsters.GetMonsterSetData(3)->m_aSet.Rows(), 0);
  EXPECT_EQ(monsters.GetMonsterSetData(4), nullptr);
}

// --- missions ----------------------------------------------------------------

TEST_F(BuffMonsterTablesTest, MissionRowsWithEmptyOptionalCellsReadZero) {
  // Row 722 leaves questId, missionRefId and rewardRefId empty, and each is expected as 0. Row 801
  // fills the same cells with 4, 2 and 3001, which shows that the zeros come from the empty cells
  // and not from columns left unread.
  Parse(&CsvManager::MissionSetting, "missions",
        std::string(kMissionsHeader) +
            "100;1;5;722;;-;;1;1;;0;0\r\n"
            "3;0;10;801;4;-;2;2;7;3001;2;2\r\n");
  const MissionManager& missions = MissionManager::GetInst();
  ASSERT_EQ(missions.m_lMissionDataList.size(), 2u);
  const auto any = missions.GetMissionData(722);
  ASSERT_NE(any, nullptr);
  EXPECT_EQ(any->m_eMissionType, MissionManager::MissionType::TotalItem);
  EXPECT_EQ(any->m_iQuestId, 0);
  EXPECT_EQ(any->m_iMissionRefId, 0);
  EXPECT_EQ(any->m_iMissionRef, 5);
  EXPECT_EQ(any->m_eRewardType, RewardManager::Type::Gold);
  EXPECT_EQ(any->m_iRewardRefId, 0);
  EXPECT_EQ(any->m_iRewardRef, 100);
  EXPECT_FALSE(any->m_isLobbyMission);
  EXPECT_EQ(any->m_iServerType, 0);
  EXPECT_TRUE(any->m_isDefault);
  // Progress and the two checked marks have no column in the table; a freshly loaded mission
  // starts with them at zero and false.
  EXPECT_EQ(any->m_iProgress, 0);
  EXPECT_FALSE(any->m_bCheckedProg);
  EXPECT_FALSE(any->m_bCheckedComp);

  const auto item = missions.GetMissionData(801);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->m_eMissionType, MissionManager::MissionType::SpecificItem);
  EXPECT_EQ(item->m_iQuestId, 4);
  EXPECT_EQ(item->m_iMissionRefId, 2);
  EXPECT_EQ(item->m_eRewardType, RewardManager::Type::Item);
  EXPECT_EQ(item->m_iRewardRefId, 3001);
  // A number flag: any value but 0 is true.
  EXPECT_TRUE(item->m_isLobbyMission);
  EXPECT_EQ(item->m_iServerType, 2);
  EXPECT_FALSE(item->m_isDefault);
  EXPECT_EQ(missions.GetMissionData(1), nullptr);
}

TEST_F(BuffMonsterTablesTest, MissionCellsThatMustHoldANumber) {
  // Only questId, missionRefId and rewardRefId may be empty; a blank is not empty.
  const char* lines[] = {
      "100;1;;722;;-;;1;1;;0;0\r\n",       // missionRef empty
      "100;1;5;722; ;-;;1;1;;0;0\r\n",     // questId a blank
      "100;1;5;722;;-;;1;1;;0;true\r\n",   // isLobbyMission a word
  };
  // Each line is the valid row 722 with a single cell changed, so a throw can only come from that
  // cell.
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    EXPECT_THROW(Parse(&CsvManager::MissionSetting, "missions", kMissionsHeader + std::string(line)),
                 TableError);
  }
}

TEST_F(BuffMonsterTablesTest, MissionsLoadedTwiceStandOnceInEachListUnshared) {
  // The middle line has the separators of all twelve columns but no values. It must be skipped
  // without an error and without ending the table, so that 723 after it is still loaded.
  const std::string text = std::string(kMissionsHeader) +
                           "100;1;5;722;;-;;1;1;;0;0\r\n"
                           ";;;;;;;;;;;\r\n"
                           "200;1;9;723;;-;;3;1;;1;0\r\n";
  Parse(&CsvManager::MissionSetting, "missions", text);
  // The second load must replace the rows in both lists; adding to them would give four in each.
  Parse(&CsvManager::MissionSetting, "missions", text);
  const auto& catalogue = MissionManager::GetInst().m_lMissionDataList;
  const auto& tutorial = *TutorialTables::GetInst().m_lTutoMissionData;
  ASSERT_EQ(catalogue.size(), 2u);
  ASSERT_EQ(tutorial.size(), 2u);
  for (std::size_t i = 0; i < catalogue.size(); ++i) {
    EXPECT_EQ(catalogue[i]->m_iId, tutorial[i]->m_iId);
    EXPECT_EQ(catalogue[i]->m_iMissionRef, tutorial[i]->m_iMissionRef);
    // Equal contents but different objects: a change to a tutorial mission, such as its progress,
    // does not reach the catalogue's row.
    EXPECT_NE(catalogue[i], tutorial[i]);
  }
  EXPECT_EQ(tutorial[1]->m_iId, 723);
}

// --- open conditions ------------------------------------------------------------

TEST_F(BuffMonsterTablesTest, OpenConditionIdsAreAListOrARange) {
  struct Case {
    const char* cell;
    std::vector<std::int32_t> ids;
  };
  // Both ends of a range belong to it, so 10~13 gives four ids. Counting end - start + 1, 8~7
  // comes to 0 and is an empty list, while 9~7 comes to -1 and is an error in the next test. The
  // range up to 2147483647 ends at the largest 32-bit value, where a 32-bit counter stepping past
  // the end would overflow.
  const Case cases[] = {
      {"10~13", {10, 11, 12, 13}},
      {"7~7", {7}},
      {"8~7", {}},
      {" 2 ~ 3 ", {2, 3}},
      {"-1~1", {-1, 0, 1}},
      {"2147483646~2147483647", {2147483646, 2147483647}},
      {"[10,13]", {10, 13}},
      {"[]", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    Parse(&CsvManager::MissionOpenConditionSetting, "missions_open_condition",
          kOpenHeader + OpenLine(c.cell));
    const auto& conditions = MissionManager::GetInst().m_pOpenCondiList;
    // No reset happens between the cases, so a size of one also shows that each load replaces the
    // conditions of the one before.
    ASSERT_EQ(conditions.size(), 1u);
    EXPECT_EQ(conditions[0]->m_eOpenType, MissionManager::MissionOpenType::ProductionAmount);
    EXPECT_EQ(conditions[0]->m_iOpenRef1, 2);
    EXPECT_EQ(conditions[0]->m_iOpenRef2, 3);
    EXPECT_EQ(conditions[0]->m_aMissionIds, c.ids);
  }
}

TEST_F(BuffMonsterTablesTest, BadOpenConditionIdsStopTheTable) {
  // A lone number is neither a list nor a range and is refused, as is an empty cell. 0~2000000000
  // is well formed but would ask for 2000000001 ids, so a range must also have a bounded size.
  for (const char* cell : {"9~7", "a~3", "1~", "~2", "1~2~3", "1.5~2", "", "10", "[1.5]",
                           "0~2000000000"}) {
    SCOPED_TRACE(cell);
    // Without this the single row counted below could be left over from the case before; now it
    // can only be the "[1]" row that precedes the bad one.
    MissionManager::Destroy();
    EXPECT_THROW(Parse(&CsvManager::MissionOpenConditionSetting, "missions_open_condition",
                       kOpenHeader + OpenLine("[1]") + OpenLine(cell)),
                 TableError);
    EXPECT_EQ(MissionManager::GetInst().m_pOpenCondiList.size(), 1u);
  }
}

// --- inventory, gold -------------------------------------------------------------

TEST_F(BuffMonsterTablesTest, InventoryLevelsAndTheirLookups) {
  InventoryManager& inventory = InventoryManager::GetInst();
  // With no rows loaded the highest level is 0, so the lookup must cope with an empty list.
  EXPECT_EQ(inventory.GetMaxLevel(), 0);
  std::string text = "upgradeRuby;x;maxCount;level\r\n";
  for (int level = 1; level <= 10; ++level) {
    // Cost and capacity follow from the level so that the checks can be worked out: level 3 costs
    // 3 * 50 = 150 and holds 20 + 3 * 10 = 50.
    text += std::to_string(level * 50) + ";-;" + std::to_string(20 + level * 10) + ";" +
            std::to_string(level) + "\r\n";
  }
  Parse(&CsvManager::InventorySetting, "inventory_levels", text);
  ASSERT_EQ(inventory.m_lInventoryDataList.size(), 10u);
  EXPECT_EQ(inventory.GetMaxLevel(), 10);
  const auto three = inventory.GetInventoryData(3);
  ASSERT_NE(three, nullptr);
  EXPECT_EQ(three->m_iLevel, 3);
  EXPECT_EQ(three->m_iCount, 50);
  EXPECT_EQ(three->m_iUpgrade, 150);
  EXPECT_EQ(inventory.GetInventoryData(11), nullptr);
}

TEST_F(BuffMonsterTablesTest, ProductionRowsReplaceTheOldOnes) {
  RoomManager& rooms = RoomManager::GetInst();
  // This row is put in by hand to be thrown away: after the load the list must hold the three rows
  // of the text, not four.
  rooms.m_lCreateGoldDataList.push_back({9, 9});
  Parse(&CsvManager::ProductionSetting, "product_cnts",
        "x;second;count\r\n"
        "-;60;0\r\n"
        "-;120;1\r\n"
        "-;600;5\r\n");
  ASSERT_EQ(rooms.m_lCreateGoldDataList.size(), 3u);
  EXPECT_EQ(rooms.m_lCreateGoldDataList[1].m_iCnt, 1);
  EXPECT_EQ(rooms.m_lCreateGoldDataList[1].m_iSecond, 120);
  EXPECT_EQ(rooms.GetCreateGoldTime(0), 60);
  // A count without a row falls back to the last row.
  EXPECT_EQ(rooms.GetCreateGoldTime(3), 600);
  // A header without rows leaves no production time: a load error, not an empty table.
  EXPECT_THROW(Parse(&CsvManager::ProductionSetting, "product_cnts", "count;second\r\n"), TableError);
}

// --- missiles --------------------------------------------------------------------

TEST_F(BuffMonsterTablesTest, MissileRowsLoseTheCrOfTheirLastCell) {
  // The name is the last column here. The first row keeps a CR even after its CR LF line end is
  // taken off, and the second ends in a lone CR with no line feed, so both ways a CR can cling to
  // the name are covered. The second row also gives whole numbers to columns that are read as
  // floats.
  Parse(&CsvManager::MissileSetting, "missiles",
        "x;knockbackPower;explosionRange;explosionId;speed;attackRange;buffId;moveType;id;resName\r\n"
        "-;1.0;1.5;2;6.0;10.0;6;1;3;queen_spore\r\r\n"
        "-;0;0;1;12;6;0;2;4;bullet\r");
  const MissileManager& missiles = MissileManager::GetInst();
  ASSERT_EQ(missiles.m_lMissileDataList.size(), 2u);
  const auto spore = missiles.GetMissileData(3);
  ASSERT_NE(spore, nullptr);
  EXPECT_EQ(spore->m_iMoveType, 1);
  EXPECT_EQ(spore->m_iBuffId, 6);
  EXPECT_EQ(spore->m_fAttackRange, 10.0f);
  EXPECT_EQ(spore->m_fSpeed, 6.0f);
  EXPECT_EQ(spore->m_iExplosionId, 2);
  EXPECT_EQ(spore->m_fExplosionRange, 1.5f);
  EXPECT_EQ(spore->m_fKnockbackPower, 1.0f);
  EXPECT_EQ(spore->m_strResName, "queen_spore");
  EXPECT_EQ(missiles.GetMissileData(4)->m_strResName, "bullet");
  EXPECT_EQ(missiles.GetMissileData(5), nullptr);
}

// --- bad rows --------------------------------------------------------------------

TEST_F(BuffMonsterTablesTest, BadCellStopsTheTableAtItsRow) {
  struct Case {
    // A pointer to a CsvManager member function, so one loop can run every table's parser through
    // the fixture's Parse.
    CsvManager::Parser parser;
    const char* name;
    std::string text;
    const char* column;
    // The lambdas below capture nothing and so convert to this plain function pointer. Each
    // fetches its manager when called, so no reference is held across the reset that starts every
    // case.
    std::size_t (*kept)();
  };
  // All but the last case put one good row before a bad one, and each breaks in its own way: a
  // digit for a word flag, an empty list cell, three numbers where a pair belongs, a word or
  // fraction for a whole number, a row cut short, a word for a float. The last has a header
  // without most monster columns.
  const Case cases[] = {
      {&CsvManager::BuffSetting, "buffs", kBuffsHeader + BuffLine(1, "true") + BuffLine(2, "1"),
       "isDebuff", [] { return BuffManager::GetInst().m_lBuffDataList.size(); }},
      {&CsvManager::BuffPackSetting, "buff_packs", "id;buffIds;resName\r\n1;[1];a\r\n2;;b\r\n",
       "buffIds", [] { return BuffManager::GetInst().m_lBuffPackDataList.size(); }},
      {&CsvManager::MonsterSetSetting, "stage_monster_sets",
       "id;monsterSet\r\n1;[[1,3]]\r\n2;[[1,2,3]]\r\n", "monsterSet",
       [] { return MonsterManager::GetInst().m_lMonsterSetDataList.size(); }},
      {&CsvManager::MissionSetting, "missions",
       std::string(kMissionsHeader) + "100;1;5;722;;-;;1;1;;0;0\r\n100;1;5;x;;-;;1;1;;0;0\r\n", "id",
       [] { return MissionManager::GetInst().m_lMissionDataList.size(); }},
      {&CsvManager::InventorySetting, "inventory_levels", "level;maxCount;upgradeRuby\r\n1;30;50\r\n2;4.5;9\r\n",
       "maxCount", [] { return InventoryManager::GetInst().m_lInventoryDataList.size(); }},
      {&CsvManager::ProductionSetting, "product_cnts", "count;second\r\n0;60\r\n1\r\n", "second",
       [] { return RoomManager::GetInst().m_lCreateGoldDataList.size(); }},
      {&CsvManager::MissileSetting, "missiles",
       "id;moveType;buffId;attackRange;speed;explosionId;explosionRange;knockbackPower;resName\r\n"
       "1;1;0;6;12;1;0;0.5;a\r\n2;1;0;6;fast;1;0;0.5;b\r\n",
       "speed", [] { return MissileManager::GetInst().m_lMissileDataList.size(); }},
      {&CsvManager::MonsterSetting, "monsters", "id;resName\r\n1;crawler\r\n", "thumbnailName",
       [] { return MonsterManager::GetInst().m_lMonsterDataList.size(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DestroyAll();
    // The case with the missing column fails before a row is read, so nothing is kept; the others
    // keep their one good row.
    const std::size_t keptRows = std::string(c.column) == "thumbnailName" ? 0 : 1;
    // Caught by hand because the message itself is checked: it has to name the table, the column
    // and the line. A missing error is recorded without ending the test, so the row count is still
    // compared.
    try {
      Parse(c.parser, c.name, c.text);
      ADD_FAILURE() << "no error";
    } catch (const TableError& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find(c.name), std::string::npos) << message;
      EXPECT_NE(message.find(c.column), std::string::npos) << message;
      // Columns missing from the header fail the table at the header.
      const std::size_t line = std::string(c.column) == "thumbnailName" ? 1 : keptRows + 2;
      EXPECT_NE(message.find("line " + std::to_string(line)), std::string::npos) << message;
    }
    // The error does not undo the load: rows read before the bad cell stay in the manager, so
    // whoever catches it is left with a partly filled table.
    EXPECT_EQ(c.kept(), keptRows);
  }
}

}  // namespace
