// The two-button popup's OK and cancel actions, state by state, through the handler table
// the popup dispatches on: the lobby server actions with the side data they read, the
// checked actions on both sides of their limit, the market, the play scene, the review
// prompt, the games-service link, quitting, and the retry of a timed-out request.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/MarketManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "frame/LanguageManager.h"
#include "frame/PopupActions.h"
#include "frame/SubUtill.h"
#include "game/ApiRoutes.h"
#include "game/App.h"
#include "game/OkCancelActions.h"
#include "game/RecordingHandlers.h"
#include "model/ItemManager.h"
#include "model/MissionManager.h"
#include "net/PlayerManager.h"
#include "net/WebServerFixture.h"
#include "panels/citizens/CitizenPanels.h"
#include "panels/economy/EconomyPanels.h"
#include "panels/options/OptionPanels.h"
#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/sdk/SdkLog.h"
#include "services/NoahManager.h"
#include "services/AdManager.h"
#include "services/SocialManager.h"

namespace gametest {
namespace {

using State = UI_OkCancel::State;

// Writes the calls a popup handler makes into a shared log instead of acting on them, so a test
// can compare both the calls and their order.
class RecordingPlayController : public PlayScene_Controller {
 public:
  explicit RecordingPlayController(std::shared_ptr<Log> log) : m_pLog(std::move(log)) {}
  void OpenMarketPanel() override { m_pLog->push_back("Play.OpenMarketPanel()"); }
  // Logs the sizes at the moment of the call, which shows whether the handler emptied the finds
  // before leaving the scene or afterwards.
  void GoToLobbyScene() override {
    m_pLog->push_back("GoToLobbyScene(items " + std::to_string(m_dGetItemList.size()) + ", rescued " +
                      std::to_string(m_lGetCharacterList.size()) + ")");
  }
  void GameOver(float delay) override { m_pLog->push_back("GameOver(" + std::to_string(static_cast<int>(delay)) + ")"); }

 private:
  std::shared_ptr<Log> m_pLog;
};

// Gives a panel class a log and a name. Several panels write to one log, and the name in front
// tells which of them was called.
template <class Base>
class Recording : public Base {
 public:
  Recording(std::shared_ptr<Log> log, std::string name) : m_pLog(std::move(log)), m_strName(std::move(name)) {}

 protected:
  void Add(const std::string& what) { m_pLog->push_back(m_strName + "." + what); }
  std::shared_ptr<Log> m_pLog;
  std::string m_strName;
};

class RecordingInventoryPanel : public Recording<LobbyScene_InventoryPanel> {
 public:
  using Recording::Recording;
  void BundleOk() override { Add("BundleOk()"); }
};
class RecordingExploreReturnPanel : public Recording<LobbyScene_ExploreReturnPanel> {
 public:
  using Recording::Recording;
  void BundleOk() override { Add("BundleOk()"); }
};
class RecordingCitizenInfoPanel : public Recording<LobbyScene_CitizenInfoPanel> {
 public:
  using Recording::Recording;
  void CloseLevelUp() override { Add("CloseLevelUp()"); }
};
class RecordingSettingPanel : public Recording<LobbyScene_SettingPanel> {
 public:
  using Recording::Recording;
  void ClosePanel() override { Add("ClosePanel()"); }
};
class RecordingMarketPanel : public Recording<LobbyScene_MarketPanel> {
 public:
  using Recording::Recording;
  // A missing sale is logged as "null", so a failed lookup shows up as a differing log line and
  // not as a crash.
  void BuyProduct(const std::shared_ptr<MarketManager::MarketSaleData>& sale) override {
    Add("BuyProduct(" + (sale ? std::to_string(sale->m_iId) : std::string("null")) + ")");
  }
};

void ResetWorld() { App::ResetAll(); }

// Does what pressing OK does, without a popup: the state's number is the index into the handler
// table. An empty entry means that the state has no action, so the call then does nothing and the
// log stays as it was. A state beyond the table throws from at().
void Ok(State state, const PopupActions::SideData& side = nullptr) {
  const auto& handler = PopupActions::Get().okCancelOk.at(static_cast<std::size_t>(state));
  if (handler) handler(side);
}
// The same for the cancel button, which has a table of its own: a state can have an action for one
// button and none for the other.
void Cancel(State state, const PopupActions::SideData& side = nullptr) {
  const auto& handler = PopupActions::Get().okCancelCancel.at(static_cast<std::size_t>(state));
  if (handler) handler(side);
}

// Expected messages are looked up by key and not spelled out, so changing the wording of a text
// does not break a test.
std::string Text(std::string_view key) { return LanguageManager::GetInst().GetText(key); }

// Installs the real handlers over recording scene controllers. A test calls MakeLobby or MakePlay,
// since many handlers act on the running scene, then presses buttons with Ok and Cancel and
// compares the log.
class PopupStatesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWorld();
    OkCancelActions::Install();
    // The scene controllers are added to this object. It is created after ResetWorld so that the
    // reset does not sweep it away.
    m_pHolder = &engine::GameObject::Create("SceneController");
  }
  void TearDown() override { ResetWorld(); }

