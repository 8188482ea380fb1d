#pragma once
// Internal to the engine core: the one world that holds objects, the update list, step
// functions, scenes, hooks, time and input. Nothing outside src/engine/core includes this.
//
// Sections: state structs, World (objects and lifecycle, coroutine scheduler, frame).

#include <array>
#include <bit>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/PassRun.h"
#include "engine/core/SceneManager.h"

namespace engine {
class Camera;
}  // namespace engine

namespace engine::detail {


constexpr std::size_t kMouseButtons = 3;
constexpr std::size_t kKeyCount = static_cast<std::size_t>(KeyCode::Right) + 1;

struct InputState {
  std::vector<PointerEvent> queuedPointers;
  std::vector<PointerEvent> framePointers;
  std::vector<KeyEvent> queuedKeys;
  std::vector<KeyEvent> frameKeys;
  std::vector<KeyEvent> deferredKeys;  // key ups of PressKey, queued one frame later
  std::vector<TextEvent> queuedTexts;
  std::vector<TextEvent> frameTexts;
  std::uint64_t nextOrder = 0;  // order of key and text events as queued
  std::array<bool, kMouseButtons> down{};
  std::array<bool, kMouseButtons> held{};
  std::array<bool, kMouseButtons> up{};
  std::array<bool, kKeyCount> keyDown{};
  std::array<bool, kKeyCount> keyHeld{};
  std::array<bool, kKeyCount> keyUp{};
  Vector2 mouse{};
  // Touches (Touch.cpp): queued events, events held back for the next frame (one phase
  // change per finger and frame), this frame's touches, and the finger mirrored as the
  // pointer (-1: none).
  std::vector<TouchEvent> queuedTouches;
  std::vector<TouchEvent> heldTouches;
  std::vector<Touch> touches;
  std::vector<TouchEvent> touchWork;  // scratch of ProcessTouches
  std::vector<int> touchChanged;      // fingers that changed phase this frame
  int pointerFinger = -1;
};

/// Screen size and the camera registry (Camera.cpp).
struct ViewState {
  int screenWidth = 1080;
  int screenHeight = 1920;
  std::vector<Ref<Camera>> cameras;    // enabled cameras, in enable order
  std::vector<Camera*> sortedCameras;  // scratch of Camera::GetAllCameras
};

struct HookEntry {
  std::uint64_t id = 0;
  FramePhase phase = FramePhase::FrameStart;
  int order = 0;
  std::function<void()> fn;
  bool removed = false;
};

struct DestroyRequest {
  GameObject* object = nullptr;
  Component* component = nullptr;
  std::shared_ptr<Life> life;
};

class World {
 public:
  /// The one world. Inline: the frame loop and every component reach it many times a frame.
  static World& Get() {
    static World world;
    return world;
  }
  World();

  // --- objects and lifecycle (World.cpp) -------------------------------------------
  GameObject& CreateObject(std::string name, GameObject* parent);
  void Attach(GameObject& object, std::unique_ptr<Component> component, const PassRuns& runs);
  void SetActive(GameObject& object, bool isActive);
  void SetParent(GameObject& object, GameObject* parent, bool worldPositionStays);
  void SetEnabled(Component& component, bool enabled);
  void RequestDestroy(GameObject& object);
  void RequestDestroy(Component& component);
  void TearDown(GameObject& object);
  void TearDown(Component& component);
  GameObject* Find(std::string_view pathOrName, bool includeInactive) const;
  static GameObject* FindRelative(const GameObject& from, std::string_view path);
  void MarkSurvivor(GameObject& object) {
    GameObject* root = &object;
    while (root->m_pParent != nullptr) root = root->m_pParent;
    root->m_isSurvivor = true;
  }
  void BeginHold() { ++m_iHoldDepth; }
  void EndHold();
  void ProcessDestroys();
  void ReleaseDead();
  void LoadSceneNow(const std::string& name);
  /// Awoken, enabled, not torn down, its object active: the passes call it.
  static bool Eligible(const Component* c) { return c != nullptr && (FlagWord(*c) & kEligibleMask) == kEligibleWord; }
  void EnsureStarted(Component& c);
  static bool IsStarted(const Component& c) { return c.m_kFlags.started; }

  // --- step functions (Scheduler.cpp) ----------------------------------------------
  CoroutineHandle StartCoroutine(Component& owner, Coroutine coroutine);
  void StopCoroutine(const Component& owner, CoroutineHandle handle);
  void StopAllCoroutines(const Component& owner);
  bool IsRunning(CoroutineHandle handle) const;
  void RecordWait(CoroutineRecord* record, WaitKind kind, double amount, bool (*check)(const void*),
                  const void* context, const platform::IAsyncOperation* operation);
  void RunCoroutinePass();
  void RunEndOfFramePass();
  void DropAllCoroutines();

