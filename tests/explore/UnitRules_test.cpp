// The unit base and the exploring character's rules: facing, depth, buff upkeep, damage
// through shields and avoidance, RP overflow, the record's HP, speed buffs, tile forces,
// stun and invincibility, death and revival.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "explore/Character.h"
#include "explore/PlayScene_Controller.h"
#include "explore/StageTileObjects.h"
#include "explore/StageFixture.h"

namespace {

using State = UnitBase::UnitState;
using Type = BuffManager::Type;

/// A scene controller that builds no stage (the unit tests set up what they need).
class BareScene : public PlayScene_Controller {
 public:
  void Start() override {}
  void GameOver(float delay) override {
    ++gameOvers;
    lastDelay = delay;
  }
  int gameOvers = 0;
  float lastDelay = -1.0f;
};

std::shared_ptr<BuffManager::buffData> Row(int id, Type type, int consumeType, int consumeValue, float value,
                                          bool debuff = false) {
  auto row = std::make_shared<BuffManager::buffData>();
  row->m_iId = id;
  row->m_eType = type;
  row->m_iConsumeType = consumeType;
  row->m_iConsumeValue = consumeValue;
  row->m_fValue = value;
  row->m_isDebuff = debuff;
  row->m_iConditionValue = -1;
  return row;
}

class UnitRulesTest : public stagetest::StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    engine::GameObject& holder = engine::GameObject::Create("SceneController");
    scene = &holder.AddComponent<BareScene>();
  }
  /// A character of the template for `record`, started.
  Character& Spawn(std::shared_ptr<CharacterManager::CharacterOwn> record) {
    engine::GameObject& obj = CharacterTemplate()->Instantiate();
    Character* c = obj.GetComponent<Character>();
    c->SetPlayScene(scene);
    c->m_pCharacterOwn = std::move(record);
    scene->m_pChar = c;
    Tick();
    return *c;
  }
  BareScene* scene = nullptr;
};

TEST(UnitFacing, AngleAndFacingFromTheMoveDirection) {
  engine::Engine::Reset();
  engine::GameObject& obj = engine::GameObject::Create("Unit");
  UnitBase& unit = obj.AddComponent<UnitBase>();
  struct Case {
    engine::Vector2 dir;
    float angle;
    UnitBase::Direction facing;
  };
  for (const Case& c : {Case{{0.0f, 1.0f}, 90.0f, UnitBase::Direction::Left},
                        Case{{0.0f, -1.0f}, 270.0f, UnitBase::Direction::Right},
                        Case{{1.0f, 0.0f}, 0.0f, UnitBase::Direction::Right},
                        Case{{-1.0f, 0.0f}, 180.0f, UnitBase::Direction::Left},
                        Case{{0.5f, 0.0f}, 0.0f, UnitBase::Direction::Right}}) {
    unit.SetMoveDir(c.dir);
    unit.UnitUpdate();
    EXPECT_NEAR(unit.GetNowAngle(), c.angle, 1e-3f) << c.dir.x << "," << c.dir.y;
    EXPECT_EQ(unit.GetNowDirection(), c.facing);
    EXPECT_EQ(unit.GetSkeletonLook().flipX, c.facing == UnitBase::Direction::Right);
  }
  // A zero direction keeps the last angle and facing.
  unit.SetMoveDir({0.0f, 0.0f});
  unit.UnitUpdate();
  EXPECT_NEAR(unit.GetNowAngle(), 0.0f, 1e-3f);
  EXPECT_EQ(unit.GetNowDirection(), UnitBase::Direction::Right);
  // HP never below 0, fractions kept; depth from y.
  unit.SetHp(-5.0f);
  EXPECT_EQ(unit.GetHp(), 0.0f);
  unit.SetHp(0.4f);
  EXPECT_EQ(unit.GetHp(), 0.4f);
  obj.GetTransform().SetPosition({3.0f, 10.0f, 0.0f});
  unit.SetZPos();
  EXPECT_EQ(obj.GetTransform().GetPosition().z, 1.0f);
  EXPECT_EQ(SafeNormalized({0.0f, 0.0f}), (engine::Vector2{0.0f, 0.0f}));
  engine::Engine::Reset();
}

