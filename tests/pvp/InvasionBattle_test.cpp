// The occupation battle scene: the set-up of both sides, the kill quota and the end within
// one damage call, the gauge's touch grades at their bounds and its replace/add/fire rule
// (touched through the UI driver), the buffs, and the result with its end request.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/GlobalManager.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "frame/PanelUi.h"
#include "frame/SoundManager.h"
#include "pvp/BattleFixture.h"

namespace {

using battletest::BattleFixture;
using State = InvasionScene_Unit::UnitState;

const std::string kTouch = "UI Root/InGamePanel/TouchArea";

// Gives the tests a running fight in which nothing happens by itself. Spawning is pushed far into
// the future and the attack timers far into the past, so the gauge and the pools change only
// through the test's own calls.
class InvasionBattleTest : public BattleFixture {
 protected:
  /// Icons are made by the test only.
  void StopSpawning() {
    // The wait is set first so that no new icon appears while the old ones go. DestoryBuff only
    // marks an icon, and the frame run afterwards takes the marked ones off the list.
    m_pScene->m_fBuffMakeTime = 1.0e9f;
    for (engine::GameObject* icon : m_pScene->m_lBuffIconList) icon->GetComponent<InvasionScene_Buff>()->DestoryBuff();
    Tick();
  }
  /// An icon of `kind` at `offset` local units right of the mark.
  engine::GameObject& Icon(int kind, float offset) {
    // MakeBuff takes the icon's kind from the integer queue. The queue must be empty before this
    // push, or an older value would decide the kind.
    m_kRandom.m_qInts.push_back(kind);
    m_pScene->MakeBuff();
    // Set again after MakeBuff, so that the next spawn stays out of reach even if making an icon
    // restarts the wait.
    m_pScene->m_fBuffMakeTime = 1.0e9f;
    engine::GameObject& icon = *m_pScene->m_lBuffIconList.back();
    const float markX = m_pScene->m_pBuffDestination->GetTransform().GetLocalPosition().x;
    engine::Vector3 p = icon.GetTransform().GetLocalPosition();
    p.x = markX + offset;
    icon.GetTransform().SetLocalPosition(p);
    return icon;
  }
  /// The picture of the newest grade text.
  std::string LastGrade() const {
    std::string sprite;
    for (const engine::GameObject* child : m_pScene->m_pInGamePanel->GetChildren()) {
      // There is no break: clones share one name and later children are newer, so the last match
      // is the newest text. The result is empty when no grade text exists.
      if (child->GetName() == "BuffEffect(Clone)") sprite = child->GetComponent<engine::ui::Sprite>()->GetSpriteName();
    }
    return sprite;
  }
  std::string LastShot() const {
    const auto shots = SoundManager::Instance().GetSource(4).PlayingShots();
    return shots.empty() ? "<none>" : shots.back();
  }
  // Citizens and target must exist before StartBattle, which builds both sides from them. The pool
  // of 100000 is large enough that the damage in these tests never ends the fight, and the four
  // enemies are what the stun check counts on.
  void StartFight(int citizens = 1) {
    for (int i = 0; i < citizens; ++i) AddCitizen(10 + i, "Cit" + std::to_string(i));
    Target(1, 4, 100000, 1);
    StartBattle();
    UntilFight();
    StopSpawning();
    // Nobody hits: the pools and the guaranteed dodges stay as the test leaves them.
    for (auto* group : {&m_pScene->GetMyTeam(), &m_pScene->GetEnemyTeam()}) {
      for (InvasionScene_Unit* unit : group->m_lUnitList) unit->m_fAttackTimer = -1.0e9f;
    }
  }
};

TEST_F(InvasionBattleTest, TheSidesAreSetUpFromTheShelterAndTheTarget) {
  auto a = AddCitizen(1, "Ann");
  auto b = AddCitizen(2, "Bob");
  // With one hit point left, Ann's present share falls below her full one. The test can then tell
  // m_iNowDp from m_iMaxDp, which would be equal with healthy citizens.
  a->m_iHp = 1;  // a wounded citizen makes the pool start below its maximum
  auto mutant = MakeCharacter(3, "Mu", 1, 1);
  // The mutant goes straight into the player's character list, so it is there when the sides are
  // built and has to be filtered out by the scene.
  PlayerManager::GetInst().m_lCharacterList->push_back(mutant);
  Target(1, 3, 900, 7, 11, 12);
  StartBattle();
  const CharacterManager& characters = CharacterManager::GetInst();
  ASSERT_EQ(m_pScene->GetMyTeam().m_lUnitList.size(), 2u) << "the mutant stays out";
  EXPECT_EQ(m_pScene->GetMyTeam().m_iNowDp, characters.GetCharacterNowDp(*a) + characters.GetCharacterNowDp(*b));
  EXPECT_EQ(m_pScene->GetMyTeam().m_iMaxDp, characters.GetCharacterMaxDp(*a) + characters.GetCharacterMaxDp(*b));
  EXPECT_LT(m_pScene->GetMyTeam().m_iNowDp, m_pScene->GetMyTeam().m_iMaxDp);
  ASSERT_EQ(m_pScene->GetEnemyTeam().m_lUnitList.size(), 3u);
  EXPECT_EQ(m_pScene->GetEnemyTeam().m_iNowDp, 900);
  for (const InvasionScene_Unit* enemy : m_pScene->GetEnemyTeam().m_lUnitList) {
    EXPECT_EQ(enemy->m_iAp, 7);
    EXPECT_EQ(enemy->m_iAvoidRate, 11);
    EXPECT_EQ(enemy->m_iCriticalRate, 12);
    EXPECT_EQ(enemy->GetSkeleton()->GetAttachment("teamred"), "teamred");
  }
  EXPECT_EQ(Mine(0).GetSkeleton()->GetAttachment("teamgreen"), "teamgreen");
  // The label shows the attack of the whole side: 3 units with 7 each.
  EXPECT_EQ(Label("UI Root/EnemyTeam/Ap"), "21");
  EXPECT_EQ(Label("UI Root/EnemyTeam/DpLabel"), "900/900");
  // Only one frame has run, so the units are still walking and the fight can't have begun.
  EXPECT_FALSE(m_pScene->m_isAttacking);
}

TEST_F(InvasionBattleTest, TheKillQuotaFollowsThePoolAndAPoolAtZeroEndsTheBattleInTheSameCall) {
  struct Step {
    int damage;
    int dead;
  };
  // Five figures and a pool of 100: one lies dead below 80, two below 60 ... the last at 0.
  const std::vector<Step> steps = {{20, 0}, {1, 1}, {19, 1}, {1, 2}, {38, 3}, {20, 4}, {1, 5}};
  AddCitizen(1, "Ann");
  Target(1, 5, 100, 1);
  StartBattle();
  // The pool runs 100, 80, 79, 60, 59, 21, 1, 0, and each figure stands for 20 points. A figure
  // falls only when the pool drops below its bound: at exactly 80 all five stand, at 79 one is
  // dead. At 1 the last one still lives, and only 0 takes it.
  for (const Step& s : steps) {
    // The first argument names the side that is hit: 1 is the enemy, 2 is the player's own. No
    // frame runs between the calls, so the dead must be counted and the battle ended inside
    // SufferAp itself.
    m_pScene->SufferAp(1, s.damage);
    EXPECT_EQ(DeadEnemies(), s.dead) << "after " << s.damage << " the pool is " << m_pScene->GetEnemyTeam().m_iNowDp;
  }
  EXPECT_EQ(m_pScene->GetEnemyTeam().m_iNowDp, 0);
  EXPECT_EQ(Mine(0).GetUnitState(), State::Victory);
  EXPECT_TRUE(m_pScene->m_isGameover);
  EXPECT_EQ(Label("UI Root/EnemyTeam/DpLabel"), "0/100");
}

TEST_F(InvasionBattleTest, ADamageFromAboveZeroToBelowItEndsAtOnceWhateverTheQuota) {
  AddCitizen(1, "Ann");
  AddCitizen(2, "Bob");
  Target(1, 3, 500, 1);
  StartBattle();
  // The damage is far larger than any pool here. The pool must stop at 0 instead of going
  // negative, and the whole side falls in one call without passing through the quota steps.
  m_pScene->SufferAp(2, 100000);
  EXPECT_EQ(m_pScene->GetMyTeam().m_iNowDp, 0);
  for (std::size_t i = 0; i < 2; ++i) EXPECT_EQ(Mine(i).GetUnitState(), State::Dead);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(Enemy(i).GetUnitState(), State::Victory);
  EXPECT_TRUE(m_pScene->m_isGameover);
  // Nothing counts afterwards.
  m_pScene->SufferAp(1, 100);
  EXPECT_EQ(m_pScene->GetEnemyTeam().m_iNowDp, 500);
}

TEST_F(InvasionBattleTest, NoIconSpawnsAndTouchesDoNothingWhileAUnitStillWalks) {
  AddCitizen(1, "Ann");
  Target(1, 2, 100000, 1);
  StartBattle();
  // 32 frames are half a second, too short for the units to reach each other.
  Tick(32);
  ASSERT_FALSE(m_pScene->m_isAttacking);
  EXPECT_TRUE(m_pScene->m_lBuffIconList.empty());
  Tap(kTouch);
  // Id 0 is the empty gauge. Even a touch graded bad would set a kind during the fight, so the 0
  // shows that the tap was ignored altogether.
  EXPECT_EQ(m_pScene->m_iNowBuffId, 0);
  UntilFight();
  Tick(64);
  EXPECT_FALSE(m_pScene->m_lBuffIconList.empty()) << "icons come once every figure fights";
}

TEST_F(InvasionBattleTest, ATouchGradesTheNearestIconByItsDistanceWithInclusiveBounds) {
  struct Case {
    float offset;
    int points;
    const char* sprite;
  };
  // The bounds are 12.5, 37.5, 62.5 and 100, each belonging to the better grade, and the distance
  // counts the same on both sides of the mark. Beyond 100 a touch gives no points, yet the gauge
  // still takes the icon's kind.
  const Case cases[] = {
      {12.5f, 40, "invasion_text_dravenholt"}, {-12.5f, 40, "invasion_text_dravenholt"},
      {12.6f, 20, "invasion_text_great"},      {37.5f, 20, "invasion_text_great"},
      {62.5f, 10, "invasion_text_nice"},       {100.0f, 5, "invasion_text_good"},
      {100.1f, 0, "invasion_text_bad"},        {400.0f, 0, "invasion_text_bad"},
  };
  StartFight();
  for (const Case& c : cases) {
    // The gauge is emptied for each case, because touches of one kind add up: 40, 40 and 20 from
    // the first three would reach 100 and fire the buff.
    m_pScene->m_iNowBuffId = 0;
    m_pScene->m_iBuffPoint = 0;
    Icon(2, c.offset);
    Tap(kTouch);
    EXPECT_EQ(m_pScene->m_iNowBuffId, 2) << c.offset;
    EXPECT_EQ(m_pScene->m_iBuffPoint, c.points) << c.offset;
    EXPECT_EQ(LastGrade(), c.sprite) << c.offset;
    Tick();
    EXPECT_TRUE(m_pScene->m_lBuffIconList.empty()) << "the touched icon goes away";
  }
}

TEST_F(InvasionBattleTest, OfTwoIconsAtOneDistanceTheEarlierIsTakenAndAMarkedOneGivesNothing) {
  StartFight();
  // Both icons lie 50 from the mark, so the distance can't decide and the one made first must win.
  // 50 is within 62.5, which gives the 10 points checked at the end.
  Icon(3, 50.0f);
  Icon(4, -50.0f);
  Tap(kTouch);
  EXPECT_EQ(m_pScene->m_iNowBuffId, 3);
  // The touched icon left in the frame of the touch; the other one stays.
  ASSERT_EQ(m_pScene->m_lBuffIconList.size(), 1u);
  EXPECT_EQ(m_pScene->m_lBuffIconList.front()->GetComponent<InvasionScene_Buff>()->GetId(), 4);
  m_pScene->m_lBuffIconList.front()->GetComponent<InvasionScene_Buff>()->DestoryBuff();
  Tap(kTouch);  // the only icon left is already on its way out
  // If the marked icon still counted, its kind 4 would have replaced the 3 here and the points
  // would have started again.
  EXPECT_EQ(m_pScene->m_iNowBuffId, 3);
  EXPECT_EQ(m_pScene->m_iBuffPoint, 10);
}

TEST_F(InvasionBattleTest, TheGaugeAddsTheSameKindReplacesAnotherAndFiresAtExactlyAHundred) {
  struct Case {
    const char* name;
    int kind, points;  // the gauge before
    int icon;
    float offset;
    int afterKind, afterPoints;
    bool fired;
    const char* sound;
  };
  // When the kind changes, the old points are lost and the new ones stand alone: 95 of kind 2 and
  // a touch worth 5 on kind 1 leave 5, not 100. With the same kind they add: 30 and 20 make 50,
  // while 60 and 40 make 100, which fires and empties the gauge to kind 0 with 0 points. A bad
  // touch adds nothing, so 99 stays below the limit.
  const Case cases[] = {
      {"another kind drops the points", 2, 95, 1, 100.0f, 1, 5, false, "invasion_buff_fail"},
      {"an empty gauge takes the kind at bad", 0, 0, 3, 300.0f, 3, 0, false, "invasion_buff_fail"},
      {"an empty gauge takes the kind and points", 0, 0, 3, 0.0f, 3, 40, false, "invasion_buff_dravenholt"},
      {"the same kind adds", 2, 30, 2, 30.0f, 2, 50, false, "invasion_buff_success"},
      {"sixty and a best touch fire", 2, 60, 2, 5.0f, 0, 0, true, "invasion_buff_active"},
      {"ninety-nine and bad stay", 2, 99, 2, 200.0f, 2, 99, false, "invasion_buff_fail"},
  };
  StartFight();
  for (const Case& c : cases) {
    m_pScene->m_iNowBuffId = c.kind;
    m_pScene->m_iBuffPoint = c.points;
    // The guaranteed dodges carry over from case to case, so the test compares with the count
    // before the touch. Nobody attacks, so none is used up in between.
    const int dodges = Mine(0).m_iUnconditionalAvoidCnt;
    // Hidden by hand, so that a banner shown afterwards can only come from this touch and not from
    // an earlier case.
    m_pScene->m_pActiveBuffEffect->SetActive(false);
    Icon(c.icon, c.offset);
    Tap(kTouch);
    EXPECT_EQ(m_pScene->m_iNowBuffId, c.afterKind) << c.name;
    EXPECT_EQ(m_pScene->m_iBuffPoint, c.afterPoints) << c.name;
    EXPECT_EQ(Shown("UI Root/ActiveBuffEffect"), c.fired) << c.name;
    EXPECT_EQ(Mine(0).m_iUnconditionalAvoidCnt, dodges + (c.fired ? 1 : 0)) << c.name;
    EXPECT_EQ(LastShot(), c.sound) << c.name;
    EXPECT_EQ(Shown("UI Root/InGamePanel/NowBuff/Img"), c.afterKind != 0) << c.name;
    // The bar runs from 0 to 1 for 0 to 100 points, so 50 points show as 0.5.
    EXPECT_FLOAT_EQ(panelui::GetBar(*m_pScene->m_pInGamePanel, "NowBuff/Slider"), c.afterPoints / 100.0f) << c.name;
    // This frame removes the touched icon, so the next case has only its own icon to hit.
    Tick();
  }
}

TEST_F(InvasionBattleTest, TheFourBuffs) {
  StartFight(2);
  const CharacterManager& characters = CharacterManager::GetInst();
  int apSum = 0;
  for (const auto& c : *PlayerManager::GetInst().m_lCharacterList) apSum += characters.GetCharacterAp(*c);
  // The attack counts every citizen, also those whose figure lies dead.
  Mine(1).m_eState = State::Dead;
  // Read before any buff runs. The difference after all four must be exactly the citizens' attack
  // sum, so the other three buffs may not touch the pool.
  const int pool = m_pScene->GetEnemyTeam().m_iNowDp;
  for (int kind = 1; kind <= 4; ++kind) {
    m_pScene->m_iNowBuffId = kind;
    m_pScene->BuffActive();
    EXPECT_EQ(Label("UI Root/ActiveBuffEffect/ActiveBuffLabel"),
              LanguageManager::GetInst().GetText("INVASION_BUFF_ACTIVE_" + std::to_string(kind)));
  }
  EXPECT_EQ(pool - m_pScene->GetEnemyTeam().m_iNowDp, apSum);
  EXPECT_EQ(Mine(0).m_iUnconditionalAvoidCnt, 1);
  // Unit 1 was marked dead above, yet it still gets its guaranteed critical hit: the buff is
  // handed out without looking at the unit's state.
  EXPECT_EQ(Mine(1).m_iUnconditionalCriticalCnt, 1);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(Enemy(i).GetUnitState(), State::Stun);
    EXPECT_FLOAT_EQ(Enemy(i).m_fStunTime, 2.0f);
  }
  // The banner grows, holds and hides itself.
  Tick(64 * 3 + 8);
  EXPECT_FALSE(Shown("UI Root/ActiveBuffEffect"));
}

