// Sections: set-up and lookup, the placement loop, the score, filler, walls and doors.
#include "explore/PlayScene_MapGenerator.h"

#include <algorithm>
#include <string>

#include "data/MapManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogHub.h"
#include "engine/core/Random.h"
#include "engine/tilemap/TileMap.h"
#include "explore/StageTiles.h"
#include "frame/ResourcesManager.h"

namespace {
constexpr int kMargin = 2;  // wall and door cells around the area
}

// --- set-up and lookup ---------------------------------------------------------------------

PlayScene_MapGenerator::PlayScene_MapGenerator() = default;
PlayScene_MapGenerator::~PlayScene_MapGenerator() = default;

int PlayScene_MapGenerator::Draw(int a, int b) const {
  return m_fnRandomRange ? m_fnRandomRange(a, b) : engine::Random::Range(a, b);
}

PlayScene_MapGenerator::PiecePtr PlayScene_MapGenerator::LookUp(int id) const {
  return m_fnPieceLookup ? m_fnPieceLookup(id) : GetMapPiece(id);
}

PlayScene_MapGenerator::PiecePtr PlayScene_MapGenerator::GetMapPiece(int id) const {
  const MapManager& maps = MapManager::GetInst();
  const MapManager::MapDataPtr map = maps.GetNowSelectMap();
  if (!map || !maps.m_lThemaDataList) {
    return nullptr;
  }
  for (const MapManager::ThemaDataPtr& thema : *maps.m_lThemaDataList) {
    if (thema && thema->m_iId == map->m_iThemaId) {
      const Resource res = ResourcesManager::GetInst().GetMapPieceResources(thema->m_strName, "MapPiece_" + std::to_string(id));
      return res ? MapPieceLibrary::GetInst().Find(res.get()) : nullptr;
    }
  }
  return nullptr;
}

void PlayScene_MapGenerator::Init(StageManager::StageDataPtr data, int num, bool isLock) {
  if (!m_pMap) {
    m_pMap = GetComponent<engine::tilemap::TileMapGroup>();
  }
  if (engine::tilemap::TileMapGroup* group = m_pMap.Get()) {
    m_iLayerCount = static_cast<int>(group->GetLayerCount());
  }
  m_pData = std::move(data);
  m_iNum = num;
  m_isLock = isLock;
  if (!m_pData) {
    engine::LogHub::LogError("table error: stage " + std::to_string(num) + " has no stage row");
    return;
  }
  m_iMapWidthSize = std::max(0, m_pData->m_iSizeX);
  m_iMapHeightSize = std::max(0, m_pData->m_iSizeY);
  m_iMapWidthSellSzie = m_iMapWidthSize * m_iOneBlockSize;
  m_iMapHeightSellSize = m_iMapHeightSize * m_iOneBlockSize;
  ClearMap();
  MakeMap();
}

void PlayScene_MapGenerator::ClearMap() {
  const int layers = std::max(1, m_iLayerCount);
  if (static_cast<int>(m_lLayers.size()) != layers || m_lLayers.empty() ||
      m_lLayers[0].GetWidth() != m_iMapWidthSellSzie + 2 * kMargin ||
      m_lLayers[0].GetHeight() != m_iMapHeightSellSize + 2 * kMargin) {
    m_lLayers.assign(static_cast<std::size_t>(layers),
                     TileGrid(-kMargin, -kMargin, m_iMapWidthSellSzie + 2 * kMargin, m_iMapHeightSellSize + 2 * kMargin));
    return;
  }
  for (TileGrid& layer : m_lLayers) {
    layer.Clear();
  }
}

bool PlayScene_MapGenerator::IsFilledBlock(int i, int j) const {
  return !m_lLayers.empty() && m_lLayers[0].Has(i * m_iOneBlockSize, j * m_iOneBlockSize);
}

