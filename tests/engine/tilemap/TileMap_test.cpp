// Tile map layers: cells with negative coordinates, tile objects made and destroyed at once,
// world-to-cell truncation, the solid-cell rebuild, groups, and the light radius tween.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/EngineCore.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/TileGridCollider2D.h"
#include "engine/tilemap/Light2D.h"
#include "engine/tilemap/TileMap.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/tween/TweenManager.h"

namespace engine::tilemap {
namespace {

// Exercises tile layers through the calls a game would make. The fixture registers four tiles, and
// the tests write them into cells and watch two kinds of effect: tile objects come and go during
// Set itself, while solid cells reach their receivers only when Rebuild() is called. DoorMarker
// and SolidRecorder make those effects visible by counting live objects and storing what a rebuild
// passes on. Further tests cover the mapping between world and cells, groups of layers, and a
// light whose radius is tweened by ticking the engine.
constexpr TileValue kFloor = 0;
constexpr TileValue kWall = 1;
constexpr TileValue kSafe = 2;
// Tile values need not be consecutive: 3 to 6 are not registered. Value 0 is a real tile, not the
// empty cell.
constexpr TileValue kDoor = 7;

/// Counts the tile objects alive.
class DoorMarker : public Component {
 public:
  // One counter serves all markers. It is returned by reference so that the fixture can set it
  // back to zero.
  static int& Alive() {
    static int alive = 0;
    return alive;
  }
  void Awake() override { ++Alive(); }
  void OnDestroy() override { --Alive(); }
};

/// Records what a layer's rebuild hands over.
class SolidRecorder : public Component, public ISolidCellReceiver {
 public:
  // Replaces the list on each call, so m_lCells shows the latest rebuild only, while m_iCalls
  // counts them all.
  void SetSolidCells(const std::vector<CellPos>& cells, Vector2 cellSize) override {
    m_lCells = cells;
    m_vSize = cellSize;
    ++m_iCalls;
  }
  std::vector<CellPos> m_lCells;
  Vector2 m_vSize{};
  int m_iCalls = 0;
};

class TileMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset();
    auto set = std::make_shared<TileSet>();
    set->Set(kFloor, Tile{"floor", ColliderType::None, {}, nullptr, "", "floor"});
    set->Set(kWall, Tile{"wall", ColliderType::Grid, {}, nullptr, "", "wall"});
    set->Set(kSafe, Tile{"safe", ColliderType::None, {{"Type", 1}}, nullptr, "", "safe"});
    // The function runs on each new object made from the prefab, so one live door means one live
    // marker.
    auto door = std::make_shared<const Prefab>("Door", [](GameObject& root) { root.AddComponent<DoorMarker>(); });
    set->Set(kDoor, Tile{"door", ColliderType::None, {}, door, "Door", "door"});
    // The set is filled through the local pointer and kept as const, so the tests and layers share
    // it read-only.
    m_pTiles = set;
  }
  void TearDown() override { Reset(); }
  static void Reset() {
    Engine::Reset();
    tween::TweenManager::Get().Reset();
    // Zeroed last: an OnDestroy that runs during Engine::Reset() lowers the counter, and zeroing
    // it earlier could leave it negative.
    DoorMarker::Alive() = 0;
  }
  TileMapLayer& MakeLayer(Vector2 cellSize = {1.0f, 1.0f}) {
    GameObject& map = GameObject::Create("Map");
    // The map's z of 10 makes local and world positions differ, so a test can tell which of the
    // two it got.
    map.GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
    return map.AddComponent<TileMapGroup>().AddLayer("Blocks", m_pTiles, cellSize);
  }
  std::shared_ptr<const TileSet> m_pTiles;
};

