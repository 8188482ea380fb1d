// The work-slot rows of the citizen list cell: drawing by slot state and room kind, the
// workshop and living-quarters timers with their ruby prices, and the row's operations.

#include <algorithm>
#include <string>

#include "data/GlobalManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "frame/LanguageManager.h"
#include "frame/SubUtill.h"
#include "frame/UI_FeedbackPanel.h"
#include "lobby/LobbyScene_Controller.h"
#include "lobby/LobbyScene_Room.h"
#include "lobby/LobbyScene_WebRequest.h"
#include "model/InventoryManager.h"
#include "model/ItemManager.h"
#include "net/PlayerManager.h"
#include "frame/PanelUi.h"
#include "panels/citizens/LobbyScene_CitizenListContent.h"
#include "panels/rooms/LobbyScene_RoomPanel.h"
#include "platform/Settings.h"

namespace {

using State = LobbyScene_CitizenListContent::State;
using panelui::SetShown;
using panelui::SetText;

// Decides what a work slot shows and handles the buttons on it. SlotSet finds out from the
// selected floor whether the slot is open and who works there, and stores both in m_isSlotOpen and
// the cell's record. It has to run before the two timer methods, which dereference that occupant
// and are called again from Update. The operations start from the same occupant, mostly make it
// the lobby's selection, and then send a request or open a dialog. Ruby prices are worked out
// afresh when a button is pressed, by the same formula the timers display.
std::string Text(std::string_view key) { return LanguageManager::GetInst().GetText(key); }
int Global(std::string_view key) { return GlobalManager::GetInst().GetConstValue_Int(key); }

/// Sets a label only when its text changed, so a running timer allocates nothing between
/// changes of its figures.
void SetIfChanged(const engine::GameObject& row, std::string_view path, const std::string& text) {
  engine::ui::Label& label = panelui::LabelAt(row, path);
  if (label.GetText() != text) label.SetText(text);
}

/// Seconds left of a living-quarters stay: the time to heal every point missing when it
/// began, less the time spent.
std::int64_t CureRemaining(const CharacterManager::CharacterOwn& citizen) {
  // With a start at 1000, 2 seconds per point and 30 points missing, the stay ends at 1060, so 15
  // seconds are left at 1045. Past the end the result turns negative. The missing points come from
  // the stored m_iHp, not from GetNowHp, because the elapsed time is already subtracted here.
  const int missing = CharacterManager::GetInst().GetMaxHp(citizen) - citizen.m_iHp;
  return citizen.m_iSlotStartTime + static_cast<std::int64_t>(Global("HP_ONE_CURE_BY_SECOND")) * missing -
         SubUtill::GetServerTime();
}

// The prefixes for types 2 to 4 are the ones ItemSet uses for worn equipment, so both places must
// change together. Type 1 pictures come from a different atlas, which SlotSet selects.
std::string ProductPicture(const ItemManager::ItemData& item) {
  switch (item.m_iType) {
    case 1: return "item_" + item.m_strResName;
    case 2: return "inven_" + item.m_strResName;
    case 3: return "inven_mask_" + item.m_strResName;
    case 4: return "inven_pet_" + item.m_strResName;
    default: return {};
  }
}

}  // namespace

// SlotPlace is left out despite its name: its rows show citizens to choose from, and OnClick must
// treat them as citizen rows.
bool LobbyScene_CitizenListContent::IsSlotRow(State type) {
  return type == State::SlotCreate || type == State::SlotProduct || type == State::SlotLive || type == State::SlotGate;
}

std::int64_t LobbyScene_CitizenListContent::AccelRubyCost(std::int64_t remaining, int seconds, int ruby) {
  // With 125 seconds left, 60 seconds per step and 2 rubies, 125 / 60 gives 2, one more makes 3,
  // and the price is 6. Even the last 59 seconds cost one full step, 2 rubies. Widening ruby first
  // keeps the product in 64 bits.
  return static_cast<std::int64_t>(ruby) * (remaining / std::max(seconds, 1) + 1);
}

