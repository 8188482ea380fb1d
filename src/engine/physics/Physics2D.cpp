// The Physics2D facade over the one physics world.

#include "engine/physics/Physics2D.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine::physics {

using detail::PhysicsWorld;

// Forwards static calls to the single world that PhysicsWorld::Get returns and keeps no state of
// its own. Query overloads that return a vector fill a local one through the overload taking
// `out`, so both forms give the same results. Query arguments are checked in the world, after
// `out` is cleared, so a call that throws leaves the caller's buffer empty.
void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) { PhysicsWorld::Get().SetIgnoreLayers(a, b, ignore); }
bool Physics2D::GetIgnoreLayerCollision(int a, int b) { return PhysicsWorld::Get().IsIgnoredLayers(a, b); }

std::size_t Physics2D::OverlapCircleAll(Vector2 centre, float radius, std::vector<Collider2D*>& out,
                                        const QueryFilter& filter) {
  return PhysicsWorld::Get().OverlapCircle(centre, radius, out, filter);
}
// Builds a new vector on each call; the overload above lets a frequent caller reuse its buffer.
std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 centre, float radius, const QueryFilter& filter) {
  std::vector<Collider2D*> out;
  OverlapCircleAll(centre, radius, out, filter);
  return out;
}

// A size of 0 on an axis is valid: the world raises that half extent to 1e-6, so the box acts as a
// very thin line or a point.
std::size_t Physics2D::OverlapBoxAll(Vector2 centre, Vector2 size, float angleDegrees, std::vector<Collider2D*>& out,
                                     const QueryFilter& filter) {
  return PhysicsWorld::Get().OverlapBox(centre, size, angleDegrees, out, filter);
}
std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vector2 centre, Vector2 size, float angleDegrees,
                                                  const QueryFilter& filter) {
  std::vector<Collider2D*> out;
  OverlapBoxAll(centre, size, angleDegrees, out, filter);
  return out;
}

std::size_t Physics2D::OverlapPointAll(Vector2 point, std::vector<Collider2D*>& out, const QueryFilter& filter) {
  return PhysicsWorld::Get().OverlapPointAll(point, out, filter);
}
// With objects at z 1, 0 and 0 in creation order, the third wins, because a later equal z replaces
// the earlier one.
Collider2D* Physics2D::OverlapPoint(Vector2 point, const QueryFilter& filter) {
  return PhysicsWorld::Get().OverlapPoint(point, filter);
}

// The direction is normalised first: from (0, 0) along (3, 4) with distance 10 the ray ends at (6,
// 8), and a hit at fraction 0.5 has distance 5.
std::size_t Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, std::vector<RaycastHit2D>& out,
                                  const QueryFilter& filter) {
  return PhysicsWorld::Get().RaycastAll(origin, direction, distance, out, filter);
}
std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                const QueryFilter& filter) {
  std::vector<RaycastHit2D> out;
  RaycastAll(origin, direction, distance, out, filter);
  return out;
}
std::optional<RaycastHit2D> Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance,
                                               const QueryFilter& filter) {
  std::vector<RaycastHit2D> out;
  RaycastAll(origin, direction, distance, out, filter);
  if (out.empty()) return std::nullopt;
  // The list is sorted by distance, so the front is the nearest. When colliders contain the
  // origin, it is the one created first, with a zero normal.
  return out.front();
}

void Physics2D::SyncTransforms() { PhysicsWorld::Get().SyncTransforms(); }
void Physics2D::Simulate(float seconds) { PhysicsWorld::Get().Simulate(seconds); }
void Physics2D::SetIterations(int velocityIterations, int positionIterations) {
  PhysicsWorld::Get().SetIterations(velocityIterations, positionIterations);
}

std::size_t Physics2D::ColliderCount() { return PhysicsWorld::Get().ColliderCount(); }
// Need not match ColliderCount: a box with a size of 0 on an axis is in the world without a shape.
std::size_t Physics2D::FixtureCount() { return PhysicsWorld::Get().FixtureCount(); }
std::size_t Physics2D::BodyCount() { return PhysicsWorld::Get().BodyCount(); }
std::size_t Physics2D::ContactPairCount() { return PhysicsWorld::Get().PairCount(); }

}  // namespace engine::physics
