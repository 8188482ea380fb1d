// The frame loop, hooks, time, application settings, scenes, reset and error reporting.
//
// Sections: Tick, hooks, input step, Engine facade, Time, Application, SceneManager,
// reset, error reporting.

#include "engine/core/Engine.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <utility>

#include "engine/core/LogHub.h"
#include "engine/core/Random.h"
#include "engine/core/ScopedCounter.h"
#include "engine/core/World.h"

namespace engine {

using detail::World;

namespace detail {

// --- Tick -----------------------------------------------------------------------------

namespace {
/// Runs the pass's call list: each eligible component's callback (guarded, as the pass's
/// kind) in creation order, first Start of those not yet started (not in the LateUpdate
/// pass). Components added meanwhile join from the next pass. Each run of one class is run
/// by its pass function (PassRun.h).
///
/// The callback context is the pass's kind throughout and the called component during
/// each call. Guarded code restores the context it found, so each call leaves it as it
/// was: the component is set before a call, and the context outside the pass is restored
/// once, when it ends.
void RunUpdatePass(World& world, World::Pass pass, CallbackKind kind) noexcept {
  const CallContext context(nullptr, kind);
  const PassList& list = world.passLists[pass];
  const std::size_t count = list.Size();
  // Runs are read anew each time, as a callback may add components (and runs); the last
  // run may grow meanwhile, so it stops at the pass's first count.
  for (std::size_t r = 0; r < list.Runs().size(); ++r) {
    const PassList::Run run = list.Runs()[r];
    if (run.begin >= count) break;
    run.run(list.Items(), run.begin, std::min<std::size_t>(run.end, count));
  }
}
}  // namespace

void World::Tick(float dt) {
  // An exception that escapes the frame (only a failed allocation can) must not leave the
  // engine believing it is still inside it.
  const ScopedCounter inFrame(frameDepth);
  MergeHooks();

  // 1. time (an infinite or NaN dt would poison every later time value)
  const float raw = std::isfinite(dt) && dt > 0.0f ? dt : 0.0f;
  ++time.frame;
  time.unscaledDelta = raw;
  time.delta = std::min(raw, time.maxDelta) * time.timeScale;
  time.stepDelta = time.delta;
  time.gameTime += time.delta;
  time.realTime += raw;

  // 2. frame pollers
  RunHooks(FramePhase::FrameStart);

  // 3. input
  ProcessInput();
  RunHooks(FramePhase::AfterInput);

  // 4. fixed steps
  time.accumulator += time.delta;
  const double fixedDelta = time.fixedDelta;
  if (fixedDelta > 0.0) {
    while (time.accumulator >= fixedDelta) {
      time.inFixed = true;
      time.stepDelta = time.fixedDelta;
      time.fixedTime += fixedDelta;
      if (!passLists[kFixedPass].Empty()) RunUpdatePass(*this, kFixedPass, CallbackKind::FixedUpdate);
      RunHooks(FramePhase::FixedStep);
      time.accumulator -= fixedDelta;
      time.inFixed = false;
      time.stepDelta = time.delta;
    }
  } else {
    time.accumulator = 0.0;
  }

  // 5. Start and Update
  RunUpdatePass(*this, kUpdatePass, CallbackKind::Update);

  // 6. step functions, 7. tweens
  RunCoroutinePass();
  RunHooks(FramePhase::Tween);

  // 8. LateUpdate
  RunUpdatePass(*this, kLatePass, CallbackKind::LateUpdate);
  RunHooks(FramePhase::AfterLateUpdate);

  // 9. end of frame, 10. destroys, 11. scene load and release
  RunEndOfFramePass();
  ProcessDestroys();
  if (pendingLoad) {
    const std::string name = std::move(*pendingLoad);
    pendingLoad.reset();
    LoadSceneNow(name);
  } else if (asyncLoad) {
    if (asyncLoad->m_fProgress < 0.9f) asyncLoad->m_fProgress = 0.9f;
    if (asyncLoad->m_isAllowSceneActivation) {
      const std::shared_ptr<AsyncSceneLoad> op = std::move(asyncLoad);
      asyncLoad.reset();
      LoadSceneNow(op->m_strSceneName);
      op->m_fProgress = 1.0f;
      op->m_isDone = true;
    }
  }
  ReleaseDead();
}

// --- hooks --------------------------------------------------------------------------------

void World::MergeHooks() {
  if (!hooksDirty) return;
  hooks.erase(std::remove_if(hooks.begin(), hooks.end(), [](const HookEntry& h) { return h.removed; }), hooks.end());
  for (HookEntry& h : pendingHooks) {
    if (!h.removed) hooks.push_back(std::move(h));
  }
  pendingHooks.clear();
  std::stable_sort(hooks.begin(), hooks.end(), [](const HookEntry& a, const HookEntry& b) {
    if (a.phase != b.phase) return a.phase < b.phase;
    return a.order < b.order;
  });
  hooksDirty = false;
}

void World::RunHooks(FramePhase phase) {
  const std::size_t count = hooks.size();
  for (std::size_t i = 0; i < count; ++i) {
    HookEntry& h = hooks[i];
    if (h.phase != phase || h.removed || !h.fn) continue;
    CallGuarded(nullptr, CallbackKind::Hook, [&h] { h.fn(); });
  }
}

// --- input step ------------------------------------------------------------------------------

void World::ProcessInput() {
  InputState& in = input;
  in.down.fill(false);
  in.up.fill(false);
  in.keyDown.fill(false);
  in.keyUp.fill(false);
  in.framePointers.clear();
  in.framePointers.insert(in.framePointers.end(), in.queuedPointers.begin(), in.queuedPointers.end());
  in.queuedPointers.clear();
  ProcessTouches();
  in.frameKeys.clear();
  in.frameKeys.insert(in.frameKeys.end(), in.queuedKeys.begin(), in.queuedKeys.end());
  in.queuedKeys.clear();
  for (KeyEvent e : in.deferredKeys) {
    e.order = ++in.nextOrder;
    in.queuedKeys.push_back(e);
  }
  in.deferredKeys.clear();
  in.frameTexts.clear();
  std::swap(in.frameTexts, in.queuedTexts);

  for (const PointerEvent& e : in.framePointers) {
    in.mouse = e.position;
    if (e.button < 0 || static_cast<std::size_t>(e.button) >= kMouseButtons) continue;
    const auto b = static_cast<std::size_t>(e.button);
    if (e.action == PointerAction::Down) {
      in.down[b] = true;
      in.held[b] = true;
    } else if (e.action == PointerAction::Up) {
      in.up[b] = true;
      in.held[b] = false;
    }
  }
  for (const KeyEvent& e : in.frameKeys) {
    const auto k = static_cast<std::size_t>(e.key);
    if (k >= kKeyCount) continue;
    if (e.down) {
      in.keyDown[k] = true;
      in.keyHeld[k] = true;
    } else {
      in.keyUp[k] = true;
      in.keyHeld[k] = false;
    }
  }
}

// --- reset ---------------------------------------------------------------------------------------

void World::ResetState() {
  DropAllCoroutines();
  // Move everything out first so that destructors which call back into the engine see a
  // fresh world.
  auto oldObjects = std::move(objects);
  auto oldGraveyard = std::move(graveyard);
  for (auto& o : oldObjects) {
    o->m_pLife->alive = false;
    for (auto& c : o->m_lComponents) {
      c->m_pLife->alive = false;
      c->m_kFlags.tornDown = true;
    }
  }
  objects.clear();
  roots.clear();
  for (PassList& list : passLists) list.Clear();
  graveyard.clear();
  pendingAwake.clear();
  destroyQueue.clear();
  destroyWork.clear();
  hasDeadObjects = false;
  hasRegistryHoles = false;
  m_iHoldDepth = 0;
  scenes.clear();
  activeScene.clear();
  pendingLoad.reset();
  asyncLoad.reset();
  endPassCount = 0;
  time = TimeState{};
  input = InputState{};
  view = ViewState{};
  targetFrameRate = -1;
  sleepTimeout = -2;
  g_callContext = CallContextState{};
  oldGraveyard.clear();
  oldObjects.clear();
}

void World::RunResetListeners() {
  const std::size_t count = resetListeners.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (resetListeners[i].removed || !resetListeners[i].fn) continue;
    // Copy: a listener may register listeners (reallocating the list) while it runs.
    const std::function<void()> fn = resetListeners[i].fn;
    CallGuarded(nullptr, CallbackKind::Hook, [&fn] { fn(); });
  }
  resetListeners.erase(std::remove_if(resetListeners.begin(), resetListeners.end(),
                                      [](const HookEntry& h) { return h.removed; }),
                       resetListeners.end());
}

// --- error reporting -----------------------------------------------------------------------------

std::string TypeName(const Component& component) {
  const char* mangled = typeid(component).name();
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                       &std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

std::string DescribeContext(const Component* component, CallbackKind kind) {
  std::string text;
  if (component != nullptr) {
    text = TypeName(*component) + "." + std::string(CallbackKindName(kind)) + " ()";
    text += "\n  at " + component->GetGameObject().GetPath();
  } else if (kind != CallbackKind::None) {
    text = "engine " + std::string(CallbackKindName(kind));
  } else {
    text = "(outside any engine callback)";
  }
  return text;
}

void ReportException(const Component* component, CallbackKind kind, std::exception_ptr error) noexcept {
  try {
    std::string message;
    std::string typeName = "unknown exception";
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      message = e.what();
      int status = 0;
      std::unique_ptr<char, decltype(&std::free)> demangled(
          abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status), &std::free);
      typeName = status == 0 && demangled ? demangled.get() : typeid(e).name();
    } catch (...) {
      message = "unknown exception";
    }
    if (message.empty()) message = typeName;
    const std::string stack = typeName + " thrown in " + DescribeContext(component, kind);
    LogHub::Report(message, stack, LogType::Exception);
  } catch (...) {
    // Reporting must never throw out of the engine boundary.
  }
}

}  // namespace detail

