/*
 * Creates the reward singleton on first use and answers lookups in three of its catalogues, each
 * giving null when nothing fits.
 */
#include "data/RewardManager.h"

std::unique_ptr<RewardManager> RewardManager::s_pInstance;

RewardManager& RewardManager::GetInst() {
  if (!s_pInstance) {
    s_pInstance = std::make_unique<RewardManager>();
  }
  return *s_pInstance;
}

void RewardManager::Destroy() { s_pInstance.reset(); }

std::shared_ptr<RewardManager::PvPRankRewardData> RewardManager::GetPvPRewardData(std::int32_t rank) const {
  for (const auto& row : m_lPvPRankRewardDataList) {
    // The first fit wins, so rows must ascend by rank: with tiers 1, 10 and 100, rank 7 gets tier
    // 10 and rank 101 gets null.
    if (row && row->m_iRank >= rank) {
      return row;
    }
  }
  return nullptr;
}

const RewardManager::RewardList* RewardManager::GetRewardPackgeComponent(std::int32_t id) const {
  const auto found = m_dPackageRewardDataList.find(id);
  return found == m_dPackageRewardDataList.end() ? nullptr : &found->second;
}

std::shared_ptr<RewardManager::Gacha> RewardManager::GetGachaData(std::int32_t id) const {
  for (const auto& row : m_lGachaDataList) {
    if (row && row->m_iId == id) {
      return row;
    }
  }
  return nullptr;
}
