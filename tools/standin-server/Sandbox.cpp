// The stand-in's sandbox: handlers, player list and the login reply.
//
// Sections:
//   request helpers   - the decrypted payload, the "channel" pair
//   set-up and state  - Install, versions, players
//   handlers          - getClientSync, login, regist, user/updateCountryCode
//   login reply       - the whole reply shape for one player

#include "standin-server/Sandbox.h"
#include "standin-server/SandboxExplore.h"
#include "standin-server/SandboxWire.h"

#include <array>
#include <random>
#include <stdexcept>
#include <utility>

#include "json/JsonText.h"
#include "json/PlainValue.h"
#include "platform/Clock.h"

namespace standin {

namespace {

using namespace wire;

/// Failure types the sandbox answers with.
constexpr int kFailNoPlayer = 1;      // login: no player for this channel; regist: channel taken
constexpr int kFailNameTaken = 2;     // regist: nickname in use

/// "channel" of a login or registration: [type, id]; an id that is null or absent is "".
std::optional<std::pair<int, std::string>> ReadChannel(const PlainMap& map) {
  const PlainValue* channel = map.Find("channel");
  if (channel == nullptr || !channel->IsList() || channel->GetList()->Size() != 2) {
    return std::nullopt;
  }
  const PlainList& pair = *channel->GetList();
  const std::optional<std::int64_t> type = pair[0].GetInteger();
  if (!type || *type < 0 || *type > 2) {
    return std::nullopt;
  }
  std::string id;
  if (const std::string* text = pair[1].GetString()) {
    id = *text;
  } else if (!pair[1].IsNull()) {
    return std::nullopt;
  }
  return std::make_pair(static_cast<int>(*type), std::move(id));
}

ScriptedReply Success(std::string retJson) { return ScriptedReply::Envelope(R"({"ret":)" + retJson + "}"); }

}  // namespace

// ---- set-up and state ----------------------------------------------------------------------

Sandbox::Sandbox(SandboxVersions versions) : m_kVersions(versions) {}

void Sandbox::Install(StandinServer& server) {
  server.SetApiHandler("getClientSync", [this](const ReceivedRequest& r) { return GetClientSync(r); });
  server.SetApiHandler("login", [this](const ReceivedRequest& r) { return Login(r); });
  server.SetApiHandler("regist", [this](const ReceivedRequest& r) { return Regist(r); });
  server.SetApiHandler("user/updateCountryCode",
                       [this](const ReceivedRequest& r) { return UpdateCountryCode(r); });
}

void Sandbox::SetVersions(const SandboxVersions& versions) {
  std::lock_guard lock(m_mutex);
  m_kVersions = versions;
}

SandboxVersions Sandbox::GetVersions() const {
  std::lock_guard lock(m_mutex);
  return m_kVersions;
}

void Sandbox::SetNewPlayerTutorialProcType(int procType) {
  std::lock_guard lock(m_mutex);
  m_iNewPlayerTutorialProcType = procType;
}

SandboxPlayer Sandbox::AddPlayer(int channelType, std::string channelId, std::string name) {
  std::lock_guard lock(m_mutex);
  if (FindLocked(channelType, channelId) != nullptr) {
    throw std::invalid_argument("sandbox: channel already registered");
  }
  if (IsNameTakenLocked(name)) {
    throw std::invalid_argument("sandbox: nickname already in use");
  }
  SandboxPlayer player;
  player.srl = m_iNextSrl++;
  player.channelType = channelType;
  player.channelId = std::move(channelId);
  player.name = std::move(name);
  player.tutorialProcType = m_iNewPlayerTutorialProcType;
  m_lPlayers.push_back(player);
  return player;
}

std::vector<SandboxPlayer> Sandbox::Players() const {
  std::lock_guard lock(m_mutex);
  return m_lPlayers;
}

std::optional<SandboxPlayer> Sandbox::FindPlayer(int channelType, const std::string& channelId) const {
  std::lock_guard lock(m_mutex);
  for (const SandboxPlayer& player : m_lPlayers) {
    if (player.channelType == channelType && player.channelId == channelId) {
      return player;
    }
  }
  return std::nullopt;
}

bool Sandbox::EditPlayerOfSession(const std::optional<std::string>& sessId,
                                  const std::function<void(SandboxPlayer&, std::vector<SandboxPlayer>&)>& edit) {
  if (!sessId || sessId->empty()) return false;
  std::lock_guard lock(m_mutex);
  for (SandboxPlayer& player : m_lPlayers) {
    if (player.sessId == *sessId) {
      edit(player, m_lPlayers);
      return true;
    }
  }
  return false;
}

SandboxPlayer* Sandbox::FindLocked(int channelType, const std::string& channelId) {
  for (SandboxPlayer& player : m_lPlayers) {
    if (player.channelType == channelType && player.channelId == channelId) {
      return &player;
    }
  }
  return nullptr;
}

bool Sandbox::IsNameTakenLocked(const std::string& name) const {
  for (const SandboxPlayer& player : m_lPlayers) {
    if (player.name == name) {
      return true;
    }
  }
  return false;
}

std::string Sandbox::NewToken() {
  static constexpr std::array<char, 16> kHex = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
  thread_local std::random_device device;
  std::string token;
  token.reserve(32);
  for (int word = 0; word < 4; ++word) {
    std::uint32_t bits = device();
    for (int i = 0; i < 8; ++i) {
      token.push_back(kHex[bits & 0xFu]);
      bits >>= 4;
    }
  }
  return token;
}

std::string Sandbox::FailEnvelope(int type) { return R"({"err":{"type":)" + std::to_string(type) + "}}"; }

// ---- handlers --------------------------------------------------------------------------------

ScriptedReply Sandbox::GetClientSync(const ReceivedRequest& /*request*/) const {
  const SandboxVersions versions = GetVersions();
  PlainMap ret;
  ret.Add("clientVer", versions.clientVer);
  ret.Add("assetBundleVer", static_cast<std::int64_t>(versions.assetBundleVer));
  ret.Add("minClientVer", versions.minClientVer);
  ret.Add("minAssetBundleVer", static_cast<std::int64_t>(versions.minAssetBundleVer));
  return Success(TolvyJson::WritePlainJson(PlainValue(std::move(ret))));
}

ScriptedReply Sandbox::Login(const ReceivedRequest& request) {
  const std::optional<PlainMap> map = RequestMap(request);
  const auto channel = map ? ReadChannel(*map) : std::nullopt;
  if (!channel) {
    return Fail(kFailBadRequest);
  }
  std::lock_guard lock(m_mutex);
  SandboxPlayer* player = channel->second.empty() ? nullptr : FindLocked(channel->first, channel->second);
  if (player == nullptr) {
    return Fail(kFailNoPlayer);
  }
  return LoginReplyLocked(*player);
}

ScriptedReply Sandbox::Regist(const ReceivedRequest& request) {
  const std::optional<PlainMap> map = RequestMap(request);
  const auto channel = map ? ReadChannel(*map) : std::nullopt;
  const PlainValue* nameValue = map ? map->Find("name") : nullptr;
  const std::string* name = nameValue != nullptr ? nameValue->GetString() : nullptr;
  if (!channel || name == nullptr || name->empty()) {
    return Fail(kFailBadRequest);
  }
  std::string channelId = channel->second;
  if (channelId.empty()) {
    if (channel->first != 0) {
      return Fail(kFailBadRequest);  // an account channel always names its account
    }
    channelId = NewToken();          // a new guest: the server gives the device its id
  }
  std::lock_guard lock(m_mutex);
  if (FindLocked(channel->first, channelId) != nullptr) {
    return Fail(kFailNoPlayer);
  }
  if (IsNameTakenLocked(*name)) {
    return Fail(kFailNameTaken);
  }
  SandboxPlayer player;
  player.srl = m_iNextSrl++;
  player.channelType = channel->first;
  player.channelId = std::move(channelId);
  player.name = *name;
  player.tutorialProcType = m_iNewPlayerTutorialProcType;
  m_lPlayers.push_back(std::move(player));
  return LoginReplyLocked(m_lPlayers.back());
}

ScriptedReply Sandbox::UpdateCountryCode(const ReceivedRequest& request) {
  const std::optional<PlainMap> map = RequestMap(request);
  const PlainValue* code = map ? map->Find("countryCode") : nullptr;
  const std::string* codeText = code != nullptr ? code->GetString() : nullptr;
  if (codeText == nullptr) {
    return Fail(kFailBadRequest);
  }
  const std::string countryCode = *codeText;
  std::lock_guard lock(m_mutex);
  for (SandboxPlayer& player : m_lPlayers) {
    if (request.sessId && !player.sessId.empty() && player.sessId == *request.sessId) {
      player.countryCode = countryCode;
      return Success("{}");
    }
  }
  return Fail(kFailSession);
}

ScriptedReply Sandbox::LoginReplyLocked(SandboxPlayer& player) {
  player.sessId = NewToken();
  return Success(LoginReplyJson(player, platform::Clock::Get().NowMilliseconds()));
}

// ---- login reply -------------------------------------------------------------------------------

namespace {

/// A citizen or mutant of a new shelter, as the server character object.
PlainMap Character(std::int64_t srl, std::string name, int grade, int jobId, int sexType, int looks,
                   bool isInside, int floorId, int slot, std::int64_t taskStartTs) {
  PlainMap c;
  c.Add("name", std::move(name));
  c.Add("rareType", 1);
  c.Add("sexType", sexType);
  c.Add("skinColorId", 1);
  c.Add("hairId", looks);
  c.Add("faceId", looks);
  c.Add("jobId", jobId);
  c.Add("grade", grade);
  c.Add("con", 3);
  c.Add("dex", 3);
  c.Add("str", 3);
  c.Add("luck", 3);
  c.Add("pollutionLevel", grade == 1 ? 1 : 0);
  c.Add("srl", srl);
  c.Add("cureCnt", 0);
  c.Add("hp", 100);
  c.Add("rp", 50);
  c.Add("shelterRoomTaskStartTs", taskStartTs);
  c.Add("isExplore", false);
  c.Add("itemRecipeId", 0);
  c.Add("lastExploreMapId", 0);
  c.Add("desireId", 0);
  c.Add("desireCnt", 0);
  c.Add("citizenNamedId", 0);
  c.Add("exp", 0);
  if (grade == 2) {
    c.Add("itemSuitId", 201);
  }
  c.Add("isInside", isInside);
  c.Add("shelterFloorId", floorId);
  c.Add("shelterRoomSlot", slot);
  c.Add("ownerSrl", 0);
  return c;
}

PlainMap User(const SandboxPlayer& player, std::int64_t nowSeconds) {
  PlainMap u;
  u.Add("srl", std::to_string(player.srl));
  u.Add("channelType", player.channelType);
  u.Add("channelRefId", player.channelId);
  // The first production of a new shelter is ready to collect.
  u.Add("lastProductTs", nowSeconds - 3600);
  u.Add("lastDesireTs", nowSeconds);
  u.Add("productCnt", 0);
  u.Add("isSkipAdMovie", false);
  u.Add("isSkipAdForward", false);
  u.Add("lastRefreshMissionTs", 0);
  u.Add("inventoryLevel", 1);
  u.Add("tutorialDepth", 0);
  u.Add("tutorialReward", 0);
  u.Add("name", player.name);
  u.Add("gold", 1000);
  u.Add("ruby", 10);
  u.Add("pay_ruby", 0);
  u.Add("fuel", 10);
  u.Add("lobbyAdCnt", 0);
  u.Add("lastLobbyAdTs", 0);
  u.Add("isMatchAllow", false);
  u.Add("pvpWinCnt", 0);
  u.Add("pvpLoseCnt", 0);
  u.Add("bp", 0);
  u.Add("expireProtectTs", 0);
  u.Add("missionClearCnt", 0);
  u.Add("shelterUpgradeCnt", 0);
  u.Add("tutorialProcType", player.tutorialProcType);
  u.Add("lastProcDailyRewardDay", 0);
  u.Add("countryCode", player.countryCode.empty() ? PlainValue() : PlainValue(player.countryCode));
  u.Add("id", "");
  u.Add("pw", "");
  u.Add("banishPoint", 0);
  PlainMap prepareBuffs;  // the stock SandboxExplore starts a player with
  for (const auto& [id, count] : kStartPrepareBuffs) prepareBuffs.Add(std::to_string(id), count);
  u.Add("prepareBuffCntPerId", std::move(prepareBuffs));
  u.Add("lastLobbyRandomAdTs", 0);
  u.Add("pvpSearchCnt", 0);
  return u;
}

PlainMap Entry(std::initializer_list<PlainMap::Entry> members) { return PlainMap(members); }

}  // namespace

std::string Sandbox::LoginReplyJson(const SandboxPlayer& player, std::int64_t serverTimeMs) {
  const std::int64_t nowSeconds = serverTimeMs / 1000;
  PlainMap ret;
  ret.Add("serverTime", serverTimeMs);
  ret.Add("sessId", player.sessId);
  ret.Add("user", User(player, nowSeconds));

  ret.Add("challenge", PlainList{});
  // Floors 1 (gate), 2 (living quarters), 3 (cure room) and 4 (gold production) are the open
  // floors of a new shelter.
  ret.Add("shelterFloors", PlainList{Entry({{"shelterFloorId", 1}, {"level", 1}}),
                                     Entry({{"shelterFloorId", 2}, {"level", 1}}),
                                     Entry({{"shelterFloorId", 3}, {"level", 1}}),
                                     Entry({{"shelterFloorId", 4}, {"level", 1}})});
  ret.Add("autoExplores", PlainList{});
  const std::int64_t base = player.srl * 10;
  // The citizen without a room goes out with the shelter's drone, which fights for her.
  PlainMap mina = Character(base + 2, "Mina Sato", 2, 2, 2, 2, true, 0, 0, 0);
  mina.Add("itemBotId", 401);
  ret.Add("characters", PlainList{
                            Character(base + 1, "Alex Kim", 2, 1, 1, 1, true, 2, 1, nowSeconds),
                            std::move(mina),
                            Character(base + 3, "Joon Park", 1, 4, 1, 3, false, 0, 0, 0),
                        });
  PlainList missions;
  for (const int id : {10000, 721, 722, 723, 724}) {
    missions.Add(Entry({{"missionId", id}, {"cnt", 0}}));
  }
  ret.Add("missions", std::move(missions));
  ret.Add("maps", PlainList{Entry({{"mapId", 100}, {"isClear", false}, {"challengeTime", 0}, {"star", 0}})});
  ret.Add("items", PlainList{Entry({{"characterSrl", 0}, {"itemId", 101}, {"cnt", 3}}),
                             Entry({{"characterSrl", 0}, {"itemId", 102}, {"cnt", 2}})});
  ret.Add("itemRecipeIds", PlainList{1});
  ret.Add("collections", PlainList{});
  ret.Add("occupations", PlainList{});
  ret.Add("onceMarketSales", PlainList{});
  ret.Add("event", PlainList{});
  return TolvyJson::WritePlainJson(PlainValue(std::move(ret)));
}

}  // namespace standin
