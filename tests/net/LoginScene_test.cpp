// The login scene end to end inside the process: the scene built by its builder, the real
// server client and route table against the stand-in, driven frame by frame through the UI.
//
// Sections: start-up, returning players, new guest and registration, games-service sign-in,
// version gate and failures, back key and crash popup.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/AbilityTableManager.h"
#include "data/CsvManager.h"
#include "data/GlobalManager.h"
#include "data/GuideManager.h"
#include "data/MapManager.h"
#include "data/MarketManager.h"
#include "data/MissileManager.h"
#include "data/MonsterManager.h"
#include "data/RewardManager.h"
#include "data/StageManager.h"
#include "data/StorageManager.h"
#include "engine/core/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextInput.h"
#include "explore/ObjPoolManager.h"
#include "frame/ResourcesManager.h"
#include "model/BuffManager.h"
#include "model/CharacterManager.h"
#include "model/InventoryManager.h"
#include "model/ItemManager.h"
#include "model/MissionManager.h"
#include "pvp/PvPState.h"
#include "platform/sdk/SdkLog.h"
#include "platform/sdk/Sdks.h"
#include "services/InAppManager.h"
#include "services/NoahManager.h"
#include "services/AdManager.h"
#include "services/SocialManager.h"
#include "support/LoginSceneFixture.h"

