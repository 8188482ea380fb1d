// The collider components: the base's registration and the outlines of each kind.
//
// Sections: Collider2D, BoxCollider2D, CircleCollider2D, CapsuleCollider2D.

#include <cmath>

#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::physics {

using detail::PhysicsWorld;
using detail::ShapePiece;

namespace {
// Size and offset setters here refuse bad input, return early when nothing changes, store the
// value and call ShapeChanged, which has the world rebuild a collider that holds a slot. The slot
// links a component to its world record: this code reads it but never assigns it, and kNoSlot
// means out of the world. AppendShapes turns the stored size into a piece in unscaled space,
// leaving the offset out.
bool IsFinite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

// --- Collider2D -------------------------------------------------------------------------------

Collider2D::Collider2D() : m_iSerial(PhysicsWorld::Get().NextColliderSerial()) {}

// IsShutDown is asked before Get, so a collider that outlives the world does not reach for it.
Collider2D::~Collider2D() {
  // Reached in the world only when the object was dropped without callbacks (a reset).
  if (m_iSlot != kNoSlot && !PhysicsWorld::IsShutDown()) PhysicsWorld::Get().UnregisterCollider(*this, false);
}

void Collider2D::OnEnable() { PhysicsWorld::Get().RegisterCollider(*this); }

void Collider2D::OnDisable() { PhysicsWorld::Get().UnregisterCollider(*this, true); }

void Collider2D::SetIsTrigger(bool trigger) {
  if (m_isTrigger == trigger) return;
  // Stored before the pairs end, so exit handlers that ask IsTrigger already read the new value.
  m_isTrigger = trigger;
  if (m_iSlot == kNoSlot) return;
  // A new kind of touch: the pairs end now and begin again at the next step.
  PhysicsWorld& world = PhysicsWorld::Get();
  world.UnregisterCollider(*this, true);
  // Exit handlers run inside the call above and may change this collider. If one deactivates the
  // object, it must stay out; if one switches it off and on again, it already holds a slot and
  // must not be registered twice.
  if (IsActiveAndEnabled() && m_iSlot == kNoSlot) world.RegisterCollider(*this);
}

void Collider2D::SetOffset(Vector2 offset) {
  if (!IsFinite(offset)) throw PhysicsError("a collider offset must be finite");
  if (offset == m_vOffset) return;
  m_vOffset = offset;
  ShapeChanged();
}

// Constructors that call SetSize or SetRadius get here without a slot, so they just store the
// value.
void Collider2D::ShapeChanged() {
  if (m_iSlot != kNoSlot) PhysicsWorld::Get().RebuildCollider(m_iSlot);
}

Rigidbody2D* Collider2D::GetAttachedRigidbody() const {
  const detail::ColliderRecord* record = PhysicsWorld::Get().ColliderAt(m_iSlot);
  return record != nullptr ? PhysicsWorld::Get().BodyComponentAt(record->bodySlot) : nullptr;
}

bool Collider2D::OverlapPoint(Vector2 point) const { return PhysicsWorld::Get().ColliderContains(*this, point); }

// --- BoxCollider2D --------------------------------------------------------------------------------

void BoxCollider2D::SetSize(Vector2 size) {
  if (!IsFinite(size) || size.x < 0.0f || size.y < 0.0f) throw PhysicsError("a box size must be finite and >= 0");
  if (size == m_vSize) return;
  m_vSize = size;
  ShapeChanged();
}

void BoxCollider2D::AppendShapes(std::vector<ShapePiece>& out) const {
  ShapePiece piece;
  piece.kind = ShapePiece::Kind::Box;
  // Half extents around a centre left at (0, 0): a 3 x 1 box gives (1.5, 0.5).
  piece.halfSize = {m_vSize.x * 0.5f, m_vSize.y * 0.5f};
  out.push_back(piece);
}

// --- CircleCollider2D -----------------------------------------------------------------------------

void CircleCollider2D::SetRadius(float radius) {
  // The finite test is needed beside the sign test, as NaN < 0 is false.
  if (!std::isfinite(radius) || radius < 0.0f) throw PhysicsError("a circle radius must be finite and >= 0");
  if (radius == m_fRadius) return;
  m_fRadius = radius;
  ShapeChanged();
}

void CircleCollider2D::AppendShapes(std::vector<ShapePiece>& out) const {
  ShapePiece piece;
  piece.kind = ShapePiece::Kind::Circle;
  piece.radius = m_fRadius;
  out.push_back(piece);
}

// --- CapsuleCollider2D ----------------------------------------------------------------------------

void CapsuleCollider2D::SetSize(Vector2 size) {
  if (!IsFinite(size) || size.x < 0.0f || size.y < 0.0f) throw PhysicsError("a capsule size must be finite and >= 0");
  if (size == m_vSize) return;
  m_vSize = size;
  ShapeChanged();
}

void CapsuleCollider2D::SetDirection(CapsuleDirection2D direction) {
  if (direction == m_eDirection) return;
  m_eDirection = direction;
  ShapeChanged();
}

void CapsuleCollider2D::AppendShapes(std::vector<ShapePiece>& out) const {
  const bool vertical = m_eDirection == CapsuleDirection2D::Vertical;
  const float along = vertical ? m_vSize.y : m_vSize.x;
  const float across = vertical ? m_vSize.x : m_vSize.y;
  const float radius = across * 0.5f;
  ShapePiece circle;
  circle.kind = ShapePiece::Kind::Circle;
  circle.radius = radius;
  // Here reach would be zero or negative. A horizontal 1 x 2 capsule becomes a circle of radius 1,
  // so it is 2 wide, more than its size says.
  if (along <= across) {
    out.push_back(circle);
    return;
  }
  const float reach = along * 0.5f - radius;  // from the centre to each circle's centre
  ShapePiece capsule;
  capsule.kind = ShapePiece::Kind::Capsule;
  // The default 0.5 x 1 vertical capsule has radius 0.25 and reach 0.25, so halfSize is (0, 0.25)
  // and the outline ends at 0.25 + 0.25 = 0.5, half its height.
  capsule.halfSize = vertical ? Vector2{0.0f, reach} : Vector2{reach, 0.0f};
  capsule.radius = radius;
  out.push_back(capsule);
}

}  // namespace engine::physics