  /// A lobby scene with a selected citizen of serial 42.
  RecordingLobbyController& MakeLobby() {
    auto& lobby = m_pHolder->AddComponent<RecordingLobbyController>(m_pLog);
    // The request recorder shares the controller's log, so server calls and panel calls appear in
    // one sequence.
    lobby.m_pLobbyWebRequest = &m_pHolder->AddComponent<RecordingLobbyRequest>(m_pLog);
    lobby.m_pSelectCharacter = std::make_shared<CharacterManager::CharacterOwn>();
    lobby.m_pSelectCharacter->m_iId = 42;
    return lobby;
  }
  RecordingPlayController& MakePlay() { return m_pHolder->AddComponent<RecordingPlayController>(m_pLog); }

  // Creates a bare panel object. It starts active by default because many tests check that a
  // handler closes it.
  engine::GameObject& Panel(const char* name, bool active = true) {
    engine::GameObject& panel = engine::GameObject::Create(name);
    panel.SetActive(active);
    return panel;
  }

  std::shared_ptr<Log> m_pLog = std::make_shared<Log>();
  engine::GameObject* m_pHolder = nullptr;
};

// One button press and the complete log it must produce. An additional call fails the case just as
// a missing one does.
struct ActionCase {
  State state;
  const char* side;  // JSON side data, or null
  bool isCancel;
  std::vector<std::string> log;
};

TEST_F(PopupStatesTest, LobbyServerActionsWithTheirArguments) {
  RecordingLobbyController& lobby = MakeLobby();
  // Equipping reads the type from this item, giving EquipItem(42,3,77,false). Taking an item off
  // reads it from the open panel, giving EquipItem(42,2,0,true). The types 3 and 2 differ so that
  // a mix-up would show.
  lobby.m_pSelectItem = std::make_shared<ItemManager::ItemData>();
  lobby.m_pSelectItem->m_iId = 77;
  lobby.m_pSelectItem->m_iType = 3;
  engine::GameObject& equipPanel = Panel("EquipPanel");
  equipPanel.AddComponent<LobbyScene_EquipItemPanel>().m_iItemType = 2;
  lobby.m_pEquipItemListPanel = &equipPanel;
  // Two grades in mixed order. Removing all citizens must pick those of grade 2, ids 1 and 3, and
  // removing all mutants those of grade 1, ids 2 and 4, both in list order.
  for (const auto& [id, grade] : std::vector<std::pair<int, int>>{{1, 2}, {2, 1}, {3, 2}, {4, 1}}) {
    auto character = std::make_shared<CharacterManager::CharacterOwn>();
    character->m_iId = id;
    character->m_pData->m_iGrade = grade;
    PlayerManager::GetInst().m_lWaitCharacterList->push_back(character);
  }

  // Side data carries numbers both as JSON numbers and as strings: characterSrl is 5 while themaId
  // is "2", and both must arrive. The two cures for all cost 0 gold here, so the price check
  // passes without giving the player money.
  const std::vector<ActionCase> cases{
      {State::CureMutationKick, nullptr, false, {"RoomSlotExit(false,false)"}},
      {State::ProductCancel, nullptr, false, {"RoomSlotExit(false,false)"}},
      {State::GateRepair, nullptr, false, {"RepairGateReq()"}},
      {State::EquipItem, nullptr, false, {"EquipItem(42,3,77,false)"}},
      {State::ClearItem, nullptr, false, {"EquipItem(42,2,0,true)"}},
      {State::RpCureInfo, nullptr, false, {"RpCure(42,1)"}},
      {State::RpCureList, nullptr, false, {"RpCure(42,2)"}},
      {State::DesireClear, nullptr, false, {"DesireClear(42)"}},
      {State::DropOut, nullptr, false, {"DropOut()"}},
      {State::DecomposeItem, R"({"id":"15"})", false, {"DecomposeItem(15)"}},
      {State::InventoryUp, nullptr, false, {"InventoryLevelUp()"}},
      {State::MappingLogin, R"({"id":"mina01","pw":"pw1"})", false, {"MappingLogin(mina01,pw1)"}},
      {State::AutoExploreGiveup, R"({"characterSrl":5,"themaId":"2"})", false, {"AutoExploreGiveUp(5,2)"}},
      {State::StartTutorial, nullptr, true, {"ClearTutorial(true,false)"}},
      {State::CitizenAllRemoveOk, nullptr, false, {"RemoveCharacter(1,3, 2)"}},
      {State::MutationAllRemoveOk, nullptr, false, {"RemoveCharacter(2,4, 3)"}},
      {State::AllRpCureOccupationPanel, R"({"gold":0})", false, {"AllCitizenRpCure(1)"}},
      {State::AllRpCureOccupationCitizenListPanel, R"({"gold":0})", false, {"AllCitizenRpCure(2)"}},
  };
  for (const ActionCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    // Cleared for each case, so the comparison covers the calls of this press alone.
    m_pLog->clear();
    const PopupActions::SideData side = c.side != nullptr ? Json(c.side) : nullptr;
    if (c.isCancel) {
      Cancel(c.state, side);
    } else {
      Ok(c.state, side);
    }
    EXPECT_EQ(*m_pLog, c.log);
  }
}

