/*
 * Ties the window, the scene renderer and the input bridge to the host's loop. Before a frame,
 * queued window events become engine input or window actions; after it the scene is drawn, a due
 * screenshot is written and the picture is presented. m_isDrawn tells the screenshot code whether
 * the drawn picture can still be used: Draw sets it and ShowFrame clears it. A requested
 * screenshot waits in a single slot with a countdown, so a second request forces the first one
 * out.
 */
#include "platform/window/FrontEnd.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widget.h"
#include "platform/Device.h"

namespace platform::window {

namespace {

/// A tag as a file-name part: letters, digits, '-' and '_' kept, the rest '_'.
std::string FileTag(std::string_view tag) {
  std::string out;
  for (const char c : tag) {
    // "shop/menu 2" becomes "shop_menu_2". The test works on bytes, so a letter of two UTF-8 bytes
    // turns into two underscores.
    const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                      c == '_';
    out.push_back(keep ? c : '_');
  }
  return out.empty() ? "shot" : out;
}

}  // namespace

// The window is built from the member m_kOptions, since the parameter has been moved from by then.
// This relies on m_kOptions being declared before m_kWindow.
FrontEnd::FrontEnd(FrontEndOptions options, std::ostream& report)
    : m_kOptions(std::move(options)), m_kReport(report), m_kWindow(m_kOptions.m_kWindow) {
  if (!m_kOptions.m_strScreenshotDir.empty()) {
    std::error_code error;
    std::filesystem::create_directories(m_kOptions.m_strScreenshotDir, error);
    if (error) {
      throw FrontEndError("cannot make the screenshot folder " + m_kOptions.m_strScreenshotDir.string() + ": " +
                          error.message());
    }
    // Numbers go on after the shots already in the folder, so a later run adds to them.
    for (const auto& entry : std::filesystem::directory_iterator(m_kOptions.m_strScreenshotDir, error)) {
      const std::string name = entry.path().filename().string();
      // The length test comes first so that name[3] exists, and it asks for at least one character
      // of tag: "012-a.png" has nine. A prefix without digits reads as 0 and leaves the maximum
      // alone.
      if (name.size() > 8 && name[3] == '-' && name.ends_with(".png")) {
        const int number = std::atoi(name.substr(0, 3).c_str());
        m_iShotNumber = std::max(m_iShotNumber, number);
      }
    }
  }
}

FrontEnd::~FrontEnd() = default;

// ---- input ----------------------------------------------------------------------------------------

void FrontEnd::HandleEvent(const SDL_Event& event) {
  switch (m_kInput.Handle(event, m_kWindow.GetWidth(), m_kWindow.GetHeight())) {
    case InputBridge::Action::Quit:
      // SDL can send both a window close event and SDL_QUIT for one click on the close button, and
      // both arrive here as Quit; the device is asked once.
      if (!m_isCloseRequested) {
        m_isCloseRequested = true;
        platform::Device::Instance().Quit();
      }
      break;
    case InputBridge::Action::ToggleOverlay:
      m_kRenderer.SetOverlay(!m_kRenderer.IsOverlay());
      break;
    case InputBridge::Action::ToggleFullScreen:
      m_kWindow.ToggleFullScreen();
      break;
    case InputBridge::Action::None:
      break;
  }
}

void FrontEnd::BeforeFrame() {
  if (m_kWindow.IsHeadless()) {
    return;
  }
  SDL_Event event;
  // The whole queue is emptied, so the engine's next frame sees all input that has arrived so far.
  while (SDL_PollEvent(&event) != 0) {
    HandleEvent(event);
  }
  FollowTextFocus();
}

void FrontEnd::FollowTextFocus() {
  const engine::ui::TextInput* focus = engine::ui::UiSystem::Get().GetFocus();
  // Runs each frame, but SDL is told only when the wanted state differs from m_isTextInputOn.
  const bool wanted = focus != nullptr && focus->IsActiveAndEnabled();
  if (wanted && !m_isTextInputOn) {
    // The input method's window goes next to the field.
    if (const auto* widget = focus->GetComponent<engine::ui::Widget>()) {
      const engine::render::ScreenRect r = engine::render::SceneRenderer::ScreenRectOf(*widget);
      const Viewport v = Viewport::Fit(m_kWindow.GetWidth(), m_kWindow.GetHeight());
      // Game-screen units become window pixels: with an offset of 100 and a scale of 2, x = 50
      // lands at 200.
      SDL_Rect rect{static_cast<int>(v.x + r.x * v.scale), static_cast<int>(v.y + r.y * v.scale),
                    static_cast<int>(r.w * v.scale), static_cast<int>(r.h * v.scale)};
      SDL_SetTextInputRect(&rect);
    }
    SDL_StartTextInput();
    m_isTextInputOn = true;
  } else if (!wanted && m_isTextInputOn) {
    SDL_StopTextInput();
    m_isTextInputOn = false;
  }
}

// ---- drawing ----------------------------------------------------------------------------------------

void FrontEnd::Draw() {
  SdlCanvas& canvas = m_kWindow.BeginFrame();
  m_kRenderer.Render(canvas);
  m_kWindow.EndDrawing();
  m_isDrawn = true;
}

void FrontEnd::AfterFrame() {
  // Drawing has to come first: a due screenshot is saved from the drawn picture before it is
  // presented.
  DrawFrame();
  ShowFrame();
}

void FrontEnd::DrawFrame() {
  if (m_kRenderer.IsOverlay()) {
    char note[128];
    const int n = std::snprintf(note, sizeof note, "frame %.1f ms | ", m_kFrameStats.GetLastSeconds() * 1000.0);
    // snprintf may report more than it wrote, so the length is capped. Summary then starts on the
    // terminator and has at least one byte to write to.
    const std::size_t head = n > 0 ? std::min(static_cast<std::size_t>(n), sizeof note - 1) : 0;
    const std::size_t length = head + m_kFrameStats.Summary(note + head, sizeof note - head);
    m_kRenderer.SetOverlayNote(std::string_view(note, length));
  } else if (!m_kRenderer.GetOverlayNote().empty()) {
    m_kRenderer.SetOverlayNote({});
  }
  // The countdown moves only while a request is waiting. A request with settleFrames 0 starts at 1
  // and is due in the next DrawFrame; with 2 it starts at 3 and is due in the third.
  const bool isShotDue = m_oPendingTag && --m_iPendingFrames <= 0;
  // Without a window nobody sees a frame: it is drawn only for a screenshot.
  if (!m_kWindow.IsHeadless() || isShotDue) {
    Draw();
  }
  if (isShotDue) {
    std::string tag = std::move(*m_oPendingTag);
    m_oPendingTag.reset();
    WriteShot(tag);
  }
}

void FrontEnd::ShowFrame() {
  m_kWindow.Present();
  // What the renderer holds after showing it is undefined: a shot between frames draws anew.
  m_isDrawn = false;
  CountFrame();
}

// ---- frame times ------------------------------------------------------------------------------------

void FrontEnd::CountFrame() {
  const std::uint64_t now = SDL_GetPerformanceCounter();
  // Zero means nothing has been shown yet. The first call only sets the starting point, so ten
  // shown frames give nine times.
  if (m_iLastShown != 0) {
    const auto frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    m_kFrameStats.Add(static_cast<double>(now - m_iLastShown) / frequency);
  }
  m_iLastShown = now;
}

void FrontEnd::ReportFrameStats() {
  if (!m_kOptions.m_isFrameStats) {
    return;
  }
  char summary[128];
  const std::size_t length = m_kFrameStats.Summary(summary, sizeof summary);
  m_kReport << "frame-stats " << std::string_view(summary, length) << "\n";
  m_kReport.flush();
}

// ---- screenshots ------------------------------------------------------------------------------------

void FrontEnd::RequestScreenshot(std::string_view tag, int settleFrames) {
  if (m_kOptions.m_strScreenshotDir.empty()) {
    return;
  }
  if (m_oPendingTag) {
    // The screen changes again before it settled: keep what it showed.
    std::string pending = std::move(*m_oPendingTag);
    m_oPendingTag.reset();
    // A picture drawn but not yet presented is reused; otherwise the scene is drawn again as it
    // stands now.
    if (!m_isDrawn) Draw();
    WriteShot(pending);
  }
  m_oPendingTag = std::string(tag);
  // One more than asked, because DrawFrame counts down before it tests.
  m_iPendingFrames = settleFrames + 1;
}

void FrontEnd::TakeScreenshot(std::string_view tag) {
  if (m_kOptions.m_strScreenshotDir.empty()) {
    return;
  }
  if (!m_isDrawn) {
    Draw();
  }
  // The waiting request is written first so that the numbers follow the order of asking. Both
  // files show the same picture.
  if (m_oPendingTag) {
    std::string pending = std::move(*m_oPendingTag);
    m_oPendingTag.reset();
    WriteShot(pending);
  }
  WriteShot(std::string(tag));
}

void FrontEnd::WriteShot(const std::string& tag) {
  char number[16];
  // Needs a picture that is drawn and not yet presented, which the callers see to. The counter
  // goes up before use: after 012 in the folder the next file is 013.
  std::snprintf(number, sizeof number, "%03d", ++m_iShotNumber);
  const std::filesystem::path path = m_kOptions.m_strScreenshotDir / (std::string(number) + "-" + FileTag(tag) + ".png");
  m_kWindow.SavePng(path);
  m_lScreenshots.push_back(path);
  m_kReport << "screenshot " << path.string() << "\n";
  m_kReport.flush();
}

}  // namespace platform::window
