#pragma once
// The attribution and live-ops SDK: first-time and retention events, the purchase event, the
// app session, live-ops popup spaces and their resources, deep links, the push service and
// local notifications. Its callbacks reach the listener from Poll (once a frame).
//
// FakeAttributionSdk is the in-process stand-in. Configuration and scripts choose whether the
// popup resources are delivered, fail, or never come ("resources"), the text of a notice that
// is up in a popup space ("notice <space> <text>"), and a deep link to deliver next
// ("deeplink <text>").

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Config;
}

namespace platform::sdk {

/// What the SDK tells the game.
struct AttributionListener {
  /// The popup resources arrived (true) or could not be loaded (false).
  std::function<void(bool success)> onPopupResources;
  std::function<void()> onPopupCancel;
  std::function<void(const std::string& deeplink)> onDeeplink;
};

class IAttributionSdk {
 public:
  virtual ~IAttributionSdk() = default;

  virtual void Initialize() = 0;
  virtual void SetListener(AttributionListener listener) = 0;
  virtual void SetUserId(const std::string& userId) = 0;
  virtual void InitLiveOps() = 0;
  virtual void SetPushEnabled(bool enabled) = 0;
  /// Asks for the popup resources; answered by onPopupResources (or, failing, not at all).
  virtual void RequestPopupResources() = 0;
  virtual void SetNotificationIcon(const std::string& smallIcon, const std::string& largeIcon,
                                   const std::string& colour) = 0;
  /// Shows the live-ops popup space; the text of the notice that is up there, "" for none.
  virtual std::string ShowPopup(const std::string& space) = 0;
  virtual void CloseAllPopups() = 0;

  virtual void FirstTimeExperience(const std::string& name) = 0;
  /// A retention event: the name and, where given, its one text parameter.
  virtual void Retention(const std::string& name, const std::string* parameter) = 0;
  virtual void Purchase(const std::string& productId, const std::string& productName, const std::string& price,
                        int quantity, const std::string& currency) = 0;

  virtual void ScheduleNotification(int id, const std::string& text, std::int64_t seconds, bool alwaysShown) = 0;
  virtual void CancelNotification(int id) = 0;
  virtual void StartSession() = 0;
  virtual void EndSession() = 0;
  virtual void ResumeLiveOps() = 0;

  virtual void Poll() = 0;
};

class FakeAttributionSdk final : public IAttributionSdk {
 public:
  enum class Resources { Deliver, Fail, Never };

  void Initialize() override;
  void SetListener(AttributionListener listener) override { m_kListener = std::move(listener); }
  void SetUserId(const std::string& userId) override;
  void InitLiveOps() override;
  void SetPushEnabled(bool enabled) override;
  void RequestPopupResources() override;
  void SetNotificationIcon(const std::string& smallIcon, const std::string& largeIcon,
                           const std::string& colour) override;
  std::string ShowPopup(const std::string& space) override;
  void CloseAllPopups() override;
  void FirstTimeExperience(const std::string& name) override;
  void Retention(const std::string& name, const std::string* parameter) override;
  void Purchase(const std::string& productId, const std::string& productName, const std::string& price,
                int quantity, const std::string& currency) override;
  void ScheduleNotification(int id, const std::string& text, std::int64_t seconds, bool alwaysShown) override;
  void CancelNotification(int id) override;
  void StartSession() override;
  void EndSession() override;
  void ResumeLiveOps() override;
  void Poll() override;

  // --- answers chosen by configuration, tests and scripts ---------------------------------
  void SetResources(Resources resources) { m_eResources = resources; }
  /// The text of the notice that is up in a popup space ("" takes it down).
  void SetNotice(const std::string& space, std::string text);
  /// Delivers the deep link at the next Poll.
  void QueueDeeplink(std::string deeplink) { m_lDeeplinks.push_back(std::move(deeplink)); }
  /// Reads "liveops_resources" (deliver, fail, never) and "liveops_maintenance" (the text of
  /// a notice up in the space "maintenance").
  void ApplyConfig(const Config& config);
  /// A script's "sdk attribution <key> <value...>"; "" when done, else why not.
  std::string Set(std::string_view key, const std::vector<std::string>& values);

  bool IsPushEnabled() const { return m_isPushEnabled; }
  const std::string& GetUserId() const { return m_strUserId; }

 private:
  AttributionListener m_kListener;
  Resources m_eResources = Resources::Deliver;
  bool m_isResourcesRequested = false;
  bool m_isPushEnabled = false;
  std::string m_strUserId;
  std::map<std::string, std::string> m_dNotices;
  std::vector<std::string> m_lDeeplinks;
};

}  // namespace platform::sdk