TEST_F(PopupStatesTest, StatesWithoutAnOpenerOnlyClose) {
  // A lobby is present so that a handler which did act would leave a line in the log. An empty log
  // then means that nothing was called.
  MakeLobby();
  for (State state : {State::CitizenKick, State::WaitCitizenKick, State::WaitMutationKick, State::MissionChangeFree,
                      State::CitizenAllRemove, State::MutationAllRemove, State::ReStart}) {
    SCOPED_TRACE(static_cast<int>(state));
    Ok(state);
    Cancel(state);
  }
  EXPECT_TRUE(m_pLog->empty());
}

TEST_F(PopupStatesTest, CheckedActionsOnBothSidesOfTheirLimit) {
  RecordingLobbyController& lobby = MakeLobby();
  // The limit is inclusive: with 500 gold a price of 500 goes through, and 501 brings up the
  // LACK_GOLD message without a request.
  PlayerManager::GetInst().SetGold(500);
  Ok(State::AllRpCureOccupationPanel, Json(R"({"gold":500})"));
  Ok(State::AllRpCureOccupationPanel, Json(R"({"gold":501})"));

  OkCancelActions::Rules& rules = OkCancelActions::GetRules();
  int nowHp = 10;
  // The rule reads nowHp by reference, so changing the local variable changes the citizen between
  // two presses. At 10 of 11 hit points the cure is sent; at 11 of 11 there is nothing left to
  // speed up and a message appears instead.
  rules.getNowHp = [&](const CharacterManager::CharacterOwn&) { return nowHp; };
  rules.getMaxHp = [](const CharacterManager::CharacterOwn&) { return 11; };
  Ok(State::CitizenHpAccelCure);
  nowHp = 11;
  Ok(State::CitizenHpAccelCure);

  bool isCure = false;
  // The same idea for the mutant: not yet cured sends the request, cured by now shows the message.
  rules.getIsCure = [&](const CharacterManager::CharacterOwn&) { return isCure; };
  Ok(State::MutationPollutionLevelAccelCure);
  isCure = true;
  Ok(State::MutationPollutionLevelAccelCure);

  platform::ManualClock& clock = platform::InstallManualClock(1'700'000'000'000);
  auto recipe = std::make_shared<ItemManager::ItemRecipeData>();
  recipe->m_iId = 9;
  recipe->m_iNeedTime = 100;
  ItemManager::GetInst().m_lItemRecipeDataList.push_back(recipe);
  lobby.m_pSelectCharacter->m_iProductItemRecipeId = 9;
  // Started 99 seconds ago with 100 needed, so one second is left and speeding up still makes
  // sense. Advancing the clock by 1000 ms brings it to exactly 100, which already counts as
  // finished.
  lobby.m_pSelectCharacter->m_iSlotStartTime = SubUtill::GetServerTime() - 99;
  Ok(State::AccelProductItem);
  clock.Advance(1000);  // the production finished while the popup was open
  Ok(State::AccelProductItem);

  // Four pairs, each with the accepted press first and the refused one second. A refused press
  // leaves its message and no request.
  EXPECT_EQ(*m_pLog, (Log{"AllCitizenRpCure(1)", "Ok(" + Text("LACK_GOLD") + ",0)", "RoomSlotExit(false,true)",
                          "Ok(" + Text("CITIZEN_HP_ACCEL_CURE_CANCEL") + ",0)", "CureMutation(true,false)",
                          "Ok(" + Text("MUTATION_POLLUTION_LEVEL_ACCEL_CURE_CANCEL") + ",0)", "ProductItem(true,9)",
                          "Ok(" + Text("PRODUCT_ITEM_ACCEL_CANCEL") + ",0)"}));
}

