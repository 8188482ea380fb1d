#pragma once
// The tile data the stage map generator works on: a rectangle of 32-bit tile values per
// layer (negative coordinates allowed), and a map piece, the layers of one authored block
// of a theme with the block grid of its layer 0.
//
// The generator runs on these flat arrays before play, so that a whole stage is built by
// plain index arithmetic; the finished layers are then written into the stage's tile map.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <string>
#include <vector>

/// One layer's cells over [m_iMinX, m_iMinX + m_iWidth) x [m_iMinY, m_iMinY + m_iHeight).
/// Reads outside give kEmpty; writes outside are dropped.
class TileGrid {
 public:
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;

  TileGrid() = default;
  TileGrid(int minX, int minY, int width, int height)
      : m_iMinX(minX), m_iMinY(minY), m_iWidth(width < 0 ? 0 : width), m_iHeight(height < 0 ? 0 : height),
        m_aCells(static_cast<std::size_t>(m_iWidth) * static_cast<std::size_t>(m_iHeight), kEmpty) {}

  std::uint32_t Get(int x, int y) const {
    const int lx = x - m_iMinX;
    const int ly = y - m_iMinY;
    if (lx < 0 || ly < 0 || lx >= m_iWidth || ly >= m_iHeight) return kEmpty;
    return m_aCells[static_cast<std::size_t>(ly) * static_cast<std::size_t>(m_iWidth) + static_cast<std::size_t>(lx)];
  }
  void Set(int x, int y, std::uint32_t value) {
    const int lx = x - m_iMinX;
    const int ly = y - m_iMinY;
    if (lx < 0 || ly < 0 || lx >= m_iWidth || ly >= m_iHeight) return;
    m_aCells[static_cast<std::size_t>(ly) * static_cast<std::size_t>(m_iWidth) + static_cast<std::size_t>(lx)] = value;
  }
  bool Has(int x, int y) const { return Get(x, y) != kEmpty; }
  /// Sets every cell of [x, x + w) x [y, y + h) to `value`, row by row; cells outside are
  /// dropped.
  void Fill(int x, int y, int w, int h, std::uint32_t value) {
    const Span s = Clip(x, y, w, h);
    for (int ly = s.y0; ly < s.y1; ++ly) {
      const auto row = m_aCells.begin() + static_cast<std::ptrdiff_t>(ly) * m_iWidth;
      std::fill(row + s.x0, row + s.x1, value);
    }
  }
  /// Copies every cell of `src` (its own cells, from its lower-left) to (x, y) onwards, row by
  /// row, as Set would cell by cell.
  void Paste(const TileGrid& src, int x, int y) {
    const Span s = Clip(x, y, src.m_iWidth, src.m_iHeight);
    for (int ly = s.y0; ly < s.y1; ++ly) {
      const auto from = src.m_aCells.begin() +
                        static_cast<std::ptrdiff_t>(ly + m_iMinY - y) * src.m_iWidth + (s.x0 + m_iMinX - x);
      std::copy(from, from + (s.x1 - s.x0), m_aCells.begin() + static_cast<std::ptrdiff_t>(ly) * m_iWidth + s.x0);
    }
  }
  /// Every cell back to empty.
  void Clear() { m_aCells.assign(m_aCells.size(), kEmpty); }

  int GetMinX() const { return m_iMinX; }
  int GetMinY() const { return m_iMinY; }
  int GetWidth() const { return m_iWidth; }
  int GetHeight() const { return m_iHeight; }

 private:
  /// The local cells of a rectangle that lie inside the grid (empty when none do).
  struct Span {
    int x0, y0, x1, y1;
  };
  Span Clip(int x, int y, int w, int h) const {
    const long long x0 = std::max<long long>(0, static_cast<long long>(x) - m_iMinX);
    const long long y0 = std::max<long long>(0, static_cast<long long>(y) - m_iMinY);
    const long long x1 = std::min<long long>(m_iWidth, static_cast<long long>(x) - m_iMinX + std::max(0, w));
    const long long y1 = std::min<long long>(m_iHeight, static_cast<long long>(y) - m_iMinY + std::max(0, h));
    if (x0 >= x1 || y0 >= y1) return {0, 0, 0, 0};
    return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1)};
  }

  int m_iMinX = 0;
  int m_iMinY = 0;
  int m_iWidth = 0;
  int m_iHeight = 0;
  std::vector<std::uint32_t> m_aCells;
};

/// One map piece: its layers, each spanning cells (0, 0) to (width - 1, height - 1), and the
/// block grid of layer 0 (6 x 6 cells per block; a block belongs to the piece when its
/// lower-left cell holds a tile).
class MapPiece {
 public:
  static constexpr int kBlock = 6;

  MapPiece() = default;
  explicit MapPiece(std::vector<TileGrid> layers, std::string name = {});

  const std::vector<TileGrid>& GetLayers() const { return m_lLayers; }
  const std::string& GetName() const { return m_strName; }
  /// Layer 0's height in cells (0 without layers).
  int GetHeightCells() const { return m_lLayers.empty() ? 0 : m_lLayers[0].GetHeight(); }
  /// Block grid size: layer-0 width / 6 by layer-0 height / 6.
  int GetBlockWidth() const { return m_iBlockWidth; }
  int GetBlockHeight() const { return m_iBlockHeight; }
  /// True when block (pi, pj) of the grid is the piece's; false outside the grid.
  bool IsFilledBlock(int pi, int pj) const {
    if (pi < 0 || pj < 0 || pi >= m_iBlockWidth || pj >= m_iBlockHeight) return false;
    return m_aFilled[static_cast<std::size_t>(pj * m_iBlockWidth + pi)] != 0;
  }
  struct Block {
    int pi;
    int pj;
  };
  /// The piece's own blocks in grid order (row by row from the bottom).
  const std::vector<Block>& GetFilledBlocks() const { return m_lFilledBlocks; }

 private:
  std::vector<TileGrid> m_lLayers;
  std::string m_strName;
  int m_iBlockWidth = 0;
  int m_iBlockHeight = 0;
  std::vector<unsigned char> m_aFilled;
  std::vector<Block> m_lFilledBlocks;
};

namespace engine {
class Prefab;
}

/// The tile data behind each map-piece resource. A piece resource is a template (the
/// resource cache hands it out); the tile layers the generator copies are kept here, by the
/// template they belong to. Content registers both at start-up.
class MapPieceLibrary {
 public:
  static MapPieceLibrary& GetInst();
  static void Destroy();

  void Register(const engine::Prefab* resource, std::shared_ptr<const MapPiece> piece);
  /// The piece of a template, or none.
  std::shared_ptr<const MapPiece> Find(const engine::Prefab* resource) const;

 private:
  std::vector<std::pair<const engine::Prefab*, std::shared_ptr<const MapPiece>>> m_lPieces;
  static std::unique_ptr<MapPieceLibrary> s_pInst;
};
