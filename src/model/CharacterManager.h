#pragma once
// Owned characters and the character catalogue.
//
// Sections:
//   CharacterBaseData - identity and base abilities of a character
//   CharacterOwn      - one character owned by the player (or shown in a battle)
//   list aliases      - the shared lists the profile and the lobby hold
//   row records       - one class per character table (abilities, generation, named
//                       citizens, happiness and desires, cure steps, levels, rarities, art)
//   catalogue         - the singleton, its lookups by key and the lists the tables fill

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/CellKinds.h"

/// The character catalogue: a plain lazily created singleton holding the rows of the
/// 22 character tables, each list in file order, and the lookups over them. The rows
/// belong to it; callers only read them (`m_isCollect` of a named citizen aside).
class CharacterManager {
 public:
  /// Identity and base abilities of a character, without equipment.
  class CharacterBaseData {
   public:
    std::string m_strName;
    std::int32_t m_iRareType = 0;
    std::int32_t m_iSexType = 0;
    std::int32_t m_iSkinColorId = 0;
    std::int32_t m_iHairId = 0;
    std::int32_t m_iFaceId = 0;
    std::int32_t m_iJobId = 0;
    /// 1 mutant, 2 citizen; 0 for a freshly generated base until its creator sets it.
    std::int32_t m_iGrade = 0;
    std::int32_t m_iCon = 0;
    std::int32_t m_iDex = 0;
    std::int32_t m_iStr = 0;
    std::int32_t m_iLuck = 0;
    /// For a mutant, the number of cure steps it needs before it becomes a citizen.
    std::int32_t m_iStartPollutionLevel = 0;
  };

  class CharacterOwn;
  using CharacterOwnPtr = std::shared_ptr<CharacterOwn>;
  using CharacterOwnList = std::vector<CharacterOwnPtr>;
  /// Lists are shared by reference between the profile, the hand-over into the lobby and
  /// the tutorial, so they are held through a shared pointer.
  using CharacterOwnListPtr = std::shared_ptr<CharacterOwnList>;

  /// One citizen or mutant owned by the player. Records are shared between lists.
  class CharacterOwn {
   public:
    /// Server serial; -1 for the tutorial's local citizen.
    std::int32_t m_iId = 0;
    /// Identity and base abilities; always present.
    std::unique_ptr<CharacterBaseData> m_pData = std::make_unique<CharacterBaseData>();
    /// 0 not waiting to report, 1 in the report queue, 2 just entered it.
    std::int32_t m_iExploreWaitType = 0;
    bool m_isBattleEnb = false;
    std::int32_t m_iBattleIndex = 0;
    /// Characters rescued on an expedition and carried back by this citizen.
    CharacterOwnList m_lRescueCharacter;
    std::int32_t m_iPlusExp = 0;
    std::int32_t m_iHp = 0;
    std::int32_t m_iPlusHp = 0;
    std::int32_t m_iProductItemRecipeId = 0;
    std::int32_t m_iRp = 0;
    std::int32_t m_iNamedId = 0;
    std::int32_t m_iCureCount = 0;
    bool m_isSlotStart = false;
    /// Server time (s) at which the current room task started.
    std::int64_t m_iSlotStartTime = 0;
    std::int32_t m_iDesireId = 0;
    std::int32_t m_iDesireCnt = 0;
    std::int32_t m_iLastQuestId = 0;
    float m_fBattleTimer = 0.0f;

    std::int32_t GetExp() const { return m_iExp; }
    void SetExp(std::int32_t exp) { m_iExp = exp; }

   private:
    std::int32_t m_iExp = 0;
  };

  // --- row records ----------------------------------------------------------

  /// One "character_ability_cons" row: what a con value gives.
  class AbilityConData {
   public:
    std::int32_t m_iValue = 0;
    std::int32_t m_iPlusHp = 0;
    std::int32_t m_iPlusCreateGold = 0;
    std::int32_t m_iBanishPoint = 0;
  };

