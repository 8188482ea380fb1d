#pragma once
// The advertisement box (at most one per run). Touching it stops the game clock and asks
// whether to watch an advertisement for a buff pack; after the advertisement the pack is
// granted and the box fades away, after a cancel it waits and asks again at the next touch.

#include <memory>

#include "data/MapManager.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::anim {
class SkeletonAnimation;
}

class AdBoxObj : public engine::Component {
 public:
  /// Keeps the row and draws the buff pack the advertisement grants.
  void Init(MapManager::InGameAdBoxDataPtr data);
  void OnTriggerEnter2D(engine::Component& other) override;
  /// Removes the box after the advertisement: its colliders off, a 0.5 s fade, then inactive.
  void CloseBox();

  engine::Ref<engine::anim::SkeletonAnimation> m_pSkeletonAnim;
  MapManager::InGameAdBoxDataPtr m_pAdBoxData;
  int m_iAdBuffPackId = 0;
};

/// The end of the ad box's advertisement in the exploration scene: the clock runs again, the
/// citizen gets its speed back and the buff pack, and the box closes.
void EndAdBoxAdvertisement();
