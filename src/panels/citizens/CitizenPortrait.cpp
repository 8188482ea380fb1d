// The citizen thumbnail and the shared gauges of the citizen panels.

#include "panels/citizens/CitizenPortrait.h"

#include <string>

#include "data/CellKinds.h"
#include "data/GlobalManager.h"
#include "engine/core/GameObject.h"
#include "panels/PanelUi.h"

namespace citizenportrait {

namespace {

std::string SkinName(int skinColorId) {
  switch (skinColorId) {
    case 1: return "caucasian";
    case 2: return "asian";
    case 3: return "african";
    default: return {};
  }
}

}  // namespace

std::string ProfileFrame(int rareType) {
  if (rareType == 2) return "lobby_content_profilebox_rare";
  if (rareType == 3) return "lobby_content_profilebox_uniq";
  return "lobby_content_profilebox";
}

std::string Mood(const CharacterManager::CharacterOwn& citizen) {
  if (citizen.m_iDesireId != 0) return "_angry";
  const int rate = CharacterManager::GetInst().GetNowHappinessRate(citizen);
  return rate > GlobalManager::GetInst().GetConstValue_Int("SAD_HAPPINESS") ? "_happy" : "_sad";
}

void Draw(engine::GameObject& citizenImg, const CharacterManager::CharacterOwn& citizen) {
  const CharacterManager& characters = CharacterManager::GetInst();
  const CharacterManager::CharacterBaseData& base = *citizen.m_pData;
  const std::string sex = base.m_iSexType == 2 ? "_w" : "";
  const bool isMutant = base.m_iGrade == 1;
  const std::string skin = SkinName(base.m_iSkinColorId);

  panelui::SetSprite(citizenImg, "", ProfileFrame(base.m_iRareType));
  if (!skin.empty()) {
    panelui::SetSprite(citizenImg, "Body", (isMutant ? "thumbnail_mu_" : "thumbnail_") + skin + sex);
  }
  const auto hair = base.m_iHairId != 0 ? characters.GetHairData(base.m_iHairId) : nullptr;
  panelui::SetShown(citizenImg, "Hair", hair != nullptr);
  if (hair) {
    panelui::SetSprite(citizenImg, "Hair", isMutant ? "thumbnail_mu_hair_" + hair->m_strMutationResName
                                                    : "thumbnail_hair_" + hair->m_strCitizenResName);
  }
  if (const auto face = characters.GetFaceData(base.m_iFaceId)) {
    panelui::SetSprite(citizenImg, "Face", isMutant ? "thumbnail_mu_" + face->m_strMutationResName + "_happy"
                                                    : "thumbnail_" + face->m_strCitizenResName + Mood(citizen));
  }
  panelui::SetShown(citizenImg, "Suit", false);
  panelui::SetShown(citizenImg, "Mask", false);
  for (const ItemManager::Item& equip : citizen.m_lEquipItem) {
    const auto item = ItemManager::GetInst().GetItemData(equip.m_iId);
    if (!item) continue;
    if (item->m_iType == 2) {
      const auto suit = ItemManager::GetInst().GetSuitItemDataByItemId(item->m_iId);
      const bool isShared = suit && suit->m_isSexSharing;
      panelui::SetShown(citizenImg, "Suit", true);
      panelui::SetSprite(citizenImg, "Suit", "thumbnail_" + item->m_strResName + (isShared ? "" : sex));
    } else if (item->m_iType == 3) {
      panelui::SetShown(citizenImg, "Mask", true);
      panelui::SetSprite(citizenImg, "Mask",
                         (isMutant ? "thumbnail_mu_mask_" : "thumbnail_mask_") + item->m_strResName);
    }
  }
}

float ExpFraction(const CharacterManager::CharacterOwn& citizen) {
  const CharacterManager& characters = CharacterManager::GetInst();
  const int level = characters.GetCitizenLevelByExp(citizen.GetExp());
  const auto previous = characters.GetCitizenLevelData(level - 1);
  const auto current = characters.GetCitizenLevelData(level);
  const int base = previous ? previous->m_iNextExp : 0;
  const int next = current ? current->m_iNextExp : base;
  if (next == base) return 1.0f;
  return static_cast<float>(characters.GetNowExp(citizen) - base) / static_cast<float>(next - base);
}

std::string LevelText(const CharacterManager::CharacterOwn& citizen) {
  const CharacterManager& characters = CharacterManager::GetInst();
  if (characters.IsMaxLevel(citizen.GetExp())) return "MAX";
  return "Lv." + std::to_string(characters.GetCitizenLevelByExp(citizen.GetExp()));
}

float ConstFloat(std::string_view key) { return cells::ReadFloat(GlobalManager::GetInst().GetConstValue(key)); }

void DrawAbilities(engine::GameObject& grid, const CharacterManager::CharacterOwn& citizen) {
  struct Ability {
    const char* name;
    const char* maxKey;
    int value;
  };
  const Ability abilities[] = {{"Con", "ABILITY_CON_MAX", citizen.GetCon()},
                               {"Dex", "ABILITY_DEX_MAX", citizen.GetDex()},
                               {"Str", "ABILITY_STR_MAX", citizen.GetStr()},
                               {"Luck", "ABILITY_LUCK_MAX", citizen.GetLuck()}};
  for (const Ability& ability : abilities) {
    engine::GameObject& row = panelui::Child(grid, ability.name);
    const float max = ConstFloat(ability.maxKey);
    panelui::SetBar(row, "Slider", max > 0.0f ? static_cast<float>(ability.value) / max : 0.0f);
    panelui::SetText(row, "Label",
                     std::to_string(ability.value) + "/" + GlobalManager::GetInst().GetConstValue(ability.maxKey));
  }
}

}  // namespace citizenportrait