  /// One "character_ability_dexs" row: what a dex value gives.
  class AbilityDexData {
   public:
    std::int32_t m_iValue = 0;
    std::int32_t m_iAvoidRate = 0;
    std::int32_t m_iPlusCreateGold = 0;
    std::int32_t m_iInvasionAvoidRate = 0;
    std::int32_t m_iBanishPoint = 0;
  };

  /// One "character_ability_strs" row: what a str value gives.
  class AbilityStrData {
   public:
    std::int32_t m_iValue = 0;
    /// Carry capacity bonus on a manual expedition.
    std::int32_t m_iPlusGetItemMaxCnt = 0;
    /// Carry capacity bonus on an automatic expedition.
    std::int32_t m_iAutoPlusGetItemMaxCnt = 0;
    std::int32_t m_iPlusCreateGold = 0;
    std::int32_t m_iBanishPoint = 0;
  };

  /// One "character_ability_lucks" row: what a luck value gives.
  class AbilityLuckData {
   public:
    std::int32_t m_iValue = 0;
    std::int32_t m_iPlusCreateGold = 0;
    /// Percent chance of a random event in the lobby.
    std::int32_t m_iRandomEventRate = 0;
    /// Taken off the weight of the zero-count row when a box's item count is drawn.
    std::int32_t m_iMinusItemZeroCntRate = 0;
    std::int32_t m_iInvasionCriticalRate = 0;
    std::int32_t m_iBanishPoint = 0;
  };

  /// One "character_default_gens" row: the candidates a new character's base is drawn from.
  class CharacterGenData {
   public:
    std::int32_t m_iId = 0;
    std::vector<std::int32_t> m_aSexType;
    std::vector<std::int32_t> m_aSkinColor;
    std::vector<std::int32_t> m_aJobId;
  };

  /// One "character_mutation_gens" row, read when a stage places a mutant.
  class MutationGenData {
   public:
    std::int32_t m_iId = 0;
    /// Weighted rate table (value, weight) of the start pollution level: 2 columns.
    IntGrid m_aStartPollutionLevel;
    /// Candidate masks and suits; 0 stands for none.
    std::vector<std::int32_t> m_aMaskId;
    std::vector<std::int32_t> m_aSuitId;
  };

  /// One "character_mutation_gachas" row (loaded; nothing else reads it).
  class MutationGachaData {
   public:
    std::int32_t m_iId = 0;
    std::string m_strShowName;
  };

  /// One "character_mutation_pollution_levels" row: the citizen generation rows a cured
  /// mutant of that start pollution level may become.
  class MutationPollutionLevelData {
   public:
    std::int32_t m_iLevel = 0;
    std::vector<std::int32_t> m_aCitizenGenIds;
  };

  /// One "character_citizen_gens" row: rarity, ability ranges (first and last element
  /// bound the roll) and candidate equipment (0 none) of a generated citizen.
  class CitizenGenData {
   public:
    std::int32_t m_iId = 0;
    std::int32_t m_iRareType = 0;
    std::vector<std::int32_t> m_aConPotentialRange;
    std::vector<std::int32_t> m_aDexPotentialRange;
    std::vector<std::int32_t> m_aStrPotentialRange;
    std::vector<std::int32_t> m_aLuckPotentialRange;
    std::vector<std::int32_t> m_aMaskId;
    std::vector<std::int32_t> m_aSuitId;
    std::vector<std::int32_t> m_aBotId;
  };

  /// One "character_citizen_gachas" row: weighted rate tables (id, weight; 2 columns) of
  /// "character_default_gens" and "character_citizen_gens" ids.
  class CitizenGachaData {
   public:
    std::int32_t m_iId = 0;
    IntGrid m_aDefaultGenIds;
    IntGrid m_aCitizenGenIds;
  };

