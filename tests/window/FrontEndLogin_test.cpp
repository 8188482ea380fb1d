// The front end on the login scene, headless (software renderer into a surface): what is
// drawn where, clicks and typing through the front end's input path, screenshots.
//
// Sections: the fixture (login scene, front end, pixels, clicks), drawing, input,
// screenshots.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "engine/render/SceneRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextInput.h"
#include "platform/window/FrontEnd.h"
#include "support/LoginSceneFixture.h"

namespace {

using engine::render::SceneRenderer;
using engine::render::ScreenRect;
using platform::window::FrontEnd;
using platform::window::InputBridge;

class FrontEndLoginTest : public logintest::LoginSceneFixture {
 protected:
  void SetUp() override {
    LoginSceneFixture::SetUp();
    platform::window::FrontEndOptions options;
    options.m_kWindow.m_isHeadless = true;
    options.m_kWindow.m_fScale = 0.5f;
    options.m_strScreenshotDir = m_pathRoot / "shots";
    m_pFrontEnd = std::make_unique<FrontEnd>(options, m_kReport);
  }
  void TearDown() override {
    m_pFrontEnd.reset();
    LoginSceneFixture::TearDown();
  }

  /// The login scene up to the terms panel.
  void ReachTerms() {
    LoadLoginScene();
    ASSERT_TRUE(PumpUntil([this] { return IsShown(Path("Main/ProvisionBack")); }));
  }

  /// Draws the scene and returns the surface.
  SDL_Surface& Draw() {
    m_pFrontEnd->Draw();
    SDL_Surface* surface = m_pFrontEnd->GetWindow().GetSurface();
    EXPECT_NE(surface, nullptr);
    return *surface;
  }

  static Uint32 Pixel(const SDL_Surface& surface, int x, int y) {
    const auto* row = static_cast<const Uint8*>(surface.pixels) + static_cast<std::ptrdiff_t>(y) * surface.pitch;
    Uint32 value = 0;
    std::memcpy(&value, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof value);
    return value & 0x00FFFFFFu;
  }

  /// The surface pixels (half the logical size) of a logical rectangle, cut to the surface.
  struct PixelBox {
    int x0, y0, x1, y1;
  };
  static PixelBox Box(const ScreenRect& r, int width, int height) {
    return PixelBox{std::max(0, static_cast<int>(std::ceil(r.x / 2.0f))),
                    std::max(0, static_cast<int>(std::ceil(r.y / 2.0f))),
                    std::min(width, static_cast<int>(std::floor(r.Right() / 2.0f))),
                    std::min(height, static_cast<int>(std::floor(r.Bottom() / 2.0f)))};
  }
  /// How often each colour occurs in the box.
  static std::map<Uint32, int> Colours(const SDL_Surface& surface, const PixelBox& box) {
    std::map<Uint32, int> counts;
    for (int y = box.y0; y < box.y1; ++y) {
      for (int x = box.x0; x < box.x1; ++x) ++counts[Pixel(surface, x, y)];
    }
    return counts;
  }
  /// Pixels of the box that differ from its most common colour (the background there).
  static int InkPixels(const SDL_Surface& surface, const PixelBox& box, Uint32 background) {
    int ink = 0;
    for (int y = box.y0; y < box.y1; ++y) {
      for (int x = box.x0; x < box.x1; ++x) ink += Pixel(surface, x, y) != background ? 1 : 0;
    }
    return ink;
  }

  static engine::ui::Widget& WidgetAt(const std::string& path) {
    engine::GameObject* object = engine::GameObject::FindIncludingInactive(path);
    EXPECT_NE(object, nullptr) << path;
    return *object->GetComponent<engine::ui::Widget>();
  }

  /// A left click (press and release) of the mouse at the centre of the widget at `path`,
  /// as the window reports it, fed through the front end; then the two frames the finger
  /// takes to go down and up.
  void Click(const std::string& path) {
    const ScreenRect r = SceneRenderer::ScreenRectOf(WidgetAt(path));
    const engine::Vector2 screen{r.x + r.w / 2.0f, engine::render::kScreenHeight - (r.y + r.h / 2.0f)};
    float wx = 0.0f;
    float wy = 0.0f;
    InputBridge::ToWindow(screen, 540, 960, wx, wy);
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = static_cast<Sint32>(wx);
    event.button.y = static_cast<Sint32>(wy);
    m_pFrontEnd->HandleEvent(event);
    event.type = SDL_MOUSEBUTTONUP;
    m_pFrontEnd->HandleEvent(event);
    Tick(2);
  }

