// One fixed physics step of a stage-sized world, through the engine's physics layer and
// straight on Box2D.
//
// The scene: an 80 x 80 grid of 0.5-unit cells with about 2,500 solid wall cells, 100
// moving units (a capsule body with a trigger capsule child, as the stage's units carry)
// and 50 standing triggers (pickups, tiles). The engine's step includes the transform
// sync, the write-back and the contact events; the walls go in as one tile-grid collider.
// The raw baseline builds the same world on Box2D from the same fixtures as the engine
// makes: the wall cells merged into the same boxes, each unit's capsule as one rounded box
// (a thin core and a radius) on the unit's body, each box with its skin, the same body and
// fixture settings, created in the same order; it steps with a listener that only counts.
// Before it is timed, the raw world must hold as many fixtures as the engine's and its
// units' trajectories must agree with the engine's after kCheckSteps steps to within
// kTrajectoryTolerance, or the benchmark fails. The program prints the ratio of the two
// steps' CPU times.
//
// Allocations: operator new is counted as in the other benchmarks, and malloc itself
// (Box2D allocates through malloc) by a wrapper in this program. An idle step (every unit
// at rest) must allocate nothing.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/core/EngineCore.h"
#include "engine/physics/PhysicsAll.h"
#include "support/AllocationCounter.h"

// --- malloc counting ---------------------------------------------------------------------------

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void __libc_free(void* p);
}

namespace {
std::atomic<long long> g_mallocs{0};
}  // namespace

extern "C" {
void* malloc(std::size_t size) {
  g_mallocs.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
  g_mallocs.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
  g_mallocs.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(p, size);
}
void free(void* p) { __libc_free(p); }
}

