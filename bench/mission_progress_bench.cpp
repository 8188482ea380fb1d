// Mission progress as the stage feeds it every fixed step: a kill, the best distance and
// the explore time reported against 8 active missions out of a 300-row catalogue, with
// the pending upload map already holding their entries, plus the upload timer. Reports
// heap allocations per pass; counting an already pending mission must allocate nothing.

#include <benchmark/benchmark.h>

#include <memory>

#include "support/AllocationCounter.h"
#include "model/MissionManager.h"
#include "net/PlayerManager.h"

namespace {

using Type = MissionManager::MissionType;

void BuildMissions() {
  MissionManager& missions = MissionManager::GetInst();
  for (int id = 1; id <= 300; ++id) {
    auto row = std::make_shared<MissionManager::MissionData>();
    row->m_iId = id;
    row->m_eMissionType = static_cast<Type>(id % 47);
    row->m_iMissionRef = 1'000'000'000;
    row->m_iQuestId = id % 2 == 0 ? 0 : 105;
    missions.AddMission(row);
  }
  const int active[] = {3, 7, 12, 50, 54, 101, 197, 200};
  for (const int id : active) {
    PlayerManager::GetInst().m_pMissionList.push_back(missions.GetMissionData(id));
  }
}

void BM_MissionProgressStep(benchmark::State& state) {
  BuildMissions();
  MissionManager& missions = MissionManager::GetInst();
  // One pass first, so the changed list and the pending map hold their entries.
  missions.IncreaseActiveMissionData(Type::TotalMonster, 0, 1, 105);
  missions.SetActiveMissionData(Type::BestDistance, 1, 0, 105, false);
  missions.IncreaseActiveMissionData(Type::AccExploreTime, 0, 1, 105);
  const long long before = benchsupport::AllocationCount();
  int distance = 1;
  for (auto _ : state) {
    missions.IncreaseActiveMissionData(Type::TotalMonster, 0, 1, 105);
    missions.SetActiveMissionData(Type::BestDistance, ++distance, 0, 105, false);
    missions.IncreaseActiveMissionData(Type::AccExploreTime, 0, 1, 105);
    // The timer runs but never reaches the upload here.
    missions.m_fRequestTime = 0.0f;
    missions.Update(0.02f);
    benchmark::DoNotOptimize(missions.m_pReservMissionList.data());
  }
  state.counters["allocs/pass"] = benchmark::Counter(
      static_cast<double>(benchsupport::AllocationCount() - before) / static_cast<double>(state.iterations()));
  MissionManager::Destroy();
  PlayerManager::Destroy();
}
BENCHMARK(BM_MissionProgressStep);

}  // namespace
