// Generation of client-made characters and the dressing of a character's skeleton.
//
// Sections:
//   draws      - the uniform draws and the sex-filtered hair and face draws
//   generators - GetRandomName, CreateCharacterBase, CreateCitizenGen, CreateMutationGen,
//                CreateCitizenFromGacha, CreateTempCharacterOwn
//   dressing   - SetBaseCostume, SetFaceCostume, SetEquipItemCostume

#include <algorithm>
#include <array>
#include <string>

#include "engine/core/Random.h"
#include "frame/SubUtill.h"
#include "model/CharacterManager.h"
#include "model/ItemManager.h"

namespace {

// --- draws -------------------------------------------------------------------------

/// Redraws of hair or face rows before giving up on a table that holds no row of the sex.
constexpr int kMaxArtDraws = 1000;

/// An element at rand(0, n) of a candidate array; 0 for an empty array.
std::int32_t DrawElement(const std::vector<std::int32_t>& values) {
  if (values.empty()) {
    return 0;
  }
  return values[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(values.size())))];
}

/// rand(first, last) over the first and last elements of an ability range; 0 when empty.
std::int32_t DrawAbility(const std::vector<std::int32_t>& range) {
  if (range.empty()) {
    return 0;
  }
  return engine::Random::Range(range.front(), range.back());
}

/// An equipment candidate at rand(0, n - 1): the last element is taken only when it is
/// the only one. Appends {id, 1} unless the array is empty or the id is 0.
void DrawEquip(const std::vector<std::int32_t>& candidates, std::vector<ItemManager::Item>& equip) {
  if (candidates.empty()) {
    return;
  }
  const int index = engine::Random::Range(0, static_cast<int>(candidates.size()) - 1);
  const std::int32_t id = candidates[static_cast<std::size_t>(index)];
  if (id != 0) {
    equip.push_back(ItemManager::Item{id, 1});
  }
}

/// Draws rows of a hair or face list until the row of the drawn id fits the sex (its own
/// or sex type 3). A table with no fitting row ends after kMaxArtDraws with the first
/// fitting row in file order, or 0.
template <typename Row, typename Lookup>
std::int32_t DrawArtId(const CharacterManager::RowList<Row>& rows, std::int32_t sex, Lookup lookup) {
  if (rows.empty()) {
    return 0;
  }
  const auto fits = [sex](const std::shared_ptr<Row>& row) {
    return row != nullptr && (row->m_iSexType == sex || row->m_iSexType == 3);
  };
  for (int attempt = 0; attempt < kMaxArtDraws; ++attempt) {
    const auto& drawn = rows[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(rows.size())))];
    if (drawn == nullptr) {
      continue;
    }
    const std::int32_t id = drawn->m_iId;
    if (fits(lookup(id))) {
      return id;
    }
  }
  const auto found = std::find_if(rows.begin(), rows.end(), fits);
  return found == rows.end() ? 0 : (*found)->m_iId;
}

std::string WithoutCarriageReturns(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  return text;
}

const std::string& DrawName(const std::vector<std::string>& names) {
  static const std::string kEmpty;
  if (names.empty()) {
    return kEmpty;
  }
  return names[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(names.size())))];
}

// The clothing slots in the order the base dressing empties them (mask first) and in the
// order the equipment dressing empties them (mask last). "backpack" is in neither.
constexpr std::array<std::string_view, 13> kClothSlots = {
    "top_body",     "top_arm_l",    "top_arm_r",   "top_shoulder_l", "top_shoulder_r",
    "pants_knee_l", "pants_knee_r", "pants_leg_l", "pants_leg_r",    "gloves_l",
    "gloves_r",     "shoes_l",      "shoes_r"};

constexpr std::int32_t kItemTypeSuit = 2;
constexpr std::int32_t kItemTypeMask = 3;

}  // namespace

// --- generators ------------------------------------------------------------------------

std::string CharacterManager::GetRandomName() {
  std::string first = WithoutCarriageReturns(DrawName(m_lFirstNameList));
  std::string last = WithoutCarriageReturns(DrawName(m_lLastNameList));
  return first + " " + last;
}