namespace {

using engine::Vector2;
namespace physics = engine::physics;

constexpr int kGrid = 80;
constexpr float kCell = 0.5f;
constexpr int kUnits = 100;
constexpr int kTriggers = 50;
constexpr float kStep = 0.02f;
constexpr float kUnitSpeed = 2.0f;  // units per second: the stage's fastest (a force tile)
constexpr int kCheckSteps = 200;
/// How far (units) a raw unit may end from the engine's after kCheckSteps steps.
constexpr float kTrajectoryTolerance = 1.0e-3f;

// --- the scene, shared by both builds ----------------------------------------------------------

struct Scene {
  std::vector<physics::TileCell> walls;
  std::vector<Vector2> units;
  std::vector<Vector2> triggers;
};

Scene MakeScene() {
  Scene scene;
  std::vector<bool> solid(kGrid * kGrid, false);
  auto at = [&](int x, int y) { return solid[static_cast<std::size_t>(y * kGrid + x)]; };
  auto set = [&](int x, int y) { solid[static_cast<std::size_t>(y * kGrid + x)] = true; };
  for (int i = 0; i < kGrid; ++i) {
    set(i, 0);
    set(i, kGrid - 1);
    set(0, i);
    set(kGrid - 1, i);
  }
  std::mt19937 rng(20261227);
  int count = 0;
  for (bool s : solid) count += s ? 1 : 0;
  while (count < 2500) {  // wall runs and blocks, as generated map pieces have
    const int x = 2 + static_cast<int>(rng() % (kGrid - 8));
    const int y = 2 + static_cast<int>(rng() % (kGrid - 8));
    const bool across = rng() % 2 == 0;
    const int length = 2 + static_cast<int>(rng() % 6);
    for (int i = 0; i < length && count < 2500; ++i) {
      const int cx = across ? x + i : x;
      const int cy = across ? y : y + i;
      if (!at(cx, cy)) {
        set(cx, cy);
        ++count;
      }
    }
  }
  for (int y = 0; y < kGrid; ++y) {
    for (int x = 0; x < kGrid; ++x) {
      if (at(x, y)) scene.walls.push_back({x, y});
    }
  }
  auto freeAround = [&](int x, int y) {
    for (int j = -1; j <= 1; ++j) {
      for (int i = -1; i <= 1; ++i) {
        if (at(x + i, y + j)) return false;
      }
    }
    return true;
  };
  std::vector<bool> used(kGrid * kGrid, false);
  auto pick = [&]() {
    for (;;) {
      const int x = 1 + static_cast<int>(rng() % (kGrid - 2));
      const int y = 1 + static_cast<int>(rng() % (kGrid - 2));
      if (!freeAround(x, y) || used[static_cast<std::size_t>(y * kGrid + x)]) continue;
      used[static_cast<std::size_t>(y * kGrid + x)] = true;
      return Vector2{kCell * (static_cast<float>(x) + 0.5f), kCell * (static_cast<float>(y) + 0.5f)};
    }
  };
  for (int i = 0; i < kUnits; ++i) scene.units.push_back(pick());
  for (int i = 0; i < kTriggers; ++i) scene.triggers.push_back(pick());
  return scene;
}

/// The direction unit `i` walks in at step `step`: a new whole-degree heading every 64 steps.
Vector2 Heading(int i, int step) {
  const unsigned h = static_cast<unsigned>(i * 7919 + (step / 64) * 104729) % 360u;
  const float r = static_cast<float>(h) * 3.14159265f / 180.0f;
  return {std::cos(r), std::sin(r)};
}

// --- the engine's build ---------------------------------------------------------------------------

class TriggerCounter : public engine::Component {
 public:
  void OnTriggerEnter2D(engine::Component&) override { ++m_iCount; }
  void OnTriggerExit2D(engine::Component&) override { --m_iCount; }
  int m_iCount = 0;
};

std::vector<physics::Rigidbody2D*> BuildEngineScene(const Scene& scene) {
  engine::Engine::Reset();
  engine::GameObject& map = engine::GameObject::Create("Stage");
  map.AddComponent<physics::TileGridCollider2D>().SetSolidCells({kCell, kCell}, {0.0f, 0.0f}, scene.walls);
  std::vector<physics::Rigidbody2D*> bodies;
  for (const Vector2 p : scene.units) {
    engine::GameObject& unit = engine::GameObject::Create("Unit");
    unit.SetTag("Monster");
    unit.GetTransform().SetPosition({p.x, p.y, 0.1f * p.y});
    bodies.push_back(&unit.AddComponent<physics::Rigidbody2D>());
    unit.AddComponent<physics::CapsuleCollider2D>(Vector2{0.3f, 0.45f}, physics::CapsuleDirection2D::Vertical);
    engine::GameObject& target = engine::GameObject::Create("TargetCollider", &unit);
    target.SetTag("Monster_Target");
    auto& hit = target.AddComponent<physics::CapsuleCollider2D>(Vector2{0.25f, 0.4f},
                                                                 physics::CapsuleDirection2D::Vertical);
    hit.SetOffset({0.0f, 0.08f});
    hit.SetIsTrigger(true);
  }
  for (const Vector2 p : scene.triggers) {
    engine::GameObject& pickup = engine::GameObject::Create("Item");
    pickup.SetTag("Item");
    pickup.GetTransform().SetPosition({p.x, p.y, 0.1f * p.y});
    pickup.AddComponent<physics::BoxCollider2D>(Vector2{0.4f, 0.4f}).SetIsTrigger(true);
    pickup.AddComponent<TriggerCounter>();
  }
  return bodies;
}

void EngineStep(const std::vector<physics::Rigidbody2D*>& bodies, int step, float speed) {
  for (int i = 0; i < kUnits; ++i) {
    const Vector2 d = Heading(i, step);
    bodies[static_cast<std::size_t>(i)]->SetVelocity({d.x * speed, d.y * speed});
  }
  physics::Physics2D::Simulate(kStep);
}

// --- the raw Box2D build ----------------------------------------------------------------------------

class CountingListener : public b2ContactListener {
 public:
  void BeginContact(b2Contact*) override { ++m_iBegins; }
  void EndContact(b2Contact*) override { ++m_iEnds; }
  long long m_iBegins = 0;
  long long m_iEnds = 0;
};

struct RawWorld {
  b2World world{b2Vec2(0.0f, 0.0f)};
  CountingListener listener;
  std::vector<b2Body*> bodies;
};

/// The fixture settings the engine gives every shape: no density (the body's mass is set on
/// the body), no friction, no bounce.
b2FixtureDef FixtureDef(const b2Shape& shape, bool sensor) {
  b2FixtureDef def;
  def.shape = &shape;
  def.density = 0.0f;
  def.friction = 0.0f;
  def.restitution = 0.0f;
  def.isSensor = sensor;
  return def;
}

/// A box of half size (hx, hy) as the engine makes it: the core shrunk by the polygon skin.
void AddBox(b2Body* body, float hx, float hy, b2Vec2 centre, bool sensor) {
  const float skin = std::min(b2_polygonRadius, 0.25f * std::min(hx, hy));
  b2PolygonShape box;
  box.SetAsBox(hx - skin, hy - skin, centre, 0.0f);
  box.m_radius = skin;
  const b2FixtureDef def = FixtureDef(box, sensor);
  body->CreateFixture(&def);
}

/// A vertical capsule `w` wide and `h` high as the engine makes it: one rounded box whose
/// core is the segment between the end circles' centres widened by a sliver.
void AddCapsule(b2Body* body, float w, float h, b2Vec2 offset, bool sensor) {
  const float radius = w * 0.5f;
  const float reach = h * 0.5f - radius;
  const float sliver = 0.01f * radius;
  b2PolygonShape shape;
  shape.SetAsBox(sliver, reach + sliver, offset, 0.0f);
  shape.m_radius = radius - sliver;
  const b2FixtureDef def = FixtureDef(shape, sensor);
  body->CreateFixture(&def);
}

void BuildRawScene(const Scene& scene, RawWorld& raw) {
  raw.world.SetAllowSleeping(false);
  raw.world.SetContinuousPhysics(true);
  raw.world.SetContactListener(&raw.listener);
  b2BodyDef wallDef;
  wallDef.type = b2_staticBody;
  b2Body* walls = raw.world.CreateBody(&wallDef);
  for (const physics::TileRect& r : physics::MergeTileCells(scene.walls)) {
    const float w = static_cast<float>(r.width) * kCell;
    const float h = static_cast<float>(r.height) * kCell;
    AddBox(walls, w * 0.5f, h * 0.5f,
           b2Vec2(static_cast<float>(r.x) * kCell + w * 0.5f, static_cast<float>(r.y) * kCell + h * 0.5f), false);
  }
  for (const Vector2 p : scene.units) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.fixedRotation = true;
    def.allowSleep = false;
    def.gravityScale = 0.0f;
    def.position = b2Vec2(p.x, p.y);
    b2Body* body = raw.world.CreateBody(&def);
    b2MassData mass{1.0f, b2Vec2(0.0f, 0.0f), 0.0f};
    body->SetMassData(&mass);
    AddCapsule(body, 0.3f, 0.45f, b2Vec2(0.0f, 0.0f), false);
    AddCapsule(body, 0.25f, 0.4f, b2Vec2(0.0f, 0.08f), true);
    raw.bodies.push_back(body);
  }
  for (const Vector2 p : scene.triggers) {
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = b2Vec2(p.x, p.y);
    AddBox(raw.world.CreateBody(&def), 0.2f, 0.2f, b2Vec2(0.0f, 0.0f), true);
  }
}

