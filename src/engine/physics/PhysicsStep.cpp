// The fixed step of the physics world: transform sync, the Box2D step, the write-back and
// the contact events; and the layer matrix.
//
// Sections: sync, step, write-back, pairs, events, delivery, layer matrix.

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/ScopedCounter.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::physics::detail {

namespace {
// Carries the world through one fixed step: Simulate pushes changed transforms into Box2D, steps
// it, writes moved bodies back to their objects, then turns Box2D's contact callbacks into enter,
// stay and exit events. The callbacks only leave notes while Box2D runs; ProcessNotes folds them
// into pairs of colliders, BuildEvents derives events from the pairs, and DeliverOne calls the
// handlers once every transform is up to date. Handlers may unregister colliders in the middle of
// a delivery, so events carry slots, activations and a pair serial that are checked again, not
// pointers to pairs. The pair list must stay sorted by serial, since FindPair searches it by
// halving.
bool IsFinitePose(const Pose& pose) {
  return std::isfinite(pose.position.x) && std::isfinite(pose.position.y) && std::isfinite(pose.rotation) &&
         std::isfinite(pose.scale.x) && std::isfinite(pose.scale.y);
}

/// A layer as the matrix indexes it: layers outside 0..31 count as 0.
int MatrixLayer(int layer) { return layer >= 0 && layer < kLayerCount ? layer : 0; }

/// True when the object's world pose may have changed since `reading` (a WriteCount
/// value): a transform on its chain, its own or an ancestor's, was written after it. Tests
/// the chain's kept links from the object up; a written one empties the chain, to be filled
/// anew from the objects the next time.
bool ChainWrittenSince(TransformChain& chain, const GameObject& object, std::uint64_t reading) {
  if (chain.depth == TransformChain::kUnfilled) {
    std::uint8_t n = 0;
    for (const GameObject* o = &object; o != nullptr; o = o->GetParent()) {
      // The test comes before the store, so a chain of exactly kLinks transforms still fits and
      // one more makes it too deep. Such a chain keeps no usable links and is walked through the
      // parents each time.
      if (n == TransformChain::kLinks) {
        n = TransformChain::kTooDeep;
        break;
      }
      chain.links[n++] = &o->GetTransform();
    }
    chain.depth = n;
  }
  if (chain.depth == TransformChain::kTooDeep) {
    for (const GameObject* o = &object; o != nullptr; o = o->GetParent()) {
      if (o->GetTransform().IsWrittenSince(reading)) return true;
    }
    return false;
  }
  for (std::uint8_t i = 0; i < chain.depth; ++i) {
    if (chain.links[i]->IsWrittenSince(reading)) {
      // The write may have been a reparent, after which the links further up would still name the
      // old ancestors. Chains without a write keep their links and skip the walk through the
      // objects.
      chain.depth = TransformChain::kUnfilled;
      return true;
    }
  }
  return false;
}

// Reports the error instead of throwing it, so the sync goes on with the remaining records.
void ReportBadPose(const Component& component) {
  ::engine::detail::ReportException(
      &component, CallbackKind::FixedUpdate,
      std::make_exception_ptr(PhysicsError("'" + component.GetGameObject().GetName() +
                                           "' has a non-finite transform; its physics stays where it was")));
}

/// Sets a flag for a scope.
class FlagScope {
 public:
  explicit FlagScope(bool& flag) : m_rFlag(flag) { m_rFlag = true; }
  // Clears the flag even when the scope is left by an exception. It doesn't restore an earlier
  // value, so two scopes on the same flag must not be nested.
  ~FlagScope() { m_rFlag = false; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& m_rFlag;
};
}  // namespace

// --- sync ---------------------------------------------------------------------------------------

void PhysicsWorld::SyncIfMoved() {
  // Compares one counter, so calling this with nothing written costs almost nothing. Simulate
  // calls SyncTransforms directly instead, because a layer change alone needn't show in the write
  // count.
  if (Transform::WriteCount() != m_iSyncedWrites) SyncTransforms();
}

// Bodies go first, because the colliders attached to them are then compared with the fresh
// position, rotation and scale in the body records.
void PhysicsWorld::SyncTransforms() {
  if (!m_pWorld) {
    // Without a Box2D world nothing has been placed yet. Whatever registers later reads its pose
    // at that moment, so the writes up to now can count as seen.
    m_iSyncedWrites = Transform::WriteCount();
    return;
  }
  // Bodies and colliders were placed from their poses when they were registered; after
  // that only written transforms (their own or an ancestor's) move them. A world that has
  // never synced looks at every transform written at all.
  const std::uint64_t since = m_iSyncedWrites == ~std::uint64_t{0} ? 0 : m_iSyncedWrites;
  for (BodyRecord& record : m_lBodies) {
    if (!record.live || !ChainWrittenSince(record.chain, record.component->GetGameObject(), since)) continue;
    const Pose pose = ComputePose(record.component->GetGameObject());
    if (!IsFinitePose(pose)) {
      // The record and the Box2D body keep their last good pose. As the write count is marked as
      // seen at the end of the sync, the report comes once for a bad write and not again in each
      // step.
      ReportBadPose(*record.component);
      continue;
    }
    // Stored before the early exit below: a change of scale alone doesn't move the body, but its
    // colliders compare against this value to decide on a rebuild.
    record.scale = pose.scale;
    const Vector2 position{pose.position.x, pose.position.y};
    if (position == record.position && pose.rotation == record.rotation) continue;
    // A teleport (a transform write, a tween, a reparent): the velocity stays.
    record.body->SetTransform(ToB2(position), pose.rotation * kDegToRad);
    record.position = position;
    record.rotation = pose.rotation;
  }
  // Layers are re-read only when some object's layer changed since the last sync.
  const bool layersChanged = GameObject::LayerChangeCount() != m_iSyncedLayers;
  m_iSyncedLayers = GameObject::LayerChangeCount();
  for (std::uint32_t slot = 0; slot < m_lColliders.size(); ++slot) {
    ColliderRecord& record = m_lColliders[slot];
    if (!record.live) continue;
    const GameObject& object = record.component->GetGameObject();
    // Stands before the chain test, since an object whose layer changed may have no written
    // transform and would be skipped there.
    if (layersChanged) {
      const int layer = MatrixLayer(object.GetLayer());
      if (layer != record.layer) {
        record.layer = layer;
        // Refilter makes Box2D ask ShouldCollide again for this fixture's contacts and look for
        // new partners. ShouldCollide reads record.layer, so the layer has to be stored first.
        for (b2Fixture* f : record.fixtures) f->Refilter();
      }
    }
    if (!ChainWrittenSince(record.chain, object, since)) continue;
    bool rebuild = false;
    // A collider without a Rigidbody2D above it owns its static body. Moving or turning it only
    // moves that body; just a new scale needs new fixtures.
    if (record.bodySlot == kNone) {
      const Pose pose = ComputePose(object);
      if (!IsFinitePose(pose)) {
        ReportBadPose(*record.component);
        continue;
      }
      const Vector2 position{pose.position.x, pose.position.y};
      if (position != record.position || pose.rotation != record.rotation) {
        record.body->SetTransform(ToB2(position), pose.rotation * kDegToRad);
        record.position = position;
        record.rotation = pose.rotation;
      }
      rebuild = Vector2{std::fabs(pose.scale.x), std::fabs(pose.scale.y)} != record.scale;
    } else {
      const BodyRecord& body = m_lBodies[record.bodySlot];
      // On the body's own object the offset from the body is zero by definition, so only the scale
      // can call for a rebuild.
      if (&body.component->GetGameObject() == &object) {
        rebuild = Vector2{std::fabs(body.scale.x), std::fabs(body.scale.y)} != record.scale;
      } else {
        const Pose pose = ComputePose(object);
        if (!IsFinitePose(pose)) {
          ReportBadPose(*record.component);
          continue;
        }
        // The fixtures sit in the body's frame, so the world offset is turned back by the body's
        // rotation before comparing. With the body at (10, 0) turned 90 degrees and the collider
        // at (10, 2), delta is (0, 2) and the frame position about (2, 0). When parent and child
        // move together this stays the same and the fixtures are kept.
        const Vector2 delta{pose.position.x - body.position.x, pose.position.y - body.position.y};
        rebuild = Rotate2(delta, -body.rotation) != record.framePosition ||
                  pose.rotation - body.rotation != record.frameRotation ||
                  Vector2{std::fabs(pose.scale.x), std::fabs(pose.scale.y)} != record.scale;
      }
    }
    if (rebuild) {
      // RebuildCollider can throw, for instance on a non-finite position. Caught here, one failing
      // collider doesn't keep the others from being synced.
      try {
        RebuildCollider(slot);
      } catch (...) {
        ::engine::detail::ReportException(record.component, CallbackKind::FixedUpdate, std::current_exception());
      }
    }
  }
  m_iSyncedWrites = Transform::WriteCount();
}

// --- step ---------------------------------------------------------------------------------------------

void PhysicsWorld::Simulate(float seconds) {
  // The scratch depth is also above zero while UnregisterCollider delivers exits outside a step,
  // so a handler called from there can't start a step either.
  if (m_isSimulating || m_iScratchDepth > 0) throw PhysicsError("the world cannot step inside its own contact events");
  if (!std::isfinite(seconds) || seconds < 0.0f) throw PhysicsError("a step must last a finite, positive time");
  if (!m_pWorld || seconds == 0.0f) return;
  const FlagScope simulating(m_isSimulating);
  // Must run before the flag for stepping is set: a rebuild destroys fixtures, and the contact
  // ends Box2D raises for them are to be ignored, not noted.
  SyncTransforms();
  m_lNotes.clear();
  // Pairs of fixtures made, moved or refiltered since the last step are found now, so they
  // can touch in this step.
  const_cast<b2ContactManager&>(m_pWorld->GetContactManager()).FindNewContacts();
  {
    // BeginContact and EndContact take notes only while this flag is up, so it covers Step alone.
    const FlagScope stepping(m_isStepping);
    m_pWorld->Step(seconds, m_iVelocityIterations, m_iPositionIterations);
  }
  // Runs before any event goes out, so handlers read the positions of this step.
  WriteBack();
  ProcessNotes();
  std::vector<Event>& events = ScratchEvents();
  BuildEvents(events);
  Deliver(events);
  // Gives back the list taken by ScratchEvents. A handler that unregisters a collider meanwhile
  // gets the next list of the stack, so the one being delivered isn't overwritten.
  --m_iScratchDepth;
}

void PhysicsWorld::SetIterations(int velocity, int position) {
  // Both values are checked before either is stored, so a rejected call changes nothing.
  if (velocity < 1 || position < 1) throw PhysicsError("solver iterations must be at least 1");
  m_iVelocityIterations = velocity;
  m_iPositionIterations = position;
}

// --- write-back -------------------------------------------------------------------------------------------

void PhysicsWorld::WriteBack() {
  // Copies positions only: the bodies are created with fixed rotation, so the step doesn't turn
  // them. A body that reads back the recorded position causes no transform write.
  for (BodyRecord& record : m_lBodies) {
    if (!record.live) continue;
    const Vector2 position = FromB2(record.body->GetPosition());
    if (position == record.position) continue;
    GameObject& object = record.component->GetGameObject();
    Transform& transform = object.GetTransform();
    const Vector3 local = transform.GetLocalPosition();
    if (const GameObject* parent = object.GetParent()) {
      const Vector3 world = ComputePose(object).position;
      // The object's own world z goes into the conversion, so a parent's transform is undone for
      // the real point. The local z is then put back unchanged, as physics works in x and y only.
      const Vector3 inParent = parent->GetTransform().InverseTransformPoint({position.x, position.y, world.z});
      transform.SetLocalPosition({inParent.x, inParent.y, local.z});
      // Going through the parent rounds, so the position is read again as ComputePose gives it.
      // The next sync compares with that same calculation and doesn't take the rounding for a
      // teleport.
      const Vector3 after = ComputePose(object).position;
      record.position = {after.x, after.y};
    } else {
      transform.SetLocalPosition({position.x, position.y, local.z});
      record.position = position;
    }
  }
  // Marks the writes made above as seen. Otherwise the next sync would examine every moved body
  // and everything below it again.
  m_iSyncedWrites = Transform::WriteCount();
}

// --- pairs ----------------------------------------------------------------------------------------------------

void PhysicsWorld::ProcessNotes() {
  // Kept as an index because push_back may move the list and leave an iterator dangling.
  const std::size_t firstNew = m_lPairs.size();
  for (const ContactNote& note : m_lNotes) {
    std::uint32_t a = note.slotA;
    std::uint32_t b = note.slotB;
    // The collider created first becomes side A, so both orders in which Box2D may name the two
    // fixtures lead to the same pair.
    if (m_lColliders[a].serial > m_lColliders[b].serial) std::swap(a, b);
    const std::uint32_t activationA = m_lColliders[a].activation;
    const std::uint32_t activationB = m_lColliders[b].activation;
    Pair* found = nullptr;
    // Searched from the newest, where the pairs added in this step are. The activations belong to
    // the key because a slot can be reused by another collider.
    for (auto it = m_lPairs.rbegin(); it != m_lPairs.rend(); ++it) {
      if (it->slotA == a && it->slotB == b && it->activationA == activationA && it->activationB == activationB) {
        found = &*it;
        break;
      }
    }
    if (note.begin) {
      if (found != nullptr) {
        // Counts touching fixture pairs, not colliders. A box that touches two fixtures of one
        // collider counts 1, then 2; leaving the first gives 1 and the pair lives on, leaving the
        // second gives 0 and ends it. RebuildCollider also sets the count to 0, and begins noted
        // in the next step raise it again without a second enter.
        ++found->fixtureContacts;
        found->trigger = found->trigger || note.sensor;
      } else {
        Pair pair;
        pair.slotA = a;
        pair.slotB = b;
        pair.activationA = activationA;
        pair.activationB = activationB;
        pair.fixtureContacts = 1;
        pair.trigger = note.sensor;
        m_lPairs.push_back(pair);
      }
    } else if (found != nullptr) {
      --found->fixtureContacts;
    }
  }
  m_lNotes.clear();
  // Pairs that began in this step take their places by their colliders' creation order,
  // not by Box2D's inner order.
  auto fresh = m_lPairs.begin() + static_cast<std::ptrdiff_t>(firstNew);
  std::sort(fresh, m_lPairs.end(), [this](const Pair& x, const Pair& y) {
    const std::uint64_t xa = m_lColliders[x.slotA].serial;
    const std::uint64_t ya = m_lColliders[y.slotA].serial;
    if (xa != ya) return xa < ya;
    return m_lColliders[x.slotB].serial < m_lColliders[y.slotB].serial;
  });
  // Serials are handed out after sorting and keep growing, so the whole list stays in ascending
  // order. FindPair depends on this.
  for (auto it = fresh; it != m_lPairs.end(); ++it) it->serial = ++m_iPairSerial;
}

Pair* PhysicsWorld::FindPair(std::uint64_t serial) {
  auto it = std::lower_bound(m_lPairs.begin(), m_lPairs.end(), serial,
                             [](const Pair& p, std::uint64_t s) { return p.serial < s; });
  return it != m_lPairs.end() && it->serial == serial ? &*it : nullptr;
}

// --- events -------------------------------------------------------------------------------------------------------

void PhysicsWorld::BuildEvents(std::vector<Event>& events) {
  // Compacts the list in place: surviving pairs are copied forward to out, ended ones are skipped,
  // and the order is kept.
  auto out = m_lPairs.begin();
  for (auto it = m_lPairs.begin(); it != m_lPairs.end(); ++it) {
    Pair& pair = *it;
    Event e;
    e.pairSerial = pair.serial;
    e.slotA = pair.slotA;
    e.slotB = pair.slotB;
    e.activationA = pair.activationA;
    e.activationB = pair.activationB;
    e.a = m_lColliders[pair.slotA].component;
    e.b = m_lColliders[pair.slotB].component;
    if (pair.fixtureContacts <= 0) {
      // Began and ended within one step: nothing to tell.
      if (!pair.isNew && pair.entered && pair.trigger) {
        e.kind = EventKind::TriggerExit;
        events.push_back(e);
      }
      continue;
    }
    if (pair.isNew) {
      pair.isNew = false;
      e.kind = pair.trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter;
      events.push_back(e);
    } else if (!pair.trigger && pair.entered) {
      e.kind = EventKind::CollisionStay;
      events.push_back(e);
    }
    *out++ = pair;
  }
  m_lPairs.erase(out, m_lPairs.end());
}

// Describes the collision from both sides, using the first touching contact that has points.
// Returns false when there is none; the colliders and objects are then filled in, while normal,
// point and count keep their defaults.
bool PhysicsWorld::FillCollision(const Event& event, Collision2D& fromA, Collision2D& fromB) const {
  const ColliderRecord& a = m_lColliders[event.slotA];
  const ColliderRecord& b = m_lColliders[event.slotB];
  fromA = Collision2D{};
  fromB = Collision2D{};
  fromA.collider = a.component;
  fromA.otherCollider = b.component;
  fromA.gameObject = &b.component->GetGameObject();
  fromB.collider = b.component;
  fromB.otherCollider = a.component;
  fromB.gameObject = &a.component->GetGameObject();
  // Walk the contacts of a moving side: a standing wall may carry hundreds.
  const b2Body* body = a.bodySlot != kNone || b.bodySlot == kNone ? a.body : b.body;
  if (body == nullptr) return false;
  for (const b2ContactEdge* edge = body->GetContactList(); edge != nullptr; edge = edge->next) {
    b2Contact* contact = edge->contact;
    if (!contact->IsTouching()) continue;
    const std::uint32_t sa = SlotOfFixture(contact->GetFixtureA());
    const std::uint32_t sb = SlotOfFixture(contact->GetFixtureB());
    const bool forward = sa == event.slotA && sb == event.slotB;
    if (!forward && !(sa == event.slotB && sb == event.slotA)) continue;
    const int points = contact->GetManifold()->pointCount;
    if (points <= 0) continue;
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    // Box2D's normal points from its fixture A to its fixture B.
    const Vector2 ab = forward ? Vector2{manifold.normal.x, manifold.normal.y}
                               : Vector2{-manifold.normal.x, -manifold.normal.y};
    const Vector2 point = FromB2(manifold.points[0]);
    // Each normal points towards the side that receives it. With A to the left of B, ab is (1, 0),
    // so A gets (-1, 0) and B gets (1, 0).
    fromA.normal = {-ab.x, -ab.y};
    fromB.normal = ab;
    fromA.point = fromB.point = point;
    // The number of points in this one contact, not the sum over all fixtures of the two
    // colliders.
    fromA.contactCount = fromB.contactCount = points;
    return true;
  }
  return false;
}

// --- delivery -------------------------------------------------------------------------------------------------------

void PhysicsWorld::Deliver(std::vector<Event>& events) {
  const ScopedCounter depth(m_iEventDepth);
  for (std::size_t i = 0; i < events.size(); ++i) DeliverOne(events[i]);
}

namespace {
CallbackKind KindOf(EventKind kind) {
  switch (kind) {
    case EventKind::TriggerEnter: return CallbackKind::OnTriggerEnter2D;
    case EventKind::TriggerExit: return CallbackKind::OnTriggerExit2D;
    case EventKind::CollisionEnter: return CallbackKind::OnCollisionEnter2D;
    case EventKind::CollisionStay: return CallbackKind::OnCollisionStay2D;
  }
  return CallbackKind::None;
}
}  // namespace

void PhysicsWorld::DeliverOne(const Event& event) {
  const bool isExit = event.kind == EventKind::TriggerExit;
  // True while both colliders are in the same activation as when the event was built and the pair
  // still exists. A collider switched off and on again has a new activation, so an old event
  // doesn't reach it.
  auto stillCurrent = [this, &event] {
    const ColliderRecord* a = ColliderAt(event.slotA);
    const ColliderRecord* b = ColliderAt(event.slotB);
    return a != nullptr && b != nullptr && a->activation == event.activationA && b->activation == event.activationB &&
           FindPair(event.pairSerial) != nullptr;
  };
  // Exits skip the test because their pair has already left the list, so it would fail every time.
  if (!isExit && !stillCurrent()) return;

  Collision2D fromA;
  Collision2D fromB;
  const bool isCollision = event.kind == EventKind::CollisionEnter || event.kind == EventKind::CollisionStay;
  if (isCollision) FillCollision(event, fromA, fromB);

  const CallbackKind kind = KindOf(event.kind);
  auto deliverTo = [this, kind, &event](Collider2D& receiver, Collider2D& other, const Collision2D& collision) {
    if (!receiver.IsAlive()) return;
    std::vector<Component*>& list = ScratchComponents();
    // Works on a copy of the list, since a handler may add or remove components of this object.
    // Each one is therefore checked again just before its call.
    for (const auto& c : receiver.GetGameObject().GetAllComponents()) list.push_back(c.get());
    for (std::size_t i = 0; i < list.size(); ++i) {
      Component* c = list[i];
      if (!c->IsAlive() || !c->IsActiveAndEnabled()) continue;
      CallGuarded(c, kind, [c, &event, &other, &collision] {
        switch (event.kind) {
          case EventKind::TriggerEnter: c->OnTriggerEnter2D(other); break;
          case EventKind::TriggerExit: c->OnTriggerExit2D(other); break;
          case EventKind::CollisionEnter: c->OnCollisionEnter2D(collision); break;
          case EventKind::CollisionStay: c->OnCollisionStay2D(collision); break;
        }
      });
    }
    // Matches the increment in ScratchComponents. The early return above comes before the list is
    // taken, so the depth stays balanced.
    --m_iReceiverDepth;
  };

  // UnregisterCollider names the leaving collider as silent, so only the other side hears of the
  // exit.
  if (event.silent != event.a) deliverTo(*event.a, *event.b, fromA);
  // A handler of the first side may have switched the pair off.
  if (!isExit && !stillCurrent()) return;
  if (event.silent != event.b) deliverTo(*event.b, *event.a, fromB);
  if (event.kind == EventKind::TriggerEnter || event.kind == EventKind::CollisionEnter) {
    // Looked up anew, because handlers may have changed the pair list. A pair switched off during
    // its own enter never becomes entered and so raises no exit.
    if (Pair* pair = FindPair(event.pairSerial)) pair->entered = true;
  }
}

// --- layer matrix --------------------------------------------------------------------------------------------------------

void PhysicsWorld::SetIgnoreLayers(int a, int b, bool ignore) {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
    throw PhysicsError("layers are 0 to 31 (got " + std::to_string(a) + " and " + std::to_string(b) + ")");
  }
  const std::uint32_t bitB = 1u << b;
  const std::uint32_t bitA = 1u << a;
  const bool was = (m_aIgnore[a] & bitB) != 0;
  if (was == ignore) return;
  if (ignore) {
    // The matrix is kept symmetric. Ignoring layers 3 and 5 sets bit 5 (32) in row 3 and bit 3 (8)
    // in row 5, so ShouldCollide gets the same answer whichever fixture comes first.
    m_aIgnore[a] |= bitB;
    m_aIgnore[b] |= bitA;
  } else {
    m_aIgnore[a] &= ~bitB;
    m_aIgnore[b] &= ~bitA;
  }
  // Contacts that already exist were filtered by the old matrix, so the live fixtures are all
  // filtered again. The early return above spares this when nothing changes.
  for (ColliderRecord& record : m_lColliders) {
    if (!record.live) continue;
    for (b2Fixture* f : record.fixtures) f->Refilter();
  }
}

bool PhysicsWorld::IsIgnoredLayers(int a, int b) const {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
    throw PhysicsError("layers are 0 to 31 (got " + std::to_string(a) + " and " + std::to_string(b) + ")");
  }
  // One row is enough, since SetIgnoreLayers changes both together.
  return (m_aIgnore[a] & (1u << b)) != 0;
}

}  // namespace engine::physics::detail
