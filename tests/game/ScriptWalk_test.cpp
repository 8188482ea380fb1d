// The script's stage walk on a real stage: walking to a box opens it and to a survivor
// rescues it, the stick let go while the citizen digs; walking to the entry ends with the
// run, whichever edge the entry door sits past; walking to a monster stops within the bot's
// reach until the monster is dead; a goal word that is none and nothing left to walk to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <string>

#include "data/MissileManager.h"
#include "engine/core/Random.h"
#include "explore/Bot.h"
#include "explore/BoxObj.h"
#include "explore/CharacterObj.h"
#include "explore/JoyStick.h"
#include "explore/LootFixture.h"
#include "explore/MonsterFixture.h"
#include "frame/ResourcesManager.h"
#include "game/ScriptRunner.h"
#include "game/Trace.h"
#include "model/CharacterManager.h"

namespace {

using Direction = PlayScene_MapGenerator::Direction;
using State = UnitBase::UnitState;

/// What a script did, frame by frame.
struct ScriptRun {
  ScriptRunner::Outcome outcome = ScriptRunner::Outcome::Failed;
  std::string error;
  int frames = 0;
  /// Frames that began with the citizen digging, and those of them after which the stick
  /// was still held.
  int digFrames = 0;
  int heldWhileDigging = 0;
};

/// Runs `script` in frames of the stage fixtures' step; `each` looks at the stage after every
/// frame.
ScriptRun RunScript(const std::string& script, PlayScene_Controller& scene, const std::function<void()>& each = {}) {
  std::ostringstream out;
  Trace trace(out);
  ScriptRun run;
  ScriptRunner runner(
      [&] {
        const bool isDigging = scene.m_pChar->GetUnitState() == State::Dig;
        engine::Engine::Tick(stagetest::StageTest::kDt);
        ++run.frames;
        if (isDigging) {
          ++run.digFrames;
          if (scene.m_pJoyStick->m_isPress) ++run.heldWhileDigging;
        }
        if (each) each();
      },
      stagetest::StageTest::kDt, trace, [] { return false; });
  run.outcome = runner.Run(ScriptRunner::Parse(script));
  run.error = runner.GetError();
  return run;
}

/// Seeds of the engine's random source whose first stage has its entry door on each edge.
struct EntrySeed {
  Direction edge;
  std::uint32_t seed;
};
constexpr EntrySeed kEntrySeeds[] = {
    {Direction::Top, 3}, {Direction::Bottom, 2}, {Direction::Left, 1}, {Direction::Right, 5}};

class ScriptWalkTest : public loottest::LootTest {
 protected:
  /// An open room of one stage with nothing in it whose entry door is on `edge`; the citizen
  /// stands at the door and the stage has not started.
  void StartRoom(Direction edge) {
    const auto* seed = std::find_if(std::begin(kEntrySeeds), std::end(kEntrySeeds),
                                    [edge](const EntrySeed& s) { return s.edge == edge; });
    engine::Random::InitState(seed->seed);
    StartBareOpenRoom();
    if (HasFatalFailure()) return;
    ASSERT_EQ(scene->GetNowStage()->m_pMapGenerator->m_ePrevEdgePos, edge) << "seed " << seed->seed;
    c->SetMoveSpeed(640);  // 10 units per second at a step of 1/64 s
  }

  /// A point of the room at the given shares of its width and height.
  engine::Vector2 At(float u, float v) const {
    const PlayScene_MapGenerator& gen = *scene->GetNowStage()->m_pMapGenerator;
    return {0.32f * static_cast<float>(gen.m_iMapWidthSellSzie) * u, 0.32f * static_cast<float>(gen.m_iMapHeightSellSize) * v};
  }

  BoxObj& AddBox(engine::Vector2 at, float openTime) {
    BoxObj* box = Put(*ResourcesManager::GetInst().GetItemBoxResources("1"), at).GetComponent<BoxObj>();
    box->SetOpenTime(openTime);
    scene->GetNowStage()->m_pItemBoxObjs.emplace_back(box);
    return *box;
  }

