// One fixed step of a stage: the exploring citizen and 100 monsters moving on a generated
// map of the sample tables (the first stage of the first map). Reports the time of a frame
// that runs exactly one fixed step, and the heap allocations per frame; a frame in which
// nothing moves must allocate nothing. Also a battle (the bot and the monsters firing,
// blasts, pollution splashes, the map pieces' traps) and the generator's time for the
// largest sample stage.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "data/BuiltInLanguage.h"
#include "data/CsvManager.h"
#include "data/MapManager.h"
#include "data/StageManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/tilemap/TileMap.h"
#include "data/MonsterManager.h"
#include "explore/Bot.h"
#include "explore/JoyStick.h"
#include "explore/MissileObj.h"
#include "explore/ObjPoolManager.h"
#include "explore/TrapObj.h"
#include "explore/PlayScene_Controller.h"
#include "explore/StageContent.h"
#include "explore/StageTiles.h"
#include "explore/StageTileObjects.h"
#include "frame/ResourcesManager.h"
#include "frame/SceneControllers.h"
#include "game/App.h"
#include "game/SceneRegistry.h"
#include "model/BuffManager.h"
#include "model/CharacterManager.h"
#include "net/PlayerManager.h"
#include "platform/archive/TextArchive.h"
#include "support/AllocationCounter.h"
#include "support/PlayStage.h"
#include "support/SampleTables.h"

