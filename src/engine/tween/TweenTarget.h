#pragma once

#include <functional>

namespace engine::tween {

/// The object a tween works on: an identity key for kill-by-target and a
/// liveness check, so a tween on a destroyed object is killed, not run.
class TargetRef {
 public:
  TargetRef() = default;
  TargetRef(const void* key, std::function<bool()> isAlive) : m_key(key), m_isAlive(std::move(isAlive)) {}

  const void* Key() const { return m_key; }
  bool IsSet() const { return m_key != nullptr; }
  /// True when no target is set or the target still exists.
  bool IsAlive() const { return !m_isAlive || m_isAlive(); }
  void Clear() {
    m_key = nullptr;
    m_isAlive = nullptr;
  }

 private:
  const void* m_key = nullptr;
  std::function<bool()> m_isAlive;
};

}  // namespace engine::tween