// --- the result -------------------------------------------------------------------------------

class InvasionResultTest : public InvasionBattleTest {
 protected:
  // The rates are pairs of a number of penalised citizens and its weight. The draw starts at 1 and
  // is compared with the running sum of weights: in [[0,1],[2,1]] a draw of 1 gives 0 citizens and
  // a draw of 2 gives 2.
  void Globals(const char* rates, int maxCnt) {
    GlobalManager::GetInst().m_dGlobalMap["INVASION_PENALTY_CNT_RATE"] = rates;
    GlobalManager::GetInst().m_dGlobalMap["INVASION_PENALTY_MAX_CNT"] = std::to_string(maxCnt);
  }
  /// Puts citizen `srl` into a slot of a living-quarters floor.
  void IntoLivingQuarters(const CharacterManager::CharacterOwnPtr& citizen) {
    // Takes the first free slot from 0 to 7 on a floor whose room has type 1. Floors without room
    // data or of another type are passed over, and a full one leads on to the next.
    for (const auto& floor : *RoomManager::GetInst().m_lRoomFloorData) {
      const auto room = RoomManager::GetInst().GetRoomData(floor->m_iShelterRoomId);
      if (!room || room->m_iType != 1) continue;
      for (int slot = 0; slot < 8; ++slot) {
        if (floor->m_dWorkSlotList.find(slot) == floor->m_dWorkSlotList.end()) {
          floor->m_dWorkSlotList[slot] = citizen;
          return;
        }
      }
    }
    // FAIL leaves only this helper. The calling test runs on, but is reported as failed.
    FAIL() << "no living quarters";
  }
};

