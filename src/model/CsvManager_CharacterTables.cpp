// Parsers of the 22 character tables. Each empties its list of CharacterManager and
// refills it in file order, one new record per row; a bad cell ends the table at its row
// (TableError) with the rows before it kept.
//
// Sections:
//   abilities         - "character_ability_cons", "_dexs", "_strs", "_lucks"
//   generation        - default, mutation and citizen generation rows, gachas, named citizens
//   happiness         - HP and production bonuses, desires
//   other             - cure steps, levels, rarities
//   appearance, names - hairs, faces, first and last names

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/CsvManager.h"
#include "data/TableReader.h"
#include "model/CharacterManager.h"

namespace {

/// Grid width of a weighted rate table: rows of (value, weight).
constexpr int kRateColumns = 2;

/// Fills a list of hair or face rows; both tables have the same columns.
template <typename Row>
void ReadArtRows(std::string_view tableName, const platform::ArchiveAsset* pAsset,
                 CharacterManager::RowList<Row>& rows) {
  // Row is deduced from the list that is passed in. Any type used here needs the same four
  // members, with the id and sex type as integers and the two names as text.
  TableReader reader = TableReader::ForAsset(tableName, pAsset);
  const TableColumn id = reader.Column("id");
  const TableColumn mutationResName = reader.Column("mutationResName");
  const TableColumn citizenResName = reader.Column("citizenResName");
  const TableColumn sexType = reader.Column("sexType");
  // Clearing waits until the four columns are bound, so an error during binding leaves the
  // previous rows usable.
  rows.clear();
  while (reader.Next()) {
    // Cells are read in the tables' column order, so a short row names the same cell.
    auto row = std::make_shared<Row>();
    row->m_iId = reader.Int(id);
    row->m_strMutationResName = reader.Text(mutationResName);
    row->m_strCitizenResName = reader.Text(citizenResName);
    row->m_iSexType = reader.Int(sexType);
    rows.push_back(std::move(row));
  }
}

/// Fills a name list from the "name" cell of each row.
void ReadNameRows(std::string_view tableName, const platform::ArchiveAsset* pAsset,
                  std::vector<std::string>& names) {
  TableReader reader = TableReader::ForAsset(tableName, pAsset);
  const TableColumn name = reader.Column("name");
  names.clear();
  while (reader.Next()) {
    // Names are stored exactly as the rows give them. A name that appears in two rows stays in the
    // list twice, and nothing is sorted or filtered.
    names.push_back(reader.Text(name));
  }
}

}  // namespace

// --- abilities ---------------------------------------------------------------

void CsvManager::CharacterAbilityConSetting(const platform::ArchiveAsset* pAsset) {
  // The con rows are read in two ways by the stats code. GetMaxHp looks a row up by the total with
  // equipment included, while GetCharacterBanishPoint looks it up by the character's own value, so
  // one character may use two different rows.
  TableReader reader = TableReader::ForAsset("character_ability_cons", pAsset);
  const TableColumn con = reader.Column("con");
  const TableColumn plusHp = reader.Column("plusHp");
  const TableColumn plusProductGold = reader.Column("plusProductGold");
  const TableColumn banishPoint = reader.Column("banishPoint");
  auto& rows = CharacterManager::GetInst().m_lAbilityConDataList;
  rows.clear();
  while (reader.Next()) {
    auto row = std::make_shared<CharacterManager::AbilityConData>();
    row->m_iValue = reader.Int(con);
    // GetMaxHp adds this to the default and to the level's bonus. With a default of 100, a level
    // bonus of 20 and 15 here, the maximum is 135.
    row->m_iPlusHp = reader.Int(plusHp);
    // The column says product where the field says create. The same pairing is used in the other
    // ability tables and in the level table, so search for both words when tracing this bonus.
    row->m_iPlusCreateGold = reader.Int(plusProductGold);
    row->m_iBanishPoint = reader.Int(banishPoint);
    rows.push_back(std::move(row));
  }
}

