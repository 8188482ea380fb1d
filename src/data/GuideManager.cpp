/*
 * Answers guide lookups by scanning the two loaded lists of a lazily created singleton, skipping
 * null rows and returning shared pointers to the stored rows, not copies.
 */
#include "data/GuideManager.h"

#include <algorithm>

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

// Ids 1, 2, 3, 4 with guideStep 3 give 3, 4, 1, 2. The three conditions exclude one another, so no
// list entry is added twice.
std::vector<std::shared_ptr<GuideManager::GuideStepData>> GuideManager::GetGuideTabSteps(std::int32_t guideStep) const {
  std::vector<std::shared_ptr<GuideStepData>> steps;
  steps.reserve(m_lGuideStep.size());
  for (const auto& row : m_lGuideStep) {
    if (row && row->m_iId == guideStep) steps.push_back(row);
  }
  for (const auto& row : m_lGuideStep) {
    if (row && row->m_iId > guideStep) steps.push_back(row);
  }
  for (const auto& row : m_lGuideStep) {
    if (row && row->m_iId < guideStep) steps.push_back(row);
  }
  return steps;
}

std::optional<bool> GuideManager::IsGuideStepAlarm(std::int32_t guideStep, bool isTutorial) const {
  if (isTutorial) {
    return std::nullopt;
  }
  // Clamping comes before the unsigned cast, since -1 would otherwise become a huge number and
  // switch the alarm off. With five steps, 5 gives true and 6 false.
  return static_cast<std::size_t>(std::max(guideStep, 0)) <= m_lGuideStep.size();
}
