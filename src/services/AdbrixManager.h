#pragma once
// AdbrixManager: the attribution and live-ops wrapper, a component on the surviving scene
// object "AdbrixHandler". This build has no live-ops SDK: the wrapper is an in-process
// stand-in whose answers (do the popup resources load, is a maintenance notice up) are set by
// configuration or by tests, and which records what it showed.
//
// The live-ops start-up (IgaworksSetting) runs once the login scene's permission check
// passed: it shows the notice "maintenance" and then sends the first request,
// "getClientSync", through the login scene's request component.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace platform {
class Config;
}

class AdbrixManager : public engine::Component {
 public:
  static constexpr const char* kObjectName = "AdbrixHandler";
  /// The live-ops notice space shown at start-up.
  static constexpr const char* kMaintenanceSpace = "maintenance";

  /// The wrapper; on first use creates "AdbrixHandler", which survives scene changes.
  static AdbrixManager& Instance();
  static bool HasInstance();
  /// Tears the wrapper and its object down at once (tests).
  static void Destroy();

  /// Empty body.
  void Init() {}

  /// With the popup resources loaded (a later start of the login scene): the notice
  /// "maintenance", then "getClientSync" at once. Otherwise: the SDK's user id becomes the
  /// device's unique id, live ops start, push messages follow the stored "push" (default 1),
  /// and the popup resources are asked for; they arrive on a later frame, then the notice
  /// and "getClientSync" follow; when they fail, the one-button popup "ERROR_EXCEPTION"
  /// (with the nickname) in state GameExit opens instead.
  void IgaworksSetting();

  // --- answers chosen by configuration and tests ----------------------------------------
  /// Whether asking for the popup resources fails.
  void SetPopupResourcesFail(bool fail) { m_isResourcesFail = fail; }
  /// Text of a maintenance notice that is up; "" (the default) when none is. A notice
  /// that is up is shown as the one-button popup in state GameExit.
  void SetMaintenanceNotice(std::string text) { m_strMaintenanceNotice = std::move(text); }
  /// Reads "liveops_resources" ("fail" makes them fail) and "liveops_maintenance" (the
  /// notice text); absent keys keep the current answers.
  void ApplyConfig(const platform::Config& config);

  // --- what the wrapper did ---------------------------------------------------------------
  bool IsPopupResourcesLoaded() const { return m_isResourcesLoaded; }
  bool IsLiveOpsStarted() const { return m_isLiveOpsStarted; }
  bool IsPushEnabled() const { return m_isPushEnabled; }
  /// Turns the live-ops service's push notices on or off (the settings panel's switch).
  void SetPushEnabled(bool enabled) { m_isPushEnabled = enabled; }
  const std::string& GetUserId() const { return m_strUserId; }
  /// Shows a live-ops popup space (its content is the service's).
  void ShowNotice(const std::string& space);
  /// Notice spaces shown, in order.
  const std::vector<std::string>& GetShownNotices() const { return m_lShownNotices; }

  void Update() override;

 private:
  /// Shows the notice space and sends "getClientSync" through the login scene.
  void ShowNoticeAndSync();

  bool m_isResourcesFail = false;
  std::string m_strMaintenanceNotice;
  bool m_isResourcesRequested = false;
  bool m_isResourcesLoaded = false;
  bool m_isLiveOpsStarted = false;
  bool m_isPushEnabled = false;
  std::string m_strUserId;
  std::vector<std::string> m_lShownNotices;

  static engine::Ref<AdbrixManager> m_Instance;
};
