// Sections: helpers, start and Init, flight step, hits, explosion, damage, removal,
// ExplosionObj, templates.
#include "explore/MissileObj.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/fx/WorldSprite.h"
#include "engine/physics/PhysicsAll.h"
#include "explore/Character.h"
#include "explore/Monster.h"
#include "explore/ObjPoolManager.h"
#include "explore/PlayScene_Controller.h"
#include "frame/ResourcesManager.h"
#include "frame/SkeletonResources.h"
#include "frame/SoundManager.h"
#include "model/BuffManager.h"

// --- helpers -----------------------------------------------------------------------------------------

float SignedAngle(engine::Vector2 from, engine::Vector2 to) {
  // The angle is in degrees, counter-clockwise positive, and the vectors need not have unit
  // length: from (1, 0) to (0, 1) the cross product is 1 and the dot product 0, which gives 90. A
  // zero vector makes both zero and gives 0.
  const float cross = from.x * to.y - from.y * to.x;
  const float dot = from.x * to.x + from.y * to.y;
  if (cross == 0.0f && dot == 0.0f) return 0.0f;
  return std::atan2(cross, dot) * 57.29578f;
}

namespace {

// Drops z, which holds the drawing depth and must not count in distances or directions.
engine::Vector2 Plane(const engine::Transform& t) {
  const engine::Vector3 p = t.GetPosition();
  return {p.x, p.y};
}

// Turns counter-clockwise for positive degrees, matching SignedAngle: (1, 0) by 90 becomes (0, 1).
engine::Vector2 Rotate(engine::Vector2 v, float degrees) {
  const float r = degrees * 0.017453292f;
  const float c = std::cos(r);
  const float s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

void PlayShot(std::string_view name) {
  if (SoundManager::HasInstance()) SoundManager::Instance().PlayShot(name);
}

void Tint(engine::GameObject* object, float r, float g, float b) {
  if (object == nullptr) return;
  if (auto* sprite = object->GetComponent<engine::fx::WorldSprite>()) sprite->SetColor({r, g, b, 1.0f});
}

}  // namespace

// --- start and Init ------------------------------------------------------------------------------------

void MissileObj::Start() {
  m_pMissileRigidbody = GetComponent<engine::physics::Rigidbody2D>();
  // Room for the colliders of a crowded blast, taken once: a pooled missile's blasts then
  // find them without growing the list.
  m_lOverlaps.reserve(64);
}

// The shooter's class decides the side: a Character's shot hurts monsters, and any other unit's
// shot hurts the citizen.
bool MissileObj::IsCitizenShot() const { return dynamic_cast<const Character*>(m_pShotUnit.Get()) != nullptr; }

// The missile must already stand at its launch point, as SpawnMissile leaves it, because the flown
// distance is measured from the position read here. Fields left from an earlier flight of a pooled
// missile are reset along the way.
void MissileObj::Init(int missileId, engine::GameObject* target, engine::Vector2 dir, int damage, UnitBase& shotUnit,
                      PlayScene_Controller& playScene) {
  PlayShot("fire");
  m_pPlayScene = &playScene;
  m_isDestory = false;
  m_pMissileData = MissileManager::GetInst().GetMissileData(missileId);
  // Init can come before Start on a new missile, so the body is fetched here when it is not yet
  // known.
  if (!m_pMissileRigidbody) m_pMissileRigidbody = GetComponent<engine::physics::Rigidbody2D>();
  // MissileDestory switched the colliders off at the end of the previous flight.
  SetCollidersEnabled(true);
  m_pShotUnit = shotUnit;
  m_vOldPos = Plane(GetTransform());
  m_vNowPos = m_vOldPos;
  if (m_pMissileData) {
    m_iMoveType = m_pMissileData->m_iMoveType;
    m_iBuffId = m_pMissileData->m_iBuffId;
    m_fExplosionRange = m_pMissileData->m_fExplosionRange;
    m_fKnockbackPower = m_pMissileData->m_fKnockbackPower;
    m_fMissileSpeed = m_pMissileData->m_fSpeed;
  }
  m_iDamage = damage;
  m_pTarget.Reset();
  if (target != nullptr) m_pTarget = *target;
  // The cached lookups are dropped along with the old target, since the cache is keyed by address
  // alone and a new object could reuse it.
  m_pResolvedTarget = nullptr;
  m_fMissileTimer = 0.0f;
  // Only the citizen's buffs change a shot. Damage, knock-back, blast size and speed add up over
  // all matching buffs, while move type and debuff id are replaced by a single one.
  if (IsCitizenShot()) {
    using T = BuffManager::Type;
    if (const auto ups = shotUnit.GetBuffList(T::AttackUp, 0, false)) {
      // Each value is cut to a whole number before it is added, so two buffs of 1.5 add 2 and not
      // 3.
      for (const BuffPtr& b : *ups) m_iDamage += static_cast<int>(b->m_fValue);
    }
    if (const BuffPtr move = shotUnit.GetBuff(T::MissileMoveType, 0, false)) m_iMoveType = static_cast<int>(move->m_fValue);
    if (const BuffPtr buff = shotUnit.GetBuff(T::MissileBuffType, 0, false)) m_iBuffId = static_cast<int>(buff->m_fValue);
    if (const auto pushes = shotUnit.GetBuffList(T::Knockback, 0, false)) {
      for (const BuffPtr& b : *pushes) m_fKnockbackPower += b->m_fValue;
    }
    if (const auto blasts = shotUnit.GetBuffList(T::ExplosionRange, 0, false)) {
      // A blast buff can turn a plain shot into an explosive one, which also moves its damage from
      // the direct hit to the blast.
      for (const BuffPtr& b : *blasts) m_fExplosionRange += b->m_fValue;
    }
    if (const auto speeds = shotUnit.GetBuffList(T::AttackSpeed, 0, false)) {
      for (const BuffPtr& b : *speeds) m_fMissileSpeed += b->m_fValue;
    }
  }
  // Decided after the buffs, so the bomb mark also appears on a shot that a buff made explosive.
  if (engine::GameObject* bomb = GetGameObject().FindChild("IsBomb")) bomb->SetActive(m_fExplosionRange != 0.0f);
  switch (m_iMoveType) {
    case kPierce: Tint(&GetGameObject(), 0.83f, 0.83f, 0.83f); break;
    case kHoming: Tint(&GetGameObject(), 0.91f, 0.67f, 0.63f); break;
    default: Tint(&GetGameObject(), 0.59f, 0.8f, 0.83f); break;
  }
  // Id 0 means no debuff; it gets the same default tint as debuffs other than slowing and poison.
  const auto row = m_iBuffId != 0 ? BuffManager::GetInst().GetBuffData(m_iBuffId) : nullptr;
  engine::GameObject* debuff = GetGameObject().FindChild("DebuffType");
  if (row && row->m_eType == BuffManager::Type::SpeedDown) Tint(debuff, 0.2f, 0.19f, 0.18f);
  else if (row && row->m_eType == BuffManager::Type::Poison) Tint(debuff, 0.37f, 0.14f, 0.38f);
  else Tint(debuff, 0.08f, 0.23f, 0.39f);
  SetDir(dir);
}

void MissileObj::SetDir(engine::Vector2 dir) {
  m_vDir = SafeNormalized(dir);
  // The angle is measured from (-1, 0), so the picture is taken to point left when unrotated: a
  // heading of (0, 1) gives -90.
  GetTransform().SetLocalRotationZ(SignedAngle({-1.0f, 0.0f}, m_vDir));
}

void MissileObj::ResolveTarget(const engine::GameObject& target) {
  // Homing asks for this every physics step, so the component and child lookups are done only when
  // the target changes.
  if (m_pResolvedTarget == &target) return;
  m_pResolvedTarget = &target;
  m_pTargetUnit.Reset();
  m_pTargetCapsule.Reset();
  if (Monster* m = target.GetComponent<Monster>()) {
    m_pTargetUnit = *m;
  } else if (Character* c = target.GetComponent<Character>()) {
    m_pTargetUnit = *c;
  }
  // A target without this child or its capsule is aimed at by its plain position.
  if (const engine::GameObject* hit = target.FindChild("TargetCollider")) {
    if (auto* capsule = hit->GetComponent<engine::physics::CapsuleCollider2D>()) m_pTargetCapsule = *capsule;
  }
}

void MissileObj::SetCollidersEnabled(bool enabled) {
  GetGameObject().ForEachComponent<engine::physics::Collider2D>([enabled](engine::physics::Collider2D& collider) {
    collider.SetEnabled(enabled);
  });
}

// --- flight step ------------------------------------------------------------------------------------------

void MissileObj::FixedUpdate() {
  // Without a scene the missile is idle: not yet initialised, or already removed.
  if (m_pPlayScene == nullptr) return;
  // MissileDestory only marks the missile; the removal happens here in the next physics step. The
  // stage's list entry goes first, because a pooled missile can be handed out again and must not
  // remain listed for its old flight.
  if (m_isDestory) {
    auto drop = [this](PlayScene_Controller::Stage& stage) {
      auto& list = stage.m_pMissileObjs;
      for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->Get() == this) {
          list.erase(it);
          return true;
        }
      }
      return false;
    };
    // The current stage is tried first, then the others, since the missile may belong to a stage
    // that is no longer current. The search ends at the first list that held it.
    bool dropped = m_pPlayScene->GetNowStage() != nullptr && drop(*m_pPlayScene->GetNowStage());
    for (auto it = m_pPlayScene->GetStageMap().begin(); !dropped && it != m_pPlayScene->GetStageMap().end(); ++it) {
      dropped = drop(*it->second);
    }
    // Back to its resource's pool (a missile that came from none is destroyed).
    if (m_pMissileData) {
      ObjPoolManager::GetInst().PushMissile(m_pMissileData->m_strResName, GetGameObject());
    } else {
      engine::Destroy(GetGameObject());
    }
    // Makes further physics steps do nothing until the next Init.
    m_pPlayScene = nullptr;
    return;
  }
  engine::physics::Rigidbody2D* body = m_pMissileRigidbody.Get();
  const float step = engine::Time::FixedDeltaTime();
  // While the scene is not updating, the missile stands still and its timer does not advance. The
  // heading stays in m_vDir, so the flight resumes from it.
  if (!m_pPlayScene->GetUpdate()) {
    if (body != nullptr) body->SetVelocity({0.0f, 0.0f});
    return;
  }
  const engine::Vector2 pos = Plane(GetTransform());
  // A homing missile flies straight for its first 0.25 seconds. If its target no longer exists it
  // simply keeps its heading.
  if (m_iMoveType == kHoming && m_fMissileTimer > 0.25f) {
    if (const engine::GameObject* target = m_pTarget.Get()) {
      // The aim point: the target's position plus the offset of its hit area's capsule.
      ResolveTarget(*target);
      engine::Vector2 aim = Plane(target->GetTransform());
      if (const engine::physics::CapsuleCollider2D* capsule = m_pTargetCapsule.Get()) aim = aim + capsule->GetOffset();
      const engine::Vector2 to = aim - pos;
      const float d = Magnitude(to);
      // At the aim point itself there is no way to turn: the missile keeps its heading.
      if (d > 0.0f) {
        // The share of the remaining angle turned in one step grows as the target nears. At
        // distance 0.5 it is 0.1, so 40 degrees off means a turn of 4; from 0.05 inwards the whole
        // angle is taken at once.
        const float t = std::clamp(0.05f / d, 0.0f, 1.0f);
        SetDir(Rotate(m_vDir, t * SignedAngle(m_vDir, SafeNormalized(to))));
      }
      const UnitBase* unit = m_pTargetUnit.Get();
      // With its target dead the missile stops homing and flies on along its last heading.
      if (unit != nullptr && unit->GetUnitState() == UnitBase::UnitState::Dead) m_iMoveType = kStraight;
    }
  }
  // The speed is multiplied by the step length although the body takes a velocity, so the data's
  // speeds are not units per second: 200 with a step of 0.02 gives a velocity of 4.
  if (body != nullptr) body->SetVelocity({m_vDir.x * m_fMissileSpeed * step, m_vDir.y * m_fMissileSpeed * step});
  m_vMissilePos = GetTransform().GetPosition();
  // Follows the 0.1 x y depth rule of stage objects, shifted by -10 to draw in front of them: y =
  // 3 gives -9.7.
  m_vMissilePos.z = 0.1f * m_vMissilePos.y - 10.0f;
  GetTransform().SetPosition(m_vMissilePos);
  m_vNowPos = {m_vMissilePos.x, m_vMissilePos.y};
  m_fMissileTimer += step;
  // This is the straight distance from the launch point, not the length of the path, so a homing
  // missile that curves back counts as less far.
  const float flown = Magnitude(m_vNowPos - m_vOldPos);
  const float range = m_pMissileData ? m_pMissileData->m_fAttackRange : 0.0f;
  // A range of 0 means none is set, and then only the limit of 10 units below ends the flight,
  // without an explosion. When both apply, the second removal call returns at once.
  if (range != 0.0f && flown >= range) Explosion(true);
  if (flown >= 10.0f) MissileDestory();
}

