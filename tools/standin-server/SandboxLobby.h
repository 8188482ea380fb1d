#pragma once
// The sandbox's lobby: the shelter of each player as its login reply gave it (open floors,
// citizens with their floor and slot, inside or waiting), kept up by the lobby requests of
// the main road, and a record of every api post that marks double sends.
//
// Answers (the player is the one of the request's "sessId"):
//   shelterFloor/entry        {id, slot, characterSrl}: the citizen takes that slot of that
//                             open floor (leaving its old one); a slot held by another
//                             citizen: failure type 2; an unknown citizen or floor: 98
//   shelterFloor/exit         {characterSrl}: the citizen leaves its slot
//   character/convertInside   {srl}: the waiting citizen comes inside
//   character/reportExplore   {srl}: an empty report (every member of the reply is optional)
//   shelterFloor/procProduction  when the production interval of the collection count has
//                             passed since the last collection (60, 120, 300, 600, then 900
//                             s): the gold of every open production floor (50 per level-1
//                             room) in "global" with the new time and count; too early:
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
//                             does not wait: 98); other types answer an empty success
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
// A returning player's login reply carries the missions and the open floors as the lobby
// requests left them.
// Every other api keeps its own handler, script or the default empty success.
//
// Record: every api post, with a mark on a post whose path and body equal those of a post
// less than one second earlier (a double send).

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "standin-server/Sandbox.h"
#include "standin-server/StandinServer.h"

namespace standin {

struct SandboxCitizen {
  std::int64_t srl = 0;
  int grade = 2;
  bool isInside = true;
  /// 0 when the citizen works in no slot.
  int floorId = 0;
  int slot = 0;
  /// Cure steps a mutant needs, the steps done, and when its running step (or its slot
  /// task) started.
  int pollutionLevel = 0;
  int cureCnt = 0;
  std::int64_t taskStartTs = 0;
};

/// One active mission of a sandbox player and its count.
struct SandboxMission {
  int id = 0;
  int cnt = 0;
};

struct SandboxShelter {
  /// Ids of the open floors.
  std::vector<int> floorIds;
  int gold = 0;
  /// Free rubies.
  int ruby = 0;
  int payRuby = 0;
  /// The active missions in display order.
  std::vector<SandboxMission> missions;
  /// Server seconds of the last free mission change.
  std::int64_t lastFreeMissionChangeTs = 0;
  int missionClearCnt = 0;
  /// Server seconds of the last collection, and the collections so far.
  std::int64_t lastProductTs = 0;
  int productCnt = 0;
  std::vector<SandboxCitizen> citizens;
  const SandboxCitizen* Find(std::int64_t srl) const;
};

struct SandboxPost {
  std::string api;
  std::string json;
  bool isDoubleSend = false;
};

class SandboxLobby {
 public:
  /// Wraps the sandbox's "login" and "regist" (to keep the shelter of the reply), adds the
  /// lobby answers and the post record. Both must outlive the server's use of them.
  void Install(StandinServer& server, Sandbox& sandbox);

  /// The shelter of a player by user serial, as the lobby requests left it.
  std::optional<SandboxShelter> ShelterOf(std::int64_t userSrl) const;
  /// Every api post, oldest first.
  std::vector<SandboxPost> Posts() const;
  /// The posts marked as double sends.
  std::vector<SandboxPost> DoubleSends() const;

  // The handlers, callable without HTTP.
  ScriptedReply Entry(const ReceivedRequest& request);
  ScriptedReply Exit(const ReceivedRequest& request);
  ScriptedReply ConvertInside(const ReceivedRequest& request);
  ScriptedReply ReportExplore(const ReceivedRequest& request);
  ScriptedReply ProcProduction(const ReceivedRequest& request);
  ScriptedReply ProcCure(const ReceivedRequest& request);
  ScriptedReply ProcCureOkAndExit(const ReceivedRequest& request);
  ScriptedReply RemoveCharacter(const ReceivedRequest& request);

  /// Seconds of cure step `step` (the sample table "character_mutation_cure_cnts").
  static int CureStepSeconds(int step);
  /// Rubies to finish a cure step with `remaining` seconds left (the sample globals
  /// "POLLUTION_CURE_ACCEL_RUBY" 1 and "POLLUTION_CURE_ACCEL_SECOND" 300).
  static int CureAccelRuby(std::int64_t remaining);
  ScriptedReply UnlockFloor(const ReceivedRequest& request);
  ScriptedReply MissionProgress(const ReceivedRequest& request);
  ScriptedReply MissionUpdates(const ReceivedRequest& request);
  ScriptedReply MissionChange(const ReceivedRequest& request);

  /// Sets the count of an active mission of a player (a test's shortcut to a mission at its
  /// target); false when the player or the mission is not there.
  bool SetMissionCount(std::int64_t userSrl, int missionId, int cnt);
  /// The target count and gold reward of a mission of the sample table; nullopt for an id
  /// the sample table lacks.
  static std::optional<std::pair<int, int>> SampleMission(int missionId);
  /// The unlock gold of a floor of the sample floor table (floor ids are floor numbers);
  /// nullopt for an id the table lacks.
  static std::optional<int> SampleFloorGold(int floorId);
  /// A login or registration reply envelope with the kept missions and open floors of a
  /// returning player; other envelopes unchanged.
  std::string PatchLoginReply(const std::string& envelope) const;

  /// Seconds between collections after `count` collections.
  static int ProductionInterval(int count);
  /// Gold of one collection over these open floors.
  static int ProductionGold(const std::vector<int>& floorIds);

  /// Keeps the shelter of a login or registration reply envelope (first login only).
  void KeepLoginReply(const std::string& envelope);
  /// Records one post and marks it when it repeats one of the last second.
  void Record(const ReceivedRequest& request);

 private:
  SandboxShelter* ShelterOfSessionLocked(const std::optional<std::string>& sessId);

  mutable std::mutex m_mutex;
  std::map<std::int64_t, SandboxShelter> m_dShelters;
  std::map<std::string, std::int64_t> m_dSessions;
  struct TimedPost {
    SandboxPost post;
    std::chrono::steady_clock::time_point at;
  };
  std::vector<TimedPost> m_lPosts;
};

}  // namespace standin
