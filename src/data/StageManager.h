#pragma once
// The catalogue of the stage tuning rows ("map_stages"): each stage's size, its weighted
// rate tables of monsters, drops, boxes, buffs and survivors, and its timings.

#include <cstdint>
#include <memory>
#include <vector>

#include "data/CellKinds.h"

/// Holds the stage rows. A plain lazily created singleton; the login start destroys it
/// before the tables load.
class StageManager {
 public:
  /// One stage. The grid fields are weighted rate tables of (value, weight) rows: a
  /// "...CntRate" table draws a count, a "...SetRate" table what each counted unit is, a
  /// "...Default" table the fixed placements.
  class StageData {
   public:
    std::int32_t m_iId = 0;
    /// Size in tiles.
    std::int32_t m_iSizeX = 0;
    std::int32_t m_iSizeY = 0;
    /// Monster sets (table "stage_monster_sets").
    IntGrid m_aMonsterSetRate;
    /// Items a monster drops: count and which.
    IntGrid m_aMonsterItemCntRate;
    IntGrid m_aMonsterItemSetRate;
    /// Buff boxes placed, and the buffs in each.
    std::int32_t m_iBuffBoxCnt = 0;
    IntGrid m_aBoxBuffCntRate;
    IntGrid m_aBoxBuffSetRate;
    /// Loose buffs: count and which.
    IntGrid m_aBuffCntRate;
    IntGrid m_aBuffSetRate;
    /// Item boxes placed, and the items in each.
    std::int32_t m_iItemBoxCnt = 0;
    IntGrid m_aBoxItemCntRate;
    IntGrid m_aBoxItemSetRate;
    /// Survivors: count, which, fixed set.
    IntGrid m_aCitizenCntRate;
    IntGrid m_aCitizenSetRate;
    IntGrid m_aCitizenDefault;
    /// Mutants: count, which, fixed set.
    IntGrid m_aMutationCntRate;
    IntGrid m_aMutationSetRate;
    IntGrid m_aMutationDefault;
    /// Percent chance of a gold drop, and its range.
    std::int32_t m_iGoldRate = 0;
    std::int32_t m_iMinGold = 0;
    std::int32_t m_iMaxGold = 0;
    /// Percent chance of a ruby drop, to one decimal (rate times 10 against a roll of
    /// 1 to 1000), and its range.
    float m_fRubyRate = 0.0f;
    std::int32_t m_iMinRuby = 0;
    std::int32_t m_iMaxRuby = 0;
    /// Numbers of the theme's map pieces the stage is built from.
    std::vector<std::int32_t> m_aMapPieces;
    /// Seconds between two hits of the pollution damage, and the damage per hit.
    float m_fSufferDamageTime = 0.0f;
    float m_fSufferDamage = 0.0f;
    std::int32_t m_iRescueExp = 0;
    std::int32_t m_iBoxExp = 0;
    /// Seconds to open an item box, a buff box, and to rescue.
    float m_fItemBoxOpenTime = 0.0f;
    float m_fBuffBoxOpenTime = 0.0f;
    float m_fRescueTime = 0.0f;
    /// Ruby price of a revival on the stage.
    std::int32_t m_iRevivalRuby = 0;
  };

  using StageDataPtr = std::shared_ptr<StageData>;

  static StageManager& GetInst();
  static void Destroy();

  /// The first stage of that id in file order, or null.
  StageDataPtr GetStageById(std::int32_t id) const;

  /// The "map_stages" rows in file order.
  std::vector<StageDataPtr> m_lStageDataList;

 private:
  static std::unique_ptr<StageManager> s_pInstance;
};