// --- hits ---------------------------------------------------------------------------------------------------

void MissileObj::OnTriggerEnter2D(engine::Component& otherCollider) {
  // A missile that is already spent, not yet initialised or without its shooter hits nothing.
  if (m_isDestory || m_pPlayScene == nullptr || !m_pShotUnit) return;
  engine::GameObject& other = otherCollider.GetGameObject();
  const bool citizenShot = IsCitizenShot();
  if (other.CompareTag("Character_Target")) {
    if (citizenShot) return;
    // An explosive shot skips the direct damage, because the blast started next finds the same
    // unit and would hurt it twice.
    if (m_fExplosionRange == 0.0f) CharacterDamage();
    Explosion(false);
  } else if (other.CompareTag("Monster_Target")) {
    if (!citizenShot) return;
    engine::GameObject* parent = other.GetParent();
    Monster* monster = parent != nullptr ? parent->GetComponent<Monster>() : nullptr;
    // A dead monster does not stop the shot, which flies on to whatever is behind it.
    if (monster == nullptr || monster->IsDead()) return;
    if (m_fExplosionRange == 0.0f) MonsterDamage(*monster, m_vDir);
    Explosion(false);
  }
}

// --- explosion ------------------------------------------------------------------------------------------------

void MissileObj::Explosion(bool isUnconditional) {
  // Shows the blast, deals area damage if the missile has a blast range, then ends the missile
  // unless it pierces. Plain hits come through here too, for the picture and the removal.
  PlayShot("p1");
  const engine::Vector3 at = GetTransform().GetPosition();
  const int explosionId = m_pMissileData ? m_pMissileData->m_iExplosionId : 0;
  if (engine::GameObject* blast = ObjPoolManager::GetInst().PopExplosion(explosionId)) {
    if (blast->GetParent() != GetGameObject().GetParent()) blast->SetParent(GetGameObject().GetParent());
    blast->GetTransform().SetPosition(at);
    // The picture is scaled to the blast range, and a plain hit uses a small 0.3.
    const float s = m_fExplosionRange != 0.0f ? m_fExplosionRange : 0.3f;
    blast->GetTransform().SetLocalScale({s, s, s});
    if (auto* explosion = blast->GetComponent<ExplosionObj>()) {
      // Stored before Init, because the removal it starts needs the id to find the right pool.
      explosion->m_iExplosionId = explosionId;
      explosion->Init();
    }
  }
  if (m_fExplosionRange != 0.0f && m_pPlayScene != nullptr && m_pPlayScene->IsStart()) {
    const engine::Vector2 centre{at.x, at.y};
    // The range is a diameter, so 3 searches a radius of 1.5; the absolute value keeps the radius
    // from being negative.
    engine::physics::Physics2D::OverlapCircleAll(centre, std::fabs(m_fExplosionRange) * 0.5f, m_lOverlaps);
    const bool citizenShot = IsCitizenShot();
    for (engine::physics::Collider2D* collider : m_lOverlaps) {
      engine::GameObject& object = collider->GetGameObject();
      if (citizenShot && object.CompareTag("Monster_Target")) {
        engine::GameObject* parent = object.GetParent();
        if (Monster* monster = parent != nullptr ? parent->GetComponent<Monster>() : nullptr) {
          // A blast pushes monsters away from its centre, whereas a direct hit pushes along the
          // missile's heading.
          MonsterDamage(*monster, SafeNormalized(Plane(monster->GetTransform()) - centre));
        }
      } else if (!citizenShot && object.CompareTag("Character_Target")) {
        CharacterDamage();
      }
    }
  }
  // A piercing missile survives its hits and can strike again; reaching its range passes true and
  // ends it as well.
  if (isUnconditional || m_iMoveType != kPierce) MissileDestory();
}