TEST_F(UnitRulesTest, TwoDebuffsEndingTogetherHideIconAndRowAndTheOthersAdvance) {
  Character& c = Spawn(Citizen());
  engine::GameObject& grid = *c.m_pDebuffGrid;
  c.m_lBuffList.clear();
  std::vector<engine::Ref<engine::GameObject>> rows;
  for (int id : {1, 2}) {
    auto buff = std::make_shared<Buff>(Row(id, Type::SpeedDown, 1, 0, 10.0f, true), &c);
    engine::GameObject& icon = engine::GameObject::Create("Icon", &grid);
    icon.AddComponent<DebuffIcon>().m_pBuffData = buff->m_pBuffData;
    engine::GameObject& row = engine::GameObject::Create("Row");
    buff->m_pBuffUiObj = row;
    rows.emplace_back(row);
    c.m_lBuffList.push_back(buff);
  }
  auto timed = std::make_shared<Buff>(Row(3, Type::SpeedUp, 2, 10, 5.0f), &c);
  c.m_lBuffList.push_back(timed);
  engine::GameObject& keep = engine::GameObject::Create("Icon", &grid);
  keep.AddComponent<DebuffIcon>().m_pBuffData = timed->m_pBuffData;
  Tick();  // the driver is absent: one upkeep by hand, inside a frame's time
  c.UpdateBuff();
  EXPECT_EQ(c.m_lBuffList.size(), 1u);
  std::size_t shownIcons = 0;
  for (const engine::GameObject* icon : grid.GetChildren()) shownIcons += icon->IsActiveSelf() ? 1 : 0;
  EXPECT_EQ(shownIcons, 1u);
  EXPECT_TRUE(keep.IsActiveSelf());
  EXPECT_GT(timed->m_fNowConsumeValue, 0.0f);
  // The HUD rows are hidden and kept for the next buffs.
  for (const auto& row : rows) {
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->IsActiveSelf());
  }
  EXPECT_EQ(scene->m_lSpareBuffRows.size(), 2u);
}

TEST_F(UnitRulesTest, HitsThroughShieldsAvoidanceAndStun) {
  Character& c = Spawn(Citizen());
  const float full = c.GetHp();
  ASSERT_GT(full, 10.0f);
  // Damage shield and attack shield together: nothing at all.
  c.AddBuff(Row(1, Type::DamageShield, 2, 0, 0.0f), 0.0f);
  c.AddBuff(Row(2, Type::AttackShield, 3, 3, 0.0f), 0.0f);
  const int shown = scene->GetShowUpCount();
  c.SufferHp(5.0f, true, true);
  EXPECT_EQ(c.GetHp(), full);
  EXPECT_EQ(scene->GetShowUpCount(), shown);
  EXPECT_FALSE(c.m_isInvincible);
  // The attack shield alone: three absorbed hits end it, each with 2 s of invincibility.
  c.m_lBuffList.erase(c.m_lBuffList.begin());
  for (int i = 0; i < 3; ++i) {
    c.SufferHp(5.0f, true, true);
    EXPECT_EQ(c.GetHp(), full);
    EXPECT_TRUE(c.m_isInvincible);
  }
  EXPECT_TRUE(c.m_lBuffList.front()->m_isEnd);
  c.m_lBuffList.clear();
  // Avoid 99 always avoids a hit that may be avoided; avoid 0 never does.
  c.m_iAvoid = 99;
  for (int i = 0; i < 20; ++i) c.SufferHp(5.0f, true, true);
  EXPECT_EQ(c.GetHp(), full);
  c.m_iAvoid = 0;
  c.SufferHp(5.0f, true, true);
  EXPECT_EQ(c.GetHp(), full - 5.0f);
  EXPECT_EQ(scene->GetLastShowUpText(), "HP -5");
  // A taken hit stuns for 0.3 s, then 1 s of invincibility.
  EXPECT_EQ(c.GetUnitState(), State::Stun);
  EXPECT_EQ(c.GetMood(), "angry");
  Tick(20);  // 0.3125 s
  EXPECT_EQ(c.GetUnitState(), State::Normal);
  EXPECT_TRUE(c.m_isInvincible);
  Tick(64);
  EXPECT_FALSE(c.m_isInvincible);
  EXPECT_EQ(c.GetSkeletonLook().alpha, 1.0f);
  c.SufferHp(2.5f, true, false);
  EXPECT_EQ(scene->GetLastShowUpText(), "HP -2.5");
}

