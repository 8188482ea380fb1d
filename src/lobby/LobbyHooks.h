#pragma once
// LobbyHooks: what the lobby asks of layers above it or of services it cannot include,
// set by the composition root (src/game) and reset between tests. An unset hook does
// nothing (or answers false).

#include <functional>
#include <string>
#include <string_view>

#include "json/PlainValue.h"

class LobbyHooks {
 public:
  static LobbyHooks& Get();
  /// Back to all hooks unset.
  static void Reset();

  /// Writes one line to the client's trace ("panel-open RoomPanel", "citizen-arrive 7 3 2").
  std::function<void(const std::string& line)> trace;
  /// Takes the occupation battle's pending clear reward (InvasionManager's flag): true
  /// when one was pending, which is then cleared.
  std::function<bool()> takeInvasionReward;
  /// Shows the games service's achievements (true) or leaderboards (false) screen when a
  /// user is signed in.
  std::function<void(bool isAchievement)> showGamesServiceScreen;
  /// The body of "pvp/battleEnd", built from the raid state (PvPManager sits above the
  /// lobby).
  std::function<TolvyJson::PlainMap()> pvpBattleEndBody;
  /// Opens the offer wall for the player.
  std::function<void()> showOfferWall;

  void Trace(const std::string& line) const {
    if (trace) trace(line);
  }
  bool TakeInvasionReward() const { return takeInvasionReward ? takeInvasionReward() : false; }
  void ShowGamesServiceScreen(bool isAchievement) const {
    if (showGamesServiceScreen) showGamesServiceScreen(isAchievement);
  }
  void ShowOfferWall() const {
    if (showOfferWall) showOfferWall();
  }
};
