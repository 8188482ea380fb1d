#pragma once
// Colliders: the shapes of game objects in the physics world.
//
// Sections: detail::ShapePiece, Collider2D (base), BoxCollider2D, CircleCollider2D,
// CapsuleCollider2D.
//
// A collider is in the world while it is enabled on an active object. On its object's
// transform it takes the world position, the rotation about z and the scale (sizes and
// offsets are scaled by the absolute lossy scale; a circle by the larger axis). Without a
// Rigidbody2D on its object or above, it stands still where its transform puts it (moving
// the transform moves it, as a teleport).
//
// Tags and layers are those of the collider's game object. The layer matrix
// (Physics2D::IgnoreLayerCollision) decides which pairs touch.
//
// Contact events (the Component callbacks OnTriggerEnter2D, OnTriggerExit2D,
// OnCollisionEnter2D, OnCollisionStay2D):
//   - A pair touches when at least one side is a dynamic body. It is a trigger pair when
//     either side is a trigger (trigger against trigger included), else a solid pair.
//   - Trigger pairs get enter when they start touching and exit when they stop. Solid pairs
//     get enter when they start and stay at every later step while they touch, with the
//     contact normal (from the other side towards the receiver) and the first contact point.
//   - Events are gathered during the step and delivered after it, pair by pair in the order
//     the pairs began (older pairs first); each pair goes first to the components of the
//     object of the collider created first, then to the other side's. Only components that
//     are enabled on an active object receive them, the collider's siblings on its own
//     object (not its parents).
//   - Disabling a collider, deactivating or destroying its object raises the exits of its
//     trigger pairs at once (inside that call), to the other side only (the side switched
//     off hears nothing); a pair whose enter has not been delivered yet is dropped silently.
//   - Handlers may create, move, disable and destroy colliders and bodies freely: nothing
//     reaches Box2D while it steps. An event whose collider was switched off by an earlier
//     handler of the same step is not delivered.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::physics {

class Rigidbody2D;

namespace detail {
/// One primitive of a collider's outline, in the collider's own unscaled space (before
/// its offset), at `centre`: a box of half extents `halfSize`, a circle of `radius`, or a
/// capsule: the segment from -halfSize to +halfSize (one of its axes 0) grown by `radius`.
struct ShapePiece {
  enum class Kind : std::uint8_t { Box, Circle, Capsule };
  Kind kind = Kind::Box;
  Vector2 centre{};
  Vector2 halfSize{};
  float radius = 0.0f;
};
}  // namespace detail

/// Base of all colliders. Not added itself: add one of the kinds below.
class Collider2D : public Component {
 public:
  ~Collider2D() override;

  /// A trigger reports enter/exit and never blocks. Changing it while in the world
  /// rebuilds the shapes: the pairs of the collider restart (exits, then enters at the
  /// next step).
  bool IsTrigger() const { return m_isTrigger; }
  void SetIsTrigger(bool trigger);

  /// Shift of the shape from the object's origin, in the object's space (scaled).
  Vector2 GetOffset() const { return m_vOffset; }
  void SetOffset(Vector2 offset);

  /// The body the collider moves with, or null (a standing collider, or not in the world).
  Rigidbody2D* GetAttachedRigidbody() const;
  /// True while the collider is in the physics world.
  bool IsInWorld() const { return m_iSlot != kNoSlot; }
  /// Whether the world point lies inside the collider (false when not in the world).
  bool OverlapPoint(Vector2 point) const;

  /// Order of creation among colliders (later ones are greater); orders events and queries.
  std::uint64_t GetCreationSerial() const { return m_iSerial; }

  /// Appends the collider's outline pieces (unscaled, before the offset).
  virtual void AppendShapes(std::vector<detail::ShapePiece>& out) const = 0;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  Collider2D();
  /// Kinds call this when their size changes: rebuilds the shapes if in the world.
  void ShapeChanged();

 private:
  friend class PhysicsWorldAccess;
  static constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;
  bool m_isTrigger = false;
  Vector2 m_vOffset{};
  std::uint64_t m_iSerial = 0;
  std::uint32_t m_iSlot = kNoSlot;
};

/// An axis-aligned box (turned with its object) of `size`, default 1 x 1.
class BoxCollider2D : public Collider2D {
 public:
  BoxCollider2D() = default;
  explicit BoxCollider2D(Vector2 size) { SetSize(size); }
  Vector2 GetSize() const { return m_vSize; }
  /// Throws PhysicsError for a negative or non-finite size. A size of 0 on an axis leaves
  /// the collider without a shape (it touches nothing).
  void SetSize(Vector2 size);
  void AppendShapes(std::vector<detail::ShapePiece>& out) const override;

 private:
  Vector2 m_vSize{1.0f, 1.0f};
};

/// A circle of `radius`, default 0.5.
class CircleCollider2D : public Collider2D {
 public:
  CircleCollider2D() = default;
  explicit CircleCollider2D(float radius) { SetRadius(radius); }
  float GetRadius() const { return m_fRadius; }
  /// Throws PhysicsError for a negative or non-finite radius.
  void SetRadius(float radius);
  void AppendShapes(std::vector<detail::ShapePiece>& out) const override;

 private:
  float m_fRadius = 0.5f;
};

/// Which way a capsule's long axis runs.
enum class CapsuleDirection2D { Vertical, Horizontal };

/// A capsule of outer `size` (width x height): two circles and the box between them. A
/// horizontal capsule of w x h is a box (w - h) x h and circles of radius h / 2 at
/// x = +-(w / 2 - h / 2); a vertical one likewise along y. A capsule no longer along its
/// axis than across is one circle of half the across size. Default 0.5 x 1, vertical.
/// In Box2D it is one fixture: a thin box grown by the radius, the same outline.
class CapsuleCollider2D : public Collider2D {
 public:
  CapsuleCollider2D() = default;
  CapsuleCollider2D(Vector2 size, CapsuleDirection2D direction) : m_eDirection(direction) { SetSize(size); }
  Vector2 GetSize() const { return m_vSize; }
  /// Throws PhysicsError for a negative or non-finite size.
  void SetSize(Vector2 size);
  CapsuleDirection2D GetDirection() const { return m_eDirection; }
  void SetDirection(CapsuleDirection2D direction);
  void AppendShapes(std::vector<detail::ShapePiece>& out) const override;

 private:
  Vector2 m_vSize{0.5f, 1.0f};
  CapsuleDirection2D m_eDirection = CapsuleDirection2D::Vertical;
};

}  // namespace engine::physics
