#pragma once

namespace engine::tween {

/// Easing curves a tween can follow. Each maps linear progress t in [0, 1] to
/// eased progress; every curve starts at 0 and ends at 1 (OutElastic and
/// OutBounce pass beyond or bounce below 1 in between).
enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutSine,
  OutElastic,
  OutBounce,
};

/// Eased progress of `t` (clamped to [0, 1]) on `ease`.
float Evaluate(Ease ease, float t);

}  // namespace engine::tween
