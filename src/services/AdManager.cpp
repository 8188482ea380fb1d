#include "services/AdManager.h"

#include <utility>

#include "platform/Device.h"
#include "platform/Settings.h"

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
  m_oPlaying = m_lPlayedAds.back();
}

void AdManager::SetEndHandler(AdState state, EndHandler handler) {
  const auto index = static_cast<std::size_t>(state);
  if (index < m_aEndHandlers.size()) m_aEndHandlers[index] = std::move(handler);
}

void AdManager::EndAd() {
  if (!m_oPlaying) return;
  const RecordedAd ad = std::move(*m_oPlaying);
  m_oPlaying.reset();
  const auto index = static_cast<std::size_t>(ad.m_eState);
  if (index < m_aEndHandlers.size() && m_aEndHandlers[index]) m_aEndHandlers[index](ad);
}

NoahManager& NoahManager::Instance() {
  if (!s_pInstance) {
    s_pInstance = std::make_unique<NoahManager>();
  }
  return *s_pInstance;
}

void NoahManager::Destroy() { s_pInstance.reset(); }

const std::string& NoahManager::GetDeviceId() {
  if (m_strDeviceId.empty()) {
    platform::Settings& settings = platform::Settings::Get();
    std::string id = settings.GetString(kDeviceIdKey, "");
    // An id of its own: the SDK never reports the device's unique id.
    if (id.empty() || id == platform::Device::Instance().UniqueId()) {
      id = "noah-" + platform::Device::NewRandomId();
      settings.SetString(kDeviceIdKey, id);
    }
    m_strDeviceId = std::move(id);
  }
  return m_strDeviceId;
}

InAppManager& InAppManager::Instance() {
  if (!s_pInstance) {
    s_pInstance = std::make_unique<InAppManager>();
  }
  return *s_pInstance;
}

void InAppManager::Destroy() { s_pInstance.reset(); }
