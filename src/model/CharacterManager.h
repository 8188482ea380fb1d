#pragma once
// Owned characters and the character catalogue.
//
// Sections:
//   CharacterBaseData - identity and base abilities of a character
//   list aliases      - the owned-character record and the shared lists the profile and
//                       the lobby hold (declared in model/ModelRecordsFwd.h)
//   TempCharacterOwn  - a survivor generated on an expedition stage, not yet owned
//   row records       - one class per character table (abilities, generation, named
//                       citizens, happiness and desires, cure steps, levels, rarities, art)
//   catalogue         - the singleton, its lookups by key and the lists the tables fill
//   record rules      - equipment, activity, cure state, citizen counts, locked citizens
//                       (CharacterManager_Record.cpp)
//   derived stats     - level, HP, RP, carry capacity, avoid, AP, DP, banish points
//                       (CharacterManager_Stats.cpp)
//   server object     - reader, partial reader and list reader of the server's character
//                       objects (CharacterManager_ServerObject.cpp)
//   happiness         - happiness, its rate and bonuses, desire texts, desire progress and
//                       its report (CharacterManager_Happiness.cpp)
//   generation        - random identity, abilities and equipment of client-made characters,
//                       and the dressing of a skeleton (CharacterManager_Generation.cpp)
//   reply handlers    - what the server's acceptance of a citizen action changes in the
//                       profile's lists, the records, the slots, the inventory and the
//                       missions (CharacterManager_Replies.cpp, _ExploreReplies.cpp)
//   CharacterOwn      - one character owned by the player (or shown in a battle): fields,
//                       experience, equipment and carried items, total abilities, the
//                       server-object writer; at namespace level, after the catalogue

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "data/CellKinds.h"
#include "engine/anim/SkinTarget.h"
#include "model/ItemManager.h"
#include "model/ModelRecordsFwd.h"

namespace TolvyJson {
class JsonObjectCollection;
class JsonArrayCollection;
class PlainMap;
}  // namespace TolvyJson

/// Why a citizen is banished ("character/remove" "type"); 0 and other values remove nothing.
enum class RemoveCharacterType : std::int32_t {
  None = 0,
  InsideCitizenList = 1,
  WaitCitizenList = 2,
  WaitMutationList = 3,
  RescueMutation = 4,
  InsideCitizenInfo = 5,
  WaitCitizenInfo = 6,
};

/// The character catalogue: a plain lazily created singleton holding the rows of the
/// 22 character tables, each list in file order, and the lookups over them. The rows
/// belong to it; callers only read them (`m_isCollect` of a named citizen aside).
class CharacterManager {
 public:
  /// A server character list that breaks a rule of the records (two citizens seated in one
  /// work slot); it ends the processing of that reply, as a missing member does.
  class CharacterDataError : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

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

  enum class DesireType : std::int32_t;

  // The owned-character record and its lists live at namespace level (model/ModelRecordsFwd.h)
  // so that lower layers can hold them; these are the names the catalogue's callers use.
  using CharacterOwn = ::CharacterOwn;
  using CharacterOwnPtr = ::CharacterOwnPtr;
  using CharacterOwnList = ::CharacterOwnList;
  using CharacterOwnListPtr = ::CharacterOwnListPtr;

  /// A survivor generated on an expedition stage and not yet owned; the stage sets its
  /// grade and equipment and reports it with the expedition's end.
  class TempCharacterOwn {
   public:
    std::unique_ptr<CharacterBaseData> m_pData = std::make_unique<CharacterBaseData>();
    std::vector<ItemManager::Item> m_lEquipItem;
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

  // --- record rules (CharacterManager_Record.cpp) ------------------------------

