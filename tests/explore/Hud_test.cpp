// The exploration HUD in the running scene: the mirrored layout, bars and counters, loot
// rows, floating texts with their slots and duplicate filter, experience gains and level-ups
// frame by frame, the mission list's rows, mission views, and the remaining-monster arrows
// with the radar.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "data/MapManager.h"
#include "data/StageManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "explore/PlayScene_Controller.h"
#include "explore/PlayScene_ExploreInfoContent.h"
#include "explore/StageFixture.h"
#include "frame/LanguageManager.h"
#include "frame/SceneControllers.h"
#include "game/SceneRegistry.h"
#include "model/CharacterManager.h"
#include "net/PlayerManager.h"
#include "platform/Settings.h"
#include "services/AnalyticsManager.h"

namespace {

using engine::GameObject;
using MsgType = ShowUpMessageType;

// Fixture for the HUD tests: SetUp prepares the selected citizen, the layout setting and an empty
// two-stage map, and a test then calls Load() to build the scene from them. Until that call
// `scene` is null, and Text and AddMonster go through it. Tests change the character, stage or
// controller directly, run frames with Tick where something is timed, and read the result from the
// labels, bars and lists.
class HudTest : public stagetest::StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    SceneRegistry::Install();
    PlayerManager::GetInst().m_pSelectCharacter = Citizen();
    platform::Settings::Get().SetInt("InGameUI", 1);
    // A drain of 1 every 2 s, so the pollution label has a known rate of 1 / 2 = 0.5 to show.
    AddEmptyTwoStageMap(3, [](StageManager::StageData& row) {
      row.m_fSufferDamage = 1.0f;
      row.m_fSufferDamageTime = 2.0f;
    });
  }

  // Loads the scene anew and points `scene` at the new controller, so references taken from an
  // earlier load must not be used afterwards. The check is an EXPECT because gtest's ASSERT macros
  // need a function that returns void; a missing character therefore doesn't stop the test here.
  PlayScene_Controller& Load() {
    engine::SceneManager::LoadScene("PlayScene");
    Tick(3);
    scene = GameObject::Find(SceneControllers::kObjectName)->GetComponent<PlayScene_Controller>();
    EXPECT_NE(scene->m_pChar, nullptr);
    return *scene;
  }

  // `path` is relative to the in-game panel. A missing object fails the test with its path and
  // yields an empty string, so the remaining checks still run.
  std::string Text(std::string_view path) const {
    GameObject* o = scene->m_pInGamePanel->FindChild(path);
    EXPECT_NE(o, nullptr) << path;
    return o != nullptr ? o->GetComponent<engine::ui::Label>()->GetText() : std::string();
  }
  static std::string LabelOf(const GameObject& o) { return o.GetComponent<engine::ui::Label>()->GetText(); }
  static float Bar(const engine::Ref<GameObject>& bar) {
    return bar->GetComponent<engine::ui::ProgressBar>()->GetValue();
  }

  /// A monster on the current stage at `pos`.
  Monster& AddMonster(engine::Vector3 pos) {
    GameObject& obj = GameObject::Create("Monster");
    obj.GetTransform().SetPosition(pos);
    Monster& m = obj.AddComponent<Monster>();
    m.SetPlayScene(scene);
    // Appended at the end: the arrow test relies on its arrows coming in the order in which the
    // monsters were added.
    scene->GetNowStage()->m_pMonsters.emplace_back(m);
    return m;
  }

  PlayScene_Controller* scene = nullptr;
};