namespace logintest {
namespace {

using State = UI_Ok::State;

class LoginSceneTest : public LoginSceneFixture {};

// ---- start-up ---------------------------------------------------------------------------

TEST_F(LoginSceneTest, StartRebuildsTheManagersAndShowsLogoThenMainPanel) {
  // Dirties three managers before the load. An instance that survived would still show 999 gold,
  // the nation code or the null floor entry, so the checks after the first frame tell a rebuild
  // from a mere default.
  PlayerManager::GetInst().SetGold(999);
  PlayerManager::GetInst().m_strNationCode = "KR";
  RoomManager::GetInst().m_lRoomFloorData->push_back(nullptr);
  LoadLoginScene();
  Tick();

  EXPECT_EQ(PlayerManager::GetInst().GetGold(), 0);
  EXPECT_EQ(PlayerManager::GetInst().m_strNationCode, "");
  EXPECT_TRUE(RoomManager::GetInst().m_lRoomFloorData->empty());
  EXPECT_EQ(engine::Application::GetTargetFrameRate(), 60);
  EXPECT_EQ(engine::Application::GetSleepTimeout(), engine::Application::kNeverSleep);
  EXPECT_TRUE(platform::GamesService::Instance().IsActivated());
  EXPECT_TRUE(ErrorExceptionManager::HasInstance());
  // Counts of exactly one also catch a start that runs an SDK's set-up twice.
  EXPECT_EQ(platform::sdk::CallsOf("ad", "initialize").size(), 1u);
  EXPECT_EQ(platform::sdk::CallsOf("ad", "preload").size(), 1u);
  EXPECT_EQ(platform::sdk::CallsOf("offerwall", "connect").size(), 1u);
  // The rebuilt language store starts in Japanese, so the title is the Japanese logo.
  EXPECT_EQ(LanguageManager::GetInst().GetBaseLanguage(), "Japanese");
  // The title is looked up among inactive objects too, since the main panel is still hidden at
  // this point.
  auto* title = engine::GameObject::FindIncludingInactive(Path("Main/Title"))->GetComponent<engine::ui::Sprite>();
  EXPECT_EQ(title->GetSpriteName(), "login_logo_jap");
  auto* version = engine::GameObject::FindIncludingInactive(Path("Main/Version"))->GetComponent<engine::ui::Label>();
  EXPECT_EQ(version->GetFont(), "login_font");

  // Logo after two frames, main panel 3 s later, the first request 3 s after that.
  Tick(2);
  EXPECT_TRUE(IsShown(Path("Logo")));
  EXPECT_TRUE(platform::Screen::Instance().IsFullScreen());
  EXPECT_FALSE(IsShown(Path("Main")));
  // The limit is 200 frames: 3 s of 64 frames and 8 to spare.
  EXPECT_TRUE(PumpUntil([this] { return IsShown(Path("Main")); }, 3 * 64 + 8));
  EXPECT_FALSE(IsShown(Path("Logo")));
  EXPECT_TRUE(IsShown(Path("Warning")));
  // The main panel is up but the handshake has not gone out, which separates the two 3 s waits.
  EXPECT_TRUE(PostedApis().empty());
  // The client sends it on time; the stand-in's thread sees it as soon as the transfer lands.
  EXPECT_TRUE(PumpUntil([this] { return WebServer::Instance().GetIsRequesting() || !PostedApis().empty(); }, 3 * 64 + 8));
  EXPECT_TRUE(PumpUntilWithin([this] { return !PostedApis().empty(); }));
  EXPECT_EQ(Label(Path("Main/Version")), "Shipping2 Ver.1.5.1 (191029)");
  EXPECT_EQ(AdbrixManager::Instance().GetShownNotices(), std::vector<std::string>{"maintenance"});
  EXPECT_EQ(AnalyticsManager::GetInst().GetRecordedEvents("AppRunSuccess").size(), 1u);
}

/// One manager singleton: a change that only a live instance keeps, and whether the
/// instance is a new one (the change is gone).
struct ManagerMark {
  const char* name;
  // Runs before the scene loads. The value has to differ from what a fresh instance starts with,
  // for example 999 gold against 0, or the check could not tell old from new.
  std::function<void()> mark;
  // Runs after the load and has to read the same field that mark changed.
  std::function<bool()> isNew;
};

/// The 22 managers the login start rebuilds, in their reset order.
std::vector<ManagerMark> RebuiltManagers() {
  // Null entries are enough as marks because the checks look at emptiness alone. Emptiness holds
  // just after the start, as the tables are not loaded until the handshake has been answered. The
  // language entry looks for its own marked text instead, so it does not depend on the store being
  // empty.
  return {
      {"AbilityTableManager", [] { AbilityTableManager::GetInst().m_lAbilityDataList.push_back(nullptr); },
       [] { return AbilityTableManager::GetInst().m_lAbilityDataList.empty(); }},
      {"BuffManager", [] { BuffManager::GetInst().m_lSelectPrepareBuffIds.push_back(1); },
       [] { return BuffManager::GetInst().m_lSelectPrepareBuffIds.empty(); }},
      {"CharacterManager", [] { CharacterManager::GetInst().m_lFirstNameList.push_back("Ada"); },
       [] { return CharacterManager::GetInst().m_lFirstNameList.empty(); }},
      {"CsvManager", [] { CsvManager::GetInst().m_pCsvs.push_back(nullptr); },
       [] { return CsvManager::GetInst().m_pCsvs.empty(); }},
      {"GlobalManager", [] { GlobalManager::GetInst().m_dGlobalMap["MAX_HAPPINESS"] = "9"; },
       [] { return GlobalManager::GetInst().m_dGlobalMap.empty(); }},
      {"InventoryManager", [] { InventoryManager::GetInst().m_lInventoryDataList.push_back(nullptr); },
       [] { return InventoryManager::GetInst().m_lInventoryDataList.empty(); }},
      {"ItemManager", [] { ItemManager::GetInst().m_lItemDataList.push_back(nullptr); },
       [] { return ItemManager::GetInst().m_lItemDataList.empty(); }},
      {"LanguageManager", [] { LanguageManager::GetInst().AddText("MARKED_TEXT", "k", "j"); },
       [] { return !LanguageManager::GetInst().HasText("MARKED_TEXT"); }},
      {"MapManager", [] { MapManager::GetInst().m_lUnlockConditionDataList.push_back(nullptr); },
       [] { return MapManager::GetInst().m_lUnlockConditionDataList.empty(); }},
      {"MarketManager", [] { MarketManager::GetInst().m_lMarketSaleDataList.push_back(nullptr); },
       [] { return MarketManager::GetInst().m_lMarketSaleDataList.empty(); }},
      {"MissileManager", [] { MissileManager::GetInst().m_lMissileDataList.push_back(nullptr); },
       [] { return MissileManager::GetInst().m_lMissileDataList.empty(); }},
      {"MissionManager", [] { MissionManager::GetInst().m_lMissionDataList.push_back(nullptr); },
       [] { return MissionManager::GetInst().m_lMissionDataList.empty(); }},
      {"MonsterManager", [] { MonsterManager::GetInst().m_lMonsterDataList.push_back(nullptr); },
       [] { return MonsterManager::GetInst().m_lMonsterDataList.empty(); }},
      // Nothing at the login start asks for the pools, so a destroyed manager stays gone.
      {"ObjPoolManager", [] { ObjPoolManager::GetInst(); }, [] { return !ObjPoolManager::HasInstance(); }},
      {"PlayerManager", [] { PlayerManager::GetInst().SetGold(999); },
       [] { return PlayerManager::GetInst().GetGold() == 0; }},
      {"PvPManager", [] { PvPManager::GetInst().m_isWin = true; }, [] { return !PvPManager::GetInst().m_isWin; }},
      {"ResourcesManager", [] { ResourcesManager::GetInst().GetBoxMap()["box"] = nullptr; },
       [] { return ResourcesManager::GetInst().GetBoxMap().empty(); }},
      {"RewardManager", [] { RewardManager::GetInst().m_lDailyRewardDataList.push_back(nullptr); },
       [] { return RewardManager::GetInst().m_lDailyRewardDataList.empty(); }},
      {"RoomManager", [] { RoomManager::GetInst().m_lRoomFloorData->push_back(nullptr); },
       [] { return RoomManager::GetInst().m_lRoomFloorData->empty(); }},
      {"SceneTransManager", [] { SceneTransManager::GetInst().m_iGateHp = 5; },
       [] { return SceneTransManager::GetInst().m_iGateHp == 0; }},
      {"StageManager", [] { StageManager::GetInst().m_lStageDataList.push_back(nullptr); },
       [] { return StageManager::GetInst().m_lStageDataList.empty(); }},
      {"StorageManager", [] { StorageManager::GetInst().m_iNowStorageCount = 3; },
       [] { return StorageManager::GetInst().m_iNowStorageCount == 0; }},
  };
}

TEST_F(LoginSceneTest, StartRebuildsExactlyTheTwentyTwoManagersAndKeepsTheOthers) {
  const std::vector<ManagerMark> rebuilt = RebuiltManagers();
  // Pins the list's length; a dropped entry would otherwise just shorten the loops and go
  // unnoticed.
  ASSERT_EQ(rebuilt.size(), 22u);
  // Marks them all before the one load, so a single start has to replace the whole set.
  for (const ManagerMark& manager : rebuilt) manager.mark();
  // The occupation state, the guide catalogue and the two service wrappers stay.
  InvasionManager::GetInst().m_isInvasionGetReward = true;
  // The size is later expected to be exactly 1, so the list may be neither cleared nor filled by
  // the start.
  GuideManager::GetInst().m_lGuideList.push_back(nullptr);
  AnalyticsManager::GetInst().CustomEvent("Marked", {});
  // The source returns a fixed id; reading that id after the load shows that the wrapper still
  // holds the function it was given.
  SocialManager::GetInst().SetUserSource({nullptr, [] { return std::string("player-1"); }, nullptr, nullptr});
  // Remembers the address, to compare it with the instance found after the load.
  const WebServer* server = &WebServer::Instance();

  LoadLoginScene();
  Tick();

  // A non-fatal check with the name attached, so one run reports each manager that kept its mark.
  for (const ManagerMark& manager : rebuilt) EXPECT_TRUE(manager.isNew()) << manager.name;
  EXPECT_TRUE(InvasionManager::GetInst().m_isInvasionGetReward);
  EXPECT_EQ(GuideManager::GetInst().m_lGuideList.size(), 1u);
  EXPECT_EQ(AnalyticsManager::GetInst().GetRecordedEvents("Marked").size(), 1u);
  EXPECT_EQ(SocialManager::GetInst().GetUserId(), "player-1");
  EXPECT_EQ(&WebServer::Instance(), server);
}

TEST_F(LoginSceneTest, LoadingDotsCycleOneToNineThenEmpty) {
  LoadLoginScene();
  auto* state = engine::GameObject::FindIncludingInactive(Path("Main/StateLabel"))->GetComponent<engine::ui::Label>();
  std::vector<std::size_t> seen;
  // Stops at 11 recorded lengths or after 44 frames. The first frame gives the starting length and
  // ten changes at 4 frames each need 40 more, so 41 are enough.
  for (int i = 0; i < 4 * 11 && seen.size() < 11; ++i) {
    const std::string before = state->GetText();
    Tick();
    // Records a length when the text changes, plus the first one unconditionally, so frames
    // without a change add no duplicates.
    if (state->GetText() != before || seen.empty()) seen.push_back(state->GetText().size());
  }
  // One step per 0.05 s (4 frames of 1/64 s): 1, 2, ..., 9 dots, then none.
  const std::vector<std::size_t> expected{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0};
  // The cap at the recorded size keeps the end iterator inside the vector; a run that came up
  // short then fails as a mismatch.
  EXPECT_EQ(std::vector<std::size_t>(seen.begin(), seen.begin() + std::min<std::size_t>(seen.size(), 11)), expected);
}

// ---- returning players --------------------------------------------------------------------

TEST_F(LoginSceneTest, ReturningGuestSignsInWithoutAnyPanelAndTouchGoesToLobby) {
  AgreedTerms();
  platform::Settings::Get().SetString("LoginType", "GUEST");
  platform::Settings::Get().SetString("GuestLoginID", "guest-7");
  m_kPlayers.Add(0, "guest-7", "Hana");
  // A fixed clock makes the server time stamp checked below come out as the same number on each
  // run. It has to be in place before the login reply is applied.
  platform::Clock::Set(std::make_unique<platform::ManualClock>(1700000000000));

  LoadLoginScene();
  bool panelSeen = false;
  ASSERT_TRUE(PumpUntil([&] {
    // Samples the panels at each poll, because one that flashed up and closed again would be
    // missed by a look at the end.
    panelSeen = panelSeen || IsShown(Path("SelectLoginTypePanel")) || IsShown(Path("Main/ProvisionBack")) ||
                IsShown(Path("RegistPanel"));
    return Label(Path("Main/StateLabel")) == Text("TOUCH_SCREEN");
  }));
  // Puts the clock back once the sign-in is over, so the steps after it do not run on the fixed
  // time.
  platform::Clock::Reset();
  EXPECT_FALSE(panelSeen);
  // Compares the whole list in order, so a second login or a stray registration would fail here as
  // well.
  EXPECT_EQ(PostedApis(), (std::vector<std::string>{"getClientSync", "login"}));
  EXPECT_EQ(m_lLoadedTables, (std::vector<std::string>{"global", "language_system"}));

  const auto login = LastRequest("login");
  ASSERT_NE(login, nullptr);
  // Compares the full text, which pins the field order and the types: the client version is a
  // string, the bundle version a number, and a missing email is sent as null rather than left out.
  EXPECT_EQ(login->ToString(),
            R"({"platformType":1,"channel":[0,"guest-7"],"clientVer":"51","assetBundleVer":106,)"
            R"("deviceId":"headless-device","email":null,"noahId":")" + NoahManager::Instance().GetDeviceId() + "\"}");
  // The offer wall's id is its own, not the device's.
  EXPECT_TRUE(NoahManager::Instance().GetDeviceId().starts_with("noah-"));