  /// Takes off the item of the same type (back to the inventory when `isGoInventory`),
  /// puts {id, 1} on and takes one item `id` out of the inventory.
  void EquipItem(CharacterOwn& characterOwn, std::int32_t id, bool isGoInventory);
  /// Removes the first equipped item of that type, first returning it to the inventory
  /// when `isGoInventory`. No such item changes nothing.
  void RemoveEquipItemByType(CharacterOwn& characterOwn, std::int32_t iItemType, bool isGoInventory);
  /// Records of the profile's inside-citizen list with that grade.
  std::int32_t GetNowCharacterCount(std::int32_t grade) const;
  /// The character's activity as the sort key of the citizen lists: 200 living room,
  /// 300 + kind in a gold room, 400 gate, 500 workshop, 100 waiting to report, else 0.
  std::int32_t GetNowCharacterStateRank(const CharacterOwn& characterOwn) const;
  /// The character's activity as the localised status line.
  std::string GetNowCharacterState(const CharacterOwn& characterOwn) const;
  /// The mutant's running cure step has lasted its full time.
  bool GetIsCure(const CharacterOwn& character) const;
  /// The mutant has completed all the cure steps it needs.
  bool GetIsCureComplete(const CharacterOwn& character) const;
  /// Locked citizens, kept in the stored setting "LockCitizens" as {"citizens":[srl,...]}.
  bool isLockCitizen(std::int32_t srl) const;
  /// Appends the serial (callers lock only an unlocked citizen).
  void LockCitizen(std::int32_t srl);
  /// Removes the first occurrence of the serial.
  void UnLockCitizen(std::int32_t srl);

  // --- derived stats (CharacterManager_Stats.cpp) -------------------------------
  // Nothing is cached: each call reads the rows, the equipment and the "global" values
  // again. A row that the tables lack adds nothing; a missing "global" key is an error.

  /// The level of the first level row whose end exceeds `exp`; past the end, the last
  /// row's level (0 with no level rows).
  std::int32_t GetCitizenLevelByExp(std::int32_t exp) const;
  /// No level row ends after `exp`: the experience has reached the end of the last level.
  bool IsMaxLevel(std::int32_t exp) const;
  /// The level of `exp` is the last row's level (also true past the end).
  bool IsLastLevel(std::int32_t exp) const;
  /// Max-HP bonus of the character's level.
  std::int32_t GetLevelPlusHp(const CharacterOwn& character) const;
  /// Experience shown: confirmed plus accrued, capped at the end of the current level.
  std::int32_t GetNowExp(const CharacterOwn& characterOwn) const;
  std::int32_t GetMaxHp(const CharacterOwn& character) const;
  /// Confirmed plus accrued HP, capped at the maximum.
  std::int32_t GetNowHp(const CharacterOwn& characterOwn) const;
  std::int32_t GetMaxRp(const CharacterOwn& character) const;
  /// The current RP as it stands (neither capped nor accrued).
  std::int32_t GetNowRp(const CharacterOwn& characterOwn) const;
  /// Move speed on an expedition: "DEFAULT_SPEED" for everyone.
  std::int32_t GetMaxSpeed(const CharacterOwn& character) const;
  /// Carry capacity on a manual and on an automatic expedition.
  std::int32_t GetItemMaxCount(const CharacterOwn& character) const;
  std::int32_t GetAutoItemMaxCount(const CharacterOwn& character) const;
  /// Avoid rate on an expedition, a percentage: base "DEFAULT_MAX_ITEM" plus the dex row's.
  std::int32_t GetAvoid(const CharacterOwn& character) const;
  /// AP in the occupation battle: the first bot's damage per second rounded half to even,
  /// plus total str * 8.
  std::int32_t GetCharacterAp(const CharacterOwn& characterOwn) const;
  /// (current HP + RP) * 10 and (max HP + max RP) * 10.
  std::int32_t GetCharacterNowDp(const CharacterOwn& characterOwn) const;
  std::int32_t GetCharacterMaxDp(const CharacterOwn& characterOwn) const;
  /// Banish points: the rarity's plus the ability rows' of the base abilities.
  std::int32_t GetCharacterBanishPoint(const CharacterOwn& characterOwn) const;

  // --- happiness and desires (CharacterManager_Happiness.cpp) -------------------
  // Read "BASIC_HAPPINESS" and "MAX_HAPPINESS" at each call; a missing key is an error.

  /// "BASIC_HAPPINESS" plus the work room's job bonus, its level bonus, the HP part and
  /// the active desire's effect, held within 0 and "MAX_HAPPINESS".
  std::int32_t GetNowHappiness(const CharacterOwn& characterOwn) const;
  /// Happiness as a percentage of "MAX_HAPPINESS" (single precision, halves to even);
  /// 0 for a mutant, and 0 when "MAX_HAPPINESS" is 0.
  std::int32_t GetNowHappinessRate(const CharacterOwn& characterOwn) const;
  /// The bonus of the last HP row whose percent threshold the current HP reaches, or 0.
  std::int32_t GetPlusHappinessByHp(const CharacterOwn& characterOwn) const;
  /// The gold of the last production row whose rate threshold is at most `rate`, or 0.
  std::int32_t GetCreateGoldByHappinessRate(std::int32_t rate) const;
  /// Title and body of a desire for the citizen info panel; empty for an unknown id.
  std::string GetDesireTitleText(std::int32_t iDesireId) const;
  std::string GetDesireBodyText(std::int32_t iDesireId) const;

