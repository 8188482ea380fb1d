#pragma once
// Tile maps: a group of ordered layers, each a grid of 32-bit cell values over a tile set.
//
// Sections: CellPos and CellBounds, ISolidCellReceiver, TileMapLayer, TileMapGroup.
//
// Coordinates: cell (x, y) of a layer covers local [cw*x, cw*(x+1)] x [ch*y, ch*(y+1)] of
// the layer's object, for the cell size cw x ch; its centre is (cw*(x+0.5), ch*(y+0.5)).
// Negative cells are allowed. WorldToCell divides the local position by the cell size and
// truncates toward zero (so local x -0.5 gives cell 0, not -1).
//
// Tile objects: writing a tile whose tile carries a template creates the template at once
// as a child of the layer's object at the cell centre; overwriting or clearing that cell
// destroys it at once (DestroyImmediate). Writing the value a cell already holds changes
// nothing (its tile object stays).
//
// Colliders: Rebuild lists the solid cells (tiles whose collider type is not None) and hands
// them to every component on the layer's object that implements ISolidCellReceiver, and to
// the layer object's physics::TileGridCollider2D when it has one (its cells then cover the
// layer's cells exactly: origin 0, the layer's cell size). Writes mark the layer dirty;
// nothing is rebuilt until Rebuild is called.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tilemap/TileSet.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace engine::physics {
struct TileCell;
}  // namespace engine::physics

namespace engine::tilemap {

struct CellPos {
  int x = 0;
  int y = 0;
};

inline bool operator==(const CellPos& a, const CellPos& b) { return a.x == b.x && a.y == b.y; }

/// A rectangle of cells: x in [xMin, xMin + width), y in [yMin, yMin + height).
struct CellBounds {
  int xMin = 0;
  int yMin = 0;
  int width = 0;
  int height = 0;

  bool IsEmpty() const { return width <= 0 || height <= 0; }
  bool Contains(int x, int y) const {
    return x >= xMin && y >= yMin && x - xMin < width && y - yMin < height;
  }
};

/// Receives a layer's solid cells at every Rebuild (implemented by colliders).
class ISolidCellReceiver {
 public:
  virtual ~ISolidCellReceiver() = default;
  /// `cells` are in row order from the bottom (y, then x ascending); `cellSize` is the
  /// layer's. The list is valid only during the call.
  virtual void SetSolidCells(const std::vector<CellPos>& cells, Vector2 cellSize) = 0;
};

/// One layer of a tile map: a component on its own object (a child of the group's object).
class TileMapLayer : public Component {
 public:
  TileMapLayer();
  TileMapLayer(std::shared_ptr<const TileSet> tileSet, Vector2 cellSize);
  ~TileMapLayer() override;

  // --- settings ------------------------------------------------------------------
  const std::shared_ptr<const TileSet>& GetTileSet() const { return m_pTileSet; }
  /// Only while the layer is empty (the tiles written are checked against it); throws
  /// TileError otherwise.
  void SetTileSet(std::shared_ptr<const TileSet> tileSet);
  Vector2 GetCellSize() const { return m_vCellSize; }
  /// Sizes at or below 0 are ignored.
  void SetCellSize(Vector2 size);