// Dex rows carry two separate avoid figures. Keep the columns apart when editing, as both are
// plain integers and a swap would compile and load without an error.
void CsvManager::CharacterAbilityDexSetting(const platform::ArchiveAsset* pAsset) {
  TableReader reader = TableReader::ForAsset("character_ability_dexs", pAsset);
  const TableColumn dex = reader.Column("dex");
  const TableColumn avoidRate = reader.Column("avoidRate");
  const TableColumn plusProductGold = reader.Column("plusProductGold");
  const TableColumn invasionAvoidRate = reader.Column("invasionAvoidRate");
  const TableColumn banishPoint = reader.Column("banishPoint");
  auto& rows = CharacterManager::GetInst().m_lAbilityDexDataList;
  rows.clear();
  while (reader.Next()) {
    auto row = std::make_shared<CharacterManager::AbilityDexData>();
    row->m_iValue = reader.Int(dex);
    // GetAvoid adds this figure to a base constant. With a base of 10 and 7 in the row for the
    // character's total dex, the result is 17. The invasion figure takes no part in that sum.
    row->m_iAvoidRate = reader.Int(avoidRate);
    row->m_iPlusCreateGold = reader.Int(plusProductGold);
    row->m_iInvasionAvoidRate = reader.Int(invasionAvoidRate);
    row->m_iBanishPoint = reader.Int(banishPoint);
    rows.push_back(std::move(row));
  }
}

// Str decides how much a character can carry, with one bonus for manual trips and one for
// automatic ones. GetItemMaxCount and GetAutoItemMaxCount each add their own bonus to their own
// base constant.
void CsvManager::CharacterAbilityStrSetting(const platform::ArchiveAsset* pAsset) {
  TableReader reader = TableReader::ForAsset("character_ability_strs", pAsset);
  const TableColumn str = reader.Column("str");
  const TableColumn plusGetItemMaxCnt = reader.Column("plusGetItemMaxCnt");
  const TableColumn autoPlusGetItemMaxCnt = reader.Column("autoPlusGetItemMaxCnt");
  const TableColumn plusProductGold = reader.Column("plusProductGold");
  const TableColumn banishPoint = reader.Column("banishPoint");
  auto& rows = CharacterManager::GetInst().m_lAbilityStrDataList;
  rows.clear();
  while (reader.Next()) {
    auto row = std::make_shared<CharacterManager::AbilityStrData>();
    row->m_iValue = reader.Int(str);
    // This is a bonus on top of DEFAULT_MAX_ITEM and not the capacity itself. With a default of 10
    // and 4 here, the manual capacity is 14.
    row->m_iPlusGetItemMaxCnt = reader.Int(plusGetItemMaxCnt);
    row->m_iAutoPlusGetItemMaxCnt = reader.Int(autoPlusGetItemMaxCnt);
    row->m_iPlusCreateGold = reader.Int(plusProductGold);
    row->m_iBanishPoint = reader.Int(banishPoint);
    rows.push_back(std::move(row));
  }
}

// Luck rows are matched to a character by the value in the luck column, which is stored as
// m_iValue like the key of the other three ability tables.
void CsvManager::CharacterAbilityLuckSetting(const platform::ArchiveAsset* pAsset) {
  TableReader reader = TableReader::ForAsset("character_ability_lucks", pAsset);
  const TableColumn luck = reader.Column("luck");
  const TableColumn plusProductGold = reader.Column("plusProductGold");
  const TableColumn randomEventRate = reader.Column("randomEventRate");
  const TableColumn minusZeroItemCntRate = reader.Column("minusZeroItemCntRate");
  const TableColumn invasionCriticalRate = reader.Column("invasionCriticalRate");
  const TableColumn banishPoint = reader.Column("banishPoint");
  auto& rows = CharacterManager::GetInst().m_lAbilityLuckDataList;
  rows.clear();
  while (reader.Next()) {
    auto row = std::make_shared<CharacterManager::AbilityLuckData>();
    row->m_iValue = reader.Int(luck);
    row->m_iPlusCreateGold = reader.Int(plusProductGold);
    row->m_iRandomEventRate = reader.Int(randomEventRate);
    // The words of the column and the field stand in a different order, minusZeroItemCntRate
    // against m_iMinusItemZeroCntRate, so a text search for one does not find the other.
    row->m_iMinusItemZeroCntRate = reader.Int(minusZeroItemCntRate);
    row->m_iInvasionCriticalRate = reader.Int(invasionCriticalRate);
    row->m_iBanishPoint = reader.Int(banishPoint);
    rows.push_back(std::move(row));
  }
}

// --- generation --------------------------------------------------------------