RoomManager::RoomFloorDataPtr LobbyScene_CitizenListContent::SelectedFloor() const {
  LobbyScene_Controller* lobby = LobbyScene_Controller::Find();
  // The floor data can itself be null for a selected room, so callers have to test the result in
  // every case.
  if (lobby == nullptr || lobby->m_pSelectRoom == nullptr) return nullptr;
  return lobby->m_pSelectRoom->m_pFloorData;
}

// --- drawing ------------------------------------------------------------------------------------

void LobbyScene_CitizenListContent::SlotSet() {
  engine::GameObject& row = GetGameObject();
  m_isSlotOpen = false;
  // The record outlives a redraw and may still name a worker who has left, so the occupant is
  // cleared and looked up again. The early returns below then leave it null, which stops Update
  // and the buttons.
  m_pCellData->m_pCharacterOwn = nullptr;
  SetShown(row, "SlotState", true);
  for (const char* name : {"Create", "Product", "Live", "EmptySlot", "LockSlot", "CancelBtn"}) {
    SetShown(row, std::string("SlotState/") + name, false);
  }
  // The citizen's parts stay hidden on an empty or locked slot.
  for (const char* name : {"BackGround", "Name", "CitizenImg", "Rp", "Hp", "Exp", "Level", "Job", "Happiness", "AbilityGrid"}) {
    SetShown(row, name, false);
  }
  const RoomManager::RoomFloorDataPtr floor = SelectedFloor();
  // Slot 0 merely stands in when the record has no slot data; the test of m_pSlotData further down
  // keeps such a row locked whatever the level lists.
  const int slot = m_pCellData->m_pSlotData ? m_pCellData->m_pSlotData->m_iSlot : 0;
  if (floor) {
    if (const RoomManager::RoomLevelDataList* levels = RoomManager::GetInst().GetRoomLevelData(floor->m_iShelterRoomId)) {
      // The slots are read from the entry for the floor's current level. If no entry matches, or
      // the room has no level data, the slot stays closed and is drawn as locked.
      const auto level = std::find_if(levels->begin(), levels->end(),
                                      [&](const auto& entry) { return entry && entry->m_iLevel == floor->m_iLevel; });
      if (level != levels->end()) {
        const auto& slots = (*level)->m_aSlot;
        m_isSlotOpen = m_pCellData->m_pSlotData && std::find(slots.begin(), slots.end(), slot) != slots.end();
      }
    }
  }
  if (!m_isSlotOpen) {
    SetShown(row, "SlotState/LockSlot", true);
    return;
  }
  // An open slot implies that floor is not null, since m_isSlotOpen is set only inside that test.
  // Storing the worker in the record is what lets UpdateData draw the equipment and Update run the
  // timers.
  const auto worker = floor->m_dWorkSlotList.find(slot);
  if (worker != floor->m_dWorkSlotList.end()) m_pCellData->m_pCharacterOwn = worker->second;
  const State type = m_pCellData->m_eListType;
  // A map entry holding a null citizen is treated like no entry at all and also shows the empty
  // slot.
  if (!m_pCellData->m_pCharacterOwn) {
    SetShown(row, "SlotState/EmptySlot", true);
    const char* key = type == State::SlotCreate    ? "CREATE_EMPTY_SLOT"
                      : type == State::SlotProduct ? "PRODUCT_EMPTY_SLOT"
                      : type == State::SlotLive    ? "LIVE_EMPTY_SLOT"
                                                   : "GATE_EMPTY_SLOT";
    SetText(row, "SlotState/EmptySlot/Label", Text(key));
    return;
  }
  // Only these three need switching back on here; BaseSet shows or hides the statistics itself,
  // depending on automatic exploration.
  for (const char* name : {"BackGround", "Name", "CitizenImg"}) SetShown(row, name, true);
  SetShown(row, "SlotState/CancelBtn", true);
  BaseSet();
  const CharacterManager::CharacterOwn& citizen = *m_pCellData->m_pCharacterOwn;
  switch (type) {
    case State::SlotCreate: {
      SetShown(row, "SlotState/Create", true);
      const auto room = RoomManager::GetInst().GetRoomData(floor->m_iShelterRoomId);
      const auto gold = LobbyScene_RoomPanel::ProductGold(room.get(), citizen);
      SetText(row, "SlotState/Create/GoldBtn/Label", "+" + std::to_string(gold.Total()));
      break;
    }
    case State::SlotProduct:
      SetShown(row, "SlotState/Product", true);
      // Both alternatives are hidden first, so that a recycled row shows either the running job or
      // the recipe button and never both.
      SetShown(row, "SlotState/Product/Item", false);
      SetShown(row, "SlotState/Product/SelectBtn", false);
      if (citizen.m_isSlotStart) {
        SetShown(row, "SlotState/Product/Item", true);
        SetText(row, "SlotState/Product/Item/Label", Text("CHARACTER_STATE_PRODUCT_ITEM"));
        const auto recipe = ItemManager::GetInst().GetItemRecipeData(citizen.m_iProductItemRecipeId);
        // A missing recipe or item leads to no picture name rather than a null dereference.
        const auto item = recipe ? ItemManager::GetInst().GetItemData(recipe->m_iProductItemId) : nullptr;
        const std::string picture = item ? ProductPicture(*item) : std::string();
        panelui::SetSprite(row, "SlotState/Product/Item/Item/Img", picture, item && item->m_iType == 1 ? "item" : "inven");
        // Called at once so the time and price are right as soon as the row is drawn, without
        // waiting for the next Update.
        ProductRoomSlotUpdate();
      } else {
        SetShown(row, "SlotState/Product/SelectBtn", true);
        SetShown(row, "SlotState/Product/SelectBtn/New", platform::Settings::Get().GetInt("NewRecipe") == 1);
      }
      break;
    case State::SlotLive:
      SetShown(row, "SlotState/Live", true);
      LiveRoomSlotUpdate();
      break;
    // Gate slots have no block of their own and show just the common parts with the cancel button.
    default:
      break;
  }
}

