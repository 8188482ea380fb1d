/*
 * Keeps tiles in a vector indexed by tile value, so finding one by name is a linear scan that
 * skips empty slots.
 */
#include "engine/tilemap/TileSet.h"

#include <string>

namespace engine::tilemap {

void TileSet::Set(TileValue value, Tile tile) {
  if (value == kEmptyTile || value >= kMaxTileValue) {
    throw TileError("tile value " + std::to_string(value) + " is out of range (0.." +
                    std::to_string(kMaxTileValue - 1) + ")");
  }
  // Storing value 5 in an empty set makes six slots, five of them without a tile.
  if (value >= m_lTiles.size()) m_lTiles.resize(value + 1);
  if (!m_lTiles[value]) ++m_iCount;
  m_lTiles[value] = std::move(tile);
}

TileValue TileSet::FindByName(std::string_view name) const {
  for (std::size_t i = 0; i < m_lTiles.size(); ++i) {
    if (m_lTiles[i] && m_lTiles[i]->m_strName == name) return static_cast<TileValue>(i);
  }
  return kEmptyTile;
}

}  // namespace engine::tilemap
