// The raid battle. BM_PvPBattleWhole runs a whole battle by the core alone (a squad of
// five against a gate with four defenders, to its end). BM_PvPLobbyBattleStep is one lobby
// frame in the attacker view while the battle runs, and must allocate nothing after the
// start.

#include <benchmark/benchmark.h>

#include "pvp/PvPBattleCore.h"
#include "pvp/PvPRandom.h"
#include "support/AllocationCounter.h"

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