// Shows either the ruby button with the time left or the finished state. SlotSet calls it when
// drawing and Update calls it for as long as the job is marked started, so the change to finished
// needs no new record.
void LobbyScene_CitizenListContent::ProductRoomSlotUpdate() {
  engine::GameObject& row = GetGameObject();
  SetShown(row, "SlotState/Product/Item/RubyProductBtn", false);
  SetShown(row, "SlotState/Product/Item/CompleteProductBtn", false);
  const CharacterManager::CharacterOwn& citizen = *m_pCellData->m_pCharacterOwn;
  const auto recipe = ItemManager::GetInst().GetItemRecipeData(citizen.m_iProductItemRecipeId);
  // Without a recipe the work time counts as 0, so the job is shown as finished once server time
  // reaches its start.
  const int workTime = recipe ? recipe->m_iNeedTime : 0;
  const std::int64_t now = SubUtill::GetServerTime();
  // For a job of 600 seconds started at 1000, server time 1600 is already complete. At 1450 there
  // are 150 seconds left and the bar stands at 0.25, running down towards empty.
  if (now - citizen.m_iSlotStartTime >= workTime) {
    SetShown(row, "SlotState/Product/Item/CompleteProductBtn", true);
    panelui::SetBar(row, "SlotState/Product/Item/RemainTime/Slider", 0.0f);
    SetIfChanged(row, "SlotState/Product/Item/RemainTime/Label", Text("COMPLETE"));
    return;
  }
  SetShown(row, "SlotState/Product/Item/RubyProductBtn", true);
  const std::int64_t remaining = workTime + citizen.m_iSlotStartTime - now;
  const std::int64_t price =
      AccelRubyCost(remaining, Global("PRODUCT_ITEM_ACCEL_SECOND"), Global("PRODUCT_ITEM_ACCEL_RUBY"));
  SetIfChanged(row, "SlotState/Product/Item/RubyProductBtn/RubyCount", std::to_string(price));
  panelui::SetBar(row, "SlotState/Product/Item/RemainTime/Slider",
                  static_cast<float>(remaining) / static_cast<float>(workTime));
  SetIfChanged(row, "SlotState/Product/Item/RemainTime/Label",
               SubUtill::GetStringTimeBySecond(static_cast<float>(remaining)));
}