// --- damage ----------------------------------------------------------------------------------------------------

float MissileObj::BuffChangeValue(float rowValue, bool isPoison) const {
  // A poison row holds a percentage of the missile's damage: 20 with a damage of 50 gives 10.
  // Other debuffs use the row's value unchanged.
  return isPoison ? rowValue / 100.0f * static_cast<float>(m_iDamage) : rowValue;
}

void MissileObj::CharacterDamage() {
  Character* c = m_pPlayScene != nullptr ? m_pPlayScene->m_pChar : nullptr;
  if (c == nullptr || !m_pPlayScene->IsStart() || c->m_isInvincible) return;
  const UnitBase::UnitState s = c->GetUnitState();
  // The citizen can be hurt only in the Normal and Dig states; in any other, neither damage nor
  // debuff is applied.
  if (s != UnitBase::UnitState::Normal && s != UnitBase::UnitState::Dig) return;
  c->SufferHp(static_cast<float>(m_iDamage), true, true);
  if (m_iBuffId == 0) return;
  if (const auto row = BuffManager::GetInst().GetBuffData(m_iBuffId)) {
    c->AddBuff(row, BuffChangeValue(row->m_fValue, row->m_eType == BuffManager::Type::Poison));
  }
}

void MissileObj::MonsterDamage(Monster& monster, engine::Vector2 knockDir) {
  // The blast loop does not filter out dead monsters, so they are turned away here.
  if (monster.IsDead()) return;
  monster.SetKnockBackDir(knockDir);
  // Knock-back and debuff are set before SufferHp, so they are already in place when the damage is
  // handled.
  monster.m_isKnockBack = true;
  monster.m_fKnockbackPower = m_fKnockbackPower;
  if (m_iBuffId != 0) {
    if (const auto row = BuffManager::GetInst().GetBuffData(m_iBuffId)) {
      monster.AddBuff(row, BuffChangeValue(row->m_fValue, row->m_eType == BuffManager::Type::Poison));
    }
  }
  monster.SufferHp(m_iDamage, false);
}

