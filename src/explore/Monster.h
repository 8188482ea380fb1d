#pragma once
// The enemy unit of a stage: a UnitBase with a behaviour authored on its object (what it
// does while standing by, whether and how far it looks for the character, how it moves and
// fires once it has seen it, whether it dies on contact, whether it leaves a trail), its
// stats from the monster row, its HP bar, contact damage, knock-back, and its death with the
// run's rewards and the stage clear.
//
// Sections: enumerations, the authored behaviour, the UnitBase overrides, damage and death,
// firing, contacts and bounces, timed routines, the behaviour step's parts, fields.
//
// The population step sets the id, the scene, the boss flag, an empty buff list and the hit
// area's collider before the monster starts, and adds it to the stage's list. The driver
// calls SetZPos and Move in each physics step while the stage updates, UnitUpdate in every
// physics step, and UpdateBuff each frame of a running stage. Nothing here allocates in a
// step once the first ray query has sized its buffer.

#include <memory>
#include <string_view>
#include <vector>

#include "data/MonsterManager.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics2D.h"
#include "explore/UnitBase.h"

namespace engine::physics {
class CapsuleCollider2D;
}
namespace engine::ui {
class ProgressBar;
}
class Character;
/// The look of a pollution trail's splats.
class SplatterData;

class Monster : public UnitBase {
 public:
  // --- enumerations ------------------------------------------------------------------------
  enum class MonsterState : int { StandBy = 0, Detect = 1 };
  enum class StandByMove : int { Stop = 0, FreeMove = 1, StraightMove = 2, DiagonalMove = 3 };
  enum class DetectionAfterMove : int { KeepStandByMove = 0, Trace = 1, Rush = 2, Stop = 3, Jump = 4, Dig = 5 };
  enum class Action : int { None = 0, TargetFire = 1, RandomFire = 2, LeftFire = 3, RightFire = 4, BottomFire = 5, TopFire = 6 };
  enum class CollisionAction : int { None = 0, Suicide = 1 };

  /// What is authored on a monster object (its resource), apart from its art.
  struct Behaviour {
    StandByMove standByMove = StandByMove::FreeMove;
    Action standByAction = Action::None;
    bool isDetection = true;
    /// Detection diameter: the monster detects within half of it.
    float detectionRange = 6.0f;
    DetectionAfterMove detectionAfterMove = DetectionAfterMove::Trace;
    Action detectionAfterAction = Action::None;
    /// Give-up diameter: the monster gives up at half of it or more.
    float detectionStopRange = 10.0f;
    int attackDamage = 0;
    float attackDelay = 2.0f;
    float missileSpeed = 0.0f;
    CollisionAction collisionAction = CollisionAction::None;
    bool isPollutionMove = false;
    float pollutionTime = 1.0f;
  };

  /// The behaviour of the sample content's monster resource `resName` (the monster row's
  /// resource name); a name the content lacks gets a plain wanderer that traces.
  static const Behaviour& AuthoredBehaviour(std::string_view resName);

  Monster();
  ~Monster() override;

  /// Sets the authored fields from `behaviour` (the resource's template does this).
  void SetBehaviour(const Behaviour& behaviour);

  // --- UnitBase overrides ------------------------------------------------------------------
  void Start() override;
  BuffPtr GetBuff(BuffManager::Type buffType, int conditionValue, bool isLock) override;
  std::shared_ptr<std::vector<BuffPtr>> GetBuffList(BuffManager::Type buffType, int conditionValue, bool isLock) override;
  void AddBuff(std::shared_ptr<const BuffManager::buffData> buffData, float changeValue) override;
  /// Facing, the animation of the state, the trail and the behaviour step, the HP bar's time.
  void UnitUpdate() override;
  /// The movement of the physics step (jump step, stand-by or after-detection move).
  void Move(engine::Vector2 dir) override;
  /// Stores the HP; at 0 or below the death sequence runs once.
  void SetHp(float value) override;

  void SetId(int id) { m_iMonsterId = id; }
  int GetId() const { return m_iMonsterId; }
  /// Stores the state; entering StandBy starts the authored stand-by move.
  virtual void SetMonsterState(MonsterState state);
  MonsterState GetMonsterState() const { return m_eMonsterState; }
  /// The HP bar's value = HP / max HP.
  void SetHpBar();
  /// Shows the HP bar (unless dead) and restarts its timer.
  void ShowStartHpBar();

  // --- damage and death ------------------------------------------------------------------
  /// A hit of `damage`: the floating text, then HP - damage.
  virtual void SufferHp(int damage, bool isReflection);
  /// This monster hurts the character by contact.
  void CharacterSufferDamage(int damage);
  /// True once the death sequence ran (rewards are given at most once).
  bool IsDead() const { return GetUnitState() == UnitState::Dead; }

  // --- firing ------------------------------------------------------------------------------
  /// Fires one missile of row `missileId` in `dir` from the hit area's centre.
  void MissileFire(int missileId, engine::Vector2 dir);

