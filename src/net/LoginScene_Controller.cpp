// The login scene's controller.
//
// Sections: contract, start-up, login decision, registration, touch to start, per frame.

#include "net/LoginScene_Controller.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextInput.h"
#include "frame/Globals.h"
#include "frame/LanguageManager.h"
#include "frame/SoundManager.h"
#include "frame/SubUtill.h"
#include "net/LoginScene_WebRequest.h"
#include "net/PlayerManager.h"
#include "net/WebServer.h"
#include "platform/Device.h"
#include "platform/GamesService.h"
#include "platform/Permissions.h"
#include "platform/Settings.h"

namespace {

// An unset hook is skipped, so a start-up step without one simply does nothing.
void Run(const std::function<void()>& hook) {
  if (hook) {
    hook();
  }
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (engine::GameObject* o = object.Get()) {
    o->SetActive(active);
  }
}

// The widget is tried first and the panel only when there is no widget; an object with neither
// keeps its look.
void SetAlpha(engine::GameObject* object, float alpha) {
  if (object == nullptr) {
    return;
  }
  if (auto* widget = object->GetComponent<engine::ui::Widget>()) {
    widget->SetAlpha(alpha);
  } else if (auto* panel = object->GetComponent<engine::ui::Panel>()) {
    panel->SetAlpha(alpha);
  }
}

void SetLabelText(engine::GameObject* object, const std::string& text) {
  if (object == nullptr) {
    return;
  }
  if (auto* label = object->GetComponent<engine::ui::Label>()) {
    label->SetText(text);
  }
}

// Null counts as inactive, so callers can pass the result of a failed lookup.
bool IsActiveObject(const engine::Component* component) {
  return component != nullptr && component->GetGameObject().IsActiveInHierarchy();
}

}  // namespace

const std::vector<std::string>& LoginScene_Controller::RequiredPermissions() {
  // Static, because the caller gets a reference that must outlive the call.
  static const std::vector<std::string> kNone;
  return kNone;
}

// ---- contract -------------------------------------------------------------------------

void LoginScene_Controller::OpenOkCancelPanel(const std::string& text, UI_OkCancel::State state, bool isImg,
                                              std::shared_ptr<TolvyJson::JsonObjectCollection> /*sideData*/) {
  // The side data is dropped and null goes to the base. The call must stay qualified: without the
  // base name it would pick this same overload and recurse without end.
  SceneControllerBase::OpenOkCancelPanel(text, state, isImg, nullptr);
}

void LoginScene_Controller::OpenOkCancelPanel(const std::string& text, UI_OkCancel::State state, bool isImg) {
  OpenOkCancelPanel(text, state, isImg, nullptr);
}

// ---- start-up -----------------------------------------------------------------------------

void LoginScene_Controller::Start() {
  FontChange();
  Run(s_kHooks.adbrixInit);
  engine::Application::SetTargetFrameRate(60);
  engine::Application::SetSleepTimeout(engine::Application::kNeverSleep);
  platform::GamesService::Instance().Activate(true);
  Run(s_kHooks.adInit);
  Run(s_kHooks.noahInit);
  Run(s_kHooks.installCrashHandler);

  SetActive(m_pRootPanel, false);
  SetActive(m_pMain, false);
  if (engine::GameObject* inquire = MainChild("InquireBtn")) {
    inquire->SetActive(false);
  }

  // Every login rebuilds the client state from the server.
  Run(s_kHooks.destroyManagers);
  // Comes after destroyManagers, so that hook cannot undo what this one sets up.
  Run(s_kHooks.bonusEventInit);

  SetStateText("");
  // From here Update draws the loading dots, until GameStartTouchUnlock clears the flag.
  m_isLoginSceneLoading = true;
  m_fLoginSceneTimer = 0.0f;
  m_iLoginSceneCount = 0;

  // Must run after destroyManagers and before the title below, which asks LanguageManager for the
  // base language.
  Run(s_kHooks.loadBuiltInLanguage);

  if (engine::GameObject* title = MainChild("Title")) {
    if (auto* sprite = title->GetComponent<engine::ui::Sprite>()) {
      const bool japanese = LanguageManager::GetInst().GetBaseLanguage() == "Japanese";
      sprite->SetSpriteName(japanese ? "login_logo_jap" : "login_logo_eng");
      sprite->MakePixelPerfect();
    }
  }

  StartCoroutine(StartPanel());
}