TEST_F(UnitRulesTest, RpOverflowsIntoHpSilentlyAndTheRecordKeepsWholeHp) {
  Character& c = Spawn(Citizen(-1, 4));
  const float full = c.GetHp();
  const int shown = scene->GetShowUpCount();
  c.SufferRp(10.0f);
  EXPECT_EQ(c.GetRp(), 0.0f);
  EXPECT_EQ(c.GetHp(), full - 6.0f);
  c.SufferRp(10.0f);
  EXPECT_EQ(c.GetHp(), full - 16.0f);
  EXPECT_EQ(scene->GetShowUpCount(), shown);
  EXPECT_EQ(c.GetUnitState(), State::Normal);
  c.SetHp(0.5f);
  EXPECT_EQ(c.m_pCharacterOwn->m_iHp, 1);
  c.SetHp(7.9f);
  EXPECT_EQ(c.m_pCharacterOwn->m_iHp, 7);
  // A damage shield stops the drain too.
  c.AddBuff(Row(1, Type::DamageShield, 2, 0, 0.0f), 0.0f);
  c.SufferRp(10.0f);
  EXPECT_EQ(c.GetHp(), 7.9f);
}

TEST_F(UnitRulesTest, SpeedBuffsAndTileForces) {
  Character& c = Spawn(Citizen());
  c.SetNowSpeed(100.0f);
  c.AddBuff(Row(1, Type::SpeedUp, 2, 0, 50.0f), 0.0f);
  c.AddBuff(Row(2, Type::SpeedDown, 2, 0, 20.0f), 0.0f);
  EXPECT_EQ(c.GetNowSpeed(), 130.0f);
  c.m_lBuffList.clear();
  // A force tile with no input: a drift of 100 x the step length.
  c.SetNowSpeed(0.0f);
  c.SetTileState(Character::TileState::AddForceRight);
  c.Move({0.0f, 0.0f});
  EXPECT_EQ(c.GetBodyVelocity(), (engine::Vector2{100.0f * kDt, 0.0f}));
  c.SetTileState(Character::TileState::AddForceDown);
  c.SetNowSpeed(64.0f);
  c.Move({1.0f, 0.0f});
  EXPECT_EQ(c.GetBodyVelocity(), (engine::Vector2{64.0f * kDt, -100.0f * kDt}));
}

TEST_F(UnitRulesTest, DeathStopsTheStageAndRevivalBringsItBack) {
  Character& c = Spawn(Citizen());
  scene->SetStart(true);
  c.m_iAvoid = 0;
  c.SufferHp(c.GetHp(), true, true);
  EXPECT_EQ(c.GetHp(), 0.0f);
  EXPECT_EQ(c.m_pCharacterOwn->m_iHp, 0);
  EXPECT_EQ(c.GetUnitState(), State::Dead);
  EXPECT_EQ(c.GetMood(), "sad");
  EXPECT_FALSE(scene->IsStart());
  EXPECT_FALSE(c.IsCollidersOn());
  EXPECT_EQ(scene->gameOvers, 1);
  // A second hit on the dead changes nothing more.
  c.SufferHp(5.0f, true, true);
  EXPECT_EQ(scene->gameOvers, 1);
  c.StartRevival(40.0f, 10.0f);
  EXPECT_EQ(c.GetUnitState(), State::Etc);
  EXPECT_EQ(c.GetHp(), 40.0f);
  EXPECT_EQ(c.GetRp(), 10.0f);
  EXPECT_TRUE(c.IsCollidersOn());
  Tick();
  EXPECT_EQ(c.GetUnitState(), State::Normal);
  EXPECT_TRUE(c.m_isInvincible);
  EXPECT_TRUE(scene->IsStart());
}

TEST_F(UnitRulesTest, AStartWithNoHpDiesAtOnce) {
  Character& c = Spawn(Citizen(0));
  EXPECT_EQ(c.GetUnitState(), State::Dead);
  EXPECT_EQ(scene->gameOvers, 1);
}

}  // namespace