void CsvManager::CharacterDefaultGenSetting(const platform::ArchiveAsset* pAsset) {
  TableReader reader = TableReader::ForAsset("character_default_gens", pAsset);
  const TableColumn id = reader.Column("id");
  const TableColumn sexType = reader.Column("sexType");
  const TableColumn skinColorId = reader.Column("skinColorId");
  const TableColumn jobId = reader.Column("jobId");
  auto& rows = CharacterManager::GetInst().m_lDefaultGenDataList;
  rows.clear();
  while (reader.Next()) {
    auto row = std::make_shared<CharacterManager::CharacterGenData>();
    row->m_iId = reader.Int(id);
    // Sex type, skin colour and job are lists here, so one row can offer several choices for each.
    // The named citizens further down hold a single number in the columns of the same names.
    row->m_aSexType = reader.IntList(sexType);
    row->m_aSkinColor = reader.IntList(skinColorId);
    row->m_aJobId = reader.IntList(jobId);
    rows.push_back(std::move(row));
  }
}

// A mutation row mixes two cell shapes: the pollution level is a grid of values with weights, and
// the masks and suits are plain id lists without weights.
void CsvManager::CharacterMutationGenSetting(const platform::ArchiveAsset* pAsset) {
  TableReader reader = TableReader::ForAsset("character_mutation_gens", pAsset);
  const TableColumn id = reader.Column("id");
  const TableColumn pollutionLevel = reader.Column("pollutionLevel");
  const TableColumn itemMaskId = reader.Column("itemMaskId");
  const TableColumn itemSuitId = reader.Column("itemSuitId");
  auto& rows = CharacterManager::GetInst().m_lMutationGenDataList;
  rows.clear();
  while (reader.Next()) {
    auto row = std::make_shared<CharacterManager::MutationGenData>();
    row->m_iId = reader.Int(id);
    // The grid is two columns wide, so each of its rows is one level and its weight. Rows of (1,
    // 70) and (2, 30) would give level 1 a share of 70 in 100.
    row->m_aStartPollutionLevel = reader.Grid(pollutionLevel, kRateColumns);
    row->m_aMaskId = reader.IntList(itemMaskId);
    row->m_aSuitId = reader.IntList(itemSuitId);
    rows.push_back(std::move(row));
  }
}

void CsvManager::CharacterMutationGachaSetting(const platform::ArchiveAsset* pAsset) {
  TableReader reader = TableReader::ForAsset("character_mutation_gachas", pAsset);
  const TableColumn id = reader.Column("id");
  const TableColumn showName = reader.Column("showName");
  auto& rows = CharacterManager::GetInst().m_lMutationGachaDataList;
  rows.clear();
  while (reader.Next()) {
    auto row = std::make_shared<CharacterManager::MutationGachaData>();
    row->m_iId = reader.Int(id);
    row->m_strShowName = reader.Text(showName);
    rows.push_back(std::move(row));
  }
}

// Each row ties one pollution level to the ids of citizen generation rows. The ids are stored as
// numbers and are not checked against that table here, so the two tables can be loaded in either
// order.
void CsvManager::CharacterMutationPollutionLevelSetting(const platform::ArchiveAsset* pAsset) {
  TableReader reader = TableReader::ForAsset("character_mutation_pollution_levels", pAsset);
  const TableColumn level = reader.Column("level");
  const TableColumn citizenGenIds = reader.Column("citizenGenIds");
  auto& rows = CharacterManager::GetInst().m_lMutationPollutionLevelDataList;
  rows.clear();
  while (reader.Next()) {
    auto row = std::make_shared<CharacterManager::MutationPollutionLevelData>();
    row->m_iLevel = reader.Int(level);
    row->m_aCitizenGenIds = reader.IntList(citizenGenIds);
    rows.push_back(std::move(row));
  }
}

// This table describes what a generated citizen may turn out to be, so its abilities and its
// equipment are lists. Fixed values for one particular citizen belong to the named table.
void CsvManager::CharacterCitizenGenSetting(const platform::ArchiveAsset* pAsset) {
  TableReader reader = TableReader::ForAsset("character_citizen_gens", pAsset);
  const TableColumn id = reader.Column("id");
  const TableColumn rareType = reader.Column("rareType");
  const TableColumn con = reader.Column("con");
  const TableColumn dex = reader.Column("dex");
  const TableColumn str = reader.Column("str");
  const TableColumn luck = reader.Column("luck");
  const TableColumn itemMaskId = reader.Column("itemMaskId");
  const TableColumn itemSuitId = reader.Column("itemSuitId");
  const TableColumn itemBotId = reader.Column("itemBotId");
  auto& rows = CharacterManager::GetInst().m_lCitizenGenDataList;
  rows.clear();
  while (reader.Next()) {
    auto row = std::make_shared<CharacterManager::CitizenGenData>();
    row->m_iId = reader.Int(id);
    row->m_iRareType = reader.Int(rareType);
    // The four ability cells are kept as integer lists, and their length is not checked here. Code
    // that takes a lower and an upper bound from them has to make sure that both are present.
    row->m_aConPotentialRange = reader.IntList(con);
    row->m_aDexPotentialRange = reader.IntList(dex);
    row->m_aStrPotentialRange = reader.IntList(str);
    row->m_aLuckPotentialRange = reader.IntList(luck);
    row->m_aMaskId = reader.IntList(itemMaskId);
    row->m_aSuitId = reader.IntList(itemSuitId);
    row->m_aBotId = reader.IntList(itemBotId);
    rows.push_back(std::move(row));
  }
}

