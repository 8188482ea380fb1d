// The sandbox's lobby answers: the slots, the waiting citizens and the production.
//
// Sections: install, the answers.

#include "standin-server/SandboxLobby.h"
#include "standin-server/SandboxPvp.h"
#include "standin-server/SandboxShelter.h"
#include "standin-server/SandboxWire.h"

#include <utility>

#include "json/PlainValue.h"

namespace standin {

namespace {

using namespace wire;

constexpr int kFailSlotTaken = 2;    // the slot is held by another citizen

}  // namespace

// ---- install ------------------------------------------------------------------------------------

void SandboxLobby::Install(StandinServer& server) {
  // Turns a path and a member function into a registered route. The inner handler copies the
  // member pointer and keeps this, so the lobby object must outlive the routes; server is used
  // only while Install runs.
  const auto route = [this, &server](const char* api, ScriptedReply (SandboxLobby::*answer)(const ReceivedRequest&)) {
    m_rSandbox.Route(server, api, [this, answer](const ReceivedRequest& r) { return (this->*answer)(r); });
  };
  route("shelterFloor/entry", &SandboxLobby::Entry);
  route("shelterFloor/exit", &SandboxLobby::Exit);
  route("character/convertInside", &SandboxLobby::ConvertInside);
  route("shelterFloor/procProduction", &SandboxLobby::ProcProduction);
  route("shelterFloor/procCure", &SandboxLobby::ProcCure);
  route("shelterFloor/procCureOkAndExit", &SandboxLobby::ProcCureOkAndExit);
  route("character/remove", &SandboxLobby::RemoveCharacter);
  route("shelterFloor/unlock", &SandboxLobby::UnlockFloor);
  route("mission/progress", &SandboxLobby::MissionProgress);
  route("mission/updates", &SandboxLobby::MissionUpdates);
  route("mission/change", &SandboxLobby::MissionChange);
  // These two register their own answers on the same server and work on the same sandbox as the
  // lobby.
  SandboxPvp::Install(server, m_rSandbox);
  SandboxShelter::Install(server, m_rSandbox);
}

// ---- the answers ---------------------------------------------------------------------------------

ScriptedReply SandboxLobby::Entry(const ReceivedRequest& request) {
  std::optional<PlainMap> map = RequestMap(request);
  const auto floorId = map ? IntMember(*map, "id") : std::nullopt;
  const auto slot = map ? IntMember(*map, "slot") : std::nullopt;
  const auto srl = map ? IntMember(*map, "characterSrl") : std::nullopt;
  // All three members are required, and the lambda below dereferences them without further checks.
  if (!floorId || !slot || !srl) return Fail(kFailBadRequest);
  return m_rSandbox.Store().Transact(request, [&](SandboxPlayerState& player) {
    SandboxCitizenState* citizen = player.FindCitizen(*srl);
    // A citizen who is exploring, owned by another or on an automatic exploration can't take a
    // slot, and the floor must be open.
    if (!player.IsFloorOpen(static_cast<int>(*floorId)) || citizen == nullptr || citizen->isExplore ||
        citizen->ownerSrl != 0 || player.IsOnAutoExplore(*srl)) {
      return Fail(kFailBadRequest);
    }
    for (const SandboxCitizenState& other : player.citizens) {
      // The citizen itself is left out of the comparison, so entering the slot it already holds
      // succeeds and just restarts its task time.
      if (other.srl != *srl && other.floorId == *floorId && other.slot == *slot) return Fail(kFailSlotTaken);
    }
    // The position is stored only on the citizen, so overwriting it frees the old slot with no
    // separate exit.
    citizen->floorId = static_cast<int>(*floorId);
    citizen->slot = static_cast<int>(*slot);
    // Entry also brings a waiting citizen inside, after which ConvertInside would refuse it.
    citizen->isInside = true;
    citizen->taskStartTs = NowSeconds();
    PlainMap data;
    data.Add("shelterFloorId", *floorId);
    data.Add("shelterRoomSlot", *slot);
    data.Add("shelterRoomTaskStartTs", citizen->taskStartTs);
    PlainMap entry;
    entry.Add("srl", *srl);
    entry.Add("data", std::move(data));
    PlainMap ret;
    ret.Add("onEntryCharacter", std::move(entry));
    return Reply(std::move(ret));
  });
}

// Sets floor and slot to 0, which stands for no place and lets another citizen enter the slot. The
// citizen stays inside or waiting as before.
ScriptedReply SandboxLobby::Exit(const ReceivedRequest& request) {
  const auto srl = RequestInt(request, "characterSrl");
  if (!srl) return Fail(kFailBadRequest);
  return m_rSandbox.Store().Transact(request, [&](SandboxPlayerState& player) {
    SandboxCitizenState* c = player.FindCitizen(*srl);
    if (c == nullptr) return Fail(kFailBadRequest);
    c->floorId = 0;
    c->slot = 0;
    PlainMap character;
    character.Add("shelterRoomTaskStartTs", NowSeconds());
    PlainMap ret;
    ret.Add("onCharacter", std::move(character));
    return Reply(std::move(ret));
  });
}

ScriptedReply SandboxLobby::ConvertInside(const ReceivedRequest& request) {
  const auto srl = RequestInt(request, "srl");
  if (!srl) return Fail(kFailBadRequest);
  return m_rSandbox.Store().Transact(request, [&](SandboxPlayerState& player) {
    SandboxCitizenState* c = player.FindCitizen(*srl);
    // Only a citizen that is not yet inside and has no owner qualifies, so a repeated request is a
    // bad request.
    if (c == nullptr || c->isInside || c->ownerSrl != 0) return Fail(kFailBadRequest);
    c->isInside = true;
    return Reply(PlainMap{});
  });
}

int SandboxLobby::ProductionInterval(int count) {
  constexpr int kSeconds[] = {60, 120, 300, 600, 900};
  // The count is clamped to the table: 0 or less gives 60 seconds, 2 gives 300, and 4 or more
  // stays at 900.
  return kSeconds[count < 0 ? 0 : (count > 4 ? 4 : count)];
}

int SandboxLobby::ProductionGold(const std::vector<SandboxFloorState>& floors) {
  // Floors 4 and 8 of the sample floor table hold the production room: its level's gold.
  int gold = 0;
  // Each floor's id is turned into its room, and the room with the floor's level decides the gold,
  // so an upgraded floor changes the next collection without any stored sum.
  for (const SandboxFloorState& f : floors) gold += SandboxShelter::ProductGold(SandboxShelter::RoomOfFloor(f.id), f.level);
  return gold;
}

// Collects the gold of all the player's floors at once. One timer and one counter on the player
// serve every floor.
ScriptedReply SandboxLobby::ProcProduction(const ReceivedRequest& request) {
  constexpr int kFailNotReady = 1;
  return m_rSandbox.Store().Transact(request, [&](SandboxPlayerState& player) {
    const std::int64_t now = NowSeconds();
    // With productCnt at 2 the wait is 300 seconds: 299 elapsed fails and 300 passes. The count is
    // read before it is raised below, so it is the number of earlier collections that sets the
    // wait.
    if (now - player.lastProductTs < ProductionInterval(player.productCnt)) return Fail(kFailNotReady);
    player.gold = WalletAdd(player.gold, ProductionGold(player.floors));
    // The timer restarts from now, so time waited beyond the interval is not credited to the next
    // collection.
    player.lastProductTs = now;
    // Raising the count lengthens the next wait until the table's last step is reached.
    ++player.productCnt;
    PlainMap onUser;
    onUser.Add("gold", player.gold);
    onUser.Add("lastProductTs", player.lastProductTs);
    onUser.Add("productCnt", player.productCnt);
    return Reply(PlainMap{}, std::move(onUser));
  });
}

}  // namespace standin
