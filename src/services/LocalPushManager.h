#pragma once
// Local notifications. This build has no notification SDK: the manager records each
// notification it would have scheduled.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class LocalPushManager {
 public:
  /// Kinds of local notification.
  enum class NotificationType : int { CreateGold = 1 };

  /// One notification as it would have been scheduled.
  struct ScheduledNotification {
    NotificationType m_eType = NotificationType::CreateGold;
    std::string m_strText;
    /// Seconds from the moment it was scheduled.
    std::int64_t m_iTime = 0;
  };

  /// The notification wrapper, created on first use.
  static LocalPushManager& Instance();
  static void Destroy();

  /// When the stored setting "push" is 1 (default 1), schedules a notification of that type
  /// with the text, `time` seconds from now; otherwise nothing.
  void SetNotification(NotificationType type, const std::string& text, std::int64_t time);

  const std::vector<ScheduledNotification>& GetScheduled() const { return m_lScheduled; }

 private:
  std::vector<ScheduledNotification> m_lScheduled;

  static std::unique_ptr<LocalPushManager> s_pInstance;
};
