// An idle frame of a scene with the feedback panel (a popup and the loading overlay open),
// the sound manager playing music and a looping effect, and a timer reading the server
// clock every frame. Reports heap allocations per frame (counted by a global operator new
// override); an idle frame must allocate nothing.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/audio/Audio.h"
#include "engine/core/EngineCore.h"
#include "engine/ui/UiSystem.h"
#include "frame/SoundManager.h"
#include "frame/SubUtill.h"
#include "frame/UI_FeedbackPanel.h"
#include "support/AllocationCounter.h"

namespace {

/// Reads the server clock each frame, as the lobby's timers do.
class ClockReader : public engine::Component {
 public:
  void Update() override { m_iLast = SubUtill::GetServerTime(); }
  std::int64_t m_iLast = 0;
};

void BM_IdleFrameWithPopupsAndSound(benchmark::State& state) {
  engine::Engine::Reset();
  engine::audio::AudioClipLibrary::Reset();
  SoundManager::LoadBuiltInClips();
  engine::GameObject& uiRoot = engine::GameObject::Create("UI Root");
  UI_FeedbackPanel& panel = BuildFeedbackPanel(uiRoot);
  panel.OpenOkPanel("message", UI_Ok::State::Normal);
  panel.OpenLoadingPanel("loading");
  SoundManager& sound = SoundManager::Instance();
  sound.Play("dh_main", 0, true);
  sound.Play("dh_footstep", 1, true);
  engine::GameObject::Create("Timer").AddComponent<ClockReader>();
  for (int i = 0; i < 4; ++i) engine::Engine::Tick(1.0f / 64.0f);  // warm-up

  const long long before = benchsupport::AllocationCount();
  for (auto _ : state) {
    engine::Engine::Tick(1.0f / 64.0f);
  }
  benchsupport::RequireIdleFramesAllocateNothing(state, before);
  SoundManager::DestroyObject();
  engine::Engine::Reset();
  engine::ui::UiSystem::Get().Reset();
}
BENCHMARK(BM_IdleFrameWithPopupsAndSound);

void BM_GetServerTime(benchmark::State& state) {
  SubUtill::m_iServerTimeStamp = 12345;
  for (auto _ : state) {
    benchmark::DoNotOptimize(SubUtill::GetServerTime());
  }
  SubUtill::m_iServerTimeStamp = 0;
}
BENCHMARK(BM_GetServerTime);

}  // namespace
