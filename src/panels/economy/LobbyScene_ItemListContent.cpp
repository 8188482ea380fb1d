// The item row: filling, the count selector, the badge and the row actions.

#include "panels/economy/LobbyScene_ItemListContent.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "frame/LanguageManager.h"
#include "frame/SoundManager.h"
#include "frame/SubUtill.h"
#include "json/JsonObject.h"
#include "lobby/LobbyScene_Controller.h"
#include "model/BonusEventManager.h"
#include "model/InventoryManager.h"
#include "model/ItemTexts.h"
#include "frame/PanelUi.h"
#include "panels/citizens/CitizenPanels.h"
#include "panels/economy/EconomyPanels.h"

namespace {

using panelui::SetShown;
using panelui::SetSprite;
using panelui::SetText;

// Fills one item row and runs its count selector and click actions. Init stores the item pair, the
// kind of list and the price label's colour, then draws the shared content; the other methods read
// those fields, so it has to run first. SellCountOpen, FuelCountOpen and CountClose switch the row
// between modes and branch on m_eListState for the inventory and the return bag. Stepping the
// count ends in AfterCountChange, which redraws the number and has the owning panel add up its
// total again.
std::string Text(std::string_view key) { return LanguageManager::GetInst().GetText(key); }

std::string ItemName(int id) { return Text("ITEM_" + std::to_string(id)); }

// Any grade other than 2 or 3 falls to the normal event, which includes the grade 1 used when item
// data is missing.
BonusEventType FuelEventOf(int grade) {
  if (grade == 2) return BonusEventType::FUEL_RARE;
  if (grade == 3) return BonusEventType::FUEL_UNIQUE;
  return BonusEventType::FUEL_NORMAL;
}

/// At most two decimals, trailing zeros dropped ("1.5", "2", "1.25").
std::string TwoDecimals(float value) {
  char buffer[32];
  // The fixed two decimals put a point in the text, and that is where the stripping of zeros
  // stops: 10 is printed as 10.00, cut to "10." and then to "10", keeping its own zero.
  std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value));
  std::string text(buffer);
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

}  // namespace

// Looks the data up afresh on each call and may return null for an unknown id, so callers test the
// result.
ItemManager::ItemDataPtr LobbyScene_ItemListContent::ItemRow() const {
  return ItemManager::GetInst().GetItemData(m_pItemOwn.m_iId);
}

// --- filling --------------------------------------------------------------------------------

void LobbyScene_ItemListContent::Init(const ItemManager::Item& itemOwn, State listState, int itemType) {
  m_pItemOwn = itemOwn;
  m_eListState = listState;
  m_iItemType = itemType;
  engine::GameObject& row = GetGameObject();
  // Turned off for every kind of list; the later steps show again only what this list needs.
  for (const char* name : {"DecomposeBtn", "SellCount", "Up"}) SetShown(row, name, false);
  // Must be read before a mode paints the label: FuelCountOpen can turn it yellow, and this colour
  // is what both modes restore.
  prevColor = panelui::LabelAt(row, "Gold").GetColor();
  BaseSet();
  if (m_eListState == State::Equip) {
    EquipSet();
    SetShown(row, "Gold", false);
    SetShown(row, "Sprite", false);
  } else {
    CountClose();
  }
}

void LobbyScene_ItemListContent::BaseSet() {
  engine::GameObject& row = GetGameObject();
  // With false the badge is only hidden, so the grade passed here plays no part.
  SetEventObject(false, 0);
  const auto item = ItemRow();
  const int grade = item ? item->m_iGrade : 1;
  SetSprite(row, "", grade == 3 ? "lobby_content_box_small_uniq"
                                : grade == 2 ? "lobby_content_box_small_rare" : "lobby_content_box_small");
  SetSprite(row, "ItemImg", grade == 3 ? "lobby_content_profilebox_uniq"
                                       : grade == 2 ? "lobby_content_profilebox_rare" : "lobby_content_profilebox");
  SetText(row, "Name", "[ " + ItemName(m_pItemOwn.m_iId) + " ]");
  SetText(row, "Count", "X " + std::to_string(m_pItemOwn.m_iCount));
  SetShown(row, "Gold", false);
  SetShown(row, "Sprite", false);
  SetShown(row, "Pillage", item && !item->m_isPillage);
  SetShown(row, "ItemImg", true);
  if (item) {
    const auto [sprite, atlas] = itemtexts::RowIcon(*item);
    // An empty sprite name leaves the icon as it was.
    if (!sprite.empty()) SetSprite(row, "ItemImg/Img", sprite, atlas);
  }
  AbilitySet();
}

