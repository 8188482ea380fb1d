#pragma once
// LobbyHooks: what the lobby asks of layers above it or of services it cannot include,
// set by the composition root (src/game) and reset between tests. An unset hook does
// nothing (or answers false).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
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
  /// The body of "pvp/battleEnd", built from the raid state (PvPManager sits above the
  /// lobby).
  std::function<TolvyJson::PlainMap()> pvpBattleEndBody;

  // --- panel calls of the lobby's replies -------------------------------------------------
  // The panel classes sit above the lobby; the composition root points these at them. An
  // unset call (a lobby built without that panel, as in tests) skips that step of the reply.
  /// Citizen info panel: the level-up popup's counts (isResult: the level-up succeeded).
  std::function<void(bool isResult)> updateLevelUpInfoCount;
  /// Citizen info panel: closes its rename popup.
  std::function<void()> closeChangeName;
  /// Citizen list panel: the first row shown for that citizen redraws itself.
  std::function<void(int srl)> refreshCitizenListRow;
  /// Citizen list panel: the rows of these citizens leave its grid and its list.
  std::function<void(const std::vector<int>& srls)> removeCitizenListRows;
  /// Citizen info panel: hides without touching the backdrop.
  std::function<void()> onlyCloseCitizenInfo;
  /// Occupation citizen panel: its group info and its list.
  std::function<void()> updateOccupationCitizenPanel;
  /// Inventory panel: UpdatePanel(isReset).
  std::function<void(bool isReset)> updateInventoryPanel;
  /// Automatic-expedition info panel: unlocks its periodic check and redraws the citizen.
  std::function<void()> refreshAutoExploreInfo;
  /// Automatic-expedition info panel: unlocks its periodic check, keeping its drawing.
  std::function<void()> unlockAutoExploreInfo;
  /// Mission panel: the world position of the "Reward" child of the first row of that
  /// mission, when the row is shown.
  std::function<bool(int missionId, engine::Vector3& position)> missionRewardPosition;
  /// Box reward info panel: hides without its after-close steps.
  std::function<void()> closeOnlyBoxRewardInfo;
  /// Banish point panel: hides without its after-close steps.
  std::function<void()> onlyCloseBanishPoint;
  /// The store: finishes the pending purchase of that product.
  std::function<void(const std::string& inAppName)> confirmPendingPurchase;
  /// The raid state: a previous season's result waits.
  std::function<bool()> hasPrevSeasonRank;
  /// Mutant list panel: the rows of these mutants leave its grid and its count is redone.
  std::function<void(const std::vector<int>& srls)> removeMutationRows;
  /// Room panel: the cure effect on the mutant row of that mutant, which then redraws.
  std::function<void(int srl)> cureMutationRow;

  void Trace(const std::string& line) const {
    if (trace) trace(line);
  }
  bool TakeInvasionReward() const { return takeInvasionReward ? takeInvasionReward() : false; }
};
