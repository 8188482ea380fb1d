/*
 * Defines the lazily created InvasionManager instance with its lookup by id, and the destructors
 * of two scene classes.
 */
#include "pvp/PvPState.h"

#include "pvp/InvasionScene.h"

InvasionScene_Controller::~InvasionScene_Controller() = default;
InvasionScene_WebRequest::~InvasionScene_WebRequest() = default;

std::unique_ptr<InvasionManager> InvasionManager::s_pInstance;

InvasionManager& InvasionManager::GetInst() {
  if (!s_pInstance) {
    s_pInstance = std::make_unique<InvasionManager>();
  }
  return *s_pInstance;
}

// References from an earlier GetInst dangle after this; the next GetInst creates an empty manager.
void InvasionManager::Destroy() { s_pInstance.reset(); }

std::shared_ptr<InvasionManager::OccupationData> InvasionManager::GetOccupationData(int id) const {
  // Null rows are skipped, and the first match wins.
  for (const auto& row : m_lOccupationDataList) {
    if (row && row->m_iId == id) {
      return row;
    }
  }
  return nullptr;
}

void InvasionManager::ParseOccupationEndData(const TolvyJson::JsonObjectCollectionPtr& /*data*/,
                                             const TolvyJson::PlainMap& /*request*/) {}
