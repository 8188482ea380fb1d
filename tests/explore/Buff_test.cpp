// Buffs on the stage's units: lookups and their conditions, the merge rules of a second buff
// of a kind, timed and counted limits, the activation and end effects on the character, the
// poison tick on the character and on a monster, the conditional grants, the HUD rows, the
// debuff icons and the activation popup.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/StageManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/fx/WorldSprite.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "explore/Character.h"
#include "explore/ExploreHud.h"
#include "explore/PlayScene_BuffListContent.h"
#include "explore/PlayScene_Controller.h"
#include "explore/StageFixture.h"
#include "explore/StageTileObjects.h"
#include "frame/LanguageManager.h"

namespace {

using Type = BuffManager::Type;
using RowPtr = std::shared_ptr<BuffManager::buffData>;

// Start and GameOver are emptied so that the controller can sit on a plain object without setting
// up or ending a stage; it then holds just the fields that the fixture or a test fills in.
class BareScene : public PlayScene_Controller {
 public:
  void Start() override {}
  void GameOver(float) override {}
};

// The tests use consumeType 1 for a one-shot, 2 for a limit in seconds and 3 for a limit in uses.
// A consumeValue of 0 under type 2 or 3 means no limit. So {1, Type::SpeedUp, 2, 10, 10.0f} is a
// 10 s speed-up of value 10 that merges by restarting.
struct RowShape {
  int id;
  Type type;
  int consumeType;
  int consumeValue;
  float value;
  // How a second buff of the kind merges: 1 on the newcomer restarts the running buff, 2 on it
  // adds the two limits, and 3 on the running buff turns the newcomer away.
  int accrue = 1;
  // True lets several buffs of one kind run side by side instead of merging.
  bool stacks = false;
  bool debuff = false;
  // -1 means unconditional. For HpLessAddBuff it is the highest HP percentage at which the buff is
  // found.
  int condition = -1;
};

// Each call makes a fresh row that BuffManager does not know. AddBuff takes the row directly, so
// this is enough unless a buff has to be found by its id; such a row must also be pushed into the
// manager's list.
RowPtr MakeRow(const RowShape& s) {
  auto row = std::make_shared<BuffManager::buffData>();
  row->m_iId = s.id;
  row->m_eType = s.type;
  row->m_iConsumeType = s.consumeType;
  row->m_iConsumeValue = s.consumeValue;
  row->m_fValue = s.value;
  row->m_iConsumeAccrueType = s.accrue;
  row->m_isValueAccrue = s.stacks;
  row->m_isDebuff = s.debuff;
  row->m_iConditionValue = s.condition;
  // The picture names checked later come from this: id 7 gives "res7", shown as
  // "ingame_buff_item_res7" in the HUD row and "ingame_buff_res7" on the debuff icon.
  row->m_strResName = "res" + std::to_string(s.id);
  return row;
}

// Gives each test a scene with the buff grid, the row and icon templates and a current stage, but
// no character. Tests call Spawn for that, and drive the buffs themselves through Upkeep.
class BuffTest : public stagetest::StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    engine::GameObject& holder = engine::GameObject::Create("SceneController");
    scene = &holder.AddComponent<BareScene>();
    engine::GameObject& grid = engine::GameObject::Create("BuffGrid");
    grid.AddComponent<engine::ui::Grid>();
    scene->m_pBuffGrid = grid;
    scene->m_pBuffContent = BuffListContentTemplate();
    scene->m_pDebuffIcon = DebuffIconTemplate();
    // A stage whose pollution hurts 2 every 4 s.
    auto row = std::make_shared<StageManager::StageData>(*StageManager::GetInst().m_lStageDataList.front());
    // The row is a copy of the first real stage, so the fields not set here keep usable values.
    // The current stage below carries just the id, which must stay equal to this one for the
    // damage and time to be found.
    row->m_iId = 990;
    row->m_fSufferDamage = 2.0f;
    row->m_fSufferDamageTime = 4.0f;
    StageManager::GetInst().m_lStageDataList.push_back(row);
    scene->m_pNowStage = std::make_shared<PlayScene_Controller::Stage>();
    scene->m_pNowStage->m_iId = 990;
  }

  // Makes a new character at each call and points the scene at it. Scene and citizen are set
  // before the Tick, so the first frame already sees them. A test that spawns in a loop destroys
  // the old character itself.
  Character& Spawn() {
    engine::GameObject& obj = CharacterTemplate()->Instantiate();
    Character* c = obj.GetComponent<Character>();
    c->SetPlayScene(scene);
    c->m_pCharacterOwn = Citizen();
    scene->m_pChar = c;
    Tick();
    return *c;
  }

  /// `frames` frames, each with one buff upkeep of `unit` (the driver's frame step).
  void Upkeep(UnitBase& unit, int frames = 1) {
    // The clock moves before the buffs are updated, so each upkeep accounts for 1/64 s. A buff
    // that reaches its limit leaves on the following upkeep: 10 s are 640 upkeeps, and the buff is
    // gone after the 641st. The same extra upkeep appears in the frame counts of the other timed
    // tests.
    for (int i = 0; i < frames; ++i) {
      Tick();
      unit.UpdateBuff();
    }
  }

  BareScene* scene = nullptr;
};

