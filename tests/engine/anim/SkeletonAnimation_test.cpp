// The skeleton component in the frame loop: scaled time, the track-0 name, skins and
// attachments, tint and its tweens, bone followers; world sprites and particle effects.
#include "engine/anim/SkeletonAnimation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/EngineCore.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/fx/WorldSprite.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/tween/TweenManager.h"

namespace engine::anim {
namespace {

// A sixty-fourth of a second is exact in binary, so sums of frames carry no rounding: 16 ticks are
// exactly 0.25 s and 32 are 0.5 s. The tests rely on this to name the frame on which a time is
// reached.
constexpr float kDt = 1.0f / 64.0f;

// The slots differ on purpose: body starts empty, hair starts with hair/short and lists two more,
// and smile starts empty with two to choose from. The skin man names only body, while woman names
// body and hair, which shows what a change of skin leaves alone.
constexpr std::string_view kText = R"(skeleton citizen
bone root
bone body root
bone head body
slot body body -
slot hair head hair/short
attachment hair hair/long hair/bald
slot smile head
attachment smile smile_1 smile_2
skin man body=body/man
skin woman body=body/woman hair=hair/long
animation idle 0.5
animation run 0.25
event run step 0.125
animation jump 0.25
animation dead 1
)";

class SkeletonAnimationTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetAll(); }
  void TearDown() override { ResetAll(); }
  // The engine and the tween manager are global, and the tests leave most of their objects alive,
  // so both are reset before and after each test.
  static void ResetAll() {
    Engine::Reset();
    tween::TweenManager::Get().Reset();
  }
  // Runs whole engine frames rather than updating one component, so component updates, late
  // updates and tweens all advance together.
  static void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) Engine::Tick(kDt);
  }
  // Parses anew on each call, so no two components share a data object.
  static SkeletonDataPtr Data() { return SkeletonData::Parse(kText, "citizen.skel"); }
};

TEST_F(SkeletonAnimationTest, AdvancesWithScaledFrameTimeAndItsOwnTimeScale) {
  GameObject& o = GameObject::Create("Unit");
  auto& skeleton = o.AddComponent<SkeletonAnimation>(Data());
  std::vector<std::string> log;
  skeleton.AddListener([&](const AnimationEvent& e) {
    log.push_back(std::string(e.animationName) + (e.type == AnimationEventType::Complete ? ".complete" : "." + std::string(e.eventName)));
  });
  skeleton.SetAnimation(0, "run", true);
  Tick(8);
  EXPECT_EQ(log, std::vector<std::string>{"run.step"});  // 8 frames: 0.125
  skeleton.SetTimeScale(2.0f);
  Tick(4);  // 4 frames at double speed: 0.25
  EXPECT_EQ(log, (std::vector<std::string>{"run.step", "run.complete"}));
  // Track time counts on across loops: run lasts 0.25 s, yet this reads 0.25 at the wrap and 0.375
  // further down, not 0 and 0.125.
  EXPECT_FLOAT_EQ(skeleton.GetTrackTime(0), 0.25f);
  Time::SetTimeScale(0.5f);
  // The component's own scale returns to 1 so that only the engine's scale slows the track: 16 x
  // 1/64 x 0.5 = 0.125 on top of 0.25.
  skeleton.SetTimeScale(1.0f);
  Tick(16);  // scaled by the engine: 0.125
  EXPECT_FLOAT_EQ(skeleton.GetTrackTime(0), 0.375f);
  Time::SetTimeScale(1.0f);
  // A negative scale is clamped to 0, so the track stands still instead of running backwards.
  skeleton.SetTimeScale(-3.0f);
  EXPECT_EQ(skeleton.GetTimeScale(), 0.0f);
  Tick(4);
  EXPECT_FLOAT_EQ(skeleton.GetTrackTime(0), 0.375f);
  // An inactive object does not advance.
  skeleton.SetTimeScale(1.0f);
  // The scale is 1 again by now, so only the inactive object can hold the time; four running
  // frames would have made it 0.4375.
  o.SetActive(false);
  Tick(4);
  EXPECT_FLOAT_EQ(skeleton.GetTrackTime(0), 0.375f);
}

