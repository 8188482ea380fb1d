#pragma once
// The sandbox's items: the inventory upgrade, decomposition, equipment, the workshop's
// recipes and products, for the players of a Sandbox,
// written through its one player state. The item, recipe and level figures are those
// of the sample tables in content/tables.
//
// Answers (the player is the one of the request's "sessId"; an unknown session: 94; a
// payload that lacks a member or has one of the wrong kind: 98):
//   lobby/upgradeInventory {}: the next inventory level for its rubies (free ones first);
//     at the last level: failure type 1; too few rubies: 2. "global": inventoryLevel, ruby,
//     pay_ruby.
//   item/decompose {id}: one held suit, mask or bot is taken apart into one scrap (item
//     101), {"pickItemIds": [101]}; an item not held or of another type: 1; an inventory
//     already over its capacity: 3.
//   character/equipItem {srl, itemType, itemId, isUnequip}:
//     taking off (itemId 0, isUnequip): the worn item of that type returns to the inventory
//     for its grade's clear rubies; nothing worn: 1; an inventory at its capacity: 1; too
//     few rubies: 2. Equipping: a held item of that type for the citizen's grade replaces
//     the worn one, which returns to the inventory ("returnItemId"); an item not held, of
//     another type or grade: 1. Reply {"updateCharacter": {"rp"}}, "global" rubies.
//   shelterFloor/procFactorySetItemRecipe {characterSrl, itemRecipeId}: a citizen in a slot
//     of the open workshop, not producing, starts a found recipe: its materials leave the
//     inventory and its gold the wallet; {"character": {"shelterRoomTaskStartTs",
//     "itemRecipeId"}}, "global" gold. Not in the workshop, busy, an unknown or unfound
//     recipe, missing materials: 1; too little gold: 2.
//   shelterFloor/procFactoryCreateItem {characterSrl, isAccel, itemRecipeId}: the product
//     of the running recipe joins the inventory once its seconds have passed, or at once
//     for PRODUCT_ITEM_ACCEL_RUBY x (remaining / PRODUCT_ITEM_ACCEL_SECOND + 1) rubies with
//     isAccel; {"character": {"shelterRoomTaskStartTs"}}, "global" rubies. Not that
//     recipe: 1; too early: 1; too few rubies: 2.

#include "standin-server/Sandbox.h"
#include "standin-server/StandinServer.h"

namespace standin {

class SandboxItems {
 public:
  /// `sandbox` holds the players; it must outlive this object.
  explicit SandboxItems(Sandbox& sandbox) : m_rSandbox(sandbox) {}

  /// Registers the five answers on `server`.
  void Install(StandinServer& server);
  ScriptedReply UpgradeInventory(const ReceivedRequest& request);
  ScriptedReply DecomposeItem(const ReceivedRequest& request);
  ScriptedReply EquipItem(const ReceivedRequest& request);
  ScriptedReply SetItemRecipe(const ReceivedRequest& request);
  ScriptedReply CreateItem(const ReceivedRequest& request);

  /// The item capacity of an inventory level (0 for a level the table lacks).
  static int CapacityOf(int level);

 private:
  Sandbox& m_rSandbox;
};

}  // namespace standin
