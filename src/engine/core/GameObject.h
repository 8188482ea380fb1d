#pragma once
// Game objects: named nodes of the scene tree that carry a transform and components.
//
// Sections: GameObject (creation, identity, activity, hierarchy, finding, components),
// free functions Destroy / DestroyImmediate / DontDestroyOnLoad, Component::GetComponent.
//
// Ownership: the engine owns every object; GameObject::Create returns a reference. Keep a
// Ref<GameObject> across frames. Destroy is deferred to the end of the frame (the object
// keeps working until then); DestroyImmediate tears it down at once. In both cases the
// memory is released at the end of the frame, so pointers held inside the current
// callback stay valid until it returns.
//
// Paths: "Canvas/Dialog/Confirm" names a root object and then children by name
// (the first match in child order at each step).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/PassRun.h"
#include "engine/core/Transform.h"

namespace engine {

/// A node of the scene tree. Not copyable; created only through Create (or a Prefab).
class GameObject final : public Object {
 public:
  /// Creates an active object in the active scene, as a root or as the last child of
  /// `parent`.
  static GameObject& Create(std::string name, GameObject* parent = nullptr);

  /// Finds an object that is active in the hierarchy, among the active scene's objects
  /// and the surviving ones. A name without '/' matches any object (depth first over the
  /// roots in creation order); a path starts at a root. Null when none matches.
  static GameObject* Find(std::string_view pathOrName);
  /// Like Find, but inactive objects match too.
  static GameObject* FindIncludingInactive(std::string_view pathOrName);
  /// The root objects, in creation order (those being torn down excluded).
  static const std::vector<GameObject*>& GetRootObjects();

  /// Only the engine can make the key; use Create.
  GameObject(detail::ConstructionKey key, std::string name);
  ~GameObject() override;

  // --- identity -------------------------------------------------------------
  const std::string& GetName() const { return m_strName; }
  void SetName(std::string name) { m_strName = std::move(name); }
  const std::string& GetTag() const { return m_strTag; }
  void SetTag(std::string tag) { m_strTag = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return m_strTag == tag; }
  int GetLayer() const { return m_iLayer; }
  void SetLayer(int layer) {
    if (layer == m_iLayer) return;
    m_iLayer = layer;
    ++s_iLayerChanges;
  }
  /// A count that moves on whenever any object's layer changes (the physics world re-reads
  /// its colliders' layers only then).
  static std::uint64_t LayerChangeCount() { return s_iLayerChanges; }
  /// "Root/Child/Grandchild".
  std::string GetPath() const;

  // --- activity -------------------------------------------------------------
  bool IsActiveSelf() const { return m_isActiveSelf; }
  /// Active itself and every parent active.
  bool IsActiveInHierarchy() const { return m_isActiveInHierarchy; }
  /// Changes the own flag; objects whose hierarchy activity changes get Awake/OnEnable or
  /// OnDisable (and their step functions stopped).
  void SetActive(bool active);
  /// True from a Destroy request (or teardown) on.
  bool IsDestroyRequested() const { return m_isDestroyRequested; }

  // --- hierarchy --------------------------------------------------------------
  Transform& GetTransform() { return *m_pTransform; }
  const Transform& GetTransform() const { return *m_pTransform; }
  GameObject* GetParent() const { return m_pParent; }
  /// Moves the object under `parent` (null: to the roots), as its last child. With
  /// `worldPositionStays` the world position is kept; else the local values are.
  void SetParent(GameObject* parent, bool worldPositionStays = false);
  std::size_t GetChildCount() const { return m_lChildren.size(); }
  /// Throws std::out_of_range past the end.
  GameObject& GetChild(std::size_t index) const;
  const std::vector<GameObject*>& GetChildren() const { return m_lChildren; }
  std::size_t GetSiblingIndex() const;
  void SetSiblingIndex(std::size_t index);
  /// A descendant by relative path ("Dialog/Confirm"); inactive ones included.
  GameObject* FindChild(std::string_view path) const;

  // --- components ---------------------------------------------------------------
  /// Constructs T(args...), attaches it, and (when the object is active) runs Awake and
  /// OnEnable before returning.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "T must derive from engine::Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    // The frame skips the callbacks T leaves to Component (empty ones). A callback that T
    // declares out of sight here (private, overloaded) makes the test fail, so it is called.
    Component& base = ref;
    base.m_kFlags.plainFixedUpdate = detail::LeavesToComponent<T, detail::PassKind::FixedUpdate>();
    base.m_kFlags.plainUpdate = detail::LeavesToComponent<T, detail::PassKind::Update>();
    base.m_kFlags.plainLateUpdate = detail::LeavesToComponent<T, detail::PassKind::LateUpdate>();
    Attach(std::move(component), detail::PassRunsOf<T>());
    return ref;
  }
  /// The first component of type T (or derived), or null.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : m_lComponents) {
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  /// Calls `f(T&)` for every component of type T (or derived), in order, without making a
  /// list; `f` must not add or remove components.
  template <class T, class F>
  void ForEachComponent(F&& f) const {
    for (const auto& c : m_lComponents) {
      if (auto* t = dynamic_cast<T*>(c.get())) f(*t);
    }
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : m_lComponents) {
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
  }
  /// The first T on this object or a descendant (depth first, child order). Without
  /// `includeInactive`, objects inactive in the hierarchy are skipped.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !m_isActiveInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (GameObject* child : m_lChildren) {
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  /// Appends every T on this object and its descendants (depth first) to `out`.
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !m_isActiveInHierarchy) return;
    for (const auto& c : m_lComponents) {
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    for (GameObject* child : m_lChildren) child->GetComponentsInChildren<T>(out, includeInactive);
  }
  /// The first T on this object or a parent.
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o != nullptr; o = o->m_pParent) {
      if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  /// All attached components in the order they were added.
  const std::vector<std::unique_ptr<Component>>& GetAllComponents() const { return m_lComponents; }

 private:
  friend class detail::World;
  void Attach(std::unique_ptr<Component> component, const detail::PassRuns& runs);

  std::string m_strName;
  std::string m_strTag = "Untagged";
  inline static std::uint64_t s_iLayerChanges = 0;
  int m_iLayer = 0;
  bool m_isActiveSelf = true;
  bool m_isActiveInHierarchy = true;
  bool m_isDestroyRequested = false;
  bool m_isSurvivor = false;  // marked to survive scene changes (roots only)
  bool m_isTornDown = false;  // OnDisable/OnDestroy done, detached; memory freed at frame end
  std::unique_ptr<Transform> m_pTransform = std::make_unique<Transform>(*this);
  GameObject* m_pParent = nullptr;
  std::vector<GameObject*> m_lChildren;
  std::vector<std::unique_ptr<Component>> m_lComponents;
};

/// Destroys the object (with its children) at the end of the frame.
void Destroy(GameObject& object);
/// Detaches and destroys the component at the end of the frame.
void Destroy(Component& component);
/// Tears the object down now: OnDisable, OnDestroy, detach; Refs report null at once.
void DestroyImmediate(GameObject& object);
void DestroyImmediate(Component& component);
/// Marks the root of `object` to survive scene changes.
void DontDestroyOnLoad(GameObject& object);

template <class T>
T* Component::GetComponent() const {
  return m_pGameObject != nullptr ? m_pGameObject->GetComponent<T>() : nullptr;
}

}  // namespace engine
