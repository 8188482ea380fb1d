/*
 * Springs a floor trap: when a body tagged "Character" enters in the Normal state, the trap's
 * first child plays its one-shot animation and the character loses m_iDamage.
 */
#include "explore/TrapObj.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "explore/Character.h"

void TrapObj::OnTriggerEnter2D(engine::Component& other) {
  engine::GameObject& body = other.GetGameObject();
  if (!body.CompareTag("Character")) return;
  Character* character = body.GetComponent<Character>();
  if (character == nullptr || character->GetUnitState() != UnitBase::UnitState::Normal) return;
  engine::GameObject& trap = GetGameObject();
  if (trap.GetChildCount() > 0) {
    if (auto* skeleton = trap.GetChild(0).GetComponent<engine::anim::SkeletonAnimation>()) {
      // A skeleton without "on" skips the animation, yet the damage below still lands.
      if (skeleton->GetSkeletonDataPtr() && skeleton->GetSkeletonData().FindAnimation("on") != nullptr) {
        skeleton->SetAnimation(0, "on", false);
      }
    }
  }
  character->SufferHp(static_cast<float>(m_iDamage), true, true);
}
