#pragma once
// Step functions: C++20 coroutines owned by a component and resumed by the frame loop.
//
// Sections: CoroutineHandle, wait kinds (detail), Coroutine (the return type and its
// promise), the awaitables NextFrame / EndOfFrame / Seconds / RealSeconds / Until, waiting on
// a platform::IAsyncOperation, and awaiting a nested step function.
//
// Contract (pinned by tests):
//   - Component::StartCoroutine runs the step function at once up to its first wait.
//   - co_await NextFrame()      resumes at the step-function pass of the next frame.
//   - co_await EndOfFrame()     resumes at the end-of-frame pass of this frame (the next
//                               frame's when already in or past that pass).
//   - co_await Seconds(t)       resumes at the first step-function pass of a later frame at
//                               which scaled game time >= time at the wait + t (timeScale 0
//                               holds it).
//   - co_await RealSeconds(t)   the same on unscaled real time.
//   - co_await Until(pred)      continues at once when pred() is true, else resumes at the
//                               first later step-function pass where it is.
//   - co_await op               (a platform::IAsyncOperation& or a shared_ptr to one) resumes
//                               at the first step-function pass of a later frame at which
//                               op.IsDone(). A reference must outlive the wait.
//   - co_await Child()          runs the nested step function at once; the caller resumes
//                               as soon as the child finishes. An exception of the child
//                               is rethrown in the caller.
//   - An exception escaping the outermost step function is reported to the LogHub; that
//     step function is finished.
//   - Step functions stop by handle, with StopAllCoroutines, and when their owner is
//     destroyed or its object deactivated. A stopped step function's frame is destroyed
//     (its locals' destructors run) and never resumed.
//   - Waiting allocates nothing: a wait is recorded in the step function's scheduler record.
//
// Temporaries in a co_await expression: when a step function is stopped while it waits,
// GCC 12 destroys a lambda or a braced aggregate that was made as a temporary inside the
// awaited expression twice (a lambda capturing a string frees it twice). So inside a
// co_await expression, make no lambda that captures something with a destructor and no
// braced struct holding one: name it first (`auto done = [...]{...}; co_await ...`).
// Until predicates are held to this at compile time: they may capture only pointers,
// references and numbers.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/AsyncOperation.h"

namespace engine {

class Component;

/// Identifies a started step function; stale handles are recognised (slot + generation).
class CoroutineHandle {
 public:
  CoroutineHandle() = default;
  CoroutineHandle(std::uint32_t slot, std::uint32_t generation) : m_iSlot(slot), m_iGeneration(generation) {}
  /// True when the handle names a step function (running or finished).
  bool IsSet() const { return m_iGeneration != 0; }
  /// True while the step function it names has neither finished nor been stopped.
  bool IsRunning() const;
  std::uint32_t Slot() const { return m_iSlot; }
  std::uint32_t Generation() const { return m_iGeneration; }
  bool operator==(const CoroutineHandle&) const = default;

 private:
  std::uint32_t m_iSlot = 0;
  std::uint32_t m_iGeneration = 0;
};

namespace detail {

enum class WaitKind : std::uint8_t { None, NextFrame, EndOfFrame, Seconds, RealSeconds, Until, Async };

/// The scheduler's record of one running chain of step functions (outermost + nested).
struct CoroutineRecord {
  std::coroutine_handle<> root;      // outermost frame, owned by this record
  std::coroutine_handle<> leaf;      // innermost frame, the one to resume
  Component* owner = nullptr;
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;  // of the current step function; 0 when free
  bool inUse = false;
  bool running = false;        // being resumed right now
  bool stopRequested = false;  // stopped while running; torn down when it suspends
  bool finished = false;       // outermost frame has completed
  WaitKind kind = WaitKind::None;
  std::uint64_t stamp = 0;     // frame count (or end-of-frame pass number) at the wait
  double until = 0.0;          // Seconds / RealSeconds deadline
  bool (*check)(const void*) = nullptr;  // Until predicate, type-erased
  const void* context = nullptr;
  const platform::IAsyncOperation* operation = nullptr;
  std::exception_ptr error;    // exception that ended the outermost frame
};

/// Records a wait of the chain that `record` belongs to. Throws std::logic_error when the
/// step function was not started through Component::StartCoroutine.
void RecordWait(CoroutineRecord* record, WaitKind kind, double amount, bool (*check)(const void*),
                const void* context, const platform::IAsyncOperation* operation);

/// Memory for step-function frames. Freed frames are kept per size class (64-byte steps up
/// to 2 KiB) on the thread that freed them and handed out again, so that a scene that starts
/// a step function for every splash or shot allocates nothing once it has run a while. The
/// cache holds at most as many frames as were alive at once; larger frames use the heap.
void* AllocateFrame(std::size_t size);
void FreeFrame(void* frame, std::size_t size) noexcept;

}  // namespace detail

/// Wait for the next frame's step-function pass.
struct NextFrame {};
/// Wait for this frame's end-of-frame pass.
struct EndOfFrame {};
/// Wait `seconds` of scaled game time.
struct Seconds {
  float seconds = 0.0f;
  explicit Seconds(float s) : seconds(s) {}
};
/// Wait `seconds` of unscaled real time.
struct RealSeconds {
  float seconds = 0.0f;
  explicit RealSeconds(float s) : seconds(s) {}
};

namespace detail {
template <class F>
struct UntilWait {
  F predicate;
};
}  // namespace detail

/// Wait until `predicate()` is true (checked once per step-function pass). The predicate
/// may capture only what needs no destructor (pointers, references, numbers): see the
/// note on temporaries in co_await expressions above.
template <class F>
detail::UntilWait<std::decay_t<F>> Until(F&& predicate) {
  static_assert(std::is_trivially_destructible_v<std::decay_t<F>>,
                "capture pointers or references in an Until predicate, not strings or containers");
  return detail::UntilWait<std::decay_t<F>>{std::forward<F>(predicate)};
}

/// The return type of a step function: `engine::Coroutine Fade() { co_await NextFrame(); }`.
/// Move-only; a Coroutine that is never started destroys its frame unrun.
class Coroutine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    detail::CoroutineRecord* record = nullptr;
    std::coroutine_handle<> continuation;  // the awaiting caller of a nested step function
    std::exception_ptr error;

