// The unit's authored parts: its colliders and its skeleton's animation lengths.
#include "explore/UnitBase.h"

#include "engine/core/GameObject.h"

void SetBodyCollidersEnabled(UnitBase& unit, bool enabled) {
  if (engine::GameObject* target = unit.GetGameObject().FindChild("TargetCollider")) {
    target->SetActive(enabled);
  }
}

float SkeletonAnimationLength(const UnitBase&, std::string_view) { return 0.0f; }