  // The reply's profile part.
  PlayerManager& player = PlayerManager::GetInst();
  EXPECT_EQ(player.m_strSessionId, "sess-777");
  EXPECT_EQ(player.GetNickName(), "Hana");
  EXPECT_EQ(player.GetGold(), 500);
  EXPECT_EQ(SubUtill::m_iServerTimeStamp, 10);
  EXPECT_EQ(platform::Settings::Get().GetString("LoginType"), "GUEST");
  EXPECT_EQ(platform::Settings::Get().GetString("NickName"), "Hana");
  // The account-transfer password is neither kept nor stored.
  EXPECT_EQ(platform::Settings::Get().Serialise().find("transfer-secret-1"), std::string::npos);

  EXPECT_TRUE(IsShown(Path("Main/InquireBtn")));
  EXPECT_EQ(Label(Path("Main/InquireBtn/Label")), Text("INQUIRE"));

  // The support mail names the user serial, never the guest id (the guest's credential).
  ASSERT_TRUE(m_kDriver.Tap(Path("Main/InquireBtn")));
  // back() needs a non-empty list, so this check has to stop the test first.
  ASSERT_FALSE(platform::Device::Instance().OpenedUrls().empty());
  const std::string mail = platform::Device::Instance().OpenedUrls().back();
  EXPECT_NE(mail.find("777"), std::string::npos) << mail;
  EXPECT_EQ(mail.find("guest-7"), std::string::npos) << mail;

