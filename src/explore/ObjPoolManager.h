#pragma once
// The object pools of the exploration stage. So far only the singleton's life; the pools
// (free stack, used list, refill callback) join here with the stage.

#include <memory>

class ObjPoolManager {
 public:
  /// The manager, created on first use.
  static ObjPoolManager& GetInst();
  /// Drops the singleton; the next GetInst builds an empty manager.
  static void Destroy();
  /// True while a manager exists (GetInst creates one).
  static bool HasInstance() { return static_cast<bool>(s_pInstance); }

 private:
  static std::unique_ptr<ObjPoolManager> s_pInstance;
};
