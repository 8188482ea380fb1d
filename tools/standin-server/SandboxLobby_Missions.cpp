// The sandbox's answers for floor unlocks and missions, and the returning player's login
// reply that carries what they changed.
//
// Sections: helpers, sample rows, floor unlock, missions, the login reply.

#include <algorithm>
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
constexpr int kFailFreeTooEarly = 2; // a free mission change within a day of the last one
constexpr int kFailRuby = 3;         // too few rubies for a paid change
constexpr int kMissionChangeRuby = 10;  // "MISSION_CHANGE_RUBY" of the sample global table
constexpr std::int64_t kFreeChangeSeconds = 86400;

/// The integers of a list member; nullopt when it is missing or holds anything else.
std::optional<std::vector<int>> Ints(const PlainMap& map, std::string_view key) {
  const PlainValue* value = map.Find(key);
  if (value == nullptr || !value->IsList() || !value->GetList()) return std::nullopt;
  std::vector<int> out;
  for (const PlainValue& item : *value->GetList()) {
    const auto number = item.GetInteger();
    if (!number) return std::nullopt;
    out.push_back(static_cast<int>(*number));
  }
  return out;
}

SandboxMission* FindMission(SandboxShelter& shelter, int id) {
  for (SandboxMission& mission : shelter.missions) {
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
  for (const auto& row : kRows) {
    if (row[0] == missionId) return std::pair<int, int>{row[1], row[2]};
  }
  return std::nullopt;
}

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
  std::lock_guard lock(m_mutex);
  SandboxShelter* shelter = ShelterOfSessionLocked(request.sessId);
  if (shelter == nullptr) return Fail(kFailSession);
  const int highest = shelter->floorIds.empty() ? 0 : *std::max_element(shelter->floorIds.begin(), shelter->floorIds.end());
  if (*id != highest + 1) return Fail(kFailCondition);
  if (shelter->gold < *price) return Fail(kFailGold);
  shelter->gold -= *price;
  shelter->floorIds.push_back(static_cast<int>(*id));
  PlainMap ret;
  ret.Add("unlockId", *id);
  PlainMap onUser;
  onUser.Add("gold", shelter->gold);
  return Reply(std::move(ret), std::move(onUser));
}

// ---- missions ----------------------------------------------------------------------------------

ScriptedReply SandboxLobby::MissionProgress(const ReceivedRequest& request) {
  std::optional<PlainMap> map = RequestMap(request);
  const PlainValue* counts = map ? map->Find("cntPerId") : nullptr;
  if (counts == nullptr || !counts->IsMap() || !counts->GetMap()) return Fail(kFailBadRequest);
  std::lock_guard lock(m_mutex);
  SandboxShelter* shelter = ShelterOfSessionLocked(request.sessId);
  if (shelter == nullptr) return Fail(kFailSession);
  // Counts of missions that are not active, and unreadable entries, are left alone.
  for (const auto& [key, value] : *counts->GetMap()) {
    const auto cnt = value.GetInteger();
    int id = 0;
    try {
      id = std::stoi(key);
    } catch (const std::exception&) {
      continue;
    }
    SandboxMission* mission = FindMission(*shelter, id);
    if (mission != nullptr && cnt) mission->cnt = static_cast<int>(*cnt);
  }
  return ScriptedReply::Envelope(R"({"ret":{}})");
}

ScriptedReply SandboxLobby::MissionUpdates(const ReceivedRequest& request) {
  std::optional<PlainMap> map = RequestMap(request);
  if (!map) return Fail(kFailBadRequest);
  const auto completeIds = Ints(*map, "completeIds");
  const auto openIds = Ints(*map, "openIds");
  if (!completeIds || !openIds || completeIds->size() != openIds->size()) return Fail(kFailBadRequest);
  std::lock_guard lock(m_mutex);
  SandboxShelter* shelter = ShelterOfSessionLocked(request.sessId);
  if (shelter == nullptr) return Fail(kFailSession);
  // Every pair is checked before anything changes.
  for (std::size_t i = 0; i < completeIds->size(); ++i) {
    const SandboxMission* done = FindMission(*shelter, (*completeIds)[i]);
    const auto row = SampleMission((*completeIds)[i]);
    if (done == nullptr || !row || done->cnt < row->first) return Fail(kFailCondition);
    if (FindMission(*shelter, (*openIds)[i]) != nullptr || !SampleMission((*openIds)[i])) return Fail(kFailBadRequest);
  }
  for (std::size_t i = 0; i < completeIds->size(); ++i) {
    SandboxMission* done = FindMission(*shelter, (*completeIds)[i]);
    shelter->gold += SampleMission(done->id)->second;
    ++shelter->missionClearCnt;
    *done = SandboxMission{(*openIds)[i], 0};
  }
  PlainMap onUser;
  onUser.Add("gold", shelter->gold);
  onUser.Add("missionClearCnt", shelter->missionClearCnt);
  return Reply(PlainMap{}, std::move(onUser));
}

