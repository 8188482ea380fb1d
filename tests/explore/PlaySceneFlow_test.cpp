// The course of a run and its server requests: the "explore/exit" body for the run's loot,
// the result screen alive and dead with its buttons, revival by buff, rubies and
// advertisement, the challenge stars, the exit door after a clear and the sight between
// stages, the replies of the stage's requests, and the result while the tutorial runs.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "data/MarketManager.h"
#include "explore/PlayScene_WebRequest.h"
#include "explore/StageWalkFixture.h"
#include "frame/AutoFade.h"
#include "frame/LanguageManager.h"
#include "frame/SubUtill.h"
#include "frame/TutorialGate.h"
#include "game/PanelRoutes.h"
#include "json/JsonText.h"
#include "model/BonusEventManager.h"
#include "model/BuffManager.h"
#include "panels/economy/LobbyScene_RewardResultPanel.h"
#include "platform/Settings.h"
#include "platform/sdk/SdkLog.h"
#include "platform/sdk/Sdks.h"
#include "services/AdManager.h"

namespace {

using Direction = PlayScene_MapGenerator::Direction;
using stagetest::Inward;

/// Records what the stage would post instead of posting it.
class RecordingExplore : public PlayScene_WebRequest {
 public:
  // The body is turned into text at once, so later changes to the run cannot alter what was
  // recorded. No reply ever comes from here: the tests call the Complete and Fail handlers
  // themselves.
  void SendRequest(std::string api, Request data) override {
    m_lSent.emplace_back(std::move(api), TolvyJson::WritePlainJson(TolvyJson::PlainValue(std::move(data))));
  }
  std::vector<std::pair<std::string, std::string>> m_lSent;
};

constexpr const char* kResult = "UI Root/ResultPanel";
// The two popups differ in their buttons: the first is closed with OK alone, the second offers OK
// and Cancel.
constexpr const char* kPopupOk = "UI Root/FeedbackPanel/OkBack";
constexpr const char* kPopupOkCancel = "UI Root/FeedbackPanel/OkCancelBack";

// Expected texts come from the same language table the panels use, so the checks do not depend on
// the wording.
std::string Text(const char* key) { return LanguageManager::GetInst().GetText(key); }

// Fixture that puts a recorder in place of the scene's request component. A test plays the scene
// up to a request, reads what was sent, then calls the matching reply handler to go on.
class PlaySceneFlowTest : public stagetest::StageWalkTest {
 protected:
  void SetUp() override {
    // The base fixture comes first because it provides the scene that the lines below use.
    StageWalkTest::SetUp();
    panelroutes::RegisterPanelTemplates();
    requests = &scene->GetGameObject().AddComponent<RecordingExplore>();
    requests->m_pPlayScene = scene;
    // From here on the scene's own requests land in the recorder as well as those a test makes
    // directly.
    scene->m_pPlayWebRequest = requests;
  }

  /// Off the entry tile into stage 1; the stage runs.
  void Enter() {
    // The entry door's edge gives the direction into the room, so this works whichever side the
    // door is on.
    Steer(Inward(scene->GetNowStage()->m_pMapGenerator->m_ePrevEdgePos));
    Tick(32);
    Lift();
    // A fatal assertion in a helper leaves only the helper; the calling test still runs on.
    ASSERT_TRUE(scene->IsStart());
  }
  /// Down to HP 0 by a hit, then the dead animation's second.
  void Die() {
    // A revival leaves the citizen invincible, so the protection is taken off before the drop to 0
    // in order that a second death also counts.
    c->m_isInvincible = false;
    c->SetHp(0.0f);
    ASSERT_EQ(c->GetUnitState(), UnitBase::UnitState::Dead);
    Tick(72);
  }
  std::string Label(const std::string& path) { return ui.ReadLabel(path).value_or("<none>"); }
  // With nothing sent yet this gives an empty pair that lives on, so the reference is valid either
  // way. A reference to a real entry lasts only until the next request is recorded, since the
  // vector may move its contents.
  const std::pair<std::string, std::string>& LastSent() const {
    static const std::pair<std::string, std::string> kNone;
    return requests->m_lSent.empty() ? kNone : requests->m_lSent.back();
  }

