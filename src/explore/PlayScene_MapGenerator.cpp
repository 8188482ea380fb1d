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
// Bottom and left doors start at cell -2, so the grids must reach that far out.
constexpr int kMargin = 2;  // wall and door cells around the area
}

// --- set-up and lookup ---------------------------------------------------------------------

PlayScene_MapGenerator::PlayScene_MapGenerator() = default;
PlayScene_MapGenerator::~PlayScene_MapGenerator() = default;

// The range excludes b, so callers pass a list's size as b and use the result as an index. The
// list must not be empty.
int PlayScene_MapGenerator::Draw(int a, int b) const {
  return m_fnRandomRange ? m_fnRandomRange(a, b) : engine::Random::Range(a, b);
}

PlayScene_MapGenerator::PiecePtr PlayScene_MapGenerator::LookUp(int id) const {
  return m_fnPieceLookup ? m_fnPieceLookup(id) : GetMapPiece(id);
}

// Goes from the selected map to its theme row, then from the theme's name to the resource
// "MapPiece_" plus the id. The first row with a matching id settles the search, even when its
// resource is absent.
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
  // Without a group the layer count keeps its present value, so layers can still be generated and
  // read through GetLayers.
  if (engine::tilemap::TileMapGroup* group = m_pMap.Get()) {
    m_iLayerCount = static_cast<int>(group->GetLayerCount());
  }
  m_pData = std::move(data);
  m_iNum = num;
  m_isLock = isLock;
  // Returning here leaves the sizes and layers of an earlier run untouched.
  if (!m_pData) {
    engine::LogHub::LogError("table error: stage " + std::to_string(num) + " has no stage row");
    return;
  }
  m_iMapWidthSize = std::max(0, m_pData->m_iSizeX);
  m_iMapHeightSize = std::max(0, m_pData->m_iSizeY);
  // Cell sizes must be set before ClearMap, which sizes the grids from them. Five blocks of 6
  // cells make an area 30 cells wide.
  m_iMapWidthSellSzie = m_iMapWidthSize * m_iOneBlockSize;
  m_iMapHeightSellSize = m_iMapHeightSize * m_iOneBlockSize;
  ClearMap();
  MakeMap();
}

void PlayScene_MapGenerator::ClearMap() {
  const int layers = std::max(1, m_iLayerCount);
  // Grids are allocated again when the layer count or area size changed, otherwise just emptied. A
  // 30 x 24 cell area needs 34 x 28 grids starting at (-2, -2).
  if (static_cast<int>(m_lLayers.size()) != layers || m_lLayers.empty() ||
      m_lLayers[0].GetWidth() != m_iMapWidthSellSzie + 2 * kMargin ||
      m_lLayers[0].GetHeight() != m_iMapHeightSellSize + 2 * kMargin) {
    m_lLayers.assign(static_cast<std::size_t>(layers),
                     TileGrid(-kMargin, -kMargin, m_iMapWidthSellSzie + 2 * kMargin, m_iMapHeightSellSize + 2 * kMargin));
  } else {
    for (TileGrid& layer : m_lLayers) {
      layer.Clear();
    }
  }
  // The measures are read from layer 0, so they are reset after the grids have been emptied.
  ResetMeasures();
}

bool PlayScene_MapGenerator::IsFilledBlock(int i, int j) const {
  return !m_lLayers.empty() && m_lLayers[0].Has(i * m_iOneBlockSize, j * m_iOneBlockSize);
}

void PlayScene_MapGenerator::SetMapPiece(const MapPiece& piece, int x, int y) {
  const auto& layers = piece.GetLayers();
  // Layers that only the piece or only the stage has are ignored.
  const std::size_t count = std::min(layers.size(), m_lLayers.size());
  for (std::size_t k = 0; k < count; ++k) m_lLayers[k].Paste(layers[k], x, y);
  // Placement and scoring rely on the measures, so a change to layer 0 must be followed by this
  // call.
  if (count > 0) SyncMeasures(x, y, layers[0].GetWidth(), layers[0].GetHeight());
}