void LobbyScene_ItemListContent::AbilitySet() {
  engine::GameObject& row = GetGameObject();
  const auto item = ItemRow();
  // Without item data the columns are built from an empty list, and all four labels are still
  // written.
  const itemtexts::AbilityColumns columns =
      itemtexts::Columns(item ? itemtexts::AbilityLines(*item) : std::vector<std::pair<std::string, std::string>>{});
  SetText(row, "AbilityName1", columns.names[0]);
  SetText(row, "AbilityValue1", columns.values[0]);
  SetText(row, "AbilityName2", columns.names[1]);
  SetText(row, "AbilityValue2", columns.values[1]);
}

void LobbyScene_ItemListContent::EquipSet() {
  LobbyScene_Controller* lobby = LobbyScene_Controller::Find();
  const auto item = ItemRow();
  // Returning early leaves the "Up" marker hidden, as Init set it.
  if (lobby == nullptr || !lobby->m_pSelectCharacter || !item) return;
  const auto worn = lobby->m_pSelectCharacter->GetEquipItemData(item->m_iType);
  const ItemManager& items = ItemManager::GetInst();
  bool isUp = false;
  if (item->m_iType == 2 || item->m_iType == 3) {
    auto plusRp = [&](const ItemManager::ItemData& data) {
      if (data.m_iType == 2) {
        const auto suit = items.GetSuitItemDataByItemId(data.m_iId);
        return suit ? suit->m_iPlusRp : 0;
      }
      const auto mask = items.GetMaskItemDataByItemId(data.m_iId);
      return mask ? mask->m_iPlusRp : 0;
    };
    // An empty slot makes any suit or mask an improvement, even one with a bonus of 0. Against a
    // worn one the bonus must be strictly higher, so an equal item gets no marker.
    isUp = !worn || plusRp(*item) > plusRp(*worn);
  } else if (item->m_iType == 4) {
    auto perSecond = [&](const ItemManager::ItemData& data) {
      const auto bot = items.GetBotItemDataByItemId(data.m_iId);
      // Attacks per second times damage: a delay of 0.5 with damage 10 gives 20 and beats a delay
      // of 1 with damage 15. Missing bot data counts as 0.
      return bot ? (1.0f / bot->m_fAttackDelay) * static_cast<float>(bot->m_iAttackDamage) : 0.0f;
    };
    isUp = !worn || perSecond(*item) > perSecond(*worn);
  }
  SetShown(GetGameObject(), "Up", isUp);
}

// --- count selector ---------------------------------------------------------------------------

void LobbyScene_ItemListContent::SellCountOpen() {
  engine::GameObject& row = GetGameObject();
  const auto item = ItemRow();
  // An item that cannot be sold shows no price; its selector stays hidden further down as well.
  if (item && item->m_isSell) {
    const auto grade = ItemManager::GetInst().GetItemGrade(item->m_iType, item->m_iGrade, item->m_iGradeLevel);
    SetShown(row, "Sprite", true);
    SetSprite(row, "Sprite", "lobby_icon_gold");
    SetShown(row, "Gold", true);
    SetText(row, "Gold", std::to_string(grade ? grade->m_iSellGold : 0));
    // The label may still be yellow from the fuel mode.
    panelui::SetColor(row, "Gold", prevColor);
  }
  // The mark gives way while counts are picked; CountClose works it out again from the item data.
  SetShown(row, "Pillage", false);
  if (m_eListState == State::Inventory) InventoryCountOpen();
  if (m_eListState == State::Return) ReturnCountOpen();
}