  // Not owned: the component belongs to the scene's object.
  RecordingExplore* requests = nullptr;
};

/// A survivor with a suit and a mask.
std::shared_ptr<CharacterManager::CharacterOwn> Survivor() {
  // The skin, hair, face and job ids are 3, 4, 5 and 6, so a mix-up between these fields would
  // show in the body.
  auto own = std::make_shared<CharacterManager::CharacterOwn>();
  CharacterManager::CharacterBaseData& d = *own->m_pData;
  d.m_strName = "Mina";
  d.m_iGrade = 2;
  d.m_iRareType = 1;
  d.m_iSexType = 2;
  d.m_iSkinColorId = 3;
  d.m_iHairId = 4;
  d.m_iFaceId = 5;
  d.m_iJobId = 6;
  d.m_iStartPollutionLevel = 0;
  // In the exit body these two entries come out as itemSuitId 201 and itemMaskId 301.
  own->m_lEquipItem = {{201, 1}, {301, 1}};
  return own;
}

// The expected bodies are compared as whole strings, so the order of the keys and the absence of a
// key are checked along with the values.
TEST_F(PlaySceneFlowTest, ExploreExitBodyFollowsTheLootAsATable) {
  Enter();
  const MapManager::MapDataPtr map = MapManager::GetInst().GetNowSelectMap();
  // Gives the run some of everything, so that the alive and dead cases differ only in what the
  // body keeps.
  const auto loot = [](PlayScene_Controller& s) {
    s.m_iGetExp = 40;
    s.GetGold(7);
    s.GetRuby(3);
    s.m_isGetAdBox = true;
    // Entered as 102 then 101; the map sorts by id, so the body lists 101 first.
    s.m_dGetItemList = {{102, 2}, {101, 1}};
    s.m_lGetCharacterList = {Survivor()};
    // Monster 3 is killed twice but reported once, and the order of first kills stays: 3, 1, 3
    // becomes [3,1].
    s.KillMonster(3);
    s.KillMonster(1);
    s.KillMonster(3);
  };
  const auto allClear = [](PlayScene_Controller& s) {
    for (auto& [n, stage] : s.GetStageMap()) stage->m_isClear = true;
    // The body carries whole seconds, so 75.9 is reported as 75.
    s.m_fGameTimer = 75.9f;
  };
  const struct {
    const char* what;
    std::function<void(PlayScene_Controller&, Character&)> set;
    const char* json;
  } cases[] = {
      {"alive with loot, uncleared map",
       [&](auto& s, auto& ch) {
         loot(s);
         // Fractions are cut off, not rounded: 33.5 HP is sent as 33 and 12.7 RP as 12.
         ch.SetHp(33.5f);
         ch.SetRp(12.7f);
       },
       R"({"characterSrl":11,"hp":33,"rp":12,"exp":40,"isWatchableAd":true,"pickupRuby":3,"pickupGold":7,"isClear":false,)"
       R"("pickupCharacters":[{"name":"Mina","grade":2,"rareType":1,"sexType":2,"skinColorId":3,"hairId":4,"faceId":5,)"
       R"("jobId":6,"pollutionLevel":0,"itemSuitId":201,"itemMaskId":301}],"pickupItems":[{"itemId":101,"cnt":1},)"
       R"({"itemId":102,"cnt":2}],"killMonsterIds":[3,1]})"},
      {"between 0 and 1 HP reports 1",
       [](auto&, auto& ch) {
         // Cutting 0.4 would give 0, the value a dead citizen reports, so a living one is raised
         // to 1.
         ch.SetHp(0.4f);
         ch.SetRp(0.0f);
       },
       R"({"characterSrl":11,"hp":1,"rp":0,"exp":0,"isWatchableAd":false,"isClear":false})"},
      {"dead: no items, survivors or kills",
       [&](auto& s, auto& ch) {
         // The loot is taken before the death: experience, gold, ruby and the advertisement flag
         // stay in the body, while the three lists drop out.
         loot(s);
         ch.SetRp(5.0f);
         ch.m_isInvincible = false;
         ch.SetHp(0.0f);
       },
       R"({"characterSrl":11,"hp":0,"rp":5,"exp":40,"isWatchableAd":true,"pickupRuby":3,"pickupGold":7,"isClear":false})"},
      {"nothing gained on a cleared map, boss killed",
       [&](auto& s, auto& ch) {
         // When the map was cleared before this run, the isClear key is left out altogether, even
         // though the boss fell again.
         map->m_isClear = true;
         s.SetClear(true);
         ch.SetHp(10.0f);
         ch.SetRp(2.0f);
       },
       R"({"characterSrl":11,"hp":10,"rp":2,"exp":0,"isWatchableAd":false})"},
      {"gold event: the gold times 1.5, rounded up",
       [](auto& s, auto& ch) {
         // 7 gold x 1.5 = 10.5, which is sent as 11.
         BonusEventManager::Instance().list_EventItem.push_back({1, BonusEventType::EXPLORE_GOLD, 1.5f, 0, 0});
         s.GetGold(7);
         ch.SetHp(10.0f);
         ch.SetRp(2.0f);
       },
       R"({"characterSrl":11,"hp":10,"rp":2,"exp":0,"isWatchableAd":false,"pickupGold":11,"isClear":false})"},
      {"challenge alive with every stage clear",
       [&](auto& s, auto& ch) {
         // challengeTime appears only for a living citizen with every stage clear; the two cases
         // after this one each break one of those conditions.
         PlayerManager::GetInst().m_isChallengeExplore = true;
         allClear(s);
         ch.SetHp(10.0f);
         ch.SetRp(2.0f);
       },
       R"({"characterSrl":11,"hp":10,"rp":2,"exp":0,"isWatchableAd":false,"challengeTime":75,"isClear":false})"},
      {"challenge with a stage not clear",
       [&](auto& s, auto& ch) {
         PlayerManager::GetInst().m_isChallengeExplore = true;
         allClear(s);
         // One stage that is not clear is enough to drop challengeTime.
         s.GetStageMap().at(2)->m_isClear = false;
         ch.SetHp(10.0f);
         ch.SetRp(2.0f);
       },
       R"({"characterSrl":11,"hp":10,"rp":2,"exp":0,"isWatchableAd":false,"isClear":false})"},
      {"challenge dead",
       [&](auto& s, auto& ch) {
         PlayerManager::GetInst().m_isChallengeExplore = true;
         allClear(s);
         ch.SetRp(2.0f);
         ch.m_isInvincible = false;
         ch.SetHp(0.0f);
       },
       R"({"characterSrl":11,"hp":0,"rp":2,"exp":0,"isWatchableAd":false,"isClear":false})"},
      {"sums saturate",
       [](auto& s, auto& ch) {
         // A plain int sum would overflow here. The totals stop at INT_MAX = 2147483647 instead,
         // whether the second amount is 5 or INT_MAX itself.
         s.GetGold(INT_MAX);
         s.GetGold(5);
         s.GetRuby(INT_MAX - 1);
         s.GetRuby(INT_MAX);
         ch.SetHp(10.0f);
         ch.SetRp(2.0f);
         // Item counts are held at the same ceiling: INT_MAX and 3 more stay INT_MAX.
         ch.GetItem(101, INT_MAX);
         ch.GetItem(101, 3);
       },
       R"({"characterSrl":11,"hp":10,"rp":2,"exp":0,"isWatchableAd":false,"pickupRuby":2147483647,)"
       R"("pickupGold":2147483647,"isClear":false,"pickupItems":[{"itemId":101,"cnt":2147483647}]})"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    // A fresh run state for each case.
    scene->m_iGetExp = scene->m_iGetGold = scene->m_iGetRuby = 0;
    // The cases share one scene, so loot left by an earlier case would show up in the next body.
    scene->m_isGetAdBox = false;
    scene->SetClear(false);
    scene->m_dGetItemList.clear();
    scene->m_lGetCharacterList.clear();
    scene->m_lKillMonsterList.clear();
    for (auto& [n, stage] : scene->GetStageMap()) stage->m_isClear = false;
    // The map row and the player manager live outside the scene's own fields and need their own
    // reset.
    map->m_isClear = false;
    PlayerManager::GetInst().m_isChallengeExplore = false;
    // Otherwise the 1.5 gold event would also multiply the gold of later cases.
    BonusEventManager::Instance().list_EventItem.clear();
    // A case that ended in death leaves the citizen dead. HP and RP need no reset, since each case
    // sets both.
    if (c->GetUnitState() == UnitBase::UnitState::Dead) c->SetUnitState(UnitBase::UnitState::Normal);
    k.set(*scene, *c);
    // The body is built directly from the scene, so nothing is sent and the recorder stays out of
    // it.
    EXPECT_EQ(TolvyJson::WritePlainJson(TolvyJson::PlainValue(PlayScene_WebRequest::BuildExploreExitBody(*scene))), k.json);
  }
}

TEST_F(PlaySceneFlowTest, TheOtherRequestBodiesAndTheFailurePopups) {
  requests->ExploreResurrection();
  EXPECT_EQ(LastSent(), std::make_pair(std::string("explore/resurrection"), std::string(R"({"characterSrl":11,"stageId":951})")));
  // A purchase without a receipt carries the id alone; with one, the receipt and the platform type
  // are added.
  requests->MarketBuy(7);
  EXPECT_EQ(LastSent().second, R"({"id":7})");
  requests->MarketBuy(7, "receipt");
  EXPECT_EQ(LastSent().second, R"({"id":7,"inAppPaidObj":"receipt","platformType":1})");
  requests->ClearTutorial(false);
  EXPECT_EQ(LastSent(), std::make_pair(std::string("user/updateTutorialProcType"), std::string(R"({"tutorialProcType":2})")));
  // The skip asks the server unless the player cleared the tutorial before; its reply skips.
  int skips = 0;
  // Counts the skips through the gate, so the test can tell asking for a skip from carrying it
  // out.
  TutorialGate::Get().skipTutorial = [&skips] { ++skips; };
  scene->TutorialSkip();
  EXPECT_EQ(LastSent().second, R"({"tutorialProcType":1})");
  EXPECT_EQ(skips, 0);
  requests->ClearTutorialComplete();
  EXPECT_EQ(skips, 1);
  PlayerManager::GetInst().m_isClearTutorial = true;
  // The number of requests is kept to show that the skip below happens at once, without asking the
  // server.
  const std::size_t sent = requests->m_lSent.size();
  scene->TutorialSkip();
  EXPECT_EQ(skips, 2);
  EXPECT_EQ(requests->m_lSent.size(), sent);

  // Two of the handlers look up a text by the reply's error number, here 3 and 2; the other two
  // print the number itself, here 4 and 5.
  const struct {
    std::function<void()> fail;
    std::string text;
  } fails[] = {
      {[&] { requests->ExploreExitFail(3); }, "Code : 1256\n" + Text("EXPLORE_EXIT_ERROR_3")},
      {[&] { requests->ExploreResurrectionFail(4); }, "Code : 2131\n4"},
      {[&] { requests->MarketBuyFail(2); }, "Code : 1920\n" + Text("MARKET_BUY_ERROR_2")},
      {[&] { requests->ClearTutorialFail(5); }, "Code : 2811\n5"},
  };
  for (const auto& f : fails) {
    SCOPED_TRACE(f.text);
    f.fail();
    // A frame passes before the popup is looked for.
    Tick();
    ASSERT_TRUE(ui.IsShown(kPopupOk));
    EXPECT_EQ(Label(std::string(kPopupOk) + "/Label"), f.text);
    // The popup is closed and checked before the next failure, so an old one cannot pass for the
    // new one.
    ui.TapOrThrow(std::string(kPopupOk) + "/OkBtn");
    EXPECT_FALSE(ui.IsShown(kPopupOk));
  }
}

TEST_F(PlaySceneFlowTest, WalkingOutShowsTheResultAndOkSendsTheExitWhoseReplyLoadsTheLobby) {
  Enter();
  c->GetItem(101, 2);
  scene->GetGold(30);
  // The inward direction negated leads back out through the entry door.
  Steer({-Inward(scene->GetNowStage()->m_pMapGenerator->m_ePrevEdgePos).x,
         -Inward(scene->GetNowStage()->m_pMapGenerator->m_ePrevEdgePos).y});
  Tick(64);
  Lift();
  // Time for the walk home to end and the result screen to open after the stick is released.
  Tick(128);
  ASSERT_TRUE(ui.IsShown(kResult));
  EXPECT_EQ(Label(std::string(kResult) + "/GameState"), Text("EXPLORE_END"));
  EXPECT_TRUE(ui.IsShown(std::string(kResult) + "/OkBtn/Alive"));
  EXPECT_FALSE(ui.IsShown(std::string(kResult) + "/OkBtn/Dead"));
  EXPECT_EQ(Label(std::string(kResult) + "/GetGold"), "30");
  EXPECT_TRUE(ui.IsShown(std::string(kResult) + "/Scroll View/Table/Item_101"));
  EXPECT_FALSE(ui.IsShown(std::string(kResult) + "/Empty"));
  // The stick is hidden while the result is up, and Cancel has to bring it back together with the
  // citizen's freedom to move.
  EXPECT_FALSE(scene->m_pJoyStick->GetGameObject().IsActiveSelf());

  // Cancel goes back to play at the door; the next walk-out shows the screen again.
  ui.TapOrThrow(std::string(kResult) + "/CancelBtn");
  EXPECT_FALSE(ui.IsShown(kResult));
  EXPECT_FALSE(c->IsMoveLock());
  EXPECT_TRUE(scene->m_pJoyStick->GetGameObject().IsActiveSelf());
  // Called directly in place of a second walk through the door.
  scene->GameOver(0.0f);
  Tick(2);
  ASSERT_TRUE(ui.IsShown(kResult));

  ui.TapOrThrow(std::string(kResult) + "/OkBtn");
  ASSERT_EQ(LastSent().first, "explore/exit");
  // The loot survived the cancelled exit and is reported once the exit is confirmed.
  EXPECT_NE(LastSent().second.find(R"("pickupItems":[{"itemId":101,"cnt":2}])"), std::string::npos);
  EXPECT_NE(LastSent().second.find(R"("pickupGold":30)"), std::string::npos);
  // The recorder sends nothing, so the reply is played by hand; false here means the server
  // accepted the run.
  requests->ExploreExitComplete(false);
  EXPECT_EQ(AutoFade::Instance().m_LevelName, "LobbyScene");
}

TEST_F(PlaySceneFlowTest, ADroppedExpeditionNeverChangesTheScene) {
  // Set explicitly, because this flag decides between the lobby and the ending when a reply is
  // accepted.
  PlayerManager::GetInst().m_isAllClear = false;
  requests->ExploreExitComplete(true);
  Tick();
  // No fade has begun, so the player stays in the scene with only the error popup.
  EXPECT_FALSE(AutoFade::Fading());
  ASSERT_TRUE(ui.IsShown(kPopupOk));
  EXPECT_EQ(Label(std::string(kPopupOk) + "/Label"), Text("EXPLORE_EXIT_ERROR_5"));
  // The last boss map cleared leads to the ending.
  PlayerManager::GetInst().m_isAllClear = true;
  requests->ExploreExitComplete(false);
  EXPECT_EQ(AutoFade::Instance().m_LevelName, "EndingScene");
}

TEST_F(PlaySceneFlowTest, DeathOffersTheRubyRevivalWhoseReplyRevivesWithFullHpAndRp) {
  // Without an advertisement ready, the revival offer has to be the ruby one.
  platform::sdk::FakeAd().SetReady(false);
  Enter();
  // Far more than the revival costs, so that OK leads to the confirmation and not to the market.
  PlayerManager::GetInst().SetRuby(1000);
  Die();
  ASSERT_TRUE(ui.IsShown(kResult));
  EXPECT_EQ(Label(std::string(kResult) + "/GameState"), Text("EXPLORE_END_REVIVAL"));
  EXPECT_EQ(Label(std::string(kResult) + "/Empty"), Text("EXPLORE_RETURN_EMPTY"));
  // cost = stage ruby + HP_CURE_ACCEL_RUBY x ((max HP x HP_ONE_CURE_BY_SECOND) / HP_CURE_ACCEL_SECOND + 1)
  const int maxHp = CharacterManager::GetInst().GetMaxHp(*c->m_pCharacterOwn);
  // Whole-number division drops the remainder before the 1 is added: a maximum of 109 HP would
  // give 3270 / 300 = 10, then 11, on top of the stage's own price.
  const int cost = scene->GetNowStage()->m_pMapGenerator->m_pData->m_iRevivalRuby + 1 * ((maxHp * 30) / 300 + 1);
  EXPECT_EQ(scene->RevivalRubyCost(), cost);
  EXPECT_TRUE(ui.IsShown(std::string(kResult) + "/OkBtn/Dead/Ruby"));
  EXPECT_FALSE(ui.IsShown(std::string(kResult) + "/OkBtn/Dead/Ad"));
  EXPECT_EQ(Label(std::string(kResult) + "/OkBtn/Dead/Ruby"), std::to_string(cost));
  // The first death explains itself once.
  ASSERT_TRUE(ui.IsShown(kPopupOk));
  EXPECT_EQ(Label(std::string(kPopupOk) + "/Label"), Text("DEAD_GUIDE"));
  ui.TapOrThrow(std::string(kPopupOk) + "/OkBtn");

  ui.TapOrThrow(std::string(kResult) + "/OkBtn");
  ASSERT_TRUE(ui.IsShown(kPopupOkCancel));
  // The confirmation must name the same price as the button did.
  EXPECT_NE(Label(std::string(kPopupOkCancel) + "/Label").find(std::to_string(cost)), std::string::npos);
  ui.TapOrThrow(std::string(kPopupOkCancel) + "/OkBtn");
  // Confirming only sends the request; the revival itself waits for the reply on the next line.
  EXPECT_EQ(LastSent(), std::make_pair(std::string("explore/resurrection"), std::string(R"({"characterSrl":11,"stageId":951})")));
  requests->ExploreResurrectionComplete();
  Tick(2);
  EXPECT_FALSE(ui.IsShown(kResult));
  EXPECT_EQ(c->GetUnitState(), UnitBase::UnitState::Normal);
  EXPECT_EQ(c->GetHp(), c->GetMaxHp());
  EXPECT_EQ(c->GetRp(), c->GetMaxRp());
  EXPECT_TRUE(scene->IsStart());
  // The revived citizen is protected for now, which is why Die takes the protection off before the
  // second death.
  EXPECT_TRUE(c->m_isInvincible);

  // The second death: no guide; without enough rubies OK leads to the market.
  PlayerManager::GetInst().SetRuby(0);
  Tick(96);
  Die();
  ASSERT_TRUE(ui.IsShown(kResult));
  EXPECT_FALSE(ui.IsShown(kPopupOk));
  ui.TapOrThrow(std::string(kResult) + "/OkBtn");
  ASSERT_TRUE(ui.IsShown(kPopupOkCancel));
  EXPECT_EQ(Label(std::string(kPopupOkCancel) + "/Label"), Text("LACK_RUBY_GO_MARKET"));
  ui.TapOrThrow(std::string(kPopupOkCancel) + "/OkBtn");
  ASSERT_NE(scene->m_pMarketPanel.Get(), nullptr);
  EXPECT_EQ(scene->m_pMarketPanel->GetName(), "MarketListBack(Clone)");
}

TEST_F(PlaySceneFlowTest, GivingUpAfterDeathReportsTheRunWithoutItsLoot) {
  platform::sdk::FakeAd().SetReady(false);
  Enter();
  c->GetItem(101, 2);
  scene->GetGold(9);
  scene->KillMonster(4);
  Die();
  ASSERT_TRUE(ui.IsShown(kResult));
  // The guide appears only for a first death, so it is closed if it is there and otherwise passed
  // over.
  if (ui.IsShown(kPopupOk)) ui.TapOrThrow(std::string(kPopupOk) + "/OkBtn");
  ui.TapOrThrow(std::string(kResult) + "/CancelBtn");
  // The result screen makes way for the question and is not stacked beneath it.
  EXPECT_FALSE(ui.IsShown(kResult));
  ASSERT_TRUE(ui.IsShown(kPopupOkCancel));
  EXPECT_EQ(Label(std::string(kPopupOkCancel) + "/Label"), Text("DEAD_NOT_RIVIVAL"));
  // Cancel brings the result screen back; OK ends the run.
  ui.TapOrThrow(std::string(kPopupOkCancel) + "/CancelBtn");
  Tick(2);
  ASSERT_TRUE(ui.IsShown(kResult));
  ui.TapOrThrow(std::string(kResult) + "/CancelBtn");
  ui.TapOrThrow(std::string(kPopupOkCancel) + "/OkBtn");
  ASSERT_EQ(LastSent().first, "explore/exit");
  // The gold stays, while the item and the kill are gone because the citizen died. RP is read from
  // the citizen and cut to a whole number, as the body does.
  EXPECT_EQ(LastSent().second, R"({"characterSrl":11,"hp":0,"rp":)" + std::to_string(static_cast<int>(c->GetRp())) +
                                   R"(,"exp":0,"isWatchableAd":false,"pickupGold":9,"isClear":false})");
}

TEST_F(PlaySceneFlowTest, ARevivalBuffRevivesAtOnceWithoutTheResultScreen) {
  Enter();
  auto row = std::make_shared<BuffManager::buffData>();
  row->m_eType = BuffManager::Type::HpRevival;
  row->m_iConditionValue = -1;  // unconditional, as the table's rows are
  row->m_iConsumeType = 3;
  // One use is all this buff has, so it must not answer the second death.
  row->m_iConsumeValue = 1;
  // A percentage of the maximum: 50 brings the citizen back with half of its HP.
  row->m_fValue = 50.0f;
  c->AddBuff(row, 0.0f);
  const float maxHp = static_cast<float>(CharacterManager::GetInst().GetMaxHp(*c->m_pCharacterOwn));
  Die();
  Tick(2);
  EXPECT_FALSE(ui.IsShown(kResult));
  EXPECT_EQ(c->GetUnitState(), UnitBase::UnitState::Normal);
  // Half of the character's maximum, held to the citizen's current maximum in case that is lower.
  EXPECT_EQ(c->GetHp(), std::min(0.5f * maxHp, c->GetMaxHp()));
  EXPECT_TRUE(scene->IsStart());
  // The buff was counted once and is used up: the next death shows the result screen.
  Tick(96);
  Die();
  EXPECT_TRUE(ui.IsShown(kResult));
}

TEST_F(PlaySceneFlowTest, TheAdvertisementReplacesTheRubyOfferAndRevivesWithoutARequest) {
  Enter();
  c->m_isInvincible = false;
  c->SetHp(0.0f);
  // Set after the death but before its animation ends, so that the result screen opens with this
  // offer. Die would run both steps without a gap, so it is written out here.
  scene->m_isAdRevival = true;
  Tick(72);
  ASSERT_TRUE(ui.IsShown(kResult));
  if (ui.IsShown(kPopupOk)) ui.TapOrThrow(std::string(kPopupOk) + "/OkBtn");
  EXPECT_TRUE(ui.IsShown(std::string(kResult) + "/OkBtn/Dead/Ad"));
  EXPECT_FALSE(ui.IsShown(std::string(kResult) + "/OkBtn/Dead/Ruby"));
  // Kept to show that this way of reviving sends nothing to the server.
  const std::size_t sent = requests->m_lSent.size();
  ui.TapOrThrow(std::string(kResult) + "/OkBtn");
  // OK starts the advertisement; the citizen is revived only when it ends.
  ASSERT_FALSE(AdManager::Instance().GetPlayedAds().empty());
  EXPECT_EQ(AdManager::Instance().GetPlayedAds().back().m_eState, AdManager::AdState::AdRevival);
  // The advertisement ends: its end handler revives the citizen.
  AdManager::Instance().EndAd();
  Tick(2);
  // The offer is used up by the revival.
  EXPECT_FALSE(scene->m_isAdRevival);
  EXPECT_FALSE(ui.IsShown(kResult));
  EXPECT_EQ(c->GetHp(), c->GetMaxHp());
  EXPECT_EQ(requests->m_lSent.size(), sent);
}

TEST_F(PlaySceneFlowTest, ChallengeStarsByTimeAsATable) {
  Enter();
  const MapManager::MapDataPtr map = MapManager::GetInst().GetNowSelectMap();
  // Five rising time marks in seconds, against which the cleared run's time is measured.
  map->m_aChallengeRecordData = {10, 20, 30, 40, 50};
  PlayerManager::GetInst().m_isChallengeExplore = true;
  const struct {
    float time;
    bool allClear;
    int full;
    int half;
  } cases[] = {{5.0f, true, 3, 0}, {25.0f, true, 2, 0}, {50.5f, true, 1, 0}, {60.0f, true, 0, 1}, {5.0f, false, 0, 0}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.time);
    for (auto& [n, stage] : scene->GetStageMap()) stage->m_isClear = k.allClear;
    scene->m_fGameTimer = k.time;
    // The same panel is shown again for every case, so stars and texts of the case before must not
    // remain.
    scene->ShowChallengeResult();
    Tick();
    EXPECT_EQ(scene->GetChallengeFullStars(), k.full);
    EXPECT_EQ(scene->GetChallengeHalfStars(), k.half);
    EXPECT_EQ(ui.IsShown("UI Root/ChallengePanel/Success"), k.allClear);
    EXPECT_EQ(ui.IsShown("UI Root/ChallengePanel/Fail"), !k.allClear);
  }
  // The panel is still open from the last, failed case; its OK reports the run all the same.
  ui.TapOrThrow("UI Root/ChallengePanel/OkBtn");
  EXPECT_EQ(LastSent().first, "explore/exit");
}

TEST_F(PlaySceneFlowTest, TheLastMonsterOpensTheExitDoorAndTheSightFollowsTheStages) {
  Enter();
  // Away from the entry door, so that the citizen does not leave by accident.
  TeleportToCentre();
  PlayScene_MapGenerator& gen = *scene->GetNowStage()->m_pMapGenerator;
  ASSERT_TRUE(gen.m_isLock);
  // What the monsters do after the last death of a stage with an exit door.
  scene->GetNowStage()->m_isClear = true;
  // Play is paused for the camera's trip to the door and has to resume by itself.
  scene->SetUpdate(false);
  scene->MoveCameraEndTile();
  Tick(96);
  // After 96 frames the door is open and no longer solid, but the pause still holds; the next 96
  // bring the camera back and end it.
  EXPECT_FALSE(gen.m_isLock);
  EXPECT_FALSE(gen.m_pEndTile->IsSolid());
  EXPECT_FALSE(scene->GetUpdate());
  Tick(96);
  EXPECT_TRUE(scene->GetUpdate());
  EXPECT_TRUE(ui.IsShown("UI Root/InGamePanel/StageClearLabel"));
  Tick(192);
  EXPECT_FALSE(ui.IsShown("UI Root/InGamePanel/StageClearLabel"));
  // A cleared stage is seen with a radius of 6, one that is not clear with 3.
  EXPECT_EQ(scene->m_fSightRadius, 6.0f);

  // Through the open door to stage 2 (not clear): sight 3; stage 1's best distance is fixed.
  TeleportToCentre();
  const engine::Vector2 toExit{-Inward(gen.m_eNextEdgePos).x, -Inward(gen.m_eNextEdgePos).y};
  Steer(toExit);
  // The limit of 128 frames lets a blocked door fail the assertion below instead of looping
  // forever.
  for (int i = 0; i < 128 && scene->GetNowStageNum() == 1; ++i) Tick();
  Lift();
  ASSERT_EQ(scene->GetNowStageNum(), 2);
  // Kept for the last check: coming back to stage 1 must not change a distance that is already
  // fixed.
  const float best = scene->GetStageMap().at(1)->m_fBestDistance;
  EXPECT_TRUE(scene->GetStageMap().at(1)->m_isCheck);
  EXPECT_GT(best, 0.0f);
  // The frames let the sight radius settle at its new value before it is compared.
  Tick(128);
  EXPECT_EQ(scene->m_fSightRadius, 3.0f);
  // Back through stage 2's entry: stage 1 at its exit door, sight 6 again.
  Steer(Inward(scene->GetNowStage()->m_pMapGenerator->m_ePrevEdgePos));
  Tick(32);
  // The citizen first stepped off the entry tile and now turns round, so that it walks onto the
  // door again.
  Steer({-Inward(scene->GetNowStage()->m_pMapGenerator->m_ePrevEdgePos).x,
         -Inward(scene->GetNowStage()->m_pMapGenerator->m_ePrevEdgePos).y});
  for (int i = 0; i < 128 && scene->GetNowStageNum() == 2; ++i) Tick();
  Lift();
  ASSERT_EQ(scene->GetNowStageNum(), 1);
  float x = 0.0f;
  float y = 0.0f;
  scene->GetNowStage()->GetEndPos(x, y);
  // The citizen should stand at the exit door, not at the entry; 0.4 leaves room for the steps
  // taken until the stick was released.
  EXPECT_NEAR(Pos().x, x, 0.4f);
  EXPECT_NEAR(Pos().y, y, 0.4f);
  Tick(128);
  EXPECT_EQ(scene->m_fSightRadius, 6.0f);
  EXPECT_EQ(scene->GetStageMap().at(1)->m_fBestDistance, best);
}

TEST_F(PlaySceneFlowTest, AMarketPurchaseReplyOpensTheRewardPopupEvenForASaleTheTablesLack) {
  scene->OpenMarketPanel();
  ASSERT_NE(scene->m_pMarketPanel.Get(), nullptr);
  // The tables have no sale with this id. The market still closes and the reward popup still
  // opens, but nothing is confirmed with the store.
  requests->MarketBuyComplete(987654, true);
  EXPECT_EQ(scene->m_pMarketPanel.Get(), nullptr);
  EXPECT_TRUE(platform::sdk::CallsOf("store", "confirm").empty());
  ASSERT_NE(scene->m_pRewardResultPanel.Get(), nullptr);
  auto* reward = scene->m_pRewardResultPanel->GetComponent<LobbyScene_RewardResultPanel>();
  ASSERT_NE(reward, nullptr);
  EXPECT_EQ(reward->m_eBoxType, LobbyScene_RewardResultPanel::BoxType::Default);
  // Closed so that the next reply starts without a reward popup.
  scene->CloseRewardResultPanel();

  // A store sale of the tables: its pending transaction is confirmed after the reply.
  const auto sale = MarketManager::GetInst().GetMarketSaleData(2);
  ASSERT_NE(sale, nullptr);
  requests->MarketBuyComplete(2, true);
  const std::vector<std::string> confirms = platform::sdk::CallsOf("store", "confirm");
  // The calls are counted over the whole test, so exactly one also shows that the unknown sale
  // added none.
  ASSERT_EQ(confirms.size(), 1u);
  EXPECT_EQ(confirms[0], "sdk store confirm " + sale->m_strInAppName + " none-pending");
}

/// The tutorial as the stage sees it through its gate: the current and the next step, the
/// event target, and the calls the stage makes. Unhooked again when it goes.
class TutorialStub {
 public:
  // The hooks keep a pointer to this object, so it has to stay in place for as long as they are
  // set. They read its fields at each call, which lets a test change the step or the condition
  // midway.
  TutorialStub() {
    TutorialGate::Hooks& hooks = TutorialGate::Get();
    hooks.isEnable = [] { return true; };
    hooks.getNowStep = [this] { return step; };
    // Only notes the target; the step itself changes when nextStep is called.
    hooks.setNextStep = [this](int s) { next = s; };
    hooks.nextStep = [this] {
      ++nextStepCalls;
      step = next;
    };
    hooks.checkCondition = [this] { return isConditionMet; };
    hooks.unlockAllUIBtn = [this] { ++unlockAllCalls; };
  }
  // A copy would share hooks that still point to the first object, and its end would unhook them
  // too early.
  TutorialStub(const TutorialStub&) = delete;
  TutorialStub& operator=(const TutorialStub&) = delete;
  ~TutorialStub() { TutorialGate::Reset(); }

