/*
 * Loads the tables of the archive held in `m_pCsvs` into the managers that own the data.
 * CsvFileRead walks kLoadOrder, finds each asset by name with FindCsv, finds its parser in
 * kParsers and calls it; the archive's own order plays no part. The parsers defined here fill the
 * texts and prohibited words of LanguageManager and the constants of GlobalManager, both reached
 * through their singletons. The word and constant parsers empty their container first, but the
 * text parsers only add, so the text store must be emptied before the same archive is loaded
 * again.
 */
#include "data/CsvManager.h"

#include <array>

#include "data/GlobalManager.h"
#include "data/TableReader.h"
#include "frame/LanguageManager.h"

std::unique_ptr<CsvManager> CsvManager::s_pInstance;

namespace {

// The tables of the archive in the order they are loaded.
constexpr std::array<std::string_view, 62> kLoadOrder = {
    "language_system",
    "language_item",
    "language_monster",
    "language_prohibit",
    "global",
    "maps",
    "map_themas",
    "map_stages",
    "map_unlock_conditions",
    "shelter_rooms",
    "shelter_room_levels",
    "shelter_room_slots",
    "shelter_floors",
    "shelter_floors_unlock_conditions",
    "items",
    "item_recipes",
    "item_grades",
    "item_suits",
    "item_masks",
    "item_bots",
    "character_ability_cons",
    "character_ability_dexs",
    "character_ability_strs",
    "character_ability_lucks",
    "character_default_gens",
    "character_mutation_gens",
    "character_mutation_gachas",
    "character_mutation_pollution_levels",
    "character_citizen_gens",
    "character_citizen_gachas",
    "character_citizen_nameds",
    "character_citizen_named_gachas",
    "character_citizen_hp_plus_happiness",
    "character_citizen_happiness_product",
    "character_citizen_happiness_desire",
    "character_mutation_cure_cnts",
    "character_citizen_levels",
    "character_citizen_rare_types",
    "character_hairs",
    "character_faces",
    "character_first_names",
    "character_last_names",
    "buffs",
    "buff_packs",
    "monsters",
    "missions",
    "missions_open_condition",
    "inventory_levels",
    "missiles",
    "packages",
    "reward_packages",
    "reward_gachas",
    "product_cnts",
    "market_sales",
    "stage_monster_sets",
    "guides",
    "daily_rewards",
    "occupations",
    "pvp_rank_rewards",
    "prepare_buffs",
    "ingame_ad_boxs",
    "guide_steps",
};

// Table name -> parser. A table of the load order without a row here is passed over
// until its catalogue is written; "packages" never has one.
constexpr CsvManager::ParserEntry kParsers[] = {
    {"language_system", &CsvManager::LanguageSystemSetting},
    {"language_item", &CsvManager::LanguageItemSetting},
    {"language_monster", &CsvManager::LanguageMonsterSetting},
    {"language_prohibit", &CsvManager::LanguageProhibitSetting},
    {"global", &CsvManager::GlobalSetting},
    {"maps", &CsvManager::MapsSetting},
    {"map_themas", &CsvManager::MapThemasSetting},
    {"map_stages", &CsvManager::MapStagesSetting},
    {"map_unlock_conditions", &CsvManager::MapUnlockConditionsSetting},
    {"shelter_rooms", &CsvManager::ShelterRoomSetting},
    {"shelter_room_levels", &CsvManager::ShelterRoomLevelsSetting},
    {"shelter_room_slots", &CsvManager::ShelterRoomSlotsSetting},
    {"shelter_floors", &CsvManager::ShelterDefaultFloorsSetting},
    {"shelter_floors_unlock_conditions", &CsvManager::ShelterFloorsUnlockConditions},
    {"items", &CsvManager::ItemsSetting},
    {"item_recipes", &CsvManager::ItemRecipesSetting},
    {"item_grades", &CsvManager::ItemGradeSetting},
    {"item_suits", &CsvManager::ItemSuitsSetting},
    {"item_masks", &CsvManager::ItemMasksSetting},
    {"item_bots", &CsvManager::ItemBotsSetting},
    {"buffs", &CsvManager::BuffSetting},
    {"buff_packs", &CsvManager::BuffPackSetting},
    {"monsters", &CsvManager::MonsterSetting},
    {"missions", &CsvManager::MissionSetting},
    {"missions_open_condition", &CsvManager::MissionOpenConditionSetting},
    {"inventory_levels", &CsvManager::InventorySetting},
    {"missiles", &CsvManager::MissileSetting},
    {"product_cnts", &CsvManager::ProductionSetting},
    {"stage_monster_sets", &CsvManager::MonsterSetSetting},
    {"character_ability_cons", &CsvManager::CharacterAbilityConSetting},
    {"character_ability_dexs", &CsvManager::CharacterAbilityDexSetting},
    {"character_ability_strs", &CsvManager::CharacterAbilityStrSetting},
    {"character_ability_lucks", &CsvManager::CharacterAbilityLuckSetting},
    {"character_default_gens", &CsvManager::CharacterDefaultGenSetting},
    {"character_mutation_gens", &CsvManager::CharacterMutationGenSetting},
    {"character_mutation_gachas", &CsvManager::CharacterMutationGachaSetting},
    {"character_mutation_pollution_levels", &CsvManager::CharacterMutationPollutionLevelSetting},
    {"character_citizen_gens", &CsvManager::CharacterCitizenGenSetting},
    {"character_citizen_gachas", &CsvManager::CharacterCitizenGachaSetting},
    {"character_citizen_nameds", &CsvManager::CharacterCitizenNamedSetting},
    {"character_citizen_named_gachas", &CsvManager::CharacterCitizenNamedGachaSetting},
    {"character_citizen_hp_plus_happiness", &CsvManager::CharacterCitizenHpPlusHappinessSetting},
    {"character_citizen_happiness_product", &CsvManager::CharacterCitizenHappinessCreateSetting},
    {"character_citizen_happiness_desire", &CsvManager::CharacterCitizenHappinessDesireSetting},
    {"character_mutation_cure_cnts", &CsvManager::CharacterMutationCureSetting},
    {"character_citizen_levels", &CsvManager::CharacterCitizenLevelSetting},
    {"character_citizen_rare_types", &CsvManager::CharacterCitizenRareTypeSetting},
    {"character_hairs", &CsvManager::CharacterHairsSetting},
    {"character_faces", &CsvManager::CharacterFacesSetting},
    {"character_first_names", &CsvManager::CharacterFirstNamesListSetting},
    {"character_last_names", &CsvManager::CharacterLastNamesListSetting},
    {"reward_packages", &CsvManager::RewardPackageSetting},
    {"reward_gachas", &CsvManager::RewardGachaSetting},
    {"market_sales", &CsvManager::MarketSaleSetting},
    {"guides", &CsvManager::GuideSetting},
    {"daily_rewards", &CsvManager::DailyRewardSetting},
    {"occupations", &CsvManager::OccupationSetting},
    {"pvp_rank_rewards", &CsvManager::PvPRankRewardsSetting},
    {"prepare_buffs", &CsvManager::PrepareBuffSetting},
    {"ingame_ad_boxs", &CsvManager::InGameAdBoxSetting},
    {"guide_steps", &CsvManager::GuideStepSetting},
};

}  // namespace

