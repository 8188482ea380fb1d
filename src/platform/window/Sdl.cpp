#include "platform/window/Sdl.h"

#include <SDL.h>
#include <SDL_ttf.h>

namespace platform::window {

namespace {
int g_iUsers = 0;
int g_iVideoUsers = 0;

void ReleaseLibraries() {
  if (--g_iUsers == 0) {
    TTF_Quit();
    SDL_Quit();
  }
}
}  // namespace

std::string SdlError(std::string_view what) {
  std::string text(what);
  text += ": ";
  text += SDL_GetError();
  return text;
}

void SdlDeleter::operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
void SdlDeleter::operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
void SdlDeleter::operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
void SdlDeleter::operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
void SdlDeleter::operator()(TTF_Font* font) const { TTF_CloseFont(font); }

SdlLibrary::SdlLibrary(bool isVideo) : m_isVideo(isVideo) {
  if (g_iUsers == 0) {
    if (SDL_Init(0) != 0) {
      throw FrontEndError(SdlError("cannot start SDL"));
    }
    if (TTF_Init() != 0) {
      SDL_Quit();
      throw FrontEndError(SdlError("cannot start SDL_ttf"));
    }
  }
  ++g_iUsers;
  if (isVideo) {
    if (g_iVideoUsers == 0) {
      // Touches arrive as fingers and the mouse as the mouse: no copies of one as the other.
      SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
      SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
      // The software renderer shows its frame straight through the window system (shared
      // memory under X11), not as a texture of an OpenGL renderer: without a graphics card
      // that one is a software rasteriser too, and the copy through it costs a third of a
      // frame and a dozen threads.
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        const std::string error = SdlError("cannot open the display");
        ReleaseLibraries();
        throw FrontEndError(error);
      }
    }
    ++g_iVideoUsers;
  }
}

SdlLibrary::~SdlLibrary() {
  if (m_isVideo && --g_iVideoUsers == 0) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
  ReleaseLibraries();
}

}  // namespace platform::window