TEST_F(HudTest, LayoutMirrorsWithTheStoredSettingAndCountersFollowIt) {
  struct Case {
    int setting;
    float infoX;
    float pollutionX;
    float stageX;
    const char* gold;
  };
  // The two layouts are not exact mirror images (60 against -55 for the pollution label), so each
  // position is listed and not derived by a change of sign.
  for (const Case& k : {Case{1, -230.0f, 60.0f, 350.0f, ": 12"}, Case{0, 230.0f, -55.0f, -350.0f, "12 :"}}) {
    SCOPED_TRACE(k.setting);
    platform::Settings::Get().SetInt("InGameUI", k.setting);
    Load();
    GameObject& hud = *scene->m_pInGamePanel;
    EXPECT_EQ(hud.FindChild("ExploreInfo")->GetTransform().GetLocalPosition().x, k.infoX);
    EXPECT_EQ(hud.FindChild("ExploreInfo/NowPollution")->GetTransform().GetLocalPosition().x, k.pollutionX);
    EXPECT_EQ(hud.FindChild("ExploreInfo/NowGrid/NowGold/Label")->GetTransform().GetLocalPosition().x,
              k.setting == 1 ? 33.0f : -33.0f);
    EXPECT_EQ(scene->m_pStageNum->GetTransform().GetLocalPosition().x, k.stageX);
    EXPECT_EQ(scene->m_pStageNum->GetComponent<engine::ui::Label>()->GetPivot(),
              k.setting == 1 ? engine::ui::Pivot::Right : engine::ui::Pivot::Left);
    // Each pass loads a new scene, so the gold starts from 0 again and the second pass expects 12,
    // not 24.
    scene->GetGold(12);
    EXPECT_EQ(Text("ExploreInfo/NowGrid/NowGold/Label"), k.gold);
  }
}

TEST_F(HudTest, BarsAndCountersShowTheRun) {
  Load();
  Character& c = *scene->m_pChar;
  // The label shows whole numbers with the fraction cut off, hence the casts here and below.
  const int maxHp = static_cast<int>(c.GetMaxHp());
  EXPECT_EQ(Bar(scene->m_pHpBar), 1.0f);
  EXPECT_EQ(LabelOf(scene->m_pHpBar->GetChild(0)), std::to_string(maxHp) + " / " + std::to_string(maxHp));
  // Without avoidance the hit lands, and the checks below can count on the full loss.
  c.m_iAvoid = 0;
  // The half point separates label from bar: with a maximum of 100, 89.5 would be left, the label
  // would read "89 / 100" and the bar would stand at 0.895.
  c.SufferHp(10.5f, false, false);
  EXPECT_EQ(LabelOf(scene->m_pHpBar->GetChild(0)),
            std::to_string(static_cast<int>(c.GetMaxHp() - 10.5f)) + " / " + std::to_string(maxHp));
  EXPECT_FLOAT_EQ(Bar(scene->m_pHpBar), (c.GetMaxHp() - 10.5f) / c.GetMaxHp());

  // The stage's drain: 1 every 2 s, less 40 % with a stimulant; nothing on a clear stage.
  EXPECT_EQ(Text("ExploreInfo/NowPollution"), "0.5");
  auto stimulant = std::make_shared<BuffManager::buffData>();
  stimulant->m_iId = 3;
  stimulant->m_eType = BuffManager::Type::PollutionStimulant;
  stimulant->m_iConsumeType = 2;
  stimulant->m_iConditionValue = -1;
  // A percentage taken off the drain: 0.5 * (1 - 0.40) = 0.3.
  stimulant->m_fValue = 40.0f;
  c.AddBuff(stimulant, 0.0f);
  scene->SetPollutionLabel();
  EXPECT_EQ(Text("ExploreInfo/NowPollution"), "0.3");
  // The stimulant is still active here; a clear stage shows 0 regardless of it.
  scene->GetNowStage()->m_isClear = true;
  scene->SetPollutionLabel();
  EXPECT_EQ(Text("ExploreInfo/NowPollution"), "0");

  // Items: the sum of the counts until as many kinds as the bag holds are carried.
  const int capacity = CharacterManager::GetInst().GetItemMaxCount(*c.m_pCharacterOwn);
  // Three kinds are picked up next, and they must stay below the capacity or the label would
  // already read MAX.
  ASSERT_GT(capacity, 3);
  // Three kinds, 4 + 3 + 3 = 10 pieces: the label counts pieces, while the limit counts kinds.
  // Item 103 has to come last, because the loot row check below expects it as the newest item.
  c.GetItem(101, 4);
  c.GetItem(102, 3);
  c.GetItem(103, 3);
  EXPECT_EQ(Text("ExploreInfo/NowItemCount"), "10 / " + std::to_string(capacity));
  // Written straight into the list, past GetItem, so no loot rows are added and item 103 stays the
  // newest one. The ids from 1000 up don't collide with the three kinds already carried, and the
  // label has to be refreshed by hand.
  for (int id = 0; id < capacity; ++id) scene->GetItemList()[1000 + id] = 1;
  scene->SetItemCntLabel();
  EXPECT_EQ(Text("ExploreInfo/NowItemCount"), "MAX");

  // Monsters killed of the stage's monsters; sums that would overflow stop at the bound.
  AddMonster({50.0f, 50.0f, 0.0f});
  AddMonster({51.0f, 50.0f, 0.0f}).SetUnitState(UnitBase::UnitState::Dead);
  scene->SetMonsterLabel();
  EXPECT_EQ(Text("ExploreInfo/NowGrid/NowMonster/Label"), ": 1 / 2");
  // The first call leaves room for only 647 more in a 32-bit int; the plain sum, 4294966000, would
  // overflow, so the total stops at 2147483647.
  scene->GetRuby(2147483000);
  scene->GetRuby(2147483000);
  EXPECT_EQ(scene->m_iGetRuby, 2147483647);
  EXPECT_EQ(Text("ExploreInfo/NowGrid/NowRuby/Label"), ": 2147483647");

  EXPECT_EQ(LabelOf(*scene->m_pStageNum), LanguageManager::GetInst().GetText("MAP_950") + " [1 - 2]");

  // Loot rows: the newest at the last row, the oldest leaves at row 0.
  const GameObject& rows = *scene->m_pMessageGrid;
  const std::size_t n = rows.GetChildCount();
  // The checks below go back to n - 3. `n` is unsigned, so with fewer rows the subtraction would
  // wrap round to a huge index.
  ASSERT_GE(n, 3u);
  // Gold first, then rubies: each new row pushes the others up by one, which puts the rubies at n
  // - 1, the gold at n - 2 and item 103 at n - 3.
  c.GetGold(7);
  c.GetRuby(2);
  EXPECT_EQ(LabelOf(rows.GetChild(n - 1)), "+ 2");
  EXPECT_EQ(rows.GetChild(n - 1).GetComponent<PlayScene_ExploreInfoContent>()->m_eType,
            PlayScene_ExploreInfoContent::Type::Ruby);
  EXPECT_EQ(LabelOf(rows.GetChild(n - 2)), "+ 7");
  EXPECT_EQ(LabelOf(rows.GetChild(n - 3)), "+ " + LanguageManager::GetInst().GetText("ITEM_103"));
  EXPECT_EQ(rows.GetChild(n - 3).GetComponent<PlayScene_ExploreInfoContent>()->m_eType,
            PlayScene_ExploreInfoContent::Type::Item);
  EXPECT_TRUE(rows.GetChild(n - 3).FindChild("Sprite")->IsActiveSelf());
}