void CsvManager::CharacterCitizenGachaSetting(const platform::ArchiveAsset* pAsset) {
  TableReader reader = TableReader::ForAsset("character_citizen_gachas", pAsset);
  const TableColumn id = reader.Column("id");
  const TableColumn defaultGenId = reader.Column("defaultGenId");
  const TableColumn genId = reader.Column("genId");
  auto& rows = CharacterManager::GetInst().m_lCitizenGachaDataList;
  rows.clear();
  while (reader.Next()) {
    auto row = std::make_shared<CharacterManager::CitizenGachaData>();
    row->m_iId = reader.Int(id);
    // Both cells are grids of an id and its weight, two columns wide. Changing kRateColumns would
    // alter how these cells and the pollution levels of the mutation rows are split.
    row->m_aDefaultGenIds = reader.Grid(defaultGenId, kRateColumns);
    row->m_aCitizenGenIds = reader.Grid(genId, kRateColumns);
    rows.push_back(std::move(row));
  }
}

// A named citizen is fully described by its row: looks, abilities, equipment and buffs are fixed
// values, with no lists to choose from except the buffs, which are given as a whole list.
void CsvManager::CharacterCitizenNamedSetting(const platform::ArchiveAsset* pAsset) {
  TableReader reader = TableReader::ForAsset("character_citizen_nameds", pAsset);
  const TableColumn id = reader.Column("id");
  const TableColumn name = reader.Column("name");
  const TableColumn sexType = reader.Column("sexType");
  const TableColumn skinColorId = reader.Column("skinColorId");
  const TableColumn jobId = reader.Column("jobId");
  const TableColumn rareType = reader.Column("rareType");
  const TableColumn faceId = reader.Column("faceId");
  const TableColumn hairId = reader.Column("hairId");
  const TableColumn con = reader.Column("con");
  const TableColumn dex = reader.Column("dex");
  const TableColumn str = reader.Column("str");
  const TableColumn luck = reader.Column("luck");
  const TableColumn itemSuitId = reader.Column("itemSuitId");
  const TableColumn itemMaskId = reader.Column("itemMaskId");
  const TableColumn itemBotId = reader.Column("itemBotId");
  const TableColumn buffIds = reader.Column("buffIds");
  auto& rows = CharacterManager::GetInst().m_lCitizenNamedDataList;
  // This also throws away the collected marks, because they live in the records. After a reload
  // every citizen counts as not collected until the marks are set again.
  rows.clear();
  while (reader.Next()) {
    auto row = std::make_shared<CharacterManager::CitizenNamedData>();
    row->m_iId = reader.Int(id);
    row->m_strName = reader.Text(name);
    row->m_iSexType = reader.Int(sexType);
    row->m_iSkinColorId = reader.Int(skinColorId);
    row->m_iJobId = reader.Int(jobId);
    row->m_iRareType = reader.Int(rareType);
    row->m_iFaceId = reader.Int(faceId);
    row->m_iHairId = reader.Int(hairId);
    // These are single numbers, not the lists that the generation table holds under the same
    // column names, so the two parsers cannot share their reading code.
    row->m_iCon = reader.Int(con);
    row->m_iDex = reader.Int(dex);
    row->m_iStr = reader.Int(str);
    row->m_iLuck = reader.Int(luck);
    // The suit comes before the mask here, while the generation tables have the mask first. Both
    // are plain integers, so take care when copying lines between the parsers.
    row->m_iSuitItemId = reader.Int(itemSuitId);
    row->m_iMaskItemId = reader.Int(itemMaskId);
    row->m_iBotItemId = reader.Int(itemBotId);
    row->m_aBuffIds = reader.IntList(buffIds);
    // Whether the player has had this citizen is runtime state, never a table value.
    row->m_isCollect = false;
    rows.push_back(std::move(row));
  }
}

