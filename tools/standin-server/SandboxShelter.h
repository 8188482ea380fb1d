#pragma once
// The sandbox's answers for room upgrades, a worker's experience and random event, the gate,
// the citizens' desires, map unlocks, the guide steps' rewards, the lobby's random ad box and
// the cross promotion, written through the one player state (SandboxState.h) with the sample
// tables' values (content/tables) built in.
//
// Failure types follow the client's error texts: 1 the condition is not met, 2 too little
// gold, 3 already done, 4 nothing of that id; 98 a request missing a member.
// Answers (the player is the one of the request's "sessId"):
//   shelterFloor/upgrade        {id}: the open floor's room goes one level up for the upgrade
//                               gold of its current level ("level"; "global": gold); the last
//                               level: 1, too little gold: 2, a floor not open: 4
//   shelterFloor/procExpUp      {characterSrl}: a worker of a production room whose experience,
//                               with one point (three for its room's job) per 60 seconds since
//                               its task started, reaches its level's next experience: the
//                               experience moves there and the task starts again ("character"
//                               {exp, hp, rp, shelterRoomTaskStartTs}); not reached, the last
//                               level or not such a worker: 1, an unknown citizen: 4
//   lobby/rewardRandomEvent     {characterSrl}: a worker of a production room below its next
//                               level gets its room level's production gold ("rewardGold";
//                               "global": gold); not such a worker: 1, an unknown citizen: 4
//   shelterFloor/repairGateHp   {}: the gate is whole in the sandbox (no raid lowers it), so
//                               the repair costs nothing ("global": gold)
//   character/desireSets        {idPerSrl}: each named citizen keeps its new desire with a count
//                               of 0, and the desire clock is now ("global": lastDesireTs);
//                               an unknown citizen: 4, nothing kept
//   character/desireIncrs       {desireCntPerSrl}: each named citizen's desire count grows by
//                               the count (negative counts are left alone); unknown: 4
//   explore/unlockMap           {mapId, noahId}: the next map of the chain from map 100 opens
//                               for its unlock gold (its conditions are not checked; "global":
//                               gold); open already: 3, not the next one: 1, too little gold: 2,
//                               no such map: 4. Later logins list it in "maps".
//   lobby/rewardTutorial        {tutorialDepth}: the reward of the player's current guide step
//                               ("reward": its one card; "global": the next step), the steps'
//                               goals are not checked; another step: 1
//   lobby/refreshRandomAdTs     {}: the random ad box's clock is now ("global":
//                               lastLobbyRandomAdTs); later logins report it
//   event/promoDhOpenWithTolvy  {userCode}: taken once per player (nothing is paid); an empty
//                               or over-long code: 1, a second one: 3
// The login reply carries the upgrade count, the guide step, its reward flag and the ad box's
// clock.

#include <cstdint>
#include <optional>

#include "standin-server/Sandbox.h"
#include "standin-server/StandinServer.h"

namespace standin {

class SandboxShelter {
 public:
  static void Install(StandinServer& server, Sandbox& sandbox);

  static ScriptedReply UpgradeFloor(Sandbox& sandbox, const ReceivedRequest& request);
  static ScriptedReply ProcExpUp(Sandbox& sandbox, const ReceivedRequest& request);
  static ScriptedReply RandomEvent(Sandbox& sandbox, const ReceivedRequest& request);
  static ScriptedReply RepairGate(Sandbox& sandbox, const ReceivedRequest& request);
  static ScriptedReply DesireSets(Sandbox& sandbox, const ReceivedRequest& request);
  static ScriptedReply DesireIncrs(Sandbox& sandbox, const ReceivedRequest& request);
  static ScriptedReply UnlockMap(Sandbox& sandbox, const ReceivedRequest& request);
  static ScriptedReply RewardTutorial(Sandbox& sandbox, const ReceivedRequest& request);
  static ScriptedReply RefreshRandomAdTs(Sandbox& sandbox, const ReceivedRequest& request);
  static ScriptedReply Promo(Sandbox& sandbox, const ReceivedRequest& request);

  /// The room of a floor in the sample floor table (0 for none), and the upgrade gold and
  /// production gold of a room's level (nullopt past its last level).
  static int RoomOfFloor(int floorId);
  static std::optional<int> UpgradeGold(int roomId, int level);
  static int ProductGold(int roomId, int level);
  /// The room upgrades a player has done: the levels its floors rose ("shelterUpgradeCnt").
  static int UpgradeCount(const SandboxPlayerState& player);
  /// The number of guide steps of the sample table.
  static int GuideStepCount();
};

}  // namespace standin