TEST_F(TileMapTest, CellsAnywhereIncludingNegativeOnesKeepTheirValuesAsStorageGrows) {
  TileMapLayer& layer = MakeLayer();
  EXPECT_EQ(layer.Get(0, 0), kEmptyTile);
  // Reading far outside the stored area gives an empty cell.
  EXPECT_EQ(layer.Get(-100000, 5), kEmptyTile);
  layer.Set(3, 4, kWall);
  layer.Set(-2, -1, kFloor);
  // Lies far from the two cells before it on both axes, so the storage has to grow without moving
  // the values already written.
  layer.Set(-300, 250, kSafe);
  layer.Set(40, -2, kWall);
  EXPECT_EQ(layer.Get(3, 4), kWall);
  EXPECT_EQ(layer.Get(-2, -1), kFloor);
  EXPECT_EQ(layer.Get(-300, 250), kSafe);
  EXPECT_EQ(layer.Get(40, -2), kWall);
  EXPECT_EQ(layer.Get(-1, -1), kEmptyTile);
  EXPECT_EQ(layer.GetTileCount(), 4u);
  const CellBounds extent = layer.GetExtent();
  EXPECT_EQ(extent.xMin, -300);
  EXPECT_EQ(extent.yMin, -2);
  // Both ends count: x runs from -300 to 40, which is 341 cells, and y from -2 to 250, which is
  // 253.
  EXPECT_EQ(extent.width, 341);
  EXPECT_EQ(extent.height, 253);
  EXPECT_EQ(layer.GetIntParameter(-300, 250, "Type"), 1);
  // A tile without the parameter gives nullopt, which a caller can tell from a parameter of 0.
  EXPECT_EQ(layer.GetIntParameter(3, 4, "Type"), std::nullopt);
  EXPECT_EQ(layer.GetColliderType(3, 4), ColliderType::Grid);
  EXPECT_EQ(layer.GetColliderType(9, 9), ColliderType::None);
  layer.Set(-2, -1, kEmptyTile);
  EXPECT_EQ(layer.Get(-2, -1), kEmptyTile);
  EXPECT_EQ(layer.GetTileCount(), 3u);
  layer.Set(1000, 1000, kEmptyTile);  // clearing far outside is a no-op
  EXPECT_EQ(layer.GetTileCount(), 3u);
  // An unregistered value throws before anything is written, so the cell is still empty
  // afterwards.
  EXPECT_THROW(layer.Set(0, 0, 99), TileError);
  EXPECT_EQ(layer.Get(0, 0), kEmptyTile);
  layer.ClearAll();
  EXPECT_EQ(layer.GetTileCount(), 0u);
  EXPECT_EQ(layer.Get(3, 4), kEmptyTile);
  EXPECT_TRUE(layer.GetExtent().IsEmpty());
}

TEST_F(TileMapTest, WritingATileWithATemplateMakesItsObjectAtOnceAndOverwritingDestroysIt) {
  TileMapLayer& layer = MakeLayer({0.5f, 2.0f});
  layer.Set(-3, 2, kDoor);
  GameObject* door = layer.GetTileObject(-3, 2);
  ASSERT_NE(door, nullptr);
  EXPECT_EQ(DoorMarker::Alive(), 1);
  EXPECT_EQ(door->GetName(), "Door(Clone)");
  EXPECT_EQ(door->GetParent(), &layer.GetGameObject());
  // The centre of cell (-3, 2) with cells of 0.5 x 2: -2.5 * 0.5 = -1.25 and 2.5 * 2 = 5. The
  // world position adds the map's z.
  EXPECT_EQ(door->GetTransform().GetLocalPosition(), (Vector3{-1.25f, 5.0f, 0.0f}));
  EXPECT_EQ(door->GetTransform().GetPosition(), (Vector3{-1.25f, 5.0f, 10.0f}));
  // The Ref turns false once the object is destroyed; the plain pointer could not show that.
  const Ref<GameObject> ref(door);
  layer.Set(-3, 2, kDoor);  // the same value: the object stays
  EXPECT_TRUE(ref);
  layer.Set(-3, 2, kFloor);  // overwritten: gone at once
  EXPECT_FALSE(ref);
  EXPECT_EQ(DoorMarker::Alive(), 0);
  EXPECT_EQ(layer.GetTileObject(-3, 2), nullptr);

  layer.Set(0, 0, kDoor);
  layer.Set(1, 0, kDoor);
  EXPECT_EQ(DoorMarker::Alive(), 2);
  EXPECT_EQ(layer.GetGameObject().GetChildCount(), 2u);
  // Clearing one cell destroys that cell's door only; its neighbour stays alive.
  layer.Set(0, 0, kEmptyTile);
  EXPECT_EQ(DoorMarker::Alive(), 1);
  layer.ClearAll();
  EXPECT_EQ(DoorMarker::Alive(), 0);
  EXPECT_EQ(layer.GetGameObject().GetChildCount(), 0u);
}