  CharacterObj& AddSurvivor(engine::Vector2 at, float rescueTime) {
    engine::GameObject& object = Put(*ResourcesManager::GetInst().GetCharacterResources("CharacterObj"), at);
    CharacterObj& survivor = *object.GetComponent<CharacterObj>();
    auto record = std::make_shared<CharacterManager::TempCharacterOwn>();
    record->m_pData->m_iGrade = 1;
    record->m_pData->m_strName = "Rin";
    survivor.m_pTempCharacterOwn = record;
    survivor.SetRescueTime(rescueTime);
    scene->GetNowStage()->m_pCharacterObjs.emplace_back(survivor);
    return survivor;
  }
};

TEST_F(ScriptWalkTest, WalkingToABoxOpensItAndToASurvivorRescuesItWithTheStickLetGoWhileDigging) {
  // From the entry door past the right edge of the cells, across the room to its far side.
  for (const bool isBox : {true, false}) {
    SCOPED_TRACE(isBox ? "box" : "survivor");
    App::ResetAll();
    SetUp();
    ASSERT_NO_FATAL_FAILURE(StartRoom(Direction::Right));
    const engine::Vector2 at = At(0.2f, 0.3f);
    BoxObj* box = isBox ? &AddBox(at, 1.0f) : nullptr;
    CharacterObj* survivor = isBox ? nullptr : &AddSurvivor(at, 1.0f);
    Tick();
    const ScriptRun run = RunScript(isBox ? "walk box 20" : "walk survivor 20", *scene);
    ASSERT_EQ(run.outcome, ScriptRunner::Outcome::Done) << run.error;
    EXPECT_TRUE(scene->IsStart());
    EXPECT_TRUE(isBox ? box->GetIsOpen() : survivor->IsRescue());
    // A second of digging at one stretch, the stick up all along.
    EXPECT_GE(run.digFrames, 60);
    EXPECT_EQ(run.heldWhileDigging, 0);
    EXPECT_FALSE(scene->m_pJoyStick->m_isPress);
  }
}

TEST_F(ScriptWalkTest, WalkingToTheEntryEndsWithTheRunWhicheverEdgeTheDoorIsPast) {
  for (const EntrySeed& k : kEntrySeeds) {
    SCOPED_TRACE(static_cast<int>(k.edge));
    App::ResetAll();
    SetUp();
    ASSERT_NO_FATAL_FAILURE(StartRoom(k.edge));
    scene->SetStart(true);
    Teleport(At(0.3f, 0.7f));
    const ScriptRun run = RunScript("walk entry 20", *scene);
    ASSERT_EQ(run.outcome, ScriptRunner::Outcome::Done) << run.error;
    EXPECT_FALSE(scene->IsStart());
    EXPECT_TRUE(c->IsMoveLock());
    EXPECT_LT(run.frames, 5 * 64);
    EXPECT_FALSE(scene->m_pJoyStick->m_isPress);
  }
}

TEST_F(ScriptWalkTest, AGoalWordThatIsNoneIsAnErrorOfItsLine) {
  for (const char* line : {"walk door", "walk", "walk box soon", "walk box 5 6"}) {
    try {
      ScriptRunner::Parse(std::string("wait 1\n") + line);
      ADD_FAILURE() << "parsed: " << line;
    } catch (const ScriptError& e) {
      EXPECT_EQ(std::string(e.what()), "line 2: bad arguments for \"walk\"");
    }
  }
}

TEST_F(ScriptWalkTest, NothingLeftToWalkToFailsWithItsReason) {
  // The only box is open already.
  ASSERT_NO_FATAL_FAILURE(StartRoom(Direction::Left));
  scene->SetStart(true);
  BoxObj& box = AddBox(At(0.5f, 0.5f), 0.0f);
  Tick();
  Touch(At(0.5f, 0.5f));
  Tick(4);
  ASSERT_TRUE(box.GetIsOpen());
  for (const char* goal : {"box", "survivor", "event", "monster"}) {
    const ScriptRun run = RunScript(std::string("wait 0.1\nwalk ") + goal + " 5", *scene);
    EXPECT_EQ(run.outcome, ScriptRunner::Outcome::Failed);
    EXPECT_EQ(run.error, std::string("line 2: walk \"") + goal + "\" \"5\": nothing left to walk to");
    EXPECT_EQ(run.frames, 6);
  }
}

/// The citizen of a running stage with a bot whose shots fly to their target.
class ScriptWalkMonsterTest : public monstertest::MonsterStageTest {
 protected:
  Bot& GiveBot() {
    // The sample missile at 10 units a second.
    auto missile = std::make_shared<MissileManager::MissileData>(*MissileManager::GetInst().GetMissileData(1));
    missile->m_iId = 97;
    missile->m_fSpeed = 640.0f;
    MissileManager::GetInst().m_lMissileDataList.push_back(missile);
    auto row = std::make_shared<ItemManager::ItemBotData>();
    row->m_iId = 9;
    row->m_fDetectRagne = 6.0f;
    row->m_iAttackDamage = 5;
    row->m_fAttackDelay = 0.5f;
    row->m_iMissileId = 97;
    engine::GameObject& obj = BotTemplate("drone")->Instantiate();
    const engine::Vector3 p = c->GetTransform().GetPosition();
    obj.GetTransform().SetPosition(p);
    Bot& bot = *obj.GetComponent<Bot>();
    bot.Init(*c, row);
    return bot;
  }
};

TEST_F(ScriptWalkMonsterTest, WalkingToAMonsterStopsWithinTheBotsReachUntilItIsDead) {
  c->SetMoveSpeed(640);
  GiveBot();
  Monster& m = Spawn(Standing(Monster::DetectionAfterMove::Stop, 0.0f), centre + engine::Vector2{-6.5f, 0.0f});
  float closest = std::numeric_limits<float>::max();
  int waited = 0;  // frames with the monster alive, the citizen within reach and the stick up
  int frame = 0;
  int deadAt = -1;
  const ScriptRun run = RunScript("walk monster 30", *scene, [&] {
    const float d = std::hypot(Pos(*c).x - Pos(m).x, Pos(*c).y - Pos(m).y);
    closest = std::min(closest, d);
    ++frame;
    if (m.GetUnitState() != State::Dead && d < 2.5f && !scene->m_pJoyStick->m_isPress) ++waited;
    if (m.GetUnitState() == State::Dead && deadAt < 0) deadAt = frame;
  });
  ASSERT_EQ(run.outcome, ScriptRunner::Outcome::Done) << run.error;
  EXPECT_EQ(m.GetUnitState(), State::Dead);
  // It stood by for the bot's six shots half a second apart, and went on once the monster died.
  EXPECT_GT(waited, 5 * 32);
  EXPECT_LE(run.frames - deadAt, 1);
  EXPECT_GT(closest, 2.0f);
  EXPECT_FALSE(scene->m_pJoyStick->m_isPress);
}

}  // namespace