void LobbyScene_CitizenListContent::LiveRoomSlotUpdate() {
  engine::GameObject& row = GetGameObject();
  const CharacterManager::CharacterOwn& citizen = *m_pCellData->m_pCharacterOwn;
  const CharacterManager& characters = CharacterManager::GetInst();
  // At full HP only the ruby button disappears; the worker stays in the slot until cancelled.
  if (characters.GetNowHp(citizen) == characters.GetMaxHp(citizen)) {
    SetShown(row, "SlotState/Live/RubyCureBtn", false);
    return;
  }
  SetShown(row, "SlotState/Live/RubyCureBtn", true);
  const std::int64_t remaining = CureRemaining(citizen);
  SetIfChanged(row, "SlotState/Live/RubyCureBtn/Label",
               std::to_string(AccelRubyCost(remaining, Global("HP_CURE_ACCEL_SECOND"), Global("HP_CURE_ACCEL_RUBY"))));
  // The estimate can run out while HP still differs from its maximum, so the displayed time is
  // held at zero instead of going negative.
  SetIfChanged(row, "SlotState/Live/RubyCureBtn/RemainTime",
               SubUtill::GetStringTimeBySecond(static_cast<float>(std::max<std::int64_t>(remaining, 0))));
}

// --- operations ---------------------------------------------------------------------------------

bool LobbyScene_CitizenListContent::LackInventory(LobbyScene_Controller& lobby) {
  // Returns true as well when no data exists for the current inventory level, so callers stop in
  // that case too. The count must be below the capacity: 20 items in 20 places is full. The answer
  // does not depend on whether a popup could be shown.
  InventoryManager& inventory = InventoryManager::GetInst();
  const auto level = inventory.GetInventoryData(inventory.m_iNowInventoryLevel);
  if (level && inventory.GetNowItemCount() < level->m_iCount) return false;
  if (UI_FeedbackPanel* popup = lobby.GetFeedbackPanel()) {
    popup->GetGameObject().SetActive(true);
    popup->OpenImgOkCancelPanel(Text("LACK_INVENTORY"), Text("WARNING_OK_1_WARNING"), "lobby_1_caution_3",
                                UI_ImgOkCanel::State::LackInventory);
  }
  return true;
}

void LobbyScene_CitizenListContent::RubyProduct() {
  if (!m_pCellData || !m_pCellData->m_pCharacterOwn) return;
  LobbyScene_Controller* lobby = SelectRowCitizen();
  // The order matters: LackInventory takes the lobby by reference, so the null test has to come
  // first. A full inventory stops the purchase before any price is worked out.
  if (lobby == nullptr || LackInventory(*lobby)) return;
  const CharacterManager::CharacterOwn& citizen = *m_pCellData->m_pCharacterOwn;
  const auto recipe = ItemManager::GetInst().GetItemRecipeData(citizen.m_iProductItemRecipeId);
  if (!recipe) return;
  // The time is taken again from the server clock at the press, so the price asked for can be
  // lower than the one drawn earlier.
  const std::int64_t remaining = recipe->m_iNeedTime + citizen.m_iSlotStartTime - SubUtill::GetServerTime();
  const std::int64_t price =
      AccelRubyCost(remaining, Global("PRODUCT_ITEM_ACCEL_SECOND"), Global("PRODUCT_ITEM_ACCEL_RUBY"));
  if (PlayerManager::GetInst().GetRuby() < price) {
    lobby->OpenOkPanel(Text("LACK_RUBY"), UI_Ok::State::Normal);
    return;
  }
  const std::string name = Text("ITEM_" + std::to_string(recipe->m_iProductItemId));
  // Nothing is spent here. The dialog shows price and item name, and its AccelProductItem state
  // tells which action is being confirmed.
  lobby->OpenOkCancelPanel(LanguageManager::GetInst().GetText("PRODUCT_ITEM_ACCEL", std::to_string(price), name),
                           UI_OkCancel::State::AccelProductItem, true, nullptr);
}

