#pragma once
// The layered thumbnail of a citizen or a mutant, one routine for every row and panel that
// draws one: into a portrait object "CitizenImg" whose own sprite is the rarity frame, with
// the child sprites "Body", "Hair", "Face", "Suit" and "Mask". The style picks the sprite
// family (mutant sprites carry the infix "mu_"); the mood is the face's suffix.

#include <string>
#include <string_view>
#include <vector>

#include "model/CharacterManager.h"
#include "model/ItemManager.h"

namespace engine {
class GameObject;
}

namespace citizenportrait {

enum class Style { Citizen, Mutant };

/// "lobby_content_profilebox", or its "_rare" / "_uniq" form for rare type 2 / 3.
std::string ProfileFrame(int rareType);

/// Draws the frame, body, hair, face (citizen style with `mood`; mutant style always
/// "_happy"), suit and mask of a character into `citizenImg`. A missing child is skipped.
void Draw(engine::GameObject& citizenImg, const CharacterManager::CharacterBaseData& base,
          const std::vector<ItemManager::Item>& equipped, Style style, std::string_view mood);

}  // namespace citizenportrait
