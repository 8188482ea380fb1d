#pragma once
// Owning handles for SDL objects and the library's start and stop.
//
// SdlLibrary keeps SDL (and SDL_ttf) started while any instance lives; the
// video part only when a window is asked for, so the software surface works without a
// display. Errors are FrontEndError with SDL's own text.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace platform::window {

/// The front end could not start (no display, no renderer, no font ...).
class FrontEndError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// `what` followed by SDL's last error text.
std::string SdlError(std::string_view what);

struct SdlDeleter {
  void operator()(SDL_Window* window) const;
  void operator()(SDL_Renderer* renderer) const;
  void operator()(SDL_Surface* surface) const;
  void operator()(SDL_Texture* texture) const;
  void operator()(TTF_Font* font) const;
};

using WindowPtr = std::unique_ptr<SDL_Window, SdlDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, SdlDeleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SdlDeleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, SdlDeleter>;
using FontPtr = std::unique_ptr<TTF_Font, SdlDeleter>;

/// Keeps the libraries started; `isVideo` also starts the video and event parts.
/// Throws FrontEndError.
class SdlLibrary {
 public:
  explicit SdlLibrary(bool isVideo);
  ~SdlLibrary();
  SdlLibrary(const SdlLibrary&) = delete;
  SdlLibrary& operator=(const SdlLibrary&) = delete;

 private:
  bool m_isVideo;
};

}  // namespace platform::window