// --- removal ------------------------------------------------------------------------------------------------------

void MissileObj::MissileDestory() {
  if (m_isDestory) return;
  m_isDestory = true;
  // The colliders go off now, so the missile cannot hit again while it waits for the physics step
  // that removes it.
  SetCollidersEnabled(false);
}

// --- ExplosionObj ----------------------------------------------------------------------------------------------------

void ExplosionObj::Init() {
  // Without a skeleton or a "dead" animation the wait is zero seconds.
  float seconds = 0.0f;
  if (engine::anim::SkeletonAnimation* skeleton = m_pSkeletonAnim.Get()) {
    if (skeleton->HasAnimation("dead")) {
      skeleton->SetAnimation(0, "dead", false);
      seconds = skeleton->GetAnimationDuration("dead");
    }
  }
  StartCoroutine(RemoveAfter(seconds));
}

engine::Coroutine ExplosionObj::RemoveAfter(float seconds) {
  // The explosion stays out of its pool until the one-shot animation has run its length.
  co_await engine::Seconds(seconds);
  ObjPoolManager::GetInst().PushExplosion(m_iExplosionId, GetGameObject());
}

MissileObj* SpawnMissile(const MissileManager::MissileData& row, engine::GameObject* map,
                         std::vector<engine::Ref<MissileObj>>& missiles, engine::Vector3 position, int layer) {
  // Takes a pooled missile, places it and lists it with the stage. The caller still has to call
  // Init, since before that the missile neither flies nor hits.
  engine::GameObject* obj = ObjPoolManager::GetInst().PopMissile(row.m_strResName);
  if (obj == nullptr) return nullptr;
  if (obj->GetParent() != map) obj->SetParent(map);
  obj->GetTransform().SetPosition(position);
  obj->SetLayer(layer);
  MissileObj* missile = obj->GetComponent<MissileObj>();
  if (missile == nullptr) {
    // An object without a MissileObj cannot fly, so it is destroyed and never listed.
    engine::DestroyImmediate(*obj);
    return nullptr;
  }
  missiles.emplace_back(*missile);
  return missile;
}

