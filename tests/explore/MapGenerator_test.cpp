// The stage map generator on small areas with a scripted random source, against golden tile
// layers written by hand from the placement rules.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogHub.h"
#include "explore/PlayScene_MapGenerator.h"
#include "explore/StageTiles.h"
#include "support/TestPaths.h"

namespace {

using Direction = PlayScene_MapGenerator::Direction;
using PiecePtr = PlayScene_MapGenerator::PiecePtr;

// Tile values and the characters the fixtures draw them with.
const std::map<std::uint32_t, char> kChars = {
    {1, 'a'}, {2, 'w'}, {3, 'h'}, {9, 'f'}, {20, 'T'}, {24, 't'}, {21, 'B'}, {22, 'L'}, {23, 'R'},
    {30, '1'}, {31, '2'}, {32, '3'}, {33, '4'}, {40, 'e'}, {41, 'x'}, {50, 'S'}, {51, 'E'}};

/// A piece of `bw` x `bh` blocks; `filled(pi, pj)` says which blocks are the piece's, each
/// filled with `value` on layer 0. Layer 1 spans the same cells, empty.
template <class Filled>
PiecePtr BlockPiece(int bw, int bh, std::uint32_t value, Filled filled) {
  TileGrid base(0, 0, 6 * bw, 6 * bh);
  for (int pj = 0; pj < bh; ++pj) {
    for (int pi = 0; pi < bw; ++pi) {
      if (!filled(pi, pj)) continue;
      for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) base.Set(6 * pi + x, 6 * pj + y, value);
      }
    }
  }
  return std::make_shared<MapPiece>(std::vector<TileGrid>{base, TileGrid(0, 0, 6 * bw, 6 * bh)});
}

PiecePtr CellPiece(std::uint32_t value) {
  TileGrid base(0, 0, 1, 1);
  base.Set(0, 0, value);
  return std::make_shared<MapPiece>(std::vector<TileGrid>{base});
}

/// A door: 2 x 2 cells of `value` on layer 0, the tile object `object` at (0, 0) of layer 1.
PiecePtr DoorPiece(std::uint32_t value, std::uint32_t object) {
  TileGrid base(0, 0, 2, 2);
  TileGrid objects(0, 0, 2, 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 2; ++x) base.Set(x, y, value);
  }
  objects.Set(0, 0, object);
  return std::make_shared<MapPiece>(std::vector<TileGrid>{base, objects});
}

class MapGeneratorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::GameObject& obj = engine::GameObject::Create("Map");
    gen = &obj.AddComponent<PlayScene_MapGenerator>();
    gen->m_iLayerCount = 2;
    gen->m_pEmpty = BlockPiece(1, 1, 9, [](int, int) { return true; });
    gen->m_lEdgeTopWall = {CellPiece(20), CellPiece(24)};
    gen->m_lEdgeBottomWall = {CellPiece(21)};
    gen->m_lEdgeLeftWall = {CellPiece(22)};
    gen->m_lEdgeRightWall = {CellPiece(23)};
    gen->m_pEdgeBottomLeftWall = CellPiece(30);
    gen->m_pEdgeBottomRightWall = CellPiece(31);
    gen->m_pEdgeTopLeftWall = CellPiece(32);
    gen->m_pEdgeTopRightWall = CellPiece(33);
    for (PiecePtr* p : {&gen->m_pPrevTopTile, &gen->m_pPrevBottomTile, &gen->m_pPrevLeftTile, &gen->m_pPrevRightTile}) {
      *p = DoorPiece(40, 50);
    }
    for (PiecePtr* p : {&gen->m_pNextLockTopTile, &gen->m_pNextLockBottomTile, &gen->m_pNextLockLeftTile,
                        &gen->m_pNextLockRightTile}) {
      *p = DoorPiece(41, 51);
    }
    pieces[1] = BlockPiece(1, 1, 1, [](int, int) { return true; });
    pieces[2] = BlockPiece(2, 1, 2, [](int, int) { return true; });
    // The hook: every block but the lower-left one.
    pieces[3] = BlockPiece(2, 2, 3, [](int pi, int pj) { return pi != 0 || pj != 0; });
    gen->m_fnPieceLookup = [this](int id) -> PiecePtr {
      const auto it = pieces.find(id);
      return it == pieces.end() ? nullptr : it->second;
    };
    gen->m_fnRandomRange = [this](int a, int b) {
      draws.emplace_back(a, b);
      if (next >= script.size()) return a;
      const int v = script[next++];
      EXPECT_TRUE(v >= a && v < b) << "scripted draw " << v << " outside [" << a << ", " << b << ")";
      return v;
    };
  }
  void TearDown() override { engine::Engine::Reset(); }

  void Run(int sizeX, int sizeY, std::vector<std::int32_t> ids, Direction entry, Direction exit) {
    auto row = std::make_shared<StageManager::StageData>();
    row->m_iId = 7;
    row->m_iSizeX = sizeX;
    row->m_iSizeY = sizeY;
    row->m_aMapPieces = std::move(ids);
    gen->m_ePrevEdgePos = entry;
    gen->m_eNextEdgePos = exit;
    gen->Init(row, 1, true);
  }

  /// The layer drawn as the fixtures draw it, rows from the top margin down.
  std::string Draw(int layer) const {
    const TileGrid& grid = gen->GetLayers().at(static_cast<std::size_t>(layer));
    std::string out;
    for (int y = grid.GetMinY() + grid.GetHeight() - 1; y >= grid.GetMinY(); --y) {
      for (int x = grid.GetMinX(); x < grid.GetMinX() + grid.GetWidth(); ++x) {
        const std::uint32_t v = grid.Get(x, y);
        if (v == TileGrid::kEmpty) {
          out += '.';
        } else {
          const auto it = kChars.find(v);
          out += it == kChars.end() ? '?' : it->second;
        }
      }
      out += '\n';
    }
    return out;
  }

  static std::string Fixture(const std::string& name, int layer) {
    std::istringstream in(testsupport::ReadFixture("stagemaps/" + name));
    std::string line;
    std::string out;
    int current = -1;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      if (line.rfind("layer ", 0) == 0) {
        current = std::stoi(line.substr(6));
        continue;
      }
      if (current == layer) out += line + "\n";
    }
    return out;
  }

  static std::vector<std::pair<int, int>> Repeat(std::pair<int, int> range, int times) {
    return std::vector<std::pair<int, int>>(static_cast<std::size_t>(times), range);
  }

  PlayScene_MapGenerator* gen = nullptr;
  std::map<int, PiecePtr> pieces;
  std::vector<int> script;
  std::size_t next = 0;
  std::vector<std::pair<int, int>> draws;
};

