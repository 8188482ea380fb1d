#pragma once
// The 2D physics service: settings, the layer matrix and the scene queries.
//
// Sections: PhysicsError, units, QueryFilter, RaycastHit2D, Physics2D.
//
// The world runs over Box2D with no gravity. Bodies (Rigidbody2D) are moved by velocity;
// colliders (Collider2D and its kinds) are components on game objects. Each fixed step of
// the engine (after the FixedUpdate callbacks and the fixed-update tweens) the service
//   1. syncs transform writes into the bodies (teleports, tweens, reparenting, scale),
//   2. steps Box2D once by the fixed delta,
//   3. writes the body positions back into the transforms (x and y; z stays untouched),
//   4. delivers the contact events of the step (see Collider2D.h for their rules).
// Queries see every collider that is enabled on an active object at the moment of the
// call, those made earlier in the same frame and triggers included: transform writes are
// synced first.
//
// Errors of use (a negative radius, a non-finite vector, a layer outside 0..31, a cell size
// of 0) throw PhysicsError at the call; inside an engine callback the engine reports it to
// the LogHub and goes on. Nothing here aborts.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine::physics {

class Collider2D;
class Rigidbody2D;

/// Bad use of the physics layer (bad sizes, non-finite vectors, layers out of range).
class PhysicsError : public std::invalid_argument {
 public:
  explicit PhysicsError(const std::string& what) : std::invalid_argument("Physics2D: " + what) {}
};

/// Box2D metres per world unit. Fixed: the stage and lobby speak world units everywhere,
/// and one unit is about one metre of the objects they show.
inline constexpr float kMetresPerUnit = 1.0f;

/// Layers are 0..31, as on GameObject::SetLayer.
inline constexpr int kLayerCount = 32;
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

/// Which colliders a query reports.
struct QueryFilter {
  /// Bit n set: colliders on layer n are reported.
  std::uint32_t layerMask = kAllLayers;
  /// When not empty, only colliders whose object has this tag.
  std::string_view tag{};
  /// Triggers are reported unless this is false.
  bool includeTriggers = true;
};

/// One collider hit by a ray.
struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vector2 point{};     // where the ray meets the collider (the origin when it starts inside)
  Vector2 normal{};    // the collider's surface normal there ((0, 0) when it starts inside)
  float distance = 0;  // from the origin, in world units
  float fraction = 0;  // distance / the ray's length (0 for a zero-length ray)
};

/// The physics service. All functions are static; the state behind them is dropped by
/// Engine::Reset. Raw pointers handed out by queries are valid in the current callback;
/// keep a Ref<Collider2D> across frames.
class Physics2D {
 public:
  // --- layer matrix ---------------------------------------------------------------------
  /// Whether colliders of layers `a` and `b` touch (both ways). All pairs touch by default.
  /// Throws PhysicsError for a layer outside 0..31.
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);

  // --- queries (results ordered as stated; `out` is cleared first) ---------------------
  /// Colliders whose shapes overlap the circle, in collider creation order. Returns the
  /// count. Throws PhysicsError for a negative or non-finite radius or centre.
  static std::size_t OverlapCircleAll(Vector2 centre, float radius, std::vector<Collider2D*>& out,
                                      const QueryFilter& filter = {});
  static std::vector<Collider2D*> OverlapCircleAll(Vector2 centre, float radius, const QueryFilter& filter = {});
  /// Colliders whose shapes overlap the box of `size` centred at `centre`, turned by
  /// `angleDegrees` counter-clockwise; in collider creation order.
  static std::size_t OverlapBoxAll(Vector2 centre, Vector2 size, float angleDegrees, std::vector<Collider2D*>& out,
                                   const QueryFilter& filter = {});
  static std::vector<Collider2D*> OverlapBoxAll(Vector2 centre, Vector2 size, float angleDegrees = 0.0f,
                                                const QueryFilter& filter = {});
  /// Colliders containing the point, in collider creation order.
  static std::size_t OverlapPointAll(Vector2 point, std::vector<Collider2D*>& out, const QueryFilter& filter = {});
  /// The one collider at the point that a tap selects: the one nearest the camera (the
  /// smallest world z of its object), and of equals the one created last. Null for none.
  static Collider2D* OverlapPoint(Vector2 point, const QueryFilter& filter = {});

  /// Every collider the ray from `origin` along `direction` meets within `distance`
  /// (world units), one hit per collider at its nearest point, sorted by distance (equal
  /// distances by creation order). A collider containing the origin is hit at distance 0.
  /// `direction` need not be unit length; a zero direction or distance 0 tests the origin
  /// point only. Throws PhysicsError for a negative or non-finite distance or vector.
  static std::size_t RaycastAll(Vector2 origin, Vector2 direction, float distance, std::vector<RaycastHit2D>& out,
                                const QueryFilter& filter = {});
  static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                              const QueryFilter& filter = {});
  /// The nearest hit of RaycastAll, if any.
  static std::optional<RaycastHit2D> Raycast(Vector2 origin, Vector2 direction, float distance,
                                             const QueryFilter& filter = {});

  // --- stepping -----------------------------------------------------------------------------
  /// Pushes pending transform writes into the bodies now (queries and the step do this
  /// themselves; offered for callers that read Rigidbody2D positions right after a move).
  static void SyncTransforms();
  /// Steps the world by `seconds` as the engine's fixed step does (sync, step, write-back,
  /// events). The engine calls it; tests of the physics layer may too.
  static void Simulate(float seconds);
  /// Velocity and position iterations of the solver (defaults 8 and 3).
  static void SetIterations(int velocityIterations, int positionIterations);

  // --- inspection ---------------------------------------------------------------------------
  /// Colliders enabled on active objects, and Box2D fixtures and bodies behind them.
  static std::size_t ColliderCount();
  static std::size_t FixtureCount();
  static std::size_t BodyCount();
  /// Collider pairs touching now (triggers and solids).
  static std::size_t ContactPairCount();
};

}  // namespace engine::physics