  // --- frame (Engine.cpp) ------------------------------------------------------------
  void Tick(float dt);
  void RunHooks(FramePhase phase);
  void MergeHooks();
  void ProcessInput();
  /// Turns the queued touch events into this frame's touches (Touch.cpp); the mirrored
  /// finger's changes are appended to the frame's pointer events.
  void ProcessTouches();
  void ResetState();
  void RunResetListeners();

  /// A component's flags as one word (see kEligibleMask).
  static std::uint64_t FlagWord(const Component& c) { return std::bit_cast<std::uint64_t>(c.m_kFlags); }

  // --- state -------------------------------------------------------------------------
  std::vector<std::unique_ptr<GameObject>> objects;  // all, in creation order
  std::vector<GameObject*> roots;
  // The call lists of the three update passes, each in creation order: the components that
  // pass may call, in runs of one class with its pass function (PassRun.h). A component is in the
  // FixedUpdate and Update lists until it has started (its Start runs in the first of those
  // passes to reach it), and stays in one afterwards only when its class overrides that
  // callback; it is in the LateUpdate list when its class overrides LateUpdate. So a pass
  // reaches no component that surely has nothing to do in it. A removed entry points at
  // `removedEntry`, whose flags are never eligible, so the passes need not test entries
  // for removal; ReleaseDead closes the gaps.
  enum Pass : std::size_t { kFixedPass, kUpdatePass, kLatePass, kPassCount };
  static constexpr std::uint32_t kNotListed = UINT32_MAX;
  std::array<PassList, kPassCount> passLists;
  Component removedEntry;
  bool hasRegistryHoles = false;  // some list has removed entries
  std::vector<std::unique_ptr<Component>> graveyard;
  std::vector<Ref<Component>> pendingAwake;
  std::vector<DestroyRequest> destroyQueue;
  std::vector<DestroyRequest> destroyWork;
  bool hasDeadObjects = false;
  int m_iHoldDepth = 0;
  // Snapshots of an object's components and children while its activity changes, one pair
  // per nesting level (a callback may switch other objects), kept for the next change.
  std::deque<std::vector<Component*>> activityComponents;
  std::deque<std::vector<GameObject*>> activityChildren;
  std::size_t activityDepth = 0;

  std::map<std::string, SceneManager::Builder, std::less<>> scenes;
  std::string activeScene;
  std::optional<std::string> pendingLoad;
  std::shared_ptr<AsyncSceneLoad> asyncLoad;

  std::vector<std::unique_ptr<CoroutineRecord>> pool;
  std::vector<std::uint32_t> freeSlots;
  std::vector<CoroutineRecord*> active;
  std::uint64_t endPassCount = 0;
  std::uint32_t nextGeneration = 1;  // never reset
  int passDepth = 0;  // > 0 while a scheduler pass iterates `active`
  bool activeHasHoles = false;

  std::vector<HookEntry> hooks;
  std::vector<HookEntry> pendingHooks;
  std::vector<HookEntry> resetListeners;  // phase unused; run by Engine::Reset
  std::uint64_t nextHookId = 1;
  bool hooksDirty = false;

  // The loop's clocks live in detail::g_time, where Time's inline getters read them.
  TimeState& time = g_time;
  InputState input;
  ViewState view;
  int targetFrameRate = -1;
  int sleepTimeout = -2;
  int frameDepth = 0;
  int resetDepth = 0;  // > 0 while the reset listeners run


 private:
  void ActivateComponents(GameObject& object);
  void DeactivateComponents(GameObject& object);
  void UpdateHierarchyActivity(GameObject& object, bool parentActive);
  /// Sets the object's active-in-hierarchy flag and its components' copies of it.
  static void SetHierarchyActive(GameObject& object, bool active);
  void AwakeAndEnable(Component& c);
  void Unregister(Component& c);
  /// Takes `c` out of one call list (its entry becomes `removedEntry`).
  void Unlist(Component& c, Pass pass);
  void ReleaseRecord(CoroutineRecord& record);
  void Resume(CoroutineRecord& record);
  void CompactActive();
};

/// A scope in which Awake/OnEnable of newly added components are held (scene and prefab
/// builders).
class AwakeHold {
 public:
  AwakeHold() { World::Get().BeginHold(); }
  ~AwakeHold() { World::Get().EndHold(); }
  AwakeHold(const AwakeHold&) = delete;
  AwakeHold& operator=(const AwakeHold&) = delete;
};

/// Text of what the engine is calling now, for stack texts ("Update of Foo on A/B").
std::string DescribeContext(const Component* component, CallbackKind kind);
/// The demangled dynamic type name of a component.
std::string TypeName(const Component& component);

}  // namespace engine::detail
