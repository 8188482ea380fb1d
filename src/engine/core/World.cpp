// Objects and their lifecycle: creation, attachment, activity, hierarchy, finding,
// destruction and scene loads.
//
// Sections: creation and attachment, activity, hierarchy, destruction, finding, holds and
// scene loads, release of memory.

#include "engine/core/World.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/LogHub.h"
#include "engine/core/SlabPool.h"

namespace engine::detail {

// --- creation and attachment ---------------------------------------------------------

World::World() {
  // Made first, the pool is destroyed after the world, which frees the objects in it.
  SlabPool::Get();
  // The stand-in of removed call-list entries: torn down, so no pass ever calls it.
  removedEntry.m_kFlags.tornDown = true;
}

// A torn-down parent is ignored and the object becomes a root. The returned reference outlives
// growth of `objects`, which holds pointers; it ends when ReleaseDead erases the object.
GameObject& World::CreateObject(std::string name, GameObject* parent) {
  if (parent != nullptr && parent->m_isTornDown) parent = nullptr;
  objects.push_back(std::make_unique<GameObject>(ConstructionKey{}, std::move(name)));
  GameObject& object = *objects.back();
  if (parent != nullptr) {
    object.m_pParent = parent;
    parent->m_lChildren.push_back(&object);
    object.m_isActiveInHierarchy = parent->m_isActiveInHierarchy;
  } else {
    roots.push_back(&object);
  }
  return object;
}

// The order matters: back pointers and the activity copy are set, the object takes ownership and
// the passes list the component before any callback can run, so Awake finds it fully attached.
void World::Attach(GameObject& object, std::unique_ptr<Component> component, const PassRuns& runs) {
  if (object.m_isTornDown) throw std::logic_error("AddComponent on a destroyed object '" + object.GetName() + "'");
  Component& c = *component;
  c.m_pGameObject = &object;
  c.m_pTransform = &object.GetTransform();
  c.m_kFlags.objectActive = object.m_isActiveInHierarchy;
  object.m_lComponents.push_back(std::move(component));
  // Not started yet: in the FixedUpdate and Update lists, whatever its class overrides.
  c.m_aPassSlots = {passLists[kFixedPass].Add(&c, runs.fixedUpdate), passLists[kUpdatePass].Add(&c, runs.update),
                    kNotListed};
  // Start does not depend on this list, so a class with a plain LateUpdate is left out from the
  // beginning and keeps kNotListed.
  if (!c.m_kFlags.plainLateUpdate) c.m_aPassSlots[kLatePass] = passLists[kLatePass].Add(&c, runs.lateUpdate);
  if (!object.m_isActiveInHierarchy) return;  // Awake waits for the first activation
  if (m_iHoldDepth > 0) {
    pendingAwake.emplace_back(&c);
  } else {
    AwakeAndEnable(c);
  }
}

void World::AwakeAndEnable(Component& c) {
  if (c.m_kFlags.awoken || c.m_kFlags.tornDown) return;
  // Set before the call, so an Awake that switches its own object off and on cannot run Awake
  // again.
  c.m_kFlags.awoken = true;
  Component* p = &c;
  CallGuarded(p, CallbackKind::Awake, [p] { p->Awake(); });
  // Tested afresh, since Awake may have disabled or destroyed the component or switched its object
  // off.
  if (p->IsAlive() && !p->m_kFlags.tornDown && p->m_kFlags.enabled && p->m_pGameObject->m_isActiveInHierarchy) {
    CallGuarded(p, CallbackKind::OnEnable, [p] { p->OnEnable(); });
  }
}

// Eligibility is read after Start has run, so a component that disables or destroys itself there
// yields false.
bool StartInPass(Component& c) noexcept {
  World::Get().EnsureStarted(c);
  return World::Eligible(&c);
}

// Setting the flag first keeps a nested call from running Start twice. A class that overrides only
// Update leaves the FixedUpdate list here and stays in the Update list; its entry is replaced, not
// erased, so a pass walking the list keeps its place.
void World::EnsureStarted(Component& c) {
  if (c.m_kFlags.started) return;
  c.m_kFlags.started = true;
  if (c.m_kFlags.plainFixedUpdate) Unlist(c, kFixedPass);
  if (c.m_kFlags.plainUpdate) Unlist(c, kUpdatePass);
  Component* p = &c;
  CallGuarded(p, CallbackKind::Start, [p] { p->Start(); });
}

// --- activity --------------------------------------------------------------------------

namespace {
/// The world's scratch lists of the current activity level, cleared.
template <class T>
std::vector<T>& ScratchAt(std::deque<std::vector<T>>& lists, std::size_t depth) {
  while (lists.size() <= depth) lists.emplace_back();
  // Nested levels may add lists while an outer one is in use: emplace_back on a deque leaves
  // references to its elements valid, which a vector would not.
  std::vector<T>& list = lists[depth];
  list.clear();
  return list;
}

/// One level of activity change: its snapshot lists stay the level's until it ends.
class ActivityLevel {
 public:
  // Takes the current depth as its index and raises it: an outer change uses lists 0, one made
  // from its callbacks lists 1. Levels must end in reverse order, as scoped locals do.
  explicit ActivityLevel(World& world) : m_rWorld(world), m_iDepth(world.activityDepth++) {}
  ~ActivityLevel() { --m_rWorld.activityDepth; }
  ActivityLevel(const ActivityLevel&) = delete;
  ActivityLevel& operator=(const ActivityLevel&) = delete;
  // Callbacks may add or remove components, which would break a loop over the live list. The
  // copied pointers stay readable after a TearDown, because memory is only released in
  // ReleaseDead.
  std::vector<Component*>& Components(const GameObject& object) {
    std::vector<Component*>& list = ScratchAt(m_rWorld.activityComponents, m_iDepth);
    for (const auto& c : object.GetAllComponents()) list.push_back(c.get());
    return list;
  }
  // Shares its storage with Objects(), so at one level a call to either discards what the other
  // returned. Components() has a separate list.
  std::vector<GameObject*>& Children(const std::vector<GameObject*>& children) {
    std::vector<GameObject*>& list = Objects();
    list.assign(children.begin(), children.end());
    return list;
  }
  /// The level's empty list of objects.
  std::vector<GameObject*>& Objects() { return ScratchAt(m_rWorld.activityChildren, m_iDepth); }

