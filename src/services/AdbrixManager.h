#pragma once
// AdbrixManager: the attribution and live-ops wrapper, a component on the surviving object
// "AdbrixHandler". It starts the SDK, shows its server-driven popup spaces (the maintenance
// notice at login), starts the game's first server request once the popup resources are
// there, and follows the SDK's deep links.
//
// Start-up: the login scene's start creates the instance (Init), which initialises the SDK
// and its callbacks; after the permission check the login scene calls IgaworksSetting: with
// the popup resources already loaded (a later pass through the login scene) the space
// "maintenance" is shown and "getClientSync" sent at once; otherwise the SDK's user id becomes
// the device's unique id, live ops start, the push service follows the stored "push"
// (default 1), the popup resources are asked for and the notification icon set. When they
// arrive: "maintenance", then "getClientSync". When they fail: the one-button popup
// "ERROR_EXCEPTION" (with the nickname) in state GameExit. When they never come, the login
// does not wait for ever: after kPopupResourceWaitSeconds it is logged and the login goes on.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "services/SurvivingComponent.h"

class AdbrixManager : public engine::Component {
 public:
  static constexpr const char* kObjectName = "AdbrixHandler";
  /// The live-ops popup space shown at start-up.
  static constexpr const char* kMaintenanceSpace = "maintenance";
  /// Real seconds the login waits for the popup resources before it goes on without them.
  static constexpr float kPopupResourceWaitSeconds = 10.0f;

  struct Hooks {
    /// A deep link's "type" while the lobby runs: closes the daily reward panel and the
    /// OK-cancel popup, and for type 1 opens the market; false when there is no lobby.
    std::function<bool(int type)> deeplinkInLobby;
  };
  static Hooks& GetHooks();
  static void ResetHooks();

  static AdbrixManager& Instance() { return services::SurvivingComponent<AdbrixManager>::Instance(); }
  static bool HasInstance() { return services::SurvivingComponent<AdbrixManager>::HasInstance(); }
  static void Destroy() { services::SurvivingComponent<AdbrixManager>::Destroy(); }

  /// Empty: the login scene calls it so that the instance exists.
  void Init() {}
  /// The SDK's initialisation with its three callbacks.
  void IgaworksInit();
  /// After the login scene's permission check (see above).
  void IgaworksSetting();
  /// A deep link from the SDK: ignored before the tutorial is cleared; a text that is not a
  /// JSON object, or lacks an integer "type", is ignored as well.
  void mOnReceiveDeeplinkData(const std::string& deeplink);

  /// Shows a live-ops popup space; a notice up there shows as the one-button popup, in state
  /// GameExit (OK quits) for the "maintenance" space and Normal for the others.
  void ShowNotice(const std::string& space);
  /// Turns the live-ops push service on or off (the settings panel's switch).
  void SetPushEnabled(bool enabled);

  bool IsPopupResourcesLoaded() const { return m_isPopupResourceLoad; }
  /// Spaces shown in this run, in order.
  const std::vector<std::string>& GetShownNotices() const { return m_lShownNotices; }

  void Start() override;
  void Update() override;

 private:
  void OnPopupResources(bool success);
  /// Shows "maintenance" and sends the first request.
  void ShowNoticeAndSync();

  bool m_isPopupResourceLoad = false;
  /// Seconds waited for the popup resources; negative when not waiting.
  float m_fResourceWait = -1.0f;
  std::vector<std::string> m_lShownNotices;
};
