#pragma once
// The table loader: holds the assets of the downloaded table archive and runs the load
// of the 62 tables, in their fixed order, through one parser per table.
//
// Sections:
//   CsvManager            - the singleton: assets, FindCsv, CsvFileRead
//   parsers               - one member function per table (more are added per catalogue);
//                           a parser is defined beside the highest manager it fills, so
//                           the parsers of citizen, item, buff, mission and shelter rows
//                           live in src/model and the occupation parser in src/pvp
//   load order / parsers  - the fixed list of table names and the name -> parser rows

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/archive/TextArchive.h"

class TableReader;

/// Loader of the table archive, a plain lazily created singleton. The download sets
/// `m_pCsvs` and calls `CsvFileRead`; every error of a table (TableError) ends the load
/// at that row and propagates to the caller: the tables before it stay loaded.
class CsvManager {
 public:
  /// A parser of one table; it receives the table's asset, null when the table is missing.
  using Parser = void (CsvManager::*)(const platform::ArchiveAsset* pAsset);

  /// One table name of the load order.
  struct ParserEntry {
    std::string_view m_strName;
    Parser m_pParser;
  };

  static CsvManager& GetInst();
  static void Destroy();

  /// Runs the whole load over `m_pCsvs`: for each name of the load order, finds the table
  /// and hands it to the table's parser. Tables without a parser ("packages") are passed
  /// over. Throws the first TableError.
  void CsvFileRead();

  /// The first asset of exactly that name when it is a text asset; null otherwise.
  const platform::ArchiveAsset* FindCsv(std::string_view name) const;

  /// The 62 table names in load order.
  static std::span<const std::string_view> LoadOrder();
  /// The parser of a table name, or null when the table has none.
  static Parser FindParser(std::string_view name);

  // Parsers of the language and constant tables (tables 1 to 5).
  void LanguageSystemSetting(const platform::ArchiveAsset* pAsset);
  void LanguageItemSetting(const platform::ArchiveAsset* pAsset);
  void LanguageMonsterSetting(const platform::ArchiveAsset* pAsset);
  void LanguageProhibitSetting(const platform::ArchiveAsset* pAsset);
  void GlobalSetting(const platform::ArchiveAsset* pAsset);

  // Parsers of the map, stage and shelter tables (tables 6 to 14).
  void MapsSetting(const platform::ArchiveAsset* pAsset);
  void MapThemasSetting(const platform::ArchiveAsset* pAsset);
  void MapStagesSetting(const platform::ArchiveAsset* pAsset);
  void MapUnlockConditionsSetting(const platform::ArchiveAsset* pAsset);
  void ShelterRoomSetting(const platform::ArchiveAsset* pAsset);
  void ShelterRoomLevelsSetting(const platform::ArchiveAsset* pAsset);
  void ShelterRoomSlotsSetting(const platform::ArchiveAsset* pAsset);
  void ShelterDefaultFloorsSetting(const platform::ArchiveAsset* pAsset);
  void ShelterFloorsUnlockConditions(const platform::ArchiveAsset* pAsset);