TEST_F(InvasionResultTest, APenaltyIsChosenAmongCitizensOutsideTheLivingQuarters) {
  struct Case {
    const char* name;
    int citizens;
    int mutants;
    int maxCnt;
    std::vector<int> inQuarters;
    const char* rates;
    std::vector<int> draws;  // the weighted draw, then the picks
    std::vector<int> expected;
  };
  // Mutants count towards the limit but are never chosen: 3 citizens and 2 mutants make 5 entries,
  // which isn't above 5, so nobody is penalised. In the fourth case the draw of 2 selects the pair
  // with 2 citizens. Pick 3 among 1, 2, 3, 4 takes citizen 4, and pick 0 among the remaining three
  // takes citizen 1, giving 4, 1 in the order picked.
  const Case cases[] = {
      {"as many entries as the limit", 3, 2, 5, {}, "[[2,1]]", {1}, {}},
      {"every citizen in the living quarters", 4, 2, 5, {1, 2, 3, 4}, "[[2,1]]", {1}, {}},
      {"k at least the candidates: all in order", 4, 2, 5, {2}, "[[3,1]]", {1}, {1, 3, 4}},
      {"k below: picked at random", 4, 2, 5, {}, "[[0,1],[2,1]]", {2, 3, 0}, {4, 1}},
      {"a draw of 0", 6, 0, 5, {}, "[[0,9],[2,1]]", {9}, {}},
  };
  for (const Case& c : cases) {
    // All cases run inside one test, so the shared managers and the panel set-up must be renewed
    // by hand. The scripted draws belong to the fixture and are cleared with them, or values left
    // from one case would steer the next.
    ResetAll();
    PanelFixture::SetUp();
    m_kRandom = {};
    for (int i = 1; i <= c.citizens; ++i) {
      auto citizen = AddCitizen(i, "C" + std::to_string(i));
      for (const int q : c.inQuarters) {
        if (q == i) IntoLivingQuarters(citizen);
      }
    }
    for (int i = 0; i < c.mutants; ++i) {
      PlayerManager::GetInst().m_lCharacterList->push_back(MakeCharacter(100 + i, "M", 1, 1));
    }
    Globals(c.rates, c.maxCnt);
    Target(1, 1, 100000, 1);
    StartBattle();
    // Filled only after StartBattle, so that draws made while the scene is set up can't use them.
    m_kRandom.m_qInts.assign(c.draws.begin(), c.draws.end());
    m_pScene->ChoosePenalty();
    EXPECT_EQ(m_pScene->m_lPaneltySrl, c.expected) << c.name;
  }
}

