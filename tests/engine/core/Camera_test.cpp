// Orthographic cameras: screen, viewport and world conversions, the UI camera's mapping,
// the registry and the orthographic-size tween.
#include <gtest/gtest.h>

#include "engine/core/EngineCore.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiTypes.h"

namespace {

// Checks how orthographic cameras convert between world, screen, viewport and UI units, using
// known points, round trips and a comparison with the UI toolkit's own mapping. Engine, screen and
// tween state is global, so the fixture resets it around each test, and the loops reset it again
// before each screen size. Later tests cover which camera counts as main, the depth order of the
// registry and a size tween driven by Engine::Tick. The step of 1/64 s is a power of two, so 16
// steps add up to exactly 0.25 s.
constexpr float kDt = 1.0f / 64.0f;

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    engine::Engine::Reset();
    engine::tween::TweenManager::Get().Reset();
  }
  // The "MainCamera" tag is what lets Camera::GetMain find the result. The reference must not be
  // used after Reset(), which empties the world.
  static engine::Camera& MakeCamera(engine::Vector3 at, float size) {
    engine::GameObject& o = engine::GameObject::Create("Main Camera");
    o.SetTag("MainCamera");
    o.GetTransform().SetPosition(at);
    return o.AddComponent<engine::Camera>(size);
  }
};

void ExpectNear(engine::Vector3 a, engine::Vector3 b, float tolerance) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST_F(CameraTest, DesignScreenShowsSizeTimesAspect) {
  engine::Camera& cam = MakeCamera({0.0f, -3.0f, -10.0f}, 5.0f);
  EXPECT_FLOAT_EQ(cam.GetAspect(), 1080.0f / 1920.0f);
  // The top-right screen corner is (size * aspect, size) from the camera.
  ExpectNear(cam.ScreenToWorldPoint({1080.0f, 1920.0f, 10.0f}), {5.0f * 0.5625f, 2.0f, 0.0f}, 1e-5f);
  // The z given to ScreenToWorldPoint is a distance in front of the camera. At 0 the centre pixel
  // lands on the camera itself, z -10, while the 10 used above reaches world z 0.
  ExpectNear(cam.ScreenToWorldPoint({540.0f, 960.0f, 0.0f}), {0.0f, -3.0f, -10.0f}, 1e-6f);
  // Viewport points run 0..1 over the camera's rectangle; z is the distance in front.
  ExpectNear(cam.WorldToViewportPoint({0.0f, 2.0f, 0.0f}), {0.5f, 1.0f, 10.0f}, 1e-6f);
  // The bottom-left corner: x is -5 * 0.5625 = -2.8125 and y is -3 - 5 = -8. The z that comes back
  // is the distance 5 - (-10) = 15.
  ExpectNear(cam.WorldToScreenPoint({-2.8125f, -8.0f, 5.0f}), {0.0f, 0.0f, 15.0f}, 1e-3f);
}

