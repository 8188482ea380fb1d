// The occupation battle's units: dressing, the frame step, target choice, engagement, hits
// and their rolls, the stun; and the gauge's icons and the battle's timed effects.

#include "pvp/InvasionScene_Unit.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/ui/Sprite.h"
#include "pvp/InvasionScene.h"

namespace {

/// The three attack animations, one drawn on each entry of Attack.
constexpr std::array<std::string_view, 3> kAttackAnimations = {"attack_bat", "attack_pipewrench", "attack_powersaw"};
/// Distance at which a walking unit starts its attack.
constexpr float kAttackRange = 0.3f;
/// Percent chance of the fight effect on a hit frame.
constexpr float kFightEffectRate = 10.0f;

// An effect figure without the timed-effect component is left as it is: nothing is played and
// nothing fails.
void StartEffect(engine::GameObject& effect) {
  if (auto* timed = effect.GetComponent<InvasionScene_TimedEffect>()) timed->Play();
}

}  // namespace

// --- set-up and the frame step ------------------------------------------------------------

void InvasionScene_Unit::Init(const CharacterManager::CharacterOwn& characterOwn, InvasionScene_Controller& invasionScene) {
  // A figure without a skeleton still walks and fights; the dressing here is skipped, and
  // FaceTowards and SetUnitState test this pointer before they use it.
  m_pSkeletonAnim = GetGameObject().GetComponent<engine::anim::SkeletonAnimation>();
  if (m_pSkeletonAnim != nullptr) {
    const CharacterManager& characters = CharacterManager::GetInst();
    characters.SetBaseCostume(*m_pSkeletonAnim, *characterOwn.m_pData);
    characters.SetFaceCostume(*m_pSkeletonAnim, *characterOwn.m_pData, "nomal");
    characters.SetEquipItemCostume(*m_pSkeletonAnim, *characterOwn.m_pData, characterOwn.m_lEquipItem);
  }
  m_pInvasionScene = &invasionScene;
  // The figure's own effect is made now, hidden as it is between two plays, so that a
  // critical hit in the fight makes no object.
  if (m_pUnitEffectObj == nullptr && invasionScene.m_pUnitEffect != nullptr) {
    // The effect is a child of the figure, so it moves along with it and needs no placing when it
    // is played.
    m_pUnitEffectObj = &invasionScene.m_pUnitEffect->Instantiate(&GetGameObject());
    if (auto* skeleton = m_pUnitEffectObj->GetComponent<engine::anim::SkeletonAnimation>()) {
      if (skeleton->HasAnimation("on")) skeleton->SetAnimation(0, "on", false);  // its track, made once
      skeleton->SetAlpha(0.0f);
    }
  }
  // The random start spreads the units' hits over the interval. From zero, units with equal delays
  // would hit in the same frame.
  m_fAttackTimer = invasionScene.m_pRandom->Range(0.0f, m_fAttackDelay);
  // FirstMove walks to m_vFirstDestinationPos, which Init does not set. The caller must store it
  // before the first UnitUpdate, or the figure heads for the zero default.
  SetUnitState(UnitState::FirstMove);
}

