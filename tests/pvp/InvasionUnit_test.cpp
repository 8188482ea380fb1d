// The occupation battle's units with a scripted source of draws: engagement of a walking
// target, the nearest target with ties to the earlier, guaranteed dodges and criticals, the
// effects of living and fallen figures, the stun and its end, a target lost on the way.

#include <gtest/gtest.h>

#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "pvp/BattleFixture.h"

namespace {

using battletest::BattleFixture;
using State = InvasionScene_Unit::UnitState;

class InvasionUnitTest : public BattleFixture {
 protected:
  /// The skin of the effect playing on a unit, or "" when none plays.
  static std::string Effect(const InvasionScene_Unit& unit) {
    const engine::GameObject* effect = unit.m_pUnitEffectObj;
    if (effect == nullptr || !effect->GetComponent<InvasionScene_TimedEffect>()->IsPlaying()) return "";
    return std::string(effect->GetComponent<engine::anim::SkeletonAnimation>()->GetSkinName());
  }
};

TEST_F(InvasionUnitTest, AUnitEngagesAWalkingTargetAtOnceAndTheFightStarts) {
  AddCitizen(1, "Ann");
  Target(1, 1, 10000, 1);
  StartBattle();
  Unit& mine = Mine(0);
  Unit& enemy = Enemy(0);
  ASSERT_EQ(enemy.GetUnitState(), State::FirstMove);
  // The enemy is still on its way to a far first point, right beside my unit.
  mine.SetPosition2D({0.0f, 0.0f});
  mine.m_vFirstDestinationPos = {0.0f, 0.0f};
  enemy.SetPosition2D({0.2f, 0.0f});
  enemy.m_vFirstDestinationPos = {50.0f, 50.0f};
  EXPECT_FALSE(m_pScene->m_isAttacking);
  Tick();  // mine reaches its point and chooses the enemy
  EXPECT_EQ(mine.GetUnitState(), State::TargetMove);
  EXPECT_EQ(mine.GetCurrentTarget(), &enemy);
  Tick();  // within reach: mine attacks and engages the walker
  EXPECT_EQ(mine.GetUnitState(), State::Attack);
  EXPECT_EQ(enemy.GetUnitState(), State::Attack);
  EXPECT_EQ(enemy.GetCurrentTarget(), &mine);
  EXPECT_EQ(enemy.GetHitTarget(), &mine);
  EXPECT_TRUE(m_pScene->m_isAttacking);
}

TEST_F(InvasionUnitTest, TheNearestLivingOpponentIsChosenAndTiesGoToTheEarlier) {
  AddCitizen(1, "Ann");
  Target(1, 3, 10000, 1);
  StartBattle();
  Unit& mine = Mine(0);
  struct Case {
    const char* name;
    float x1, x2, x3;
    bool firstDead;
    int expected;
  };
  const Case cases[] = {
      {"a tie goes to the earlier", 1.0f, -1.0f, 5.0f, false, 0},
      {"a strictly nearer later one", 1.0f, -0.9f, 5.0f, false, 1},
      {"a fallen one is passed over", 0.1f, 3.0f, 2.0f, true, 2},
  };
  for (const Case& c : cases) {
    mine.SetPosition2D({0.0f, 0.0f});
    Enemy(0).SetPosition2D({c.x1, 0.0f});
    Enemy(1).SetPosition2D({c.x2, 0.0f});
    Enemy(2).SetPosition2D({c.x3, 0.0f});
    Enemy(0).m_eState = c.firstDead ? State::Dead : State::FirstMove;
    mine.SelectTarget();
    EXPECT_EQ(mine.GetCurrentTarget(), &Enemy(static_cast<std::size_t>(c.expected))) << c.name;
  }
  // The hit target is the first one chosen and stays.
  EXPECT_EQ(mine.GetHitTarget(), &Enemy(0));
}

TEST_F(InvasionUnitTest, GuaranteedDodgesAndCriticalsAreUsedUpBeforeAnyRoll) {
  struct Case {
    const char* name;
    int avoidCnt;
    int criticalCnt;
    bool attackerDead;
    std::vector<int> damages;  // taken off the enemy pool by each of three hits
    const char* effectOnTarget;
    const char* effectOnAttacker;
  };
  const Case cases[] = {
      {"two dodges", 2, 0, false, {0, 0, 10}, "evasion", ""},
      {"one critical", 0, 1, false, {20, 10, 10}, "", "awaken"},
      {"a fallen figure's critical shows nothing", 0, 2, true, {20, 20, 10}, "", ""},
  };
  for (const Case& c : cases) {
    ResetAll();
    PanelFixture::SetUp();
    m_kRandom = {};
    auto citizen = AddCitizen(1, "Ann");
    Target(1, 1, 10000, 1);
    StartBattle();
    Unit& mine = Mine(0);
    Unit& enemy = Enemy(0);
    mine.m_iAp = 10;
    mine.m_pMyTargetUnit = &enemy;
    enemy.m_iUnconditionalAvoidCnt = c.avoidCnt;
    mine.m_iUnconditionalCriticalCnt = c.criticalCnt;
    if (c.attackerDead) mine.m_eState = State::Dead;
    for (const int damage : c.damages) {
      const int before = m_pScene->GetEnemyTeam().m_iNowDp;
      const int draws = m_kRandom.m_iFloatDraws;
      const bool guaranteed = enemy.m_iUnconditionalAvoidCnt > 0;
      mine.AttackUnit();
      EXPECT_EQ(before - m_pScene->GetEnemyTeam().m_iNowDp, damage) << c.name;
      // A guaranteed dodge rolls nothing; otherwise a dodge roll and a critical roll (the
      // latter only without a guaranteed critical).
      if (guaranteed) {
        EXPECT_EQ(m_kRandom.m_iFloatDraws, draws) << c.name;
      }
    }
    EXPECT_EQ(Effect(enemy), c.effectOnTarget) << c.name;
    EXPECT_EQ(Effect(mine), c.effectOnAttacker) << c.name;
    (void)citizen;
  }
}

TEST_F(InvasionUnitTest, RatesDecideByTheRollBelowThem) {
  AddCitizen(1, "Ann");
  Target(1, 1, 10000, 1);
  StartBattle();
  Unit& enemy = Enemy(0);
  struct Case {
    int rate;
    float roll;
    bool dodged;
  };
  for (const Case c : {Case{0, 0.0f, false}, Case{30, 29.9f, true}, Case{30, 30.0f, false}, Case{101, 100.0f, true}}) {
    enemy.m_iAvoidRate = c.rate;
    m_kRandom.m_qFloats = {c.roll};
    EXPECT_EQ(enemy.AvoidCheck(), c.dodged) << c.rate << " " << c.roll;
  }
}

TEST_F(InvasionUnitTest, AStunnedUnitStopsHittingUntilItsTimeIsOverAndThenFightsAgain) {
  AddCitizen(1, "Ann");
  Target(1, 1, 10000, 5);
  StartBattle();
  UntilFight();
  Unit& enemy = Enemy(0);
  enemy.StunStart(2.0f);
  const int pool = m_pScene->GetMyTeam().m_iNowDp;
  Tick(64 * 2 - 1);  // just short of 2 s
  EXPECT_EQ(enemy.GetUnitState(), State::Stun);
  EXPECT_EQ(m_pScene->GetMyTeam().m_iNowDp, pool) << "a stunned unit hits nobody";
  Tick(2);
  // Its time is over: it takes its target again and, within reach, attacks.
  EXPECT_EQ(enemy.GetUnitState(), State::Attack);
  EXPECT_EQ(enemy.GetCurrentTarget(), &Mine(0));
  Tick(64);
  EXPECT_LT(m_pScene->GetMyTeam().m_iNowDp, pool);
}

TEST_F(InvasionUnitTest, AWalkerWhoseTargetFallsTakesTheNextOrStands) {
  AddCitizen(1, "Ann");
  Target(1, 2, 10000, 1);
  StartBattle();
  Unit& mine = Mine(0);
  mine.SetPosition2D({0.0f, 0.0f});
  Enemy(0).SetPosition2D({3.0f, 0.0f});
  Enemy(1).SetPosition2D({-4.0f, 0.0f});
  Enemy(0).m_vFirstDestinationPos = {3.0f, 0.0f};
  Enemy(1).m_vFirstDestinationPos = {-4.0f, 0.0f};
  mine.SetUnitState(State::TargetMove);
  ASSERT_EQ(mine.GetCurrentTarget(), &Enemy(0));
  Enemy(0).m_eState = State::Dead;
  Tick();
  EXPECT_EQ(mine.GetCurrentTarget(), &Enemy(1));
  EXPECT_LT(mine.GetPosition2D().x, 0.0f) << "it walks towards the next one";
  Enemy(1).m_eState = State::Dead;
  const float x = mine.GetPosition2D().x;
  Tick();
  EXPECT_EQ(mine.GetCurrentTarget(), nullptr);
  EXPECT_EQ(mine.GetPosition2D().x, x) << "with nobody left it stands";
}

}  // namespace
