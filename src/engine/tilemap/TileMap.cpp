// Tile map layers and groups: storage, tile objects, coordinates, solid-cell rebuild.

#include "engine/tilemap/TileMap.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/physics/TileGridCollider2D.h"

namespace engine::tilemap {

namespace {
// Shared by each layer built or set without a tile set, so m_pTileSet holds a set in either case
// and Set, GetTile and Rebuild can call Find on it without a null check.
const std::shared_ptr<const TileSet>& EmptySet() {
  static const std::shared_ptr<const TileSet> set = std::make_shared<const TileSet>();
  return set;
}
}  // namespace

// --- settings -----------------------------------------------------------------------------

TileMapLayer::TileMapLayer() : m_pTileSet(EmptySet()) {}

TileMapLayer::TileMapLayer(std::shared_ptr<const TileSet> tileSet, Vector2 cellSize)
    : m_pTileSet(tileSet ? std::move(tileSet) : EmptySet()) {
  // Goes through the setter so that a zero or negative component leaves the member's default in
  // place.
  SetCellSize(cellSize);
}

TileMapLayer::~TileMapLayer() = default;

// Cells store bare values that mean something only in the current set, so a swap is refused while
// any tile is left. ClearAll brings the count back to 0 and allows it. A null set becomes the
// shared empty one.
void TileMapLayer::SetTileSet(std::shared_ptr<const TileSet> tileSet) {
  if (m_iTileCount != 0) throw TileError("the tile set of a layer with tiles cannot change");
  m_pTileSet = tileSet ? std::move(tileSet) : EmptySet();
}

// Each axis is checked by itself: (2, 0) changes the width and keeps the old height. NaN fails the
// comparison too. LocalToCell divides by these values, so they must stay above zero.
void TileMapLayer::SetCellSize(Vector2 size) {
  if (size.x > 0.0f) m_vCellSize.x = size.x;
  if (size.y > 0.0f) m_vCellSize.y = size.y;
}

// --- cells -----------------------------------------------------------------------------------

void TileMapLayer::Grow(int x, int y) {
  // The new rectangle holds the old one and the cell, with room to spare on the side it grew,
  // so that filling a map cell by cell costs amortised constant time.
  std::int64_t x0 = m_iOriginX;
  std::int64_t y0 = m_iOriginY;
  std::int64_t x1 = x0 + static_cast<std::int64_t>(m_iWidth);
  std::int64_t y1 = y0 + static_cast<std::int64_t>(m_iHeight);
  // With no storage yet, the rectangle starts as the one cell. The cell then lies inside it, so no
  // spare is added: a first write at (5, 5) gives 1 x 1 storage.
  if (m_iWidth == 0 || m_iHeight == 0) {
    x0 = x;
    y0 = y;
    x1 = static_cast<std::int64_t>(x) + 1;
    y1 = static_cast<std::int64_t>(y) + 1;
  }
  // Spare is half the current side, at least 8. Columns 0 to 39 with a write at x = 40 give spare
  // 20 and x1 = 61; a write at x = -1 instead gives x0 = -21.
  const std::int64_t spareX = std::max<std::int64_t>(8, (x1 - x0) / 2);
  const std::int64_t spareY = std::max<std::int64_t>(8, (y1 - y0) / 2);
  if (x < x0) x0 = static_cast<std::int64_t>(x) - spareX;
  if (x >= x1) x1 = static_cast<std::int64_t>(x) + 1 + spareX;
  if (y < y0) y0 = static_cast<std::int64_t>(y) - spareY;
  if (y >= y1) y1 = static_cast<std::int64_t>(y) + 1 + spareY;
  constexpr std::int64_t kLow = INT32_MIN;
  // x1 and y1 are exclusive ends, so the limit is one past INT32_MAX. The sums above are 64-bit
  // and cannot wrap before they are clamped here.
  constexpr std::int64_t kHigh = static_cast<std::int64_t>(INT32_MAX) + 1;
  x0 = std::max(x0, kLow);
  y0 = std::max(y0, kLow);
  x1 = std::min(x1, kHigh);
  y1 = std::min(y1, kHigh);
  const auto width = static_cast<std::size_t>(x1 - x0);
  const auto height = static_cast<std::size_t>(y1 - y0);
  // The spare counts towards these limits; 8192 x 8192 is exactly 2^26 cells and still passes. The
  // throw comes before any member is changed, so the layer keeps its old contents.
  if (width > 65536 || height > 65536 || width * height > (std::size_t{1} << 26)) {
    throw TileError("tile map layer too large to hold cell (" + std::to_string(x) + ", " + std::to_string(y) + ")");
  }
  std::vector<TileValue> cells(width * height, kEmptyTile);
  for (std::size_t row = 0; row < m_iHeight; ++row) {
    // Old rows move by the distance between the origins: with the old origin y at 0 and y0 at -8,
    // old row 0 lands in new row 8.
    const auto ny = static_cast<std::size_t>(m_iOriginY + static_cast<std::int64_t>(row) - y0);
    const auto nx = static_cast<std::size_t>(m_iOriginX - x0);
    std::copy_n(m_lCells.begin() + static_cast<std::ptrdiff_t>(row * m_iWidth), m_iWidth,
                cells.begin() + static_cast<std::ptrdiff_t>(ny * width + nx));
  }
  m_lCells = std::move(cells);
  m_iOriginX = static_cast<int>(x0);
  m_iOriginY = static_cast<int>(y0);
  m_iWidth = width;
  m_iHeight = height;
}

void TileMapLayer::DestroyTileObject(int x, int y) {
  if (m_dTileObjects.empty()) return;
  const auto it = m_dTileObjects.find(Key(x, y));
  if (it == m_dTileObjects.end()) return;
  GameObject* object = it->second.Get();
  // The entry goes before the object does, so code run by the destruction no longer finds it here,
  // and the iterator is not used after such code may have changed the map.
  m_dTileObjects.erase(it);
  if (object != nullptr) DestroyImmediate(*object);
}

// The value is looked up before anything is touched, so an unknown one throws and leaves the cell,
// its object and the counters as they were.
void TileMapLayer::Set(int x, int y, TileValue value) {
  const Tile* tile = nullptr;
  if (value != kEmptyTile) {
    tile = m_pTileSet->Find(value);
    if (tile == nullptr) {
      throw TileError("unknown tile value " + std::to_string(value) + " written at cell (" + std::to_string(x) +
                      ", " + std::to_string(y) + ")");
    }
  }
  const TileValue old = Get(x, y);
  if (old == value) return;
  if (value == kEmptyTile) {
    // Clearing a cell outside the storage changes nothing (it is empty already).
  } else if (x < m_iOriginX || y < m_iOriginY ||
             static_cast<std::size_t>(static_cast<std::int64_t>(x) - m_iOriginX) >= m_iWidth ||
             static_cast<std::size_t>(static_cast<std::int64_t>(y) - m_iOriginY) >= m_iHeight) {
    Grow(x, y);
  }
  DestroyTileObject(x, y);
  // The index is worked out after Grow and DestroyTileObject, since growing moves the origin and
  // replaces the storage. A clearing write gets here only if the cell held a tile, so it lies
  // inside the storage.
  const auto ux = static_cast<std::size_t>(static_cast<std::int64_t>(x) - m_iOriginX);
  const auto uy = static_cast<std::size_t>(static_cast<std::int64_t>(y) - m_iOriginY);
  m_lCells[uy * m_iWidth + ux] = value;
  m_isDirty = true;
  if (old == kEmptyTile) ++m_iTileCount;
  // The extent is not shrunk when a tile is cleared, so it bounds the tiles but may be larger than
  // they need.
  if (value == kEmptyTile) {
    --m_iTileCount;
    return;
  }
  if (m_kExtent.IsEmpty()) {
    m_kExtent = CellBounds{x, y, 1, 1};
  } else {
    const int x0 = std::min(m_kExtent.xMin, x);
    const int y0 = std::min(m_kExtent.yMin, y);
    // Widening works on exclusive ends: xMin 2 and width 3 end at 5, so a write at x = 7 moves the
    // end to 8 and the width becomes 6.
    const int x1 = std::max(m_kExtent.xMin + m_kExtent.width, x + 1);
    const int y1 = std::max(m_kExtent.yMin + m_kExtent.height, y + 1);
    m_kExtent = CellBounds{x0, y0, x1 - x0, y1 - y0};
  }
  // The tile is non-null here, because empty values have returned above and unknown ones have
  // thrown. The object becomes a child of the layer's object, which is why its position is set in
  // local space.
  if (tile->m_pTileObject) {
    GameObject& object = tile->m_pTileObject->Instantiate(&GetGameObject());
    object.GetTransform().SetLocalPosition(GetCellCenterLocal(x, y));
    m_dTileObjects[Key(x, y)] = Ref<GameObject>(object);
  }
}

void TileMapLayer::ClearAll() {
  // Copy out first: destroying an object may run callbacks that write the layer.
  std::vector<Ref<GameObject>> objects;
  objects.reserve(m_dTileObjects.size());
  for (auto& [key, ref] : m_dTileObjects) objects.push_back(ref);
  m_dTileObjects.clear();
  for (const Ref<GameObject>& ref : objects) {
    if (GameObject* o = ref.Get()) DestroyImmediate(*o);
  }
  // The storage keeps its size and origin, so refilling the same area needs no Grow.
  std::fill(m_lCells.begin(), m_lCells.end(), kEmptyTile);
  if (m_iTileCount != 0) m_isDirty = true;
  m_iTileCount = 0;
  m_kExtent = CellBounds{};
}

const Tile* TileMapLayer::GetTile(int x, int y) const {
  const TileValue v = Get(x, y);
  return v == kEmptyTile ? nullptr : m_pTileSet->Find(v);
}

ColliderType TileMapLayer::GetColliderType(int x, int y) const {
  const Tile* t = GetTile(x, y);
  return t != nullptr ? t->m_eColliderType : ColliderType::None;
}

std::optional<int> TileMapLayer::GetIntParameter(int x, int y, std::string_view name) const {
  const Tile* t = GetTile(x, y);
  return t != nullptr ? t->GetIntParameter(name) : std::nullopt;
}

// Null when the cell has no entry, and also when the entry's reference no longer yields an object.
GameObject* TileMapLayer::GetTileObject(int x, int y) const {
  const auto it = m_dTileObjects.find(Key(x, y));
  return it != m_dTileObjects.end() ? it->second.Get() : nullptr;
}

// --- coordinates ---------------------------------------------------------------------------------

CellPos TileMapLayer::LocalToCell(Vector2 local) const {
  // Truncation toward zero; values beyond the int range saturate.
  const auto cell = [](float v, float size) {
    const float q = v / size;
    // The negated comparisons also catch NaN, which ends up here as INT32_MIN. Casting NaN or an
    // out-of-range float to int would be undefined.
    if (!(q > -2147483648.0f)) return INT32_MIN;
    if (!(q < 2147483648.0f)) return INT32_MAX;
    return static_cast<int>(q);
  };
  return CellPos{cell(local.x, m_vCellSize.x), cell(local.y, m_vCellSize.y)};
}

CellPos TileMapLayer::WorldToCell(Vector3 world) const {
  const Vector3 local = GetTransform().InverseTransformPoint(world);
  return LocalToCell(Vector2{local.x, local.y});
}

// The half cell moves from corner to centre: with cells of 2 x 1, cell (3, -1) has its centre at
// (7, -0.5).
Vector3 TileMapLayer::GetCellCenterLocal(int x, int y) const {
  return Vector3{m_vCellSize.x * (static_cast<float>(x) + 0.5f), m_vCellSize.y * (static_cast<float>(y) + 0.5f), 0.0f};
}

Vector3 TileMapLayer::GetCellCenterWorld(int x, int y) const {
  return GetTransform().TransformPoint(GetCellCenterLocal(x, y));
}

// --- colliders ------------------------------------------------------------------------------------

void TileMapLayer::Rebuild() {
  m_lSolidCells.clear();
  ForEachTile([this](int x, int y, TileValue v) {
    const Tile* t = m_pTileSet->Find(v);
    if (t != nullptr && t->IsSolid()) m_lSolidCells.push_back(CellPos{x, y});
  });
  // Cleared before the receivers run, so a tile written by one of them marks the layer dirty
  // again.
  m_isDirty = false;
  // Collected first: a receiver may add components to this object.
  m_lReceiverScratch.clear();
  for (const auto& c : GetGameObject().GetAllComponents()) {
    if (auto* receiver = dynamic_cast<ISolidCellReceiver*>(c.get())) m_lReceiverScratch.push_back(receiver);
  }
  // An empty list is passed on too, so receivers learn when no solid cell is left.
  for (ISolidCellReceiver* receiver : m_lReceiverScratch) receiver->SetSolidCells(m_lSolidCells, m_vCellSize);
  // The physics collider of the layer: cells in the layer's own space, origin at cell (0, 0).
  if (auto* grid = GetGameObject().GetComponent<physics::TileGridCollider2D>()) {
    m_lGridScratch.clear();
    for (const CellPos& c : m_lSolidCells) m_lGridScratch.push_back(physics::TileCell{c.x, c.y});
    grid->SetSolidCells(m_vCellSize, Vector2{}, m_lGridScratch);
  }
}

// --- group ----------------------------------------------------------------------------------------

TileMapLayer& TileMapGroup::AddLayer(std::string name, std::shared_ptr<const TileSet> tileSet, Vector2 cellSize) {
  GameObject& child = GameObject::Create(std::move(name), &GetGameObject());
  return child.AddComponent<TileMapLayer>(std::move(tileSet), cellSize);
}

std::size_t TileMapGroup::GetLayerCount() const {
  std::size_t count = 0;
  for (const GameObject* child : GetGameObject().GetChildren()) {
    if (child->GetComponent<TileMapLayer>() != nullptr) ++count;
  }
  return count;
}

// An index counts only direct children that have a TileMapLayer. With children layer, plain
// object, layer, index 1 is the third child. Tile objects sit below the layers and are not
// visited.
TileMapLayer* TileMapGroup::FindLayer(std::size_t index) const {
  std::size_t i = 0;
  for (const GameObject* child : GetGameObject().GetChildren()) {
    if (TileMapLayer* layer = child->GetComponent<TileMapLayer>()) {
      if (i == index) return layer;
      ++i;
    }
  }
  return nullptr;
}

TileMapLayer& TileMapGroup::GetLayer(std::size_t index) const {
  if (TileMapLayer* layer = FindLayer(index)) return *layer;
  throw std::out_of_range("tile map group has no layer " + std::to_string(index));
}

void TileMapGroup::ClearAll() {
  const std::size_t count = GetLayerCount();
  for (std::size_t i = 0; i < count; ++i) GetLayer(i).ClearAll();
}

// Rebuilds each layer whether or not it is dirty.
void TileMapGroup::RebuildAll() {
  const std::size_t count = GetLayerCount();
  for (std::size_t i = 0; i < count; ++i) GetLayer(i).Rebuild();
}

}  // namespace engine::tilemap
