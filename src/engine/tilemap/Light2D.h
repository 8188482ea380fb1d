#pragma once
// A 2-D light: a circle of sight around its object. The renderer leaves the world dark
// outside the radius of the lights; the game tweens the radius (engine/tween/ObjectTweens.h
// LightRadius).

#include "engine/core/Component.h"

namespace engine::tilemap {

/// A point light of a radius in world units, centred on its object.
class Light2D : public Component {
 public:
  Light2D() = default;
  explicit Light2D(float radius) : m_fRadius(radius < 0.0f ? 0.0f : radius) {}

  float GetRadius() const { return m_fRadius; }
  /// Negative radii count as 0.
  void SetRadius(float radius) { m_fRadius = radius < 0.0f ? 0.0f : radius; }

 private:
  float m_fRadius = 1.0f;
};

}  // namespace engine::tilemap
