#include "services/LocalPushManager.h"

#include "platform/Settings.h"

std::unique_ptr<LocalPushManager> LocalPushManager::s_pInstance;

LocalPushManager& LocalPushManager::Instance() {
  if (!s_pInstance) {
    s_pInstance = std::make_unique<LocalPushManager>();
  }
  return *s_pInstance;
}

void LocalPushManager::Destroy() { s_pInstance.reset(); }

void LocalPushManager::SetNotification(NotificationType type, const std::string& text, std::int64_t time) {
  if (platform::Settings::Get().GetInt("push", 1) != 1) {
    return;
  }
  m_lScheduled.push_back(ScheduledNotification{type, text, time});
}
