// The citizen card's care actions, played by taps: the gold level-up popup through failed
// and successful replies, the rename box, the RP refill and desire clear with their
// shortages, the banish checks and the happiness breakdown; then the banish point panel.
// Replies come through the route table, as the server client delivers them.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "frame/LanguageManager.h"
#include "game/ApiRoutes.h"
#include "game/LobbySceneBuilder.h"
#include "lobby/LobbyHooks.h"
#include "json/JsonObject.h"
#include "panels/PanelFixture.h"
#include "panels/citizens/LobbyScene_BanishPointPanel.h"
#include "panels/citizens/LobbyScene_CitizenInfoPanel.h"

namespace {

using paneltest::PanelFixture;
using paneltest::WithOkCancelActions;
using Info = LobbyScene_CitizenInfoPanel;

// These are paths in the UI tree, and the tests reach child nodes by appending to them. The
// level-up, rename and happiness boxes sit beside the card's BackGround under the same panel, so
// their nodes are not found under kCard.
const std::string kInfo = "UI Root/CitizenInfoPanel";
const std::string kCard = kInfo + "/BackGround";
const std::string kLevelUp = kInfo + "/LevelUpBack";
const std::string kRename = kInfo + "/ChangeNameBack";
const std::string kHappy = kInfo + "/HappinessInfoBack";
const std::string kOk = "UI Root/FeedbackPanel/OkBack";
const std::string kOkCancel = "UI Root/FeedbackPanel/OkCancelBack";
const std::string kBanish = "UI Root/FeedbackPanel/BanishOkCancelBack";
const std::string kPoints = "UI Root/BanishPointPanel";

// Expected texts are fetched by key from the language manager, so the tests check which message is
// shown and not its wording. The second overload fills in one argument, such as a price or a
// count.
std::string T(std::string_view key) { return LanguageManager::GetInst().GetText(key); }
std::string T(std::string_view key, std::string_view arg) { return LanguageManager::GetInst().GetText(key, arg); }

// Fixture for one care action from end to end: OpenCard shows the citizen, a tap records a request
// in Calls(), and Reply plays the server's answer. Since a tap alone brings no answer, a test can
// look at the state between request and reply.
class CareActionsTest : public WithOkCancelActions<PanelFixture> {
 protected:
  // The base fixture comes up first and the reply hooks go on top of it; TearDown undoes them in
  // the opposite order. The hooks are reset through a static call, so they do not vanish with the
  // fixture object.
  void SetUp() override {
    WithOkCancelActions::SetUp();
    InstallLobbyReplyHooks();
  }
  void TearDown() override {
    LobbyHooks::Reset();
    WithOkCancelActions::TearDown();
  }
  /// The card of `citizen` opened in `state`, as the lobby's router opens it.
  LobbyScene_Controller& OpenCard(const CharacterManager::CharacterOwnPtr& citizen, Info::PanelState state) {
    // The lobby is started on the first call and reused afterwards, which lets a test with several
    // cases open the card again and again in one lobby.
    LobbyScene_Controller& lobby = m_pLobby != nullptr ? *m_pLobby : StartLobby();
    m_pLobby = &lobby;
    // The citizen has to be selected before the panel opens, because the open call receives
    // nothing but the state.
    lobby.m_pSelectCharacter = citizen;
    lobby.OpenCitizenInfoPanel(static_cast<int>(state));
    Tick(40);
    return lobby;
  }
  /// One reply of the game server to `api` with this request body and "ret".
  static void Reply(const std::string& api, TolvyJson::PlainMap body, const std::string& ret) {
    // The request is rebuilt with the body the client would have sent. Handlers need it because
    // some replies, such as "{}", do not say which citizen they concern.
    WebServer::RequestData request(api, std::move(body), true, WebServer::RequestData::Type::Play);
    ApiRoutes routes;
    const ApiRoutes::Route* route = routes.Find(api);
    // A failed ASSERT leaves Reply but not the calling test, which runs on without the reply; the
    // api name in the message tells which route was not found.
    ASSERT_NE(route, nullptr) << api;
    // Parse runs before complete, on the same request object, so complete can rely on what parse
    // has done. A route may lack either step.
    if (route->parse) route->parse(request, TolvyJson::AsObject(TolvyJson::JsonTextParser::Parse(ret)));
    if (route->complete) route->complete(request);
  }
  // Returned by reference so that a test can clear the record and then compare the exact list of
  // requests made by its next tap.
  std::vector<std::string>& Calls() { return m_pRequests->m_lCalls; }
  LobbyScene_Controller* m_pLobby = nullptr;
};

TEST_F(CareActionsTest, LevelUpShowsTheRisingRateAfterFailuresAndTheMaxLevelAfterTheLastSuccess) {
  // Level 9 (first rate 37, 1800 gold an attempt); the table's last row is level 10.
  const auto citizen = AddCitizen(1, "Aron", 7000);
  // Three attempts at 1800 come to 5400, so gold is never the reason an attempt is held back here.
  PlayerManager::GetInst().SetGold(10000);
  OpenCard(citizen, Info::PanelState::DirectSelect);
  Tap(kCard + "/LevelUpBtn");
  ASSERT_TRUE(Shown(kLevelUp + "/Info"));
  EXPECT_FALSE(Shown(kLevelUp + "/Result"));
  // One row for each number of failures so far. The fields plus and failCount are compared only
  // when failShown is true.
  struct Expect {
    const char* rate;
    bool failShown;
    const char* plus;
    int failCount;
    const char* titleKey;
  };
  // The rate grows by 10 points with each failure: 37, then 37 + 10 = 47, then 37 + 20 = 57. The
  // label shows the sum, and FailPlusRate shows the added part alone.
  const Expect afterFails[] = {{"37%", false, "", 0, "LEVELUP"}, {"47%", true, "(+10%)", 1, "LEVELUP_FAIL"},
                               {"57%", true, "(+20%)", 2, "LEVELUP_FAIL"}};
  for (int fails = 0; fails < 3; ++fails) {
    SCOPED_TRACE(fails);
    const Expect& e = afterFails[fails];
    EXPECT_EQ(Label(kLevelUp + "/Info/NowLevel"), "Lv.9");
    EXPECT_EQ(Label(kLevelUp + "/Info/NextLevel"), "Lv.10");
    EXPECT_EQ(Label(kLevelUp + "/Info/SuccessRate"), e.rate);
    EXPECT_EQ(Shown(kLevelUp + "/Info/FailCount"), e.failShown);
    EXPECT_EQ(Shown(kLevelUp + "/Info/FailPlusRate"), e.failShown);
    if (e.failShown) {
      EXPECT_EQ(Label(kLevelUp + "/Info/FailPlusRate"), e.plus);
      EXPECT_EQ(Label(kLevelUp + "/Info/FailCount"), T("FAIL_COUNT", std::to_string(e.failCount)));
    }
    EXPECT_EQ(Label(kLevelUp + "/Title"), T(e.titleKey));
    EXPECT_EQ(Label(kLevelUp + "/Info/LevelUpBtn/Label"), "1800");
    // Cleared on each round so that the list compared below holds this attempt's request and
    // nothing from the rounds before.
    Calls().clear();
    Tap(kLevelUp + "/Info/LevelUpBtn");
    // The request carries the failures before this attempt, so the three rounds send 0, 1 and 2.
    ASSERT_EQ(Calls(), std::vector<std::string>{"GoldLevelUp 1 " + std::to_string(fails)});
    // Nothing moves before the reply.
    EXPECT_EQ(PlayerManager::GetInst().m_iLevelUpFailCount, fails);
    EXPECT_EQ(citizen->GetExp(), 7000);
    // A reply with the experience still at 7000 counts as a failure and raises the count for the
    // next round. The third request is left unanswered, so the popup is closed and kept open below
    // while its reply is still due.
    if (fails < 2) Reply("character/lvUpByGold", {{"characterSrl", 1}, {"failCount", fails}}, R"({"exp":7000})");
  }
  // Closing after failures asks first; cancel keeps the popup.
  Tap(kLevelUp + "/CloseBtn");
  ASSERT_TRUE(Shown(kOkCancel));
  EXPECT_EQ(Label(kOkCancel + "/Label"), T("LEVELUP_CLOSE"));
  Tap(kOkCancel + "/CancelBtn");
  EXPECT_TRUE(Shown(kLevelUp));

  // The third attempt succeeds onto the last level: the result says so and OK closes.
  Reply("character/lvUpByGold", {{"characterSrl", 1}, {"failCount", 2}}, R"({"exp":8100})");
  Tick();
  // Success clears the failure count, so the added rate does not carry over to a later level.
  EXPECT_EQ(PlayerManager::GetInst().m_iLevelUpFailCount, 0);
  EXPECT_EQ(citizen->GetExp(), 8100);
  // The level-up also refills the citizen's HP to the maximum, computed here after the new
  // experience has been set.
  EXPECT_EQ(citizen->m_iHp, CharacterManager::GetInst().GetMaxHp(*citizen));
  ASSERT_TRUE(Shown(kLevelUp + "/Result"));
  EXPECT_FALSE(Shown(kLevelUp + "/Info"));
  EXPECT_EQ(Label(kLevelUp + "/Title"), T("MAX_LEVEL"));
  EXPECT_EQ(Label(kLevelUp + "/Result/NowLevel"), "Lv.10");
  // With no further level to try, OK closes the popup instead of going back to the Info block, and
  // the card stays open underneath.
  Tap(kLevelUp + "/Result/OkBtn");
  EXPECT_FALSE(Shown(kLevelUp));
  EXPECT_TRUE(Shown(kInfo));
}

// The counterpart on a low level: after a success OK leads back to the Info block for the next
// level, and with no failures counted the close button does not ask.
TEST_F(CareActionsTest, LevelUpSuccessBelowTheLastLevelShowsTheNextAttemptAndNoFailClosesAtOnce) {
  const auto citizen = AddCitizen(1, "Aron", 0);
  PlayerManager::GetInst().SetGold(200);
  OpenCard(citizen, Info::PanelState::DirectSelect);
  Tap(kCard + "/LevelUpBtn");
  Tap(kLevelUp + "/Info/LevelUpBtn");
  // The list was not cleared beforehand, so this also shows that opening the card and the popup
  // sends no request.
  ASSERT_EQ(Calls(), std::vector<std::string>{"GoldLevelUp 1 0"});
  Reply("character/lvUpByGold", {{"characterSrl", 1}, {"failCount", 0}}, R"({"exp":100})");
  EXPECT_EQ(Label(kLevelUp + "/Title"), T("LEVELUP_SUCCESS"));
  Tap(kLevelUp + "/Result/OkBtn");
  // 100 experience makes level 2, and the price now shown is that of the next attempt, not of the
  // one just made.
  EXPECT_EQ(Label(kLevelUp + "/Info/NowLevel"), "Lv.2");
  EXPECT_EQ(Label(kLevelUp + "/Info/LevelUpBtn/Label"), "400");
  // 200 gold is short of 400: the market is offered and nothing is sent.
  Calls().clear();
  Tap(kLevelUp + "/Info/LevelUpBtn");
  EXPECT_TRUE(Calls().empty());
  ASSERT_TRUE(Shown(kOkCancel));
  EXPECT_EQ(Label(kOkCancel + "/Label"), T("LACK_GOLD_GO_MARKET"));
  Tap(kOkCancel + "/CancelBtn");
  // The market question must be answered first. The failure count is still 0, because an attempt
  // refused for lack of gold is never sent and so is not a failure.
  Tap(kLevelUp + "/CloseBtn");
  EXPECT_FALSE(Shown(kLevelUp));
  EXPECT_FALSE(Shown(kOkCancel));
}

// Both actions compare price and purse when the button is tapped, before a request exists. Each
// price is tested at the exact amount and at one less, so an off-by-one in the comparison would
// show.
TEST_F(CareActionsTest, RpRefillAndDesireClearCheckTheirPriceBeforeAsking) {
  struct Case {
    const char* name;
    int missingRp;
    int gold;
    const char* popup;  // "" for none
    std::string text;
    const char* sent;  // after OK, "" for nothing
  };
  // The price is the missing RP times 5: 7 x 5 = 35, so 35 gold is just enough and 34 is not. With
  // full RP there is nothing to buy, and no popup appears even with 1000 gold.
  const Case cases[] = {
      {"7 RP at 5 gold each", 7, 35, "OkCancel", T("RP_COIN_CURE", "35"), "RpCure 1 1"},
      {"one gold short", 7, 34, "OkCancel", T("LACK_GOLD_GO_MARKET"), ""},
      {"full RP", 0, 1000, "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case adds citizen 1 anew, so the one from the case before, with its lowered RP, has to
    // go first.
    PlayerManager::GetInst().m_lCharacterList->clear();
    const auto citizen = AddCitizen(1, "Aron");
    citizen->m_iRp -= c.missingRp;
    PlayerManager::GetInst().SetGold(c.gold);
    OpenCard(citizen, Info::PanelState::DirectSelect);
    Calls().clear();
    Tap(kCard + "/RpCureBtn");
    // The fields are C strings, so they are wrapped in std::string to compare their content;
    // comparing the pointers would compare addresses.
    if (std::string(c.popup).empty()) {
      EXPECT_FALSE(Shown(kOkCancel));
      EXPECT_FALSE(Shown(kOk));
      continue;
    }
    ASSERT_TRUE(Shown(kOkCancel));
    EXPECT_EQ(Label(kOkCancel + "/Label"), c.text);
    // The shortage uses the same OkCancel popup as the price question, so the text tells the two
    // apart. It is cancelled here, and nothing may have been sent.
    if (std::string(c.sent).empty()) {
      Tap(kOkCancel + "/CancelBtn");
      EXPECT_TRUE(Calls().empty());
    } else {
      Tap(kOkCancel + "/OkBtn");
      EXPECT_EQ(Calls(), std::vector<std::string>{c.sent});
    }
  }

  // Desire 3 costs 8 rubies.
  PlayerManager::GetInst().m_lCharacterList->clear();
  const auto citizen = AddCitizen(2, "Bela");
  citizen->m_iDesireId = 3;
  // One ruby short of the price. Unlike the gold shortage, this one shows a plain OK popup with no
  // offer to go to the market.
  PlayerManager::GetInst().SetRuby(7);
  OpenCard(citizen, Info::PanelState::DirectSelect);
  Calls().clear();
  Tap(kInfo + "/DesireBack/DesireClearBtn");
  ASSERT_TRUE(Shown(kOk));
  EXPECT_EQ(Label(kOk + "/Label"), T("LACK_RUBY"));
  Tap(kOk + "/OkBtn");
  // The card is not reopened after the purse changes, so the second tap must read the ruby count
  // afresh.
  PlayerManager::GetInst().SetRuby(8);
  Tap(kInfo + "/DesireBack/DesireClearBtn");
  ASSERT_TRUE(Shown(kOkCancel));
  EXPECT_EQ(Label(kOkCancel + "/Label"), T("DESIRE_CLEAR", "8"));
  Tap(kOkCancel + "/OkBtn");
  EXPECT_EQ(Calls(), std::vector<std::string>{"DesireClear 2"});
  // The reply is empty, so the citizen to clear is known only from the "srl" of the request. The
  // desire then drops to 0 and its block disappears from the card.
  Reply("character/desireReset", {{"srl", 2}}, "{}");
  Tick();
  EXPECT_EQ(citizen->m_iDesireId, 0);
  EXPECT_FALSE(Shown(kInfo + "/DesireBack"));
}

TEST_F(CareActionsTest, RenameSendsTheTypedNameCutToTheBoxAndTheReplyClosesTheBox) {
  const auto citizen = AddCitizen(1, "Aron");
  OpenCard(citizen, Info::PanelState::ListSelect);
  Tap(kCard + "/NameChangeBtn");
  ASSERT_TRUE(Shown(kRename));
  EXPECT_EQ(Label(kRename + "/NowName"), "Aron");
  EXPECT_EQ(Label(kRename + "/ChangeName/Label"), T("NAME_CHANGE_INPUT"));
  // A pasted name far wider than the box is cut from its end until it fits.
  ASSERT_TRUE(m_kDriver.Type(kRename + "/ChangeName", std::string(60, 'W')).ok);
  // The width of the printed text is what limits the name, not a number of letters, so the test
  // measures the label. The two size checks show that something was cut and something was left.
  const auto* label = engine::GameObject::Find(kRename + "/ChangeName/Label")->GetComponent<engine::ui::Label>();
  EXPECT_LE(label->GetPrintedWidth(), 256.0f);
  const std::string cut = label->GetText();
  EXPECT_LT(cut.size(), 60u);
  EXPECT_GT(cut.size(), 0u);
  Tap(kRename + "/OkBtn");
  EXPECT_EQ(Calls(), std::vector<std::string>{"ChangeCharacterName 1 " + cut});
  // The old name stands until the server has answered.
  EXPECT_EQ(citizen->m_pData->m_strName, "Aron");
  // The reply's request says "Bo", not the name typed above, so finding "Bo" on the card shows
  // that the name is taken from the answered request and not from the text box.
  Reply("character/updateName", {{"srl", 1}, {"name", "Bo"}}, "{}");
  Tick();
  EXPECT_FALSE(Shown(kRename));
  EXPECT_EQ(Label(kCard + "/Name"), "Bo");
  // The back key closes the box before the card.
  Tap(kCard + "/NameChangeBtn");
  m_kDriver.PressBack();
  EXPECT_FALSE(Shown(kRename));
  EXPECT_TRUE(Shown(kInfo));
}

// Each case builds its own set of citizens, taps the kick button and expects either a refusal in
// the OK popup or the banish popup followed by one request.
TEST_F(CareActionsTest, BanishAsksOnlyWhenAnotherCitizenStaysAndTheCitizenIsNotLocked) {
  struct Case {
    const char* name;
    std::function<void()> setUp;
    Info::PanelState state;
    const char* refusal;  // OK popup text key, "" when the banish popup opens
    const char* sent;
  };
  // This brings the list to two characters but leaves one citizen, so a check that merely took the
  // list's length would wrongly allow the banishing.
  const auto mutantBeside = [] { PlayerManager::GetInst().m_lCharacterList->push_back(MakeCharacter(5, "Mu", 1, 1)); };
  const auto secondCitizen = [this] { AddCitizen(2, "Bela"); };
  // The locked case has a second citizen so that the minimum cannot be what refuses it. The last
  // case has the same characters as the first, and only the panel state lets it through and turns
  // type 5 into type 6.
  const Case cases[] = {
      {"last citizen beside a mutant", mutantBeside, Info::PanelState::DirectSelect, "CITIZEN_MINIMUM", ""},
      {"locked", [&] {
         secondCitizen();
         CharacterManager::GetInst().LockCitizen(1);
       },
       Info::PanelState::DirectSelect, "LOCK_CHARACTER", ""},
      {"one of two", secondCitizen, Info::PanelState::DirectSelect, "", "RemoveCharacter 1 type 5"},
      {"cured just now, no checks", mutantBeside, Info::PanelState::ChangeCitizen, "", "RemoveCharacter 1 type 6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerManager::GetInst().m_lCharacterList->clear();
    // The lock is kept by the manager under the citizen's id, so clearing the character list does
    // not remove it and it would leak into the next case.
    CharacterManager::GetInst().UnLockCitizen(1);
    const auto citizen = AddCitizen(1, "Aron");
    citizen->m_pData->m_iRareType = 2;
    // Runs after the list is cleared, or the characters it adds would be lost again.
    c.setUp();
    OpenCard(citizen, c.state);
    Calls().clear();
    Tap(kCard + "/KickBtn");
    if (!std::string(c.refusal).empty()) {
      ASSERT_TRUE(Shown(kOk));
      EXPECT_EQ(Label(kOk + "/Label"), T(c.refusal));
      EXPECT_FALSE(Shown(kBanish));
      Tap(kOk + "/OkBtn");
      continue;
    }
    ASSERT_TRUE(Shown(kBanish));
    EXPECT_EQ(Label(kBanish + "/Label1"), T("CITIZEN_BANISH_1"));
    // The expected points come from the manager, so this checks that the popup shows them for this
    // citizen, not how they are calculated.
    EXPECT_EQ(Label(kBanish + "/Label2"),
              T("GET_BANISH_POINT", std::to_string(CharacterManager::GetInst().GetCharacterBanishPoint(*citizen))));
    Tap(kBanish + "/OkBtn");
    EXPECT_EQ(Calls(), std::vector<std::string>{c.sent});
  }
}

// Each line of the breakdown carries its sign: zero and gains are written with a plus, and the
// desire's loss as -15%. The total and the HP term are compared with the manager's values, the
// others with fixed numbers.
TEST_F(CareActionsTest, HappinessBreakdownShowsEachTermOfTheCitizensHappiness) {
  const auto citizen = AddCitizen(1, "Aron");
  citizen->m_iDesireId = 3;  // -15
  OpenCard(citizen, Info::PanelState::DirectSelect);
  Tap(kCard + "/CharacterInfo/Happiness");
  ASSERT_TRUE(Shown(kHappy));
  const int rate = CharacterManager::GetInst().GetNowHappinessRate(*citizen);
  const int hp = CharacterManager::GetInst().GetPlusHappinessByHp(*citizen);
  EXPECT_EQ(Label(kHappy + "/TotalHappy/Label"), std::to_string(rate) + "%");
  EXPECT_EQ(Label(kHappy + "/Grid/LiveHappy/Label"), T("HAPPINESS_LIVE_PLUS") + " +50%");
  EXPECT_EQ(Label(kHappy + "/Grid/JobHappy/Label"), T("HAPPINESS_JOB_PLUS") + " +0%");
  EXPECT_EQ(Label(kHappy + "/Grid/RoomHappy/Label"), T("HAPPINESS_ROOM_PLUS") + " +0%");
  EXPECT_EQ(Label(kHappy + "/Grid/HpHappy/Label"), T("HAPPINESS_HP_PLUS") + " +" + std::to_string(hp) + "%");
  EXPECT_EQ(Label(kHappy + "/Grid/DesireHappy/Label"), T("HAPPINESS_DESIRE_PLUS") + " -15%");
  // The back key closes the topmost box first, so one press leaves the card open.
  m_kDriver.PressBack();
  EXPECT_FALSE(Shown(kHappy));
  EXPECT_TRUE(Shown(kInfo));
}

// --- the banish point panel -------------------------------------------------------------------

class BanishPointPanelTest : public CareActionsTest {
 protected:
  // The bar's fill as a fraction from 0 to 1. The node is looked up on each call and must exist,
  // since the result is used without a null check.
  float Gauge() const {
    return engine::GameObject::Find(kPoints + "/Gauge")->GetComponent<engine::ui::ProgressBar>()->GetValue();
  }
};

TEST_F(BanishPointPanelTest, TheGaugeCountsToThePointsAndTheExchangeNeedsItsPrice) {
  LobbyScene_Controller& lobby = StartLobby();
  // remain is the number of exchanges the points pay for, in whole hundreds: 99 gives 0, 100 gives
  // 1 and 1500 gives 15. The gauge is points / 1000 held at 1, so 1500 fills it while the label
  // still reads "1500 / 1000".
  struct Case {
    int points;
    const char* remain;
    float gauge;
    bool exchanges;
  };
  // "GACHA_BANISH_POINT" 100, "MAX_BANISH_POINT" 1000.
  const Case cases[] = {{99, "0", 0.099f, false}, {100, "1", 0.1f, true}, {1500, "15", 1.0f, true}};
  int shown = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    PlayerManager::GetInst().SetBanishPoint(c.points);
    lobby.OpenMenuBanishPointPanel();
    Tick(32);  // half-way through the count from the points shown before
    // From 99 to 100 the count has a single step and may already show its end value half-way, so
    // the check is made only for larger changes.
    if (c.points - shown > 2) {
      EXPECT_NE(Label(kPoints + "/Gauge/Label"), std::to_string(c.points) + " / 1000");
    }
    Tick(48);
    shown = c.points;
    EXPECT_EQ(Label(kPoints + "/Gauge/Label"), std::to_string(c.points) + " / 1000");
    EXPECT_NEAR(Gauge(), c.gauge, 1e-4f);
    EXPECT_EQ(Label(kPoints + "/RemainCount"), c.remain);
    Calls().clear();
    Tap(kPoints + "/RewardBtn");
    if (c.exchanges) {
      EXPECT_EQ(Calls(), std::vector<std::string>{"BanishPointGacha"});
    } else {
      EXPECT_TRUE(Calls().empty());
      ASSERT_TRUE(Shown(kOk));
      EXPECT_EQ(Label(kOk + "/Label"), T("BANISH_POINT_LACK"));
      // The popup has to be dismissed before the panel's own close button is tapped.
      Tap(kOk + "/OkBtn");
    }
    Tap(kPoints + "/CloseBtn");
    EXPECT_FALSE(Shown(kPoints));
  }
  // Reopened with the points unchanged, the gauge stands at once.
  lobby.OpenMenuBanishPointPanel();
  // One tick is enough here, whereas the cases above needed 80, because there is no difference
  // left to count through.
  Tick();
  EXPECT_EQ(Label(kPoints + "/Gauge/Label"), "1500 / 1000");
}

TEST_F(BanishPointPanelTest, BanishingFromTheListOpensThePanelAndClosingReturnsToTheListWithoutTheRow) {
  AddCitizen(1, "Aron");
  AddCitizen(2, "Bela");
  LobbyScene_Controller& lobby = StartLobby();
  m_pLobby = &lobby;
  lobby.OpenCitizenListPanel(2, true);  // AllShow
  Tick(40);
  Tap("UI Root/CitizenListPanel/List/Grid/Row0");
  Tick(40);
  ASSERT_TRUE(Shown(kInfo));
  // Which citizen stands in the first row is up to the list's order, so the id is read from the
  // selection and the later checks follow it.
  const int srl = lobby.m_pSelectCharacter->m_iId;
  Tap(kCard + "/KickBtn");
  Tap(kBanish + "/OkBtn");
  ASSERT_EQ(Calls(), std::vector<std::string>{"RemoveCharacter " + std::to_string(srl) + " type 5"});
  // The reply "{}" brings no points, so the new total is set by hand before the panel opens and
  // counts up to it.
  PlayerManager::GetInst().SetBanishPoint(40);
  Reply("character/remove", {{"srls", TolvyJson::PlainList{srl}}, {"type", 5}}, "{}");
  Tick(80);
  EXPECT_FALSE(Shown(kInfo));
  ASSERT_TRUE(Shown(kPoints));
  // The panel's state records where it was opened from, and the close button below goes back to
  // the list because of it.
  EXPECT_EQ(LobbyScene_Controller::PanelOf(lobby.m_pBanishPointPanel)->GetPanelState(), 2) << "InsideCitizenList";
  EXPECT_EQ(Label(kPoints + "/Gauge/Label"), "40 / 1000");
  Tap(kPoints + "/CloseBtn");
  Tick(40);
  ASSERT_TRUE(Shown("UI Root/CitizenListPanel"));
  EXPECT_TRUE(Shown("UI Root/CitizenListPanel/List/Grid/Row0"));
  EXPECT_FALSE(Shown("UI Root/CitizenListPanel/List/Grid/Row1"));
  // The row that is left must belong to the other citizen, whichever of the two was banished.
  EXPECT_NE(Label("UI Root/CitizenListPanel/List/Grid/Row0/Name"), srl == 1 ? "Aron" : "Bela");
}

}  // namespace
