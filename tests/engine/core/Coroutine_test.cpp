// Step functions: the waits, nesting, stopping and errors.

#include <memory>
#include <string>
#include <vector>

#include "CoreTestSupport.h"

namespace coretest {
namespace {

using engine::Coroutine;
using engine::GameObject;
using engine::Time;

/// Counts its destruction, so tests can see a stopped frame torn down.
struct FrameGuard {
  int* destroyed;
  // Writes through the pointer, so the counter has to outlive the step function that holds the
  // guard.
  ~FrameGuard() { ++*destroyed; }
};

// Notes the frame number before each wait and once after the last, so a count of 3 gives four
// entries.
Coroutine FramesOf(std::vector<std::uint64_t>* out, int count) {
  for (int i = 0; i < count; ++i) {
    out->push_back(Time::FrameCount());
    co_await engine::NextFrame();
  }
  out->push_back(Time::FrameCount());
}

// Never ends by itself. The guard lives in the coroutine frame, so its destructor runs when that
// frame is destroyed. The counter of resumes includes the first run inside StartCoroutine.
Coroutine Forever(int* resumes, int* destroyed) {
  FrameGuard guard{destroyed};
  for (;;) {
    ++*resumes;
    co_await engine::NextFrame();
  }
}

// Writes the frame number after the wait, so an unchanged value tells the test that it is still
// waiting.
Coroutine AfterSeconds(float seconds, std::uint64_t* frame) {
  co_await engine::Seconds(seconds);
  *frame = Time::FrameCount();
}

Coroutine AfterRealSeconds(float seconds, std::uint64_t* frame) {
  co_await engine::RealSeconds(seconds);
  *frame = Time::FrameCount();
}

Coroutine AtEndOfFrame(int rounds) {
  for (int i = 0; i < rounds; ++i) {
    co_await engine::EndOfFrame();
    Journal().push_back("end" + std::to_string(Time::FrameCount()));
  }
}

class LateNoter : public engine::Component {
 public:
  // Carries the frame number, so the journal shows whether an "end" entry came after LateUpdate of
  // the same frame.
  void LateUpdate() override { Journal().push_back("late" + std::to_string(Time::FrameCount())); }
};

class CoroutineTest : public CoreTest {
 protected:
  void SetUp() override {
    // Has to come first: it resets the engine, which would destroy a host made before it.
    CoreTest::SetUp();
    m_pHost = &GameObject::Create("Host").AddComponent<Host>();
  }
  // Not owned. The engine's world holds the component, and the pointer is dead after
  // Engine::Reset().
  Host* m_pHost = nullptr;
};

TEST_F(CoroutineTest, NextFrameRunsAtOnceThenOncePerFrame) {
  std::vector<std::uint64_t> frames;
  auto handle = m_pHost->StartCoroutine(FramesOf(&frames, 3));
  EXPECT_EQ(frames, (std::vector<std::uint64_t>{0}));  // ran up to its first wait
  EXPECT_TRUE(handle.IsRunning());
  Tick(5);
  // Entries 0, 1 and 2 come before the three waits. The third wait ends in frame 3, which writes
  // the last entry and finishes, so frames 4 and 5 add nothing.
  EXPECT_EQ(frames, (std::vector<std::uint64_t>{0, 1, 2, 3}));
  EXPECT_FALSE(handle.IsRunning());
  m_pHost->StopCoroutine(handle);  // a finished handle is ignored
}

TEST_F(CoroutineTest, EndOfFrameResumesAfterLateUpdateOfTheSameFrame) {
  GameObject::Create("L").AddComponent<LateNoter>();
  Tick();
  // Drops the "late1" entry, so the list below starts with frame 2.
  Take();
  m_pHost->StartCoroutine(AtEndOfFrame(2));  // between frames: the next frame's end
  Tick(3);
  // Two rounds use up frames 2 and 3, so frame 4 has a "late" entry and no "end".
  EXPECT_EQ(Take(), (std::vector<std::string>{"late2", "end2", "late3", "end3", "late4"}));
}

TEST_F(CoroutineTest, SecondsFollowsScaledTimeAndRealSecondsDoesNot) {
  std::uint64_t scaled = 0;
  std::uint64_t real = 0;
  m_pHost->StartCoroutine(AfterSeconds(0.25f, &scaled));
  m_pHost->StartCoroutine(AfterRealSeconds(0.25f, &real));
  // 15 / 64 is about 0.234 s, just short of the wait.
  Tick(15);
  EXPECT_EQ(scaled, 0u);
  Tick();
  EXPECT_EQ(scaled, 16u);  // 16 * 1/64 = 0.25 exactly
  EXPECT_EQ(real, 16u);

  std::uint64_t paused = 0;
  std::uint64_t realPaused = 0;
  Time::SetTimeScale(0.0f);
  m_pHost->StartCoroutine(AfterSeconds(0.25f, &paused));
  m_pHost->StartCoroutine(AfterRealSeconds(0.25f, &realPaused));
  Tick(40);
  EXPECT_EQ(paused, 0u);  // time scale 0 holds scaled waits
  // Started in frame 16, the real wait needs 16 more ticks and ends in frame 32, although scaled
  // time stands still.
  EXPECT_EQ(realPaused, 32u);
  Time::SetTimeScale(1.0f);
  Tick(16);
  // The 40 held ticks lead to frame 56. The scaled wait then still needs its full 0.25 s, 16
  // ticks, and ends in frame 72.
  EXPECT_EQ(paused, 72u);

  std::uint64_t zero = 0;
  m_pHost->StartCoroutine(AfterSeconds(0.0f, &zero));
  EXPECT_EQ(zero, 0u);  // even a zero wait lasts until a later frame
  Tick();
  EXPECT_EQ(zero, 73u);
}

Coroutine WaitFlag(const bool* flag, std::uint64_t* frame) {
  // The condition reads the flag through the pointer at each check, so the test can change it
  // between ticks. The flag must live as long as the wait.
  co_await engine::Until([flag] { return *flag; });
  *frame = Time::FrameCount();
}

// An operation finished by hand, which lets a test choose the frame in which it becomes done.
struct FakeOperation : platform::IAsyncOperation {
  bool done = false;
  bool IsDone() const override { return done; }
};

// The pointer is taken by value, so the coroutine frame shares ownership and the operation stays
// alive during the wait.
Coroutine WaitOperation(std::shared_ptr<FakeOperation> op, std::uint64_t* frame) {
  co_await op;
  *frame = Time::FrameCount();
}

// Waits on the object itself without owning it, so the caller must keep the operation alive until
// the wait ends.
Coroutine WaitOperationRef(const FakeOperation* op, std::uint64_t* frame) {
  co_await *op;
  *frame = Time::FrameCount();
}

TEST_F(CoroutineTest, UntilAndAsyncOperationsResumeWhenSatisfied) {
  bool flag = true;
  // Starts at 99 because 0 is a real answer here: no frame has run yet.
  std::uint64_t untilFrame = 99;
  m_pHost->StartCoroutine(WaitFlag(&flag, &untilFrame));
  EXPECT_EQ(untilFrame, 0u);  // already true: no wait at all

  flag = false;
  untilFrame = 99;
  m_pHost->StartCoroutine(WaitFlag(&flag, &untilFrame));
  Tick(3);
  EXPECT_EQ(untilFrame, 99u);
  flag = true;
  Tick();
  // Three ticks passed with the flag down, so the check that succeeds falls in frame 4.
  EXPECT_EQ(untilFrame, 4u);

  auto op = std::make_shared<FakeOperation>();
  FakeOperation local;
  std::uint64_t opFrame = 0;
  std::uint64_t refFrame = 0;
  m_pHost->StartCoroutine(WaitOperation(op, &opFrame));
  m_pHost->StartCoroutine(WaitOperationRef(&local, &refFrame));
  op->done = true;  // done before the first pass: still resumes on a later frame
  Tick();
  EXPECT_EQ(opFrame, 5u);
  EXPECT_EQ(refFrame, 0u);
  Tick(2);
  local.done = true;
  Tick();
  // Frame 5 plus two more ticks is 7. The local operation is then marked done, and the next tick
  // is frame 8.
  EXPECT_EQ(refFrame, 8u);
}

Coroutine Child(std::vector<std::string>* log, int frames, bool fail) {
  log->push_back("child.begin");
  // With 0 frames the loop is skipped and the child runs to its end without suspending.
  for (int i = 0; i < frames; ++i) co_await engine::NextFrame();
  if (fail) throw std::runtime_error("child failed");
  log->push_back("child.end");
}

Coroutine Parent(std::vector<std::string>* log, bool fail) {
  log->push_back("parent.begin");
  try {
    co_await Child(log, 2, fail);
    log->push_back("parent.after@" + std::to_string(Time::FrameCount()));
  } catch (const std::runtime_error& e) {
    log->push_back(std::string("parent.caught:") + e.what());
  }
  // Stands after the try block, so it runs whether the first child returned or threw.
  co_await Child(log, 0, false);  // a child that never waits returns at once
  log->push_back("parent.end");
}

TEST_F(CoroutineTest, NestedStepFunctionsRunInlineAndPropagateErrors) {
  for (const bool fail : {false, true}) {
    std::vector<std::string> log;
    auto handle = m_pHost->StartCoroutine(Parent(&log, fail));
    // The child starts inside the parent's own first step, so both entries exist before any tick.
    EXPECT_EQ(log, (std::vector<std::string>{"parent.begin", "child.begin"}));
    // The frame count carries on from the first round into the second, so the expected number is
    // taken relative to it.
    const std::uint64_t start = Time::FrameCount();
    Tick(2);
    const std::string middle = fail ? "parent.caught:child failed" : "child.end";
    // On failure the child skips "child.end" and the parent skips "parent.after", leaving the
    // caught message as the only entry between them.
    std::vector<std::string> expected{"parent.begin", "child.begin", middle};
    if (!fail) expected.push_back("parent.after@" + std::to_string(start + 2));
    expected.insert(expected.end(), {"child.begin", "child.end", "parent.end"});
    EXPECT_EQ(log, expected) << "fail=" << fail;
    EXPECT_FALSE(handle.IsRunning());
  }
}

// Holds a guard of its own around a nested step function with another, so tearing down the whole
// chain adds 2 to the counter.
Coroutine Outer(int* destroyed, int* resumes) {
  FrameGuard guard{destroyed};
  co_await Forever(resumes, destroyed);
}

TEST_F(CoroutineTest, StoppingByHandleDestroysTheWholeChain) {
  int resumes = 0;
  int destroyed = 0;
  auto handle = m_pHost->StartCoroutine(Outer(&destroyed, &resumes));
  auto other = m_pHost->StartCoroutine(Forever(&resumes, &destroyed));
  Tick(2);
  // Two endless loops, each run once at the start and once in each of two ticks: 2 * 3 = 6.
  EXPECT_EQ(resumes, 6);
  m_pHost->StopCoroutine(handle);
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_TRUE(other.IsRunning());
  EXPECT_EQ(destroyed, 2);  // the outer and the nested frame
  Tick();
  // Only the other loop is left to run, which adds 1 to the 6.
  EXPECT_EQ(resumes, 7);
  m_pHost->StopAllCoroutines();
  EXPECT_FALSE(other.IsRunning());
  EXPECT_EQ(destroyed, 3);
  Tick();
  EXPECT_EQ(resumes, 7);
}

TEST_F(CoroutineTest, OwnersThatDieOrDeactivateStopTheirStepFunctions) {
  enum class End { Destroy, DestroyImmediate, DeactivateParent, DestroyComponent };
  for (const End end : {End::Destroy, End::DestroyImmediate, End::DeactivateParent, End::DestroyComponent}) {
    // Each round needs an empty world and must not inherit the objects of the previous one.
    engine::Engine::Reset();
    GameObject& parent = GameObject::Create("Parent");
    GameObject& child = GameObject::Create("Child", &parent);
    Host& owner = child.AddComponent<Host>();
    int resumes = 0;
    int destroyed = 0;
    auto handle = owner.StartCoroutine(Forever(&resumes, &destroyed));
    Tick();
    switch (end) {
      case End::Destroy:
        engine::Destroy(child);
        EXPECT_TRUE(handle.IsRunning());  // until the end of the frame
        Tick();
        // One run at the start, one in the first tick, and one more in the tick at whose end the
        // object goes, since Destroy waits for the end of the frame.
        EXPECT_EQ(resumes, 3);
        break;
      case End::DestroyImmediate:
        engine::DestroyImmediate(child);
        Tick();
        // Immediate destruction leaves no last run, so the count stays at 2.
        EXPECT_EQ(resumes, 2);
        break;
      case End::DeactivateParent:
        // The owner sits on the child, so this also shows that going inactive through a parent
        // stops its step functions.
        parent.SetActive(false);
        Tick();
        EXPECT_EQ(resumes, 2);
        parent.SetActive(true);  // reactivation does not restart it
        break;
      case End::DestroyComponent:
        engine::Destroy(owner);
        Tick();
        // Destroying just the component is deferred in the same way, so it too gets a last run.
        EXPECT_EQ(resumes, 3);
        break;
    }
    EXPECT_FALSE(handle.IsRunning()) << static_cast<int>(end);
    // Exactly 1: the frame was torn down, and not twice.
    EXPECT_EQ(destroyed, 1) << static_cast<int>(end);
    Tick();
  }
}

class SelfStopper : public engine::Component {
 public:
  // A member coroutine works through the component's this pointer, and the counter shows how far
  // it got.
  Coroutine Run() {
    ++runs;
    StopAllCoroutines();  // takes effect at the next wait
    ++runs;
    co_await engine::NextFrame();
    ++runs;
  }
  Coroutine Suicide() {
    engine::DestroyImmediate(GetGameObject());
    ++runs;
    co_await engine::NextFrame();
    ++runs;
  }
  engine::CoroutineHandle handle;
  int runs = 0;
};

TEST_F(CoroutineTest, AStepFunctionCanStopItselfOrKillItsOwner) {
  auto& s = GameObject::Create("S").AddComponent<SelfStopper>();
  s.handle = s.StartCoroutine(s.Run());
  EXPECT_FALSE(s.handle.IsRunning());
  Tick(2);
  // The two increments before the wait count and the third never runs, since the stop took hold at
  // that wait.
  EXPECT_EQ(s.runs, 2);

  auto& k = GameObject::Create("K").AddComponent<SelfStopper>();
  // A Ref turns false once its component is destroyed, so the check needs no access to the
  // component.
  engine::Ref<SelfStopper> ref(k);
  auto handle = k.StartCoroutine(k.Suicide());
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_FALSE(ref);
  Tick(2);
}

// The call is refused before the first step: nothing is recorded, the handle is not running, and
// one warning names the object.
TEST_F(CoroutineTest, StartingOnAnInactiveObjectRunsNothing) {
  std::vector<std::string> messages;
  engine::LogHub::AddListener([&](std::string_view m, std::string_view, engine::LogType t) {
    if (t == engine::LogType::Warning) messages.emplace_back(m);
  });
  m_pHost->GetGameObject().SetActive(false);
  std::vector<std::uint64_t> frames;
  auto handle = m_pHost->StartCoroutine(FramesOf(&frames, 1));
  EXPECT_TRUE(frames.empty());
  EXPECT_FALSE(handle.IsRunning());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("Host"), std::string::npos);
}

// With 0 frames it throws in its first step, inside StartCoroutine. Otherwise it throws in a later
// tick.
Coroutine ThrowAfter(int frames) {
  for (int i = 0; i < frames; ++i) co_await engine::NextFrame();
  throw std::runtime_error("step failed");
}

TEST_F(CoroutineTest, AThrowingStepFunctionIsReportedAndFinished) {
  std::vector<std::string> reports;
  engine::LogHub::AddListener([&](std::string_view m, std::string_view stack, engine::LogType t) {
    if (t == engine::LogType::Exception) reports.push_back(std::string(m) + " | " + std::string(stack));
  });
  auto first = m_pHost->StartCoroutine(ThrowAfter(0));  // throws in its first step
  // The error of the first step goes to the log and does not escape from StartCoroutine.
  EXPECT_FALSE(first.IsRunning());
  auto later = m_pHost->StartCoroutine(ThrowAfter(2));
  Tick(3);
  EXPECT_FALSE(later.IsRunning());
  ASSERT_EQ(reports.size(), 2u);
  // The listener joins message and stack with " | ", so this prefix also shows that the stack text
  // begins with the exception's type.
  EXPECT_EQ(reports[1].rfind("step failed | std::runtime_error thrown in", 0), 0u) << reports[1];
  EXPECT_NE(reports[1].find("Coroutine"), std::string::npos);
  EXPECT_NE(reports[1].find("at Host"), std::string::npos);
  std::vector<std::uint64_t> frames;
  m_pHost->StartCoroutine(FramesOf(&frames, 1));
  Tick();
  EXPECT_EQ(frames, (std::vector<std::uint64_t>{3, 4}));  // the engine goes on
}

TEST_F(CoroutineTest, HandlesFromBeforeAResetNameNothing) {
  int resumes = 0;
  int destroyed = 0;
  auto old = m_pHost->StartCoroutine(Forever(&resumes, &destroyed));
  engine::Engine::Reset();
  EXPECT_EQ(destroyed, 1);
  // The reset removed the fixture's host, so the rest of the test needs a new one.
  Host& host = GameObject::Create("Host").AddComponent<Host>();
  auto fresh = host.StartCoroutine(Forever(&resumes, &destroyed));
  // The new step function takes over the same slot, so a handle needs more than its slot number to
  // tell them apart. Otherwise stopping the old one would stop the new one.
  EXPECT_EQ(fresh.Slot(), old.Slot());
  EXPECT_FALSE(old.IsRunning());
  host.StopCoroutine(old);
  EXPECT_TRUE(fresh.IsRunning());
  host.StopCoroutine(fresh);  // its guard points at this test's locals
  EXPECT_EQ(destroyed, 2);
}

Coroutine Unstarted() { co_await engine::NextFrame(); }

TEST_F(CoroutineTest, UnstartedStepFunctionsAreDestroyedUnrun) {
  int destroyed = 0;
  int resumes = 0;
  { Coroutine c = Forever(&resumes, &destroyed); }
  EXPECT_EQ(resumes, 0);
  EXPECT_EQ(destroyed, 0);  // the guard was never constructed
  Coroutine moved = Unstarted();
  // Moving hands over the coroutine frame, so a single object is responsible for destroying it.
  Coroutine target = std::move(moved);
  m_pHost->StartCoroutine(std::move(target));
  Tick();
}

}  // namespace
}  // namespace coretest