 private:
  World& m_rWorld;
  std::size_t m_iDepth;
};
}  // namespace

// A component added by one of these callbacks is not in the snapshot; Attach wakes it, as the
// object's active flag is already set.
void World::ActivateComponents(GameObject& object) {
  ActivityLevel level(*this);
  for (Component* c : level.Components(object)) {
    // The object's flag is read for each component, so once a callback switches the object off the
    // rest get no OnEnable.
    if (!c->IsAlive() || c->m_kFlags.tornDown || !object.m_isActiveInHierarchy) continue;
    if (!c->m_kFlags.awoken) {
      if (m_iHoldDepth > 0) {
        pendingAwake.emplace_back(c);
      } else {
        AwakeAndEnable(*c);
      }
    } else if (c->m_kFlags.enabled) {
      CallGuarded(c, CallbackKind::OnEnable, [c] { c->OnEnable(); });
    }
  }
}

void World::DeactivateComponents(GameObject& object) {
  ActivityLevel level(*this);
  for (Component* c : level.Components(object)) {
    if (!c->IsAlive() || c->m_kFlags.tornDown) continue;
    // Coroutines stop for disabled components too; only OnDisable depends on the component being
    // awoken and enabled.
    StopAllCoroutines(*c);
    if (c->m_kFlags.awoken && c->m_kFlags.enabled) {
      CallGuarded(c, CallbackKind::OnDisable, [c] { c->OnDisable(); });
    }
  }
}

// Eligible reads only the component's own flag word, so the object's flag and these copies must
// change together. Children are left to the caller.
void World::SetHierarchyActive(GameObject& object, bool active) {
  object.m_isActiveInHierarchy = active;
  for (const auto& c : object.m_lComponents) c->m_kFlags.objectActive = active;
}

// Recursion ends where the effective state stays the same: when a parent is switched on, a child
// whose own flag is off computes false, equals its old value and keeps its whole subtree
// untouched. The new state is stored before the callbacks, so they already see it.
void World::UpdateHierarchyActivity(GameObject& object, bool parentActive) {
  const bool now = parentActive && object.m_isActiveSelf;
  if (now == object.m_isActiveInHierarchy || object.m_isTornDown) return;
  SetHierarchyActive(object, now);
  if (now) {
    ActivateComponents(object);
  } else {
    DeactivateComponents(object);
  }
  // Copied after the component callbacks, so children they added are visited as well.
  ActivityLevel level(*this);
  for (GameObject* child : level.Children(object.m_lChildren)) {
    // A callback may have moved or destroyed the child meanwhile.
    if (child->m_pParent != &object || child->m_isTornDown) continue;
    // Passes the object's present state, not `now`, since a callback may have switched it back.
    UpdateHierarchyActivity(*child, object.m_isActiveInHierarchy);
  }
}

// Under an inactive parent only the object's own flag changes and no callback runs; it takes
// effect when the parent becomes active.
void World::SetActive(GameObject& object, bool isActive) {
  if (object.m_isActiveSelf == isActive || object.m_isTornDown) return;
  object.m_isActiveSelf = isActive;
  const bool parentActive = object.m_pParent == nullptr || object.m_pParent->m_isActiveInHierarchy;
  UpdateHierarchyActivity(object, parentActive);
}

void World::SetEnabled(Component& c, bool enabled) {
  if (c.m_kFlags.enabled == enabled || c.m_kFlags.tornDown) return;
  c.m_kFlags.enabled = enabled;
  // The flag is kept even when no callback is due: AwakeAndEnable or ActivateComponents reads it
  // later and decides on OnEnable then.
  if (!c.m_kFlags.awoken || c.m_pGameObject == nullptr || !c.m_pGameObject->m_isActiveInHierarchy) return;
  Component* p = &c;
  if (enabled) {
    CallGuarded(p, CallbackKind::OnEnable, [p] { p->OnEnable(); });
  } else {
    CallGuarded(p, CallbackKind::OnDisable, [p] { p->OnDisable(); });
  }
}

// --- hierarchy ----------------------------------------------------------------------------

void World::SetParent(GameObject& object, GameObject* parent, bool worldPositionStays) {
  if (object.m_isTornDown) return;
  if (parent != nullptr && parent->m_isTornDown) throw std::logic_error("SetParent to a destroyed object");
  // Starts at the new parent itself, so parenting an object to itself is refused too. A cycle
  // would make the recursive walks over children endless. Both throws come before anything is
  // changed.
  for (const GameObject* p = parent; p != nullptr; p = p->m_pParent) {
    if (p == &object) throw std::logic_error("SetParent would make '" + object.GetName() + "' its own ancestor");
  }
  if (object.m_pParent == parent) return;  // same parent: order and values stay
  // World values must be read before the relink, because they depend on the old parent.
  const Vector3 worldPosition = object.m_pTransform->GetPosition();
  const float worldRotation = object.m_pTransform->GetRotationZ();
  const Vector3 lossy = object.m_pTransform->GetLossyScale();

  // Chosen while m_pParent is still the old parent. The object goes to the end of its new list, so
  // it becomes the last sibling.
  auto& oldList = object.m_pParent != nullptr ? object.m_pParent->m_lChildren : roots;
  oldList.erase(std::remove(oldList.begin(), oldList.end(), &object), oldList.end());
  object.m_pParent = parent;
  (parent != nullptr ? parent->m_lChildren : roots).push_back(&object);
  object.m_pTransform->NoteWrite();  // the world pose changes with the parent

  if (worldPositionStays) {
    object.m_pTransform->SetRotationZ(worldRotation);
    Vector3 parentScale = parent != nullptr ? parent->m_pTransform->GetLossyScale() : Vector3{1.0f, 1.0f, 1.0f};
    // Finds the local scale that restores the world scale: world 6 under a parent of 2 gives 3. A
    // parent scale of 0 gives 0 instead of a division by zero.
    auto divide = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    object.m_pTransform->SetLocalScale({divide(lossy.x, parentScale.x), divide(lossy.y, parentScale.y),
                                      divide(lossy.z, parentScale.z)});
    object.m_pTransform->SetPosition(worldPosition);
  }
  // Callbacks come last, when links and pose are final.
  UpdateHierarchyActivity(object, parent == nullptr || parent->m_isActiveInHierarchy);
}

// --- destruction ---------------------------------------------------------------------------

void World::RequestDestroy(GameObject& object) {
  // The requested flag keeps an object from being queued twice. Nothing is torn down until
  // ProcessDestroys.
  if (object.m_isTornDown || object.m_isDestroyRequested) return;
  object.m_isDestroyRequested = true;
  destroyQueue.push_back({&object, nullptr, object.LifeToken()});
}

void World::RequestDestroy(Component& component) {
  if (component.m_kFlags.tornDown) return;
  // A component may be queued more than once; the first TearDown ends its life token and
  // ProcessDestroys skips the other entries.
  destroyQueue.push_back({nullptr, &component, component.LifeToken()});
}

void World::Unlist(Component& c, Pass pass) {
  // The stand-in stays in the run of c's class, which goes on past it.
  if (passLists[pass].Replace(c.m_aPassSlots[pass], &c, &removedEntry)) hasRegistryHoles = true;
  c.m_aPassSlots[pass] = kNotListed;
}

void World::Unregister(Component& c) {
  Unlist(c, kFixedPass);
  Unlist(c, kUpdatePass);
  Unlist(c, kLatePass);
}

namespace {
// Lists parents before their children, which is also the order in which TearDown calls them.
void CollectSubtree(GameObject& object, std::vector<GameObject*>& out) {
  out.push_back(&object);
  for (GameObject* child : object.GetChildren()) CollectSubtree(*child, out);
}
}  // namespace

// Works in phases over the whole subtree: OnDisable everywhere, then OnDestroy everywhere, then
// detaching and marking dead. The flag set first makes a nested TearDown of the same object return
// at once. Memory stays until ReleaseDead.
void World::TearDown(GameObject& object) {
  if (object.m_isTornDown) return;
  object.m_isTornDown = true;
  object.m_isDestroyRequested = true;

  ActivityLevel level(*this);
  // This level's list holds the subtree for the whole call; levels opened by callbacks lie deeper
  // and cannot overwrite it.
  std::vector<GameObject*>& subtree = level.Objects();
  CollectSubtree(object, subtree);
  for (GameObject* o : subtree) {
    o->m_isDestroyRequested = true;
    if (!o->m_isActiveInHierarchy) continue;
    ActivityLevel inner(*this);
    for (Component* c : inner.Components(*o)) {
      if (c->m_kFlags.tornDown || !c->m_kFlags.awoken || !c->m_kFlags.enabled) continue;
      CallGuarded(c, CallbackKind::OnDisable, [c] { c->OnDisable(); });
    }
  }
  for (GameObject* o : subtree) {
    ActivityLevel inner(*this);
    for (Component* c : inner.Components(*o)) {
      if (c->m_kFlags.tornDown) continue;
      StopAllCoroutines(*c);
      // Unlike OnDisable, this reaches inactive objects and disabled components, but only those
      // whose Awake was called.
      if (c->m_kFlags.awoken) CallGuarded(c, CallbackKind::OnDestroy, [c] { c->OnDestroy(); });
    }
  }

  // Detach, then mark the whole current subtree dead (callbacks may have added to it).
  auto& list = object.m_pParent != nullptr ? object.m_pParent->m_lChildren : roots;
  list.erase(std::remove(list.begin(), list.end(), &object), list.end());
  subtree.clear();
  CollectSubtree(object, subtree);
  for (GameObject* o : subtree) {
    o->m_isTornDown = true;
    o->m_isDestroyRequested = true;
    // Sets the flags directly, since going through UpdateHierarchyActivity would call OnDisable
    // again.
    SetHierarchyActive(*o, false);
    o->m_pLife->alive = false;
    for (const auto& c : o->m_lComponents) {
      // Stops what an OnDestroy may have started after the first stop.
      StopAllCoroutines(*c);
      c->m_kFlags.tornDown = true;
      c->m_pLife->alive = false;
      Unregister(*c);
    }
  }
  hasDeadObjects = true;
}

void World::TearDown(Component& component) {
  if (component.m_kFlags.tornDown) return;
  GameObject& object = *component.m_pGameObject;
  Component* c = &component;
  if (c->m_kFlags.awoken && c->m_kFlags.enabled && object.m_isActiveInHierarchy) {
    CallGuarded(c, CallbackKind::OnDisable, [c] { c->OnDisable(); });
  }
  if (c->m_kFlags.tornDown) return;  // destroyed from its own OnDisable
  // Set before OnDestroy, so a destroy call from within that callback returns at once.
  c->m_kFlags.tornDown = true;
  StopAllCoroutines(*c);
  if (c->m_kFlags.awoken) CallGuarded(c, CallbackKind::OnDestroy, [c] { c->OnDestroy(); });
  StopAllCoroutines(*c);
  c->m_pLife->alive = false;
  Unregister(*c);
  auto& list = object.m_lComponents;
  auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
  if (it != list.end()) {
    // Kept alive because an activity snapshot or a caller further up may still hold its raw
    // pointer; ReleaseDead frees it.
    graveyard.push_back(std::move(*it));
    list.erase(it);
  }
}

void World::ProcessDestroys() {
  // Destroys requested by OnDestroy callbacks are carried out in the same frame, within
  // a bound that stops a callback which destroys forever.
  for (int round = 0; round < 16 && !destroyQueue.empty(); ++round) {
    // Requests made during the loop go to the other vector, so the one being walked never grows.
    // If A's OnDestroy requests B, A falls in one round and B in the next; what is left after the
    // last round waits for the next call.
    destroyWork.swap(destroyQueue);
    for (DestroyRequest& request : destroyWork) {
      // The token is tested before the pointers are used: a child queued along with its parent is
      // already dead when its own entry comes up.
      if (!request.life || !request.life->alive) continue;
      if (request.object != nullptr) {
        TearDown(*request.object);
      } else if (request.component != nullptr) {
        TearDown(*request.component);
      }
    }
    destroyWork.clear();
  }
}

// --- finding ---------------------------------------------------------------------------------

GameObject* World::FindRelative(const GameObject& from, std::string_view path) {
  const GameObject* current = &from;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    // For "a/b" the segments are "a", then "b"; without a slash substr takes all that is left. An
    // empty path returns `from` itself. The first child of a matching name is taken, with no
    // return to a later namesake.
    const std::string_view segment = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    const GameObject* next = nullptr;
    for (const GameObject* child : current->m_lChildren) {
      if (child->m_strName == segment) {
        next = child;
        break;
      }
    }
    if (next == nullptr) return nullptr;
    current = next;
  }
  return const_cast<GameObject*>(current);
}