void PlayScene_MapGenerator::SetMapPiece(const MapPiece& piece, int x, int y) {
  const auto& layers = piece.GetLayers();
  const std::size_t count = std::min(layers.size(), m_lLayers.size());
  for (std::size_t k = 0; k < count; ++k) {
    const TileGrid& src = layers[k];
    TileGrid& dst = m_lLayers[k];
    for (int cy = 0; cy < src.GetHeight(); ++cy) {
      for (int cx = 0; cx < src.GetWidth(); ++cx) {
        dst.Set(x + cx, y + cy, src.Get(cx, cy));
      }
    }
  }
}

void PlayScene_MapGenerator::DeleteMapPiece(const MapPiece& piece, int x, int y) {
  const auto& layers = piece.GetLayers();
  const std::size_t count = std::min(layers.size(), m_lLayers.size());
  for (std::size_t k = 0; k < count; ++k) {
    const TileGrid& src = layers[k];
    TileGrid& dst = m_lLayers[k];
    for (int cy = 0; cy < src.GetHeight(); ++cy) {
      for (int cx = 0; cx < src.GetWidth(); ++cx) {
        dst.Set(x + cx, y + cy, EMPTY_BLOCK);
      }
    }
  }
}

// --- the placement loop ----------------------------------------------------------------------

bool PlayScene_MapGenerator::SideCheck(const MapPiece& piece) const {
  for (const MapPiece::Block& b : piece.GetFilledBlocks()) {
    const int cx = m_iNowXIndex + m_iOneBlockSize * b.pi;
    if (cx < 0 || cx >= m_iMapWidthSellSzie) return false;
  }
  return true;
}

bool PlayScene_MapGenerator::CruchCheck(const MapPiece& piece) {
  const TileGrid& base = m_lLayers[0];
  for (const MapPiece::Block& b : piece.GetFilledBlocks()) {
    const int cy = m_iNowYIndex + m_iOneBlockSize * b.pj;
    if (cy < 0 || base.Has(m_iNowXIndex + m_iOneBlockSize * b.pi, cy)) {
      m_iNowYIndex += m_iOneBlockSize;
      return true;
    }
  }
  return false;
}

void PlayScene_MapGenerator::PlacePieces() {
  const std::vector<std::int32_t>& ids = m_pData->m_aMapPieces;
  if (ids.empty()) {
    engine::LogHub::LogError("table error: stage " + std::to_string(m_pData->m_iId) + " lists no map pieces");
    return;
  }
  endCheck = false;
  m_lEndCheckMapPieceList.clear();
  while (true) {
    m_lScoreInfo.clear();
    PiecePtr piece;
    if (!endCheck) {
      piece = LookUp(ids[static_cast<std::size_t>(Draw(0, static_cast<int>(ids.size())))]);
    } else {
      if (m_lEndCheckMapPieceList.empty()) break;
      piece = m_lEndCheckMapPieceList.back();
    }
    // A piece without a block (or without a resource) can stand nowhere: it only counts as
    // a failed try, so the loop still ends.
    if (piece && !piece->GetFilledBlocks().empty()) {
      for (int i = 0; i < m_iMapWidthSize; ++i) {
        m_iNowXIndex = m_iOneBlockSize * i;
        if (!SideCheck(*piece)) continue;
        m_iNowYIndex = m_iMapHeightSellSize;
        while (!CruchCheck(*piece)) {
          m_iNowYIndex -= m_iOneBlockSize;
        }
        if (m_iNowYIndex + piece->GetHeightCells() - 1 > m_iMapHeightSellSize) continue;
        SetMapPiece(*piece, m_iNowXIndex, m_iNowYIndex);
        const float score = GetScore(*piece);
        DeleteMapPiece(*piece, m_iNowXIndex, m_iNowYIndex);
        m_lScoreInfo.push_back({score, m_iNowXIndex, m_iNowYIndex});
      }
    }
    if (!m_lScoreInfo.empty()) {
      endCheck = false;
      float best = m_lScoreInfo.front().m_iScore - 1.0f;
      for (const PosScoreInfo& c : m_lScoreInfo) {
        if (c.m_iScore > best) best = c.m_iScore;
      }
      std::size_t ties = 0;
      for (const PosScoreInfo& c : m_lScoreInfo) {
        if (c.m_iScore == best) m_lScoreInfo[ties++] = c;
      }
      const PosScoreInfo pick = m_lScoreInfo[static_cast<std::size_t>(Draw(0, static_cast<int>(ties)))];
      SetMapPiece(*piece, pick.m_iXPos, pick.m_iYPos);
      continue;
    }
    if (endCheck) {
      const auto it = std::find(m_lEndCheckMapPieceList.begin(), m_lEndCheckMapPieceList.end(), piece);
      if (it != m_lEndCheckMapPieceList.end()) m_lEndCheckMapPieceList.erase(it);
      if (m_lEndCheckMapPieceList.empty()) break;
      continue;
    }
    endCheck = true;
    m_lEndCheckMapPieceList.clear();
    for (const std::int32_t id : ids) {
      m_lEndCheckMapPieceList.push_back(LookUp(id));
    }
    const auto it = std::find(m_lEndCheckMapPieceList.begin(), m_lEndCheckMapPieceList.end(), piece);
    if (it != m_lEndCheckMapPieceList.end()) m_lEndCheckMapPieceList.erase(it);
    if (m_lEndCheckMapPieceList.empty()) break;
  }
}

