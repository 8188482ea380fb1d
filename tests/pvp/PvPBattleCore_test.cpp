// The raid battle's rules, run by the core alone on hand-made squads and gates.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "pvp/PvPBattleCore.h"
#include "pvp/PvPRandom.h"

namespace {

constexpr int kSecond = 50;  // fixed steps of 0.02 s, about a second

/// Steps from one tick of the battle clock to the next: the clock adds 0.02 in single
/// precision until it reaches 1, which takes one step more than 50.
int StepsPerTick() {
  float t = 0.0f;
  int n = 0;
  while (t < 1.0f) {
    t += 0.02f;
    ++n;
  }
  return n;
}
const int kTick = StepsPerTick();

PvPRaiderStats Raider(int hp, int rp = 0, int dex = 0, int luck = 0, int attack = 0, int srl = 1) {
  return PvPRaiderStats{srl, hp, rp, dex, luck, attack};
}

/// A setup whose raiders reach the gate in the first step and with no air.
PvPBattleSetup QuickSetup(std::vector<PvPRaiderStats> squad, std::vector<PvPDefenderStats> defenders, int gateHp) {
  PvPBattleSetup setup;
  setup.squad = std::move(squad);
  setup.defenders = std::move(defenders);
  setup.gateHp = gateHp;
  setup.gateX = -4.0f;
  setup.moveXBaseSpeed = 1000.0f;
  setup.moveYBaseSpeed = 1000.0f;
  setup.airDmg = 0;
  setup.fixedStep = 0.02f;
  return setup;
}

std::vector<PvPHit> HitsOf(const PvPBattleCore& core, PvPHitKind kind) {
  std::vector<PvPHit> out;
  std::copy_if(core.Hits().begin(), core.Hits().end(), std::back_inserter(out),
               [kind](const PvPHit& h) { return h.kind == kind; });
  return out;
}

TEST(PvPBattleCoreTest, DamageTakesRpFirstAndAFallenRaiderKeepsOneHp) {
  const struct {
    const char* name;
    int hp, rp, defenderAttack;
    std::vector<std::pair<int, int>> hpRpAfterShots;
    bool isFallen;
  } kCases[] = {
      // 8 damage on 5 RP: RP 0, HP untouched; the next shot reaches HP.
      {"rp absorbs", 10, 5, 24, {{10, 0}, {2, 0}}, false},
      // A defender whose damage is 2 still does 1.
      {"least damage", 10, 0, 2, {{9, 0}, {8, 0}}, false},
      // Brought to 0 HP: falls with HP 1.
      {"knocked out", 3, 0, 30, {{0, 0}}, true},
  };
  for (const auto& c : kCases) {
    PvPRandom random(100000);
    PvPBattleCore core;
    core.Start(QuickSetup({Raider(c.hp, c.rp)}, {{1, 0, c.defenderAttack}}, 1000), random);
    core.RunToEnd(3 * kSecond);
    const std::vector<PvPHit> shots = HitsOf(core, PvPHitKind::Shot);
    ASSERT_GE(shots.size(), c.hpRpAfterShots.size()) << c.name;
    for (std::size_t i = 0; i < c.hpRpAfterShots.size(); ++i) {
      EXPECT_EQ(shots[i].hp, c.hpRpAfterShots[i].first) << c.name << " shot " << i;
      EXPECT_EQ(shots[i].rp, c.hpRpAfterShots[i].second) << c.name << " shot " << i;
    }
    EXPECT_EQ(core.Raiders()[0].isFallen, c.isFallen) << c.name;
    if (c.isFallen) {
      EXPECT_EQ(core.Raiders()[0].stats.hp, 1) << c.name;
      EXPECT_TRUE(core.Living().empty()) << c.name;
      // The battle ends at the next tick of the battle clock, the gate held.
      ASSERT_TRUE(core.IsEnded()) << c.name;
      EXPECT_FALSE(core.IsAttackerWin()) << c.name;
      EXPECT_EQ(core.Hits().back().kind, PvPHitKind::End) << c.name;
      EXPECT_EQ(core.Hits().back().step % kTick, 0) << c.name;
      EXPECT_EQ(core.GetGateHp(), 1000) << c.name;
    }
  }
}

TEST(PvPBattleCoreTest, DodgeBoundFollowsLuck) {
  const struct {
    int luck, bound;
  } kCases[] = {{0, 0}, {3, 6}, {10, 20}, {15, 20}, {-2, -4}};
  for (const auto& c : kCases) {
    PvPRandom random(314159);
    PvPBattleCore core;
    // Four fast defenders shoot a raider that cannot fall within the run.
    core.Start(QuickSetup({Raider(1000000, 0, 0, c.luck)}, {{1, 20, 3}, {2, 20, 3}, {3, 20, 3}, {4, 20, 3}}, 100),
               random);
    for (int i = 0; i < 20 * kSecond; ++i) core.Step();
    int misses = 0;
    int checked = 0;
    for (const PvPDraw& draw : core.Draws()) {
      if (draw.kind != PvPDrawKind::Dodge) continue;
      ++checked;
      // The hit or miss logged right after the draw in the same step.
      const auto hit = std::find_if(core.Hits().begin(), core.Hits().end(), [&](const PvPHit& h) {
        return h.step == draw.step && (h.kind == PvPHitKind::Miss || h.kind == PvPHitKind::Shot);
      });
      ASSERT_NE(hit, core.Hits().end());
      if (draw.iValue <= c.bound) ++misses;
    }
    EXPECT_EQ(checked, 160) << "luck " << c.luck;  // 4 defenders x 2 shots a second x 20 s
    EXPECT_EQ(static_cast<int>(HitsOf(core, PvPHitKind::Miss).size()), misses) << "luck " << c.luck;
    EXPECT_EQ(static_cast<int>(HitsOf(core, PvPHitKind::Shot).size()), checked - misses) << "luck " << c.luck;
  }
}

TEST(PvPBattleCoreTest, AttackIntervalFollowsDex) {
  const struct {
    int dex;
    double stepsBetweenHits;
  } kCases[] = {{0, 50.0}, {4, 40.0}, {10, 25.0}, {30, 25.0}, {-10, 75.0}};
  for (const auto& c : kCases) {
    PvPRandom random(7);
    PvPBattleCore core;
    core.Start(QuickSetup({Raider(100, 0, c.dex, 0, 1)}, {}, 1000000), random);
    for (int i = 0; i < 30 * kSecond; ++i) core.Step();
    const std::vector<PvPHit> gate = HitsOf(core, PvPHitKind::Gate);
    ASSERT_GE(gate.size(), 10u) << "dex " << c.dex;
    const double average =
        static_cast<double>(gate.back().step - gate.front().step) / static_cast<double>(gate.size() - 1);
    EXPECT_NEAR(average, c.stepsBetweenHits, 0.5) << "dex " << c.dex;
    EXPECT_EQ(gate.back().hp, 1000000 - static_cast<int>(gate.size())) << "dex " << c.dex;
  }
}

TEST(PvPBattleCoreTest, GateSlotsPickTheirRaider) {
  const struct {
    int raiders;
    std::vector<int> targetBySlot;  // slots 1..6
  } kCases[] = {
      {0, {-1, -1, -1, -1, -1, -1}},
      {1, {0, 0, 0, 0, 0, 0}},
      {2, {0, 0, 1, 1, 1, 1}},  // slots above 3 are held to the second raider
      {3, {0, 1, 2, 2, 2, 2}},
      {5, {0, 1, 2, 3, 4, 4}},
  };
  for (const auto& c : kCases) {
    PvPRandom random(1);
    PvPBattleCore core;
    core.Start(QuickSetup(std::vector<PvPRaiderStats>(static_cast<std::size_t>(c.raiders), Raider(10)), {}, 10),
               random);
    for (int slot = 1; slot <= 6; ++slot) {
      EXPECT_EQ(core.FindTarget(slot), c.targetBySlot[static_cast<std::size_t>(slot - 1)])
          << c.raiders << " raiders, slot " << slot;
    }
  }
}

TEST(PvPBattleCoreTest, TwoRaidersAgainstThreeSlotsThenOne) {
  PvPRandom random(99);
  PvPBattleCore core;
  // The second raider falls to its first hit; the first survives everything.
  core.Start(QuickSetup({Raider(100000, 0, 0, 0, 0, 11), Raider(1, 0, 0, 0, 0, 12)},
                        {{1, 0, 3}, {2, 0, 3}, {3, 0, 3}}, 1000),
             random);
  for (int i = 0; i < 3 * kSecond; ++i) core.Step();
  std::vector<int> firstSecondTargets;
  std::vector<int> laterTargets;
  for (const PvPHit& hit : core.Hits()) {
    if (hit.kind != PvPHitKind::Shot && hit.kind != PvPHitKind::Miss) continue;
    (hit.step <= kTick ? firstSecondTargets : laterTargets).push_back(hit.source * 10 + hit.target);
  }
  // In the first volley slots 1 and 2 shoot raider 0 and slot 3 raider 1, which falls.
  EXPECT_EQ(firstSecondTargets, (std::vector<int>{10, 20, 31}));
  ASSERT_FALSE(laterTargets.empty());
  for (const int t : laterTargets) EXPECT_EQ(t % 10, 0) << "slot " << t / 10;
}

TEST(PvPBattleCoreTest, GateWithoutDefendersBreaksAndTheBattleEndsOnTheClock) {
  PvPRandom random(2024);
  PvPBattleCore core;
  PvPBattleSetup setup = QuickSetup({Raider(50, 0, 10, 0, 7), Raider(50, 0, 0, 0, 5)}, {}, 40);
  setup.airDmg = 1;
  core.Start(setup, random);
  ASSERT_TRUE(core.RunToEnd(60 * kSecond));
  for (const PvPDraw& draw : core.Draws()) EXPECT_NE(draw.kind, PvPDrawKind::Dodge);
  const std::vector<PvPHit> breaks = HitsOf(core, PvPHitKind::GateBreak);
  ASSERT_EQ(breaks.size(), 1u);
  EXPECT_TRUE(core.IsAttackerWin());
  EXPECT_EQ(core.GetGateHp(), 1);
  const PvPHit& end = core.Hits().back();
  EXPECT_EQ(end.kind, PvPHitKind::End);
  EXPECT_EQ(end.hp, 1);
  EXPECT_EQ(end.step % kTick, 0);
  EXPECT_GE(end.step, breaks[0].step);
  EXPECT_LE(end.step - breaks[0].step, kTick);
  for (const auto& raider : core.Raiders()) EXPECT_EQ(raider.battleStep, PvPBattleCore::kEntering);
  // No air after the gate broke.
  for (const PvPHit& hit : HitsOf(core, PvPHitKind::Air)) EXPECT_LT(hit.step, breaks[0].step);
  // One end per battle.
  const std::size_t hits = core.Hits().size();
  for (int i = 0; i < 5 * kSecond; ++i) core.Step();
  EXPECT_EQ(core.Hits().size(), hits);
}

TEST(PvPBattleCoreTest, PoisonedAirTakesRpThenHpEverySecondFromEveryRaider) {
  PvPRandom random(5);
  PvPBattleCore core;
  PvPBattleSetup setup = QuickSetup({Raider(5, 2, 0, 0, 0, 1), Raider(4, 0, 0, 0, 0, 2)}, {}, 100);
  setup.airDmg = 2;
  core.Start(setup, random);
  ASSERT_TRUE(core.RunToEnd(10 * kSecond));
  std::vector<std::vector<int>> air;  // {second, raider, hp, rp}
  for (const PvPHit& hit : HitsOf(core, PvPHitKind::Air)) {
    air.push_back({hit.step / kTick, hit.target, hit.hp, hit.rp});
  }
  const std::vector<std::vector<int>> expected = {
      {1, 0, 5, 0}, {1, 1, 2, 0}, {2, 0, 3, 0}, {2, 1, 0, 0}, {3, 0, 1, 0}, {4, 0, 0, 0},
  };
  EXPECT_EQ(air, expected);
  EXPECT_EQ(core.Hits().back().step, 4 * kTick);
  EXPECT_FALSE(core.IsAttackerWin());
  EXPECT_EQ(core.Raiders()[0].stats.hp, 1);
  EXPECT_EQ(core.Raiders()[1].stats.hp, 1);
}

TEST(PvPBattleCoreTest, TwoRaidersFallingInOneTickAreBothHurt) {
  PvPRandom random(5);
  PvPBattleCore core;
  PvPBattleSetup setup = QuickSetup({Raider(1), Raider(1), Raider(3)}, {}, 100);
  setup.airDmg = 1;
  core.Start(setup, random);
  for (int i = 0; i < kTick; ++i) core.Step();
  EXPECT_EQ(HitsOf(core, PvPHitKind::Air).size(), 3u);
  EXPECT_EQ(HitsOf(core, PvPHitKind::Fall).size(), 2u);
  EXPECT_EQ(core.Living(), std::vector<int>{2});
}

TEST(PvPBattleCoreTest, SameInputsGiveTheSameLogsAndTheApproachDrawsInSquadOrder) {
  PvPBattleSetup setup;
  for (int i = 0; i < 5; ++i) setup.squad.push_back(Raider(30 + i, 5, i * 3, i * 2, 6 + i, 100 + i));
  setup.defenders = {{1, 4, 9}, {2, 0, 12}, {3, 10, 6}, {4, 2, 15}};
  setup.gateHp = 400;
  setup.gateX = 1.5f;
  setup.moveXBaseSpeed = 1.2f;
  setup.moveYBaseSpeed = 0.8f;
  setup.airDmg = 1;
  const auto run = [&setup](int seed) {
    PvPRandom random(seed);
    PvPBattleCore core;
    core.Start(setup, random);
    EXPECT_TRUE(core.RunToEnd(600 * kSecond));
    return core;
  };
  const PvPBattleCore a = run(123456);
  const PvPBattleCore b = run(123456);
  EXPECT_EQ(a.Draws(), b.Draws());
  EXPECT_EQ(a.Hits(), b.Hits());
  EXPECT_EQ(a.IsAttackerWin(), b.IsAttackerWin());
  EXPECT_NE(a.Draws(), run(654321).Draws());
  // The build draws one jitter per raider in squad order; the arrivals follow, later
  // raiders (further back) arriving no earlier.
  ASSERT_GE(a.Draws().size(), 5u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(a.Draws()[static_cast<std::size_t>(i)].kind, PvPDrawKind::Jitter);
    EXPECT_EQ(a.Draws()[static_cast<std::size_t>(i)].raider, i);
    EXPECT_GE(a.Draws()[static_cast<std::size_t>(i)].fValue, -0.4f);
    EXPECT_LT(a.Draws()[static_cast<std::size_t>(i)].fValue, 0.4f);
  }
  // Nobody hits the gate before arriving.
  for (const PvPHit& hit : HitsOf(a, PvPHitKind::Gate)) {
    const auto arrival = std::find_if(a.Draws().begin(), a.Draws().end(), [&](const PvPDraw& d) {
      return d.kind == PvPDrawKind::AttackKind && d.raider == hit.source;
    });
    ASSERT_NE(arrival, a.Draws().end());
    EXPECT_GT(hit.step, arrival->step - 1);
  }
}

}  // namespace
