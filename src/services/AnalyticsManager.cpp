#include "services/AnalyticsManager.h"

std::unique_ptr<AnalyticsManager> AnalyticsManager::s_pInstance;

AnalyticsManager& AnalyticsManager::GetInst() {
  if (!s_pInstance) {
    s_pInstance = std::make_unique<AnalyticsManager>();
  }
  return *s_pInstance;
}

void AnalyticsManager::Destroy() { s_pInstance.reset(); }

void AnalyticsManager::CustomEvent(const std::string& name, const EventData& data) {
  Record(name, data, false);
}

void AnalyticsManager::FirstCreateGold() { Record("CreateGold", {}, true); }

void AnalyticsManager::CreateGold(int gold) {
  Record("CreateGold", {{"gold", std::to_string(gold)}}, false);
}

void AnalyticsManager::CharacterLevelUp(int level) {
  Record("CharacterLevelUp", {{"level", std::to_string(level)}}, false);
}

void AnalyticsManager::RandomEventReward(int gold) {
  Record("RandomEventReward", {{"gold", std::to_string(gold)}}, false);
}

void AnalyticsManager::LobbyAdReward(int gold) {
  Record("LobbyAdReward", {{"gold", std::to_string(gold)}}, false);
}

void AnalyticsManager::ExploreRetrunAdReward(int gold) {
  Record("ExploreReturnAdReward", {{"gold", std::to_string(gold)}}, false);
}

void AnalyticsManager::FirstAppRunSuccess() { Record("AppRunSuccess", {}, true); }

void AnalyticsManager::FirstLoginSuccess() { Record("LoginSuccess", {}, true); }

void AnalyticsManager::FirstExploreArriveEnd() { Record("ExploreArriveEnd", {}, true); }

void AnalyticsManager::FirstExploreDeadEnd() { Record("ExploreDeadEnd", {}, true); }

void AnalyticsManager::FirstBossKill() { Record("BossKill", {}, true); }

void AnalyticsManager::BossKill(int monsterId) {
  Record("BossKill", {{"monsterId", std::to_string(monsterId)}}, false);
}

std::vector<AnalyticsManager::RecordedEvent> AnalyticsManager::GetRecordedEvents(
    const std::string& name) const {
  std::vector<RecordedEvent> out;
  for (const auto& e : m_lRecordedEvents) {
    if (e.m_strName == name) {
      out.push_back(e);
    }
  }
  return out;
}

void AnalyticsManager::Record(std::string name, EventData data, bool isFirstTime) {
  m_lRecordedEvents.push_back(RecordedEvent{std::move(name), std::move(data), isFirstTime});
}
