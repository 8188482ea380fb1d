// Survivors are rescued over time (progress lost when the citizen leaves or turns to a box),
// with their record in the run's list and the rescue buffs capped at the maxima; traps hurt
// a Normal citizen on each entry, also those a generated stage's map pieces lay; splashes
// are laid from the pool, hurt while vivid, fade back into the pool, and a splash whose pool
// was disposed is left alone.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Engine.h"
#include "engine/fx/WorldSprite.h"
#include "engine/physics/PhysicsAll.h"
#include "engine/tilemap/TileMap.h"
#include "engine/ui/Slider.h"
#include "explore/LootFixture.h"
#include "explore/ObjPoolManager.h"
#include "explore/SplatterSystem.h"
#include "explore/TrapObj.h"
#include "frame/ResourcesManager.h"

namespace {

using loottest::LootTest;

class RescueHazardsTest : public LootTest {
 protected:
  void StartRoom() {
    StartBareOpenRoom();
    if (HasFatalFailure()) return;
    scene->SetStart(true);
    Tick();
  }

  /// A survivor at `at` with a mutant record wearing mask 301.
  CharacterObj& AddSurvivor(engine::Vector2 at, float rescueTime) {
    engine::GameObject& object = Put(*ResourcesManager::GetInst().GetCharacterResources("CharacterObj"), at);
    CharacterObj& survivor = *object.GetComponent<CharacterObj>();
    auto record = std::make_shared<CharacterManager::TempCharacterOwn>();
    record->m_pData->m_iGrade = 1;
    record->m_pData->m_strName = "Rin";
    ItemManager::Item mask;
    mask.m_iId = 301;
    mask.m_iCount = 1;
    record->m_lEquipItem.push_back(mask);
    survivor.m_pTempCharacterOwn = record;
    survivor.SetRescueTime(rescueTime);
    scene->GetNowStage()->m_pCharacterObjs.emplace_back(survivor);
    return survivor;
  }

  void AddBuffOf(BuffManager::Type type, float value) {
    auto row = std::make_shared<BuffManager::buffData>();
    row->m_eType = type;
    row->m_iConsumeType = 2;
    row->m_iConditionValue = -1;
    c->AddBuff(row, value);
  }

  static SplatterData Splashes(int count, float minAlpha, float maxAlpha) {
    SplatterData data;
    data.SplatterSprites = {"splash_a", "splash_b"};
    data.NumberOfSplattersPerEmission = count;
    data.MinAlpha = minAlpha;
    data.MaxAlpha = maxAlpha;
    data.SplatterColor = {0.5f, 1.0f, 0.2f, 1.0f};
    return data;
  }

