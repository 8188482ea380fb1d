// Animation tracks: set and add, queueing, loop wrap, events and completions at exact
// frame times, listeners that change the tracks.
#include "engine/anim/AnimationState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/EngineCore.h"

namespace engine::anim {
namespace {

constexpr float kDt = 1.0f / 64.0f;

// Durations and key times are binary-exact, so frame counts are exact.
constexpr std::string_view kText = R"(skeleton hero
bone root
animation idle 0.5
event idle blink 0.25
animation walk 0.25
event walk step 0
event walk step2 0.125
event walk end 0.25
animation jump 0.125
event jump up 0.0625
animation still 0
)";

class AnimationStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    m_state.SetData(SkeletonData::Parse(kText, "hero.skel"));
    m_state.AddListener([this](const AnimationEvent& e) {
      std::string s = std::to_string(e.trackIndex) + ":" + std::string(e.animationName) + ":";
      s += e.type == AnimationEventType::Complete ? "complete" + std::to_string(e.loopCount) : std::string(e.eventName);
      m_lLog.push_back(s);
    });
  }
  void TearDown() override { Engine::Reset(); }
  /// Runs `frames` updates of kDt and returns what they delivered.
  std::vector<std::string> Run(int frames, float dt = kDt) {
    m_lLog.clear();
    for (int i = 0; i < frames; ++i) m_state.Update(dt);
    return m_lLog;
  }
  /// The frame (1-based) of `count` frames in which `what` was first delivered, or 0.
  int FrameOf(const std::string& what, int count) {
    for (int i = 1; i <= count; ++i) {
      if (!Run(1).empty() && std::find(m_lLog.begin(), m_lLog.end(), what) != m_lLog.end()) return i;
    }
    return 0;
  }

  AnimationState m_state;
  std::vector<std::string> m_lLog;
};

using V = std::vector<std::string>;

TEST_F(AnimationStateTest, EventsAndCompletionArriveOnTheFrameTheirTimeIsReached) {
  m_state.SetAnimation(0, "idle", false);
  EXPECT_EQ(m_state.GetCurrentName(0), "idle");
  EXPECT_EQ(FrameOf("0:idle:blink", 40), 16);  // 16 x 1/64 = 0.25
  EXPECT_EQ(Run(15), (V{}));
  EXPECT_EQ(Run(1), (V{"0:idle:complete1"}));  // frame 32: 0.5
  EXPECT_TRUE(m_state.IsComplete(0));
  EXPECT_EQ(m_state.GetCurrentName(0), "idle");  // holds its end
  EXPECT_EQ(Run(64), (V{}));
}

TEST_F(AnimationStateTest, AKeyAtZeroIsPassedByTheFirstUpdateEvenOfZeroTime) {
  m_state.SetAnimation(0, "walk", false);
  EXPECT_EQ(Run(1, 0.0f), (V{"0:walk:step"}));
  EXPECT_EQ(Run(1, 0.0f), (V{}));
}

TEST_F(AnimationStateTest, LoopsWrapAndOneLongFrameDeliversEveryPassInOrder) {
  m_state.SetAnimation(0, "walk", true);
  EXPECT_EQ(Run(8), (V{"0:walk:step", "0:walk:step2"}));
  // Frame 16 reaches 0.25: the end key, the completion, then the next loop's key at 0.
  EXPECT_EQ(Run(8), (V{"0:walk:end", "0:walk:complete1", "0:walk:step"}));
  // 0.625 s at once from 0.25: two and a half loops.
  EXPECT_EQ(Run(1, 0.625f), (V{"0:walk:step2", "0:walk:end", "0:walk:complete2", "0:walk:step", "0:walk:step2",
                               "0:walk:end", "0:walk:complete3", "0:walk:step", "0:walk:step2"}));
  EXPECT_FLOAT_EQ(m_state.GetTrackTime(0), 0.875f);
  EXPECT_TRUE(m_state.IsLoop(0));
  EXPECT_FALSE(m_state.IsComplete(0));
}

