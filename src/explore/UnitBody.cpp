// The unit's authored parts: its body, its colliders and its skeleton's animation lengths.
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsAll.h"
#include "explore/UnitBase.h"

void SetBodyCollidersEnabled(UnitBase& unit, bool enabled) {
  for (auto* collider : unit.GetGameObject().GetComponents<engine::physics::Collider2D>()) collider->SetEnabled(enabled);
  if (engine::GameObject* target = unit.GetGameObject().FindChild("TargetCollider")) {
    for (auto* collider : target->GetComponents<engine::physics::Collider2D>()) collider->SetEnabled(enabled);
  }
}

float SkeletonAnimationLength(const UnitBase&, std::string_view) { return 0.0f; }
