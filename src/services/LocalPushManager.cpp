/*
 * Schedules and cancels local notifications through the attribution SDK and ties its session to
 * the app's pauses, which arrive through a listener held from Awake to OnDestroy.
 */
#include "services/LocalPushManager.h"

#include "platform/Settings.h"
#include "platform/sdk/Sdks.h"

void LocalPushManager::Awake() {
  m_iPauseListener = platform::sdk::AddPauseListener([self = engine::Ref<LocalPushManager>(this)](bool paused) {
    if (LocalPushManager* manager = self.Get()) manager->OnApplicationPause(paused);
  });
}

void LocalPushManager::OnDestroy() { platform::sdk::RemovePauseListener(m_iPauseListener); }

void LocalPushManager::SetNotification(NotificationType type, const std::string& text, std::int64_t time) {
  if (platform::Settings::Get().GetInt("push", 1) != 1) {
    return;
  }
  platform::sdk::Attribution().ScheduleNotification(static_cast<int>(type), text, time, false);
  m_lScheduled.push_back(ScheduledNotification{type, text, time});
}

void LocalPushManager::DeleteNotification(NotificationType type) {
  // Does not look at "push", so a notification can still be cancelled after the switch is turned
  // off. Its entry in m_lScheduled stays.
  platform::sdk::Attribution().CancelNotification(static_cast<int>(type));
}

void LocalPushManager::OnApplicationPause(bool paused) {
  platform::sdk::IAttributionSdk& sdk = platform::sdk::Attribution();
  if (paused) {
    sdk.EndSession();
    return;
  }
  sdk.StartSession();
  sdk.ResumeLiveOps();
}