  // --- server character object (CharacterManager_ServerObject.cpp) ---------------

  /// A new record from one server character object; marks its named citizen collected
  /// once every member has been read. A missing required member is a JsonError.
  CharacterOwnPtr CreateCharacterOwn(const TolvyJson::JsonObjectCollection& character);
  /// The record of CreateCharacterOwn without marking anything: for readers that mark the
  /// named citizens only once their whole reply has been read.
  CharacterOwnPtr ReadCharacterOwn(const TolvyJson::JsonObjectCollection& character) const;
  /// Marks the record's named citizen collected (nothing for 0 or an unknown id).
  void MarkNamedCollected(const CharacterOwn& record);

  /// What the partial reader takes from a cured mutant's object, read whole first.
  struct CharacterOwnUpdate {
    std::int32_t m_iRareType = 0;
    std::int32_t m_iGrade = 0;
    std::int32_t m_iCon = 0;
    std::int32_t m_iDex = 0;
    std::int32_t m_iStr = 0;
    std::int32_t m_iLuck = 0;
    std::int32_t m_iHp = 0;
    std::int32_t m_iRp = 0;
    /// Suit, mask and bot ids; 0 none.
    std::int32_t m_aEquipIds[3] = {};
  };
  /// Reads the members of the partial reader; a JsonError when one is missing.
  static CharacterOwnUpdate ReadCharacterOwnUpdate(const TolvyJson::JsonObjectCollection& data);
  /// Writes what was read over the record (see UpdateCharacterOwn).
  static void ApplyCharacterOwnUpdate(CharacterOwn& character, const CharacterOwnUpdate& update);
  /// Overwrites rarity, grade, abilities, HP, RP and equipment of a cured mutant that the
  /// server turned into a citizen, and clears its room task, items and rescues.
  void UpdateCharacterOwn(CharacterOwn& character, const TolvyJson::JsonObjectCollection& data);
  /// Sorts an array of character objects into the inside (`pCList`), explore-wait
  /// (`pEList`) and waiting (`pWList`) lists, the work slots of `pRoomFloorData` and the
  /// rescuers' rescue lists. Appends; never clears. `FloorList` is
  /// RoomManager::RoomFloorDataList (a template only because that header includes this
  /// one); it is instantiated for that type alone.
  template <class FloorList>
  void ParseCharacterData(const TolvyJson::JsonArrayCollection& datas, CharacterOwnList& pCList,
                          CharacterOwnList& pEList, CharacterOwnList& pWList,
                          const FloorList& pRoomFloorData);

  // --- generation and appearance (CharacterManager_Generation.cpp) ---------------
  // rand(a, b) below is engine::Random::Range (b excluded; a when b <= a); the draws are
  // made in the order written, one value of the random source each.

  /// What dressing needs of a character's skeleton: its skin and its attachment slots
  /// ("hair", "face", "mask", "top_body", ... "backpack"). An empty attachment name
  /// empties the slot. engine::anim::SkeletonAnimation (the skeleton of a scene object)
  /// is one; a skin or attachment its data lacks throws engine::anim::SkeletonError.
  using CostumeSkeleton = engine::anim::SkinTarget;

