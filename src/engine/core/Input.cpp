// Input: the queue feeders and the per-frame queries over the world's input state.

#include "engine/core/Input.h"

#include <utility>

#include "engine/core/World.h"

namespace engine {

using detail::World;

namespace {
// A true result guarantees that the index can be cast and used on the per-button arrays, so the
// button queries answer false for -1 or kMouseButtons and above.
bool ValidButton(int button) { return button >= 0 && static_cast<std::size_t>(button) < detail::kMouseButtons; }
// Does no range check: callers compare the result with kKeyCount before indexing. A negative value
// wraps to a huge index, so that one comparison rejects it too.
std::size_t KeyIndex(KeyCode key) { return static_cast<std::size_t>(key); }
}  // namespace

void Input::QueuePointer(PointerEvent event) { World::Get().input.queuedPointers.push_back(event); }
void Input::QueueKey(KeyEvent event) {
  auto& in = World::Get().input;
  // Overwrites any order the caller set. Keys and texts draw from this one counter, so their
  // relative order survives the separate queues: after 7, a key gets 8 and the next text 9.
  event.order = ++in.nextOrder;
  in.queuedKeys.push_back(event);
}
void Input::QueueTextEvent(TextEvent event) {
  auto& in = World::Get().input;
  event.order = ++in.nextOrder;
  in.queuedTexts.push_back(std::move(event));
}
void Input::PressKey(KeyCode key) {
  auto& in = World::Get().input;
  in.queuedKeys.push_back({key, true, ++in.nextOrder});
  // The release waits in its own list with order 0, taking no number from the counter here.
  in.deferredKeys.push_back({key, false, 0});
}

bool Input::GetMouseButtonDown(int button) {
  return ValidButton(button) && World::Get().input.down[static_cast<std::size_t>(button)];
}
bool Input::GetMouseButton(int button) {
  if (!ValidButton(button)) return false;
  const auto& in = World::Get().input;
  const auto b = static_cast<std::size_t>(button);
  // Including down makes a press count as held even while the held flag is false.
  return in.held[b] || in.down[b];
}
bool Input::GetMouseButtonUp(int button) {
  return ValidButton(button) && World::Get().input.up[static_cast<std::size_t>(button)];
}
Vector2 Input::MousePosition() { return World::Get().input.mouse; }
bool Input::GetKeyDown(KeyCode key) {
  const std::size_t k = KeyIndex(key);
  return k < detail::kKeyCount && World::Get().input.keyDown[k];
}
bool Input::GetKey(KeyCode key) {
  const std::size_t k = KeyIndex(key);
  const auto& in = World::Get().input;
  return k < detail::kKeyCount && (in.keyHeld[k] || in.keyDown[k]);
}
bool Input::GetKeyUp(KeyCode key) {
  const std::size_t k = KeyIndex(key);
  return k < detail::kKeyCount && World::Get().input.keyUp[k];
}
// Refers to the world's own vector, so copy events needed beyond this frame.
const std::vector<PointerEvent>& Input::GetFramePointerEvents() { return World::Get().input.framePointers; }
const std::vector<KeyEvent>& Input::GetFrameKeyEvents() { return World::Get().input.frameKeys; }
const std::vector<TextEvent>& Input::GetFrameTextEvents() { return World::Get().input.frameTexts; }

}  // namespace engine
