#pragma once
// The citizen or mutant thumbnail every citizen row and card draws into its "CitizenImg"
// (children "Body", "Hair", "Face", "Suit", "Mask"), and the small drawing rules the
// citizen panels share: the rarity frame, the gauges and the ability bars.

#include <string>
#include <string_view>

#include "explore/CitizenPortrait.h"
#include "model/CharacterManager.h"

namespace engine {
class GameObject;
}

namespace citizenportrait {

/// The face's mood: "_angry" with a desire, else "_happy" above "SAD_HAPPINESS", else "_sad".
std::string Mood(const CharacterManager::CharacterOwn& citizen);
/// Draws the portrait of `citizen` into `citizenImg` in the style of its grade (mutant for
/// grade 1), the citizen face with its mood.
void Draw(engine::GameObject& citizenImg, const CharacterManager::CharacterOwn& citizen);

/// Experience bar fraction: (now exp - previous level's next exp) / (this level's next exp
/// - previous), with 0 below the first level row.
float ExpFraction(const CharacterManager::CharacterOwn& citizen);
/// "MAX" on the maximum level, else "Lv." and the level of the stored experience.
std::string LevelText(const CharacterManager::CharacterOwn& citizen);
/// The global value of `key` read as a decimal number.
float ConstFloat(std::string_view key);
/// Fills "<ability>/Slider" and "<ability>/Label" under `grid` for Con, Dex, Str and Luck:
/// the value over the global "ABILITY_<name>_MAX", and the value, "/" and that constant.
void DrawAbilities(engine::GameObject& grid, const CharacterManager::CharacterOwn& citizen);
void DrawAbilities(engine::GameObject& grid, int con, int dex, int str, int luck);

}  // namespace citizenportrait
