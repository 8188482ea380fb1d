// Skeletal animation per frame: 200 citizen bodies of the built-in content playing looped
// animations (a full lobby or stage), with a listener hearing their events and loops.
// Reports heap allocations per frame; such a frame must allocate nothing. A plain loop that
// keeps 200 looping clocks is the peer the track advance is compared with.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/EngineCore.h"
#include "frame/SkeletonResources.h"
#include "support/AllocationCounter.h"

namespace {

constexpr int kSkeletons = 200;
constexpr float kDt = 1.0f / 60.0f;
const char* const kLoops[] = {"walk", "run", "idle", "work", "cure", "work_mine", "idle_groove"};

void BM_FrameWith200Skeletons(benchmark::State& state) {
  engine::Engine::Reset();
  const engine::anim::SkeletonDataPtr data = SkeletonResources::Load("citizen");
  long long heard = 0;
  for (int i = 0; i < kSkeletons; ++i) {
    engine::GameObject& o = engine::GameObject::Create("Unit" + std::to_string(i));
    auto& skeleton = o.AddComponent<engine::anim::SkeletonAnimation>(data);
    skeleton.SetSkin("asian_woman");
    skeleton.SetAnimation(0, kLoops[i % 7], true);
    skeleton.SetTimeScale(0.9f + 0.001f * static_cast<float>(i));
    skeleton.AddListener([&heard](const engine::anim::AnimationEvent&) { ++heard; });
  }
  for (int i = 0; i < 240; ++i) engine::Engine::Tick(kDt);  // warm-up: every loop has wrapped

  const long long before = benchsupport::AllocationCount();
  for (auto _ : state) {
    engine::Engine::Tick(kDt);
  }
  benchsupport::RequireIdleFramesAllocateNothing(state, before);
  state.counters["events_per_frame"] = benchmark::Counter(static_cast<double>(heard), benchmark::Counter::kAvgIterations);
  engine::Engine::Reset();
}
BENCHMARK(BM_FrameWith200Skeletons);

void BM_Advance200States(benchmark::State& state) {
  const engine::anim::SkeletonDataPtr data = SkeletonResources::Load("citizen");
  std::vector<engine::anim::AnimationState> states(kSkeletons, engine::anim::AnimationState(data));
  for (int i = 0; i < kSkeletons; ++i) states[static_cast<std::size_t>(i)].SetAnimation(0, kLoops[i % 7], true);
  for (auto _ : state) {
    for (auto& s : states) s.Update(kDt);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Advance200States);

/// The peer: 200 looping clocks kept by hand.
void BM_Plain200LoopingClocks(benchmark::State& state) {
  std::vector<double> times(kSkeletons, 0.0);
  std::vector<double> durations(kSkeletons);
  for (int i = 0; i < kSkeletons; ++i) durations[static_cast<std::size_t>(i)] = 0.5 + 0.1 * (i % 7);
  long long loops = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < times.size(); ++i) {
      times[i] += kDt;
      if (times[i] >= durations[i]) {
        times[i] = std::fmod(times[i], durations[i]);
        ++loops;
      }
    }
    benchmark::DoNotOptimize(loops);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Plain200LoopingClocks);

}  // namespace