  static std::vector<PollutionObj*> Laid(engine::GameObject& parent) {
    std::vector<PollutionObj*> out;
    parent.GetComponentsInChildren<PollutionObj>(out);
    return out;
  }
};

TEST_F(RescueHazardsTest, ASurvivorIsRescuedAfterItsFullTimeAtOneStretch) {
  StartRoom();
  CharacterObj& survivor = AddSurvivor(Centre(), 3.0f);
  Tick();
  Touch(Centre());
  ASSERT_TRUE(survivor.IsRescueStart());
  EXPECT_EQ(c->GetUnitState(), UnitBase::UnitState::Dig);
  EXPECT_EQ(c->GetNowRescueCharacter(), &survivor);
  Tick(127);
  Teleport({Centre().x, Centre().y + 1.5f});
  EXPECT_FALSE(survivor.IsRescueStart());
  EXPECT_EQ(c->GetNowRescueCharacter(), nullptr);
  EXPECT_EQ(c->GetUnitState(), UnitBase::UnitState::Normal);
  // Back again: 3 more seconds.
  Touch(Centre());
  Tick(188);
  EXPECT_FALSE(survivor.IsRescue());
  Tick(4);
  ASSERT_TRUE(survivor.IsRescue());
  EXPECT_EQ(scene->m_iRescueCnt, 1);
  EXPECT_EQ(scene->m_iGetExp, StageManager::GetInst().GetStageById(scene->GetNowStage()->m_iId)->m_iRescueExp);
  EXPECT_EQ(c->GetUnitState(), UnitBase::UnitState::Normal);
  ASSERT_EQ(scene->GetCharacterList().size(), 1u);
  const auto& rescued = *scene->GetCharacterList().front();
  EXPECT_EQ(rescued.m_pData->m_strName, "Rin");
  EXPECT_EQ(rescued.m_pData->m_iGrade, 1);
  ASSERT_EQ(rescued.m_lEquipItem.size(), 1u);
  EXPECT_EQ(rescued.m_lEquipItem[0].m_iId, 301);
  EXPECT_FALSE(survivor.GetGameObject().FindChild("Collider")->GetComponent<engine::physics::CircleCollider2D>()->IsEnabled());
  EXPECT_FALSE(survivor.m_pHelp->IsActiveSelf());
  // Faded out after its animation; still in the stage's list.
  Tick(160);
  EXPECT_FALSE(survivor.GetGameObject().IsActiveSelf());
  EXPECT_EQ(scene->GetNowStage()->m_pCharacterObjs.size(), 1u);
}

TEST_F(RescueHazardsTest, RescueBuffsRaiseHpAndRpUpToTheirMaxima) {
  struct Case {
    BuffManager::Type type;
    float value;
    float start;  // share of the maximum before the rescue
    float after;
  };
  for (const Case& k : {Case{BuffManager::Type::RescueHpPlusRate, 20.0f, 0.9f, 1.0f},
                        Case{BuffManager::Type::RescueHpPlusRate, 20.0f, 0.5f, 0.7f},
                        Case{BuffManager::Type::RescueRpPlusRate, 20.0f, 0.9f, 1.0f},
                        Case{BuffManager::Type::RescueRpPlusRate, 10.0f, 0.25f, 0.35f}}) {
    SetUp();
    StartRoom();
    const bool hp = k.type == BuffManager::Type::RescueHpPlusRate;
    const float max = hp ? c->GetMaxHp() : c->GetMaxRp();
    if (hp) c->SetHp(max * k.start);
    else c->SetRp(max * k.start);
    AddBuffOf(k.type, k.value);
    CharacterObj& survivor = AddSurvivor(Centre(), 0.0f);
    Tick();
    Touch(Centre());
    ASSERT_TRUE(survivor.IsRescue());
    EXPECT_NEAR(hp ? c->GetHp() : c->GetRp(), max * k.after, 1e-3f);
    TearDown();
  }
}

TEST_F(RescueHazardsTest, TheRescueExperienceBuffAddsItsShareTruncated) {
  StartRoom();
  AddBuffOf(BuffManager::Type::RescueExpPlusRate, 55.0f);
  CharacterObj& survivor = AddSurvivor(Centre(), 0.0f);
  Tick();
  Touch(Centre());
  ASSERT_TRUE(survivor.IsRescue());
  const int exp = StageManager::GetInst().GetStageById(scene->GetNowStage()->m_iId)->m_iRescueExp;
  EXPECT_EQ(scene->m_iGetExp, exp + static_cast<int>(55.0f / 100.0f * static_cast<float>(exp)));
}

TEST_F(RescueHazardsTest, ABoxAndASurvivorAbandonEachOther) {
  StartRoom();
  // The first object's touch area reaches the second's, so that the citizen, working at the
  // first, steps into the second while still at the first.
  const engine::Vector2 low{Centre().x - 1.0f, Centre().y - 1.5f};
  const engine::Vector2 high{Centre().x - 1.0f, Centre().y + 1.5f};
  BoxObj& boxFirst = *Put(*ResourcesManager::GetInst().GetItemBoxResources("1"), low).GetComponent<BoxObj>();
  boxFirst.SetOpenTime(1.0f);
  boxFirst.GetComponent<engine::physics::BoxCollider2D>()->SetSize({1.0f, 1.0f});
  CharacterObj& survivorSecond = AddSurvivor({low.x + 1.0f, low.y}, 1.0f);
  CharacterObj& survivorFirst = AddSurvivor(high, 1.0f);
  survivorFirst.GetComponent<engine::physics::BoxCollider2D>()->SetSize({1.0f, 1.0f});
  BoxObj& boxSecond = *Put(*ResourcesManager::GetInst().GetItemBoxResources("1"), {high.x + 1.0f, high.y}).GetComponent<BoxObj>();
  boxSecond.SetOpenTime(1.0f);
  Tick();
  // Box, then survivor: the box's opening stops.
  Touch(low);
  ASSERT_TRUE(boxFirst.IsOpenStart());
  Tick(16);
  Teleport({low.x + 0.75f, low.y});
  EXPECT_FALSE(boxFirst.IsOpenStart());
  EXPECT_FALSE(boxFirst.m_pProgress->GetGameObject().IsActiveSelf());
  EXPECT_TRUE(survivorSecond.IsRescueStart());
  EXPECT_EQ(c->GetNowRescueCharacter(), &survivorSecond);
  // Survivor, then box: the rescue's progress bar goes.
  Touch(high);
  ASSERT_TRUE(survivorFirst.IsRescueStart());
  EXPECT_FALSE(survivorSecond.IsRescueStart());
  Tick(16);
  Teleport({high.x + 0.75f, high.y});
  EXPECT_FALSE(survivorFirst.IsRescueStart());
  EXPECT_FALSE(survivorFirst.m_pProgress->GetGameObject().IsActiveSelf());
  EXPECT_TRUE(boxSecond.IsOpenStart());
  EXPECT_EQ(c->GetNowBox(), &boxSecond);
  Tick(70);
  EXPECT_TRUE(boxSecond.GetIsOpen());
  EXPECT_FALSE(survivorFirst.IsRescue());
}

TEST_F(RescueHazardsTest, ATrapHurtsANormalCitizenOnEachEntryOnly) {
  StartRoom();
  const engine::Vector2 at = Centre();
  engine::GameObject& trapObject = Put(*ResourcesManager::GetInst().GetEtcResources("Trap"), at);
  trapObject.GetComponent<TrapObj>()->m_iDamage = 7;
  const engine::Vector2 away{at.x, at.y + 1.5f};
  Teleport(away);
  const float full = c->GetHp();
  Teleport(at);
  EXPECT_EQ(c->GetHp(), full - 7.0f);
  EXPECT_EQ(trapObject.GetChild(0).GetComponent<engine::anim::SkeletonAnimation>()->GetCurrentAnimationName(), "on");
  // Standing in it: no more harm, also once the stun and invincibility are over.
  Tick(128);
  EXPECT_EQ(c->GetHp(), full - 7.0f);
  ASSERT_EQ(c->GetUnitState(), UnitBase::UnitState::Normal);
  // A new entry hurts again, even while invincible; an entry while digging does not.
  Teleport(away);
  c->StartInvincible(5.0f);
  Teleport(at);
  EXPECT_EQ(c->GetHp(), full - 14.0f);
  Tick(128);
  Teleport(away);
  c->SetUnitState(UnitBase::UnitState::Dig);
  Teleport(at);
  EXPECT_EQ(c->GetHp(), full - 14.0f);
}

TEST_F(RescueHazardsTest, TheTrapsOfAGeneratedStageHurtByTheirRule) {
  // A stage of the sample theme's trap piece only: its traps come from the piece's trap
  // tiles, each a trap object on the object layer at its cell.
  Start(1, [](Row& row) {
    Empty(row);
    row.m_aMapPieces = {4};
  });
  ASSERT_NE(c, nullptr);
  c->m_iAvoid = 0;
  scene->SetStart(true);
  Tick();
  engine::tilemap::TileMapLayer& objects = scene->GetNowStage()->m_pMapGenerator->m_pMap->GetLayer(1);
  std::vector<TrapObj*> traps;
  objects.GetGameObject().GetComponentsInChildren<TrapObj>(traps);
  ASSERT_FALSE(traps.empty());
  int trapTiles = 0;
  objects.ForEachTile([&](int x, int y, engine::tilemap::TileValue) {
    const engine::tilemap::Tile* tile = objects.GetTile(x, y);
    if (tile == nullptr || tile->m_strTileObject != "Trap") return;
    ++trapTiles;
    engine::GameObject* object = objects.GetTileObject(x, y);
    ASSERT_NE(object, nullptr);
    EXPECT_NE(object->GetComponent<TrapObj>(), nullptr);
  });
  EXPECT_EQ(trapTiles, static_cast<int>(traps.size()));

  TrapObj& trap = *traps.front();
  EXPECT_EQ(trap.m_iDamage, 10);
  const engine::Vector3 p = trap.GetTransform().GetPosition();
  const engine::Vector2 at{p.x, p.y};
  const engine::Vector2 away{-3.0f, -3.0f};  // outside the stage's walls
  Teleport(away);
  const float full = c->GetHp();
  Teleport(at);
  EXPECT_EQ(c->GetHp(), full - 10.0f);
  EXPECT_EQ(trap.GetGameObject().GetChild(0).GetComponent<engine::anim::SkeletonAnimation>()->GetCurrentAnimationName(),
            "on");
  // Standing on it hurts no more; stepping off and on again hurts again; a citizen at work
  // walks over it unharmed.
  Tick(128);
  EXPECT_EQ(c->GetHp(), full - 10.0f);
  ASSERT_EQ(c->GetUnitState(), UnitBase::UnitState::Normal);
  Teleport(away);
  Teleport(at);
  EXPECT_EQ(c->GetHp(), full - 20.0f);
  Tick(128);
  Teleport(away);
  c->SetUnitState(UnitBase::UnitState::Dig);
  Teleport(at);
  EXPECT_EQ(c->GetHp(), full - 20.0f);
}

TEST_F(RescueHazardsTest, SplashesAreLaidStepByStepAtDepthNine) {
  StartRoom();
  ObjPoolManager::GetInst().LoadPollutionLiquidPool(5);
  SplatterData data = Splashes(3, 1.0f, 1.0f);
  data.RandomPosRange = 0.5f;
  data.MinScale = 0.5f;
  data.MaxScale = 1.5f;
  data.MinAngle = 10.0f;
  data.MaxAngle = 20.0f;
  engine::GameObject& map = *scene->GetNowStage()->m_pMap;
  ASSERT_TRUE(SplatterSystem::Instance);
  SplatterSystem::Instance->LeaveSplatter(data, {0.0f, 0.0f, 3.0f}, &map, 4);
  const std::vector<PollutionObj*> laid = Laid(map);
  ASSERT_EQ(laid.size(), 3u);
  float lastX = 0.0f;
  float lastY = 0.0f;
  for (PollutionObj* splash : laid) {
    const engine::Transform& t = splash->GetTransform();
    const engine::Vector3 p = t.GetPosition();
    EXPECT_GE(p.x, lastX);
    EXPECT_GE(p.y, lastY);
    EXPECT_LE(p.x, 1.5f);
    EXPECT_LE(p.y, 1.5f);
    EXPECT_EQ(p.z, 9.0f);
    lastX = p.x;
    lastY = p.y;
    EXPECT_EQ(splash->m_iAttackPower, 4);
    const engine::Vector3 s = t.GetLocalScale();
    EXPECT_TRUE(s.x >= 0.5f && s.x <= 1.5f && s.x == s.y && s.y == s.z);
    EXPECT_TRUE(t.GetLocalRotationZ() >= 10.0f && t.GetLocalRotationZ() <= 20.0f);
    const auto& sprite = *splash->GetComponent<engine::fx::WorldSprite>();
    EXPECT_TRUE(sprite.GetSpriteName() == "splash_a" || sprite.GetSpriteName() == "splash_b");
    EXPECT_EQ(sprite.GetAlpha(), 1.0f);
  }
  EXPECT_EQ(ObjPoolManager::GetInst().m_pPollutionLiquidPool.GetUsedCount(), 3u);
}

TEST_F(RescueHazardsTest, ASplashHurtsWhileVividAndFadesBackIntoThePool) {
  struct Case {
    float alpha;
    bool hurtsAtOnce;
    bool hurtsLater;  // after its fade-out has run half-way
  };
  for (const Case& k : {Case{0.4f, false, false}, Case{0.9f, true, false}}) {
    SCOPED_TRACE(k.alpha);
    SetUp();
    StartRoom();
    ObjPoolManager::GetInst().LoadPollutionLiquidPool(2);
    SplatterData data = Splashes(1, k.alpha, k.alpha);
    data.FadesIn = true;
    data.FadeInDuration = 0.5f;
    data.FadeInStartingScale = 0.5f;
    data.FadesOut = true;
    data.SecondsUntilFadeOutStarts = 1.0f;
    data.FadeOutDuration = 1.0f;
    const engine::Vector2 at = Centre();
    engine::GameObject& map = *scene->GetNowStage()->m_pMap;
    SplatterSystem::Instance->LeaveSplatter(data, {at.x, at.y, 0.0f}, &map, 6);
    PollutionObj& splash = *Laid(map).front();
    // It grows from half its scale.
    EXPECT_NEAR(splash.GetTransform().GetLocalScale().x, 0.5f + 0.5f / 32.0f, 1e-4f);
    Tick(40);
    EXPECT_EQ(splash.GetTransform().GetLocalScale().x, 1.0f);
    const float full = c->GetHp();
    Teleport(at);
    EXPECT_EQ(c->GetHp(), k.hurtsAtOnce ? full - 6.0f : full);
    // Half-way through the fade-out (0.9 -> 0.43): a new entry does not hurt.
    Tick(54);
    const float before = c->GetHp();
    Teleport({at.x, at.y + 1.5f});
    c->m_isInvincible = false;
    c->SetUnitState(UnitBase::UnitState::Normal);
    Teleport(at);
    EXPECT_EQ(c->GetHp(), k.hurtsLater ? before - 6.0f : before);
    // The fade ends: the splash is back in the pool, inactive.
    Tick(64);
    EXPECT_FALSE(splash.GetGameObject().IsActiveSelf());
    EXPECT_EQ(ObjPoolManager::GetInst().m_pPollutionLiquidPool.GetUsedCount(), 0u);
    EXPECT_EQ(ObjPoolManager::GetInst().m_pPollutionLiquidPool.GetFreeCount(), 2u);
    TearDown();
  }
}

TEST_F(RescueHazardsTest, ASplashWhosePoolWasDisposedIsLeftAlone) {
  StartRoom();
  ObjPoolManager::GetInst().LoadPollutionLiquidPool(2);
  SplatterData data = Splashes(2, 1.0f, 1.0f);
  data.FadesOut = true;
  data.SecondsUntilFadeOutStarts = 0.25f;
  data.FadeOutDuration = 0.25f;
  engine::GameObject& map = *scene->GetNowStage()->m_pMap;
  SplatterSystem::Instance->LeaveSplatter(data, {Centre().x, Centre().y, 0.0f}, &map, 1);
  const engine::Ref<PollutionObj> splash(Laid(map).front());
  Tick(20);
  // A new stage preparation: the pool goes and a new one comes while the splashes fade.
  ObjPoolManager::GetInst().UnLoadObj();
  ObjPoolManager::GetInst().LoadPollutionLiquidPool(3);
  Tick(40);
  EXPECT_FALSE(splash);
  const ObjPool& pool = ObjPoolManager::GetInst().m_pPollutionLiquidPool;
  EXPECT_EQ(pool.GetUsedCount(), 0u);
  EXPECT_EQ(pool.GetFreeCount(), 0u);
  // And after the pool manager itself is gone.
  SplatterSystem::Instance->LeaveSplatter(data, {Centre().x, Centre().y, 0.0f}, &map, 1);
  Tick(2);
  ObjPoolManager::Destroy();
  Tick(40);
  EXPECT_FALSE(ObjPoolManager::HasInstance());
}

}  // namespace