TEST_F(HudTest, FloatingTextsRiseInFreshSlotsAndTheBagFullTextNeverDoubles) {
  Load();
  Character& c = *scene->m_pChar;
  const auto show = [&](const char* text, MsgType type) {
    scene->ShowUpStringEffect(c.GetTransform(), {0.0f, 1.2f}, {0.5f, 0.5f, 1.0f}, {text, type},
                              {1.0f, 1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f});
  };
  show("bag full", MsgType::ItemMax);
  // Kept to recognise this very object again at the end of the test, after its text has run out.
  engine::Ref<GameObject> firstText;
  for (GameObject* child : c.GetGameObject().GetChildren()) {
    if (child->GetName() == "ShowUpText(Clone)") firstText = *child;
  }
  // Dropped, because a bag-full text is still in the message list.
  show("bag full", MsgType::ItemMax);
  EXPECT_EQ(scene->m_lShowUpMessageList.size(), 1u);
  int last = c.m_iNowShowUpMessageIndex;
  // Normal texts are not filtered even when they are identical, so 1 + 12 = 13 messages end up in
  // the list. Each takes one of the slots 1 to 4, and never the slot of the text just before it.
  for (int i = 0; i < 12; ++i) {
    show("EXP +5", MsgType::Normal);
    EXPECT_NE(c.m_iNowShowUpMessageIndex, last);
    EXPECT_GE(c.m_iNowShowUpMessageIndex, 1);
    EXPECT_LE(c.m_iNowShowUpMessageIndex, 4);
    last = c.m_iNowShowUpMessageIndex;
  }
  EXPECT_EQ(scene->m_lShowUpMessageList.size(), 13u);
  // The newest text rises 0.5 units in its slot's direction within 1 s, then fades.
  GameObject* newest = nullptr;
  // No break on a match: the loop runs on to the last matching child, which is the text added
  // last.
  for (GameObject* child : c.GetGameObject().GetChildren()) {
    if (child->GetName() == "ShowUpText(Clone)") newest = child;
  }
  ASSERT_NE(newest, nullptr);
  EXPECT_EQ(newest->GetTransform().GetLossyScale().x, 0.5f);
  Tick(64);
  const engine::Vector3 p = newest->GetTransform().GetLocalPosition();
  // The text started at (0, 1.2), so the distance is measured from there; it is 0.5 whichever slot
  // was drawn.
  EXPECT_NEAR(std::hypot(p.x, p.y - 1.2f), 0.5f, 1e-4f);
  EXPECT_EQ(p.z, 0.1f);
  // Slots 1 and 2 lead to the right, 3 and 4 do not.
  EXPECT_EQ(p.x > 0.0f, last <= 2);
  Tick(33);
  EXPECT_TRUE(scene->m_lShowUpMessageList.empty());
  // The message list empties first; the citizen's children are checked one frame later.
  Tick();
  for (GameObject* child : c.GetGameObject().GetChildren()) EXPECT_NE(child->GetName(), "ShowUpText(Clone)");
  // With the bag-full text gone, the next one shows, on a text object kept from before.
  show("bag full", MsgType::ItemMax);
  EXPECT_EQ(scene->m_lShowUpMessageList.size(), 1u);
  ASSERT_TRUE(firstText);
  EXPECT_EQ(firstText->GetParent(), &c.GetGameObject());
  EXPECT_TRUE(firstText->IsActiveInHierarchy());
}