void LobbyScene_ItemListContent::FuelCountOpen() {
  engine::GameObject& row = GetGameObject();
  const auto item = ItemRow();
  if (item && item->m_isSell) {
    const auto grade = ItemManager::GetInst().GetItemGrade(item->m_iType, item->m_iGrade, item->m_iGradeLevel);
    const int fuel = grade ? grade->m_iSellFuel : 0;
    SetShown(row, "Sprite", true);
    SetSprite(row, "Sprite", "lobby_icon_fuel");
    SetShown(row, "Gold", true);
    // With a running event the row shows the factors and not the product, for example "10 x 1.5"
    // in yellow.
    if (const auto event = BonusEventManager::Instance().FindEventItem(FuelEventOf(item->m_iGrade))) {
      SetText(row, "Gold", std::to_string(fuel) + " x " + TwoDecimals(event->value));
      panelui::SetColor(row, "Gold", SubUtill::GetColor(ColorPreset::Yellow));
    } else {
      SetText(row, "Gold", std::to_string(fuel));
      panelui::SetColor(row, "Gold", prevColor);
    }
  }
  SetShown(row, "Pillage", false);
  // Needed besides the resets in the two openers, because ReturnCountOpen leaves before its own
  // reset when the item cannot be sold.
  m_iCount = 0;
  if (m_eListState == State::Inventory) InventoryCountOpen();
  if (m_eListState == State::Return) ReturnCountOpen();
}

void LobbyScene_ItemListContent::CountClose() {
  engine::GameObject& row = GetGameObject();
  SetShown(row, "Gold", false);
  SetShown(row, "Sprite", false);
  const auto item = ItemRow();
  SetShown(row, "Pillage", item && !item->m_isPillage);
  if (m_eListState == State::Inventory) InventoryCountClose();
  if (m_eListState == State::Return) ReturnCountClose();
}

void LobbyScene_ItemListContent::ReturnCountOpen() {
  const auto item = ItemRow();
  if (!item || !item->m_isSell) return;
  m_iCount = 0;
  SetShown(GetGameObject(), "SellCount", true);
  BundleItemCountUpdate();
  CountColorUpdate();
}

void LobbyScene_ItemListContent::InventoryCountOpen() {
  m_iCount = 0;
  // The decompose button and the counter exclude each other: InventoryCountClose hides the counter
  // and offers the button again.
  SetShown(GetGameObject(), "DecomposeBtn", false);
  // An item that cannot be sold gets no counter, as in the explore return list: it has no
  // price, so it takes no part in a bundle.
  const auto item = ItemRow();
  SetShown(GetGameObject(), "SellCount", item && item->m_isSell);
  BundleItemCountUpdate();
  CountColorUpdate();
}

void LobbyScene_ItemListContent::ReturnCountClose() { SetShown(GetGameObject(), "SellCount", false); }

void LobbyScene_ItemListContent::InventoryCountClose() {
  const auto item = ItemRow();
  // Types 2 to 4 are the suits, masks and bots of the inventory tabs; materials, type 1, get no
  // button.
  SetShown(GetGameObject(), "DecomposeBtn", item && item->m_iType >= 2 && item->m_iType <= 4);
  SetShown(GetGameObject(), "SellCount", false);
}

void LobbyScene_ItemListContent::BundleItemCountUp() {
  ++m_iCount;
  // Wraps past the held amount: with 3 held, a step up from 3 gives 4 and so 0.
  if (m_iCount > m_pItemOwn.m_iCount) m_iCount = 0;
  AfterCountChange();
}

void LobbyScene_ItemListContent::BundleItemCountDown() {
  --m_iCount;
  // The opposite wrap: a step down from 0 jumps to the full held amount, a quick way to pick the
  // whole stack.
  if (m_iCount < 0) m_iCount = m_pItemOwn.m_iCount;
  AfterCountChange();
}

void LobbyScene_ItemListContent::AfterCountChange() {
  BundleItemCountUpdate();
  CountColorUpdate();
  LobbyScene_Controller* lobby = LobbyScene_Controller::Find();
  if (lobby == nullptr) return;
  // The owning panel is reached through the controller by the kind of list, not through the row's
  // parents; in the other list states no total is updated.
  if (m_eListState == State::Inventory && lobby->m_pItemListPanel != nullptr) {
    if (auto* panel = lobby->m_pItemListPanel->GetComponent<LobbyScene_InventoryPanel>()) panel->UpdateBundleTotal();
  } else if (m_eListState == State::Return && lobby->m_pExploreReturnPanel != nullptr) {
    if (auto* panel = lobby->m_pExploreReturnPanel->GetComponent<LobbyScene_ExploreReturnPanel>()) {
      panel->UpdateBundleTotal();
    }
  }
}

