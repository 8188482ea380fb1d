// The stand-in's sandbox: handlers, player list and the login reply.
//
// Sections:
//   request helpers   - the decrypted payload, the "channel" pair
//   set-up and state  - Install, versions, players
//   handlers          - getClientSync, login, regist, user/updateCountryCode
//   login reply       - the whole reply shape for one player

#include "standin-server/Sandbox.h"
#include "standin-server/SandboxCare.h"
#include "standin-server/SandboxExplore.h"
#include "standin-server/SandboxShelter.h"
#include "standin-server/SandboxWire.h"

#include <algorithm>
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
  // The result stays empty unless "channel" is a list of exactly two entries, so the indexing
  // below never leaves the list. Both Login and Regist turn an empty result into a bad-request
  // failure.
  const PlainValue* channel = map.Find("channel");
  if (channel == nullptr || !channel->IsList() || channel->GetList()->Size() != 2) {
    return std::nullopt;
  }
  const PlainList& pair = *channel->GetList();
  const std::optional<std::int64_t> type = pair[0].GetInteger();
  // Types 0, 1 and 2 are accepted, which also keeps the cast to int below from losing anything.
  if (!type || *type < 0 || *type > 2) {
    return std::nullopt;
  }
  std::string id;
  // [0, "ab"] gives (0, "ab") and [0, null] gives (0, ""), while [0, 5] is refused because the id
  // is neither text nor null. The callers must tell "" apart themselves: Login finds no player for
  // it, Regist may make a new id.
  if (const std::string* text = pair[1].GetString()) {
    id = *text;
  } else if (!pair[1].IsNull()) {
    return std::nullopt;
  }
  return std::make_pair(static_cast<int>(*type), std::move(id));
}

// The argument is spliced in as it stands, so it must already be well-formed JSON text:
// Success("{}") sends {"ret":{}}.
ScriptedReply Success(std::string retJson) { return ScriptedReply::Envelope(R"({"ret":)" + retJson + "}"); }

/// The login reply, with the player's post count in "global".
ScriptedReply LoginSuccess(const standin::SandboxPlayerState& player, std::int64_t nowMs) {
  // "global" stands beside "ret", not inside it: a player with three posts gets
  // {"ret":{...},"global":{"postCnt":3}}. The player is read by reference, so this has to run
  // while the store's transaction still holds it.
  return ScriptedReply::Envelope(R"({"ret":)" + standin::Sandbox::LoginReplyJson(player, nowMs) +
                                 R"(,"global":{"postCnt":)" + std::to_string(player.posts.size()) + "}}");
}

}  // namespace

// ---- set-up and state ----------------------------------------------------------------------

Sandbox::Sandbox(SandboxVersions versions, SandboxStoreOptions store) : m_kVersions(versions), m_kStore(std::move(store)) {}

// The handlers capture this object by pointer. Those added through Route share its recording step;
// the version check is registered straight on the server and so bypasses it.
void Sandbox::Install(StandinServer& server) {
  // The version check changes nothing and is sent again at every start: it is not recorded.
  server.SetApiHandler("getClientSync", [this](const ReceivedRequest& r) { return GetClientSync(r); });
  Route(server, "login", [this](const ReceivedRequest& r) { return Login(r); });
  Route(server, "regist", [this](const ReceivedRequest& r) { return Regist(r); });
  Route(server, "user/updateCountryCode", [this](const ReceivedRequest& r) { return UpdateCountryCode(r); });
  // Every other path is recorded and then answered by the scripts or the default reply.
  server.SetFallbackHandler([this](const ReceivedRequest& r) {
    // An empty optional tells the server that the sandbox has no answer of its own, so the request
    // is noted here without taking it away from the scripts.
    Record(r);
    return std::optional<ScriptedReply>();
  });
}

// Wraps a handler so that recording comes first. A post that the handler then refuses is therefore
// in the record too. Other parts of the sandbox register their paths through this method to get
// the same treatment.
void Sandbox::Route(StandinServer& server, const std::string& api,
                    std::function<ScriptedReply(const ReceivedRequest&)> answer) {
  server.SetApiHandler(api, [this, answer = std::move(answer)](const ReceivedRequest& r) {
    Record(r);
    return std::optional<ScriptedReply>(answer(r));
  });
}

