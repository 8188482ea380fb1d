#pragma once
// A survivor waiting on a stage to be rescued: a generated citizen or mutant record and the
// time its rescue takes.

#include <memory>

#include "engine/core/Component.h"
#include "model/CharacterManager.h"

class CharacterObj : public engine::Component {
 public:
  /// Seconds the citizen must stay at the survivor to rescue it.
  void SetRescueTime(float time) { m_fRescueTime = time; }
  float GetRescueTime() const { return m_fRescueTime; }
  /// Breaks a rescue in progress off.
  virtual void RescueOut() {}

  std::shared_ptr<CharacterManager::TempCharacterOwn> m_pTempCharacterOwn;

 protected:
  float m_fRescueTime = 0.0f;
};
