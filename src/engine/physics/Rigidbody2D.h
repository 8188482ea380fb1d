#pragma once
// A moving body: the colliders of its object and of its descendants move with it.
//
// The body exists in the physics world while the component is enabled on an active object.
// It never rotates under physics (fixed rotation) and feels no gravity and no damping: set
// its velocity every fixed step, as the units do (velocity = direction x speed x the fixed
// step length). Writing the object's transform (a teleport, a tween, a reparent) moves the
// body at the next sync; after each step the body's x and y are written back into the
// transform, its z is never touched.
//
// Colliders attach to the nearest enabled Rigidbody2D on their own object or above it when
// they are enabled (or when such a body is enabled or disabled later). A collider moved
// under another body keeps its old one until it is disabled and enabled again.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::physics {

/// Dynamic bodies are pushed by solid contacts; kinematic ones only move by their
/// velocity. Two bodies that are not dynamic (kinematic or collider-only) never touch,
/// triggers included.
enum class BodyType { Dynamic, Kinematic };

class Rigidbody2D : public Component {
 public:
  Rigidbody2D();
  ~Rigidbody2D() override;

  BodyType GetBodyType() const { return m_eBodyType; }
  void SetBodyType(BodyType type);

  /// Linear velocity in world units per second. Throws PhysicsError for a non-finite value.
  Vector2 GetVelocity() const;
  void SetVelocity(Vector2 velocity);

  /// Mass in kilograms, independent of the collider sizes (default 1). Only matters when
  /// two dynamic bodies push each other. Throws PhysicsError unless > 0 and finite.
  float GetMass() const { return m_fMass; }
  void SetMass(float mass);

  /// The body's world position (units) as the physics world holds it: after a step, the
  /// stepped position; after a sync, the transform's. Without a live body, the transform's.
  Vector2 GetPosition() const;

  /// True while the body is in the physics world.
  bool IsSimulated() const { return m_iSlot != kNoSlot; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorldAccess;
  static constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;
  BodyType m_eBodyType = BodyType::Dynamic;
  float m_fMass = 1.0f;
  Vector2 m_vVelocity{};  // kept while the body is out of the world
  std::uint32_t m_iSlot = kNoSlot;
};

}  // namespace engine::physics