void CsvManager::CharacterCitizenNamedGachaSetting(const platform::ArchiveAsset* pAsset) {
  TableReader reader = TableReader::ForAsset("character_citizen_named_gachas", pAsset);
  const TableColumn id = reader.Column("id");
  const TableColumn showName = reader.Column("showName");
  auto& rows = CharacterManager::GetInst().m_lCitizenNamedGachaDataList;
  rows.clear();
  while (reader.Next()) {
    auto row = std::make_shared<CharacterManager::CitizenNamedGachaData>();
    row->m_iId = reader.Int(id);
    row->m_strShowName = reader.Text(showName);
    rows.push_back(std::move(row));
  }
}

// --- happiness ---------------------------------------------------------------

void CsvManager::CharacterCitizenHpPlusHappinessSetting(const platform::ArchiveAsset* pAsset) {
  TableReader reader = TableReader::ForAsset("character_citizen_hp_plus_happiness", pAsset);
  const TableColumn hpRate = reader.Column("hpRate");
  const TableColumn plusHappiness = reader.Column("plusHappiness");
  auto& rows = CharacterManager::GetInst().m_lCitizenHpPlusHappiness;
  rows.clear();
  while (reader.Next()) {
    auto row = std::make_shared<CharacterManager::CitizenHpPlusHappiness>();
    // The hpRate cell goes into a field named m_iHp. The number keeps the meaning of the column,
    // so read it as a rate when using it.
    row->m_iHp = reader.Int(hpRate);
    row->m_iHappinessBonus = reader.Int(plusHappiness);
    rows.push_back(std::move(row));
  }
}

// Method and list speak of create, the table of product, as with the gold bonuses of the
// abilities. Each row pairs a happiness rate with a gold amount, in file order.
void CsvManager::CharacterCitizenHappinessCreateSetting(const platform::ArchiveAsset* pAsset) {
  TableReader reader = TableReader::ForAsset("character_citizen_happiness_product", pAsset);
  const TableColumn happinessRate = reader.Column("happinessRate");
  const TableColumn gold = reader.Column("gold");
  auto& rows = CharacterManager::GetInst().m_lHappinessCreate;
  rows.clear();
  while (reader.Next()) {
    auto row = std::make_shared<CharacterManager::HappinessCreate>();
    row->m_iHappinessRate = reader.Int(happinessRate);
    row->m_iGold = reader.Int(gold);
    rows.push_back(std::move(row));
  }
}

void CsvManager::CharacterCitizenHappinessDesireSetting(const platform::ArchiveAsset* pAsset) {
  TableReader reader = TableReader::ForAsset("character_citizen_happiness_desire", pAsset);
  const TableColumn id = reader.Column("id");
  const TableColumn desireType = reader.Column("desireType");
  const TableColumn desireRefId = reader.Column("desireRefId");
  const TableColumn desireRef = reader.Column("desireRef");
  const TableColumn plusHappiness = reader.Column("plusHappiness");
  const TableColumn accelRuby = reader.Column("accelRuby");
  auto& rows = CharacterManager::GetInst().m_lHappinessDesire;
  rows.clear();
  while (reader.Next()) {
    auto row = std::make_shared<CharacterManager::HappinessDesire>();
    row->m_iId = reader.Int(id);
    // The number becomes a DesireType by a plain cast, so a new kind of desire needs its
    // enumerator to have the same value as the table. The two reference cells must hold integers
    // in every row, unlike the optional ones of the missions.
    row->m_eDesireType = static_cast<CharacterManager::DesireType>(reader.Int(desireType));
    row->m_iDesireRefId = reader.Int(desireRefId);
    row->m_iDesireRef = reader.Int(desireRef);
    row->m_iPlusHappiness = reader.Int(plusHappiness);
    row->m_iAccelRuby = reader.Int(accelRuby);
    rows.push_back(std::move(row));
  }
}

// --- other -------------------------------------------------------------------

void CsvManager::CharacterMutationCureSetting(const platform::ArchiveAsset* pAsset) {
  TableReader reader = TableReader::ForAsset("character_mutation_cure_cnts", pAsset);
  const TableColumn cnt = reader.Column("cnt");
  const TableColumn waitSecs = reader.Column("waitSecs");
  auto& rows = CharacterManager::GetInst().m_lMutationCureDataList;
  rows.clear();
  while (reader.Next()) {
    auto row = std::make_shared<CharacterManager::MutationCureData>();
    row->m_iCureCnt = reader.Int(cnt);
    // The waiting time is stored in the unit of its column, seconds, although the field name does
    // not say so.
    row->m_iCureTime = reader.Int(waitSecs);
    rows.push_back(std::move(row));
  }
}