TEST_F(TileMapTest, WorldToCellTruncatesTowardZero) {
  TileMapLayer& layer = MakeLayer({0.64f, 0.5f});
  struct Case {
    float x, y;
    int cx, cy;
  };
  // The cell is the quotient with its fraction cut off: -0.7 / 0.64 is about -1.09 and gives -1,
  // but -0.3 / 0.64 gives 0. 19.2 and 3.2 lie exactly on cell borders (30 and 5), where a slightly
  // low float result would give one cell less.
  const Case cases[] = {
      {0.0f, 0.0f, 0, 0},     {0.63f, 0.49f, 0, 0},   {0.65f, 0.51f, 1, 1},   {-0.3f, -0.2f, 0, 0},
      {-0.7f, -0.6f, -1, -1}, {-1.3f, 2.6f, -2, 5},   {19.2f, -0.01f, 30, 0}, {3.2f, 1.25f, 5, 2},
  };
  for (const Case& c : cases) {
    const CellPos cell = layer.WorldToCell({c.x, c.y, 10.0f});
    EXPECT_EQ(cell.x, c.cx) << c.x;
    EXPECT_EQ(cell.y, c.cy) << c.y;
  }
  // A cell's centre maps back to the cell for cells at or above 0; below 0 truncation lands
  // one cell closer to zero (cell -1's centre -0.32 gives 0). The map's depth does not matter.
  for (int x = -3; x <= 3; ++x) {
    const Vector3 centre = layer.GetCellCenterWorld(x, 2);
    EXPECT_FLOAT_EQ(centre.z, 10.0f);
    const CellPos back = layer.WorldToCell(centre);
    // For x = -3 the centre is -2.5 * 0.64 = -1.6, which divides back to -2.5 and is cut to -2,
    // that is x + 1.
    EXPECT_EQ(back.x, x < 0 ? x + 1 : x);
    EXPECT_EQ(back.y, 2);
  }
}

TEST_F(TileMapTest, RebuildHandsTheSolidCellsToTheReceiversInRowOrder) {
  TileMapLayer& layer = MakeLayer({2.0f, 2.0f});
  SolidRecorder& rec = layer.GetGameObject().AddComponent<SolidRecorder>();
  layer.Set(1, 1, kWall);
  layer.Set(-1, 1, kWall);
  layer.Set(0, -2, kWall);
  layer.Set(5, 5, kFloor);
  layer.Set(6, 5, kDoor);
  EXPECT_TRUE(layer.IsDirty());
  EXPECT_EQ(rec.m_iCalls, 0);  // nothing until the rebuild
  layer.Rebuild();
  EXPECT_FALSE(layer.IsDirty());
  EXPECT_EQ(rec.m_iCalls, 1);
  // Sorted by y and then by x, whatever the order of writing: (1, 1) was set first and comes last.
  // Floor and door are left out because their collider type is None.
  EXPECT_EQ(rec.m_lCells, (std::vector<CellPos>{{0, -2}, {-1, 1}, {1, 1}}));
  EXPECT_EQ(rec.m_vSize, (Vector2{2.0f, 2.0f}));
  EXPECT_EQ(layer.GetSolidCells().size(), 3u);
  layer.Set(1, 1, kFloor);
  layer.Rebuild();
  EXPECT_EQ(rec.m_lCells, (std::vector<CellPos>{{0, -2}, {-1, 1}}));
  layer.ClearAll();
  // Receivers are called even when no solid cell is left; without that call they would keep the
  // old list.
  layer.Rebuild();
  EXPECT_TRUE(rec.m_lCells.empty());
}

