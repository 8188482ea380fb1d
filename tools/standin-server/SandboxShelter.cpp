// The sandbox's answers for room upgrades, a worker's experience and random event, the gate
// and the citizens' desires.
//
// Sections: sample rows, install, rooms, workers, gate, desires.

#include "standin-server/SandboxShelter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "json/PlainValue.h"
#include "standin-server/SandboxCare.h"
#include "standin-server/SandboxWire.h"

namespace standin {

namespace {

using namespace wire;

// Covers a room that cannot go higher, a citizen not working in a production room, and experience
// that is on the wrong side of the next level.
constexpr int kFailCondition = 1;
constexpr int kFailGold = 2;
// Used for a floor or citizen the player does not have, and for a negative desire id.
constexpr int kFailUnknown = 4;

/// The production room of content/tables/shelter_rooms.txt (type 2), its job and the extra
/// experience a worker of that job gains per step.
constexpr int kCreateRoomId = 2;
constexpr int kCreateRoomJobId = 3;
// Added to kExpUpValue, so a worker of the matching job gains 3 per step and others 1.
constexpr int kCreateRoomPlusExp = 2;
/// "EXP_UP_BY_SECOND" and "EXP_UP_VALUE" of the sample global table.
constexpr std::int64_t kExpUpSeconds = 60;
constexpr int kExpUpValue = 1;

/// The room of each floor id of content/tables/shelter_floors.txt.
constexpr std::array<int, 9> kRoomOfFloor{0, 4, 1, 3, 2, 5, 6, 1, 2};
/// content/tables/shelter_room_levels.txt: every room has three levels with the same
/// upgrade gold; only the production room produces.
constexpr std::array<int, 3> kUpgradeGold{500, 1500, 0};
// Indexed by level - 1, like kUpgradeGold above, whose last entry is not read because UpgradeGold
// refuses the top level.
constexpr std::array<int, 3> kCreateProductGold{50, 80, 120};

/// The floor the citizen works on, when it is a production room of the player.
const SandboxFloorState* CreateFloorOf(const SandboxPlayerState& player, const SandboxCitizenState& citizen) {
  // Floor 0 means no workplace. The floor's room type alone is not enough: the loop also requires
  // that the player has that floor, whose level RandomEvent needs.
  if (citizen.floorId == 0 || SandboxShelter::RoomOfFloor(citizen.floorId) != kCreateRoomId) return nullptr;
  for (const SandboxFloorState& f : player.floors) {
    if (f.id == citizen.floorId) return &f;
  }
  return nullptr;
}

/// The experience a production worker holds with what it gained since its task started.
std::int64_t AccruedExp(const SandboxCitizenState& citizen, std::int64_t now) {
  // Only full minutes count, and a start time ahead of `now` gives 0 steps instead of a negative
  // gain. A worker of job 3 after 150 seconds has 2 steps of 3, so 6 more experience.
  const std::int64_t steps = std::max<std::int64_t>(0, now - citizen.taskStartTs) / kExpUpSeconds;
  const int step = kExpUpValue + (citizen.jobId == kCreateRoomJobId ? kCreateRoomPlusExp : 0);
  // Nothing is stored here; ProcExpUp alone turns accrued experience into held experience.
  return citizen.exp + steps * step;
}

/// The members of an object member whose names are citizen serials, with integer values;
/// nullopt when the member is missing or holds anything else.
std::optional<std::vector<std::pair<std::int64_t, std::int64_t>>> PerSerial(const PlainMap& map, std::string_view key) {
  const PlainValue* value = map.Find(key);
  // An empty object is accepted and gives an empty list, which differs from nullopt.
  if (value == nullptr || !value->IsMap() || !value->GetMap()) return std::nullopt;
  std::vector<std::pair<std::int64_t, std::int64_t>> out;
  for (const auto& [name, member] : *value->GetMap()) {
    std::int64_t srl = 0;
    const auto parsed = std::from_chars(name.data(), name.data() + name.size(), srl);
    const auto number = member.GetInteger();
    // The name must be a number to its last character, so "12a" and an empty name are refused. One
    // bad member refuses the whole object, before the callers open a transaction.
    if (parsed.ec != std::errc() || parsed.ptr != name.data() + name.size() || !number) return std::nullopt;
    out.emplace_back(srl, *number);
  }
  return out;
}

/// Runs `answer` on the player of the request with the request's citizen `srlKey`: 98 when
/// the member is missing, 4 when the player has no such citizen.
template <class Answer>
ScriptedReply WithCitizen(Sandbox& sandbox, const ReceivedRequest& request, std::string_view srlKey, Answer answer) {
  // The serial is checked before the store is touched. The citizen handed to `answer` belongs to
  // the player's state, so what `answer` writes to it changes the player directly.
  const auto srl = RequestInt(request, srlKey);
  if (!srl) return Fail(kFailBadRequest);
  return sandbox.Store().Transact(request, [&](SandboxPlayerState& player) {
    SandboxCitizenState* citizen = player.FindCitizen(*srl);
    if (citizen == nullptr) return Fail(kFailUnknown);
    return answer(player, *citizen);
  });
}

// Built from the wallet as it stands, so call it after gold has been paid or charged.
PlainMap GoldOnUser(const SandboxPlayerState& player) {
  PlainMap onUser;
  onUser.Add("gold", player.gold);
  return onUser;
}

}  // namespace

// ---- sample rows ---------------------------------------------------------------------------------

int SandboxShelter::RoomOfFloor(int floorId) {
  // The floor id is an index into the table: floors 4 and 8 are both production rooms. Ids outside
  // the table, and floor 0, give 0, which UpgradeGold and ProductGold treat as no room.
  if (floorId < 0 || floorId >= static_cast<int>(kRoomOfFloor.size())) return 0;
  return kRoomOfFloor[static_cast<std::size_t>(floorId)];
}

// The price of going from `level` to the next: 500 at level 1, 1500 at level 2, and nullopt at
// level 3, where there is nothing higher. Callers must tell nullopt from a price.
std::optional<int> SandboxShelter::UpgradeGold(int roomId, int level) {
  if (roomId == 0 || level < 1 || level >= static_cast<int>(kUpgradeGold.size())) return std::nullopt;
  return kUpgradeGold[static_cast<std::size_t>(level - 1)];
}

// Levels above the table are held at the last entry, so level 5 yields 120 as level 3 does. A room
// that is not a production room, or a level below 1, yields 0.
int SandboxShelter::ProductGold(int roomId, int level) {
  if (roomId != kCreateRoomId || level < 1) return 0;
  return kCreateProductGold[static_cast<std::size_t>(std::min<int>(level, kCreateProductGold.size()) - 1)];
}

// Derived from the floors instead of being counted separately, so it cannot drift from them.
// Levels 3, 1 and 2 give 2 + 0 + 1 = 3.
int SandboxShelter::UpgradeCount(const SandboxPlayerState& player) {
  int count = 0;
  for (const SandboxFloorState& f : player.floors) count += std::max(0, f.level - 1);
  return count;
}

// ---- install -------------------------------------------------------------------------------------

void SandboxShelter::Install(StandinServer& server, Sandbox& sandbox) {
  // The handler pointer is copied into the route, as this parameter is gone once the call returns;
  // `sandbox` is held by reference and must outlive the server's routes.
  const auto route = [&server, &sandbox](const char* api, ScriptedReply (*answer)(Sandbox&, const ReceivedRequest&)) {
    sandbox.Route(server, api, [&sandbox, answer](const ReceivedRequest& r) { return answer(sandbox, r); });
  };
  route("shelterFloor/upgrade", &SandboxShelter::UpgradeFloor);
  route("shelterFloor/procExpUp", &SandboxShelter::ProcExpUp);
  route("lobby/rewardRandomEvent", &SandboxShelter::RandomEvent);
  route("shelterFloor/repairGateHp", &SandboxShelter::RepairGate);
  route("character/desireSets", &SandboxShelter::DesireSets);
  route("character/desireIncrs", &SandboxShelter::DesireIncrs);
  route("explore/unlockMap", &SandboxShelter::UnlockMap);
  route("lobby/rewardTutorial", &SandboxShelter::RewardTutorial);
  route("lobby/refreshRandomAdTs", &SandboxShelter::RefreshRandomAdTs);
  route("event/promoDhOpenWithTolvy", &SandboxShelter::Promo);
}

// ---- rooms ---------------------------------------------------------------------------------------

ScriptedReply SandboxShelter::UpgradeFloor(Sandbox& sandbox, const ReceivedRequest& request) {
  const auto id = RequestInt(request, "id");
  if (!id) return Fail(kFailBadRequest);
  return sandbox.Store().Transact(request, [&](SandboxPlayerState& player) {
    const auto floor = std::find_if(player.floors.begin(), player.floors.end(),
                                    [&](const SandboxFloorState& f) { return f.id == *id; });
    if (floor == player.floors.end()) return Fail(kFailUnknown);
    // The price belongs to the level before the increase, so it is read ahead of the increment
    // below.
    const std::optional<int> price = UpgradeGold(RoomOfFloor(floor->id), floor->level);
    // A room at its top level is reported before the gold is looked at, so a poor player with a
    // finished room gets type 1, not 2.
    if (!price) return Fail(kFailCondition);
    if (player.gold < *price) return Fail(kFailGold);
    player.gold -= *price;
    ++floor->level;
    PlainMap ret;
    ret.Add("level", floor->level);
    PlainMap onUser = GoldOnUser(player);
    // Counted after the level went up, so the reply already includes this upgrade.
    onUser.Add("shelterUpgradeCnt", UpgradeCount(player));
    return Reply(std::move(ret), std::move(onUser));
  });
}

// ---- workers -------------------------------------------------------------------------------------

ScriptedReply SandboxShelter::ProcExpUp(Sandbox& sandbox, const ReceivedRequest& request) {
  return WithCitizen(sandbox, request, "characterSrl", [](SandboxPlayerState& player, SandboxCitizenState& c) {
    // The level comes from the stored experience, without the accrued part, so one call raises a
    // worker by a single level however long it has worked.
    const int level = SandboxCare::LevelOf(c.exp);
    const std::int64_t now = NowSeconds();
    if (CreateFloorOf(player, c) == nullptr || level >= SandboxCare::kMaxLevel) return Fail(kFailCondition);
    const std::int64_t next = SandboxCare::NextExp(level);
    // The server works out the gain from its own clock; a client that asks too early is refused
    // and its worker keeps accruing.
    if (AccruedExp(c, now) < next) return Fail(kFailCondition);
    // Experience is set to the threshold itself, not to the accrued sum. With the start time
    // renewed below, accrual begins again from zero; without that, the same minutes would count
    // towards the next level too.
    c.exp = next;
    c.taskStartTs = now;
    PlainMap character;
    character.Add("exp", c.exp);
    character.Add("hp", c.hp);
    character.Add("rp", c.rp);
    character.Add("shelterRoomTaskStartTs", c.taskStartTs);
    PlainMap ret;
    ret.Add("character", std::move(character));
    return Reply(std::move(ret));
  });
}

ScriptedReply SandboxShelter::RandomEvent(Sandbox& sandbox, const ReceivedRequest& request) {
  return WithCitizen(sandbox, request, "characterSrl", [](SandboxPlayerState& player, SandboxCitizenState& c) {
    const SandboxFloorState* floor = CreateFloorOf(player, c);
    const int level = SandboxCare::LevelOf(c.exp);
    // The client marks only a worker whose experience is below its next level.
    if (floor == nullptr || (level < SandboxCare::kMaxLevel && AccruedExp(c, NowSeconds()) >= SandboxCare::NextExp(level))) {
      return Fail(kFailCondition);
    }
    // The amount depends on the room's level alone: 50, 80 or 120 gold. The worker's experience
    // and start time are untouched.
    const int gold = ProductGold(kCreateRoomId, floor->level);
    player.gold = WalletAdd(player.gold, gold);
    PlainMap ret;
    ret.Add("rewardGold", gold);
    return Reply(std::move(ret), GoldOnUser(player));
  });
}

// ---- gate ----------------------------------------------------------------------------------------

ScriptedReply SandboxShelter::RepairGate(Sandbox& sandbox, const ReceivedRequest& request) {
  // Charges nothing and changes nothing; the reply carries the current gold.
  return sandbox.Store().Transact(request, [](SandboxPlayerState& player) { return Reply(PlainMap{}, GoldOnUser(player)); });
}

// ---- desires -------------------------------------------------------------------------------------

ScriptedReply SandboxShelter::DesireSets(Sandbox& sandbox, const ReceivedRequest& request) {
  const std::optional<PlainMap> map = RequestMap(request);
  const auto ids = map ? PerSerial(*map, "idPerSrl") : std::nullopt;
  if (!ids) return Fail(kFailBadRequest);
  return sandbox.Store().Transact(request, [&](SandboxPlayerState& player) {
    for (const auto& [srl, desireId] : *ids) {
      SandboxCitizenState* c = player.FindCitizen(srl);
      // Zero is accepted as a desire id; a negative one fails like an unknown citizen.
      if (c == nullptr || desireId < 0) return Fail(kFailUnknown);
      // The cap is applied in 64 bits, so the cast to int cannot overflow.
      c->desireId = static_cast<int>(std::min<std::int64_t>(desireId, 1'000'000));
      // The count belongs to the desire just replaced, so it starts again even when the same id is
      // set.
      c->desireCnt = 0;
    }
    // The time is renewed for the player as a whole, even when the request names no citizens.
    player.lastDesireTs = NowSeconds();
    PlainMap onUser;
    onUser.Add("lastDesireTs", player.lastDesireTs);
    return Reply(PlainMap{}, std::move(onUser));
  });
}

ScriptedReply SandboxShelter::DesireIncrs(Sandbox& sandbox, const ReceivedRequest& request) {
  const std::optional<PlainMap> map = RequestMap(request);
  const auto counts = map ? PerSerial(*map, "desireCntPerSrl") : std::nullopt;
  if (!counts) return Fail(kFailBadRequest);
  return sandbox.Store().Transact(request, [&](SandboxPlayerState& player) {
    constexpr std::int64_t kMaxCount = 1'000'000'000;
    for (const auto& [srl, count] : *counts) {
      SandboxCitizenState* c = player.FindCitizen(srl);
      if (c == nullptr) return Fail(kFailUnknown);
      // The increment is capped before the addition and the sum after it, so neither the 64-bit
      // sum nor the cast to int can overflow: 999,999,990 plus 50 stops at 1,000,000,000. Zero and
      // negative counts are ignored, so a desire's count never goes down here.
      if (count > 0) c->desireCnt = static_cast<int>(std::min(c->desireCnt + std::min(count, kMaxCount), kMaxCount));
    }
    return Reply(PlainMap{});
  });
}

}  // namespace standin
