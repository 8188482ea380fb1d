#pragma once
// The catalogue of the missiles ("missiles") that bots and monsters fire on a stage.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/// Holds the missile rows. A plain lazily created singleton; the login start destroys it
/// before the tables load.
class MissileManager {
 public:
  /// One "missiles" row.
  class MissileData {
   public:
    std::int32_t m_iId = 0;
    /// MissileMoveType code of its flight.
    std::int32_t m_iMoveType = 0;
    /// Buff given to the unit it hits.
    std::int32_t m_iBuffId = 0;
    /// Reach.
    float m_fAttackRange = 0.0f;
    /// Flight speed.
    float m_fSpeed = 0.0f;
    /// Explosion effect.
    std::int32_t m_iExplosionId = 0;
    /// Radius of the explosion.
    float m_fExplosionRange = 0.0f;
    /// Push given on hit.
    float m_fKnockbackPower = 0.0f;
    /// Name of the missile's resource.
    std::string m_strResName;
  };

  using MissileDataPtr = std::shared_ptr<MissileData>;

  static MissileManager& GetInst();
  static void Destroy();

  /// The first missile of that id in file order, or null.
  MissileDataPtr GetMissileData(std::int32_t id) const;

  /// The "missiles" rows in file order.
  std::vector<MissileDataPtr> m_lMissileDataList;

 private:
  static std::unique_ptr<MissileManager> s_pInstance;
};
