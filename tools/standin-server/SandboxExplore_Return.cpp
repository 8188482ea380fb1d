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

// Besides a short stock, SellOrFuel gives this code for an item that the table lacks or marks as
// not for sale.
constexpr int kFailNotHeld = 1;

/// The sample tables' items: sell gold and fuel by type and grade (item_grades), and whether
/// they may be sold at all ("isSell" of items).
struct ItemValue {
  int id;
  int gold;
  int fuel;
  // SellOrFuel checks this for both uses, so an item with false, such as 203, can't be turned into
  // fuel either, although its row has a fuel figure.
  bool isSell;
};
constexpr ItemValue kItemValues[] = {
    {101, 10, 1, true},   {102, 10, 1, true},   {103, 40, 3, true},  {104, 150, 8, true},
    {105, 10, 1, true},   {201, 30, 1, true},   {202, 120, 3, true}, {203, 450, 8, false},
    {301, 30, 1, true},   {302, 120, 3, true},  {303, 450, 8, false}, {401, 30, 1, true},
    {402, 120, 3, true},  {403, 450, 8, false}, {501, 30, 1, false},
};

// The result points into the static table, so it stays valid for the whole run. An id without a
// row gives null, which callers must check.
const ItemValue* ValueOf(int itemId) {
  for (const ItemValue& v : kItemValues) {
    if (v.id == itemId) return &v;
  }
  return nullptr;
}


}  // namespace

// The isSell flag is not consulted here: 203 yields 450 although SellOrFuel refuses it. An unknown
// id yields 0.
int SandboxExplore::SellGoldOf(int itemId) {
  const ItemValue* v = ValueOf(itemId);
  return v != nullptr ? v->gold : 0;
}

int SandboxExplore::FuelOf(int itemId) {
  const ItemValue* v = ValueOf(itemId);
  return v != nullptr ? v->fuel : 0;
}

// Moves what the citizen carries into the inventory, ends its run and then frees the citizens it
// owns, all within one Transact call. The reply carries no figures.
ScriptedReply SandboxExplore::ReportExplore(const ReceivedRequest& request) {
  const std::optional<PlainMap> body = RequestMap(request);
  const std::optional<std::int64_t> srl = body ? IntMember(*body, "srl") : std::nullopt;
  return m_rSandbox.Store().Transact(request, [&](SandboxPlayerState& player) {
    SandboxCitizenState* citizen = srl ? player.FindCitizen(*srl) : nullptr;
    // A citizen that still has an owner is itself a rescued one and can't report. This test also
    // guards the later uses of *srl, since a missing srl leaves citizen null.
    if (citizen == nullptr || citizen->ownerSrl != 0) return Fail(kFailBadRequest);
    for (const auto& [id, count] : citizen->items) {
      // The index creates a missing entry at 0. The sum is made in 64 bits and capped, so
      // 2147483640 held plus 10 carried becomes 2147483647 instead of overflowing.
      int& held = player.inventory[id];
      held = static_cast<int>(std::min<std::int64_t>(static_cast<std::int64_t>(held) + count,
                                                     std::numeric_limits<std::int32_t>::max()));
    }
    // Without this, a repeated report would add the same items again.
    citizen->items.clear();
    // Home: a run that never sent its exit (the client was killed on the stage) ends here.
    citizen->isExplore = false;
    citizen->isOnStage = false;
    // Its survivors join the waiting citizens.
    for (SandboxCitizenState& c : player.citizens) {
      if (c.ownerSrl == *srl) c.ownerSrl = 0;
    }
    return Reply(PlainMap{});
  });
}

// Serves both the sale and the fuel request; isFuel picks the rate and the purse. Pairs are parsed
// first, then stock is checked, and only then does anything change.
ScriptedReply SandboxExplore::SellOrFuel(const ReceivedRequest& request, bool isFuel) {
  const std::optional<PlainMap> body = RequestMap(request);
  const PlainValue* items = body ? body->Find("items") : nullptr;
  const PlainValue* carrierValue = body ? body->Find("characterSrl") : nullptr;
  const std::optional<std::int64_t> carrier = carrierValue != nullptr ? carrierValue->GetInteger() : std::nullopt;
  // Read and check every pair before anything changes.
  std::map<int, std::int64_t> wanted;
  // A missing characterSrl means the inventory is the source, while one that is present but not an
  // integer is a bad request. The loop runs only while failure is 0, which keeps it from
  // dereferencing a null or non-list items.
  int failure = (items == nullptr || !items->IsList() || (carrierValue != nullptr && !carrier)) ? kFailBadRequest : 0;
  for (std::size_t i = 0; failure == 0 && i < items->GetList()->Size(); ++i) {
    const PlainValue& pair = (*items->GetList())[i];
    if (!pair.IsList() || pair.GetList()->Size() != 2) {
      failure = kFailBadRequest;
      break;
    }
    const std::optional<std::int64_t> id = (*pair.GetList())[0].GetInteger();
    const std::optional<std::int64_t> count = (*pair.GetList())[1].GetInteger();
    // The range test must come before the casts to int below, which would otherwise cut a large id
    // down to a different one.
    if (!id || !count || *count <= 0 || *count > std::numeric_limits<std::int32_t>::max() || *id <= 0 ||
        *id > std::numeric_limits<std::int32_t>::max()) {
      failure = kFailBadRequest;
      break;
    }
    const ItemValue* value = ValueOf(static_cast<int>(*id));
    if (value == nullptr || !value->isSell) {
      failure = kFailNotHeld;
      break;
    }
    wanted[static_cast<int>(*id)] += *count;
  }
  return m_rSandbox.Store().Transact(request, [&](SandboxPlayerState& player) {
    if (failure != 0) return Fail(failure);
    SandboxCitizenState* citizen = carrier ? player.FindCitizen(*carrier) : nullptr;
    if (carrier && citizen == nullptr) return Fail(kFailBadRequest);
    std::map<int, int>& held = citizen != nullptr ? citizen->items : player.inventory;
    for (const auto& [id, count] : wanted) {
      const auto found = held.find(id);
      // Every total is checked before the first deduction, so a shortage in the last item leaves
      // the earlier ones untouched. It also proves that count fits the int cast below.
      if (found == held.end() || found->second < count) return Fail(kFailNotHeld);
    }
    std::int64_t earned = 0;
    for (const auto& [id, count] : wanted) {
      int& left = held[id];
      left -= static_cast<int>(count);
      // Items used up leave the map. The reference left is dead after the erase, so the next line
      // works from id and count only.
      if (left == 0) held.erase(id);
      // Five of item 103 earn 5 x 40 = 200 gold, or 5 x 3 = 15 fuel.
      earned += count * (isFuel ? FuelOf(id) : SellGoldOf(id));
    }
    std::int64_t& purse = isFuel ? player.fuel : player.gold;
    purse = WalletAdd(purse, earned);
    PlainMap onUser;
    // The reply gives the new total of the purse, not the amount earned.
    onUser.Add(isFuel ? "fuel" : "gold", purse);
    return Reply(PlainMap{}, std::move(onUser));
  });
}

}  // namespace standin