TEST_F(CameraTest, ConversionsRoundTripAtSeveralScreenAndOrthographicSizes) {
  struct Case {
    int width, height;
    float size;
    engine::ViewportRect rect;
  };
  // Empty braces take the default rectangle, the whole screen. The last row covers part of a 1000
  // x 1000 screen, pixels 250 to 750 across and 100 to 900 up, which catches a conversion that
  // forgets the offset.
  const Case cases[] = {
      {1080, 1920, 5.0f, {}},
      {540, 960, 4.0f, {}},
      {1920, 1080, 3.0f, {}},
      {720, 1600, 12.5f, {}},
      {1000, 1000, 0.5f, {0.25f, 0.1f, 0.5f, 0.8f}},
  };
  const engine::Vector3 worlds[] = {{0, 0, 0}, {1.25f, -7.5f, 3.0f}, {-40.0f, 33.0f, -2.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    Reset();
    // Must follow Reset(), which puts the screen back to 1080 x 1920.
    engine::Screen::SetSize(c.width, c.height);
    engine::Camera& cam = MakeCamera({2.0f, 1.0f, -10.0f}, c.size);
    cam.SetRect(c.rect);
    for (const engine::Vector3& w : worlds) {
      const engine::Vector3 screen = cam.WorldToScreenPoint(w);
      ExpectNear(cam.ScreenToWorldPoint(screen), w, 1e-3f);
      const engine::Vector3 vp = cam.WorldToViewportPoint(w);
      ExpectNear(cam.ViewportToWorldPoint(vp), w, 1e-3f);
      // Tolerances follow the unit: this one is in pixels, where values run into the thousands,
      // and the next is in viewport fractions.
      ExpectNear(cam.ViewportToScreenPoint(vp), screen, 1e-2f);
      ExpectNear(cam.ScreenToViewportPoint(screen), vp, 1e-5f);
    }
    // The vertical extent is always twice the orthographic size over the viewport's height.
    const float h = c.rect.height * static_cast<float>(c.height);
    // In the last row, bottom and top are pixels 100 and 900 and must lie 2 * 0.5 = 1 world unit
    // apart. Column 0 is outside that rectangle, which does no harm because only y is read.
    const engine::Vector3 bottom = cam.ScreenToWorldPoint({0.0f, c.rect.y * static_cast<float>(c.height), 0.0f});
    const engine::Vector3 top = cam.ScreenToWorldPoint({0.0f, c.rect.y * static_cast<float>(c.height) + h, 0.0f});
    EXPECT_NEAR(top.y - bottom.y, 2.0f * c.size, 1e-4f);
  }
}

TEST_F(CameraTest, UiCameraMatchesTheUiToolkitAtSeveralScreenSizes) {
  // The first three sizes are 9:16. 800 x 1280 is wider, so it shows that the scale comes from the
  // height.
  const int sizes[][2] = {{1080, 1920}, {540, 960}, {1440, 2560}, {800, 1280}};
  const engine::Vector3 screens[] = {{0, 0, 0}, {100.0f, 300.0f, 0}, {539.0f, 959.0f, 0}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(std::to_string(s[0]) + "x" + std::to_string(s[1]));
    Reset();
    engine::Screen::SetSize(s[0], s[1]);
    engine::GameObject& o = engine::GameObject::Create("UI Camera");
    engine::Camera& ui = o.AddComponent<engine::Camera>();
    engine::SetUpUiCamera(ui);
    for (const engine::Vector3& p : screens) {
      // At 540 x 960 one pixel is 1920 / 960 = 2 UI units, so a y of 300 becomes (300 - 480) * 2 =
      // -360.
      const engine::Vector3 world = ui.ScreenToWorldPoint(p);
      const engine::ui::Vec2 toolkit = engine::ui::ScreenToUi({p.x, p.y});
      EXPECT_NEAR(world.x, toolkit.x, 1e-2f);
      EXPECT_NEAR(world.y, toolkit.y, 1e-2f);
      const engine::ui::Vec2 back = engine::ui::UiToScreen(toolkit);
      EXPECT_NEAR(back.x, p.x, 1e-2f);
      EXPECT_NEAR(back.y, p.y, 1e-2f);
    }
    // The UI keeps its 1920-unit height whatever the screen.
    EXPECT_NEAR(ui.ScreenToWorldPoint({0.0f, static_cast<float>(s[1]), 0.0f}).y, 960.0f, 1e-3f);
  }
  // On the design screen a UI point is the pixel minus the centre, exactly.
  Reset();
  // 100 - 540 = -440 and 300 - 960 = -660. The scale is 1 and floats hold these whole numbers
  // exactly, so no tolerance is needed.
  EXPECT_EQ(engine::ui::ScreenToUi({100.0f, 300.0f}), (engine::ui::Vec2{-440.0f, -660.0f}));
}

TEST_F(CameraTest, WorldToUiThroughViewportLandsOnTheSameScreenPixel) {
  // The coin effect's road: world point -> main camera viewport -> UI camera world.
  engine::Camera& main = MakeCamera({0.0f, -4.56f, -10.0f}, 6.4f);
  engine::GameObject& uiObj = engine::GameObject::Create("UI Camera");
  engine::Camera& ui = uiObj.AddComponent<engine::Camera>();
  engine::SetUpUiCamera(ui);
  const engine::Vector3 world{1.5f, -2.0f, 0.0f};
  // Both cameras cover the whole screen, so a viewport fraction means the same pixel to each. Here
  // y is (-2 + 4.56) / 12.8 + 0.5 = 0.7 and x is 1.5 / 7.2 + 0.5, about 0.708, which gives the UI
  // point (225, 384).
  const engine::Vector3 uiPoint = ui.ViewportToWorldPoint(main.WorldToViewportPoint(world));
  const engine::Vector3 screen = main.WorldToScreenPoint(world);
  const engine::ui::Vec2 expected = engine::ui::ScreenToUi({screen.x, screen.y});
  EXPECT_NEAR(uiPoint.x, expected.x, 1e-2f);
  EXPECT_NEAR(uiPoint.y, expected.y, 1e-2f);
}

TEST_F(CameraTest, MainCameraIsTheEnabledTaggedOneAndResetForgetsCameras) {
  EXPECT_EQ(engine::Camera::GetMain(), nullptr);
  engine::GameObject& ui = engine::GameObject::Create("UI Camera");
  engine::Camera& uiCam = ui.AddComponent<engine::Camera>();
  // The UI camera is made first but gets the higher depth, so the order checked below cannot come
  // from creation order.
  uiCam.SetDepth(5);
  engine::Camera& main = MakeCamera({}, 5.0f);
  EXPECT_EQ(engine::Camera::GetMain(), &main);
  const auto& all = engine::Camera::GetAllCameras();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0], &main);  // lower depth first
  EXPECT_EQ(all[1], &uiCam);
  // Deactivating the object takes its camera out of both the main lookup and the list. Activating
  // it again brings it back.
  main.GetGameObject().SetActive(false);
  EXPECT_EQ(engine::Camera::GetMain(), nullptr);
  EXPECT_EQ(engine::Camera::GetAllCameras().size(), 1u);
  main.GetGameObject().SetActive(true);
  EXPECT_EQ(engine::Camera::GetMain(), &main);
  engine::Engine::Reset();
  EXPECT_EQ(engine::Camera::GetMain(), nullptr);
  EXPECT_TRUE(engine::Camera::GetAllCameras().empty());
  EXPECT_EQ(engine::Screen::GetWidth(), 1080);
}