void InvasionScene_Unit::UnitUpdate(float deltaTime) {
  bool isHitFrame = false;
  m_fAttackTimer += deltaTime;
  if (m_fAttackTimer >= m_fAttackDelay) {
    // The clock restarts at zero and drops the overshoot, so a frame gives one hit at most: with a
    // delay of 1.0, a clock at 0.9 and a frame of 0.3 s reach 1.2, hit once and begin again at 0.
    m_fAttackTimer = 0.0f;
    // Dead and victorious figures hit too, so a side's damage does not fall with its
    // figures; only a stun stops hitting.
    if (m_pInvasionScene != nullptr && m_pInvasionScene->m_isAttacking && m_eState != UnitState::Stun) AttackUnit();
    // Set at the end of an interval even when AttackUnit was not called, so the fight effect in
    // the Attack case depends on the clock and not on a hit having landed.
    isHitFrame = true;
  }
  // The state is read after the hit, so the step below follows whatever state the hit left.
  switch (m_eState) {
    case UnitState::FirstMove:
      FaceTowards(m_vFirstDestinationPos);
      if (StepTowards(m_vFirstDestinationPos, m_fMoveSpeed * deltaTime)) SetUnitState(UnitState::TargetMove);
      break;
    case UnitState::TargetMove: {
      InvasionScene_Unit* target = GetCurrentTarget();
      if (target == nullptr || target->IsDead()) {
        // The target fell or left while this unit walked: the next one, or stand.
        SelectTarget();
        target = GetCurrentTarget();
        // With nobody left the unit stays in TargetMove and searches again in the next frame.
        if (target == nullptr) break;
      }
      const engine::Vector2 to = target->GetPosition2D();
      FaceTowards(to);
      const engine::Vector2 from = GetPosition2D();
      const float dx = to.x - from.x;
      const float dy = to.y - from.y;
      const float distance = std::sqrt(dx * dx + dy * dy);
      // Two figures on the same spot have distance 0, and dividing by it would make the position
      // NaN. Otherwise dx and dy over the distance give the direction: for (3, 4) the distance is
      // 5, and a step of 0.05 moves by (0.03, 0.04).
      if (distance > 0.0f) {
        const float step = m_fMoveSpeed * deltaTime;
        SetPosition2D({from.x + dx / distance * step, from.y + dy / distance * step});
      }
      // The distance is measured again after the move, so a unit that comes within reach attacks
      // in this frame and not one later.
      const engine::Vector2 now = GetPosition2D();
      const float ex = to.x - now.x;
      const float ey = to.y - now.y;
      if (std::sqrt(ex * ex + ey * ey) <= kAttackRange) SetUnitState(UnitState::Attack);
      break;
    }
    case UnitState::Attack:
      // The draw is made on hit frames only. Drawing on each frame would tie the number of effects
      // to the frame rate.
      if (isHitFrame && m_pInvasionScene != nullptr && m_pInvasionScene->m_pRandom->Range(0.0f, 100.0f) < kFightEffectRate) {
        ShowAttackEffect();
      }
      break;
    case UnitState::Stun:
      m_fStunTimer += deltaTime;
      // Once the stun is over the unit goes back to its fight: it chooses a target again
      // and walks to it or, within reach, attacks.
      if (m_fStunTimer >= m_fStunTime) SetUnitState(UnitState::TargetMove);
      break;
    case UnitState::Victory:
    case UnitState::Dead:
      break;
  }
}

void InvasionScene_Unit::SetUnitState(UnitState state) {
  // The state is stored before the entry work because AttackStart can call back into a second
  // unit, whose own AttackStart then looks at this unit's state.
  m_eState = state;
  auto play = [this](std::string_view name, bool loop) {
    // An animation the skeleton lacks is skipped and the current one goes on; the state changes
    // all the same.
    if (m_pSkeletonAnim != nullptr && m_pSkeletonAnim->HasAnimation(name)) m_pSkeletonAnim->SetAnimation(0, name, loop);
  };
  switch (state) {
    case UnitState::FirstMove:
      play("run", true);
      break;
    case UnitState::TargetMove:
      play("run", true);
      SelectTarget();
      break;
    case UnitState::Attack: {
      const int pick = m_pInvasionScene != nullptr ? m_pInvasionScene->m_pRandom->Range(0, 3) : 0;
      // The clamp keeps the index within the three names, whether or not the upper bound of Range
      // can be drawn.
      play(kAttackAnimations[static_cast<std::size_t>(std::clamp(pick, 0, 2))], true);
      AttackStart();
      break;
    }
    case UnitState::Victory:
      play("jump", true);
      break;
    case UnitState::Dead:
      // Not looped, so the fall is played a single time.
      play("dead", false);
      break;
    case UnitState::Stun:
      play("stun", true);
      break;
  }
}

// --- targets and engagement ---------------------------------------------------------------

void InvasionScene_Unit::SelectTarget() {
  InvasionScene_Unit* choice = nullptr;
  if (m_pInvasionScene != nullptr) {
    const engine::Vector2 here = GetPosition2D();
    // The starting value is not compared with anything: the first living opponent is taken because
    // choice is still null, and it sets best.
    float best = 0.0f;
    for (InvasionScene_Unit* other : m_pInvasionScene->OpponentsOf(m_iTeam).m_lUnitList) {
      if (other == nullptr || other->IsDead()) continue;
      const engine::Vector2 there = other->GetPosition2D();
      const float dx = there.x - here.x;
      const float dy = there.y - here.y;
      const float distance = std::sqrt(dx * dx + dy * dy);
      // Only a strictly nearer one replaces the choice: ties go to the earlier.
      if (choice == nullptr || distance < best) {
        choice = other;
        best = distance;
      }
    }
  }
  if (choice != nullptr) {
    SetMyRealTarget(choice);
  } else {
    // The current target alone is cleared; the hit target stays, so AttackUnit goes on rolling
    // against it.
    m_pMyTempTargetUnit.Reset();
  }
}

