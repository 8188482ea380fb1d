// The settings panel, the language panel and the two account-transfer panels.

#include "panels/options/OptionPanels.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextInput.h"
#include "frame/AutoFade.h"
#include "frame/LanguageManager.h"
#include "frame/SoundManager.h"
#include "frame/SubUtill.h"
#include "frame/UI_Popups.h"
#include "lobby/LobbySceneParts.h"
#include "lobby/LobbyScene_Controller.h"
#include "lobby/LobbyScene_WebRequest.h"
#include "net/PlayerManager.h"
#include "frame/PanelUi.h"
#include "platform/Device.h"
#include "platform/Settings.h"
#include "services/AdManager.h"
#include "services/NoahManager.h"
#include "services/AdbrixManager.h"
#include "services/SocialManager.h"

namespace {

std::string Text(std::string_view key) { return LanguageManager::GetInst().GetText(key); }

// An absent key counts as 1, so a setting is on until it is stored otherwise. Any stored value
// other than 1 reads as off.
bool StoredOn(std::string_view key) { return platform::Settings::Get().GetInt(key, 1) == 1; }

}  // namespace

// --- settings panel -----------------------------------------------------------------------

LobbyScene_SettingPanel::~LobbyScene_SettingPanel() = default;

// Keeps the arguments and leaves the work to the overload below, which activates the panel itself
// instead of calling the base OpenPanel.
void LobbyScene_SettingPanel::OpenPanel(const LobbyPanelArgs& args) {
  m_kArgs = args;
  OpenPanel();
}

// Throws when the node has no toggle, so callers can use the result without a null check. A layout
// that doesn't match the path constants therefore fails when the panel is opened.
engine::ui::Toggle& LobbyScene_SettingPanel::Switch(const char* path) const {
  engine::ui::Toggle* toggle = panelui::Child(GetGameObject(), path).GetComponent<engine::ui::Toggle>();
  if (toggle == nullptr) throw panelui::PanelLayoutError(std::string("settings switch without a toggle: ") + path);
  return *toggle;
}

// Shows one mark and leaves the other as it is; UpdatePanel must hide both beforehand or the two
// would overlap.
void LobbyScene_SettingPanel::ShowMark(const char* path, std::string_view mark) const {
  panelui::SetShown(GetGameObject(), std::string(path) + "/" + std::string(mark), true);
}

void LobbyScene_SettingPanel::OpenPanel() {
  m_pLobbyScene = Lobby();
  const engine::GameObject& root = GetGameObject();
  GetGameObject().SetActive(true);
  PlayerManager& player = PlayerManager::GetInst();
  if (m_pMyNickName != nullptr) {
    m_pMyNickName->SetText(LanguageManager::GetInst().GetText("MY_SHELTER_NICKNAME", player.GetNickName().value_or("")));
  }
  panelui::SetText(root, "ClientVer", SubUtill::GetClientVer());
  // Both buttons start hidden on every opening, so a panel reopened after the channel type changed
  // doesn't keep the old state.
  panelui::SetShown(root, "LeaderboardBtn", false);
  panelui::SetShown(root, "AchievementBtn", false);
  // Any channel type other than 0 counts as linked. MappingBtn uses the same test to ignore taps
  // from a linked player.
  if (player.ChannelType() != 0) {
    panelui::SetText(root, "MenuGrid2/MappingBtn/Label", Text("MAPPING_OK"));
    panelui::SetShown(root, "LeaderboardBtn", true);
    panelui::SetShown(root, "AchievementBtn", true);
  } else {
    panelui::SetText(root, "MenuGrid2/MappingBtn/Label", Text("MAPPING_GO"));
  }
  panelui::SetText(root, "ChannelId", "ChannelId : " + player.ChannelId().value_or(""));
  // The switches take their stored values without running their change handlers; the
  // one UpdatePanel below applies them all.
  Switch(kBgmSwitch).SetValue(StoredOn("bgmSound"), false);
  Switch(kEffectSwitch).SetValue(StoredOn("effectSound"), false);
  Switch(kPushSwitch).SetValue(StoredOn("push"), false);
  Switch(kInGameUiSwitch).SetValue(StoredOn("InGameUI"), false);
  // This key is inverted, so StoredOn doesn't fit: a stored 0 turns the switch on, while a stored
  // 1 or an absent key turns it off.
  Switch(kJoyStickSwitch).SetValue(platform::Settings::Get().GetInt("FixJoyStick", 1) == 0, false);
  // This also writes the five values back, so a key that was absent is stored from the first
  // opening on. With no "bgmSound", for example, the switch reads 1, turns on, and 1 is saved.
  UpdatePanel();
}

