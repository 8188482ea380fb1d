#pragma once
// PvPBattleCore: the rules of a raid battle, apart from any view. Fed the squad, the gate's
// defenders, the gate HP, the layout values the approach needs and the battle's seeded
// generator, it runs one fixed step at a time and writes what happened into two logs: every
// draw from the generator and every hit, miss, fall and end. The lobby's raid control runs
// it on its fixed steps and only shows what the logs say; a replay fed the same inputs and
// the same seed writes the same logs.
//
// One step, in this order:
//   1. approach: each living raider still running (step 1) advances; one that arrives
//      draws its attack kind (0..2) and starts attacking (step 2);
//   2. raiders, in squad order: the attack clock advances by the step; at
//      max(0.5, 1 - 0.05 x Dex) seconds it drops by that interval and, when attacking and
//      the gate stands, the gate loses the raider's attack damage; a gate at 0 breaks
//      (every living raider goes to step 3, the battle is over);
//   3. defenders, in slot-map order, until the battle is over: the firing clock likewise;
//      a shot of max(1, damage / 3) goes to the raider FindTarget names, which dodges on a
//      draw of 1..100 at most min(20, 2 x Luck);
//   4. the battle clock: each whole second (then back to 0) every living raider takes the
//      air damage while the battle is not over, and with no raider left or the gate at 0
//      the battle ends, once: a broken gate is set to 1 HP.
// Damage takes RP first and spills nothing into HP; a raider at 0 HP falls with HP 1.

#include <cstdint>
#include <vector>

#include "pvp/PvPRandom.h"

/// One raider as the battle needs it.
struct PvPRaiderStats {
  std::int32_t srl = 0;
  std::int32_t hp = 0;
  std::int32_t rp = 0;
  std::int32_t dex = 0;
  std::int32_t luck = 0;
  std::int32_t attackDmg = 0;
};

/// One citizen in a gate slot (slots are numbered from 1).
struct PvPDefenderStats {
  std::int32_t slot = 0;
  std::int32_t dex = 0;
  std::int32_t attackDmg = 0;
};

struct PvPBattleSetup {
  /// In squad order.
  std::vector<PvPRaiderStats> squad;
  /// In the gate's slot-map order.
  std::vector<PvPDefenderStats> defenders;
  std::int32_t gateHp = 0;
  /// Local x of the gate door the squad runs to.
  float gateX = 0.0f;
  /// The citizen unit's walking speeds (the run is twice as fast).
  float moveXBaseSpeed = 1.0f;
  float moveYBaseSpeed = 1.0f;
  /// HP every raider loses each second to the air.
  std::int32_t airDmg = 0;
  /// Length of one fixed step, seconds.
  float fixedStep = 0.02f;
};

enum class PvPDrawKind : std::uint8_t { Jitter, AttackKind, Dodge };

/// One draw from the generator: the step (0 while the battle is built), what it was for,
/// the raider (squad index) it concerns, and its value (jitter in `fValue`).
struct PvPDraw {
  std::int32_t step = 0;
  PvPDrawKind kind = PvPDrawKind::Jitter;
  std::int32_t raider = 0;
  std::int32_t iValue = 0;
  float fValue = 0.0f;
  bool operator==(const PvPDraw&) const = default;
};

enum class PvPHitKind : std::uint8_t {
  Gate,       // a raider hit the gate: source raider, hp = gate HP after
  Shot,       // a defender hit a raider: source slot, target raider, hp and rp after
  Miss,       // the raider dodged: source slot, target raider
  Air,        // the air hurt a raider: target raider, hp and rp after
  Fall,       // the raider fell (HP set to 1): target raider
  GateBreak,  // the gate broke
  End,        // the battle ended: damage 1 when the gate broke, hp = the final gate HP
};

struct PvPHit {
  std::int32_t step = 0;
  PvPHitKind kind = PvPHitKind::Gate;
  std::int32_t source = -1;
  std::int32_t target = -1;
  std::int32_t damage = 0;
  std::int32_t hp = 0;
  std::int32_t rp = 0;
  bool operator==(const PvPHit&) const = default;
};

class PvPBattleCore {
 public:
  /// Raider steps.
  static constexpr int kRunning = 1;
  static constexpr int kAttacking = 2;
  static constexpr int kEntering = 3;

  struct Raider {
    PvPRaiderStats stats;
    int battleStep = kRunning;
    float attackTimer = 0.0f;
    float moveTime = 0.0f;
    float startX = 0.0f;
    float targetX = 0.0f;
    float xDuration = 0.0f;
    float yDuration = 0.0f;
    /// 0..2 once arrived, else -1.
    int attackKind = -1;
    bool isFallen = false;
  };

  /// Starts a battle: one jitter draw per raider in squad order. The generator must outlive
  /// the battle. The logs are reserved here, so steps allocate nothing in ordinary battles.
  void Start(const PvPBattleSetup& setup, PvPRandom& random);
  /// One fixed step; nothing once the battle has ended.
  void Step();
  /// Steps until the end, at most `maxSteps`; true when it ended.
  bool RunToEnd(int maxSteps);

  /// Which living raider (position in the living list) a gate slot shoots: with one living
  /// raider that one, with two slot / 3, with more slot - 1, the index held to the living
  /// list; -1 with none.
  int FindTarget(int slot) const;

  bool IsEnded() const { return m_isEnded; }
  /// Set when the gate breaks or the battle ends.
  bool IsGameOver() const { return m_isGameOver; }
  /// The attacker broke the gate (valid once ended).
  bool IsAttackerWin() const { return m_isAttackerWin; }
  std::int32_t GetGateHp() const { return m_iGateHp; }
  int GetStepCount() const { return m_iStep; }

  const std::vector<Raider>& Raiders() const { return m_lRaiders; }
  /// Squad indices of the living raiders, in squad order.
  const std::vector<int>& Living() const { return m_lLiving; }
  /// Local x and the rise above the walking line of a raider on its approach.
  float RaiderX(int squadIndex) const;
  float RaiderRise(int squadIndex) const;

  const std::vector<PvPDraw>& Draws() const { return m_lDraws; }
  const std::vector<PvPHit>& Hits() const { return m_lHits; }

  /// How far the approach rises.
  static constexpr float kRise = 0.6f;

 private:
  void Approach();
  void Attackers();
  void Defenders();
  void BattleClock();
  void BreakGate();
  /// Damage to the living raider at position `pos`; true when it fell (and left the list).
  bool ApplyDmg(std::size_t pos, std::int32_t damage, PvPHitKind kind, std::int32_t source);

  struct Defender {
    PvPDefenderStats stats;
    float timer = 0.0f;
  };

  PvPRandom* m_pRandom = nullptr;
  std::vector<Raider> m_lRaiders;
  std::vector<int> m_lLiving;
  std::vector<Defender> m_lDefenders;
  std::vector<PvPDraw> m_lDraws;
  std::vector<PvPHit> m_lHits;
  std::int32_t m_iGateHp = 0;
  std::int32_t m_iAirDmg = 0;
  float m_fStep = 0.02f;
  float m_fBattleTimer = 0.0f;
  int m_iStep = 0;
  bool m_isGameOver = false;
  bool m_isEnded = false;
  bool m_isAttackerWin = false;
};
