/*
 * Simulates a gate assault in fixed time steps: raiders run up and strike the gate while defenders
 * shoot them and a periodic air hit wears them down. Start must run first; Step or RunToEnd then
 * advances the battle until the gate is at 0 or no raider is left. m_lRaiders keeps the whole
 * squad by index, while m_lLiving holds the indices of those still standing, so a position in one
 * is not an index into the other. Random draws go to m_lDraws and events to m_lHits, in the order
 * they happen.
 */
#include "pvp/PvPBattleCore.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::size_t kLogReserve = 4096;

// Time between two attacks: dex 4 gives 0.8, and from dex 10 on it stays at 0.5.
float Interval(std::int32_t dex) { return std::max(0.5f, 1.0f - 0.05f * static_cast<float>(dex)); }

}  // namespace

// Keeps the address of `random`, which must therefore outlive the battle. Jitter is drawn once per
// raider in squad order, before any other draw, and logged as step 0.
void PvPBattleCore::Start(const PvPBattleSetup& setup, PvPRandom& random) {
  m_pRandom = &random;
  m_lRaiders.clear();
  m_lLiving.clear();
  m_lDefenders.clear();
  m_lDraws.clear();
  m_lHits.clear();
  m_lDraws.reserve(kLogReserve);
  m_lHits.reserve(kLogReserve);
  m_iGateHp = setup.gateHp;
  m_iAirDmg = setup.airDmg;
  m_fStep = setup.fixedStep;
  m_fBattleTimer = 0.0f;
  m_iStep = 0;
  m_isGameOver = false;
  m_isEnded = false;
  m_isAttackerWin = false;
  const float runX = 2.0f * setup.moveXBaseSpeed;
  const float runY = 2.0f * setup.moveYBaseSpeed;
  for (std::size_t i = 0; i < setup.squad.size(); ++i) {
    Raider raider;
    raider.stats = setup.squad[i];
    raider.startX = -4.0f - 0.6f * static_cast<float>(i);
    const float jitter = random.NextFloat(-0.4f, 0.4f);
    m_lDraws.push_back({0, PvPDrawKind::Jitter, static_cast<std::int32_t>(i), 0, jitter});
    raider.targetX = setup.gateX + jitter;
    // A speed of zero or less makes that leg take no time, which also avoids dividing by zero.
    raider.xDuration = runX > 0.0f ? std::fabs(raider.targetX - raider.startX) / runX : 0.0f;
    raider.yDuration = runY > 0.0f ? kRise / runY : 0.0f;
    m_lRaiders.push_back(raider);
    m_lLiving.push_back(static_cast<int>(i));
  }
  for (const PvPDefenderStats& stats : setup.defenders) m_lDefenders.push_back({stats, 0.0f});
}

// The order matters: a raider arriving in Approach can strike in the same step, and a gate broken
// in Attackers silences the defenders before they shoot. BattleClock comes last and alone ends the
// battle.
void PvPBattleCore::Step() {
  if (m_isEnded || m_pRandom == nullptr) return;
  ++m_iStep;
  Approach();
  Attackers();
  Defenders();
  BattleClock();
}

// Returns false if maxSteps ran out first; a further call carries on from there.
bool PvPBattleCore::RunToEnd(int maxSteps) {
  for (int i = 0; i < maxSteps && !m_isEnded; ++i) Step();
  return m_isEnded;
}

void PvPBattleCore::Approach() {
  for (const int index : m_lLiving) {
    Raider& raider = m_lRaiders[static_cast<std::size_t>(index)];
    if (raider.battleStep != kRunning) continue;
    raider.moveTime += m_fStep;
    // Arrival needs both the run and the climb to be over. Leaving kRunning afterwards keeps the
    // draw to one per raider.
    if (raider.moveTime < raider.xDuration + raider.yDuration) continue;
    raider.attackKind = m_pRandom->Next(0, 3);
    m_lDraws.push_back({m_iStep, PvPDrawKind::AttackKind, index, raider.attackKind, 0.0f});
    raider.battleStep = kAttacking;
  }
}

void PvPBattleCore::Attackers() {
  for (const int index : m_lLiving) {
    Raider& raider = m_lRaiders[static_cast<std::size_t>(index)];
    raider.attackTimer += m_fStep;
    const float interval = Interval(raider.stats.dex);
    if (raider.attackTimer < interval) continue;
    // Subtracting keeps the remainder, so 0.52 against an interval of 0.5 carries 0.02 over. The
    // timer also runs during the approach, where a due strike is spent without effect.
    raider.attackTimer -= interval;
    if (raider.battleStep != kAttacking || m_iGateHp < 1) continue;
    const std::int32_t damage = raider.stats.attackDmg;
    m_iGateHp = std::max<std::int32_t>(0, m_iGateHp - damage);
    m_lHits.push_back({m_iStep, PvPHitKind::Gate, index, -1, damage, m_iGateHp, 0});
    if (m_iGateHp == 0) BreakGate();
  }
}

// Stops the defenders and the air damage, but the battle itself ends only at the next tick of
// BattleClock.
void PvPBattleCore::BreakGate() {
  m_isGameOver = true;
  for (const int index : m_lLiving) m_lRaiders[static_cast<std::size_t>(index)].battleStep = kEntering;
  m_lHits.push_back({m_iStep, PvPHitKind::GateBreak, -1, -1, 0, 0, 0});
}