TEST_F(PopupStatesTest, MissionChangeSendsTheSelectedAndTheNextMission) {
  MakeLobby();
  platform::InstallManualClock(1'700'000'000'000);
  MissionManager& missions = MissionManager::GetInst();
  missions.m_pSelectMissionData = std::make_shared<MissionManager::MissionData>();
  missions.m_pSelectMissionData->m_iId = 3;
  // Replaces the choice of the next mission with a fixed rule, so closing mission 3 proposes
  // mission 8.
  OkCancelActions::GetRules().pickNextMission = [](int closeId) {
    auto next = std::make_shared<MissionManager::MissionData>();
    next->m_iId = closeId + 5;
    return next;
  };
  // One second more than the free interval has passed, so the change is sent with true. Below,
  // exactly the interval has passed and it is sent with false: the comparison is strict.
  missions.m_iLastFreeMissionChangeTs = SubUtill::GetServerTime() - MissionManager::kFreeChangeSeconds - 1;
  Ok(State::MissionChange);
  missions.m_iLastFreeMissionChangeTs = SubUtill::GetServerTime() - MissionManager::kFreeChangeSeconds;
  Ok(State::MissionChange);
  EXPECT_EQ(*m_pLog, (Log{"MissionChange(3,8,true)", "MissionChange(3,8,false)"}));
}

TEST_F(PopupStatesTest, GoMarketLeavesThePanelItNames) {
  RecordingLobbyController& lobby = MakeLobby();
  engine::GameObject& black = Panel("BlackBG");
  engine::GameObject& info = Panel("CitizenInfo");
  engine::GameObject& map = Panel("MapSelect");
  lobby.m_pBlackBG = &black;
  lobby.m_pCitizenInfoPanel = &info;
  lobby.m_pMapSelectPanel = &map;

  Ok(State::GoMarket);  // no side data: only the market
  EXPECT_TRUE(black.IsActiveSelf());
  // The side data names the state the player came from. RpCureInfo closes the citizen panel and
  // the black background and opens the market with 2, while the map panel stays open until
  // MapSelect is named.
  Ok(State::GoMarket, Json(R"({"State":"RpCureInfo"})"));
  EXPECT_FALSE(black.IsActiveSelf());
  EXPECT_FALSE(info.IsActiveSelf());
  EXPECT_TRUE(map.IsActiveSelf());
  Ok(State::GoMarket, Json(R"({"State":"MapSelect"})"));
  EXPECT_FALSE(map.IsActiveSelf());
  EXPECT_EQ(*m_pLog, (Log{"OpenMarketPanel(0)", "OpenMarketPanel(2)", "OpenMarketPanel(0)"}));
}