void PlayScene_MapGenerator::MakeMap() {
  PlacePieces();
  FillEmpty();
  EdgeWallMake();
  StartWallMake();
  EndWallMake();
  FinishMap();
}

// --- the score -------------------------------------------------------------------------------

int PlayScene_MapGenerator::Top(int i) const {
  for (int j = m_iMapHeightSize; j >= 0; --j) {
    if (IsFilledBlock(i, j)) return j;
  }
  return -1;
}

int PlayScene_MapGenerator::GetTotalHeight() const {
  int sum = 0;
  for (int i = 0; i < m_iMapWidthSize; ++i) sum += Top(i) + 1;
  return sum;
}

int PlayScene_MapGenerator::GetTotalEmptySpace() const {
  int sum = 0;
  for (int i = 0; i < m_iMapWidthSize; ++i) {
    const int top = Top(i);
    for (int j = 0; j <= top; ++j) {
      if (!IsFilledBlock(i, j)) ++sum;
    }
  }
  return sum;
}

int PlayScene_MapGenerator::GetTotalEmptyBlock() const {
  int sum = 0;
  for (int i = 0; i < m_iMapWidthSize; ++i) {
    int run = 0;
    bool gap = false;
    for (int j = Top(i); j >= 0; --j) {
      if (!IsFilledBlock(i, j)) {
        gap = true;
        break;
      }
      ++run;
    }
    if (gap) sum += run;
  }
  return sum;
}

int PlayScene_MapGenerator::GetCompleteLine() const {
  int lines = 0;
  for (int j = 0; j < m_iMapHeightSize; ++j) {
    bool full = true;
    for (int i = 0; i < m_iMapWidthSize && full; ++i) full = IsFilledBlock(i, j);
    if (full) ++lines;
  }
  return lines;
}

int PlayScene_MapGenerator::GetOtherBlockContect(const MapPiece& piece) const {
  static constexpr int kNeighbours[4][2] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
  const TileGrid& base = m_lLayers[0];
  int sum = 0;
  for (const MapPiece::Block& b : piece.GetFilledBlocks()) {
    for (const auto& d : kNeighbours) {
      const int ni = b.pi + d[0];
      const int nj = b.pj + d[1];
      if (piece.IsFilledBlock(ni, nj)) continue;
      const int cx = m_iNowXIndex + m_iOneBlockSize * ni;
      const int cy = m_iNowYIndex + m_iOneBlockSize * nj;
      // Cells outside the area are empty while pieces are placed.
      if (cx < 0 || cy < 0 || cx >= m_iMapWidthSellSzie || cy >= m_iMapHeightSellSize) continue;
      if (base.Has(cx, cy)) ++sum;
    }
  }
  return sum;
}

