// The sandbox's items: the sample tables' figures, the inventory upgrade, decomposition,
// equipment and the workshop.

#include "standin-server/SandboxItems.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "json/PlainValue.h"
#include "standin-server/SandboxState.h"
#include "standin-server/SandboxWire.h"

namespace standin {

namespace {

using namespace wire;

constexpr int kFailCondition = 1;
constexpr int kFailCurrency = 2;
// Used only by DecomposeItem, for an inventory that is over its capacity.
constexpr int kFailOther = 3;

// ---- the sample tables ----------------------------------------------------------------------

/// "inventory_levels": level, capacity, ruby price of the next level.
struct InventoryLevel {
  // The price belongs to the step out of this row: going from level 1 to 2 costs the 50 of row 1.
  // The 0 in the last row is never charged, because UpgradeInventory stops there.
  int level, capacity, upgradeRuby;
};
// Rows must stay in ascending level order, since UpgradeInventory takes the following row as the
// next level.
constexpr std::array<InventoryLevel, 5> kInventoryLevels{{{1, 30, 50}, {2, 40, 100}, {3, 50, 150}, {4, 60, 200}, {5, 80, 0}}};

/// "items" (type, grade, use grade) with the clear rubies of its "item_grades" row.
struct ItemRow {
  // Types 2 to 4 are the wearable ones, and useGrade must equal the grade of the citizen who puts
  // the item on. EquipItem charges clearRuby when the item is taken off.
  int id, type, grade, useGrade, clearRuby;
};
constexpr std::array<ItemRow, 15> kItems{{{101, 1, 1, 0, 5},  {102, 1, 1, 0, 5},  {103, 1, 2, 0, 15}, {104, 1, 3, 0, 40},
                                          {105, 1, 1, 0, 5},  {201, 2, 1, 2, 5},  {202, 2, 2, 2, 15}, {203, 2, 3, 2, 40},
                                          {301, 3, 1, 2, 5},  {302, 3, 2, 2, 15}, {303, 3, 3, 2, 40}, {401, 4, 1, 2, 5},
                                          {402, 4, 2, 2, 15}, {403, 4, 3, 2, 40}, {501, 5, 1, 0, 5}}};
/// What a decomposition gives: one scrap.
constexpr int kDecomposeItem = 101;

/// "item_recipes": product, materials, seconds, gold.
struct Recipe {
  int id, productId;
  std::vector<std::pair<int, int>> materials;
  int seconds, gold;
};
// Recipe 1 turns three of 101 and two of 102, with 200 gold, into one 201 after 300 seconds. A
// material id must appear only once in a recipe, because SetItemRecipe checks each pair against
// the stock on its own.
const std::vector<Recipe> kRecipes{{1, 201, {{101, 3}, {102, 2}}, 300, 200},
                                   {2, 301, {{102, 3}}, 180, 100},
                                   {3, 401, {{101, 2}, {103, 1}}, 600, 400},
                                   {4, 202, {{103, 2}, {102, 4}}, 1200, 800}};
/// The workshop floors of the sample shelter, and the acceleration constants of "global".
constexpr std::array<int, 1> kWorkshopFloors{5};
constexpr int kAccelRuby = 1;
constexpr int kAccelSecond = 300;

const ItemRow* ItemOf(int id) {
  const auto found = std::find_if(kItems.begin(), kItems.end(), [id](const ItemRow& r) { return r.id == id; });
  return found != kItems.end() ? &*found : nullptr;
}
// No recipe has id 0, the value an idle citizen holds, so looking up an idle citizen's recipe
// gives null.
const Recipe* RecipeOf(int id) {
  const auto found = std::find_if(kRecipes.begin(), kRecipes.end(), [id](const Recipe& r) { return r.id == id; });
  return found != kRecipes.end() ? &*found : nullptr;
}

// ---- the player's items ------------------------------------------------------------------------

int Held(const SandboxPlayerState& player) {
  // Counts pieces, not distinct ids: three of 101 and two of 102 make 5. The sum runs in 64 bits
  // and is capped before it is narrowed to int.
  std::int64_t held = 0;
  for (const auto& [id, count] : player.inventory) held += count;
  return static_cast<int>(std::min<std::int64_t>(held, std::numeric_limits<std::int32_t>::max()));
}
// Capacity is not looked at here; a caller for whom it matters compares Held with CapacityOf
// first.
void AddItem(SandboxPlayerState& player, int id, int count) {
  int& held = player.inventory[id];
  held = static_cast<int>(WalletAdd(held, count));
}
/// Takes `count` of an item; false (nothing taken) when fewer are held.
bool TakeItem(SandboxPlayerState& player, int id, int count) {
  const auto found = player.inventory.find(id);
  if (found == player.inventory.end() || found->second < count) return false;
  found->second -= count;
  // An entry that reaches zero is removed, so an id present in the map after a take still has
  // stock.
  if (found->second == 0) player.inventory.erase(found);
  return true;
}
// Returns a reference, so assigning to it changes what the citizen wears. Any type other than 2 or
// 3 lands on the bot, so callers must have limited the type to 2 to 4.
int& WornOf(SandboxCitizenState& citizen, int type) {
  return type == 2 ? citizen.itemSuitId : type == 3 ? citizen.itemMaskId : citizen.itemBotId;
}

/// The citizen of the request's integer member `key`, or null.
SandboxCitizenState* CitizenOf(SandboxPlayerState& player, const std::optional<PlainMap>& body, const char* key) {
  // Null covers an unreadable body, a missing member and an unknown citizen alike, and the
  // handlers answer all three with kFailBadRequest.
  const std::optional<std::int64_t> srl = body ? IntMember(*body, key) : std::nullopt;
  return srl ? player.FindCitizen(*srl) : nullptr;
}

}  // namespace

int SandboxItems::CapacityOf(int level) {
  for (const InventoryLevel& row : kInventoryLevels) {
    if (row.level == level) return row.capacity;
  }
  // A capacity of 0 makes EquipItem refuse every taking off, and DecomposeItem refuse as soon as
  // anything is held.
  return 0;
}

void SandboxItems::Install(StandinServer& server) {
  // The routes capture this, so the object must live as long as the server may call them.
  m_rSandbox.Route(server, "lobby/upgradeInventory", [this](const ReceivedRequest& r) { return UpgradeInventory(r); });
  m_rSandbox.Route(server, "item/decompose", [this](const ReceivedRequest& r) { return DecomposeItem(r); });
  m_rSandbox.Route(server, "character/equipItem", [this](const ReceivedRequest& r) { return EquipItem(r); });
  m_rSandbox.Route(server, "shelterFloor/procFactorySetItemRecipe", [this](const ReceivedRequest& r) { return SetItemRecipe(r); });
  m_rSandbox.Route(server, "shelterFloor/procFactoryCreateItem", [this](const ReceivedRequest& r) { return CreateItem(r); });
}

// ---- the inventory --------------------------------------------------------------------------------

ScriptedReply SandboxItems::UpgradeInventory(const ReceivedRequest& request) {
  // No member of the payload is used; it only has to be readable as a map.
  const bool isRead = RequestMap(request).has_value();
  return m_rSandbox.Store().Transact(request, [&](SandboxPlayerState& player) {
    if (!isRead) return Fail(kFailBadRequest);
    const auto now = std::find_if(kInventoryLevels.begin(), kInventoryLevels.end(),
                                  [&](const InventoryLevel& r) { return r.level == player.inventoryLevel; });
    // The test for an unknown level must come first, because now + 1 is only valid when now points
    // at a row.
    if (now == kInventoryLevels.end() || now + 1 == kInventoryLevels.end()) return Fail(kFailCondition);
    // The level changes only after the rubies are spent, so a failed payment leaves it as it was.
    if (!SpendRubies(player, now->upgradeRuby)) return Fail(kFailCurrency);
    player.inventoryLevel = (now + 1)->level;
    PlainMap onUser = RubyTotals(player);
    onUser.Add("inventoryLevel", player.inventoryLevel);
    return Reply(PlainMap{}, std::move(onUser));
  });
}

// Swaps one held item of type 2 to 4 for one kDecomposeItem and names the gained item in
// pickItemIds.
ScriptedReply SandboxItems::DecomposeItem(const ReceivedRequest& request) {
  const std::optional<PlainMap> body = RequestMap(request);
  const std::optional<std::int64_t> id = body ? IntMember(*body, "id") : std::nullopt;
  return m_rSandbox.Store().Transact(request, [&](SandboxPlayerState& player) {
    if (!id) return Fail(kFailBadRequest);
    const ItemRow* item = ItemOf(static_cast<int>(*id));
    if (item == nullptr || item->type < 2 || item->type > 4) return Fail(kFailCondition);
    // The comparison is > and not >=, since one item leaves and one arrives. At level 1, 30 held
    // items pass and 31 fail.
    if (Held(player) > CapacityOf(player.inventoryLevel)) return Fail(kFailOther);
    // The take doubles as the check that the item is held, so it has to precede the gift of the
    // scrap.
    if (!TakeItem(player, item->id, 1)) return Fail(kFailCondition);
    AddItem(player, kDecomposeItem, 1);
    PlainMap ret;
    ret.Add("pickItemIds", PlainList{kDecomposeItem});
    return Reply(std::move(ret));
  });
}

// ---- equipment ------------------------------------------------------------------------------------

ScriptedReply SandboxItems::EquipItem(const ReceivedRequest& request) {
  const std::optional<PlainMap> body = RequestMap(request);
  const std::optional<std::int64_t> itemType = body ? IntMember(*body, "itemType") : std::nullopt;
  const std::optional<std::int64_t> itemId = body ? IntMember(*body, "itemId") : std::nullopt;
  const PlainValue* unequip = body ? body->Find("isUnequip") : nullptr;
  // The pointer is tested before GetBool is called on it, and the later *unequip->GetBool() relies
  // on this whole test having passed.
  const bool isWellFormed = itemType && itemId && unequip != nullptr && unequip->GetBool() != nullptr;
  return m_rSandbox.Store().Transact(request, [&](SandboxPlayerState& player) {
    SandboxCitizenState* citizen = CitizenOf(player, body, "srl");
    if (!isWellFormed || citizen == nullptr || *itemType < 2 || *itemType > 4) return Fail(kFailBadRequest);
    // This is a reference into the citizen, so the assignments below are what changes the
    // equipment.
    int& worn = WornOf(*citizen, static_cast<int>(*itemType));
    PlainMap ret;
    // Item id 0 selects taking off, and isUnequip must then be true. With another id the flag must
    // be present but its value plays no part.
    if (*itemId == 0) {
      // Taking off.
      const ItemRow* item = ItemOf(worn);
      if (worn == 0 || item == nullptr || !*unequip->GetBool()) return Fail(kFailCondition);
      // Here the comparison is >=, because the item comes back as an extra piece: at level 1, 29
      // held items pass and 30 fail.
      if (Held(player) >= CapacityOf(player.inventoryLevel)) return Fail(kFailCondition);
      // Payment is the last step that can fail, so no rubies go on a refused request. The worn id
      // must then be added to the inventory before it is set to 0.
      if (!SpendRubies(player, item->clearRuby)) return Fail(kFailCurrency);
      AddItem(player, worn, 1);
      worn = 0;
    } else {
      const ItemRow* item = ItemOf(static_cast<int>(*itemId));
      if (item == nullptr || item->type != *itemType || item->useGrade != citizen->grade) return Fail(kFailCondition);
      // The new item is taken before the old one returns. One out and at most one in can't raise
      // the total, so capacity needs no check in this branch.
      if (!TakeItem(player, item->id, 1)) return Fail(kFailCondition);
      if (worn != 0) {
        // The replaced item goes back into the inventory, and the reply says so.
        AddItem(player, worn, 1);
        ret.Add("returnItemId", worn);
      }
      // This comes last because the lines above still need the id of the replaced item.
      worn = item->id;
    }
    ret.Add("updateCharacter", PlainMap({{"rp", citizen->rp}}));
    return Reply(std::move(ret), RubyTotals(player));
  });
}

// ---- the workshop ----------------------------------------------------------------------------------

ScriptedReply SandboxItems::SetItemRecipe(const ReceivedRequest& request) {
  // Starts a recipe for a citizen standing in the workshop. Everything is checked before materials
  // and gold are taken, and CreateItem later finishes the run from the two fields stored on the
  // citizen.
  const std::optional<PlainMap> body = RequestMap(request);
  const std::optional<std::int64_t> recipeId = body ? IntMember(*body, "itemRecipeId") : std::nullopt;
  return m_rSandbox.Store().Transact(request, [&](SandboxPlayerState& player) {
    SandboxCitizenState* citizen = CitizenOf(player, body, "characterSrl");
    if (!recipeId || citizen == nullptr) return Fail(kFailBadRequest);
    const Recipe* recipe = RecipeOf(static_cast<int>(*recipeId));
    const bool isWorkshop = std::find(kWorkshopFloors.begin(), kWorkshopFloors.end(), citizen->floorId) != kWorkshopFloors.end();
    const bool isFound = std::find(player.itemRecipeIds.begin(), player.itemRecipeIds.end(), *recipeId) != player.itemRecipeIds.end();
    // A non-zero itemRecipeId means the citizen is already producing; starting again would
    // overwrite that run and lose its materials.
    if (recipe == nullptr || !isFound || !isWorkshop || !player.IsFloorOpen(citizen->floorId) || citizen->itemRecipeId != 0) {
      return Fail(kFailCondition);
    }
    for (const auto& [id, count] : recipe->materials) {
      const auto held = player.inventory.find(id);
      if (held == player.inventory.end() || held->second < count) return Fail(kFailCondition);
    }
    if (player.gold < recipe->gold) return Fail(kFailCurrency);
    // The result of TakeItem can be ignored because the loop above has confirmed every material.
    for (const auto& [id, count] : recipe->materials) TakeItem(player, id, count);
    player.gold -= recipe->gold;
    // The recipe id marks the citizen as busy, and the start time is what CreateItem measures
    // from.
    citizen->itemRecipeId = recipe->id;
    citizen->taskStartTs = NowSeconds();
    PlainMap ret;
    ret.Add("character", PlainMap({{"shelterRoomTaskStartTs", citizen->taskStartTs}, {"itemRecipeId", recipe->id}}));
    return Reply(std::move(ret), PlainMap({{"gold", player.gold}}));
  });
}

// Hands over the product of a running recipe, either when its time is up or early for rubies, and
// makes the citizen idle again.
ScriptedReply SandboxItems::CreateItem(const ReceivedRequest& request) {
  const std::optional<PlainMap> body = RequestMap(request);
  const std::optional<std::int64_t> recipeId = body ? IntMember(*body, "itemRecipeId") : std::nullopt;
  const bool isAccel = body && BoolMember(*body, "isAccel");
  return m_rSandbox.Store().Transact(request, [&](SandboxPlayerState& player) {
    SandboxCitizenState* citizen = CitizenOf(player, body, "characterSrl");
    if (!recipeId || citizen == nullptr) return Fail(kFailBadRequest);
    // The lookup uses the recipe stored on the citizen, not the requested one. The request must
    // name the same id, and an idle citizen fails because its id 0 has no recipe.
    const Recipe* recipe = RecipeOf(citizen->itemRecipeId);
    if (recipe == nullptr || recipe->id != *recipeId) return Fail(kFailCondition);
    const std::int64_t now = NowSeconds();
    // A run of recipe 1 started at 1000 and asked for at 1100 has 1000 + 300 - 1100 = 200 seconds
    // left. Zero or less means it is done, and then isAccel costs nothing.
    const std::int64_t remaining = citizen->taskStartTs + recipe->seconds - now;
    if (remaining > 0) {
      if (!isAccel) return Fail(kFailCondition);
      // The division drops the fraction, so 200 seconds left cost 200 / 300 + 1 = 1 ruby, exactly
      // 300 cost 2 and 1200 cost 5.
      if (!SpendRubies(player, kAccelRuby * (remaining / kAccelSecond + 1))) return Fail(kFailCurrency);
    }
    AddItem(player, recipe->productId, 1);
    // Clearing the id lets SetItemRecipe accept the citizen again and makes a repeated request
    // fail instead of giving a second product.
    citizen->itemRecipeId = 0;
    citizen->taskStartTs = now;
    PlainMap ret;
    ret.Add("character", PlainMap({{"shelterRoomTaskStartTs", now}}));
    return Reply(std::move(ret), RubyTotals(player));
  });
}

}  // namespace standin