TEST_F(HudTest, ExperienceGainsAnimateInTurnAndLevelUpsRefreshTheCitizen) {
  Load();
  Character& c = *scene->m_pChar;
  const auto record = c.m_pCharacterOwn;
  ASSERT_EQ(record->GetExp(), 0);
  GameObject& bar = *scene->m_pExpBar;
  EXPECT_EQ(LabelOf(bar.GetChild(0)), "1");
  EXPECT_EQ(LabelOf(*bar.FindChild("ExpLabel")), "0 / 100");

  // Both gains are queued before a frame runs. The run's total and the floating text follow at
  // once, while the record takes each gain only when its animation starts.
  scene->AddExpBar(30);
  scene->AddExpBar(50);
  EXPECT_EQ(scene->m_iGetExp, 80);
  EXPECT_EQ(scene->GetLastShowUpText(), "EXP +50");
  Tick();
  EXPECT_EQ(record->GetExp(), 30);  // the first gain runs, the second waits
  EXPECT_EQ(scene->m_pExpAddList.size(), 1u);
  Tick(19);  // 0.3125 s: the first gain's 0.3 s are over, the second starts in the next frame
  EXPECT_EQ(LabelOf(*bar.FindChild("ExpLabel")), "30 / 100");
  // Frame 21 since the gains were added: the second gain starts and the record goes from 30 to 80
  // in one step, ahead of the bar.
  Tick();
  EXPECT_EQ(record->GetExp(), 80);
  Tick(20);
  EXPECT_FLOAT_EQ(Bar(scene->m_pExpBar), 0.8f);
  EXPECT_EQ(LabelOf(*bar.FindChild("ExpLabel")), "80 / 100");

  // Crossing the first threshold: 0.15 s to the full bar, then level 2 from 0.
  c.SetHp(5.0f);
  // 80 + 40 = 120 passes the threshold of 100 by 20, and level 2 spans 300, hence "20 / 300"
  // below.
  scene->AddExpBar(40);
  // 9 frames are 0.141 s, just short of the 0.15 s; the tenth, at 0.156 s, brings the new level.
  Tick(9);
  EXPECT_EQ(LabelOf(bar.GetChild(0)), "1");
  Tick();
  EXPECT_EQ(LabelOf(bar.GetChild(0)), "2");
  EXPECT_EQ(LabelOf(*bar.FindChild("ExpLabel")), "20 / 300");
  EXPECT_EQ(c.GetHp(), static_cast<float>(CharacterManager::GetInst().GetMaxHp(*record)));
  EXPECT_EQ(c.GetMaxHp(), c.GetHp());
  const auto events = AnalyticsManager::GetInst().GetRecordedEvents("CharacterLevelUp");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].m_dData[0].second, "2");
  Tick(20);
  EXPECT_FLOAT_EQ(Bar(scene->m_pExpBar), 20.0f / 300.0f);

  // The last threshold caps the experience and shows MAX; later gains are ignored.
  record->SetExp(9990);
  // 9990 + 50 would be 10040; the record stops at 10000.
  scene->AddExpBar(50);
  Tick(30);
  EXPECT_EQ(record->GetExp(), 10000);
  EXPECT_EQ(LabelOf(bar.GetChild(0)), "MAX");
  EXPECT_EQ(LabelOf(*bar.FindChild("ExpLabel")), "MAX");
  // At the cap a gain is neither added to the run's total nor queued.
  const int total = scene->m_iGetExp;
  scene->AddExpBar(50);
  EXPECT_EQ(scene->m_iGetExp, total);
  EXPECT_TRUE(scene->m_pExpAddList.empty());
}

