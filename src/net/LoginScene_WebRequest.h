#pragma once
// LoginScene_WebRequest: the login scene's request component, on "SceneController" beside
// LoginScene_Controller. It builds the six requests of the login scene and receives their
// complete and fail calls from the reply routing.
//
// Sections: handshake ("getClientSync", "downAssetBundle"), login and registration
// ("login", "regist"), country code ("getCountryCode", "user/updateCountryCode").
//
// Normal order of a start: "getClientSync", "downAssetBundle", "login" (and "regist" for a
// new player); the server client runs them one at a time.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "json/PlainValue.h"

class LoginScene_Controller;

class LoginScene_WebRequest : public engine::Component {
 public:
  /// The scene's controller (set in the scene).
  engine::Ref<LoginScene_Controller> m_pLoginScene;

  // --- handshake ------------------------------------------------------------------------
  /// Queues "getClientSync" (Open, empty map); called by the live-ops start-up.
  void GetAssetBundleVer();
  /// The version gate: a client at least as new as the server demands downloads the table
  /// archive; an older one gets the "WEB_SERVER_ERROR_96" popup (state Update) and stops.
  void GetAssetBundleVerComplete();
  void GetAssetBundleVerFail(int failType);
  /// Queues "downAssetBundle": the server client fetches and loads the table archive.
  void DownAssetBundle();
  /// After the tables were read: the controller's login decision.
  void DownAssetBundleComplete();

  // --- login and registration -------------------------------------------------------------
  /// Queues "login" with the channel type and id the sign-in step put into the profile.
  void Login();
  void LoginComplete();
  /// Type 1 (no player for this channel) opens the registration panel; others a popup.
  void LoginFail(int failType);
  /// Queues "regist" with the nickname; an empty channel id travels as null.
  void Regist(const std::string& nickName);
  void RegistComplete();
  void RegistFail(int failType);

  // --- country code -----------------------------------------------------------------------
  void GetNationCode();
  void GetNationCodeComplete();
  void GetNationCodeFail(int failType);
  /// Queues "user/updateCountryCode" with the profile's nation code.
  void SetNationCode();
  void SetNationCodeComplete();
  void SetNationCodeFail(int failType);

  /// The map of "login" (isRegist false) or "regist" (with "name"), keys in their order.
  static TolvyJson::PlainMap BuildLoginMap(bool isRegist, const std::string& nickName);

 private:
  LoginScene_Controller* Scene() const { return m_pLoginScene.Get(); }
  /// One-button popup, state Normal, through the scene's controller.
  void OpenNormalPopup(const std::string& text) const;
  /// "Code : <sum>" of the api, a line break, the failure type.
  static std::string FailText(std::string_view api, int failType);
};
