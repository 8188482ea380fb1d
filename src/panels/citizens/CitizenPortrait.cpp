// The citizen thumbnail and the shared gauges of the citizen panels.

#include "panels/citizens/CitizenPortrait.h"

#include <string>

#include "data/CellKinds.h"
#include "data/GlobalManager.h"
#include "engine/core/GameObject.h"
#include "frame/PanelUi.h"

namespace citizenportrait {

// A non-zero desire decides the face before happiness is looked at. The threshold itself still
// counts as sad: with "SAD_HAPPINESS" at 50, a rate of 50 gives "_sad" and 51 gives "_happy".
std::string Mood(const CharacterManager::CharacterOwn& citizen) {
  if (citizen.m_iDesireId != 0) return "_angry";
  const int rate = CharacterManager::GetInst().GetNowHappinessRate(citizen);
  return rate > GlobalManager::GetInst().GetConstValue_Int("SAD_HAPPINESS") ? "_happy" : "_sad";
}

void Draw(engine::GameObject& citizenImg, const CharacterManager::CharacterOwn& citizen) {
  // Grade 1 gets the fixed "_happy" face, so Mood is not evaluated for mutants and their desire
  // and happiness have no effect here.
  const bool isMutant = citizen.m_pData->m_iGrade == 1;
  Draw(citizenImg, *citizen.m_pData, citizen.m_lEquipItem, isMutant ? Style::Mutant : Style::Citizen,
       isMutant ? std::string("_happy") : Mood(citizen));
}

float ExpFraction(const CharacterManager::CharacterOwn& citizen) {
  const CharacterManager& characters = CharacterManager::GetInst();
  const int level = characters.GetCitizenLevelByExp(citizen.GetExp());
  const auto previous = characters.GetCitizenLevelData(level - 1);
  const auto current = characters.GetCitizenLevelData(level);
  const int base = previous ? previous->m_iNextExp : 0;
  // Without a row for the current level, next falls back to base, and the check below then returns
  // a full bar instead of dividing by zero. Example: a previous threshold of 100, a current one of
  // 300 and 150 experience give 50 / 200 = 0.25.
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
  DrawAbilities(grid, citizen.GetCon(), citizen.GetDex(), citizen.GetStr(), citizen.GetLuck());
}

void DrawAbilities(engine::GameObject& grid, int con, int dex, int str, int luck) {
  struct Ability {
    const char* name;
    const char* maxKey;
    int value;
  };
  // Each name is both the child row's name under the grid and part of the constant's key, so a
  // renamed row in the layout must be renamed here too.
  const Ability abilities[] = {{"Con", "ABILITY_CON_MAX", con},
                               {"Dex", "ABILITY_DEX_MAX", dex},
                               {"Str", "ABILITY_STR_MAX", str},
                               {"Luck", "ABILITY_LUCK_MAX", luck}};
  for (const Ability& ability : abilities) {
    engine::GameObject& row = panelui::Child(grid, ability.name);
    const float max = ConstFloat(ability.maxKey);
    // A maximum of zero or less gives an empty bar instead of a division by zero; the label still
    // shows the constant's own text.
    panelui::SetBar(row, "Slider", max > 0.0f ? static_cast<float>(ability.value) / max : 0.0f);
    panelui::SetText(row, "Label",
                     std::to_string(ability.value) + "/" + GlobalManager::GetInst().GetConstValue(ability.maxKey));
  }
}

}  // namespace citizenportrait