void InvasionScene_Unit::SetMyRealTarget(InvasionScene_Unit* target) {
  m_pMyTempTargetUnit = target;
  // Later choices change whom the unit walks to, while its hits stay aimed at the first opponent
  // until that reference is empty.
  if (!m_pMyTargetUnit) m_pMyTargetUnit = target;
}

void InvasionScene_Unit::AttackStart() {
  InvasionScene_Unit* target = GetCurrentTarget();
  if (target != nullptr) {
    FaceTowards(target->GetPosition2D());
    const UnitState theirs = target->GetUnitState();
    // An opponent that still walks is pulled into the fight and turned to this unit. The call
    // nests one level: its AttackStart finds this unit already in Attack and engages no further.
    if (theirs == UnitState::FirstMove || theirs == UnitState::TargetMove) {
      target->SetMyRealTarget(this);
      target->SetUnitState(UnitState::Attack);
    }
  }
  if (m_pInvasionScene != nullptr) m_pInvasionScene->AllAttackCheck();
}

// --- hits ---------------------------------------------------------------------------------

void InvasionScene_Unit::AttackUnit() {
  InvasionScene_Unit* target = GetHitTarget();
  // The dodge is rolled first, so a dodged hit uses up no guaranteed critical. Without a hit
  // target there is no dodge roll, and the damage still goes to the pool.
  if (target != nullptr && target->AvoidCheck()) return;
  int damage = m_iAp;
  if (CriticalCheck()) {
    // With m_iAp 30 a critical hit takes 60 from the other pool.
    damage = 2 * m_iAp;
    if (!IsDead()) ShowUnitEffect("awaken");
  }
  if (m_pInvasionScene != nullptr) m_pInvasionScene->SufferAp(m_iTeam, damage);
}

bool InvasionScene_Unit::AvoidCheck() {
  bool isDodged = false;
  if (m_iUnconditionalAvoidCnt > 0) {
    // One guaranteed dodge is spent per hit, and no random number is drawn while some remain.
    --m_iUnconditionalAvoidCnt;
    isDodged = true;
  } else if (m_pInvasionScene != nullptr) {
    // A rate of 25 dodges when the draw from 0 to 100 falls below 25; a rate of 0 does not dodge.
    isDodged = m_pInvasionScene->m_pRandom->Range(0.0f, 100.0f) < static_cast<float>(m_iAvoidRate);
  }
  if (isDodged && !IsDead()) ShowUnitEffect("evasion");
  return isDodged;
}

bool InvasionScene_Unit::CriticalCheck() {
  if (m_iUnconditionalCriticalCnt > 0) {
    --m_iUnconditionalCriticalCnt;
    return true;
  }
  return m_pInvasionScene != nullptr &&
         m_pInvasionScene->m_pRandom->Range(0.0f, 100.0f) < static_cast<float>(m_iCriticalRate);
}

void InvasionScene_Unit::StunStart(float second) {
  // A new stun replaces a running one and does not add to it: 2 s into a stun of 3 s, a second one
  // of 2 s ends 2 s from now.
  m_fStunTime = second;
  m_fStunTimer = 0.0f;
  SetUnitState(UnitState::Stun);
}

// --- position and effects -------------------------------------------------------------------

engine::Vector2 InvasionScene_Unit::GetPosition2D() const {
  const engine::Vector3 p = GetTransform().GetLocalPosition();
  return {p.x, p.y};
}

void InvasionScene_Unit::SetPosition2D(engine::Vector2 position) {
  // Moves go through here so that z keeps pace with y: at y = 2 the figure lies at z = 0.2.
  GetTransform().SetLocalPosition({position.x, position.y, 0.1f * position.y});
}

