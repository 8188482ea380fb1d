#pragma once
// Where the game is shown: a resizable portrait window on the display (accelerated
// renderer, or software when asked or when no accelerated one starts), or, headless, a
// software surface of the same size that exists only in memory. Both draw through an
// SdlCanvas and can write what was drawn as a PNG.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/window/SdlCanvas.h"

namespace platform::window {

struct WindowOptions {
  /// No window: a software surface.
  bool m_isHeadless = false;
  /// Window (and surface) size = 1080 x 1920 times this.
  float m_fScale = 0.5f;
  /// A window drawn by the software renderer.
  bool m_isSoftwareRenderer = false;
  std::string m_strTitle = "Shelter  (F3: overlay, F11: full screen)";
  std::filesystem::path m_strFontPath = kDefaultFontPath;
};

/// Writes a surface as an 8-bit RGB PNG, favouring speed over size (libpng's fast setting:
/// a screenshot is written while the game runs). Throws FrontEndError when it cannot.
void WritePng(SDL_Surface& surface, const std::filesystem::path& path);

class Window {
 public:
  /// Opens the window or makes the surface; throws FrontEndError.
  explicit Window(const WindowOptions& options);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// The canvas, set to the current output size: draw the frame into it.
  SdlCanvas& BeginFrame();
  /// Full screen on the window's display, or back to the window (nothing headless).
  void ToggleFullScreen();
  bool IsFullScreen() const;
  /// Sets the window's size in window coordinates (nothing headless or when not positive).
  void Resize(int width, int height);
  /// The frame is drawn: an OpenGL renderer gets its drawing going now (on a software
  /// rasteriser, its threads work while the frame waits for its turn), so that Present
  /// only shows it. Nothing for a software renderer.
  void EndDrawing();
  /// Shows what was drawn (a window); nothing headless.
  void Present();
  /// Writes what was drawn since BeginFrame as a PNG of the output size; throws
  /// FrontEndError when it cannot.
  void SavePng(const std::filesystem::path& path);

  bool IsHeadless() const { return !m_pWindow; }
  /// The window's size in window coordinates (mouse positions); the surface's size headless.
  int GetWidth() const;
  int GetHeight() const;
  /// The output size in pixels.
  void GetOutputSize(int& width, int& height) const;
  /// Headless: the surface with everything drawn so far (null with a window).
  SDL_Surface* GetSurface();
  /// The SDL window (null headless).
  SDL_Window* GetSdlWindow() const { return m_pWindow.get(); }
  /// "software", "opengl" ...
  std::string GetRendererName() const;

 private:
  SdlLibrary m_kLibrary;
  WindowPtr m_pWindow;
  SurfacePtr m_pSurface;
  RendererPtr m_pRenderer;
  std::unique_ptr<SdlCanvas> m_pCanvas;
  int m_iWidth = 0;
  int m_iHeight = 0;
  bool m_isSoftware = false;  ///< the renderer draws into a surface
  void (*m_fnGlFlush)() = nullptr;  ///< glFlush of an OpenGL renderer's context
};

}  // namespace platform::window
