// The sandbox's door: the report of a returned citizen, the sale or fuel of its carried items
// (or of the inventory's) and the release of the mutants it rescued.

#include <algorithm>
#include <limits>
#include <optional>
#include <string>

#include "json/JsonText.h"
#include "json/PlainValue.h"
#include "standin-server/SandboxExplore.h"
#include "standin-server/SandboxWire.h"

namespace standin {

namespace {

using namespace wire;

constexpr int kFailNotHeld = 1;
constexpr int kRemoveRescued = 4;

/// The sample tables' items: sell gold and fuel by type and grade (item_grades), and whether
/// they may be sold at all ("isSell" of items).
struct ItemValue {
  int id;
  int gold;
  int fuel;
  bool isSell;
};
constexpr ItemValue kItemValues[] = {
    {101, 10, 1, true},   {102, 10, 1, true},   {103, 40, 3, true},  {104, 150, 8, true},
    {105, 10, 1, true},   {201, 30, 1, true},   {202, 120, 3, true}, {203, 450, 8, false},
    {301, 30, 1, true},   {302, 120, 3, true},  {303, 450, 8, false}, {401, 30, 1, true},
    {402, 120, 3, true},  {403, 450, 8, false}, {501, 30, 1, false},
};

const ItemValue* ValueOf(int itemId) {
  for (const ItemValue& v : kItemValues) {
    if (v.id == itemId) return &v;
  }
  return nullptr;
}

/// One of the player's two shelter citizens (the sandbox numbers them serial x 10 + 1, + 2).
bool IsCitizenOf(const SandboxPlayer& player, std::int64_t srl) {
  return srl == player.srl * 10 + 1 || srl == player.srl * 10 + 2;
}

}  // namespace

int SandboxExplore::SellGoldOf(int itemId) {
  const ItemValue* v = ValueOf(itemId);
  return v != nullptr ? v->gold : 0;
}

int SandboxExplore::FuelOf(int itemId) {
  const ItemValue* v = ValueOf(itemId);
  return v != nullptr ? v->fuel : 0;
}

std::map<int, int>& SandboxExplore::InventoryLocked(std::int64_t playerSrl) {
  auto found = m_dInventory.find(playerSrl);
  if (found == m_dInventory.end()) {
    found = m_dInventory.emplace(playerSrl, std::map<int, int>(kStartInventory.begin(), kStartInventory.end())).first;
  }
  return found->second;
}

std::map<int, int> SandboxExplore::InventoryOf(std::int64_t playerSrl) const {
  std::lock_guard lock(m_mutex);
  const auto found = m_dInventory.find(playerSrl);
  return found != m_dInventory.end() ? found->second : std::map<int, int>(kStartInventory.begin(), kStartInventory.end());
}

ScriptedReply SandboxExplore::ReportExplore(const ReceivedRequest& request) {
  const std::optional<SandboxPlayer> player = PlayerOf(m_rSandbox, request);
  if (!player) return Fail(kFailSession);
  const std::optional<PlainMap> body = RequestMap(request);
  const std::optional<std::int64_t> srl = body ? IntMember(*body, "srl") : std::nullopt;
  if (!srl || !IsCitizenOf(*player, *srl)) return Fail(kFailBadRequest);
  std::lock_guard lock(m_mutex);
  const auto back = m_dReturn.find(*srl);
  if (back != m_dReturn.end()) {
    std::map<int, int>& inventory = InventoryLocked(player->srl);
    for (const auto& [id, count] : back->second.items) {
      int& held = inventory[id];
      held = static_cast<int>(std::min<std::int64_t>(static_cast<std::int64_t>(held) + count,
                                                     std::numeric_limits<std::int32_t>::max()));
    }
    back->second.items.clear();
    back->second.survivors.clear();
    back->second.survivorSrls.clear();
  }
  PlainMap envelope;
  envelope.Add("ret", PlainMap{});
  return ScriptedReply::Envelope(TolvyJson::WritePlainJson(PlainValue(std::move(envelope))));
}

ScriptedReply SandboxExplore::SellOrFuel(const ReceivedRequest& request, bool isFuel) {
  const std::optional<SandboxPlayer> player = PlayerOf(m_rSandbox, request);
  if (!player) return Fail(kFailSession);
  const std::optional<PlainMap> body = RequestMap(request);
  if (!body) return Fail(kFailBadRequest);
  const PlainValue* items = body->Find("items");
  if (items == nullptr || !items->IsList()) return Fail(kFailBadRequest);
  const PlainValue* carrierValue = body->Find("characterSrl");
  std::optional<std::int64_t> carrier;
  if (carrierValue != nullptr) {
    carrier = carrierValue->GetInteger();
    if (!carrier || !IsCitizenOf(*player, *carrier)) return Fail(kFailBadRequest);
  }
  // Read and check every pair before anything changes.
  std::map<int, std::int64_t> wanted;
  for (const PlainValue& pair : *items->GetList()) {
    if (!pair.IsList() || pair.GetList()->Size() != 2) return Fail(kFailBadRequest);
    const std::optional<std::int64_t> id = (*pair.GetList())[0].GetInteger();
    const std::optional<std::int64_t> count = (*pair.GetList())[1].GetInteger();
    if (!id || !count || *count <= 0 || *id <= 0 || *id > std::numeric_limits<std::int32_t>::max()) {
      return Fail(kFailBadRequest);
    }
    const ItemValue* value = ValueOf(static_cast<int>(*id));
    if (value == nullptr || !value->isSell) return Fail(kFailNotHeld);
    wanted[static_cast<int>(*id)] += *count;
  }
  std::lock_guard lock(m_mutex);
  std::map<int, int>& held = carrier ? m_dReturn[*carrier].items : InventoryLocked(player->srl);
  for (const auto& [id, count] : wanted) {
    const auto found = held.find(id);
    if (found == held.end() || found->second < count) return Fail(kFailNotHeld);
  }
  std::int64_t earned = 0;
  for (const auto& [id, count] : wanted) {
    int& left = held[id];
    left -= static_cast<int>(count);
    if (left == 0) held.erase(id);
    earned += count * (isFuel ? FuelOf(id) : SellGoldOf(id));
  }
  SandboxWallet& wallet = m_dWallet[player->srl];
  std::int64_t& purse = isFuel ? wallet.fuel : wallet.gold;
  purse = std::min<std::int64_t>(purse + earned, std::numeric_limits<std::int32_t>::max());
  PlainMap onUser;
  onUser.Add(isFuel ? "fuel" : "gold", purse);
  return Reply(PlainMap{}, std::move(onUser));
}

std::optional<ScriptedReply> SandboxExplore::RemoveRescued(const ReceivedRequest& request) {
  const std::optional<PlainMap> body = RequestMap(request);
  if (!body || IntMember(*body, "type") != kRemoveRescued) return std::nullopt;
  const std::optional<SandboxPlayer> player = PlayerOf(m_rSandbox, request);
  if (!player) return Fail(kFailSession);
  const PlainValue* srls = body->Find("srls");
  if (srls == nullptr || !srls->IsList()) return Fail(kFailBadRequest);
  std::lock_guard lock(m_mutex);
  for (const PlainValue& value : *srls->GetList()) {
    const std::optional<std::int64_t> srl = value.GetInteger();
    if (!srl) return Fail(kFailBadRequest);
    for (const std::int64_t citizen : {player->srl * 10 + 1, player->srl * 10 + 2}) {
      const auto back = m_dReturn.find(citizen);
      if (back == m_dReturn.end()) continue;
      std::vector<std::int64_t>& ids = back->second.survivorSrls;
      const auto at = std::find(ids.begin(), ids.end(), *srl);
      if (at == ids.end()) continue;
      back->second.survivors.erase(back->second.survivors.begin() + (at - ids.begin()));
      ids.erase(at);
    }
  }
  PlainMap envelope;
  envelope.Add("ret", PlainMap{});
  return ScriptedReply::Envelope(TolvyJson::WritePlainJson(PlainValue(std::move(envelope))));
}

}  // namespace standin
