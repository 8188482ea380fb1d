#pragma once
// The catalogue of the stage's monsters ("monsters") and of the monster sets that a stage
// draws ("stage_monster_sets").

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/CellKinds.h"

/// Holds the monster and monster-set rows. A plain lazily created singleton; the login
/// start destroys it before the tables load. The only field that changes after the load
/// is `MonsterData::m_isKill` (collection book).
class MonsterManager {
 public:
  /// One "monsters" row.
  class MonsterData {
   public:
    std::int32_t m_iId = 0;
    /// Name of the monster's resource.
    std::string m_strResName;
    /// Suffix of its thumbnail sprite in the collection book.
    std::string m_strThumbnailName;
    std::int32_t m_iGrade = 0;
    std::int32_t m_iHp = 0;
    /// Move speed.
    std::int32_t m_iSpeed = 0;
    /// Damage dealt on contact.
    std::int32_t m_iCollisionDamage = 0;
    /// Experience for killing it.
    std::int32_t m_iExp = 0;
    std::string m_strShowName;
    /// Missile of its ranged attack (table "missiles").
    std::int32_t m_iLongAttackMissileId = 0;
    std::int32_t m_iLongAttackDamage = 0;
    /// Seconds added to its stand-by after a ranged attack.
    float m_fLongAttackDelay = 0.0f;
    /// Pollution that it leaves behind.
    std::int32_t m_iPollutionDamage = 0;
    /// Killed at least once (collection book); false when loaded.
    bool m_isKill = false;
  };

  /// One "stage_monster_sets" row: rows of (monster id, count) spawned together.
  class MonsterSetData {
   public:
    std::int32_t m_iId = 0;
    IntGrid m_aSet;
  };

  using MonsterDataPtr = std::shared_ptr<MonsterData>;
  using MonsterSetDataPtr = std::shared_ptr<MonsterSetData>;

  static MonsterManager& GetInst();
  static void Destroy();

  /// The first monster of that id in file order, or null.
  MonsterDataPtr GetMonsterData(std::int32_t id) const;
  /// The first monster set of that id in file order, or null.
  MonsterSetDataPtr GetMonsterSetData(std::int32_t id) const;

  /// The "monsters" rows in file order.
  std::vector<MonsterDataPtr> m_lMonsterDataList;
  /// The "stage_monster_sets" rows in file order.
  std::vector<MonsterSetDataPtr> m_lMonsterSetDataList;

 private:
  static std::unique_ptr<MonsterManager> s_pInstance;
};