void LobbyScene_ItemListContent::BundleItemCountUpdate() { SetText(GetGameObject(), "SellCount/Count", std::to_string(m_iCount)); }

void LobbyScene_ItemListContent::CountColorUpdate() {
  constexpr engine::ui::Color kChosen{1.0f, 0.92f, 0.0f, 1.0f};
  panelui::SetColor(GetGameObject(), "SellCount/Count", m_iCount > 0 ? kChosen : panelui::kOrdinary);
}

void LobbyScene_ItemListContent::SetEventObject(bool isActive, int grade) {
  if (m_EventObject == nullptr) return;
  // Hidden first, so a repeated call also takes the badge away once the event has ended.
  m_EventObject->SetActive(false);
  if (isActive && BonusEventManager::Instance().FindEventItem(FuelEventOf(grade))) m_EventObject->SetActive(true);
}

// --- row actions -----------------------------------------------------------------------------------

void LobbyScene_ItemListContent::OnClick() {
  if (m_eListState != State::Equip) return;
  LobbyScene_Controller* lobby = LobbyScene_Controller::Find();
  const auto item = ItemRow();
  if (lobby == nullptr || !item || !lobby->m_pSelectCharacter) return;
  // Only an item the player holds, of the slot's type, can be picked.
  const auto& held = InventoryManager::GetInst().m_lItemInventory;
  // The row holds a copy made at Init, so the present inventory is asked; an entry with a count of
  // 0 does not count as held.
  const bool isHeld = std::any_of(held.begin(), held.end(),
                                  [&](const ItemManager::Item& entry) { return entry.m_iId == item->m_iId && entry.m_iCount > 0; });
  if (item->m_iType != m_iItemType || !isHeld) return;
  SoundManager::Instance().PlayShot("dh_button");
  // Stored on the controller because the dialog below is given only a text and a state, not the
  // item.
  lobby->m_pSelectItem = item;
  const LanguageManager& lang = LanguageManager::GetInst();
  const CharacterManager::CharacterOwn& citizen = *lobby->m_pSelectCharacter;
  std::string text;
  if (citizen.isEquipItem(m_iItemType)) {
    const auto worn = citizen.GetEquipItemData(m_iItemType);
    if (worn && worn->m_iId == item->m_iId) {
      lobby->OpenOkPanel(Text("ALLREADY_SAME_EQUIP_ITEM"), UI_Ok::State::Normal);
      return;
    }
    // The slot can be taken while its item data is not found; the old name is then left empty.
    text = lang.GetText("CHANGE_ITEM", worn ? ItemName(worn->m_iId) : "", ItemName(item->m_iId));
  } else {
    text = lang.GetText("EQUIP_ITEM", citizen.m_pData->m_strName, ItemName(item->m_iId));
  }
  lobby->OpenOkCancelPanel(text, UI_OkCancel::State::EquipItem, true, nullptr);
}

void LobbyScene_ItemListContent::DecomposeItem() {
  LobbyScene_Controller* lobby = LobbyScene_Controller::Find();
  if (lobby == nullptr) return;
  const InventoryManager& inventory = InventoryManager::GetInst();
  const auto level = inventory.GetInventoryData(inventory.m_iNowInventoryLevel);
  // Refuses only above the capacity: 51 of 50 is stopped, 50 of 50 passes. With no data row for
  // the level the check is skipped.
  if (level && inventory.GetNowItemCount() > level->m_iCount) {
    lobby->OpenOkPanel(Text("LACK_INVENTORY"), UI_Ok::State::Normal);
    return;
  }
  auto side = std::make_shared<TolvyJson::JsonObjectCollection>();
  // The id travels with the dialog, since the DecomposeItem state alone does not say which row
  // asked.
  side->Add(std::make_shared<TolvyJson::JsonNumericValue>("id", m_pItemOwn.m_iId));
  lobby->OpenOkCancelPanel(LanguageManager::GetInst().GetText("DECOMPOSE_ITEM", ItemName(m_pItemOwn.m_iId)),
                           UI_OkCancel::State::DecomposeItem, true, side);
}
