#pragma once
// A missile in flight and the explosion it ends in.
//
// Sections: MissileObj (start, flight step, hits, explosion, damage, removal), ExplosionObj,
// the built-in templates of the missile and explosion resources.
//
// A shooter (a monster, or the companion bot whose shots count as the citizen's) takes the
// missile of its row's resource from the pool (SpawnMissile), places it under the stage map,
// adds it to the current stage's missile list and calls Init. The missile flies under the
// physics engine on its own physics step, hits units of the other side through its trigger,
// and ends in an explosion that puts itself away after its animation. A missile marked for
// removal leaves the stage's list and goes back to its pool at its next physics step.
// Missiles and explosions are pooled (ObjPoolManager), so a running fight makes no objects.

#include <memory>
#include <string_view>
#include <vector>

#include "data/MissileManager.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Prefab;
}  // namespace engine
namespace engine::anim {
class SkeletonAnimation;
}
namespace engine::physics {
class Rigidbody2D;
class Collider2D;
class CapsuleCollider2D;
}  // namespace engine::physics
class PlayScene_Controller;
class UnitBase;
class Monster;

class MissileObj : public engine::Component {
 public:
  /// Move types of the missile rows; any other value flies straight.
  static constexpr int kStraight = 1;
  static constexpr int kPierce = 2;
  static constexpr int kHoming = 3;

  void Start() override;
  /// Starts the flight: the row's movement, blast, knock-back and buff, the damage, the
  /// citizen's buffs for the citizen's missiles, the looks and the direction.
  void Init(int missileId, engine::GameObject* target, engine::Vector2 dir, int damage, UnitBase& shotUnit,
            PlayScene_Controller& playScene);
  /// The flight step (homing, velocity, depth, range ends) or the removal.
  void FixedUpdate() override;
  void OnTriggerEnter2D(engine::Component& otherCollider) override;
  /// Marks the missile for removal (once) and switches its trigger off.
  virtual void MissileDestory();

  bool IsDestory() const { return m_isDestory; }
  engine::Vector2 GetDir() const { return m_vDir; }
  int GetMoveType() const { return m_iMoveType; }
  int GetDamage() const { return m_iDamage; }
  int GetBuffId() const { return m_iBuffId; }
  float GetExplosionRange() const { return m_fExplosionRange; }
  float GetKnockbackPower() const { return m_fKnockbackPower; }
  float GetSpeed() const { return m_fMissileSpeed; }
  /// True when the shooter is the citizen.
  bool IsCitizenShot() const;

  // --- fields in the missile's order --------------------------------------------------------
  int m_iDamage = 0;
  engine::Ref<UnitBase> m_pShotUnit;
  int m_iMoveType = kStraight;
  int m_iBuffId = 0;
  float m_fExplosionRange = 0.0f;
  float m_fKnockbackPower = 0.0f;
  float m_fMissileTimer = 0.0f;
  float m_fMissileSpeed = 0.0f;
  engine::Vector2 m_vDir{};
  engine::Vector3 m_vMissilePos{};
  engine::Vector2 m_vOldPos{};
  engine::Vector2 m_vNowPos{};
  engine::Ref<engine::physics::Rigidbody2D> m_pMissileRigidbody;
  MissileManager::MissileDataPtr m_pMissileData;
  PlayScene_Controller* m_pPlayScene = nullptr;
  engine::Ref<engine::GameObject> m_pTarget;
  bool m_isDestory = false;

 private:
  /// The blast (or the plain hit's puff), then the removal unless a pierce missile goes on.
  void Explosion(bool isUnconditional);
  void CharacterDamage();
  void MonsterDamage(Monster& monster, engine::Vector2 knockDir);
  /// The change value of the carried buff on a hit: the row's value, or for poison that
  /// share of the damage.
  float BuffChangeValue(float rowValue, bool isPoison) const;
  void SetDir(engine::Vector2 dir);
  void SetCollidersEnabled(bool enabled);
  /// Looks up, once per target, the target's unit (whose death makes a homing flight go
  /// straight) and its hit area's capsule (the aim point's offset).
  void ResolveTarget(const engine::GameObject& target);

  std::vector<engine::physics::Collider2D*> m_lOverlaps;
  const engine::GameObject* m_pResolvedTarget = nullptr;
  engine::Ref<UnitBase> m_pTargetUnit;
  engine::Ref<engine::physics::CapsuleCollider2D> m_pTargetCapsule;
};

/// The one-shot animation a missile ends in; it removes itself after its "dead" animation.
class ExplosionObj : public engine::Component {
 public:
  void Init();
  engine::Ref<engine::anim::SkeletonAnimation> m_pSkeletonAnim;
  /// The explosion id whose pool the explosion goes back to.
  int m_iExplosionId = 0;

 private:
  engine::Coroutine RemoveAfter(float seconds);
};

/// A missile of `row`'s resource from its pool, under `map` at `position` on `layer`, added to
/// `missiles` (the stage's list); the caller calls Init. Null when the resource is missing or
/// holds no missile.
MissileObj* SpawnMissile(const MissileManager::MissileData& row, engine::GameObject* map,
                         std::vector<engine::Ref<MissileObj>>& missiles, engine::Vector3 position, int layer);

/// The signed angle from `from` to `to` in degrees, counter-clockwise positive (0 for a zero vector).
float SignedAngle(engine::Vector2 from, engine::Vector2 to);

/// Registers the templates "Obj/Missile/Missile_<resName>" of the missile rows and
/// "Obj/Explosion/Explosion_<id>" of their explosion ids, once per registry lifetime (a path
/// that already has a template keeps it).
void RegisterMissileTemplates();
/// A missile's and an explosion's built-in template.
std::shared_ptr<const engine::Prefab> MissileTemplate(std::string_view resName);
std::shared_ptr<const engine::Prefab> ExplosionTemplate(std::string_view name);