int PlayScene_MapGenerator::GetWallContect(const MapPiece& piece) const {
  int sum = 0;
  for (const MapPiece::Block& b : piece.GetFilledBlocks()) {
    const int cx = m_iNowXIndex + m_iOneBlockSize * b.pi;
    if (cx == 0 || cx == m_iMapWidthSellSzie - m_iOneBlockSize) ++sum;
  }
  return sum;
}

int PlayScene_MapGenerator::GetBottomContect(const MapPiece& piece) const {
  int sum = 0;
  for (const MapPiece::Block& b : piece.GetFilledBlocks()) {
    if (m_iNowYIndex + m_iOneBlockSize * b.pj == 0) ++sum;
  }
  return sum;
}

float PlayScene_MapGenerator::GetScore(const MapPiece& piece) const {
  const float height = static_cast<float>(GetTotalHeight()) * -3.78f;
  const float holes = static_cast<float>(GetTotalEmptySpace()) * -8.8f;
  const float over = static_cast<float>(GetTotalEmptyBlock()) * -0.59f;
  const float lines = static_cast<float>(GetCompleteLine()) * 8.2f;
  const float contacts = static_cast<float>(GetOtherBlockContect(piece)) * 3.7f;
  const float walls = static_cast<float>(GetWallContect(piece)) * 2.5f;
  const float floor = static_cast<float>(GetBottomContect(piece)) * 4.0f;
  float score = height + holes;
  score = score + over;
  score = score + lines;
  score = score + contacts;
  score = score + walls;
  score = score + floor;
  return score;
}

// --- filler, walls and doors -----------------------------------------------------------------

void PlayScene_MapGenerator::FillEmpty() {
  if (!m_pEmpty) {
    engine::LogHub::LogError("table error: the theme's map has no filler piece");
    return;
  }
  for (int i = 0; i < m_iMapWidthSize; ++i) {
    for (int j = 0; j < m_iMapHeightSize; ++j) {
      if (!IsFilledBlock(i, j)) SetMapPiece(*m_pEmpty, m_iOneBlockSize * i, m_iOneBlockSize * j);
    }
  }
}

void PlayScene_MapGenerator::CopyWall(const std::vector<PiecePtr>& variants, int x, int y) {
  if (variants.empty()) return;
  const PiecePtr& piece = variants[static_cast<std::size_t>(Draw(0, static_cast<int>(variants.size())))];
  if (piece) SetMapPiece(*piece, x, y);
}

void PlayScene_MapGenerator::CopyPiece(const PiecePtr& piece, int x, int y) {
  if (piece) SetMapPiece(*piece, x, y);
}

void PlayScene_MapGenerator::EdgeWallMake() {
  const int w = m_iMapWidthSellSzie;
  const int h = m_iMapHeightSellSize;
  const int mx = w / 2;
  const int my = h / 2;
  const auto gap = [this](Direction side) { return m_ePrevEdgePos == side || m_eNextEdgePos == side; };
  const bool topGap = gap(Direction::Top);
  const bool bottomGap = gap(Direction::Bottom);
  const bool leftGap = gap(Direction::Left);
  const bool rightGap = gap(Direction::Right);
  for (int x = 0; x < w; ++x) {
    if (topGap && (x == mx - 1 || x == mx)) continue;
    CopyWall(m_lEdgeTopWall, x, h);
  }
  for (int x = 0; x < w; ++x) {
    if (bottomGap && (x == mx - 1 || x == mx)) continue;
    CopyWall(m_lEdgeBottomWall, x, -1);
  }
  for (int y = 0; y < h; ++y) {
    if (leftGap && (y == my - 1 || y == my)) continue;
    CopyWall(m_lEdgeLeftWall, -1, y);
  }
  for (int y = 0; y < h; ++y) {
    if (rightGap && (y == my - 1 || y == my)) continue;
    CopyWall(m_lEdgeRightWall, w, y);
  }
  CopyPiece(m_pEdgeBottomLeftWall, -1, -1);
  CopyPiece(m_pEdgeBottomRightWall, w, -1);
  CopyPiece(m_pEdgeTopLeftWall, -1, h);
  CopyPiece(m_pEdgeTopRightWall, w, h);
}