std::size_t RawFixtureCount(b2World& world) {
  std::size_t count = 0;
  for (b2Body* body = world.GetBodyList(); body != nullptr; body = body->GetNext()) {
    for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) ++count;
  }
  return count;
}

void RawStep(RawWorld& raw, int step, float speed) {
  for (int i = 0; i < kUnits; ++i) {
    const Vector2 d = Heading(i, step);
    raw.bodies[static_cast<std::size_t>(i)]->SetLinearVelocity(b2Vec2(d.x * speed, d.y * speed));
  }
  raw.world.Step(kStep, 8, 3);
}

// --- benchmarks -------------------------------------------------------------------------------------

void BM_EngineStep(benchmark::State& state) {
  const Scene scene = MakeScene();
  const auto bodies = BuildEngineScene(scene);
  int step = 0;
  for (; step < 200; ++step) EngineStep(bodies, step, kUnitSpeed);  // warm-up: contacts, pools
  const long long news = benchsupport::AllocationCount();
  const long long mallocs = g_mallocs.load();
  for (auto _ : state) EngineStep(bodies, step++, kUnitSpeed);
  benchsupport::ReportAllocationsPerFrame(state, news);
  state.counters["mallocs_per_step"] =
      benchmark::Counter(static_cast<double>(g_mallocs.load() - mallocs), benchmark::Counter::kAvgIterations);
  state.counters["fixtures"] = static_cast<double>(physics::Physics2D::FixtureCount());
  state.counters["pairs"] = static_cast<double>(physics::Physics2D::ContactPairCount());
  engine::Engine::Reset();
}
BENCHMARK(BM_EngineStep)->Unit(benchmark::kMicrosecond);

