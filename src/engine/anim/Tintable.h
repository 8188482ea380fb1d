#pragma once
// Something drawn in the world with one tint colour and alpha (a skeleton, a world sprite).
// The colour and alpha tweens (tween::ColorTo, tween::Alpha) work on these as well as on
// widgets.

#include "engine/ui/UiTypes.h"

namespace engine::anim {

class Tintable {
 public:
  virtual ~Tintable() = default;
  /// Tint (r, g, b) and alpha; (1, 1, 1, 1) draws the art as it is.
  virtual ui::Color GetTint() const = 0;
  virtual void SetTint(ui::Color color) = 0;
};

}  // namespace engine::anim