  // The store starts on the touch that leaves the login scene, not during sign-in: no call before
  // the tap, one after it.
  EXPECT_TRUE(platform::sdk::CallsOf("store", "initialize").empty());
  ASSERT_TRUE(m_kDriver.Tap(Path("Main/BackGround")));
  EXPECT_EQ(platform::sdk::CallsOf("store", "initialize").size(), 1u);
  EXPECT_TRUE(PumpUntil([] { return engine::SceneManager::GetActiveSceneName() == "LobbyScene"; }, 64));
  // Both sides are the list pointer itself, so the lobby works on the player's own list rather
  // than on a copy.
  EXPECT_EQ(SceneTransManager::GetInst().GetCharacterOwnList(), PlayerManager::GetInst().m_lCharacterList);
  EXPECT_EQ(SceneTransManager::GetInst().GetLobbyViewPoint(), SceneTransManager::ViewPoint::ePlayerView);
}

TEST_F(LoginSceneTest, RestartRebuildsTheProfileAndSignsInAgain) {
  AgreedTerms();
  platform::Settings::Get().SetString("LoginType", "GUEST");
  platform::Settings::Get().SetString("GuestLoginID", "guest-7");
  m_kPlayers.Add(0, "guest-7", "Hana");
  LoadLoginScene();
  ASSERT_TRUE(RunToTouchScreen());
  // Kept to tell the first run's list from the one the restart makes.
  const CharacterManager::CharacterOwnListPtr firstCitizens = PlayerManager::GetInst().m_lCharacterList;
  WebServer* const server = &WebServer::Instance();

  // A restart loads the login scene again, as the popups' ReStart does.
  AutoFade::LoadLevel("LoginScene");
  // The label still reads as ready from the first run, so waiting for it straight away could
  // succeed on the old state. This waits until the profile has been reset: no list, or no session
  // id.
  ASSERT_TRUE(PumpUntil([] { return PlayerManager::GetInst().m_lCharacterList == nullptr ||
                                    !PlayerManager::GetInst().m_strSessionId.has_value(); }));
  EXPECT_NE(PlayerManager::GetInst().m_lCharacterList, firstCitizens);
  ASSERT_TRUE(RunToTouchScreen());
  EXPECT_EQ(&WebServer::Instance(), server);
  // One notice per run; the count of two also shows that this manager outlives the restart.
  EXPECT_EQ(AdbrixManager::Instance().GetShownNotices().size(), 2u);
  EXPECT_EQ(PostedApis(), (std::vector<std::string>{"getClientSync", "login", "getClientSync", "login"}));
  // The same table version comes from the archive cache the second time.
  std::size_t downloads = 0;
  // Table archives are fetched with GET and API calls are posted, so counting GETs counts
  // downloads. A second fetch would make it 2.
  for (const auto& request : m_pStandin->Requests()) downloads += request.method == "GET" ? 1 : 0;
  EXPECT_EQ(downloads, 1u);
  EXPECT_EQ(PlayerManager::GetInst().m_strSessionId, "sess-777");
}

TEST_F(LoginSceneTest, UnknownStoredLoginTypeOpensTheLoginTypePanel) {
  AgreedTerms();
  // Not one of the stored types that lead to a sign-in, so the flow falls back to asking the
  // player.
  platform::Settings::Get().SetString("LoginType", "FACEBOOK");
  LoadLoginScene();
  ASSERT_TRUE(PumpUntil([this] { return IsShown(Path("SelectLoginTypePanel")); }));
  auto* social = engine::GameObject::Find(Path("SelectLoginTypePanel/SocialBtn"))->GetComponent<engine::ui::Sprite>();
  EXPECT_EQ(social->GetSpriteName(), "login_google");
  // Cancel on the guest warning leaves the panel up and sends nothing.
  ASSERT_TRUE(m_kDriver.Tap(Path("SelectLoginTypePanel/GuestBtn")));
  ASSERT_TRUE(m_kDriver.Tap("UI Root/FeedbackPanel/OkCancelBack/CancelBtn"));
  EXPECT_FALSE(IsOkCancelShown());
  EXPECT_TRUE(IsShown(Path("SelectLoginTypePanel")));
  // Lets outstanding work finish first; otherwise a login sent late would slip past the check
  // below.
  PumpUntilIdle();
  EXPECT_EQ(PostedApis(), std::vector<std::string>{"getClientSync"});
}

// ---- new guest and registration -------------------------------------------------------------

class NewGuestTest : public LoginSceneTest {
 protected:
  /// Terms, login type, guest warning, "login" failing with type 1: the registration panel.
  void ReachRegistration() {
    // Agrees to no terms beforehand, so the terms panel comes first. It returns void because the
    // ASSERT macros leave the function with a plain return.
    LoadLoginScene();
    ASSERT_TRUE(PumpUntil([this] { return IsShown(Path("Main/ProvisionBack")); }));
    EXPECT_EQ(Label(Path("Main/ProvisionBack/UseRule")),
              LanguageManager::GetInst().GetText("AGREE", Text("USE_RULE")));
    EXPECT_EQ(Label(Path("Main/ProvisionBack/PersonalInfomation")),
              LanguageManager::GetInst().GetText("AGREE", Text("PERSONAL_INFOMATION_POLICY")));

    // OK with a toggle off does nothing.
    ASSERT_TRUE(m_kDriver.Tap(Path("Main/ProvisionBack/Provision1")));
    ASSERT_TRUE(m_kDriver.Tap(Path("Main/ProvisionBack/OkBtn")));
    EXPECT_TRUE(IsShown(Path("Main/ProvisionBack")));
    EXPECT_EQ(platform::Settings::Get().GetInt("Provision"), 0);

    ASSERT_TRUE(m_kDriver.Tap(Path("Main/ProvisionBack/Provision2")));
    ASSERT_TRUE(m_kDriver.Tap(Path("Main/ProvisionBack/OkBtn")));
    EXPECT_FALSE(IsShown(Path("Main/ProvisionBack")));
    // The agreement is stored on the accepted OK; it was still 0 after the refused one.
    EXPECT_EQ(platform::Settings::Get().GetInt("Provision"), 1);
    ASSERT_TRUE(IsShown(Path("SelectLoginTypePanel")));

    // The guest button opens the warning and goes no further by itself; the warning's OK closes
    // the panel and starts the login.
    ASSERT_TRUE(m_kDriver.Tap(Path("SelectLoginTypePanel/GuestBtn")));
    ASSERT_TRUE(IsOkCancelShown());
    EXPECT_EQ(OkCancelState(), UI_OkCancel::State::GuestLoginWarning);
    EXPECT_EQ(OkCancelText(), Text("GUEST_LOGIN_WARNING"));
    EXPECT_TRUE(IsShown("UI Root/FeedbackPanel/OkCancelBack/Caution"));
    ASSERT_TRUE(m_kDriver.Tap("UI Root/FeedbackPanel/OkCancelBack/OkBtn"));
    EXPECT_FALSE(IsShown(Path("SelectLoginTypePanel")));

    ASSERT_TRUE(PumpUntil([this] { return IsShown(Path("RegistPanel")); }));
    EXPECT_FALSE(IsOkShown());  // type 1 opens the registration without a popup
    const auto login = LastRequest("login");
    ASSERT_NE(login, nullptr);
    // Channel 0 is the guest channel; the games-service sign-in further down uses 1.
    EXPECT_EQ(TolvyJson::ReadArray(*login, "channel")->ToString(), R"([0,""])");
  }

