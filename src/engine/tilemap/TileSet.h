#pragma once
// Tiles and tile sets: what a 32-bit cell value of a tile map stands for.
//
// A tile set maps tile values (small whole numbers, below kMaxTileValue) to tiles. A tile
// carries a collider type (None: nothing solid; Sprite or Grid: the cell is solid for the
// layer's collider and for free-cell tests), named whole-number parameters (the stage reads
// "Type"), an optional template of a tile object that a layer creates at the cell when the
// tile is written, and a sprite name the renderer draws.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class Prefab;
}  // namespace engine

namespace engine::tilemap {

/// The value of one cell.
using TileValue = std::uint32_t;
/// The value of a cell without a tile: all 32 bits set. Writing it clears the cell.
constexpr TileValue kEmptyTile = 0xFFFFFFFFu;
/// Tile values of a tile set are below this.
constexpr TileValue kMaxTileValue = 4096;

/// How a tile takes part in collisions.
enum class ColliderType { None, Sprite, Grid };

/// One tile of a tile set.
struct Tile {
  std::string m_strName;
  ColliderType m_eColliderType = ColliderType::None;
  /// Named whole-number parameters, in the order they were given.
  std::vector<std::pair<std::string, int>> m_lIntParameters;
  /// Created as a child of the layer's object at the cell centre when the tile is written
  /// (null: no tile object).
  std::shared_ptr<const Prefab> m_pTileObject;
  /// Name of that template as the content gives it (kept when no template was resolved).
  std::string m_strTileObject;
  /// What the renderer draws (its placeholder is made from the name).
  std::string m_strSprite;

  bool IsSolid() const { return m_eColliderType != ColliderType::None; }
  /// The parameter's value, or none when the tile has no such parameter.
  std::optional<int> GetIntParameter(std::string_view name) const {
    for (const auto& [key, value] : m_lIntParameters) {
      if (key == name) return value;
    }
    return std::nullopt;
  }
};

/// Thrown for a tile value a tile set cannot hold or does not know.
class TileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The tiles of a map, by value. Shared (read-only) by the layers that use it.
class TileSet {
 public:
  /// Adds or replaces the tile of `value`; throws TileError for kEmptyTile or a value not
  /// below kMaxTileValue.
  void Set(TileValue value, Tile tile);
  /// The tile of `value`, or null (kEmptyTile and unknown values).
  const Tile* Find(TileValue value) const {
    return value < m_lTiles.size() && m_lTiles[value] ? &*m_lTiles[value] : nullptr;
  }
  bool Contains(TileValue value) const { return Find(value) != nullptr; }
  /// The value of the first tile with this name, or kEmptyTile.
  TileValue FindByName(std::string_view name) const;
  /// Number of tiles.
  std::size_t GetCount() const { return m_iCount; }

 private:
  std::vector<std::optional<Tile>> m_lTiles;
  std::size_t m_iCount = 0;
};

}  // namespace engine::tilemap
