/*
 * Holds the lazily built manager and the two table lists that the mission draw and replies read.
 */
#include "model/MissionManager.h"

#include <utility>

#include "frame/SubUtill.h"

std::unique_ptr<MissionManager> MissionManager::s_pInstance;

MissionManager& MissionManager::GetInst() {
  if (!s_pInstance) {
    s_pInstance = std::make_unique<MissionManager>();
  }
  return *s_pInstance;
}

// References from an earlier GetInst dangle after this; the next call builds an empty manager.
void MissionManager::Destroy() { s_pInstance.reset(); }

bool MissionManager::IsFreeChangeMission() const {
  // With the last change at 1000, 87400 is still too early and 87401 is free.
  return SubUtill::GetServerTime() - m_iLastFreeMissionChangeTs > kFreeChangeSeconds;
}

std::shared_ptr<MissionManager::MissionData> MissionManager::GetMissionData(int id) const {
  for (const auto& row : m_lMissionDataList) {
    if (row && row->m_iId == id) {
      return row;
    }
  }
  return nullptr;
}

// Active missions share ownership of these rows and survive the clear, but PickRandomMission
// compares pointers, so newly created rows with the same ids won't match them.
void MissionManager::ClearMission() { m_lMissionDataList.clear(); }

void MissionManager::AddMission(std::shared_ptr<MissionData> pMission) {
  m_lMissionDataList.push_back(std::move(pMission));
}

void MissionManager::ClearMissionOpenCondi() { m_pOpenCondiList.clear(); }

void MissionManager::AddMisisonOpenCondition(std::shared_ptr<MissionOpenCondition> pCondi) {
  m_pOpenCondiList.push_back(std::move(pCondi));
}