// Plays the intro as one tween sequence: logos in 1 s, held 1 s, out 1 s, then the warning held 2
// s and faded 1 s, so MainPanelOn starts after about 6 s. The root panel is shown only once a
// frame has ended after the resolution change.
engine::Coroutine LoginScene_Controller::StartPanel() {
  co_await engine::EndOfFrame();
  platform::Screen::Instance().SetResolution(1080, 1920, true);
  co_await engine::EndOfFrame();

  SetActive(m_pRootPanel, true);
  SetActive(m_pLogo, true);
  engine::GameObject* logo = m_pLogo.Get();
  engine::GameObject* logo1 = logo != nullptr ? logo->FindChild("Logo1") : nullptr;
  engine::GameObject* logo2 = logo != nullptr ? logo->FindChild("Logo2") : nullptr;
  // Both logos start transparent before the root's first frame with them is over, so they do not
  // flash at full strength ahead of the fade.
  SetAlpha(logo1, 0.0f);
  SetAlpha(logo2, 0.0f);

  using engine::tween::Ease;
  engine::tween::Sequence sequence = engine::tween::NewSequence();
  // The fades need both logos; if either is missing, a plain 3 s wait replaces the 1 + 1 + 1 s, so
  // the callback still comes at the same moment.
  if (logo1 != nullptr && logo2 != nullptr) {
    sequence.Append(engine::tween::Alpha(*logo1, 1.0f, 1.0f).SetEase(Ease::Linear));
    sequence.Join(engine::tween::Alpha(*logo2, 1.0f, 1.0f).SetEase(Ease::Linear));
    sequence.AppendInterval(1.0f);
    sequence.Append(engine::tween::Alpha(*logo1, 0.0f, 1.0f).SetEase(Ease::Linear));
    sequence.Join(engine::tween::Alpha(*logo2, 0.0f, 1.0f).SetEase(Ease::Linear));
  } else {
    sequence.AppendInterval(3.0f);
  }
  // The callbacks run seconds later, when the controller may be gone; they hold a Ref and stop if
  // it yields null, where a captured raw pointer would dangle.
  const engine::Ref<LoginScene_Controller> self(this);
  sequence.AppendCallback([self, logo1r = engine::Ref<engine::GameObject>(logo1),
                           logo2r = engine::Ref<engine::GameObject>(logo2)] {
    LoginScene_Controller* controller = self.Get();
    if (controller == nullptr) {
      return;
    }
    // The logo panel is hidden before its images go back to full alpha, so the reset is not seen.
    SetActive(controller->m_pLogo, false);
    SetAlpha(logo1r.Get(), 1.0f);
    SetAlpha(logo2r.Get(), 1.0f);
    SetActive(controller->m_pMain, true);
    SetActive(controller->m_pWarning, true);
  });
  sequence.AppendInterval(2.0f);
  // Without a warning object only the 2 s wait remains, and the sequence ends about a second
  // earlier.
  if (engine::GameObject* warning = m_pWarning.Get()) {
    sequence.Append(engine::tween::Alpha(*warning, 0.0f, 1.0f).From(1.0f).SetEase(Ease::Linear));
  }
  sequence.SetTarget(*this);
  sequence.OnComplete([self] {
    if (LoginScene_Controller* controller = self.Get()) {
      controller->StartCoroutine(controller->MainPanelOn());
    }
  });
}