// --- lookups ------------------------------------------------------------------------------------

TEST_F(BuffTest, LookupsFollowConditionAndLock) {
  // Three kinds of row are set up: an ordinary one with condition 0, an unconditional one, and a
  // low-HP grant with condition 30.
  Character& c = Spawn();
  c.AddBuff(MakeRow({1, Type::SpeedUp, 2, 0, 10.0f, 1, false, false, 0}), 0.0f);
  c.AddBuff(MakeRow({2, Type::AttackUp, 2, 0, 10.0f}), 0.0f);
  c.AddBuff(MakeRow({3, Type::HpLessAddBuff, 2, 0, 1.0f, 1, false, false, 30}), 0.0f);
  struct Case {
    Type type;
    int condition;
    bool lock;
    bool found;
  };
  // For the grant the passed condition acts as the current HP percentage: 30 and 10 find it, 31
  // does not. The unconditional AttackUp is found whatever is passed, but not when a locked buff
  // is asked for.
  for (const Case& k : {Case{Type::SpeedUp, 0, false, false},  // a conditional ordinary row is never found
                        Case{Type::AttackUp, 0, false, true}, Case{Type::AttackUp, 55, false, true},
                        Case{Type::AttackUp, 0, true, false}, Case{Type::HpLessAddBuff, 30, false, true},
                        Case{Type::HpLessAddBuff, 10, false, true}, Case{Type::HpLessAddBuff, 31, false, false},
                        Case{Type::Poison, 0, false, false}}) {
    EXPECT_EQ(c.GetBuff(k.type, k.condition, k.lock) != nullptr, k.found)
        << static_cast<int>(k.type) << " " << k.condition << " " << k.lock;
  }
  // Stacking rows run side by side; GetBuff finds the first, GetBuffList both.
  const auto stacking = MakeRow({4, Type::Knockback, 2, 0, 3.0f, 1, true});
  // The same row is added twice. A change value of 0 keeps the row's own 3, while 5 applies to the
  // second buff alone.
  c.AddBuff(stacking, 0.0f);
  c.AddBuff(stacking, 5.0f);
  EXPECT_EQ(c.GetBuff(Type::Knockback, 0, false)->m_fValue, 3.0f);
  const auto both = c.GetBuffList(Type::Knockback, 0, false);
  ASSERT_EQ(both->size(), 2u);
  EXPECT_EQ((*both)[1]->m_fValue, 5.0f);  // a change value replaces the row's value
  // A monster finds only unlocked buffs.
  engine::GameObject& obj = engine::GameObject::Create("Monster");
  Monster& m = obj.AddComponent<Monster>();
  m.SetPlayScene(scene);
  m.AddBuff(MakeRow({5, Type::SpeedDown, 2, 0, 150.0f, 1, false, true}), 0.0f);
  // The lock is set by hand. Even a lookup that asks for locked buffs must come back empty on a
  // monster, whereas the list form returns an empty list and not null.
  m.m_lBuffList.front()->m_isLock = true;
  EXPECT_EQ(m.GetBuff(Type::SpeedDown, 0, true), nullptr);
  EXPECT_TRUE(m.GetBuffList(Type::SpeedDown, 0, true)->empty());
  m.m_lBuffList.front()->m_isLock = false;
  EXPECT_NE(m.GetBuff(Type::SpeedDown, 0, false), nullptr);
}

// --- merge rules and limits --------------------------------------------------------------------------