    static void* operator new(std::size_t size) { return detail::AllocateFrame(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { detail::FreeFrame(frame, size); }

    Coroutine get_return_object() { return Coroutine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(Handle h) noexcept {
        promise_type& p = h.promise();
        if (p.continuation) {
          if (p.record != nullptr) p.record->leaf = p.continuation;
          return p.continuation;
        }
        if (p.record != nullptr) {
          p.record->finished = true;
          p.record->error = p.error;
        }
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    // --- awaitables -------------------------------------------------------
    struct SimpleWait {
      promise_type* promise;
      detail::WaitKind kind;
      double amount;
      bool await_ready() const noexcept { return false; }
      void await_suspend(std::coroutine_handle<>) const {
        detail::RecordWait(promise->record, kind, amount, nullptr, nullptr, nullptr);
      }
      void await_resume() const noexcept {}
    };
    SimpleWait await_transform(NextFrame) { return {this, detail::WaitKind::NextFrame, 0.0}; }
    SimpleWait await_transform(EndOfFrame) { return {this, detail::WaitKind::EndOfFrame, 0.0}; }
    SimpleWait await_transform(Seconds s) { return {this, detail::WaitKind::Seconds, s.seconds}; }
    SimpleWait await_transform(RealSeconds s) { return {this, detail::WaitKind::RealSeconds, s.seconds}; }

    template <class F>
    struct UntilAwaiter {
      promise_type* promise;
      F predicate;
      static bool Check(const void* self) { return static_cast<const UntilAwaiter*>(self)->Evaluate(); }
      bool Evaluate() const { return static_cast<bool>(const_cast<F&>(predicate)()); }
      bool await_ready() const { return Evaluate(); }
      void await_suspend(std::coroutine_handle<>) const {
        detail::RecordWait(promise->record, detail::WaitKind::Until, 0.0, &UntilAwaiter::Check, this, nullptr);
      }
      void await_resume() const noexcept {}
    };
    template <class F>
    UntilAwaiter<F> await_transform(detail::UntilWait<F> wait) {
      return UntilAwaiter<F>{this, std::move(wait.predicate)};
    }

    struct AsyncAwaiter {
      promise_type* promise;
      const platform::IAsyncOperation* operation;
      std::shared_ptr<const platform::IAsyncOperation> keepAlive;
      bool await_ready() const noexcept { return false; }
      void await_suspend(std::coroutine_handle<>) const {
        detail::RecordWait(promise->record, detail::WaitKind::Async, 0.0, nullptr, nullptr, operation);
      }
      void await_resume() const noexcept {}
    };
    AsyncAwaiter await_transform(const platform::IAsyncOperation& operation) { return {this, &operation, nullptr}; }
    template <class T, class = std::enable_if_t<std::is_base_of_v<platform::IAsyncOperation, T>>>
    AsyncAwaiter await_transform(const std::shared_ptr<T>& operation) {
      return {this, operation.get(), operation};
    }

    struct NestedAwaiter {
      promise_type* promise;
      Handle child;
      NestedAwaiter(promise_type* p, Handle c) : promise(p), child(c) {}
      NestedAwaiter(NestedAwaiter&& other) noexcept : promise(other.promise), child(std::exchange(other.child, {})) {}
      NestedAwaiter(const NestedAwaiter&) = delete;
      NestedAwaiter& operator=(const NestedAwaiter&) = delete;
      NestedAwaiter& operator=(NestedAwaiter&&) = delete;
      ~NestedAwaiter() {
        if (child) child.destroy();
      }
      bool await_ready() const noexcept { return !child; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<> self) {
        child.promise().continuation = self;
        child.promise().record = promise->record;
        if (promise->record != nullptr) promise->record->leaf = child;
        return child;
      }
      void await_resume() {
        if (child && child.promise().error) std::rethrow_exception(child.promise().error);
      }
    };
    NestedAwaiter await_transform(Coroutine&& nested) { return NestedAwaiter(this, nested.Release()); }
  };

  Coroutine(Coroutine&& other) noexcept : m_hFrame(std::exchange(other.m_hFrame, {})) {}
  Coroutine& operator=(Coroutine&& other) noexcept {
    if (this != &other) {
      if (m_hFrame) m_hFrame.destroy();
      m_hFrame = std::exchange(other.m_hFrame, {});
    }
    return *this;
  }
  Coroutine(const Coroutine&) = delete;
  Coroutine& operator=(const Coroutine&) = delete;
  ~Coroutine() {
    if (m_hFrame) m_hFrame.destroy();
  }

  /// Gives up ownership of the frame (the scheduler or an awaiting caller takes it).
  Handle Release() { return std::exchange(m_hFrame, {}); }

 private:
  explicit Coroutine(Handle h) : m_hFrame(h) {}
  Handle m_hFrame;
};

}  // namespace engine