ScriptedReply SandboxLobby::MissionChange(const ReceivedRequest& request) {
  std::optional<PlainMap> map = RequestMap(request);
  if (!map) return Fail(kFailBadRequest);
  const auto closeId = IntMember(*map, "closeId");
  const auto openId = IntMember(*map, "openId");
  const PlainValue* isFreeValue = map->Find("isFree");
  if (!closeId || !openId || isFreeValue == nullptr || isFreeValue->GetBool() == nullptr) return Fail(kFailBadRequest);
  const bool isFree = *isFreeValue->GetBool();
  std::lock_guard lock(m_mutex);
  SandboxShelter* shelter = ShelterOfSessionLocked(request.sessId);
  if (shelter == nullptr) return Fail(kFailSession);
  SandboxMission* closed = FindMission(*shelter, static_cast<int>(*closeId));
  if (closed == nullptr) return Fail(kFailCondition);
  if (FindMission(*shelter, static_cast<int>(*openId)) != nullptr || !SampleMission(static_cast<int>(*openId))) {
    return Fail(kFailBadRequest);
  }
  const std::int64_t now = NowSeconds();
  PlainMap onUser;
  if (isFree) {
    if (now - shelter->lastFreeMissionChangeTs <= kFreeChangeSeconds) return Fail(kFailFreeTooEarly);
    shelter->lastFreeMissionChangeTs = now;
    onUser.Add("lastRefreshMissionTs", now);
  } else {
    if (shelter->ruby + shelter->payRuby < kMissionChangeRuby) return Fail(kFailRuby);
    const int fromFree = std::min(shelter->ruby, kMissionChangeRuby);
    shelter->ruby -= fromFree;
    shelter->payRuby -= kMissionChangeRuby - fromFree;
    onUser.Add("ruby", shelter->ruby);
    onUser.Add("pay_ruby", shelter->payRuby);
  }
  *closed = SandboxMission{static_cast<int>(*openId), 0};
  return Reply(PlainMap{}, std::move(onUser));
}

bool SandboxLobby::SetMissionCount(std::int64_t userSrl, int missionId, int cnt) {
  std::lock_guard lock(m_mutex);
  auto shelter = m_dShelters.find(userSrl);
  if (shelter == m_dShelters.end()) return false;
  SandboxMission* mission = FindMission(shelter->second, missionId);
  if (mission == nullptr) return false;
  mission->cnt = cnt;
  return true;
}

// ---- the login reply ---------------------------------------------------------------------------

std::string SandboxLobby::PatchLoginReply(const std::string& envelope) const {
  std::optional<PlainValue> value = TolvyJson::ReadPlainJson(envelope);
  if (!value || !value->IsMap() || !value->GetMap()) return envelope;
  const PlainValue* retValue = value->GetMap()->Find("ret");
  if (retValue == nullptr || !retValue->IsMap() || !retValue->GetMap()) return envelope;
  PlainMap ret = *retValue->GetMap();
  const PlainValue* user = ret.Find("user");
  const PlainValue* srlText = user != nullptr && user->IsMap() ? user->GetMap()->Find("srl") : nullptr;
  if (srlText == nullptr || srlText->GetString() == nullptr) return envelope;
  std::int64_t userSrl = 0;
  try {
    userSrl = std::stoll(*srlText->GetString());
  } catch (const std::exception&) {
    return envelope;
  }
  std::lock_guard lock(m_mutex);
  const auto kept = m_dShelters.find(userSrl);
  if (kept == m_dShelters.end()) return envelope;
  const SandboxShelter& shelter = kept->second;
  PlainList missions;
  for (const SandboxMission& mission : shelter.missions) {
    missions.Add(PlainMap({{"missionId", mission.id}, {"cnt", mission.cnt}}));
  }
  ret.Set("missions", std::move(missions));
  // Floors opened since the reply was made are added at level 1.
  PlainList floors;
  std::vector<int> listed;
  if (const PlainValue* old = ret.Find("shelterFloors"); old != nullptr && old->IsList() && old->GetList()) {
    for (const PlainValue& floor : *old->GetList()) {
      floors.Add(floor);
      if (floor.IsMap() && floor.GetMap()) {
        if (auto id = IntMember(*floor.GetMap(), "shelterFloorId")) listed.push_back(static_cast<int>(*id));
      }
    }
  }
  for (const int id : shelter.floorIds) {
    if (std::find(listed.begin(), listed.end(), id) == listed.end()) {
      floors.Add(PlainMap({{"shelterFloorId", id}, {"level", 1}}));
    }
  }
  ret.Set("shelterFloors", std::move(floors));
  PlainMap out = *value->GetMap();
  out.Set("ret", std::move(ret));
  return TolvyJson::WritePlainJson(PlainValue(std::move(out)));
}

}  // namespace standin