// Start-up forks here: with a network it goes on to the permission check, without one it only
// opens the GameExit panel and no login follows.
engine::Coroutine LoginScene_Controller::MainPanelOn() {
  Run(s_kHooks.firstAppRunSuccess);
  co_await engine::EndOfFrame();

  SetLabelText(MainChild("Version"), "Shipping" + std::to_string(Globals::PUBLISHER_VERSION) + " Ver." +
                                         SubUtill::GetClientVer() + " (" + std::string(Globals::BUILD_DATE) +
                                         ")");
  SoundManager::Instance().Play("dh_main", 0, true);

  if (platform::Device::Instance().IsReachable()) {
    // Set before the permission check, because a passed check moves start-up on at once. An unset
    // hook gives an empty domain.
    WebServer::Instance().SetServerDomain(s_kHooks.serverDomain ? s_kHooks.serverDomain() : std::string());
    AndroidPermissionCheck();
  } else {
    OpenOkPanel("NetWork Not Connect", UI_Ok::State::GameExit);
  }
}

// Works out the missing permissions afresh on each call and keeps them for the OK button. If one
// is missing the panel opens and start-up waits; otherwise the igaworksSetting hook carries it on.
void LoginScene_Controller::AndroidPermissionCheck() {
  m_lRequirePermission = platform::Permissions::Instance().Missing(RequiredPermissions());
  if (!m_lRequirePermission.empty()) {
    SetActive(m_pAndroidPermissionCheckPanel, true);
    // The texts are loaded by now: the panel's message in the player's language.
    if (engine::GameObject* panel = m_pAndroidPermissionCheckPanel.Get()) {
      if (engine::GameObject* label = panel->FindChild("Label")) {
        if (auto* text = label->GetComponent<engine::ui::Label>()) {
          text->SetText(LanguageManager::GetInst().GetText("PERMISSION_CHECK"));
        }
      }
    }
    return;
  }
  Run(s_kHooks.igaworksSetting);
}

void LoginScene_Controller::AndroidPermissionCheckOkBtn() {
  // Hidden before the new check, which opens the panel again if something is still missing.
  SetActive(m_pAndroidPermissionCheckPanel, false);
  platform::Permissions::Instance().Request(m_lRequirePermission);
  AndroidPermissionCheck();
}

// ---- login decision -----------------------------------------------------------------------

void LoginScene_Controller::Login() {
  platform::Settings& settings = platform::Settings::Get();
  // The consent gate: a missing or zero "Provision" shows the agreement and stops. ProvisionOkBtn
  // stores 1 and calls Login again, which then gets past this point.
  if (settings.GetInt("Provision", 0) == 0) {
    const LanguageManager& language = LanguageManager::GetInst();
    if (engine::GameObject* provision = MainChild("ProvisionBack")) {
      provision->SetActive(true);
      SetLabelText(provision->FindChild("UseRule"), language.GetText("AGREE", language.GetText("USE_RULE")));
      SetLabelText(provision->FindChild("PersonalInfomation"),
                   language.GetText("AGREE", language.GetText("PERSONAL_INFOMATION_POLICY")));
    }
    return;
  }
  // A known stored type goes straight to its login, without showing the chooser.
  const std::string loginType = settings.GetString("LoginType", "");
  if (loginType == "GUEST") {
    GuestLogin();
  } else if (loginType == "GOOGLE") {
    GoogleLogin();
  } else if (loginType == "GAMECENTER") {
    GameCenterLogin();
  } else {
    // "" and any value this client does not know: let the player choose again rather
    // than leave the start screen without a way on.
    OpenSelectLoginType();
  }
}

// Both toggles must be on; otherwise the agreement stays open and nothing is stored.
void LoginScene_Controller::ProvisionOkBtn() {
  engine::GameObject* provision = MainChild("ProvisionBack");
  if (provision == nullptr) {
    return;
  }
  // A toggle that is missing, or lacks its component, counts as off, so a broken layout cannot
  // record consent.
  const auto isOn = [provision](const char* name) {
    engine::GameObject* toggle = provision->FindChild(name);
    auto* t = toggle != nullptr ? toggle->GetComponent<engine::ui::Toggle>() : nullptr;
    return t != nullptr && t->GetValue();
  };
  if (!isOn("Provision1") || !isOn("Provision2")) {
    return;
  }
  provision->SetActive(false);
  // Stored before Login runs, since Login reads it back and would otherwise open the agreement
  // again.
  platform::Settings::Get().SetInt("Provision", 1);
  Login();
}