TEST_F(BuffTest, ASecondTimedBuffOfAKindMergesByItsAccrueType) {
  struct Case {
    const char* name;
    int firstAccrue;
    int secondAccrue;
    int secondLimit;
    int limit;         // after the merge
    float count;       // after the merge
    int framesToEnd;   // upkeeps after the merge until the buff leaves the list (0: never)
  };
  // 10 s buffs at 1/64 s frames; the second arrives 4 s (256 frames) in.
  for (const Case& k : {Case{"extend", 1, 2, 10, 20, 4.0f, 1025}, Case{"restart", 1, 1, 10, 10, 0.0f, 641},
                        Case{"ignored", 3, 1, 10, 10, 4.0f, 385}, Case{"endless", 1, 2, 0, 0, 0.0f, 0}}) {
    SCOPED_TRACE(k.name);
    Character& c = Spawn();
    c.AddBuff(MakeRow({1, Type::SpeedUp, 2, 10, 10.0f, k.firstAccrue}), 0.0f);
    Upkeep(c, 256);
    c.AddBuff(MakeRow({2, Type::SpeedUp, 2, k.secondLimit, 30.0f, k.secondAccrue}), 0.0f);
    ASSERT_EQ(c.m_lBuffList.size(), 1u);
    const BuffPtr buff = c.m_lBuffList.front();
    EXPECT_EQ(buff->m_iConsumeValue, k.limit);
    EXPECT_EQ(buff->m_fNowConsumeValue, k.count);
    // An accepted newcomer also brings its value, 30, even when it only extends the time; a
    // refused one leaves the 10.
    EXPECT_EQ(buff->m_fValue, k.firstAccrue == 3 ? 10.0f : 30.0f);
    if (k.framesToEnd == 0) {
      // 3000 frames are about 47 s, well past the 10 or 20 s at which a limited buff would have
      // ended.
      Upkeep(c, 3000);
      EXPECT_EQ(c.m_lBuffList.size(), 1u);
    } else {
      // Checking one upkeep before the end and then at the end pins the exact frame, so a limit
      // that is off by a single frame fails.
      Upkeep(c, k.framesToEnd - 1);
      EXPECT_EQ(c.m_lBuffList.size(), 1u);
      Upkeep(c);
      EXPECT_TRUE(c.m_lBuffList.empty());
    }
    // The old character goes before the next case spawns its own, with a frame in between for the
    // removal.
    engine::Destroy(c.GetGameObject());
    Tick();
  }
}

TEST_F(BuffTest, ExtendingALimitStopsAtTheBound) {
  Character& c = Spawn();
  // The two limits add up to 4294966000, more than an int holds, so the merge has to stop at
  // 2147483647 instead of wrapping to a negative limit.
  c.AddBuff(MakeRow({1, Type::AttackUp, 3, 2147483000, 1.0f, 2}), 0.0f);
  c.AddBuff(MakeRow({2, Type::AttackUp, 3, 2147483000, 1.0f, 2}), 0.0f);
  ASSERT_EQ(c.m_lBuffList.size(), 1u);
  EXPECT_EQ(c.m_lBuffList.front()->m_iConsumeValue, 2147483647);
}

TEST_F(BuffTest, OneShotsEndAtOnceAndCountedBuffsEndAfterTheirUses) {
  Character& c = Spawn();
  c.AddBuff(MakeRow({1, Type::AttackUp, 1, 0, 1.0f}), 0.0f);
  c.AddBuff(MakeRow({2, Type::AttackSpeed, 3, 2, 1.0f}), 0.0f);
  c.AddBuff(MakeRow({3, Type::Knockback, 3, 0, 1.0f}), 0.0f);
  // A running one-shot is never merged into: a second one-shot makes a buff of its own.
  c.AddBuff(MakeRow({4, Type::AttackUp, 1, 0, 1.0f}), 0.0f);
  EXPECT_EQ(c.m_lBuffList.size(), 4u);
  Upkeep(c);
  // Both one-shots are gone after a single upkeep. The remaining buffs keep the order in which
  // they were added, which the indices below rely on.
  ASSERT_EQ(c.m_lBuffList.size(), 2u);
  const BuffPtr counted = c.m_lBuffList[0];
  const BuffPtr endless = c.m_lBuffList[1];
  counted->CountBuff(1.0f);
  endless->CountBuff(5.0f);
  EXPECT_EQ(endless->m_fNowConsumeValue, 0.0f);
  // Time must not wear out a buff that is limited by uses: after 100 frames the counted one still
  // has its second use.
  Upkeep(c, 100);
  EXPECT_EQ(c.m_lBuffList.size(), 2u);
  counted->CountBuff(1.0f);
  // The last use marks the buff as ended at once, but it stays in the list until the next upkeep
  // takes it out.
  EXPECT_TRUE(counted->m_isEnd);
  Upkeep(c);
  ASSERT_EQ(c.m_lBuffList.size(), 1u);
  EXPECT_EQ(c.m_lBuffList.front(), endless);
}