TEST_F(AnimationStateTest, UnevenFramesPassWhatOneLongFramePasses) {
  // Frames of 1/128 to 7/128 s (binary-exact) summing to 2 s, against one 2 s update; on a
  // loop with keys, and on a one-shot with a loop queued behind it.
  const auto play = [&] {
    m_state.SetAnimation(0, "walk", true);
    m_state.SetAnimation(1, "jump", false);
    m_state.AddAnimation(1, "idle", true, 0.0f);
  };
  play();
  const std::vector<std::string> once = Run(1, 2.0f);
  play();
  std::vector<std::string> uneven;
  int elapsed = 0;  // in 1/128 s
  for (int i = 0; elapsed < 256; ++i) {
    const int step = std::min(1 + (i * 5) % 7, 256 - elapsed);
    elapsed += step;
    const std::vector<std::string> got = Run(1, static_cast<float>(step) / 128.0f);
    uneven.insert(uneven.end(), got.begin(), got.end());
  }
  // Per track the order is the same; across tracks a long frame sorts by track first.
  for (const char* track : {"0:", "1:"}) {
    std::vector<std::string> a;
    std::vector<std::string> b;
    for (const auto& e : once) if (e.rfind(track, 0) == 0) a.push_back(e);
    for (const auto& e : uneven) if (e.rfind(track, 0) == 0) b.push_back(e);
    EXPECT_EQ(a, b) << track;
    EXPECT_GT(a.size(), 5u);
  }
  EXPECT_FLOAT_EQ(m_state.GetTrackTime(0), 2.0f);
}

TEST_F(AnimationStateTest, AddAnimationQueuesBehindTheEndOfTheEntryBefore) {
  m_state.SetAnimation(0, "jump", false);
  m_state.AddAnimation(0, "walk", true, 0.0f);
  EXPECT_EQ(m_state.GetQueueLength(0), 1u);
  EXPECT_EQ(Run(4), (V{"0:jump:up"}));
  // Frame 8 reaches 0.125: jump completes, walk starts in the same frame with its key at 0.
  EXPECT_EQ(Run(4), (V{"0:jump:complete1", "0:walk:step"}));
  EXPECT_EQ(m_state.GetCurrentName(0), "walk");
  EXPECT_EQ(m_state.GetQueueLength(0), 0u);
  EXPECT_FLOAT_EQ(m_state.GetTrackTime(0), 0.0f);
  // The rest of a long frame carries over into the next entry.
  m_state.SetAnimation(0, "jump", false);
  m_state.AddAnimation(0, "idle", false, 0.0f);
  EXPECT_EQ(Run(1, 0.5f), (V{"0:jump:up", "0:jump:complete1", "0:idle:blink"}));
  EXPECT_FLOAT_EQ(m_state.GetTrackTime(0), 0.375f);
}

TEST_F(AnimationStateTest, DelaysOfQueuedEntries) {
  struct Case {
    const char* what;
    bool firstLoop;
    float delay;
    int framesUntilSwitch;  // frames of 1/64 until the queued entry is current
  };
  const Case cases[] = {
      {"positive delay counts from the start of the entry before", false, 0.0625f, 4},
      {"zero delay: the end of a non-looped entry", false, 0.0f, 32},
      {"negative delay: before that end", false, -0.125f, 24},
      {"zero delay behind a loop: the end of the loop in progress", true, 0.0f, 32},
  };
  for (const Case& c : cases) {
    m_state.SetAnimation(1, "idle", c.firstLoop);
    m_state.AddAnimation(1, "jump", false, c.delay);
    int frame = 0;
    while (m_state.GetCurrentName(1) != "jump" && frame < 100) {
      m_state.Update(kDt);
      ++frame;
    }
    EXPECT_EQ(frame, c.framesUntilSwitch) << c.what;
  }
  // On an empty track the entry is current at once and its time starts after the delay.
  m_state.ClearTrack(2);
  m_state.AddAnimation(2, "jump", false, 0.125f);
  EXPECT_EQ(m_state.GetCurrentName(2), "jump");
  Run(8);
  EXPECT_FLOAT_EQ(m_state.GetTrackTime(2), 0.0f);
  EXPECT_EQ(Run(4), (V{"2:jump:up"}));
}

TEST_F(AnimationStateTest, AddAnimationBehindALoopThatHasRunSomeLoops) {
  m_state.SetAnimation(0, "walk", true);
  Run(20);  // 0.3125: in the second loop
  m_state.AddAnimation(0, "jump", false, 0.0f);
  Run(11);  // 0.484375
  EXPECT_EQ(m_state.GetCurrentName(0), "walk");
  Run(1);  // 0.5: the end of the second loop
  EXPECT_EQ(m_state.GetCurrentName(0), "jump");
}

