#include "services/AdManager.h"

#include <utility>

std::unique_ptr<AdManager> AdManager::s_pInstance;
std::unique_ptr<NoahManager> NoahManager::s_pInstance;
std::unique_ptr<InAppManager> InAppManager::s_pInstance;

AdManager& AdManager::Instance() {
  if (!s_pInstance) {
    s_pInstance = std::make_unique<AdManager>();
  }
  return *s_pInstance;
}

void AdManager::Destroy() { s_pInstance.reset(); }

void AdManager::PlayAd(AdState state, TolvyJson::JsonObjectCollectionPtr data) {
  m_lPlayedAds.push_back(RecordedAd{state, std::move(data)});
}

NoahManager& NoahManager::Instance() {
  if (!s_pInstance) {
    s_pInstance = std::make_unique<NoahManager>();
  }
  return *s_pInstance;
}

void NoahManager::Destroy() { s_pInstance.reset(); }

InAppManager& InAppManager::Instance() {
  if (!s_pInstance) {
    s_pInstance = std::make_unique<InAppManager>();
  }
  return *s_pInstance;
}

void InAppManager::Destroy() { s_pInstance.reset(); }