// --- activation and end effects -------------------------------------------------------------------------

TEST_F(BuffTest, ActivationEffectsOnTheCharacter) {
  // `before` sets the gauges, then `rows` are added in order, one upkeep runs, and `check` reads
  // the result.
  struct Case {
    const char* name;
    std::vector<RowShape> rows;
    std::function<void(Character&)> before;
    std::function<void(Character&)> check;
  };
  // The heals follow from the fixture's stage of 2 damage per 4 s: 10 x 2 / 4 = 5 takes 20 HP to
  // 25. With HpPlusUp at 50 % the heal is 7.5, giving 27.5; that row comes first so that it is
  // already present when the heal is applied.
  const std::vector<Case> cases = {
      {"HpPlus heals v x damage / time", {{1, Type::HpPlus, 1, 0, 10.0f}}, [](Character& c) { c.SetHp(20.0f); },
       [](Character& c) { EXPECT_EQ(c.GetHp(), 25.0f); }},
      {"HpPlusUp adds its percent",
       {{2, Type::HpPlusUp, 2, 0, 50.0f}, {1, Type::HpPlus, 1, 0, 10.0f}},
       [](Character& c) { c.SetHp(20.0f); }, [](Character& c) { EXPECT_EQ(c.GetHp(), 27.5f); }},
      {"HpPlus stops at max HP", {{1, Type::HpPlus, 1, 0, 1000.0f}}, [](Character& c) { c.SetHp(1.0f); },
       [](Character& c) { EXPECT_EQ(c.GetHp(), c.GetMaxHp()); }},
      {"RpPlus stops at max RP", {{1, Type::RpPlus, 1, 0, 1000.0f}}, [](Character& c) { c.SetRp(1.0f); },
       [](Character& c) { EXPECT_EQ(c.GetRp(), c.GetMaxRp()); }},
      {"RpMinus 30 of 10 RP", {{1, Type::RpMinus, 1, 0, 30.0f}}, [](Character& c) { c.SetRp(10.0f); },
       [](Character& c) { EXPECT_EQ(c.GetRp(), 0.0f); }},
      {"HpMinus", {{1, Type::HpMinus, 1, 0, 3.0f}}, [](Character& c) { c.SetHp(10.0f); },
       [](Character& c) { EXPECT_EQ(c.GetHp(), 7.0f); }},
      {"Stun", {{1, Type::Stun, 1, 0, 2.0f}}, [](Character&) {},
       [](Character& c) { EXPECT_EQ(c.GetUnitState(), UnitBase::UnitState::Stun); }},
      {"Small", {{1, Type::Small, 2, 0, 50.0f}}, [](Character&) {},
       [](Character& c) {
         // A value of 50 halves the body and also the height of the hit area, from 0.08 to 0.04,
         // so that the target still fits the smaller figure.
         EXPECT_EQ(c.GetTransform().GetLocalScale().x, 0.5f);
         const auto* hit = c.GetGameObject().FindChild("TargetCollider")->GetComponent<engine::physics::Collider2D>();
         EXPECT_EQ(hit->GetOffset().y, 0.04f);
       }},
      {"DamageShield", {{1, Type::DamageShield, 2, 0, 0.0f}}, [](Character&) {},
       [](Character& c) {
         EXPECT_TRUE(c.m_isDamageShield);
         EXPECT_EQ(c.GetSkeletonLook().b, 1.0f);
         EXPECT_EQ(c.GetSkeletonLook().r, 0.713f);
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Character& c = Spawn();
    k.before(c);
    for (const RowShape& shape : k.rows) c.AddBuff(MakeRow(shape), 0.0f);
    Upkeep(c);
    k.check(c);
    engine::Destroy(c.GetGameObject());
    Tick();
  }
}

// All three buffs last 1 s, so 65 upkeeps end them. The scale, the hit area's offset, the shield
// flag and the red part of the tint must each return to their normal value, or the character would
// stay changed for good.
TEST_F(BuffTest, EndEffectsUndoSmallAndTheShields) {
  Character& c = Spawn();
  c.AddBuff(MakeRow({1, Type::Small, 2, 1, 50.0f}), 0.0f);
  c.AddBuff(MakeRow({2, Type::DamageShield, 2, 1, 0.0f}), 0.0f);
  c.AddBuff(MakeRow({3, Type::PollutionStimulant, 2, 1, 40.0f}), 0.0f);
  Upkeep(c, 65);
  EXPECT_TRUE(c.m_lBuffList.empty());
  EXPECT_EQ(c.GetTransform().GetLocalScale().x, 1.0f);
  EXPECT_EQ(c.GetGameObject().FindChild("TargetCollider")->GetComponent<engine::physics::Collider2D>()->GetOffset().y,
            0.08f);
  EXPECT_FALSE(c.m_isDamageShield);
  EXPECT_EQ(c.GetSkeletonLook().r, 1.0f);
}

TEST_F(BuffTest, AttackShieldPictureFollowsTheUsesLeft) {
  Character& c = Spawn();
  // Set to 0 so that each of the three hits below costs the shield one use.
  c.m_iAvoid = 0;
  c.AddBuff(MakeRow({1, Type::AttackShield, 3, 3, 0.0f}), 0.0f);
  Upkeep(c);
  engine::GameObject& shield = *c.m_pShieldObj;
  const auto sprite = [&] { return shield.GetComponent<engine::fx::WorldSprite>()->GetSpriteName(); };
  EXPECT_TRUE(shield.IsActiveSelf());
  EXPECT_EQ(sprite(), "ingame_buff_df3");
  c.SufferHp(5.0f, true, true);
  EXPECT_EQ(sprite(), "ingame_buff_df2");
  c.SufferHp(5.0f, true, true);
  EXPECT_EQ(sprite(), "ingame_buff_df1");
  c.SufferHp(5.0f, true, true);
  // With no uses left there is no picture to switch to: the last one stays and the object is
  // hidden instead.
  EXPECT_EQ(sprite(), "ingame_buff_df1");
  EXPECT_FALSE(shield.IsActiveSelf());
  EXPECT_EQ(c.GetHp(), c.GetMaxHp());
}

// --- poison -------------------------------------------------------------------------------------------------

TEST_F(BuffTest, PoisonTicksEverySecondOnTheCharacterAndOnMonsters) {
  Character& c = Spawn();
  c.AddBuff(MakeRow({1, Type::Poison, 2, 5, 2.5f, 1, false, true}), 0.0f);
  const float full = c.GetHp();
  // 64 upkeeps are exactly 1 s and do not hurt yet; the 65th does. After that a tick follows every
  // 64 upkeeps.
  Upkeep(c, 64);
  EXPECT_EQ(c.GetHp(), full);
  Upkeep(c);
  EXPECT_EQ(c.GetHp(), full - 2.5f);
  EXPECT_EQ(scene->GetLastShowUpText(), "HP -2.5");
  Upkeep(c, 64);
  EXPECT_EQ(c.GetHp(), full - 5.0f);

  engine::GameObject& obj = engine::GameObject::Create("Monster");
  Monster& m = obj.AddComponent<Monster>();
  m.SetPlayScene(scene);
  // This monster is a bare component without a template, so its HP has to be given before it can
  // lose any.
  m.SetMaxHp(100.0f);
  m.SetHp(100.0f);
  // Fractions of a monster's poison are dropped; a timed buff without a limit never ticks.
  m.AddBuff(MakeRow({2, Type::Poison, 2, 5, 3.7f, 1, false, true}), 0.0f);
  // This one stacks, so it runs beside the 5 s poison instead of merging with it. Were it to tick,
  // its 50 would show at once; as it is, 3.7 counts as 3 and HP goes 100, 97, 94.
  m.AddBuff(MakeRow({3, Type::Poison, 2, 0, 50.0f, 1, true, true}), 0.0f);
  Upkeep(m, 65);
  EXPECT_EQ(m.GetHp(), 97.0f);
  Upkeep(m, 64);
  EXPECT_EQ(m.GetHp(), 94.0f);
}

// --- conditional grants --------------------------------------------------------------------------------------

TEST_F(BuffTest, LowHpGrantsFireWhileHpStaysLowAndEndAfterTheirLimit) {
  Character& c = Spawn();
  // The granted row stacks so that two grants stay two buffs and can be counted. It is put into
  // the manager's list because the granting buff names it by id, in its value.
  const RowPtr granted = MakeRow({801, Type::AttackUp, 2, 0, 1.0f, 1, true});
  BuffManager::GetInst().m_lBuffDataList.push_back(granted);
  // With a maximum of 100, HP and percentage are the same number in the steps below.
  c.SetMaxHp(100.0f);
  c.SetHp(100.0f);
  // At 30 % or below grant buff 801, at most twice.
  c.AddBuff(MakeRow({800, Type::HpLessAddBuff, 3, 2, 801.0f, 1, false, false, 30}), 0.0f);
  Upkeep(c);
  // No upkeep runs between the HP changes, so SetHp itself must trigger the grants. 50 gives none,
  // 30 is included in the limit, 25 uses the second grant, and 20 finds the buff used up.
  const auto grants = [&] { return c.GetBuffList(Type::AttackUp, 0, false)->size(); };
  c.SetHp(50.0f);
  EXPECT_EQ(grants(), 0u);
  c.SetHp(30.0f);
  EXPECT_EQ(grants(), 1u);
  c.SetHp(25.0f);
  EXPECT_EQ(grants(), 2u);
  c.SetHp(20.0f);
  EXPECT_EQ(grants(), 2u);
  // Used up, the granting buff is no longer found, locked or unlocked, although no upkeep has
  // passed since its last use.
  EXPECT_EQ(c.GetBuff(Type::HpLessAddBuff, 0, false), nullptr);
  EXPECT_EQ(c.GetBuff(Type::HpLessAddBuff, 0, true), nullptr);
}

// --- HUD rows, icons and the popup ------------------------------------------------------------------------------

/// The children of `parent` that are shown.
std::vector<engine::GameObject*> Shown(const engine::GameObject& parent) {
  // Rows and icons of ended buffs are hidden and kept for reuse, so GetChildCount would still
  // count them. The result keeps the child order, which shows where a row stands in the grid.
  std::vector<engine::GameObject*> out;
  for (engine::GameObject* child : parent.GetChildren()) {
    if (child->IsActiveSelf()) out.push_back(child);
  }
  return out;
}

TEST_F(BuffTest, LastingBuffsGetAHudRowAndDebuffsAnIcon) {
  Character& c = Spawn();
  engine::GameObject& grid = *scene->m_pBuffGrid;
  // A one-shot ends at the next upkeep, so it gets no HUD row.
  c.AddBuff(MakeRow({1, Type::AttackUp, 1, 0, 1.0f}), 0.0f);
  EXPECT_EQ(grid.GetChildCount(), 0u);
  c.AddBuff(MakeRow({7, Type::SpeedDown, 2, 10, 20.0f, 1, false, true}), 0.0f);
  ASSERT_EQ(grid.GetChildCount(), 1u);
  engine::GameObject& row = grid.GetChild(0);
  EXPECT_EQ(row.GetTransform().GetLocalScale().x, 0.8f);
  EXPECT_EQ(row.GetComponent<engine::ui::Sprite>()->GetSpriteName(), "ingame_item_bg_d");
  EXPECT_EQ(row.FindChild("Sprite")->GetComponent<engine::ui::Sprite>()->GetSpriteName(), "ingame_buff_item_res7");
  engine::GameObject& icons = *c.m_pDebuffGrid;
  ASSERT_EQ(icons.GetChildCount(), 1u);
  EXPECT_EQ(icons.GetChild(0).GetComponent<engine::fx::WorldSprite>()->GetSpriteName(), "ingame_buff_res7");
  EXPECT_EQ(icons.GetChild(0).GetTransform().GetLocalScale().x, 0.6f);
  // The bar is filled during the Tick, before that frame's upkeep, so after 193 frames it shows
  // the 192 already counted: 192 / 64 = 3 s, and 3 / 10 = 0.3.
  Upkeep(c, 193);  // 3 of its 10 s
  EXPECT_FLOAT_EQ(row.FindChild("Slider")->GetComponent<engine::ui::ProgressBar>()->GetValue(), 0.3f);
  Upkeep(c, 641 - 193);
  EXPECT_TRUE(c.m_lBuffList.empty());
  EXPECT_TRUE(Shown(icons).empty());
  EXPECT_TRUE(Shown(grid).empty());
}

TEST_F(BuffTest, AnEndedBuffsRowIconAndRecordServeTheNextBuff) {
  Character& c = Spawn();
  engine::GameObject& grid = *scene->m_pBuffGrid;
  engine::GameObject& icons = *c.m_pDebuffGrid;
  c.AddBuff(MakeRow({7, Type::SpeedDown, 2, 1, 20.0f, 1, false, true}), 0.0f);  // a 1 s debuff
  c.AddBuff(MakeRow({8, Type::AttackUp, 2, 10, 1.0f}), 0.0f);                 // a 10 s buff
  ASSERT_EQ(Shown(grid).size(), 2u);
  ASSERT_EQ(Shown(icons).size(), 1u);
  engine::GameObject* endedRow = Shown(grid)[0];
  engine::GameObject* endedIcon = Shown(icons)[0];
  // Kept as a raw pointer on purpose: a BuffPtr would count as a holder and keep the record from
  // being used again.
  const Buff* endedRecord = c.m_lBuffList[0].get();
  Upkeep(c, 70);
  ASSERT_EQ(c.m_lBuffList.size(), 1u);
  EXPECT_EQ(Shown(grid).size(), 1u);
  EXPECT_TRUE(Shown(icons).empty());
  Tick();

  c.AddBuff(MakeRow({10, Type::SpeedDown, 2, 10, 20.0f, 1, false, true}), 0.0f);
  const BuffPtr added = c.m_lBuffList.back();
  EXPECT_EQ(added.get(), endedRecord);
  // The record had run out its 1 s and was marked as ended, so the row, limit, count and end mark
  // must all be set anew; a leftover would end the new buff early.
  EXPECT_EQ(added->m_pBuffData->m_iId, 10);
  EXPECT_EQ(added->m_iConsumeValue, 10);
  EXPECT_EQ(added->m_fNowConsumeValue, 0.0f);
  EXPECT_FALSE(added->m_isEnd);
  // The row comes back behind the running one, where a new row would go, showing the new buff.
  const auto rows = Shown(grid);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1], endedRow);
  EXPECT_EQ(endedRow->FindChild("Sprite")->GetComponent<engine::ui::Sprite>()->GetSpriteName(), "ingame_buff_item_res10");
  EXPECT_EQ(endedRow->GetComponent<PlayScene_BuffListContent>()->m_pBuff, added);
  ASSERT_EQ(Shown(icons).size(), 1u);
  EXPECT_EQ(Shown(icons)[0], endedIcon);
  EXPECT_EQ(endedIcon->GetComponent<engine::fx::WorldSprite>()->GetSpriteName(), "ingame_buff_res10");
  EXPECT_EQ(endedIcon->GetComponent<DebuffIcon>()->m_pBuffData->m_iId, 10);

  // A record somebody still holds is left to them: the next buff gets a record of its own.
  const BuffPtr held = c.m_lBuffList.front();
  // 650 upkeeps are enough for both running buffs, as the one just added needs the full 641.
  // `added` and `held` still refer to their records, so neither may be handed out again.
  Upkeep(c, 650);
  ASSERT_TRUE(c.m_lBuffList.empty());
  c.AddBuff(MakeRow({11, Type::AttackUp, 2, 10, 1.0f}), 0.0f);
  EXPECT_NE(c.m_lBuffList.back(), held);
  EXPECT_EQ(held->m_pBuffData->m_iId, 8);
  EXPECT_TRUE(held->m_isEnd);
}

