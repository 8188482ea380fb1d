// The raid battle. BM_PvPBattleWhole runs a whole battle by the core alone (a squad of
// five against a gate with four defenders, to its end). BM_PvPLobbyBattleStep is one lobby
// frame in the attacker view while the battle runs, and must allocate nothing after the
// start.

#include <benchmark/benchmark.h>

#include <memory>

#include "data/GlobalManager.h"
#include "engine/core/EngineCore.h"
#include "frame/SceneTransManager.h"
#include "game/App.h"
#include "game/LobbySceneBuilder.h"
#include "lobby/LobbyScene_Controller.h"
#include "model/CharacterManager.h"
#include "model/RoomManager.h"
#include "pvp/PvPBattleCore.h"
#include "pvp/PvPManager.h"
#include "pvp/PvPRaidControl.h"
#include "pvp/PvPRandom.h"
#include "support/AllocationCounter.h"
#include "support/SampleTables.h"

namespace {

PvPBattleSetup FiveAgainstFour() {
  PvPBattleSetup setup;
  for (int i = 0; i < 5; ++i) {
    setup.squad.push_back(PvPRaiderStats{100 + i, 60 + 5 * i, 20, 2 * i, 3 + i, 9 + i});
  }
  setup.defenders = {{1, 4, 12}, {2, 0, 15}, {3, 8, 9}, {4, 2, 18}};
  setup.gateHp = 900;
  setup.gateX = 1.5f;
  setup.moveXBaseSpeed = 1.2f;
  setup.moveYBaseSpeed = 0.8f;
  setup.airDmg = 1;
  setup.fixedStep = 0.02f;
  return setup;
}

void BM_PvPBattleWhole(benchmark::State& state) {
  const PvPBattleSetup setup = FiveAgainstFour();
  PvPBattleCore core;
  int seed = 100000;
  long long steps = 0;
  long long wins = 0;
  for (auto _ : state) {
    PvPRandom random(seed++);
    core.Start(setup, random);
    if (!core.RunToEnd(1000000)) state.SkipWithError("the battle did not end");
    steps += core.GetStepCount();
    wins += core.IsAttackerWin() ? 1 : 0;
    benchmark::DoNotOptimize(core.Hits().data());
  }
  state.counters["steps_per_battle"] =
      benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kAvgIterations);
  state.counters["attacker_win_rate"] =
      benchmark::Counter(static_cast<double>(wins), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PvPBattleWhole)->Unit(benchmark::kMicrosecond);

}  // namespace

// ---- the lobby during a battle ----------------------------------------------------------------

namespace {

constexpr float kFrame = 1.0f / 60.0f;

CharacterOwnPtr Fighter(int srl, int dex, int luck, int str, int hp) {
  auto own = std::make_shared<CharacterManager::CharacterOwn>();
  own->m_iId = srl;
  own->m_pData->m_iGrade = 2;
  own->m_pData->m_iSexType = 1;
  own->m_pData->m_iSkinColorId = 1;
  own->m_pData->m_iHairId = 1;
  own->m_pData->m_iFaceId = 1;
  own->m_pData->m_iDex = dex;
  own->m_pData->m_iLuck = luck;
  own->m_pData->m_iStr = str;
  own->m_iHp = hp;
  own->m_iRp = 50;
  return own;
}

/// The attacker view over the sample shelter's first three floors (gate, living quarters,
/// cure room; the production room's countdown label is rewritten every second, which the
/// lobby's own frame benchmark keeps out too): five raiders that cannot fall within the run
/// against a gate of four defenders that cannot break.
void BuildAttackerView() {
  App::ResetAll();
  benchsupport::LoadSampleTables();
  GlobalManager::GetInst().m_dGlobalMap["DEFAULT_PVP_AIR_DMG"] = "0";
  RoomManager& rooms = RoomManager::GetInst();
  for (const auto& floor : *rooms.m_lRoomFloorData) {
    if (floor && floor->m_iNowFloor <= 3) floor->m_isLock = false;
  }
  PvPManager& pvp = PvPManager::GetInst();
  auto floors = std::make_shared<RoomFloorDataList>();
  for (const auto& original : *rooms.m_lRoomFloorData) {
    auto copy = std::make_shared<RoomFloorData>(*original);
    copy->m_dWorkSlotList.clear();
    floors->push_back(copy);
  }
  auto defenders = std::make_shared<CharacterOwnList>();
  for (int slot = 1; slot <= 4; ++slot) {
    CharacterOwnPtr guard = Fighter(200 + slot, 2 * slot, 0, 6 + slot, 100);
    defenders->push_back(guard);
    (*floors)[0]->m_dWorkSlotList[slot] = guard;
  }
  auto squad = std::make_shared<CharacterOwnList>();
  for (int i = 0; i < 5; ++i) {
    CharacterOwnPtr raider = Fighter(100 + i, i, 2, 5 + i, 100000000);
    raider->m_isBattleEnb = true;
    raider->m_iBattleIndex = i;
    squad->push_back(raider);
  }
  pvp.m_lRoomFloorData = floors;
  pvp.m_lCharacterList = defenders;
  pvp.m_lBattleUnitList = squad;
  pvp.SetSeed(424242);
  SceneTransManager& trans = SceneTransManager::GetInst();
  trans.m_eLobbyViewPoint = SceneTransManager::ViewPoint::eAttackerView;
  trans.m_lRoomFloorData = floors;
  trans.m_lCharacterList = defenders;
  trans.m_lBattleUnitList = squad;
  trans.m_iGateHp = 100000000;
  BuildLobbyScene();
  engine::Engine::Tick(kFrame);
}

void BM_PvPLobbyBattleStep(benchmark::State& state) {
  BuildAttackerView();
  auto* control = dynamic_cast<PvPRaidControl*>(LobbyScene_Controller::Find()->m_pLobbyPvP);
  if (control == nullptr || !control->IsBattleStarted()) {
    state.SkipWithError("no battle in the attacker view");
    return;
  }
  // Past the approach: every raider attacks.
  for (int i = 0; i < 600; ++i) engine::Engine::Tick(kFrame);
  const std::size_t hitsBefore = control->GetBattleCore().Hits().size();
  const long long before = benchsupport::AllocationCount();
  for (auto _ : state) {
    engine::Engine::Tick(kFrame);
  }
  benchsupport::RequireIdleFramesAllocateNothing(state, before);
  state.counters["hits_per_frame"] = benchmark::Counter(
      static_cast<double>(control->GetBattleCore().Hits().size() - hitsBefore), benchmark::Counter::kAvgIterations);
  state.counters["battle_over"] = control->GetBattleCore().IsEnded() ? 1.0 : 0.0;
  App::ResetAll();
}
// Bounded so that the battle's logs stay within the room they reserve at the start.
BENCHMARK(BM_PvPLobbyBattleStep)->Iterations(2400)->Unit(benchmark::kMicrosecond);

}  // namespace
