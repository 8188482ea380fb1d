#pragma once
// One figure of the occupation battle (InvasionScene_Unit) and one icon of its touch-timing
// gauge (InvasionScene_Buff).
//
// A unit walks to its first point, chooses the nearest living opponent, walks to it,
// engages it and, while the fight runs, hits once per attack interval. Its hits drain the
// other side's DP pool through the controller (SufferAp); whether a figure lies dead is the
// pool's decision, not its own. Units have no frame callback: the controller steps every
// unit once per frame, its own side first.

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "model/CharacterManager.h"

namespace engine::anim {
class SkeletonAnimation;
}
class InvasionScene_Controller;

class InvasionScene_Unit : public engine::Component {
 public:
  enum class UnitState { FirstMove = 0, TargetMove = 1, Attack = 2, Victory = 3, Dead = 4, Stun = 5 };

  /// Dresses the figure as `characterOwn` (base costume, the "nomal" face, its equipment),
  /// keeps the controller, starts the attack clock at a random point of the interval and
  /// enters FirstMove.
  void Init(const CharacterManager::CharacterOwn& characterOwn, InvasionScene_Controller& invasionScene);
  /// One frame: the attack clock, then the state's step.
  void UnitUpdate(float deltaTime);

  /// Stores the state, then plays its animation and runs its entry (TargetMove chooses a
  /// target, Attack engages).
  void SetUnitState(UnitState state);
  UnitState GetUnitState() const { return m_eState; }
  bool IsDead() const { return m_eState == UnitState::Dead; }

  /// The nearest opponent not Dead (ties to the earlier in list order) becomes the current
  /// target; with none left the unit stands (its current target is cleared).
  void SelectTarget();
  /// The current target becomes `target`; the hit target only when it has none yet.
  void SetMyRealTarget(InvasionScene_Unit* target);
  /// Entry of Attack: faces the current target and engages it when it still walks; then
  /// the controller's AllAttackCheck.
  void AttackStart();
  /// One hit at the hit target: dodge, critical, then the damage to the other pool.
  void AttackUnit();
  /// True when a hit aimed at this unit is dodged (guaranteed dodges first).
  bool AvoidCheck();
  /// True when this unit's hit is doubled (guaranteed criticals first).
  bool CriticalCheck();
  /// Stun for `second` seconds from now.
  void StunStart(float second);
  void SetMoveSpeed(float speed) { m_fMoveSpeed = speed; }

  /// The hit target (set once) and the current target; null when none or gone.
  InvasionScene_Unit* GetHitTarget() const { return m_pMyTargetUnit.Get(); }
  InvasionScene_Unit* GetCurrentTarget() const { return m_pMyTempTargetUnit.Get(); }
  engine::Vector2 GetPosition2D() const;
  /// Puts the figure at `position` with z = 0.1 y.
  void SetPosition2D(engine::Vector2 position);
  engine::anim::SkeletonAnimation* GetSkeleton() const { return m_pSkeletonAnim; }

  // --- fields ---------------------------------------------------------------------------
  engine::Ref<InvasionScene_Unit> m_pMyTargetUnit;
  engine::Ref<InvasionScene_Unit> m_pMyTempTargetUnit;
  UnitState m_eState = UnitState::FirstMove;
  /// Kept for the state before a stun; nothing reads it.
  UnitState m_eStunBeforeState = UnitState::FirstMove;
  float m_fMoveSpeed = 0.5f;
  float m_fAttackDelay = 1.0f;
  float m_fAttackTimer = 0.0f;
  InvasionScene_Controller* m_pInvasionScene = nullptr;
  int m_iAp = 0;
  int m_iDp = 0;
  int m_iAvoidRate = 0;
  int m_iCriticalRate = 0;
  engine::Vector2 m_vFirstDestinationPos{};
  int m_iTeam = 0;
  int m_iUnconditionalAvoidCnt = 0;
  int m_iUnconditionalCriticalCnt = 0;
  float m_fStunTimer = 0.0f;
  float m_fStunTime = 0.0f;
  /// The figure (the unit template's skeleton).
  engine::anim::SkeletonAnimation* m_pSkeletonAnim = nullptr;
  /// The unit's effect figures, made on first use and played again on each later use, so
  /// that a running fight makes no objects.
  engine::GameObject* m_pUnitEffectObj = nullptr;
  engine::GameObject* m_pAttackEffectObj = nullptr;

 private:
  /// Moves towards `goal` by `step` without passing it; true when it is reached.
  bool StepTowards(engine::Vector2 goal, float step);
  /// Flips the figure when it stands left of `point`.
  void FaceTowards(engine::Vector2 point);
  /// An effect of the controller's unit-effect template with skin `skin` on this unit.
  void ShowUnitEffect(std::string_view skin);
  /// The controller's fight effect at this unit's position.
  void ShowAttackEffect();
};

/// One icon of the gauge: its buff kind; once marked, it leaves the controller's list in
/// its next frame and goes away, or, with a free list, waits off the track in it to be
/// spawned again.
class InvasionScene_Buff : public engine::Component {
 public:
  /// Local x of an icon waiting in the free list, far off the screen.
  static constexpr float kParkedX = -100000.0f;

  /// Kind `id` (1 to 4 show their picture; another keeps the template's) and the list.
  void Init(int id, std::vector<engine::GameObject*>& buffList);
  void DestoryBuff() { m_isDestory = true; }
  bool GetIsDestroy() const { return m_isDestory; }
  int GetId() const { return m_iId; }
  void Update() override;

  int m_iId = 0;
  std::vector<engine::GameObject*>* m_lBuffIconList = nullptr;
  /// The controller's free icons; null: a marked icon is destroyed.
  std::vector<engine::GameObject*>* m_lFreeIconList = nullptr;
  bool m_isDestory = false;
};

/// An effect figure that plays its skeleton's "on" once and then hides (its alpha 0) until
/// it is played again.
class InvasionScene_TimedEffect : public engine::Component {
 public:
  /// Shows the figure and plays "on" from its start; hides it after that animation.
  void Play();
  bool IsPlaying() const { return m_fRemain > 0.0f; }
  void Update() override;
  float m_fRemain = 0.0f;
};
