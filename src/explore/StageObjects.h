#pragma once
// The stage objects that the exploring character and the driver work with. So far they
// carry only the operations the character and the driver call; their behaviour (opening
// over time, rescue progress, missiles in flight, monsters' actions) is built with the
// boxes, survivors, missiles and monsters of the stage.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "explore/UnitBase.h"

/// An item or buff box.
class BoxObj : public engine::Component {
 public:
  /// Stops an opening in progress (its progress starts again from 0).
  virtual void CloseBox() {}
};

/// The advertisement box.
class AdBoxObj : public engine::Component {
 public:
  virtual void CloseBox() {}
  int m_iAdBuffPackId = 0;
};

/// A buff pickup.
class BuffObj : public engine::Component {};

/// A survivor to rescue.
class CharacterObj : public engine::Component {
 public:
  /// Breaks a rescue in progress off.
  virtual void RescueOut() {}
};

/// A missile in flight.
class MissileObj : public engine::Component {
 public:
  virtual void MissileDestory() {}
};

/// A monster of the stage.
class Monster : public UnitBase {
 public:
  enum class MonsterState : int { StandBy = 0, Detection = 1, Trace = 2, Etc = 3 };
  enum class Action : int { None = 0, TargetFire = 1, TopFire = 6 };

  virtual void SetMonsterState(MonsterState state) { m_eMonsterState = state; }
  // Buff lookups and additions (Buff.cpp): only unlocked buffs are found, no popup plays.
  BuffPtr GetBuff(BuffManager::Type buffType, int conditionValue, bool isLock) override;
  std::shared_ptr<std::vector<BuffPtr>> GetBuffList(BuffManager::Type buffType, int conditionValue, bool isLock) override;
  void AddBuff(std::shared_ptr<const BuffManager::buffData> buffData, float changeValue) override;
  /// A hit of `damage` HP (a reflected one when `isReflection`).
  virtual void SufferHp(int damage, bool /*isReflection*/) { SetHp(GetHp() - static_cast<float>(damage)); }
  /// Walks in `dir` at the monster's current speed (velocity = dir x speed x fixed step).
  void Move(engine::Vector2 dir) override;
  MonsterState GetMonsterState() const { return m_eMonsterState; }
  /// Bounces the monster off in `dir` reversed.
  virtual void ReflectionMove(engine::Vector2 dir, int /*count*/) { SetMoveDir({-dir.x, -dir.y}); }
  bool GetIsKnockBack() const { return m_isKnockBack; }
  engine::Vector2 GetKnockBackDir() const { return m_vKnockBackDir; }
  void SetKnockBackDir(engine::Vector2 dir) { m_vKnockBackDir = dir; }

  int m_iMonsterId = 0;
  bool m_isBoss = false;
  bool m_isPollutionMove = false;
  Action m_eStandByAction = Action::None;
  Action m_eDetectionAfterAction = Action::None;

 protected:
  MonsterState m_eMonsterState = MonsterState::StandBy;
  bool m_isKnockBack = false;
  engine::Vector2 m_vKnockBackDir{};
};
