// The citizen and mutant thumbnail.

#include "explore/CitizenPortrait.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Sprite.h"

namespace citizenportrait {

namespace {

std::string SkinName(int skinColorId) {
  switch (skinColorId) {
    case 1: return "caucasian";
    case 2: return "asian";
    case 3: return "african";
    // Draw takes the empty name as "no body sprite known" and leaves the layer alone.
    default: return {};
  }
}

engine::GameObject* Layer(engine::GameObject& img, std::string_view name) {
  // An empty name means the portrait object itself, which is how Draw sets the frame through the
  // same helpers as the layers.
  return name.empty() ? &img : img.FindChild(name);
}

void SetSprite(engine::GameObject& img, std::string_view layer, const std::string& sprite) {
  engine::GameObject* object = Layer(img, layer);
  if (object == nullptr) return;
  if (auto* picture = object->GetComponent<engine::ui::Sprite>()) picture->SetSpriteName(sprite);
}

void SetShown(engine::GameObject& img, std::string_view layer, bool shown) {
  if (engine::GameObject* object = Layer(img, layer)) object->SetActive(shown);
}

}  // namespace

std::string ProfileFrame(int rareType) {
  if (rareType == 2) return "lobby_content_profilebox_rare";
  if (rareType == 3) return "lobby_content_profilebox_uniq";
  return "lobby_content_profilebox";
}

void Draw(engine::GameObject& citizenImg, const CharacterManager::CharacterBaseData& base,
          const std::vector<ItemManager::Item>& equipped, Style style, std::string_view mood) {
  const CharacterManager& characters = CharacterManager::GetInst();
  const bool isMutant = style == Style::Mutant;
  const std::string sex = base.m_iSexType == 2 ? "_w" : "";
  const std::string skin = SkinName(base.m_iSkinColorId);

  SetSprite(citizenImg, "", ProfileFrame(base.m_iRareType));
  // Skin 2 with sex type 2 gives "thumbnail_asian_w", or "thumbnail_mu_asian_w" for a mutant. An
  // unknown skin color keeps the sprite that was there.
  if (!skin.empty()) SetSprite(citizenImg, "Body", (isMutant ? "thumbnail_mu_" : "thumbnail_") + skin + sex);
  // Id 0 and an id without a row both hide the layer, so a portrait drawn again for another
  // character does not keep the old hair.
  const auto hair = base.m_iHairId != 0 ? characters.GetHairData(base.m_iHairId) : nullptr;
  SetShown(citizenImg, "Hair", hair != nullptr);
  if (hair) {
    SetSprite(citizenImg, "Hair", isMutant ? "thumbnail_mu_hair_" + hair->m_strMutationResName
                                           : "thumbnail_hair_" + hair->m_strCitizenResName);
  }
  if (const auto face = characters.GetFaceData(base.m_iFaceId)) {
    // The mood is appended as it is, so it must bring its own underscore, as "_happy" does.
    SetSprite(citizenImg, "Face", isMutant ? "thumbnail_mu_" + face->m_strMutationResName + "_happy"
                                           : "thumbnail_" + face->m_strCitizenResName + std::string(mood));
  }
  // Both start hidden and only an equipped item shows them again; otherwise a reused portrait
  // would keep the last character's gear.
  SetShown(citizenImg, "Suit", false);
  SetShown(citizenImg, "Mask", false);
  const ItemManager& items = ItemManager::GetInst();
  for (const ItemManager::Item& equip : equipped) {
    const auto item = items.GetItemData(equip.m_iId);
    if (!item) continue;
    // Type 2 is drawn as the suit and type 3 as the mask; other types draw nothing. Of two items
    // of one type the later in the list wins.
    if (item->m_iType == 2) {
      const auto suit = items.GetSuitItemDataByItemId(item->m_iId);
      // A suit without a suit row counts as not shared and keeps the sex suffix. Suit names have
      // no "mu_" form, so mutants and citizens use the same ones.
      const bool isShared = suit && suit->m_isSexSharing;
      SetShown(citizenImg, "Suit", true);
      SetSprite(citizenImg, "Suit", "thumbnail_" + item->m_strResName + (isShared ? "" : sex));
    } else if (item->m_iType == 3) {
      SetShown(citizenImg, "Mask", true);
      SetSprite(citizenImg, "Mask", (isMutant ? "thumbnail_mu_mask_" : "thumbnail_mask_") + item->m_strResName);
    }
  }
}

}  // namespace citizenportrait