// Keeps one entry per POST. Masking, cutting and hashing work on local data, and the lock is taken
// only for the comparison and the insertion, so a large body doesn't hold up the other server
// threads.
void Sandbox::Record(const ReceivedRequest& request) {
  if (request.method != "POST") return;
  const std::int64_t now = platform::Clock::Get().NowMilliseconds();
  TimedPost entry;
  // A password never enters the record, not even as a digest of its body.
  const std::optional<std::string> masked = MaskSecrets(request.json, {"pw"});
  // Both the kept text and the digest come from the masked body when there is one, while the size
  // is that of the body as received. For a masked body of 5000 bytes the text stops at 4096, but
  // the digest covers all 5000, so two bodies that differ only near their end are still told
  // apart.
  const std::string& body = masked ? *masked : request.json;
  entry.post.api = request.api;
  entry.post.json = body.substr(0, kPostRecordBodyBytes);
  entry.post.size = request.json.size();
  entry.post.digest = BodyDigest(body);
  entry.atMs = now;
  std::lock_guard lock(m_mutex);
  // Only the posts of the last second can be repeated by this one.
  for (auto it = m_lPosts.rbegin(); it != m_lPosts.rend() && now - it->atMs < 1000; ++it) {
    if (it->post.api == request.api && it->post.digest == entry.post.digest) entry.post.isDoubleSend = true;
  }
  m_lPosts.push_back(std::move(entry));
  // One entry goes in and at most one comes out, which holds the list at its limit: the 1025th
  // post pushes out the oldest.
  if (m_lPosts.size() > kPostRecordLimit) m_lPosts.pop_front();
}

// Returns copies made under the lock, so the caller can read them while the server threads go on
// recording.
std::vector<SandboxPost> Sandbox::Posts() const {
  std::lock_guard lock(m_mutex);
  std::vector<SandboxPost> out;
  for (const TimedPost& entry : m_lPosts) out.push_back(entry.post);
  return out;
}

std::vector<SandboxPost> Sandbox::DoubleSends() const {
  std::vector<SandboxPost> out;
  // Posts() takes and releases the lock itself; holding m_mutex here as well would lock a
  // non-recursive mutex twice. The returned vector is a private copy that lives for the whole
  // loop, so its entries can be moved out without touching the record.
  for (SandboxPost& post : Posts()) {
    if (post.isDoubleSend) out.push_back(std::move(post));
  }
  return out;
}

// m_mutex guards the versions, the tutorial setting and the post record. The players are not under
// it; they are reached through the store.
void Sandbox::SetVersions(const SandboxVersions& versions) {
  std::lock_guard lock(m_mutex);
  m_kVersions = versions;
}

// The copy is taken under the lock, so a reply never mixes numbers from before and after a
// SetVersions call.
SandboxVersions Sandbox::GetVersions() const {
  std::lock_guard lock(m_mutex);
  return m_kVersions;
}

// Players already registered keep their value, since NewPlayer copies the setting into the state
// it builds.
void Sandbox::SetNewPlayerTutorialProcType(int procType) {
  std::lock_guard lock(m_mutex);
  m_iNewPlayerTutorialProcType = procType;
}

int Sandbox::NewPlayerTutorialProcType() const {
  std::lock_guard lock(m_mutex);
  return m_iNewPlayerTutorialProcType;
}

namespace {

// Names are compared byte for byte, so "Anna" and "anna" count as two different names.
bool IsNameTaken(const std::vector<SandboxPlayerState>& players, const std::string& name) {
  return std::any_of(players.begin(), players.end(), [&](const SandboxPlayerState& p) { return p.name == name; });
}

// Type and id must both match: the same id under another type is another player. The pointer leads
// into the vector and is good only until the vector grows, shrinks or leaves the transaction.
SandboxPlayerState* FindChannel(std::vector<SandboxPlayerState>& players, int channelType, const std::string& channelId) {
  for (SandboxPlayerState& p : players) {
    if (p.channelType == channelType && p.channelId == channelId) return &p;
  }
  return nullptr;
}

}  // namespace

