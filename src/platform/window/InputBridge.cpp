#include "platform/window/InputBridge.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Input.h"
#include "platform/window/SdlCanvas.h"

namespace platform::window {

namespace {

constexpr float kW = engine::render::kScreenWidth;
constexpr float kH = engine::render::kScreenHeight;

/// The window point clamped onto the game screen.
engine::Vector2 Clamped(float windowX, float windowY, int windowWidth, int windowHeight) {
  engine::Vector2 screen;
  InputBridge::ToScreen(windowX, windowY, windowWidth, windowHeight, screen);
  return engine::Vector2{std::clamp(screen.x, 0.0f, kW), std::clamp(screen.y, 0.0f, kH)};
}

}  // namespace

bool InputBridge::ToScreen(float windowX, float windowY, int windowWidth, int windowHeight,
                           engine::Vector2& screen) {
  const Viewport v = Viewport::Fit(windowWidth, windowHeight);
  const float x = (windowX - v.x) / v.scale;
  const float yDown = (windowY - v.y) / v.scale;
  screen = engine::Vector2{x, kH - yDown};
  return x >= 0.0f && x <= kW && yDown >= 0.0f && yDown <= kH;
}

void InputBridge::ToWindow(engine::Vector2 screen, int windowWidth, int windowHeight, float& windowX,
                           float& windowY) {
  const Viewport v = Viewport::Fit(windowWidth, windowHeight);
  windowX = v.x + screen.x * v.scale;
  windowY = v.y + (kH - screen.y) * v.scale;
}

void InputBridge::Press(engine::Vector2 screen) { engine::Input::QueuePointerDown(screen); }
void InputBridge::Move(engine::Vector2 screen) { engine::Input::QueuePointerMove(screen); }
void InputBridge::Release(engine::Vector2 screen) { engine::Input::QueuePointerUp(screen); }

InputBridge::Action InputBridge::Handle(const SDL_Event& event, int windowWidth, int windowHeight) {
  switch (event.type) {
    case SDL_QUIT:
      return Action::Quit;
    case SDL_WINDOWEVENT:
      return event.window.event == SDL_WINDOWEVENT_CLOSE ? Action::Quit : Action::None;

    case SDL_MOUSEBUTTONDOWN: {
      if (event.button.which == SDL_TOUCH_MOUSEID) break;
      if (event.button.button == SDL_BUTTON_X1) {
        engine::Input::PressKey(engine::KeyCode::Escape);
        break;
      }
      engine::Vector2 screen;
      const bool inside = ToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y),
                                   windowWidth, windowHeight, screen);
      if (event.button.button == SDL_BUTTON_LEFT && inside && !IsPressing()) {
        m_isMouseDown = true;
        Press(screen);
      }
      break;
    }
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID && m_isMouseDown) {
        Move(Clamped(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y), windowWidth,
                     windowHeight));
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT && m_isMouseDown) {
        m_isMouseDown = false;
        Release(Clamped(static_cast<float>(event.button.x), static_cast<float>(event.button.y), windowWidth,
                        windowHeight));
      }
      break;

    // Fingers: positions are fractions of the window.
    case SDL_FINGERDOWN: {
      engine::Vector2 screen;
      const bool inside = ToScreen(event.tfinger.x * static_cast<float>(windowWidth),
                                   event.tfinger.y * static_cast<float>(windowHeight), windowWidth, windowHeight,
                                   screen);
      if (inside && !IsPressing()) {
        m_oFinger = static_cast<std::int64_t>(event.tfinger.fingerId);
        Press(screen);
      }
      break;
    }
    case SDL_FINGERMOTION:
      if (m_oFinger == static_cast<std::int64_t>(event.tfinger.fingerId)) {
        Move(Clamped(event.tfinger.x * static_cast<float>(windowWidth),
                     event.tfinger.y * static_cast<float>(windowHeight), windowWidth, windowHeight));
      }
      break;
    case SDL_FINGERUP:
      if (m_oFinger == static_cast<std::int64_t>(event.tfinger.fingerId)) {
        m_oFinger.reset();
        Release(Clamped(event.tfinger.x * static_cast<float>(windowWidth),
                        event.tfinger.y * static_cast<float>(windowHeight), windowWidth, windowHeight));
      }
      break;

    case SDL_KEYDOWN:
      switch (event.key.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
          if (event.key.repeat == 0) engine::Input::PressKey(engine::KeyCode::Escape);
          break;
        case SDLK_BACKSPACE:
          engine::Input::PressKey(engine::KeyCode::Backspace);
          break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
          if (event.key.repeat == 0) engine::Input::PressKey(engine::KeyCode::Return);
          break;
        case SDLK_F3:
          if (event.key.repeat == 0) return Action::ToggleOverlay;
          break;
        default:
          break;
      }
      break;
    case SDL_TEXTINPUT:
      engine::Input::QueueText(event.text.text);
      break;
    case SDL_TEXTEDITING:
      engine::Input::QueueComposition(event.edit.text);
      break;
    default:
      break;
  }
  return Action::None;
}

}  // namespace platform::window