  /// A random identity from default-gen row `id`: name, sex, skin colour, hair and face of
  /// that sex (or of either), job; grade, abilities and pollution level 0. Null without a row.
  std::unique_ptr<CharacterBaseData> CreateCharacterBase(std::int32_t id);
  /// Makes the record a citizen of citizen-gen row `id` (grade 2, rarity, abilities drawn
  /// from the ranges, equipment drawn from the candidates) with empty carried-item and
  /// rescue lists. Without a row the record is left unchanged.
  void CreateCitizenGen(CharacterOwn& characterOwn, std::int32_t id);
  /// Makes the record a mutant of mutation-gen row `id` (grade 1, weighted start pollution
  /// level, mask and suit drawn). Without a row the record is left unchanged.
  void CreateMutationGen(CharacterOwn& characterOwn, std::int32_t id);
  /// A new citizen of citizen gacha row `gachaId`, as the tutorial composes its local
  /// citizen: a base of a default-gen id drawn by weight from the row, made a citizen of a
  /// citizen-gen id drawn by weight from it. Null without the row or without a base row.
  std::shared_ptr<CharacterOwn> CreateCitizenFromGacha(std::int32_t gachaId);
  /// A survivor whose base is CreateCharacterBase(id) (a blank base when the row is
  /// missing) and whose equipment is empty.
  TempCharacterOwn CreateTempCharacterOwn(std::int32_t id);
  /// "first last", each drawn from its name list with carriage returns removed.
  std::string GetRandomName();
  /// Skin by skin colour, sex and grade; hair; empties the mask and clothing slots
  /// ("backpack" is kept).
  void SetBaseCostume(CostumeSkeleton& skeletonAnim, const CharacterBaseData& characterData) const;
  /// Sets "face" to the face row's art with the expression ("nomal", "happy", "sad").
  void SetFaceCostume(CostumeSkeleton& skeletonAnim, const CharacterBaseData& characterBaseData,
                      std::string_view face) const;
  /// Empties the clothing and mask slots, then dresses each suit and mask of `items`.
  void SetEquipItemCostume(CostumeSkeleton& skeletonAnim, const CharacterBaseData& characterBaseData,
                           const std::vector<ItemManager::Item>& items) const;

  // --- reply handlers (CharacterManager_Replies.cpp, CharacterManager_ExploreReplies.cpp) --
  // One per api path; `data` is the reply's "ret", `request` the request map sent. Each
  // reads every member it uses before its first change, so a reply or request lacking a
  // required member (a JsonError) leaves every list and record as it was. "The citizen
  // with serial s" is the first record of the profile's inside list with that serial; a
  // serial naming no record is skipped.

