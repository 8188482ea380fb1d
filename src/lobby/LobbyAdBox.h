#pragma once
// The gift box that falls onto the lobby's gate floor: its skeleton state ("fall", "drop",
// "idle") and its tap area. A tap on it opens the box reward info panel.

#include "engine/core/Component.h"
#include "lobby/LobbySkeleton.h"

class LobbyAdBox : public engine::Component {
 public:
  /// Half the width and half the height of the tap area, in shelter units.
  static constexpr float kHalfWidth = 0.6f;
  static constexpr float kHalfHeight = 0.6f;
  LobbySkeleton m_kSkeleton;
};