// Runs the same two checks as Regist, but reports a refusal by exception. The envelope returned by
// the transaction is dropped; the outcome comes out through the captured variables.
SandboxPlayer Sandbox::AddPlayer(int channelType, std::string channelId, std::string name) {
  std::optional<SandboxPlayerState> added;
  std::string problem;
  // Read before the transaction starts, so m_mutex is already released when the store does its
  // work and the two locks are not nested here.
  const int procType = NewPlayerTutorialProcType();
  m_kStore.TransactAll([&](std::vector<SandboxPlayerState>& players) {
    if (FindChannel(players, channelType, channelId) != nullptr) {
      problem = "sandbox: channel already registered";
      return Fail(kFailNoPlayer);
    }
    if (IsNameTaken(players, name)) {
      problem = "sandbox: nickname already in use";
      return Fail(kFailNameTaken);
    }
    // The number is taken only after both checks have passed, so a refused registration doesn't
    // use one up. No session is set: the player has none until its first Login.
    players.push_back(NewPlayer(m_kStore.TakeNextSrl(), channelType, channelId, name, procType, NowSeconds()));
    added = players.back();
    return Success("{}");
  });
  // Every path of the lambda sets either a problem or the added player, so the general message is
  // left for a transaction that came back without running it.
  if (!added) throw std::invalid_argument(problem.empty() ? "sandbox: the player could not be stored" : problem);
  return *added;
}

std::vector<SandboxPlayer> Sandbox::Players() const { return m_kStore.Players(); }

std::optional<SandboxPlayer> Sandbox::FindPlayer(int channelType, const std::string& channelId) const {
  return m_kStore.FindByChannel(channelType, channelId);
}

