// The fader: 0.5 s to black, the load at the midpoint, 0.5 s back in; the first request
// wins; surviving objects survive; the fade-out route through the loading scene.

#include "frame/AutoFade.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "frame/LoadingScene_Controller.h"
#include "support/SceneFrameFixture.h"

namespace {

using engine::GameObject;
using engine::SceneManager;

/// Records the scene's name in every Update, so tests see which frames a scene ran.
class SceneProbe : public engine::Component {
 public:
  // The log is borrowed, not owned, so it must outlive every Update of the probe.
  explicit SceneProbe(std::vector<std::string>* log) : m_pLog(log) {}
  void Update() override { m_pLog->push_back(SceneManager::GetActiveSceneName()); }
  std::vector<std::string>* m_pLog;
};

class AutoFadeTest : public testsupport::SceneFrameTest {
 protected:
  // Each test scene only creates a marker object named after it, so a lookup tells whose objects
  // are alive. The tick is needed because a requested load takes effect at the end of a frame;
  // afterwards SceneA is active.
  void SetUp() override {
    SceneFrameTest::SetUp();
    for (const char* name : {"SceneA", "SceneB", "SceneC"}) {
      // The name is captured by value, since the builder runs long after the loop variable is
      // gone.
      SceneManager::RegisterScene(name, [name] { GameObject::Create(std::string("Marker") + name); });
    }
    SceneManager::RegisterScene("LoadingScene", &BuildLoadingScene);
    SceneManager::LoadScene("SceneA");
    Tick();
  }
  // Returns -1 when there is no quad, a value no real alpha can have, so a missing quad fails the
  // comparison.
  static float QuadAlpha() { return AutoFade::GetLastQuad() ? AutoFade::GetLastQuad()->m_cColor.a : -1.0f; }
};

TEST_F(AutoFadeTest, FadesOutHalfASecondLoadsAtBlackAndFadesInHalfASecond) {
  AutoFade::LoadLevel("SceneB");
  EXPECT_TRUE(AutoFade::Fading());
  ASSERT_NE(AutoFade::GetMaterial(), std::nullopt);
  EXPECT_FALSE(AutoFade::GetMaterial()->m_isLit);

  // The first frame already shows one step of black, and frame kFadeFrames reaches alpha 1.
  for (int frame = 1; frame <= kFadeFrames; ++frame) {
    Tick();
    ASSERT_TRUE(AutoFade::IsQuadDrawnThisFrame()) << frame;
    EXPECT_FLOAT_EQ(QuadAlpha(), static_cast<float>(frame) / kFadeFrames) << frame;
    // The load is asked for in the frame that reaches black and takes effect at its end.
    EXPECT_EQ(SceneManager::GetActiveSceneName(), frame < kFadeFrames ? "SceneA" : "SceneB") << frame;
  }
  // Copied, because the following frames replace the last quad.
  const AutoFade::Quad black = *AutoFade::GetLastQuad();
  EXPECT_EQ(black.m_cColor, (engine::ui::Color{0.0f, 0.0f, 0.0f, 1.0f}));
  EXPECT_NE(GameObject::Find("MarkerSceneB"), nullptr);
  EXPECT_EQ(GameObject::Find("MarkerSceneA"), nullptr);

  for (int frame = 1; frame <= kFadeFrames; ++frame) {
    // Asked before the tick, so the fade must still count as running on entry to its last frame.
    EXPECT_TRUE(AutoFade::Fading()) << frame;
    Tick();
    EXPECT_FLOAT_EQ(QuadAlpha(), 1.0f - static_cast<float>(frame) / kFadeFrames) << frame;
  }
  EXPECT_FALSE(AutoFade::Fading());
  // The last frame of the fade still draws a quad, with alpha 0. Only the frame after it draws
  // none.
  Tick();
  EXPECT_FALSE(AutoFade::IsQuadDrawnThisFrame());
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "SceneB");
}

TEST_F(AutoFadeTest, FadeFollowsScaledFrameTime) {
  engine::Time::SetTimeScale(0.5f);
  AutoFade::LoadLevel("SceneB");
  // At half speed each frame adds half a step, so black needs twice the frames. One frame short of
  // that the old scene must still be active.
  Tick(2 * kFadeFrames - 1);
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "SceneA");
  Tick();
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "SceneB");
}

TEST_F(AutoFadeTest, FadeRequestedWhileThePauseHoldsTimeStillStillEnds) {
  engine::Time::SetTimeScale(0.0f);
  AutoFade::LoadLevel("SceneB");
  // Scaled time stands still at 0, so a fade driven by it alone would never end. The usual number
  // of frames is expected here.
  Tick(kFadeFrames);
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "SceneB");
  Tick(kFadeFrames);
  EXPECT_FALSE(AutoFade::Fading());
  // The scale is engine-wide state, so it is put back.
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(AutoFadeTest, RequestsWhileFadingAreIgnored) {
  // Two requests in one frame and one in the middle of the fade: only the first loads.
  AutoFade::LoadLevel("SceneB");
  AutoFade::LoadLevel("SceneC");
  Tick(10);
  AutoFade::LoadLevel("SceneC");
  // Together with the 10 frames above this makes exactly one fade to black, so the request in
  // between neither restarted nor delayed it.
  Tick(kFadeFrames - 10);
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "SceneB");
  // The fade-in half counts as fading too, so this request is dropped as well.
  AutoFade::LoadLevel("SceneC");
  Tick(kFadeFrames);
  EXPECT_FALSE(AutoFade::Fading());
  // Longer than a whole fade of 2 x kFadeFrames, so a request that had been queued instead of
  // dropped would show by now.
  Tick(3 * kFadeFrames);
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "SceneB");

  // Once the fade has ended the next request is taken.
  AutoFade::LoadLevel("SceneC");
  Tick(kFadeFrames);
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "SceneC");
}

