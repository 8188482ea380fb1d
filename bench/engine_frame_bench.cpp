// The engine's idle frame: ~500 objects with Update callbacks and a few waiting step
// functions. Reports heap allocations per frame (counted by a global operator new
// override); an idle frame must allocate nothing. Beside it, plain loops make the same
// calls on the same number of objects: through the base class (virtual calls, as a game
// loop over its objects makes them), and on objects of one class the compiler can see, so
// that it inlines the callbacks (no call left). The ratios printed at the end are what the
// engine's frame costs on top of the callbacks themselves.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/EngineCore.h"
#include "support/AllocationCounter.h"
#include "support/RatioReport.h"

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
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
  stop = true;
  engine::Engine::Reset();
}
BENCHMARK(BM_IdleFrame)->Arg(500);

/// The same callbacks without an engine: a transform's rotation and a counter per object.
/// The loop sees the class of every object, so the compiler inlines both callbacks.
class PlainSpinner {
 public:
  virtual ~PlainSpinner() = default;
  virtual void Update(float dt) { m_fRotation += dt; }
  virtual void LateUpdate() { ++m_iFrames; }

 private:
  float m_fRotation = 0.0f;
  int m_iFrames = 0;
};

/// The frames of a plain loop: each object's Update, then each one's LateUpdate.
template <class T>
void RunPlainFrames(benchmark::State& state, const std::vector<std::unique_ptr<T>>& objects) {
  for (auto _ : state) {
    for (auto& o : objects) o->Update(1.0f / 64.0f);
    for (auto& o : objects) o->LateUpdate();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void BM_PlainLoop(benchmark::State& state) {
  std::vector<std::unique_ptr<PlainSpinner>> objects;
  for (int i = 0; i < state.range(0); ++i) objects.push_back(std::make_unique<PlainSpinner>());
  RunPlainFrames(state, objects);
}
BENCHMARK(BM_PlainLoop)->Arg(500);

/// The same callbacks called through a base class, on objects whose class the compiler
/// cannot know (the benchmark picks it at run time), so every call is a virtual call.
class PlainBehaviour {
 public:
  virtual ~PlainBehaviour() = default;
  virtual void Update(float dt) = 0;
  virtual void LateUpdate() = 0;
};
class PlainVirtualSpinner final : public PlainBehaviour {
 public:
  void Update(float dt) override { m_fRotation += dt; }
  void LateUpdate() override { ++m_iFrames; }

 private:
  float m_fRotation = 0.0f;
  int m_iFrames = 0;
};
class PlainIdler final : public PlainBehaviour {
 public:
  void Update(float) override {}
  void LateUpdate() override {}
};

void BM_PlainVirtualLoop(benchmark::State& state) {
  std::vector<std::unique_ptr<PlainBehaviour>> objects;
  bool spinners = true;  // always: only the compiler must not know it
  benchmark::DoNotOptimize(spinners);
  for (int i = 0; i < state.range(0); ++i) {
    if (spinners) {
      objects.push_back(std::make_unique<PlainVirtualSpinner>());
    } else {
      objects.push_back(std::make_unique<PlainIdler>());
    }
  }
  RunPlainFrames(state, objects);
}
BENCHMARK(BM_PlainVirtualLoop)->Arg(500);

}  // namespace

int main(int argc, char** argv) {
  // Objects per second of each plain loop over those of the engine's frame: how many times
  // slower the engine makes the same callbacks.
  return benchsupport::RunWithRatios(argc, argv, {{"BM_PlainLoop", "BM_IdleFrame"}, {"BM_PlainVirtualLoop", "BM_IdleFrame"}});
}
