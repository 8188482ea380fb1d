#pragma once
// A running buff on a stage unit: the row it comes from, its limit and progress, and the
// flags the unit's upkeep reads.
//
// So far the buff keeps its timer and its count; the effects of the kinds that the buff
// applies itself (heals, poison ticks, stuns at activation, shield pictures, the conditional
// grants) and the merge rules of a second buff of a kind are the buff layer's work that
// joins here (see Character::AddBuff).

#include <memory>

#include "engine/core/Object.h"
#include "model/BuffManager.h"

namespace engine {
class GameObject;
}
class UnitBase;

class Buff {
 public:
  Buff(std::shared_ptr<const BuffManager::buffData> data, UnitBase* unit);

  /// Advances the buff by `dt` seconds: a one-shot buff ends at its first upkeep, a timed
  /// one when its seconds are run (a limit of 0 never ends).
  void UpdateBuff(float dt);
  /// Counts `count` uses of a counted buff; it ends when the limit is reached (0: never).
  void CountBuff(int count);
  BuffManager::Type GetBuffType() const { return m_pBuffData->m_eType; }

  engine::Ref<engine::GameObject> m_pBuffUiObj;
  std::shared_ptr<const BuffManager::buffData> m_pBuffData;
  int m_iConsumeValue = 0;
  float m_fNowConsumeValue = 0.0f;
  float m_fValue = 0.0f;
  bool m_isActive = false;
  bool m_isEnd = false;
  bool m_isLock = false;
  float m_fBuffTimer = 0.0f;
  UnitBase* m_pUnitBase = nullptr;
};

using BuffPtr = std::shared_ptr<Buff>;

#include "engine/core/Component.h"

/// The icon of one running debuff in a unit's icon row; it names the row it stands for.
class DebuffIcon : public engine::Component {
 public:
  std::shared_ptr<const BuffManager::buffData> m_pBuffData;
};
