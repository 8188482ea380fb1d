#pragma once
// The registry of the stage's object pools: the pollution-liquid splashes, and the missile
// and explosion pools by key, so that a running fight makes no objects: a shot takes its
// missile from the pool of its resource and gives it back when it ends, and so does its
// explosion. A plain lazily created singleton that outlives scene changes; the lobby and the
// stage empty it when they start.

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
  /// An active copy of missile resource `resName` (ResourcesManager::GetMissileResources)
  /// from its pool, made on first use; null when the resource is missing. A copy made for the
  /// pool lies at the root until the caller places it.
  engine::GameObject* PopMissile(const std::string& resName);
  /// Gives a missile back to the pool of `resName` (deactivated); one that no such pool
  /// handed out is destroyed instead.
  void PushMissile(const std::string& resName, engine::GameObject& obj);
  /// The same for explosion resources by explosion id (ResourcesManager::GetExplosionResources
  /// of the id in decimal).
  engine::GameObject* PopExplosion(int explosionId);
  void PushExplosion(int explosionId, engine::GameObject& obj);
  /// Disposes the pollution pool and every missile and explosion pool, then empties the maps.
  void UnLoadObj();

  ObjPool m_pPollutionLiquidPool;
  std::map<std::string, ObjPool> m_pMissilePool;
  std::map<int, ObjPool> m_pExplosionPool;

 private:
  static std::unique_ptr<ObjPoolManager> s_pInstance;
};
