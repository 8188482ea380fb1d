// The tween runner against its callers: engine resets, throwing callbacks, resets from
// inside a callback, and objects destroyed under running tweens and sequences.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/EngineCore.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/ui/UiSystem.h"

namespace engine::tween {
namespace {

class TweenSafety : public ::testing::Test {
 protected:
  void SetUp() override { engine::Engine::Reset(); }
  void TearDown() override { engine::Engine::Reset(); }
  /// Collects the messages of exceptions reported to the LogHub.
  std::vector<std::string>& CaptureErrors() {
    engine::LogHub::AddListener([this](std::string_view message, std::string_view, engine::LogType type) {
      if (type == engine::LogType::Exception) m_lErrors.emplace_back(message);
    });
    return m_lErrors;
  }
  std::vector<std::string> m_lErrors;
  static void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine::Engine::Tick(1.0f / 64.0f);
  }
};

TEST_F(TweenSafety, TweensMadeBeforeTheFirstFrameGoWithAnEngineReset) {
  // The frame count is 0 before and after this reset: only the reset itself can tell.
  int steps = 0;
  const Tween tween = Float(0.0f, 1.0f, 1.0f, [&](float) { ++steps; });
  ASSERT_TRUE(tween.IsActive());
  engine::Engine::Reset();
  EXPECT_FALSE(tween.IsActive());
  EXPECT_EQ(TweenManager::Get().ActiveCount(), 0u);
  Tick(2);
  EXPECT_EQ(steps, 0);
}

TEST_F(TweenSafety, AThrowingCallbackIsReportedKillsItsTweenAndTheOthersRunOn) {
  const std::vector<std::string>& reports = CaptureErrors();
  const Tween failing =
      Float(0.0f, 1.0f, 1.0f, [](float) {}).OnUpdate([] { throw std::runtime_error("bad step"); });
  int steps = 0;
  bool done = false;
  Float(0.0f, 1.0f, 4.0f / 64.0f, [&](float) { ++steps; }).OnComplete([&] { done = true; });
  Tick(1);
  EXPECT_EQ(reports, (std::vector<std::string>{"bad step"}));
  EXPECT_FALSE(failing.IsActive());
  EXPECT_EQ(steps, 1);  // the later tween ran in the same frame
  Tick(3);
  EXPECT_TRUE(done);
  EXPECT_EQ(reports.size(), 1u);
  EXPECT_EQ(TweenManager::Get().ActiveCount(), 0u);
  // Kills and resets keep working afterwards.
  const Tween next = Float(0.0f, 1.0f, 1.0f, [](float) {});
  EXPECT_EQ(KillAll(), 1);
  EXPECT_FALSE(next.IsActive());
}

TEST_F(TweenSafety, AResetFromInsideACallbackTakesEffectSafely) {
  int after = 0;
  Float(0.0f, 1.0f, 1.0f, [](float) {}).OnUpdate([] { TweenManager::Get().Reset(); });
  Float(0.0f, 1.0f, 1.0f, [&](float) { ++after; });
  Tick(1);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(TweenManager::Get().ActiveCount(), 0u);
  Tick(2);
  EXPECT_EQ(after, 0);
}

TEST_F(TweenSafety, ARestartingSequenceNeverWritesAnObjectDestroyedUnderIt) {
  const std::vector<std::string>& errors = CaptureErrors();
  engine::GameObject& keeper = engine::GameObject::Create("Keeper");
  engine::GameObject& doomed = engine::GameObject::Create("Doomed");
  // Loop of 8 frames: keeper moves the whole loop, doomed moves after a 4-frame delay.
  Sequence seq = NewSequence();
  seq.Append(LocalMoveX(keeper, 10.0f, 8.0f / 64.0f).SetEase(Ease::Linear))
      .Join(LocalMoveX(doomed, 10.0f, 4.0f / 64.0f).SetDelay(4.0f / 64.0f).SetEase(Ease::Linear))
      .SetLoops(-1, LoopType::Restart);
  Tick(7);  // both children have started
  EXPECT_GT(doomed.GetTransform().GetLocalPosition().x, 0.0f);
  engine::Destroy(doomed);
  Tick(1);   // doomed's memory is released at the end of this frame
  Tick(10);  // the loop restarts: the rewind must skip the destroyed object
  EXPECT_TRUE(seq.IsActive());
  EXPECT_GT(keeper.GetTransform().GetLocalPosition().x, 0.0f);
  EXPECT_TRUE(errors.empty());
}

TEST_F(TweenSafety, AnObjectTweenWithAnotherKillTargetStillStopsWithItsObject) {
  const std::vector<std::string>& errors = CaptureErrors();
  engine::GameObject& owner = engine::GameObject::Create("Owner");
  engine::GameObject& moved = engine::GameObject::Create("Moved");
  const Tween tween = LocalMoveY(moved, 50.0f, 1.0f).SetTarget(owner);
  Tick(2);
  engine::Destroy(moved);
  Tick(1);  // released at the end of this frame
  Tick(2);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_EQ(KillTarget(&owner), 0);
  EXPECT_TRUE(errors.empty());  // stopped quietly, as with its own object as target
}

}  // namespace
}  // namespace engine::tween