namespace {
GameObject* FindByName(GameObject& object, std::string_view name, bool includeInactive) {
  // Skipping the whole subtree loses nothing, as an object below an inactive one is inactive in
  // the hierarchy too.
  if (!includeInactive && !object.IsActiveInHierarchy()) return nullptr;
  if (object.GetName() == name) return &object;
  for (GameObject* child : object.GetChildren()) {
    if (GameObject* found = FindByName(*child, name, includeInactive)) return found;
  }
  return nullptr;
}
}  // namespace

// A plain name is searched at any depth, a path only from a root. One leading slash is dropped
// first, so "/A" counts as a plain name, while "/A/B" needs a root A with a child B.
GameObject* World::Find(std::string_view pathOrName, bool includeInactive) const {
  if (!pathOrName.empty() && pathOrName.front() == '/') pathOrName.remove_prefix(1);
  if (pathOrName.empty()) return nullptr;
  const std::size_t slash = pathOrName.find('/');
  if (slash == std::string_view::npos) {
    for (GameObject* root : roots) {
      if (GameObject* found = FindByName(*root, pathOrName, includeInactive)) return found;
    }
    return nullptr;
  }
  const std::string_view first = pathOrName.substr(0, slash);
  const std::string_view rest = pathOrName.substr(slash + 1);
  for (GameObject* root : roots) {
    if (root->m_strName != first) continue;
    GameObject* found = FindRelative(*root, rest);
    // Only the object found is tested for activity; if it fails, later roots of the same name are
    // still tried.
    if (found != nullptr && (includeInactive || found->m_isActiveInHierarchy)) return found;
  }
  return nullptr;
}

