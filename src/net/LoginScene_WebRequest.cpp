// The login scene's requests and their reply handlers.

#include "net/LoginScene_WebRequest.h"

#include <charconv>
#include <string_view>

#include "engine/core/GameObject.h"
#include "frame/Globals.h"
#include "frame/LanguageManager.h"
#include "frame/SubUtill.h"
#include "net/LoginScene_Controller.h"
#include "net/PlayerManager.h"
#include "net/WebServer.h"
#include "platform/Device.h"
#include "platform/Settings.h"

namespace {

using Type = WebServer::RequestData::Type;

/// The client version of this build as a number.
int OwnClientVersion() {
  // Stays 0 when the text does not start with a digit or the number overflows, because from_chars
  // then leaves its target alone. Parsing ends at the first character that is not a digit, so
  // "12.3" would give 12.
  int version = 0;
  const std::string_view text = Globals::CLIENT_VERSION;
  std::from_chars(text.data(), text.data() + text.size(), version);
  return version;
}

// A missing value travels as JSON null, while a present but empty string stays an empty string.
TolvyJson::PlainValue OptionalText(const std::optional<std::string>& text) {
  return text ? TolvyJson::PlainValue(*text) : TolvyJson::PlainValue(nullptr);
}

}  // namespace

// ---- helpers --------------------------------------------------------------------------

void LoginScene_WebRequest::OpenNormalPopup(const std::string& text) const {
  // Without a controller the text is dropped silently.
  if (LoginScene_Controller* scene = Scene()) {
    scene->OpenOkPanel(text, UI_Ok::State::Normal);
  }
}

std::string LoginScene_WebRequest::FailText(std::string_view api, int failType) {
  return SubUtill::GetApiCode(api) + "\n" + std::to_string(failType);
}

// ---- handshake ------------------------------------------------------------------------

void LoginScene_WebRequest::GetAssetBundleVer() {
  WebServer::Instance().StartWebRequest("getClientSync", {}, true, Type::Open);
}

void LoginScene_WebRequest::GetAssetBundleVerComplete() {
  // Equal versions pass: with 12 demanded, client 12 goes on to the tables and client 11 stops at
  // the popup. m_iClientVer must hold the server's number before this runs.
  if (OwnClientVersion() >= PlayerManager::GetInst().m_iClientVer) {
    DownAssetBundle();
    return;
  }
  // The server demands a newer client: offer the store page and go no further.
  if (LoginScene_Controller* scene = Scene()) {
    scene->OpenOkPanel(LanguageManager::GetInst().GetText("WEB_SERVER_ERROR_96"), UI_Ok::State::Update);
  }
}

void LoginScene_WebRequest::GetAssetBundleVerFail(int failType) {
  OpenNormalPopup(FailText("getClientSync", failType));
}

void LoginScene_WebRequest::DownAssetBundle() {
  WebServer::Instance().StartWebRequest("downAssetBundle", {}, true, Type::Auth);
}

void LoginScene_WebRequest::DownAssetBundleComplete() {
  if (LoginScene_Controller* scene = Scene()) {
    scene->Login();
  }
}

// ---- login and registration -------------------------------------------------------------

TolvyJson::PlainMap LoginScene_WebRequest::BuildLoginMap(bool isRegist, const std::string& nickName) {
  const PlayerManager& player = PlayerManager::GetInst();
  // The channel is a positional pair, type first and id second, so the order of the two Add calls
  // matters.
  TolvyJson::PlainList channel;
  channel.Add(player.ChannelType());
  const std::optional<std::string>& id = player.ChannelId();
  // Only registration turns an empty id into null. For type 0 with an empty id, "regist" sends [0,
  // null] but "login" sends [0, ""]; a missing id is null in both.
  if (isRegist && (!id || id->empty())) {
    channel.Add(nullptr);
  } else {
    channel.Add(OptionalText(id));
  }
  TolvyJson::PlainMap map;
  map.Add("platformType", 1);
  map.Add("channel", std::move(channel));
  map.Add("clientVer", std::string(Globals::CLIENT_VERSION));
  map.Add("assetBundleVer", player.m_iAssetBundleVer);
  map.Add("deviceId", platform::Device::Instance().UniqueId());
  // "name" exists only in the "regist" map, where it sits between "deviceId" and "email".
  if (isRegist) {
    map.Add("name", nickName);
  }
  map.Add("email", OptionalText(player.ChannelEmail()));
  // Calling an unset std::function would throw, so the hook is tested first. The key is sent
  // either way, with an empty string when there is no hook.
  map.Add("noahId", LoginScene_Controller::GetHooks().noahId ? LoginScene_Controller::GetHooks().noahId()
                                                             : std::string());
  return map;
}

