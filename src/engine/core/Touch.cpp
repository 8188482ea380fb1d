// Touches: the per-frame touch list built from the queued touch events, and its queries.
// The phase rules are written on Input.h.

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"

namespace engine {

using detail::World;

namespace detail {

namespace {

Touch* FindIn(std::vector<Touch>& touches, int fingerId) {
  for (Touch& t : touches) {
    if (t.fingerId == fingerId) return &t;
  }
  return nullptr;
}

bool Contains(const std::vector<int>& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

void World::ProcessTouches() {
  InputState& in = input;
  // Touches that ended last frame are gone; the others stand still until an event moves them.
  std::erase_if(in.touches, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  const float dt = time.unscaledDelta;
  for (Touch& t : in.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
    t.deltaTime = dt;
  }

  // Held-back events go first, then the newly queued ones, in the order they came.
  in.touchWork.clear();
  in.touchWork.swap(in.heldTouches);
  in.touchWork.insert(in.touchWork.end(), in.queuedTouches.begin(), in.queuedTouches.end());
  in.queuedTouches.clear();
  in.touchChanged.clear();

  for (const TouchEvent& e : in.touchWork) {
    if (Contains(in.touchChanged, e.fingerId)) {
      in.heldTouches.push_back(e);
      continue;
    }
    Touch* t = FindIn(in.touches, e.fingerId);
    switch (e.action) {
      case TouchAction::Press: {
        if (t != nullptr) break;  // already down
        const bool alone = in.touches.empty();
        Touch touch;
        touch.fingerId = e.fingerId;
        touch.phase = TouchPhase::Began;
        touch.position = e.position;
        touch.startPosition = e.position;
        in.touches.push_back(touch);
        in.touchChanged.push_back(e.fingerId);
        if (alone && in.pointerFinger < 0) {
          in.pointerFinger = e.fingerId;
          in.framePointers.push_back({PointerAction::Down, e.position, 0});
        }
        break;
      }
      case TouchAction::Move: {
        if (t == nullptr) break;
        const Vector2 delta = e.position - t->position;
        t->deltaPosition = t->deltaPosition + delta;
        t->position = e.position;
        if (!(t->deltaPosition == Vector2{})) t->phase = TouchPhase::Moved;
        if (in.pointerFinger == e.fingerId) in.framePointers.push_back({PointerAction::Move, e.position, 0});
        break;
      }
      case TouchAction::Release: {
        if (t == nullptr) break;
        t->deltaPosition = t->deltaPosition + (e.position - t->position);
        t->position = e.position;
        t->phase = TouchPhase::Ended;
        in.touchChanged.push_back(e.fingerId);
        if (in.pointerFinger == e.fingerId) {
          in.framePointers.push_back({PointerAction::Up, e.position, 0});
          in.pointerFinger = -1;
        }
        break;
      }
      case TouchAction::Cancel: {
        if (t == nullptr) break;
        t->phase = TouchPhase::Canceled;
        in.touchChanged.push_back(e.fingerId);
        // A cancelled press must not tap: the pointer is moved off any widget's press by
        // ending the emulation without an Up.
        if (in.pointerFinger == e.fingerId) in.pointerFinger = -1;
        break;
      }
    }
  }
  in.touchWork.clear();
}

}  // namespace detail

void Input::QueueTouch(TouchEvent event) { World::Get().input.queuedTouches.push_back(event); }

int Input::TouchCount() { return static_cast<int>(World::Get().input.touches.size()); }

const Touch& Input::GetTouch(int index) {
  const auto& touches = World::Get().input.touches;
  if (index < 0 || static_cast<std::size_t>(index) >= touches.size()) {
    throw std::out_of_range("Input::GetTouch: no touch " + std::to_string(index));
  }
  return touches[static_cast<std::size_t>(index)];
}

const std::vector<Touch>& Input::GetTouches() { return World::Get().input.touches; }

const Touch* Input::FindTouch(int fingerId) {
  for (const Touch& t : World::Get().input.touches) {
    if (t.fingerId == fingerId) return &t;
  }
  return nullptr;
}

bool Input::IsFingerDown(int fingerId) {
  const Touch* t = FindTouch(fingerId);
  return t != nullptr && t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled;
}

}  // namespace engine