// Returns a position in m_lLiving, or -1 when it is empty. With two living, slot 2 picks position
// 0 and slot 3 picks 1; with three, slot 5 is clamped from 4 to 2.
int PvPBattleCore::FindTarget(int slot) const {
  const int n = static_cast<int>(m_lLiving.size());
  if (n == 0) return -1;
  if (n == 1) return 0;
  const int index = n == 2 ? slot / 3 : slot - 1;
  return std::clamp(index, 0, n - 1);
}

void PvPBattleCore::Defenders() {
  for (Defender& defender : m_lDefenders) {
    if (m_isGameOver) return;
    defender.timer += m_fStep;
    const float interval = Interval(defender.stats.dex);
    if (defender.timer < interval) continue;
    defender.timer -= interval;
    // A third of the attack, rounded down but at least 1: 10 deals 3 and 2 deals 1.
    const std::int32_t damage = std::max<std::int32_t>(1, defender.stats.attackDmg / 3);
    const int pos = FindTarget(defender.stats.slot);
    if (pos < 0) continue;
    const int index = m_lLiving[static_cast<std::size_t>(pos)];
    const Raider& target = m_lRaiders[static_cast<std::size_t>(index)];
    // Twice the luck, capped at 20. With luck 7 a roll up to 14 misses and 15 hits.
    const std::int32_t dodge = std::min<std::int32_t>(20, 2 * target.stats.luck);
    const std::int32_t roll = m_pRandom->Next(1, 101);
    m_lDraws.push_back({m_iStep, PvPDrawKind::Dodge, index, roll, 0.0f});
    if (roll > dodge) {
      ApplyDmg(static_cast<std::size_t>(pos), damage, PvPHitKind::Shot, defender.stats.slot);
    } else {
      m_lHits.push_back({m_iStep, PvPHitKind::Miss, defender.stats.slot, index, 0, target.stats.hp, target.stats.rp});
    }
  }
}

// While any rp is left it takes the whole blow, and the excess is lost: 10 damage on 3 rp leaves
// hp untouched. Returns true when the raider fell and was erased from m_lLiving, which shifts
// later positions down by one.
bool PvPBattleCore::ApplyDmg(std::size_t pos, std::int32_t damage, PvPHitKind kind, std::int32_t source) {
  const int index = m_lLiving[pos];
  PvPRaiderStats& stats = m_lRaiders[static_cast<std::size_t>(index)].stats;
  if (stats.rp > 0) {
    stats.rp = std::max<std::int32_t>(0, stats.rp - damage);
  } else {
    stats.hp = std::max<std::int32_t>(0, stats.hp - damage);
  }
  m_lHits.push_back({m_iStep, kind, source, index, damage, stats.hp, stats.rp});
  if (stats.hp != 0) return false;
  // A fallen raider is left with 1 hp, so isFallen, not hp, tells who is down.
  stats.hp = 1;
  m_lRaiders[static_cast<std::size_t>(index)].isFallen = true;
  m_lLiving.erase(m_lLiving.begin() + static_cast<std::ptrdiff_t>(pos));
  m_lHits.push_back({m_iStep, PvPHitKind::Fall, -1, index, 0, stats.hp, stats.rp});
  return true;
}

void PvPBattleCore::BattleClock() {
  m_fBattleTimer += m_fStep;
  if (m_fBattleTimer < 1.0f) return;
  m_fBattleTimer = 0.0f;
  if (!m_isGameOver) {
    std::size_t pos = 0;
    while (pos < m_lLiving.size()) {
      // After a fall the next raider has moved into `pos`, so advancing would skip it.
      if (!ApplyDmg(pos, m_iAirDmg, PvPHitKind::Air, -1)) ++pos;
    }
  }
  if (!m_lLiving.empty() && m_iGateHp != 0) return;
  m_isGameOver = true;
  m_isEnded = true;
  // The result must be read before the next line lifts a broken gate to 1.
  m_isAttackerWin = m_iGateHp == 0;
  if (m_iGateHp == 0) m_iGateHp = 1;
  m_lHits.push_back({m_iStep, PvPHitKind::End, -1, -1, m_isAttackerWin ? 1 : 0, m_iGateHp, 0});
}

// Takes a squad index, so fallen raiders can be asked for too. From -4 to 2 over 3 time units, a
// moveTime of 1.5 gives -1.
float PvPBattleCore::RaiderX(int squadIndex) const {
  const Raider& raider = m_lRaiders[static_cast<std::size_t>(squadIndex)];
  if (raider.moveTime >= raider.xDuration || raider.xDuration <= 0.0f) return raider.targetX;
  return raider.startX + (raider.targetX - raider.startX) * (raider.moveTime / raider.xDuration);
}

float PvPBattleCore::RaiderRise(int squadIndex) const {
  const Raider& raider = m_lRaiders[static_cast<std::size_t>(squadIndex)];
  if (raider.moveTime <= raider.xDuration) return 0.0f;
  // A climb without duration jumps straight to full height, which keeps the division below from
  // meeting zero.
  if (raider.yDuration <= 0.0f || raider.moveTime >= raider.xDuration + raider.yDuration) return kRise;
  return kRise * ((raider.moveTime - raider.xDuration) / raider.yDuration);
}
