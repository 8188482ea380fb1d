// Monsters on a running stage: detection within half the range and never through a wall,
// giving up at half the stop range, each authored move after detection, bounces and the
// rush's end at a wall, the speed-down floor and the push, contact damage with reflection
// and the suicide, death with its rewards once, and the last death clearing the stage.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Random.h"
#include "explore/MonsterFixture.h"
#include "model/BuffManager.h"
#include "services/AnalyticsManager.h"

namespace {

using monstertest::kMonsterId;
using D = Monster::DetectionAfterMove;
using State = Monster::MonsterState;

class MonsterTest : public monstertest::MonsterStageTest {};

TEST_F(MonsterTest, DetectsWithinHalfItsRangeOnlyWhenLookingAndNoWallBetween) {
  struct Case {
    const char* name;
    bool isDetection;
    float distance;
    bool wall;
    bool detects;
  };
  const Case cases[] = {
      {"at half the range", true, 5.0f, false, true},
      {"just beyond", true, 5.1f, false, false},
      {"behind a wall", true, 3.0f, true, false},
      {"not looking", false, 1.0f, false, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Monster::Behaviour b = Standing(D::Stop, 10.0f);
    b.isDetection = k.isDetection;
    const engine::Vector2 at{centre.x - k.distance * 0.6f, centre.y - k.distance * 0.8f};
    engine::GameObject* wall = k.wall ? &Wall({(at.x + centre.x) / 2, (at.y + centre.y) / 2}, {0.4f, 0.4f}) : nullptr;
    Monster& m = Spawn(b, at);
    Tick(2);
    EXPECT_EQ(m.GetMonsterState(), k.detects ? State::Detect : State::StandBy);
    EXPECT_EQ(m.IsDetectMarkShown(), k.detects);
    m.GetGameObject().SetActive(false);
    scene->GetNowStage()->m_pMonsters.clear();
    if (wall != nullptr) engine::DestroyImmediate(*wall);
  }
}

TEST_F(MonsterTest, NoDetectionWhileTheStageDoesNotRun) {
  scene->SetStart(false);
  Monster& m = Spawn(Standing(D::Trace), {centre.x + 1.0f, centre.y});
  Tick(4);
  EXPECT_EQ(m.GetMonsterState(), State::StandBy);
}

TEST_F(MonsterTest, TraceFollowsTheCitizenAndGivesUpAtHalfTheStopRange) {
  Monster& m = Spawn(Standing(D::Trace, 10.0f, 16.0f), {centre.x + 3.0f, centre.y});
  ASSERT_EQ(m.GetMonsterState(), State::Detect);
  Tick(16);
  // It walks at its base speed towards the citizen.
  EXPECT_NEAR(m.GetBodyVelocity().x, -1.0f, 1e-4f);
  EXPECT_NEAR(m.GetBodyVelocity().y, 0.0f, 1e-4f);
  EXPECT_LT(Pos(m).x, centre.x + 2.9f);
  // The citizen steps away: at 7.9 it keeps tracing, at 8 it gives up.
  PlaceCitizen({Pos(m).x - 7.9f, Pos(m).y});
  Tick();
  PlaceCitizen({Pos(m).x - 7.9f, Pos(m).y});
  Tick();
  EXPECT_EQ(m.GetMonsterState(), State::Detect);
  PlaceCitizen({Pos(m).x - 8.05f, Pos(m).y});
  Tick();
  EXPECT_EQ(m.GetMonsterState(), State::StandBy);
  Tick();
  EXPECT_FALSE(m.IsDetectMarkShown());
}

TEST_F(MonsterTest, EachAuthoredMoveAfterDetection) {
  enum Velocity { kNone, kTowards, kAny };
  struct Case {
    D move;
    float speed;        // times the base speed after detection
    Velocity velocity;  // none, towards the citizen at detection, or the stand-by walk
    bool givesUp;       // stands by again once the citizen is far away
  };
  const Case cases[] = {
      {D::KeepStandByMove, 1.0f, kAny, true}, {D::Trace, 1.0f, kTowards, true}, {D::Rush, 2.0f, kTowards, false},
      {D::Stop, 0.0f, kNone, true},           {D::Dig, 1.0f, kNone, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(static_cast<int>(k.move));
    Monster::Behaviour b = Standing(k.move, 6.0f, 8.0f);
    b.standByMove = Monster::StandByMove::StraightMove;
    PlaceCitizen(centre);
    Monster& m = Spawn(b, {centre.x, centre.y + 2.0f});
    ASSERT_EQ(m.GetMonsterState(), State::Detect);
    EXPECT_FLOAT_EQ(m.GetNowSpeed(), 64.0f * k.speed);
    Tick();
    const engine::Vector2 v = m.GetBodyVelocity();
    switch (k.velocity) {
      case kNone:
        EXPECT_EQ(v.x, 0.0f);
        EXPECT_EQ(v.y, 0.0f);
        break;
      case kTowards:
        EXPECT_NEAR(v.x, 0.0f, 0.02f);
        EXPECT_NEAR(v.y, -k.speed, 1e-3f);
        break;
      case kAny: EXPECT_NEAR(Magnitude(v), 1.0f, 1e-3f); break;
    }
    // The citizen leaves: a rush keeps its direction; beyond half the stop range the
    // stand-by, trace and stop moves give up, a rush and a dig do not.
    PlaceCitizen({centre.x + 4.5f, centre.y + 2.0f});
    Tick();
    if (k.move == D::Rush) {
      EXPECT_EQ(m.GetBodyVelocity().x, v.x);
      EXPECT_EQ(m.GetBodyVelocity().y, v.y);
    }
    EXPECT_EQ(m.GetMonsterState(), k.givesUp ? State::StandBy : State::Detect);
    m.GetGameObject().SetActive(false);
    scene->GetNowStage()->m_pMonsters.clear();
  }
}

TEST_F(MonsterTest, RushEndsAtTheFirstWall) {
  Monster& m = Spawn(Standing(D::Rush, 10.0f), {centre.x + 2.0f, centre.y});
  ASSERT_EQ(m.GetMonsterState(), State::Detect);
  PlaceCitizen({centre.x - 3.0f, centre.y + 2.0f});
  Wall({centre.x + 1.0f, centre.y}, {0.2f, 2.0f});
  for (int i = 0; i < 64 && m.GetMonsterState() == State::Detect; ++i) Tick();
  EXPECT_EQ(m.GetMonsterState(), State::StandBy);
  EXPECT_GT(Pos(m).x, centre.x + 1.0f);
}

TEST_F(MonsterTest, JumpCoversTheDistanceWithoutItsBodyThenStandsByAfterTheAttack) {
  Monster& m = Spawn(Standing(D::Jump, 4.2f), {centre.x + 2.0f, centre.y});
  ASSERT_TRUE(m.IsJumping());
  EXPECT_EQ(m.GetUnitState(), UnitBase::UnitState::Etc);
  EXPECT_EQ(m.GetSkeletonLook().animation, "jump");
  PlaceCitizen({centre.x - 3.0f, centre.y + 2.0f});  // out of the way: the jump lands where it was
  for (int i = 0; i < 256 && m.IsJumping(); ++i) Tick();
  ASSERT_FALSE(m.IsJumping());
  EXPECT_NEAR(Pos(m).x, centre.x, 0.05f);
  EXPECT_EQ(m.GetSkeletonLook().animation, "attack");
  Tick(2);
  EXPECT_EQ(m.GetUnitState(), UnitBase::UnitState::Normal);
  EXPECT_EQ(m.GetMonsterState(), State::Detect);
  Tick(32);  // the row's 0.5 s after the attack
  EXPECT_EQ(m.GetMonsterState(), State::StandBy);
}

TEST_F(MonsterTest, StandByBouncesOffWallsByItsMove) {
  Monster::Behaviour b;
  b.standByMove = Monster::StandByMove::StraightMove;
  b.isDetection = false;
  PlaceCitizen({centre.x - 3.0f, centre.y - 3.0f});
  Monster& m = Spawn(b, {centre.x, centre.y});
  m.SetMoveDir({1.0f, 0.0f});
  Wall({centre.x + 0.5f, centre.y}, {0.2f, 2.0f});
  for (int i = 0; i < 64 && m.GetMoveDir().x > 0.0f; ++i) Tick();
  EXPECT_FLOAT_EQ(m.GetMoveDir().x, -1.0f);
  EXPECT_EQ(m.GetNowDirection(), UnitBase::Direction::Left);
}

TEST_F(MonsterTest, SpeedDownFloorsAtZeroAndAPushFadesOutAfterSixteenSteps) {
  Monster::Behaviour b;
  b.standByMove = Monster::StandByMove::StraightMove;
  b.isDetection = false;
  Monster& m = Spawn(b, centre + engine::Vector2{2.0f, 2.0f});
  auto slow = std::make_shared<BuffManager::buffData>();
  slow->m_eType = BuffManager::Type::SpeedDown;
  slow->m_iConditionValue = -1;
  slow->m_iConsumeType = 2;
  m.AddBuff(slow, 150.0f);
  Tick();
  m.SetVelocity();
  EXPECT_EQ(m.GetBodyVelocity().x, 0.0f);
  EXPECT_EQ(m.GetBodyVelocity().y, 0.0f);
  m.m_lBuffList.clear();
  m.m_isKnockBack = true;
  m.m_fKnockbackPower = 100.0f;
  m.SetKnockBackDir({0.0f, 1.0f});
  int pushes = 0;
  while (m.GetIsKnockBack() && pushes < 100) {
    m.SetVelocity();
    ++pushes;
  }
  EXPECT_EQ(pushes, 16);
  EXPECT_LE(m.GetKnockbackPower(), 20.0f);
}

TEST_F(MonsterTest, ShotTimerWithoutAnActionStaysAtTheDelay) {
  Monster::Behaviour b = Standing(D::Stop, 0.0f);
  b.attackDelay = 2.0f;
  Monster& m = Spawn(b, centre + engine::Vector2{2.0f, 0.0f});
  Tick(256);
  EXPECT_FLOAT_EQ(m.GetAttackTimer(), 2.0f);
  EXPECT_TRUE(scene->GetNowStage()->m_pMissileObjs.empty());
}

TEST_F(MonsterTest, ContactHurtsTheCitizenWithReflectionAndSuicide) {
  struct Case {
    bool suicide;
    float reflection;  // the citizen's DamageReflection value (0: none)
    float monsterHp;   // after the first hit
    bool rewarded;
  };
  const Case cases[] = {{false, 0.0f, 30.0f, false}, {false, 50.0f, 27.0f, false}, {true, 0.0f, 0.0f, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.suicide ? "suicide" : (k.reflection != 0.0f ? "reflection" : "plain"));
    c->m_lBuffList.clear();
    if (k.reflection != 0.0f) {
      auto row = std::make_shared<BuffManager::buffData>();
      row->m_eType = BuffManager::Type::DamageReflection;
      row->m_iConditionValue = -1;
      row->m_iConsumeType = 2;
      c->AddBuff(row, k.reflection);
    }
    c->SetHp(c->GetMaxHp());
    c->m_isInvincible = false;
    PlaceCitizen(centre);
    Monster::Behaviour b = Standing(D::Trace, 10.0f);
    b.collisionAction = k.suicide ? Monster::CollisionAction::Suicide : Monster::CollisionAction::None;
    Monster& m = Spawn(b, {centre.x + 0.6f, centre.y});
    const float hp = c->GetHp();
    for (int i = 0; i < 64 && c->GetHp() == hp; ++i) Tick();
    EXPECT_EQ(c->GetHp(), hp - 7.0f);
    EXPECT_EQ(m.GetHp(), k.monsterHp);
    EXPECT_EQ(m.IsDead(), k.suicide);
    // Stunned, then invincible: no second hit for a while.
    Tick(32);
    EXPECT_EQ(c->GetHp(), hp - 7.0f);
    if (k.suicide) {
      EXPECT_TRUE(scene->m_lKillMonsterList.empty());
      EXPECT_EQ(scene->m_iGetExp, 0);
      // The suicide gives nothing, yet as the stage's last monster it clears it.
      EXPECT_TRUE(scene->GetNowStage()->m_isClear);
    }
    m.GetGameObject().SetActive(false);
    scene->GetNowStage()->m_pMonsters.clear();
    Tick(96);
  }
}

TEST_F(MonsterTest, DeathRewardsOnceAndTheLastKillClearsTheStageAndOpensItsDoor) {
  Monster::Behaviour b = Standing(D::Stop, 0.0f);
  Monster& first = Spawn(b, centre + engine::Vector2{2.0f, 2.0f});
  Monster& last = Spawn(b, centre + engine::Vector2{-2.0f, 2.0f});
  PlayScene_Controller::Stage& stage = *scene->GetNowStage();
  first.SufferHp(12, false);
  EXPECT_EQ(first.GetHp(), 18.0f);
  EXPECT_TRUE(first.IsHpBarShown());
  EXPECT_EQ(scene->GetLastShowUpText(), "HP -12");
  Tick(129);  // the bar hides 2 s after the hit
  EXPECT_FALSE(first.IsHpBarShown());
  first.SufferHp(100, false);
  EXPECT_TRUE(first.IsDead());
  EXPECT_FALSE(stage.m_isClear);
  first.SufferHp(5, false);  // a late hit (a poison tick) rewards nothing more
  EXPECT_EQ(scene->m_iGetExp, 11);
  EXPECT_EQ(scene->m_lKillMonsterList, std::vector<int>{kMonsterId});
  for (auto* collider : first.GetGameObject().GetComponents<engine::physics::Collider2D>()) EXPECT_FALSE(collider->IsEnabled());
  Tick(2);
  EXPECT_FALSE(first.GetGameObject().IsActiveSelf());
  ASSERT_TRUE(stage.m_pMapGenerator->m_isLock);
  last.SufferHp(30, false);
  EXPECT_TRUE(stage.m_isClear);
  EXPECT_EQ(scene->m_iGetExp, 22);
  EXPECT_EQ(scene->m_lKillMonsterList, std::vector<int>{kMonsterId});
  // The camera shows the exit door opening, then play goes on.
  EXPECT_FALSE(scene->GetUpdate());
  Tick(192);
  EXPECT_FALSE(stage.m_pMapGenerator->m_isLock);
  EXPECT_TRUE(scene->GetUpdate());
}

TEST_F(MonsterTest, BossDrawsItsRingTimeAndReportsItsKill) {
  Monster& boss = Spawn(Standing(D::Stop, 0.0f), centre + engine::Vector2{2.0f, 2.0f}, true);
  EXPECT_GE(boss.GetBossAttackTime(), 2.0f);
  EXPECT_LE(boss.GetBossAttackTime(), 5.0f);
  ASSERT_NE(boss.GetGameObject().FindChild("Boss"), nullptr);
  boss.SufferHp(30, false);
  EXPECT_EQ(AnalyticsManager::GetInst().GetRecordedEvents("BossKill").size(), 2u);
  EXPECT_TRUE(scene->GetClear());
}

TEST(MonsterLuckCut, LowersOnlyTheFirstZeroCountRowNotBelowZero) {
  IntGrid table(3, 2);
  const int rows[3][2] = {{0, 50}, {1, 30}, {2, 20}};
  for (int r = 0; r < 3; ++r) {
    table.At(r, 0) = rows[r][0];
    table.At(r, 1) = rows[r][1];
  }
  EXPECT_EQ(LuckCutZeroCountRow(table, 10).At(0, 1), 40);
  const IntGrid cut = LuckCutZeroCountRow(table, 60);
  EXPECT_EQ(cut.At(0, 1), 0);
  EXPECT_EQ(cut.At(1, 1), 30);
  EXPECT_EQ(cut.At(2, 1), 20);
}

}  // namespace
