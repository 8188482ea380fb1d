// The sandbox's expedition: "explore/start" (checks, the prepare-buff stock and the reply),
// "explore/exit" (the run's outcome within bounds), "explore/resurrection" and the stage
// market's ruby sales.

#include "standin-server/SandboxExplore.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>

#include "json/JsonText.h"
#include "json/PlainValue.h"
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
  server.SetApiHandler("explore/start", [this](const ReceivedRequest& r) { return ExploreStart(r); });
  server.SetApiHandler("explore/exit", [this](const ReceivedRequest& r) { return ExploreExit(r); });
  server.SetApiHandler("explore/resurrection", [this](const ReceivedRequest& r) { return ExploreResurrection(r); });
  server.SetApiHandler("lobby/buyMarketSale", [this](const ReceivedRequest& r) { return BuyMarketSale(r); });
  // The door's requests: the earlier hook of each path (the lobby's record) still runs; a
  // "character/remove" of another type is its answer alone.
  const auto wrap = [this, &server](const char* api, auto answer) {
    ApiHandler earlier = server.GetApiHandler(api);
    server.SetApiHandler(api, [this, earlier, answer](const ReceivedRequest& r) -> std::optional<ScriptedReply> {
      std::optional<ScriptedReply> before = earlier ? earlier(r) : std::nullopt;
      std::optional<ScriptedReply> mine = answer(*this, r);
      return mine ? mine : before;
    });
  };
  wrap("character/reportExplore", [](SandboxExplore& e, const ReceivedRequest& r) {
    return std::optional<ScriptedReply>(e.ReportExplore(r));
  });
  wrap("item/sells", [](SandboxExplore& e, const ReceivedRequest& r) {
    return std::optional<ScriptedReply>(e.SellOrFuel(r, false));
  });
  wrap("lobby/createFuels", [](SandboxExplore& e, const ReceivedRequest& r) {
    return std::optional<ScriptedReply>(e.SellOrFuel(r, true));
  });
  wrap("character/remove", [](SandboxExplore& e, const ReceivedRequest& r) { return e.RemoveRescued(r); });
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
  const std::optional<SandboxPlayer> player = PlayerOf(m_rSandbox, request);
  if (!player) return Fail(kFailSession);
  const std::optional<PlainMap> body = RequestMap(request);
  if (!body) return Fail(kFailBadRequest);
  const PlainMap& map = *body;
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
  return Reply(std::move(ret), std::move(onUser));
}

}  // namespace standin

// --- exit, resurrection and the stage's market ---------------------------------------------------

