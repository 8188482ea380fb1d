// Scene queries: overlap circle, box and point, and all-hits raycasts.
//
// Sections: shape tests, filters, overlaps, point, raycast.
//
// Every query first pushes pending transform writes into the world, so it sees colliders
// made or moved earlier in the frame. Polygons are stored with a shrunken core and a skin
// (Box2D's rounding); the tests here use the full outline, so a box is hit exactly where
// its collider's size says.

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::physics::detail {

namespace {
bool IsFinite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// --- shape tests -----------------------------------------------------------------------------

/// Whether a point (in the polygon's space) lies in the polygon grown by its radius: the
/// boxes carry a thin skin, a capsule is a thin core with the capsule's radius.
bool RoundedPolygonContains(const b2PolygonShape& poly, b2Vec2 p) {
  const int n = poly.m_count;
  bool inside = true;
  for (int i = 0; i < n; ++i) {
    if (b2Dot(poly.m_normals[i], p - poly.m_vertices[i]) > 0.0f) {
      inside = false;
      break;
    }
  }
  if (inside) return true;
  const float rr = poly.m_radius * poly.m_radius;
  for (int i = 0; i < n; ++i) {
    const b2Vec2 a = poly.m_vertices[i];
    const b2Vec2 e = poly.m_vertices[(i + 1) % n] - a;
    const float t = b2Clamp(b2Dot(p - a, e) / b2Dot(e, e), 0.0f, 1.0f);
    const b2Vec2 q = a + t * e;
    if (b2DistanceSquared(p, q) <= rr) return true;
  }
  return false;
}

/// A ray against a polygon grown by its radius: its faces pushed out along their normals
/// and a circle at each corner. `p1`, `d` in the polygon's space; false when missed.
bool RoundedPolygonRayCast(const b2PolygonShape& poly, b2Vec2 p1, b2Vec2 d, float maxFraction, float& fraction,
                           b2Vec2& normal) {
  const int n = poly.m_count;
  const float r = poly.m_radius;
  bool found = false;
  float best = maxFraction;
  for (int i = 0; i < n; ++i) {
    const b2Vec2 nrm = poly.m_normals[i];
    const float denom = b2Dot(nrm, d);
    if (denom >= 0.0f) continue;  // parallel or leaving
    const b2Vec2 a = poly.m_vertices[i] + r * nrm;
    const b2Vec2 e = poly.m_vertices[(i + 1) % n] - poly.m_vertices[i];
    const float t = b2Dot(nrm, a - p1) / denom;
    if (t < 0.0f || t > best) continue;
    const b2Vec2 q = p1 + t * d;
    const float s = b2Dot(q - a, e) / b2Dot(e, e);
    if (s < 0.0f || s > 1.0f) continue;
    best = t;
    normal = nrm;
    found = true;
  }
  const float dd = b2Dot(d, d);
  if (r > 0.0f && dd > 0.0f) {
    for (int i = 0; i < n; ++i) {
      const b2Vec2 m = p1 - poly.m_vertices[i];
      const float b = b2Dot(m, d);
      const float c = b2Dot(m, m) - r * r;
      const float sigma = b * b - dd * c;
      if (sigma < 0.0f) continue;
      const float t = -(b + std::sqrt(sigma)) / dd;
      if (t < 0.0f || t > best) continue;
      best = t;
      normal = m + t * d;
      normal.Normalize();
      found = true;
    }
  }
  if (found) fraction = best;
  return found;
}

bool FixtureContains(b2Fixture& fixture, b2Vec2 point) {
  const b2Transform& xf = fixture.GetBody()->GetTransform();
  if (fixture.GetType() == b2Shape::e_polygon) {
    return RoundedPolygonContains(*static_cast<const b2PolygonShape*>(fixture.GetShape()), b2MulT(xf, point));
  }
  return fixture.GetShape()->TestPoint(xf, point);
}

bool FixtureRayCast(b2Fixture& fixture, const b2RayCastInput& input, b2RayCastOutput& output) {
  const b2Transform& xf = fixture.GetBody()->GetTransform();
  if (fixture.GetType() == b2Shape::e_polygon) {
    const b2Vec2 p1 = b2MulT(xf, input.p1);
    const b2Vec2 d = b2MulT(xf.q, input.p2 - input.p1);
    b2Vec2 normal;
    if (!RoundedPolygonRayCast(*static_cast<const b2PolygonShape*>(fixture.GetShape()), p1, d, input.maxFraction,
                               output.fraction, normal)) {
      return false;
    }
    output.normal = b2Mul(xf.q, normal);
    return true;
  }
  return fixture.GetShape()->RayCast(&output, input, xf, 0);
}

/// Calls `fn(fixture)` for every fixture whose fat box overlaps `box`; `fn` returns false
/// to stop.
template <class F>
class AabbVisitor final : public b2QueryCallback {
 public:
  explicit AabbVisitor(F& fn) : m_rFn(fn) {}
  bool ReportFixture(b2Fixture* fixture) override { return m_rFn(fixture); }

 private:
  F& m_rFn;
};

template <class F>
void VisitAabb(const b2World& world, const b2AABB& box, F fn) {
  AabbVisitor<F> visitor(fn);
  world.QueryAABB(&visitor, box);
}

/// Ray through the broad phase, testing each candidate fixture against its full outline.
template <class F>
class RayVisitor {
 public:
  RayVisitor(const b2BroadPhase& broadPhase, F& fn) : m_rBroadPhase(broadPhase), m_rFn(fn) {}
  float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
    const auto* proxy = static_cast<const b2FixtureProxy*>(m_rBroadPhase.GetUserData(proxyId));
    m_rFn(*proxy->fixture);
    return input.maxFraction;  // go on: every hit is wanted
  }

 private:
  const b2BroadPhase& m_rBroadPhase;
  F& m_rFn;
};
}  // namespace

