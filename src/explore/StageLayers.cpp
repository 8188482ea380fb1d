/*
 * Starts from no contact: a pair of the eight layers is ignored unless kMeet names it, in either
 * order.
 */
#include "explore/StageLayers.h"

#include <array>
#include <utility>

#include "engine/physics/Physics2D.h"

namespace StageLayers {

void ApplyCollisionMatrix() {
  constexpr std::array<int, 8> kLayers{kDefault,  kBot,    kCitizenTarget, kMonsterTarget,
                                       kPickup,   kGround, kMonster,       kMonsterMissile};
  constexpr std::array<std::pair<int, int>, 7> kMeet{{
      {kDefault, kDefault},
      {kDefault, kGround},
      {kDefault, kMonster},
      {kMonster, kMonster},
      {kMonsterMissile, kCitizenTarget},
      {kBot, kMonsterTarget},
      // A pickup's solid part stays on the default layer; its trigger meets the hit area only.
      {kCitizenTarget, kPickup},
  }};
  auto meets = [&](int a, int b) {
    for (const auto& [x, y] : kMeet) {
      if ((x == a && y == b) || (x == b && y == a)) return true;
    }
    return false;
  };
  // Starting j at i visits each unordered pair once, a layer with itself included: 8 layers give
  // 36 pairs, of which 7 meet and 29 are ignored. A new layer has to be in kLayers too, or its
  // pairs aren't set here.
  for (std::size_t i = 0; i < kLayers.size(); ++i) {
    for (std::size_t j = i; j < kLayers.size(); ++j) {
      engine::physics::Physics2D::IgnoreLayerCollision(kLayers[i], kLayers[j], !meets(kLayers[i], kLayers[j]));
    }
  }
}

}  // namespace StageLayers
