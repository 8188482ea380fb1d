#pragma once
// The frame loop, time, application settings and the guarded-call boundary.
//
// Sections: FramePhase and hooks, Engine (Tick, Reset), Time, Application, CallGuarded.
//
// Engine::Tick(dt) runs one frame in this order (the tested contract):
//   1. time: frame count + 1; unscaled delta = dt (negative or not finite counts as 0); delta =
//      min(dt, maximum delta) * time scale; game time += delta; real time += dt
//   2. FramePhase::FrameStart hooks (frame pollers: the HTTP client, ...)
//   3. input: queued pointer and key events become this frame's input state;
//      FramePhase::AfterInput hooks (the UI hit test)
//   4. fixed steps: the accumulator gains delta; while it holds a fixed delta: Start of
//      components not yet started, FixedUpdate of every component, FramePhase::FixedStep
//      hooks (fixed tweens, physics step, contact delivery); Time::DeltaTime() reads the
//      fixed delta meanwhile. Time scale 0 runs none.
//   5. Start of components not yet started, then Update, in component creation order
//   6. step-function pass (NextFrame, Seconds, RealSeconds, Until, async waits)
//   7. FramePhase::Tween hooks
//   8. LateUpdate in creation order; FramePhase::AfterLateUpdate hooks
//   9. end-of-frame step-function pass (EndOfFrame waits)
//  10. deferred destroys, in request order
//  11. pending scene load (plain or background), then release of destroyed objects' memory
// Components added during a pass join from the next pass; every callback runs guarded.
// Hooks run in (order, registration) sequence; hooks added during a frame join the next.

#include <cstdint>
#include <exception>
#include <functional>
#include <string_view>
#include <utility>

namespace engine {

class Component;

enum class FramePhase { FrameStart, AfterInput, FixedStep, Tween, AfterLateUpdate };

/// Names one registered hook.
struct HookHandle {
  std::uint64_t id = 0;
  bool IsSet() const { return id != 0; }
};

/// What the engine was calling when something was reported (used in stack texts).
enum class CallbackKind {
  None, Awake, OnEnable, Start, FixedUpdate, Update, LateUpdate, OnDisable, OnDestroy,
  Coroutine, OnTriggerEnter2D, OnTriggerExit2D, OnCollisionEnter2D, OnCollisionStay2D,
  Hook, SceneBuilder, PrefabBuilder
};

std::string_view CallbackKindName(CallbackKind kind);

class Engine {
 public:
  /// Runs one frame of `dt` seconds (see the order above).
  static void Tick(float dt);
  /// Back to a fresh world: every object dropped WITHOUT callbacks, step functions
  /// dropped, scenes unregistered, time, input and application settings back to their
  /// defaults, then the reset listeners run, then LogHub listeners are forgotten and
  /// Random is reseeded. Hooks and reset listeners stay registered: they belong to
  /// services, which remove them (RemoveHook) when they go away. Throws
  /// std::logic_error inside a frame and from a reset listener.
  static void Reset();
  /// Registers `fn` to run at every Reset, once the world has been cleared: a service
  /// with state of its own (the tween runner, the UI system) forgets it there. Listeners
  /// run in registration order, each guarded (an exception is reported to the LogHub);
  /// one added while they run waits for the next Reset. Remove it with RemoveHook.
  static HookHandle AddResetListener(std::function<void()> fn);

  /// Registers `fn` to run in `phase` of every frame. Lower `order` runs first.
  static HookHandle AddHook(FramePhase phase, std::function<void()> fn, int order = 0);
  /// A FrameStart hook: a platform service polled once per frame.
  static HookHandle AddFramePoller(std::function<void()> fn) { return AddHook(FramePhase::FrameStart, std::move(fn)); }
  /// Removes a hook or a reset listener (safe inside hooks; unknown handles are ignored).
  static void RemoveHook(HookHandle handle);

