/*
 * Turns SDL window events into the engine's touch, key and text input, and returns window-level
 * wishes to the caller as an Action. Positions go through the viewport from window pixels, with y
 * counted down, to game-screen units with y counted up. The left mouse button acts as one finger
 * with a fixed id, while touch fingers get small ids kept in m_lFingers from press to release.
 * Moves and releases are passed on only for a press that was itself passed on.
 */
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
  // The inside result is ignored on purpose: a drag that leaves the picture slides along its edge
  // instead of stopping.
  InputBridge::ToScreen(windowX, windowY, windowWidth, windowHeight, screen);
  return engine::Vector2{std::clamp(screen.x, 0.0f, kW), std::clamp(screen.y, 0.0f, kH)};
}

/// The arrow keys and W, A, S, D as the engine's direction keys; None for any other key.
engine::KeyCode DirectionKey(SDL_Keycode key) {
  // SDL keycodes follow the keyboard layout, so these are the keys that carry the letters, not
  // fixed places on the keyboard.
  switch (key) {
    case SDLK_UP:
    case SDLK_w:
      return engine::KeyCode::Up;
    case SDLK_DOWN:
    case SDLK_s:
      return engine::KeyCode::Down;
    case SDLK_LEFT:
    case SDLK_a:
      return engine::KeyCode::Left;
    case SDLK_RIGHT:
    case SDLK_d:
      return engine::KeyCode::Right;
    default:
      return engine::KeyCode::None;
  }
}

}  // namespace

bool InputBridge::ToScreen(float windowX, float windowY, int windowWidth, int windowHeight,
                           engine::Vector2& screen) {
  const Viewport v = Viewport::Fit(windowWidth, windowHeight);
  // With an offset of 100 and a scale of 2, window x 300 becomes (300 - 100) / 2 = 100.
  const float x = (windowX - v.x) / v.scale;
  const float yDown = (windowY - v.y) / v.scale;
  screen = engine::Vector2{x, kH - yDown};
  // The point is filled in even when this is false, which Clamped relies on. Points exactly on the
  // edge count as inside.
  return x >= 0.0f && x <= kW && yDown >= 0.0f && yDown <= kH;
}

void InputBridge::ToWindow(engine::Vector2 screen, int windowWidth, int windowHeight, float& windowX,
                           float& windowY) {
  const Viewport v = Viewport::Fit(windowWidth, windowHeight);
  // The inverse of ToScreen: with the same offset and scale, x 100 goes back to 100 + 100 * 2 =
  // 300.
  windowX = v.x + screen.x * v.scale;
  windowY = v.y + (kH - screen.y) * v.scale;
}

int InputBridge::FingerOf(std::int64_t windowFinger) const {
  for (const auto& [window, finger] : m_lFingers) {
    if (window == windowFinger) return finger;
  }
  // Ids given to fingers start at 1, so -1 cannot be mistaken for one.
  return -1;
}

void InputBridge::CancelAll() {
  // Once the window has lost the focus, the matching releases may not arrive, and the engine would
  // keep these touches down. Forgetting them here also means that a late move or release is
  // ignored.
  if (m_isMouseDown) {
    m_isMouseDown = false;
    engine::Input::QueueTouchCancel(kMouseFinger);
  }
  for (const auto& [window, finger] : m_lFingers) {
    engine::Input::QueueTouchCancel(finger);
  }
  m_lFingers.clear();
}