TEST_F(BuffTest, ActivationPopupShowsTheBuffAndIsNotRestartedByRepeatedLookups) {
  Character& c = Spawn();
  auto row = MakeRow({3, Type::SpeedUp, 2, 0, 10.0f});
  row->m_isActiveEffectShow = true;
  c.AddBuff(row, 0.0f);
  engine::GameObject& popup = *c.m_pActiveBuff;
  // Adding a buff does not open the popup; finding it with GetBuff does. Lookups thus have a
  // visible effect, which a caller that merely checks for a buff must keep in mind.
  EXPECT_FALSE(popup.IsActiveSelf());
  ASSERT_NE(c.GetBuff(Type::SpeedUp, 0, false), nullptr);
  EXPECT_TRUE(popup.IsActiveSelf());
  EXPECT_EQ(popup.FindChild("Img")->GetComponent<engine::fx::WorldSprite>()->GetSpriteName(), "ingame_buff_item_res3");
  EXPECT_EQ(popup.FindChild("TextMesh")->GetComponent<engine::ui::Label>()->GetText(),
            LanguageManager::GetInst().GetText("BUFF_NAME_3"));
  // Looked up every frame (the speed), the popup still grows to 0.6 and closes after 1.9 s.
  for (int i = 0; i < 32; ++i) {
    Tick();
    c.GetNowSpeed();
  }
  // Half a second has passed here. With the 90 frames below it is 122 frames, about 1.906 s, just
  // over the closing time; a popup restarted by the lookups would still be open.
  EXPECT_FLOAT_EQ(popup.GetTransform().GetLocalScale().x, 0.6f);
  Tick(90);
  EXPECT_FALSE(popup.IsActiveSelf());
}

