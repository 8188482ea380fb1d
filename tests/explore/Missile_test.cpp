// Missiles on a running stage: a monster's shot hurts only the citizen, the citizen's shots
// only living monsters; plain, blast, pierce and homing flights and their ends; the buff a
// hit carries; the citizen's buffs on its own missiles; the boss's ring.
#include <gtest/gtest.h>

#include <cmath>

#include "data/MissileManager.h"
#include "data/MonsterManager.h"
#include "engine/physics/Physics2D.h"
#include "explore/MissileObj.h"
#include "explore/MonsterFixture.h"
#include "explore/StageLayers.h"
#include "frame/ResourcesManager.h"
#include "model/BuffManager.h"

namespace {

using D = Monster::DetectionAfterMove;

class MissileTest : public monstertest::MonsterStageTest {
 protected:
  void SetUp() override {
    // Rows of the test's flights, on the sample's missile resources. Speed 640: ten units
    // per second at a step of 1/64 s.
    auto add = [](int id, int moveType, int buffId, float range, float blast) {
      auto row = std::make_shared<MissileManager::MissileData>();
      row->m_iId = id;
      row->m_iMoveType = moveType;
      row->m_iBuffId = buffId;
      row->m_fAttackRange = range;
      row->m_fSpeed = 640.0f;
      row->m_iExplosionId = 1;
      row->m_fExplosionRange = blast;
      row->m_fKnockbackPower = 40.0f;
      row->m_strResName = "bullet";
      MissileManager::GetInst().m_lMissileDataList.push_back(row);
    };
    MonsterStageTest::SetUp();
    add(91, MissileObj::kStraight, 0, 0.0f, 0.0f);
    add(92, MissileObj::kStraight, 0, 0.0f, 1.2f);
    add(93, MissileObj::kPierce, 0, 3.0f, 0.0f);
    add(94, MissileObj::kHoming, 0, 0.0f, 0.0f);
    add(95, MissileObj::kStraight, 6, 0.0f, 0.0f);
  }

  /// A missile of row `id` from `at` in `dir`, fired by `shooter` at `target`.
  MissileObj& Fire(int id, engine::Vector2 at, engine::Vector2 dir, int damage, UnitBase& shooter,
                   engine::GameObject* target = nullptr) {
    PlayScene_Controller::Stage& stage = *scene->GetNowStage();
    engine::GameObject& obj = ResourcesManager::GetInst().GetMissileResources("bullet")->Instantiate(stage.m_pMap.Get());
    obj.GetTransform().SetPosition({at.x, at.y, 0.0f});
    // A missile takes the missile layer of the side that fires it.
    obj.SetLayer(dynamic_cast<Monster*>(&shooter) != nullptr ? StageLayers::kMonsterMissile : StageLayers::kBot);
    MissileObj& missile = *obj.GetComponent<MissileObj>();
    stage.m_pMissileObjs.emplace_back(missile);
    missile.Init(id, target, dir, damage, shooter, *scene);
    return missile;
  }

  Monster& Still(engine::Vector2 at) {
    Monster::Behaviour b = Standing(D::Stop, 0.0f);
    return Spawn(b, at);
  }

  std::size_t Missiles() const { return scene->GetNowStage()->m_pMissileObjs.size(); }
};

TEST_F(MissileTest, AMonsterShotHurtsTheCitizenNotMonstersAndEndsAtTheHit) {
  Monster& shooter = Still(centre + engine::Vector2{3.0f, 0.0f});
  Monster& between = Still(centre + engine::Vector2{1.5f, 0.0f});
  const float hp = c->GetHp();
  Fire(91, centre + engine::Vector2{2.6f, 0.0f}, {-1.0f, 0.0f}, 9, shooter, &c->GetGameObject());
  for (int i = 0; i < 64 && c->GetHp() == hp; ++i) Tick();
  EXPECT_EQ(c->GetHp(), hp - 9.0f);
  EXPECT_EQ(between.GetHp(), 30.0f);
  Tick(2);
  EXPECT_EQ(Missiles(), 0u);
  // The hit's explosion plays its "dead" animation (0.5 s) and puts itself away.
  engine::GameObject& map = *scene->GetNowStage()->m_pMap;
  const engine::GameObject* blast = map.FindChild("Explosion_1(Clone)");
  ASSERT_NE(blast, nullptr);
  ASSERT_TRUE(blast->IsActiveInHierarchy());
  ASSERT_NE(blast->GetComponent<ExplosionObj>()->m_pSkeletonAnim.Get(), nullptr);
  Tick(34);
  const engine::GameObject* gone = map.FindChild("Explosion_1(Clone)");
  EXPECT_TRUE(gone == nullptr || !gone->IsActiveInHierarchy());
}

// Shots and their explosions come back to their pools: a second round of shots reuses the
// objects of the first, and the map holds no more of them than one round made.
TEST_F(MissileTest, ShotsAndExplosionsAreReusedRoundAfterRound) {
  Monster& shooter = Still(centre + engine::Vector2{3.0f, 0.0f});
  engine::GameObject& map = *scene->GetNowStage()->m_pMap;
  const auto count = [&map](std::string_view name) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < map.GetChildCount(); ++i) n += map.GetChild(i).GetName() == name ? 1 : 0;
    return n;
  };
  const auto round = [&] {
    for (int k = 0; k < 3; ++k) shooter.MissileFire(91, {-1.0f, 0.0f});
    for (int i = 0; i < 64 && Missiles() > 0; ++i) Tick();
    Tick(40);  // the explosions end
  };
  round();
  EXPECT_EQ(Missiles(), 0u);
  const std::size_t missiles = count("Missile_bullet(Clone)");
  const std::size_t blasts = count("Explosion_1(Clone)");
  EXPECT_GE(missiles, 3u);
  EXPECT_GE(blasts, 1u);
  for (int r = 0; r < 3; ++r) round();
  EXPECT_EQ(count("Missile_bullet(Clone)"), missiles);
  EXPECT_EQ(count("Explosion_1(Clone)"), blasts);
}

