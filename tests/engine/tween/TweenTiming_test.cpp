// Timing model of the tween runner, driven through the runner itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine::tween {
namespace {

// 1/64 has an exact float value, and so have sums of whole frames. That lets the tests name the
// very frame on which something ends and compare many end values with EXPECT_EQ.
constexpr float kDt = 1.0f / 64.0f;

class TweenTiming : public ::testing::Test {
 protected:
  // These tests call the manager directly, without the engine's frame loop, so clearing the shared
  // manager is all the setup they need.
  void SetUp() override { TweenManager::Get().Reset(); }
  void TearDown() override { TweenManager::Get().Reset(); }
  // One frame is a fixed step followed by an update, with the scaled and unscaled deltas passed
  // in. The fixed step is always kDt, even when the other deltas are 0, so a test that needs fixed
  // time to stand still calls Update itself.
  static void Frames(int n, float scaled = kDt, float unscaled = kDt) {
    for (int i = 0; i < n; ++i) {
      TweenManager::Get().UpdateFixed(kDt);
      TweenManager::Get().Update(scaled, unscaled);
    }
  }
};

TEST_F(TweenTiming, FloatTweenRunsItsDurationAndCompletesOnce) {
  float value = -1.0f;
  int completes = 0;
  Tween t = Float(0.0f, 10.0f, 1.0f, [&](float v) { value = v; }).SetEase(Ease::Linear).OnComplete([&] { ++completes; });
  EXPECT_EQ(value, -1.0f);  // nothing before the first update
  Frames(32);
  EXPECT_FLOAT_EQ(value, 5.0f);
  EXPECT_TRUE(t.IsActive());
  // 32 + 31 = 63 frames, one short of the full second. The tween must still be active here and
  // complete on frame 64, neither earlier nor later.
  Frames(31);
  EXPECT_TRUE(t.IsActive());
  EXPECT_EQ(completes, 0);
  Frames(1);
  EXPECT_EQ(value, 10.0f);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(t.IsActive());
  Frames(10);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(TweenManager::Get().ActiveCount(), 0u);
}

TEST_F(TweenTiming, DelayComesFirstAndIntTweenEndsExact) {
  std::vector<int> steps;
  // The delay takes 16 frames and the run 32, so the last value comes on frame 48.
  Int(0, 1000001, 0.5f, [&](int v) { steps.push_back(v); }).SetDelay(0.25f).SetEase(Ease::OutQuad);
  Frames(15);
  EXPECT_TRUE(steps.empty());
  Frames(1);  // the delay is over: the start value
  EXPECT_EQ(steps, std::vector<int>{0});
  Frames(32);
  // One call with the start value on frame 16 plus one for each of the next 32 frames makes 33.
  ASSERT_EQ(steps.size(), 33u);
  EXPECT_EQ(steps.back(), 1000001);
  // OutQuad never falls between 0 and 1, so rounding to int may repeat a value but must not step
  // back.
  for (std::size_t i = 1; i < steps.size(); ++i) EXPECT_GE(steps[i], steps[i - 1]);
}

TEST_F(TweenTiming, SequencePlacesAppendJoinIntervalAndCallbacks) {
  std::vector<std::string> log;
  float a = 0.0f;
  float b = 0.0f;
  Sequence s = NewSequence();
  // The timeline: a runs from 0 to 0.5 s, b joins at a's start and ends at 0.25 s, the interval
  // reaches 0.75 s, and "cb" sits at that end. InsertCallback takes an absolute time, so "start"
  // lands at 0 although it is added last. Joining the shorter b does not change where the interval
  // begins.
  s.Append(Float(0.0f, 1.0f, 0.5f, [&](float v) { a = v; }).SetEase(Ease::Linear).OnComplete([&] { log.push_back("a"); }))
      .Join(Float(0.0f, 2.0f, 0.25f, [&](float v) { b = v; }).SetEase(Ease::Linear).OnComplete([&] { log.push_back("b"); }))
      .AppendInterval(0.25f)
      .AppendCallback([&] { log.push_back("cb"); })
      .InsertCallback(0.0f, [&] { log.push_back("start"); })
      .OnComplete([&] { log.push_back("done"); });
  EXPECT_FLOAT_EQ(s.Duration(), 0.75f);
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"start"}));
  Frames(15);  // 0.25 s: the joined tween has ended
  EXPECT_FLOAT_EQ(b, 2.0f);
  // a is halfway through its 0.5 s when b, half as long, has just finished.
  EXPECT_FLOAT_EQ(a, 0.5f);
  EXPECT_EQ(log, (std::vector<std::string>{"start", "b"}));
  Frames(16);  // 0.5 s
  EXPECT_EQ(log, (std::vector<std::string>{"start", "b", "a"}));
  Frames(15);
  // Frame 47 of 48: the interval is still running, so nothing new may be logged.
  EXPECT_EQ(log.size(), 3u);
  Frames(1);  // 0.75 s: the callback at the end, then completion
  EXPECT_EQ(log, (std::vector<std::string>{"start", "b", "a", "cb", "done"}));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTiming, AppendedTweensOfOnePropertyChain) {
  float x = 0.0f;
  auto getter = [&] { return x; };
  auto setter = [&](float v) { x = v; };
  Sequence s = NewSequence();
  // Both tweens are made while x is 0, so the getter must be read when a tween starts, not when it
  // is made. If it were read early, the second would run from 0 to 0 and x would not be 0.5 at
  // frame 24.
  s.Append(To(getter, setter, 1.0f, 0.25f).SetEase(Ease::Linear)).Append(To(getter, setter, 0.0f, 0.25f).SetEase(Ease::Linear));
  Frames(8);
  EXPECT_FLOAT_EQ(x, 0.5f);
  Frames(8);
  EXPECT_FLOAT_EQ(x, 1.0f);
  Frames(8);
  EXPECT_FLOAT_EQ(x, 0.5f);  // the second starts where the first ended
  Frames(8);
  EXPECT_FLOAT_EQ(x, 0.0f);
}

