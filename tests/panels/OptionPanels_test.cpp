// The lobby's option screens played by taps: the settings switches and what they store, the
// buttons that lead on and back, the account-transfer panels with their input rules, the
// language choice and the guide list and pages.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/GuideManager.h"
#include "frame/AutoFade.h"
#include "frame/LanguageManager.h"
#include "frame/SoundManager.h"
#include "frame/UI_FeedbackPanel.h"
#include "frame/UI_Popups.h"
#include "game/OkCancelActions.h"
#include "json/JsonObject.h"
#include "net/PlayerManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "panels/PanelFixture.h"
#include "frame/PanelUi.h"
#include "panels/options/OptionPanels.h"
#include "platform/Settings.h"
#include "platform/sdk/SdkLog.h"
#include "platform/sdk/Sdks.h"
#include "services/NoahManager.h"
#include "services/AdManager.h"
#include "services/AdbrixManager.h"
#include "services/SocialManager.h"

namespace {

using paneltest::PanelFixture;

// Tests build scene paths by appending to these three prefixes. The two popups share FeedbackPanel
// as parent: the tests answer OkCancelBack through OkBtn or CancelBtn, and dismiss the notice
// OkBack through its OkBtn.
constexpr const char* kSettings = "UI Root/SettingPanel";
constexpr const char* kOkCancel = "UI Root/FeedbackPanel/OkCancelBack";
constexpr const char* kOk = "UI Root/FeedbackPanel/OkBack";

// Expected labels come from the same language table the panels use, so rewording a text does not
// break a test.
std::string Text(std::string_view key) { return LanguageManager::GetInst().GetText(key); }

/// Records the account requests the panels send.
class AccountRequests : public paneltest::RecordingWebRequest {
 public:
  // Each override only notes its name and arguments, separated by spaces, and sends nothing. No
  // reply follows by itself, so a test that needs one calls the completion handler.
  void MappingRegist(const std::string& id, const std::string& pw) override { m_lCalls.push_back("MappingRegist " + id + " " + pw); }
  void MappingGet(const std::string& id, const std::string& pw) override { m_lCalls.push_back("MappingGet " + id + " " + pw); }
  void MappingLogin(const std::string& id, const std::string& pw) override { m_lCalls.push_back("MappingLogin " + id + " " + pw); }
  void DropOut() override { m_lCalls.push_back("DropOut"); }
  void GetUser(int type, const std::string& id) override { m_lCalls.push_back("GetUser " + std::to_string(type) + " " + id); }
  void PromoWithTolvy(const std::string& code) override { m_lCalls.push_back("PromoWithTolvy " + code); }
};

// Start gives a running lobby whose account requests are recorded; OpenSettings goes on to open
// the settings panel. State that a panel reads while opening, such as the ruby counts or the
// transfer id, has to be set before the panel is opened.
class OptionPanelsTest : public PanelFixture {
 protected:
  LobbyScene_Controller& Start() {
    // The popups' actions and the built-in clips, as the application installs them.
    OkCancelActions::Install();
    // Loaded before the lobby starts, so that the lobby has its clips; the switch test expects
    // source 0 to be playing as soon as the settings are open.
    SoundManager::LoadBuiltInClips();
    LobbyScene_Controller& lobby = StartLobby();
    // The recorder is a component of the lobby's game object, which owns it. The fixture keeps a
    // plain pointer that is good only while that object lives.
    m_pAccount = &lobby.GetGameObject().AddComponent<AccountRequests>();
    // From here on the lobby's panels reach the recorder instead of the request component set up
    // with the lobby, so this has to precede the first tap that could send something.
    lobby.m_pLobbyWebRequest = m_pAccount;
    return lobby;
  }
  LobbyScene_Controller& OpenSettings() {
    LobbyScene_Controller& lobby = Start();
    lobby.OpenSettingPanel();
    Tick();
    return lobby;
  }
  std::string In(std::string_view path) const { return std::string(kSettings) + "/" + std::string(path); }
  // Returned by reference so that table tests can clear the record between rows. Needs Start to
  // have run, since the pointer is null before that.
  std::vector<std::string>& Calls() { return m_pAccount->m_lCalls; }

