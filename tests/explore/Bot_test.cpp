// The companion bot on a running stage: its shot rhythm by the row's delay and the
// citizen's attack-delay buffs, the reload bar, the missile count and spread, the nearest
// monster that no wall hides, following at the citizen's speed, and a bad delay or a target
// on top of the bot.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "data/MissileManager.h"
#include "engine/physics/PhysicsAll.h"
#include "explore/Bot.h"
#include "explore/JoyStick.h"
#include "explore/MissileObj.h"
#include "explore/MonsterFixture.h"
#include "model/BuffManager.h"

namespace {

using D = Monster::DetectionAfterMove;

// Each test puts a bot and motionless monsters on the stage of the base fixture and reads the
// outcome from the stage's missile list, the bot's target or its body. SetUp registers missile 96,
// and MakeBot makes a bot that fires it unless told otherwise. Buff changes the citizen, whose
// buffs the bot's shots depend on. Tick lets the bot act by itself, while the spread test calls
// MissileFire directly to look at a single volley. Tests that loop over cases must remove bots and
// missiles before the next one.
class BotTest : public monstertest::MonsterStageTest {
 protected:
  void SetUp() override {
    MonsterStageTest::SetUp();
    // A missile that stays where it is made, so that the shots can be counted.
    auto row = std::make_shared<MissileManager::MissileData>();
    // Must match MakeBot's default missile id.
    row->m_iId = 96;
    row->m_iMoveType = 1;
    row->m_strResName = "bullet";
    MissileManager::GetInst().m_lMissileDataList.push_back(row);
  }

  Bot& MakeBot(engine::Vector2 at, float delay, int missileId = 96) {
    auto row = std::make_shared<ItemManager::ItemBotData>();
    row->m_iId = 9;
    row->m_fDetectRagne = 6.0f;
    row->m_iAttackDamage = 5;
    row->m_fAttackDelay = delay;
    row->m_iMissileId = missileId;
    engine::GameObject& obj = BotTemplate("drone")->Instantiate();
    // Depth follows height on the stage: z is a tenth of y.
    obj.GetTransform().SetPosition({at.x, at.y, 0.1f * at.y});
    Bot& bot = *obj.GetComponent<Bot>();
    bot.Init(*c, row);
    return bot;
  }

  // Values of one type add up: the shot test gives two buffs of 0.5 and expects a full second off
  // the delay.
  void Buff(BuffManager::Type type, float value) {
    auto row = std::make_shared<BuffManager::buffData>();
    row->m_eType = type;
    row->m_iConditionValue = -1;
    row->m_iConsumeType = 2;
    row->m_isValueAccrue = true;
    c->AddBuff(row, value);
  }

  Monster& Still(engine::Vector2 at) { return Spawn(Standing(D::Stop, 0.0f), at); }

  // Counts the missiles on the stage now, not all that were ever fired. The two agree only while
  // missiles stay alive, as number 96 does.
  std::size_t Shots() const { return scene->GetNowStage()->m_pMissileObjs.size(); }

