#pragma once
// LobbyShelterGeometry: the layout numbers of the shelter view (the room stack, the scroll
// limits, the camera's view of the world) and the point tests a tap uses to find the room
// or citizen under the finger.

#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/Math.h"

namespace LobbyShelterGeometry {

inline constexpr float kFirstRoomY = 2.3f;
inline constexpr float kRoomStep = -2.28f;
inline constexpr float kGateStep = -3.8f;
/// A pointer that moved less than this (viewport units) between down and up is a tap.
inline constexpr float kTapThreshold = 0.05f;
/// Half the height the camera sees, in world units (10 units over the screen height, so a
/// drag of the whole screen moves the camera by 10).
inline constexpr float kCameraHalfHeight = 5.0f;
/// Half the width and the height of a citizen's touch box above its feet.
inline constexpr float kUnitHalfWidth = 0.3f;
inline constexpr float kUnitHeight = 0.9f;
/// Half the width of a room view, and its height above and below its centre.
inline constexpr float kRoomHalfWidth = 3.6f;
inline constexpr float kRoomHalfHeight = 1.14f;
inline constexpr float kGateHalfHeight = 1.9f;

/// Camera height limit at the bottom of a stack of `rooms` room views.
inline float BottomLimit(int rooms) {
  return rooms >= 3 ? static_cast<float>(rooms - 3) * kRoomStep - 2.0f : 0.0f;
}

/// The world point under a screen pixel for a camera at height `cameraY` over x 0.
inline engine::Vector2 ScreenToWorld(engine::Vector2 pixel, float cameraY) {
  const float halfWidth = kCameraHalfHeight * engine::Input::kScreenWidth / engine::Input::kScreenHeight;
  return {(pixel.x / engine::Input::kScreenWidth - 0.5f) * 2.0f * halfWidth,
          cameraY + (pixel.y / engine::Input::kScreenHeight - 0.5f) * 2.0f * kCameraHalfHeight};
}

/// The screen pixel of a world point for a camera at height `cameraY`.
inline engine::Vector2 WorldToScreen(engine::Vector2 world, float cameraY) {
  const float halfWidth = kCameraHalfHeight * engine::Input::kScreenWidth / engine::Input::kScreenHeight;
  return {(world.x / (2.0f * halfWidth) + 0.5f) * engine::Input::kScreenWidth,
          ((world.y - cameraY) / (2.0f * kCameraHalfHeight) + 0.5f) * engine::Input::kScreenHeight};
}

inline bool IsOnUnit(engine::Vector2 world, engine::Vector2 feet) {
  return std::fabs(world.x - feet.x) <= kUnitHalfWidth && world.y >= feet.y && world.y <= feet.y + kUnitHeight;
}

inline bool IsOnRoom(engine::Vector2 world, engine::Vector2 centre, bool isGate) {
  const float half = isGate ? kGateHalfHeight : kRoomHalfHeight;
  return std::fabs(world.x - centre.x) <= kRoomHalfWidth && std::fabs(world.y - centre.y) <= half;
}

}  // namespace LobbyShelterGeometry
