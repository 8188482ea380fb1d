#pragma once
// Internal to src/engine/physics: the one physics world behind Physics2D, Rigidbody2D and
// the colliders. Game code uses the public headers only.
//
// Sections: PhysicsWorldAccess, records (bodies, colliders, pairs, events), PhysicsWorld
// (registration, sync, step, events, queries).
//
// Every Box2D call happens outside b2World::Step except the two listener callbacks, which
// only append to a list; so handlers may change the world freely.

#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine::physics {

/// Reaches the private bookkeeping of the components (friend of both).
class PhysicsWorldAccess {
 public:
  static std::uint32_t& Slot(Collider2D& c) { return c.m_iSlot; }
  static std::uint32_t& Slot(Rigidbody2D& b) { return b.m_iSlot; }
  static std::uint32_t SlotOf(const Collider2D& c) { return c.m_iSlot; }
  static std::uint32_t SlotOf(const Rigidbody2D& b) { return b.m_iSlot; }
  static std::uint64_t& Serial(Collider2D& c) { return c.m_iSerial; }
  static Vector2& StoredVelocity(Rigidbody2D& b) { return b.m_vVelocity; }
};

namespace detail {

inline constexpr std::uint32_t kNone = 0xFFFFFFFFu;
inline constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

inline b2Vec2 ToB2(Vector2 v) { return {v.x * kMetresPerUnit, v.y * kMetresPerUnit}; }
inline Vector2 FromB2(b2Vec2 v) { return {v.x / kMetresPerUnit, v.y / kMetresPerUnit}; }
/// Turns `v` by `degrees` counter-clockwise (0 exactly: unchanged).
Vector2 Rotate2(Vector2 v, float degrees);
/// The collider slot of a fixture, kept in its user data as slot + 1.
inline std::uint32_t SlotOfFixture(b2Fixture* fixture) {
  return static_cast<std::uint32_t>(fixture->GetUserData().pointer - 1);
}

/// The world pose of a game object: position, rotation about z (degrees), lossy scale.
struct Pose {
  Vector3 position{};
  float rotation = 0.0f;
  Vector2 scale{1.0f, 1.0f};
};
Pose ComputePose(const GameObject& object);

/// The transforms from an object up to its root, kept so that the sync can tell whether
/// any of them was written without walking the objects. Filled when first tested and again
/// after one of them was written (a reparent writes the object it moves, so a chain that
/// changed is always refilled before its old links above that object are read).
struct TransformChain {
  static constexpr std::uint8_t kLinks = 8;
  static constexpr std::uint8_t kUnfilled = 0;
  static constexpr std::uint8_t kTooDeep = 0xFF;  // deeper than kLinks: the objects are walked
  std::array<const Transform*, kLinks> links{};
  std::uint8_t depth = kUnfilled;
};

struct BodyRecord {
  Rigidbody2D* component = nullptr;
  b2Body* body = nullptr;
  Vector2 position{};  // world pose last pushed or written back
  float rotation = 0.0f;
  Vector2 scale{1.0f, 1.0f};  // lossy scale of the body's object at the last sync
  TransformChain chain;
  bool live = false;
};

struct ColliderRecord {
  Collider2D* component = nullptr;
  b2Body* body = nullptr;           // the attached body's, or the collider's own static body
  std::uint32_t bodySlot = kNone;   // the attached Rigidbody2D, or kNone (own static body)
  std::vector<b2Fixture*> fixtures;
  std::uint32_t activation = 0;     // new at every registration; events carry it
  std::uint64_t serial = 0;         // the collider's creation serial
  Vector2 scale{1.0f, 1.0f};        // absolute lossy scale the shapes were built with
  Vector2 framePosition{};          // place in the body's frame (units) the shapes were built at
  float frameRotation = 0.0f;
  Vector2 position{};               // own static body: world pose last pushed
  float rotation = 0.0f;
  TransformChain chain;
  int layer = 0;
  bool trigger = false;
  bool live = false;
};

/// Two colliders touching, A the one created first. Kept in order of `serial` (the order
/// the pairs began).
struct Pair {
  std::uint64_t serial = 0;
  std::uint32_t slotA = kNone;
  std::uint32_t slotB = kNone;
  std::uint32_t activationA = 0;
  std::uint32_t activationB = 0;
  int fixtureContacts = 0;  // touching Box2D contacts between their fixtures
  bool trigger = false;
  bool isNew = true;      // began in the step being processed
  bool entered = false;   // its enter has been delivered
};

enum class EventKind : std::uint8_t { TriggerEnter, TriggerExit, CollisionEnter, CollisionStay };

struct Event {
  EventKind kind = EventKind::TriggerEnter;
  std::uint64_t pairSerial = 0;
  Collider2D* a = nullptr;
  Collider2D* b = nullptr;
  std::uint32_t slotA = kNone;
  std::uint32_t slotB = kNone;
  std::uint32_t activationA = 0;
  std::uint32_t activationB = 0;
  Collider2D* silent = nullptr;  // a side that is not told (the collider being switched off)
};

/// A contact change reported by Box2D during the step.
struct ContactNote {
  std::uint32_t slotA = kNone;
  std::uint32_t slotB = kNone;
  bool begin = false;
  bool sensor = false;
};

class PhysicsWorld final : public b2ContactListener, public b2ContactFilter {
 public:
  static PhysicsWorld& Get();
  /// True once the service has been torn down at program exit (components dying later
  /// must not reach it).
  static bool IsShutDown();
  ~PhysicsWorld() override;