/// Steps the engine's world and the raw one kCheckSteps steps from the same start and
/// compares fixture counts and where every unit got to; leaves `raw` stepped that far.
/// Empty when they agree, else what differs.
std::string CheckRawAgainstEngine(const Scene& scene, RawWorld& raw) {
  const auto bodies = BuildEngineScene(scene);
  for (int step = 0; step < kCheckSteps; ++step) EngineStep(bodies, step, kUnitSpeed);
  std::vector<Vector2> expected;
  for (const physics::Rigidbody2D* body : bodies) {
    const engine::Vector3 p = body->GetGameObject().GetTransform().GetPosition();
    expected.push_back({p.x, p.y});
  }
  const std::size_t engineFixtures = physics::Physics2D::FixtureCount();
  engine::Engine::Reset();
  BuildRawScene(scene, raw);
  for (int step = 0; step < kCheckSteps; ++step) RawStep(raw, step, kUnitSpeed);
  if (RawFixtureCount(raw.world) != engineFixtures) {
    return "raw Box2D has " + std::to_string(RawFixtureCount(raw.world)) + " fixtures, the engine " +
           std::to_string(engineFixtures);
  }
  float worst = 0.0f;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const b2Vec2 p = raw.bodies[i]->GetPosition();
    worst = std::max(worst, std::max(std::fabs(p.x - expected[i].x), std::fabs(p.y - expected[i].y)));
  }
  if (!(worst <= kTrajectoryTolerance)) {
    return "the units' trajectories differ by up to " + std::to_string(worst) + " units";
  }
  return {};
}

void BM_RawBox2DStep(benchmark::State& state) {
  const Scene scene = MakeScene();
  RawWorld raw;
  if (const std::string difference = CheckRawAgainstEngine(scene, raw); !difference.empty()) {
    state.SkipWithError(difference.c_str());
    return;
  }
  int step = kCheckSteps;  // the check was the warm-up
  for (auto _ : state) RawStep(raw, step++, kUnitSpeed);
  state.counters["fixtures"] = static_cast<double>(RawFixtureCount(raw.world));
}
BENCHMARK(BM_RawBox2DStep)->Unit(benchmark::kMicrosecond);

void BM_EngineIdleStep(benchmark::State& state) {
  const Scene scene = MakeScene();
  const auto bodies = BuildEngineScene(scene);
  int step = 0;
  for (; step < 50; ++step) EngineStep(bodies, step, kUnitSpeed);
  for (int i = 0; i < 20; ++i) EngineStep(bodies, step++, 0.0f);  // come to rest
  const long long news = benchsupport::AllocationCount();
  const long long mallocs = g_mallocs.load();
  for (auto _ : state) EngineStep(bodies, step++, 0.0f);
  const long long mallocCount = g_mallocs.load() - mallocs;
  benchsupport::RequireIdleFramesAllocateNothing(state, news);  // reads the count first
  state.counters["mallocs_per_step"] =
      benchmark::Counter(static_cast<double>(mallocCount), benchmark::Counter::kAvgIterations);
  if (mallocCount != 0) state.SkipWithError("an idle step allocated");
  engine::Engine::Reset();
}
BENCHMARK(BM_EngineIdleStep)->Unit(benchmark::kMicrosecond);

