#pragma once
// The sandbox's expedition start: "explore/start" for the players of a Sandbox, with the
// prepare-buff stock each player spends.
//
// Answers "explore/start" {"characterSrl", "mapId", "prepareBuffIds", "playType"}:
//   - an unknown session: failure type 94; a payload that lacks a member: 98;
//   - a citizen that is not one of the player's shelter citizens, or is already out: 1;
//   - a map the sandbox player has not unlocked (map 100 is open from the start): 2;
//   - a chosen prepare buff without stock: 3;
//   - otherwise the citizen leaves: {"ret": {"character": {"hp", "exp", "isExplore": true,
//     "lastExploreMapId"}}, "global": {"onUser": {"prepareBuffCntPerId": the stock after
//     the chosen buffs were spent, one each}}}.
// The stock starts at kStartPrepareBuffs (the login reply sends the same) and lives as long
// as this object; the handlers run on the server's threads behind one mutex.

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "standin-server/Sandbox.h"

namespace standin {

/// A new player's prepare-buff stock: buff id -> count.
inline const std::vector<std::pair<int, int>> kStartPrepareBuffs{{1, 2}, {2, 1}};

class SandboxExplore {
 public:
  /// `sandbox` knows the players and their sessions; it must outlive this object.
  explicit SandboxExplore(const Sandbox& sandbox) : m_rSandbox(sandbox) {}

  /// Registers "explore/start" on `server`.
  void Install(StandinServer& server);
  ScriptedReply ExploreStart(const ReceivedRequest& request);

  /// The stock of a player (the start stock until the player spends some).
  std::map<int, int> PrepareBuffStock(std::int64_t playerSrl) const;
  /// Serials of the player's citizens out on an expedition.
  std::set<std::int64_t> CitizensOut(std::int64_t playerSrl) const;
  /// The map a player's citizen went to, or 0.
  int MapOf(std::int64_t citizenSrl) const;

 private:
  std::map<int, int>& StockLocked(std::int64_t playerSrl);

  const Sandbox& m_rSandbox;
  mutable std::mutex m_mutex;
  std::map<std::int64_t, std::map<int, int>> m_dStock;
  std::map<std::int64_t, std::set<std::int64_t>> m_dOut;
  std::map<std::int64_t, int> m_dMapOf;
};

}  // namespace standin