TEST_F(HudTest, MissionListShowsAtMostAsManyMissionsAsItHasRows) {
  Load();
  GameObject& list = *scene->m_pMissionList;
  GameObject& grid = *list.FindChild("MissionGrid");
  const std::size_t rows = grid.GetChildCount();
  EXPECT_TRUE(list.FindChild("Empty")->IsActiveSelf());
  auto& missions = PlayerManager::GetInst().m_pMissionList;
  // Two missions more than there are rows. The rewards count up from 100, so row 0 can be told by
  // its "100".
  for (std::size_t i = 0; i < rows + 2; ++i) {
    auto m = std::make_shared<MissionManager::MissionData>();
    m->m_iId = 70 + static_cast<int>(i);
    m->m_iQuestId = 950;
    m->m_eMissionType = MissionManager::MissionType::TotalMonster;
    m->m_iMissionRef = 5;
    m->m_iRewardRef = 100 + static_cast<int>(i);
    missions.push_back(m);
  }
  // A copy of the data, not of the pointer, so the lobby flag leaves the first mission as it is.
  auto lobby = std::make_shared<MissionManager::MissionData>(*missions.front());
  lobby->m_isLobbyMission = true;
  missions.insert(missions.begin(), lobby);
  scene->SetMissionList();
  std::size_t shown = 0;
  for (GameObject* row : grid.GetChildren()) shown += row->IsActiveSelf() ? 1 : 0;
  EXPECT_EQ(shown, rows);
  EXPECT_FALSE(list.FindChild("Empty")->IsActiveSelf());
  EXPECT_EQ(LabelOf(*grid.GetChild(0).FindChild("Gold")), "100");
}

TEST_F(HudTest, ASecondNoticeOfAMissionKindRefreshesItsRowAndWaitingViewsTakeFreedRows) {
  Load();
  using View = PlayScene_Controller::MissionStateView;
  // Builds a view of the given kind with 4 s to show; the kind decides whether a notice takes a
  // new row or refreshes one.
  const auto view = [](MissionManager::MissionType type) {
    auto m = std::make_shared<MissionManager::MissionData>();
    m->m_eMissionType = type;
    m->m_iMissionRef = 10;
    auto v = std::make_shared<View>();
    v->m_pMData = m;
    v->m_fViewTime = 4.0f;
    return v;
  };
  const std::size_t rows = scene->m_pMissionStateTable->GetChildCount();
  ASSERT_TRUE(scene->AddMissionStateView(view(MissionManager::MissionType::TotalMonster), true));
  scene->SetStart(true);
  // One second passes between the two notices, so a view time of exactly 4 afterwards shows that
  // the second one set it back.
  Tick(64);
  ASSERT_TRUE(scene->AddMissionStateView(view(MissionManager::MissionType::TotalMonster), true));
  EXPECT_EQ(scene->m_pMissionStateList.size(), 1u);
  EXPECT_EQ(scene->m_pMissionStateList.front()->m_fViewTime, 4.0f);
  // Fill every row; one more waits.
  int kind = 1;
  // The loop goes by the list's size, not by a count of calls: a kind that already has a row only
  // refreshes it and adds nothing.
  while (scene->m_pMissionStateList.size() < rows) {
    scene->AddMissionStateView(view(static_cast<MissionManager::MissionType>(kind++)), true);
  }
  // False means that no row was free and the view went to the waiting list.
  EXPECT_FALSE(scene->AddMissionStateView(view(MissionManager::MissionType::ExploreGetGold), true));
  EXPECT_EQ(scene->m_pMissionStateRVList.size(), 1u);
  // The first view leaves after its 4 s and the row's removal (0.5 + 0.5 + 0.6 s).
  Tick(64 * 4 + 110);
  EXPECT_TRUE(scene->m_pMissionStateRVList.empty());
  EXPECT_EQ(scene->m_pMissionStateList.size(), rows);
}