TEST_F(BuffTest, BuffsFoundAtEveryStepShowTheirPopupOnceAndUsesAfterAPauseShowItAgain) {
  Character& c = Spawn();
  auto up = MakeRow({3, Type::SpeedUp, 2, 0, 10.0f});
  auto down = MakeRow({7, Type::SpeedDown, 2, 0, 10.0f, 1, false, true});
  auto rescue = MakeRow({10, Type::RescueExpPlusRate, 2, 0, 10.0f});
  for (const RowPtr& row : {up, down, rescue}) row->m_isActiveEffectShow = true;
  c.AddBuff(up, 0.0f);
  c.AddBuff(down, 0.0f);
  engine::GameObject& popup = *c.m_pActiveBuff;
  // Tells whose popup is open by its text, since all buffs share the one object.
  const auto shows = [&](int id) {
    return popup.IsActiveSelf() && popup.FindChild("TextMesh")->GetComponent<engine::ui::Label>()->GetText() ==
                                       LanguageManager::GetInst().GetText("BUFF_NAME_" + std::to_string(id));
  };
  const auto steps = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      Tick();
      c.GetNowSpeed();  // looks up SpeedUp, then SpeedDown
    }
  };
  // Both are found in the first step; the one found second takes the popup and keeps it: it
  // grows to 0.6 and closes after 1.9 s, and is not played again while the lookups go on.
  steps(1);
  EXPECT_TRUE(shows(7));
  steps(32);
  EXPECT_FLOAT_EQ(popup.GetTransform().GetLocalScale().x, 0.6f);
  EXPECT_TRUE(shows(7));
  // Together 129 frames, a little over 2 s, so the popup has closed. The 200 further frames keep
  // finding both buffs without a gap, and neither may open it again.
  steps(96);
  EXPECT_FALSE(popup.IsActiveSelf());
  steps(200);
  EXPECT_FALSE(popup.IsActiveSelf());
  // A second speed-up merges into the first and activates it again: its popup plays at its
  // next finding; the slow-down, found all along, does not take it.
  c.AddBuff(up, 0.0f);
  steps(2);
  EXPECT_TRUE(shows(3));
  // With the 2 steps before, 130 frames have passed since the merge, enough for the popup to close
  // before the next part begins.
  steps(128);
  ASSERT_FALSE(popup.IsActiveSelf());
  // A buff looked up at its uses: a use 1 s after the first does not restart the popup; one
  // 2 s after the last shows it again.
  c.AddBuff(rescue, 0.0f);
  ASSERT_NE(c.GetBuff(Type::RescueExpPlusRate, 0, false), nullptr);
  EXPECT_TRUE(shows(10));
  // The second use falls at 1 s, and the check comes at 2 s. A restarted popup would stay open
  // until about 2.9 s, so finding it closed shows that the second use left it alone.
  steps(64);
  c.GetBuff(Type::RescueExpPlusRate, 0, false);
  steps(64);
  EXPECT_FALSE(popup.IsActiveSelf());
  // Adds a pause of 128 frames to the 64 already passed since the second use. The speed lookups go
  // on meanwhile, but they do not count as uses of the rescue buff.
  steps(128);
  c.GetBuff(Type::RescueExpPlusRate, 0, false);
  EXPECT_TRUE(shows(10));
}

}  // namespace
