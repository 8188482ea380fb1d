// Drawing a frame as the window does it: the scene walked and drawn, then shown.
//
// Scenes: the real lobby (20 floors, 200 citizens wandering, the HUD) and the first stage
// of the first map with its own monsters, the citizen walking. Targets:
//   walk      a target that draws nothing: the cost of walking and ordering the scene
//   surface   the headless software surface (what screenshots do), flushed
//   software  a window on the display drawn by the software renderer, presented
//   default   a window on the display with the default (accelerated) renderer, presented
// The window targets need a display: run the program under xvfb-run; without one they
// fail with "no display". Between two drawings the game's own frame runs untimed, so each
// drawing shows a scene that moved. Once warm, a drawn and shown frame may neither
// allocate nor make a glyph texture: the benchmark fails otherwise.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <optional>

#include "data/BuiltInLanguage.h"
#include "data/MapManager.h"
#include "engine/core/EngineCore.h"
#include "engine/core/SceneManager.h"
#include "engine/render/SceneRenderer.h"
#include "explore/JoyStick.h"
#include "explore/PlayScene_Controller.h"
#include "frame/SceneControllers.h"
#include "game/SceneRegistry.h"
#include "model/CharacterManager.h"
#include "net/PlayerManager.h"
#include "platform/window/Window.h"
#include "support/AllocationCounter.h"
#include "support/LobbyShelter.h"
#include "support/PlayStage.h"
#include "support/SampleTables.h"

namespace {

constexpr float kDt = 1.0f / 64.0f;
constexpr int kWarmFrames = 120;

enum class SceneKind { Lobby, Stage };
enum class TargetKind { Walk, Surface, SoftwareWindow, DefaultWindow };

/// A target that draws nothing: the cost of walking and ordering the scene. It counts the
/// calls, the glyphs and the filled area (logical pixels, unclipped) of opaque and of
/// translucent fills.
class NullTarget final : public engine::render::RenderTarget {
 public:
  void Clear(engine::render::Color) override {}
  void SetClip(const engine::render::ScreenRect*) override {}
  void FillRect(const engine::render::ScreenRect& rect, engine::render::Color color) override {
    ++calls;
    (color.a >= 1.0f ? opaqueArea : blendArea) += static_cast<double>(rect.w) * static_cast<double>(rect.h);
  }
  void OutlineRect(const engine::render::ScreenRect&, engine::render::Color) override { ++calls; }
  void Line(engine::render::Point, engine::render::Point, engine::render::Color) override { ++calls; }
  void FillTriangles(const engine::render::Point*, std::size_t, engine::render::Color) override { ++calls; }
  void Glyph(char32_t, const engine::render::ScreenRect&, float, engine::render::Color) override {
    ++calls;
    ++glyphs;
  }
  long long calls = 0;
  long long glyphs = 0;
  double opaqueArea = 0.0;
  double blendArea = 0.0;
};

/// The first stage of map 100 with its monsters; the citizen walks and cannot fall.
void StartStage() {
  App::ResetAll();
  BuiltInLanguage::FixLanguageInit();
  BuiltInLanguage::WebErrorLanguageInit();
  benchsupport::LoadSampleTables();
  engine::Time::SetFixedDeltaTime(0.02f);
  SceneRegistry::Install();
  PlayScene_Controller& scene =
      *benchsupport::StartPlayStage(100, std::make_shared<CharacterManager::CharacterOwn>(), kDt);
  Character& citizen = *scene.m_pChar;
  citizen.SetMaxHp(1.0e9f);
  citizen.SetHp(1.0e9f);
  citizen.SetMaxRp(1.0e9f);
  citizen.SetRp(1.0e9f);
  scene.SetStart(true);
  if (scene.m_pJoyStick) scene.m_pJoyStick->Dir = {1.0f, 0.0f};
}

void BM_Frame(benchmark::State& state, SceneKind sceneKind, TargetKind targetKind) {
  std::optional<platform::window::Window> window;
  if (targetKind != TargetKind::Walk) {
    platform::window::WindowOptions options;
    options.m_isHeadless = targetKind == TargetKind::Surface;
    options.m_isSoftwareRenderer = targetKind == TargetKind::SoftwareWindow;
    if (!options.m_isHeadless && std::getenv("DISPLAY") == nullptr) {
      state.SkipWithError("no display (run under xvfb-run)");
      return;
    }
    try {
      window.emplace(options);
    } catch (const platform::window::FrontEndError& e) {
      state.SkipWithError(e.what());
      return;
    }
    state.SetLabel(window->GetRendererName());
  }
  if (sceneKind == SceneKind::Lobby) {
    benchsupport::BuildLobby(false);
  } else {
    StartStage();
  }
  engine::render::SceneRenderer renderer;
  NullTarget nullTarget;
  auto drawAndShow = [&] {
    if (!window) {
      renderer.Render(nullTarget);
      return;
    }
    renderer.Render(window->BeginFrame());
    window->EndDrawing();
    if (window->IsHeadless()) {
      benchmark::DoNotOptimize(window->GetSurface());  // flushes the drawing into the surface
    } else {
      window->Present();
    }
  };
  for (int i = 0; i < kWarmFrames; ++i) {
    engine::Engine::Tick(kDt);
    drawAndShow();
  }
  nullTarget = NullTarget{};  // counts of the timed frames only
  const long long glyphsBefore = window ? window->BeginFrame().GetGlyphTexturesMade() : 0;
  long long allocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    engine::Engine::Tick(kDt);
    const long long before = benchsupport::AllocationCount();
    state.ResumeTiming();
    drawAndShow();
    allocations += benchsupport::AllocationCount() - before;
  }
  const long long glyphs = window ? window->BeginFrame().GetGlyphTexturesMade() - glyphsBefore : 0;
  const auto perFrame = benchmark::Counter::kAvgIterations;
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations), perFrame);
  state.counters["glyph_textures_per_frame"] = benchmark::Counter(static_cast<double>(glyphs), perFrame);
  if (!window) {
    state.counters["draw_calls"] = benchmark::Counter(static_cast<double>(nullTarget.calls), perFrame);
    state.counters["glyphs"] = benchmark::Counter(static_cast<double>(nullTarget.glyphs), perFrame);
    state.counters["opaque_fill_screens"] =
        benchmark::Counter(nullTarget.opaqueArea / (engine::render::kScreenWidth * engine::render::kScreenHeight), perFrame);
    state.counters["blend_fill_screens"] =
        benchmark::Counter(nullTarget.blendArea / (engine::render::kScreenWidth * engine::render::kScreenHeight), perFrame);
  }
  if (allocations != 0) {
    state.SkipWithError("a drawn frame allocated");
  } else if (glyphs != 0) {
    state.SkipWithError("a drawn frame made glyph textures");
  }
  window.reset();
  App::ResetAll();
}

BENCHMARK_CAPTURE(BM_Frame, lobby_walk, SceneKind::Lobby, TargetKind::Walk)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Frame, lobby_surface, SceneKind::Lobby, TargetKind::Surface)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Frame, lobby_software_window, SceneKind::Lobby, TargetKind::SoftwareWindow)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Frame, lobby_default_window, SceneKind::Lobby, TargetKind::DefaultWindow)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Frame, stage_walk, SceneKind::Stage, TargetKind::Walk)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Frame, stage_surface, SceneKind::Stage, TargetKind::Surface)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Frame, stage_software_window, SceneKind::Stage, TargetKind::SoftwareWindow)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Frame, stage_default_window, SceneKind::Stage, TargetKind::DefaultWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
