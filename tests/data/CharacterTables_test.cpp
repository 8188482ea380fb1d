// The 22 character table parsers and the catalogue lookups over their rows.
//
// Sections:
//   fixture           - fresh catalogue, one parser run over a table text
//   ability tables    - con, dex, str, luck rows found by value
//   generation        - default, mutation and citizen generation rows, gachas, named citizens
//   happiness, other  - HP and production bonuses, desires, cure steps, levels, rarities
//   appearance, names - hairs, faces, name lists
//   load rules        - reload, first row of a repeated key, bad rows, missing tables
//   sample tables     - the shipped tables cover the keys the rules look up

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/CsvManager.h"
#include "data/GlobalManager.h"
#include "data/TableReader.h"
#include "model/CharacterManager.h"
#include "support/TableParserFixture.h"

namespace {

using Asset = platform::ArchiveAsset;
using CM = CharacterManager;
using Ints = std::vector<std::int32_t>;

// Tests here load a table with Parse, which takes a CsvManager parser, the table's name and its
// text, and then look at the rows in CharacterManager.
class CharacterTablesTest : public testsupport::TableParserTest {
 protected:
  // Static, so that the row counters in the bad-row cases can call it from lambdas that capture
  // nothing.
  static CharacterManager& Catalogue() { return CharacterManager::GetInst(); }
};

// Builds the expected value for a rate table of pairs, in the order given, so a test can compare a
// whole grid at once, its size included.
IntGrid Grid2(std::initializer_list<std::pair<int, int>> rows) {
  IntGrid grid(static_cast<int>(rows.size()), 2);
  // The range loop offers no index, so the row number is carried by hand and must advance once per
  // pair.
  int i = 0;
  for (const auto& [value, weight] : rows) {
    grid.At(i, 0) = value;
    grid.At(i, 1) = weight;
    ++i;
  }
  return grid;
}

// --- ability tables ----------------------------------------------------------

TEST_F(CharacterTablesTest, AbilityRowsAreFoundByTheirValue) {
  // Columns shuffled, an unread column, blanks around numbers, a spacer row.
  Parse(&CsvManager::CharacterAbilityConSetting, "character_ability_cons",
        "banishPoint;note;plusProductGold;con;plusHp\r\n"
        "4;x;3;2; 10\r\n"
        ";;;;\r\n"
        "7;y;6;5;-25\r\n");
  // The numbers are chosen to name their column: 11 to 14 here, 21 to 24 and 31 to 35 in the next
  // two tables. A parser that took a column by position or mixed two up would show a wrong number.
  Parse(&CsvManager::CharacterAbilityDexSetting, "character_ability_dexs",
        "invasionAvoidRate;dex;banishPoint;avoidRate;extra;plusProductGold\r\n"
        "11;3;12;13;z;14\r\n");
  Parse(&CsvManager::CharacterAbilityStrSetting, "character_ability_strs",
        "plusProductGold;autoPlusGetItemMaxCnt;str;banishPoint;plusGetItemMaxCnt;extra\r\n"
        "21;22;4;23;24;z\r\n");
  // The header is split over two string literals that the compiler joins, so the semicolon after
  // plusProductGold has to stay.
  Parse(&CsvManager::CharacterAbilityLuckSetting, "character_ability_lucks",
        "randomEventRate;banishPoint;luck;invasionCriticalRate;extra;plusProductGold;"
        "minusZeroItemCntRate\r\n"
        "31;32;6;33;z;34;35\r\n");

  const CharacterManager& cm = Catalogue();
  // The table has three lines below its header, but the one made of semicolons alone adds no row.
  ASSERT_EQ(cm.m_lAbilityConDataList.size(), 2u);
  const auto con = cm.GetConData(5);
  // Stops the test before the pointer is used. The lookups return null when no row has the key.
  ASSERT_TRUE(con);
  EXPECT_EQ(con->m_iValue, 5);
  EXPECT_EQ(con->m_iPlusHp, -25);
  // Column and field names differ: plusProductGold fills m_iPlusCreateGold in all four ability
  // tables.
  EXPECT_EQ(con->m_iPlusCreateGold, 6);
  EXPECT_EQ(con->m_iBanishPoint, 7);
  EXPECT_EQ(cm.GetConData(2)->m_iPlusHp, 10);
  // The key 3 lies between the existing rows 2 and 5, so the lookup is by exact value and does not
  // fall back on a neighbour.
  EXPECT_EQ(cm.GetConData(3), nullptr);

  const auto dex = cm.GetDexData(3);
  ASSERT_TRUE(dex);
  EXPECT_EQ(dex->m_iAvoidRate, 13);
  EXPECT_EQ(dex->m_iPlusCreateGold, 14);
  EXPECT_EQ(dex->m_iInvasionAvoidRate, 11);
  EXPECT_EQ(dex->m_iBanishPoint, 12);

  const auto str = cm.GetStrData(4);
  ASSERT_TRUE(str);
  // Two columns differ by a prefix alone, so plusGetItemMaxCnt must give 24 and
  // autoPlusGetItemMaxCnt 22.
  EXPECT_EQ(str->m_iPlusGetItemMaxCnt, 24);
  EXPECT_EQ(str->m_iAutoPlusGetItemMaxCnt, 22);
  EXPECT_EQ(str->m_iPlusCreateGold, 21);
  EXPECT_EQ(str->m_iBanishPoint, 23);

  const auto luck = cm.GetLuckData(6);
  ASSERT_TRUE(luck);
  EXPECT_EQ(luck->m_iPlusCreateGold, 34);
  EXPECT_EQ(luck->m_iRandomEventRate, 31);
  // The column is spelt minusZeroItemCntRate and the field m_iMinusItemZeroCntRate. A search for
  // one name will not find the other.
  EXPECT_EQ(luck->m_iMinusItemZeroCntRate, 35);
  EXPECT_EQ(luck->m_iInvasionCriticalRate, 33);
  EXPECT_EQ(luck->m_iBanishPoint, 32);
}

// --- generation --------------------------------------------------------------

TEST_F(CharacterTablesTest, DefaultGenRowsHoldTheirCandidateLists) {
  // The second row covers the edge forms of a list cell: an empty list, a list of one, and a
  // number written as a JSON string.
  Parse(&CsvManager::CharacterDefaultGenSetting, "character_default_gens",
        "jobId;x;skinColorId;sexType;id\r\n"
        "[1,2,3,4,5];a;[1,2,3];[1,2];1\r\n"
        "[];b;[3];[\"2\"];2\r\n");
  const CharacterManager& cm = Catalogue();
  ASSERT_EQ(cm.m_lDefaultGenDataList.size(), 2u);
  const auto first = cm.GetDefaultGenData(1);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->m_aSexType, (Ints{1, 2}));
  EXPECT_EQ(first->m_aSkinColor, (Ints{1, 2, 3}));
  EXPECT_EQ(first->m_aJobId, (Ints{1, 2, 3, 4, 5}));
  const auto second = cm.GetDefaultGenData(2);
  ASSERT_TRUE(second);
  // The quoted element ["2"] arrives as the integer 2.
  EXPECT_EQ(second->m_aSexType, (Ints{2}));
  EXPECT_TRUE(second->m_aJobId.empty());
}

