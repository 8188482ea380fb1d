// The bundle rule of the item lists: rows, total, all-select, picks and the rare check; the
// bars of a bundle mode, the fuel's unlock, the rare-item question and the request.

#include "panels/economy/ItemBundle.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "data/GlobalManager.h"
#include "data/MapManager.h"
#include "engine/core/GameObject.h"
#include "frame/LanguageManager.h"
#include "frame/PanelUi.h"
#include "lobby/LobbyScene_Controller.h"
#include "lobby/LobbyScene_WebRequest.h"
#include "model/BonusEventManager.h"
#include "model/ItemManager.h"
#include "panels/economy/LobbyScene_ItemListContent.h"

namespace itembundle {

// Looks at the direct children only and skips those without the row component, so headers or
// spacers may sit in the same table. The pointers do not own the rows: collect them again after
// the table is rebuilt.
std::vector<LobbyScene_ItemListContent*> Rows(engine::GameObject* table) {
  std::vector<LobbyScene_ItemListContent*> rows;
  if (table == nullptr) return rows;
  for (std::size_t i = 0; i < table->GetChildCount(); ++i) {
    if (auto* row = table->GetChild(i).GetComponent<LobbyScene_ItemListContent>()) rows.push_back(row);
  }
  return rows;
}

bool IsBundleItem(const LobbyScene_ItemListContent& row) {
  // An id missing from the catalogue yields null and counts as not sellable. Code that has passed
  // this check for a row may therefore use the item data without testing it again, as Total does.
  const ItemManager::ItemDataPtr item = ItemManager::GetInst().GetItemData(row.m_pItemOwn.m_iId);
  return item && item->m_isSell;
}

int Total(const std::vector<LobbyScene_ItemListContent*>& rows, bool isFuel, bool isEventFuel) {
  const ItemManager& items = ItemManager::GetInst();
  // Summed in 64 bits so that a large bundle cannot wrap before the final clamp: 50,000 items at
  // 50,000 each make 2,500,000,000, which is returned as 2,147,483,647.
  std::int64_t total = 0;
  for (const LobbyScene_ItemListContent* row : rows) {
    if (row->GetCount() <= 0 || !IsBundleItem(*row)) continue;
    const ItemManager::ItemDataPtr item = items.GetItemData(row->m_pItemOwn.m_iId);
    const ItemManager::ItemGradePtr grade = items.GetItemGrade(item->m_iType, item->m_iGrade, item->m_iGradeLevel);
    // A grade without a price row adds nothing to the sum.
    if (!grade) continue;
    std::int64_t unit = grade->m_iSellGold;
    // The event acts on the price of one unit, before the multiplication: if it raises 10 to 15,
    // three items give 45. For a sale isEventFuel has no effect.
    if (isFuel) {
      unit = isEventFuel ? BonusEventManager::Instance().CalcEventApplyValue_Grade(item->m_iGrade, grade->m_iSellFuel)
                         : grade->m_iSellFuel;
    }
    total += static_cast<std::int64_t>(row->GetCount()) * unit;
  }
  return static_cast<int>(std::clamp<std::int64_t>(total, 0, std::numeric_limits<int>::max()));
}

// Rows that cannot be sold keep the count they have. The count is set before the two refresh calls
// so that label and colour follow the new value.
void SelectAll(const std::vector<LobbyScene_ItemListContent*>& rows) {
  for (LobbyScene_ItemListContent* row : rows) {
    if (!IsBundleItem(*row)) continue;
    row->SetCount(row->m_pItemOwn.m_iCount);
    row->BundleItemCountUpdate();
    row->CountColorUpdate();
  }
}

// Applies the same two conditions as Total, a count above 0 and a sellable item. Entries are not
// merged: two rows of the same item id give two pairs.
std::vector<std::pair<int, int>> Picks(const std::vector<LobbyScene_ItemListContent*>& rows) {
  std::vector<std::pair<int, int>> picks;
  for (const LobbyScene_ItemListContent* row : rows) {
    if (row->GetCount() > 0 && IsBundleItem(*row)) picks.emplace_back(row->m_pItemOwn.m_iId, row->GetCount());
  }
  return picks;
}

// Grades 2 and up count as rare. An unknown id does not, and an empty list answers false.
bool HasRare(const std::vector<std::pair<int, int>>& picks) {
  const ItemManager& items = ItemManager::GetInst();
  return std::any_of(picks.begin(), picks.end(), [&](const auto& pick) {
    const ItemManager::ItemDataPtr item = items.GetItemData(pick.first);
    return item && item->m_iGrade > 1;
  });
}

// Not a pure query: a locked map opens the popup on every call, so ask only when the player tries
// to make fuel. A map id that is not in the data counts as locked, and without a lobby the answer
// is false with no popup.
bool IsFuelOpen() {
  const int mapId = GlobalManager::GetInst().GetConstValue_Int("INVASION_UNLOCK_MAP_ID");
  const MapManager::MapDataPtr map = MapManager::GetInst().GetMapData(mapId);
  if (map && !map->m_isLock) return true;
  if (LobbyScene_Controller* lobby = LobbyScene_Controller::Find()) {
    const LanguageManager& lang = LanguageManager::GetInst();
    lobby->OpenOkPanel(lang.GetText("FUEL_UNLOCK_WARNING", lang.GetText("MAP_" + std::to_string(mapId))), UI_Ok::State::Normal);
  }
  return false;
}

void ShowMode(engine::GameObject* bundleBtns, engine::GameObject* bundleBack,
              const std::vector<LobbyScene_ItemListContent*>& rows, Mode mode) {
  const bool isBundle = mode != Mode::Normal;
  // The two bars exclude each other; either may be null, and the rows are still switched.
  if (bundleBtns != nullptr) bundleBtns->SetActive(!isBundle);
  if (bundleBack != nullptr) {
    bundleBack->SetActive(isBundle);
    // One bar serves both modes, so caption and picture are written at each opening. On leaving
    // they stay as they were, since the bar is hidden.
    if (isBundle) {
      const bool isSell = mode == Mode::Sell;
      panelui::SetText(*bundleBack, "OkBtn/Label", LanguageManager::GetInst().GetText(isSell ? "SELL" : "CHARGE"));
      panelui::SetSprite(*bundleBack, "Sprite", isSell ? "lobby_icon_gold" : "lobby_icon_fuel");
    }
  }
  for (LobbyScene_ItemListContent* row : rows) {
    if (mode == Mode::Sell) {
      row->SellCountOpen();
    } else if (mode == Mode::Fuel) {
      row->FuelCountOpen();
    } else {
      row->CountClose();
    }
  }
}

void ShowTotal(engine::GameObject* bundleBack, int total) {
  if (bundleBack != nullptr) panelui::SetText(*bundleBack, "Label", std::to_string(total));
}

bool AskRare(const std::vector<std::pair<int, int>>& picks, Mode mode) {
  LobbyScene_Controller* lobby = LobbyScene_Controller::Find();
  // Normal has to be ruled out first, because the choice below treats everything that is not Fuel
  // as a sale. False means no question was opened, so nothing is waiting for an answer.
  if (mode == Mode::Normal || lobby == nullptr || !HasRare(picks)) return false;
  const bool isFuel = mode == Mode::Fuel;
  lobby->OpenOkCancelPanel(LanguageManager::GetInst().GetText(isFuel ? "RARE_ITEM_FUEL_WARNING" : "RARE_ITEM_SELL_WARNING"),
                           isFuel ? UI_OkCancel::State::RareFuel : UI_OkCancel::State::RareSell, true, nullptr);
  return true;
}

void Send(const std::vector<std::pair<int, int>>& picks, Mode mode, int srl) {
  LobbyScene_Controller* lobby = LobbyScene_Controller::Find();
  // An empty bundle stops here, so no request goes out without items. Normal passes this line but
  // matches neither branch below.
  if (lobby == nullptr || lobby->m_pLobbyWebRequest == nullptr || picks.empty()) return;
  if (mode == Mode::Fuel) {
    lobby->m_pLobbyWebRequest->FuelItmes(picks, srl);
  } else if (mode == Mode::Sell) {
    lobby->m_pLobbyWebRequest->SellItems(picks, srl);
  }
}

}  // namespace itembundle
