#pragma once
// The tile data the stage map generator works on: a rectangle of 32-bit tile values per
// layer (negative coordinates allowed), and a map piece, the layers of one authored block
// of a theme with the block grid of its layer 0.
//
// The generator runs on these flat arrays before play, so that a whole stage is built by
// plain index arithmetic; the finished layers are then written into the stage's tile map.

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
  /// Every cell back to empty.
  void Clear() { m_aCells.assign(m_aCells.size(), kEmpty); }

  int GetMinX() const { return m_iMinX; }
  int GetMinY() const { return m_iMinY; }
  int GetWidth() const { return m_iWidth; }
  int GetHeight() const { return m_iHeight; }

 private:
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