TEST_F(CharacterTablesTest, MutationRowsReadTheirRateTablesAndLists) {
  Parse(&CsvManager::CharacterMutationGenSetting, "character_mutation_gens",
        "itemSuitId;pollutionLevel;x;id;itemMaskId\r\n"
        "[0,201];[[1,60],[2,30],[3,10]];a;1;[0,301]\r\n"
        "[];[[4]];b;2;[302]\r\n");
  // Both levels name the value 2 in their lists, so a value may be shared between rows.
  Parse(&CsvManager::CharacterMutationPollutionLevelSetting, "character_mutation_pollution_levels",
        "citizenGenIds;x;level\r\n"
        "[1,2];a;1\r\n"
        "[2,3];b;2\r\n");
  Parse(&CsvManager::CharacterMutationGachaSetting, "character_mutation_gachas",
        "showName;x;id\r\n"
        " basic box ;a;3\r\n");

  const CharacterManager& cm = Catalogue();
  const auto gen = cm.GetMutationGenData(1);
  ASSERT_TRUE(gen);
  // Comparing whole grids also checks the row count, so an extra or a lost pair fails as well as a
  // wrong number.
  EXPECT_EQ(gen->m_aStartPollutionLevel, Grid2({{1, 60}, {2, 30}, {3, 10}}));
  EXPECT_EQ(gen->m_aMaskId, (Ints{0, 301}));
  EXPECT_EQ(gen->m_aSuitId, (Ints{0, 201}));
  // A short inner array leaves its weight 0.
  EXPECT_EQ(cm.GetMutationGenData(2)->m_aStartPollutionLevel, Grid2({{4, 0}}));

  ASSERT_TRUE(cm.GetPollutionLevelData(2));
  // The list belongs to the row whose level is 2, although its own first element is 2 as well;
  // level 1 would give 1 and 2.
  EXPECT_EQ(cm.GetPollutionLevelData(2)->m_aCitizenGenIds, (Ints{2, 3}));
  EXPECT_EQ(cm.GetPollutionLevelData(3), nullptr);

  ASSERT_TRUE(cm.GetMutationGachaData(3));
  // Text cells keep their outer blanks, whereas number cells ignore theirs, as the value " 10" in
  // the ability table shows.
  EXPECT_EQ(cm.GetMutationGachaData(3)->m_strShowName, " basic box ");
}

