// The sandbox's expedition: "explore/start" (checks, the prepare-buff stock and the reply),
// "explore/exit" (the run's outcome within bounds), "explore/resurrection" and the stage
// market's ruby sales.

#include "standin-server/SandboxExplore.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <set>
#include <string>

#include "json/JsonText.h"
#include "json/PlainValue.h"
#include "standin-server/SandboxCare.h"
#include "standin-server/SandboxWire.h"

namespace standin {

namespace {

using namespace wire;

constexpr int kFailCitizen = 1;
constexpr int kFailMap = 2;
constexpr int kFailStock = 3;
/// The one map a new sandbox shelter has open.
constexpr int kOpenMap = 100;

}  // namespace

void SandboxExplore::Install(StandinServer& server) {
  // The handlers capture `this`, so this object must live as long as the server can call them.
  Sandbox& sandbox = m_rSandbox;
  sandbox.Route(server, "explore/start", [this](const ReceivedRequest& r) { return ExploreStart(r); });
  sandbox.Route(server, "explore/exit", [this](const ReceivedRequest& r) { return ExploreExit(r); });
  sandbox.Route(server, "explore/resurrection", [this](const ReceivedRequest& r) { return ExploreResurrection(r); });
  sandbox.Route(server, "character/reportExplore", [this](const ReceivedRequest& r) { return ReportExplore(r); });
  sandbox.Route(server, "item/sells", [this](const ReceivedRequest& r) { return SellOrFuel(r, false); });
  sandbox.Route(server, "lobby/createFuels", [this](const ReceivedRequest& r) { return SellOrFuel(r, true); });
}

// The body is parsed before the transaction, but the verdict on it is given inside. Every check
// comes before the first change, so a refused start leaves the citizen and the stock as they were.
ScriptedReply SandboxExplore::ExploreStart(const ReceivedRequest& request) {
  const std::optional<PlainMap> body = RequestMap(request);
  // An unreadable body is read as an empty map, which lets the lookups below run without null
  // checks; isWellFormed is still false because it tests `body` itself.
  const PlainMap empty;
  const PlainMap& map = body ? *body : empty;
  const std::optional<std::int64_t> citizenSrl = IntMember(map, "characterSrl");
  const std::optional<std::int64_t> mapId = IntMember(map, "mapId");
  const std::optional<std::int64_t> playType = IntMember(map, "playType");
  const PlainValue* buffs = map.Find("prepareBuffIds");
  std::set<int> buffIds;  // a buff listed twice is still one chip, spent once
  bool isWellFormed = body && citizenSrl && mapId && playType && buffs != nullptr && buffs->IsList();
  if (isWellFormed) {
    for (const PlainValue& id : *buffs->GetList()) {
      const std::optional<std::int64_t> value = id.GetInteger();
      if (!value) isWellFormed = false;
      else buffIds.insert(static_cast<int>(*value));
    }
  }
  return m_rSandbox.Store().Transact(request, [&](SandboxPlayerState& player) {
    if (!isWellFormed) return Fail(kFailBadRequest);
    SandboxCitizenState* citizen = player.FindCitizen(*citizenSrl);
    // Only a grade 2 citizen at home can leave. A nonzero ownerSrl marks a survivor still tied to
    // its rescuer, and isOnStage one whose run has not ended.
    if (citizen == nullptr || !citizen->isInside || citizen->grade != 2 || citizen->ownerSrl != 0 ||
        citizen->isOnStage || player.IsOnAutoExplore(*citizenSrl)) {
      return Fail(kFailCitizen);
    }
    if (*mapId != kOpenMap && player.FindMap(static_cast<int>(*mapId)) == nullptr) return Fail(kFailMap);
    // All chosen buffs are checked before one is spent. With stock {1: 2, 2: 0} and buffs 1 and 2
    // chosen, the start fails with 3 and buff 1 keeps its count of 2.
    for (const int id : buffIds) {
      const auto found = player.prepareBuffs.find(id);
      if (found == player.prepareBuffs.end() || found->second <= 0) return Fail(kFailStock);
    }
    for (const int id : buffIds) --player.prepareBuffs[id];
    // Two flags, because they end at different times: ExploreExit clears isOnStage but leaves
    // isExplore set for the citizen waiting at the door.
    citizen->isExplore = true;
    citizen->isOnStage = true;
    // ExploreExit takes the run's map from this field, not from its own request.
    citizen->lastExploreMapId = static_cast<int>(*mapId);

    PlainMap character;
    character.Add("hp", citizen->hp);
    character.Add("exp", citizen->exp);
    character.Add("isExplore", true);
    character.Add("lastExploreMapId", *mapId);
    PlainMap ret;
    ret.Add("character", std::move(character));
    PlainMap counts;
    // The whole stock is sent, including buffs this start did not touch and those now at 0.
    for (const auto& [id, count] : player.prepareBuffs) counts.Add(std::to_string(id), count);
    PlainMap onUser;
    onUser.Add("prepareBuffCntPerId", std::move(counts));
    return Reply(std::move(ret), std::move(onUser));
  });
}

}  // namespace standin

