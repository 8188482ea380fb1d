#pragma once
// LobbyScene_ItemListContent: the one row of every lobby item list (inventory, explore
// return bag, equipment pick, decompose result, challenge item condition). A row shows one
// {item id, count} pair with its grade frame, name, count, icon and stat summary and, by
// list, an "Up" marker, a price with a count selector, a decompose button and a badge.
//
// Sections of the .cpp: filling (Init, BaseSet, AbilitySet, EquipSet), the count selector,
// the badge, the row actions (OnClick, DecomposeItem).
//
// Layout contract: the children named in BuildItemListContent (EconomyPanelBuilders.h).

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/UiTypes.h"
#include "model/ItemManager.h"

class LobbyScene_Controller;

class LobbyScene_ItemListContent : public engine::Component {
 public:
  enum class State : int { Equip = 0, Return = 1, Inventory = 2, Fuel = 3, Decompose = 4, ChallengeCondtion = 5 };

  /// Fills the row. The row keeps its own copy of the pair as it stood at Init (lists are
  /// rebuilt whenever their entries change).
  void Init(const ItemManager::Item& itemOwn, State listState, int itemType);
  void BaseSet();
  void EquipSet();
  void AbilitySet();

  // --- count selector ------------------------------------------------------------------------
  void SellCountOpen();
  void FuelCountOpen();
  void CountClose();
  void ReturnCountOpen();
  void InventoryCountOpen();
  void ReturnCountClose();
  void InventoryCountClose();
  void BundleItemCountUp();
  void BundleItemCountDown();
  void BundleItemCountUpdate();
  void CountColorUpdate();
  int GetCount() const { return m_iCount; }
  void SetCount(int count) { m_iCount = count; }

  /// Hides the badge; with `isActive` shows it while the fuel event of `grade` runs.
  void SetEventObject(bool isActive, int grade);

  // --- row actions --------------------------------------------------------------------------
  void OnClick();
  void DecomposeItem();

  ItemManager::Item m_pItemOwn;
  /// The bonus-event badge (scene).
  engine::GameObject* m_EventObject = nullptr;
  int m_iItemType = 0;
  int m_iCount = 0;
  State m_eListState = State::Inventory;
  engine::ui::Color prevColor{};

 private:
  ItemManager::ItemDataPtr ItemRow() const;
  void AfterCountChange();
};
