#pragma once
// The window front end: shows the engine's scene and feeds the engine's input. It lives
// below the game: it reads the object tree through the scene renderer, turns window events
// into engine input, and writes screenshots when asked.
//
// Per frame of the host's loop:
//   BeforeFrame  window events -> engine input (InputBridge); SDL text input follows the
//                focus of the game's text fields; the close button asks the device to quit
//                (platform::Device::Quit, the game's own exit path); F3 toggles the overlay
//   (the host runs the engine's frame)
//   AfterFrame   DrawFrame, then ShowFrame
//   DrawFrame    the scene is drawn (headless only when a screenshot is due) and handed to
//                the renderer (Window::EndDrawing); a screenshot
//                that is due is written; with the overlay on, the last frame time and the
//                run's figures show in its corner
//   ShowFrame    the drawn frame is shown (a host that paces its frames calls it when the
//                frame's turn comes, so that frames are shown at an even pace however long
//                each took to draw) and its time (from the last frame shown) counted
//
// Screenshots (only with a screenshot folder): RequestScreenshot asks for one once the
// screen has settled (after this frame is drawn, or some frames later when a fade is to
// end first), or at once when another request comes first; TakeScreenshot writes one now. Files are
// "<folder>/<NNN>-<tag>.png", numbered in the order written from after the highest number
// already in the folder (001 in an empty one), and each path is
// printed as "screenshot <path>" on the report stream.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/SceneRenderer.h"
#include "platform/window/FrameStats.h"
#include "platform/window/InputBridge.h"
#include "platform/window/Window.h"

namespace platform::window {

struct FrontEndOptions {
  WindowOptions m_kWindow;
  /// Folder for screenshots; empty: none are written.
  std::filesystem::path m_strScreenshotDir;
  /// ReportFrameStats prints the run's frame figures.
  bool m_isFrameStats = false;
};

class FrontEnd {
 public:
  /// Frames a fade of 0.5 s takes at 60 frames per second, and a little more.
  static constexpr int kFadeFrames = 36;

  /// Opens the window (or the headless surface); throws FrontEndError. `report` gets the
  /// "screenshot <path>" lines.
  FrontEnd(FrontEndOptions options, std::ostream& report);
  ~FrontEnd();
  FrontEnd(const FrontEnd&) = delete;
  FrontEnd& operator=(const FrontEnd&) = delete;

  void BeforeFrame();
  /// DrawFrame and ShowFrame at once.
  void AfterFrame();
  void DrawFrame();
  void ShowFrame();

  /// Feeds one window event (BeforeFrame does this for every queued event).
  void HandleEvent(const SDL_Event& event);

  /// A shot when the frame `settleFrames` frames on is drawn (0: this frame).
  void RequestScreenshot(std::string_view tag, int settleFrames = 0);
  /// Writes the pending screenshot, if any, then one tagged `tag` of the current screen.
  void TakeScreenshot(std::string_view tag);
  /// The screenshots written so far.
  const std::vector<std::filesystem::path>& GetScreenshots() const { return m_lScreenshots; }

  /// Draws the current scene now (AfterFrame does this).
  void Draw();

  Window& GetWindow() { return m_kWindow; }
  engine::render::SceneRenderer& GetRenderer() { return m_kRenderer; }
  InputBridge& GetInput() { return m_kInput; }
  /// The frame times so far.
  const FrameStats& GetFrameStats() const { return m_kFrameStats; }
  /// With the frame-stats option: prints "frame-stats frames N late L median M ms p95 P ms"
  /// on the report stream (late: over 1/60 s and a 2 ms margin).
  void ReportFrameStats();

  /// True once the window's close button was pressed.
  bool IsCloseRequested() const { return m_isCloseRequested; }

 private:
  void FollowTextFocus();
  void CountFrame();
  void WriteShot(const std::string& tag);

  FrontEndOptions m_kOptions;
  std::ostream& m_kReport;
  Window m_kWindow;
  engine::render::SceneRenderer m_kRenderer;
  InputBridge m_kInput;
  bool m_isCloseRequested = false;
  bool m_isTextInputOn = false;
  bool m_isDrawn = false;
  std::optional<std::string> m_oPendingTag;
  int m_iPendingFrames = 0;
  int m_iShotNumber = 0;
  std::vector<std::filesystem::path> m_lScreenshots;
  FrameStats m_kFrameStats;
  std::uint64_t m_iLastShown = 0;  ///< performance counter when the last frame was shown
};

}  // namespace platform::window
