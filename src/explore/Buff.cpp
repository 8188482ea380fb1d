#include "explore/Buff.h"

#include <utility>

Buff::Buff(std::shared_ptr<const BuffManager::buffData> data, UnitBase* unit)
    : m_pBuffData(std::move(data)), m_pUnitBase(unit) {
  m_iConsumeValue = m_pBuffData->m_iConsumeValue;
  m_fValue = m_pBuffData->m_fValue;
}

void Buff::UpdateBuff(float dt) {
  if (m_isEnd) {
    return;
  }
  switch (m_pBuffData->m_iConsumeType) {
    case 1:
      m_isActive = true;
      m_isEnd = true;
      break;
    case 2:
      m_isActive = true;
      m_fNowConsumeValue += dt;
      m_fBuffTimer += dt;
      if (m_fBuffTimer >= 1.0f) m_fBuffTimer = 0.0f;
      if (m_iConsumeValue != 0 && m_fNowConsumeValue >= static_cast<float>(m_iConsumeValue)) m_isEnd = true;
      break;
    default:
      m_isActive = true;
      break;
  }
}

void Buff::CountBuff(int count) {
  if (m_isEnd || m_pBuffData->m_iConsumeType != 3) {
    return;
  }
  m_fNowConsumeValue += static_cast<float>(count);
  if (m_iConsumeValue != 0 && m_fNowConsumeValue >= static_cast<float>(m_iConsumeValue)) m_isEnd = true;
}