namespace standin {

namespace {

constexpr int kFailRubies = 2;
constexpr int kFailReceipt = 3;
constexpr int kFailSale = 1;
constexpr int kMaxHp = 100;
constexpr int kMaxRp = 50;
constexpr int kMaxItemCount = 999;

std::int64_t Clamp(std::int64_t value, std::int64_t low, std::int64_t high) { return std::clamp(value, low, high); }

std::int64_t WalletAdd(std::int64_t have, std::int64_t add) {
  return std::min<std::int64_t>(have + add, std::numeric_limits<std::int32_t>::max());
}

/// A survivor as a server citizen object of its rescuer.
PlainMap SurvivorObject(const PlainMap& reported, std::int64_t srl, std::int64_t ownerSrl) {
  const auto integer = [&](const char* key) { return IntMember(reported, key).value_or(0); };
  const PlainValue* name = reported.Find("name");
  PlainMap c;
  c.Add("name", name != nullptr && name->GetString() != nullptr ? name->GetString()->substr(0, 32) : std::string());
  c.Add("rareType", integer("rareType"));
  c.Add("sexType", integer("sexType"));
  c.Add("skinColorId", integer("skinColorId"));
  c.Add("hairId", integer("hairId"));
  c.Add("faceId", integer("faceId"));
  c.Add("jobId", integer("jobId"));
  const std::int64_t grade = integer("grade") == 1 ? 1 : 2;
  c.Add("grade", grade);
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
  if (const auto suit = IntMember(reported, "itemSuitId")) c.Add("itemSuitId", *suit);
  if (const auto mask = IntMember(reported, "itemMaskId")) c.Add("itemMaskId", *mask);
  c.Add("isInside", false);
  c.Add("shelterFloorId", 0);
  c.Add("shelterRoomSlot", 0);
  c.Add("ownerSrl", ownerSrl);
  return c;
}

}  // namespace

SandboxWallet SandboxExplore::WalletOf(std::int64_t playerSrl) const {
  std::lock_guard lock(m_mutex);
  const auto found = m_dWallet.find(playerSrl);
  return found != m_dWallet.end() ? found->second : SandboxWallet{};
}

SandboxReturn SandboxExplore::ReturnOf(std::int64_t citizenSrl) const {
  std::lock_guard lock(m_mutex);
  const auto found = m_dReturn.find(citizenSrl);
  return found != m_dReturn.end() ? found->second : SandboxReturn{};
}

ScriptedReply SandboxExplore::ExploreExit(const ReceivedRequest& request) {
  const std::optional<SandboxPlayer> player = PlayerOf(m_rSandbox, request);
  if (!player) return Fail(kFailSession);
  const std::optional<PlainMap> body = RequestMap(request);
  if (!body) return Fail(kFailBadRequest);
  const std::optional<std::int64_t> citizen = IntMember(*body, "characterSrl");
  const std::optional<std::int64_t> hp = IntMember(*body, "hp");
  const std::optional<std::int64_t> rp = IntMember(*body, "rp");
  const std::optional<std::int64_t> exp = IntMember(*body, "exp");
  const PlainValue* watched = body->Find("isWatchableAd");
  if (!citizen || !hp || !rp || !exp || watched == nullptr || watched->GetBool() == nullptr) return Fail(kFailBadRequest);
  const PlainValue* goldValue = body->Find("pickupGold");
  const PlainValue* rubyValue = body->Find("pickupRuby");
  if ((goldValue != nullptr && !goldValue->IsInteger()) || (rubyValue != nullptr && !rubyValue->IsInteger())) {
    return Fail(kFailBadRequest);
  }
  const PlainValue* challenge = body->Find("challengeTime");
  const PlainValue* clear = body->Find("isClear");
  if ((challenge != nullptr && !challenge->IsInteger()) || (clear != nullptr && clear->GetBool() == nullptr)) {
    return Fail(kFailBadRequest);
  }
  const std::int64_t runHp = Clamp(*hp, 0, kMaxHp);
  const bool alive = runHp != 0;

  // Items and survivors are read only for a citizen that came home alive.
  std::map<int, int> items;
  std::vector<const PlainMap*> survivors;
  if (alive) {
    if (const PlainValue* list = body->Find("pickupItems")) {
      if (!list->IsList()) return Fail(kFailBadRequest);
      for (std::size_t i = 0; i < list->GetList()->Size(); ++i) {
        const PlainValue& entry = (*list->GetList())[i];
        if (!entry.IsMap()) return Fail(kFailBadRequest);
        const std::optional<std::int64_t> id = IntMember(*entry.GetMap(), "itemId");
        const std::optional<std::int64_t> count = IntMember(*entry.GetMap(), "cnt");
        if (!id || !count) return Fail(kFailBadRequest);
        if (*id <= 0 || *id > std::numeric_limits<std::int32_t>::max() || *count <= 0) continue;
        if (items.size() >= kMaxRunItems && items.count(static_cast<int>(*id)) == 0) continue;
        int& held = items[static_cast<int>(*id)];
        held = static_cast<int>(Clamp(held + Clamp(*count, 0, kMaxItemCount), 0, kMaxItemCount));
      }
    }
    if (const PlainValue* list = body->Find("pickupCharacters")) {
      if (!list->IsList()) return Fail(kFailBadRequest);
      for (std::size_t i = 0; i < list->GetList()->Size(); ++i) {
        const PlainValue& entry = (*list->GetList())[i];
        if (!entry.IsMap() || entry.GetMap()->Find("name") == nullptr) return Fail(kFailBadRequest);
        if (survivors.size() < kMaxRunSurvivors) survivors.push_back(entry.GetMap().get());
      }
    }
  }

  std::lock_guard lock(m_mutex);
  std::set<std::int64_t>& out = m_dOut[player->srl];
  if (out.count(*citizen) == 0) return Fail(kFailCitizen);
  out.erase(*citizen);
  SandboxWallet& wallet = m_dWallet[player->srl];
  if (goldValue != nullptr) wallet.gold = WalletAdd(wallet.gold, Clamp(*goldValue->GetInteger(), 0, kMaxRunGold));
  if (rubyValue != nullptr) wallet.ruby = WalletAdd(wallet.ruby, Clamp(*rubyValue->GetInteger(), 0, kMaxRunRuby));
  SandboxReturn& back = m_dReturn[*citizen];
  back.hp = static_cast<int>(runHp);
  back.rp = static_cast<int>(Clamp(*rp, 0, kMaxRp));
  back.exp = WalletAdd(back.exp, Clamp(*exp, 0, kMaxRunExp));
  for (const auto& [id, count] : items) {
    int& held = back.items[id];
    held = static_cast<int>(Clamp(static_cast<std::int64_t>(held) + count, 0, kMaxItemCount));
  }

  PlainList rescued;
  for (const PlainMap* survivor : survivors) {
    const std::int64_t srl = player->srl * 1000 + 500 + m_iNextSurvivorSrl++;
    rescued.Add(SurvivorObject(*survivor, srl, *citizen));
    const PlainValue* name = survivor->Find("name");
    back.survivors.push_back(name->GetString() != nullptr ? *name->GetString() : std::string());
    back.survivorSrls.push_back(srl);
  }
  // A boss clear: the rewards are granted here, and the reply lists them.
  PlainList clearRewards;
  if (clear != nullptr && *clear->GetBool() && alive) {
    std::map<int, int>& inventory = InventoryLocked(player->srl);
    std::map<int, int>& stock = StockLocked(player->srl);
    for (const SandboxReward& reward : kClearRewards) {
      if (reward.type == 1) wallet.gold = WalletAdd(wallet.gold, reward.ref);
      if (reward.type == 7) inventory[reward.refId] += reward.ref;
      if (reward.type == 3) stock[reward.refId] += reward.ref;
      PlainMap entry;
      entry.Add("type", reward.type);
      entry.Add("refId", reward.refId);
      entry.Add("ref", reward.ref);
      clearRewards.Add(std::move(entry));
    }
  }

  PlainMap character;
  character.Add("hp", back.hp);
  character.Add("rp", back.rp);
  character.Add("exp", back.exp);
  PlainMap ret;
  ret.Add("character", std::move(character));
  ret.Add("onPickupCharacters", std::move(rescued));
  if (challenge != nullptr && alive) {
    PlainMap record;
    record.Add("time", Clamp(*challenge->GetInteger(), 0, std::numeric_limits<std::int32_t>::max()));
    record.Add("star", 1);
    ret.Add("challenge", std::move(record));
  }
  if (clear != nullptr && *clear->GetBool()) ret.Add("clearRewards", std::move(clearRewards));
  PlainMap onUser;
  onUser.Add("gold", wallet.gold);
  onUser.Add("ruby", wallet.ruby);
  onUser.Add("pay_ruby", wallet.payRuby);
  return Reply(std::move(ret), std::move(onUser));
}

ScriptedReply SandboxExplore::ExploreResurrection(const ReceivedRequest& request) {
  const std::optional<SandboxPlayer> player = PlayerOf(m_rSandbox, request);
  if (!player) return Fail(kFailSession);
  const std::optional<PlainMap> body = RequestMap(request);
  if (!body) return Fail(kFailBadRequest);
  const std::optional<std::int64_t> citizen = IntMember(*body, "characterSrl");
  if (!citizen || !IntMember(*body, "stageId")) return Fail(kFailBadRequest);
  std::lock_guard lock(m_mutex);
  if (m_dOut[player->srl].count(*citizen) == 0) return Fail(kFailCitizen);
  SandboxWallet& wallet = m_dWallet[player->srl];
  if (wallet.ruby + wallet.payRuby < kRevivalRuby) return Fail(kFailRubies);
  const std::int64_t fromFree = std::min<std::int64_t>(wallet.ruby, kRevivalRuby);
  wallet.ruby -= fromFree;
  wallet.payRuby -= kRevivalRuby - fromFree;
  PlainMap onUser;
  onUser.Add("ruby", wallet.ruby);
  onUser.Add("pay_ruby", wallet.payRuby);
  return Reply(PlainMap{}, std::move(onUser));
}

ScriptedReply SandboxExplore::BuyMarketSale(const ReceivedRequest& request) {
  const std::optional<SandboxPlayer> player = PlayerOf(m_rSandbox, request);
  if (!player) return Fail(kFailSession);
  const std::optional<PlainMap> body = RequestMap(request);
  if (!body) return Fail(kFailBadRequest);
  const std::optional<std::int64_t> id = IntMember(*body, "id");
  if (!id) return Fail(kFailBadRequest);
  const auto sale = std::find_if(kRubySales.begin(), kRubySales.end(), [&](const auto& s) { return s.first == *id; });
  if (sale == kRubySales.end()) return Fail(kFailSale);
  const PlainValue* receipt = body->Find("inAppPaidObj");
  if (receipt == nullptr || receipt->GetString() == nullptr || receipt->GetString()->empty()) return Fail(kFailReceipt);
  std::lock_guard lock(m_mutex);
  SandboxWallet& wallet = m_dWallet[player->srl];
  wallet.payRuby = WalletAdd(wallet.payRuby, sale->second);
  PlainMap reward;
  reward.Add("type", 13);
  reward.Add("refId", 0);
  reward.Add("ref", sale->second);
  PlainList rewards;
  rewards.Add(std::move(reward));
  PlainMap ret;
  ret.Add("rewards", std::move(rewards));
  // The rubies reach the client's wallet through the reward popup, so the reply carries no
  // "global" money that would count them twice.
  PlainMap envelope;
  envelope.Add("ret", std::move(ret));
  return ScriptedReply::Envelope(TolvyJson::WritePlainJson(PlainValue(std::move(envelope))));
}

}  // namespace standin
