// The sandbox's "explore/start": checks, the prepare-buff stock and the reply.

#include "standin-server/SandboxExplore.h"

#include <optional>
#include <string>

#include "json/JsonText.h"
#include "json/PlainValue.h"

namespace standin {

namespace {

using TolvyJson::PlainList;
using TolvyJson::PlainMap;
using TolvyJson::PlainValue;

constexpr int kFailCitizen = 1;
constexpr int kFailMap = 2;
constexpr int kFailStock = 3;
constexpr int kFailSession = 94;
constexpr int kFailBadRequest = 98;
/// The one map a new sandbox shelter has open.
constexpr int kOpenMap = 100;

ScriptedReply Fail(int type) { return ScriptedReply::Envelope(Sandbox::FailEnvelope(type)); }

std::optional<std::int64_t> IntMember(const PlainMap& map, const char* key) {
  const PlainValue* value = map.Find(key);
  return value != nullptr ? value->GetInteger() : std::nullopt;
}

}  // namespace

void SandboxExplore::Install(StandinServer& server) {
  server.SetApiHandler("explore/start", [this](const ReceivedRequest& r) { return ExploreStart(r); });
}

std::map<int, int>& SandboxExplore::StockLocked(std::int64_t playerSrl) {
  auto found = m_dStock.find(playerSrl);
  if (found == m_dStock.end()) {
    found = m_dStock.emplace(playerSrl, std::map<int, int>(kStartPrepareBuffs.begin(), kStartPrepareBuffs.end())).first;
  }
  return found->second;
}

std::map<int, int> SandboxExplore::PrepareBuffStock(std::int64_t playerSrl) const {
  std::lock_guard lock(m_mutex);
  const auto found = m_dStock.find(playerSrl);
  return found != m_dStock.end() ? found->second : std::map<int, int>(kStartPrepareBuffs.begin(), kStartPrepareBuffs.end());
}

std::set<std::int64_t> SandboxExplore::CitizensOut(std::int64_t playerSrl) const {
  std::lock_guard lock(m_mutex);
  const auto found = m_dOut.find(playerSrl);
  return found != m_dOut.end() ? found->second : std::set<std::int64_t>{};
}

int SandboxExplore::MapOf(std::int64_t citizenSrl) const {
  std::lock_guard lock(m_mutex);
  const auto found = m_dMapOf.find(citizenSrl);
  return found != m_dMapOf.end() ? found->second : 0;
}

ScriptedReply SandboxExplore::ExploreStart(const ReceivedRequest& request) {
  std::optional<SandboxPlayer> player;
  for (const SandboxPlayer& p : m_rSandbox.Players()) {
    if (request.sessId && !p.sessId.empty() && p.sessId == *request.sessId) player = p;
  }
  if (!player) return Fail(kFailSession);
  const std::optional<PlainValue> value = request.decrypted ? TolvyJson::ReadPlainJson(request.json) : std::nullopt;
  if (!value || !value->IsMap()) return Fail(kFailBadRequest);
  const PlainMap& map = *value->GetMap();
  const std::optional<std::int64_t> citizen = IntMember(map, "characterSrl");
  const std::optional<std::int64_t> mapId = IntMember(map, "mapId");
  const std::optional<std::int64_t> playType = IntMember(map, "playType");
  const PlainValue* buffs = map.Find("prepareBuffIds");
  if (!citizen || !mapId || !playType || buffs == nullptr || !buffs->IsList()) return Fail(kFailBadRequest);
  std::set<int> buffIds;  // a buff listed twice is still one chip, spent once
  for (std::size_t i = 0; i < buffs->GetList()->Size(); ++i) {
    const std::optional<std::int64_t> id = (*buffs->GetList())[i].GetInteger();
    if (!id) return Fail(kFailBadRequest);
    buffIds.insert(static_cast<int>(*id));
  }

  // The shelter citizens of a sandbox player are its serial x 10 + 1 and + 2 (the third
  // entry of the login reply is a mutant waiting outside).
  const std::int64_t base = player->srl * 10;
  if (*citizen != base + 1 && *citizen != base + 2) return Fail(kFailCitizen);
  if (*mapId != kOpenMap) return Fail(kFailMap);

  std::lock_guard lock(m_mutex);
  std::set<std::int64_t>& out = m_dOut[player->srl];
  if (out.count(*citizen) != 0) return Fail(kFailCitizen);
  std::map<int, int>& stock = StockLocked(player->srl);
  for (const int id : buffIds) {
    const auto found = stock.find(id);
    if (found == stock.end() || found->second <= 0) return Fail(kFailStock);
  }
  for (const int id : buffIds) --stock[id];
  out.insert(*citizen);
  m_dMapOf[*citizen] = static_cast<int>(*mapId);

  PlainMap character;
  character.Add("hp", 100);
  character.Add("exp", 0);
  character.Add("isExplore", true);
  character.Add("lastExploreMapId", *mapId);
  PlainMap ret;
  ret.Add("character", std::move(character));
  PlainMap counts;
  for (const auto& [id, count] : stock) counts.Add(std::to_string(id), count);
  PlainMap onUser;
  onUser.Add("prepareBuffCntPerId", std::move(counts));
  PlainMap global;
  global.Add("onUser", std::move(onUser));
  PlainMap envelope;
  envelope.Add("ret", std::move(ret));
  envelope.Add("global", std::move(global));
  return ScriptedReply::Envelope(TolvyJson::WritePlainJson(PlainValue(std::move(envelope))));
}

}  // namespace standin