void LoginScene_Controller::OpenSelectLoginType() {
  engine::GameObject* panel = m_pSelectLoginTypePanel.Get();
  if (panel == nullptr) {
    return;
  }
  panel->SetActive(true);
  // The social button wears the Google sprite because SelectLoginTypeSocial leads to the Google
  // login.
  if (engine::GameObject* social = panel->FindChild("SocialBtn")) {
    if (auto* sprite = social->GetComponent<engine::ui::Sprite>()) {
      sprite->SetSpriteName("login_google");
    }
  }
}

void LoginScene_Controller::SelectLoginTypeSocial() { SelectLoginTypeGoogle(); }

// Closes the chooser first; if the sign-in fails, SocialLogin brings it back by way of Login.
void LoginScene_Controller::SelectLoginTypeGoogle() {
  SetActive(m_pSelectLoginTypePanel, false);
  GoogleLogin();
}

void LoginScene_Controller::SelectLoginTypeGameCenter() {
  SetActive(m_pSelectLoginTypePanel, false);
  GameCenterLogin();
}

// Sends no login itself: it only opens the warning, and the chooser is left open behind it.
void LoginScene_Controller::SelectLoginTypeGuest() {
  OpenOkCancelPanel(LanguageManager::GetInst().GetText("GUEST_LOGIN_WARNING"), UI_OkCancel::State::GuestLoginWarning,
                    true);
}

// Uses the stored guest id, or an empty one when none has been stored.
void LoginScene_Controller::GuestLogin() {
  SendLogin(0, platform::Settings::Get().GetString("GuestLoginID", ""));
}

// The channel type tells the logins apart: 0 for guest, 1 for Google, 2 for Game Center.
void LoginScene_Controller::GoogleLogin() { SocialLogin(1, "GoogleLoginID", "GOOGLE_LOGIN_FAIL"); }

void LoginScene_Controller::GameCenterLogin() { SocialLogin(2, "IosLoginId", "GAMECENTER_LOGIN_FAIL"); }

// Takes the account id from the games service alone, which is why the stored-id key is unnamed and
// unread. A signed-in player is logged in at once; others go through SignIn and its callback.
void LoginScene_Controller::SocialLogin(int channelType, const char* /*storedIdKey*/, const char* failTextId) {
  platform::GamesService& service = platform::GamesService::Instance();
  if (service.IsSignedIn()) {
    SendLogin(channelType, service.UserId());
    return;
  }
  const engine::Ref<LoginScene_Controller> self(this);
  // The callback keeps failTextId as a bare pointer, so callers must pass text that outlives the
  // sign-in; both pass string literals.
  service.SignIn([self, channelType, failTextId](bool success, const std::string& /*reason*/) {
    LoginScene_Controller* controller = self.Get();
    if (controller == nullptr) {
      return;
    }
    if (success) {
      controller->SendLogin(channelType, platform::GamesService::Instance().UserId());
      return;
    }
    // The service did not confirm the account, so an id kept from an earlier login does
    // not sign in either: report the failure and let the player choose again.
    controller->OpenOkPanel(LanguageManager::GetInst().GetText(failTextId), UI_Ok::State::Normal);
    // Cleared before Login is called: with "GOOGLE" still stored, Login would start the same
    // sign-in again instead of opening the chooser.
    platform::Settings::Get().SetString("LoginType", "");
    controller->Login();
  });
}

// The request's Login takes no arguments, so the channel type and id must be in PlayerManager
// before it is called. Without a request component they are still set, but nothing is sent.
void LoginScene_Controller::SendLogin(int channelType, std::string channelId) {
  PlayerManager& player = PlayerManager::GetInst();
  player.ChannelType(channelType);
  player.ChannelId(std::move(channelId));
  if (LoginScene_WebRequest* request = m_pLoginWebRequest.Get()) {
    request->Login();
  }
}