TEST_F(TweenTiming, EmptySequenceCompletesAtItsFirstUpdate) {
  int completes = 0;
  Sequence s = NewSequence().OnComplete([&] { ++completes; });
  EXPECT_TRUE(s.IsActive());
  Frames(1);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(s.IsActive());
  // Even with time frozen.
  NewSequence().OnComplete([&] { ++completes; });
  // Both deltas are 0. Completion of an empty sequence must depend on being updated, not on time
  // having passed.
  Frames(1, 0.0f, 0.0f);
  EXPECT_EQ(completes, 2);
}

TEST_F(TweenTiming, KillByHandleIdAndTargetWithAndWithoutCompleting) {
  float v1 = 0.0f;
  float v2 = 0.0f;
  float v3 = 0.0f;
  int completes = 0;
  int key = 0;  // an identity for the target
  Tween t1 = Float(0.0f, 1.0f, 1.0f, [&](float v) { v1 = v; }).OnComplete([&] { ++completes; });
  Float(0.0f, 1.0f, 1.0f, [&](float v) { v2 = v; }).SetId("menu").OnComplete([&] { ++completes; });
  // The address of a local int is enough as a target: KillTarget finds the tween by that same
  // address, and no engine object is involved.
  Float(0.0f, 1.0f, 1.0f, [&](float v) { v3 = v; }).SetTarget(TargetRef(&key)).OnComplete([&] { ++completes; });
  Frames(4);
  t1.Kill();
  EXPECT_FALSE(t1.IsActive());
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(KillId("other"), 0);
  // The second argument asks for completion, so the tween jumps to its end value and its callback
  // runs. The plain Kill and KillTarget calls leave the value where it was and do not raise the
  // count. The return value is the number of tweens killed.
  EXPECT_EQ(KillId("menu", true), 1);
  EXPECT_EQ(v2, 1.0f);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(KillTarget(&key), 1);
  EXPECT_EQ(completes, 1);
  const float frozen1 = v1;
  const float frozen3 = v3;
  // With the 4 frames already run this passes the full second, so a tween that had survived would
  // have moved its value and completed.
  Frames(64);
  EXPECT_EQ(v1, frozen1);
  EXPECT_EQ(v3, frozen3);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(TweenManager::Get().ActiveCount(), 0u);
}

TEST_F(TweenTiming, InfiniteYoyoGoesBackAndForth) {
  float x = 0.0f;
  Sequence s = NewSequence();
  s.Append(Float(1.0f, 2.0f, 0.5f, [&](float v) { x = v; }).SetEase(Ease::Linear)).SetLoops(-1, LoopType::Yoyo);
  // A pass takes 32 frames, so samples 16 frames apart fall on the middle and the end of a pass.
  // The value turns around at 2 and at 1 without jumping back.
  const float expected[] = {1.5f, 2.0f, 1.5f, 1.0f, 1.5f, 2.0f, 1.5f, 1.0f};
  for (float e : expected) {
    Frames(16);
    EXPECT_FLOAT_EQ(x, e);
  }
  EXPECT_TRUE(s.IsActive());
  // Completing an endless yoyo ends on the end value.
  Frames(16);
  // The sequence is in its fifth pass, going up and at 1.5. There is no last loop to run to, so
  // Complete settles on the end of a forward pass.
  s.Complete();
  EXPECT_FLOAT_EQ(x, 2.0f);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTiming, RestartLoopsReplayTheSequenceAndItsCallbacks) {
  float x = 0.0f;
  int calls = 0;
  int completes = 0;
  Sequence s = NewSequence();
  s.AppendCallback([&] { ++calls; })
      .Append(Float(0.0f, 1.0f, 0.25f, [&](float v) { x = v; }).SetEase(Ease::Linear))
      .SetLoops(3)
      .OnComplete([&] { ++completes; });
  // A loop is 16 frames, so this is the middle of the first. The next check, at frame 24, is the
  // middle of the second, where x is 0.5 again but the callback at time 0 has run twice.
  Frames(8);
  EXPECT_EQ(calls, 1);
  EXPECT_FLOAT_EQ(x, 0.5f);
  Frames(16);
  EXPECT_EQ(calls, 2);
  EXPECT_FLOAT_EQ(x, 0.5f);
  Frames(24);
  // Frame 48 ends the third loop. The callback ran once per loop, while OnComplete ran once for
  // the whole sequence.
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(x, 1.0f);
  EXPECT_EQ(completes, 1);
}

