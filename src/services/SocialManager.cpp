/*
 * Translates the game's own names into the games service's ids and sends progress and scores under
 * those ids. The table starts with the built-in ids, and ApplyConfig should run before the first
 * report, since each report looks its id up when it is made. The sign-in state is asked of the
 * user source on each call and not stored here.
 */
#include "services/SocialManager.h"

#include <array>
#include <string_view>
#include <utility>

#include "platform/Config.h"
#include "platform/GamesService.h"

std::unique_ptr<SocialManager> SocialManager::s_pInstance;

namespace {
// Game names and the service's ids of the development project; a deployment names its own
// ids in the configuration (games_service_id_achievement_1 ...).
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

// After Destroy the next call builds a fresh object: configured ids, user source and recorded
// reports are gone, so SetUserSource and ApplyConfig are needed again.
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

std::string SocialManager::GetServiceId(const std::string& name) const {
  if (const auto it = m_dAndroidMap.find(name); it != m_dAndroidMap.end()) return it->second;
  return {};
}

SocialManager::SocialManager() {
  for (const auto& [gameName, serviceId] : kServiceIds) m_dAndroidMap.emplace(gameName, serviceId);
}

void SocialManager::ApplyConfig(const platform::Config& config) {
  for (auto& [gameName, serviceId] : m_dAndroidMap) {
    // An empty value counts like an absent key, so a blank setting cannot wipe out an id and
    // thereby stop its reports.
    if (auto id = config.Get(ConfigKey(gameName)); id && !id->empty()) serviceId = *id;
  }
}

std::string SocialManager::ConfigKey(std::string_view name) {
  std::string key = "games_service_id_";
  // Only A to Z are shifted, whatever the locale: "Leaderboard_2" gives
  // "games_service_id_leaderboard_2".
  for (const char c : name) key += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return key;
}

void SocialManager::ReportProgress(const std::string& name, float progress, const Callback& callback) {
  std::string id = GetServiceId(name);
  if (!IsSignedIn() || id.empty()) {
    return;
  }
  platform::GamesService::Instance().ReportProgress(id, progress);
  // The id is moved into the record, so this must come after the service call that still reads it.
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
  platform::GamesService::Instance().ReportScore(id, score);
  m_lRecordedReports.push_back(RecordedReport{name, std::move(id), 0.0f, score, true});
  if (callback) {
    // True means the score was handed to the service, not that the service confirmed it.
    callback(true);
  }
}

void SocialManager::ShowScreen(bool isAchievements) const {
  if (IsSignedIn()) platform::GamesService::Instance().ShowScreen(isAchievements);
}
