#pragma once
// The sandbox's lobby: the shelter of each player as its login reply gave it (open floors,
// citizens with their floor and slot, inside or waiting), kept up by the lobby requests of
// the main road.
//
// Answers (the player is the one of the request's "sessId"):
//   shelterFloor/entry        {id, slot, characterSrl}: the citizen takes that slot of that
//                             open floor (leaving its old one); a slot held by another
//                             citizen: failure type 2; an unknown citizen or floor: 98
//   shelterFloor/exit         {characterSrl}: the citizen leaves its slot
//   character/convertInside   {srl}: the waiting citizen comes inside
//   shelterFloor/procProduction  when the production interval of the collection count has
//                             passed since the last collection (60, 120, 300, 600, then 900
//                             s): the gold of every open production floor (50, 80, 120 by
//                             level) in "global" with the new time and count; too early:
//                             failure type 1
//   shelterFloor/procCure     {characterSrl, isAccel}: the next cure step of a mutant in a
//                             slot starts ("character" {cureCnt, shelterRoomTaskStartTs});
//                             without isAccel the running step must be over (failure type
//                             1), with it the rubies of the rest are spent (short: type 2, the
//                             new total in "global"); a cured mutant: type 1
//   shelterFloor/procCureOkAndExit  {characterSrl}: a cured mutant leaves its slot as a
//                             waiting citizen ("character" with its citizen figures); not
//                             cured: type 1; as many waiting citizens as the limit: type 3
//   character/remove          {srls, type}: type 3 lets those waiting mutants go (one that
//                             does not wait: 98); type 4 lets the rescued survivors of those
//                             serials go; other types answer an empty success
//   shelterFloor/unlock       {id}: the next floor of the sample floor table opens for its
//                             gold ("unlockId", the gold left in "global"); a floor that is
//                             not the next one: failure type 1; too little gold: 2 (the
//                             floors' job and item conditions are not checked)
//   mission/progress          {cntPerId}: the counts of active missions are kept
//   mission/updates           {completeIds, openIds}: each completed mission (active, its
//                             count at its sample target) gives way to the opened one in its
//                             place and pays its gold ("global": gold, missionClearCnt); a
//                             mission not active or below target: failure type 1; an opened
//                             one already active or unknown: 98
//   mission/change            {closeId, openId, isFree}: the mission gives way in place; a
//                             free change more than a day after the last one stamps the
//                             time ("global": lastRefreshMissionTs), a paid one takes
//                             "MISSION_CHANGE_RUBY" (10) rubies, free ones first ("global":
//                             ruby, pay_ruby); a free change too early: failure type 2, too
//                             few rubies: 3
// Every answer reads and changes the player's one stored state (SandboxState.h).

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "standin-server/Sandbox.h"
#include "standin-server/StandinServer.h"

namespace standin {

class SandboxLobby {
 public:
  /// `sandbox` holds the players; it must outlive this object.
  explicit SandboxLobby(Sandbox& sandbox) : m_rSandbox(sandbox) {}

  /// Adds the lobby answers. The sandbox and this object must outlive the server's use.
  void Install(StandinServer& server);

  // The handlers, callable without HTTP.
  ScriptedReply Entry(const ReceivedRequest& request);
  ScriptedReply Exit(const ReceivedRequest& request);
  ScriptedReply ConvertInside(const ReceivedRequest& request);
  ScriptedReply ProcProduction(const ReceivedRequest& request);
  ScriptedReply ProcCure(const ReceivedRequest& request);
  ScriptedReply ProcCureOkAndExit(const ReceivedRequest& request);
  /// "character/remove": type 3 lets waiting mutants go, type 4 rescued survivors.
  ScriptedReply RemoveCharacter(const ReceivedRequest& request);
  ScriptedReply UnlockFloor(const ReceivedRequest& request);
  ScriptedReply MissionProgress(const ReceivedRequest& request);
  ScriptedReply MissionUpdates(const ReceivedRequest& request);
  ScriptedReply MissionChange(const ReceivedRequest& request);

  /// Seconds of cure step `step` (the sample table "character_mutation_cure_cnts").
  static int CureStepSeconds(int step);
  /// Rubies to finish a cure step with `remaining` seconds left (the sample globals
  /// "POLLUTION_CURE_ACCEL_RUBY" 1 and "POLLUTION_CURE_ACCEL_SECOND" 300).
  static int CureAccelRuby(std::int64_t remaining);
  /// The target count and gold reward of a mission of the sample table; nullopt for an id
  /// the sample table lacks.
  static std::optional<std::pair<int, int>> SampleMission(int missionId);
  /// The unlock gold of a floor of the sample floor table (floor ids are floor numbers);
  /// nullopt for an id the table lacks.
  static std::optional<int> SampleFloorGold(int floorId);
  /// Seconds between collections after `count` collections.
  static int ProductionInterval(int count);
  /// Gold of one collection over these open floors.
  static int ProductionGold(const std::vector<SandboxFloorState>& floors);

 private:
  Sandbox& m_rSandbox;
};

}  // namespace standin