TEST_F(CharacterTablesTest, CitizenGenRowsAcceptRangesOfOneOrTwoBounds) {
  Parse(&CsvManager::CharacterCitizenGenSetting, "character_citizen_gens",
        "itemBotId;luck;str;x;dex;con;rareType;itemSuitId;id;itemMaskId\r\n"
        "[0];[1,4];[2,6];a;[3,7];[3,8];1;[0,201];1;[0,301]\r\n"
        "[401];[9];[9];b;[9];[5];2;[];2;[302]\r\n");
  const CharacterManager& cm = Catalogue();
  const auto wide = cm.GetCitizenGenData(1);
  ASSERT_TRUE(wide);
  EXPECT_EQ(wide->m_iRareType, 1);
  EXPECT_EQ(wide->m_aConPotentialRange, (Ints{3, 8}));
  EXPECT_EQ(wide->m_aDexPotentialRange, (Ints{3, 7}));
  EXPECT_EQ(wide->m_aStrPotentialRange, (Ints{2, 6}));
  EXPECT_EQ(wide->m_aLuckPotentialRange, (Ints{1, 4}));
  EXPECT_EQ(wide->m_aMaskId, (Ints{0, 301}));
  EXPECT_EQ(wide->m_aSuitId, (Ints{0, 201}));
  // A list holding a single 0 is kept as one element and is not the same as the empty list in the
  // second row.
  EXPECT_EQ(wide->m_aBotId, (Ints{0}));
  const auto fixed = cm.GetCitizenGenData(2);
  ASSERT_TRUE(fixed);
  // A single bound stays a list of one. It is not widened to a pair, so code that reads these
  // ranges must check the size before using a second bound.
  EXPECT_EQ(fixed->m_aConPotentialRange, (Ints{5}));
  EXPECT_TRUE(fixed->m_aSuitId.empty());
  EXPECT_EQ(fixed->m_aBotId, (Ints{401}));
}

TEST_F(CharacterTablesTest, CitizenGachaRowsHoldTwoRateTables) {
  Parse(&CsvManager::CharacterCitizenGachaSetting, "character_citizen_gachas",
        "genId;x;id;defaultGenId\r\n"
        "[[1,70],[2,30]];a;1;[[1,100]]\r\n"
        "[];b;2;[[1,60],[2,20],[3,20]]\r\n");
  // This table has its own list and its own key, so its row 4 does not mix with the rows 1 and 2
  // loaded just above.
  Parse(&CsvManager::CharacterCitizenNamedGachaSetting, "character_citizen_named_gachas",
        "x;showName;id\r\n"
        "a;named box;4\r\n");
  const CharacterManager& cm = Catalogue();
  const auto first = cm.GetCitizenGachaData(1);
  ASSERT_TRUE(first);
  // The two rate tables have similar column names: defaultGenId fills m_aDefaultGenIds and genId
  // fills m_aCitizenGenIds. The first row gives them different contents so that a swap is noticed.
  EXPECT_EQ(first->m_aDefaultGenIds, Grid2({{1, 100}}));
  EXPECT_EQ(first->m_aCitizenGenIds, Grid2({{1, 70}, {2, 30}}));
  const auto second = cm.GetCitizenGachaData(2);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->m_aDefaultGenIds, Grid2({{1, 60}, {2, 20}, {3, 20}}));
  EXPECT_EQ(second->m_aCitizenGenIds.Rows(), 0);
  // An empty cell list still gives a grid of width 2, so code that asks for the columns need not
  // treat it apart.
  EXPECT_EQ(second->m_aCitizenGenIds.Columns(), 2);
  ASSERT_TRUE(cm.GetCitizenNamedGachaData(4));
  EXPECT_EQ(cm.GetCitizenNamedGachaData(4)->m_strShowName, "named box");
}

