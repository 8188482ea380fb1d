/*
 * Puts the game's frames on the display or into memory through one SDL renderer and one canvas.
 * After construction exactly one of m_pWindow and m_pSurface is set, and the methods test them to
 * choose between display and headless work. A frame goes BeginFrame, drawing on the returned
 * canvas, EndDrawing, then Present; a screenshot belongs before Present, since SDL does not
 * promise the back buffer's contents after it. WritePng does the encoding for SavePng from either
 * source. A failure to set up or to write a picture ends in a FrontEndError.
 */
#include "platform/window/Window.h"

#include <SDL.h>
#include <png.h>

#include <cmath>
#include <string>
#include <string_view>

namespace platform::window {

Window::Window(const WindowOptions& options) : m_kLibrary(!options.m_isHeadless) {
  // Zero, a negative number and NaN all fail this test and fall back to 0.5, which makes 540 x 960
  // out of 1080 x 1920.
  const float scale = options.m_fScale > 0.0f ? options.m_fScale : 0.5f;
  // The floor of 1 keeps SDL from being asked for an empty picture: a scale of 0.0001 gives 0.108,
  // which rounds to 0.
  m_iWidth = std::max(1, static_cast<int>(std::lround(engine::render::kScreenWidth * scale)));
  m_iHeight = std::max(1, static_cast<int>(std::lround(engine::render::kScreenHeight * scale)));
  if (options.m_isHeadless) {
    m_pSurface.reset(SDL_CreateRGBSurfaceWithFormat(0, m_iWidth, m_iHeight, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!m_pSurface) {
      throw FrontEndError(SdlError("cannot make the screen surface"));
    }
    // The renderer draws into the surface without owning it, so m_pSurface has to outlive
    // m_pRenderer.
    m_pRenderer.reset(SDL_CreateSoftwareRenderer(m_pSurface.get()));
  } else {
    m_pWindow.reset(SDL_CreateWindow(options.m_strTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     m_iWidth, m_iHeight, SDL_WINDOW_RESIZABLE));
    if (!m_pWindow) {
      throw FrontEndError(SdlError("cannot open the window"));
    }
    if (!options.m_isSoftwareRenderer) {
      m_pRenderer.reset(SDL_CreateRenderer(m_pWindow.get(), -1, SDL_RENDERER_ACCELERATED));
    }
    // True either because software was asked for or because the accelerated renderer failed to
    // start.
    if (!m_pRenderer) {
      m_pRenderer.reset(SDL_CreateRenderer(m_pWindow.get(), -1, SDL_RENDERER_SOFTWARE));
    }
    // Text goes to the game only while one of its text fields has the focus.
    SDL_StopTextInput();
  }
  if (!m_pRenderer) {
    throw FrontEndError(SdlError("cannot make a renderer"));
  }
  SDL_RendererInfo info{};
  // Asked of the renderer, not taken from the options, because the fallback above can yield a
  // software one that was not requested. A failed query counts as not software.
  m_isSoftware = SDL_GetRendererInfo(m_pRenderer.get(), &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  // The prefix also matches names such as "opengles2". With other renderers the pointer stays null
  // and EndDrawing does nothing.
  if (!m_isSoftware && info.name != nullptr && std::string_view(info.name).starts_with("opengl")) {
    m_fnGlFlush = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFlush"));
  }
  m_pCanvas = std::make_unique<SdlCanvas>(*m_pRenderer, options.m_strFontPath);
}

// m_kLibrary is not touched here: as the first member declared it is destroyed last, after the SDL
// objects reset in this body.
Window::~Window() {
  // The canvas's glyph textures belong to the renderer: they go first.
  m_pCanvas.reset();
  m_pRenderer.reset();
  m_pSurface.reset();
  m_pWindow.reset();
}

int Window::GetWidth() const {
  if (m_pWindow) {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(m_pWindow.get(), &w, &h);
    return w;
  }
  return m_iWidth;
}

int Window::GetHeight() const {
  if (m_pWindow) {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(m_pWindow.get(), &w, &h);
    return h;
  }
  return m_iHeight;
}

void Window::GetOutputSize(int& width, int& height) const {
  width = m_iWidth;
  height = m_iHeight;
  if (m_pWindow) {
    SDL_GetRendererOutputSize(m_pRenderer.get(), &width, &height);
  }
}

std::string Window::GetRendererName() const {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(m_pRenderer.get(), &info) != 0 || info.name == nullptr) {
    return "unknown";
  }
  return info.name;
}

SdlCanvas& Window::BeginFrame() {
  int width = 0;
  int height = 0;
  GetOutputSize(width, height);
  m_pCanvas->SetOutput(width, height);
  // A software renderer draws on the headless surface or on the window's own surface
  // (fetched each frame: a resized window has a new one).
  SDL_Surface* direct = m_pSurface.get();
  if (m_pWindow && m_isSoftware) {
    direct = SDL_GetWindowSurface(m_pWindow.get());
  }
  m_pCanvas->SetDirectSurface(direct);
  return *m_pCanvas;
}

void Window::ToggleFullScreen() {
  if (!m_pWindow) return;
  // The mask contains the SDL_WINDOW_FULLSCREEN bit too, so either kind of full screen counts as
  // full and is left by passing 0.
  const bool isFull = (SDL_GetWindowFlags(m_pWindow.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(m_pWindow.get(), isFull ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool Window::IsFullScreen() const {
  return m_pWindow && (SDL_GetWindowFlags(m_pWindow.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::Resize(int width, int height) {
  if (m_pWindow && width > 0 && height > 0) SDL_SetWindowSize(m_pWindow.get(), width, height);
}

void Window::EndDrawing() {
  if (m_pWindow && m_fnGlFlush != nullptr) {
    // The renderer's queued drawing goes to OpenGL (its context made current), and the
    // flush starts it.
    SDL_RenderFlush(m_pRenderer.get());
    m_fnGlFlush();
  }
}

void Window::Present() {
  if (m_pWindow) {
    SDL_RenderPresent(m_pRenderer.get());
  }
}

SDL_Surface* Window::GetSurface() {
  if (m_pSurface) {
    // The software renderer batches its drawing; the surface holds it once flushed.
    SDL_RenderFlush(m_pRenderer.get());
  }
  return m_pSurface.get();
}

void WritePng(SDL_Surface& surface, const std::filesystem::path& path) {
  SurfacePtr rgb(SDL_ConvertSurfaceFormat(&surface, SDL_PIXELFORMAT_RGB24, 0));
  if (!rgb) {
    throw FrontEndError(SdlError("cannot convert the screenshot for " + path.string()));
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(rgb->w);
  image.height = static_cast<png_uint_32>(rgb->h);
  image.format = PNG_FORMAT_RGB;
  image.flags = PNG_IMAGE_FLAG_FAST;
  // One byte per component: the row stride in components is the pitch in bytes.
  const bool written = png_image_write_to_file(&image, path.c_str(), 0, rgb->pixels, rgb->pitch, nullptr) != 0;
  // The image is freed on both outcomes, so the throw waits until after png_image_free and works
  // from this copy of the message.
  const std::string problem = image.message;
  png_image_free(&image);
  if (!written) {
    throw FrontEndError("cannot write " + path.string() + ": " + problem);
  }
}

void Window::SavePng(const std::filesystem::path& path) {
  if (m_pSurface) {
    SDL_RenderFlush(m_pRenderer.get());
    WritePng(*m_pSurface, path);
    return;
  }
  int width = 0;
  int height = 0;
  GetOutputSize(width, height);
  SurfacePtr shot(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!shot) {
    throw FrontEndError(SdlError("cannot make the screenshot surface"));
  }
  // The clip rectangle is not put back, so drawing that follows a screenshot in the same frame is
  // unclipped until it is set again.
  SDL_RenderSetClipRect(m_pRenderer.get(), nullptr);
  if (SDL_RenderReadPixels(m_pRenderer.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) != 0) {
    throw FrontEndError(SdlError("cannot read the window for " + path.string()));
  }
  WritePng(*shot, path);
}

}  // namespace platform::window