  // Looks the field up anew at each call and dereferences the result directly, so the registration
  // panel has to be open when it is called.
  engine::ui::TextInput& NickInput() {
    return *engine::GameObject::Find(Path("RegistPanel/NickNameInput"))->GetComponent<engine::ui::TextInput>();
  }
};

TEST_F(NewGuestTest, TermsLoginTypeWarningRegistrationAndTouchToStart) {
  ReachRegistration();
  EXPECT_EQ(Label(Path("RegistPanel/NickNameInput/Label")), Text("INPUT_NICKNAME"));
  ASSERT_TRUE(m_kDriver.Type(Path("RegistPanel/NickNameInput"), "Hero"));
  ASSERT_TRUE(m_kDriver.Tap(Path("RegistPanel/OkBtn")));
  ASSERT_TRUE(RunToTouchScreen());

  const auto regist = LastRequest("regist");
  ASSERT_NE(regist, nullptr);
  // The same fields as a login plus the name. The channel's id is null, since a new guest has none
  // until the server gives one.
  EXPECT_EQ(regist->ToString(),
            R"({"platformType":1,"channel":[0,null],"clientVer":"51","assetBundleVer":106,)"
            R"("deviceId":"headless-device","name":"Hero","email":null,"noahId":")" +
                NoahManager::Instance().GetDeviceId() + "\"}");
  EXPECT_FALSE(IsShown(Path("RegistPanel")));
  EXPECT_EQ(platform::Settings::Get().GetInt("LastSelectMapId"), 1);
  // The id comes from the registration reply and is stored under the key a returning guest signs
  // in with, so the next start needs no panel.
  EXPECT_EQ(platform::Settings::Get().GetString("GuestLoginID"), "guest-new");
  EXPECT_EQ(platform::Settings::Get().GetString("LoginType"), "GUEST");
  EXPECT_TRUE(m_kDriver.CanTap(Path("Main/BackGround")));
  // No second login follows: the registration reply itself completes the sign-in.
  EXPECT_EQ(PostedApis(), (std::vector<std::string>{"getClientSync", "login", "regist"}));
}

TEST_F(NewGuestTest, ReturnInTheNicknameFieldRegistersAsOkDoes) {
  ReachRegistration();
  ASSERT_TRUE(m_kDriver.Type(Path("RegistPanel/NickNameInput"), "Hero"));
  // The key press names no target, so the field has to hold the focus for Return to reach it.
  ASSERT_TRUE(NickInput().IsFocused());
  engine::Input::PressKey(engine::KeyCode::Return);
  ASSERT_TRUE(RunToTouchScreen());
  const auto regist = LastRequest("regist");
  ASSERT_NE(regist, nullptr);
  EXPECT_EQ(TolvyJson::ReadString(*regist, "name"), "Hero");
  EXPECT_FALSE(IsShown(Path("RegistPanel")));
}

TEST_F(NewGuestTest, NicknameWiderThan256PixelsIsTrimmedFromTheEnd) {
  ReachRegistration();
  // 52 capitals, far wider than the field allows, so some of them have to go.
  const std::string typed = "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ";
  ASSERT_TRUE(m_kDriver.Type(Path("RegistPanel/NickNameInput"), typed));
  engine::ui::TextInput& input = NickInput();
  ASSERT_FALSE(input.GetValue().empty());
  EXPECT_LT(input.GetValue().size(), typed.size());
  // rfind limited to position 0 matches only at the start, so this checks that what is left is a
  // prefix of the typed text and that characters were dropped from the end.
  EXPECT_EQ(typed.rfind(input.GetValue(), 0), 0u) << input.GetValue();
  // Together with the check after the next character this pins the longest prefix that fits;
  // trimming one letter too many would fail there.
  EXPECT_LE(input.GetLabel()->GetPrintedWidth(), LoginScene_Controller::kNickNameMaxWidth);
  // One more character would not fit.
  input.GetLabel()->SetText(input.GetValue() + typed[input.GetValue().size()]);
  // The text was set on the label, not on the input, so it bypasses the trimming and can be
  // measured over the limit.
  EXPECT_GT(input.GetLabel()->GetPrintedWidth(), LoginScene_Controller::kNickNameMaxWidth);
}

