#pragma once
// A running buff on a stage unit: the row it comes from, its limit and progress, the flags
// the unit's upkeep reads, and the effects the buff applies itself.
//
// Sections: Buff (frame, activation and end, per-second tick, counted uses, lookups, merge),
// the unit-side rules shared by the character and the monsters (BuffRules), DebuffIcon.
//
// Most kinds only change a number another part reads when it needs it (speed, missiles,
// boxes, rescues); the buff itself heals, drains, stuns, poisons, shrinks the character,
// shows the attack-shield picture and switches the damage shield. Only the character gets
// activation and end effects; on a monster the buff only counts and poisons.

#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "model/BuffManager.h"

namespace engine {
class GameObject;
class Prefab;
}  // namespace engine
class UnitBase;
class Character;
class Monster;

class Buff {
 public:
  using Type = BuffManager::Type;
  using RowPtr = std::shared_ptr<const BuffManager::buffData>;

  /// A new, inactive buff of `data` on `unit`: limit = the row's consume value, value =
  /// `changeValue` when it is not 0, else the row's value.
  Buff(RowPtr data, UnitBase* unit, float changeValue = 0.0f);

  /// One frame of the buff: activation (a one-shot ends at once), the end of a timed buff
  /// whose seconds are run, the per-second tick, then the clocks advance by `deldu`.
  void UpdateBuff(float deldu);
  /// Marks the buff active and runs the carrier's activation effect.
  void ActiveBuff();
  /// Marks the buff ended and runs the carrier's end effect (once).
  void EndBuff();
  void ActiveCharacterBuff();
  void EndCharacterBuff();
  void ActiveMonsterBuff() {}
  void EndMonsterBuff() {}
  void SecondUpdateCharacterBuff();
  void SecondUpdateMonsterBuff();
  /// Counts `value` uses: nothing when the limit is 0; ends the buff when the count reaches
  /// the limit; refreshes the attack-shield picture and the buff's HUD row.
  void CountBuff(float value);
  void CountUpdateCharacterBuff();
  void CountUpdateMonsterBuff() {}
  /// True for unconditional rows (condition -1), and for the low-HP / low-RP grants whose
  /// condition is at least `value`; every other conditional row is never found.
  bool ConditionCheck(int value) const;

  /// Whether a lookup (kind, condition value, lock flag) finds this buff.
  bool Matches(Type type, int conditionValue, bool isLock) const {
    return m_pBuffData->m_eType == type && m_isLock == isLock && ConditionCheck(conditionValue);
  }
  /// A second buff of this kind arrived (merge rules of AddBuff): the buff takes `row`,
  /// becomes inactive so that its activation runs again, and takes the new limit: 0 when
  /// the new row has none, the sum when the new row extends (accrue type 2, the count
  /// kept), else the new limit with the count restarted.
  void Merge(RowPtr row);

  Type GetBuffType() const { return m_pBuffData->m_eType; }
  bool IsOneShot() const { return m_pBuffData->m_iConsumeType == 1; }
  bool IsCharacterBuff() const { return m_pCharacter != nullptr; }

  engine::Ref<engine::GameObject> m_pBuffUiObj;
  RowPtr m_pBuffData;
  int m_iConsumeValue = 0;
  float m_fNowConsumeValue = 0.0f;
  float m_fValue = 0.0f;
  bool m_isActive = false;
  bool m_isEnd = false;
  bool m_isLock = false;
  float m_fBuffTimer = 0.0f;
  UnitBase* m_pUnitBase = nullptr;
  /// Game time at which a lookup last found this buff for the activation popup (never: minus
  /// infinity; a merge forgets it, so that the re-activated buff shows its popup again).
  double m_dPopupFoundTime = -std::numeric_limits<double>::infinity();

 private:
  /// The attack-shield picture for the uses left.
  void ShieldSpriteUpdate();
  /// The HUD row's bar and icon.
  void RowUpdate();

  Character* m_pCharacter = nullptr;
  Monster* m_pMonster = nullptr;
  /// An extended buff keeps its count through the re-activation after the merge.
  bool m_isKeepCount = false;
};

using BuffPtr = std::shared_ptr<Buff>;

/// The lookups and additions that the character's and the monsters' overrides share.
namespace BuffRules {

/// The first buff of `list` that a lookup finds, or null.
BuffPtr Find(const std::vector<BuffPtr>& list, BuffManager::Type type, int conditionValue, bool isLock);
/// Every buff a lookup finds, in list order, in `out` (emptied first).
void FindAll(const std::vector<BuffPtr>& list, BuffManager::Type type, int conditionValue, bool isLock,
             std::vector<BuffPtr>& out);
/// A result list for GetBuffList: `cache` itself when nobody else holds it (refilled in
/// place, so a lookup allocates nothing once warm), else a fresh one.
std::shared_ptr<std::vector<BuffPtr>> ResultList(std::shared_ptr<std::vector<BuffPtr>>& cache);
/// Adds `row` to `unit` or merges it into a running buff of its kind; gives the buff that
/// was made or merged, or null when the row was ignored (accrue type 3 on the running one).
/// `isCharacter` makes the HUD row; a debuff gets its icon above the unit.
BuffPtr Add(UnitBase& unit, const Buff::RowPtr& row, float changeValue, bool isCharacter);
/// Takes an ended `buff` off the screen: its debuff icon and its HUD row are hidden and kept
/// for the next buffs, and the record is kept for Add to refill. Without a scene the row
/// goes at the end of the frame.
void Remove(UnitBase& unit, BuffPtr buff);

}  // namespace BuffRules

/// The icon of one running debuff in a unit's icon row; it names the row it stands for.
class DebuffIcon : public engine::Component {
 public:
  /// Stores the row and shows the sprite "ingame_buff_" + its resource name.
  void Init(std::shared_ptr<const BuffManager::buffData> buffData);

  std::shared_ptr<const BuffManager::buffData> m_pBuffData;
};

/// Sets the picture of an object: its world sprite, or its UI sprite.
void SetObjectSprite(engine::GameObject& object, std::string_view sprite);
/// Calls `use` with `prefix` + `name`, written on the stack (a name too long for it is made
/// as a text), so that setting a sprite name made of them allocates nothing.
template <class F>
void WithPrefixedName(std::string_view prefix, std::string_view name, F&& use) {
  char buffer[96];
  if (prefix.size() > sizeof buffer || name.size() > sizeof buffer - prefix.size()) {
    use(std::string_view(std::string(prefix) + std::string(name)));
    return;
  }
  prefix.copy(buffer, prefix.size());
  name.copy(buffer + prefix.size(), name.size());
  use(std::string_view(buffer, prefix.size() + name.size()));
}
/// Calls `use` with the sprite name "ingame_buff_item_<resName>" of a buff row.
template <class F>
void WithBuffItemSprite(std::string_view resName, F&& use) {
  WithPrefixedName("ingame_buff_item_", resName, std::forward<F>(use));
}
