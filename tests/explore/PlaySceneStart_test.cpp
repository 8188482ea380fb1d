// The exploration scene from the hand-over: the chain of stages with its entry and exit
// edges, the start sequence, the start button, pause, and a run refused before play when
// the tables leave it no chain of stages.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/MapManager.h"
#include "data/StageManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/tilemap/Light2D.h"
#include "engine/ui/UiDriver.h"
#include "explore/Character.h"
#include "explore/PlayScene_Controller.h"
#include "explore/StageFixture.h"
#include "explore/StageTiles.h"
#include "frame/LanguageManager.h"
#include "frame/SceneControllers.h"
#include "frame/TutorialGate.h"
#include "game/SceneRegistry.h"
#include "model/BuffManager.h"
#include "net/PlayerManager.h"
#include "platform/Settings.h"
#include "platform/sdk/Sdks.h"
#include "services/AdManager.h"

namespace {

using Direction = PlayScene_MapGenerator::Direction;

// Each test prepares the managers first (citizen, buffs, settings, then AddMap) and calls Start()
// last, so the scene finds the chosen citizen and map in place when it loads.
class PlaySceneStartTest : public stagetest::StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    SceneRegistry::Install();
    PlayerManager::GetInst().m_pSelectCharacter = Citizen();
  }

  /// A map of small stages (3 x 3 blocks of the first theme's pieces); stage id 999 is
  /// left without a row.
  static void AddMap(int id, int thema, std::vector<int> stageIds) {
    for (const int sid : stageIds) {
      // Id 999 is skipped so that a chain can name a stage with no row. A stage that already has a
      // row keeps it, so repeated calls with 901 in one test add no duplicate.
      if (sid == 999 || StageManager::GetInst().GetStageById(sid)) continue;
      // The first row is copied by value, so the changes below leave it untouched and every column
      // not set here keeps that row's value.
      auto row = std::make_shared<StageManager::StageData>(*StageManager::GetInst().m_lStageDataList.front());
      row->m_iId = sid;
      row->m_iSizeX = 3;
      row->m_iSizeY = 3;
      row->m_aMapPieces = {1, 2, 3};
      StageManager::GetInst().m_lStageDataList.push_back(row);
    }
    auto map = std::make_shared<MapManager::MapData>(*MapManager::GetInst().m_lMapDataList->front());
    map->m_iId = id;
    map->m_iThemaId = thema;
    // The ids are moved out of the parameter, which is possible only because the loop above has
    // finished reading them.
    map->m_aStageData = std::move(stageIds);
    map->m_iAdBoxRate = 0;
    map->m_iBossRate = 0;
    MapManager::GetInst().m_lMapDataList->push_back(map);
    // Selecting comes after the push, so the id already has its row when it becomes the current
    // map.
    MapManager::GetInst().SetNowSelectMap(id);
  }

  static PlayScene_Controller* Scene() {
    engine::GameObject* holder = engine::GameObject::Find(SceneControllers::kObjectName);
    return holder != nullptr ? holder->GetComponent<PlayScene_Controller>() : nullptr;
  }

  static PlayScene_Controller& Start() {
    engine::SceneManager::LoadScene("PlayScene");
    // The controller is looked up only after these frames, and the tests read the scene as it
    // stands then.
    Tick(3);
    PlayScene_Controller* scene = Scene();
    EXPECT_NE(scene, nullptr);
    return *scene;
  }

  engine::ui::UiDriver ui{kDt};
};

