// The tile-grid collider and the greedy merge of solid cells into rectangles.

#include "engine/physics/TileGridCollider2D.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/physics/Physics2D.h"

namespace engine::physics {

namespace {
// Bounding boxes larger than this (cells) are merged row by row without a grid.
constexpr std::int64_t kMaxGridCells = std::int64_t{1} << 24;

std::vector<TileCell> SortedUnique(std::span<const TileCell> cells) {
  std::vector<TileCell> sorted(cells.begin(), cells.end());
  // Row first, then x: duplicates become neighbours, which std::unique needs, and the lowest and
  // highest rows end up at the front and back, where MergeTileCells reads them.
  std::sort(sorted.begin(), sorted.end(), [](TileCell a, TileCell b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  return sorted;
}

/// Sparse fallback: runs along each row only.
std::vector<TileRect> MergeRows(const std::vector<TileCell>& sorted) {
  std::vector<TileRect> rects;
  for (std::size_t i = 0; i < sorted.size();) {
    std::size_t j = i + 1;
    // A run ends at a gap or a new row: x values 2, 3, 4, 7 in one row give widths 3 and 1. The
    // sum is widened so that a cell at the largest int does not overflow.
    while (j < sorted.size() && sorted[j].y == sorted[i].y &&
           static_cast<std::int64_t>(sorted[j].x) == static_cast<std::int64_t>(sorted[j - 1].x) + 1) {
      ++j;
    }
    rects.push_back({sorted[i].x, sorted[i].y, static_cast<int>(j - i), 1});
    i = j;
  }
  return rects;
}
}  // namespace

std::vector<TileRect> MergeTileCells(std::span<const TileCell> cells) {
  const std::vector<TileCell> sorted = SortedUnique(cells);
  // front() and back() below need at least one cell.
  if (sorted.empty()) return {};
  int minX = sorted.front().x;
  int maxX = minX;
  for (const TileCell c : sorted) {
    minX = std::min(minX, c.x);
    maxX = std::max(maxX, c.x);
  }
  const int minY = sorted.front().y;
  const int maxY = sorted.back().y;
  // Widened before subtracting, since the distance between a very negative and a very positive
  // cell does not fit an int.
  const std::int64_t width = static_cast<std::int64_t>(maxX) - minX + 1;
  const std::int64_t height = static_cast<std::int64_t>(maxY) - minY + 1;
  if (width * height > kMaxGridCells) return MergeRows(sorted);

  // 0 empty, 1 solid, 2 solid and already covered.
  std::vector<std::uint8_t> grid(static_cast<std::size_t>(width * height), 0);
  auto at = [&](std::int64_t x, std::int64_t y) -> std::uint8_t& {
    return grid[static_cast<std::size_t>(y * width + x)];
  };
  // Shifting by the minimum makes grid indices start at 0, so negative cells work; the shift is
  // undone when a rectangle is stored.
  for (const TileCell c : sorted) at(c.x - minX, c.y - minY) = 1;

  std::vector<TileRect> rects;
  for (std::int64_t y = 0; y < height; ++y) {
    for (std::int64_t x = 0; x < width; ++x) {
      if (at(x, y) != 1) continue;
      std::int64_t w = 1;
      while (x + w < width && at(x + w, y) == 1) ++w;
      std::int64_t h = 1;
      while (y + h < height) {
        bool full = true;
        // One cell that is empty or already covered stops the growth. With x 0 to 2 solid in row 0
        // and x 0 to 1 in row 1, the result is a 3x1 and a 2x1 rectangle.
        for (std::int64_t i = 0; i < w && full; ++i) full = at(x + i, y + h) == 1;
        if (!full) break;
        ++h;
      }
      // Marking the cells as covered keeps the rest of the sweep from using them again, so no two
      // rectangles overlap.
      for (std::int64_t j = 0; j < h; ++j) {
        for (std::int64_t i = 0; i < w; ++i) at(x + i, y + j) = 2;
      }
      rects.push_back({static_cast<int>(x + minX), static_cast<int>(y + minY), static_cast<int>(w),
                       static_cast<int>(h)});
    }
  }
  return rects;
}

void TileGridCollider2D::SetSolidCells(Vector2 cellSize, Vector2 origin, std::span<const TileCell> cells) {
  // Both checks come before the first assignment, so a rejected call leaves the previous grid
  // untouched.
  if (!std::isfinite(cellSize.x) || !std::isfinite(cellSize.y) || !(cellSize.x > 0.0f) || !(cellSize.y > 0.0f)) {
    throw PhysicsError("a tile grid needs cell sizes > 0");
  }
  if (!std::isfinite(origin.x) || !std::isfinite(origin.y)) throw PhysicsError("a tile grid needs a finite origin");
  m_vCellSize = cellSize;
  m_vOrigin = origin;
  m_lRects = MergeTileCells(cells);
  m_iCellCount = 0;
  // The rectangles cover each distinct cell exactly once, so their areas add up to the number of
  // cells without duplicates.
  for (const TileRect& r : m_lRects) m_iCellCount += static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height);
  // Comes last because the rebuild reads the new rectangles and sizes.
  ShapeChanged();
}

void TileGridCollider2D::Clear() {
  m_lRects.clear();
  m_iCellCount = 0;
  ShapeChanged();
}

void TileGridCollider2D::AppendShapes(std::vector<detail::ShapePiece>& out) const {
  for (const TileRect& r : m_lRects) {
    detail::ShapePiece piece;
    piece.kind = detail::ShapePiece::Kind::Box;
    // With cell size 0.5 and origin (0, 0), a 3x2 rectangle at cell (1, 0) is 1.5 by 1 units, its
    // centre (1.25, 0.5) and its half size (0.75, 0.5).
    const float w = static_cast<float>(r.width) * m_vCellSize.x;
    const float h = static_cast<float>(r.height) * m_vCellSize.y;
    piece.centre = {m_vOrigin.x + static_cast<float>(r.x) * m_vCellSize.x + w * 0.5f,
                    m_vOrigin.y + static_cast<float>(r.y) * m_vCellSize.y + h * 0.5f};
    piece.halfSize = {w * 0.5f, h * 0.5f};
    out.push_back(piece);
  }
}

}  // namespace engine::physics
