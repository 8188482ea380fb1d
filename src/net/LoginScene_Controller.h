#pragma once
// LoginScene_Controller: the controller of the login scene ("LoginScene"), on the object
// "SceneController" beside LoginScene_WebRequest. While the login scene is active it is the
// scene controller that the server client, the crash handler and the live-ops start-up ask
// for the loading panel and the popups.
//
// Sections:
//   Hooks          - what the start-up calls above the server link (managers, tables,
//                    platform wrappers, the hand-over to the lobby), set by the composition
//                    root; an unset hook does nothing
//   fields         - the scene objects (set in the scene) and the controller's own state
//   start-up       - Start, the logo step (StartPanel), the main panel step (MainPanelOn),
//                    the permission check
//   login decision - terms, login type, the three sign-in channels
//   registration   - the nickname panel
//   touch to start - unlocking the touch, the hand-over, the inquiry mail
//   per frame      - back key, loading dots
//
// Flow of a start: logo (3 s), main panel and notice (3 s), network check, permission check,
// live-ops start-up ("getClientSync"), version gate, table download, Login (terms, login
// type, sign-in), "login" (or "regist"), touch to start, the lobby.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"
#include "frame/SceneControllerBase.h"

namespace engine {
class GameObject;
namespace ui {
class Label;
class TextInput;
}  // namespace ui
}  // namespace engine

class LoginScene_WebRequest;

class LoginScene_Controller : public SceneControllerBase {
 public:
  /// Calls of the start-up that reach above the server link.
  struct Hooks {
    /// The attribution wrapper's Init (empty body).
    std::function<void()> adbrixInit;
    /// The advertising wrapper's Init, then the offer-wall wrapper's Init.
    std::function<void()> adInit;
    std::function<void()> noahInit;
    /// Creates the crash handler and calls its InitHandler.
    std::function<void()> installCrashHandler;
    /// Destroys the 22 manager singletons, in their fixed order.
    std::function<void()> destroyManagers;
    /// Restarts the bonus-event timer with an empty list.
    std::function<void()> bonusEventInit;
    /// Loads the two built-in language tables (fix, then web error).
    std::function<void()> loadBuiltInLanguage;
    /// The first-run attribution event.
    std::function<void()> firstAppRunSuccess;
    /// The game-server endpoint ("http://host:12000").
    std::function<std::string()> serverDomain;
    /// The live-ops start-up: the "maintenance" notice, then "getClientSync".
    std::function<void()> igaworksSetting;
    /// Starts the store purchasing module.
    std::function<void()> inAppInit;
    /// Hands the floors, citizens and gate HP to the lobby and fades to "LobbyScene".
    std::function<void()> goToLobby;
    /// The offer-wall SDK's id of this device ("noahId" of "login" and "regist").
    std::function<std::string()> noahId;
  };
  static Hooks& GetHooks() { return s_kHooks; }
  /// Clears every hook (and a start asked for by StartLobbyAfterLogin).
  static void ResetHooks() {
    s_kHooks = Hooks{};
    s_isStartAfterLogin = false;
  }
  /// The next login goes on to the lobby by itself, without the touch to start: a scene
  /// that must read the server's state afresh loads the login scene after this.
  static void StartLobbyAfterLogin() { s_isStartAfterLogin = true; }

  /// Widest nickname the field may show, in pixels.
  static constexpr float kNickNameMaxWidth = 256.0f;
  /// Seconds per step of the loading dots.
  static constexpr float kLoadingDotStep = 0.05f;
  /// Runtime permissions the game requires (none).
  static const std::vector<std::string>& RequiredPermissions();

  // --- fields (references set in the scene) ----------------------------------------------
  engine::Ref<engine::GameObject> m_pRootPanel;
  engine::Ref<engine::GameObject> m_pMain;
  engine::Ref<engine::GameObject> m_pRegistPanel;
  engine::Ref<engine::GameObject> m_pSelectLoginTypePanel;
  engine::Ref<engine::GameObject> m_pLogo;
  engine::Ref<engine::GameObject> m_pWarning;
  engine::Ref<engine::ui::Label> m_pStateLabel;
  engine::Ref<engine::ui::TextInput> m_pNickNameInput;
  engine::Ref<LoginScene_WebRequest> m_pLoginWebRequest;
  engine::Ref<engine::GameObject> m_pAndroidPermissionCheckPanel;
  /// Font given to every label of the scene when it starts.
  std::string m_pFont;
  bool m_isLoginSceneLoading = false;
  float m_fLoginSceneTimer = 0.0f;
  int m_iLoginSceneCount = 0;
  std::vector<std::string> m_lRequirePermission;

  // --- scene-controller contract -----------------------------------------------------------
  SceneControllerKind GetControllerKind() const override { return SceneControllerKind::Login; }
  /// The login scene's two-button popup carries no side data.
  void OpenOkCancelPanel(const std::string& text, UI_OkCancel::State state, bool isImg,
                         std::shared_ptr<TolvyJson::JsonObjectCollection> sideData) override;
  using SceneControllerBase::OpenOkCancelPanel;
  void OpenOkCancelPanel(const std::string& text, UI_OkCancel::State state, bool isImg);

  // --- start-up ----------------------------------------------------------------------------
  void Start() override;
  /// Logo fade in, hold and out; then the main panel and the notice sprite.
  engine::Coroutine StartPanel();
  /// Version label, music, network check, permission check.
  engine::Coroutine MainPanelOn();
  /// Shows the permission panel while a required permission is missing; else hands over to
  /// the live-ops start-up.
  void AndroidPermissionCheck();
  /// Permission panel OK: hides it, asks for the permissions, checks again.
  void AndroidPermissionCheckOkBtn();

  // --- login decision -------------------------------------------------------------------------
  /// Terms first; then by the stored "LoginType": the login-type panel, or a sign-in.
  void Login();
  /// Terms OK: only with both toggles on.
  void ProvisionOkBtn();
  void OpenSelectLoginType();
  void SelectLoginTypeSocial();
  void SelectLoginTypeGoogle();
  void SelectLoginTypeGameCenter();
  /// Asks for confirmation (two-button popup GuestLoginWarning).
  void SelectLoginTypeGuest();
  /// Channel 0 with the stored guest id; sends "login".
  void GuestLogin();
  /// Channel 1 through the games service.
  void GoogleLogin();
  /// Channel 2 through the games service.
  void GameCenterLogin();

  // --- registration ----------------------------------------------------------------------------
  void OpenRegistPanel();
  /// Trims the nickname from the end while its label is wider than 256 pixels.
  void OnNickInputed();
  /// Checks the nickname and sends "regist".
  void RegistUser();

  // --- touch to start ------------------------------------------------------------------------
  void GameStartTouchUnlock();
  /// The touch on "BackGround": purchasing start, hand-over to the lobby.
  void GameStart();
  void InQuireBtn();
  /// Does what GameStartTouchUnlock does.
  void NationCheck();

  // --- per frame -------------------------------------------------------------------------------
  void Update() override;

 private:
  /// Sign-in through the games service for channel 1 or 2.
  void SocialLogin(int channelType, const char* storedIdKey, const char* failTextId);
  /// Puts the channel into the profile and sends "login".
  void SendLogin(int channelType, std::string channelId);
  engine::GameObject* MainChild(const char* path) const;
  void HandleBackKey();
  void StepLoadingDots();
  void SetStateText(const std::string& text);
  /// Every label under "UI Root" gets m_pFont, depth first.
  void FontChange();

  bool m_isTrimmingNickName = false;

  static inline Hooks s_kHooks{};
  static inline bool s_isStartAfterLogin = false;
};
