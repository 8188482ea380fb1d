// Object tweens driven by the engine's frame loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/EngineCore.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widget.h"

namespace engine::tween {
namespace {

class ObjectTweens : public ::testing::Test {
 protected:
  // The tween manager and the UI system are reached through Get() and outlive a test, so both ends
  // of a test clear them. Some tests end with tweens still running whose lambdas hold references
  // to locals; the reset in TearDown drops these before another frame can call them.
  void SetUp() override { ResetAll(); }
  void TearDown() override { ResetAll(); }
  static void ResetAll() {
    engine::Engine::Reset();
    TweenManager::Get().Reset();
    ui::UiSystem::Get().Reset();
  }
  // A frame of 1/64 s is a power of two, so float sums of whole frames are exact and a tween ends
  // on a predictable frame: 16 frames are 0.25 s, 64 are 1 s.
  static void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine::Engine::Tick(1.0f / 64.0f);
  }
};

TEST_F(ObjectTweens, MovesScaleAndRotateThroughTheFrameLoop) {
  engine::GameObject& parent = engine::GameObject::Create("Menu");
  parent.GetTransform().SetLocalPosition({100, 0, 0});
  engine::GameObject& o = engine::GameObject::Create("Arrow", &parent);
  o.GetTransform().SetLocalPosition({0, 100, 5});
  LocalMoveY(o, -137.0f, 0.25f).SetEase(Ease::Linear);
  // Four tweens run on one transform at once. They must not overwrite each other's parts of it,
  // which is why y, z, rotation, scale and x are all checked after the same 16 frames.
  RotateZ(o, 180.0f, 0.25f).SetEase(Ease::Linear);
  Scale(o, 2.0f, 0.5f).SetEase(Ease::Linear);
  MoveX(o, 300.0f, 0.5f).SetEase(Ease::Linear);  // world x: local 200 under the parent
  Tick(16);
  const engine::Transform& t = o.GetTransform();
  EXPECT_FLOAT_EQ(t.GetLocalPosition().y, -137.0f);
  EXPECT_EQ(t.GetLocalPosition().z, 5.0f);  // one axis only
  EXPECT_FLOAT_EQ(t.GetLocalRotationZ(), 180.0f);
  // The scale tween is halfway through its 0.5 s here: 1 + (2 - 1) * 0.5 = 1.5. World x is halfway
  // from 100 to 300, which gives 200.
  EXPECT_FLOAT_EQ(t.GetLocalScale().x, 1.5f);
  EXPECT_FLOAT_EQ(t.GetPosition().x, 200.0f);
  Tick(16);
  EXPECT_FLOAT_EQ(t.GetPosition().x, 300.0f);
  EXPECT_FLOAT_EQ(t.GetLocalPosition().x, 200.0f);
  EXPECT_EQ(t.GetLocalScale(), (engine::Vector3{2, 2, 2}));
  EXPECT_EQ(TweenManager::Get().ActiveCount(), 0u);
}

TEST_F(ObjectTweens, AlphaFadesAWidgetTreeAndColourTints) {
  engine::GameObject& logo = engine::GameObject::Create("Logo");
  ui::Widget& w = logo.AddComponent<ui::Widget>();
  engine::GameObject& child = engine::GameObject::Create("Logo1", &logo);
  child.AddComponent<ui::Widget>();
  w.SetAlpha(0.0f);
  // The logo sequence: in over 1 s, hold 1 s, out over 1 s.
  int done = 0;
  NewSequence()
      .Append(Alpha(logo, 1.0f, 1.0f).SetEase(Ease::Linear))
      .AppendInterval(1.0f)
      .Append(Alpha(logo, 0.0f, 1.0f).SetEase(Ease::Linear))
      .OnComplete([&] { ++done; });
  // 32 frames are 0.5 s, half of the fade in. The child's own alpha is not tweened; its 0.5 comes
  // from the parent widget.
  Tick(32);
  EXPECT_FLOAT_EQ(ui::EffectiveAlpha(child), 0.5f);
  // Now at frame 128, exactly 2 s: the fade in ended at frame 64 and the hold ends here, so the
  // fade out has not yet lowered the alpha.
  Tick(96);
  EXPECT_FLOAT_EQ(w.GetAlpha(), 1.0f);
  Tick(64);
  EXPECT_EQ(w.GetAlpha(), 0.0f);
  EXPECT_FALSE(ui::IsShown(child));
  EXPECT_EQ(done, 1);
  // A tween of zero length does not write when it is created. It applies its end value at the next
  // update, so a Tick has to come before the check.
  ColorTo(child, ui::Color{0.9f, 0.21f, 0.21f, 1.0f}, 0.0f);
  Tick();
  EXPECT_EQ(child.GetComponent<ui::Widget>()->GetColor(), (ui::Color{0.9f, 0.21f, 0.21f, 1.0f}));
  // Alpha on an object with only a panel fades the panel.
  engine::GameObject& p = engine::GameObject::Create("Panel");
  ui::Panel& panel = p.AddComponent<ui::Panel>();
  Alpha(p, 0.0f, 0.0f);
  Tick();
  EXPECT_EQ(panel.GetAlpha(), 0.0f);
}

TEST_F(ObjectTweens, KillByTargetAndDestroyedTargets) {
  engine::GameObject& a = engine::GameObject::Create("A");
  engine::GameObject& b = engine::GameObject::Create("B");
  int completes = 0;
  Sequence walk = NewSequence();
  // SetTarget here acts on the sequence, not on the move appended to it. The callbacks only count
  // completions, so the count stays 0 if kills are silent.
  walk.Append(LocalMoveX(a, 10.0f, 1.0f)).SetTarget(a).OnComplete([&] { ++completes; });
  LocalMoveY(a, 10.0f, 1.0f).OnComplete([&] { ++completes; });
  Tween other = LocalMoveX(b, 10.0f, 1.0f).OnComplete([&] { ++completes; });
  Tick(8);
  // The two are the sequence and the free LocalMoveY. The move inside the sequence is not counted
  // on its own.
  EXPECT_EQ(KillTarget(&a), 2);  // the sequence carries a as its identity
  EXPECT_FALSE(walk.IsActive());
  EXPECT_TRUE(other.IsActive());
  // Destroying the target kills its tweens without callbacks, and never touches it.
  engine::Destroy(b);
  // 100 frames go well past the 64 that the tween on b needed, so a tween that had survived would
  // have completed and raised the count.
  Tick(100);
  EXPECT_FALSE(other.IsActive());
  EXPECT_EQ(completes, 0);
  // A sequence child whose object dies is skipped while the sequence runs on.
  engine::GameObject& c = engine::GameObject::Create("C");
  engine::GameObject& d = engine::GameObject::Create("D");
  Sequence both = NewSequence();
  both.Append(LocalMoveX(c, 5.0f, 0.5f)).Join(LocalMoveX(d, 5.0f, 0.5f)).OnComplete([&] { ++completes; });
  Tick(4);
  // c goes after 4 of the 32 frames, in the middle of its move. The next 40 frames pass the end of
  // the sequence, which must still complete once and bring d to 5.
  engine::DestroyImmediate(c);
  Tick(40);
  EXPECT_EQ(completes, 1);
  EXPECT_FLOAT_EQ(d.GetTransform().GetLocalPosition().x, 5.0f);
}

TEST_F(ObjectTweens, TimeScaleUnscaledAndFixedStepTweens) {
  engine::GameObject& o = engine::GameObject::Create("O");
  // With the fixed step equal to the frame length, one frame at time scale 1 makes one fixed step,
  // so the fixed tween can be compared with the scaled one frame for frame.
  engine::Time::SetFixedDeltaTime(1.0f / 64.0f);
  float unscaled = 0.0f;
  Tween scaled = LocalMoveX(o, 1.0f, 1.0f).SetEase(Ease::Linear);
  Float(0.0f, 1.0f, 1.0f, [&](float v) { unscaled = v; }).SetEase(Ease::Linear).SetUpdate(UpdateType::Unscaled);
  LocalMoveY(o, 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(UpdateType::Fixed);
  engine::Time::SetTimeScale(0.0f);
  Tick(16);
  EXPECT_EQ(o.GetTransform().GetLocalPosition().x, 0.0f);
  EXPECT_EQ(o.GetTransform().GetLocalPosition().y, 0.0f);  // no fixed step at time scale 0
  EXPECT_FLOAT_EQ(unscaled, 0.25f);
  engine::Time::SetTimeScale(1.0f);
  // The 16 frozen frames are not caught up: both moves stand at 16/64 = 0.25 after 32 frames in
  // all.
  Tick(16);
  EXPECT_FLOAT_EQ(o.GetTransform().GetLocalPosition().x, 0.25f);
  EXPECT_FLOAT_EQ(o.GetTransform().GetLocalPosition().y, 0.25f);
  EXPECT_TRUE(scaled.IsActive());
}

TEST_F(ObjectTweens, CameraSizeThroughGetterAndSetter) {
  float orthographicSize = 5.0f;
  To([&] { return orthographicSize; }, [&](float v) { orthographicSize = v; }, 8.0f, 0.25f).SetEase(Ease::InQuad);
  Tick(8);
  // Half the time with InQuad gives 0.5 * 0.5 = 0.25 of the way: 5 + 3 * 0.25 = 5.75.
  EXPECT_FLOAT_EQ(orthographicSize, 5.75f);
  Tick(8);
  EXPECT_EQ(orthographicSize, 8.0f);
}

TEST_F(ObjectTweens, EngineResetDropsTweensOfTheLastWorld) {
  int steps = 0;
  Float(0.0f, 1.0f, 10.0f, [&](float) { ++steps; });
  Tick(3);
  // The setter runs once per frame, so the step count shows directly whether the tween is still
  // being updated.
  EXPECT_EQ(steps, 3);
  // The tween has no object as its target, so it cannot end through a destroyed object; the engine
  // reset itself has to drop it.
  engine::Engine::Reset();  // no explicit tween reset
  Tick(3);
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(TweenManager::Get().ActiveCount(), 0u);
}

}  // namespace
}  // namespace engine::tween