// Works from the toggles and not from the settings, so OpenPanel must load the toggles first. A
// change to one switch applies all five again.
void LobbyScene_SettingPanel::UpdatePanel() {
  const engine::GameObject& root = GetGameObject();
  // The InGameUI switch is left out because its marks have other names; the two lines after the
  // loop hide them.
  for (const char* path : {kBgmSwitch, kEffectSwitch, kPushSwitch, kJoyStickSwitch}) {
    panelui::SetShown(root, std::string(path) + "/On", false);
    panelui::SetShown(root, std::string(path) + "/Off", false);
  }
  panelui::SetShown(root, std::string(kInGameUiSwitch) + "/Left", false);
  panelui::SetShown(root, std::string(kInGameUiSwitch) + "/Right", false);
  platform::Settings& settings = platform::Settings::Get();

  const bool music = Switch(kBgmSwitch).GetValue();
  ShowMark(kBgmSwitch, music ? "On" : "Off");
  settings.SetInt("bgmSound", music ? 1 : 0);
  if (music) {
    // Runs on every pass while music is on, even when a different switch was changed.
    SoundManager::Instance().Play("dh_main", 0, true);
  } else {
    SoundManager::Instance().Stop("dh_main");
  }

  const bool effects = Switch(kEffectSwitch).GetValue();
  ShowMark(kEffectSwitch, effects ? "On" : "Off");
  settings.SetInt("effectSound", effects ? 1 : 0);

  const bool push = Switch(kPushSwitch).GetValue();
  ShowMark(kPushSwitch, push ? "On" : "Off");
  settings.SetInt("push", push ? 1 : 0);
  // Push is passed on to the live-ops service as well as stored, so the two agree after every
  // pass.
  AdbrixManager::Instance().SetPushEnabled(push);

  const bool leftUi = Switch(kInGameUiSwitch).GetValue();
  ShowMark(kInGameUiSwitch, leftUi ? "Left" : "Right");
  settings.SetInt("InGameUI", leftUi ? 1 : 0);

  const bool fixed = Switch(kJoyStickSwitch).GetValue();
  ShowMark(kJoyStickSwitch, fixed ? "On" : "Off");
  // Mirrors the inverted read in OpenPanel: switch on stores 0, and 0 == 0 turns it on again at
  // the next opening. Changing one side alone would flip the switch each time the panel opens.
  settings.SetInt("FixJoyStick", fixed ? 0 : 1);
}

// Adds no step of its own, whereas the language and transfer panels also reopen this panel when
// they close.
void LobbyScene_SettingPanel::ClosePanel() {
  LobbyPanel::ClosePanel();
}

// The settings panel closes before the next one opens, so its closing can't act on a screen
// already shown. The other buttons that lead to a lobby panel keep the same order.
void LobbyScene_SettingPanel::LanguageBtn() {
  ClosePanel();
  if (LobbyScene_Controller* lobby = Lobby()) lobby->OpenLanguagePanel();
}

void LobbyScene_SettingPanel::MappingRegistBtn() {
  // A missing id and an empty one are treated alike: both lead to the registration panel. With an
  // id present, a popup naming it opens and the settings panel is not closed.
  const std::string id = PlayerManager::GetInst().m_strMappingId.value_or("");
  if (id.empty()) {
    ClosePanel();
    if (LobbyScene_Controller* lobby = Lobby()) lobby->OpenMappingRegistPanel();
    return;
  }
  if (LobbyScene_Controller* lobby = Lobby()) {
    lobby->OpenOkCancelPanel(LanguageManager::GetInst().GetText("MAPPING_ID_ALLREADY_EXIST", id),
                             UI_OkCancel::State::MappingIdAllready, true, nullptr);
  }
}