TEST_F(NewGuestTest, RefusedNicknamesGiveTheirPopupsAndSendNothing) {
  ReachRegistration();
  // Added after the scene is up, because the login start rebuilds the language store and would
  // throw the word away.
  LanguageManager::GetInst().m_lProhibitLanguage.push_back("badword");
  struct Case {
    std::string value;
    std::string textId;
  };
  // "xxBadWordxx" shows that the listed word is found inside a longer name and whatever its case;
  // "Hero!" contains no listed word and is refused for its punctuation.
  const std::vector<Case> cases{
      {"", "INPUT_NICKNAME"},
      {"xxBadWordxx", "INPUT_NICKNAME_ERROR"},
      {"Hero!", "INPUT_NICKNAME_ERROR"},
  };
  for (const Case& c : cases) {
    NickInput().SetValue(c.value);
    ASSERT_TRUE(m_kDriver.Tap(Path("RegistPanel/OkBtn"))) << c.value;
    EXPECT_TRUE(IsOkShown()) << c.value;
    EXPECT_EQ(OkText(), Text(c.textId)) << c.value;
    EXPECT_EQ(OkState(), State::Normal);
    EXPECT_TRUE(IsShown(Path("RegistPanel")));
    // Closes the popup before the next entry, whose check would otherwise see the old one still
    // open.
    ASSERT_TRUE(m_kDriver.Tap("UI Root/FeedbackPanel/OkBack/OkBtn"));
  }
  // A refused name has to send nothing even later, so the flow is run until idle before looking
  // for a request.
  PumpUntilIdle();
  EXPECT_EQ(LastRequest("regist"), nullptr);
}

TEST_F(NewGuestTest, RegistrationFailuresShowTheirTexts) {
  ReachRegistration();
  // Types 1 and 2 have their own texts. Type 5 stands for the rest and shows the API's code, 654,
  // with the type on the second line.
  const std::vector<std::pair<int, std::string>> cases{
      {1, Text("REGIST_ERROR_1")}, {2, Text("REGIST_ERROR_2")}, {5, "Code : 654\n5"}};
  for (const auto& [type, text] : cases) {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_iRegistFailType = type;
    }
    NickInput().SetValue("Hero");
    ASSERT_TRUE(m_kDriver.Tap(Path("RegistPanel/OkBtn")));
    ASSERT_TRUE(PumpUntil([this] { return IsOkShown(); })) << type;
    EXPECT_EQ(OkText(), text);
    // The panel stays open behind the popup, which lets the next entry submit a name without
    // starting over.
    EXPECT_TRUE(IsShown(Path("RegistPanel")));
    ASSERT_TRUE(m_kDriver.Tap("UI Root/FeedbackPanel/OkBack/OkBtn"));
  }
}

// ---- games-service sign-in ------------------------------------------------------------------

TEST_F(LoginSceneTest, GamesServiceSignInSendsItsUserId) {
  AgreedTerms();
  platform::Settings::Get().SetString("LoginType", "GOOGLE");
  platform::GamesService::Instance().SetSignInOutcome(true, "gs-user-9");
  m_kPlayers.Add(1, "gs-user-9", "Mina");
  LoadLoginScene();
  ASSERT_TRUE(RunToTouchScreen());
  // The id sent is the one the service just returned; none was stored before the start.
  EXPECT_EQ(TolvyJson::ReadArray(*LastRequest("login"), "channel")->ToString(), R"([1,"gs-user-9"])");
  // One attempt is enough; a second would mean the sign-in was started twice.
  EXPECT_EQ(platform::GamesService::Instance().SignInCount(), 1);
  EXPECT_EQ(platform::Settings::Get().GetString("GoogleLoginID"), "gs-user-9");
}

TEST_F(LoginSceneTest, FailedGamesServiceSignInNeverLogsInOnAStoredId) {
  struct Case {
    const char* loginType;
    const char* idKey;
    const char* failText;
  };
  for (const Case& c : {Case{"GOOGLE", "GoogleLoginID", "GOOGLE_LOGIN_FAIL"},
                        Case{"GAMECENTER", "IosLoginId", "GAMECENTER_LOGIN_FAIL"}}) {
    // Two services times two stored ids gives four runs. The ones with "old-account" matter most,
    // as there is an id to fall back on.
    for (const char* storedId : {"", "old-account"}) {
      SCOPED_TRACE(std::string(c.loginType) + " stored id '" + storedId + "'");
      // The framework calls these once per test, so they are called by hand to give each run a
      // fresh fixture.
      TearDown();
      SetUp();
      AgreedTerms();
      platform::Settings::Get().SetString("LoginType", c.loginType);
      platform::Settings::Get().SetString(c.idKey, storedId);
      // The old account exists on channels 1 and 2, so a login with the stored id would succeed.
      // The test therefore catches it by the calls sent, not by a refusal.
      m_kPlayers.Add(1, "old-account", "Old");
      m_kPlayers.Add(2, "old-account", "Old");
      platform::GamesService::Instance().SetSignInOutcome(false, "", "cancelled");
      LoadLoginScene();
      ASSERT_TRUE(PumpUntil([this] { return IsShown(Path("SelectLoginTypePanel")); }));
      // The reason and the way out appear together: the popup with the failure text over the panel
      // for another choice.
      EXPECT_TRUE(IsOkShown());
      EXPECT_EQ(OkText(), Text(c.failText));
      EXPECT_EQ(platform::Settings::Get().GetString("LoginType"), "");
      PumpUntilIdle();
      EXPECT_EQ(PostedApis(), std::vector<std::string>{"getClientSync"});
    }
  }
}

// ---- version gate and failures ----------------------------------------------------------------