  /// The frames (from 1) at which the next `count` shots left.
  std::vector<int> ShotFrames(int count, int limit = 400) {
    std::vector<int> frames;
    std::size_t seen = Shots();
    // The limit ends the loop when shots stay away, so callers must check the size before
    // indexing. The slowest case, three shots 96 frames apart, needs about 194 frames.
    for (int f = 1; f <= limit && static_cast<int>(frames.size()) < count; ++f) {
      Tick();
      // A volley of several missiles in one frame counts as one shot, and a shrinking list counts
      // as none.
      if (Shots() > seen) frames.push_back(f);
      seen = Shots();
    }
    return frames;
  }
};

TEST_F(BotTest, ShotsFollowTheDelayLessTheCitizensAttackDelayBuffsDownToATenth) {
  struct Case {
    const char* name;
    std::vector<float> buffs;
    int interval;  // frames between two shots
    float barAfter16;
  };
  // At 64 frames a second, 1.5 s is 96 frames and 1.5 - 1.0 = 0.5 s is 32. A buff of 2.0 would
  // make the delay negative, so the floor of 0.1 s applies: 6.4 frames, which means a shot on
  // every 7th.
  const Case cases[] = {
      {"row delay", {}, 96, 16.0f / 64.0f / 1.5f},
      {"two buffs of 0.5", {0.5f, 0.5f}, 32, 0.25f},
      {"a buff beyond the delay", {2.0f}, 7, 1.0f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    c->m_lBuffList.clear();
    for (const float v : k.buffs) Buff(BuffManager::Type::AttackDelay, v);
    Tick();
    Monster& m = Still(centre + engine::Vector2{2.0f, 0.0f});
    Bot& bot = MakeBot(centre + engine::Vector2{0.0f, 1.0f}, 1.5f);
    const std::vector<int> frames = ShotFrames(3);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_LE(frames[0], 2);  // the first shot leaves at the bot's first step
    EXPECT_EQ(frames[2] - frames[1], k.interval);
    // ShotFrames returns on the frame of the third shot, so the 16 frames run from there. With an
    // interval of 7, more shots would leave in that time and restart the bar.
    if (k.interval > 16) {
      Tick(16);
      EXPECT_NEAR(bot.GetAttackProgress(), k.barAfter16, 1e-4f);
    }
    // The old bot would go on firing into the same list and spoil the next case's frames, and the
    // old monster could still be aimed at.
    engine::DestroyImmediate(bot.GetGameObject());
    m.GetGameObject().SetActive(false);
    scene->GetNowStage()->m_pMonsters.clear();
    for (const auto& ref : scene->GetNowStage()->m_pMissileObjs) engine::DestroyImmediate(ref->GetGameObject());
    scene->GetNowStage()->m_pMissileObjs.clear();
  }
}

TEST_F(BotTest, TheMissileCountSpreadsTheShots) {
  struct Case {
    float count;  // the citizen's MissilePlusCnt value (0: none given)
    std::vector<float> turns;
    float offset;  // sideways shift of the first two
  };
  // Here -1 adds no buff and leaves the usual single shot, while a buff of 0 is added and fires
  // nothing. Two missiles fly side by side. Three and four fan out in steps of 10 degrees around
  // the aim, so four start at -15. Six all fly straight.
  const Case cases[] = {{-1.0f, {0.0f}, 0.0f},
                        {0.0f, {}, 0.0f},
                        {2.0f, {0.0f, 0.0f}, 0.1f},
                        {3.0f, {-10.0f, 0.0f, 10.0f}, 0.0f},
                        {4.0f, {-15.0f, -5.0f, 5.0f, 15.0f}, 0.0f},
                        {6.0f, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, 0.0f}};
  Monster& m = Still(centre + engine::Vector2{2.0f, 0.0f});
  for (const Case& k : cases) {
    SCOPED_TRACE(k.count);
    c->m_lBuffList.clear();
    if (k.count >= 0.0f) Buff(BuffManager::Type::MissilePlusCnt, k.count);
    Tick();
    Bot& bot = MakeBot(centre, 1.5f);
    // Called without a Tick after MakeBot, so the list holds this volley and no shot of the bot's
    // own.
    bot.MissileFire(m.GetGameObject());
    auto& list = scene->GetNowStage()->m_pMissileObjs;
    ASSERT_EQ(list.size(), k.turns.size());
    const engine::Vector2 d = SafeNormalized(MonsterStageTest::Pos(m) - centre);
    for (std::size_t i = 0; i < list.size(); ++i) {
      // Turns are measured from the line between bot and monster, and the list order must match
      // the order of the expected turns.
      const float a = SignedAngle(d, list[i]->GetDir());
      EXPECT_NEAR(a, k.turns[i], 1e-3f);
      EXPECT_EQ(list[i]->GetDamage(), 5);
    }
    if (k.offset != 0.0f) {
      EXPECT_NEAR(MonsterStageTest::Pos(*list[0]).y - centre.y, -k.offset, 1e-4f);  // clockwise of +x
      EXPECT_NEAR(MonsterStageTest::Pos(*list[1]).y - centre.y, k.offset, 1e-4f);
    }
    for (const auto& ref : list) engine::DestroyImmediate(ref->GetGameObject());
    list.clear();
    engine::DestroyImmediate(bot.GetGameObject());
  }
}

TEST_F(BotTest, TheNearestMonsterBehindAWallIsSkipped) {
  Monster& hidden = Still(centre + engine::Vector2{1.0f, 0.0f});
  Monster& seen = Still(centre + engine::Vector2{0.0f, 2.0f});
  // The wall crosses the line to the monster at distance 1 but not the line to the one at distance
  // 2, so the farther one must be chosen.
  Wall(centre + engine::Vector2{0.5f, 0.0f}, {0.1f, 1.0f});
  Bot& bot = MakeBot(centre + engine::Vector2{0.0f, 0.0f}, 1.5f);
  PlaceCitizen(centre + engine::Vector2{-1.0f, -1.0f});
  Tick(2);
  ASSERT_NE(bot.GetTarget(), nullptr);
  EXPECT_EQ(bot.GetTarget(), &seen.GetGameObject());
  EXPECT_NE(bot.GetTarget(), &hidden.GetGameObject());
}

TEST_F(BotTest, FollowsAtTheCitizensSpeedAndStandsWithIt) {
  Still(centre + engine::Vector2{-5.0f, -5.0f});
  Bot& bot = MakeBot(centre + engine::Vector2{-2.0f, 0.0f}, 1.5f);
  Tick(4);
  const auto* body = bot.GetComponent<engine::physics::Rigidbody2D>();
  // The bot is 2 units off its place and still rests: it moves only while the citizen is being
  // steered.
  EXPECT_EQ(body->GetVelocity().x, 0.0f);
  EXPECT_EQ(bot.GetAnimation(), "idle");
  scene->m_pJoyStick->Dir = {0.0f, 1.0f};
  Tick();
  const float speed = c->GetNowSpeed();
  ASSERT_GT(speed, 0.0f);
  const engine::Vector2 v = body->GetVelocity();
  // The body's velocity is the distance per frame, hence the citizen's speed over 64.
  EXPECT_NEAR(Magnitude(v), speed / 64.0f, 1e-3f * speed);
  // The stick points straight up, yet the bot goes right: it heads for the citizen rather than
  // copying the stick.
  EXPECT_GT(v.x, 0.0f);
  EXPECT_EQ(bot.GetAnimation(), "run");
  EXPECT_TRUE(bot.IsMirrored());  // heading right
  scene->m_pJoyStick->Dir = {};
  // Close by, it slows with the distance.
  bot.GetTransform().SetPosition(c->GetTransform().GetPosition() + engine::Vector3{0.25f, 0.0f, 0.0f});
  scene->m_pJoyStick->Dir = {0.0f, 1.0f};
  Tick();
  EXPECT_LT(Magnitude(body->GetVelocity()), 0.6f * c->GetNowSpeed() / 64.0f);
  EXPECT_FALSE(bot.IsMirrored());  // heading left
  scene->m_pJoyStick->Dir = {};
}

TEST_F(BotTest, AnAttackDelayThatIsNotPositiveFiresNothing) {
  Still(centre + engine::Vector2{1.0f, 0.0f});
  for (const float delay : {0.0f, -1.0f}) {
    SCOPED_TRACE(delay);
    Bot& bot = MakeBot(centre, delay);
    // The floor of 0.1 s does not apply to such a row; it would let several shots out in these 64
    // frames.
    Tick(64);
    EXPECT_EQ(Shots(), 0u);
    engine::DestroyImmediate(bot.GetGameObject());
  }
}

TEST_F(BotTest, AShotAtATargetOnTheBotIsFiniteAndHits) {
  // A copy, so that the new id and speed leave the shared row 96 as it is.
  auto row = std::make_shared<MissileManager::MissileData>(*MissileManager::GetInst().GetMissileData(96));
  row->m_iId = 97;
  row->m_fSpeed = 640.0f;
  MissileManager::GetInst().m_lMissileDataList.push_back(row);
  Monster& m = Still(centre + engine::Vector2{2.0f, 2.0f});
  // About 9.9 from the bot, beyond the row's detection range of 6, so the shot is meant for m.
  Still(centre + engine::Vector2{-5.0f, -5.0f});
  // Bot and target share one point, so the aim has length zero, and plainly dividing by that
  // length would give NaN.
  MakeBot(MonsterStageTest::Pos(m), 1.5f, 97);
  // Stops at the first shot; the delay of 1.5 s rules out a second one within four frames.
  for (int i = 0; i < 4 && Shots() == 0u; ++i) Tick();
  ASSERT_EQ(Shots(), 1u);
  // Copied before the next Tick, as the missile may be gone once it has hit.
  const engine::Vector2 dir = scene->GetNowStage()->m_pMissileObjs.front()->GetDir();
  EXPECT_TRUE(std::isfinite(dir.x) && std::isfinite(dir.y));
  Tick(2);
  EXPECT_EQ(m.GetHp(), 25.0f);
}

}  // namespace
