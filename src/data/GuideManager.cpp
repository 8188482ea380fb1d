#include "data/GuideManager.h"

std::unique_ptr<GuideManager> GuideManager::s_pInstance;

GuideManager& GuideManager::GetInst() {
  if (!s_pInstance) {
    s_pInstance = std::make_unique<GuideManager>();
  }
  return *s_pInstance;
}

void GuideManager::Destroy() { s_pInstance.reset(); }

std::shared_ptr<GuideManager::GuideData> GuideManager::GetGuideData(std::int32_t id) const {
  for (const auto& row : m_lGuideList) {
    if (row && row->m_iId == id) {
      return row;
    }
  }
  return nullptr;
}

std::shared_ptr<GuideManager::GuideStepData> GuideManager::GetGuideStepData(std::int32_t id) const {
  for (const auto& row : m_lGuideStep) {
    if (row && row->m_iId == id) {
      return row;
    }
  }
  return nullptr;
}