  void TypeText(const char* text, bool isComposition = false) {
    SDL_Event event{};
    if (isComposition) {
      event.type = SDL_TEXTEDITING;
      SDL_strlcpy(event.edit.text, text, sizeof event.edit.text);
    } else {
      event.type = SDL_TEXTINPUT;
      SDL_strlcpy(event.text.text, text, sizeof event.text.text);
    }
    m_pFrontEnd->HandleEvent(event);
  }

  void Key(SDL_Keycode key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    m_pFrontEnd->HandleEvent(event);
  }

  std::ostringstream m_kReport;
  std::unique_ptr<FrontEnd> m_pFrontEnd;
};

// ---- drawing ---------------------------------------------------------------------------------------

TEST_F(FrontEndLoginTest, LabelsDrawTheirTextInsideTheirRectanglesAndHiddenPanelsNothing) {
  ReachTerms();
  Tick(8);
  const SDL_Surface& surface = Draw();
  ASSERT_EQ(surface.w, 540);
  ASSERT_EQ(surface.h, 960);

  for (const char* path : {"Main/ProvisionBack/UseRule", "Main/ProvisionBack/PersonalInfomation", "Main/Version"}) {
    SCOPED_TRACE(path);
    const auto& label = dynamic_cast<const engine::ui::Label&>(WidgetAt(Path(path)));
    ASSERT_FALSE(label.GetText().empty());
    const ScreenRect rect = SceneRenderer::ScreenRectOf(label);
    // The background around the label: a ring a few pixels outside its rectangle.
    const ScreenRect ring{rect.x - 16.0f, rect.y - 12.0f, rect.w + 32.0f, rect.h + 24.0f};
    const PixelBox outer = Box(ring, surface.w, surface.h);
    const Uint32 background = Pixel(surface, outer.x0, outer.y0);
    // Inside, with the pixel the rectangle's edges fall in.
    const ScreenRect edge{rect.x - 2.0f, rect.y - 2.0f, rect.w + 4.0f, rect.h + 4.0f};
    const int inside = InkPixels(surface, Box(edge, surface.w, surface.h), background);
    const int all = InkPixels(surface, outer, background);
    // Text is there, and all of it lies inside the rectangle.
    EXPECT_GT(inside, static_cast<int>(rect.w * rect.h / 4.0f / 20.0f));
    EXPECT_EQ(all, inside);
  }

  // The login-type panel is hidden: where its guest button would be, the terms panel's
  // plain frame shows, one colour.
  ASSERT_FALSE(IsShown(Path("SelectLoginTypePanel")));
  const ScreenRect guest = SceneRenderer::ScreenRectOf(WidgetAt(Path("SelectLoginTypePanel/GuestBtn")));
  EXPECT_EQ(Colours(surface, Box(guest, surface.w, surface.h)).size(), 1u);
  // Shown, the same place holds the button's placeholder and name.
  engine::GameObject::FindIncludingInactive(Path("SelectLoginTypePanel"))->SetActive(true);
  EXPECT_GT(Colours(Draw(), Box(guest, surface.w, surface.h)).size(), 2u);
}

// ---- input -----------------------------------------------------------------------------------------

TEST_F(FrontEndLoginTest, MouseClicksAndTypedTextGoThroughTheFrontEndToTheScene) {
  ReachTerms();
  auto toggle = [](const char* path) {
    return engine::GameObject::Find(Path(path).c_str())->GetComponent<engine::ui::Toggle>()->GetValue();
  };
  Click(Path("Main/ProvisionBack/Provision1"));
  EXPECT_TRUE(toggle("Main/ProvisionBack/Provision1"));
  EXPECT_FALSE(toggle("Main/ProvisionBack/Provision2"));
  Click(Path("Main/ProvisionBack/Provision2"));
  Click(Path("Main/ProvisionBack/OkBtn"));
  EXPECT_EQ(platform::Settings::Get().GetInt("Provision"), 1);
  ASSERT_TRUE(PumpUntil([this] { return m_kDriver.CanTap(Path("SelectLoginTypePanel/GuestBtn")).ok; }));
  Click(Path("SelectLoginTypePanel/GuestBtn"));
  ASSERT_TRUE(IsOkCancelShown());
  Click("UI Root/FeedbackPanel/OkCancelBack/OkBtn");
  ASSERT_TRUE(PumpUntil([this] { return IsShown(Path("RegistPanel")); }));

  // Focus the nickname field with a click, then type: a composition shows without being
  // typed, committed text is typed, Backspace takes the last character back.
  const std::string field = Path("RegistPanel/NickNameInput");
  auto& input = *engine::GameObject::Find(field.c_str())->GetComponent<engine::ui::TextInput>();
  Click(field);
  ASSERT_TRUE(input.IsFocused());
  TypeText("R");
  TypeText("i");
  TypeText("\xe3\x82\x8a", true);
  Tick();
  EXPECT_EQ(input.GetValue(), "Ri");
  EXPECT_EQ(engine::ui::UiSystem::Get().GetComposition(), "\xe3\x82\x8a");
  TypeText("n");
  TypeText("x");
  Key(SDLK_BACKSPACE);
  Tick(2);
  EXPECT_EQ(input.GetValue(), "Rin");
  EXPECT_EQ(Label(Path("RegistPanel/NickNameInput/Label")), "Rin");

  Click(Path("RegistPanel/OkBtn"));
  ASSERT_TRUE(RunToTouchScreen());
  const auto regist = LastRequest("regist");
  ASSERT_NE(regist, nullptr);
  EXPECT_EQ(TolvyJson::ReadString(*regist, "name"), "Rin");
}

TEST_F(FrontEndLoginTest, EscapeAndTheMouseBackButtonAreTheBackKeyAndCloseQuits) {
  ReachTerms();
  PumpUntilIdle();
  SDL_Event back{};
  back.type = SDL_MOUSEBUTTONDOWN;
  back.button.button = SDL_BUTTON_X1;
  m_pFrontEnd->HandleEvent(back);
  Tick();
  EXPECT_TRUE(IsOkCancelShown());  // the exit question
  Key(SDLK_ESCAPE);
  Tick(2);
  EXPECT_FALSE(IsOkCancelShown());  // a second back answers it with cancel

  EXPECT_FALSE(platform::Device::Instance().QuitRequested());
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  m_pFrontEnd->HandleEvent(close);
  EXPECT_TRUE(m_pFrontEnd->IsCloseRequested());
  EXPECT_TRUE(platform::Device::Instance().QuitRequested());
}

// ---- screenshots -----------------------------------------------------------------------------------

TEST_F(FrontEndLoginTest, ScreenshotsAreValidPngsOfTheWindowSize) {
  ReachTerms();
  m_pFrontEnd->RequestScreenshot("terms", 2);
  m_pFrontEnd->AfterFrame();
  EXPECT_TRUE(m_pFrontEnd->GetScreenshots().empty());
  m_pFrontEnd->AfterFrame();
  m_pFrontEnd->AfterFrame();
  m_pFrontEnd->TakeScreenshot("end");
  ASSERT_EQ(m_pFrontEnd->GetScreenshots().size(), 2u);
  EXPECT_EQ(m_pFrontEnd->GetScreenshots()[0].filename(), "001-terms.png");
  EXPECT_EQ(m_pFrontEnd->GetScreenshots()[1].filename(), "002-end.png");
  EXPECT_NE(m_kReport.str().find("screenshot " + m_pFrontEnd->GetScreenshots()[1].string()), std::string::npos);

  for (const auto& path : m_pFrontEnd->GetScreenshots()) {
    SCOPED_TRACE(path.string());
    std::ifstream file(path, std::ios::binary);
    char signature[8] = {};
    file.read(signature, sizeof signature);
    EXPECT_EQ(std::string(signature, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    platform::window::SurfacePtr image(IMG_Load(path.c_str()));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->w, 540);
    EXPECT_EQ(image->h, 960);
  }
}

}  // namespace