TEST_F(TileMapTest, RebuildGivesThePhysicsGridColliderTheSolidCells) {
  TileMapLayer& layer = MakeLayer({0.5f, 0.5f});
  auto& grid = layer.GetGameObject().AddComponent<physics::TileGridCollider2D>();
  for (int x = -2; x < 4; ++x) layer.Set(x, -1, kWall);  // a wall row below the floor
  layer.Set(-2, 0, kWall);
  layer.Set(0, 0, kFloor);
  layer.Set(1, 0, kDoor);
  layer.Rebuild();
  // Six walls in the row x = -2..3 plus the one at (-2, 0); the floor and the door add none.
  EXPECT_EQ(grid.GetCellCount(), 7u);
  EXPECT_EQ(grid.GetCellSize(), (Vector2{0.5f, 0.5f}));
  Engine::Tick(1.0f / 64.0f);
  // A wall cell's centre is inside the collider, a floor cell's is not.
  const Vector3 wall = layer.GetCellCenterWorld(-2, 0);
  EXPECT_EQ(physics::Physics2D::OverlapPoint({wall.x, wall.y}), &grid);
  const Vector3 below = layer.GetCellCenterWorld(3, -1);
  EXPECT_EQ(physics::Physics2D::OverlapPoint({below.x, below.y}), &grid);
  const Vector3 floor = layer.GetCellCenterWorld(0, 0);
  EXPECT_EQ(physics::Physics2D::OverlapPoint({floor.x, floor.y}), nullptr);
  // The same wall point is asked again after this, to show that the collider really gave up its
  // cells.
  layer.ClearAll();
  layer.Rebuild();
  EXPECT_EQ(grid.GetCellCount(), 0u);
  Engine::Tick(1.0f / 64.0f);
  EXPECT_EQ(physics::Physics2D::OverlapPoint({wall.x, wall.y}), nullptr);
}

TEST_F(TileMapTest, GroupListsItsLayersInChildOrder) {
  GameObject& map = GameObject::Create("Map");
  TileMapGroup& group = map.AddComponent<TileMapGroup>();
  TileMapLayer& a = group.AddLayer("Blocks", m_pTiles, {1, 1});
  // A plain child between the two layers. Layer indices skip it, so "Objects" is the third child
  // but layer 1.
  GameObject::Create("NotALayer", &map);
  TileMapLayer& b = group.AddLayer("Objects", m_pTiles, {1, 1});
  ASSERT_EQ(group.GetLayerCount(), 2u);
  EXPECT_EQ(&group.GetLayer(0), &a);
  EXPECT_EQ(&group.GetLayer(1), &b);
  // GetLayer throws for a bad index, while FindLayer returns null for it.
  EXPECT_THROW(group.GetLayer(2), std::out_of_range);
  EXPECT_EQ(group.FindLayer(0), &a);
  EXPECT_EQ(group.FindLayer(1), &b);
  EXPECT_EQ(group.FindLayer(2), nullptr);
  a.Set(0, 0, kWall);
  b.Set(0, 0, kDoor);
  group.ClearAll();
  EXPECT_EQ(a.GetTileCount() + b.GetTileCount(), 0u);
  EXPECT_EQ(DoorMarker::Alive(), 0);
}

TEST_F(TileMapTest, LightRadiusTweens) {
  GameObject& sight = GameObject::Create("Sight");
  Light2D& light = sight.AddComponent<Light2D>(6.0f);
  // Linear easing makes the halfway value easy to predict; another curve could give something else
  // there.
  tween::LightRadius(light, 3.0f, 1.5f).SetEase(tween::Ease::Linear);
  // 48 ticks of 1/64 second are 0.75 s, half of the tween, so the radius is halfway from 6 to 3.
  // The second 48 finish it. 1/64 is exact in binary, so the time adds up without rounding error.
  for (int i = 0; i < 48; ++i) Engine::Tick(1.0f / 64.0f);
  EXPECT_NEAR(light.GetRadius(), 4.5f, 1e-4f);
  for (int i = 0; i < 48; ++i) Engine::Tick(1.0f / 64.0f);
  EXPECT_FLOAT_EQ(light.GetRadius(), 3.0f);
  // A negative radius is stored as 0.
  light.SetRadius(-1.0f);
  EXPECT_EQ(light.GetRadius(), 0.0f);
}

}  // namespace
}  // namespace engine::tilemap
