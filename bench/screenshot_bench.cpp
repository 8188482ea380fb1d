// Writing a screenshot as the front end does without a display: the real lobby (20 floors,
// 200 citizens, the HUD) drawn into the headless software surface at the window scales 0.5
// and 1, then written as a PNG. Ours is the front end's writer (libpng's fast setting); the
// peer is SDL_image's IMG_SavePNG of the same surface. Sizes are the window scale in
// percent; the ratio printed at the end is shots per second, ours / peer.

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/EngineCore.h"
#include "engine/render/SceneRenderer.h"
#include "platform/window/Window.h"
#include "support/LobbyShelter.h"
#include "support/RatioReport.h"

namespace {

enum class Writer { Ours, SdlImage };

void WriteShots(benchmark::State& state, Writer writer) {
  platform::window::WindowOptions options;
  options.m_isHeadless = true;
  options.m_fScale = static_cast<float>(state.range(0)) / 100.0f;
  std::optional<platform::window::Window> window;
  try {
    window.emplace(options);
  } catch (const platform::window::FrontEndError& e) {
    state.SkipWithError(e.what());
    return;
  }
  benchsupport::BuildLobby(false);
  for (int i = 0; i < 60; ++i) engine::Engine::Tick(benchsupport::kLobbyDt);
  engine::render::SceneRenderer renderer;
  renderer.Render(window->BeginFrame());
  SDL_Surface* surface = window->GetSurface();
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("shelter-screenshot-bench-" + std::to_string(getpid()) + ".png");
  for (auto _ : state) {
    if (writer == Writer::Ours) {
      platform::window::WritePng(*surface, path);
    } else if (IMG_SavePNG(surface, path.c_str()) != 0) {
      state.SkipWithError("IMG_SavePNG failed");
      break;
    }
  }
  state.counters["kB"] = static_cast<double>(std::filesystem::file_size(path)) / 1024.0;
  state.SetItemsProcessed(state.iterations());
  std::filesystem::remove(path);
  App::ResetAll();
}

void BM_ScreenshotOurs(benchmark::State& state) { WriteShots(state, Writer::Ours); }
void BM_ScreenshotSdlImage(benchmark::State& state) { WriteShots(state, Writer::SdlImage); }

BENCHMARK(BM_ScreenshotOurs)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScreenshotSdlImage)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return benchsupport::RunWithRatios(argc, argv, {{"BM_ScreenshotOurs", "BM_ScreenshotSdlImage"}});
}