TEST_F(CharacterTablesTest, NamedCitizenRowsReadEveryFieldAndStartUncollected) {
  // The item columns hold single ids here, not lists as in the generation tables; buffIds is the
  // one list column.
  Parse(&CsvManager::CharacterCitizenNamedSetting, "character_citizen_nameds",
        "buffIds;itemBotId;itemMaskId;itemSuitId;luck;str;dex;con;hairId;faceId;rareType;"
        "jobId;skinColorId;sexType;name;x;id\r\n"
        "[10,11];401;302;202;7;4;8;6;2;3;3;5;2;2;Mira Kim;a;1\r\n"
        "[];0;0;0;1;1;1;1;0;1;1;1;1;1;Dokgo;b;2\r\n");
  const CharacterManager& cm = Catalogue();
  ASSERT_EQ(cm.m_lCitizenNamedDataList.size(), 2u);
  const auto mira = cm.GetCitizenNamedData(1);
  ASSERT_TRUE(mira);
  // The blank inside the name survives.
  EXPECT_EQ(mira->m_strName, "Mira Kim");
  EXPECT_EQ(mira->m_iSexType, 2);
  EXPECT_EQ(mira->m_iSkinColorId, 2);
  EXPECT_EQ(mira->m_iJobId, 5);
  EXPECT_EQ(mira->m_iRareType, 3);
  EXPECT_EQ(mira->m_iFaceId, 3);
  EXPECT_EQ(mira->m_iHairId, 2);
  EXPECT_EQ(mira->m_iCon, 6);
  EXPECT_EQ(mira->m_iDex, 8);
  EXPECT_EQ(mira->m_iStr, 4);
  EXPECT_EQ(mira->m_iLuck, 7);
  EXPECT_EQ(mira->m_iSuitItemId, 202);
  EXPECT_EQ(mira->m_iMaskItemId, 302);
  EXPECT_EQ(mira->m_iBotItemId, 401);
  EXPECT_EQ(mira->m_aBuffIds, (Ints{10, 11}));
  // The table has no column for this field, so the parser must leave it false for a freshly loaded
  // row.
  EXPECT_FALSE(mira->m_isCollect);
  EXPECT_TRUE(cm.GetCitizenNamedData(2)->m_aBuffIds.empty());
}

// --- happiness, other --------------------------------------------------------

TEST_F(CharacterTablesTest, HappinessRowsKeepFileOrder) {
  // These two tables are checked by index instead of through a lookup, so the order of the rows in
  // the file is itself part of what is tested.
  Parse(&CsvManager::CharacterCitizenHpPlusHappinessSetting, "character_citizen_hp_plus_happiness",
        "plusHappiness;x;hpRate\r\n"
        "5;a;80\r\n"
        "-10;b;0\r\n");
  Parse(&CsvManager::CharacterCitizenHappinessCreateSetting, "character_citizen_happiness_product",
        "gold;x;happinessRate\r\n"
        "10;a;80\r\n"
        "0;b;0\r\n");
  const CharacterManager& cm = Catalogue();
  ASSERT_EQ(cm.m_lCitizenHpPlusHappiness.size(), 2u);
  EXPECT_EQ(cm.m_lCitizenHpPlusHappiness[0]->m_iHp, 80);
  EXPECT_EQ(cm.m_lCitizenHpPlusHappiness[0]->m_iHappinessBonus, 5);
  EXPECT_EQ(cm.m_lCitizenHpPlusHappiness[1]->m_iHp, 0);
  // A bonus may be negative, so the cell is read as a signed number.
  EXPECT_EQ(cm.m_lCitizenHpPlusHappiness[1]->m_iHappinessBonus, -10);
  ASSERT_EQ(cm.m_lHappinessCreate.size(), 2u);
  EXPECT_EQ(cm.m_lHappinessCreate[0]->m_iHappinessRate, 80);
  EXPECT_EQ(cm.m_lHappinessCreate[0]->m_iGold, 10);
  EXPECT_EQ(cm.m_lHappinessCreate[1]->m_iHappinessRate, 0);
}