// --- filters ---------------------------------------------------------------------------------------

bool PhysicsWorld::PassesFilter(const ColliderRecord& record, const QueryFilter& filter) const {
  if (!filter.includeTriggers && record.trigger) return false;
  const GameObject& object = record.component->GetGameObject();
  const int raw = object.GetLayer();
  const int layer = raw >= 0 && raw < kLayerCount ? raw : 0;
  if ((filter.layerMask & (1u << layer)) == 0) return false;
  return filter.tag.empty() || object.GetTag() == filter.tag;
}

namespace {
/// Sorts slots by their collider's creation serial and drops repeats.
void SortUnique(std::vector<std::uint32_t>& slots, const std::vector<ColliderRecord>& records) {
  std::sort(slots.begin(), slots.end(),
            [&records](std::uint32_t a, std::uint32_t b) { return records[a].serial < records[b].serial; });
  slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
}
}  // namespace

// --- overlaps ----------------------------------------------------------------------------------------------

std::size_t PhysicsWorld::OverlapCircle(Vector2 centre, float radius, std::vector<Collider2D*>& out,
                                        const QueryFilter& filter) {
  out.clear();
  if (!IsFinite(centre) || !std::isfinite(radius) || radius < 0.0f) {
    throw PhysicsError("an overlap circle needs a finite centre and a radius >= 0");
  }
  SyncIfMoved();
  if (!m_pWorld) return 0;
  b2CircleShape circle;
  circle.m_p = b2Vec2(0.0f, 0.0f);
  circle.m_radius = radius * kMetresPerUnit;
  b2Transform xf;
  xf.Set(ToB2(centre), 0.0f);
  b2AABB box;
  circle.ComputeAABB(&box, xf, 0);
  m_lQuerySlots.clear();
  VisitAabb(*m_pWorld, box, [&](b2Fixture* fixture) {
    const std::uint32_t slot = SlotOfFixture(fixture);
    if (!PassesFilter(m_lColliders[slot], filter)) return true;
    if (b2TestOverlap(&circle, 0, fixture->GetShape(), 0, xf, fixture->GetBody()->GetTransform())) {
      m_lQuerySlots.push_back(slot);
    }
    return true;
  });
  SortUnique(m_lQuerySlots, m_lColliders);
  for (std::uint32_t slot : m_lQuerySlots) out.push_back(m_lColliders[slot].component);
  return out.size();
}