  /// One "character_citizen_nameds" row: a hand-made citizen.
  class CitizenNamedData {
   public:
    std::int32_t m_iId = 0;
    std::string m_strName;
    std::int32_t m_iSexType = 0;
    std::int32_t m_iSkinColorId = 0;
    std::int32_t m_iJobId = 0;
    std::int32_t m_iRareType = 0;
    std::int32_t m_iFaceId = 0;
    std::int32_t m_iHairId = 0;
    std::int32_t m_iCon = 0;
    std::int32_t m_iDex = 0;
    std::int32_t m_iStr = 0;
    std::int32_t m_iLuck = 0;
    std::int32_t m_iSuitItemId = 0;
    std::int32_t m_iMaskItemId = 0;
    std::int32_t m_iBotItemId = 0;
    /// Buffs the citizen brings onto a stage.
    std::vector<std::int32_t> m_aBuffIds;
    /// The player has had this citizen (collection book); runtime state, false on load.
    bool m_isCollect = false;
  };

  /// One "character_citizen_named_gachas" row (loaded; nothing else reads it).
  class CitizenNamedGachaData {
   public:
    std::int32_t m_iId = 0;
    std::string m_strShowName;
  };

  /// One "character_citizen_hp_plus_happiness" row: happiness added at or above an HP percent.
  class CitizenHpPlusHappiness {
   public:
    std::int32_t m_iHp = 0;
    std::int32_t m_iHappinessBonus = 0;
  };

  /// One "character_citizen_happiness_product" row: production gold bonus at or above a
  /// happiness percent.
  class HappinessCreate {
   public:
    std::int32_t m_iHappinessRate = 0;
    std::int32_t m_iGold = 0;
  };

  /// What a citizen's desire asks for; the numbers are those of the table.
  enum class DesireType : std::int32_t {
    eLevelUp = 1,
    eExploreTime = 2,
    eSpecificEnemyKill = 3,
    eRescueMutant = 4,
  };

  /// One "character_citizen_happiness_desire" row.
  class HappinessDesire {
   public:
    std::int32_t m_iId = 0;
    /// Read as the table's integer; a number outside 1 to 4 is kept as it stands.
    DesireType m_eDesireType = DesireType::eLevelUp;
    /// The target it needs (0 any), such as a monster id.
    std::int32_t m_iDesireRefId = 0;
    /// The count to reach.
    std::int32_t m_iDesireRef = 0;
    /// Happiness change while the desire is open.
    std::int32_t m_iPlusHappiness = 0;
    /// Ruby price of resetting the desire.
    std::int32_t m_iAccelRuby = 0;
  };

  /// One "character_mutation_cure_cnts" row: how long cure step `m_iCureCnt` takes.
  class MutationCureData {
   public:
    std::int32_t m_iCureCnt = 0;
    /// Seconds.
    std::int32_t m_iCureTime = 0;
  };

  /// One "character_citizen_levels" row.
  class CitizenLevelData {
   public:
    std::int32_t m_iLevel = 0;
    /// Experience at which the level ends.
    std::int32_t m_iNextExp = 0;
    std::int32_t m_iPlusHp = 0;
    std::int32_t m_iPlusRp = 0;
    std::int32_t m_iPlusCreateGold = 0;
    /// Gold price of a bought level-up.
    std::int32_t m_iLevelUpGold = 0;
    /// Success percent of a bought level-up before any failure.
    std::int32_t m_iFirstLevelUpRate = 0;
  };

  /// One "character_citizen_rare_types" row: base banish points of a rarity.
  class CitizenRareTypeData {
   public:
    std::int32_t m_iRareType = 0;
    std::int32_t m_iBanishPoint = 0;
  };

  /// One "character_hairs" row; sex type 1 man, 2 woman, 3 either.
  class HairData {
   public:
    std::int32_t m_iId = 0;
    std::int32_t m_iSexType = 0;
    std::string m_strCitizenResName;
    std::string m_strMutationResName;
  };

  /// One "character_faces" row; the same fields as a hair row.
  class FaceData {
   public:
    std::int32_t m_iId = 0;
    std::int32_t m_iSexType = 0;
    std::string m_strCitizenResName;
    std::string m_strMutationResName;
  };

  // --- catalogue -------------------------------------------------------------

  template <typename Row>
  using RowList = std::vector<std::shared_ptr<Row>>;

