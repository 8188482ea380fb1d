#pragma once
// A floor trap: it springs and hurts the citizen each time the citizen's body steps on it
// in the Normal state (never while the citizen stands in it, works at a box or survivor,
// is stunned or dead).

#include "engine/core/Component.h"

class TrapObj : public engine::Component {
 public:
  void OnTriggerEnter2D(engine::Component& other) override;

  /// Damage per spring.
  int m_iDamage = 0;
};