// Creates the manager on the first call, and again on the first call after Destroy, then with an
// empty `m_pCsvs`.
CsvManager& CsvManager::GetInst() {
  if (!s_pInstance) {
    s_pInstance = std::make_unique<CsvManager>();
  }
  return *s_pInstance;
}

// Ends every reference GetInst has handed out and releases this manager's hold on the assets. Rows
// already loaded belong to other managers and are not touched here.
void CsvManager::Destroy() { s_pInstance.reset(); }

// The span views a constant array with static lifetime, so callers may keep it.
std::span<const std::string_view> CsvManager::LoadOrder() { return kLoadOrder; }

// Compares whole names, case included. The order of kParsers has no effect on the load, which
// follows kLoadOrder alone; a new table therefore needs a row in both lists, since a parser whose
// name is not in kLoadOrder is not called by CsvFileRead.
CsvManager::Parser CsvManager::FindParser(std::string_view name) {
  for (const ParserEntry& entry : kParsers) {
    if (entry.m_strName == name) {
      return entry.m_pParser;
    }
  }
  return nullptr;
}

// Empty pointers in the list are skipped, and of two assets with the same name the earlier one
// wins. The result is a plain pointer owned by `m_pCsvs`, so it must not be used after that list
// is changed or the manager destroyed.
const platform::ArchiveAsset* CsvManager::FindCsv(std::string_view name) const {
  for (const auto& asset : m_pCsvs) {
    if (asset && asset->m_strName == name) {
      // A table that is not UTF-8 is handed on, so its parser reports it as such.
      return asset.get();
    }
  }
  return nullptr;
}

