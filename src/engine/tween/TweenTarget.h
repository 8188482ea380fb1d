#pragma once

#include <memory>

#include "engine/core/Object.h"

namespace engine::tween {

/// The object a tween works on: an identity key for kill-by-target and the
/// object's liveness token, so a tween on a destroyed object is killed, not
/// run. Copying allocates nothing.
class TargetRef {
 public:
  TargetRef() = default;
  /// A plain identity with no liveness (always alive).
  explicit TargetRef(const void* key) : m_key(key) {}
  /// An engine object: its identity and liveness.
  explicit TargetRef(const engine::Object& object) : m_key(&object), m_pLife(object.LifeToken()) {}

  const void* Key() const { return m_key; }
  bool IsSet() const { return m_key != nullptr; }
  /// True when no target is set or the target still exists.
  bool IsAlive() const { return !m_pLife || m_pLife->alive; }
  void Clear() {
    m_key = nullptr;
    m_pLife.reset();
  }

 private:
  const void* m_key = nullptr;
  std::shared_ptr<engine::detail::Life> m_pLife;
};

}  // namespace engine::tween
