// One lobby frame: the real lobby scene over a shelter of 20 floors (a gate and 19 Live
// rooms of ten slots) with 200 citizens. BM_LobbyFrameBusy has 10 citizens per floor
// wandering on the walk lines and one riding the elevator; BM_LobbyFrameIdle has every
// citizen resting in a slot (its HP accrual recomputed every second) and the cabin standing,
// and must allocate nothing.

#include <benchmark/benchmark.h>

#include "engine/core/EngineCore.h"
#include "lobby/LobbyScene_CharacterUnit.h"
#include "lobby/LobbyScene_Controller.h"
#include "support/AllocationCounter.h"
#include "support/LobbyShelter.h"

namespace {

using benchsupport::BuildLobby;
using benchsupport::kFloors;
constexpr float kDt = benchsupport::kLobbyDt;

void BM_LobbyFrameBusy(benchmark::State& state) {
  LobbyScene_Controller& lobby = BuildLobby(false);
  // One citizen calls the cabin from the far end of the shelter, so the cabin travels.
  LobbyScene_CharacterUnit* rider = lobby.m_lCharacterUnitList.front();
  LobbyScene_CharacterUnit::NextPos pos;
  pos.m_eMoveState = LobbyScene_CharacterUnit::DestinationType::NormalSlotEntry;
  pos.m_iFloor = kFloors;
  pos.m_vPos = {0.0f, -0.5f};
  rider->SetNextPos(pos);
  for (int i = 0; i < 64; ++i) engine::Engine::Tick(kDt);
  const long long before = benchsupport::AllocationCount();
  std::size_t next = 1;
  long long frames = 0;
  long long movingFrames = 0;
  for (auto _ : state) {
    engine::Engine::Tick(kDt);
    ++frames;
    if (lobby.m_isElevatorMoving) {
      ++movingFrames;
    } else if (lobby.GetElevatorInCitizen() == nullptr && lobby.m_lElevatorWaitCitizenList.empty()) {
      // Keep one trip going: the next citizen heads for a slot at the other end.
      LobbyScene_CharacterUnit* unit = lobby.m_lCharacterUnitList[next++ % lobby.m_lCharacterUnitList.size()];
      pos.m_iFloor = unit->m_iNowFloor > kFloors / 2 ? 2 : kFloors;
      unit->SetNextPos(pos);
    }
  }
  benchsupport::ReportAllocationsPerFrame(state, before);
  state.counters["units"] = static_cast<double>(lobby.m_lCharacterUnitList.size());
  state.counters["elevator_moving"] = frames > 0 ? static_cast<double>(movingFrames) / static_cast<double>(frames) : 0.0;
  App::ResetAll();
}
BENCHMARK(BM_LobbyFrameBusy);

void BM_LobbyFrameIdle(benchmark::State& state) {
  LobbyScene_Controller& lobby = BuildLobby(true);
  for (int i = 0; i < 128; ++i) engine::Engine::Tick(kDt);  // warm-up past a one-second tick
  const long long before = benchsupport::AllocationCount();
  for (auto _ : state) {
    engine::Engine::Tick(kDt);
  }
  benchsupport::RequireIdleFramesAllocateNothing(state, before);
  state.counters["units"] = static_cast<double>(lobby.m_lCharacterUnitList.size());
  App::ResetAll();
}
BENCHMARK(BM_LobbyFrameIdle);

}  // namespace