std::string_view CallbackKindName(CallbackKind kind) {
  switch (kind) {
    case CallbackKind::None: return "None";
    case CallbackKind::Awake: return "Awake";
    case CallbackKind::OnEnable: return "OnEnable";
    case CallbackKind::Start: return "Start";
    case CallbackKind::FixedUpdate: return "FixedUpdate";
    case CallbackKind::Update: return "Update";
    case CallbackKind::LateUpdate: return "LateUpdate";
    case CallbackKind::OnDisable: return "OnDisable";
    case CallbackKind::OnDestroy: return "OnDestroy";
    case CallbackKind::Coroutine: return "Coroutine";
    case CallbackKind::OnTriggerEnter2D: return "OnTriggerEnter2D";
    case CallbackKind::OnTriggerExit2D: return "OnTriggerExit2D";
    case CallbackKind::OnCollisionEnter2D: return "OnCollisionEnter2D";
    case CallbackKind::OnCollisionStay2D: return "OnCollisionStay2D";
    case CallbackKind::Hook: return "Hook";
    case CallbackKind::SceneBuilder: return "SceneBuilder";
    case CallbackKind::PrefabBuilder: return "PrefabBuilder";
  }
  return "Unknown";
}

// --- Engine facade ----------------------------------------------------------------------------------

