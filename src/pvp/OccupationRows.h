#pragma once
// What the campaign panels and the battle's result display draw alike: a reward cell of an
// occupation's reward row, a citizen row (name cut to its width, level, AP, DP, HP and RP
// bars, portrait), and the sums over the player's side.

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "model/CharacterManager.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Label;
}

namespace occupationrows {

/// Widest a citizen's name may be drawn in a row.
inline constexpr float kNameWidth = 70.0f;

/// Draws reward row [type, refId, ref] on `cell`'s "Sprite" and "Name": gold and rubies
/// with "X " and the amount, gacha boxes by refId with their name; any other type leaves
/// the cell as it is. The sprite is then sized to its picture.
void DrawRewardCell(engine::GameObject& cell, int type, int refId, int ref);

/// Sets `label` to `text`, and while it is wider than `width` drops the last character and
/// ends it in "...".
void FitText(engine::ui::Label& label, std::string_view text, float width);

/// Draws "Name", "Level", "Ap", "Dp", "Hp/Slider", "Rp/Slider" and the "CitizenImg"
/// portrait of `citizen` on `row`.
void DrawCitizenRow(engine::GameObject& row, const CharacterManager::CharacterOwn& citizen);

/// Sums over the citizens (grade 2) of the shelter list, those away included.
struct SideSums {
  int ap = 0;
  int dpNow = 0;
  int dpMax = 0;
  int count = 0;
};
SideSums MySide();

}  // namespace occupationrows

/// One reward row of the battle's result display.
class InvasionScene_RewardContent : public engine::Component {
 public:
  void Init(int iType, int iRefId, int iRef) { occupationrows::DrawRewardCell(GetGameObject(), iType, iRefId, iRef); }
};

/// One penalised citizen of the battle's result display, with the values from before the
/// penalty.
class InvasionScene_PaneltyCitizenContent : public engine::Component {
 public:
  void Init(const CharacterManager::CharacterOwn& characterOwn) {
    occupationrows::DrawCitizenRow(GetGameObject(), characterOwn);
  }
};
