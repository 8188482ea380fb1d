// The automatic-expedition panels played by taps on a manual clock: the list's rows and
// their buttons, the info panel's prices, timers, strips, re-checks and its lock on every
// path, and the citizen picker's filters and sorts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/GlobalManager.h"
#include "engine/ui/Label.h"
#include "frame/LanguageManager.h"
#include "frame/SubUtill.h"
#include "game/ApiRoutes.h"
#include "game/LobbySceneBuilder.h"
#include "lobby/LobbyHooks.h"
#include "model/RewardFigure.h"
#include "panels/PanelFixture.h"
#include "panels/citizens/LobbyScene_AutoExploreCitizenListPanel.h"
#include "panels/citizens/LobbyScene_AutoExploreInfoPanel.h"
#include "platform/Clock.h"
#include "platform/sdk/Sdks.h"
#include "services/AdManager.h"

namespace {

using paneltest::PanelFixture;
using paneltest::WithOkCancelActions;
using Info = LobbyScene_AutoExploreInfoPanel;

// Opens the lobby's auto-explore panels on themes put straight into chosen states, then checks the
// widgets, the recorded requests and the info panel's update lock. Out writes a theme's data,
// OpenInfo or the lobby opens a panel, taps and ticks drive it, and Calls returns what would have
// gone to the server. Recorded requests get no answer by themselves, so Fail plays a refusal by
// running the api's fail route directly. Theme data, clock and lobby are shared by the steps of a
// test, so a state is written before the panel opens or is followed by CharacterStateUpdate.
constexpr std::int64_t kNow = 1'800'000'000;
const std::string kList = "UI Root/AutoExploreListPanel";
const std::string kInfo = "UI Root/AutoExplorePanel";
// Built from kInfo, so it has to stay below it: globals of one source file are initialized from
// top to bottom.
const std::string kButtons = kInfo + "/ButtonState";
const std::string kPicker = "UI Root/AutoExploreCitizenListPanel";
const std::string kOk = "UI Root/FeedbackPanel/OkBack";
const std::string kOkCancel = "UI Root/FeedbackPanel/OkCancelBack";

// Expected texts come from the same language table as the panels' own, so the checks pin the
// chosen key and its arguments, not the wording.
std::string T(std::string_view key) { return LanguageManager::GetInst().GetText(key); }

class AutoExplorePanelsTest : public WithOkCancelActions<PanelFixture> {
 protected:
  void SetUp() override {
    WithOkCancelActions::SetUp();
    // The clock counts milliseconds while the theme fields hold seconds, hence the factor 1000.
    // Ticks run frames but do not move this clock; only Advance does.
    m_pClock = &platform::InstallManualClock(kNow * 1000);
    InstallLobbyReplyHooks();
    // The ad manager is a singleton; dropping it here and in TearDown keeps ad state from passing
    // between tests.
    AdManager::Destroy();
    OkCancelActions::Install();
  }
  void TearDown() override {
    LobbyHooks::Reset();
    AdManager::Destroy();
    WithOkCancelActions::TearDown();
  }
  // Returns the live object that the panels read, so writes through it take effect directly. The
  // id has to exist in the map data, as the pointer is not checked.
  static MapManager::ThemaData& Thema(int id) { return *MapManager::GetInst().GetMapThemaData(id); }
  /// Theme `id` cleared, with citizen `srl` out in `state`.
  static MapManager::ThemaData& Out(int id, int srl, int state) {
    MapManager::ThemaData& thema = Thema(id);
    thema.m_isClear = true;
    thema.m_iAECharacterSrl = srl;
    thema.m_iAECharacterState = state;
    // Started 100 seconds ago. The cast is lossless because 1,800,000,000 is below the 32-bit
    // limit of 2,147,483,647.
    thema.m_iAEStartTs = static_cast<std::int32_t>(kNow - 100);
    thema.m_iAERefreshTs = static_cast<std::int32_t>(kNow);
    thema.m_iAETotalExploreTs = 50;
    return thema;
  }
  // Starts the lobby on first use and then reuses it, so a test can add citizens and set up themes
  // before the lobby exists.
  LobbyScene_Controller& Lobby() {
    if (m_pLobby == nullptr) m_pLobby = &StartLobby();
    return *m_pLobby;
  }
  // The 40 ticks let the panel finish opening before anything is tapped. The panel object and its
  // component must exist, as neither pointer is checked.
  Info& OpenInfo(int themaId) {
    Lobby().OpenAutoExplorePanel(0, themaId);
    Tick(40);
    return *engine::GameObject::Find(kInfo)->GetComponent<Info>();
  }
  std::vector<std::string>& Calls() { return m_pRequests->m_lCalls; }
  // Runs the fail handler on a request made up here, without the web client. The api must be a
  // registered route, since the lookup is dereferenced directly.
  static void Fail(const std::string& api, int type) {
    WebServer::RequestData request(api, TolvyJson::PlainMap{}, true, WebServer::RequestData::Type::Play);
    ApiRoutes routes;
    routes.Find(api)->fail(request, type);
  }
  platform::ManualClock* m_pClock = nullptr;
  LobbyScene_Controller* m_pLobby = nullptr;
};

TEST_F(AutoExplorePanelsTest, EachListRowShowsItsThemesStateAndItsButtonLeadsOnFromThere) {
  AddCitizen(7, "Aron");
  struct Case {
    const char* name;
    bool clear;
    int srl;
    int state;
    const char* shown;  // the state part shown, "" for none
    const char* buttonKey;
  };
  // A serial of 0 means nobody is out. Exploring and returning share one state part, dead and
  // stopped another, and the button reads the same for these four.
  const Case cases[] = {
      {"locked", false, 0, 0, "State/Lock", "AUTO_EXPLORE_IMPOSSIBLE"},
      {"free", true, 0, 0, "State/Explore", "AUTO_EXPLORE_START"},
      {"exploring", true, 7, 1, "State/Explore", "AUTO_EXPLORE_TRACE"},
      {"returning", true, 7, 2, "State/Explore", "AUTO_EXPLORE_TRACE"},
      {"dead", true, 7, 3, "State/Die", "AUTO_EXPLORE_TRACE"},
      {"stopped", true, 7, 4, "State/Die", "AUTO_EXPLORE_TRACE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MapManager::ThemaData& thema = Out(1, c.srl, c.state);
    // Has to follow Out, which marks the theme as cleared.
    thema.m_isClear = c.clear;
    Lobby().OpenAutoExploreListPanel();
    Tick(40);
    const std::string row = kList + "/List/Table/Thema1";
    for (const char* part : {"State/Lock", "State/Explore", "State/Die"}) {
      // Compares all three parts, so a second one left visible fails as well.
      EXPECT_EQ(Shown(row + "/" + part), std::string(part) == c.shown) << part;
    }
    EXPECT_EQ(Shown(row + "/State/Explore/Lock"), c.clear && c.srl == 0);
    EXPECT_EQ(Label(row + "/InfoBtn/Label"), T(c.buttonKey));
    // From here on the list holds only what this tap sends.
    Calls().clear();
    Tap(row + "/InfoBtn");
    if (!c.clear) {
      ASSERT_TRUE(Shown(kOk));
      EXPECT_EQ(Label(kOk + "/Label"),
                LanguageManager::GetInst().GetText("AUTO_EXPLORE_CONDITION_NOT", T("MAP_100"), T("MAP_THEMA_NAME_1")));
      Tap(kOk + "/OkBtn");
    } else if (c.srl == 0) {
      EXPECT_TRUE(Calls().empty()) << "the picker opens at once";
      EXPECT_TRUE(Shown(kPicker));
      EXPECT_FALSE(Shown(kList));
      Lobby().CloseAutoExploreCitizenListPanel();
    } else {
      // Type 2 marks the request made from the list; the panel's periodic check uses 3 and a
      // missing citizen 5.
      EXPECT_EQ(Calls(), std::vector<std::string>{"AutoExploreUpdate 7/1 type 2"});
      EXPECT_TRUE(Shown(kList)) << "the info panel waits for the reply";
    }
    Lobby().CloseAutoExploreListPanel();
    Tick(40);
  }
}

TEST_F(AutoExplorePanelsTest, FastReturnPriceFollowsTheServerClockToItsEdges) {
  // Pins the rate at 5 rubies for 60 seconds, so the expected prices do not depend on the loaded
  // table.
  GlobalManager::GetInst().m_dGlobalMap["AUTO_FASE_RETURN_RUBY"] = "5";
  GlobalManager::GetInst().m_dGlobalMap["AUTO_FASE_RETURN_SECOND"] = "60";
  AddCitizen(7, "Aron");
  Out(1, 7, 2);
  Info& info = OpenInfo(1);
  // Seconds left until the return completes, and the price.
  const std::pair<int, int> cases[] = {{61, 10}, {60, 10}, {59, 5}, {0, 5}, {-30, 5}, {-60, 0}};
  for (const auto& [left, price] : cases) {
    SCOPED_TRACE(left);
    Thema(1).m_iAERetrunCompleteTs = static_cast<std::int32_t>(SubUtill::GetServerTime() + left);
    // The prices follow (left / 60 + 1) * 5 with division towards zero: 60 gives 2 * 5 = 10, 59
    // gives 1 * 5 = 5, -30 still gives 5, and -60 gives 0 * 5 = 0.
    EXPECT_EQ(info.GetFastRetrunRuby(), price);
    Tick(33);  // the half-second tick redraws the price
    EXPECT_EQ(Label(kButtons + "/Return/RubyReturnBtn/Label"),
              LanguageManager::GetInst().GetText("CUBE_RETURN", std::to_string(price)));
  }
}

TEST_F(AutoExplorePanelsTest, ExploringRechecksOnceTheDelayHasPassedAndOnlyOneCheckIsInFlight) {
  AddCitizen(7, "Aron");
  MapManager::ThemaData& thema = Out(1, 7, 1);
  thema.m_iAEEventDelayTs = 300;
  // One second short of the 300-second delay, so no check may go out yet.
  thema.m_iAERefreshTs = static_cast<std::int32_t>(kNow - 299);
  Info& info = OpenInfo(1);
  Tick(64);
  EXPECT_TRUE(Calls().empty()) << "299 s after the refresh";
  // The 50 seconds already stored plus the 100 since the start give 150.
  EXPECT_EQ(Label(kInfo + "/ExploreTime"), T("EXPLORE_TIME") + " : " + SubUtill::GetStringTimeBySecond(150.0f));
  // Brings the time since the refresh to exactly 300 seconds, which already counts as due.
  m_pClock->Advance(1000);
  Tick(64);
  EXPECT_EQ(Calls(), std::vector<std::string>{"AutoExploreUpdate 7/1 type 3"});
  Tick(128);
  EXPECT_EQ(Calls().size(), 1u) << "none while the first is in flight";
  // A refused check unlocks: the next tick asks again.
  Fail("autoExplore/check", 5);
  EXPECT_FALSE(info.IsSecondUpdateLock());
  Tap(kOk + "/OkBtn");
  // Enough frames for one half-second update. The refusal left the refresh time as it was, so the
  // check is still due.
  Tick(33);
  EXPECT_EQ(Calls().size(), 2u);
}

TEST_F(AutoExplorePanelsTest, TheLockClearsOnEveryPathThatEndsWithoutASuccess) {
  AddCitizen(7, "Aron");
  PlayerManager::GetInst().SetRuby(0);
  // Ten minutes left keep the price above zero, so an empty purse is refused and 100 rubies are
  // enough.
  Out(1, 7, 2).m_iAERetrunCompleteTs = static_cast<std::int32_t>(kNow + 600);
  Info& info = OpenInfo(1);
  // Too few rubies: refused here, nothing sent, the price label goes on.
  Tap(kButtons + "/Return/RubyReturnBtn");
  ASSERT_TRUE(Shown(kOk));
  EXPECT_EQ(Label(kOk + "/Label"), T("LACK_RUBY"));
  EXPECT_TRUE(Calls().empty());
  EXPECT_FALSE(info.IsSecondUpdateLock());
  Tap(kOk + "/OkBtn");
  // A refused request unlocks.
  PlayerManager::GetInst().SetRuby(100);
  Tap(kButtons + "/Return/RubyReturnBtn");
  EXPECT_EQ(Calls(), std::vector<std::string>{"AutoExploreFastReturnEnd 7 1"});
  // The lock is held from the tap until an answer comes, which keeps a second request from being
  // sent.
  EXPECT_TRUE(info.IsSecondUpdateLock());
  Fail("autoExplore/fastReturn", 2);
  EXPECT_FALSE(info.IsSecondUpdateLock());
  EXPECT_EQ(Label(kOk + "/Label"), "autoExplore/fastReturn\n2");
  Tap(kOk + "/OkBtn");
  // A give-up not confirmed unlocks; a confirmed one is sent with the pair.
  Out(1, 7, 3);
  // The theme changed while the panel was open, so the panel has to be told to switch to the
  // revival buttons.
  info.CharacterStateUpdate();
  Tick();
  Tap(kButtons + "/Rivaval/GiveUpBtn");
  // The lock is taken as soon as the question appears, before anything is sent, so Cancel has to
  // release it.
  EXPECT_TRUE(info.IsSecondUpdateLock());
  Tap(kOkCancel + "/CancelBtn");
  EXPECT_FALSE(info.IsSecondUpdateLock());
  Tap(kButtons + "/Rivaval/GiveUpBtn");
  Tap(kOkCancel + "/OkBtn");
  EXPECT_EQ(Calls().back(), "AutoExploreGiveUp 7 1");
  // No video to show: nothing locks; a watched one sends the revival.
  info.SetSecondUpdateLock(false);
  platform::sdk::FakeAd().SetReady(false);
  Tap(kButtons + "/Rivaval/RevivalAdBtn");
  EXPECT_FALSE(info.IsSecondUpdateLock());
  platform::sdk::FakeAd().SetReady(true);
  Tap(kButtons + "/Rivaval/RevivalAdBtn");
  EXPECT_TRUE(info.IsSecondUpdateLock());
  // Ends the video directly instead of ticking through it; the revival is sent only at this point.
  AdManager::Instance().EndAd();
  EXPECT_EQ(Calls().back(), "AutoExploreRevival 7 1");
}

TEST_F(AutoExplorePanelsTest, EachStateShowsItsGroupFigureAndTimeAndTheBagDecidesTheReExplore) {
  GlobalManager::GetInst().m_dGlobalMap["AUTO_DEFAULT_MAX_ITEM"] = "10";
  const auto citizen = AddCitizen(7, "Aron");
  struct Case {
    int state;
    int bag;
    const char* group;
    const char* animation;
    bool reExplore;
    bool red;
  };
  const Case cases[] = {{1, 0, "Normal", "run", false, false},    {2, 9, "Return", "run", true, false},
                        {2, 10, "Return", "run", false, true},    {3, 0, "Rivaval", "death", false, false},
                        {4, 0, "Normal", "walkheavy", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.state << " bag " << c.bag);
    // The citizen is shared by the passes, so the previous pass's items have to go first.
    citizen->m_lHaveItem.clear();
    // One entry carries the whole amount: the bag is measured by item counts, not by entries.
    if (c.bag > 0) citizen->m_lHaveItem.push_back(ItemManager::Item{101, c.bag});
    Out(1, 7, c.state).m_iAERetrunCompleteTs = static_cast<std::int32_t>(kNow + 60);
    Info& info = OpenInfo(1);
    for (const char* group : {"Normal", "Return", "Rivaval"}) {
      EXPECT_EQ(Shown(kButtons + "/" + group), std::string(group) == c.group) << group;
    }
    EXPECT_EQ(info.m_pCitizenSkeleton->m_strAnimation, c.animation);
    const int max = CharacterManager::GetInst().GetAutoItemMaxCount(*citizen);
    EXPECT_EQ(Label(kInfo + "/ItemCnt"), std::to_string(c.bag) + "/" + std::to_string(max));
    // Red text has a green channel of 0 and normal text one of 1, so a single channel tells them
    // apart. A bag exactly at its maximum is already red.
    EXPECT_EQ(info.m_pItemCntLabel->GetColor().g, c.bag >= max ? 0.0f : 1.0f);
    if (c.state == 2) {
      EXPECT_EQ(Shown(kButtons + "/Return/ReExploreBtn"), c.bag < max);
    }
    EXPECT_FALSE(Shown(kButtons + "/Rivaval/RevivalRubyBtn")) << "the ruby revival has no action";
    const bool stopped = c.state >= 3;
    EXPECT_EQ(info.m_pExploreTimeLabel->GetColor().g, stopped ? 0.0f : 1.0f);
    if (stopped) {
      // Once stopped, only the stored 50 seconds count; the 100 since the start are no longer
      // added.
      EXPECT_EQ(Label(kInfo + "/ExploreTime"), T("AUTO_EXPLORE_TOTAL_TIME") + " : " + SubUtill::GetStringTimeBySecond(50.0f));
      // The strips stand still and no check ever goes out.
      const float x = info.m_pScrollBack1.front()->GetTransform().GetLocalPosition().x;
      Calls().clear();
      // 1,000 seconds pass, so a check that was still running would have time to come due.
      m_pClock->Advance(1'000'000);
      Tick(64);
      EXPECT_EQ(info.m_pScrollBack1.front()->GetTransform().GetLocalPosition().x, x);
      EXPECT_TRUE(Calls().empty());
      // Takes the clock back to kNow, from which the next pass computes its times.
      m_pClock->Advance(-1'000'000);
    }
    Lobby().CloseAutoExplorePanel();
    Lobby().CloseAutoExploreListPanel();
    Tick(40);
  }
}

TEST_F(AutoExplorePanelsTest, AStripPastTheEdgeGoesToTheOtherEndOfItsSet) {
  std::vector<engine::GameObject*> strips;
  // The strips lie 1278 apart, and the first one stands right at the edge, so the smallest step to
  // the right pushes it over.
  for (const float x : {1001.0f, -277.0f, -1555.0f}) {
    engine::GameObject& strip = engine::GameObject::Create("Strip");
    strip.GetTransform().SetLocalPosition({x, 0.0f, 0.0f});
    strips.push_back(&strip);
  }
  Info::ScrollStrips(strips, 0.0001f);
  // It lands one strip width left of the leftmost: -1555 - 1278 = -2833.
  EXPECT_FLOAT_EQ(strips[0]->GetTransform().GetLocalPosition().x, -2833.0f + 0.0001f);
  EXPECT_EQ(Info::GetFirstScrollBack(strips), strips[0]);
  // Moving left, each strip past -1000 in turn goes behind the rightmost one.
  Info::ScrollStrips(strips, -1000.0f);
  const auto x = [&](int i) { return strips[static_cast<std::size_t>(i)]->GetTransform().GetLocalPosition().x; };
  EXPECT_NEAR(x(0), 1.0f, 1e-3f);
  EXPECT_NEAR(x(1), x(0) + 1278.0f, 1e-3f);
  EXPECT_NEAR(x(2), x(1) + 1278.0f, 1e-3f);
}

TEST_F(AutoExplorePanelsTest, AThemeWhoseCitizenIsNotInTheShelterShowsNobodyAndAsksTheServer) {
  AddCitizen(7, "Aron");
  Out(1, 8, 1);  // serial 8 is not in the shelter
  // Opened without OpenInfo, which expects the panel to come up.
  Lobby().OpenAutoExplorePanel(0, 1);
  Tick(40);
  EXPECT_FALSE(Shown(kInfo));
  EXPECT_EQ(Calls(), std::vector<std::string>{"AutoExploreUpdate 8/1 type 5"});
}

TEST_F(AutoExplorePanelsTest, PickerListsWhoMayGoAndSortsThem) {
  // Theme 1 accepts jobs 1 and 3; map 2 (level 3) accepts jobs 1, 2 and 3.
  const auto a = AddCitizen(1, "Aron", 0, 1);    // level 1, job 1
  const auto b = AddCitizen(2, "Bela", 900, 3);  // level 4, job 3
  const auto c = AddCitizen(3, "Cato", 400, 2);  // level 3, job 2: not for theme 1
  const auto d = AddCitizen(4, "Dina", 1600, 1);  // out on theme 2
  Out(2, 4, 1);
  // Mu enters the character list without AddCitizen and appears in neither expected list, so being
  // in that list is not enough to be offered.
  PlayerManager::GetInst().m_lCharacterList->push_back(MakeCharacter(5, "Mu", 1, 1));
  MapManager::GetInst().SetNowSelectThema(1);
  MapManager::GetInst().SetNowSelectMap(2);
  struct Case {
    int state;
    std::vector<std::string> names;  // Level, Up: most experience first
  };
  // State 0 filters by the theme's jobs and still lists Dina, who is out. State 2 filters by the
  // map's level 3, which drops Aron at level 1, and leaves Dina out despite her experience.
  const Case cases[] = {{0, {"Dina", "Bela", "Aron"}}, {2, {"Bela", "Cato"}}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.state);
    Lobby().OpenAutoExploreCitizenListPanel(k.state, true);
    Tick(40);
    std::vector<std::string> names;
    // Rows are numbered without gaps, so the first one not shown ends the list.
    for (int i = 0; Shown(kPicker + "/List/Grid/Row" + std::to_string(i)); ++i) {
      names.push_back(Label(kPicker + "/List/Grid/Row" + std::to_string(i) + "/Name"));
    }
    EXPECT_EQ(names, k.names);
    Lobby().CloseAutoExploreCitizenListPanel();
    Tick(40);
  }
  // Down by name; the job icons of the theme.
  Lobby().OpenAutoExploreCitizenListPanel(0, true);
  Tick(40);
  EXPECT_TRUE(Shown(kPicker + "/JobGrid/Job1"));
  EXPECT_TRUE(Shown(kPicker + "/JobGrid/Job3"));
  EXPECT_FALSE(Shown(kPicker + "/JobGrid/Job2"));
  Tap(kPicker + "/SortListBtn");
  Tap(kPicker + "/SortTypeListPanel/Name");
  Tap(kPicker + "/SortRankBtn");
  EXPECT_EQ(Label(kPicker + "/List/Grid/Row0/Name"), "Aron");
  EXPECT_EQ(Label(kPicker + "/List/Grid/Row2/Name"), "Dina");
  // The one out elsewhere ignores the tap; one short of HP is refused.
  Tap(kPicker + "/List/Grid/Row2");
  // Row 2 is Dina, out on theme 2: neither a popup nor a panel change follows.
  EXPECT_TRUE(Shown(kPicker));
  EXPECT_FALSE(Shown(kOk));
  // Changes the live citizen behind the open picker; a single missing point is enough for the
  // refusal.
  a->m_iHp -= 1;
  Tap(kPicker + "/List/Grid/Row0");
  ASSERT_TRUE(Shown(kOk));
  EXPECT_EQ(Label(kOk + "/Label"), T("AUTO_EXPLORE_HP_CONDITION"));
  Tap(kOk + "/OkBtn");
  Tap(kPicker + "/List/Grid/Row1");
  // Row 1 is Bela, at home with full HP, so the picker gives way to her info panel.
  EXPECT_TRUE(Shown("UI Root/CitizenInfoPanel"));
  EXPECT_FALSE(Shown(kPicker));
  // The challenge with nobody of its level shows its empty text.
  MapManager::GetInst().GetNowSelectMap()->m_iLevel = 20;
  Lobby().OpenAutoExploreCitizenListPanel(2, true);
  Tick(40);
  EXPECT_TRUE(Shown(kPicker + "/Empty"));
  EXPECT_EQ(Label(kPicker + "/Empty"), T("CITIZEN_ENTRY_EMPTY_EXPLORE"));
  (void)b;
  (void)c;
  (void)d;
}

}  // namespace
