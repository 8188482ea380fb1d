// Hot paths of the UI toolkit and the tween runner: running tweens (which
// must not allocate once warm), text layout.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/EngineCore.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextMetrics.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widget.h"
#include "support/AllocationCounter.h"

namespace {

using namespace engine::tween;

// 500 running endless yoyo tweens and sequences, one frame per iteration.
void BM_TweenFrame(benchmark::State& state) {
  TweenManager::Get().Reset();
  // Static storage lets each setter capture only its index and still have a valid target on later
  // updates. The float tweens write elements 0 to 249, the sequences 500 to 749.
  static float sink[1000];
  for (int i = 0; i < 250; ++i) {
    Float(0.0f, 1.0f, 0.5f, [i](float v) { sink[i] = v; }).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
    // One cycle lasts 0.25 + 0.1 + 0.25 = 0.6 s, about 38 frames of 1/64 s. The endless loops keep
    // the load the same however many iterations run.
    Sequence s = NewSequence();
    s.Append(Float(0.0f, 1.0f, 0.25f, [i](float v) { sink[500 + i] = v; }))
        .AppendInterval(0.1f)
        .Append(Float(1.0f, 0.0f, 0.25f, [i](float v) { sink[500 + i] = v; }))
        .SetLoops(-1, LoopType::Restart);
  }
  for (int i = 0; i < 4; ++i) TweenManager::Get().Update(1.0f / 64.0f, 1.0f / 64.0f);
  // Read after the setup and the first frames, so that what they allocate is not charged to the
  // measured frames.
  const long long before = benchsupport::AllocationCount();
  for (auto _ : state) {
    TweenManager::Get().Update(1.0f / 64.0f, 1.0f / 64.0f);
    benchmark::DoNotOptimize(sink);
  }
  benchsupport::ReportAllocationsPerFrame(state, before);
  // Endless tweens do not finish by themselves, and the manager is shared with the benchmarks that
  // run after this one.
  TweenManager::Get().Reset();
}
BENCHMARK(BM_TweenFrame);

// Creating and finishing short tweens reuses pooled records.
void BM_TweenChurn(benchmark::State& state) {
  TweenManager::Get().Reset();
  static float sink = 0.0f;
  // A first batch of the same size as the measured ones, so that the records the loop reuses exist
  // before the count is read.
  for (int i = 0; i < 64; ++i) Float(0.0f, 1.0f, 0.0f, [](float v) { sink = v; });
  TweenManager::Get().Update(0.0f, 0.0f);
  const long long before = benchsupport::AllocationCount();
  for (auto _ : state) {
    for (int i = 0; i < 64; ++i) Float(0.0f, 1.0f, 0.0f, [](float v) { sink = v; });
    // Each batch has zero duration and is finished here, before the next is created; otherwise
    // live tweens would pile up over the iterations.
    TweenManager::Get().Update(1.0f / 64.0f, 1.0f / 64.0f);
  }
  benchmark::DoNotOptimize(sink);
  benchsupport::ReportAllocationsPerFrame(state, before);
  TweenManager::Get().Reset();
}
BENCHMARK(BM_TweenChurn);

// A lobby-sized UI (300 widgets, 100 buttons) while the pointer moves and the
// game asks "is the pointer over UI" every frame.
void BM_UiFrameWithPointerMoves(benchmark::State& state) {
  engine::Engine::Reset();
  engine::ui::UiSystem::Get().Reset();
  engine::GameObject& root = engine::GameObject::Create("UI Root");
  for (int i = 0; i < 100; ++i) {
    engine::GameObject& panel = engine::GameObject::Create("P" + std::to_string(i), &root);
    // A grid of ten columns and ten rows: panel 37 is in column 7, row 3, at x = 700 - 450 = 250
    // and y = 450 - 700 = -250.
    panel.GetTransform().SetLocalPosition({static_cast<float>(i % 10) * 100.0f - 450.0f,
                                           static_cast<float>(i / 10) * 150.0f - 700.0f, 0.0f});
    panel.AddComponent<engine::ui::Widget>(90.0f, 140.0f);
    engine::GameObject& label = engine::GameObject::Create("Label", &panel);
    label.AddComponent<engine::ui::Widget>(80.0f, 30.0f);
    engine::GameObject& button = engine::GameObject::Create("Btn", &panel);
    button.AddComponent<engine::ui::Widget>(80.0f, 40.0f);
    button.AddComponent<engine::ui::Button>();
  }
  for (int i = 0; i < 4; ++i) engine::Engine::Tick(1.0f / 64.0f);
  bool over = false;
  float x = 0.0f;
  const long long before = benchsupport::AllocationCount();
  for (auto _ : state) {
    // The pointer sweeps in steps of 7 up to 1001, then restarts at 0, a cycle of 144 frames at
    // constant height.
    x = x > 1000.0f ? 0.0f : x + 7.0f;
    engine::Input::QueuePointerMove({x, 960.0f});
    engine::Engine::Tick(1.0f / 64.0f);
    // Folding every answer into one flag keeps each query's result in use until the loop ends.
    over ^= engine::ui::UiSystem::Get().IsPointerOverUi();
  }
  benchmark::DoNotOptimize(over);
  benchsupport::ReportAllocationsPerFrame(state, before);
  engine::Engine::Reset();
  engine::ui::UiSystem::Get().Reset();
}
BENCHMARK(BM_UiFrameWithPointerMoves);

void BM_LayoutText(benchmark::State& state) {
  std::string text;
  // Each repeat is 12 bytes but 8 characters, as two of them take three bytes in UTF-8; the whole
  // text is 240 bytes and 160 characters.
  for (int i = 0; i < 20; ++i) text += "word \xEA\xB0\x80\xEA\xB0\x80 ";
  for (auto _ : state) {
    benchmark::DoNotOptimize(engine::ui::LayoutText(text, 24, 300.0f));
  }
}
BENCHMARK(BM_LayoutText);

}  // namespace