// --- exit, resurrection and the stage's market ---------------------------------------------------

namespace standin {

namespace {

// The same number as kFailMap: a failure type has its meaning per api path, so 2 is a map refusal
// in "explore/start" and a lack of rubies in "explore/resurrection".
constexpr int kFailRubies = 2;
constexpr int kMaxHp = 100;
constexpr int kMaxRp = 50;
// Caps each item's count twice: within one run's report and in what the citizen carries.
constexpr int kMaxItemCount = 999;

// Fixes all three arguments to 64 bits, since std::clamp does not accept a mix of int and
// std::int64_t. `low` must not exceed `high`.
std::int64_t Clamp(std::int64_t value, std::int64_t low, std::int64_t high) { return std::clamp(value, low, high); }

/// "challengeRecord" of the sample maps: time thresholds in seconds, strictest first.
struct ChallengeRecord {
  int mapId;
  std::array<std::int64_t, 3> seconds;
};
// ChallengeStars returns at the first threshold that fits, so each row must stay in ascending
// order.
constexpr std::array<ChallengeRecord, 3> kChallengeRecords{{{1, {150, 210, 300}}, {2, {180, 240, 330}}, {3, {240, 300, 390}}}};

/// Star points (half stars) of a challenge run of `seconds` on the map: with n thresholds,
/// n + 1 - i for the first threshold i the time is within, and 1 for a slower run (the
/// half star the client shows for any run that cleared every stage).
std::int64_t ChallengeStars(int mapId, std::int64_t seconds) {
  const auto* row = std::find_if(kChallengeRecords.begin(), kChallengeRecords.end(),
                                 [mapId](const ChallengeRecord& r) { return r.mapId == mapId; });
  if (row == kChallengeRecords.end()) return 1;
  const auto count = static_cast<std::int64_t>(row->seconds.size());
  for (std::int64_t i = 0; i < count; ++i) {
    // For map 1, 150 s gives 3 - 0 + 1 = 4, 151 to 210 s gives 3, 211 to 300 s gives 2, and 301 s
    // falls through to 1. A time equal to a threshold still counts as within it.
    if (row->seconds[static_cast<std::size_t>(i)] >= seconds) return count - i + 1;
  }
  return 1;
}


/// A survivor as a server citizen object of its rescuer.
PlainMap SurvivorObject(const PlainMap& reported, std::int64_t srl, std::int64_t ownerSrl) {
  // A member that is missing or not an integer becomes 0, so a sparse report still makes a full
  // object.
  const auto integer = [&](const char* key) { return IntMember(reported, key).value_or(0); };
  const PlainValue* name = reported.Find("name");
  PlainMap c;
  // Cut to 32 bytes; a name that is not a string becomes empty.
  c.Add("name", name != nullptr && name->GetString() != nullptr ? name->GetString()->substr(0, 32) : std::string());
  c.Add("rareType", integer("rareType"));
  c.Add("sexType", integer("sexType"));
  c.Add("skinColorId", integer("skinColorId"));
  c.Add("hairId", integer("hairId"));
  c.Add("faceId", integer("faceId"));
  c.Add("jobId", integer("jobId"));
  // Any reported grade but 1 becomes 2, the grade ExploreStart asks for.
  const std::int64_t grade = integer("grade") == 1 ? 1 : 2;
  c.Add("grade", grade);
  // The stats, like HP, RP and experience below, are fixed here and not read from the report.
  c.Add("con", 3);
  c.Add("dex", 3);
  c.Add("str", 3);
  c.Add("luck", 3);
  c.Add("pollutionLevel", Clamp(integer("pollutionLevel"), 0, 10));
  c.Add("srl", srl);
  c.Add("cureCnt", 0);
  c.Add("hp", kMaxHp);
  c.Add("rp", kMaxRp);
  c.Add("shelterRoomTaskStartTs", 0);
  c.Add("isExplore", false);
  c.Add("itemRecipeId", 0);
  c.Add("lastExploreMapId", 0);
  c.Add("desireId", 0);
  c.Add("desireCnt", 0);
  c.Add("citizenNamedId", 0);
  c.Add("exp", 0);
  // Suit and mask are left out when not reported, not sent as 0; CitizenOf then stores 0 for them.
  if (const auto suit = IntMember(reported, "itemSuitId")) c.Add("itemSuitId", *suit);
  if (const auto mask = IntMember(reported, "itemMaskId")) c.Add("itemMaskId", *mask);
  c.Add("isInside", false);
  c.Add("shelterFloorId", 0);
  c.Add("shelterRoomSlot", 0);
  c.Add("ownerSrl", ownerSrl);
  return c;
}

/// The stored citizen of a survivor object.
SandboxCitizenState CitizenOf(const PlainMap& object) {
  // Reads the same object the reply sends, so the stored survivor and the client's agree on
  // serial, bounded values and owner. Fields not set here keep the struct's defaults.
  SandboxCitizenState c;
  const auto integer = [&](const char* key) { return static_cast<int>(IntMember(object, key).value_or(0)); };
  c.srl = IntMember(object, "srl").value_or(0);
  if (const PlainValue* name = object.Find("name"); name != nullptr && name->GetString() != nullptr) {
    c.name = *name->GetString();
  }
  c.rareType = integer("rareType");
  c.sexType = integer("sexType");
  c.skinColorId = integer("skinColorId");
  c.hairId = integer("hairId");
  c.faceId = integer("faceId");
  c.jobId = integer("jobId");
  c.grade = integer("grade");
  c.pollutionLevel = integer("pollutionLevel");
  c.itemSuitId = integer("itemSuitId");
  c.itemMaskId = integer("itemMaskId");
  c.isInside = false;
  c.ownerSrl = IntMember(object, "ownerSrl").value_or(0);
  return c;
}

}  // namespace

// Works in two passes: the request is first checked and bounded into `items` and `survivors`
// without touching the player, then the transaction applies the result. A malformed entry
// therefore refuses the whole exit before anything is changed.
ScriptedReply SandboxExplore::ExploreExit(const ReceivedRequest& request) {
  const std::optional<PlainMap> body = RequestMap(request);
  if (!body) return m_rSandbox.Store().Transact(request, [](SandboxPlayerState&) { return Fail(kFailBadRequest); });
  const std::optional<std::int64_t> citizenSrl = IntMember(*body, "characterSrl");
  const std::optional<std::int64_t> hp = IntMember(*body, "hp");
  const std::optional<std::int64_t> rp = IntMember(*body, "rp");
  const std::optional<std::int64_t> exp = IntMember(*body, "exp");
  const PlainValue* watched = body->Find("isWatchableAd");
  const PlainValue* goldValue = body->Find("pickupGold");
  const PlainValue* rubyValue = body->Find("pickupRuby");
  const PlainValue* challenge = body->Find("challengeTime");
  const PlainValue* clear = body->Find("isClear");
  // The first five members are required. The optional ones may be absent, but one of the wrong
  // kind makes the request malformed.
  bool isWellFormed = citizenSrl && hp && rp && exp && watched != nullptr && watched->GetBool() != nullptr &&
                      (goldValue == nullptr || goldValue->IsInteger()) && (rubyValue == nullptr || rubyValue->IsInteger()) &&
                      (challenge == nullptr || challenge->IsInteger()) && (clear == nullptr || clear->GetBool() != nullptr);
  const bool alive = hp && *hp > 0;

  // Items and survivors are read only for a citizen that came home alive.
  std::map<int, int> items;
  // These pointers look into `body`, so it must stay alive and unchanged until the transaction has
  // used them.
  std::vector<const PlainMap*> survivors;
  if (isWellFormed && alive) {
    if (const PlainValue* list = body->Find("pickupItems")) {
      if (!list->IsList()) isWellFormed = false;
      // isWellFormed is tested first so that a value that is not a list is never read as one.
      for (std::size_t i = 0; isWellFormed && i < list->GetList()->Size(); ++i) {
        const PlainValue& entry = (*list->GetList())[i];
        const std::optional<std::int64_t> id = entry.IsMap() ? IntMember(*entry.GetMap(), "itemId") : std::nullopt;
        const std::optional<std::int64_t> count = entry.IsMap() ? IntMember(*entry.GetMap(), "cnt") : std::nullopt;
        if (!id || !count) {
          isWellFormed = false;
          break;
        }
        // An entry with an unusable id or count is skipped, not refused; the upper limit also
        // keeps the casts to int below exact.
        if (*id <= 0 || *id > std::numeric_limits<std::int32_t>::max() || *count <= 0) continue;
        // The limit counts distinct ids: with 64 held, a new id is dropped while a repeated one
        // still adds to its count.
        if (items.size() >= kMaxRunItems && items.count(static_cast<int>(*id)) == 0) continue;
        int& held = items[static_cast<int>(*id)];
        // Repeated entries add up to the cap: 600 and then 700 of one item make 999. Clamping the
        // count first keeps the sum from overflowing.
        held = static_cast<int>(Clamp(held + Clamp(*count, 0, kMaxItemCount), 0, kMaxItemCount));
      }
    }
    if (const PlainValue* list = body->Find("pickupCharacters"); isWellFormed && list != nullptr) {
      if (!list->IsList()) isWellFormed = false;
      for (std::size_t i = 0; isWellFormed && i < list->GetList()->Size(); ++i) {
        const PlainValue& entry = (*list->GetList())[i];
        // Only the name is required of a survivor; SurvivorObject fills in whatever else is
        // missing.
        if (!entry.IsMap() || entry.GetMap()->Find("name") == nullptr) {
          isWellFormed = false;
          break;
        }
        // Survivors beyond the limit are dropped, yet their entries are still checked, so a
        // malformed one among them refuses the request.
        if (survivors.size() < kMaxRunSurvivors) survivors.push_back(entry.GetMap().get());
      }
    }
  }

  return m_rSandbox.Store().Transact(request, [&](SandboxPlayerState& player) {
    if (!isWellFormed) return Fail(kFailBadRequest);
    SandboxCitizenState* citizen = player.FindCitizen(*citizenSrl);
    // Since the flag is cleared below, a second exit for the same run is refused here and cannot
    // add its gains again.
    if (citizen == nullptr || !citizen->isOnStage) return Fail(kFailCitizen);
    const int mapId = citizen->lastExploreMapId;
    // Home from the stage, waiting at the door until its report.
    citizen->isOnStage = false;
    // The run's HP and RP within the citizen's own maxima (or what it had, when more).
    const std::int64_t maxHp = std::max(SandboxCare::MaxHp(*citizen), citizen->hp);
    const std::int64_t maxRp = std::max(SandboxCare::MaxRp(*citizen), citizen->rp);
    // With a maxHp of 100, a reported 150 is stored as 100 and a negative value as 0.
    citizen->hp = static_cast<int>(Clamp(*hp, 0, maxHp));
    citizen->rp = static_cast<int>(Clamp(*rp, 0, maxRp));
    // The reported experience is the run's gain, added to what the citizen had; the reply carries
    // the new total.
    citizen->exp = WalletAdd(citizen->exp, Clamp(*exp, 0, kMaxRunExp));
    for (const auto& [id, count] : items) {
      // Items stay with the citizen here and do not enter the player's inventory. A new id starts
      // at 0.
      int& held = citizen->items[id];
      held = static_cast<int>(Clamp(static_cast<std::int64_t>(held) + count, 0, kMaxItemCount));
    }
    // The serial and the reply's values are copied now because adding survivors to player.citizens
    // may move the stored citizens; `citizen` must not be used after that.
    const std::int64_t rescuer = citizen->srl;
    const PlainMap character = PlainMap({{"hp", citizen->hp}, {"rp", citizen->rp}, {"exp", citizen->exp}});
    // Gold and rubies count for a dead citizen too, unlike items and survivors. An absent member
    // leaves the wallet alone.
    if (goldValue != nullptr) player.gold = WalletAdd(player.gold, Clamp(*goldValue->GetInteger(), 0, kMaxRunGold));
    if (rubyValue != nullptr) player.ruby = WalletAdd(player.ruby, Clamp(*rubyValue->GetInteger(), 0, kMaxRunRuby));

    // Survivors wait at the door with their rescuer until its report.
    PlainList rescued;
    for (const PlainMap* survivor : survivors) {
      // The counter is part of the player's state, so each survivor gets a serial of its own,
      // across runs as well.
      const PlainMap object = SurvivorObject(*survivor, player.nextCitizenSrl++, rescuer);
      rescued.Add(object);
      player.citizens.push_back(CitizenOf(object));
    }
    // A boss clear of a map not cleared before: the rewards are granted here, and the reply
    // lists them.
    SandboxMapState* map = player.FindMap(mapId);
    // A run can start on map 100 without a map entry, so one is added here, not cleared and
    // without a time. The pointer is taken after the push_back, which may move the entries.
    if (map == nullptr && mapId != 0) {
      player.maps.push_back({mapId, false, 0, 0});
      map = &player.maps.back();
    }
    const bool isClear = clear != nullptr && clear->GetBool() != nullptr && *clear->GetBool();
    PlainList clearRewards;
    if (isClear && alive && map != nullptr && !map->isClear) {
      // Marked before granting, so a later clear skips this block and its reward list stays empty.
      map->isClear = true;
      // The type picks the target: {1, 0, 200} adds 200 gold, {7, 103, 1} one of item 103 to the
      // inventory, and {3, 2, 1} one prepare buff of id 2. A type without a line here would be
      // listed in the reply but not granted.
      for (const SandboxReward& reward : kClearRewards) {
        if (reward.type == 1) player.gold = WalletAdd(player.gold, reward.ref);
        if (reward.type == 7) player.inventory[reward.refId] += reward.ref;
        if (reward.type == 3) player.prepareBuffs[reward.refId] += reward.ref;
        clearRewards.Add(PlainMap({{"type", reward.type}, {"refId", reward.refId}, {"ref", reward.ref}}));
      }
    }

    PlainMap ret;
    ret.Add("character", character);
    ret.Add("onPickupCharacters", std::move(rescued));
    if (challenge != nullptr && alive) {
      const std::int64_t time = Clamp(*challenge->GetInteger(), 0, std::numeric_limits<std::int32_t>::max());
      // The map keeps its best time and that time's star points; the reply carries them,
      // since the client takes them as the map's record.
      if (map != nullptr && (map->challengeTime == 0 || time < map->challengeTime)) {
        // A stored time of 0 means no record yet. On map 1 a first run of 200 s stores 3 star
        // points, a later 250 s changes nothing, and 150 s raises them to 4.
        map->challengeTime = time;
        map->star = static_cast<int>(ChallengeStars(mapId, time));
      }
      // After that slower 250 s run the reply still says 200 s and 3. The run's own time is sent
      // only when there is no map entry.
      ret.Add("challenge", map != nullptr ? PlainMap({{"time", map->challengeTime}, {"star", map->star}})
                                          : PlainMap({{"time", time}, {"star", ChallengeStars(mapId, time)}}));
    }
    // Sent for every reported clear, as an empty list when the map was cleared before or the
    // citizen died.
    if (isClear) ret.Add("clearRewards", std::move(clearRewards));
    PlainMap onUser;
    // Totals after the run, not what it brought.
    onUser.Add("gold", player.gold);
    onUser.Add("ruby", player.ruby);
    onUser.Add("pay_ruby", player.payRuby);
    return Reply(std::move(ret), std::move(onUser));
  });
}

ScriptedReply SandboxExplore::ExploreResurrection(const ReceivedRequest& request) {
  const std::optional<PlainMap> body = RequestMap(request);
  const std::optional<std::int64_t> citizenSrl = body ? IntMember(*body, "characterSrl") : std::nullopt;
  // citizenSrl is set only when there is a body, so testing it first guards the dereference.
  // "stageId" has to be an integer, but its value plays no part.
  const bool isWellFormed = citizenSrl && IntMember(*body, "stageId");
  return m_rSandbox.Store().Transact(request, [&](SandboxPlayerState& player) {
    if (!isWellFormed) return Fail(kFailBadRequest);
    // Const because a revival changes only the wallet: the stored HP stays as it is until
    // ExploreExit reports the run's own.
    const SandboxCitizenState* citizen = player.FindCitizen(*citizenSrl);
    if (citizen == nullptr || !citizen->isOnStage) return Fail(kFailCitizen);
    // Paying is the last check, so a citizen that is not on the stage costs no rubies.
    if (!SpendRubies(player, kRevivalRuby)) return Fail(kFailRubies);
    return Reply(PlainMap{}, RubyTotals(player));
  });
}

}  // namespace standin