TEST_F(CameraTest, OrthographicSizeTweensAndIsKilledWithItsCamera) {
  engine::Camera& cam = MakeCamera({}, 5.0f);
  engine::tween::OrthographicSize(cam, 4.0f, 0.5f).SetEase(engine::tween::Ease::Linear);
  // 16 ticks are 0.25 s, half of the tween, so the linear path from 5 to 4 stands at 4.5.
  for (int i = 0; i < 16; ++i) engine::Engine::Tick(kDt);
  EXPECT_NEAR(cam.GetOrthographicSize(), 4.5f, 1e-5f);
  for (int i = 0; i < 16; ++i) engine::Engine::Tick(kDt);
  EXPECT_FLOAT_EQ(cam.GetOrthographicSize(), 4.0f);
  engine::tween::OrthographicSize(cam, 8.0f, 1.0f);
  engine::Engine::Tick(kDt);
  // KillTarget returns how many tweens it ended. The first tween has already finished and is not
  // counted.
  EXPECT_EQ(engine::tween::KillTarget(&cam), 1);
  // A size at or below 0 is not taken.
  cam.SetOrthographicSize(0.0f);
  // One tick towards 8 left the size a little above 4, and the refused 0 must not change it.
  EXPECT_GT(cam.GetOrthographicSize(), 4.0f);
}

}  // namespace