TEST_F(CharacterTablesTest, DesireRowsCarryTheirKind) {
  Parse(&CsvManager::CharacterCitizenHappinessDesireSetting, "character_citizen_happiness_desire",
        "accelRuby;plusHappiness;desireRef;x;desireRefId;desireType;id\r\n"
        "5;-10;1;a;0;1;1\r\n"
        "6;-11;300;b;0;2;2\r\n"
        "8;-15;10;c;7;3;3\r\n"
        "9;-20;2;d;0;4;4\r\n");
  const CharacterManager& cm = Catalogue();
  // The position in this vector stands for the number in the desireType column less one: type 3 is
  // element 2, eSpecificEnemyKill.
  const std::vector<CM::DesireType> kinds = {CM::DesireType::eLevelUp, CM::DesireType::eExploreTime,
                                             CM::DesireType::eSpecificEnemyKill,
                                             CM::DesireType::eRescueMutant};
  // In the table each row's id equals its desireType, which lets one loop counter serve as both
  // the key and the index of the expected kind.
  for (int id = 1; id <= 4; ++id) {
    const auto desire = cm.GetDesire(id);
    ASSERT_TRUE(desire) << id;
    EXPECT_EQ(desire->m_eDesireType, kinds[static_cast<std::size_t>(id - 1)]) << id;
  }
  const auto kill = cm.GetDesire(3);
  // The columns desireRefId and desireRef are easily swapped. This row has 7 in the first and 10
  // in the second, while the other rows have 0 in the first.
  EXPECT_EQ(kill->m_iDesireRefId, 7);
  EXPECT_EQ(kill->m_iDesireRef, 10);
  EXPECT_EQ(kill->m_iPlusHappiness, -15);
  EXPECT_EQ(kill->m_iAccelRuby, 8);
  EXPECT_EQ(cm.GetDesire(5), nullptr);
}

TEST_F(CharacterTablesTest, CureLevelAndRarityRowsAreFoundByTheirKeys) {
  // Each of the three tables is found by a different column: cnt, level and rareType. None of them
  // stands first in its header, so the key must be located by name.
  Parse(&CsvManager::CharacterMutationCureSetting, "character_mutation_cure_cnts",
        "waitSecs;x;cnt\r\n"
        "60;a;1\r\n"
        "300;b;2\r\n");
  Parse(&CsvManager::CharacterCitizenLevelSetting, "character_citizen_levels",
        "firstLevelUpRate;levelUpGold;x;plusProductGold;plusRp;plusHp;nextExp;level\r\n"
        "93;200;a;0;0;0;100;1\r\n"
        "86;400;b;2;3;5;400;2\r\n");
  Parse(&CsvManager::CharacterCitizenRareTypeSetting, "character_citizen_rare_types",
        "banishPoint;x;rareType\r\n"
        "10;a;1\r\n"
        "100;b;3\r\n");
  const CharacterManager& cm = Catalogue();
  ASSERT_TRUE(cm.GetMutationCureData(2));
  // The waitSecs column becomes m_iCureTime without conversion: 300 stays 300.
  EXPECT_EQ(cm.GetMutationCureData(2)->m_iCureTime, 300);
  EXPECT_EQ(cm.GetMutationCureData(3), nullptr);

  const auto level = cm.GetCitizenLevelData(2);
  ASSERT_TRUE(level);
  EXPECT_EQ(level->m_iNextExp, 400);
  EXPECT_EQ(level->m_iPlusHp, 5);
  EXPECT_EQ(level->m_iPlusRp, 3);
  EXPECT_EQ(level->m_iPlusCreateGold, 2);
  EXPECT_EQ(level->m_iLevelUpGold, 400);
  EXPECT_EQ(level->m_iFirstLevelUpRate, 86);

  ASSERT_TRUE(cm.GetCitizenRareTypeData(3));
  EXPECT_EQ(cm.GetCitizenRareTypeData(3)->m_iBanishPoint, 100);
  // Rarity 2 is left out between 1 and 3, and the lookup must report that gap as null.
  EXPECT_EQ(cm.GetCitizenRareTypeData(2), nullptr);
}

// --- appearance, names -------------------------------------------------------