void LobbyScene_SettingPanel::MappingLoginBtn() {
  ClosePanel();
  if (LobbyScene_Controller* lobby = Lobby()) lobby->OpenMappingLoginPanel();
}

void LobbyScene_SettingPanel::LeaderboardBtn() {
  if (LobbyScene_Controller* lobby = Lobby()) lobby->ShowLeaderboard();
}

void LobbyScene_SettingPanel::AchievementBtn() {
  if (LobbyScene_Controller* lobby = Lobby()) lobby->ShowAchievement();
}

// Links in one of two ways: a user already signed in is bound at once, otherwise a sign-in starts
// and its callback does the binding. The loading panel opens before either path, and a failed
// sign-in closes it again.
void LobbyScene_SettingPanel::MappingBtn() {
  if (PlayerManager::GetInst().ChannelType() != 0) return;
  LobbyScene_Controller* lobby = Lobby();
  if (lobby == nullptr) return;
  lobby->OpenLoadingPanel("");
  SocialManager& social = SocialManager::GetInst();
  // Captures nothing and looks the scene up when it runs, because the sign-in may answer after
  // this panel or its lobby is gone. In that case nothing is sent.
  const auto bind = [](const std::string& userId) {
    if (LobbyScene_Controller* scene = LobbyScene_Controller::Find();
        scene != nullptr && scene->m_pLobbyWebRequest != nullptr) {
      scene->m_pLobbyWebRequest->GetUser(1, userId);
    }
  };
  if (social.IsSignedIn()) {
    bind(social.GetUserId());
    return;
  }
  social.SignIn([bind](bool success) {
    SocialManager& service = SocialManager::GetInst();
    // Both the reported result and the service's own state must agree before the user id is read;
    // otherwise the failure popup is shown.
    if (success && service.IsSignedIn()) {
      bind(service.GetUserId());
      return;
    }
    if (LobbyScene_Controller* scene = LobbyScene_Controller::Find()) {
      scene->CloseLoadingPanel();
      scene->OpenOkPanel(Text("GOOGLE_LOGIN_FAIL"), UI_Ok::State::Normal);
    }
  });
}

void LobbyScene_SettingPanel::GoogleLogout() {
  SocialManager& social = SocialManager::GetInst();
  // Without a signed-in user just the sign-out is skipped; the stored type is still reset and the
  // login scene still loads. The setting is written before the load, so the next scene can't read
  // the old value.
  if (social.IsSignedIn()) social.SignOut();
  platform::Settings::Get().SetString("LoginType", "");
  AutoFade::LoadLevel("LoginScene");
}

void LobbyScene_SettingPanel::DropOutBtn() {
  LobbyScene_Controller* lobby = Lobby();
  if (lobby == nullptr) return;
  // This asks for confirmation and drops nothing by itself; the DropOut state tells the popup what
  // is being confirmed. The banner follows only when there is a lobby to show the popup.
  lobby->OpenOkCancelPanel(Text("DROPOUT_POPUP"), UI_OkCancel::State::DropOut, true, nullptr);
  NoahManager::Instance().ShowBanner();
}

void LobbyScene_SettingPanel::TutorialBtn() { TutorialManager::Instance().StartTutorial(); }

void LobbyScene_SettingPanel::PromoBtn() {
  ClosePanel();
  if (LobbyScene_Controller* lobby = Lobby()) lobby->OpenPromoCodeInputPanel();
}

void LobbyScene_SettingPanel::CreditsBtn() {
  ClosePanel();
  if (LobbyScene_Controller* lobby = Lobby()) lobby->OpenCreditsPanel();
}