  /// True while Tick runs.
  static bool IsInFrame();
};

namespace detail {
/// The clocks of the frame loop; read by Time's inline getters, written by the loop.
struct TimeState {
  double gameTime = 0.0;
  double realTime = 0.0;
  double fixedTime = 0.0;
  double accumulator = 0.0;
  float delta = 0.0f;
  float unscaledDelta = 0.0f;
  float timeScale = 1.0f;
  float fixedDelta = 0.02f;
  float maxDelta = 1.0f / 3.0f;
  std::uint64_t frame = 0;
  bool inFixed = false;
  // What DeltaTime returns: `delta`, or `fixedDelta` inside a fixed step. Kept apart so
  // that the callbacks which read it every frame make one load.
  float stepDelta = 0.0f;
};
inline constinit TimeState g_time{};
}  // namespace detail

/// Engine time. All values are those of the current frame.
class Time {
 public:
  /// Scaled, capped frame time; the fixed delta inside fixed steps.
  static float DeltaTime() { return detail::g_time.stepDelta; }
  static float UnscaledDeltaTime() { return detail::g_time.unscaledDelta; }
  /// Scaled game time since start (sum of DeltaTime; inside a fixed step, the fixed time).
  static float GameTime() { return static_cast<float>(GameTimeExact()); }
  static double GameTimeExact() { return detail::g_time.inFixed ? detail::g_time.fixedTime : detail::g_time.gameTime; }
  /// Unscaled time since start (sum of dt as passed to Tick).
  static float RealtimeSinceStartup() { return static_cast<float>(detail::g_time.realTime); }
  static double RealtimeExact() { return detail::g_time.realTime; }
  /// Number of frames begun (1 during the first Tick).
  static std::uint64_t FrameCount() { return detail::g_time.frame; }
  static float TimeScale() { return detail::g_time.timeScale; }
  /// Negative values count as 0.
  static void SetTimeScale(float scale);
  /// Default 0.02 s.
  static float FixedDeltaTime() { return detail::g_time.fixedDelta; }
  static void SetFixedDeltaTime(float seconds);
  /// Drops the time gathered towards the next fixed step, so the fixed steps fall on the
  /// same frames from here on whatever ran before (a replay from a known point).
  static void ResetFixedStep();
  /// Cap on one frame's scaled delta before scaling; default 1/3 s.
  static float MaximumDeltaTime() { return detail::g_time.maxDelta; }
  static void SetMaximumDeltaTime(float seconds);
  /// True inside the fixed steps of a frame.
  static bool InFixedStep() { return detail::g_time.inFixed; }
};

/// Plain stored application settings with no effect headless.
class Application {
 public:
  static constexpr int kNeverSleep = -1;
  /// -1 by default (platform default).
  static int GetTargetFrameRate();
  static void SetTargetFrameRate(int fps);
  /// Seconds before the screen dims, or kNeverSleep. Default -2 (system setting).
  static int GetSleepTimeout();
  static void SetSleepTimeout(int timeout);
};

namespace detail {
/// Reports an exception that escaped `kind` of `component` (which may be null).
void ReportException(const Component* component, CallbackKind kind, std::exception_ptr error) noexcept;
/// Saves and restores the current callback context for stack texts.
/// The callback that runs now (for the stack text of a report). A plain global that is
/// constant-initialised, so the guarded call that every callback goes through costs two
/// loads and two stores.
struct CallContextState {
  const Component* component = nullptr;
  CallbackKind kind = CallbackKind::None;
};
inline constinit CallContextState g_callContext{};

class CallContext {
 public:
  CallContext(const Component* component, CallbackKind kind) noexcept
      : m_pSavedComponent(g_callContext.component), m_eSavedKind(g_callContext.kind) {
    g_callContext.component = component;
    g_callContext.kind = kind;
  }
  ~CallContext() {
    g_callContext.component = m_pSavedComponent;
    g_callContext.kind = m_eSavedKind;
  }
  CallContext(const CallContext&) = delete;
  CallContext& operator=(const CallContext&) = delete;

 private:
  const Component* m_pSavedComponent;
  CallbackKind m_eSavedKind;
};
}  // namespace detail

/// Runs `fn` at the engine boundary: an exception is reported to the LogHub with the
/// callback kind and the component's object path, and false returned. Used by the engine
/// for every callback and by layers that deliver callbacks themselves (physics contacts).
template <class F>
bool CallGuarded(const Component* component, CallbackKind kind, F&& fn) noexcept {
  detail::CallContext context(component, kind);
  try {
    fn();
    return true;
  } catch (...) {
    detail::ReportException(component, kind, std::current_exception());
    return false;
  }
}

}  // namespace engine