TEST_F(TweenTiming, SingleTweenYoyoLoops) {
  float x = 0.0f;
  // The loop count is in single passes: 2 means once up and once back, 32 frames in all. The tween
  // therefore ends on its start value 0, not on 4.
  Float(0.0f, 4.0f, 0.25f, [&](float v) { x = v; }).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
  Frames(16);
  EXPECT_FLOAT_EQ(x, 4.0f);
  Frames(8);
  EXPECT_FLOAT_EQ(x, 2.0f);
  Frames(8);
  EXPECT_FLOAT_EQ(x, 0.0f);
  EXPECT_EQ(TweenManager::Get().ActiveCount(), 0u);
}

TEST_F(TweenTiming, UpdateTypesUseTheirOwnClock) {
  float normal = 0.0f;
  float unscaled = 0.0f;
  float fixed = 0.0f;
  Float(0.0f, 1.0f, 1.0f, [&](float v) { normal = v; }).SetEase(Ease::Linear);
  Float(0.0f, 1.0f, 1.0f, [&](float v) { unscaled = v; }).SetEase(Ease::Linear).SetUpdate(UpdateType::Unscaled);
  Float(0.0f, 1.0f, 1.0f, [&](float v) { fixed = v; }).SetEase(Ease::Linear).SetUpdate(UpdateType::Fixed);
  // Time scale 0: scaled delta 0, no fixed step.
  for (int i = 0; i < 16; ++i) TweenManager::Get().Update(0.0f, kDt);
  EXPECT_EQ(normal, 0.0f);
  EXPECT_FLOAT_EQ(unscaled, 0.25f);
  EXPECT_EQ(fixed, 0.0f);
  // Fixed steps alone move the fixed tween, by 8/64 = 0.125, and leave the normal one at 0.
  for (int i = 0; i < 8; ++i) TweenManager::Get().UpdateFixed(kDt);
  EXPECT_FLOAT_EQ(fixed, 0.125f);
  EXPECT_EQ(normal, 0.0f);
}

TEST_F(TweenTiming, CallbacksMayKillAndCreateTweens) {
  std::vector<std::string> log;
  Tween other = Float(0.0f, 1.0f, 10.0f, [](float) {});
  // self is declared before it is assigned so that the lambda can hold a reference to it. By the
  // time the callback runs, the handle has been filled in.
  Tween self;
  self = Float(0.0f, 1.0f, 0.0f, [](float) {}).OnComplete([&] {
    log.push_back("done");
    other.Kill();
    self.Kill();  // already finishing: no effect
    // The new tween has zero length, so if it were updated in the frame that made it, "next" would
    // already be in the log at the first check.
    Float(0.0f, 1.0f, 0.0f, [](float) {}).OnComplete([&] { log.push_back("next"); });
  });
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"done"}));  // the new one starts next frame
  EXPECT_FALSE(other.IsActive());
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"done", "next"}));
}

TEST_F(TweenTiming, SequenceKilledFromItsOwnCallbackStops) {
  int after = 0;
  Sequence s = NewSequence();
  // All the callbacks lie at time 0 and are due in the same frame, so the kill must stop the
  // sequence in the middle of an update. The interval gives it a length of 1 s, and 70 frames go
  // past that.
  s.AppendCallback([&] { s.Kill(); }).AppendCallback([&] { ++after; }).AppendInterval(1.0f);
  Frames(70);
  EXPECT_EQ(after, 0);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTiming, StaleHandlesStayInactiveWhenSlotsAreReused) {
  Tween a = Float(0.0f, 1.0f, 0.0f, [](float) {});
  Frames(1);
  Tween b = Float(0.0f, 1.0f, 1.0f, [](float) {});
  // The equal slots show that b took over a's place. A handle must therefore carry more than its
  // slot, or a would appear active again and a.Kill() would stop b.
  EXPECT_EQ(a.Slot(), b.Slot());
  EXPECT_FALSE(a.IsActive());
  a.Kill();
  EXPECT_TRUE(b.IsActive());
}

}  // namespace
}  // namespace engine::tween
