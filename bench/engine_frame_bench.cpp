// The engine's idle frame: ~500 objects with Update callbacks and a few waiting step
// functions. Reports heap allocations per frame (counted by a global operator new
// override); an idle frame must allocate nothing.

#include <benchmark/benchmark.h>


#include "engine/core/EngineCore.h"
#include "support/AllocationCounter.h"

namespace {

class Spinner : public engine::Component {
 public:
  void Update() override {
    auto& t = GetTransform();
    t.SetLocalRotationZ(t.GetLocalRotationZ() + engine::Time::DeltaTime());
  }
  void LateUpdate() override { ++m_iFrames; }

 private:
  int m_iFrames = 0;
};

engine::Coroutine Idle(const bool* stop) {
  while (!*stop) {
    co_await engine::NextFrame();
    co_await engine::EndOfFrame();
    co_await engine::Seconds(0.5f);
  }
}

void BM_IdleFrame(benchmark::State& state) {
  engine::Engine::Reset();
  const int count = static_cast<int>(state.range(0));
  engine::GameObject& root = engine::GameObject::Create("Canvas");
  bool stop = false;
  for (int i = 0; i < count; ++i) {
    engine::GameObject& o = engine::GameObject::Create("Item", i % 2 == 0 ? &root : nullptr);
    auto& spinner = o.AddComponent<Spinner>();
    if (i % 50 == 0) spinner.StartCoroutine(Idle(&stop));
  }
  for (int i = 0; i < 4; ++i) engine::Engine::Tick(1.0f / 64.0f);  // warm-up: Start, pools
  const long long before = benchsupport::AllocationCount();
  for (auto _ : state) {
    engine::Engine::Tick(1.0f / 64.0f);
  }
  benchsupport::RequireIdleFramesAllocateNothing(state, before);
  stop = true;
  engine::Engine::Reset();
}
BENCHMARK(BM_IdleFrame)->Arg(500);

}  // namespace