  // Parsers of the character tables (CsvManager_CharacterTables.cpp).
  void CharacterAbilityConSetting(const platform::ArchiveAsset* pAsset);
  void CharacterAbilityDexSetting(const platform::ArchiveAsset* pAsset);
  void CharacterAbilityStrSetting(const platform::ArchiveAsset* pAsset);
  void CharacterAbilityLuckSetting(const platform::ArchiveAsset* pAsset);
  void CharacterDefaultGenSetting(const platform::ArchiveAsset* pAsset);
  void CharacterMutationGenSetting(const platform::ArchiveAsset* pAsset);
  void CharacterMutationGachaSetting(const platform::ArchiveAsset* pAsset);
  void CharacterMutationPollutionLevelSetting(const platform::ArchiveAsset* pAsset);
  void CharacterCitizenGenSetting(const platform::ArchiveAsset* pAsset);
  void CharacterCitizenGachaSetting(const platform::ArchiveAsset* pAsset);
  void CharacterCitizenNamedSetting(const platform::ArchiveAsset* pAsset);
  void CharacterCitizenNamedGachaSetting(const platform::ArchiveAsset* pAsset);
  void CharacterCitizenHpPlusHappinessSetting(const platform::ArchiveAsset* pAsset);
  void CharacterCitizenHappinessCreateSetting(const platform::ArchiveAsset* pAsset);
  void CharacterCitizenHappinessDesireSetting(const platform::ArchiveAsset* pAsset);
  void CharacterMutationCureSetting(const platform::ArchiveAsset* pAsset);
  void CharacterCitizenLevelSetting(const platform::ArchiveAsset* pAsset);
  void CharacterCitizenRareTypeSetting(const platform::ArchiveAsset* pAsset);
  void CharacterHairsSetting(const platform::ArchiveAsset* pAsset);
  void CharacterFacesSetting(const platform::ArchiveAsset* pAsset);
  void CharacterFirstNamesListSetting(const platform::ArchiveAsset* pAsset);
  void CharacterLastNamesListSetting(const platform::ArchiveAsset* pAsset);

  // Parsers of the item tables (tables 15 to 20).
  void ItemsSetting(const platform::ArchiveAsset* pAsset);
  void ItemRecipesSetting(const platform::ArchiveAsset* pAsset);
  void ItemGradeSetting(const platform::ArchiveAsset* pAsset);
  void ItemSuitsSetting(const platform::ArchiveAsset* pAsset);
  void ItemMasksSetting(const platform::ArchiveAsset* pAsset);
  void ItemBotsSetting(const platform::ArchiveAsset* pAsset);

  // Parsers of the buff, monster, mission, inventory, production and missile tables.
  void BuffSetting(const platform::ArchiveAsset* pAsset);
  void BuffPackSetting(const platform::ArchiveAsset* pAsset);
  void MonsterSetting(const platform::ArchiveAsset* pAsset);
  /// Fills the mission catalogue and, with records of their own, the tutorial's copy.
  void MissionSetting(const platform::ArchiveAsset* pAsset);
  void MissionOpenConditionSetting(const platform::ArchiveAsset* pAsset);
  void InventorySetting(const platform::ArchiveAsset* pAsset);
  void MissileSetting(const platform::ArchiveAsset* pAsset);
  void ProductionSetting(const platform::ArchiveAsset* pAsset);
  void MonsterSetSetting(const platform::ArchiveAsset* pAsset);

  // Parsers of the reward, market, guide, occupation, rank, prepare-buff and ad-box tables.
  void RewardPackageSetting(const platform::ArchiveAsset* pAsset);
  void RewardGachaSetting(const platform::ArchiveAsset* pAsset);
  void MarketSaleSetting(const platform::ArchiveAsset* pAsset);
  void GuideSetting(const platform::ArchiveAsset* pAsset);
  void DailyRewardSetting(const platform::ArchiveAsset* pAsset);
  /// Defined beside the occupation state it fills (src/pvp).
  void OccupationSetting(const platform::ArchiveAsset* pAsset);
  void PvPRankRewardsSetting(const platform::ArchiveAsset* pAsset);
  void PrepareBuffSetting(const platform::ArchiveAsset* pAsset);
  void InGameAdBoxSetting(const platform::ArchiveAsset* pAsset);
  void GuideStepSetting(const platform::ArchiveAsset* pAsset);

  /// All assets of the downloaded archive, in archive order.
  std::vector<std::shared_ptr<const platform::ArchiveAsset>> m_pCsvs;

 private:
  static std::unique_ptr<CsvManager> s_pInstance;
};

/// Adds the rows of a language table (columns "id", "korean", "japanese") to the
/// localisation store; an id already present is a TableError at its row.
void AddLanguageRows(TableReader& reader);
