#pragma once
// The common base of the stage's moving units: the exploring character and the monsters.
//
// Sections: state and facing, the ten virtual operations, skeleton and body, depth, buff
// upkeep.
//
// Units have no frame or physics callback of their own: the stage driver calls their
// movement, SetZPos and UnitUpdate in each physics step and UpdateBuff in each frame. Every
// one of the ten operations is virtual, so the subclass's version runs wherever it is called.
//
// The skeleton and the rigid body are reached through the operations of this class
// (SetSkeletonAnimation, SetSkeletonColor, SetBodyVelocity ...), which keep what they set, so
// the rules read the same with or without the objects authored on the unit.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/fx/FigureMark.h"
#include "explore/Buff.h"
#include "model/BuffManager.h"

class PlayScene_Controller;

namespace engine {
class GameObject;
}
namespace engine::physics {
class Rigidbody2D;
}

/// Normalises a 2-D vector; a zero (or not finite) vector gives (0, 0).
engine::Vector2 SafeNormalized(engine::Vector2 v);
float Magnitude(engine::Vector2 v);

class UnitBase : public engine::Component {
 public:
  enum class UnitState : int { Normal = 0, Stun = 1, Dig = 2, Dead = 3, Etc = 4 };
  enum class Direction : int { Left = 0, Right = 1 };

  UnitBase();
  ~UnitBase() override;

  /// The start routine (step 1); subclasses extend it and run this first.
  void Start() override;

  // --- the virtual operations ----------------------------------------------------------
  virtual BuffPtr GetBuff(BuffManager::Type buffType, int conditionValue, bool isLock);
  /// Null in the base (no list); subclasses give the matching buffs.
  virtual std::shared_ptr<std::vector<BuffPtr>> GetBuffList(BuffManager::Type buffType, int conditionValue, bool isLock);
  virtual void AddBuff(std::shared_ptr<const BuffManager::buffData> buffData, float changeValue);
  /// Unless stunned, the facing from the move direction.
  virtual void UnitUpdate();
  virtual void Move(engine::Vector2 dir);
  virtual void SetNowSpeed(float speed);
  virtual float GetNowSpeed();
  virtual void SetUnitState(UnitState state);
  /// Stores max(value, 0).
  virtual void SetHp(float value);

  // --- plain accessors -------------------------------------------------------------------
  void SetPlayScene(PlayScene_Controller* scene) { m_pPlayScene = scene; }
  float GetMoveSpeed() const { return m_fMoveSpeed; }
  void SetMoveSpeed(int speed) { m_fMoveSpeed = static_cast<float>(speed); }
  engine::Vector2 GetMoveDir() const { return m_vMoveDir; }
  void SetMoveDir(engine::Vector2 vec) { m_vMoveDir = vec; }
  float GetNowAngle() const { return m_fUnitAngle; }
  Direction GetNowDirection() const { return m_eNowDirection; }
  UnitState GetUnitState() const { return m_eUnitState; }
  void SetMaxHp(float hp) { m_fMaxHp = hp; }
  float GetMaxHp() const { return m_fMaxHp; }
  float GetHp() const { return m_fHp; }

  /// Angle and facing from m_vMoveDir; nothing while it is (0, 0).
  void UpdateDirection();
  /// Mirrors the skeleton when facing Right.
  void ChanageSkeleton();
  void SetSkeletonAnimation(const std::string& name);
  void SetSkeletonAnimationLoop(bool loop);
  void SetSkeletonColor(float r, float g, float b);
  void SetSkeletonAlpha(float value);
  /// Depth: z = m_fPlusZPos + 0.1 * y of the current position.
  void SetZPos();
  /// Per-frame buff upkeep: each buff advances once; ended ones lose their icon and HUD row
  /// and leave the list. A call from inside the upkeep (an activation that changes HP, whose
  /// SetHp runs the upkeep again) does nothing, so each buff still advances once.
  void UpdateBuff();
  /// At the end of this frame destroys `go` and re-lays out the scene's buff grid.
  void DestroyObj(engine::GameObject& go);
  void AnimationEventHandler() {}
  void UnitEventHandler() {}

  /// The body's velocity as last set (stage units per second).
  void SetBodyVelocity(engine::Vector2 velocity);
  engine::Vector2 GetBodyVelocity() const { return m_vBodyVelocity; }

  // --- what the skeleton shows (kept by the operations above) ------------------------------
  struct SkeletonLook {
    std::string animation;
    bool loop = true;
    bool flipX = false;
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float alpha = 1.0f;
  };
  const SkeletonLook& GetSkeletonLook() const { return m_kSkeletonLook; }
  /// The drawn stand-in of the skeleton, when the unit has one: it shows the look above.
  engine::Ref<engine::fx::FigureMark> m_pFigure;

  // --- fields in the unit's order ----------------------------------------------------------
  PlayScene_Controller* m_pPlayScene = nullptr;
  float m_fMoveSpeed = 0.0f;
  float m_fNowSpeed = 0.0f;
  float m_fPlusZPos = 0.0f;
  float m_fUnitAngle = 0.0f;
  engine::Vector2 m_vMoveDir{};
  engine::Vector3 m_vUnitPos{};
  Direction m_eNowDirection = Direction::Left;
  UnitState m_eUnitState = UnitState::Normal;
  float m_fMaxHp = 0.0f;
  float m_fHp = 0.0f;
  /// The icon row of the child "DebuffGird", and the shield picture (set on the object).
  engine::Ref<engine::physics::Rigidbody2D> m_pUnitRigidbody;
  engine::Ref<engine::GameObject> m_pDebuffGrid;
  engine::Ref<engine::GameObject> m_pShieldObj;
  std::vector<BuffPtr> m_lBuffList;
  /// Ended buffs kept for the next buff to refill (one that somebody still holds is skipped),
  /// and the hidden icons of ended debuffs in the icon row: a fight that keeps putting
  /// buffs on a unit makes no new records or objects once it has had its most at a time.
  std::vector<BuffPtr> m_lSpareBuffs;
  std::vector<engine::Ref<engine::GameObject>> m_lSpareDebuffIcons;
  int m_iNowShowUpMessageIndex = 0;

 protected:
  SkeletonLook m_kSkeletonLook;
  /// Copies the look onto the figure.
  void ShowLook();
  /// The list GetBuffList hands out, refilled in place while nobody else holds it.
  std::shared_ptr<std::vector<BuffPtr>> m_pBuffListCache;
  bool m_isBuffUpkeep = false;
  engine::Vector2 m_vBodyVelocity{};
};

/// Switches the unit's body collider and the collider of its child "TargetCollider".
void SetBodyCollidersEnabled(UnitBase& unit, bool enabled);
/// Seconds of one of the unit's skeleton animations (0 when the skeleton lacks it).
float SkeletonAnimationLength(const UnitBase& unit, std::string_view name);