TEST_F(InvasionResultTest, ALossShowsThePenalisedAndTheEndButtonSendsTheirSerialsOnce) {
  // Two citizens are above the limit of 1, and the penalty of 2 covers all the candidates. Both
  // are therefore chosen in list order, and no picks need to be queued.
  Globals("[[2,1]]", 1);
  AddCitizen(1, "Al");
  AddCitizen(2, "A name far too long for its row");
  Target(1, 1, 100000, 1);
  StartBattle();
  m_pScene->SufferAp(2, 100000);
  // The wait is 192 frames. After 190 the result must still be hidden, and 3 more carry it past
  // the bound.
  Tick(64 * 3 - 2);
  EXPECT_FALSE(Shown("UI Root/GameResultImg")) << "the result waits 3 s";
  Tick(3);
  ASSERT_TRUE(Shown("UI Root/GameResultImg"));
  EXPECT_EQ(m_pScene->m_lPaneltySrl, (std::vector<int>{1, 2}));
  const std::string grid = "UI Root/GameResultImg/PaneltyCitizenGrid";
  ASSERT_EQ(m_pScene->m_pPaneltyCitizenGrid->GetChildCount(), 2u);
  // Both rows carry the same clone name, so this path finds only the first. The second row is
  // reached by its index.
  const std::string longName = Label(grid + "/PaneltyCitizenContent(Clone)/Name");
  EXPECT_EQ(longName, "Al");
  engine::ui::Label& cut = panelui::LabelAt(m_pScene->m_pPaneltyCitizenGrid->GetChild(1), "Name");
  // The name is cut by its printed width, not by its number of characters, and the dots must fit
  // into the 70 units as well.
  EXPECT_LE(cut.GetPrintedWidth(), 70.0f);
  EXPECT_TRUE(cut.GetText().ends_with("..."));
  EXPECT_EQ(panelui::SpriteAt(*m_pScene->m_pGameResultImg, "Result").GetSpriteName(), "lobby_pvp_result_lose");
  Tap("UI Root/GameResultImg/EndBtn");
  ASSERT_EQ(m_pEnd->m_lCalls.size(), 1u);
  EXPECT_FALSE(m_pEnd->m_lCalls[0].isClear);
  EXPECT_EQ(m_pEnd->m_lCalls[0].srls, (std::vector<int>{1, 2}));
}

