// The account actions' success handlers: deleting the account, binding a games-service
// channel and the transfer by id and password. The transfer password lives only in the
// request maps (sent inside the encrypted payload) and, for the confirmation popup, in that
// popup's side data in memory; it is written nowhere on the device.

#include <memory>
#include <string>

#include "frame/AutoFade.h"
#include "frame/LanguageManager.h"
#include "frame/UI_Popups.h"
#include "json/JsonObject.h"
#include "json/JsonRead.h"
#include "lobby/LobbyScene_Controller.h"
#include "lobby/LobbyScene_WebRequest.h"
#include "net/PlayerManager.h"
#include "platform/Settings.h"
#include "services/SocialManager.h"

namespace {

/// The request's member as text; an absent member is the empty text.
std::string RequestText(const TolvyJson::PlainMap& request, std::string_view key) {
  const TolvyJson::PlainValue* value = request.Find(key);
  return value != nullptr ? TolvyJson::ToText(*value, key) : std::string();
}

}  // namespace

void LobbyScene_WebRequest::DropOutComplete() {
  SocialManager& social = SocialManager::GetInst();
  if (social.IsSignedIn()) social.SignOut();
  platform::Settings& settings = platform::Settings::Get();
  settings.SetString("LoginType", "");
  settings.SetString("GuestLoginID", "");
  settings.SetString("GoogleLoginID", "");
  AutoFade::LoadLevel("LoginScene");
}

void LobbyScene_WebRequest::GetUserComplete() {
  LobbyScene_Controller* lobby = LobbyScene_Controller::Find();
  if (lobby == nullptr) return;
  lobby->OpenOkCancelPanel(LanguageManager::GetInst().GetText(
                               "MAPPING_ALLREADY", PlayerManager::GetInst().m_strTempNickName.value_or("")),
                           UI_OkCancel::State::Mapping, false, nullptr);
}

void LobbyScene_WebRequest::UpdateChannelComplete() {
  LobbyScene_Controller* lobby = LobbyScene_Controller::Find();
  if (lobby == nullptr) return;
  lobby->OpenOkPanel(LanguageManager::GetInst().GetText("MAPPING_SUCCESS"), UI_Ok::State::Normal);
  lobby->OpenSettingPanel();
}

void LobbyScene_WebRequest::MappingRegistComplete(const Request& request) {
  LobbyScene_Controller* lobby = LobbyScene_Controller::Find();
  if (lobby == nullptr) return;
  lobby->CloseMappingRegistPanel();
  lobby->OpenOkPanel(LanguageManager::GetInst().GetText("MAPPING_REGIST_SUCCESS", RequestText(request, "id")),
                     UI_Ok::State::Normal);
}

void LobbyScene_WebRequest::MappingGetComplete(const Reply& data, const Request& request) {
  LobbyScene_Controller* lobby = LobbyScene_Controller::Find();
  if (lobby == nullptr) return;
  // Read the reply before anything is shown: a reply without "nickName" changes nothing.
  const std::string nickName = data ? TolvyJson::ReadString(*data, "nickName") : std::string();
  auto side = std::make_shared<TolvyJson::JsonObjectCollection>();
  side->Add(std::make_shared<TolvyJson::JsonStringValue>("id", RequestText(request, "id")));
  side->Add(std::make_shared<TolvyJson::JsonStringValue>("pw", RequestText(request, "pw")));
  lobby->OpenOkCancelPanel(LanguageManager::GetInst().GetText("MAPPING_GET_SUCCESS", nickName),
                           UI_OkCancel::State::MappingLogin, false, side);
}

void LobbyScene_WebRequest::MappingLoginComplete() { AutoFade::LoadLevel("LoginScene"); }