TEST_F(SkeletonAnimationTest, AnimationNameKeepsAPlayingAnimationAndUsesTheLoopFlag) {
  GameObject& o = GameObject::Create("Unit");
  auto& skeleton = o.AddComponent<SkeletonAnimation>(Data());
  // No loop flag has been set yet, so this also checks that the component loops by default.
  skeleton.SetAnimationName("run");
  EXPECT_TRUE(skeleton.IsCurrentLoop());
  Tick(4);
  skeleton.SetAnimationName("run");  // already playing: nothing changes
  // A restart would have put the time back to 0; the 4 x 1/64 already played is still there.
  EXPECT_FLOAT_EQ(skeleton.GetTrackTime(0), 0.0625f);
  skeleton.SetLoop(false);
  EXPECT_TRUE(skeleton.IsCurrentLoop());  // the entry playing keeps its flag
  skeleton.SetAnimationName("dead");
  EXPECT_EQ(skeleton.GetAnimationName(), "dead");
  EXPECT_FALSE(skeleton.IsCurrentLoop());
  // An unknown name is ignored here, whereas SetAnimation on an AnimationState throws
  // SkeletonError for one.
  skeleton.SetAnimationName("fly");  // the data lacks it: nothing changes
  EXPECT_EQ(skeleton.GetAnimationName(), "dead");
  EXPECT_EQ(skeleton.GetAnimationDuration("fly"), 0.0f);
  EXPECT_EQ(skeleton.GetAnimationDuration("dead"), 1.0f);
  skeleton.SetAnimationName("");
  EXPECT_EQ(skeleton.GetAnimationName(), "");
}

TEST_F(SkeletonAnimationTest, SkinsAndAttachments) {
  GameObject& o = GameObject::Create("Unit");
  auto& skeleton = o.AddComponent<SkeletonAnimation>(Data());
  EXPECT_EQ(skeleton.GetAttachment("hair"), "hair/short");  // setup pose
  EXPECT_EQ(skeleton.GetAttachment("body"), "");
  skeleton.SetSkin("woman");
  EXPECT_EQ(skeleton.GetSkinName(), "woman");
  EXPECT_EQ(skeleton.GetAttachment("body"), "body/woman");
  EXPECT_EQ(skeleton.GetAttachment("hair"), "hair/long");
  skeleton.SetSkin("man");  // only the slots the skin names change
  EXPECT_EQ(skeleton.GetAttachment("body"), "body/man");
  // This is left over from woman, as man has no entry for hair. Changing skins does not first go
  // back to the setup pose, which would give hair/short.
  EXPECT_EQ(skeleton.GetAttachment("hair"), "hair/long");
  skeleton.SetAttachment("smile", "smile_2");
  EXPECT_EQ(skeleton.GetAttachment("smile"), "smile_2");
  skeleton.SetAttachment("smile", "");
  EXPECT_EQ(skeleton.GetAttachment("smile"), "");
  // Skins name slot attachments that count for the slot in any skin.
  skeleton.SetAttachment("body", "body/woman");
  EXPECT_TRUE(skeleton.GetSkeletonData().HasAttachment("hair", "hair/bald"));

  // Each case holds a call that must throw and the part of the message that names the culprit.
  struct Bad {
    const char* what;
    std::function<void()> call;
    const char* expected;
  };
  const Bad bad[] = {
      {"unknown skin", [&] { skeleton.SetSkin("child"); }, "no skin \"child\""},
      {"unknown slot", [&] { skeleton.SetAttachment("hat", "cap"); }, "no slot \"hat\""},
      {"attachment of another slot", [&] { skeleton.SetAttachment("hair", "smile_1"); },
       "no attachment \"smile_1\" in slot \"hair\""},
      {"unknown bone", [&] { skeleton.GetSkeleton().SetBoneRotation("tail", 3.0f); }, "no bone \"tail\""},
  };
  for (const Bad& b : bad) {
    try {
      b.call();
      // A non-fatal failure, so the remaining cases still run.
      ADD_FAILURE() << b.what << ": no error";
    } catch (const SkeletonError& e) {
      EXPECT_NE(std::string(e.what()).find(b.expected), std::string::npos) << b.what << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find("citizen"), std::string::npos) << e.what();
    }
  }
  // The failed calls changed nothing: the skin and the hair are as they were before the loop.
  EXPECT_EQ(skeleton.GetSkinName(), "man");
  EXPECT_EQ(skeleton.GetAttachment("hair"), "hair/long");
}

