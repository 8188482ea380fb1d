// The physics world: lifetime, poses, and the registration of bodies and colliders with
// the Box2D bodies and fixtures behind them.
//
// Sections: lifetime, poses, bodies, colliders, shapes and fixtures.

#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine::physics::detail {

namespace {
bool g_isShutDown = false;

}  // namespace

Vector2 Rotate2(Vector2 v, float degrees) {
  if (degrees == 0.0f) return v;
  const float r = degrees * kDegToRad;
  const float c = std::cos(r);
  const float s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// --- lifetime ------------------------------------------------------------------------------

PhysicsWorld& PhysicsWorld::Get() {
  static PhysicsWorld world;
  return world;
}

bool PhysicsWorld::IsShutDown() { return g_isShutDown; }

PhysicsWorld::PhysicsWorld() {
  // After the fixed-update tweens (order 0) of the same fixed step.
  Engine::AddHook(FramePhase::FixedStep, [this] { Simulate(Time::FixedDeltaTime()); }, 1000);
  Engine::AddResetListener([this] { Reset(); });
  m_lEventStack.resize(4);
  m_lReceiverStack.resize(4);
  // The raycasts' scratch list, sized once for a ray across a map's walls.
  m_lQueryHits.reserve(64);
}

PhysicsWorld::~PhysicsWorld() {
  g_isShutDown = true;
  // Components still alive at exit point at records that go away now.
  for (ColliderRecord& record : m_lColliders) {
    if (record.live) PhysicsWorldAccess::Slot(*record.component) = kNone;
  }
  for (BodyRecord& record : m_lBodies) {
    if (record.live) PhysicsWorldAccess::Slot(*record.component) = kNone;
  }
}

void PhysicsWorld::Reset() {
  // Engine::Reset dropped every object first; anything left is forgotten without events.
  for (ColliderRecord& record : m_lColliders) {
    if (record.live && record.component != nullptr) PhysicsWorldAccess::Slot(*record.component) = kNone;
  }
  for (BodyRecord& record : m_lBodies) {
    if (record.live && record.component != nullptr) PhysicsWorldAccess::Slot(*record.component) = kNone;
  }
  m_pWorld.reset();
  m_lBodies.clear();
  m_lFreeBodies.clear();
  m_lColliders.clear();
  m_lFreeColliders.clear();
  m_iLiveColliders = 0;
  m_lPairs.clear();
  m_lNotes.clear();
  std::fill(std::begin(m_aIgnore), std::end(m_aIgnore), 0u);
  m_iColliderSerial = 0;
  m_iPairSerial = 0;
  m_iSyncedWrites = ~std::uint64_t{0};
  m_iVelocityIterations = 8;
  m_iPositionIterations = 3;
  m_iEventDepth = 0;
  m_iScratchDepth = 0;
  m_iReceiverDepth = 0;
  m_isStepping = false;
  m_isSimulating = false;
}

b2World& PhysicsWorld::World() {
  if (!m_pWorld) {
    m_pWorld = std::make_unique<b2World>(b2Vec2(0.0f, 0.0f));
    m_pWorld->SetAllowSleeping(false);  // moved colliders must wake nothing
    m_pWorld->SetContinuousPhysics(true);
    m_pWorld->SetContactListener(this);
    m_pWorld->SetContactFilter(this);
  }
  return *m_pWorld;
}

std::size_t PhysicsWorld::FixtureCount() const {
  std::size_t count = 0;
  for (const ColliderRecord& record : m_lColliders) {
    if (record.live) count += record.fixtures.size();
  }
  return count;
}

// --- poses ------------------------------------------------------------------------------------

Pose ComputePose(const GameObject& object) {
  // Walk up once, then apply the chain from the root down.
  std::array<const Transform*, 32> chain{};
  std::size_t depth = 0;
  for (const GameObject* o = &object; o != nullptr; o = o->GetParent()) {
    if (depth == chain.size()) {
      // Deeper than any scene here: fall back to the transform's own walks.
      const Transform& t = object.GetTransform();
      const Vector3 s = t.GetLossyScale();
      return {t.GetPosition(), t.GetRotationZ(), {s.x, s.y}};
    }
    chain[depth++] = &o->GetTransform();
  }
  Pose pose;
  pose.scale = {1.0f, 1.0f};
  float scaleZ = 1.0f;
  for (std::size_t i = depth; i-- > 0;) {
    const Transform& t = *chain[i];
    const Vector3 local = t.GetLocalPosition();
    // A point p of the parent's space lands at parent.position + R(parent) * (S(parent) * p).
    const Vector2 scaled{local.x * pose.scale.x, local.y * pose.scale.y};
    const Vector2 turned = Rotate2(scaled, pose.rotation);
    pose.position = {pose.position.x + turned.x, pose.position.y + turned.y, pose.position.z + local.z * scaleZ};
    const Vector3 s = t.GetLocalScale();
    pose.scale = {pose.scale.x * s.x, pose.scale.y * s.y};
    scaleZ *= s.z;
    pose.rotation += t.GetLocalRotationZ();
  }
  return pose;
}

// --- bodies ---------------------------------------------------------------------------------------

void PhysicsWorld::RegisterBody(Rigidbody2D& component) {
  if (PhysicsWorldAccess::SlotOf(component) != kNone) return;
  std::uint32_t slot;
  if (!m_lFreeBodies.empty()) {
    slot = m_lFreeBodies.back();
    m_lFreeBodies.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(m_lBodies.size());
    m_lBodies.emplace_back();
  }
  BodyRecord& record = m_lBodies[slot];
  const Pose pose = ComputePose(component.GetGameObject());
  if (!std::isfinite(pose.position.x) || !std::isfinite(pose.position.y) || !std::isfinite(pose.rotation)) {
    m_lFreeBodies.push_back(slot);
    throw PhysicsError("body '" + component.GetGameObject().GetName() + "' has a non-finite position");
  }
  b2BodyDef def;
  def.type = component.GetBodyType() == BodyType::Dynamic ? b2_dynamicBody : b2_kinematicBody;
  def.position = ToB2({pose.position.x, pose.position.y});
  def.angle = pose.rotation * kDegToRad;
  def.fixedRotation = true;
  def.allowSleep = false;
  def.gravityScale = 0.0f;
  def.linearVelocity = ToB2(PhysicsWorldAccess::StoredVelocity(component));
  def.userData.pointer = slot + 1;
  record = BodyRecord{};
  record.component = &component;
  record.body = World().CreateBody(&def);
  record.position = {pose.position.x, pose.position.y};
  record.rotation = pose.rotation;
  record.scale = pose.scale;
  record.live = true;
  PhysicsWorldAccess::Slot(component) = slot;
  ApplyMass(component);
  ReattachSubtree(component.GetGameObject());
}

void PhysicsWorld::UnregisterBody(Rigidbody2D& component, bool notify) {
  const std::uint32_t slot = PhysicsWorldAccess::SlotOf(component);
  if (slot == kNone || slot >= m_lBodies.size() || !m_lBodies[slot].live) return;
  BodyRecord& record = m_lBodies[slot];
  const b2Vec2 v = record.body->GetLinearVelocity();
  PhysicsWorldAccess::StoredVelocity(component) = {v.x / kMetresPerUnit, v.y / kMetresPerUnit};
  record.live = false;
  PhysicsWorldAccess::Slot(component) = kNone;
  if (notify) {
    // Its colliders move to the next body up, or stand on their own.
    for (std::uint32_t i = 0; i < m_lColliders.size(); ++i) {
      ColliderRecord& c = m_lColliders[i];
      if (c.live && c.bodySlot == slot) RebuildCollider(i);
    }
  } else {
    for (ColliderRecord& c : m_lColliders) {
      if (c.live && c.bodySlot == slot) {
        c.fixtures.clear();  // Box2D drops them with the body
        c.body = nullptr;
        c.bodySlot = kNone;
      }
    }
  }
  World().DestroyBody(record.body);
  record = BodyRecord{};
  m_lFreeBodies.push_back(slot);
}

b2Body* PhysicsWorld::BodyOf(const Rigidbody2D& component) const {
  const std::uint32_t slot = PhysicsWorldAccess::SlotOf(component);
  return slot < m_lBodies.size() && m_lBodies[slot].live ? m_lBodies[slot].body : nullptr;
}

void PhysicsWorld::ApplyMass(const Rigidbody2D& component) {
  b2Body* body = BodyOf(component);
  if (body == nullptr || body->GetType() != b2_dynamicBody) return;
  b2MassData mass;
  mass.mass = component.GetMass();
  mass.center = b2Vec2(0.0f, 0.0f);
  mass.I = 0.0f;
  body->SetMassData(&mass);
}

std::uint32_t PhysicsWorld::NearestBodySlot(const GameObject& object) const {
  for (const GameObject* o = &object; o != nullptr; o = o->GetParent()) {
    for (const auto& c : o->GetAllComponents()) {
      if (const auto* body = dynamic_cast<const Rigidbody2D*>(c.get())) {
        const std::uint32_t slot = PhysicsWorldAccess::SlotOf(*body);
        if (slot != kNone) return slot;
      }
    }
  }
  return kNone;
}

void PhysicsWorld::ReattachSubtree(const GameObject& root) {
  for (std::uint32_t i = 0; i < m_lColliders.size(); ++i) {
    ColliderRecord& c = m_lColliders[i];
    if (!c.live) continue;
    bool inside = false;
    for (const GameObject* o = &c.component->GetGameObject(); o != nullptr; o = o->GetParent()) {
      if (o == &root) {
        inside = true;
        break;
      }
    }
    if (inside && NearestBodySlot(c.component->GetGameObject()) != c.bodySlot) RebuildCollider(i);
  }
}

// --- colliders --------------------------------------------------------------------------------------

void PhysicsWorld::RegisterCollider(Collider2D& component) {
  if (PhysicsWorldAccess::SlotOf(component) != kNone) return;
  std::uint32_t slot;
  if (!m_lFreeColliders.empty()) {
    slot = m_lFreeColliders.back();
    m_lFreeColliders.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(m_lColliders.size());
    m_lColliders.emplace_back();
  }
  ColliderRecord& record = m_lColliders[slot];
  record.component = &component;
  record.activation = ++m_iActivation;
  record.serial = component.GetCreationSerial();
  const int layer = component.GetGameObject().GetLayer();
  record.layer = layer >= 0 && layer < kLayerCount ? layer : 0;  // others count as layer 0
  record.trigger = component.IsTrigger();
  record.live = true;
  record.fixtures.clear();
  record.body = nullptr;
  record.bodySlot = kNone;
  record.chain = TransformChain{};  // a reused slot's links are the last owner's
  PhysicsWorldAccess::Slot(component) = slot;
  ++m_iLiveColliders;
  try {
    AttachCollider(slot);
  } catch (...) {
    UnregisterCollider(component, false);
    throw;
  }
}

void PhysicsWorld::UnregisterCollider(Collider2D& component, bool notify) {
  const std::uint32_t slot = PhysicsWorldAccess::SlotOf(component);
  if (slot == kNone || slot >= m_lColliders.size() || !m_lColliders[slot].live) return;
  // Exits of its entered trigger pairs; pairs not yet entered go silently.
  std::vector<Event>* events = notify ? &ScratchEvents() : nullptr;
  auto out = m_lPairs.begin();
  for (auto it = m_lPairs.begin(); it != m_lPairs.end(); ++it) {
    if (it->slotA != slot && it->slotB != slot) {
      *out++ = *it;
      continue;
    }
    if (events != nullptr && it->entered && it->trigger) {
      Event e;
      e.kind = EventKind::TriggerExit;
      e.pairSerial = it->serial;
      e.slotA = it->slotA;
      e.slotB = it->slotB;
      e.a = m_lColliders[it->slotA].component;
      e.b = m_lColliders[it->slotB].component;
      e.silent = &component;
      events->push_back(e);
    }
  }
  m_lPairs.erase(out, m_lPairs.end());

  ColliderRecord& record = m_lColliders[slot];
  if (record.bodySlot == kNone && record.body != nullptr) {
    // Its own static body goes with every fixture on it in one pass, however many there are
    // (a stage's wall grid has hundreds).
    record.fixtures.clear();
    World().DestroyBody(record.body);
  } else {
    DestroyFixtures(record);
  }
  record.body = nullptr;
  record.bodySlot = kNone;
  record.live = false;
  record.component = nullptr;
  PhysicsWorldAccess::Slot(component) = kNone;
  m_lFreeColliders.push_back(slot);
  --m_iLiveColliders;

  if (events != nullptr) {
    Deliver(*events);
    --m_iScratchDepth;
  }
}

void PhysicsWorld::RebuildCollider(std::uint32_t slot) {
  ColliderRecord& record = m_lColliders[slot];
  if (!record.live) return;
  DestroyFixtures(record);
  ResetPairCounts(slot);
  record.trigger = record.component->IsTrigger();
  AttachCollider(slot);
}

void PhysicsWorld::ResetPairCounts(std::uint32_t slot) {
  for (Pair& pair : m_lPairs) {
    if (pair.slotA == slot || pair.slotB == slot) pair.fixtureContacts = 0;
  }
}

void PhysicsWorld::AttachCollider(std::uint32_t slot) {
  ColliderRecord& record = m_lColliders[slot];
  const std::uint32_t bodySlot = NearestBodySlot(record.component->GetGameObject());
  const Pose pose = ComputePose(record.component->GetGameObject());
  if (!std::isfinite(pose.position.x) || !std::isfinite(pose.position.y) || !std::isfinite(pose.rotation)) {
    throw PhysicsError("collider on '" + record.component->GetGameObject().GetName() +
                       "' has a non-finite position");
  }
  record.scale = {std::fabs(pose.scale.x), std::fabs(pose.scale.y)};
  if (bodySlot == kNone) {
    // A standing collider: its own static body at the object's pose.
    if (record.bodySlot != kNone || record.body == nullptr) {
      b2BodyDef def;
      def.type = b2_staticBody;
      def.position = ToB2({pose.position.x, pose.position.y});
      def.angle = pose.rotation * kDegToRad;
      def.userData.pointer = 0;
      record.body = World().CreateBody(&def);
    } else {
      record.body->SetTransform(ToB2({pose.position.x, pose.position.y}), pose.rotation * kDegToRad);
    }
    record.bodySlot = kNone;
    record.position = {pose.position.x, pose.position.y};
    record.rotation = pose.rotation;
    record.framePosition = {};
    record.frameRotation = 0.0f;
  } else {
    if (record.bodySlot == kNone && record.body != nullptr) World().DestroyBody(record.body);
    const BodyRecord& body = m_lBodies[bodySlot];
    record.body = body.body;
    record.bodySlot = bodySlot;
    if (&body.component->GetGameObject() == &record.component->GetGameObject()) {
      record.framePosition = {};
      record.frameRotation = 0.0f;
    } else {
      const Vector2 delta{pose.position.x - body.position.x, pose.position.y - body.position.y};
      record.framePosition = Rotate2(delta, -body.rotation);
      record.frameRotation = pose.rotation - body.rotation;
    }
  }
  BuildFixtures(slot);
}

// --- shapes and fixtures ------------------------------------------------------------------------------

void PhysicsWorld::DestroyFixtures(ColliderRecord& record) {
  if (record.body != nullptr) {
    // Box2D finds a fixture by walking the body's list from the newest one, so the newest go
    // first: each is found at the head and a collider of n fixtures goes in O(n), not O(n^2).
    for (auto it = record.fixtures.rbegin(); it != record.fixtures.rend(); ++it) record.body->DestroyFixture(*it);
    // Box2D recomputes the mass from the densities (all 0 here) when a fixture goes: a
    // dynamic body would be left with no mass and could not be pushed any more.
    if (!record.fixtures.empty() && record.bodySlot != kNone) ApplyMass(*m_lBodies[record.bodySlot].component);
  }
  record.fixtures.clear();
}

void PhysicsWorld::BuildFixtures(std::uint32_t slot) {
  ColliderRecord& record = m_lColliders[slot];
  m_lPieces.clear();
  record.component->AppendShapes(m_lPieces);
  const Vector2 offset = record.component->GetOffset();
  const Pose pose = ComputePose(record.component->GetGameObject());
  const Vector2 signedScale = pose.scale;
  const Vector2 absScale = record.scale;
  b2FixtureDef def;
  def.density = 0.0f;  // the body's mass is set on the body
  def.friction = 0.0f;  // units slide along walls
  def.restitution = 0.0f;
  def.isSensor = record.trigger;
  def.userData.pointer = slot + 1;
  record.fixtures.reserve(m_lPieces.size());
  for (const ShapePiece& piece : m_lPieces) {
    const Vector2 local{(piece.centre.x + offset.x) * signedScale.x, (piece.centre.y + offset.y) * signedScale.y};
    const Vector2 inBody = Rotate2(local, record.frameRotation) + record.framePosition;
    const b2Vec2 centre = ToB2(inBody);
    if (piece.kind == ShapePiece::Kind::Capsule) {
      // The segment grows by the radius scaled as a circle's; its length by its own axis.
      const float radius = piece.radius * std::max(absScale.x, absScale.y) * kMetresPerUnit;
      if (!(radius > 0.0f)) continue;
      const float hx = piece.halfSize.x * absScale.x * kMetresPerUnit;
      const float hy = piece.halfSize.y * absScale.y * kMetresPerUnit;
      // Box2D wants a polygon with an area: the core is the segment widened by a sliver (a
      // hundredth of the radius) all round, and the radius shrinks by the same.
      const float sliver = 0.01f * radius;
      b2PolygonShape shape;
      shape.SetAsBox(hx + sliver, hy + sliver, centre, record.frameRotation * kDegToRad);
      shape.m_radius = radius - sliver;
      def.shape = &shape;
      record.fixtures.push_back(record.body->CreateFixture(&def));
    } else if (piece.kind == ShapePiece::Kind::Circle) {
      const float radius = piece.radius * std::max(absScale.x, absScale.y) * kMetresPerUnit;
      if (!(radius > 0.0f)) continue;
      b2CircleShape shape;
      shape.m_p = centre;
      shape.m_radius = radius;
      def.shape = &shape;
      record.fixtures.push_back(record.body->CreateFixture(&def));
    } else {
      const float hx = piece.halfSize.x * absScale.x * kMetresPerUnit;
      const float hy = piece.halfSize.y * absScale.y * kMetresPerUnit;
      if (!(hx > 0.0f) || !(hy > 0.0f)) continue;
      // Box2D rounds polygons with a skin; shrink the core so the outline is the true box.
      const float skin = std::min(b2_polygonRadius, 0.25f * std::min(hx, hy));
      b2PolygonShape shape;
      shape.SetAsBox(hx - skin, hy - skin, centre, record.frameRotation * kDegToRad);
      shape.m_radius = skin;
      def.shape = &shape;
      record.fixtures.push_back(record.body->CreateFixture(&def));
    }
  }
}

bool PhysicsWorld::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
  const ColliderRecord& a = m_lColliders[SlotOfFixture(fixtureA)];
  const ColliderRecord& b = m_lColliders[SlotOfFixture(fixtureB)];
  return (m_aIgnore[a.layer] & (1u << b.layer)) == 0;
}