// --- templates ---------------------------------------------------------------------------------------------------------

std::shared_ptr<const engine::Prefab> MissileTemplate(std::string_view resName) {
  const std::string name = "Missile_" + std::string(resName);
  // The name is captured by value because the template builds its objects later, when the caller's
  // string may be gone.
  return std::make_shared<const engine::Prefab>(name, [name](engine::GameObject& root) {
    root.SetTag("AttackObj");
    root.AddComponent<engine::fx::WorldSprite>(name);
    engine::GameObject& bomb = engine::GameObject::Create("IsBomb", &root);
    bomb.AddComponent<engine::fx::WorldSprite>("missile_bomb");
    // Hidden until Init finds a blast range.
    bomb.SetActive(false);
    engine::GameObject::Create("DebuffType", &root).AddComponent<engine::fx::WorldSprite>("missile_debuff");
    auto& body = root.AddComponent<engine::physics::Rigidbody2D>();
    body.SetBodyType(engine::physics::BodyType::Dynamic);
    auto& capsule = root.AddComponent<engine::physics::CapsuleCollider2D>(engine::Vector2{0.16f, 0.08f},
                                                                          engine::physics::CapsuleDirection2D::Horizontal);
    // As a trigger the capsule reports overlaps to OnTriggerEnter2D and does not push what it
    // touches.
    capsule.SetIsTrigger(true);
    root.AddComponent<MissileObj>();
  });
}