TEST_F(AutoFadeTest, SurvivorsOutliveTheChangeAndSceneObjectsDoNot) {
  GameObject& keeper = GameObject::Create("Keeper");
  engine::DontDestroyOnLoad(keeper);
  std::vector<std::string> keeperLog;
  keeper.AddComponent<SceneProbe>(&keeperLog);
  // This object is expected to die with its scene, so it is held by a Ref, which then tests false.
  engine::Ref<GameObject> local(GameObject::Create("Local"));
  // Fetched before the change, so that the address can be compared afterwards: the fader must be
  // the same object, not a new one.
  AutoFade& fader = AutoFade::Instance();
  engine::Ref<GameObject> faderObject(fader.GetGameObject());

  AutoFade::LoadLevel("SceneB");
  Tick(2 * kFadeFrames);

  EXPECT_FALSE(local);
  EXPECT_TRUE(keeper.IsAlive());
  ASSERT_TRUE(faderObject);
  EXPECT_EQ(&AutoFade::Instance(), &fader);
  EXPECT_EQ(faderObject->GetName(), "AutoFade");
  // The survivor ran in every frame, on both sides of the change.
  ASSERT_EQ(keeperLog.size(), static_cast<std::size_t>(2 * kFadeFrames));
  EXPECT_EQ(keeperLog.front(), "SceneA");
  EXPECT_EQ(keeperLog.back(), "SceneB");
}

TEST_F(AutoFadeTest, UnknownSceneIsReportedAndTheFaderRecovers) {
  std::vector<engine::LogType> types;
  // Collects the type of each log message. The comparison below allows exactly one error and
  // nothing else.
  engine::LogHub::AddListener([&types](std::string_view, std::string_view, engine::LogType type) {
    types.push_back(type);
  });
  AutoFade::LoadLevel("NoSuchScene");
  // The fade runs its full length even though the load fails, so the screen clears again over
  // SceneA.
  Tick(2 * kFadeFrames);
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "SceneA");
  EXPECT_FALSE(AutoFade::Fading());
  EXPECT_EQ(types, std::vector<engine::LogType>{engine::LogType::Error});
  AutoFade::LoadLevel("SceneB");
  Tick(kFadeFrames);
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "SceneB");
}

TEST_F(AutoFadeTest, FadeOutRouteGoesThroughTheLoadingSceneToTheNextScene) {
  AutoFade& fader = AutoFade::Instance();
  // FadeOutStart takes no scene name, so the target is set on the fader first. At black it moves
  // on to m_strNextScene, which carries it across the loading scene.
  fader.m_LevelName = "SceneC";
  fader.FadeOutStart();
  EXPECT_TRUE(AutoFade::Fading());
  Tick(kFadeFrames - 1);
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "SceneA");
  Tick();
  EXPECT_FLOAT_EQ(QuadAlpha(), 1.0f);
  // Unlike LoadLevel, this route stops fading at black; the way back in is a separate fade.
  EXPECT_FALSE(AutoFade::Fading());
  EXPECT_EQ(AutoFade::m_strNextScene, std::optional<std::string>("SceneC"));
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "LoadingScene");

  int frames = 0;
  // The number of loading frames is not fixed, so the loop waits for the scene. The limit of 1000
  // turns a load that never ends into a failure instead of a hang.
  while (SceneManager::GetActiveSceneName() != "SceneC" && frames < 1000) {
    Tick();
    ++frames;
  }
  ASSERT_EQ(SceneManager::GetActiveSceneName(), "SceneC");
  // The screen is black when the scene arrives; the fader then fades in over 0.5 s.
  EXPECT_FLOAT_EQ(QuadAlpha(), 1.0f);
  // One more frame stays fully black before the alpha starts to fall, so the count below begins
  // after it.
  Tick();
  EXPECT_FLOAT_EQ(QuadAlpha(), 1.0f);
  for (int frame = 1; frame <= kFadeFrames; ++frame) {
    Tick();
    EXPECT_FLOAT_EQ(QuadAlpha(), 1.0f - static_cast<float>(frame) / kFadeFrames) << frame;
  }
  Tick();
  EXPECT_FALSE(AutoFade::IsQuadDrawnThisFrame());
}

TEST_F(AutoFadeTest, FadeInWaitsForTheNextScene) {
  // Set by hand to start the fade-in alone, without a fade-out before it.
  AutoFade::m_strNextScene = "SceneB";
  AutoFade::FadeInStart();
  // SceneA is still active, so the fade-in has to wait and draw nothing, however many frames pass.
  Tick(5);
  EXPECT_FALSE(AutoFade::GetLastQuad().has_value());
  SceneManager::LoadScene("SceneB");
  Tick();  // loads at the end of this frame
  EXPECT_FALSE(AutoFade::GetLastQuad().has_value());
  // The first frame inside SceneB draws full black, and the alpha reaches 0 kFadeFrames later.
  Tick();
  EXPECT_FLOAT_EQ(QuadAlpha(), 1.0f);
  Tick(kFadeFrames);
  EXPECT_FLOAT_EQ(QuadAlpha(), 0.0f);
  EXPECT_FALSE(AutoFade::Fading());
}

}  // namespace
