#pragma once
// The base of every behaviour attached to a game object.
//
// Sections: Collision2D, Component (lifecycle callbacks, contact callbacks, step functions).
//
// Lifecycle (the engine calls these; each call is guarded: an exception is reported to the
// LogHub and the engine carries on):
//   - Awake      once, when the component is added to an object that is active in the
//                hierarchy; for an inactive object, when it first becomes active. Inside a
//                scene builder or a prefab builder, Awake (and OnEnable) are held until the
//                builder returns, so the builder's wiring is in place when they run.
//   - OnEnable   after Awake, and whenever the component or its object becomes enabled/active.
//   - Start      once, before the first FixedUpdate or Update the component receives.
//   - FixedUpdate, Update, LateUpdate: see Engine::Tick for the frame order.
//   - OnDisable  when the component is disabled, its object deactivated, or before destroy.
//   - OnDestroy  when it is destroyed, only if Awake ran.
// The constructor runs before the component is attached: use Awake for anything that needs
// GetGameObject().

#include <array>
#include <cstddef>
#include <cstdint>
#include <new>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
namespace detail {
struct PassAccess;
}  // namespace detail

/// One contact of a solid collision, as the physics layer reports it.
struct Collision2D {
  Component* collider = nullptr;       // the receiving side's collider
  Component* otherCollider = nullptr;  // the other side's collider
  GameObject* gameObject = nullptr;    // the other side's object
  Vector2 normal{};                    // from the other side towards the receiver
  Vector2 point{};                     // the first contact point
  int contactCount = 0;                // contact points of the touch (0: no point, no normal)
};

/// The lifecycle flags of a component, side by side in one word so that the frame's update
/// passes test them with one comparison (see detail::World).
struct alignas(8) ComponentFlags {
  bool enabled = true;   // the behaviour's own enabled flag
  bool awoken = false;
  bool started = false;
  bool tornDown = false;  // OnDisable/OnDestroy done, detached
  // The object's active-in-hierarchy flag, kept here by the world whenever the object's
  // changes, so that the update passes need not reach the object.
  bool objectActive = true;
  // Set when the component's class does not override that callback, so that the frame
  // passes skip the call of Component's own empty one (AddComponent sets them).
  bool plainFixedUpdate = false;
  bool plainUpdate = false;
  bool plainLateUpdate = false;
};
static_assert(sizeof(ComponentFlags) == 8);

/// Base of all behaviours. Derive, override the callbacks you need, add with
/// GameObject::AddComponent<T>(args...).
class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject& GetGameObject() const { return *m_pGameObject; }
  Transform& GetTransform() const { return *m_pTransform; }

  /// The behaviour's own enabled flag. Disabled components get no updates.
  bool IsEnabled() const { return m_kFlags.enabled; }
  void SetEnabled(bool enabled);
  /// Enabled, and its object active in the hierarchy.
  bool IsActiveAndEnabled() const;

  /// Convenience: GetGameObject().GetComponent<T>().
  template <class T>
  T* GetComponent() const;

  // --- lifecycle -----------------------------------------------------------
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // --- contacts (delivered by the physics layer after its step) --------------
  virtual void OnTriggerEnter2D(Component& /*otherCollider*/) {}
  virtual void OnTriggerExit2D(Component& /*otherCollider*/) {}
  virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
  virtual void OnCollisionStay2D(const Collision2D& /*collision*/) {}

  // --- step functions -------------------------------------------------------
  /// Runs `coroutine` at once up to its first wait and returns its handle. On an object
  /// that is not active in the hierarchy nothing runs (a warning is logged) and the
  /// returned handle is not running.
  CoroutineHandle StartCoroutine(Coroutine coroutine);
  /// Stops a step function of this component; a stale or foreign handle is ignored.
  void StopCoroutine(CoroutineHandle handle);
  void StopAllCoroutines();

  /// True once the engine has run Awake.
  bool IsAwake() const { return m_kFlags.awoken; }

  // Components live in the engine's slabs (detail::SlabPool), so that those of objects
  // made one after another are neighbours in memory; over-aligned ones on the global heap.
  static void* operator new(std::size_t size);
  static void operator delete(void* storage, std::size_t size) noexcept;
  static void* operator new(std::size_t size, std::align_val_t alignment);
  static void operator delete(void* storage, std::size_t size, std::align_val_t alignment) noexcept;

 private:
  friend class detail::World;
  friend struct detail::PassAccess;
  friend class GameObject;
  GameObject* m_pGameObject = nullptr;
  Transform* m_pTransform = nullptr;  // the object's, kept for the inline getter
  ComponentFlags m_kFlags;
  // Slots in the engine's call lists of the FixedUpdate, Update and LateUpdate passes
  // (detail::World::kNotListed: not in that list).
  std::array<std::uint32_t, 3> m_aPassSlots{};
};

namespace detail {
/// True when the callback named by `member` in T (&T::Update, say) is Component's own: no
/// class between Component and T declares one of that name.
template <class Member>
constexpr bool IsComponentsOwn() {
  return std::is_same_v<Member, void (Component::*)()>;
}
}  // namespace detail

}  // namespace engine