InputBridge::Action InputBridge::Handle(const SDL_Event& event, int windowWidth, int windowHeight) {
  switch (event.type) {
    case SDL_QUIT:
      return Action::Quit;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) return Action::Quit;
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) CancelAll();
      break;

    case SDL_MOUSEBUTTONDOWN: {
      // SDL also reports touches as mouse events under this id. The finger events below handle
      // them, so taking both would press twice.
      if (event.button.which == SDL_TOUCH_MOUSEID) break;
      // The side button works as "back" wherever the pointer is, so it is handled before the
      // position is looked at.
      if (event.button.button == SDL_BUTTON_X1) {
        engine::Input::PressKey(engine::KeyCode::Escape);
        break;
      }
      engine::Vector2 screen;
      const bool inside = ToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y),
                                   windowWidth, windowHeight, screen);
      // A press in the bars around the picture is dropped, and with m_isMouseDown unset so are the
      // moves and the release that follow it.
      if (event.button.button == SDL_BUTTON_LEFT && inside && !m_isMouseDown) {
        m_isMouseDown = true;
        engine::Input::QueueTouchPress(kMouseFinger, screen);
      }
      break;
    }
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID && m_isMouseDown) {
        engine::Input::QueueTouchMove(kMouseFinger, Clamped(static_cast<float>(event.motion.x),
                                                            static_cast<float>(event.motion.y), windowWidth,
                                                            windowHeight));
      }
      break;
    case SDL_MOUSEBUTTONUP:
      // Released even when the pointer is outside the picture, at the nearest point on its edge,
      // so the touch does not stay down.
      if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT && m_isMouseDown) {
        m_isMouseDown = false;
        engine::Input::QueueTouchRelease(kMouseFinger, Clamped(static_cast<float>(event.button.x),
                                                               static_cast<float>(event.button.y), windowWidth,
                                                               windowHeight));
      }
      break;

    // Fingers: positions are fractions of the window.
    case SDL_FINGERDOWN: {
      const auto windowFinger = static_cast<std::int64_t>(event.tfinger.fingerId);
      engine::Vector2 screen;
      // A fraction of 0.5 in a window 800 wide is pixel 400, which ToScreen can then convert.
      const bool inside = ToScreen(event.tfinger.x * static_cast<float>(windowWidth),
                                   event.tfinger.y * static_cast<float>(windowHeight), windowWidth, windowHeight,
                                   screen);
      if (inside && FingerOf(windowFinger) < 0) {
        // The smallest id from 1 not in use.
        int id = 1;
        // With ids 1 and 3 in use, the new finger gets 2. Ids freed by a release are used again,
        // so they stay small.
        while (std::any_of(m_lFingers.begin(), m_lFingers.end(), [id](const auto& f) { return f.second == id; })) {
          ++id;
        }
        m_lFingers.emplace_back(windowFinger, id);
        engine::Input::QueueTouchPress(id, screen);
      }
      break;
    }
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const auto windowFinger = static_cast<std::int64_t>(event.tfinger.fingerId);
      const int id = FingerOf(windowFinger);
      // The finger is unknown when its press fell outside the picture or was cancelled by a loss
      // of focus.
      if (id < 0) break;
      const engine::Vector2 screen = Clamped(event.tfinger.x * static_cast<float>(windowWidth),
                                             event.tfinger.y * static_cast<float>(windowHeight), windowWidth,
                                             windowHeight);
      if (event.type == SDL_FINGERMOTION) {
        engine::Input::QueueTouchMove(id, screen);
      } else {
        engine::Input::QueueTouchRelease(id, screen);
        // The entry goes only after the release is queued; from then on its id is free for another
        // finger.
        std::erase_if(m_lFingers, [windowFinger](const auto& f) { return f.first == windowFinger; });
      }
      break;
    }

    case SDL_KEYDOWN:
      switch (event.key.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
          // Key repeats are skipped, so holding the key counts as one step back.
          if (event.key.repeat == 0) engine::Input::PressKey(engine::KeyCode::Escape);
          break;
        case SDLK_BACKSPACE:
          // Repeats are let through here, unlike for the other keys, so holding the key goes on
          // deleting.
          engine::Input::PressKey(engine::KeyCode::Backspace);
          break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
          if (event.key.repeat == 0) engine::Input::PressKey(engine::KeyCode::Return);
          break;
        case SDLK_F3:
          if (event.key.repeat == 0) return Action::ToggleOverlay;
          break;
        case SDLK_F11:
          if (event.key.repeat == 0) return Action::ToggleFullScreen;
          break;
        default:
          // Direction keys are sent as a press and a release, so the engine can tell how long one
          // is held; repeats would add presses without releases.
          if (const engine::KeyCode key = DirectionKey(event.key.keysym.sym);
              key != engine::KeyCode::None && event.key.repeat == 0) {
            engine::Input::QueueKey({key, true, 0});
          }
          break;
      }
      break;
    case SDL_KEYUP:
      if (const engine::KeyCode key = DirectionKey(event.key.keysym.sym); key != engine::KeyCode::None) {
        engine::Input::QueueKey({key, false, 0});
      }
      break;
    case SDL_TEXTINPUT:
      // Typed characters come from this event, not from key presses, so the keyboard layout and
      // input method are already applied.
      engine::Input::QueueText(event.text.text);
      break;
    case SDL_TEXTEDITING:
      // Text still being composed in an input method goes by its own route, apart from finished
      // text.
      engine::Input::QueueComposition(event.edit.text);
      break;
    default:
      break;
  }
  return Action::None;
}

}  // namespace platform::window