TEST_F(InvasionResultTest, AWinShowsTheTargetsRewardsAndALossWithoutPenaltyHidesItsList) {
  AddCitizen(1, "Ann");
  InvasionManager::OccupationData& target = Target(1, 1, 10, 1);
  // The three rewards cover three ways of display: type 1 shows an icon and an amount, type 5 with
  // id 28 has its own icon and name text, and type 5 with id 99 falls back to the general random
  // box.
  target.m_aRewards = {{1, 0, 1000}, {5, 28, 1}, {5, 99, 1}};
  StartBattle();
  // The damage equals the pool exactly, and reaching 0 is enough to win.
  m_pScene->SufferAp(1, 10);
  Tick(64 * 3 + 1);
  ASSERT_EQ(m_pScene->m_pRewardGrid->GetChildCount(), 3u);
  const engine::GameObject& grid = *m_pScene->m_pRewardGrid;
  EXPECT_EQ(panelui::SpriteAt(grid.GetChild(0), "Sprite").GetSpriteName(), "lobby_icon_gold");
  EXPECT_EQ(panelui::GetText(grid.GetChild(0), "Name"), "X 1000");
  EXPECT_EQ(panelui::SpriteAt(grid.GetChild(1), "Sprite").GetSpriteName(), "lobby_1_icon_materialbox");
  EXPECT_EQ(panelui::GetText(grid.GetChild(1), "Name"), LanguageManager::GetInst().GetText("REWARD_GACHA_NAME_28"));
  EXPECT_EQ(panelui::SpriteAt(grid.GetChild(2), "Sprite").GetSpriteName(), "lobby_1_icon_randombox");
  EXPECT_EQ(panelui::GetText(grid.GetChild(2), "Name"), LanguageManager::GetInst().GetText("RANDOM_BOX"));
  Tap("UI Root/GameResultImg/EndBtn");
  ASSERT_EQ(m_pEnd->m_lCalls.size(), 1u);
  EXPECT_TRUE(m_pEnd->m_lCalls[0].isClear);

  // A loss that penalises nobody (entries not above the limit).
  ResetAll();
  PanelFixture::SetUp();
  m_kRandom = {};
  Globals("[[2,1]]", 5);
  AddCitizen(1, "Ann");
  Target(1, 1, 10, 1);
  StartBattle();
  m_pScene->SufferAp(2, 100000);
  Tick(64 * 3 + 1);
  // With nobody penalised, the background and label of the list stay hidden. The end button must
  // still send its request, with an empty list of serials.
  EXPECT_FALSE(Shown("UI Root/GameResultImg/BackGround"));
  EXPECT_FALSE(Shown("UI Root/GameResultImg/Label"));
  Tap("UI Root/GameResultImg/EndBtn");
  ASSERT_EQ(m_pEnd->m_lCalls.size(), 1u);
  EXPECT_TRUE(m_pEnd->m_lCalls[0].srls.empty());
}

}  // namespace