void CsvManager::CsvFileRead() {
  for (const std::string_view name : kLoadOrder) {
    // A missing table gives null, which is still passed to the parser, so each parser decides what
    // a missing table means. Assets whose names are not in the load order are left unread.
    const platform::ArchiveAsset* asset = FindCsv(name);
    if (const Parser parser = FindParser(name)) {
      (this->*parser)(asset);
    }
  }
}

// --- language and constant tables -----------------------------------------

void AddLanguageRows(TableReader& reader) {
  // Columns are looked up by name once, before the first row, so their order in the table does not
  // matter and the loop works with the handles alone.
  const TableColumn id = reader.Column("id");
  const TableColumn korean = reader.Column("korean");
  const TableColumn japanese = reader.Column("japanese");
  LanguageManager& language = LanguageManager::GetInst();
  while (reader.Next()) {
    std::string key = reader.Text(id);
    // The store is shared by the built-in tables and the three language tables of the archive, so
    // an id must be unique across all of them, not just within its table. Rows added before the
    // repeated one stay in the store.
    if (language.HasText(key)) {
      reader.Fail(id, "text id '" + key + "' is already loaded");
    }
    // The key is moved away here, so the check and the error message above must come first.
    language.AddText(std::move(key), reader.Text(korean), reader.Text(japanese));
  }
}

void CsvManager::LanguageSystemSetting(const platform::ArchiveAsset* pAsset) {
  // The name is given separately because the asset may be null and then could not supply it.
  TableReader reader = TableReader::ForAsset("language_system", pAsset);
  AddLanguageRows(reader);
}

void CsvManager::LanguageItemSetting(const platform::ArchiveAsset* pAsset) {
  // Adds to the texts that language_system left in the store; emptying it here would lose them.
  TableReader reader = TableReader::ForAsset("language_item", pAsset);
  AddLanguageRows(reader);
}

void CsvManager::LanguageMonsterSetting(const platform::ArchiveAsset* pAsset) {
  // The last of the three archive tables that share the text store; an id already used by either
  // of the others is refused here.
  TableReader reader = TableReader::ForAsset("language_monster", pAsset);
  AddLanguageRows(reader);
}

void CsvManager::LanguageProhibitSetting(const platform::ArchiveAsset* pAsset) {
  TableReader reader = TableReader::ForAsset("language_prohibit", pAsset);
  const TableColumn language = reader.Column("language");
  std::vector<std::string>& words = LanguageManager::GetInst().m_lProhibitLanguage;
  // Makes a reload replace the list instead of doubling it. It comes after the table is opened and
  // its column looked up, so an exception from those steps leaves the old words in force.
  words.clear();
  while (reader.Next()) {
    // A CR left at the end of a word would keep it from matching ordinary text. Removing it before
    // the test below also means that a cell holding only a CR counts as empty and is dropped.
    std::string word = reader.TextNoCr(language);
    // An empty word would be found in every text and refuse every nickname.
    if (!word.empty()) {
      words.push_back(std::move(word));
    }
  }
}

void CsvManager::GlobalSetting(const platform::ArchiveAsset* pAsset) {
  TableReader reader = TableReader::ForAsset("global", pAsset);
  const TableColumn key = reader.Column("key");
  const TableColumn value = reader.Column("value");
  GlobalManager::ConstMap& constants = GlobalManager::GetInst().m_dGlobalMap;
  // Without this, a second load would meet its own constants from the first and report each as
  // repeated.
  constants.clear();
  while (reader.Next()) {
    std::string name = reader.Text(key);
    // emplace alone would quietly keep the first value of a repeated key; the search turns the
    // repetition into an error that names the constant.
    if (constants.find(name) != constants.end()) {
      reader.Fail(key, "constant '" + name + "' is repeated");
    }
    // The value is handed over as text, so no number is checked at this point, whatever the
    // constant is used for. The name is moved only now, after the error message can no longer need
    // it.
    constants.emplace(std::move(name), reader.Text(value));
  }
}