TEST_F(PlaySceneStartTest, ChainOfStagesWithOppositeEdgesAndTheCitizenAtTheEntry) {
  AddMap(900, 1, {901, 902, 903});
  PlayScene_Controller& scene = Start();
  ASSERT_FALSE(scene.IsRefused());
  ASSERT_EQ(scene.GetStageMap().size(), 3u);
  Direction previousExit = Direction::None;
  for (const auto& [n, stage] : scene.GetStageMap()) {
    const PlayScene_MapGenerator& gen = *stage->m_pMapGenerator;
    // Stages are keyed from 1 in the order of the map's list, so stage 2 must have id 902.
    EXPECT_EQ(stage->m_iId, 900 + n);
    EXPECT_NE(gen.m_ePrevEdgePos, gen.m_eNextEdgePos);
    EXPECT_NE(gen.m_eNextEdgePos, Direction::None);
    if (n > 1) {
      // The entry must face the previous stage's exit: leaving by Top means entering the next
      // stage by Bottom. The last branch stands for Right, as the check above has already reported
      // an exit of None.
      const Direction expected = previousExit == Direction::Top      ? Direction::Bottom
                                 : previousExit == Direction::Bottom ? Direction::Top
                                 : previousExit == Direction::Left   ? Direction::Right
                                                                     : Direction::Left;
      EXPECT_EQ(gen.m_ePrevEdgePos, expected);
    }
    previousExit = gen.m_eNextEdgePos;
    // Every stage has its entry tile and its locked exit door; only stage 1 is shown.
    EXPECT_TRUE(gen.m_pStartTile);
    // This one stops the test, because the animation check below dereferences the tile.
    ASSERT_TRUE(gen.m_pEndTile);
    EXPECT_TRUE(gen.m_isLock);
    EXPECT_EQ(gen.m_pEndTile->m_strAnimation, "idel_lock");
    EXPECT_EQ(stage->m_pMap->IsActiveSelf(), n == 1);
  }
  ASSERT_NE(scene.m_pChar, nullptr);
  float x = 0.0f;
  float y = 0.0f;
  scene.GetNowStage()->GetStartPos(x, y);
  const engine::Vector3 at = scene.m_pChar->GetTransform().GetPosition();
  EXPECT_EQ(at.x, x);
  EXPECT_EQ(at.y, y);
  EXPECT_EQ(scene.m_vStartPos, (engine::Vector2{x, y}));
  // The camera stands at the citizen plus its offset; the mission list waits for "StartBtn".
  const engine::Vector3 cam = scene.m_pFollowCamera->GetTransform().GetPosition();
  EXPECT_EQ(cam.x, at.x);
  EXPECT_EQ(cam.y, at.y);
  EXPECT_FALSE(scene.IsStart());
  ASSERT_TRUE(ui.IsShown("UI Root/MissionList/StartBtn"));
  EXPECT_FALSE(ui.IsShown("UI Root/MissionList/ResumeBtn"));
  // The second Tap in the message runs only if the first one failed, since gtest evaluates
  // streamed text on failure alone. A successful start is therefore tapped once.
  ASSERT_TRUE(ui.Tap("UI Root/MissionList/StartBtn")) << ui.Tap("UI Root/MissionList/StartBtn").error;
  ui.Step();
  EXPECT_FALSE(ui.IsShown("UI Root/MissionList"));
  Tick(100);
  EXPECT_EQ(scene.m_pSight->GetComponent<engine::tilemap::Light2D>()->GetRadius(), 3.0f);
}

TEST_F(PlaySceneStartTest, PrepareBuffsActOnTheCitizensOwnFiguresAtTheStart) {
  // A hurt citizen with little RP takes the first-aid kit and the RP kit: they act on its
  // own HP and RP (never on figures not read yet, which would leave it dead at the door).
  const auto hurt = Citizen(40, 10);
  PlayerManager::GetInst().m_pSelectCharacter = hurt;
  BuffManager::GetInst().m_lSelectPrepareBuffIds = {1, 2};
  AddMap(900, 1, {901});
  PlayScene_Controller& scene = Start();
  ASSERT_NE(scene.m_pChar, nullptr);
  const Character& c = *scene.m_pChar;
  const float max = c.GetMaxHp();
  // The citizen starts with 40 HP, so its maximum has to be higher or the kit would have nothing
  // to restore and the range checks below would say little.
  ASSERT_GT(max, 40.0f);
  EXPECT_NE(c.GetUnitState(), UnitBase::UnitState::Dead);
  EXPECT_GE(c.GetHp(), 40.0f);
  EXPECT_LE(c.GetHp(), max);
  // The record holds whole points, so the character's HP is truncated for the comparison: 52.7
  // would be stored as 52.
  EXPECT_EQ(hurt->m_iHp, static_cast<int>(c.GetHp())) << "the record keeps the character's HP";
  EXPECT_GE(c.GetRp(), 10.0f);
  EXPECT_LE(c.GetRp(), c.GetMaxRp());
}