TEST_F(SkeletonAnimationTest, TintAlphaAndFlipAndTheirTweens) {
  GameObject& o = GameObject::Create("Box");
  auto& skeleton = o.AddComponent<SkeletonAnimation>(Data());
  skeleton.SetColor(1.0f, 0.2f, 0.0f);
  skeleton.SetAlpha(0.8f);
  EXPECT_EQ(skeleton.GetColor(), (ui::Color{1.0f, 0.2f, 0.0f, 0.8f}));
  skeleton.SetColor(1.0f, 1.0f, 1.0f);
  EXPECT_EQ(skeleton.GetAlpha(), 0.8f);  // the tint leaves the alpha
  skeleton.SetFlipX(true);
  EXPECT_TRUE(skeleton.GetFlipX());
  // A fade-out: the skeleton's alpha from 1 to 0 in 0.5 s, linear.
  skeleton.SetAlpha(1.0f);
  // The tween is given the object, not the component, and reaches the skeleton's alpha through it.
  // After 16 frames, 0.25 of 0.5 s, it is halfway.
  tween::Alpha(o, 0.0f, 0.5f).SetEase(tween::Ease::Linear);
  Tick(16);
  EXPECT_FLOAT_EQ(skeleton.GetAlpha(), 0.5f);
  Tick(16);
  EXPECT_EQ(skeleton.GetAlpha(), 0.0f);
  // New data keeps tint and mirror, resets pose and tracks.
  skeleton.SetAnimation(0, "idle", true);
  skeleton.SetSkeletonData(Data());
  EXPECT_EQ(skeleton.GetAnimationName(), "");
  EXPECT_EQ(skeleton.GetAlpha(), 0.0f);
  EXPECT_TRUE(skeleton.GetFlipX());

  GameObject& splash = GameObject::Create("Splash");
  auto& sprite = splash.AddComponent<fx::WorldSprite>("pollution_liquid");
  EXPECT_EQ(sprite.GetSpriteName(), "pollution_liquid");
  // The same kind of object tween drives a sprite, here with all four channels, alpha included.
  tween::ColorTo(splash, ui::Color{0.0f, 0.5f, 1.0f, 0.25f}, 0.25f).SetEase(tween::Ease::Linear);
  Tick(16);
  EXPECT_EQ(sprite.GetColor(), (ui::Color{0.0f, 0.5f, 1.0f, 0.25f}));
}