TEST_F(AnimationStateTest, SetAnimationReplacesAndEmptiesTheQueueTracksAreIndependent) {
  m_state.SetAnimation(0, "idle", true);
  m_state.AddAnimation(0, "jump", false, 0.0f);
  m_state.SetAnimation(0, "walk", false);
  EXPECT_EQ(m_state.GetQueueLength(0), 0u);
  m_state.SetAnimation(3, "jump", false);
  EXPECT_EQ(m_state.GetTrackCount(), 4);
  EXPECT_EQ(m_state.GetCurrentName(1), "");
  // Track 0 first, each in time order.
  EXPECT_EQ(Run(1, 0.125f), (V{"0:walk:step", "0:walk:step2", "3:jump:up", "3:jump:complete1"}));
  m_state.ClearTrack(0);
  EXPECT_EQ(m_state.GetCurrentName(0), "");
  EXPECT_FALSE(m_state.IsLoop(0));
  EXPECT_EQ(m_state.GetCurrentName(99), "");
}

TEST_F(AnimationStateTest, ZeroLengthAnimationsCompleteOnce) {
  m_state.SetAnimation(0, "still", true);
  EXPECT_EQ(Run(3), (V{"0:still:complete1"}));
  m_state.SetAnimation(0, "still", false);
  EXPECT_EQ(Run(3), (V{"0:still:complete1"}));
}

TEST_F(AnimationStateTest, UnknownAnimationsAndTracksThrowAndChangeNothing) {
  m_state.SetAnimation(0, "idle", true);
  try {
    m_state.SetAnimation(0, "fly", true);
    FAIL() << "no error";
  } catch (const SkeletonError& e) {
    EXPECT_NE(std::string(e.what()).find("\"fly\""), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("hero"), std::string::npos) << e.what();
  }
  EXPECT_THROW(m_state.AddAnimation(0, "fly", true, 0.0f), SkeletonError);
  EXPECT_THROW(m_state.SetAnimation(-1, "idle", true), SkeletonError);
  EXPECT_THROW(m_state.SetAnimation(AnimationState::kMaxTracks, "idle", true), SkeletonError);
  EXPECT_EQ(m_state.GetCurrentName(0), "idle");
  EXPECT_EQ(m_state.GetQueueLength(0), 0u);
}

TEST_F(AnimationStateTest, ListenersChangingTracksTakeEffectNextUpdateAndThrowingOnesAreReported) {
  std::vector<std::string> reports;
  LogHub::AddListener([&](std::string_view message, std::string_view, LogType) { reports.emplace_back(message); });
  AnimationListenerHandle thrower;
  thrower = m_state.AddListener([&](const AnimationEvent& e) {
    if (e.type == AnimationEventType::Complete && e.animationName == "jump") {
      m_state.SetAnimation(0, "idle", true);  // from a completion, as a one-shot ending
      throw std::runtime_error("listener fault");
    }
  });
  m_state.SetAnimation(0, "jump", false);
  // Both listeners hear everything passed in the frame, in order, despite the throw.
  EXPECT_EQ(Run(1, 0.125f), (V{"0:jump:up", "0:jump:complete1"}));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("listener fault"), std::string::npos);
  EXPECT_EQ(m_state.GetCurrentName(0), "idle");
  EXPECT_FLOAT_EQ(m_state.GetTrackTime(0), 0.0f);
  m_state.RemoveListener(thrower);
  EXPECT_EQ(Run(16), (V{"0:idle:blink"}));
}

TEST_F(AnimationStateTest, AListenerRemovingItselfDuringDeliveryIsSafe) {
  int calls = 0;
  AnimationListenerHandle self;
  self = m_state.AddListener([&](const AnimationEvent&) {
    ++calls;
    m_state.RemoveListener(self);
    m_state.AddListener([&](const AnimationEvent&) { ++calls; });
  });
  m_state.SetAnimation(0, "walk", true);
  Run(1, 0.25f);  // step, step2, end, complete, step: the first listener hears one
  EXPECT_EQ(calls, 1);
  Run(1, 0.125f);  // step2: only the listener added meanwhile
  EXPECT_EQ(calls, 2);
}

TEST_F(AnimationStateTest, BadTimeCountsAsNoTime) {
  m_state.SetAnimation(0, "idle", false);
  Run(1, -1.0f);
  Run(1, std::numeric_limits<float>::infinity());
  Run(1, std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(m_state.GetTrackTime(0), 0.0f);
}

}  // namespace
}  // namespace engine::anim