TEST_F(PlaySceneStartTest, ACitizenStartingAtHpZeroDiesAtOnceAndIsOfferedTheRevival) {
  // With no ad ready and enough rubies in hand, the offer expected at the end is the one paid in
  // rubies.
  platform::sdk::FakeAd().SetReady(false);
  PlayerManager::GetInst().SetRuby(1000);
  PlayerManager::GetInst().m_pSelectCharacter = Citizen(0);
  AddMap(900, 1, {901});
  PlayScene_Controller& scene = Start();
  ASSERT_NE(scene.m_pChar, nullptr);
  EXPECT_EQ(scene.m_pChar->GetUnitState(), UnitBase::UnitState::Dead);
  EXPECT_FALSE(scene.IsStart());
  // The dead animation and its second pass; the unit stays dead through its first frames.
  Tick(128);
  EXPECT_EQ(scene.m_pChar->GetUnitState(), UnitBase::UnitState::Dead);
  const std::string result = "UI Root/ResultPanel";
  ASSERT_TRUE(ui.IsShown(result));
  EXPECT_EQ(ui.ReadLabel(result + "/GameState"), LanguageManager::GetInst().GetText("EXPLORE_END_REVIVAL"));
  EXPECT_TRUE(ui.IsShown(result + "/OkBtn/Dead"));
  EXPECT_FALSE(ui.IsShown(result + "/OkBtn/Alive"));
  // The price is asked of the scene instead of being written here, and the same text must appear
  // on the button and inside the offer's sentence.
  const std::string cost = std::to_string(scene.RevivalRubyCost());
  EXPECT_EQ(ui.ReadLabel(result + "/OkBtn/Dead/Ruby"), cost);
  const std::string ok = "UI Root/FeedbackPanel/OkBack";
  ASSERT_TRUE(ui.IsShown(ok));
  EXPECT_EQ(ui.ReadLabel(ok + "/Label"), LanguageManager::GetInst().GetText("DEAD_GUIDE"));
  // The guide popup is confirmed before the result panel's own button is tapped; that second tap
  // is what opens the offer.
  ui.TapOrThrow(ok + "/OkBtn");

  ui.TapOrThrow(result + "/OkBtn");
  const std::string offer = "UI Root/FeedbackPanel/OkCancelBack";
  ASSERT_TRUE(ui.IsShown(offer));
  EXPECT_EQ(ui.ReadLabel(offer + "/Label"), LanguageManager::GetInst().GetText("RUBY_REVIVAL", cost));
}

