#pragma once
// The registry of the stage's object pools: the pollution-liquid splashes, and the missile
// and explosion pools by key (empty during play). A plain lazily created singleton that
// outlives scene changes; the lobby and the stage empty it when they start.

#include <map>
#include <memory>
#include <string>

#include "explore/ObjPool.h"

class ObjPoolManager {
 public:
  /// The manager, created on first use with a placeholder pollution pool.
  static ObjPoolManager& GetInst();
  /// Drops the singleton; the next GetInst builds an empty manager.
  static void Destroy();
  /// True while a manager exists (GetInst creates one).
  static bool HasInstance() { return static_cast<bool>(s_pInstance); }

  /// Replaces the pollution pool by one whose refills make `count` copies of the
  /// "Pollution_liquid" resource, each deactivated. The old pool is not disposed here.
  void LoadPollutionLiquidPool(int count);
  /// Disposes the pollution pool and every missile and explosion pool, then empties the maps.
  void UnLoadObj();

  ObjPool m_pPollutionLiquidPool;
  std::map<std::string, ObjPool> m_pMissilePool;
  std::map<int, ObjPool> m_pExplosionPool;

 private:
  static std::unique_ptr<ObjPoolManager> s_pInstance;
};