void LoginScene_WebRequest::Login() {
  WebServer::Instance().StartWebRequest("login", BuildLoginMap(false, ""), true, Type::Auth);
}

void LoginScene_WebRequest::LoginComplete() {
  if (LoginScene_Controller* scene = Scene()) {
    scene->GameStartTouchUnlock();
  }
}

void LoginScene_WebRequest::LoginFail(int failType) {
  // Type 1 is the normal path of a new player, not an error. The return keeps the failure popup
  // from opening over the registration panel.
  if (failType == 1) {
    if (LoginScene_Controller* scene = Scene()) {
      scene->OpenRegistPanel();
    }
    return;
  }
  OpenNormalPopup(FailText("login", failType));
}

// The nickname goes out exactly as given; the controller checks it in RegistUser before the call.
void LoginScene_WebRequest::Regist(const std::string& nickName) {
  WebServer::Instance().StartWebRequest("regist", BuildLoginMap(true, nickName), true, Type::Auth);
}

void LoginScene_WebRequest::RegistComplete() {
  LoginScene_Controller* scene = Scene();
  // The scene and its panel are tested separately, since a panel reference that is not set must
  // not stop the steps below.
  if (scene != nullptr && scene->m_pRegistPanel) {
    scene->m_pRegistPanel->SetActive(false);
  }
  // Written even when there is no scene, so a new player's stored map selection is 1 in either
  // case.
  platform::Settings::Get().SetInt("LastSelectMapId", 1);
  if (scene != nullptr) {
    scene->GameStartTouchUnlock();
  }
}

void LoginScene_WebRequest::RegistFail(int failType) {
  const LanguageManager& language = LanguageManager::GetInst();
  // Types 1 and 2 have texts of their own; any other type shows the api code with the number below
  // it.
  if (failType == 1) {
    OpenNormalPopup(language.GetText("REGIST_ERROR_1"));
  } else if (failType == 2) {
    OpenNormalPopup(language.GetText("REGIST_ERROR_2"));
  } else {
    OpenNormalPopup(FailText("regist", failType));
  }
}

// ---- country code -----------------------------------------------------------------------

void LoginScene_WebRequest::GetNationCode() {
  WebServer::Instance().StartWebRequest("getCountryCode", {}, true, Type::Auth);
}

void LoginScene_WebRequest::GetNationCodeComplete() {
  // With no country code there is nothing to send, so the touch is unlocked at once. Otherwise the
  // unlock waits for the reply to the update, in SetNationCodeComplete.
  if (PlayerManager::GetInst().m_strNationCode.empty()) {
    if (LoginScene_Controller* scene = Scene()) {
      scene->GameStartTouchUnlock();
    }
    return;
  }
  SetNationCode();
}

void LoginScene_WebRequest::GetNationCodeFail(int failType) {
  OpenNormalPopup(FailText("getCountryCode", failType));
}

void LoginScene_WebRequest::SetNationCode() {
  TolvyJson::PlainMap map;
  // Reads the code from the profile, so it must be stored there before this call;
  // GetNationCodeComplete comes here only when it is not empty.
  map.Add("countryCode", PlayerManager::GetInst().m_strNationCode);
  WebServer::Instance().StartWebRequest("user/updateCountryCode", std::move(map), true, Type::Play);
}

void LoginScene_WebRequest::SetNationCodeComplete() {
  if (LoginScene_Controller* scene = Scene()) {
    scene->GameStartTouchUnlock();
  }
}

void LoginScene_WebRequest::SetNationCodeFail(int failType) {
  OpenNormalPopup(FailText("user/updateCountryCode", failType));
}