std::unique_ptr<CharacterManager::CharacterBaseData> CharacterManager::CreateCharacterBase(std::int32_t id) {
  const auto gen = GetDefaultGenData(id);
  if (gen == nullptr) {
    return nullptr;
  }
  auto base = std::make_unique<CharacterBaseData>();
  base->m_strName = GetRandomName();
  base->m_iSexType = DrawElement(gen->m_aSexType);
  base->m_iSkinColorId = DrawElement(gen->m_aSkinColor);
  base->m_iHairId = DrawArtId(m_lHairDataList, base->m_iSexType,
                              [this](std::int32_t hairId) { return GetHairData(hairId); });
  base->m_iFaceId = DrawArtId(m_lFaceDataList, base->m_iSexType,
                              [this](std::int32_t faceId) { return GetFaceData(faceId); });
  base->m_iJobId = DrawElement(gen->m_aJobId);
  base->m_iGrade = 0;
  base->m_iCon = 0;
  base->m_iDex = 0;
  base->m_iStr = 0;
  base->m_iLuck = 0;
  base->m_iStartPollutionLevel = 0;
  return base;
}

void CharacterManager::CreateCitizenGen(CharacterOwn& characterOwn, std::int32_t id) {
  const auto gen = GetCitizenGenData(id);
  if (gen == nullptr) {
    return;
  }
  if (characterOwn.m_pData == nullptr) {
    characterOwn.m_pData = std::make_unique<CharacterBaseData>();
  }
  CharacterBaseData& data = *characterOwn.m_pData;
  data.m_iGrade = 2;
  data.m_iRareType = gen->m_iRareType;
  data.m_iCon = DrawAbility(gen->m_aConPotentialRange);
  data.m_iDex = DrawAbility(gen->m_aDexPotentialRange);
  data.m_iStr = DrawAbility(gen->m_aStrPotentialRange);
  data.m_iLuck = DrawAbility(gen->m_aLuckPotentialRange);
  characterOwn.m_lEquipItem = {};
  DrawEquip(gen->m_aMaskId, characterOwn.m_lEquipItem);
  DrawEquip(gen->m_aSuitId, characterOwn.m_lEquipItem);
  DrawEquip(gen->m_aBotId, characterOwn.m_lEquipItem);
  characterOwn.m_lHaveItem = {};
  characterOwn.m_lRescueCharacter = {};
}

void CharacterManager::CreateMutationGen(CharacterOwn& characterOwn, std::int32_t id) {
  const auto gen = GetMutationGenData(id);
  if (gen == nullptr) {
    return;
  }
  if (characterOwn.m_pData == nullptr) {
    characterOwn.m_pData = std::make_unique<CharacterBaseData>();
  }
  CharacterBaseData& data = *characterOwn.m_pData;
  data.m_iGrade = 1;
  data.m_iStartPollutionLevel = SubUtill::GetTwoArrayRandomValue(gen->m_aStartPollutionLevel);
  characterOwn.m_lEquipItem = {};
  DrawEquip(gen->m_aMaskId, characterOwn.m_lEquipItem);
  DrawEquip(gen->m_aSuitId, characterOwn.m_lEquipItem);
  characterOwn.m_lHaveItem = {};
  characterOwn.m_lRescueCharacter = {};
}

std::shared_ptr<CharacterManager::CharacterOwn> CharacterManager::CreateCitizenFromGacha(std::int32_t gachaId) {
  const auto gacha = GetCitizenGachaData(gachaId);
  if (gacha == nullptr) {
    return nullptr;
  }
  auto base = CreateCharacterBase(SubUtill::GetTwoArrayRandomValue(gacha->m_aDefaultGenIds));
  if (base == nullptr) {
    return nullptr;
  }
  auto citizen = std::make_shared<CharacterOwn>();
  citizen->m_pData = std::move(base);
  CreateCitizenGen(*citizen, SubUtill::GetTwoArrayRandomValue(gacha->m_aCitizenGenIds));
  return citizen;
}

CharacterManager::TempCharacterOwn CharacterManager::CreateTempCharacterOwn(std::int32_t id) {
  TempCharacterOwn temp;
  auto base = CreateCharacterBase(id);
  if (base != nullptr) {
    temp.m_pData = std::move(base);
  }
  temp.m_lEquipItem = {};
  return temp;
}

// --- dressing ----------------------------------------------------------------------------