TEST_F(LoginSceneTest, VersionGateStopsAClientOlderThanTheDemand) {
  struct Case {
    const char* clientVer;
    const char* minClientVer;
    bool passes;
  };
  // The client is version 51, and either field can demand more. 51/51 passes, 52/51 is stopped
  // although the minimum is met, and 51/52 is stopped by the minimum.
  for (const Case& c : {Case{"51", "51", true}, Case{"52", "51", false}, Case{"51", "52", false}}) {
    SCOPED_TRACE(std::string(c.clientVer) + "/" + c.minClientVer);
    TearDown();
    SetUp();
    AgreedTerms();
    platform::Settings::Get().SetString("LoginType", "GUEST");
    m_kPlayers.Add(0, "", "Anon");
    // The versions arrive as quoted strings. The bundle version is 90 and its minimum 106,
    // different on purpose so that the check below shows which one is used.
    m_strClientSync = std::string(R"({"clientVer":")") + c.clientVer + R"(","assetBundleVer":"90","minClientVer":")" +
                      c.minClientVer + R"(","minAssetBundleVer":"106"})";
    LoadLoginScene();
    // Waits for either outcome, so a wrong decision fails on the checks that follow instead of
    // running out of frames.
    ASSERT_TRUE(PumpUntil([&] { return IsOkShown() || Label(Path("Main/StateLabel")) == Text("TOUCH_SCREEN"); }));
    if (c.passes) {
      EXPECT_FALSE(IsOkShown());
      // Taken from the minimum of 106, not from the 90 beside it.
      EXPECT_EQ(PlayerManager::GetInst().m_iAssetBundleVer, 106u);
      EXPECT_EQ(m_lLoadedTables.size(), 2u);
      continue;
    }
    EXPECT_EQ(OkText(), Text("WEB_SERVER_ERROR_96"));
    EXPECT_EQ(OkState(), State::Update);
    PumpUntilIdle();
    // Ten more frames give a login that wrongly went on behind the popup the chance to show
    // itself.
    Tick(10);
    EXPECT_EQ(PostedApis(), std::vector<std::string>{"getClientSync"});
    // The gate comes before the tables: a stopped client does not download any.
    EXPECT_TRUE(m_lLoadedTables.empty());
    ASSERT_TRUE(m_kDriver.Tap("UI Root/FeedbackPanel/OkBack/OkBtn"));
    ASSERT_FALSE(platform::Device::Instance().OpenedUrls().empty());
    // OK on the update popup opens the store page instead of merely closing.
    EXPECT_EQ(platform::Device::Instance().OpenedUrls().back(), SubUtill::GetGameMarketLink());
  }
}

TEST_F(LoginSceneTest, NoNetworkGivesTheQuitPopupAndSendsNothing) {
  // Set before the load, so the start already finds the network down.
  platform::Device::Instance().SetReachable(false);
  LoadLoginScene();
  ASSERT_TRUE(PumpUntil([this] { return IsOkShown(); }));
  EXPECT_EQ(OkText(), "NetWork Not Connect");
  EXPECT_EQ(OkState(), State::GameExit);
  Tick(30);
  // Looks at raw requests rather than API names, so a table download would be caught too.
  EXPECT_TRUE(m_pStandin->Requests().empty());
  ASSERT_TRUE(m_kDriver.Tap("UI Root/FeedbackPanel/OkBack/OkBtn"));
  EXPECT_TRUE(platform::Device::Instance().QuitRequested());
}

TEST_F(LoginSceneTest, LoginFailureOtherThanType1ShowsTheApiCode) {
  AgreedTerms();
  platform::Settings::Get().SetString("LoginType", "GUEST");
  m_iLoginFailType = 2;
  LoadLoginScene();
  ASSERT_TRUE(PumpUntil([this] { return IsOkShown(); }));
  // The API's code, 537, then the failure type. Type 1 alone leads to registration, so the panel
  // has to stay closed here.
  EXPECT_EQ(OkText(), "Code : 537\n2");
  EXPECT_EQ(OkState(), State::Normal);
  EXPECT_FALSE(IsShown(Path("RegistPanel")));
}

TEST_F(LoginSceneTest, LiveOpsResourcesFailingGivesTheQuitPopup) {
  using Resources = platform::sdk::FakeAttributionSdk::Resources;
  platform::sdk::FakeAttribution().SetResources(Resources::Fail);
  LoadLoginScene();
  ASSERT_TRUE(PumpUntil([this] { return IsOkShown(); }));
  EXPECT_EQ(OkText(), LanguageManager::GetInst().GetText("ERROR_EXCEPTION", ""));
  EXPECT_EQ(OkState(), State::GameExit);
  // Runs 648 frames, just over 10 s. That is past the point where the wait for resources that
  // never come gives up, so a failure must not let the login through later either.
  Tick(10 * 64 + 8);
  EXPECT_TRUE(PostedApis().empty());
}

TEST_F(LoginSceneTest, LiveOpsResourcesThatNeverComeHoldTheLoginTenSecondsOnly) {
  platform::sdk::FakeAttribution().SetResources(platform::sdk::FakeAttributionSdk::Resources::Never);
  LoadLoginScene();
  // Starts the count at the moment the resources are asked for, not at the scene load.
  ASSERT_TRUE(PumpUntil([] { return !platform::sdk::CallsOf("attribution", "requestPopupResources").empty(); }));
  // After 576 frames, 9 s, the login is still held. The next wait allows 2 s more, so the release
  // has to fall between 9 and 11 s.
  Tick(9 * 64);
  EXPECT_TRUE(PostedApis().empty());
  EXPECT_TRUE(PumpUntil([this] { return !PostedApis().empty(); }, 2 * 64));
  EXPECT_TRUE(PumpUntilWithin([this] { return !PostedApis().empty(); }));
  EXPECT_EQ(PostedApis().front(), "getClientSync");
  EXPECT_FALSE(IsOkShown());
  // The recorded line shows that the wait ended by timing out and not by an answer.
  EXPECT_EQ(platform::sdk::CallsOf("attribution", "wait"),
            std::vector<std::string>{"sdk attribution wait popup-resources timed-out"});
}