TEST_F(PopupStatesTest, PlaySceneStates) {
  RecordingPlayController& play = MakePlay();
  play.m_pPlayWebRequest = &m_pHolder->AddComponent<RecordingPlayRequest>(m_pLog);
  engine::GameObject& explorer = Panel("Explorer");
  play.m_pChar = &explorer.AddComponent<Character>();
  play.m_pChar->m_fMoveSpeed = 3.5f;
  // Two kinds of item and one rescued citizen, so that the "items 0, rescued 0" logged for OK on
  // Dead proves that they were dropped before the scene change.
  play.m_dGetItemList = {{1, 2}, {5, 1}};
  play.m_lGetCharacterList.push_back(std::make_shared<CharacterManager::CharacterOwn>());

  Ok(State::GoMarket, Json(R"({"State":"MapSelect"})"));  // the side data is ignored here
  Ok(State::Revival);
  Cancel(State::Dead);
  Ok(State::Dead);
  EXPECT_EQ(*m_pLog, (Log{"Play.OpenMarketPanel()", "ExploreResurrection()", "GameOver(0)",
                          "GoToLobbyScene(items 0, rescued 0)"}));

  // Puts the game in the paused state in which the ad offer is answered. Cancelling must undo this
  // by setting the time scale to 1 and giving the explorer its move speed of 3.5 again.
  engine::Time::SetTimeScale(0.0f);
  Ok(State::AdBox);
  // An assertion, because the next line reads the first element.
  ASSERT_EQ(AdManager::Instance().GetPlayedAds().size(), 1u);
  EXPECT_EQ(AdManager::Instance().GetPlayedAds()[0].m_eState, AdManager::AdState::AdBox);
  Cancel(State::AdBox);
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
  EXPECT_EQ(play.m_pChar->m_fNowSpeed, 3.5f);
}

TEST_F(PopupStatesTest, ReviewPromptAndDeviceStates) {
  MakeLobby();
  // Both answers lead to another two-button popup: OK asks for a review, cancel asks for feedback.
  // Neither opens a link yet; that happens when the second popup is confirmed.
  Ok(State::Enjoy);
  Cancel(State::Enjoy);
  EXPECT_EQ(*m_pLog, (Log{"OkCancel(" + Text("REVIEW_OK") + ",22,true)", "OkCancel(" + Text("REVIEW_FEEDBACK") + ",21,true)"}));

  platform::Device& device = platform::Device::Instance();
  Ok(State::Review);
  Ok(State::Feedback);
  ASSERT_EQ(device.OpenedUrls().size(), 2u);
  EXPECT_EQ(device.OpenedUrls()[0], SubUtill::GetGameMarketLink());
  // rfind with position 0 tests whether the text starts with "mailto:". The address and the
  // subject are not checked.
  EXPECT_EQ(device.OpenedUrls()[1].rfind("mailto:", 0), 0u);

  Ok(State::Exit);
  Cancel(State::ReWebRequest);
  // Two ways out of the game: confirming Exit, and declining to retry a timed-out request. The
  // device counts both, and the test carries on.
  EXPECT_EQ(device.QuitCount(), 2);
}

TEST_F(PopupStatesTest, PanelStates) {
  RecordingLobbyController& lobby = MakeLobby();
  engine::GameObject& items = Panel("ItemList", false);
  engine::GameObject& returns = Panel("ExploreReturn", false);
  items.AddComponent<RecordingInventoryPanel>(m_pLog, "Inventory");
  returns.AddComponent<RecordingExploreReturnPanel>(m_pLog, "ExploreReturn");
  lobby.m_pItemListPanel = &items;
  lobby.m_pExploreReturnPanel = &returns;
  // RareSell and RareFuel confirm a bundle in whichever panel is open. With just the return panel
  // active it gets the call. When both are active the inventory goes first, and the return panel
  // is not called a second time.
  Ok(State::RareSell);  // neither panel open: nothing
  returns.SetActive(true);
  Ok(State::RareFuel);
  items.SetActive(true);
  Ok(State::RareSell);

  engine::GameObject& info = Panel("CitizenInfo");
  info.AddComponent<RecordingCitizenInfoPanel>(m_pLog, "CitizenInfo");
  lobby.m_pCitizenInfoPanel = &info;
  Ok(State::LevelUpClose);

  engine::GameObject& settings = Panel("Settings");
  settings.AddComponent<RecordingSettingPanel>(m_pLog, "Settings");
  lobby.m_pSettingPanel = &settings;
  // Closes the settings panel before opening the registration panel, an order the log below fixes.
  Ok(State::MappingIdAllready);

  auto sale = std::make_shared<MarketManager::MarketSaleData>();
  sale->m_iId = 6;
  MarketManager::GetInst().m_lMarketSaleDataList.push_back(sale);
  // Created under the panel's own object name and not stored in a lobby member, so the handler has
  // to find it by that name.
  Panel(LobbyScene_MarketPanel::kObjectName).AddComponent<RecordingMarketPanel>(m_pLog, "Market");
  // The side data holds just the id. The handler must look up the sale with id 6 in MarketManager,
  // or the log would not show 6.
  Ok(State::MarketProductConfirm, Json(R"({"id":6})"));

  EXPECT_EQ(*m_pLog, (Log{"ExploreReturn.BundleOk()", "Inventory.BundleOk()", "CitizenInfo.CloseLevelUp()",
                          "Settings.ClosePanel()", "OpenMappingRegistPanel()", "Market.BuyProduct(6)"}));
}