  // --- cells -------------------------------------------------------------------------
  /// The value of a cell; kEmptyTile where nothing was written.
  TileValue Get(int x, int y) const {
    if (x < m_iOriginX || y < m_iOriginY) return kEmptyTile;
    const auto ux = static_cast<std::size_t>(static_cast<std::int64_t>(x) - m_iOriginX);
    const auto uy = static_cast<std::size_t>(static_cast<std::int64_t>(y) - m_iOriginY);
    if (ux >= m_iWidth || uy >= m_iHeight) return kEmptyTile;
    return m_lCells[uy * m_iWidth + ux];
  }
  TileValue Get(CellPos cell) const { return Get(cell.x, cell.y); }
  /// Writes a cell (kEmptyTile clears it), making or destroying its tile object at once.
  /// Throws TileError for a value the tile set does not know.
  void Set(int x, int y, TileValue value);
  void Set(CellPos cell, TileValue value) { Set(cell.x, cell.y, value); }
  /// Empties every cell (destroying every tile object) and the extent.
  void ClearAll();
  /// The tile of a cell, or null when it is empty.
  const Tile* GetTile(int x, int y) const;
  /// None for an empty cell.
  ColliderType GetColliderType(int x, int y) const;
  /// A whole-number parameter of the cell's tile; none for an empty cell or a tile without it.
  std::optional<int> GetIntParameter(int x, int y, std::string_view name) const;
  /// The tile object made for the cell, or null.
  GameObject* GetTileObject(int x, int y) const;
  /// The smallest rectangle holding every cell written with a tile since the last ClearAll
  /// (not shrunk when tiles are cleared).
  CellBounds GetExtent() const { return m_kExtent; }
  /// Number of cells holding a tile.
  std::size_t GetTileCount() const { return m_iTileCount; }
  /// Calls fn(x, y, value) for every cell holding a tile, rows from the bottom.
  template <class F>
  void ForEachTile(F&& fn) const {
    for (std::size_t row = 0; row < m_iHeight; ++row) {
      for (std::size_t col = 0; col < m_iWidth; ++col) {
        const TileValue v = m_lCells[row * m_iWidth + col];
        if (v != kEmptyTile) fn(m_iOriginX + static_cast<int>(col), m_iOriginY + static_cast<int>(row), v);
      }
    }
  }

  // --- coordinates -------------------------------------------------------------------------
  /// Cell of a world point: the layer-local position divided by the cell size, truncated
  /// toward zero.
  CellPos WorldToCell(Vector3 world) const;
  /// Cell of a layer-local point, truncated toward zero.
  CellPos LocalToCell(Vector2 local) const;
  /// Centre of a cell in the layer's local space (z 0).
  Vector3 GetCellCenterLocal(int x, int y) const;
  /// Centre of a cell in world space.
  Vector3 GetCellCenterWorld(int x, int y) const;

  // --- colliders -----------------------------------------------------------------------------
  /// Lists the solid cells and hands them to the receivers on this object.
  void Rebuild();
  /// True when a write changed a cell since the last Rebuild.
  bool IsDirty() const { return m_isDirty; }
  /// The solid cells of the last Rebuild.
  const std::vector<CellPos>& GetSolidCells() const { return m_lSolidCells; }

 private:
  static std::uint64_t Key(int x, int y) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) | static_cast<std::uint32_t>(y);
  }
  void Grow(int x, int y);
  void DestroyTileObject(int x, int y);

  std::shared_ptr<const TileSet> m_pTileSet;
  Vector2 m_vCellSize{1.0f, 1.0f};
  // Dense storage over [origin, origin + size); grows to take any written cell.
  int m_iOriginX = 0;
  int m_iOriginY = 0;
  std::size_t m_iWidth = 0;
  std::size_t m_iHeight = 0;
  std::vector<TileValue> m_lCells;
  std::size_t m_iTileCount = 0;
  CellBounds m_kExtent{};
  std::unordered_map<std::uint64_t, Ref<GameObject>> m_dTileObjects;
  std::vector<CellPos> m_lSolidCells;
  std::vector<ISolidCellReceiver*> m_lReceiverScratch;
  std::vector<physics::TileCell> m_lGridScratch;
  bool m_isDirty = false;
};

/// An ordered group of tile layers: the layers are the direct children of the group's
/// object that carry a TileMapLayer, in child order (layer 0 first).
class TileMapGroup : public Component {
 public:
  /// Creates a child object named `name` with a layer, as the last layer.
  TileMapLayer& AddLayer(std::string name, std::shared_ptr<const TileSet> tileSet, Vector2 cellSize);
  std::size_t GetLayerCount() const;
  /// Throws std::out_of_range past the end.
  TileMapLayer& GetLayer(std::size_t index) const;
  /// The layer at `index`, or null past the end. Stops at that layer, so a look-up of the
  /// first layers each step costs little however many other children the map holds.
  TileMapLayer* FindLayer(std::size_t index) const;
  /// Clears every layer.
  void ClearAll();
  /// Rebuilds every layer.
  void RebuildAll();
};

}  // namespace engine::tilemap