// A monster's shots are read only by the citizen's hit area, so they make no contact on the
// way: not with their shooter they start on, not with each other, not with a monster they
// fly through; the citizen still takes the hit.
TEST_F(MissileTest, AMonstersShotsMeetOnlyTheCitizensHitArea) {
  MonsterManager::GetInst().GetMonsterData(monstertest::kMonsterId)->m_iLongAttackDamage = 4;
  PlaceCitizen(centre + engine::Vector2{3.0f, 3.0f});
  Monster& shooter = Still(centre + engine::Vector2{-2.0f, 0.0f});
  Still(centre + engine::Vector2{-1.0f, 0.0f});
  Tick();
  const std::size_t pairs = engine::physics::Physics2D::ContactPairCount();
  shooter.MissileFire(91, {1.0f, 0.0f});
  shooter.MissileFire(91, {1.0f, 0.0f});
  ASSERT_EQ(Missiles(), 2u);
  for (int i = 0; i < 20; ++i) {
    Tick();
    ASSERT_EQ(engine::physics::Physics2D::ContactPairCount(), pairs) << "step " << i;
  }
  const float hp = c->GetHp();
  shooter.MissileFire(91, SafeNormalized(Pos(*c) - Pos(shooter)));
  for (int i = 0; i < 64 && c->GetHp() == hp; ++i) Tick();
  EXPECT_EQ(c->GetHp(), hp - 4.0f);
}

TEST_F(MissileTest, APlainShotFliesTenUnitsWithoutATarget) {
  PlaceCitizen(centre + engine::Vector2{0.0f, 3.0f});
  Monster& shooter = Still(centre + engine::Vector2{-6.0f, -6.0f});
  MissileObj& m = Fire(91, centre + engine::Vector2{-6.0f, -5.0f}, {1.0f, 0.0f}, 5, shooter);
  Tick(60);  // 9.4 units: still flying, through no wall of an open room
  ASSERT_EQ(Missiles(), 1u);
  EXPECT_FALSE(m.IsDestory());
  Tick(6);
  EXPECT_EQ(Missiles(), 0u);
}

TEST_F(MissileTest, TheCitizensShotsHitLivingMonstersOnlyAndBlastsHitAllInTheirRadius) {
  Monster& touched = Still(centre + engine::Vector2{2.0f, 0.0f});
  Monster& near = Still(centre + engine::Vector2{2.0f, 0.5f});
  Monster& far = Still(centre + engine::Vector2{2.0f, 1.5f});
  Monster& dead = Still(centre + engine::Vector2{1.0f, 0.0f});
  dead.SufferHp(30, false);
  const float hp = c->GetHp();
  Fire(92, centre + engine::Vector2{0.3f, 0.0f}, {1.0f, 0.0f}, 8, *c);
  for (int i = 0; i < 64 && touched.GetHp() == 30.0f; ++i) Tick();
  EXPECT_EQ(c->GetHp(), hp);
  EXPECT_EQ(touched.GetHp(), 22.0f);  // the blast only: no direct hit besides
  EXPECT_EQ(near.GetHp(), 22.0f);
  EXPECT_EQ(far.GetHp(), 30.0f);
  EXPECT_TRUE(near.GetIsKnockBack());
  EXPECT_GT(near.GetKnockBackDir().y, 0.0f);
  Tick(2);
  EXPECT_EQ(Missiles(), 0u);
}

TEST_F(MissileTest, APierceShotHitsEveryMonsterOnItsWayAndEndsAtItsRange) {
  Monster& first = Still(centre + engine::Vector2{1.0f, 1.0f});
  Monster& second = Still(centre + engine::Vector2{2.0f, 1.0f});
  Fire(93, centre + engine::Vector2{0.0f, 1.0f}, {1.0f, 0.0f}, 4, *c);
  Tick(40);
  EXPECT_EQ(first.GetHp(), 26.0f);
  EXPECT_EQ(second.GetHp(), 26.0f);
  EXPECT_EQ(Missiles(), 0u);
}