std::size_t PhysicsWorld::OverlapBox(Vector2 centre, Vector2 size, float angle, std::vector<Collider2D*>& out,
                                     const QueryFilter& filter) {
  out.clear();
  if (!IsFinite(centre) || !IsFinite(size) || size.x < 0.0f || size.y < 0.0f || !std::isfinite(angle)) {
    throw PhysicsError("an overlap box needs a finite centre and angle and a size >= 0");
  }
  SyncIfMoved();
  if (!m_pWorld) return 0;
  const float hx = std::max(size.x * 0.5f * kMetresPerUnit, 1e-6f);
  const float hy = std::max(size.y * 0.5f * kMetresPerUnit, 1e-6f);
  const float skin = std::min(b2_polygonRadius, 0.25f * std::min(hx, hy));
  b2PolygonShape shape;
  shape.SetAsBox(hx - skin, hy - skin);
  shape.m_radius = skin;
  b2Transform xf;
  xf.Set(ToB2(centre), angle * kDegToRad);
  b2AABB box;
  shape.ComputeAABB(&box, xf, 0);
  m_lQuerySlots.clear();
  VisitAabb(*m_pWorld, box, [&](b2Fixture* fixture) {
    const std::uint32_t slot = SlotOfFixture(fixture);
    if (!PassesFilter(m_lColliders[slot], filter)) return true;
    if (b2TestOverlap(&shape, 0, fixture->GetShape(), 0, xf, fixture->GetBody()->GetTransform())) {
      m_lQuerySlots.push_back(slot);
    }
    return true;
  });
  SortUnique(m_lQuerySlots, m_lColliders);
  for (std::uint32_t slot : m_lQuerySlots) out.push_back(m_lColliders[slot].component);
  return out.size();
}

// --- point -----------------------------------------------------------------------------------------------------

std::size_t PhysicsWorld::OverlapPointAll(Vector2 point, std::vector<Collider2D*>& out, const QueryFilter& filter) {
  out.clear();
  if (!IsFinite(point)) throw PhysicsError("a point query needs a finite point");
  SyncIfMoved();
  if (!m_pWorld) return 0;
  const b2Vec2 p = ToB2(point);
  b2AABB box;
  box.lowerBound = p;
  box.upperBound = p;
  m_lQuerySlots.clear();
  VisitAabb(*m_pWorld, box, [&](b2Fixture* fixture) {
    const std::uint32_t slot = SlotOfFixture(fixture);
    if (PassesFilter(m_lColliders[slot], filter) && FixtureContains(*fixture, p)) m_lQuerySlots.push_back(slot);
    return true;
  });
  SortUnique(m_lQuerySlots, m_lColliders);
  for (std::uint32_t slot : m_lQuerySlots) out.push_back(m_lColliders[slot].component);
  return out.size();
}

Collider2D* PhysicsWorld::OverlapPoint(Vector2 point, const QueryFilter& filter) {
  std::vector<Collider2D*> found;
  OverlapPointAll(point, found, filter);
  Collider2D* best = nullptr;
  float bestZ = 0.0f;
  for (Collider2D* c : found) {  // creation order: a later one wins a tie
    const float z = ComputePose(c->GetGameObject()).position.z;
    if (best == nullptr || z <= bestZ) {
      best = c;
      bestZ = z;
    }
  }
  return best;
}

