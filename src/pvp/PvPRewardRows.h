#pragma once
// The rows the raid panels show rewards and loot in: the tier range text of the rank reward
// table, the reward rows of a tier (LobbyScene_PvPRewardContent) and the item rows of the
// loot or losses list.

#include <memory>
#include <string>
#include <vector>

#include "data/RewardManager.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

/// One reward of a rank tier: an icon and the text name + " x " + amount.
class LobbyScene_PvPRewardContent : public engine::Component {
 public:
  /// Draws reward type `iType` with reference id `iRefId` and amount `iRef`.
  void Init(int iType, int iRefId, int iRef);
};

namespace pvprewards {

/// GetText("RANK") + " : " + the range of tier `index`: from the previous row's upper rank
/// + 1 (1 for the first) to its own, the single number when both are equal.
std::string TierRangeText(const std::vector<std::shared_ptr<RewardManager::PvPRankRewardData>>& tiers,
                          std::size_t index);
/// Adds one reward row per reward of the tier to `grid`, scaled by `scale`, and lays the
/// grid out.
void AddTierRows(engine::GameObject& grid, const RewardManager::PvPRankRewardData& tier, float scale);
/// The "Sprite" of a ranking row: the medal backs for ranks 1 to 3, else the two plain backs
/// in turn, starting with the first and switching (`isSecondBack`) only on such rows.
const char* RankBack(int rank, bool& isSecondBack);
/// Adds one item row of `count` of item `itemId` to `table`.
void AddItemRow(engine::GameObject& table, int itemId, int count);

}  // namespace pvprewards