// ---- registration -------------------------------------------------------------------------

void LoginScene_Controller::OpenRegistPanel() {
  SetActive(m_pRegistPanel, true);
  if (engine::ui::TextInput* input = m_pNickNameInput.Get()) {
    const std::string hint = LanguageManager::GetInst().GetText("INPUT_NICKNAME");
    input->SetDefaultText(hint);
    if (engine::ui::Label* label = input->GetLabel()) {
      label->SetText(hint);
    }
    // The hint is not a value: the field starts empty, so RegistUser sees an untouched field as no
    // name.
    input->SetValue("");
  }
}

// Cuts the name from its end until its printed width fits. The limit is a width and not a letter
// count, so a name of wide letters may hold fewer of them.
void LoginScene_Controller::OnNickInputed() {
  engine::ui::TextInput* input = m_pNickNameInput.Get();
  // The flag makes a nested call return at once, should Backspace report its change as new input.
  if (input == nullptr || m_isTrimmingNickName) {
    return;
  }
  engine::ui::Label* label = input->GetLabel();
  if (label == nullptr) {
    return;
  }
  m_isTrimmingNickName = true;
  // The empty test ends the loop even if the label still measures too wide with nothing left to
  // delete.
  while (!input->GetValue().empty() && label->GetPrintedWidth() > kNickNameMaxWidth) {
    input->Backspace();
  }
  m_isTrimmingNickName = false;
}

// Tests in order: an empty name, the name rules, then whether settings can be written. The
// registration is requested only when all pass, and each refusal opens a panel and leaves the
// input as it is.
void LoginScene_Controller::RegistUser() {
  engine::ui::TextInput* input = m_pNickNameInput.Get();
  // A missing input field is treated like an empty name.
  const std::string value = input != nullptr ? input->GetValue() : std::string();
  const LanguageManager& language = LanguageManager::GetInst();
  if (value.empty()) {
    OpenOkPanel(language.GetText("INPUT_NICKNAME"), UI_Ok::State::Normal);
    return;
  }
  const bool isValid = SubUtill::NickNameCheck(value);
  // The two results have opposite senses: NickNameCheck must be true, ProhibitLanguageCheck must
  // be false.
  const bool isProhibited = language.ProhibitLanguageCheck(value);
  if (isValid && !isProhibited) {
    // The new account's id is kept only in the stored settings: where they cannot be
    // written the account would be lost at the next start, so it is not made.
    if (!platform::Settings::Get().CanWrite()) {
      OpenOkPanel(language.GetText("SAVE_DATA_FAIL"), UI_Ok::State::Normal);
      return;
    }
    if (LoginScene_WebRequest* request = m_pLoginWebRequest.Get()) {
      request->Regist(value);
    }
    return;
  }
  // A malformed name and a prohibited one get the same message.
  OpenOkPanel(language.GetText("INPUT_NICKNAME_ERROR"), UI_Ok::State::Normal);
}

// ---- touch to start -----------------------------------------------------------------------

void LoginScene_Controller::GameStartTouchUnlock() {
  if (engine::GameObject* inquire = MainChild("InquireBtn")) {
    inquire->SetActive(true);
    SetLabelText(inquire->FindChild("Label"), LanguageManager::GetInst().GetText("INQUIRE"));
  }
  if (engine::GameObject* background = MainChild("BackGround")) {
    if (auto* button = background->GetComponent<engine::ui::Button>()) {
      button->SetButtonEnabled(true);
    }
  }
  // While this flag is set, StepLoadingDots keeps rewriting the same label, so it must be cleared
  // for the touch text to stay.
  m_isLoginSceneLoading = false;
  SetStateText(LanguageManager::GetInst().GetText("TOUCH_SCREEN"));
  // A one-time request to skip the touch; it is reset before GameStart so that a later login waits
  // for the player again.
  if (s_isStartAfterLogin) {
    s_isStartAfterLogin = false;
    GameStart();
  }
}

void LoginScene_Controller::GameStart() {
  // The in-app hook runs before the one that leaves for the lobby.
  Run(s_kHooks.inAppInit);
  Run(s_kHooks.goToLobby);
}

