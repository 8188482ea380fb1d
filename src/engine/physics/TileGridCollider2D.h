#pragma once
// The solid cells of a tile layer as one collider.
//
// Cell (a, b) covers [origin.x + a * cellSize.x, origin.x + (a + 1) * cellSize.x] by
// [origin.y + b * cellSize.y, ...] in the object's space, so with the origin at (0, 0) its
// centre is (cellSize.x * (a + 0.5), cellSize.y * (b + 0.5)). Negative cells are fine.
// The cells are merged into as few boxes as a greedy row-then-column sweep finds (a stage
// of thousands of wall cells becomes a few hundred boxes), each a Box2D fixture.
//
// Contacts of units with a wall report this collider (the object's tag, usually
// "Untagged"); raycasts hit it once, at its nearest box.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine::physics {

/// One cell of a tile grid.
struct TileCell {
  int x = 0;
  int y = 0;
};
inline bool operator==(TileCell a, TileCell b) { return a.x == b.x && a.y == b.y; }

/// A merged rectangle of cells: `width` x `height` cells from cell (x, y) up and right.
struct TileRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};
inline bool operator==(const TileRect& a, const TileRect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

/// Merges cells into rectangles that cover exactly them (duplicates ignored), sweeping
/// rows bottom-up and cells left to right: each free cell grows right as far as it can,
/// then the run grows up while the whole row above is solid and free. Deterministic.
std::vector<TileRect> MergeTileCells(std::span<const TileCell> cells);

class TileGridCollider2D : public Collider2D {
 public:
  TileGridCollider2D() = default;

  /// Replaces the solid cells and rebuilds the shapes (at once when in the world).
  /// Throws PhysicsError unless both cell sizes are > 0 and finite and the origin finite.
  void SetSolidCells(Vector2 cellSize, Vector2 origin, std::span<const TileCell> cells);
  /// Drops every cell.
  void Clear();

  Vector2 GetCellSize() const { return m_vCellSize; }
  Vector2 GetOrigin() const { return m_vOrigin; }
  std::size_t GetCellCount() const { return m_iCellCount; }
  /// The merged rectangles behind the shapes.
  const std::vector<TileRect>& GetRects() const { return m_lRects; }

  void AppendShapes(std::vector<detail::ShapePiece>& out) const override;

 private:
  Vector2 m_vCellSize{1.0f, 1.0f};
  Vector2 m_vOrigin{};
  std::size_t m_iCellCount = 0;
  std::vector<TileRect> m_lRects;
};

}  // namespace engine::physics
