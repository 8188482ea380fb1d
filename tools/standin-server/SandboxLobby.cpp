// The sandbox's lobby answers, the shelters they keep and the post record.
//
// Sections: helpers, install and record, the login reply's shelter, the answers.

#include "standin-server/SandboxLobby.h"
#include "standin-server/SandboxWire.h"

#include <utility>

#include "json/JsonText.h"
#include "json/PlainValue.h"

namespace standin {

namespace {

using namespace wire;

constexpr int kFailSlotTaken = 2;    // the slot is held by another citizen

ScriptedReply Success(const std::string& retJson) { return ScriptedReply::Envelope(R"({"ret":)" + retJson + "}"); }

}  // namespace

const SandboxCitizen* SandboxShelter::Find(std::int64_t srl) const {
  for (const SandboxCitizen& citizen : citizens) {
    if (citizen.srl == srl) return &citizen;
  }
  return nullptr;
}

// ---- install and record ---------------------------------------------------------------------

void SandboxLobby::Install(StandinServer& server, Sandbox& sandbox) {
  server.SetApiHandler("login", [this, &sandbox](const ReceivedRequest& r) {
    Record(r);
    ScriptedReply reply = sandbox.Login(r);
    KeepLoginReply(reply.envelope);
    reply.envelope = PatchLoginReply(reply.envelope);
    return std::optional<ScriptedReply>(std::move(reply));
  });
  server.SetApiHandler("regist", [this, &sandbox](const ReceivedRequest& r) {
    Record(r);
    ScriptedReply reply = sandbox.Regist(r);
    KeepLoginReply(reply.envelope);
    return std::optional<ScriptedReply>(std::move(reply));
  });
  const auto route = [this, &server](const char* api, ScriptedReply (SandboxLobby::*answer)(const ReceivedRequest&)) {
    server.SetApiHandler(api, [this, answer](const ReceivedRequest& r) {
      Record(r);
      return std::optional<ScriptedReply>((this->*answer)(r));
    });
  };
  route("shelterFloor/entry", &SandboxLobby::Entry);
  route("shelterFloor/exit", &SandboxLobby::Exit);
  route("character/convertInside", &SandboxLobby::ConvertInside);
  route("character/reportExplore", &SandboxLobby::ReportExplore);
  route("shelterFloor/procProduction", &SandboxLobby::ProcProduction);
  route("shelterFloor/procCure", &SandboxLobby::ProcCure);
  route("shelterFloor/procCureOkAndExit", &SandboxLobby::ProcCureOkAndExit);
  route("character/remove", &SandboxLobby::RemoveCharacter);
  route("shelterFloor/unlock", &SandboxLobby::UnlockFloor);
  route("mission/progress", &SandboxLobby::MissionProgress);
  route("mission/updates", &SandboxLobby::MissionUpdates);
  route("mission/change", &SandboxLobby::MissionChange);
  // Every other path is recorded and then answered as before.
  server.SetFallbackHandler([this](const ReceivedRequest& r) {
    Record(r);
    return std::optional<ScriptedReply>();
  });
}

void SandboxLobby::Record(const ReceivedRequest& request) {
  if (request.method != "POST") return;
  const auto now = std::chrono::steady_clock::now();
  std::lock_guard lock(m_mutex);
  TimedPost entry{{request.api, request.json, false}, now};
  for (const TimedPost& earlier : m_lPosts) {
    if (earlier.post.api == request.api && earlier.post.json == request.json &&
        now - earlier.at < std::chrono::seconds(1)) {
      entry.post.isDoubleSend = true;
    }
  }
  m_lPosts.push_back(std::move(entry));
}

std::vector<SandboxPost> SandboxLobby::Posts() const {
  std::lock_guard lock(m_mutex);
  std::vector<SandboxPost> out;
  for (const TimedPost& entry : m_lPosts) out.push_back(entry.post);
  return out;
}

std::vector<SandboxPost> SandboxLobby::DoubleSends() const {
  std::vector<SandboxPost> out;
  for (const SandboxPost& post : Posts()) {
    if (post.isDoubleSend) out.push_back(post);
  }
  return out;
}

std::optional<SandboxShelter> SandboxLobby::ShelterOf(std::int64_t userSrl) const {
  std::lock_guard lock(m_mutex);
  auto it = m_dShelters.find(userSrl);
  if (it == m_dShelters.end()) return std::nullopt;
  return it->second;
}

SandboxShelter* SandboxLobby::ShelterOfSessionLocked(const std::optional<std::string>& sessId) {
  if (!sessId) return nullptr;
  auto session = m_dSessions.find(*sessId);
  if (session == m_dSessions.end()) return nullptr;
  auto shelter = m_dShelters.find(session->second);
  return shelter != m_dShelters.end() ? &shelter->second : nullptr;
}

// ---- the login reply's shelter ---------------------------------------------------------------

void SandboxLobby::KeepLoginReply(const std::string& envelope) {
  std::optional<PlainValue> value = TolvyJson::ReadPlainJson(envelope);
  if (!value || !value->IsMap()) return;
  const PlainValue* ret = value->GetMap()->Find("ret");
  if (ret == nullptr || !ret->IsMap()) return;
  const PlainMap& reply = *ret->GetMap();
  const PlainValue* sessId = reply.Find("sessId");
  const PlainValue* user = reply.Find("user");
  if (sessId == nullptr || sessId->GetString() == nullptr || user == nullptr || !user->IsMap()) return;
  const PlainValue* srlText = user->GetMap()->Find("srl");
  if (srlText == nullptr || srlText->GetString() == nullptr) return;
  const std::int64_t userSrl = std::stoll(*srlText->GetString());

  std::lock_guard lock(m_mutex);
  m_dSessions[*sessId->GetString()] = userSrl;
  if (m_dShelters.count(userSrl) != 0) return;  // the shelter the lobby requests changed stays
  SandboxShelter shelter;
  const PlainMap& profile = *user->GetMap();
  shelter.gold = static_cast<int>(IntMember(profile, "gold").value_or(0));
  shelter.ruby = static_cast<int>(IntMember(profile, "ruby").value_or(0));
  shelter.lastProductTs = IntMember(profile, "lastProductTs").value_or(0);
  shelter.productCnt = static_cast<int>(IntMember(profile, "productCnt").value_or(0));
  shelter.payRuby = static_cast<int>(IntMember(profile, "pay_ruby").value_or(0));
  shelter.lastFreeMissionChangeTs = IntMember(profile, "lastRefreshMissionTs").value_or(0);
  shelter.missionClearCnt = static_cast<int>(IntMember(profile, "missionClearCnt").value_or(0));
  if (const PlainValue* missions = reply.Find("missions"); missions != nullptr && missions->IsList()) {
    for (const PlainValue& mission : *missions->GetList()) {
      if (!mission.IsMap()) continue;
      if (auto id = IntMember(*mission.GetMap(), "missionId")) {
        shelter.missions.push_back({static_cast<int>(*id), static_cast<int>(IntMember(*mission.GetMap(), "cnt").value_or(0))});
      }
    }
  }
  if (const PlainValue* floors = reply.Find("shelterFloors"); floors != nullptr && floors->IsList()) {
    for (const PlainValue& floor : *floors->GetList()) {
      if (!floor.IsMap()) continue;
      if (auto id = IntMember(*floor.GetMap(), "shelterFloorId")) shelter.floorIds.push_back(static_cast<int>(*id));
    }
  }
  if (const PlainValue* characters = reply.Find("characters"); characters != nullptr && characters->IsList()) {
    for (const PlainValue& character : *characters->GetList()) {
      if (!character.IsMap()) continue;
      const PlainMap& c = *character.GetMap();
      SandboxCitizen citizen;
      citizen.srl = IntMember(c, "srl").value_or(0);
      citizen.grade = static_cast<int>(IntMember(c, "grade").value_or(2));
      const PlainValue* inside = c.Find("isInside");
      citizen.isInside = inside != nullptr && inside->GetBool() != nullptr && *inside->GetBool();
      citizen.floorId = static_cast<int>(IntMember(c, "shelterFloorId").value_or(0));
      citizen.slot = static_cast<int>(IntMember(c, "shelterRoomSlot").value_or(0));
      citizen.pollutionLevel = static_cast<int>(IntMember(c, "pollutionLevel").value_or(0));
      citizen.cureCnt = static_cast<int>(IntMember(c, "cureCnt").value_or(0));
      citizen.taskStartTs = IntMember(c, "shelterRoomTaskStartTs").value_or(0);
      shelter.citizens.push_back(citizen);
    }
  }
  m_dShelters[userSrl] = std::move(shelter);
}

// ---- the answers ---------------------------------------------------------------------------------

ScriptedReply SandboxLobby::Entry(const ReceivedRequest& request) {
  std::optional<PlainMap> map = RequestMap(request);
  if (!map) return Fail(kFailBadRequest);
  const auto floorId = IntMember(*map, "id");
  const auto slot = IntMember(*map, "slot");
  const auto srl = IntMember(*map, "characterSrl");
  if (!floorId || !slot || !srl) return Fail(kFailBadRequest);
  std::lock_guard lock(m_mutex);
  SandboxShelter* shelter = ShelterOfSessionLocked(request.sessId);
  if (shelter == nullptr) return Fail(kFailSession);
  bool isOpen = false;
  for (int id : shelter->floorIds) isOpen = isOpen || id == *floorId;
  SandboxCitizen* citizen = nullptr;
  for (SandboxCitizen& c : shelter->citizens) {
    if (c.srl == *srl) citizen = &c;
  }
  if (!isOpen || citizen == nullptr) return Fail(kFailBadRequest);
  for (const SandboxCitizen& other : shelter->citizens) {
    if (other.srl != *srl && other.floorId == *floorId && other.slot == *slot) return Fail(kFailSlotTaken);
  }
  citizen->floorId = static_cast<int>(*floorId);
  citizen->slot = static_cast<int>(*slot);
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
  return Success(TolvyJson::WritePlainJson(PlainValue(std::move(ret))));
}

ScriptedReply SandboxLobby::Exit(const ReceivedRequest& request) {
  const auto srl = RequestInt(request, "characterSrl");
  if (!srl) return Fail(kFailBadRequest);
  std::lock_guard lock(m_mutex);
  SandboxShelter* shelter = ShelterOfSessionLocked(request.sessId);
  if (shelter == nullptr) return Fail(kFailSession);
  for (SandboxCitizen& c : shelter->citizens) {
    if (c.srl == *srl) {
      c.floorId = 0;
      c.slot = 0;
      PlainMap character;
      character.Add("shelterRoomTaskStartTs", NowSeconds());
      PlainMap ret;
      ret.Add("onCharacter", std::move(character));
      return Success(TolvyJson::WritePlainJson(PlainValue(std::move(ret))));
    }
  }
  return Fail(kFailBadRequest);
}

ScriptedReply SandboxLobby::ConvertInside(const ReceivedRequest& request) {
  const auto srl = RequestInt(request, "srl");
  if (!srl) return Fail(kFailBadRequest);
  std::lock_guard lock(m_mutex);
  SandboxShelter* shelter = ShelterOfSessionLocked(request.sessId);
  if (shelter == nullptr) return Fail(kFailSession);
  for (SandboxCitizen& c : shelter->citizens) {
    if (c.srl == *srl && !c.isInside) {
      c.isInside = true;
      return Success("{}");
    }
  }
  return Fail(kFailBadRequest);
}

ScriptedReply SandboxLobby::ReportExplore(const ReceivedRequest& request) {
  std::optional<PlainMap> map = RequestMap(request);
  if (!map || !IntMember(*map, "srl")) return Fail(kFailBadRequest);
  return Success("{}");
}

int SandboxLobby::ProductionInterval(int count) {
  constexpr int kSeconds[] = {60, 120, 300, 600, 900};
  return kSeconds[count < 0 ? 0 : (count > 4 ? 4 : count)];
}

int SandboxLobby::ProductionGold(const std::vector<int>& floorIds) {
  // Floors 4 and 8 of the sample floor table hold the production room, 50 gold at level 1.
  int gold = 0;
  for (int id : floorIds) gold += (id == 4 || id == 8) ? 50 : 0;
  return gold;
}

ScriptedReply SandboxLobby::ProcProduction(const ReceivedRequest& request) {
  constexpr int kFailNotReady = 1;
  std::lock_guard lock(m_mutex);
  SandboxShelter* shelter = ShelterOfSessionLocked(request.sessId);
  if (shelter == nullptr) return Fail(kFailSession);
  const std::int64_t now = NowSeconds();
  if (now - shelter->lastProductTs < ProductionInterval(shelter->productCnt)) return Fail(kFailNotReady);
  shelter->gold += ProductionGold(shelter->floorIds);
  shelter->lastProductTs = now;
  ++shelter->productCnt;
  PlainMap onUser;
  onUser.Add("gold", shelter->gold);
  onUser.Add("lastProductTs", shelter->lastProductTs);
  onUser.Add("productCnt", shelter->productCnt);
  return Reply(PlainMap{}, std::move(onUser));
}

}  // namespace standin