  /// "explore/start": the citizen leaves its room for an expedition and is selected.
  void ParseExploreStart(const TolvyJson::JsonObjectCollection& data, const TolvyJson::PlainMap& request);
  /// "explore/exit": the expedition's record, clears, carried items, kills and rescues.
  void ParseExploreExit(const TolvyJson::JsonObjectCollection& data, const TolvyJson::PlainMap& request);
  /// "character/reportExplore": new recipes, then the citizen hands over loot and survivors.
  void ParseReportExploreData(const TolvyJson::JsonObjectCollection& data, const TolvyJson::PlainMap& request);
  /// "character/remove": banishment by the request's RemoveCharacterType.
  void ParseRemoveCharacterData(const TolvyJson::JsonObjectCollection& data, const TolvyJson::PlainMap& request);
  /// "character/convertInside": a waiting citizen is let in.
  void ParseConvertInside(const TolvyJson::PlainMap& request);
  /// "shelterFloor/procCure": a cure step of a mutant started.
  void ParseCureData(const TolvyJson::JsonObjectCollection& data, const TolvyJson::PlainMap& request);
  /// "shelterFloor/procCureOkAndExit": a cured mutant leaves its cure slot to wait outside.
  void ParseCitizenChanageData(const TolvyJson::JsonObjectCollection& data, const TolvyJson::PlainMap& request);
  /// "shelterFloor/procFactorySetItemRecipe": production started; its materials are spent.
  void ParseProductItemStart(const TolvyJson::JsonObjectCollection& data, const TolvyJson::PlainMap& request);
  /// "shelterFloor/procExpUp": work-room experience confirmed.
  void ParseUpdateExp(const TolvyJson::JsonObjectCollection& data, const TolvyJson::PlainMap& request);
  /// "character/equipItem": equipment changed. A serial naming no inside citizen changes
  /// nothing (the lobby sends it only for one). Taking off moves the worn item into the
  /// inventory; equipping takes one of the new item out of it, and the item it replaces goes
  /// back into it when the reply's "returnItemId" names that item (otherwise it is gone).
  void ParseEquipItem(const TolvyJson::JsonObjectCollection& data, const TolvyJson::PlainMap& request);
  /// "item/sells" with "characterSrl": carried items sold before the report.
  void ParseSellsHaveItem(const TolvyJson::PlainMap& request);
  /// "lobby/createFuels" with "characterSrl": carried items turned into fuel.
  void ParseFuelsHaveItem(const TolvyJson::PlainMap& request);
  /// "character/desireSets": the last desire time becomes the server time now.
  void ParseCharacterDesire(const TolvyJson::JsonObjectCollection& data);
  /// "character/desireReset": the citizen's desire is dropped.
  void ParseDesireReset(const TolvyJson::PlainMap& request);
  /// "character/cureRp": the citizen's RP is refilled.
  void ParseCureRpData(const TolvyJson::PlainMap& request);
  /// "character/cureAllRp": every inside citizen not on an automatic expedition is refilled.
  void ParseAllCureRpData();
  /// "character/updateName": the citizen takes the requested name.
  void ParseChangeName(const TolvyJson::PlainMap& request);
  /// "character/lvUpByGold": a level bought with gold, or one more failure.
  void ParseGoldLevelUpData(const TolvyJson::JsonObjectCollection& data, const TolvyJson::PlainMap& request);
  /// "lobby/rewardRandomEvent": the gold of the lobby's random event, for the lobby to show.
  void ParseRandomEvent(const TolvyJson::JsonObjectCollection& data, const TolvyJson::PlainMap& request);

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

/// One citizen or mutant owned by the player. Records are shared between lists.
class CharacterOwn {
 public:
  /// Server serial; -1 for the tutorial's local citizen.
  std::int32_t m_iId = 0;
  /// Identity and base abilities; always present.
  std::unique_ptr<CharacterManager::CharacterBaseData> m_pData =
      std::make_unique<CharacterManager::CharacterBaseData>();
  /// 0 not waiting to report, 1 in the report queue, 2 just entered it.
  std::int32_t m_iExploreWaitType = 0;
  bool m_isBattleEnb = false;
  std::int32_t m_iBattleIndex = 0;
  /// Equipped items, each of count 1; at most one per item type (2 suit, 3 mask, 4 bot)
  /// as long as items are put on only through CharacterManager::EquipItem.
  std::vector<ItemManager::Item> m_lEquipItem;
  /// Items carried back from an expedition and not yet handed over, one entry per id.
  std::vector<ItemManager::Item> m_lHaveItem;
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

  /// Experience as last confirmed by the server (without `m_iPlusExp`).
  std::int32_t GetExp() const { return m_iExp; }
  void SetExp(std::int32_t exp) { m_iExp = exp; }

  /// True when an equipped item's catalogue row has that item type.
  bool isEquipItem(std::int32_t iItemType) const;
  /// The catalogue row of the first equipped item of that type, or null.
  ItemManager::ItemDataPtr GetEquipItemData(std::int32_t itemType) const;
  /// Adds `count` to the carried entry of item `id`, or appends {id, count}.
  void AddHaveItem(std::int32_t id, std::int32_t count);

  /// Total abilities: the base value plus the bonuses of every equipped suit (type 2)
  /// and mask (type 3), in list order. Bots and other items add nothing.
  std::int32_t GetCon() const;
  std::int32_t GetDex() const;
  std::int32_t GetStr() const;
  std::int32_t GetLuck() const;
  /// Attack damage of a fighter in the raid: total str, plus every bot's damage per
  /// second truncated, plus (level - 1) * 2% of that sum, truncated (32-bit float).
  std::int32_t GetAttackDmg() const;

  /// The record as a server character object of an inside citizen in no room, not
  /// exploring and carried by nobody (the striker list of the raid report).
  TolvyJson::PlainMap ExportDictionary() const;

  /// Counts one step of the active desire when it is of that type and its target is 0
  /// or `iDesireRefId`, and reports the count (an explore-time desire only every 10th
  /// step). On reaching the desire's count the desire is dropped. No active desire, or
  /// one whose row the tables lack, changes nothing.
  void IncreaseDesireCondition(CharacterManager::DesireType eDesireType, std::int32_t iDesireRefId);
  /// Sends "character/desireIncrs" {"desireCntPerSrl": {"<serial>": iDesireCnt}} as a
  /// play request without the loading panel; nothing handles its reply.
  void WebRequestIncreaseDesire(std::int32_t iDesireCnt) const;

 private:
  std::int32_t m_iExp = 0;
};