  // --- registration (PhysicsWorld.cpp) -------------------------------------------------
  std::uint64_t NextColliderSerial() { return ++m_iColliderSerial; }
  void RegisterCollider(Collider2D& collider);
  /// Removes the collider; with `notify` its trigger pairs' exits are delivered now.
  void UnregisterCollider(Collider2D& collider, bool notify);
  /// Rebuilds the shapes (size, offset, trigger, scale or body changed); pairs are kept
  /// and confirmed by the next step.
  void RebuildCollider(std::uint32_t slot);
  void RegisterBody(Rigidbody2D& body);
  void UnregisterBody(Rigidbody2D& body, bool notify);
  b2Body* BodyOf(const Rigidbody2D& body) const;
  void ApplyMass(const Rigidbody2D& body);
  Rigidbody2D* BodyComponentAt(std::uint32_t slot) const {
    return slot < m_lBodies.size() && m_lBodies[slot].live ? m_lBodies[slot].component : nullptr;
  }
  const ColliderRecord* ColliderAt(std::uint32_t slot) const {
    return slot < m_lColliders.size() && m_lColliders[slot].live ? &m_lColliders[slot] : nullptr;
  }

  // --- frame (PhysicsStep.cpp) ----------------------------------------------------------
  void SyncTransforms();
  void SyncIfMoved();
  void Simulate(float seconds);
  void SetIterations(int velocity, int position);
  void SetIgnoreLayers(int a, int b, bool ignore);
  bool IsIgnoredLayers(int a, int b) const;

  // --- queries (PhysicsQueries.cpp) --------------------------------------------------------
  std::size_t OverlapCircle(Vector2 centre, float radius, std::vector<Collider2D*>& out, const QueryFilter& filter);
  std::size_t OverlapBox(Vector2 centre, Vector2 size, float angle, std::vector<Collider2D*>& out,
                         const QueryFilter& filter);
  std::size_t OverlapPointAll(Vector2 point, std::vector<Collider2D*>& out, const QueryFilter& filter);
  Collider2D* OverlapPoint(Vector2 point, const QueryFilter& filter);
  std::size_t RaycastAll(Vector2 origin, Vector2 direction, float distance, std::vector<RaycastHit2D>& out,
                         const QueryFilter& filter);
  bool ColliderContains(const Collider2D& collider, Vector2 point);

  std::size_t ColliderCount() const { return m_iLiveColliders; }
  std::size_t FixtureCount() const;
  std::size_t BodyCount() const { return m_pWorld ? static_cast<std::size_t>(m_pWorld->GetBodyCount()) : 0; }
  std::size_t PairCount() const { return m_lPairs.size(); }

  // --- Box2D callbacks (during Step only) ----------------------------------------------------
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;

 private:
  PhysicsWorld();
  void Reset();
  b2World& World();
  void BuildFixtures(std::uint32_t slot);
  void DestroyFixtures(ColliderRecord& record);
  void AttachCollider(std::uint32_t slot);
  void ReattachSubtree(const GameObject& root);
  std::uint32_t NearestBodySlot(const GameObject& object) const;
  void ResetPairCounts(std::uint32_t slot);
  bool PassesFilter(const ColliderRecord& record, const QueryFilter& filter) const;

  void WriteBack();
  void ProcessNotes();
  void BuildEvents(std::vector<Event>& events);
  void Deliver(std::vector<Event>& events);
  void DeliverOne(const Event& event);
  Pair* FindPair(std::uint64_t serial);
  bool FillCollision(const Event& event, Collision2D& fromA, Collision2D& fromB) const;
  std::vector<Event>& ScratchEvents();
  std::vector<Component*>& ScratchComponents();

  std::unique_ptr<b2World> m_pWorld;
  std::vector<BodyRecord> m_lBodies;
  std::vector<std::uint32_t> m_lFreeBodies;
  std::vector<ColliderRecord> m_lColliders;
  std::vector<std::uint32_t> m_lFreeColliders;
  std::size_t m_iLiveColliders = 0;
  std::vector<Pair> m_lPairs;
  std::vector<ContactNote> m_lNotes;
  std::vector<detail::ShapePiece> m_lPieces;
  // One list per nesting depth of delivery (a deque keeps the outer lists in place).
  std::deque<std::vector<Event>> m_lEventStack;
  std::deque<std::vector<Component*>> m_lReceiverStack;
  std::vector<std::uint32_t> m_lQuerySlots;
  std::vector<RaycastHit2D> m_lQueryHits;
  std::uint32_t m_aIgnore[kLayerCount] = {};  // bit b of entry a: layers a and b never touch
  std::uint64_t m_iColliderSerial = 0;
  std::uint64_t m_iPairSerial = 0;
  std::uint32_t m_iActivation = 0;
  std::uint64_t m_iSyncedWrites = ~std::uint64_t{0};
  std::uint64_t m_iSyncedLayers = ~std::uint64_t{0};
  int m_iVelocityIterations = 8;
  int m_iPositionIterations = 3;
  int m_iEventDepth = 0;
  int m_iScratchDepth = 0;
  int m_iReceiverDepth = 0;
  bool m_isStepping = false;
  bool m_isSimulating = false;
};

}  // namespace detail
}  // namespace engine::physics
