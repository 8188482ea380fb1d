// The loading scene: it fades in, holds the background load at 0.9 until the bar is full,
// fades out, and only then lets the next scene activate.

#include "frame/LoadingScene_Controller.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "frame/AutoFade.h"
#include "support/SceneFrameFixture.h"

namespace {

using engine::GameObject;
using engine::SceneManager;

class LoadingSceneTest : public testsupport::SceneFrameTest {
 protected:
  void SetUp() override {
    SceneFrameTest::SetUp();
    SceneManager::RegisterScene("LoadingScene", &BuildLoadingScene);
    SceneManager::RegisterScene("Target", [] { GameObject::Create("TargetMarker"); });
  }
  static LoadingScene_Controller* Controller() {
    GameObject* holder = GameObject::Find("SceneController");
    return holder != nullptr ? holder->GetComponent<LoadingScene_Controller>() : nullptr;
  }
  static float QuadAlpha() { return AutoFade::GetLastQuad() ? AutoFade::GetLastQuad()->m_cColor.a : -1.0f; }
};

TEST_F(LoadingSceneTest, HoldsActivationUntilTheBarIsFullAndTheScreenBlack) {
  AutoFade::m_strNextScene = "Target";
  LoadingScene_Controller::LoadScene();
  Tick();
  ASSERT_EQ(SceneManager::GetActiveSceneName(), "LoadingScene");
  LoadingScene_Controller* controller = Controller();
  ASSERT_NE(controller, nullptr);

  // Fade in from black over 0.5 s; nothing loads meanwhile.
  for (int frame = 1; frame <= kFadeFrames; ++frame) {
    Tick();
    EXPECT_FLOAT_EQ(QuadAlpha(), 1.0f - static_cast<float>(frame) / kFadeFrames) << frame;
    EXPECT_EQ(controller->GetLoadOperation(), nullptr) << frame;
  }
  Tick();  // one frame, then the background load starts
  ASSERT_NE(controller->GetLoadOperation(), nullptr);
  const auto operation = controller->GetLoadOperation();
  EXPECT_FALSE(operation->GetAllowSceneActivation());

  // The bar rises; the label reads 100 % only once the bar is full and the load waits at
  // its hold point; activation stays held until the fade-out has reached black.
  int frames = 0;
  bool sawBelowFull = false;
  while (!controller->m_isLoadComplete && frames < 200) {
    Tick();
    ++frames;
    const std::string label = controller->progressLabel->GetText();
    const float bar = controller->progressBar->GetValue();
    if (bar < 1.0f) {
      sawBelowFull = true;
      EXPECT_NE(label, "100 %") << frames;
    }
    EXPECT_EQ(label, std::to_string(static_cast<int>(bar * 100.0f)) + " %");
    EXPECT_FLOAT_EQ(operation->GetProgress(), 0.9f);
    EXPECT_FALSE(operation->GetAllowSceneActivation());
  }
  ASSERT_TRUE(controller->m_isLoadComplete);
  EXPECT_TRUE(sawBelowFull);
  EXPECT_LE(frames, 64);  // the step reaches the whole way after 1 s
  EXPECT_EQ(controller->progressLabel->GetText(), "100 %");

  // The fade-out began in that frame's end: 1/32 of the way to black.
  for (int frame = 1; frame < kFadeFrames; ++frame) {
    EXPECT_FLOAT_EQ(QuadAlpha(), static_cast<float>(frame) / kFadeFrames) << frame;
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "LoadingScene") << frame;
    EXPECT_FALSE(operation->IsDone()) << frame;
    if (frame + 1 < kFadeFrames) Tick();
  }
  Tick();  // the fade-out reaches black; the scene activates at the end of this frame
  EXPECT_FLOAT_EQ(QuadAlpha(), 1.0f);
  EXPECT_TRUE(operation->IsDone());
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "Target");
  EXPECT_NE(GameObject::Find("TargetMarker"), nullptr);

  // The fader fades in on the new scene.
  Tick(kFadeFrames + 1);
  EXPECT_FLOAT_EQ(QuadAlpha(), 0.0f);
}

TEST_F(LoadingSceneTest, WithoutANextSceneTheLoadingSceneStaysAndTheFailureIsReported) {
  int errors = 0;
  engine::LogHub::AddListener([&errors](std::string_view, std::string_view, engine::LogType type) {
    if (type == engine::LogType::Error) ++errors;
  });
  LoadingScene_Controller::LoadScene();
  Tick(2 * kFadeFrames);
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "LoadingScene");
  EXPECT_EQ(Controller()->GetLoadOperation(), nullptr);
  EXPECT_EQ(errors, 1);
}

}  // namespace
