// Tile maps, touches and cameras on the stage's hot paths: the map generator's trial write
// and clear of a piece (against a plain array doing the same copies), the character's
// per-step cell lookup, the solid-cell rebuild of a whole stage layer, and an idle frame
// with a held finger, two cameras, a light and a stage map (which must allocate nothing).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/EngineCore.h"
#include "engine/tilemap/Light2D.h"
#include "engine/tilemap/MapPiece.h"
#include "engine/tilemap/TileMap.h"
#include "support/AllocationCounter.h"

namespace {

using namespace engine::tilemap;

constexpr int kStageCells = 288;  // 48 blocks of 6 cells, as the sample stage rows
constexpr int kStageRows = 216;

std::shared_ptr<const TileSet> Tiles() {
  auto set = std::make_shared<TileSet>();
  set->Set(0, Tile{"floor", ColliderType::None, {}, nullptr, "", ""});
  set->Set(1, Tile{"wall", ColliderType::Grid, {}, nullptr, "", ""});
  set->Set(2, Tile{"safe", ColliderType::None, {{"Type", 1}}, nullptr, "", ""});
  return set;
}

/// A 3-layer piece of 3 x 2 blocks (18 x 12 cells), mostly floor with some walls.
MapPiece Piece(const TileSet& tiles) {
  std::string text = "mappiece 1\nname MapPiece_1\n";
  for (int k = 0; k < 3; ++k) {
    text += "layer " + std::to_string(k) + " 18 12\n";
    for (int y = 0; y < 12; ++y) {
      for (int x = 0; x < 18; ++x) {
        text += k == 0 ? ((x * 7 + y * 3) % 11 == 0 ? "1" : "0") : ((x + y) % 9 == 0 ? "2" : ".");
        text += x == 17 ? "\n" : " ";
      }
    }
  }
  return MapPiece::Parse(text, "bench", tiles, 3);
}

/// A stage map of three layers filled with floor and a wall border.
TileMapGroup& Stage(const std::shared_ptr<const TileSet>& tiles) {
  engine::GameObject& map = engine::GameObject::Create("Map");
  TileMapGroup& group = map.AddComponent<TileMapGroup>();
  for (const char* name : {"Blocks", "Objects", "Decor"}) group.AddLayer(name, tiles, {0.32f, 0.32f});
  TileMapLayer& blocks = group.GetLayer(0);
  for (int y = -2; y < kStageRows + 2; ++y) {
    for (int x = -2; x < kStageCells + 2; ++x) {
      const bool border = x < 0 || y < 0 || x >= kStageCells || y >= kStageRows;
      blocks.Set(x, y, border || (x * 13 + y * 7) % 17 == 0 ? 1 : 0);
    }
  }
  return group;
}

void BM_PieceTrialStampAndErase(benchmark::State& state) {
  engine::Engine::Reset();
  const auto tiles = Tiles();
  const MapPiece piece = Piece(*tiles);
  TileMapGroup& group = Stage(tiles);
  int column = 0;
  for (auto _ : state) {
    const int x = 6 * (column++ % 40);
    piece.Stamp(group, x, 60);
    piece.Erase(group, x, 60);
  }
  benchmark::DoNotOptimize(group.GetLayer(0).Get(0, 60));
  engine::Engine::Reset();
}
BENCHMARK(BM_PieceTrialStampAndErase);

/// The same copies into plain row-major arrays: the floor under what a layer costs.
void BM_PieceTrialPlainArrays(benchmark::State& state) {
  const auto tiles = Tiles();
  const MapPiece piece = Piece(*tiles);
  std::vector<std::vector<TileValue>> layers(3, std::vector<TileValue>(
                                                    static_cast<std::size_t>(kStageCells + 4) * (kStageRows + 4), 0));
  int column = 0;
  for (auto _ : state) {
    const int x0 = 6 * (column++ % 40);
    for (std::size_t k = 0; k < 3; ++k) {
      const PieceLayer& src = piece.GetLayer(k);
      for (int cy = 0; cy < src.m_iHeight; ++cy) {
        for (int cx = 0; cx < src.m_iWidth; ++cx) {
          layers[k][static_cast<std::size_t>(60 + cy) * (kStageCells + 4) + static_cast<std::size_t>(x0 + cx)] =
              src.Get(cx, cy);
        }
      }
      for (int cy = 0; cy < src.m_iHeight; ++cy) {
        for (int cx = 0; cx < src.m_iWidth; ++cx) {
          layers[k][static_cast<std::size_t>(60 + cy) * (kStageCells + 4) + static_cast<std::size_t>(x0 + cx)] =
              kEmptyTile;
        }
      }
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PieceTrialPlainArrays);

void BM_CellLookupUnderTheCharacter(benchmark::State& state) {
  engine::Engine::Reset();
  TileMapGroup& group = Stage(Tiles());
  const TileMapLayer& blocks = group.GetLayer(0);
  float x = 0.1f;
  for (auto _ : state) {
    x = x > 90.0f ? 0.1f : x + 0.37f;
    const CellPos cell = blocks.WorldToCell({x, 30.0f, 0.0f});
    benchmark::DoNotOptimize(blocks.GetIntParameter(cell.x, cell.y, "Type"));
  }
  engine::Engine::Reset();
}
BENCHMARK(BM_CellLookupUnderTheCharacter);

void BM_RebuildStageLayer(benchmark::State& state) {
  engine::Engine::Reset();
  TileMapGroup& group = Stage(Tiles());
  TileMapLayer& blocks = group.GetLayer(0);
  for (auto _ : state) {
    blocks.Rebuild();
    benchmark::DoNotOptimize(blocks.GetSolidCells().data());
  }
  state.counters["solid_cells"] = static_cast<double>(blocks.GetSolidCells().size());
  engine::Engine::Reset();
}
BENCHMARK(BM_RebuildStageLayer);

void BM_IdleFrameWithHeldFingerCamerasAndStage(benchmark::State& state) {
  engine::Engine::Reset();
  engine::GameObject& camObj = engine::GameObject::Create("Main Camera");
  camObj.SetTag("MainCamera");
  camObj.AddComponent<engine::Camera>(5.0f);
  engine::GameObject& uiCam = engine::GameObject::Create("UI Camera");
  engine::SetUpUiCamera(uiCam.AddComponent<engine::Camera>());
  engine::GameObject::Create("Sight").AddComponent<Light2D>(3.0f);
  Stage(Tiles());
  engine::Input::QueueTouchPress(0, {540.0f, 400.0f});
  for (int i = 0; i < 4; ++i) engine::Engine::Tick(1.0f / 64.0f);  // warm-up
  benchmark::DoNotOptimize(engine::Camera::GetAllCameras().size());  // sizes its list once
  const long long before = benchsupport::AllocationCount();
  for (auto _ : state) {
    engine::Engine::Tick(1.0f / 64.0f);
    benchmark::DoNotOptimize(engine::Camera::GetMain()->ScreenToWorldPoint({540.0f, 400.0f, 0.0f}));
    benchmark::DoNotOptimize(engine::Camera::GetAllCameras().size());
    benchmark::DoNotOptimize(engine::Input::GetTouch(0).position);
  }
  benchsupport::RequireIdleFramesAllocateNothing(state, before);
  engine::Engine::Reset();
}
BENCHMARK(BM_IdleFrameWithHeldFingerCamerasAndStage);

}  // namespace