TEST_F(SkeletonAnimationTest, BoneFollowersTurnTheirBoneAndFollowIt) {
  GameObject& unit = GameObject::Create("Unit");
  GameObject& anim = GameObject::Create("SkeletonAnim", &unit);
  auto& skeleton = anim.AddComponent<SkeletonAnimation>(Data());
  GameObject& head = GameObject::Create("Head", &anim);
  auto& follower = head.AddComponent<BoneFollower>("head");  // finds the skeleton above it
  GameObject& other = GameObject::Create("Body", &unit);
  // This object sits beside the skeleton's object, not below it, so a search upwards would not
  // find the skeleton and it is passed in.
  auto& bodyFollower = other.AddComponent<BoneFollower>("body", &skeleton);
  ASSERT_EQ(skeleton.GetBoneFollowers().size(), 2u);
  EXPECT_EQ(follower.GetSkeletonAnimation(), &skeleton);

  // The head tilt: every follower of the bone "head" gets the rotation.
  for (const Ref<BoneFollower>& f : skeleton.GetBoneFollowers()) {
    // Setting the rotation through a follower writes the bone and the follower's own transform at
    // once, with no tick between.
    if (f->GetBoneName() == "head") f->SetRotationZ(-20.0f);
  }
  EXPECT_EQ(skeleton.GetSkeleton().GetBoneRotation("head"), -20.0f);
  EXPECT_EQ(head.GetTransform().GetLocalRotationZ(), -20.0f);
  EXPECT_EQ(bodyFollower.GetRotationZ(), 0.0f);
  // A rotation set on the bone itself reaches the follower in the late update.
  skeleton.GetSkeleton().SetBoneRotation("head", 10.0f);
  Tick();
  EXPECT_EQ(head.GetTransform().GetLocalRotationZ(), 10.0f);
  EXPECT_EQ(follower.GetRotationZ(), 10.0f);

  DestroyImmediate(head);
  EXPECT_EQ(skeleton.GetBoneFollowers().size(), 1u);
  // A bone the skeleton lacks is reported when the follower wakes.
  std::vector<std::string> reports;
  // Added before the follower is created, because the report comes during AddComponent. The
  // unknown bone is logged there, not thrown.
  LogHub::AddListener([&](std::string_view message, std::string_view, LogType) { reports.emplace_back(message); });
  GameObject& tail = GameObject::Create("Tail", &anim);
  auto& tailFollower = tail.AddComponent<BoneFollower>("tail");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("no bone \"tail\""), std::string::npos) << reports[0];
  EXPECT_EQ(tailFollower.GetSkeletonAnimation(), nullptr);
  // The failed follower was not registered; the one counted is the body's.
  EXPECT_EQ(skeleton.GetBoneFollowers().size(), 1u);
  tailFollower.SetRotationZ(5.0f);  // without a skeleton only the object turns
  EXPECT_EQ(tail.GetTransform().GetLocalRotationZ(), 5.0f);
  // The skeleton going first leaves its followers detached, not dangling.
  DestroyImmediate(anim);
  // The body follower hangs under the unit, so it outlives the skeleton and can still be asked.
  Tick();
  EXPECT_EQ(bodyFollower.GetSkeletonAnimation(), nullptr);
  bodyFollower.SetRotationZ(3.0f);
}

TEST_F(SkeletonAnimationTest, ParticleEffectsPlayForTheirDurationOrLoopUntilStopped) {
  GameObject& o = GameObject::Create("Character");
  // The first flag makes the effect loop and the second, used by glow, starts it on wake.
  auto& dust = o.AddComponent<fx::ParticleEffect>(0.25f, true);
  auto& revival = o.AddComponent<fx::ParticleEffect>(0.5f);
  auto& glow = o.AddComponent<fx::ParticleEffect>(1.0f, false, true);
  EXPECT_FALSE(dust.IsPlaying());
  EXPECT_TRUE(glow.IsPlaying());  // plays on wake
  dust.Play();
  revival.Play();
  // 31 frames are 0.484375 s, one frame short of the 0.5 s effect's end.
  Tick(31);
  EXPECT_TRUE(revival.IsPlaying());
  Tick(1);  // 0.5 s
  EXPECT_FALSE(revival.IsPlaying());
  EXPECT_TRUE(dust.IsPlaying());
  // Unlike a skeleton's track time, a looping effect's time wraps: 0.5 s is two passes of 0.25 and
  // reads 0.
  EXPECT_FLOAT_EQ(dust.GetTime(), 0.0f);  // 2 loops exactly
  Tick(4);
  EXPECT_FLOAT_EQ(dust.GetTime(), 0.0625f);
  dust.Stop();
  EXPECT_FALSE(dust.IsPlaying());
  Tick(32);
  // Glow has run since it woke: 32 + 4 + 32 = 68 frames, or 1.0625 s, which is past its 1 s.
  EXPECT_FALSE(glow.IsPlaying());
}

}  // namespace
}  // namespace engine::anim
