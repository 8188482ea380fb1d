#include "services/SocialManager.h"

#include <array>
#include <string_view>
#include <utility>

std::unique_ptr<SocialManager> SocialManager::s_pInstance;

namespace {
// Game names and the service's ids; the ids are those registered with the games service.
constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kServiceIds{{
    {"Achievement_1", "achievement_1"},
    {"Achievement_2", "achievement_2"},
    {"Achievement_3", "achievement_3"},
    {"Achievement_4", "achievement_4"},
    {"Achievement_5", "achievement_5"},
    {"Achievement_6", "achievement_6"},
    {"Achievement_7", "achievement_7"},
    {"Achievement_8", "achievement_8"},
    {"Achievement_9", "achievement_9"},
    {"Achievement_10", "achievement_10"},
    {"Leaderboard_1", "leaderboard_1"},
    {"Leaderboard_2", "leaderboard_2"},
}};
}  // namespace

SocialManager& SocialManager::GetInst() {
  if (!s_pInstance) {
    s_pInstance = std::make_unique<SocialManager>();
  }
  return *s_pInstance;
}

void SocialManager::Destroy() { s_pInstance.reset(); }

void SocialManager::SignOut() {
  if (m_kUserSource.signOut) {
    m_kUserSource.signOut();
  }
}

void SocialManager::SignIn(const Callback& callback) {
  if (m_kUserSource.signIn) {
    m_kUserSource.signIn(callback);
  } else if (callback) {
    callback(false);
  }
}

std::string SocialManager::GetServiceId(const std::string& name) {
  for (const auto& [gameName, serviceId] : kServiceIds) {
    if (gameName == name) {
      return std::string(serviceId);
    }
  }
  return {};
}

void SocialManager::ReportProgress(const std::string& name, float progress, const Callback& callback) {
  std::string id = GetServiceId(name);
  if (!IsSignedIn() || id.empty()) {
    return;
  }
  m_lRecordedReports.push_back(RecordedReport{name, std::move(id), progress, 0, false});
  if (callback) {
    callback(true);
  }
}

void SocialManager::ReportScore(long long score, const std::string& name, const Callback& callback) {
  std::string id = GetServiceId(name);
  if (!IsSignedIn() || id.empty()) {
    return;
  }
  m_lRecordedReports.push_back(RecordedReport{name, std::move(id), 0.0f, score, true});
  if (callback) {
    callback(true);
  }
}