namespace {

constexpr float kStep = 0.02f;

/// The worlds FreshWorld has made: a fight kept between the trials of its benchmark sees
/// from it that another benchmark has replaced its world.
int g_worldCount = 0;

void FreshWorld() {
  ++g_worldCount;
  App::ResetAll();
  BuiltInLanguage::FixLanguageInit();
  BuiltInLanguage::WebErrorLanguageInit();
  benchsupport::LoadSampleTables();
  engine::Time::SetFixedDeltaTime(kStep);
}

/// The first stage of map 100 with the citizen and `count` monsters of the benchmark's in place
/// of the map's own; `moving` sets them walking.
PlayScene_Controller& StartStage(int count, bool moving) {
  FreshWorld();
  SceneRegistry::Install();
  PlayScene_Controller& scene =
      *benchsupport::StartPlayStage(100, std::make_shared<CharacterManager::CharacterOwn>(), kStep);
  PlayScene_Controller::Stage& stage = *scene.GetNowStage();
  const PlayScene_MapGenerator& gen = *stage.m_pMapGenerator;
  // The map's own monsters (and its boss) go, so that only the benchmark's own are there:
  // still ones for the idle step, walking ones for the fixed step.
  for (const auto& own : stage.m_pMonsters) {
    if (Monster* m = own.Get()) engine::DestroyImmediate(m->GetGameObject());
  }
  stage.m_pMonsters.clear();
  const float cell = 0.32f;
  for (int i = 0; i < count; ++i) {
    engine::GameObject& obj = engine::GameObject::Create("Monster");
    obj.SetTag("Monster");
    Monster& m = obj.AddComponent<Monster>();
    m.SetId(1);
    AddMonsterBody(obj);
    m.SetPlayScene(&scene);
    const float x = cell * static_cast<float>(engine::Random::Range(6, gen.m_iMapWidthSellSzie - 6));
    const float y = cell * static_cast<float>(engine::Random::Range(6, gen.m_iMapHeightSellSize - 6));
    obj.GetTransform().SetPosition({x, y, 0.1f * y});
    m.SetMoveSpeed(50);
    m.SetNowSpeed(moving ? 50.0f : 0.0f);
    const float a = engine::Random::Range(0.0f, 6.2831853f);
    m.SetMoveDir(moving ? engine::Vector2{std::cos(a), std::sin(a)} : engine::Vector2{});
    stage.m_pMonsters.emplace_back(m);
  }
  scene.SetStart(true);
  if (moving && scene.m_pJoyStick) scene.m_pJoyStick->Dir = {1.0f, 0.0f};
  for (int i = 0; i < 8; ++i) engine::Engine::Tick(kStep);  // warm-up: starts, pools
  return scene;
}

/// Every monster of the stage has seen the citizen and traces it; the citizen outlasts the
/// run of the benchmark (its contacts and the stage's drain never end it).
void ChaseTheCitizen(PlayScene_Controller& scene) {
  Monster::Behaviour tracer;
  tracer.standByMove = Monster::StandByMove::FreeMove;
  tracer.isDetection = true;
  tracer.detectionRange = 1000.0f;
  tracer.detectionAfterMove = Monster::DetectionAfterMove::Trace;
  tracer.detectionStopRange = 2000.0f;
  for (const auto& ref : scene.GetNowStage()->m_pMonsters) {
    if (Monster* m = ref.Get()) {
      m->SetBehaviour(tracer);
      m->SetMonsterState(Monster::MonsterState::Detect);
    }
  }
  Character& c = *scene.m_pChar;
  c.SetMaxHp(1.0e9f);
  c.SetHp(1.0e9f);
  c.SetMaxRp(1.0e9f);
  c.SetRp(1.0e9f);
}

void BM_StageFixedStep(benchmark::State& state) {
  StartStage(100, true);
  const long long before = benchsupport::AllocationCount();
  for (auto _ : state) {
    engine::Engine::Tick(kStep);
  }
  benchsupport::ReportAllocationsPerFrame(state, before);
  App::ResetAll();
}
BENCHMARK(BM_StageFixedStep)->Unit(benchmark::kMicrosecond);

/// The citizen carries six timed buffs of the sample tables made endless (their upkeep and
/// HUD rows run every frame) while 100 monsters chase it.
void BM_StageChaseStep(benchmark::State& state) {
  PlayScene_Controller& scene = StartStage(100, true);
  for (const int id : {3, 4, 6, 7, 8, 10}) {
    const auto row = BuffManager::GetInst().GetBuffData(id);
    if (!row) continue;
    auto endless = std::make_shared<BuffManager::buffData>(*row);
    endless->m_iConsumeValue = 0;
    scene.m_pChar->AddBuff(endless, 0.0f);
  }
  ChaseTheCitizen(scene);
  for (int i = 0; i < 8; ++i) engine::Engine::Tick(kStep);
  const long long before = benchsupport::AllocationCount();
  for (auto _ : state) {
    engine::Engine::Tick(kStep);
  }
  benchsupport::ReportAllocationsPerFrame(state, before);
  state.counters["buffs"] = static_cast<double>(scene.m_pChar->m_lBuffList.size());
  int tracing = 0;
  for (const auto& ref : scene.GetNowStage()->m_pMonsters) {
    if (const Monster* m = ref.Get(); m != nullptr && m->GetMonsterState() == Monster::MonsterState::Detect) ++tracing;
  }
  state.counters["tracing"] = static_cast<double>(tracing);
  App::ResetAll();
}
BENCHMARK(BM_StageChaseStep)->Unit(benchmark::kMicrosecond);

void BM_StageIdleStep(benchmark::State& state) {
  StartStage(100, false);
  const long long before = benchsupport::AllocationCount();
  for (auto _ : state) {
    engine::Engine::Tick(kStep);
  }
  benchsupport::RequireIdleFramesAllocateNothing(state, before);
  App::ResetAll();
}
BENCHMARK(BM_StageIdleStep)->Unit(benchmark::kMicrosecond);

/// The battle, kept from one trial of its benchmark to the next: a longer run goes on with
/// the same fight rather than starting a new one.
struct Battle {
  int world = -1;
  PlayScene_Controller* scene = nullptr;
  float heading = 0.0f;
  /// Game seconds fought before the first timed step.
  double warmUpSeconds = 0.0;