TEST_F(LoginSceneTest, MaintenanceNoticeThatIsUpShowsAsTheQuitPopup) {
  platform::sdk::FakeAttribution().SetNotice("maintenance", "Down for maintenance");
  LoadLoginScene();
  ASSERT_TRUE(PumpUntil([this] { return IsOkShown(); }));
  EXPECT_EQ(OkText(), "Down for maintenance");
  EXPECT_EQ(OkState(), State::GameExit);
  // The live-ops start-up goes on to the handshake all the same.
  EXPECT_TRUE(PumpUntil([this] { return !PostedApis().empty(); }, 64));
  PumpUntilIdle();
  // The result carries an error text, printed when the tap could not land on the button.
  const auto tap = m_kDriver.Tap("UI Root/FeedbackPanel/OkBack/OkBtn");
  ASSERT_TRUE(tap) << tap.error;
  EXPECT_TRUE(platform::Device::Instance().QuitRequested());
}

// ---- back key and crash popup ------------------------------------------------------------------

TEST_F(LoginSceneTest, BackKeyDoesNothingDuringARequestAndOpensExitOtherwise) {
  AgreedTerms();
  platform::Settings::Get().SetString("LoginType", "GUEST");
  m_kPlayers.Add(0, "", "Anon");
  // Holds the handshake reply back, so that the back press below falls while the request is still
  // open.
  m_fClientSyncDelay = 0.3;
  LoadLoginScene();
  ASSERT_TRUE(PumpUntil([] { return WebServer::Instance().GetIsRequesting(); }));
  m_kDriver.PressBack();
  // Two frames are enough for a popup to open if the key were obeyed; the later press needs just
  // one.
  Tick(2);
  EXPECT_FALSE(IsOkCancelShown());

  // With the sign-in finished no request is running, so the same key now opens the exit popup.
  ASSERT_TRUE(RunToTouchScreen());
  m_kDriver.PressBack();
  Tick();
  ASSERT_TRUE(IsOkCancelShown());
  EXPECT_EQ(OkCancelState(), UI_OkCancel::State::Exit);
  EXPECT_EQ(OkCancelText(), Text("EXIT"));
  // Back on the open two-button popup is its cancel: it closes and nothing quits.
  m_kDriver.PressBack();
  Tick();
  EXPECT_FALSE(IsOkCancelShown());
  EXPECT_FALSE(platform::Device::Instance().QuitRequested());
}

TEST_F(LoginSceneTest, ErrorWhileApplyingTheLoginReplyBecomesTheCrashPopupAndTheGameRuns) {
  AgreedTerms();
  platform::Settings::Get().SetString("LoginType", "GUEST");
  // The envelope is readable and lacks one field, so the failure arises while the reply is being
  // applied and not in the transfer.
  m_strLoginEnvelope = R"({"ret":{"serverTime":"1700000000000","user":{}}})";  // no "sessId"
  LoadLoginScene();
  ASSERT_TRUE(PumpUntil([this] { return IsOkShown(); }));
  // The error has to reach the exception handler; a popup alone could have come from an ordinary
  // failure.
  EXPECT_FALSE(m_lExceptions.empty());
  EXPECT_EQ(OkState(), State::GameExit);
  EXPECT_EQ(OkText(), ErrorExceptionManager::BuildMessage());
  // The sign-in must not count as finished when its reply was applied only in part.
  EXPECT_NE(Label(Path("Main/StateLabel")), Text("TOUCH_SCREEN"));
  // The frame loop goes on and nothing quit.
  Tick(20);
  EXPECT_FALSE(platform::Device::Instance().QuitRequested());
  EXPECT_TRUE(IsOkShown());
  // The overlay lies under the popup: its OK is answered by a tap, and quits.
  EXPECT_TRUE(m_kDriver.IsShown("UI Root/FeedbackPanel/Error"));
  // The tap goes through the driver, so it fails if the overlay covers the button.
  const auto tap = m_kDriver.Tap("UI Root/FeedbackPanel/OkBack/OkBtn");
  ASSERT_TRUE(tap) << tap.error;
  EXPECT_TRUE(platform::Device::Instance().QuitRequested());
}

TEST_F(LoginSceneTest, BackKeyOnTheCrashPopupLeavesTheExitPopupAnswerableOverTheOverlay) {
  AgreedTerms();
  platform::Settings::Get().SetString("LoginType", "GUEST");
  m_strLoginEnvelope = R"({"ret":{"serverTime":"1700000000000","user":{}}})";  // no "sessId"
  LoadLoginScene();
  ASSERT_TRUE(PumpUntil([this] { return IsOkShown(); }));
  ASSERT_EQ(OkState(), State::GameExit);
  // Back closes the one-button popup without its action, as on every one-button popup.
  m_kDriver.PressBack();
  Tick();
  // The popup is gone but its quit action has not run, although its state is GameExit.
  EXPECT_FALSE(IsOkShown());
  EXPECT_FALSE(platform::Device::Instance().QuitRequested());
  // The overlay outlives the popup it came with, so the exit popup has to open above it to be
  // usable.
  EXPECT_TRUE(m_kDriver.IsShown("UI Root/FeedbackPanel/Error"));
  // The next back opens the exit popup above the overlay, and its OK quits.
  m_kDriver.PressBack();
  Tick();
  ASSERT_TRUE(IsOkCancelShown());
  EXPECT_EQ(OkCancelState(), UI_OkCancel::State::Exit);
  // The same kind of tap as on the crash popup, now on the two-button popup, so both have to lie
  // above the overlay.
  const auto tap = m_kDriver.Tap("UI Root/FeedbackPanel/OkCancelBack/OkBtn");
  ASSERT_TRUE(tap) << tap.error;
  EXPECT_TRUE(platform::Device::Instance().QuitRequested());
}

}  // namespace
}  // namespace logintest