void CharacterManager::SetBaseCostume(CostumeSkeleton& skeletonAnim, const CharacterBaseData& characterData) const {
  const bool isMutant = characterData.m_iGrade == 1;
  std::string skin = isMutant ? "mu_" : "";
  switch (characterData.m_iSkinColorId) {
    case 1:
      skin += "caucasian_";
      break;
    case 2:
      skin += "asian_";
      break;
    default:
      skin += "african_";
      break;
  }
  skin += characterData.m_iSexType == 1 ? "man" : "woman";
  skeletonAnim.SetSkin(skin);

  if (characterData.m_iHairId == 0) {
    skeletonAnim.SetAttachment("hair", "");
  } else if (characterData.m_iGrade == 2 || isMutant) {
    // A hair id that the table lacks leaves the slot as it is.
    if (const auto hair = GetHairData(characterData.m_iHairId)) {
      skeletonAnim.SetAttachment("hair", isMutant ? "hair/mu_hair_" + hair->m_strMutationResName
                                                  : "hair/hair_" + hair->m_strCitizenResName);
    }
  }

  skeletonAnim.SetAttachment("mask", "");
  for (const std::string_view slot : kClothSlots) {
    skeletonAnim.SetAttachment(slot, "");
  }
}

void CharacterManager::SetFaceCostume(CostumeSkeleton& skeletonAnim, const CharacterBaseData& characterBaseData,
                                      std::string_view face) const {
  if (characterBaseData.m_iGrade != 1 && characterBaseData.m_iGrade != 2) {
    return;
  }
  // A face id that the table lacks leaves the slot as it is.
  const auto row = GetFaceData(characterBaseData.m_iFaceId);
  if (row == nullptr) {
    return;
  }
  std::string name = characterBaseData.m_iGrade == 2 ? "face/" + row->m_strCitizenResName
                                                     : "face/mu_" + row->m_strMutationResName;
  name += "_";
  name += face;
  skeletonAnim.SetAttachment("face", name);
}

void CharacterManager::SetEquipItemCostume(CostumeSkeleton& skeletonAnim, const CharacterBaseData& characterBaseData,
                                           const std::vector<ItemManager::Item>& items) const {
  for (const std::string_view slot : kClothSlots) {
    skeletonAnim.SetAttachment(slot, "");
  }
  skeletonAnim.SetAttachment("mask", "");

  const ItemManager& catalogue = ItemManager::GetInst();
  for (const ItemManager::Item& item : items) {
    const auto row = catalogue.GetItemData(item.m_iId);
    if (row == nullptr) {
      continue;  // an id the item table lacks dresses nothing
    }
    const std::string& r = row->m_strResName;
    if (row->m_iType == kItemTypeSuit) {
      const auto suit = catalogue.GetSuitItemDataByItemId(item.m_iId);
      const bool isSharing = suit != nullptr && suit->m_isSexSharing;
      const std::string body = isSharing ? r : (characterBaseData.m_iSexType == 1 ? "m_" : "w_") + r;
      const std::string top = "clothes/top_" + r;
      const std::string pants = "clothes/pants_" + r;
      skeletonAnim.SetAttachment("top_body", top + "/top_body_" + body);
      skeletonAnim.SetAttachment("top_arm_l", top + "/top_arm_l_" + r);
      skeletonAnim.SetAttachment("top_arm_r", top + "/top_arm_r_" + r);
      skeletonAnim.SetAttachment("top_shoulder_l", top + "/top_shoulder_l_" + r);
      skeletonAnim.SetAttachment("top_shoulder_r", top + "/top_shoulder_r_" + r);
      skeletonAnim.SetAttachment("pants_knee_l", pants + "/pants_knee_" + r);
      skeletonAnim.SetAttachment("pants_knee_r", pants + "/pants_knee_" + r);
      skeletonAnim.SetAttachment("pants_leg_l", pants + "/pants_leg_" + r);
      skeletonAnim.SetAttachment("pants_leg_r", pants + "/pants_leg_" + r);
      if (characterBaseData.m_iGrade == 2) {
        skeletonAnim.SetAttachment("backpack", "backpack/backpack_" + r);
        skeletonAnim.SetAttachment("gloves_l", "gloves/gloves_" + r + "/gloves_l_" + r);
        skeletonAnim.SetAttachment("gloves_r", "gloves/gloves_" + r + "/gloves_r_" + r);
        skeletonAnim.SetAttachment("shoes_l", "shoes/shoes_" + r);
        skeletonAnim.SetAttachment("shoes_r", "shoes/shoes_" + r);
      }
    } else if (row->m_iType == kItemTypeMask) {
      skeletonAnim.SetAttachment("mask", characterBaseData.m_iGrade == 1 ? "mask/mu_mask_" + r : "mask/mask_" + r);
    }
  }
}
