#pragma once

// Tweens of game objects: moves, scale, rotation about z, and the alpha and
// colour of widgets. Each tween targets its object: KillTarget(&object)
// kills them, and a tween whose object is destroyed is killed (not run).
// Start values are read when the tween starts (after its delay, or when a
// sequence reaches it). The one-axis forms leave the other axes alone.

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiTypes.h"

namespace engine::tilemap {
class Light2D;
}  // namespace engine::tilemap

namespace engine::tween {

/// Local position.
Tween LocalMove(engine::GameObject& object, engine::Vector3 to, float duration);
Tween LocalMoveX(engine::GameObject& object, float to, float duration);
Tween LocalMoveY(engine::GameObject& object, float to, float duration);
Tween LocalMoveZ(engine::GameObject& object, float to, float duration);

/// World position.
Tween Move(engine::GameObject& object, engine::Vector3 to, float duration);
Tween MoveX(engine::GameObject& object, float to, float duration);
Tween MoveY(engine::GameObject& object, float to, float duration);
Tween MoveZ(engine::GameObject& object, float to, float duration);

/// Local scale.
Tween Scale(engine::GameObject& object, engine::Vector3 to, float duration);
Tween Scale(engine::GameObject& object, float uniform, float duration);

/// Local rotation about z, in degrees (no wrapping: 0 to 360 turns fully).
Tween RotateZ(engine::GameObject& object, float degrees, float duration);

/// Alpha of the object's widget, or of its panel when it has no widget, or of its
/// skeleton or world sprite (anim::Tintable) when it has neither.
Tween Alpha(engine::GameObject& object, float to, float duration);

/// Colour (with alpha) of the object's widget, or of its skeleton or world sprite.
Tween ColorTo(engine::GameObject& object, ui::Color to, float duration);

/// Orthographic size of a camera. The tween targets the camera component
/// (KillTarget(&camera)).
Tween OrthographicSize(engine::Camera& camera, float to, float duration);

/// Radius of a 2-D light. The tween targets the light component (KillTarget(&light)).
Tween LightRadius(engine::tilemap::Light2D& light, float to, float duration);

}  // namespace engine::tween