// Row order matters in this table. The level search walks the list from the front and takes the
// first row whose nextExp exceeds the experience, and the last row counts as the top level, so the
// file must list levels with rising nextExp.
void CsvManager::CharacterCitizenLevelSetting(const platform::ArchiveAsset* pAsset) {
  TableReader reader = TableReader::ForAsset("character_citizen_levels", pAsset);
  const TableColumn level = reader.Column("level");
  const TableColumn nextExp = reader.Column("nextExp");
  const TableColumn plusHp = reader.Column("plusHp");
  const TableColumn plusRp = reader.Column("plusRp");
  const TableColumn plusProductGold = reader.Column("plusProductGold");
  const TableColumn levelUpGold = reader.Column("levelUpGold");
  const TableColumn firstLevelUpRate = reader.Column("firstLevelUpRate");
  auto& rows = CharacterManager::GetInst().m_lCitizenLevelDataList;
  // While the list is empty the level search answers 0. If a bad cell ends the table after three
  // rows, the third becomes the top level, and more experienced characters are treated as being at
  // the maximum.
  rows.clear();
  while (reader.Next()) {
    auto row = std::make_shared<CharacterManager::CitizenLevelData>();
    row->m_iLevel = reader.Int(level);
    // This is the total experience at which the level ends, and the end itself belongs to the next
    // level. With ends of 100, 250 and 450, experience 99 is in the first row, 100 in the second,
    // and 450 is past them all, which IsMaxLevel reports as true.
    row->m_iNextExp = reader.Int(nextExp);
    row->m_iPlusHp = reader.Int(plusHp);
    // GetMaxRp adds this to the default and to the equipment's bonus, just as the HP bonus above
    // goes into GetMaxHp. Each row states the full bonus of its level, as the rows below it are
    // not summed.
    row->m_iPlusRp = reader.Int(plusRp);
    row->m_iPlusCreateGold = reader.Int(plusProductGold);
    row->m_iLevelUpGold = reader.Int(levelUpGold);
    row->m_iFirstLevelUpRate = reader.Int(firstLevelUpRate);
    rows.push_back(std::move(row));
  }
}

// Rarity gives the first part of a character's banish points, and the four ability tables give the
// rest. With 50 here and 5, 5, 10 and 0 from the abilities, GetCharacterBanishPoint returns 70.
void CsvManager::CharacterCitizenRareTypeSetting(const platform::ArchiveAsset* pAsset) {
  TableReader reader = TableReader::ForAsset("character_citizen_rare_types", pAsset);
  const TableColumn rareType = reader.Column("rareType");
  const TableColumn banishPoint = reader.Column("banishPoint");
  auto& rows = CharacterManager::GetInst().m_lCitizenRareTypeDataList;
  rows.clear();
  while (reader.Next()) {
    auto row = std::make_shared<CharacterManager::CitizenRareTypeData>();
    row->m_iRareType = reader.Int(rareType);
    row->m_iBanishPoint = reader.Int(banishPoint);
    rows.push_back(std::move(row));
  }
}

// --- appearance, names -------------------------------------------------------

void CsvManager::CharacterHairsSetting(const platform::ArchiveAsset* pAsset) {
  // The type of the list passed here selects the record type that ReadArtRows creates, so hairs
  // and faces stay separate types while sharing one parser.
  ReadArtRows("character_hairs", pAsset, CharacterManager::GetInst().m_lHairDataList);
}

void CsvManager::CharacterFacesSetting(const platform::ArchiveAsset* pAsset) {
  ReadArtRows("character_faces", pAsset, CharacterManager::GetInst().m_lFaceDataList);
}

void CsvManager::CharacterFirstNamesListSetting(const platform::ArchiveAsset* pAsset) {
  // First and last names are kept in two independent lists, so their row numbers do not correspond
  // and the tables may differ in length.
  ReadNameRows("character_first_names", pAsset, CharacterManager::GetInst().m_lFirstNameList);
}

void CsvManager::CharacterLastNamesListSetting(const platform::ArchiveAsset* pAsset) {
  ReadNameRows("character_last_names", pAsset, CharacterManager::GetInst().m_lLastNameList);
}