TEST_F(MissileTest, AHomingShotTurnsToItsTargetAndFliesStraightOnceItDies) {
  Monster& target = Still(centre + engine::Vector2{2.0f, 2.0f});
  Still(centre + engine::Vector2{-4.0f, 4.0f});  // keeps the stage from clearing at the kill
  MissileObj& m = Fire(94, centre + engine::Vector2{0.0f, -1.0f}, {1.0f, 0.0f}, 1, *c, &target.GetGameObject());
  Tick(16);  // 0.25 s: not turning yet
  EXPECT_EQ(m.GetDir().y, 0.0f);
  Tick(8);
  EXPECT_GT(m.GetDir().y, 0.0f);
  target.SufferHp(100, false);
  Tick();
  EXPECT_EQ(m.GetMoveType(), MissileObj::kStraight);
  const engine::Vector2 dir = m.GetDir();
  Tick(4);
  EXPECT_EQ(m.GetDir().x, dir.x);
  EXPECT_EQ(m.GetDir().y, dir.y);
}

TEST_F(MissileTest, PoisonCarriedByAHitIsAShareOfTheDamage) {
  auto poison = std::make_shared<BuffManager::buffData>(*BuffManager::GetInst().GetBuffData(6));
  poison->m_fValue = 20.0f;
  BuffManager& buffs = BuffManager::GetInst();
  for (auto& row : buffs.m_lBuffDataList) {
    if (row && row->m_iId == 6) row = poison;
  }
  Monster& target = Still(centre + engine::Vector2{1.0f, 0.0f});
  target.SetMaxHp(100.0f);
  target.SetHp(100.0f);
  Fire(95, centre + engine::Vector2{0.3f, 0.0f}, {1.0f, 0.0f}, 30, *c);
  for (int i = 0; i < 32 && target.GetHp() == 100.0f; ++i) Tick();
  EXPECT_EQ(target.GetHp(), 70.0f);
  ASSERT_FALSE(target.m_lBuffList.empty());
  EXPECT_FLOAT_EQ(target.m_lBuffList.front()->m_fValue, 6.0f);
}

TEST_F(MissileTest, TheCitizensAttackBuffsStrengthenItsShots) {
  auto buff = [](BuffManager::Type type) {
    auto row = std::make_shared<BuffManager::buffData>();
    row->m_eType = type;
    row->m_iConditionValue = -1;
    row->m_iConsumeType = 2;
    row->m_isValueAccrue = true;
    return row;
  };
  c->AddBuff(buff(BuffManager::Type::AttackUp), 1.5f);
  c->AddBuff(buff(BuffManager::Type::AttackUp), 2.7f);
  c->AddBuff(buff(BuffManager::Type::MissileMoveType), 2.0f);
  c->AddBuff(buff(BuffManager::Type::ExplosionRange), 0.5f);
  c->AddBuff(buff(BuffManager::Type::AttackSpeed), 60.0f);
  Tick();
  MissileObj& m = Fire(91, centre + engine::Vector2{-3.0f, 3.0f}, {0.0f, 1.0f}, 10, *c);
  EXPECT_EQ(m.GetDamage(), 13);
  EXPECT_EQ(m.GetMoveType(), MissileObj::kPierce);
  EXPECT_FLOAT_EQ(m.GetExplosionRange(), 0.5f);
  EXPECT_FLOAT_EQ(m.GetSpeed(), 700.0f);
  // A monster's shot takes none of them.
  Monster& shooter = Still(centre + engine::Vector2{3.0f, 3.0f});
  MissileObj& own = Fire(91, centre + engine::Vector2{3.0f, 2.5f}, {0.0f, 1.0f}, 10, shooter);
  EXPECT_EQ(own.GetDamage(), 10);
  EXPECT_EQ(own.GetMoveType(), MissileObj::kStraight);
}

TEST_F(MissileTest, TheBossFiresARingOfNineEvery2To5Seconds) {
  PlaceCitizen(centre + engine::Vector2{-4.0f, -4.0f});
  Monster& boss = Spawn(Standing(D::Stop, 0.0f), centre, true);
  const float first = boss.GetBossAttackTime();
  int frames = 0;
  while (Missiles() == 0 && frames < 400) {
    Tick();
    ++frames;
  }
  ASSERT_EQ(Missiles(), 9u);
  EXPECT_NEAR(static_cast<float>(frames + 1) / 64.0f, first, 2.0f / 64.0f);
  const auto& list = scene->GetNowStage()->m_pMissileObjs;
  for (std::size_t k = 0; k < list.size(); ++k) {
    const float a = 40.0f * static_cast<float>(k) * 0.017453292f;
    EXPECT_NEAR(list[k]->GetDir().x, std::cos(a), 1e-5f);
    EXPECT_NEAR(list[k]->GetDir().y, std::sin(a), 1e-5f);
  }
  EXPECT_GE(boss.GetBossAttackTime(), 2.0f);
  EXPECT_LE(boss.GetBossAttackTime(), 5.0f);
}

}  // namespace