  /// One frame: the citizen turns a little further and the engine ticks once.
  void Step() {
    heading += 0.05f;
    if (JoyStick* stick = scene->m_pJoyStick.Get()) stick->Dir = {std::cos(heading), std::sin(heading)};
    engine::Engine::Tick(kStep);
  }
};

/// A battle on the first stage of map 3 (its pieces hold traps): the citizen, wearing the bot
/// of item 401, walks in a circle; 100 monsters of the sample rows (spitters and stalkers
/// firing at it, brutes and a hive queen leaving pollution, the queen's spores bursting in
/// blasts) stand around it in their detect state and never die, so the fight stays the same
/// size for the whole run. Its steady size is the game's own: a shot flies through walls
/// and ends only on a hit of the other side (a pierce shot not even then), at its row's
/// range or 10 units from where it left; the sample rows' shots are slow (a row's speed
/// times the step length per second), so each lives 25 to 80 s unless it hits, and about
/// 470 are in the air at once, with about 390 splashes and the map's 534 traps.
/// Builds the battle in a fresh world and fights until the stage's pools and caches have
/// grown to it; false when the stage did not start.
bool StartBattle(Battle& battle) {
  FreshWorld();
  SceneRegistry::Install();
  // The stage's population: one set of 100 of them.
  auto set = std::make_shared<MonsterManager::MonsterSetData>();
  set->m_iId = 990;
  set->m_aSet = IntGrid(4, 2);
  const int kinds[4][2] = {{2, 40}, {3, 30}, {5, 5}, {7, 25}};
  for (int r = 0; r < 4; ++r) {
    set->m_aSet.At(r, 0) = kinds[r][0];
    set->m_aSet.At(r, 1) = kinds[r][1];
  }
  MonsterManager::GetInst().m_lMonsterSetDataList.push_back(set);
  MapManager::GetInst().SetNowSelectMap(3);
  const auto map = MapManager::GetInst().GetNowSelectMap();
  const auto first = StageManager::GetInst().GetStageById(map->m_aStageData.front());
  first->m_aMonsterSetRate = IntGrid(1, 2);
  first->m_aMonsterSetRate.At(0, 0) = 990;
  first->m_aMonsterSetRate.At(0, 1) = 100;
  auto record = std::make_shared<CharacterManager::CharacterOwn>();
  ItemManager::Item bot;
  bot.m_iId = 401;
  bot.m_iCount = 1;
  record->m_lEquipItem.push_back(bot);
  PlayScene_Controller* loaded = benchsupport::StartPlayStage(3, std::move(record), kStep);
  if (loaded == nullptr || loaded->GetNowStage() == nullptr || loaded->m_pChar == nullptr) return false;
  PlayScene_Controller& scene = *loaded;
  PlayScene_Controller::Stage& stage = *scene.GetNowStage();
  Character& c = *scene.m_pChar;

  // The monsters on free floor cells within 4 units of the citizen.
  const engine::tilemap::TileMapLayer& blocks = stage.m_pMapGenerator->m_pMap->GetLayer(0);
  const engine::Vector3 at = c.GetTransform().GetPosition();
  const float cell = 0.32f;
  for (const auto& ref : stage.m_pMonsters) {
    Monster* m = ref.Get();
    if (m == nullptr) continue;
    for (int tries = 0; tries < 1000; ++tries) {
      const float a = engine::Random::Range(0.0f, 6.2831853f);
      const float r = engine::Random::Range(1.0f, 4.0f);
      const float x = at.x + r * std::cos(a);
      const float y = at.y + r * std::sin(a);
      const int cx = static_cast<int>(std::floor(x / cell));
      const int cy = static_cast<int>(std::floor(y / cell));
      if (cx < 0 || cy < 0 || blocks.GetColliderType(cx, cy) != engine::tilemap::ColliderType::None) continue;
      m->GetTransform().SetPosition({x, y, 0.1f * y});
      break;
    }
  }
  // The triggers of the stage's way in and way out go: the citizen's circles would walk it
  // off the stage (the expedition's end and its result screen), and the fight must last the
  // whole run.
  std::vector<StartTileObj*> waysIn;
  std::vector<EndTileObj*> waysOut;
  stage.m_pMap->GetComponentsInChildren<StartTileObj>(waysIn);
  stage.m_pMap->GetComponentsInChildren<EndTileObj>(waysOut);
  const auto closeTriggers = [](engine::GameObject& tile) {
    tile.ForEachComponent<engine::physics::Collider2D>([](engine::physics::Collider2D& collider) {
      if (collider.IsTrigger()) collider.SetEnabled(false);
    });
  };
  for (StartTileObj* tile : waysIn) closeTriggers(tile->GetGameObject());
  for (EndTileObj* tile : waysOut) closeTriggers(tile->GetGameObject());
  scene.SetStart(true);
  for (int i = 0; i < 8; ++i) engine::Engine::Tick(kStep);  // starts: HP from the rows
  for (const auto& ref : stage.m_pMonsters) {
    if (Monster* m = ref.Get()) {
      m->SetMaxHp(1.0e9f);
      m->SetHp(1.0e9f);
      m->SetMonsterState(Monster::MonsterState::Detect);
    }
  }
  c.SetMaxHp(1.0e9f);
  c.SetHp(1.0e9f);
  c.SetMaxRp(1.0e9f);
  c.SetRp(1.0e9f);
  battle.scene = &scene;
  battle.heading = 0.0f;
  // Warm-up: 100 s of fighting. The fight grows for its first minute (shots pile up faster
  // than they end, splashes are left faster than they fade), then holds its size. Its pools
  // and caches still grow now and then after that, each time more of something is alive at
  // once than ever before (two buffs on the citizen, another splash fading): the fight goes
  // on until 100 s in a row allocated nothing, for at most 20 minutes.
  constexpr int kRound = 500;
  int frames = 0;
  for (; frames < 5000; ++frames) battle.Step();
  for (int quiet = 0; quiet < 10 && frames < 60000;) {
    const long long before = benchsupport::AllocationCount();
    for (int i = 0; i < kRound; ++i) battle.Step();
    frames += kRound;
    quiet = benchsupport::AllocationCount() == before ? quiet + 1 : 0;
  }
  battle.warmUpSeconds = frames * static_cast<double>(kStep);
  battle.world = g_worldCount;
  return true;
}

void BM_StageBattleStep(benchmark::State& state) {
  static Battle battle;
  if (battle.world != g_worldCount) {
    if (!StartBattle(battle)) {
      state.SkipWithError("the stage did not start");
      return;
    }
  }
  PlayScene_Controller& scene = *battle.scene;
  PlayScene_Controller::Stage& stage = *scene.GetNowStage();
  const long long before = benchsupport::AllocationCount();
  double missiles = 0.0;
  double splashes = 0.0;
  for (auto _ : state) {
    battle.Step();
    missiles += static_cast<double>(stage.m_pMissileObjs.size());
    splashes += static_cast<double>(ObjPoolManager::GetInst().m_pPollutionLiquidPool.GetUsedCount());
  }
  benchsupport::RequireFramesAllocateNothing(state, before, "a steady battle step allocated");
  const double frames = static_cast<double>(state.iterations());
  state.counters["missiles"] = missiles / frames;
  state.counters["splashes"] = splashes / frames;
  std::vector<TrapObj*> traps;
  stage.m_pMap->GetComponentsInChildren<TrapObj>(traps);
  state.counters["traps"] = static_cast<double>(traps.size());
  int alive = 0;
  for (const auto& ref : stage.m_pMonsters) {
    if (const Monster* m = ref.Get(); m != nullptr && !m->IsDead()) ++alive;
  }
  state.counters["monsters"] = static_cast<double>(alive);
  state.counters["bot"] = scene.m_pBotObject.Get() != nullptr ? 1.0 : 0.0;
  state.counters["fixtures"] = static_cast<double>(engine::physics::Physics2D::FixtureCount());
  state.counters["pairs"] = static_cast<double>(engine::physics::Physics2D::ContactPairCount());
  state.counters["still_fighting"] = scene.IsStart() ? 1.0 : 0.0;
  state.counters["warm_up_s"] = battle.warmUpSeconds;
  // The world stays for the next trial; the next benchmark's fresh world ends it.
}
BENCHMARK(BM_StageBattleStep)->Unit(benchmark::kMicrosecond);

void BM_GenerateLargestStage(benchmark::State& state) {
  FreshWorld();
  RegisterStageContent(BuiltInLanguage::DefaultContentDir() / "mappieces");
  StageManager::StageDataPtr largest;
  for (const auto& row : StageManager::GetInst().m_lStageDataList) {
    if (!largest || row->m_iSizeX * row->m_iSizeY > largest->m_iSizeX * largest->m_iSizeY) largest = row;
  }
  // The largest stage is built from the pieces of the last map's theme.
  MapManager::GetInst().SetNowSelectMap(4);
  const auto map = MapManager::GetInst().GetNowSelectMap();
  const auto thema = MapManager::GetInst().GetMapThemaData(map->m_iThemaId);
  const Resource res = ResourcesManager::GetInst().GetMapResources(thema->m_strName);
  engine::GameObject* instance = nullptr;
  for (auto _ : state) {
    // Each stage's map is generated once, on a fresh instance of the theme's map: making it
    // and removing the one before (with its colliders) are not timed.
    state.PauseTiming();
    if (instance != nullptr) engine::DestroyImmediate(*instance);
    engine::Engine::Tick(kStep);
    instance = &res->Instantiate();
    PlayScene_MapGenerator& gen = *instance->GetComponent<PlayScene_MapGenerator>();
    gen.m_ePrevEdgePos = PlayScene_MapGenerator::Direction::Bottom;
    gen.m_eNextEdgePos = PlayScene_MapGenerator::Direction::Top;
    state.ResumeTiming();
    gen.Init(largest, 1, true);
  }
  state.counters["blocks"] = static_cast<double>(largest->m_iSizeX * largest->m_iSizeY);
  App::ResetAll();
}
BENCHMARK(BM_GenerateLargestStage)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  // A run that ends with the battle still on (it stays between the trials) takes its world
  // down here, while the tables and pools it uses are still there.
  App::ResetAll();
  benchmark::Shutdown();
  return 0;
}
