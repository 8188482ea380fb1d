// The citizen on a stage under the joystick: stepping off the entry tile starts the stage,
// the walls stop it, the locked exit door refuses it without a key and opens with one, the
// entry tile of stage 1 walks it out of the expedition, the camera follows, and the stage's
// pollution drains RP before HP.
#include <gtest/gtest.h>

#include <cmath>

#include "explore/StageWalkFixture.h"
#include "frame/LanguageManager.h"

namespace {

using Direction = PlayScene_MapGenerator::Direction;
using stagetest::Inward;

class PlaySceneWalkTest : public stagetest::StageWalkTest {};

TEST_F(PlaySceneWalkTest, WallsStopTheCitizenAndTheLockedDoorOpensOnlyWithAKey) {
  PlayScene_MapGenerator& gen = *scene->GetNowStage()->m_pMapGenerator;
  const float w = 0.32f * static_cast<float>(gen.m_iMapWidthSellSzie);
  const float h = 0.32f * static_cast<float>(gen.m_iMapHeightSellSize);
  // Off the entry tile: the stage starts, with 2 s of invincibility.
  EXPECT_FALSE(scene->IsStart());
  Steer(Inward(gen.m_ePrevEdgePos));
  Tick(32);
  ASSERT_TRUE(scene->IsStart());
  EXPECT_TRUE(c->m_isInvincible);
  Lift();
  // A side with neither door: the citizen stops at its wall.
  Direction side = Direction::Top;
  for (const Direction d : {Direction::Top, Direction::Bottom, Direction::Left, Direction::Right}) {
    if (d != gen.m_ePrevEdgePos && d != gen.m_eNextEdgePos) side = d;
  }
  TeleportToCentre();
  const engine::Vector2 out{-Inward(side).x, -Inward(side).y};
  Steer(out);
  Tick(128);
  const engine::Vector2 stopped = Pos();
  EXPECT_GT(stopped.x, 0.0f);
  EXPECT_LT(stopped.x, w);
  EXPECT_GT(stopped.y, 0.0f);
  EXPECT_LT(stopped.y, h);
  EXPECT_GT(std::fabs(out.x) * std::fabs(stopped.x - w / 2) + std::fabs(out.y) * std::fabs(stopped.y - h / 2), 2.0f);
  // The camera has followed.
  const engine::Vector3 cam = scene->m_pFollowCamera->GetTransform().GetPosition();
  EXPECT_NEAR(cam.x, stopped.x, 0.05f);
  EXPECT_NEAR(cam.y, stopped.y, 0.05f);
  Lift();
  // The locked exit door: the message on contact, the lock stays.
  TeleportToCentre();
  const engine::Vector2 toExit{-Inward(gen.m_eNextEdgePos).x, -Inward(gen.m_eNextEdgePos).y};
  Steer(toExit);
  Tick(96);
  EXPECT_TRUE(gen.m_isLock);
  EXPECT_EQ(scene->GetLastShowUpText(), LanguageManager::GetInst().GetText("EXPLORE_LOCK_DOOR"));
  EXPECT_EQ(scene->GetNowStageNum(), 1);
  Lift();
  // With a key the door opens and the citizen goes on to stage 2, at its entry.
  scene->AddMasterKey();
  TeleportToCentre();
  Steer(toExit);
  for (int i = 0; i < 96 && scene->GetNowStageNum() == 1; ++i) Tick(1);
  Lift();
  EXPECT_FALSE(gen.m_isLock);
  EXPECT_EQ(scene->m_iMasterKeyCount, 0);
  EXPECT_FALSE(gen.m_pEndTile->IsSolid());
  Tick(8);
  ASSERT_EQ(scene->GetNowStageNum(), 2);
  float x = 0.0f;
  float y = 0.0f;
  scene->GetNowStage()->GetStartPos(x, y);
  EXPECT_NEAR(Pos().x, x, 0.4f);
  EXPECT_NEAR(Pos().y, y, 0.4f);
  EXPECT_FALSE(scene->GetStageMap().at(1)->m_pMap->IsActiveSelf());
  EXPECT_TRUE(scene->GetNowStage()->m_pMap->IsActiveSelf());
  // Stage 2's walls stop the citizen as stage 1's did.
  PlayScene_MapGenerator& gen2 = *scene->GetNowStage()->m_pMapGenerator;
  const float w2 = 0.32f * static_cast<float>(gen2.m_iMapWidthSellSzie);
  const float h2 = 0.32f * static_cast<float>(gen2.m_iMapHeightSellSize);
  Direction side2 = Direction::Top;
  for (const Direction d : {Direction::Top, Direction::Bottom, Direction::Left, Direction::Right}) {
    if (d != gen2.m_ePrevEdgePos && d != gen2.m_eNextEdgePos) side2 = d;
  }
  TeleportToCentre();
  Steer({-Inward(side2).x, -Inward(side2).y});
  Tick(128);
  Lift();
  const engine::Vector2 stopped2 = Pos();
  EXPECT_GT(stopped2.x, 0.0f);
  EXPECT_LT(stopped2.x, w2);
  EXPECT_GT(stopped2.y, 0.0f);
  EXPECT_LT(stopped2.y, h2);
}

TEST_F(PlaySceneWalkTest, BackOntoTheEntryTileWalksOutToTheResult) {
  PlayScene_MapGenerator& gen = *scene->GetNowStage()->m_pMapGenerator;
  Steer(Inward(gen.m_ePrevEdgePos));
  Tick(32);
  ASSERT_TRUE(scene->IsStart());
  Steer({-Inward(gen.m_ePrevEdgePos).x, -Inward(gen.m_ePrevEdgePos).y});
  Tick(64);
  Lift();
  EXPECT_FALSE(scene->IsStart());
  EXPECT_TRUE(c->IsMoveLock());
  Tick(128);
  EXPECT_TRUE(ui.IsShown("UI Root/ResultPanel"));
  EXPECT_EQ(c->GetUnitState(), UnitBase::UnitState::Normal);
}

TEST_F(PlaySceneWalkTest, PollutionDrainsRpThenHpAndTheCitizenDiesAndRevives) {
  PlayScene_MapGenerator& gen = *scene->GetNowStage()->m_pMapGenerator;
  Steer(Inward(gen.m_ePrevEdgePos));
  Tick(32);
  Lift();
  ASSERT_TRUE(scene->IsStart());
  const StageManager::StageData& row = *gen.m_pData;
  const float rp = c->GetRp();
  const float hp = c->GetHp();
  // One drain tick after the stage's interval.
  const int frames = static_cast<int>(std::ceil(row.m_fSufferDamageTime / kDt)) + 2;
  Tick(frames);
  EXPECT_EQ(c->GetRp(), rp - row.m_fSufferDamage);
  EXPECT_EQ(c->GetHp(), hp);
  // Without RP the drain takes HP, down to death.
  c->SetRp(0.0f);
  c->SetHp(row.m_fSufferDamage);
  Tick(frames);
  EXPECT_EQ(c->GetUnitState(), UnitBase::UnitState::Dead);
  EXPECT_FALSE(scene->IsStart());
  EXPECT_FALSE(scene->m_pJoyStick->GetGameObject().IsActiveSelf());
  Tick(96);
  EXPECT_TRUE(ui.IsShown("UI Root/ResultPanel"));
  c->StartRevival(30.0f, 5.0f);
  Tick(2);
  EXPECT_EQ(c->GetUnitState(), UnitBase::UnitState::Normal);
  EXPECT_TRUE(scene->IsStart());
  EXPECT_TRUE(scene->m_pJoyStick->GetGameObject().IsActiveSelf());
  EXPECT_EQ(c->GetHp(), 30.0f);
}

}  // namespace