TEST_F(HudTest, RemainingMonsterArrowsAndRadar) {
  Load();
  scene->m_isRemainMonsterGuide = true;
  Tick(200);  // the camera settles on the citizen
  // The monsters are placed relative to the camera, which fixes the direction of each arrow:
  // right, up, too near for an arrow, and three to the lower left.
  const engine::Vector3 cam = scene->m_pMainCamera->GetTransform().GetPosition();
  std::vector<Monster*> monsters;
  monsters.push_back(&AddMonster({cam.x + 10.0f, cam.y, 0.0f}));
  monsters.push_back(&AddMonster({cam.x, cam.y + 10.0f, 0.0f}));
  monsters.push_back(&AddMonster({cam.x + 1.0f, cam.y, 0.0f}));
  for (int i = 0; i < 3; ++i) monsters.push_back(&AddMonster({cam.x - 8.0f, cam.y - 8.0f, 0.0f}));
  // Six living monsters are still too many for the guide; with the last one dead, five remain and
  // it comes on.
  scene->RemainMonsterCheck();
  EXPECT_FALSE(scene->m_pRemainMonsterRader->IsActiveSelf());
  EXPECT_TRUE(scene->m_lRemainMonsterList.empty());
  monsters.back()->SetUnitState(UnitBase::UnitState::Dead);
  scene->RemainMonsterCheck();
  ASSERT_EQ(scene->m_lRemainMonsterList.size(), 5u);
  EXPECT_TRUE(scene->m_pRemainMonsterRader->IsActiveSelf());
  // Read before the next frame, as the starting point for the sweep check at the end.
  const float sweep = scene->m_fRemainMonsterRaderZRotation;
  Tick();
  const auto& arrows = scene->m_lRemainMonsterList;
  GameObject& right = *arrows[0].m_pArrow;
  GameObject& up = *arrows[1].m_pArrow;
  EXPECT_TRUE(right.IsActiveSelf());
  // Angles run counter-clockwise from the right: 0 is right, 90 is up, and (-8, -8) gives -135.
  EXPECT_NEAR(right.GetTransform().GetLocalRotationZ(), 0.0f, 0.1f);
  EXPECT_NEAR(up.GetTransform().GetLocalRotationZ(), 90.0f, 0.1f);
  EXPECT_FALSE(arrows[2].m_pArrow->IsActiveSelf());  // within 3 units of the camera
  EXPECT_NEAR(arrows[3].m_pArrow->GetTransform().GetLocalRotationZ(), -135.0f, 0.1f);
  // 1.4 world units to the right of the camera, in the UI's design pixels (960 per 5 units).
  EXPECT_NEAR(right.GetTransform().GetLocalPosition().x, 1.4f / 5.0f * 960.0f, 2.0f);
  EXPECT_NEAR(up.GetTransform().GetLocalPosition().y, 1.4f / 5.0f * 960.0f, 2.0f);
  // The sweep turns one degree a frame.
  Tick(10);
  // Eleven frames have run since `sweep` was read, but the first of them leaves the point at
  // `sweep` itself, so ten degrees are added.
  EXPECT_EQ(scene->m_pRemainMonsterRaderPoint->GetTransform().GetLocalRotationZ(), sweep + 10.0f);
}

}  // namespace
