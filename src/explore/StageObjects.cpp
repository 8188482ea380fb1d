/*
 * Remembers a monster's direction and sets its body velocity from speed and fixed step.
 */
#include "explore/StageObjects.h"

#include "engine/core/Engine.h"

void Monster::Move(engine::Vector2 dir) {
  m_vMoveDir = dir;
  const float step = engine::Time::FixedDeltaTime();
  const float speed = GetNowSpeed();
  SetBodyVelocity({dir.x * speed * step, dir.y * speed * step});
}