void Engine::Tick(float dt) {
  World& world = World::Get();
  if (world.frameDepth > 0) throw std::logic_error("Engine::Tick called inside a frame");
  world.Tick(dt);
}

void Engine::Reset() {
  World& world = World::Get();
  if (world.frameDepth > 0) throw std::logic_error("Engine::Reset called inside a frame");
  if (world.resetDepth > 0) throw std::logic_error("Engine::Reset called from a reset listener");
  world.ResetState();
  {
    // Services reset while the LogHub still has its listeners, so a failing one is reported.
    const ScopedCounter inReset(world.resetDepth);
    world.RunResetListeners();
  }
  LogHub::Reset();
  Random::Reset();
}

HookHandle Engine::AddResetListener(std::function<void()> fn) {
  World& world = World::Get();
  const std::uint64_t id = world.nextHookId++;
  world.resetListeners.push_back({id, FramePhase::FrameStart, 0, std::move(fn), false});
  return HookHandle{id};
}

HookHandle Engine::AddHook(FramePhase phase, std::function<void()> fn, int order) {
  World& world = World::Get();
  const std::uint64_t id = world.nextHookId++;
  world.pendingHooks.push_back({id, phase, order, std::move(fn), false});
  world.hooksDirty = true;
  return HookHandle{id};
}