TEST_F(PlaySceneStartTest, AFirstExpeditionPutsCursorsOnBoxesAndSurvivorsThenAtTheDoorsWhenHurt) {
  const std::string kCursor = "SpriteCursor(Clone)";
  const struct {
    const char* what;
    int exp;
    int firstExplore;  // the stored setting
    bool isGuided;
  } cases[] = {
      {"a first expedition", 0, 0, true},
      {"a citizen with experience", 5, 0, false},
      {"after the first expedition", 0, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case begins with fresh fixture state. gtest has already called SetUp once and will call
    // TearDown once more at the end, so tearing down first keeps the pairs balanced: three cases
    // give four of each.
    TearDown();
    SetUp();
    platform::Settings::Get().SetInt("FirstExplore", c.firstExplore);
    const auto citizen = Citizen();
    citizen->SetExp(c.exp);
    // Full HP keeps the citizen above the half-HP mark, so the cursors are first seen on the boxes
    // and survivors and not at the doors. Experience is set before the maximum is asked for, so
    // the figure belongs to the citizen as it will start.
    citizen->m_iHp = CharacterManager::GetInst().GetMaxHp(*citizen);
    PlayerManager::GetInst().m_pSelectCharacter = citizen;
    AddMap(900, 1, {901, 902});
    PlayScene_Controller& scene = Start();
    ASSERT_EQ(scene.GetStageMap().size(), 2u);
    int targets = 0;
    for (const auto& [n, stage] : scene.GetStageMap()) {
      std::vector<engine::GameObject*> objects;
      for (const auto& box : stage->m_pItemBoxObjs) objects.push_back(&box->GetGameObject());
      for (const auto& survivor : stage->m_pCharacterObjs) objects.push_back(&survivor->GetGameObject());
      for (engine::GameObject* object : objects) {
        ++targets;
        engine::GameObject* cursor = object->FindChild(kCursor);
        ASSERT_EQ(cursor != nullptr, c.isGuided) << object->GetName();
        if (cursor == nullptr) continue;
        const engine::Vector3 p = cursor->GetTransform().GetLocalPosition();
        EXPECT_FLOAT_EQ(p.x, 0.0f);
        // The tolerance allows 0.59 to 1.01, which covers the bobbing range of 0.8 to 1.0 with a
        // little slack for rounding.
        EXPECT_NEAR(p.y, 0.8f, 0.21f) << "bobbing up to 0.2 higher";
        EXPECT_FLOAT_EQ(p.z, -0.7f);
        EXPECT_EQ(cursor->GetLayer(), object->GetLayer());
      }
    }
    // Without this, stages holding no targets would let the loop above pass without checking
    // anything.
    ASSERT_GE(targets, 2) << "the stages hold boxes and survivors";
    EXPECT_EQ(scene.m_lGuideCursor.size(), c.isGuided ? static_cast<std::size_t>(targets) : 0u);

    // Below half HP in the stage: the cursors move to every stage's entry door, at its
    // first child's place (its own place without one).
    std::map<int, engine::Vector3> marks;
    // The places are recorded before the cursors move, because a cursor becomes a child of its
    // door. On a door without children it would then be child 0, and the test would compare the
    // cursor with itself.
    for (const auto& [n, stage] : scene.GetStageMap()) {
      engine::GameObject& door = stage->m_pMapGenerator->m_pStartTile->GetGameObject();
      marks[n] = door.GetChildCount() > 0 ? door.GetChild(0).GetTransform().GetLocalPosition() : engine::Vector3{};
    }
    scene.SetStart(true);
    // 0.4 of the maximum is below the half-HP mark: with a maximum of 100 the citizen drops to 40.
    // The run is started first, and the next frame makes the switch.
    scene.m_pChar->SetHp(scene.m_pChar->GetMaxHp() * 0.4f);
    Tick();
    // The old cursors are hidden but stay in the list. In the unguided cases the list is empty and
    // nothing is checked here.
    for (const auto& cursor : scene.m_lGuideCursor) EXPECT_FALSE(cursor->IsActiveSelf());
    for (const auto& [n, stage] : scene.GetStageMap()) {
      engine::GameObject& door = stage->m_pMapGenerator->m_pStartTile->GetGameObject();
      engine::GameObject* cursor = door.FindChild(kCursor);
      ASSERT_EQ(cursor != nullptr, c.isGuided) << "stage " << n;
      if (cursor == nullptr) continue;
      const engine::Vector3 p = cursor->GetTransform().GetLocalPosition();
      const engine::Vector3 mark = marks[n];
      EXPECT_FLOAT_EQ(p.x, mark.x);
      EXPECT_FLOAT_EQ(p.z, mark.z - 0.7f);
      EXPECT_GE(p.y, mark.y);
      EXPECT_LE(p.y, mark.y + 0.5f) << "bobbing up to 0.5 higher";
    }
    EXPECT_EQ(ui.IsShown("UI Root/InGamePanel/FirstNavigator"), c.isGuided);
  }
}

TEST_F(PlaySceneStartTest, PauseIsItsOwnFlagAndLeavesAPopupsTimeScaleAlone) {
  AddMap(900, 1, {901});
  PlayScene_Controller& scene = Start();
  ui.TapOrThrow("UI Root/MissionList/StartBtn");
  ui.Step();
  // Not running yet: the back key does nothing.
  ui.PressBack();
  Tick();
  EXPECT_FALSE(scene.IsPause());
  scene.SetStart(true);
  ui.PressBack();
  Tick();
  EXPECT_TRUE(scene.IsPause());
  // Pausing sets both the flag and the time scale; resuming below must clear the flag and bring
  // the scale back to 1.
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
  EXPECT_TRUE(ui.IsShown("UI Root/MissionList/ResumeBtn"));
  EXPECT_FALSE(ui.IsShown("UI Root/MissionList/StartBtn"));
  ui.TapOrThrow("UI Root/MissionList/ResumeBtn");
  ui.Step();
  EXPECT_FALSE(scene.IsPause());
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
  // The ad box holds the game at time scale 0: the back key neither pauses nor resumes.
  engine::Time::SetTimeScale(0.0f);
  // The scale is 0 here while the pause flag is false. Were the scale taken as the sign of a
  // pause, this press would resume the game and set it to 1 under the popup.
  ui.PressBack();
  Tick();
  EXPECT_FALSE(scene.IsPause());
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
  EXPECT_FALSE(ui.IsShown("UI Root/MissionList"));
}

TEST_F(PlaySceneStartTest, TutorialStagesHaveNoExit) {
  // The gate is switched on before the scene loads, so the stages are generated under tutorial
  // rules.
  TutorialGate::Get().isEnable = [] { return true; };
  AddMap(900, 1, {901, 902});
  PlayScene_Controller& scene = Start();
  for (const auto& [n, stage] : scene.GetStageMap()) {
    EXPECT_EQ(stage->m_pMapGenerator->m_eNextEdgePos, Direction::None);
    EXPECT_FALSE(stage->m_pMapGenerator->m_pEndTile);
  }
  // Stage 2 still enters from the Left although stage 1 has no exit for it to mirror. A missing
  // stage 2 makes at() throw, which fails the test.
  EXPECT_EQ(scene.GetStageMap().at(2)->m_pMapGenerator->m_ePrevEdgePos, Direction::Left);
}

TEST_F(PlaySceneStartTest, MissingTablesRefuseTheRunWithThePopup) {
  struct Case {
    const char* what;
    int thema;
    std::vector<int> stages;
  };
  // In the second case stage 901 is valid and only 999 has no row, yet the stage map must stay
  // empty: one missing stage refuses the whole chain, with no shortened run.
  for (const Case& c : {Case{"no theme row", 77, {901}}, Case{"no stage row", 1, {901, 999}},
                        Case{"no stages", 1, {}}}) {
    SCOPED_TRACE(c.what);
    AddMap(910, c.thema, c.stages);
    PlayScene_Controller& scene = Start();
    EXPECT_TRUE(scene.IsRefused());
    EXPECT_TRUE(scene.GetStageMap().empty());
    EXPECT_EQ(scene.m_pChar, nullptr);
    EXPECT_TRUE(ui.IsShown("UI Root/FeedbackPanel/OkBack"));
    Tick(10);
    // Every case adds its map under id 910, so the row is removed before the next one is added;
    // otherwise the list would hold two rows with that id.
    MapManager::GetInst().m_lMapDataList->pop_back();
  }
}

}  // namespace