  int step = 1225;
  int next = 1600;
  bool isConditionMet = false;
  int nextStepCalls = 0;
  int unlockAllCalls = 0;
};

TEST_F(PlaySceneFlowTest, InTheTutorialADeathLeadsToItsPagesAndOkRevivesForFreeWithFullHpAndRp) {
  platform::sdk::FakeAd().SetReady(false);
  Enter();
  // Hooked up after Enter, so the walk in runs without the tutorial.
  TutorialStub tutorial;
  Die();
  ASSERT_TRUE(ui.IsShown(kResult));
  EXPECT_EQ(tutorial.step, 1250) << "the death pages come first";
  EXPECT_EQ(tutorial.nextStepCalls, 1);
  EXPECT_TRUE(ui.IsShown(std::string(kResult) + "/OkBtn/Dead/Ruby"));
  EXPECT_EQ(Label(std::string(kResult) + "/OkBtn/Dead/Ruby"), "0");
  EXPECT_FALSE(ui.IsShown(kPopupOk)) << "no first-death guide in the tutorial";
  // The stored mark is untouched, so the guide is still to come for the first death outside the
  // tutorial.
  EXPECT_EQ(platform::Settings::Get().GetInt("Dead", 0), 0);

  ui.TapOrThrow(std::string(kResult) + "/OkBtn");
  Tick(2);
  // The free revival happens on the spot: no request, no confirmation and no reply to wait for.
  EXPECT_TRUE(requests->m_lSent.empty());
  EXPECT_FALSE(ui.IsShown(kResult));
  EXPECT_FALSE(ui.IsShown(kPopupOkCancel));
  EXPECT_EQ(c->GetUnitState(), UnitBase::UnitState::Normal);
  EXPECT_EQ(c->GetHp(), c->GetMaxHp());
  EXPECT_EQ(c->GetRp(), c->GetMaxRp());
  EXPECT_EQ(tutorial.unlockAllCalls, 1);
  // Still the one call from the death; reviving does not move the tutorial again.
  EXPECT_EQ(tutorial.nextStepCalls, 1);
}

TEST_F(PlaySceneFlowTest, InTheTutorialTooFewEventsResumeTheRunAndTheResultOkMovesTheTutorialOn) {
  Enter();
  TutorialStub tutorial;
  // Out through the entry door with too few boxes and survivors: the run goes on.
  Steer({-Inward(scene->GetNowStage()->m_pMapGenerator->m_ePrevEdgePos).x,
         -Inward(scene->GetNowStage()->m_pMapGenerator->m_ePrevEdgePos).y});
  Tick(64);
  Lift();
  Tick(128);
  EXPECT_FALSE(ui.IsShown(kResult));
  ASSERT_TRUE(ui.IsShown(kPopupOk));
  EXPECT_EQ(Label(std::string(kPopupOk) + "/Label"), Text("TUTORIAL_CONDISION_ERROR_12"));
  EXPECT_EQ(tutorial.step, 1225);
  EXPECT_EQ(tutorial.nextStepCalls, 0);
  // The citizen and the stick are both given back, otherwise the run could not go on after the
  // popup.
  EXPECT_FALSE(c->IsMoveLock());
  EXPECT_TRUE(scene->m_pJoyStick->GetGameObject().IsActiveSelf());
  ui.TapOrThrow(std::string(kPopupOk) + "/OkBtn");

  // Enough of them: the result screen, and the tutorial's next page.
  tutorial.isConditionMet = true;
  scene->GameOver(0.0f);
  Tick(2);
  ASSERT_TRUE(ui.IsShown(kResult));
  // The step moved exactly once, from 1225 to the noted target 1600.
  EXPECT_EQ(tutorial.step, 1600);
  EXPECT_EQ(tutorial.nextStepCalls, 1);
  // At its step the OK button moves the tutorial on instead of reporting the run.
  tutorial.step = 1700;
  // A target set by hand, so that reaching 1750 proves the button called nextStep.
  tutorial.next = 1750;
  ui.TapOrThrow(std::string(kResult) + "/OkBtn");
  EXPECT_TRUE(requests->m_lSent.empty());
  EXPECT_EQ(tutorial.step, 1750);
}

}  // namespace
