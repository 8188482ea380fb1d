#pragma once
// The citizen's companion bot: it follows the exploring character at the character's own
// speed and fires its row's missile at the nearest monster in range that no wall hides,
// each time its attack delay has run out. Its missiles carry the character as shooter, so
// the character's attack buffs apply to them. It is no unit: no HP, no damage taken, and its
// own physics step.
//
// Sections: Init and start, the physics step (following, attack), range and sight, firing,
// fields, the built-in templates.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics2D.h"
#include "model/ItemManager.h"

namespace engine {
class GameObject;
class Prefab;
}  // namespace engine
namespace engine::anim {
class SkeletonAnimation;
}
namespace engine::fx {
class WorldSprite;
}
namespace engine::physics {
class Rigidbody2D;
class Collider2D;
}  // namespace engine::physics
namespace engine::ui {
class ProgressBar;
}
class Character;

class Bot : public engine::Component {
 public:
  /// Stores the character and the row. The first shot may leave at once. A row whose attack
  /// delay is not a positive number is a table error: that bot follows but never fires.
  void Init(Character& character, ItemManager::ItemBotDataPtr botData);
  void Start() override;
  /// Following and, while the stage runs, the attack.
  void FixedUpdate() override;

  void AttackProgressUpdate();
  /// Chooses the nearest visible monster in range; true when there is one.
  bool DetectionRangeCheck();
  /// True when a wall lies between the bot and `targetPos`.
  bool WallCheck(engine::Vector2 targetPos);
  /// Fires the row's missile (one, or the character's missile count) at `target`.
  void MissileFire(engine::GameObject& target);

  engine::GameObject* GetTarget() const { return m_pTarget.Get(); }
  float GetAttackTimer() const { return m_fAttackTimer; }
  /// The animation last asked for ("run" or "idle") and whether the skeleton is mirrored.
  const std::string& GetAnimation() const { return m_strAnimation; }
  bool IsMirrored() const { return m_isMirrored; }
  /// The reload bar's value.
  float GetAttackProgress() const { return m_fAttackProgress; }

  // --- fields in the bot's order --------------------------------------------------------------
  ItemManager::ItemBotDataPtr m_pBotData;
  engine::Ref<engine::anim::SkeletonAnimation> m_pSkeletonAnim;
  engine::Ref<Character> m_pChar;
  engine::Vector3 m_vPetPos{};
  engine::Ref<engine::physics::Rigidbody2D> m_pRigidbody;
  engine::Ref<engine::GameObject> m_pTarget;
  float m_fAttackTimer = 0.0f;
  engine::Ref<engine::ui::ProgressBar> m_pAttackProgress;
  engine::Ref<engine::fx::WorldSprite> m_pAttackRange;

 private:
  void Follow();
  void Attack();
  /// The attack delay less every AttackDelay buff of the character, at least 0.1 s.
  float AttackLimit() const;
  void SetAnimation(const char* name);

  bool m_isArmed = false;
  std::string m_strAnimation;
  bool m_isMirrored = false;
  float m_fAttackProgress = 0.0f;
  std::vector<engine::physics::Collider2D*> m_lOverlaps;
  std::vector<engine::physics::RaycastHit2D> m_lRayHits;
};

/// Registers "Bot/Bot_<resName>" for the items of type 4 and "Bot/Bot_ProgressBar", once per
/// registry lifetime (a path that already has a template keeps it).
void RegisterBotTemplates();
std::shared_ptr<const engine::Prefab> BotTemplate(const std::string& resName);