void PlayScene_MapGenerator::DeleteMapPiece(const MapPiece& piece, int x, int y) {
  const auto& layers = piece.GetLayers();
  const std::size_t count = std::min(layers.size(), m_lLayers.size());
  for (std::size_t k = 0; k < count; ++k) {
    // Empties the piece's whole rectangle, including the blocks the piece itself leaves open.
    m_lLayers[k].Fill(x, y, layers[k].GetWidth(), layers[k].GetHeight(), EMPTY_BLOCK);
  }
  if (count > 0) SyncMeasures(x, y, layers[0].GetWidth(), layers[0].GetHeight());
}

// The contact measures in GetScore read m_iNowXIndex and m_iNowYIndex, not x and y, so the caller
// must set both to the same position first.
float PlayScene_MapGenerator::TryMapPiece(const MapPiece& piece, int x, int y) {
  // The score reads layer 0 only, and the trial ends with the piece's rectangle cleared on
  // every layer, so the other layers need not be copied first.
  const auto& layers = piece.GetLayers();
  if (!layers.empty() && !m_lLayers.empty()) {
    m_lLayers[0].Paste(layers[0], x, y);
    SyncMeasures(x, y, layers[0].GetWidth(), layers[0].GetHeight());
  }
  // Scoring has to happen while the piece still lies on layer 0, because height, holes and full
  // rows include it.
  const float score = GetScore(piece);
  DeleteMapPiece(piece, x, y);
  return score;
}

// --- the placement loop ----------------------------------------------------------------------

bool PlayScene_MapGenerator::SideCheck(const MapPiece& piece) const {
  for (const MapPiece::Block& b : piece.GetFilledBlocks()) {
    const int cx = m_iNowXIndex + m_iOneBlockSize * b.pi;
    // In an area 30 cells wide, a piece at x 24 with a block at pi 1 reaches x 30 and is refused.
    if (cx < 0 || cx >= m_iMapWidthSellSzie) return false;
  }
  return true;
}

bool PlayScene_MapGenerator::CruchCheck(const MapPiece& piece) {
  const TileGrid& base = m_lLayers[0];
  for (const MapPiece::Block& b : piece.GetFilledBlocks()) {
    const int cy = m_iNowYIndex + m_iOneBlockSize * b.pj;
    // Below the floor counts as a collision, and testing it first avoids a grid lookup there.
    if (cy < 0 || base.Has(m_iNowXIndex + m_iOneBlockSize * b.pi, cy)) {
      m_iNowYIndex += m_iOneBlockSize;
      return true;
    }
  }
  return false;
}

int PlayScene_MapGenerator::DropRow(const MapPiece& piece, int i) const {
  // Falling from the area's top row, the piece stops one row above the highest row at which
  // one of its blocks meets a filled block (the highest filled block of that column, which
  // the measures keep) or goes below the floor: the row CruchCheck stops at, stepping down.
  int hit = -1;
  for (const MapPiece::Block& b : piece.GetFilledBlocks()) {
    // This is the floor limit: a block at pj 0 would go below the floor at piece row -1.
    hit = std::max(hit, -b.pj - 1);
    // The index stays in range only because SideCheck has passed for this column.
    const int top = m_aColumnTop[static_cast<std::size_t>(i + b.pi)];
    // With a column top of 2, a block at pj 0 collides at piece row 2 and one at pj 1 already at
    // row 1. The highest such row decides.
    if (top >= 0) hit = std::max(hit, top - b.pj);
  }
  // One above the collision is the resting row. As hit starts at -1, the result is at least 0,
  // even for a piece whose lowest row is empty.
  return hit + 1;
}

