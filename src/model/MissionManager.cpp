#include "model/MissionManager.h"

#include "frame/SubUtill.h"

std::unique_ptr<MissionManager> MissionManager::s_pInstance;

MissionManager& MissionManager::GetInst() {
  if (!s_pInstance) {
    s_pInstance = std::make_unique<MissionManager>();
  }
  return *s_pInstance;
}

void MissionManager::Destroy() { s_pInstance.reset(); }

bool MissionManager::IsFreeChangeMission() const {
  return SubUtill::GetServerTime() - m_iLastFreeMissionChangeTs > kFreeChangeSeconds;
}