TEST_F(CharacterTablesTest, HairAndFaceTablesFillTheirOwnLists) {
  const std::string text =
      "sexType;citizenResName;x;mutationResName;id\r\n"
      "1;hair_m_01;a;mu_hair_m_01;1\r\n"
      "3;hair_any;b;mu_hair_any;4\r\n";
  Parse(&CsvManager::CharacterHairsSetting, "character_hairs", text);
  // The face table orders its columns differently from the hair table and has no unread one, so
  // the two parsers cannot share fixed positions.
  Parse(&CsvManager::CharacterFacesSetting, "character_faces",
        "id;mutationResName;citizenResName;sexType\r\n"
        "2;mu_face_w_01;face_w_01;2\r\n");
  const CharacterManager& cm = Catalogue();
  ASSERT_EQ(cm.m_lHairDataList.size(), 2u);
  const auto hair = cm.GetHairData(4);
  ASSERT_TRUE(hair);
  EXPECT_EQ(hair->m_iSexType, 3);
  EXPECT_EQ(hair->m_strCitizenResName, "hair_any");
  EXPECT_EQ(hair->m_strMutationResName, "mu_hair_any");
  // One face beside two hairs shows that loading the second table neither added to the first list
  // nor replaced it.
  ASSERT_EQ(cm.m_lFaceDataList.size(), 1u);
  const auto face = cm.GetFaceData(2);
  ASSERT_TRUE(face);
  EXPECT_EQ(face->m_iSexType, 2);
  EXPECT_EQ(face->m_strCitizenResName, "face_w_01");
  EXPECT_EQ(face->m_strMutationResName, "mu_face_w_01");
  // The id 1 exists among the hairs but not among the faces, so a hit here would mean that the
  // lookup searched the wrong list.
  EXPECT_EQ(cm.GetFaceData(1), nullptr);
}

TEST_F(CharacterTablesTest, NameTablesSkipSpacerRowsAndKeepFileOrder) {
  // The first-name file has no final line end; the last-name file ends in CR LF.
  Parse(&CsvManager::CharacterFirstNamesListSetting, "character_first_names",
        "x;name\r\n"
        "a;Alex\r\n"
        ";;;\r\n"
        "b;Mi na\r\n"
        "c;Joon");
  // The empty line between the names counts as a spacer, so it must not become an empty name.
  Parse(&CsvManager::CharacterLastNamesListSetting, "character_last_names",
        "name\r\n"
        "Kim\r\n"
        "\r\n"
        "Sato\r\n");
  const CharacterManager& cm = Catalogue();
  // Joon comes from a last line without a line end and must still be read. The line of semicolons
  // is dropped, and the blank in "Mi na" is kept.
  EXPECT_EQ(cm.m_lFirstNameList, (std::vector<std::string>{"Alex", "Mi na", "Joon"}));
  EXPECT_EQ(cm.m_lLastNameList, (std::vector<std::string>{"Kim", "Sato"}));
}

// --- load rules --------------------------------------------------------------

TEST_F(CharacterTablesTest, AReloadReplacesTheRowsAndTheFirstRowOfAKeyWins) {
  Parse(&CsvManager::CharacterMutationCureSetting, "character_mutation_cure_cnts",
        "cnt;waitSecs\r\n1;60\r\n2;300\r\n3;900\r\n");
  Parse(&CsvManager::CharacterMutationCureSetting, "character_mutation_cure_cnts",
        "cnt;waitSecs\r\n1;10\r\n1;20\r\n");
  const CharacterManager& cm = Catalogue();
  // Both rows with the key 1 stay in the list, while the three rows of the first load are gone;
  // without the replacement there would be five.
  ASSERT_EQ(cm.m_lMutationCureDataList.size(), 2u);
  // The answer tells three cases apart: 60 would be the old load, 20 the later duplicate, and 10
  // the first row of the new load.
  EXPECT_EQ(cm.GetMutationCureData(1)->m_iCureTime, 10);
  EXPECT_EQ(cm.GetMutationCureData(2), nullptr);

  Parse(&CsvManager::CharacterLastNamesListSetting, "character_last_names", "name\r\nKim\r\n");
  // A table with nothing but a header still counts as a load, so it must empty the list and not
  // leave the old name there.
  Parse(&CsvManager::CharacterLastNamesListSetting, "character_last_names", "name\r\n");
  EXPECT_TRUE(cm.m_lLastNameList.empty());
}

/// A table whose third line is bad: the load stops there naming the line and column, and
/// the list keeps the one row before it.
struct BadRowCase {
  const char* m_strLabel;
  // A pointer to a member function of CsvManager, so one loop can run a different parser for each
  // case.
  CsvManager::Parser m_pParser;
  const char* m_strTable;
  const char* m_strText;
  const char* m_strColumn;
  // The lists hold different row types, so each case brings its own function for the size. A
  // lambda without captures converts to this plain pointer.
  std::size_t (*m_pRowCount)();
};

