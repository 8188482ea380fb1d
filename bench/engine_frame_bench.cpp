// The engine's idle frame: ~500 objects with Update callbacks and a few waiting step
// functions. Reports heap allocations per frame (counted by a global operator new
// override); an idle frame must allocate nothing.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/EngineCore.h"

namespace {
std::atomic<long long> g_allocations{0};
}  // namespace

// Kept out of line: inlined next to a new-expression, GCC 12 takes the free() for a
// mismatched deallocation.
[[gnu::noinline]] void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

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
  const long long before = g_allocations.load();
  long long frames = 0;
  for (auto _ : state) {
    engine::Engine::Tick(1.0f / 64.0f);
    ++frames;
  }
  const long long allocations = g_allocations.load() - before;
  state.counters["allocs_per_frame"] = frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
  if (allocations != 0) state.SkipWithError("an idle frame allocated");
  stop = true;
  engine::Engine::Reset();
}
BENCHMARK(BM_IdleFrame)->Arg(500);

}  // namespace