// Works in two phases. Pieces are drawn at random until one fits nowhere; then the stage's list is
// tried piece by piece. A fit during that sweep returns to random drawing, and the loop ends when
// the sweep has used up its list.
void PlayScene_MapGenerator::PlacePieces() {
  const std::vector<std::int32_t>& ids = m_pData->m_aMapPieces;
  if (ids.empty()) {
    engine::LogHub::LogError("table error: stage " + std::to_string(m_pData->m_iId) + " lists no map pieces");
    return;
  }
  if (m_aColumnTop.size() != static_cast<std::size_t>(std::max(0, m_iMapWidthSize)) ||
      m_aRowFilled.size() != static_cast<std::size_t>(std::max(0, m_iMapHeightSize))) {
    ResetMeasures();
  }
  endCheck = false;
  m_lEndCheckMapPieceList.clear();
  while (true) {
    // An empty list after the column loop is the sign that the piece fits nowhere, so old
    // candidates must go.
    m_lScoreInfo.clear();
    PiecePtr piece;
    if (!endCheck) {
      piece = LookUp(ids[static_cast<std::size_t>(Draw(0, static_cast<int>(ids.size())))]);
    } else {
      if (m_lEndCheckMapPieceList.empty()) break;
      // The piece stays in the list while it is tried and is removed only if it fails.
      piece = m_lEndCheckMapPieceList.back();
    }
    // A piece without a block (or without a resource) can stand nowhere: it only counts as
    // a failed try, so the loop still ends.
    if (piece && !piece->GetFilledBlocks().empty()) {
      for (int i = 0; i < m_iMapWidthSize; ++i) {
        m_iNowXIndex = m_iOneBlockSize * i;
        if (!SideCheck(*piece)) continue;
        m_iNowYIndex = DropRow(*piece, i) * m_iOneBlockSize;
        // In an area 24 cells high, a 12-cell piece at y 12 has its top cell at 23 and passes; at
        // y 18 it reaches 29 and is skipped.
        if (m_iNowYIndex + piece->GetHeightCells() - 1 > m_iMapHeightSellSize) continue;
        const float score = TryMapPiece(*piece, m_iNowXIndex, m_iNowYIndex);
        m_lScoreInfo.push_back({score, m_iNowXIndex, m_iNowYIndex});
      }
    }
    if (!m_lScoreInfo.empty()) {
      // The list left from the sweep is stale after a placement; it is built again at the next
      // failure.
      endCheck = false;
      float best = m_lScoreInfo.front().m_iScore - 1.0f;
      for (const PosScoreInfo& c : m_lScoreInfo) {
        if (c.m_iScore > best) best = c.m_iScore;
      }
      std::size_t ties = 0;
      // Moves the best candidates to the front in place. Scores 3, 7, 7 give ties = 2, with the
      // two sevens in slots 0 and 1. Exact comparison works because best is one of the stored
      // scores, so at least one matches.
      for (const PosScoreInfo& c : m_lScoreInfo) {
        if (c.m_iScore == best) m_lScoreInfo[ties++] = c;
      }
      const PosScoreInfo pick = m_lScoreInfo[static_cast<std::size_t>(Draw(0, static_cast<int>(ties)))];
      // The trials cleared the piece again, so the chosen position has to be pasted for good.
      SetMapPiece(*piece, pick.m_iXPos, pick.m_iYPos);
      continue;
    }
    if (endCheck) {
      // Compares pointers, so a piece listed twice loses one entry per failure.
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
    // The piece that has just failed need not be tried again on an unchanged area, so one entry of
    // it is dropped. If it was the only one, generation is over.
    const auto it = std::find(m_lEndCheckMapPieceList.begin(), m_lEndCheckMapPieceList.end(), piece);
    if (it != m_lEndCheckMapPieceList.end()) m_lEndCheckMapPieceList.erase(it);
    if (m_lEndCheckMapPieceList.empty()) break;
  }
}

// The order matters: filler looks for blocks that placement left empty, doors go into the gaps the
// walls leave, and FinishMap copies the finished layers out.
void PlayScene_MapGenerator::MakeMap() {
  PlacePieces();
  FillEmpty();
  EdgeWallMake();
  StartWallMake();
  EndWallMake();
  FinishMap();
}

// --- the score -------------------------------------------------------------------------------

namespace {
/// Smallest k with k * b >= v (b > 0).
int CeilDiv(int v, int b) { return v >= 0 ? (v + b - 1) / b : -((-v) / b); }
/// Largest k with k * b <= v (b > 0).
int FloorDiv(int v, int b) { return v >= 0 ? v / b : -((-v + b - 1) / b); }
}  // namespace

void PlayScene_MapGenerator::ResetMeasures() {
  const int w = std::max(0, m_iMapWidthSize);
  const int h = std::max(0, m_iMapHeightSize);
  // Each column has h + 1 entries, the extra one for the row just above the area.
  const auto cells = static_cast<std::size_t>(w) * static_cast<std::size_t>(h + 1);
  m_aBlocks.assign(cells, 0);
  // A top of -1 gives an empty column the height top + 1 = 0.
  m_aColumnTop.assign(static_cast<std::size_t>(w), -1);
  m_aColumnHoles.assign(static_cast<std::size_t>(w), 0);
  m_aColumnOver.assign(static_cast<std::size_t>(w), 0);
  m_aRowFilled.assign(static_cast<std::size_t>(h), 0);
  m_iSumHeight = 0;
  m_iSumHoles = 0;
  m_iSumOver = 0;
  // A row of an area without columns counts as complete.
  m_iFullRows = w == 0 ? h : 0;
  for (int i = 0; i < w; ++i) {
    bool any = false;
    for (int j = 0; j <= h; ++j) {
      if (!IsFilledBlock(i, j)) continue;
      any = true;
      m_aBlocks[static_cast<std::size_t>(i) * static_cast<std::size_t>(h + 1) + static_cast<std::size_t>(j)] = 1;
      // The row above the area has no counter. A row is added to the full rows at the moment its
      // count reaches the width.
      if (j < h && ++m_aRowFilled[static_cast<std::size_t>(j)] == w) ++m_iFullRows;
    }
    // Empty columns already hold the right values from the assignments above.
    if (any) CountColumn(i);
  }
}

// Recounts one column from m_aBlocks and adds just the difference to the sums. A column filled as
// 1, 0, 1, 1 from the bottom has top 3, height 4, one hole and a run of 2 above it.
void PlayScene_MapGenerator::CountColumn(int i) {
  const int h = m_iMapHeightSize;
  const unsigned char* column = m_aBlocks.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(h + 1);
  int top = h;
  while (top >= 0 && column[top] == 0) --top;
  int holes = 0;
  for (int j = 0; j < top; ++j) holes += column[j] == 0 ? 1 : 0;
  int over = 0;
  // A hole below the top guarantees that the loop meets an empty block before j falls below 0.
  if (holes > 0) {
    int j = top;
    while (column[j] != 0) {
      ++over;
      --j;
    }
  }
  const auto at = static_cast<std::size_t>(i);
  // Both sides are heights, so a column going from empty (-1) to top 3 adds 4.
  m_iSumHeight += (top + 1) - (m_aColumnTop[at] + 1);
  m_iSumHoles += holes - m_aColumnHoles[at];
  m_iSumOver += over - m_aColumnOver[at];
  m_aColumnTop[at] = top;
  m_aColumnHoles[at] = holes;
  m_aColumnOver[at] = over;
}

void PlayScene_MapGenerator::SyncMeasures(int x, int y, int w, int h) {
  const int width = std::max(0, m_iMapWidthSize);
  const int height = std::max(0, m_iMapHeightSize);
  // The stored measures belong to another area size; a full rebuild also covers the changed
  // rectangle.
  if (m_aColumnTop.size() != static_cast<std::size_t>(width) ||
      m_aRowFilled.size() != static_cast<std::size_t>(height)) {
    ResetMeasures();
    return;
  }
  if (w <= 0 || h <= 0 || m_iOneBlockSize <= 0) return;
  const int b = m_iOneBlockSize;
  // Rounding up at the start and down at the end selects blocks whose lower-left cell is inside.
  // Cells 7 to 12 give block 2 alone, and a wall at x -1 of width 1 gives an empty range.
  const int i0 = std::max(0, CeilDiv(x, b));
  const int i1 = std::min(width - 1, FloorDiv(x + w - 1, b));
  const int j0 = std::max(0, CeilDiv(y, b));
  // The limit is height, not height - 1, so that the row above the area is followed too.
  const int j1 = std::min(height, FloorDiv(y + h - 1, b));
  for (int i = i0; i <= i1; ++i) {
    unsigned char* column = m_aBlocks.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(height + 1);
    bool changed = false;
    for (int j = j0; j <= j1; ++j) {
      const unsigned char now = IsFilledBlock(i, j) ? 1 : 0;
      // Unchanged blocks are passed over, otherwise the row counters would count them twice.
      if (column[j] == now) continue;
      column[j] = now;
      changed = true;
      if (j == height) continue;
      int& row = m_aRowFilled[static_cast<std::size_t>(j)];
      // The number of full rows changes only when a row's count reaches the width or drops from
      // it.
      if (now != 0) {
        if (++row == width) ++m_iFullRows;
      } else if (row-- == width) {
        --m_iFullRows;
      }
    }
    // Runs once the column's blocks are all up to date, since the recount reads the whole column.
    if (changed) CountColumn(i);
  }
}

// Returns a kept sum, as the next three measures do, so it is current only after layer 0 changes
// have gone through SyncMeasures or ResetMeasures.
int PlayScene_MapGenerator::GetTotalHeight() const { return m_iSumHeight; }

int PlayScene_MapGenerator::GetTotalEmptySpace() const { return m_iSumHoles; }

int PlayScene_MapGenerator::GetTotalEmptyBlock() const { return m_iSumOver; }

int PlayScene_MapGenerator::GetCompleteLine() const { return m_iFullRows; }

// Counts touching sides, not neighbours: a filled block touched by two blocks of the piece adds 2.
int PlayScene_MapGenerator::GetOtherBlockContect(const MapPiece& piece) const {
  static constexpr int kNeighbours[4][2] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
  const TileGrid& base = m_lLayers[0];
  int sum = 0;
  for (const MapPiece::Block& b : piece.GetFilledBlocks()) {
    for (const auto& d : kNeighbours) {
      const int ni = b.pi + d[0];
      const int nj = b.pj + d[1];
      // The piece is already on layer 0 during a trial, so its own blocks must be left out.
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
    // For a 30-cell width these are x 0 and x 24. In an area one block wide, a block touches both
    // walls but counts once.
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

// Height, holes, runs and full rows cover the whole area, while the contacts concern this piece
// alone. A single block in the corner of an empty area 5 blocks wide scores -3.78 + 2.5 + 4.0 =
// 2.72; away from the walls it scores 0.22.
float PlayScene_MapGenerator::GetScore(const MapPiece& piece) const {
  const float height = static_cast<float>(GetTotalHeight()) * -3.78f;
  const float holes = static_cast<float>(GetTotalEmptySpace()) * -8.8f;
  const float over = static_cast<float>(GetTotalEmptyBlock()) * -0.59f;
  const float lines = static_cast<float>(GetCompleteLine()) * 8.2f;
  const float contacts = static_cast<float>(GetOtherBlockContect(piece)) * 3.7f;
  const float walls = static_cast<float>(GetWallContect(piece)) * 2.5f;
  const float floor = static_cast<float>(GetBottomContect(piece)) * 4.0f;
  // Float sums depend on the order of addition and PlacePieces compares scores with ==, so
  // regrouping the terms could change which positions tie.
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
  // Without a filler the empty blocks stay open, and MakeMap still goes on to the walls.
  if (!m_pEmpty) {
    engine::LogHub::LogError("table error: the theme's map has no filler piece");
    return;
  }
  for (int i = 0; i < m_iMapWidthSize; ++i) {
    for (int j = 0; j < m_iMapHeightSize; ++j) {
      // The block is tested on the current layer 0, so one filled by an earlier copy is passed
      // over.
      if (!IsFilledBlock(i, j)) SetMapPiece(*m_pEmpty, m_iOneBlockSize * i, m_iOneBlockSize * j);
    }
  }
}

void PlayScene_MapGenerator::CopyWall(const std::vector<PiecePtr>& variants, int x, int y) {
  // Also keeps Draw from being called with an empty range.
  if (variants.empty()) return;
  // The draw happens before the null check, so a null variant still uses up a random number.
  const PiecePtr& piece = variants[static_cast<std::size_t>(Draw(0, static_cast<int>(variants.size())))];
  if (piece) SetMapPiece(*piece, x, y);
}

void PlayScene_MapGenerator::CopyPiece(const PiecePtr& piece, int x, int y) {
  if (piece) SetMapPiece(*piece, x, y);
}

void PlayScene_MapGenerator::EdgeWallMake() {
  const int w = m_iMapWidthSellSzie;
  const int h = m_iMapHeightSellSize;
  // A gap is the two cells around the middle: for w = 30, x 14 and 15.
  const int mx = w / 2;
  const int my = h / 2;
  const auto gap = [this](Direction side) { return m_ePrevEdgePos == side || m_eNextEdgePos == side; };
  const bool topGap = gap(Direction::Top);
  const bool bottomGap = gap(Direction::Bottom);
  const bool leftGap = gap(Direction::Left);
  const bool rightGap = gap(Direction::Right);
  for (int x = 0; x < w; ++x) {
    // Gap cells make no draw. With the fixed side order of top, bottom, left, right, this
    // determines which draw belongs to which wall cell.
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
  // The side loops stop at the area's edges, so the four corner cells are set here.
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
// Gives the lower-left cell of the door piece, lined up with the gap from EdgeWallMake. For 30 x
// 24 cells: top (14, 24), bottom (14, -2), left (-2, 11), right (30, 11).
DoorSpot DoorAt(PlayScene_MapGenerator::Direction edge, int w, int h) {
  using D = PlayScene_MapGenerator::Direction;
  switch (edge) {
    case D::Top: return {w / 2 - 1, h};
    case D::Bottom: return {w / 2 - 1, -2};
    case D::Left: return {-2, h / 2 - 1};
    case D::Right: return {w, h / 2 - 1};
    // Both callers return on None before asking for a position.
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
  // A null piece is skipped, which leaves the gap in the wall open.
  CopyPiece(piece, at.x, at.y);
}

void PlayScene_MapGenerator::EndWallMake() {
  PiecePtr piece;
  // The same exit pieces are used whatever m_isLock says; FinishMap passes the lock state to the
  // door object.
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
  // Both references are cleared before the early return, so they cannot keep pointing at doors of
  // an earlier map.
  m_pStartTile.Reset();
  m_pEndTile.Reset();
  if (group == nullptr) return;
  // Empty cells are not written below, so tiles of the previous map would remain without this.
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
  // Door objects are looked for among the children of layer 1 only, after the cells have been
  // written. If several match, the last one is kept.
  if (group->GetLayerCount() > 1) {
    for (engine::GameObject* child : group->GetLayer(1).GetGameObject().GetChildren()) {
      if (auto* start = child->GetComponent<StartTileObj>()) m_pStartTile = start;
      if (auto* end = child->GetComponent<EndTileObj>()) m_pEndTile = end;
    }
  }
  if (EndTileObj* door = m_pEndTile.Get()) door->SetLock(m_isLock);
  group->RebuildAll();
}