std::shared_ptr<const engine::Prefab> ExplosionTemplate(std::string_view name) {
  const std::string skeletonName(name);
  return std::make_shared<const engine::Prefab>(skeletonName, [skeletonName](engine::GameObject& root) {
    auto& explosion = root.AddComponent<ExplosionObj>();
    engine::GameObject& art = engine::GameObject::Create("SkeletonAnim", &root);
    // Without skeleton data the explosion still works but shows nothing.
    if (auto data = SkeletonResources::Find(skeletonName)) {
      explosion.m_pSkeletonAnim = art.AddComponent<engine::anim::SkeletonAnimation>(std::move(data));
    }
  });
}

void RegisterMissileTemplates() {
  ResourceRegistry& registry = ResourceRegistry::GetInst();
  for (const auto& row : MissileManager::GetInst().m_lMissileDataList) {
    if (!row) continue;
    // The name becomes part of a resource path, so a row whose name fails the check gets no
    // missile template; its explosion is still registered below.
    if (ResourcesManager::IsSafeName(row->m_strResName)) {
      const std::string path = "Obj/Missile/Missile_" + row->m_strResName;
      if (!registry.Has(path)) registry.Register(path, MissileTemplate(row->m_strResName));
    }
    const std::string explosion = "Explosion_" + std::to_string(row->m_iExplosionId);
    const std::string path = "Obj/Explosion/" + explosion;
    // Rows may share an explosion id or a missile name, so a path already registered keeps its
    // first template.
    if (!registry.Has(path)) registry.Register(path, ExplosionTemplate(explosion));
  }
}