std::vector<std::pair<int, int>> Concat(std::initializer_list<std::vector<std::pair<int, int>>> parts) {
  std::vector<std::pair<int, int>> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST_F(MapGeneratorTest, GoldenTwoByTwoOfSingleBlocks) {
  // Piece, tie (two equal columns: the second), piece, single candidate, piece, tie (the
  // first), piece, single, piece that fits nowhere (the end check then has nothing to try);
  // then the twelve top walls alternate between the two variants.
  script = {0, 1, 0, 0, 0, 0, 0, 0, 0};
  for (int i = 0; i < 12; ++i) script.push_back(i % 2);
  Run(2, 2, {1}, Direction::Bottom, Direction::Right);
  EXPECT_EQ(Draw(0), Fixture("two_by_two_single.txt", 0));
  EXPECT_EQ(Draw(1), Fixture("two_by_two_single.txt", 1));
  const auto expected = Concat({{{0, 1}, {0, 2}, {0, 1}, {0, 1}, {0, 1}, {0, 2}, {0, 1}, {0, 1}, {0, 1}},
                                Repeat({0, 2}, 12), Repeat({0, 1}, 10), Repeat({0, 1}, 12), Repeat({0, 1}, 10)});
  EXPECT_EQ(draws, expected);
}

TEST_F(MapGeneratorTest, GoldenWidePieceEndCheckFillerAndTutorialExit) {
  // The wide piece ties between columns 0 and 1 (the second is taken); the next one fits
  // nowhere and the end check has no other piece, so the filler takes block 0. Exit None:
  // only the entry side has a gap and there is no exit door.
  script = {0, 1, 0};
  Run(3, 1, {2}, Direction::Top, Direction::None);
  EXPECT_EQ(Draw(0), Fixture("three_by_one_wide.txt", 0));
  EXPECT_EQ(Draw(1), Fixture("three_by_one_wide.txt", 1));
  const auto expected = Concat({{{0, 1}, {0, 2}, {0, 1}}, Repeat({0, 2}, 16), Repeat({0, 1}, 18), Repeat({0, 1}, 6),
                                Repeat({0, 1}, 6)});
  EXPECT_EQ(draws, expected);
}

TEST_F(MapGeneratorTest, GoldenHookTrialClearsTheBlockUnderItsGap) {
  // Single at column 0 (tie, the first); then the hook, whose empty lower-left block lands on
  // the single and clears it; then the single fits nowhere, the end check tries the hook
  // (last of the table's list without the single), which fits nowhere either.
  script = {0, 0, 1, 0, 0};
  Run(2, 2, {1, 3}, Direction::Left, Direction::Top);
  EXPECT_EQ(Draw(0), Fixture("two_by_two_hook.txt", 0));
  EXPECT_EQ(Draw(1), Fixture("two_by_two_hook.txt", 1));
  const auto expected = Concat({{{0, 2}, {0, 2}, {0, 2}, {0, 1}, {0, 2}}, Repeat({0, 2}, 10), Repeat({0, 1}, 12),
                                Repeat({0, 1}, 10), Repeat({0, 1}, 12)});
  EXPECT_EQ(draws, expected);
}

TEST_F(MapGeneratorTest, ScoreMeasuresFollowTheirRules) {
  Run(3, 3, {}, Direction::None, Direction::None);
  gen->ClearMap();
  const PiecePtr one = pieces[1];
  // Column 0: rows 0 and 2 (a hole at row 1); column 1: rows 0 and 1; column 2: empty.
  gen->SetMapPiece(*one, 0, 0);
  gen->SetMapPiece(*one, 0, 12);
  gen->SetMapPiece(*one, 6, 0);
  gen->SetMapPiece(*one, 6, 6);
  EXPECT_EQ(gen->GetTotalHeight(), 3 + 2 + 0);
  EXPECT_EQ(gen->GetTotalEmptySpace(), 1);
  // Column 0 has one block over its hole; column 1 reaches row 0 without a gap: nothing.
  EXPECT_EQ(gen->GetTotalEmptyBlock(), 1);
  EXPECT_EQ(gen->GetCompleteLine(), 0);
  gen->SetMapPiece(*one, 12, 0);
  EXPECT_EQ(gen->GetCompleteLine(), 1);
  // The single at (12, 6) touches (6, 6) on its left and (12, 0) below; it sits at the
  // right wall and off the floor.
  gen->m_iNowXIndex = 12;
  gen->m_iNowYIndex = 6;
  gen->SetMapPiece(*one, 12, 6);
  EXPECT_EQ(gen->GetOtherBlockContect(*one), 2);
  EXPECT_EQ(gen->GetWallContect(*one), 1);
  EXPECT_EQ(gen->GetBottomContect(*one), 0);
  EXPECT_EQ(gen->GetTotalHeight(), 7);
  EXPECT_EQ(gen->GetCompleteLine(), 1);
  // Single precision, each count times its weight, added left to right.
  float score = 7.0f * -3.78f + 1.0f * -8.8f;
  score = score + 1.0f * -0.59f;
  score = score + 1.0f * 8.2f;
  score = score + 2.0f * 3.7f;
  score = score + 1.0f * 2.5f;
  score = score + 0.0f * 4.0f;
  EXPECT_EQ(gen->GetScore(*one), score);
}

TEST_F(MapGeneratorTest, ScoreMeasuresFollowClearedPieces) {
  Run(3, 3, {}, Direction::None, Direction::None);
  gen->ClearMap();
  const PiecePtr one = pieces[1];
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {6, 0}, {12, 0}, {0, 6}, {0, 12}}) {
    gen->SetMapPiece(*one, x, y);
  }
  EXPECT_EQ(gen->GetTotalHeight(), 3 + 1 + 1);
  EXPECT_EQ(gen->GetCompleteLine(), 1);
  // Clearing the middle of column 0 leaves a hole under one block.
  gen->DeleteMapPiece(*one, 0, 6);
  EXPECT_EQ(gen->GetTotalHeight(), 5);
  EXPECT_EQ(gen->GetTotalEmptySpace(), 1);
  EXPECT_EQ(gen->GetTotalEmptyBlock(), 1);
  // Clearing a block of the full row breaks the line and empties column 1.
  gen->DeleteMapPiece(*one, 6, 0);
  EXPECT_EQ(gen->GetCompleteLine(), 0);
  EXPECT_EQ(gen->GetTotalHeight(), 3 + 0 + 1);
  // The hook's rectangle is cleared whole, its empty block included: column 0 keeps row 2.
  gen->DeleteMapPiece(*pieces[3], 0, 0);
  EXPECT_EQ(gen->GetTotalHeight(), 3 + 0 + 1);
  EXPECT_EQ(gen->GetTotalEmptySpace(), 2);
  EXPECT_EQ(gen->GetTotalEmptyBlock(), 1);
  EXPECT_FALSE(gen->IsFilledBlock(0, 0));
  EXPECT_TRUE(gen->IsFilledBlock(0, 2));
}

