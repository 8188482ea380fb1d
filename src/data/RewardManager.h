#pragma once
// The reward catalogues and the reward queue.
//
// Sections:
//   Type                 - the reward kinds, with the numbers that tables and replies use
//   row records          - RewardData, DailyRewardData, Gacha, PvPRankRewardData
//   RewardManager        - the singleton: the queue, the four catalogues, their lookups
//   reward lists         - ParseRewardData and its per-type steps
//
// ParseRewardData reads and queues in RewardManager_Queue.cpp; its three steps with an
// effect on the citizen, buff and item models (ParsePrepareBuffReward,
// ParseCharacterReward, ParseItemReward) live in src/model/RewardManager_Receive.cpp,
// beside the models they change.

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "data/CellKinds.h"

namespace TolvyJson {
class JsonArrayCollection;
}  // namespace TolvyJson

/// Holds the reward queue of the last reward list a reply carried and the four reward
/// catalogues of the tables ("reward_packages", "reward_gachas", "daily_rewards",
/// "pvp_rank_rewards"). A plain lazily created singleton; the catalogue rows belong to it
/// and callers only read them.
class RewardManager {
 public:
  /// Kind of a reward; the values are fixed (tables, replies and posts use the numbers).
  enum class Type : std::int32_t {
    Gold = 1,
    Ruby = 2,
    PrepareBuff = 3,
    Package = 4,
    Gacha = 5,
    Character = 6,
    Item = 7,
    MutationGacha = 8,
    CitizenGacha = 9,
    NamedCitizenGacha = 10,
    Entity = 11,
    Fuel = 12,
    PayRuby = 13,
  };

  /// One entry of a reward list: a queue entry or one line of a reward package.
  class RewardData {
   public:
    Type m_eType = Type::Gold;
    std::int32_t m_iRefId = 0;
    /// The amount as decimal text; for a `Character` entry the citizen object's JSON text.
    std::string m_strRef;
  };

  /// One "daily_rewards" row; file order is the order of the days.
  class DailyRewardData {
   public:
    std::int32_t m_iDay = 0;
    Type m_eType = Type::Gold;
    std::int32_t m_iRefId = 0;
    std::int32_t m_iRef = 0;
  };

  /// One "reward_gachas" row.
  class Gacha {
   public:
    std::int32_t m_iId = 0;
    std::string m_strShowName;
  };

  /// One "pvp_rank_rewards" row: the reward tier of every rank up to `m_iRank`.
  class PvPRankRewardData {
   public:
    std::int32_t m_iRank = 0;
    /// Rows of (reward type, refId, amount): 3 columns.
    IntGrid m_aRewards;
  };

  using RewardList = std::vector<std::shared_ptr<RewardData>>;

  /// A reward entry that names something the catalogues lack (an item id without a row).
  class RewardDataError : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  static RewardManager& GetInst();
  static void Destroy();

  /// The reward tier of `rank`: the first row in file order whose `m_iRank` is at least
  /// `rank`, or null when no row is.
  std::shared_ptr<PvPRankRewardData> GetPvPRewardData(std::int32_t rank) const;
  /// The content of package `id` in file order, or null when the package has no rows.
  /// The list belongs to the manager and lives until the next load of the table.
  const RewardList* GetRewardPackgeComponent(std::int32_t id) const;
  /// The first "reward_gachas" row with that id, or null.
  std::shared_ptr<Gacha> GetGachaData(std::int32_t id) const;

  // --- reward lists ------------------------------------------------------------------

  /// Applies and queues a server reward list. Empties the queue, then for each element
  /// {"type", "refId", "ref"} in order applies what the client keeps (pre-expedition buffs,
  /// a new waiting citizen, items) and appends the entry to the queue. Gold and rubies are
  /// not touched here: the reward result panel adds them when it reveals the entry.
  /// A null list, a missing member, a type or refId that is not an integer, a non-integer
  /// count for buffs and items, a bad citizen object (JsonError or
  /// CharacterManager::CharacterDataError) or an item without a catalogue row
  /// (RewardDataError) throws; the entries applied and queued before it stay.
  void ParseRewardData(const std::shared_ptr<TolvyJson::JsonArrayCollection>& rewards);
  /// A pre-expedition buff reward: `count` more of buff `id` in the player's stock.
  void ParsePrepareBuffReward(std::int32_t id, std::int32_t count);
  /// A citizen reward: builds the citizen from its JSON text, marks its named citizen
  /// collected and appends it to the player's waiting list.
  void ParseCharacterReward(std::string_view data);
  /// An item reward: marks the item's catalogue row collected and adds `count` to the
  /// inventory; an id without a row is a RewardDataError.
  void ParseItemReward(std::int32_t id, std::int32_t count);

  /// The reward queue: the entries of the last reward list received, in reply order,
  /// consumed front first by the reward result panel.
  RewardList m_lParseRewardDataList;
  /// Set when a reply's "global" block has stored the server's gold (free rubies, paid
  /// rubies) since the queue was last filled. That total already holds the queued rewards,
  /// so the reward result panel does not add them again. ParseRewardData clears them.
  bool m_isGoldSynced = false;
  bool m_isRubySynced = false;
  bool m_isPayRubySynced = false;
  /// The "daily_rewards" rows in file order.
  std::vector<std::shared_ptr<DailyRewardData>> m_lDailyRewardDataList;
  /// Package id -> its "reward_packages" lines in file order.
  std::map<std::int32_t, RewardList> m_dPackageRewardDataList;
  /// The "reward_gachas" rows in file order.
  std::vector<std::shared_ptr<Gacha>> m_lGachaDataList;
  /// The "pvp_rank_rewards" rows in file (ascending rank) order.
  std::vector<std::shared_ptr<PvPRankRewardData>> m_lPvPRankRewardDataList;

 private:
  static std::unique_ptr<RewardManager> s_pInstance;
};