TEST_F(CharacterTablesTest, ABadCellStopsTheTableAtItsRow) {
  // The header counts as the first line, the good row as the second and the bad one as the third.
  // In the short row the last column is simply absent, and the error must still name it.
  const BadRowCase cases[] = {
      {"fraction in an integer", &CsvManager::CharacterAbilityConSetting, "character_ability_cons",
       "con;plusHp;plusProductGold;banishPoint\r\n0;0;0;0\r\n1;2.5;0;0\r\n", "plusHp",
       [] { return Catalogue().m_lAbilityConDataList.size(); }},
      {"empty integer", &CsvManager::CharacterCitizenLevelSetting, "character_citizen_levels",
       "level;nextExp;plusHp;plusRp;plusProductGold;levelUpGold;firstLevelUpRate\r\n"
       "1;100;0;0;0;200;93\r\n2;;5;3;2;400;86\r\n",
       "nextExp", [] { return Catalogue().m_lCitizenLevelDataList.size(); }},
      {"grid row of three numbers", &CsvManager::CharacterMutationGenSetting,
       "character_mutation_gens",
       "id;pollutionLevel;itemMaskId;itemSuitId\r\n1;[[1,60]];[0];[0]\r\n2;[[1,60,5]];[0];[0]\r\n",
       "pollutionLevel", [] { return Catalogue().m_lMutationGenDataList.size(); }},
      {"empty list cell", &CsvManager::CharacterCitizenNamedSetting, "character_citizen_nameds",
       "id;name;sexType;skinColorId;jobId;rareType;faceId;hairId;con;dex;str;luck;itemSuitId;"
       "itemMaskId;itemBotId;buffIds\r\n"
       "1;A;1;1;1;1;1;1;1;1;1;1;0;0;0;[]\r\n2;B;1;1;1;1;1;1;1;1;1;1;0;0;0;\r\n",
       "buffIds", [] { return Catalogue().m_lCitizenNamedDataList.size(); }},
      {"fraction in an integer list", &CsvManager::CharacterDefaultGenSetting,
       "character_default_gens",
       "id;sexType;skinColorId;jobId\r\n1;[1];[1];[1]\r\n2;[1];[1.5];[1]\r\n",
       "skinColorId", [] { return Catalogue().m_lDefaultGenDataList.size(); }},
      {"short row", &CsvManager::CharacterHairsSetting, "character_hairs",
       "id;mutationResName;citizenResName;sexType\r\n1;m;c;1\r\n2;m;c\r\n", "sexType",
       [] { return Catalogue().m_lHairDataList.size(); }},
      {"text in a desire type", &CsvManager::CharacterCitizenHappinessDesireSetting,
       "character_citizen_happiness_desire",
       "id;desireType;desireRefId;desireRef;plusHappiness;accelRuby\r\n1;1;0;1;-10;5\r\n"
       "2;kill;0;1;-10;5\r\n",
       "desireType", [] { return Catalogue().m_lHappinessDesire.size(); }},
  };
  for (const BadRowCase& c : cases) {
    // Adds the case's label to each failure reported inside the loop body, which otherwise would
    // not tell the cases apart.
    SCOPED_TRACE(c.m_strLabel);
    DestroyAll();
    // Caught by hand instead of with EXPECT_THROW because the text of the error is examined as
    // well.
    try {
      Parse(c.m_pParser, c.m_strTable, c.m_strText);
      // Reached only when the parser returned normally. It records a failure without leaving the
      // test, so the remaining cases still run.
      ADD_FAILURE() << "no error";
    } catch (const TableError& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find(c.m_strTable), std::string::npos) << message;
      EXPECT_NE(message.find("line 3"), std::string::npos) << message;
      EXPECT_NE(message.find(c.m_strColumn), std::string::npos) << message;
    }
    // Stands after the try block, so it runs whether or not the error came. The count of 1 shows
    // that the bad row was not added half filled and the good one was not taken back.
    EXPECT_EQ(c.m_pRowCount(), 1u);
  }
}

TEST_F(CharacterTablesTest, AMissingColumnOrTableIsAnError) {
  // A lacking column fails at the first row that reads it; a table of only a header is empty.
  EXPECT_THROW(Parse(&CsvManager::CharacterCitizenRareTypeSetting, "character_citizen_rare_types",
                     "rareType;banish\r\n1;10\r\n"),
               TableError);
  // The header again lacks banishPoint, but with no rows nothing asks for it, so the load
  // succeeds.
  EXPECT_NO_THROW(Parse(&CsvManager::CharacterCitizenRareTypeSetting,
                        "character_citizen_rare_types", "rareType\r\n"));
  EXPECT_TRUE(Catalogue().m_lCitizenRareTypeDataList.empty());
  // The parser is called directly here because Parse takes a text, and these checks need a null
  // pointer and an asset with a field set by hand.
  EXPECT_THROW(CsvManager::GetInst().CharacterFacesSetting(nullptr), TableError);
  const Asset binary{"character_faces", false, "id\r\n1\r\n"};
  EXPECT_THROW(CsvManager::GetInst().CharacterFacesSetting(&binary), TableError);
}