bool PhysicsWorld::ColliderContains(const Collider2D& collider, Vector2 point) {
  if (!IsFinite(point)) return false;
  SyncIfMoved();
  const ColliderRecord* record = ColliderAt(PhysicsWorldAccess::SlotOf(collider));
  if (record == nullptr) return false;
  const b2Vec2 p = ToB2(point);
  return std::any_of(record->fixtures.begin(), record->fixtures.end(),
                     [p](b2Fixture* f) { return FixtureContains(*f, p); });
}

// --- raycast -------------------------------------------------------------------------------------------------------

std::size_t PhysicsWorld::RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                     std::vector<RaycastHit2D>& out, const QueryFilter& filter) {
  out.clear();
  if (!IsFinite(origin) || !IsFinite(direction) || !std::isfinite(distance) || distance < 0.0f) {
    throw PhysicsError("a raycast needs a finite origin and direction and a distance >= 0");
  }
  SyncIfMoved();
  if (!m_pWorld) return 0;
  m_lQueryHits.clear();
  const b2Vec2 p1 = ToB2(origin);
  // Colliders that hold the origin are hit at distance 0.
  {
    b2AABB box;
    box.lowerBound = p1;
    box.upperBound = p1;
    VisitAabb(*m_pWorld, box, [&](b2Fixture* fixture) {
      const std::uint32_t slot = SlotOfFixture(fixture);
      if (PassesFilter(m_lColliders[slot], filter) && FixtureContains(*fixture, p1)) {
        RaycastHit2D hit;
        hit.collider = m_lColliders[slot].component;
        hit.point = origin;
        m_lQueryHits.push_back(hit);
      }
      return true;
    });
  }
  const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
  if (length > 0.0f && distance > 0.0f) {
    const Vector2 unit{direction.x / length, direction.y / length};
    b2RayCastInput input;
    input.p1 = p1;
    input.p2 = ToB2({origin.x + unit.x * distance, origin.y + unit.y * distance});
    input.maxFraction = 1.0f;
    if (!(input.p2 == input.p1)) {
      auto onFixture = [&](b2Fixture& fixture) {
        const std::uint32_t slot = SlotOfFixture(&fixture);
        if (!PassesFilter(m_lColliders[slot], filter)) return;
        b2RayCastOutput output;
        if (!FixtureRayCast(fixture, input, output)) return;
        RaycastHit2D hit;
        hit.collider = m_lColliders[slot].component;
        hit.fraction = output.fraction;
        hit.distance = output.fraction * distance;
        hit.point = FromB2(input.p1 + output.fraction * (input.p2 - input.p1));
        hit.normal = {output.normal.x, output.normal.y};
        m_lQueryHits.push_back(hit);
      };
      const b2BroadPhase& broadPhase = m_pWorld->GetContactManager().m_broadPhase;
      RayVisitor<decltype(onFixture)> visitor(broadPhase, onFixture);
      broadPhase.RayCast(&visitor, input);
    }
  }
  // One hit per collider, its nearest; then by distance, ties by creation order.
  auto serialOf = [](const RaycastHit2D& h) { return h.collider->GetCreationSerial(); };
  std::sort(m_lQueryHits.begin(), m_lQueryHits.end(), [&](const RaycastHit2D& a, const RaycastHit2D& b) {
    if (serialOf(a) != serialOf(b)) return serialOf(a) < serialOf(b);
    return a.fraction < b.fraction;
  });
  for (const RaycastHit2D& hit : m_lQueryHits) {
    if (out.empty() || out.back().collider != hit.collider) out.push_back(hit);
  }
  // Ties keep creation order through the serial (one hit per collider), so a plain sort
  // gives the stable order without the buffer std::stable_sort takes every call.
  std::sort(out.begin(), out.end(), [&](const RaycastHit2D& a, const RaycastHit2D& b) {
    if (a.fraction != b.fraction) return a.fraction < b.fraction;
    return serialOf(a) < serialOf(b);
  });
  return out.size();
}

}  // namespace engine::physics::detail