// Does no timing of its own: ProductRoomSlotUpdate shows the complete button only once the work
// time has passed. The full inventory test comes before the request because the finished item
// needs a place.
void LobbyScene_CitizenListContent::ProductComplete() {
  if (!m_pCellData || !m_pCellData->m_pCharacterOwn) return;
  LobbyScene_Controller* lobby = SelectRowCitizen();
  if (lobby == nullptr || LackInventory(*lobby)) return;
  if (lobby->m_pLobbyWebRequest != nullptr) {
    lobby->m_pLobbyWebRequest->ProductItem(false, m_pCellData->m_pCharacterOwn->m_iProductItemRecipeId);
  }
}

void LobbyScene_CitizenListContent::SlotCancel() {
  if (!m_pCellData || !m_pCellData->m_pCharacterOwn) return;
  LobbyScene_Controller* lobby = SelectRowCitizen();
  if (lobby == nullptr) return;
  // Workshop slots take their own path, since a started job has to be confirmed before it is given
  // up; other kinds of slot send the exit request at once.
  if (m_pCellData->m_eListType == State::SlotProduct) {
    SlotProductCancel();
  } else if (lobby->m_pLobbyWebRequest != nullptr) {
    lobby->m_pLobbyWebRequest->RoomSlotExit(false, false);
  }
}

// Asks for confirmation when a job is running and otherwise sends the exit straight away. It does
// not select the citizen itself, so it relies on SlotCancel having done that.
void LobbyScene_CitizenListContent::SlotProductCancel() {
  if (!m_pCellData || !m_pCellData->m_pCharacterOwn) return;
  LobbyScene_Controller* lobby = LobbyScene_Controller::Find();
  if (lobby == nullptr) return;
  if (m_pCellData->m_pCharacterOwn->m_isSlotStart) {
    lobby->OpenOkCancelPanel(Text("PRODUCT_ITEM_CANCEL"), UI_OkCancel::State::ProductCancel, true, nullptr);
  } else if (lobby->m_pLobbyWebRequest != nullptr) {
    lobby->m_pLobbyWebRequest->RoomSlotExit(false, false);
  }
}

// Selects the worker before the room panel closes and the recipe list opens, because the list is
// not told whom the recipe is for.
void LobbyScene_CitizenListContent::SelectItemRecipe() {
  if (!m_pCellData || !m_pCellData->m_pCharacterOwn) return;
  LobbyScene_Controller* lobby = SelectRowCitizen();
  if (lobby == nullptr) return;
  lobby->CloseRoomPanel();
  lobby->OpenItemRecipeList(true);
}

void LobbyScene_CitizenListContent::RubyHpCure() {
  if (!m_pCellData || !m_pCellData->m_pCharacterOwn) return;
  LobbyScene_Controller* lobby = SelectRowCitizen();
  if (lobby == nullptr) return;
  const CharacterManager::CharacterOwn& citizen = *m_pCellData->m_pCharacterOwn;
  // Uses the same remaining time and constants as LiveRoomSlotUpdate, so the price follows the
  // label on the button. Rubies equal to the price are enough to reach the confirmation.
  const std::int64_t price =
      AccelRubyCost(CureRemaining(citizen), Global("HP_CURE_ACCEL_SECOND"), Global("HP_CURE_ACCEL_RUBY"));
  if (PlayerManager::GetInst().GetRuby() < price) {
    lobby->OpenOkPanel(Text("LACK_RUBY"), UI_Ok::State::Normal);
    return;
  }
  lobby->OpenOkCancelPanel(
      LanguageManager::GetInst().GetText("CITIZEN_HP_ACCEL_CURE", std::to_string(price), citizen.m_pData->m_strName),
      UI_OkCancel::State::CitizenHpAccelCure, true, nullptr);
}

// Hands the worker to the room panel's own gold information and leaves the lobby's selection
// alone. It does nothing when the panel is absent or lacks the LobbyScene_RoomPanel component.
void LobbyScene_CitizenListContent::OpenGoldProductInfo() {
  if (!m_pCellData || !m_pCellData->m_pCharacterOwn) return;
  LobbyScene_Controller* lobby = LobbyScene_Controller::Find();
  if (lobby == nullptr || lobby->m_pRoomPanel == nullptr) return;
  if (auto* panel = lobby->m_pRoomPanel->GetComponent<LobbyScene_RoomPanel>()) {
    panel->OpenProductGoldInfo(m_pCellData->m_pCharacterOwn);
  }
}