void LoginScene_Controller::InQuireBtn() { SubUtill::InQuireOpen(); }

// Makes no test of its own and goes straight on to the touch unlock.
void LoginScene_Controller::NationCheck() { GameStartTouchUnlock(); }

// ---- per frame ------------------------------------------------------------------------------

void LoginScene_Controller::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
    HandleBackKey();
  }
  StepLoadingDots();
}

// One press does one thing, by priority: it is ignored during a web request or while the
// permission panel shows, then it cancels an open OK/Cancel panel, then closes an open OK panel,
// and otherwise asks whether to exit.
void LoginScene_Controller::HandleBackKey() {
  // HasInstance is asked first, so a key press does not call Instance when there is no web server
  // object yet.
  if (WebServer::HasInstance() && WebServer::Instance().GetIsRequesting()) {
    return;
  }
  if (const engine::GameObject* panel = m_pAndroidPermissionCheckPanel.Get();
      panel != nullptr && panel->IsActiveInHierarchy()) {
    return;
  }
  // Without a feedback panel both pointers are null, both tests below fail and the exit question
  // is tried.
  UI_FeedbackPanel* feedback = GetFeedbackPanel();
  UI_OkCancel* okCancel = feedback != nullptr ? feedback->m_pOkCancelPanel.Get() : nullptr;
  UI_Ok* ok = feedback != nullptr ? feedback->m_pOkPanel.Get() : nullptr;
  // The exit question is itself an OK/Cancel panel, so a second press cancels it instead of
  // opening another.
  if (IsActiveObject(okCancel)) {
    okCancel->CancelBtn();
  } else if (IsActiveObject(ok)) {
    ok->ClosePanel();
  } else {
    OpenOkCancelPanel(LanguageManager::GetInst().GetText("EXIT"), UI_OkCancel::State::Exit, true);
  }
}

// Adds a dot each time kLoadingDotStep has passed, for as long as the loading flag is set.
void LoginScene_Controller::StepLoadingDots() {
  if (!m_isLoginSceneLoading) {
    return;
  }
  m_fLoginSceneTimer += engine::Time::DeltaTime();
  if (m_fLoginSceneTimer < kLoadingDotStep) {
    return;
  }
  ++m_iLoginSceneCount;
  // Set to zero, not reduced by the step: the excess of a long frame is dropped, so one frame adds
  // at most one dot.
  m_fLoginSceneTimer = 0.0f;
  if (engine::ui::Label* label = m_pStateLabel.Get()) {
    static constexpr std::string_view kDots = ".........";
    // The remainder runs from 0 to 9, within the nine dots: count 9 shows all nine, count 10 shows
    // none and the row starts over.
    label->SetText(kDots.substr(0, static_cast<std::size_t>(m_iLoginSceneCount % 10)));
  }
}

void LoginScene_Controller::SetStateText(const std::string& text) {
  if (engine::ui::Label* label = m_pStateLabel.Get()) {
    label->SetText(text);
  }
}

// Gives null both when the main panel is missing and when the path is not found, so callers test
// the result or pass it to SetLabelText, which accepts null.
engine::GameObject* LoginScene_Controller::MainChild(const char* path) const {
  engine::GameObject* main = m_pMain.Get();
  return main != nullptr ? main->FindChild(path) : nullptr;
}

// Puts the configured font on the labels under "UI Root"; with no font set they keep their own.
// Labels created after this call are not reached.
void LoginScene_Controller::FontChange() {
  if (m_pFont.empty()) {
    return;
  }
  // The search includes inactive objects, so a root that is hidden at start-up is found too.
  engine::GameObject* root = engine::GameObject::FindIncludingInactive("UI Root");
  if (root == nullptr) {
    return;
  }
  std::vector<engine::ui::Label*> labels;
  root->GetComponentsInChildren<engine::ui::Label>(labels, true);
  for (engine::ui::Label* label : labels) {
    label->SetFont(m_pFont);
  }
}