// --- sample tables -----------------------------------------------------------

std::string ReadFile(const std::filesystem::path& path) {
  // Binary mode keeps CR LF pairs as they are in the file on each platform, so the parsers see the
  // same bytes everywhere.
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(CharacterTablesTest, SampleTablesCoverTheKeysTheRulesLookUp) {
  const std::filesystem::path tables = std::filesystem::path(SHELTER_CONTENT_DIR) / "tables";
  // Without the sample content the test is reported as skipped instead of failed, and the skip
  // leaves the test body at once.
  if (!std::filesystem::exists(tables / "global.txt")) {
    GTEST_SKIP() << "no sample tables";
  }
  CsvManager& csv = CsvManager::GetInst();
  for (const std::string_view name : CsvManager::LoadOrder()) {
    const std::filesystem::path file = tables / (std::string(name) + ".txt");
    // LoadOrder may name tables that have no file in the sample folder; those are simply not
    // added.
    if (std::filesystem::exists(file)) {
      csv.m_pCsvs.push_back(
          std::make_shared<Asset>(Asset{std::string(name), true, ReadFile(file)}));
    }
  }
  // Load only the global constants and the character tables.
  csv.GlobalSetting(csv.FindCsv("global"));
  for (const std::string_view name : CsvManager::LoadOrder()) {
    // Searching backwards from position 0 can match only at the very start, so this tests for the
    // prefix.
    if (name.rfind("character_", 0) == 0) {
      const CsvManager::Parser parser = CsvManager::FindParser(name);
      // Stops the test before a null member pointer would be called.
      ASSERT_NE(parser, nullptr) << name;
      ASSERT_NO_THROW((csv.*parser)(csv.FindCsv(name))) << name;
    }
  }
  const CharacterManager& cm = Catalogue();
  const GlobalManager& global = GlobalManager::GetInst();
  // Every ability value a citizen can have has its row.
  for (int v = 0; v <= global.GetConstValue_Int("ABILITY_CON_MAX"); ++v) {
    // The range runs from 0 up to and including the maximum, so a maximum of 10 would need 11
    // rows. A missing row does not stop the loop, so one run lists all the gaps.
    EXPECT_TRUE(cm.GetConData(v)) << "con " << v;
  }
  for (int v = 0; v <= global.GetConstValue_Int("ABILITY_DEX_MAX"); ++v) {
    EXPECT_TRUE(cm.GetDexData(v)) << "dex " << v;
  }
  for (int v = 0; v <= global.GetConstValue_Int("ABILITY_STR_MAX"); ++v) {
    EXPECT_TRUE(cm.GetStrData(v)) << "str " << v;
  }
  for (int v = 0; v <= global.GetConstValue_Int("ABILITY_LUCK_MAX"); ++v) {
    EXPECT_TRUE(cm.GetLuckData(v)) << "luck " << v;
  }
  // Every start pollution level a mutant can draw has its cure steps and its level row.
  for (const auto& gen : cm.m_lMutationGenDataList) {
    for (int r = 0; r < gen->m_aStartPollutionLevel.Rows(); ++r) {
      // Column 0 of a pair is the level and column 1 its weight. The weight is not looked at, so a
      // level with weight 0 needs its rows too.
      const int level = gen->m_aStartPollutionLevel.At(r, 0);
      EXPECT_TRUE(cm.GetPollutionLevelData(level)) << "pollution level " << level;
      // Steps count from 1 up to the level itself: a start level of 3 needs the cure rows 1, 2 and
      // 3, but just the one pollution row for 3.
      for (int step = 1; step <= level; ++step) {
        EXPECT_TRUE(cm.GetMutationCureData(step)) << "cure step " << step;
      }
    }
  }
  // The tutorial's citizen draw names a gacha row, and the name lists are not empty.
  EXPECT_TRUE(cm.GetCitizenGachaData(global.GetConstValue_Int("REGIST_CITIZEN_GEN_ID")));
  EXPECT_FALSE(cm.m_lFirstNameList.empty());
  EXPECT_FALSE(cm.m_lLastNameList.empty());
}

}  // namespace
