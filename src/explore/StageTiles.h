#pragma once
// The stage's tiles and camera: the stage tile map (the layers a generator wrote, their cell
// size and tile set), the tile objects that pieces carry (entry tile, exit door, see-through
// tile) and the camera follower.
//
// Sections: TileInfo and StageTileMap, StartTileObj, EndTileObj, PassTileObj, FollowCam.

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
#include "explore/MapPiece.h"

namespace engine {
class GameObject;
class Prefab;
}  // namespace engine

/// What a tile value stands for in a theme's tile set.
struct TileInfo {
  /// Blocks the units (walls).
  bool m_isSolid = false;
  /// The integer parameter "Type" (0: none).
  int m_iType = 0;
  /// On layer 1: the tile object this tile creates ("StartTile", "EndTile", "PassTile"), or "".
  std::string m_strObject;
  /// Where the tile object stands, in cells from the tile's lower-left corner.
  engine::Vector2 m_vObjectOffset{0.5f, 0.5f};
};

/// The tile layers of one stage map, on the map object; layer k's object is the child
/// "Layer<k>". Tile objects of layer 1 are children of "Layer1".
class StageTileMap : public engine::Component {
 public:
  using TileSet = std::map<std::uint32_t, TileInfo>;

  /// Takes the generated layers, creates the tile objects of layer 1 and rebuilds the
  /// colliders of the solid tiles of layer 0.
  void SetLayers(std::vector<TileGrid> layers);
  const std::vector<TileGrid>& GetLayers() const { return m_lLayers; }
  bool HasTile(int layer, int x, int y) const;
  std::uint32_t GetTile(int layer, int x, int y) const;
  /// The tile's "Type" (0 without a tile or parameter).
  int GetTileType(int layer, int x, int y) const;
  bool IsSolid(int x, int y) const;
  engine::Vector2 GetCellSize() const { return m_vCellSize; }
  /// The object of layer k (created on demand).
  engine::GameObject& GetLayerObject(int layer);
  /// The cell of a world position (truncated toward zero).
  void WorldToCell(engine::Vector2 world, int& cx, int& cy) const;

  engine::Vector2 m_vCellSize{0.25f, 0.25f};
  std::shared_ptr<const TileSet> m_pTileSet;
  /// Templates of the tile objects by name ("StartTile", "EndTile", "PassTile").
  std::map<std::string, std::shared_ptr<const engine::Prefab>> m_dTileObjects;

 private:
  void BuildTileObjects();
  void BuildColliders();
  std::vector<TileGrid> m_lLayers;
};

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
inline constexpr int kLockDoorMessage = 5;

// The tile objects' authored parts (collider, skeleton, sprite), reached through these.
void SetDoorColliderSolid(EndTileObj& door, bool solid);
float DoorAnimationLength(const EndTileObj& door, std::string_view name);
void SetPassAlpha(PassTileObj& tile, float alpha);
