// The ending scene: its timeline (comment, then the texts, then the close button at 4 s)
// and its close button's return to the lobby.

#include "frame/EndingScene_Controller.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/Widget.h"
#include "frame/AutoFade.h"
#include "frame/SoundManager.h"
#include "support/SceneFrameFixture.h"

namespace {

using engine::GameObject;
using engine::SceneManager;

// Frames in one simulated second. Half and quarter seconds are then whole frame counts, 32 and 16,
// and the alpha values can be checked at exact points.
constexpr int kSecond = 64;

/// An ending scene like the built one, with `rows` children under "Grid".
void BuildEndingWithRows(int rows) {
  // The panel starts inactive so that the test can see the controller switch it on. The panel and
  // font are assigned after AddComponent, which works because the controller does not start until
  // a later frame.
  GameObject& root = GameObject::Create("UI Root");
  GameObject& panel = GameObject::Create("EndingPanel", &root);
  panel.SetActive(false);
  for (const char* name : {"Comment", "Label", "CloseBtn"}) {
    GameObject::Create(name, &panel).AddComponent<engine::ui::Label>(name);
  }
  GameObject& grid = GameObject::Create("Grid", &panel);
  for (int i = 0; i < rows; ++i) {
    GameObject::Create("Row" + std::to_string(i), &grid).AddComponent<engine::ui::Label>("row");
  }
  auto& controller = GameObject::Create("SceneController").AddComponent<EndingScene_Controller>();
  controller.m_pEndingPanel = &panel;
  controller.m_pFont = "EndingFont";
}

class EndingSceneTest : public testsupport::SceneFrameTest {
 protected:
  void SetUp() override {
    SceneFrameTest::SetUp();
    ASSERT_TRUE(SoundManager::LoadBuiltInClips());
    SceneManager::RegisterScene("EndingScene", &BuildEndingScene);
    SceneManager::RegisterScene("LobbyScene", [] { GameObject::Create("LobbyMarker"); });
    for (int rows : {0, 3}) {
      // The lambda runs later, when the scene is loaded, so it copies the row count; a reference
      // to the loop variable would dangle by then.
      SceneManager::RegisterScene("Ending" + std::to_string(rows), [rows] { BuildEndingWithRows(rows); });
    }
  }
  /// Loads the scene; its controller starts in the frame after the load.
  static void Load(const std::string& scene) {
    SceneManager::LoadScene(scene);
    Tick();
  }
  // The lookup must include inactive objects, since most of the panel is hidden early in the
  // timeline. The result is dereferenced unchecked, so a mistyped path crashes the test instead of
  // failing an expectation.
  static GameObject& Obj(const std::string& path) { return *GameObject::FindIncludingInactive(path); }
  static float Alpha(const std::string& path) { return Obj(path).GetComponent<engine::ui::Widget>()->GetAlpha(); }
  static bool Active(const std::string& path) { return Obj(path).IsActiveInHierarchy(); }
};

TEST_F(EndingSceneTest, TimelineShowsCommentThenTextsThenCloseButtonAtFourSeconds) {
  for (int rows : {0, 3}) {
    // GoogleTest runs SetUp once per test, so the second pass needs its own clean world with the
    // scenes registered again. The pass with 0 rows shows that the timeline runs the same with an
    // empty grid.
    ResetAll();
    SetUp();
    Load("Ending" + std::to_string(rows));
    const std::string panel = "UI Root/EndingPanel/";
    // The controller starts in the next frame, whose tween pass is the timeline's first.
    Tick();
    // The tick just above already played the first frame of the timeline, so counting starts at 1.
    int elapsed = 1;
    // Takes a frame number on the timeline, not a distance: from frame 1, advanceTo(32) ticks 31
    // times. Targets must therefore not go backwards.
    const auto advanceTo = [&elapsed](int frames) {
      Tick(frames - elapsed);
      elapsed = frames;
    };
    EXPECT_TRUE(Active("UI Root/EndingPanel")) << rows;
    EXPECT_TRUE(Active(panel + "Comment"));
    EXPECT_FALSE(Active(panel + "Label"));
    EXPECT_FALSE(Active(panel + "CloseBtn"));
    for (int i = 0; i < rows; ++i) EXPECT_FALSE(Active(panel + "Grid/Row" + std::to_string(i)));
    EXPECT_EQ(Obj(panel + "Comment").GetComponent<engine::ui::Label>()->GetFont(), "EndingFont");

    advanceTo(kSecond / 2);
    EXPECT_FLOAT_EQ(Alpha(panel + "Comment"), 0.5f) << rows;
    EXPECT_FALSE(Active(panel + "Label"));
    advanceTo(kSecond);
    EXPECT_FLOAT_EQ(Alpha(panel + "Comment"), 1.0f);
    // At 1 s the texts show, transparent, and wait a second.
    EXPECT_TRUE(Active(panel + "Label"));
    EXPECT_FLOAT_EQ(Alpha(panel + "Label"), 0.0f);
    for (int i = 0; i < rows; ++i) EXPECT_TRUE(Active(panel + "Grid/Row" + std::to_string(i)));
    advanceTo(2 * kSecond);
    EXPECT_FLOAT_EQ(Alpha(panel + "Label"), 0.0f);
    // The texts wait from 1 s to 2 s and fade in from 2 s to 3 s. Frame 144 is 16 frames into that
    // 64-frame fade, hence alpha 0.25.
    advanceTo(2 * kSecond + kSecond / 4);
    EXPECT_FLOAT_EQ(Alpha(panel + "Label"), 0.25f);
    for (int i = 0; i < rows; ++i) EXPECT_FLOAT_EQ(Alpha(panel + "Grid/Row" + std::to_string(i)), 0.25f);
    advanceTo(3 * kSecond);
    EXPECT_FLOAT_EQ(Alpha(panel + "Label"), 1.0f);
    // Frame 255 is the last one without the button; it shows at frame 256, exactly 4 s.
    advanceTo(4 * kSecond - 1);
    EXPECT_FALSE(Active(panel + "CloseBtn")) << rows;
    advanceTo(4 * kSecond);
    EXPECT_TRUE(Active(panel + "CloseBtn")) << rows;
  }
}

TEST_F(EndingSceneTest, StopsTheExpeditionMusic) {
  SoundManager::Instance().Play("explore", 0, true);
  ASSERT_TRUE(SoundManager::Instance().GetSource(0).isPlaying());
  Load("EndingScene");
  // Load ends before the controller has started, so one more frame is needed for it to stop the
  // music.
  Tick();
  EXPECT_FALSE(SoundManager::Instance().GetSource(0).isPlaying());
}

TEST_F(EndingSceneTest, CloseButtonClearsAllClearAndFadesToTheLobby) {
  PlayerManager::GetInst().m_isAllClear = true;
  Load("EndingScene");
  engine::ui::UiDriver driver(kDt);
  // The controller starts in the first of these 255 ticks, so the tick after them is frame 256,
  // when the button appears.
  Tick(4 * kSecond - 1);
  EXPECT_FALSE(driver.CanTap("UI Root/EndingPanel/CloseBtn"));
  Tick();
  ASSERT_TRUE(driver.CanTap("UI Root/EndingPanel/CloseBtn"));
  driver.TapOrThrow("UI Root/EndingPanel/CloseBtn");
  // The flag is cleared during the tap itself, while the scene changes only after the fade-out has
  // run for kFadeFrames.
  EXPECT_FALSE(PlayerManager::GetInst().m_isAllClear);
  EXPECT_TRUE(AutoFade::Fading());
  Tick(kFadeFrames);
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "LobbyScene");
  EXPECT_NE(GameObject::Find("LobbyMarker"), nullptr);
}

}  // namespace