void LobbyScene_SettingPanel::GuideBtn() {
  ClosePanel();
  if (LobbyScene_Controller* lobby = Lobby()) {
    // The list takes its origin as an int. Option makes closing the list lead back to the settings
    // panel.
    lobby->OpenGuideListPanel(static_cast<int>(LobbyScene_GuideListPanel::PanelState::Option));
  }
}

void LobbyScene_SettingPanel::DailyRewardBtn() {
  ClosePanel();
  if (LobbyScene_Controller* lobby = Lobby()) lobby->OpenDailyRewardPanel(true);
}

void LobbyScene_SettingPanel::BuyInfoBtn() {
  ClosePanel();
  if (LobbyScene_Controller* lobby = Lobby()) lobby->OpenBuyInfoPanel();
}

// This button and the two below open something outside the lobby's panels, so the settings panel
// is not closed first.
void LobbyScene_SettingPanel::InQuireBtn() { SubUtill::InQuireOpen(); }

void LobbyScene_SettingPanel::NoticesBtn() { AdbrixManager::Instance().ShowNotice("NoticeOption"); }

void LobbyScene_SettingPanel::CafeBtn() { platform::Device::Instance().OpenURL(SubUtill::GetBuildSettings().m_strCafeUrl); }

// --- language panel -----------------------------------------------------------------------

void LobbyScene_LanguagePanel::OpenPanel(const LobbyPanelArgs& args) {
  m_pLobbyScene = Lobby();
  LobbyPanel::OpenPanel(args);
  // Japanese is offered without a check here, but Choose still refuses a language that has no
  // texts.
  panelui::SetShown(GetGameObject(), "Grid/JapaneseBtn", true);
  // A language without texts of its own would empty every text: it is not offered.
  panelui::SetShown(GetGameObject(), "Grid/ChineseBtn", LanguageManager::HasLanguage("Chinese"));
}

void LobbyScene_LanguagePanel::ClosePanel() {
  LobbyPanel::ClosePanel();
  if (LobbyScene_Controller* lobby = Lobby()) lobby->OpenSettingPanel();
}

void LobbyScene_LanguagePanel::Choose(std::string_view language) {
  // A language without texts of its own would empty every text; it is not taken.
  if (!LanguageManager::GetInst().HasLanguage(language)) return;
  // The language and the flag below are set before the scene loads, so the reloaded lobby starts
  // with both. The settings panel isn't reopened on this path, since the whole scene is replaced.
  LanguageManager::GetInst().SetBaseLanguage(std::string(language));
  PlayerManager::GetInst().m_isLobbySceneRandomEventCheck = false;
  AutoFade::LoadLevel("LobbyScene");
}

// --- account-transfer registration ----------------------------------------------------------

namespace {

/// Length in UTF-16 units, as the transfer rules count characters.
std::size_t Utf16Length(std::string_view text) {
  // Steps from one character to the next by its first byte, so the text must be well-formed UTF-8.
  // "中文" takes 6 bytes but counts 2 units.
  std::size_t units = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The first byte gives the length: below 0x80 one byte, below 0xE0 two, below 0xF0 three,
    // otherwise four.
    const std::size_t bytes = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // Four-byte characters lie beyond the range of a single UTF-16 unit and need a surrogate pair,
    // so an emoji such as U+1F600 counts as 2.
    units += bytes == 4 ? 2 : 1;
    i += bytes;
  }
  return units;
}

bool LengthInRange(std::string_view text) {
  const std::size_t length = Utf16Length(text);
  // Both ends are included: "abcde" passes with 5 and "abcd" fails with 4. Five Korean syllables
  // are 15 bytes but 5 units, so they pass, while six four-byte emoji make 12 and fail.
  return length >= 5 && length <= 10;
}

void ShowInputError() {
  // A free function has no panel to ask for its lobby, so it searches for the controller. Both
  // transfer panels use it, and without a lobby no message appears.
  if (LobbyScene_Controller* lobby = LobbyScene_Controller::Find()) {
    lobby->OpenOkPanel(Text("MAPPING_REGIST_ERROR"), UI_Ok::State::Normal);
  }
}

}  // namespace

