#include "pvp/PvPState.h"

#include "pvp/InvasionScene.h"

InvasionScene_Controller::~InvasionScene_Controller() = default;
InvasionScene_WebRequest::~InvasionScene_WebRequest() = default;

std::unique_ptr<PvPManager> PvPManager::s_pInstance;
std::unique_ptr<InvasionManager> InvasionManager::s_pInstance;

PvPManager& PvPManager::GetInst() {
  if (!s_pInstance) {
    s_pInstance = std::make_unique<PvPManager>();
  }
  return *s_pInstance;
}

void PvPManager::Destroy() { s_pInstance.reset(); }

// The raid rules fill these readers in.
void PvPManager::ParsePvPAttackData(const TolvyJson::JsonObjectCollectionPtr& /*pData*/) {}
void PvPManager::ParsePvPBattleEnd(const TolvyJson::JsonObjectCollectionPtr& /*pData*/, bool /*isLive*/) {}
void PvPManager::ParsePvPMatchingData(const TolvyJson::JsonObjectCollectionPtr& /*pData*/) {}
void PvPManager::ParsePvPRankData(const TolvyJson::JsonObjectCollectionPtr& /*data*/) {}

InvasionManager& InvasionManager::GetInst() {
  if (!s_pInstance) {
    s_pInstance = std::make_unique<InvasionManager>();
  }
  return *s_pInstance;
}

void InvasionManager::Destroy() { s_pInstance.reset(); }

std::shared_ptr<InvasionManager::OccupationData> InvasionManager::GetOccupationData(int id) const {
  for (const auto& row : m_lOccupationDataList) {
    if (row && row->m_iId == id) {
      return row;
    }
  }
  return nullptr;
}

void InvasionManager::ParseOccupationEndData(const TolvyJson::JsonObjectCollectionPtr& /*data*/,
                                             const TolvyJson::PlainMap& /*request*/) {}