  // --- knock-back and bounces ---------------------------------------------------------------
  bool GetIsKnockBack() const { return m_isKnockBack; }
  engine::Vector2 GetKnockBackDir() const { return m_vKnockbackDir; }
  void SetKnockBackDir(engine::Vector2 dir) { m_vKnockbackDir = dir; }
  /// Type 1 reverses the move direction, type 0 mirrors it about `normalVec`.
  virtual void ReflectionMove(engine::Vector2 normalVec, int type);

  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnCollisionStay2D(const engine::Collision2D& collision) override;

  // --- timed routines -------------------------------------------------------------------------
  void StartStandbyDelay(float delay);
  void StartAppearDelay(float delay);
  void StartDisAppearDelay(float delay);

  // --- the behaviour step's parts -------------------------------------------------------------
  void MonsterStateUpdate();
  void ActionCheck(Action action);
  void DetectionRangeCheck();
  void DetectionStopRangeCheck();
  void DetectAfterMoveCheck();
  void StartDetectAfterMove();
  void DetectAfterMove();
  void SetVelocity();
  /// True when a wall stands between the monster and the character.
  bool WallCheck();
  void PollutionMove();
  void CollisionCheck(const engine::Collision2D& collision);
  engine::Vector2 GetRandomMoveDir();
  engine::Vector2 GetRandomStraightDir();
  engine::Vector2 GetRandomDiagonalDir();
  void MonsterDead();

  /// The next boss ring's time and the ring clock (seconds).
  float GetBossAttackTime() const { return m_fBossAttackTime; }
  float GetBossTimer() const { return m_fBossTimer; }
  float GetAttackTimer() const { return m_fAttackTimer; }
  float GetKnockbackPower() const { return m_fKnockbackPower; }
  bool IsJumping() const { return m_isJumping; }
  /// Whether the "!" mark and the HP bar show.
  bool IsDetectMarkShown() const;
  bool IsHpBarShown() const;

  // --- fields in the monster's order ---------------------------------------------------------
  MonsterState m_eMonsterState = MonsterState::StandBy;
  StandByMove m_eStandByMove = StandByMove::FreeMove;
  Action m_eStandByAction = Action::None;
  bool m_isDetection = true;
  float m_fDetectionRange = 6.0f;
  DetectionAfterMove m_eDetectionAfterMove = DetectionAfterMove::Trace;
  Action m_eDetectionAfterAction = Action::None;
  float m_fDetectionkStopRange = 10.0f;
  int m_iAttackDamage = 0;
  float m_fAttackDelay = 2.0f;
  float m_fMissileSpeed = 0.0f;
  CollisionAction m_eCollisionAction = CollisionAction::None;
  bool m_isPollutionMove = false;
  std::shared_ptr<const SplatterData> m_pSplatterData;
  float m_fPollutionTime = 1.0f;
  float m_fPollutionTimer = 0.0f;
  float m_fTagetDistance = 0.0f;
  float m_fAccrueDistance = 0.0f;
  engine::Vector2 m_fStartPos{};
  engine::Ref<engine::ui::ProgressBar> m_pHpProgress;
  float m_fHpProgressShowTime = 2.0f;
  float m_fHpProgressShowTimer = 0.0f;
  bool m_isKnockBack = false;
  engine::Vector2 m_vKnockbackDir{};
  float m_fKnockbackPower = 0.0f;
  engine::CoroutineHandle m_cStandbyCoroutine;
  engine::CoroutineHandle m_cAppearCoroutine;
  engine::CoroutineHandle m_cDisAppearCoroutine;
  int m_iMonsterId = 0;
  bool m_isJumping = false;
  bool m_isSuicide = false;
  float m_fBossTimer = 0.0f;
  float m_fBossAttackTime = 0.0f;
  bool m_isBoss = false;
  float m_fAttackTimer = 0.0f;
  engine::Ref<engine::GameObject> m_pTargetDetect;
  MonsterManager::MonsterDataPtr m_pMonsterData;
  engine::Ref<engine::physics::CapsuleCollider2D> m_pTargetCollider;

 private:
  engine::Coroutine StandbyDelay(float delay);
  engine::Coroutine AppearDelay(float delay);
  engine::Coroutine DisAppearDelay(float delay);
  engine::Coroutine HideAfter(float delay);
  void SetBodyColliderEnabled(bool enabled);
  void StartJump();
  void ShowDetectMark(bool shown);
  void ShowHpBar(bool shown);
  void Rewards();
  void ItemDrops();
  void StageClearCheck();
  /// The monster's and the character's plane positions, and the hit areas' centres.
  engine::Vector2 PlanePos() const;
  engine::Vector2 TargetPoint() const;
  Character* TheCharacter() const;

  /// Set by the start routine: the driver may step a monster made in this frame before it.
  bool m_isStarted = false;
  std::vector<engine::physics::RaycastHit2D> m_lRayHits;
  engine::Ref<engine::GameObject> m_pHpBarObject;
  engine::Ref<engine::GameObject> m_pBossLabel;
};

/// The weighted (count, weight) table `cntRate` with its first zero-count row's weight
/// lowered by `minus` (not below 0); no other row changes.
IntGrid LuckCutZeroCountRow(const IntGrid& cntRate, int minus);