void LobbyScene_MappingRegistPanel::OpenPanel(const LobbyPanelArgs& args) {
  LobbyPanel::OpenPanel(args);
  if (m_pIdInput != nullptr) m_pIdInput->SetDefaultText(Text("MAPPING_REGIST_ID_INPUT"));
  if (m_pPw1Input != nullptr) m_pPw1Input->SetDefaultText(Text("MAPPING_REGIST_PASSWORD_INPUT"));
  // The inputs are emptied on opening as well as on closing, so each visit starts with the hints
  // showing.
  EmptyInputs();
}

void LobbyScene_MappingRegistPanel::EmptyInputs() {
  for (engine::ui::TextInput* input : {m_pIdInput, m_pPw1Input, m_pPw2Input}) {
    if (input != nullptr) input->SetValue("");
  }
}

void LobbyScene_MappingRegistPanel::ClosePanel() {
  // The typed password does not outlive the panel.
  EmptyInputs();
  LobbyPanel::ClosePanel();
  if (LobbyScene_Controller* lobby = Lobby()) lobby->OpenSettingPanel();
}

void LobbyScene_MappingRegistPanel::OkBtn() {
  if (m_pIdInput == nullptr || m_pPw1Input == nullptr || m_pPw2Input == nullptr) return;
  const std::string id = m_pIdInput->GetValue();
  const std::string pw1 = m_pPw1Input->GetValue();
  const std::string pw2 = m_pPw2Input->GetValue();
  // The checks run from left to right and stop at the first failure. Format and length are tested
  // on pw1 alone, because the final comparison makes pw2 identical. "abcde" and "abcdf" both have
  // a valid length, yet fail that comparison.
  const bool valid = !id.empty() && !pw1.empty() && !pw2.empty() && SubUtill::MappingIdCheck(id) &&
                     LengthInRange(id) && SubUtill::MappingPasswordCheck(pw1) && LengthInRange(pw1) && pw1 == pw2;
  if (!valid) {
    // One bad field empties all three, and the panel stays open for another try.
    EmptyInputs();
    ShowInputError();
    return;
  }
  LobbyScene_Controller* lobby = Lobby();
  // Sends the copies read above, so later changes to the fields don't affect the request. Without
  // a lobby or its request object nothing is sent and the fields keep their text.
  if (lobby != nullptr && lobby->m_pLobbyWebRequest != nullptr) lobby->m_pLobbyWebRequest->MappingRegist(id, pw1);
}

// --- account take-over ----------------------------------------------------------------------

void LobbyScene_MappingLoginPanel::OpenPanel(const LobbyPanelArgs& args) {
  LobbyPanel::OpenPanel(args);
  EmptyInputs();
}

void LobbyScene_MappingLoginPanel::EmptyInputs() {
  for (engine::ui::TextInput* input : {m_pIdInput, m_pPwInput}) {
    if (input != nullptr) input->SetValue("");
  }
}

void LobbyScene_MappingLoginPanel::ClosePanel() {
  // The fields are emptied before the panel closes and the settings panel returns, so the password
  // isn't kept in a hidden input.
  EmptyInputs();
  LobbyPanel::ClosePanel();
  if (LobbyScene_Controller* lobby = Lobby()) lobby->OpenSettingPanel();
}

void LobbyScene_MappingLoginPanel::OkBtn() {
  if (m_pIdInput == nullptr || m_pPwInput == nullptr) return;
  const std::string id = m_pIdInput->GetValue();
  const std::string pw = m_pPwInput->GetValue();
  // Unlike registration, this checks just for empty fields. An id of 4 characters, too short to
  // register, is still sent to MappingGet.
  if (id.empty() || pw.empty()) {
    EmptyInputs();
    ShowInputError();
    return;
  }
  LobbyScene_Controller* lobby = Lobby();
  // The panel stays open after the request is sent; this method closes nothing itself.
  if (lobby != nullptr && lobby->m_pLobbyWebRequest != nullptr) lobby->m_pLobbyWebRequest->MappingGet(id, pw);
}
