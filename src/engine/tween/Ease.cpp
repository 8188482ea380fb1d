/*
 * Turns linear progress into eased progress; Evaluate answers 0 and 1 itself at the ends, so
 * rounding inside a curve cannot shift a tween's first or last value.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine::tween {

namespace {

constexpr float kPi = 3.14159265358979323846f;

float OutBounce(float t) {
  constexpr float n1 = 7.5625f;
  constexpr float d1 = 2.75f;
  if (t < 1.0f / d1) {
    return n1 * t * t;
  }
  if (t < 2.0f / d1) {
    // Centres t on this arc, so the parabola is lowest there: at t = 1.5 / 2.75 the result is
    // 0.75.
    t -= 1.5f / d1;
    return n1 * t * t + 0.75f;
  }
  if (t < 2.5f / d1) {
    t -= 2.25f / d1;
    return n1 * t * t + 0.9375f;
  }
  t -= 2.625f / d1;
  return n1 * t * t + 0.984375f;
}

float OutElastic(float t) {
  // Period 0.3 of the unit interval, amplitude 1.
  if (t <= 0.0f) {
    return 0.0f;
  }
  if (t >= 1.0f) {
    return 1.0f;
  }
  constexpr float c4 = (2.0f * kPi) / 3.0f;
  // The 0.75 shift makes the sine -1 as t nears 0, which cancels the added 1, so the curve leaves
  // 0 without a jump.
  return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * c4) + 1.0f;
}

}  // namespace

float Evaluate(Ease ease, float t) {
  if (t <= 0.0f) {
    return 0.0f;
  }
  if (t >= 1.0f) {
    return 1.0f;
  }
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2.0f - t);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1.0f) / 2.0f;
    case Ease::OutElastic:
      return OutElastic(t);
    case Ease::OutBounce:
      return OutBounce(t);
  }
  return t;
}

}  // namespace engine::tween
