#pragma once
// What the reward result popup is opened for, shared by the lobby, the stage and the popup:
// the state that picks its title and the box type that picks the box animation, and the box
// of a bought market sale.

#include "data/MarketManager.h"
#include "data/RewardManager.h"

namespace rewardresult {

enum class State : int {
  Storage = 0,
  ExploreReturnBox = 1,
  LobbyRandomAdBox = 2,
  LobbyMarket = 3,
  PlayMarket = 4,
  BossReward = 5,
  InvasionReward = 6,
  PvPRankReward = 7,
  GuideMissionReward = 8,
  BanishPointGacha = 9,
  ChallengeReward = 10,
};

enum class BoxType : int { Starter1 = 0, Starter2 = 1, Normal = 2, Rare = 3, Uniq = 4, Gold = 5, Ruby = 6, Default = 7, AdBox = 8 };

/// The box of a bought sale: the starter package 1 or 2, a gacha by its grade, gold or
/// rubies; another kind, or a sale the tables lack (null), the default box.
inline BoxType BoxTypeOfSale(const MarketManager::MarketSaleData* sale) {
  if (sale == nullptr) return BoxType::Default;
  switch (static_cast<RewardManager::Type>(sale->m_iRewardType)) {
    case RewardManager::Type::Package: return sale->m_iRewardRefId == 1 ? BoxType::Starter1 : BoxType::Starter2;
    case RewardManager::Type::Gacha:
      return sale->m_iGrade == 1 ? BoxType::Normal : sale->m_iGrade == 2 ? BoxType::Rare : BoxType::Uniq;
    case RewardManager::Type::Gold: return BoxType::Gold;
    case RewardManager::Type::Ruby: return BoxType::Ruby;
    default: return BoxType::Default;
  }
}

}  // namespace rewardresult