TEST_F(PopupStatesTest, MappingNeedsASignedInGamesServiceUser) {
  MakeLobby();
  // No user source is set yet, so nobody is signed in and neither button may send a request.
  Ok(State::Mapping);
  Cancel(State::Mapping);
  EXPECT_TRUE(m_pLog->empty());

  bool signedIn = true;
  // A replaceable account: signOut flips the flag that isSignedIn reads, so the test can see that
  // it was called.
  SocialManager::UserSource source;
  source.isSignedIn = [&] { return signedIn; };
  source.userId = [] { return std::string("g-user-7"); };
  source.signOut = [&] { signedIn = false; };
  SocialManager::GetInst().SetUserSource(std::move(source));
  Ok(State::Mapping);
  // Comes after OK because cancelling signs the user out, and OK would then find nobody to link.
  Cancel(State::Mapping);
  EXPECT_EQ(*m_pLog, Log{"UpdateChannel(1,g-user-7)"});
  EXPECT_FALSE(signedIn);
}

TEST_F(PopupStatesTest, EveryCancelClosesTheOfferWallBanner) {
  // Checked first because calling an empty std::function throws.
  ASSERT_TRUE(PopupActions::Get().closeOfferWallBanner);
  PopupActions::Get().closeOfferWallBanner();
  EXPECT_EQ(platform::sdk::CallsOf("offerwall", "closeBanner").size(), 1u);
}

// ---- the retry of a timed-out request ------------------------------------------------------

class ReWebRequestTest : public nettest::WebServerFixture {
 protected:
  void SetUp() override {
    WebServerFixture::SetUp();
    // The handler table is emptied and filled again after the server fixture is up, so that no
    // handler from another test is left in it.
    PopupActions::Reset();
    OkCancelActions::Install();
  }
  void TearDown() override {
    WebServerFixture::TearDown();
    PopupActions::Reset();
  }
};

TEST_F(ReWebRequestTest, OkSendsTheCurrentRequestAgain) {
  m_pStandin->Script("lobby/slow", standin::ScriptedReply::Delayed(1.0));
  Server().StartWebRequest("lobby/slow", {{"n", 1}}, true, WebServer::RequestData::Type::Play);
  // Queued behind the slow request. It shows below whether the retry keeps its place or goes to
  // the end of the queue.
  Server().StartWebRequest("lobby/next", {}, true, WebServer::RequestData::Type::Play);
  // At 64 times the speed, ten seconds of game time take about 0.16 seconds, so the limit is
  // reached while the scripted reply is still held back.
  engine::Time::SetTimeScale(64.0f);  // ten seconds of game time pass quickly
  ASSERT_TRUE(PumpUntil([&] { return !m_pController->OkCancelPopups().empty(); }));
  // Back to normal speed before the retry, which would otherwise have the same short time to get
  // its answer.
  engine::Time::SetTimeScale(1.0f);
  ASSERT_EQ(m_pController->OkCancelPopups()[0].m_eOkCancelState, UI_OkCancel::State::ReWebRequest);
  EXPECT_TRUE(Server().IsAbandoned());

  // Scripted before OK is pressed, so that the second attempt gets an immediate, well-formed
  // reply.
  m_pStandin->Script("lobby/slow", standin::ScriptedReply::Envelope(R"({"ret":{}})"));
  Ok(State::ReWebRequest);
  EXPECT_TRUE(Server().GetIsRequesting());
  ASSERT_TRUE(PumpUntilIdle());
  std::vector<std::string> sent;
  for (const auto& r : ApiRequests()) sent.push_back(r.api);
  // The slow request appears twice and the queued one after it: OK repeats the current request and
  // does not skip to the next.
  EXPECT_EQ(sent, (std::vector<std::string>{"lobby/slow", "lobby/slow", "lobby/next"}));
  EXPECT_TRUE(m_pRoutes->Logged("complete:lobby/slow"));
}

}  // namespace
}  // namespace gametest