void Engine::RemoveHook(HookHandle handle) {
  if (!handle.IsSet()) return;
  World& world = World::Get();
  for (auto* list : {&world.hooks, &world.pendingHooks, &world.resetListeners}) {
    for (detail::HookEntry& h : *list) {
      if (h.id == handle.id) {
        h.removed = true;
        world.hooksDirty = true;
      }
    }
  }
}

bool Engine::IsInFrame() { return World::Get().frameDepth > 0; }

// --- Time --------------------------------------------------------------------------------------------

void Time::SetTimeScale(float scale) { detail::g_time.timeScale = scale > 0.0f ? scale : 0.0f; }
void Time::SetFixedDeltaTime(float seconds) {
  detail::g_time.fixedDelta = seconds > 0.0f ? seconds : 0.0f;
  if (detail::g_time.inFixed) detail::g_time.stepDelta = detail::g_time.fixedDelta;
}
void Time::ResetFixedStep() { detail::g_time.accumulator = 0.0; }
void Time::SetMaximumDeltaTime(float seconds) { detail::g_time.maxDelta = seconds > 0.0f ? seconds : 0.0f; }

// --- Application --------------------------------------------------------------------------------------

int Application::GetTargetFrameRate() { return World::Get().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { World::Get().targetFrameRate = fps; }
int Application::GetSleepTimeout() { return World::Get().sleepTimeout; }
void Application::SetSleepTimeout(int timeout) { World::Get().sleepTimeout = timeout; }

// --- SceneManager ---------------------------------------------------------------------------------------

void SceneManager::RegisterScene(std::string name, Builder builder) {
  World::Get().scenes[std::move(name)] = std::move(builder);
}

bool SceneManager::HasScene(std::string_view name) {
  const auto& scenes = World::Get().scenes;
  return scenes.find(name) != scenes.end();
}

void SceneManager::LoadScene(std::string_view name) {
  World& world = World::Get();
  if (!HasScene(name)) {
    LogHub::LogError("Scene '" + std::string(name) + "' couldn't be loaded because it has not been registered");
    return;
  }
  world.pendingLoad = std::string(name);
  if (world.asyncLoad) {
    world.asyncLoad->m_isCancelled = true;
    world.asyncLoad->m_isDone = true;
    world.asyncLoad.reset();
  }
}

std::shared_ptr<AsyncSceneLoad> SceneManager::LoadSceneAsync(std::string_view name) {
  World& world = World::Get();
  if (!HasScene(name)) {
    LogHub::LogError("Scene '" + std::string(name) + "' couldn't be loaded because it has not been registered");
    return nullptr;
  }
  if (world.asyncLoad) {
    world.asyncLoad->m_isCancelled = true;
    world.asyncLoad->m_isDone = true;
  }
  world.pendingLoad.reset();
  world.asyncLoad = std::make_shared<AsyncSceneLoad>(std::string(name));
  return world.asyncLoad;
}

const std::string& SceneManager::GetActiveSceneName() { return World::Get().activeScene; }

bool SceneManager::IsLoadPending() { return World::Get().pendingLoad.has_value(); }

}  // namespace engine