void PhysicsWorld::BeginContact(b2Contact* contact) {
  if (!m_isStepping) return;
  m_lNotes.push_back({SlotOfFixture(contact->GetFixtureA()), SlotOfFixture(contact->GetFixtureB()), true,
                      contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor()});
}

void PhysicsWorld::EndContact(b2Contact* contact) {
  // Box2D also ends contacts while fixtures are destroyed; those exits are raised by the
  // unregistration itself.
  if (!m_isStepping) return;
  m_lNotes.push_back({SlotOfFixture(contact->GetFixtureA()), SlotOfFixture(contact->GetFixtureB()), false,
                      contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor()});
}

std::vector<Event>& PhysicsWorld::ScratchEvents() {
  if (static_cast<std::size_t>(m_iScratchDepth) >= m_lEventStack.size()) m_lEventStack.emplace_back();
  std::vector<Event>& list = m_lEventStack[static_cast<std::size_t>(m_iScratchDepth++)];
  list.clear();
  return list;
}

std::vector<Component*>& PhysicsWorld::ScratchComponents() {
  if (static_cast<std::size_t>(m_iReceiverDepth) >= m_lReceiverStack.size()) m_lReceiverStack.emplace_back();
  std::vector<Component*>& list = m_lReceiverStack[static_cast<std::size_t>(m_iReceiverDepth++)];
  list.clear();
  return list;
}

}  // namespace engine::physics::detail
