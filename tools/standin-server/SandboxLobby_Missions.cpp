// The sandbox's answers for floor unlocks and missions.
//
// Sections: helpers, sample rows, floor unlock, missions.

#include <algorithm>
#include <charconv>
#include <exception>
#include <iterator>
#include <string>
#include <vector>
#include <utility>

#include "json/JsonText.h"
#include "json/PlainValue.h"
#include "standin-server/SandboxLobby.h"
#include "standin-server/SandboxWire.h"

namespace standin {

namespace {

using namespace wire;

constexpr int kFailCondition = 1;    // not the next floor; a mission not active or not done
constexpr int kFailGold = 2;         // too little gold for the floor
// Shares its number with kFailGold: what a 2 means depends on which request it answers.
constexpr int kFailFreeTooEarly = 2; // a free mission change within a day of the last one
constexpr int kFailRuby = 3;         // too few rubies for a paid change
constexpr int kMissionChangeRuby = 10;  // "MISSION_CHANGE_RUBY" of the sample global table
constexpr std::int64_t kFreeChangeSeconds = 86400;
// Small enough that a clamped count fits an int.
constexpr std::int64_t kMaxMissionCount = 1'000'000'000;

/// The integers of a list member; nullopt when it is missing or holds anything else.
std::optional<std::vector<int>> Ints(const PlainMap& map, std::string_view key) {
  const PlainValue* value = map.Find(key);
  // A missing member and a wrong type both end here, but an empty list is valid and gives an empty
  // vector.
  if (value == nullptr || !value->IsList() || !value->GetList()) return std::nullopt;
  std::vector<int> out;
  for (const PlainValue& item : *value->GetList()) {
    const auto number = item.GetInteger();
    if (!number) return std::nullopt;
    out.push_back(static_cast<int>(*number));
  }
  return out;
}

// Returns a pointer into the player's own list, so callers can change the mission through it. Null
// means the mission isn't active, which the callers also use to test that a mission to open isn't
// running yet.
SandboxMissionState* FindMission(SandboxPlayerState& player, int id) {
  for (SandboxMissionState& mission : player.missions) {
    if (mission.id == id) return &mission;
  }
  return nullptr;
}

}  // namespace

// ---- sample rows -------------------------------------------------------------------------------

std::optional<std::pair<int, int>> SandboxLobby::SampleMission(int missionId) {
  // {id, target, gold} of content/tables/missions.txt.
  static constexpr int kRows[][3] = {{10000, 1, 100}, {721, 500, 200},  {722, 5, 200},   {723, 1, 300},
                                     {724, 1, 150},   {1001, 5, 300},   {1002, 10, 400}, {1003, 1, 500},
                                     {1004, 300, 300}, {1005, 5, 200},  {1006, 1, 400},  {1007, 120, 600}};
  // Yields the target count and the gold: mission 1002 gives {10, 400}. An id without a row gives
  // nullopt, which callers treat as a mission that can't be opened or completed.
  for (const auto& row : kRows) {
    if (row[0] == missionId) return std::pair<int, int>{row[1], row[2]};
  }
  return std::nullopt;
}

// The floor id is the index into the table: floor 4 costs 500 gold, floors 1 and 2 cost nothing.
// Entry 0 is only a filler, and id 9 is already past the end, so both give nullopt.
std::optional<int> SandboxLobby::SampleFloorGold(int floorId) {
  // The unlock gold of content/tables/shelter_floors.txt, by floor id (= floor number).
  static constexpr int kGold[] = {0, 0, 0, 300, 500, 1000, 2000, 3000, 5000};
  if (floorId < 1 || floorId >= static_cast<int>(std::size(kGold))) return std::nullopt;
  return kGold[floorId];
}

// ---- floor unlock ------------------------------------------------------------------------------

ScriptedReply SandboxLobby::UnlockFloor(const ReceivedRequest& request) {
  const auto id = RequestInt(request, "id");
  if (!id) return Fail(kFailBadRequest);
  const std::optional<int> price = SampleFloorGold(static_cast<int>(*id));
  if (!price) return Fail(kFailBadRequest);
  return m_rSandbox.Store().Transact(request, [&](SandboxPlayerState& player) {
    // Floors open strictly in order. With floors 1 to 3 only floor 4 passes, and a player without
    // floors can only open floor 1. Taking the maximum makes the order of the list irrelevant.
    int highest = 0;
    for (const SandboxFloorState& f : player.floors) highest = std::max(highest, f.id);
    if (*id != highest + 1) return Fail(kFailCondition);
    if (player.gold < *price) return Fail(kFailGold);
    player.gold -= *price;
    // Adding the floor raises the highest id, so a later unlock of the same floor fails the order
    // check instead of being charged again.
    player.floors.push_back({static_cast<int>(*id), 1});
    PlainMap ret;
    ret.Add("unlockId", *id);
    PlainMap onUser;
    onUser.Add("gold", player.gold);
    return Reply(std::move(ret), std::move(onUser));
  });
}

// ---- missions ----------------------------------------------------------------------------------

ScriptedReply SandboxLobby::MissionProgress(const ReceivedRequest& request) {
  std::optional<PlainMap> map = RequestMap(request);
  // An unreadable request and a missing "cntPerId" both become null here and share the one check
  // below.
  const PlainValue* counts = map ? map->Find("cntPerId") : nullptr;
  if (counts == nullptr || !counts->IsMap() || !counts->GetMap()) return Fail(kFailBadRequest);
  return m_rSandbox.Store().Transact(request, [&](SandboxPlayerState& player) {
    // Counts of missions that are not active, and unreadable entries, are left alone.
    for (const auto& [key, value] : *counts->GetMap()) {
      const auto cnt = value.GetInteger();
      int id = 0;
      // The mission ids arrive as text, being the keys of a map. A key that doesn't start with a
      // number, or one too large for an int, sets an error code and is skipped without failing the
      // other entries.
      const auto parsed = std::from_chars(key.data(), key.data() + key.size(), id);
      if (parsed.ec != std::errc() || !cnt) continue;
      SandboxMissionState* mission = FindMission(player, id);
      // The sent count replaces the stored one and isn't added to it: 300 after 200 leaves 300.
      // Clamping turns -5 into 0 and happens before the cast, so a huge value can't wrap.
      if (mission != nullptr) mission->cnt = static_cast<int>(std::clamp<std::int64_t>(*cnt, 0, kMaxMissionCount));
    }
    return Reply(PlainMap{});
  });
}

// Closes finished missions for their gold and opens a new one in the place of each.
ScriptedReply SandboxLobby::MissionUpdates(const ReceivedRequest& request) {
  std::optional<PlainMap> map = RequestMap(request);
  if (!map) return Fail(kFailBadRequest);
  const auto completeIds = Ints(*map, "completeIds");
  const auto openIds = Ints(*map, "openIds");
  // The lists are paired by position: completeIds[i] makes room for openIds[i], so they must be
  // equally long. Two empty lists pass and just return the present totals.
  if (!completeIds || !openIds || completeIds->size() != openIds->size()) return Fail(kFailBadRequest);
  return m_rSandbox.Store().Transact(request, [&](SandboxPlayerState& player) {
    // Every pair is checked before anything changes (a failure keeps nothing anyway).
    for (std::size_t i = 0; i < completeIds->size(); ++i) {
      const SandboxMissionState* done = FindMission(player, (*completeIds)[i]);
      const auto row = SampleMission((*completeIds)[i]);
      // Mission 721 needs a count of 500, so 499 fails here. The gold comes from the sample row,
      // not from the request.
      if (done == nullptr || !row || done->cnt < row->first) return Fail(kFailCondition);
      // Checked against the missions as they stood before the request, so a mission completed in
      // this request can't be opened again by another pair of it.
      if (FindMission(player, (*openIds)[i]) != nullptr || !SampleMission((*openIds)[i])) return Fail(kFailBadRequest);
    }
    for (std::size_t i = 0; i < completeIds->size(); ++i) {
      // The lookup has to be repeated because earlier pairs have already replaced entries. If
      // completeIds names 721 twice, the first round overwrites it and the second finds nothing
      // and fails, so its gold isn't paid twice.
      SandboxMissionState* done = FindMission(player, (*completeIds)[i]);
      const auto row = SampleMission((*completeIds)[i]);
      if (done == nullptr || !row) return Fail(kFailCondition);
      player.gold = WalletAdd(player.gold, row->second);
      ++player.missionClearCnt;
      *done = SandboxMissionState{(*openIds)[i], 0};
    }
    PlainMap onUser;
    onUser.Add("gold", player.gold);
    onUser.Add("missionClearCnt", player.missionClearCnt);
    return Reply(PlainMap{}, std::move(onUser));
  });
}

// Swaps an active mission for another one without a reward, either free once in a while or for
// rubies.
ScriptedReply SandboxLobby::MissionChange(const ReceivedRequest& request) {
  std::optional<PlainMap> map = RequestMap(request);
  if (!map) return Fail(kFailBadRequest);
  const auto closeId = IntMember(*map, "closeId");
  const auto openId = IntMember(*map, "openId");
  const PlainValue* isFreeValue = map->Find("isFree");
  if (!closeId || !openId || isFreeValue == nullptr || isFreeValue->GetBool() == nullptr) return Fail(kFailBadRequest);
  const bool isFree = *isFreeValue->GetBool();
  return m_rSandbox.Store().Transact(request, [&](SandboxPlayerState& player) {
    // The count isn't looked at, so unfinished missions can be swapped. The entry is overwritten
    // in place at the end, which keeps the number of active missions the same.
    SandboxMissionState* closed = FindMission(player, static_cast<int>(*closeId));
    if (closed == nullptr) return Fail(kFailCondition);
    if (FindMission(player, static_cast<int>(*openId)) != nullptr || !SampleMission(static_cast<int>(*openId))) {
      return Fail(kFailBadRequest);
    }
    const std::int64_t now = NowSeconds();
    PlainMap onUser;
    if (isFree) {
      // The comparison includes the limit: exactly 86400 seconds after the last free change is
      // still too early, 86401 is accepted.
      if (now - player.lastRefreshMissionTs <= kFreeChangeSeconds) return Fail(kFailFreeTooEarly);
      player.lastRefreshMissionTs = now;
      onUser.Add("lastRefreshMissionTs", now);
    } else {
      // A paid change leaves lastRefreshMissionTs alone, so it doesn't delay the next free one.
      if (!SpendRubies(player, kMissionChangeRuby)) return Fail(kFailRuby);
      onUser = RubyTotals(player);
    }
    *closed = SandboxMissionState{static_cast<int>(*openId), 0};
    return Reply(PlainMap{}, std::move(onUser));
  });
}

}  // namespace standin