  AccountRequests* m_pAccount = nullptr;
};

TEST_F(OptionPanelsTest, AFreshDeviceOpensWithEverySwitchOnButTheFixedJoystick) {
  OpenSettings();
  platform::Settings& settings = platform::Settings::Get();
  struct Case {
    const char* row;
    const char* shown;
    const char* hidden;
    const char* key;
    int stored;
  };
  // All five rows store 1, but the picture that goes with 1 differs: the joystick row shows Off
  // for it, and the InGameUI row shows Left.
  const Case cases[] = {
      {"BgmSound", "On", "Off", "bgmSound", 1},    {"EffectSound", "On", "Off", "effectSound", 1},
      {"Push", "On", "Off", "push", 1},            {"InGameUI", "Left", "Right", "InGameUI", 1},
      {"FixJoyStick", "Off", "On", "FixJoyStick", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    const std::string button = In(std::string("MenuGrid1/") + c.row + "/Btn/");
    EXPECT_TRUE(Shown(button + c.shown));
    EXPECT_FALSE(Shown(button + c.hidden));
    // The fallback of -1 tells an absent key from a stored 0 or 1, so this also proves that the
    // defaults were written and not merely assumed.
    EXPECT_EQ(settings.GetInt(c.key, -1), c.stored);
  }
  EXPECT_TRUE(platform::sdk::FakeAttribution().IsPushEnabled());
  // With no channel id the prefix stands alone, including its trailing space.
  EXPECT_EQ(Label(In("ChannelId")), "ChannelId : ");
}

TEST_F(OptionPanelsTest, TappedSwitchesStoreTheirValuesAndTheMusicFollowsAtOnce) {
  OpenSettings();
  platform::Settings& settings = platform::Settings::Get();
  // Source 0 is the one that carries the music. The reference is taken once and watched across
  // both taps.
  engine::audio::AudioSource& music = SoundManager::Instance().GetSource(0);
  ASSERT_TRUE(music.isPlaying());
  Tap(In("MenuGrid1/BgmSound/Btn"));
  EXPECT_EQ(settings.GetInt("bgmSound", -1), 0);
  EXPECT_FALSE(music.isPlaying());
  EXPECT_TRUE(Shown(In("MenuGrid1/BgmSound/Btn/Off")));
  Tap(In("MenuGrid1/BgmSound/Btn"));
  EXPECT_TRUE(music.isPlaying());

  // The joystick switch runs opposite to the others: the tap takes the stored value from 1 to 0,
  // and 0 shows On.
  Tap(In("MenuGrid1/FixJoyStick/Btn"));
  EXPECT_EQ(settings.GetInt("FixJoyStick", -1), 0);
  EXPECT_TRUE(Shown(In("MenuGrid1/FixJoyStick/Btn/On")));
  Tap(In("MenuGrid1/InGameUI/Btn"));
  EXPECT_EQ(settings.GetInt("InGameUI", -1), 0);
  EXPECT_TRUE(Shown(In("MenuGrid1/InGameUI/Btn/Right")));
  Tap(In("MenuGrid1/Push/Btn"));
  EXPECT_EQ(settings.GetInt("push", -1), 0);
  EXPECT_FALSE(platform::sdk::FakeAttribution().IsPushEnabled());

  // Opened again, the switches show what was stored.
  Tap(In("CloseBtn"));
  // The panel has to be really closed here, otherwise the checks after reopening would only see
  // the pictures left by the taps.
  ASSERT_FALSE(Shown(kSettings));
  LobbyScene_Controller::Find()->OpenSettingPanel();
  Tick();
  EXPECT_TRUE(Shown(In("MenuGrid1/FixJoyStick/Btn/On")));
  EXPECT_TRUE(Shown(In("MenuGrid1/Push/Btn/Off")));
}

TEST_F(OptionPanelsTest, AGuestSeesTheLinkOfferAndALinkedPlayerTheServiceButtons) {
  OpenSettings();
  EXPECT_EQ(Label(In("MenuGrid2/MappingBtn/Label")), Text("MAPPING_GO"));
  EXPECT_FALSE(Shown(In("LeaderboardBtn")));
  EXPECT_FALSE(Shown(In("AchievementBtn")));

  Tap(In("CloseBtn"));
  // The player is changed while the panel is closed, because the link label and the service
  // buttons are checked as the next opening sets them.
  PlayerManager::GetInst().ChannelType(1);
  PlayerManager::GetInst().ChannelId(std::string("g-77"));
  LobbyScene_Controller::Find()->OpenSettingPanel();
  Tick();
  EXPECT_EQ(Label(In("MenuGrid2/MappingBtn/Label")), Text("MAPPING_OK"));
  EXPECT_TRUE(Shown(In("LeaderboardBtn")));
  EXPECT_TRUE(Shown(In("AchievementBtn")));
  EXPECT_EQ(Label(In("ChannelId")), "ChannelId : g-77");
  // For a linked player the button is only a status display: the tap sends no request and raises
  // no loading panel.
  Tap(In("MenuGrid2/MappingBtn"));
  EXPECT_TRUE(Calls().empty());
  EXPECT_FALSE(Shown("UI Root/FeedbackPanel/LoadingPanel"));
}

TEST_F(OptionPanelsTest, ALinkedPlayersServiceButtonsShowTheScreensOnlyWhileSignedIn) {
  bool signedIn = false;
  SocialManager::UserSource source;
  // The flag is captured by reference, so setting it to true later changes the answer without
  // installing the source again.
  source.isSignedIn = [&signedIn] { return signedIn; };
  SocialManager::GetInst().SetUserSource(source);
  PlayerManager::GetInst().ChannelType(1);
  OpenSettings();
  // Reads the call log anew at each use, so the same helper serves before and after the sign-in.
  const auto shown = [] { return platform::sdk::CallsOf("games", "show"); };

  Tap(In("AchievementBtn"));
  Tap(In("LeaderboardBtn"));
  EXPECT_TRUE(shown().empty());

  signedIn = true;
  Tap(In("AchievementBtn"));
  Tap(In("LeaderboardBtn"));
  // Stops the test before the indexing below if a call is absent, and shows that the two
  // signed-out taps left nothing behind.
  ASSERT_EQ(shown().size(), 2u);
  EXPECT_EQ(shown()[0], "sdk games show achievements");
  EXPECT_EQ(shown()[1], "sdk games show leaderboards");
  EXPECT_TRUE(Shown(kSettings));
}

// The tap on a guest's link button runs through three steps: ask whether the player is signed in,
// sign in if not, then look up the holder of the account with GetUser. A failed sign-in ends in a
// notice and no request.
TEST_F(OptionPanelsTest, LinkingAGuestAsksTheServerWhoHoldsTheSignedInAccount) {
  OpenSettings();
  bool signedIn = false;
  SocialManager::UserSource source;
  source.isSignedIn = [&signedIn] { return signedIn; };
  source.userId = [] { return std::string("g-5"); };
  // Calls back at once with false, so the failure notice is already up when the tap returns.
  source.signIn = [](const SocialManager::Callback& done) { done(false); };
  SocialManager::GetInst().SetUserSource(source);
  Tap(In("MenuGrid2/MappingBtn"));
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(Label(std::string(kOk) + "/Label"), Text("GOOGLE_LOGIN_FAIL"));
  Tap(std::string(kOk) + "/OkBtn");

  source.signIn = [&signedIn](const SocialManager::Callback& done) {
    signedIn = true;
    done(true);
  };
  // The callback was replaced in the local source, so the source is handed over again for the
  // second attempt.
  SocialManager::GetInst().SetUserSource(source);
  Tap(In("MenuGrid2/MappingBtn"));
  // The request carries channel type 1, the same value that marks a linked player in the tests
  // above, and the id given by userId.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"GetUser 1 g-5"}));
}

TEST_F(OptionPanelsTest, ButtonsThatLeadOnCloseTheSettingsAndTheirScreensComeBack) {
  OpenSettings();
  struct Case {
    const char* button;
    const char* panel;
  };
  const Case cases[] = {
      {"MenuGrid2/LanguageBtn", "UI Root/LanguagePanel"},
      {"MenuGrid2/MappingRegistBtn", "UI Root/MappingRegistPanel"},
      {"MenuGrid2/MappingLoginBtn", "UI Root/MappingLoginPanel"},
      {"MenuGrid2/GuideBtn", "UI Root/GuideListPanel"},
      {"MenuGrid2/PromoBtn", "UI Root/PromoCodeInputPanel"},
      {"MenuGrid2/CreditsBtn", "UI Root/CreditsPanel"},
      {"MenuGrid2/BuyInfoBtn", "UI Root/BuyInfoPanel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // Every round starts from the settings panel, so this fails at once if the previous row's
    // screen did not lead back to it.
    ASSERT_TRUE(Shown(kSettings));
    Tap(In(c.button));
    EXPECT_FALSE(Shown(kSettings));
    ASSERT_TRUE(Shown(c.panel));
    Tap(std::string(c.panel) + "/CloseBtn");
    EXPECT_FALSE(Shown(c.panel));
    EXPECT_TRUE(Shown(kSettings));
  }
  // These do nothing at all.
  Tap(In("MenuGrid2/UseRuleBtn"));
  Tap(In("MenuGrid2/ClaimMarkBtn"));
  EXPECT_TRUE(Shown(kSettings));
  EXPECT_TRUE(Calls().empty());
}

TEST_F(OptionPanelsTest, TheRubyBreakdownShowsThePaidAndTheFreeRubies) {
  // The two amounts differ on purpose: 120 paid must land in Charged and 35 in Free, so swapped
  // labels would be caught.
  PlayerManager::GetInst().SetPayRuby(120);
  PlayerManager::GetInst().SetRuby(35);
  OpenSettings();
  Tap(In("MenuGrid2/BuyInfoBtn"));
  EXPECT_EQ(Label("UI Root/BuyInfoPanel/Charged"), "120");
  EXPECT_EQ(Label("UI Root/BuyInfoPanel/Free"), "35");
  EXPECT_TRUE(Shown("UI Root/BuyInfoPanel/ChargedIcon"));
  EXPECT_TRUE(Shown("UI Root/BuyInfoPanel/FreeIcon"));
}

TEST_F(OptionPanelsTest, APromotionCodeIsSentUnlessItIsEmptyOrTheHint) {
  OpenSettings();
  const std::string panel = "UI Root/PromoCodeInputPanel";
  const std::string hint = Text("INPUT_PROMO_CODE");
  // The hint is a row of its own because an empty field displays that text; typing exactly the
  // same words counts as no code.
  const struct {
    std::string typed;
    bool isSent;
  } cases[] = {{"", false}, {hint, false}, {"SPRING-2026", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Calls().clear();
    Tap(In("MenuGrid2/PromoBtn"));
    ASSERT_TRUE(Shown(panel));
    // Checked in each round, so it also shows that the text typed in the round before does not
    // survive closing the panel.
    EXPECT_EQ(Label(panel + "/PromoCode/Label"), hint) << "opened empty, the hint shows";
    // The empty row types nothing and leaves the field as it opened.
    if (!c.typed.empty()) {
      const auto typed = m_kDriver.Type(panel + "/PromoCode", c.typed);
      ASSERT_TRUE(typed.ok) << typed.error;
    }
    Tap(panel + "/OkBtn");
    EXPECT_EQ(Calls(), c.isSent ? std::vector<std::string>{"PromoWithTolvy " + c.typed} : std::vector<std::string>{});
    Tap(panel + "/CloseBtn");
    EXPECT_FALSE(Shown(panel));
    EXPECT_TRUE(Shown(kSettings));
  }
}

TEST_F(OptionPanelsTest, AnExistingTransferIdIsNamedBeforeTheRegistrationOpens) {
  // Set before the tap on the registration button, which with an id present asks first and opens
  // the panel only after OK.
  PlayerManager::GetInst().m_strMappingId = std::string("abc12");
  OpenSettings();
  Tap(In("MenuGrid2/MappingRegistBtn"));
  EXPECT_EQ(Label(std::string(kOkCancel) + "/Label"), LanguageManager::GetInst().GetText("MAPPING_ID_ALLREADY_EXIST", "abc12"));
  EXPECT_FALSE(Shown("UI Root/MappingRegistPanel"));
  Tap(std::string(kOkCancel) + "/OkBtn");
  EXPECT_FALSE(Shown(kSettings));
  EXPECT_TRUE(Shown("UI Root/MappingRegistPanel"));
}

TEST_F(OptionPanelsTest, RegistrationInputRulesAsATable) {
  LobbyScene_Controller& lobby = Start();
  struct Case {
    const char* id;
    const char* pw1;
    const char* pw2;
    bool sent;
  };
  // Ids pass with 5 or 10 ASCII letters and digits and fail with 4 or 11; passwords pass with 5 or
  // 10 characters and fail with 4 or 12. The kana, Hangul and CJK rows hold 6 characters, or 4 + 2
  // * 3 = 10 bytes in UTF-8, so both counts are within the accepted lengths and the script alone
  // causes the refusal.
  const Case cases[] = {
      {"abcde", "pass1", "pass1", true},        // 5 and 5
      {"AbCdE12345", "p@ss-word!", "p@ss-word!", true},  // 10 and 10, symbols pass
      {"abcd", "pass1", "pass1", false},        // id of 4
      {"abcde123456", "pass1", "pass1", false},  // id of 11
      {"ab-cd", "pass1", "pass1", false},       // hyphen
      {"abcdé", "pass1", "pass1", false},       // non-ASCII letter
      {"abcde", "pass", "pass", false},         // password of 4
      {"abcde", "pass12345678", "pass12345678", false},  // password of 12
      {"abcde", "passかな", "passかな", false},  // kana
      {"abcde", "pass한글", "pass한글", false},  // Hangul
      {"abcde", "pass漢字", "pass漢字", false},  // CJK
      {"abcde", "pass1", "pass2", false},       // mismatch
      {"", "pass1", "pass1", false},            // empty id
  };
  const std::string panel = "UI Root/MappingRegistPanel";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " / " + c.pw1 + " / " + c.pw2);
    Calls().clear();
    // Opened directly from the lobby, so the settings panel plays no part in the rounds.
    lobby.OpenMappingRegistPanel();
    Tick();
    ASSERT_TRUE(m_kDriver.Type(panel + "/IdInput", c.id).ok);
    ASSERT_TRUE(m_kDriver.Type(panel + "/Pw1Input", c.pw1).ok);
    ASSERT_TRUE(m_kDriver.Type(panel + "/Pw2Input", c.pw2).ok);
    Tap(panel + "/OkBtn");
    if (c.sent) {
      // The repeated password serves only for the comparison; the request carries the id and one
      // password, as in "MappingRegist abcde pass1".
      EXPECT_EQ(Calls(), (std::vector<std::string>{std::string("MappingRegist ") + c.id + " " + c.pw1}));
      EXPECT_FALSE(Shown(kOk));
    } else {
      EXPECT_TRUE(Calls().empty());
      EXPECT_EQ(Label(std::string(kOk) + "/Label"), Text("MAPPING_REGIST_ERROR"));
      // If the label cannot be read, the "?" makes the check fail instead of throwing.
      EXPECT_EQ(m_kDriver.ReadLabel(panel + "/Pw1Input/Label").value_or("?"),
                Text("MAPPING_REGIST_PASSWORD_INPUT"));  // emptied: the hint shows
      // The notice has to go before the next row, where an accepted input expects none to be
      // shown.
      Tap(std::string(kOk) + "/OkBtn");
    }
    Tap(panel + "/CloseBtn");
  }
}

TEST_F(OptionPanelsTest, TakeOverSendsAnyTextConfirmsTheNameAndForgetsThePassword) {
  LobbyScene_Controller& lobby = Start();
  const std::string panel = "UI Root/MappingLoginPanel";
  lobby.OpenMappingLoginPanel();
  Tick();
  // Both fields are still empty, which is the input this panel refuses, with the same message as
  // the registration.
  Tap(panel + "/OkBtn");
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(Label(std::string(kOk) + "/Label"), Text("MAPPING_REGIST_ERROR"));
  Tap(std::string(kOk) + "/OkBtn");

  // A one-letter id and a Hangul password would both fail the registration rules; here they pass
  // unchanged to the server request.
  ASSERT_TRUE(m_kDriver.Type(panel + "/IdInput", "x").ok);
  ASSERT_TRUE(m_kDriver.Type(panel + "/PwInput", "한").ok);
  Tap(panel + "/OkBtn");
  EXPECT_EQ(Calls(), (std::vector<std::string>{"MappingGet x 한"}));

  // The server found the account: the confirmation names it and carries id and password.
  auto reply = std::make_shared<TolvyJson::JsonObjectCollection>();
  reply->Add(std::make_shared<TolvyJson::JsonStringValue>("nickName", "Mina"));
  // The handler also gets the values of the request it answers. The reply holds only the nickname,
  // so id and password for the later login come from this map.
  TolvyJson::PlainMap request;
  request.Add("id", "x");
  request.Add("pw", "한");
  // The qualified name runs the LobbyScene_WebRequest handler itself, bypassing virtual dispatch,
  // and stands in for the server's answer.
  m_pAccount->LobbyScene_WebRequest::MappingGetComplete(reply, request);
  Tick();
  EXPECT_EQ(Label(std::string(kOkCancel) + "/Label"), LanguageManager::GetInst().GetText("MAPPING_GET_SUCCESS", "Mina"));
  Tap(std::string(kOkCancel) + "/OkBtn");
  // Only the last entry is compared, because the earlier MappingGet is still in the record.
  EXPECT_EQ(Calls().back(), "MappingLogin x 한");
  UI_OkCancel* popup = UI_FeedbackPanel::FindInScene()->m_pOkCancelPanel.Get();
  ASSERT_NE(popup, nullptr);
  // The password travelled in the popup's side data, so once OK has been handled the popup must
  // not hold on to it.
  EXPECT_EQ(popup->m_pJsonData, nullptr);
}

TEST_F(OptionPanelsTest, ClosingAConfirmationDropsItsSideData) {
  LobbyScene_Controller& lobby = Start();
  auto side = std::make_shared<TolvyJson::JsonObjectCollection>();
  side->Add(std::make_shared<TolvyJson::JsonStringValue>("pw", "secret1"));
  // The state selects which action OK would run, and the side data is what that action would read.
  // Cancel must drop the data without sending a login.
  lobby.OpenOkCancelPanel("?", UI_OkCancel::State::MappingLogin, false, side);
  Tick();
  Tap(std::string(kOkCancel) + "/CancelBtn");
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(UI_FeedbackPanel::FindInScene()->m_pOkCancelPanel.Get()->m_pJsonData, nullptr);
}

TEST_F(OptionPanelsTest, DropOutAsksWithTheBannerAndItsCancelClosesTheBanner) {
  OpenSettings();
  const auto shownCount = [] { return platform::sdk::CallsOf("offerwall", "showBanner").size(); };
  const auto closedCount = [] { return platform::sdk::CallsOf("offerwall", "closeBanner").size(); };
  // The counts are taken before the tap and compared as differences, so banner calls logged
  // earlier do not matter.
  const std::size_t shown = shownCount();
  const std::size_t closed = closedCount();
  Tap(In("MenuGrid2/DropOutBtn"));
  EXPECT_EQ(Label(std::string(kOkCancel) + "/Label"), Text("DROPOUT_POPUP"));
  EXPECT_TRUE(Shown(std::string(kOkCancel) + "/Caution"));
  EXPECT_EQ(shownCount(), shown + 1);
  Tap(std::string(kOkCancel) + "/CancelBtn");
  EXPECT_EQ(closedCount(), closed + 1);
  EXPECT_TRUE(Calls().empty());
  Tap(In("MenuGrid2/DropOutBtn"));
  Tap(std::string(kOkCancel) + "/OkBtn");
  // Exactly one entry: the cancelled first round added none, and only OK sends the request.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"DropOut"}));
}

TEST_F(OptionPanelsTest, DropOutSuccessForgetsTheSignInAndGoesToTheLogin) {
  Start();
  platform::Settings& settings = platform::Settings::Get();
  settings.SetString("LoginType", "GUEST");
  settings.SetString("GuestLoginID", "guest-1");
  // The completion is called directly, as if the server had confirmed, so no popup or tap is
  // needed.
  m_pAccount->LobbyScene_WebRequest::DropOutComplete();
  // The fallback "?" would show for an absent key, so these checks require the keys to be stored
  // as empty strings. That includes GoogleLoginID, which this test never filled.
  EXPECT_EQ(settings.GetString("LoginType", "?"), "");
  EXPECT_EQ(settings.GetString("GuestLoginID", "?"), "");
  EXPECT_EQ(settings.GetString("GoogleLoginID", "?"), "");
  // Checked first so that the level name is read from a fade that was really started.
  ASSERT_TRUE(AutoFade::HasInstance());
  EXPECT_EQ(AutoFade::Instance().m_LevelName, "LoginScene");
}

TEST_F(OptionPanelsTest, ALanguageIsChosenOnlyWhenItHasTexts) {
  LobbyScene_Controller& lobby = Start();
  lobby.OpenLanguagePanel();
  Tick();
  EXPECT_TRUE(Shown("UI Root/LanguagePanel/Grid/JapaneseBtn"));
  EXPECT_FALSE(Shown("UI Root/LanguagePanel/Grid/ChineseBtn"));
  // Raised beforehand so that the reset caused by the choice can be seen.
  PlayerManager::GetInst().m_isLobbySceneRandomEventCheck = true;
  Tap("UI Root/LanguagePanel/Grid/KoreanBtn");
  EXPECT_EQ(LanguageManager::GetInst().GetBaseLanguage(), "Korean");
  EXPECT_EQ(platform::Settings::Get().GetString("localLanguage"), "Korean");
  EXPECT_FALSE(PlayerManager::GetInst().m_isLobbySceneRandomEventCheck);
  // The choice leads back into the lobby scene, while a completed drop-out leads to the login.
  EXPECT_EQ(AutoFade::Instance().m_LevelName, "LobbyScene");
}

TEST_F(OptionPanelsTest, GuidePagesOpenFromTheListAndCloseBackAlongTheWay) {
  GuideManager& guides = GuideManager::GetInst();
  ASSERT_GE(guides.m_lGuideList.size(), 2u);
  OpenSettings();
  Tap(In("MenuGrid2/GuideBtn"));
  const std::string list = "UI Root/GuideListPanel/List/Grid";
  // The name is that of a cloned list row; the checks expect the path to resolve to the row of the
  // first guide in the catalogue.
  const std::string first = list + "/GuideListContent(Clone)";
  EXPECT_EQ(Label(first + "/Label"), Text("GUIDE_TITLE_" + std::to_string(guides.m_lGuideList[0]->m_iId)));
  Tap(first);
  EXPECT_FALSE(Shown("UI Root/GuideListPanel"));
  ASSERT_TRUE(Shown("UI Root/GuidePanel"));
  EXPECT_EQ(Label("UI Root/GuidePanel/Title"), Text("GUIDE_TITLE_" + std::to_string(guides.m_lGuideList[0]->m_iId)));
  EXPECT_EQ(panelui::SpriteAt(*LobbyScene_Controller::Find()->m_pGuidePanel, "Page/GuideGrid/GuideInfo/Sprite").GetSpriteName(),
            guides.m_lGuideList[0]->m_strImgName);
  // Closing retraces the way in: from the page to the list, then from the list to the settings.
  Tap("UI Root/GuidePanel/CloseBtn");
  ASSERT_TRUE(Shown("UI Root/GuideListPanel"));
  Tap("UI Root/GuideListPanel/CloseBtn");
  EXPECT_TRUE(Shown(kSettings));
}

TEST_F(OptionPanelsTest, APageWithoutTextsShowsItsKeysAndALongSummaryPushesTheExplanation) {
  LobbyScene_Controller& lobby = Start();
  lobby.OpenGuidePanel(9999, static_cast<int>(LobbyScene_GuidePanel::PanelState::GuideList));
  Tick();
  // No text exists for id 9999, so the key itself appears as the title.
  EXPECT_EQ(Label("UI Root/GuidePanel/Title"), "GUIDE_TITLE_9999");
  engine::GameObject& summary = panelui::Child(*lobby.m_pGuidePanel, "Page/GuideGrid/GuideInfo/Summary");
  engine::GameObject& explain = panelui::Child(*lobby.m_pGuidePanel, "Page/GuideGrid/GuideInfo/Explain");
  // The explanation sits below the summary and y grows upwards, so subtracting in this order gives
  // a positive gap.
  const float shortGap = summary.GetTransform().GetLocalPosition().y - explain.GetTransform().GetLocalPosition().y;
  const float shortHeight = panelui::LabelAt(*lobby.m_pGuidePanel, "Page/GuideGrid/GuideInfo/Summary").GetHeight();
  // The gap follows the summary's height plus a fixed 50: a summary 40 high would put the
  // explanation 90 lower.
  EXPECT_FLOAT_EQ(shortGap, shortHeight + 50.0f);

  // Added before the page opens, since the summary is laid out from the text found at that time.
  // The 400 letters make the label taller than the one for 9999.
  LanguageManager::GetInst().AddText("GUIDE_SUMMARY_9998", std::string(400, 'w'), std::string(400, 'w'));
  // The same panel is opened again for another id, so the summary and explain references taken
  // above still show its layout.
  lobby.OpenGuidePanel(9998, static_cast<int>(LobbyScene_GuidePanel::PanelState::GuideList));
  Tick();
  const float longHeight = panelui::LabelAt(*lobby.m_pGuidePanel, "Page/GuideGrid/GuideInfo/Summary").GetHeight();
  // Without a taller label the gap check below would only repeat the short case.
  ASSERT_GT(longHeight, shortHeight);
  const float longGap = summary.GetTransform().GetLocalPosition().y - explain.GetTransform().GetLocalPosition().y;
  EXPECT_FLOAT_EQ(longGap, longHeight + 50.0f);
}

TEST_F(OptionPanelsTest, AnEmptyCatalogueListsNothing) {
  // Emptied before the lobby starts, so that no row can have been built from the full catalogue.
  GuideManager::GetInst().m_lGuideList.clear();
  LobbyScene_Controller& lobby = Start();
  lobby.OpenGuideListPanel(0);
  Tick();
  // Zero children also means that no template row is left standing in the grid.
  EXPECT_EQ(lobby.m_pGuideListPanel->FindChild("List")->FindChild("Grid")->GetChildCount(), 0);
}

}  // namespace
