#pragma once
// Buffs and the pre-expedition buff stock: the buff and buff-pack catalogues, the
// prepare-buff rows with the player's count of each, and the readers that the login reply
// and the "global" block use.
//
// Sections:
//   Type, buffData, BuffSetData  - the buff kinds and the "buffs" and "buff_packs" rows
//   PrepareBuff                  - one "prepare_buffs" row with the player's stock
//   BuffManager                  - lists, lookups by id, the stock readers, the stock
//                                  changes of rewards (BuffManager_Stock.cpp)

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace TolvyJson {
class JsonObjectCollection;
}

/// The buff catalogue and the prepare-buff stock, a plain lazily created singleton.
class BuffManager {
 public:
  /// What a buff does to a unit of the exploration stage (`buffData::m_eType`).
  enum class Type : std::int32_t {
    HpPlus = 1,
    RpPlus = 2,
    PollutionStimulant = 3,
    FocusStimulant = 4,
    MagnetStimulant = 5,
    HpMinus = 6,
    RpMinus = 7,
    SpeedUp = 8,
    SpeedDown = 9,
    ControllReverse = 10,
    Stun = 11,
    AttackUp = 12,
    AttackSpeed = 13,
    AttackDelay = 14,
    AttackShield = 15,
    MissileMoveType = 16,
    MissilePlusCnt = 17,
    MissileBuffType = 18,
    Poison = 19,
    Knockback = 20,
    ExplosionRange = 21,
    Small = 22,
    HpRevival = 23,
    RpRevival = 24,
    HpPlusUp = 25,
    RpPlusUp = 26,
    DamageReflection = 27,
    DamageShield = 28,
    HpLessAddBuff = 29,
    RpLessAddBuff = 30,
    RescueHpPlusRate = 31,
    RescueRpPlusRate = 32,
    RescueExpPlusRate = 33,
    OpenBoxExpPlusRate = 34,
  };

  /// How a buff ends ("consumeType").
  enum class BuffConsumeType : std::int32_t {
    OneShot = 1,  ///< applied once and ended at once
    Timed = 2,    ///< ends after m_iConsumeValue seconds (0: never by itself)
    Counted = 3,  ///< ends after m_iConsumeValue counted events (0: never by itself)
  };

  /// How a buff of a kind that already runs meets the running one when the new row does
  /// not accrue its value ("consumeAccrueType"); any value but Extend and Ignore restarts.
  enum class BuffConsumeAccrueType : std::int32_t {
    Restart = 1,  ///< the running buff takes the new row and restarts with its value
    Extend = 2,   ///< same consume type, both values non-zero: the values add up
    Ignore = 3,   ///< the new buff is ignored
  };

  /// One "buffs" row.
  class buffData {
   public:
    std::int32_t m_iId = 0;
    Type m_eType = Type::HpPlus;
    /// -1: always applies; for HpLessAddBuff and RpLessAddBuff the threshold that the
    /// current value must not exceed.
    std::int32_t m_iConditionValue = 0;
    /// A BuffConsumeType as the table's integer (kept as it stands when outside 1 to 3).
    std::int32_t m_iConsumeType = 0;
    /// Seconds or count for the consume type; 0 = unlimited.
    std::int32_t m_iConsumeValue = 0;
    /// A BuffConsumeAccrueType as the table's integer.
    std::int32_t m_iConsumeAccrueType = 0;
    /// True: a second buff of the same kind runs beside the first.
    bool m_isValueAccrue = false;
    /// Strength of the effect.
    float m_fValue = 0.0f;

    BuffConsumeType GetConsumeType() const { return static_cast<BuffConsumeType>(m_iConsumeType); }
    /// Extend and Ignore as they stand; every other value is Restart.
    BuffConsumeAccrueType GetConsumeAccrueType() const {
      return m_iConsumeAccrueType == 2 || m_iConsumeAccrueType == 3
                 ? static_cast<BuffConsumeAccrueType>(m_iConsumeAccrueType)
                 : BuffConsumeAccrueType::Restart;
    }
    bool m_isDebuff = false;
    bool m_isGetEffectShow = false;
    bool m_isActiveEffectShow = false;
    /// Suffix of its icon sprites (after "ingame_buff_item_" and "ingame_buff_").
    std::string m_strResName;
    /// Given again after the explorer is revived.
    bool m_isRevivalReAdd = false;
  };

  /// One "buff_packs" row: buffs granted together by a buff box or an ad box.
  class BuffSetData {
   public:
    std::int32_t m_iId = 0;
    std::vector<std::int32_t> m_aBuffIds;
    /// Suffix of the sprite of the stage's buff object (after "ingame_buff_item_").
    std::string m_strResName;
  };

  /// One "prepare_buffs" row and the player's stock of it.
  class PrepareBuff {
   public:
    std::int32_t m_iId = 0;
    /// Sprite name of its icon.
    std::string m_strResName;
    /// The player's stock; 0 when loaded.
    std::int32_t m_iCount = 0;
  };

  static BuffManager& GetInst();
  static void Destroy();

  /// The first buff row with that id, or null.
  std::shared_ptr<buffData> GetBuffData(std::int32_t id) const;
  /// The first buff-pack row with that id, or null.
  std::shared_ptr<BuffSetData> GetBuffPackData(std::int32_t id) const;
  /// The first prepare-buff row with that id, or null.
  std::shared_ptr<PrepareBuff> GetPrepareBuffData(std::int32_t id) const;
  /// Sets stocks from an object {prepare buff id as decimal text: count}, member by member
  /// in order; an id without a row is ignored, rows not named keep their stock. A member
  /// name or value that is not an integer is a JsonError; the stock is then left as it
  /// was before the call.
  void ParsePrepareBuff(const TolvyJson::JsonObjectCollection& datas);
  /// Every stock = 0.
  void ParsePrepareBuffClear();
  /// The first prepare-buff row with that id gets `count` more (a reward of the
  /// prepare-buff type); an id without a row changes nothing.
  void AddPrepareBuff(std::int32_t id, std::int32_t count);
  /// The first prepare-buff row with that id gets `count` less, and 0 when that went
  /// below 0; an id without a row changes nothing.
  void MinusPrepareBuff(std::int32_t id, std::int32_t count);

  /// The "buffs" rows in file order.
  std::vector<std::shared_ptr<buffData>> m_lBuffDataList;
  /// The "buff_packs" rows in file order.
  std::vector<std::shared_ptr<BuffSetData>> m_lBuffPackDataList;
  std::vector<std::shared_ptr<PrepareBuff>> m_lPrepareBuffDataList;
  /// The prepare-buff ids chosen for the expedition under way.
  std::vector<std::int32_t> m_lSelectPrepareBuffIds;

 private:
  static std::unique_ptr<BuffManager> s_pInstance;
};
