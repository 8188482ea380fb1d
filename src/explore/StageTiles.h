#pragma once
// The stage's tiles and camera: the tile objects that map pieces carry (entry tile, exit
// door, see-through tile), the camera follower, and the look-ups of the stage's tile map.
//
// Sections: StartTileObj, EndTileObj, PassTileObj, FollowCam, tile look-ups.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tilemap/TileMap.h"

namespace engine {
class GameObject;
class Prefab;
}  // namespace engine

/// The entry tile of a stage: walking onto it leaves towards the previous stage (or out of
/// the expedition on stage 1).
class StartTileObj : public engine::Component {
 public:
  void OnTriggerEnter2D(engine::Component& other) override;
  void OnTriggerExit2D(engine::Component& other) override;
};

/// The exit door: solid while locked, a trigger once open.
class EndTileObj : public engine::Component {
 public:
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnTriggerEnter2D(engine::Component& other) override;
  void OnTriggerExit2D(engine::Component& other) override;
  /// Opens the current stage's door (sound, unlock animation); nothing when already open.
  void OpenDoor();
  /// Sets the look and collider of a locked or open door.
  void SetLock(bool isLock);

  /// The animation the door's skeleton plays (track 0) and whether it loops.
  std::string m_strAnimation;
  bool m_isAnimationLoop = true;
  /// True while the door's box collider is solid.
  bool IsSolid() const { return m_isSolid; }

 private:
  void SetSolid(bool solid);
  bool m_isSolid = true;
};

/// A tile whose sprite turns see-through while something stands in it.
class PassTileObj : public engine::Component {
 public:
  void Start() override { m_iIncomeCount = 0; }
  void OnTriggerEnter2D(engine::Component& other) override;
  void OnTriggerExit2D(engine::Component& other) override;
  int m_iIncomeCount = 0;
};

/// The camera follower on the scene camera.
class FollowCam : public engine::Component {
 public:
  void SetTarget(engine::GameObject& target);
  /// Moves the camera towards target + offset by m_pfSmoothing x dt of the way (clamped).
  void CameraUpdate();

  engine::Ref<engine::GameObject> m_pTarget;
  engine::Vector3 m_vOffset{0.0f, 0.0f, -10.0f};
  float m_pfSmoothing = 5.0f;
};

/// Message kind of the locked-door text, which never shows twice at once.
inline constexpr int kLockDoorMessage = 2;

// The tile objects' authored parts (collider, skeleton, sprite), reached through these.
void SetDoorColliderSolid(EndTileObj& door, bool solid);
float DoorAnimationLength(const EndTileObj& door, std::string_view name);
void SetPassAlpha(PassTileObj& tile, float alpha);

/// The "Type" parameter of the layer-0 tile under a world position of a stage map (0 when
/// the cell is empty or its tile has none).
int StageTileType(const engine::tilemap::TileMapGroup& map, engine::Vector3 world, bool& hasTile);
/// Cell size of the map's first layer (1 x 1 without layers).
engine::Vector2 StageCellSize(const engine::tilemap::TileMapGroup& map);