namespace {
struct DoorSpot {
  int x;
  int y;
};
DoorSpot DoorAt(PlayScene_MapGenerator::Direction edge, int w, int h) {
  using D = PlayScene_MapGenerator::Direction;
  switch (edge) {
    case D::Top: return {w / 2 - 1, h};
    case D::Bottom: return {w / 2 - 1, -2};
    case D::Left: return {-2, h / 2 - 1};
    case D::Right: return {w, h / 2 - 1};
    case D::None: break;
  }
  return {0, 0};
}
}  // namespace

void PlayScene_MapGenerator::StartWallMake() {
  PiecePtr piece;
  switch (m_ePrevEdgePos) {
    case Direction::Top: piece = m_pPrevTopTile; break;
    case Direction::Bottom: piece = m_pPrevBottomTile; break;
    case Direction::Left: piece = m_pPrevLeftTile; break;
    case Direction::Right: piece = m_pPrevRightTile; break;
    case Direction::None: return;
  }
  const DoorSpot at = DoorAt(m_ePrevEdgePos, m_iMapWidthSellSzie, m_iMapHeightSellSize);
  CopyPiece(piece, at.x, at.y);
}

void PlayScene_MapGenerator::EndWallMake() {
  PiecePtr piece;
  switch (m_eNextEdgePos) {
    case Direction::Top: piece = m_pNextLockTopTile; break;
    case Direction::Bottom: piece = m_pNextLockBottomTile; break;
    case Direction::Left: piece = m_pNextLockLeftTile; break;
    case Direction::Right: piece = m_pNextLockRightTile; break;
    case Direction::None: return;
  }
  const DoorSpot at = DoorAt(m_eNextEdgePos, m_iMapWidthSellSzie, m_iMapHeightSellSize);
  CopyPiece(piece, at.x, at.y);
}

// --- finish --------------------------------------------------------------------------------------

void PlayScene_MapGenerator::FinishMap() {
  engine::tilemap::TileMapGroup* group = m_pMap.Get();
  m_pStartTile.Reset();
  m_pEndTile.Reset();
  if (group == nullptr) return;
  group->ClearAll();
  const std::size_t count = std::min(group->GetLayerCount(), m_lLayers.size());
  for (std::size_t k = 0; k < count; ++k) {
    engine::tilemap::TileMapLayer& layer = group->GetLayer(k);
    const TileGrid& grid = m_lLayers[k];
    for (int y = grid.GetMinY(); y < grid.GetMinY() + grid.GetHeight(); ++y) {
      for (int x = grid.GetMinX(); x < grid.GetMinX() + grid.GetWidth(); ++x) {
        const std::uint32_t value = grid.Get(x, y);
        if (value != EMPTY_BLOCK) layer.Set(x, y, value);
      }
    }
  }
  if (group->GetLayerCount() > 1) {
    for (engine::GameObject* child : group->GetLayer(1).GetGameObject().GetChildren()) {
      if (auto* start = child->GetComponent<StartTileObj>()) m_pStartTile = start;
      if (auto* end = child->GetComponent<EndTileObj>()) m_pEndTile = end;
    }
  }
  if (EndTileObj* door = m_pEndTile.Get()) door->SetLock(m_isLock);
  group->RebuildAll();
}