/// `count` wall cells that no two touch (a checkerboard of every other cell), so that the
/// grid collider keeps one box, one fixture, per cell.
std::vector<physics::TileCell> SeparateCells(int count) {
  std::vector<physics::TileCell> cells;
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
  for (int i = 0; i < count; ++i) cells.push_back({2 * (i % side), 2 * (i / side)});
  return cells;
}

/// Leaving a stage: its wall grid of `range(0)` boxes is destroyed with its object, after a
/// step (the walls are settled in the broad phase, as after any play). Only the destroy is
/// timed; the time per fixture stays flat when the removal is linear.
void BM_WallGridTeardown(benchmark::State& state) {
  const auto cells = SeparateCells(static_cast<int>(state.range(0)));
  engine::Engine::Reset();
  for (auto _ : state) {
    state.PauseTiming();
    engine::GameObject& map = engine::GameObject::Create("Stage");
    map.AddComponent<physics::TileGridCollider2D>().SetSolidCells({kCell, kCell}, {0.0f, 0.0f}, cells);
    physics::Physics2D::Simulate(kStep);
    state.ResumeTiming();
    engine::DestroyImmediate(map);
  }
  state.counters["fixtures"] = static_cast<double>(cells.size());
  state.counters["s_per_fixture"] = benchmark::Counter(static_cast<double>(cells.size()),
                                                        benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
  engine::Engine::Reset();
}
BENCHMARK(BM_WallGridTeardown)->Arg(1024)->Arg(4096)->Arg(16384)->Unit(benchmark::kMillisecond);

/// A standing wall grid of `range(0)` boxes given new cells (a layer rebuilt): the old
/// fixtures go one by one from the body that keeps standing, the new ones are made.
void BM_WallGridRebuild(benchmark::State& state) {
  const auto cells = SeparateCells(static_cast<int>(state.range(0)));
  engine::Engine::Reset();
  engine::GameObject& map = engine::GameObject::Create("Stage");
  auto& grid = map.AddComponent<physics::TileGridCollider2D>();
  grid.SetSolidCells({kCell, kCell}, {0.0f, 0.0f}, cells);
  for (auto _ : state) {
    state.PauseTiming();
    physics::Physics2D::Simulate(kStep);
    state.ResumeTiming();
    grid.SetSolidCells({kCell, kCell}, {0.0f, 0.0f}, cells);
  }
  state.counters["fixtures"] = static_cast<double>(cells.size());
  engine::Engine::Reset();
}
BENCHMARK(BM_WallGridRebuild)->Arg(1024)->Arg(4096)->Arg(16384)->Unit(benchmark::kMillisecond);

/// Prints as usual and keeps each benchmark's CPU time per step for the ratio (on a shared
/// machine the wall time also holds the time the program waited for a core): of its last
/// run, or the median of its repetitions.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const bool isMedian = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if ((run.run_type == Run::RT_Iteration && run.iterations > 0) || isMedian) {
        m_times[run.run_name.function_name] = run.GetAdjustedCPUTime();
      }
    }
  }
  std::map<std::string, double> m_times;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto ours = reporter.m_times.find("BM_EngineStep");
  const auto raw = reporter.m_times.find("BM_RawBox2DStep");
  if (ours != reporter.m_times.end() && raw != reporter.m_times.end() && raw->second > 0.0) {
    std::printf("engine step / raw Box2D step = %.3f (goal <= 1.3)\n", ours->second / raw->second);
  }
  benchmark::Shutdown();
  return 0;
}
