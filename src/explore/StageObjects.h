#pragma once
// The stage objects that the exploring character and the driver work with. So far they
// carry only the operations the character and the driver call; their behaviour (opening
// over time, rescue progress, missiles in flight, monsters' actions) is built with the
// boxes, survivors, missiles and monsters of the stage.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "explore/MissileObj.h"
#include "explore/Monster.h"
#include "explore/UnitBase.h"

/// An item or buff box.
class BoxObj : public engine::Component {
 public:
  /// Stops an opening in progress (its progress starts again from 0).
  virtual void CloseBox() {}
};

/// The advertisement box.
class AdBoxObj : public engine::Component {
 public:
  virtual void CloseBox() {}
  int m_iAdBuffPackId = 0;
};

/// A buff pickup.
class BuffObj : public engine::Component {};

/// A survivor to rescue.
class CharacterObj : public engine::Component {
 public:
  /// Breaks a rescue in progress off.
  virtual void RescueOut() {}
};
