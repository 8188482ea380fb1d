/*
 * Works out which 6 x 6 blocks of a piece are filled, once at construction, and keeps the finished
 * pieces in a shared library searched by template pointer.
 */
#include "explore/MapPiece.h"

#include <utility>

MapPiece::MapPiece(std::vector<TileGrid> layers, std::string name) : m_lLayers(std::move(layers)), m_strName(std::move(name)) {
  if (m_lLayers.empty()) {
    return;
  }
  const TileGrid& base = m_lLayers[0];
  // Integer division drops a partial block at the edge: 20 cells give 3 blocks.
  m_iBlockWidth = base.GetWidth() / kBlock;
  m_iBlockHeight = base.GetHeight() / kBlock;
  m_aFilled.assign(static_cast<std::size_t>(m_iBlockWidth * m_iBlockHeight), 0);
  for (int pj = 0; pj < m_iBlockHeight; ++pj) {
    for (int pi = 0; pi < m_iBlockWidth; ++pi) {
      if (base.Has(pi * kBlock, pj * kBlock)) {
        // The flag answers lookups by position, and the list gives the same blocks in order.
        m_aFilled[static_cast<std::size_t>(pj * m_iBlockWidth + pi)] = 1;
        m_lFilledBlocks.push_back({pi, pj});
      }
    }
  }
}

std::unique_ptr<MapPieceLibrary> MapPieceLibrary::s_pInst;

MapPieceLibrary& MapPieceLibrary::GetInst() {
  if (!s_pInst) {
    s_pInst = std::make_unique<MapPieceLibrary>();
  }
  return *s_pInst;
}

// The next GetInst starts with an empty library, so pieces must be registered again.
void MapPieceLibrary::Destroy() { s_pInst.reset(); }

void MapPieceLibrary::Register(const engine::Prefab* resource, std::shared_ptr<const MapPiece> piece) {
  for (auto& entry : m_lPieces) {
    // Registering a template again replaces its piece, which keeps one entry per template.
    if (entry.first == resource) {
      entry.second = std::move(piece);
      return;
    }
  }
  m_lPieces.emplace_back(resource, std::move(piece));
}

std::shared_ptr<const MapPiece> MapPieceLibrary::Find(const engine::Prefab* resource) const {
  for (const auto& entry : m_lPieces) {
    if (entry.first == resource) return entry.second;
  }
  return nullptr;
}