std::string Sandbox::NewToken() {
  static constexpr std::array<char, 16> kHex = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
  // Each thread has its own device, so handlers on different server threads can make tokens
  // without a lock.
  thread_local std::random_device device;
  std::string token;
  token.reserve(32);
  // Each of the four draws supplies 32 bits, written as eight hex digits with the lowest first:
  // 0x1234ABCD becomes "dcba4321". Four draws fill the 32 digits, 128 bits in all.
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

// Finds the player by channel, gives it a new session and builds the reply, all in one
// transaction, so the state sent is the state stored under that session.
ScriptedReply Sandbox::Login(const ReceivedRequest& request) {
  const std::optional<PlainMap> map = RequestMap(request);
  const auto channel = map ? ReadChannel(*map) : std::nullopt;
  if (!channel) {
    return Fail(kFailBadRequest);
  }
  // Stays 0 unless the lambda signs a player in. It carries the number out of the transaction,
  // because the player pointer must not be used after it.
  std::int64_t srl = 0;
  ScriptedReply reply = m_kStore.TransactAll([&](std::vector<SandboxPlayerState>& players) {
    // An empty id is never looked up. A guest sending [0, null] is told that there is no player,
    // as if it had sent an unknown id.
    SandboxPlayerState* player = channel->second.empty() ? nullptr : FindChannel(players, channel->first, channel->second);
    if (player == nullptr) return Fail(kFailNoPlayer);
    // Overwrites the previous session, so requests that still carry the old id no longer match
    // this player. It has to come before the reply is built, which reads the id from the state.
    player->sessId = NewToken();
    srl = player->srl;
    return LoginSuccess(*player, platform::Clock::Get().NowMilliseconds());
  });
  // A new start: what the old session sends again is a new request (the login reply shows
  // what the server took, and a request it took already is refused as such).
  if (srl != 0) m_kStore.ForgetReplies(srl);
  return reply;
}

// Checks the form of the request first, then settles the channel id, and looks at the other
// players only inside the transaction.
ScriptedReply Sandbox::Regist(const ReceivedRequest& request) {
  const std::optional<PlainMap> map = RequestMap(request);
  const auto channel = map ? ReadChannel(*map) : std::nullopt;
  const PlainValue* nameValue = map ? map->Find("name") : nullptr;
  const std::string* name = nameValue != nullptr ? nameValue->GetString() : nullptr;
  if (!channel || name == nullptr || name->empty()) {
    return Fail(kFailBadRequest);
  }
  // [0, null] gets a fresh 32-digit id, and [1, null] is refused. The device learns its new id
  // from "channelRefId" in the "user" part of the reply and must send it at its next login to be
  // found again.
  std::string channelId = channel->second;
  if (channelId.empty()) {
    if (channel->first != 0) {
      return Fail(kFailBadRequest);  // an account channel always names its account
    }
    channelId = NewToken();          // a new guest: the server gives the device its id
  }
  const int procType = NewPlayerTutorialProcType();
  // Both checks and the insertion share one transaction, so two requests for the same channel or
  // name can't both pass. The channel is checked first: when both are taken, the answer is type 1.
  return m_kStore.TransactAll([&](std::vector<SandboxPlayerState>& players) {
    if (FindChannel(players, channel->first, channelId) != nullptr) return Fail(kFailNoPlayer);
    if (IsNameTaken(players, *name)) return Fail(kFailNameTaken);
    // One clock reading serves both the stored times and "serverTime", so they can't disagree. The
    // state counts whole seconds: 5999 ms is stored as 5.
    const std::int64_t nowMs = platform::Clock::Get().NowMilliseconds();
    players.push_back(NewPlayer(m_kStore.TakeNextSrl(), channel->first, channelId, *name, procType, nowMs / 1000));
    players.back().sessId = NewToken();
    return LoginSuccess(players.back(), nowMs);
  });
}

ScriptedReply Sandbox::UpdateCountryCode(const ReceivedRequest& request) {
  const std::optional<PlainMap> map = RequestMap(request);
  const PlainValue* code = map ? map->Find("countryCode") : nullptr;
  const std::string* codeText = code != nullptr ? code->GetString() : nullptr;
  if (codeText == nullptr) {
    return Fail(kFailBadRequest);
  }
  // Keeps at most eight bytes of what the client sends. An empty code is accepted, and the next
  // login reply then shows it as null.
  const std::string countryCode = codeText->substr(0, 8);
  return m_kStore.Transact(request, [&](SandboxPlayerState& player) {
    player.countryCode = countryCode;
    return Success("{}");
  });
}

// ---- new player and login reply ---------------------------------------------------------------

namespace {

// Sets only what differs between the starting citizens; the other members keep the defaults of
// SandboxCitizenState. One number picks both hair and face. Grade also decides two values: grade 1
// starts with pollution level 1 and no suit, grade 2 with level 0 and suit 201.
SandboxCitizenState NewCitizen(std::int64_t srl, std::string name, int grade, int jobId, int sexType, int looks,
                               bool isInside, int floorId, int slot, std::int64_t taskStartTs) {
  SandboxCitizenState c;
  c.srl = srl;
  c.name = std::move(name);
  c.grade = grade;
  c.jobId = jobId;
  c.sexType = sexType;
  c.hairId = looks;
  c.faceId = looks;
  c.pollutionLevel = grade == 1 ? 1 : 0;
  c.taskStartTs = taskStartTs;
  c.itemSuitId = grade == 2 ? 201 : 0;
  c.isInside = isInside;
  c.floorId = floorId;
  c.slot = slot;
  return c;
}

}  // namespace

// The one place where a citizen becomes JSON, so a key added here reaches the login reply and
// every other user of this method.
PlainMap Sandbox::CitizenObject(const SandboxCitizenState& c) {
  PlainMap m;
  m.Add("name", c.name);
  m.Add("rareType", c.rareType);
  m.Add("sexType", c.sexType);
  m.Add("skinColorId", c.skinColorId);
  m.Add("hairId", c.hairId);
  m.Add("faceId", c.faceId);
  m.Add("jobId", c.jobId);
  m.Add("grade", c.grade);
  m.Add("con", c.con);
  m.Add("dex", c.dex);
  m.Add("str", c.str);
  m.Add("luck", c.luck);
  m.Add("pollutionLevel", c.pollutionLevel);
  m.Add("srl", c.srl);
  m.Add("cureCnt", c.cureCnt);
  m.Add("hp", c.hp);
  m.Add("rp", c.rp);
  m.Add("shelterRoomTaskStartTs", c.taskStartTs);
  m.Add("isExplore", c.isExplore);
  m.Add("itemRecipeId", c.itemRecipeId);
  m.Add("lastExploreMapId", c.lastExploreMapId);
  m.Add("desireId", c.desireId);
  m.Add("desireCnt", c.desireCnt);
  m.Add("citizenNamedId", c.citizenNamedId);
  m.Add("exp", c.exp);
  // Equipment that isn't worn is left out altogether, not sent as 0. A citizen with only a drone
  // has "itemBotId" and neither of the other two keys.
  if (c.itemSuitId != 0) m.Add("itemSuitId", c.itemSuitId);
  if (c.itemMaskId != 0) m.Add("itemMaskId", c.itemMaskId);
  if (c.itemBotId != 0) m.Add("itemBotId", c.itemBotId);
  m.Add("isInside", c.isInside);
  m.Add("shelterFloorId", c.floorId);
  m.Add("shelterRoomSlot", c.slot);
  m.Add("ownerSrl", c.ownerSrl);
  return m;
}

namespace {

/// A citizen as the server character object.
PlainMap Character(const SandboxCitizenState& c) { return Sandbox::CitizenObject(c); }

PlainMap User(const SandboxPlayerState& player) {
  PlainMap u;
  // The player's number is sent as text, so player 7 is "7" here, while the "srl" of a citizen is
  // sent as a number.
  u.Add("srl", std::to_string(player.srl));
  u.Add("channelType", player.channelType);
  u.Add("channelRefId", player.channelId);
  u.Add("lastProductTs", player.lastProductTs);
  u.Add("lastDesireTs", player.lastDesireTs);
  u.Add("productCnt", player.productCnt);
  u.Add("isSkipAdMovie", false);
  u.Add("isSkipAdForward", false);
  u.Add("lastRefreshMissionTs", player.lastRefreshMissionTs);
  u.Add("inventoryLevel", player.inventoryLevel);
  u.Add("tutorialDepth", player.guideStep);
  // Is 1 up to and including the last guide step and 0 beyond it: with five steps, step 5 gives 1
  // and step 6 gives 0.
  u.Add("tutorialReward", player.guideStep <= SandboxShelter::GuideStepCount() ? 1 : 0);
  u.Add("name", player.name);
  u.Add("gold", player.gold);
  u.Add("ruby", player.ruby);
  u.Add("pay_ruby", player.payRuby);
  u.Add("fuel", player.fuel);
  u.Add("lobbyAdCnt", 0);
  u.Add("lastLobbyAdTs", 0);
  u.Add("isMatchAllow", true);
  u.Add("pvpWinCnt", player.pvpWinCnt);
  u.Add("pvpLoseCnt", player.pvpLoseCnt);
  u.Add("bp", player.bp);
  u.Add("expireProtectTs", 0);
  u.Add("missionClearCnt", player.missionClearCnt);
  u.Add("shelterUpgradeCnt", SandboxShelter::UpgradeCount(player));
  u.Add("tutorialProcType", player.tutorialProcType);
  u.Add("lastProcDailyRewardDay", 0);
  // An unset country goes out as null. Both branches are spelled as PlainValue because the two
  // sides of the choice need a common type.
  u.Add("countryCode", player.countryCode.empty() ? PlainValue() : PlainValue(player.countryCode));
  // The transfer id and password never travel back.
  u.Add("id", "");
  u.Add("pw", "");
  u.Add("banishPoint", player.banishPoint);
  PlainMap prepareBuffs;
  // JSON keys are text, so the numeric ids are converted: two of buff 3 become {"3":2}.
  for (const auto& [id, count] : player.prepareBuffs) prepareBuffs.Add(std::to_string(id), count);
  u.Add("prepareBuffCntPerId", std::move(prepareBuffs));
  u.Add("lastLobbyRandomAdTs", player.lastLobbyRandomAdTs);
  u.Add("pvpSearchCnt", player.pvpSearchCnt);
  return u;
}

}  // namespace

// Depends only on its arguments and reads neither clock nor store, so the same input gives the
// same shelter. The session id is left unset for the caller to fill.
SandboxPlayerState Sandbox::NewPlayer(std::int64_t srl, int channelType, std::string channelId, std::string name,
                                      int tutorialProcType, std::int64_t nowSeconds) {
  SandboxPlayerState p;
  p.srl = srl;
  p.channelType = channelType;
  p.channelId = std::move(channelId);
  p.name = std::move(name);
  p.tutorialProcType = tutorialProcType;
  // The first production of a new shelter is ready to collect.
  p.lastProductTs = nowSeconds - 3600;
  p.lastDesireTs = nowSeconds;
  // Floors 1 (gate), 2 (living quarters), 3 (cure room) and 4 (gold production) are open.
  p.floors = {{1, 1}, {2, 1}, {3, 1}, {4, 1}};
  // Steps of ten keep the starting citizens of different players apart: player 7 owns 71, 72 and
  // 73, player 8 starts at 81. Citizens found later by player 7 count from 7501.
  const std::int64_t base = srl * 10;
  p.citizens.push_back(NewCitizen(base + 1, "Alex Kim", 2, 1, 1, 1, true, 2, 1, nowSeconds));
  // The citizen without a room goes out with the shelter's drone, which fights for her.
  p.citizens.push_back(NewCitizen(base + 2, "Mina Sato", 2, 2, 2, 2, true, 0, 0, 0));
  // Applies to the citizen added just before, so nothing may be inserted between the two lines.
  p.citizens.back().itemBotId = 401;
  p.citizens.push_back(NewCitizen(base + 3, "Joon Park", 1, 4, 1, 3, false, 0, 0, 0));
  // The citizens start with full HP.
  for (SandboxCitizenState& c : p.citizens) {
    // A grade 1 citizen keeps the default HP of its type; only grade 2 is raised to the maximum.
    if (c.grade == 2) c.hp = SandboxCare::MaxHp(c);
  }
  for (const int id : {10000, 721, 722, 723, 724}) p.missions.push_back({id, 0});
  p.maps.push_back({100, false, 0, 0});
  // Maps 1 and 2 are open too: map 2 opens the fuel the inventory makes.
  p.maps.push_back({1, false, 0, 0});
  p.maps.push_back({2, false, 0, 0});
  p.inventory = std::map<int, int>(kStartInventory.begin(), kStartInventory.end());
  p.prepareBuffs = std::map<int, int>(kStartPrepareBuffs.begin(), kStartPrepareBuffs.end());
  p.itemRecipeIds = {1};
  // Survivors brought home later are numbered after the shelter's own citizens.
  p.nextCitizenSrl = srl * 1000 + 501;
  return p;
}

// Takes no lock and reads the state by reference, so the caller must keep it from changing
// meanwhile. The login and registration handlers do so by calling it within their transaction.
std::string Sandbox::LoginReplyJson(const SandboxPlayerState& player, std::int64_t serverTimeMs) {
  PlainMap ret;
  ret.Add("serverTime", serverTimeMs);
  ret.Add("sessId", player.sessId);
  ret.Add("user", User(player));
  ret.Add("challenge", SandboxCare::ChallengeList(player));
  PlainList floors;
  for (const SandboxFloorState& f : player.floors) floors.Add(PlainMap({{"shelterFloorId", f.id}, {"level", f.level}}));
  ret.Add("shelterFloors", std::move(floors));
  ret.Add("autoExplores", SandboxCare::AutoExploreList(player));
  PlainList characters;
  for (const SandboxCitizenState& c : player.citizens) characters.Add(Character(c));
  ret.Add("characters", std::move(characters));
  PlainList missions;
  for (const SandboxMissionState& m : player.missions) missions.Add(PlainMap({{"missionId", m.id}, {"cnt", m.cnt}}));
  ret.Add("missions", std::move(missions));
  PlainList maps;
  for (const SandboxMapState& m : player.maps) {
    maps.Add(PlainMap({{"mapId", m.mapId}, {"isClear", m.isClear}, {"challengeTime", m.challengeTime}, {"star", m.star}}));
  }
  ret.Add("maps", std::move(maps));
  // The inventory (characterSrl 0) and what each citizen carries home unreported.
  PlainList items;
  // The same item can appear in several rows, told apart by the owner. Four of item 5 in store and
  // one carried by citizen 71 give a row with characterSrl 0 and cnt 4, and another with 71 and 1.
  for (const auto& [id, count] : player.inventory) {
    items.Add(PlainMap({{"characterSrl", 0}, {"itemId", id}, {"cnt", count}}));
  }
  for (const SandboxCitizenState& c : player.citizens) {
    for (const auto& [id, count] : c.items) items.Add(PlainMap({{"characterSrl", c.srl}, {"itemId", id}, {"cnt", count}}));
  }
  ret.Add("items", std::move(items));
  PlainList recipes;
  for (const int id : player.itemRecipeIds) recipes.Add(id);
  ret.Add("itemRecipeIds", std::move(recipes));
  // Sent as an empty list so that the key is present in the reply; the player's state has no part
  // in it. "event" below is handled the same way.
  ret.Add("collections", PlainList{});
  PlainList occupations;
  for (const int areaId : player.occupations) occupations.Add(PlainMap({{"areaId", areaId}}));
  ret.Add("occupations", std::move(occupations));
  PlainList marketSales;
  // The purchase times decide which sales are listed. A sale with a time but no count is sent with
  // cnt 0, and one with only a count doesn't appear.
  for (const auto& [id, regTs] : player.marketBuyTs) {
    const auto cnt = player.marketBuyCounts.find(id);
    marketSales.Add(PlainMap({{"marketSaleId", id}, {"cnt", cnt != player.marketBuyCounts.end() ? cnt->second : 0}, {"regTs", regTs}}));
  }
  ret.Add("onceMarketSales", std::move(marketSales));
  ret.Add("event", PlainList{});
  return TolvyJson::WritePlainJson(PlainValue(std::move(ret)));
}

}  // namespace standin