// --- holds and scene loads ---------------------------------------------------------------------

void World::EndHold() {
  // Only the end of the outermost hold wakes the components. The depth is 0 by then, so those
  // added by an Awake below are woken directly.
  if (--m_iHoldDepth > 0) return;
  m_iHoldDepth = 0;
  std::vector<Ref<Component>> list;
  list.swap(pendingAwake);
  for (const Ref<Component>& ref : list) {
    Component* c = ref.Get();
    // A component can be listed twice, when its object is switched off and on during the hold; the
    // awoken flag drops the second entry.
    if (c == nullptr || c->m_kFlags.awoken || c->m_kFlags.tornDown) continue;
    // Those on inactive objects wait for ActivateComponents.
    if (c->m_pGameObject->m_isActiveInHierarchy) AwakeAndEnable(*c);
  }
}

void World::LoadSceneNow(const std::string& name) {
  auto it = scenes.find(name);
  if (it == scenes.end()) return;
  const SceneManager::Builder builder = it->second;  // the builder may re-register scenes
  // A copy, because TearDown erases from `roots`.
  const std::vector<GameObject*> oldRoots = roots;
  for (GameObject* root : oldRoots) {
    if (!root->m_isTornDown && !root->m_isSurvivor) TearDown(*root);
  }
  // Set between teardown and building, so OnDestroy callbacks of the old scene still find the old
  // name and the builder the new one.
  activeScene = name;
  // Released when the function returns, after the builder, so each Awake finds the scene's objects
  // in place.
  AwakeHold hold;
  CallGuarded(nullptr, CallbackKind::SceneBuilder, [&builder] {
    if (builder) builder();
  });
}

// --- release of memory --------------------------------------------------------------------------

void World::ReleaseDead() {
  // Must not run while a pass or an activity change is under way: both rely on pointers and slots
  // that change here.
  graveyard.clear();
  if (hasRegistryHoles) {
    for (std::size_t pass = 0; pass < kPassCount; ++pass) {
      // Closing gaps moves entries, so each component is told its new slot; Unlist would otherwise
      // look in the wrong place.
      passLists[pass].RemoveAll(&removedEntry, [pass](Component& c, std::uint32_t slot) { c.m_aPassSlots[pass] = slot; });
    }
    hasRegistryHoles = false;
  }
  if (hasDeadObjects) {
    objects.erase(std::remove_if(objects.begin(), objects.end(), [](const auto& o) { return o->m_isTornDown; }),
                  objects.end());
    hasDeadObjects = false;
  }
}

}  // namespace engine::detail
