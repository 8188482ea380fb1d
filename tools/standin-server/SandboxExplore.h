#pragma once
// The sandbox's expedition: "explore/start", "explore/exit" and "explore/resurrection" for
// the players of a Sandbox, with the prepare-buff stock each player spends and each player's
// wallet and returning citizens.
//
// Answers "explore/start" {"characterSrl", "mapId", "prepareBuffIds", "playType"}:
//   - an unknown session: failure type 94; a payload that lacks a member: 98;
//   - a citizen that is not one of the player's citizens inside, or is on the stage: 1;
//   - a map the player has not unlocked (map 100 is open from the start): 2;
//   - a chosen prepare buff without stock: 3;
//   - otherwise the citizen leaves: {"ret": {"character": {"hp", "exp", "isExplore": true,
//     "lastExploreMapId"}}, "global": {"onUser": {"prepareBuffCntPerId": the stock after
//     the chosen buffs were spent, one each}}}.
// Answers "explore/exit" {"characterSrl", "hp", "rp", "exp", "isWatchableAd", and the
// optional "challengeTime", "pickupRuby", "pickupGold", "isClear", "pickupCharacters",
// "pickupItems", "killMonsterIds"}:
//   - an unknown session: 94; a payload that lacks a member or has one of the wrong kind: 98;
//   - a citizen that is not on the stage: 1;
//   - otherwise the citizen comes back to the door (the login reply keeps "isExplore" true
//     until its report). Every reported value is held within sane bounds
//     (HP 0..100, RP 0..50, experience 0..kMaxRunExp, gold 0..kMaxRunGold, rubies
//     0..kMaxRunRuby per run; at most kMaxRunItems item entries with counts 1..999, at most
//     kMaxRunSurvivors survivors); a dead citizen (HP 0) brings no items or survivors. The
//     gold and rubies join the player's wallet (never beyond the 32-bit range), the
//     experience and items the citizen's. Reply: {"ret": {"character": {"hp", "rp", "exp"},
//     "onPickupCharacters": [server citizen objects with "ownerSrl"], "challenge": {"time",
//     "star": 1} for a challenge time, "clearRewards": [] when "isClear" is true},
//     "global": {"onUser": {"gold", "ruby", "pay_ruby"}}}.
// Answers "explore/resurrection" {"characterSrl", "stageId"}: 94, 98 and 1 as above; fewer
// rubies than kRevivalRuby: 2; otherwise the rubies are spent (free ones first) and the
// reply is {"ret": {}, "global": {"onUser": {"ruby", "pay_ruby"}}}.
// A boss clear ("isClear" true) of a map not cleared before is its first clear: the reply's
// "clearRewards" are kClearRewards, which the sandbox grants at once (gold in the wallet,
// items in the inventory, prepare buffs in the stock) and the map is kept as cleared; a
// later clear of the same map grants and lists nothing. "global" carries the wallet's
// totals.
//
// The door and the citizen's loot:
//   character/reportExplore {srl}: the citizen is home ("isExplore" false); its carried items join the player's inventory
//     and its survivors join the waiting citizens (as the client puts them in its wait
//     list); reply {}; a citizen that is not one of the player's: 98
//   item/sells {items: [[id, count]...][, characterSrl]}: sells carried items (with
//     "characterSrl") or inventory items for the sample tables' sell gold; a pair that names
//     more than is held: failure type 1, nothing sold; reply "global" with the gold
//   lobby/createFuels: the same for fuel; reply "global" with the fuel
// Every answer reads and changes the player's one stored state (SandboxState.h): the stock,
// the wallet, the citizens out and their carried items are the ones the login reply sends.
// A new player starts with kStartPrepareBuffs and kStartInventory.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "standin-server/Sandbox.h"

namespace standin {

/// A new player's prepare-buff stock: buff id -> count.
inline const std::vector<std::pair<int, int>> kStartPrepareBuffs{{1, 2}, {2, 1}};

/// What one run may bring home at most.
inline constexpr int kMaxRunExp = 100000;
inline constexpr int kMaxRunGold = 1000000;
inline constexpr int kMaxRunRuby = 1000;
inline constexpr std::size_t kMaxRunItems = 64;
inline constexpr std::size_t kMaxRunSurvivors = 20;
/// The rubies a revival costs in the sandbox.
inline constexpr int kRevivalRuby = 5;

/// A new player's inventory: item id -> count (the login reply sends the same): scraps and
/// cloth scraps enough to sell, burn and make a suit in the workshop, and a cloth mask.
inline const std::vector<std::pair<int, int>> kStartInventory{{101, 6}, {102, 4}, {301, 1}};

/// One reward of a boss clear: {"type", "refId", "ref"} of the reward catalogue.
struct SandboxReward {
  int type = 0;
  int refId = 0;
  int ref = 0;
};
/// What the first clear of a map's boss grants: 200 gold, one circuit board (item 103)
/// and one prepare buff of id 2.
inline const std::vector<SandboxReward> kClearRewards{{1, 0, 200}, {7, 103, 1}, {3, 2, 1}};

class SandboxExplore {
 public:
  /// `sandbox` knows the players and their sessions; it must outlive this object.
  explicit SandboxExplore(Sandbox& sandbox) : m_rSandbox(sandbox) {}

  /// Registers "explore/start", "explore/exit", "explore/resurrection",
  /// "character/reportExplore", "item/sells" and "lobby/createFuels".
  void Install(StandinServer& server);
  ScriptedReply ExploreStart(const ReceivedRequest& request);
  ScriptedReply ExploreExit(const ReceivedRequest& request);
  ScriptedReply ExploreResurrection(const ReceivedRequest& request);
  ScriptedReply ReportExplore(const ReceivedRequest& request);
  /// "item/sells" (`isFuel` false) and "lobby/createFuels" (true).
  ScriptedReply SellOrFuel(const ReceivedRequest& request, bool isFuel);

  /// The sample tables' sell gold and fuel of one item (0 for an id they lack).
  static int SellGoldOf(int itemId);
  static int FuelOf(int itemId);

 private:
  Sandbox& m_rSandbox;
};

}  // namespace standin
