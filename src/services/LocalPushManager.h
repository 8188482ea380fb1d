#pragma once
// LocalPushManager: the local notification that tells the player that gold can be collected
// again, through the attribution SDK, and the SDK's app session kept in step with the app
// going to the background and back. A component on the surviving object "LocalPushManager".

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "services/SurvivingComponent.h"

class LocalPushManager : public engine::Component {
 public:
  static constexpr const char* kObjectName = "LocalPushManager";

  /// Kinds of local notification, also their ids; only CreateGold is ever scheduled.
  enum class NotificationType : int { CreateGold = 1, OneDay = 2, ThreeDay = 3, Week = 4, Test = 5 };

  /// One notification as it was scheduled.
  struct ScheduledNotification {
    NotificationType m_eType = NotificationType::CreateGold;
    std::string m_strText;
    /// Seconds from the moment it was scheduled.
    std::int64_t m_iTime = 0;
  };

  static LocalPushManager& Instance() { return services::SurvivingComponent<LocalPushManager>::Instance(); }
  static bool HasInstance() { return services::SurvivingComponent<LocalPushManager>::HasInstance(); }
  static void Destroy() { services::SurvivingComponent<LocalPushManager>::Destroy(); }

  /// Empty: nothing to set up.
  void InitLocalPush() {}
  /// When the stored "push" is 1 (default 1), schedules a notification of that type with the
  /// text, `time` seconds from now; otherwise nothing.
  void SetNotification(NotificationType type, const std::string& text, std::int64_t time);
  /// Cancels the notification of that id.
  void DeleteNotification(NotificationType type);

  /// The app paused (the SDK's session ends) or resumed (it starts again, live ops resume).
  void OnApplicationPause(bool paused);

  /// What was scheduled in this run, oldest first.
  const std::vector<ScheduledNotification>& GetScheduled() const { return m_lScheduled; }

  void Awake() override;
  void OnDestroy() override;

 private:
  std::vector<ScheduledNotification> m_lScheduled;
  int m_iPauseListener = 0;
};
