/*
 * Fills the named child nodes of reward cells and citizen rows through panelui, and adds up the
 * strength of the player's side. Nothing is kept between calls: each draw reads current values
 * from CharacterManager or LanguageManager and writes them to the node it is given. DrawCitizenRow
 * runs the name through FitText and leaves the portrait to citizenportrait.
 */
#include "pvp/OccupationRows.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "frame/LanguageManager.h"
#include "frame/PanelUi.h"
#include "net/PlayerManager.h"
#include "panels/citizens/CitizenPortrait.h"

namespace occupationrows {

namespace {

/// The picture of a gacha box by its refId; null for one without its own.
const char* GachaSprite(int refId) {
  switch (refId) {
    case 1: return "lobby_1_icon_adbox";
    case 5: return "lobby_1_icon_citizenbox";
    case 7: return "lobby_1_icon_namedcitizenbox";
    case 11: return "lobby_1_icon_randombox";
    case 25: return "lobby_1_icon_equipmentbox";
    case 26: return "lobby_1_icon_mubox";
    case 27:
    case 28:
    case 29:
    case 30: return "lobby_1_icon_materialbox";
    // Null tells DrawRewardCell to fall back to the random box for both the picture and the name,
    // so the two can't disagree.
    default: return nullptr;
  }
}

/// The byte length of `text` without its last UTF-8 character.
std::size_t WithoutLast(std::string_view text) {
  std::size_t end = text.size();
  if (end == 0) return 0;
  // Steps back over continuation bytes (10xxxxxx) to the lead byte, so a cut never splits a
  // character. For the two bytes C3 A9, end goes 2, 1, then 0.
  --end;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0u) == 0x80u) --end;
  return end;
}

}  // namespace

void DrawRewardCell(engine::GameObject& cell, int type, int refId, int ref) {
  LanguageManager& texts = LanguageManager::GetInst();
  std::string sprite;
  std::string name;
  if (type == 1 || type == 2) {
    sprite = type == 1 ? "lobby_icon_gold" : "lobby_icon_ruby";
    name = "X " + std::to_string(ref);
  } else if (type == 5) {
    const char* box = GachaSprite(refId);
    sprite = box != nullptr ? box : "lobby_1_icon_randombox";
    name = box != nullptr ? texts.GetText("REWARD_GACHA_NAME_" + std::to_string(refId)) : texts.GetText("RANDOM_BOX");
  } else {
    return;
  }
  panelui::SetSprite(cell, "Sprite", sprite);
  panelui::SpriteAt(cell, "Sprite").MakePixelPerfect();
  panelui::SetText(cell, "Name", name);
}

void FitText(engine::ui::Label& label, std::string_view text, float width) {
  label.SetText(text);
  if (label.GetPrintedWidth() <= width) return;
  std::string_view kept = text;
  // Each pass measures the text with its dots. If even the dots alone are too wide, they stay and
  // the loop ends on the empty string.
  while (!kept.empty()) {
    kept = kept.substr(0, WithoutLast(kept));
    label.SetText(std::string(kept) + "...");
    if (label.GetPrintedWidth() <= width) return;
  }
}

void DrawCitizenRow(engine::GameObject& row, const CharacterManager::CharacterOwn& citizen) {
  const CharacterManager& characters = CharacterManager::GetInst();
  FitText(panelui::LabelAt(row, "Name"), citizen.m_pData->m_strName, kNameWidth);
  panelui::SetText(row, "Level", "Lv." + std::to_string(characters.GetCitizenLevelByExp(citizen.GetExp())));
  panelui::SetText(row, "Ap", "AP " + std::to_string(characters.GetCharacterAp(citizen)));
  panelui::SetText(row, "Dp", "DP " + std::to_string(characters.GetCharacterNowDp(citizen)));
  // The casts avoid integer division: 30 of 40 gives 0.75, not 0. A maximum of 0 gives an empty
  // bar instead of a division by zero.
  auto fraction = [](int now, int max) { return max > 0 ? static_cast<float>(now) / static_cast<float>(max) : 0.0f; };
  panelui::SetBar(row, "Hp/Slider", fraction(characters.GetNowHp(citizen), characters.GetMaxHp(citizen)));
  panelui::SetBar(row, "Rp/Slider", fraction(characters.GetNowRp(citizen), characters.GetMaxRp(citizen)));
  citizenportrait::Draw(panelui::Child(row, "CitizenImg"), citizen);
}

SideSums MySide() {
  const CharacterManager& characters = CharacterManager::GetInst();
  SideSums sums;
  for (const auto& citizen : *PlayerManager::GetInst().m_lCharacterList) {
    // Empty entries are tolerated, but a citizen that is present must have its m_pData set.
    if (!citizen || citizen->m_pData->m_iGrade != 2) continue;
    sums.ap += characters.GetCharacterAp(*citizen);
    sums.dpNow += characters.GetCharacterNowDp(*citizen);
    sums.dpMax += characters.GetCharacterMaxDp(*citizen);
    ++sums.count;
  }
  return sums;
}

}  // namespace occupationrows