TEST_F(MapGeneratorTest, OneBlockWideAreaCountsAWallContactOnce) {
  Run(1, 1, {}, Direction::None, Direction::None);
  gen->ClearMap();
  gen->m_iNowXIndex = 0;
  gen->m_iNowYIndex = 0;
  gen->SetMapPiece(*pieces[1], 0, 0);
  EXPECT_EQ(gen->GetWallContect(*pieces[1]), 1);
}

TEST_F(MapGeneratorTest, EmptyPieceListFillsWithFillerAndLogsATableError) {
  std::vector<std::string> errors;
  engine::LogHub::AddListener([&errors](std::string_view message, std::string_view, engine::LogType type) {
    if (type == engine::LogType::Error) errors.emplace_back(message);
  });
  Run(2, 1, {}, Direction::Bottom, Direction::Top);
  EXPECT_TRUE(gen->IsFilledBlock(0, 0));
  EXPECT_TRUE(gen->IsFilledBlock(1, 0));
  EXPECT_EQ(gen->GetLayers()[0].Get(0, 0), 9u);
  EXPECT_EQ(gen->GetLayers()[0].Get(11, 5), 9u);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("table error"), std::string::npos);
}

TEST_F(MapGeneratorTest, PiecesWithoutResourceOrBlocksEndTheLoop) {
  // Id 99 has no piece; an empty piece can stand nowhere. Both only count as failed tries.
  pieces[4] = BlockPiece(1, 1, 1, [](int, int) { return false; });
  Run(2, 2, {99, 4}, Direction::Bottom, Direction::Top);
  for (int i = 0; i < 2; ++i) {
    for (int j = 0; j < 2; ++j) EXPECT_EQ(gen->GetLayers()[0].Get(6 * i, 6 * j), 9u);
  }
}

TEST_F(MapGeneratorTest, PieceTooWideOrTooHighIsNotTriedThere) {
  Run(2, 1, {}, Direction::None, Direction::None);
  gen->ClearMap();
  // The wide piece does not fit from column 1 on.
  gen->m_iNowXIndex = 6;
  EXPECT_FALSE(gen->SideCheck(*pieces[2]));
  gen->m_iNowXIndex = 0;
  EXPECT_TRUE(gen->SideCheck(*pieces[2]));
  // Dropped onto a full area the piece rests above it.
  gen->SetMapPiece(*pieces[2], 0, 0);
  gen->m_iNowYIndex = 0;
  EXPECT_TRUE(gen->CruchCheck(*pieces[2]));
  EXPECT_EQ(gen->m_iNowYIndex, 6);
  gen->m_iNowYIndex = 12;
  EXPECT_FALSE(gen->CruchCheck(*pieces[2]));
}

}  // namespace
