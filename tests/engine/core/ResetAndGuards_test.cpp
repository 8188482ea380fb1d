// Reset listeners, frame times fed with bad deltas, and a wait predicate that destroys the
// step function's owner.

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "CoreTestSupport.h"

namespace coretest {
namespace {

using engine::Coroutine;
using engine::Engine;
using engine::GameObject;
using engine::HookHandle;
using engine::LogHub;
using engine::LogType;
using engine::Time;

// Keeps the handle of every listener a test adds. Listeners survive Engine::Reset and many capture
// locals of the test by reference, so they must be removed before those could be called from a
// later test's reset. They go before the base teardown for the same reason.
class ResetListenerTest : public CoreTest {
 protected:
  void TearDown() override {
    for (const HookHandle& h : m_lHandles) Engine::RemoveHook(h);
    CoreTest::TearDown();
  }
  HookHandle Listen(std::function<void()> fn) {
    m_lHandles.push_back(Engine::AddResetListener(std::move(fn)));
    return m_lHandles.back();
  }
  std::vector<HookHandle> m_lHandles;
};

TEST_F(ResetListenerTest, ListenersRunInOrderOnAClearedWorldAndStayRegistered) {
  // This object and the three ticks leave something to clear: roots=0 and frame=0 can only appear
  // if listeners run after the world and the clock were reset. The second Reset shows that both
  // are still registered.
  GameObject::Create("Left over");
  std::vector<std::string> seen;
  Listen([&] {
    seen.push_back("a roots=" + std::to_string(GameObject::GetRootObjects().size()) +
                   " frame=" + std::to_string(Time::FrameCount()));
  });
  Listen([&] { seen.push_back("b"); });
  Tick(3);
  Engine::Reset();
  Engine::Reset();
  EXPECT_EQ(seen, (std::vector<std::string>{"a roots=0 frame=0", "b", "a roots=0 frame=0", "b"}));
}

TEST_F(ResetListenerTest, AFailingListenerIsReportedAndTheOthersStillRun) {
  std::vector<std::string> reports;
  int later = 0;
  // Registered first on purpose: the counter behind it reaches 1 only if the exception does not
  // end the run of listeners.
  Listen([] { throw std::runtime_error("service reset failed"); });
  Listen([&] { ++later; });
  LogHub::AddListener([&](std::string_view message, std::string_view, LogType type) {
    if (type == LogType::Exception) reports.emplace_back(message);
  });
  Engine::Reset();
  EXPECT_EQ(later, 1);
  EXPECT_EQ(reports, (std::vector<std::string>{"service reset failed"}));
}

TEST_F(ResetListenerTest, RemovedListenersStopAndOnesAddedDuringAResetWaitForTheNext) {
  int removed = 0;
  int added = 0;
  const HookHandle gone = Listen([&] { ++removed; });
  // Without this flag every reset would add one more listener, and the final count would not show
  // when the first one joined.
  bool once = true;
  Listen([&] {
    if (once) {
      once = false;
      Listen([&] { ++added; });
    }
  });
  // The fixture still holds this handle, so teardown removes it a second time.
  Engine::RemoveHook(gone);
  Engine::Reset();
  EXPECT_EQ(removed, 0);
  EXPECT_EQ(added, 0);
  Engine::Reset();
  EXPECT_EQ(added, 1);
}

TEST_F(ResetListenerTest, AResetFromInsideAListenerIsRefusedAndReported) {
  std::vector<std::string> reports;
  int runs = 0;
  Listen([&] {
    ++runs;
    // The nested call must neither recurse nor run the listeners again, so runs stays at 1, and
    // the refusal arrives as an Exception log entry.
    Engine::Reset();
  });
  LogHub::AddListener([&](std::string_view message, std::string_view, LogType type) {
    if (type == LogType::Exception) reports.emplace_back(message);
  });
  Engine::Reset();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(reports, (std::vector<std::string>{"Engine::Reset called from a reset listener"}));
  Engine::Reset();  // the engine resets normally afterwards
  EXPECT_EQ(runs, 2);
}

TEST_F(CoreTest, DeltasThatAreNotFiniteOrPositiveAdvanceNoTime) {
  const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                       -std::numeric_limits<float>::infinity(), -1.0f, 0.0f};
  // Moves both clocks off zero, so a bad delta that reset them would show up as well as one that
  // advanced them.
  Tick(4);
  const double realBefore = Time::RealtimeExact();
  const double gameBefore = Time::GameTimeExact();
  for (const float dt : bad) {
    Engine::Tick(dt);
    EXPECT_EQ(Time::UnscaledDeltaTime(), 0.0f) << dt;
    EXPECT_EQ(Time::DeltaTime(), 0.0f) << dt;
  }
  // Compared exactly, because a rejected delta must add nothing at all.
  EXPECT_EQ(Time::RealtimeExact(), realBefore);
  EXPECT_EQ(Time::GameTimeExact(), gameBefore);
  // A NaN or infinity that had got into a running total would stay there, so one normal frame must
  // still advance the clock by exactly its own length.
  Tick(1);
  EXPECT_TRUE(std::isfinite(Time::RealtimeExact()));
  EXPECT_DOUBLE_EQ(Time::RealtimeExact(), realBefore + kDt);
}

/// Waits until its predicate, which destroys the owner's object on its second check and
/// then reads its own captured state (a copy held in the step function's frame).
Coroutine WaitThenDestroyOwner(GameObject* owner, int* checks, int* after) {
  co_await engine::Until([owner, checks] {
    if (++*checks == 2) engine::DestroyImmediate(*owner);
    // False for the non-null owner used here, so the wait never completes by itself and the line
    // after it must not run.
    return owner == nullptr;  // reads the frame after the destroy
  });
  ++*after;
}

TEST_F(CoreTest, AWaitPredicateThatDestroysItsOwnerEndsTheStepFunctionSafely) {
  GameObject& object = GameObject::Create("Waiter");
  Host& host = object.AddComponent<Host>();
  int checks = 0;
  int after = 0;
  const engine::CoroutineHandle handle = host.StartCoroutine(WaitThenDestroyOwner(&object, &checks, &after));
  EXPECT_EQ(checks, 1);  // the first check runs inside StartCoroutine
  EXPECT_TRUE(handle.IsRunning());
  // From here on object and host refer to destroyed things; only the handle and the local counters
  // may be used.
  Tick(1);  // second check, in the step pass: destroys the owner while the predicate runs
  EXPECT_EQ(checks, 2);
  EXPECT_FALSE(handle.IsRunning());
  // Further frames prove that the predicate is not checked again and that the step function never
  // resumes past its wait.
  Tick(2);
  EXPECT_EQ(checks, 2);
  EXPECT_EQ(after, 0);
}

}  // namespace
}  // namespace coretest