  /// The catalogue, created with every list empty on first use.
  static CharacterManager& GetInst();
  /// Drops the catalogue; the next GetInst creates an empty one.
  static void Destroy();

  // Lookups: the first row in file order whose key equals the argument, or null.
  std::shared_ptr<CharacterGenData> GetDefaultGenData(std::int32_t id) const;
  std::shared_ptr<CitizenGenData> GetCitizenGenData(std::int32_t id) const;
  std::shared_ptr<MutationGenData> GetMutationGenData(std::int32_t id) const;
  std::shared_ptr<CitizenNamedData> GetCitizenNamedData(std::int32_t id) const;
  std::shared_ptr<MutationGachaData> GetMutationGachaData(std::int32_t id) const;
  /// Keyed by `m_iLevel`.
  std::shared_ptr<MutationPollutionLevelData> GetPollutionLevelData(std::int32_t level) const;
  std::shared_ptr<CitizenGachaData> GetCitizenGachaData(std::int32_t id) const;
  std::shared_ptr<CitizenNamedGachaData> GetCitizenNamedGachaData(std::int32_t id) const;
  std::shared_ptr<CitizenRareTypeData> GetCitizenRareTypeData(std::int32_t rareType) const;
  /// The ability rows, keyed by `m_iValue`.
  std::shared_ptr<AbilityConData> GetConData(std::int32_t con) const;
  std::shared_ptr<AbilityDexData> GetDexData(std::int32_t dex) const;
  std::shared_ptr<AbilityStrData> GetStrData(std::int32_t str) const;
  std::shared_ptr<AbilityLuckData> GetLuckData(std::int32_t luck) const;
  std::shared_ptr<HairData> GetHairData(std::int32_t id) const;
  std::shared_ptr<FaceData> GetFaceData(std::int32_t id) const;
  /// Keyed by `m_iLevel`.
  std::shared_ptr<CitizenLevelData> GetCitizenLevelData(std::int32_t level) const;
  /// Keyed by the cure step number `m_iCureCnt`.
  std::shared_ptr<MutationCureData> GetMutationCureData(std::int32_t count) const;
  std::shared_ptr<HappinessDesire> GetDesire(std::int32_t id) const;

  RowList<CharacterGenData> m_lDefaultGenDataList;
  RowList<CitizenGenData> m_lCitizenGenDataList;
  RowList<MutationGenData> m_lMutationGenDataList;
  RowList<CitizenNamedData> m_lCitizenNamedDataList;
  RowList<MutationGachaData> m_lMutationGachaDataList;
  RowList<MutationPollutionLevelData> m_lMutationPollutionLevelDataList;
  RowList<CitizenGachaData> m_lCitizenGachaDataList;
  RowList<CitizenNamedGachaData> m_lCitizenNamedGachaDataList;
  RowList<CitizenRareTypeData> m_lCitizenRareTypeDataList;
  RowList<AbilityConData> m_lAbilityConDataList;
  RowList<AbilityDexData> m_lAbilityDexDataList;
  RowList<AbilityStrData> m_lAbilityStrDataList;
  RowList<AbilityLuckData> m_lAbilityLuckDataList;
  RowList<HairData> m_lHairDataList;
  RowList<FaceData> m_lFaceDataList;
  RowList<CitizenLevelData> m_lCitizenLevelDataList;
  RowList<MutationCureData> m_lMutationCureDataList;
  /// Scanned by the happiness rules.
  RowList<CitizenHpPlusHappiness> m_lCitizenHpPlusHappiness;
  RowList<HappinessCreate> m_lHappinessCreate;
  RowList<HappinessDesire> m_lHappinessDesire;
  /// The name lists that a generated citizen's first and last name are drawn from.
  std::vector<std::string> m_lFirstNameList;
  std::vector<std::string> m_lLastNameList;
  /// Gold of the last lobby random-event reward (set by its reply handler).
  std::int32_t m_iRandomEventGold = 0;

 private:
  static std::unique_ptr<CharacterManager> s_pInstance;
};