bool InvasionScene_Unit::StepTowards(engine::Vector2 goal, float step) {
  const engine::Vector2 from = GetPosition2D();
  const float dx = goal.x - from.x;
  const float dy = goal.y - from.y;
  const float distance = std::sqrt(dx * dx + dy * dy);
  // This test also protects the division below: with a step of zero or more, a distance that
  // passes it is greater than zero.
  if (distance <= step) {
    SetPosition2D(goal);
    return true;
  }
  SetPosition2D({from.x + dx / distance * step, from.y + dy / distance * step});
  return false;
}

void InvasionScene_Unit::FaceTowards(engine::Vector2 point) {
  if (m_pSkeletonAnim != nullptr) m_pSkeletonAnim->SetFlipX(GetPosition2D().x - point.x < 0.0f);
}

void InvasionScene_Unit::ShowUnitEffect(std::string_view skin) {
  if (m_pInvasionScene == nullptr || m_pInvasionScene->m_pUnitEffect == nullptr) return;
  // Covers a unit whose effect was not made in Init; later plays use the same object again.
  if (m_pUnitEffectObj == nullptr) m_pUnitEffectObj = &m_pInvasionScene->m_pUnitEffect->Instantiate(&GetGameObject());
  if (auto* skeleton = m_pUnitEffectObj->GetComponent<engine::anim::SkeletonAnimation>()) skeleton->SetSkin(skin);
  StartEffect(*m_pUnitEffectObj);
}

void InvasionScene_Unit::ShowAttackEffect() {
  if (m_pInvasionScene == nullptr || m_pInvasionScene->m_pAttackEffect == nullptr) return;
  if (m_pAttackEffectObj == nullptr) {
    // Made beside the unit, under the same parent, so it does not follow the figure. Its position
    // is therefore copied at each play, in the same local space.
    m_pAttackEffectObj = &m_pInvasionScene->m_pAttackEffect->Instantiate(GetGameObject().GetParent());
    m_pAttackEffectObj->GetTransform().SetLocalScale({0.4f, 0.4f, 1.0f});
  }
  m_pAttackEffectObj->GetTransform().SetLocalPosition(GetTransform().GetLocalPosition());
  StartEffect(*m_pAttackEffectObj);
}

// --- icons and timed effects ------------------------------------------------------------------

void InvasionScene_Buff::Init(int id, std::vector<engine::GameObject*>& buffList) {
  m_iId = id;
  // The list is kept by address, so it must outlive the icon or be left through Update first.
  m_lBuffIconList = &buffList;
  m_isDestory = false;
  const char* sprite = InvasionScene_Controller::BuffSprite(id);
  if (*sprite != '\0') {
    if (auto* picture = GetGameObject().GetComponent<engine::ui::Sprite>()) picture->SetSpriteName(sprite);
  }
}

void InvasionScene_Buff::Update() {
  if (!m_isDestory) return;
  // The icon leaves the list before it is destroyed or parked, so the list holds no pointer to an
  // icon that is gone.
  if (m_lBuffIconList != nullptr) std::erase(*m_lBuffIconList, &GetGameObject());
  m_lBuffIconList = nullptr;
  if (m_lFreeIconList == nullptr) {
    engine::Destroy(GetGameObject());
    return;
  }
  // The mark is cleared before parking. Otherwise the next Update would put the same icon into the
  // free list a second time. Init has to run again before reuse, since the list pointer is now
  // null.
  m_isDestory = false;
  engine::Transform& transform = GetTransform();
  engine::Vector3 p = transform.GetLocalPosition();
  p.x = kParkedX;
  transform.SetLocalPosition(p);
  m_lFreeIconList->push_back(&GetGameObject());
}

void InvasionScene_TimedEffect::Play() {
  auto* skeleton = GetGameObject().GetComponent<engine::anim::SkeletonAnimation>();
  m_fRemain = skeleton != nullptr ? skeleton->GetAnimationDuration("on") : 0.0f;
  if (skeleton == nullptr) return;
  skeleton->SetAlpha(1.0f);
  if (skeleton->HasAnimation("on")) skeleton->SetAnimation(0, "on", false);
}

void InvasionScene_TimedEffect::Update() {
  // A figure at rest stops here, so its alpha is written once, in the frame where the remaining
  // time runs out.
  if (m_fRemain <= 0.0f) return;
  m_fRemain -= engine::Time::DeltaTime();
  if (m_fRemain > 0.0f) return;
  if (auto* skeleton = GetGameObject().GetComponent<engine::anim::SkeletonAnimation>()) skeleton->SetAlpha(0.0f);
}
