// The tile-grid collider: the greedy merge of solid cells and the walls it makes.

#include <random>
#include <set>
#include <utility>

#include "PhysicsFixture.h"

namespace physicstest {
namespace {

using engine::GameObject;
using engine::physics::MergeTileCells;
using engine::physics::Physics2D;
using engine::physics::TileCell;
using engine::physics::TileGridCollider2D;
using engine::physics::TileRect;

// Lists the cells row by row with x running fastest; the far bounds are exclusive, so Block(0, 0,
// 3, 1) gives (0, 0), (1, 0) and (2, 0). A zero width or height gives an empty list.
std::vector<TileCell> Block(int x0, int y0, int w, int h) {
  std::vector<TileCell> cells;
  for (int y = y0; y < y0 + h; ++y) {
    for (int x = x0; x < x0 + w; ++x) cells.push_back({x, y});
  }
  return cells;
}

/// The rectangles cover exactly the cells, each cell once.
void ExpectExactCover(const std::vector<TileCell>& cells, const std::vector<TileRect>& rects) {
  // A set folds repeated input cells into one, so doubled input still asks for a single cover.
  // Overlap between rectangles shows up separately, when an insert into the second set fails.
  std::set<std::pair<int, int>> wanted;
  for (const TileCell c : cells) wanted.insert({c.x, c.y});
  std::set<std::pair<int, int>> covered;
  for (const TileRect& r : rects) {
    for (int y = r.y; y < r.y + r.height; ++y) {
      for (int x = r.x; x < r.x + r.width; ++x) {
        EXPECT_TRUE(covered.insert({x, y}).second) << "cell " << x << "," << y << " covered twice";
      }
    }
  }
  // Comparing whole sets catches both a cell left out and a cell covered that was not asked for.
  EXPECT_EQ(covered, wanted);
}

TEST(TileMerge, MergesIntoFewRectangles) {
  struct Case {
    const char* name;
    std::vector<TileCell> cells;
    std::vector<TileRect> rects;
  };
  // The L could also be cut into a column of three and a row of three. Expecting {0, 0, 4, 1} and
  // then {0, 1, 1, 2} pins the choice: the row grows to x = 3 first, and cannot grow upwards
  // because (1, 1) is not solid.
  std::vector<TileCell> ell = Block(0, 0, 4, 1);
  ell.push_back({0, 1});
  ell.push_back({0, 2});
  std::vector<TileCell> twice = Block(-3, -2, 2, 2);
  for (const TileCell c : Block(-3, -2, 2, 2)) twice.push_back(c);
  const Case cases[] = {
      {"nothing", {}, {}},
      {"one cell", {{5, -7}}, {{5, -7, 1, 1}}},
      {"a full block", Block(0, 0, 6, 4), {{0, 0, 6, 4}}},
      {"an L: the row first, then the column above its start", ell, {{0, 0, 4, 1}, {0, 1, 1, 2}}},
      {"negative cells and duplicates", twice, {{-3, -2, 2, 2}}},
      {"two apart on a row", {{0, 0}, {2, 0}}, {{0, 0, 1, 1}, {2, 0, 1, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto rects = MergeTileCells(c.cells);
    // This compares the order of the rectangles as well as their values.
    EXPECT_EQ(rects, c.rects);
    ExpectExactCover(c.cells, rects);
  }
}

TEST(TileMerge, StageOfWallsBecomesFewRectanglesAndCoversExactly) {
  // A stage-like grid: a 60 x 60 frame two cells thick with random inner wall cells.
  std::vector<TileCell> cells;
  // The fixed seed makes mt19937 give the same sequence on each run, so a failure can be repeated.
  std::mt19937 rng(7);
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 60; ++x) {
      const bool frame = x < 2 || y < 2 || x >= 58 || y >= 58;
      if (frame || rng() % 4 == 0) cells.push_back({x, y});
    }
  }
  const auto rects = MergeTileCells(cells);
  ExpectExactCover(cells, rects);
  // The bound is loose on purpose of the check: it asks for real merging without fixing an exact
  // count.
  EXPECT_LT(rects.size(), cells.size() / 2);
}

TEST_F(PhysicsTest, TileGridWallsSitOnTheirCells) {
  GameObject& map = GameObject::Create("Stage");
  auto& grid = map.AddComponent<TileGridCollider2D>();
  const std::vector<TileCell> cells = Block(0, 0, 3, 1);
  // Cells of 0.5 by 0.25 from the origin make the three span x 0 to 1.5 and y 0 to 0.25. They
  // merge into one rectangle, hence three cells but one fixture.
  grid.SetSolidCells({0.5f, 0.25f}, {0.0f, 0.0f}, cells);
  EXPECT_EQ(grid.GetCellCount(), 3u);
  EXPECT_EQ(Physics2D::FixtureCount(), 1u);
  // Cell (a, b) has its centre at (cw * (a + 0.5), ch * (b + 0.5)).
  EXPECT_EQ(Physics2D::OverlapPoint({0.25f, 0.125f}), &grid);
  // The probes lie 0.01 inside and outside the right edge at 1.5 and the top edge at 0.25.
  EXPECT_EQ(Physics2D::OverlapPoint({1.49f, 0.24f}), &grid);
  EXPECT_EQ(Physics2D::OverlapPoint({1.51f, 0.125f}), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({0.25f, 0.26f}), nullptr);
  // A ray across several merged boxes hits the grid once, at the nearest face.
  grid.SetSolidCells({1.0f, 1.0f}, {-10.0f, 0.0f}, Block(0, 0, 1, 5));
  // The new cells replace the old ones and span x -10 to -9. The ray runs from x = -12 to -7, so
  // it enters through the left face after 2 units.
  const auto hits = Physics2D::RaycastAll({-12.0f, 0.5f}, {1.0f, 0.0f}, 5.0f);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_NEAR(hits[0].point.x, -10.0f, 1e-5f);
  grid.Clear();
  EXPECT_EQ(Physics2D::FixtureCount(), 0u);
  // The cell list is valid here, so it is the zero cell width that has to be refused.
  EXPECT_THROW(grid.SetSolidCells({0.0f, 1.0f}, {}, cells), engine::physics::PhysicsError);
}

}  // namespace
}  // namespace physicstest
