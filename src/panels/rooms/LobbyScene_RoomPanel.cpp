// The room panel: header and level detail rows, the slot area and the per-kind blocks, the
// upgrade and gate repair buttons, and the per-worker gold popup.

#include "panels/rooms/LobbyScene_RoomPanel.h"

#include <cstdio>
#include <string>

#include "data/GlobalManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ReuseGrid.h"
#include "engine/ui/Sprite.h"
#include "frame/LanguageManager.h"
#include "frame/SceneTransManager.h"
#include "frame/SubUtill.h"
#include "json/JsonObject.h"
#include "lobby/LobbyScene_Controller.h"
#include "lobby/LobbyScene_Room.h"
#include "lobby/LobbyScene_WebRequest.h"
#include "model/BonusEventManager.h"
#include "net/PlayerManager.h"
#include "frame/PanelUi.h"
#include "panels/citizens/LobbyScene_CitizenListContent.h"
#include "panels/mutants/LobbyScene_MutationListContent.h"
#include "platform/Settings.h"

namespace {

using panelui::SetShown;
using panelui::SetText;
using CellData = LobbyScene_CitizenListContent::CitizenListItemCellData;
using CellState = LobbyScene_CitizenListContent::State;

std::string Text(std::string_view key) { return LanguageManager::GetInst().GetText(key); }

/// The ability row's production gold for the worker's value of `abilityType`.
int AbilityGold(int abilityType, const CharacterManager::CharacterOwn& worker) {
  // Looks the worker's own value up in the table of the matching ability. The numbers 1 to 4 stand
  // for con, dex, str and luck, the same order as kAbilities in RoomBaseInfoSet, so the two must
  // change together. A value without a table row, or another type, gives 0.
  const CharacterManager& characters = CharacterManager::GetInst();
  switch (abilityType) {
    case 1: if (auto row = characters.GetConData(worker.GetCon())) return row->m_iPlusCreateGold; break;
    case 2: if (auto row = characters.GetDexData(worker.GetDex())) return row->m_iPlusCreateGold; break;
    case 3: if (auto row = characters.GetStrData(worker.GetStr())) return row->m_iPlusCreateGold; break;
    case 4: if (auto row = characters.GetLuckData(worker.GetLuck())) return row->m_iPlusCreateGold; break;
    default: break;
  }
  return 0;
}

/// The multiplier in its plain text form ("1.5", "2").
std::string PlainFloat(float value) {
  char text[32];
  // %g drops trailing zeros and keeps six significant digits, so a float 1.1 prints as "1.1"
  // although its double value is slightly off.
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

}  // namespace

// --- detail row -----------------------------------------------------------------------------------

void LobbyScene_RoomInfoContent::Init(Type type, int value) {
  // The keys are indexed by the enum's number, so their order must follow Type: Population 0 up to
  // Hp 4. The range check below has to come before the array is read.
  static constexpr const char* kKeys[] = {"PLUS_POPULATION", "SLOT", "PLUS_HAPPINESS", "OUTPUT", "GATE_HP"};
  const int index = static_cast<int>(type);
  if (index < 0 || index > 4) return;
  panelui::SetSprite(GetGameObject(), "Sprite", "lobby_checkbox");
  SetText(GetGameObject(), "Label", Text(kKeys[index]) + " : " + std::to_string(value));
}

// --- gold of one worker ------------------------------------------------------------------------------

LobbyScene_RoomPanel::GoldParts LobbyScene_RoomPanel::ProductGold(const RoomManager::RoomsData* room,
                                                                 const CharacterManager::CharacterOwn& worker) {
  // Adds up nothing itself: it fills the three parts separately so that the popup can show each
  // one, and Total() sums them. A part whose table row is missing stays 0.
  const CharacterManager& characters = CharacterManager::GetInst();
  GoldParts parts;
  parts.ability = room != nullptr ? AbilityGold(room->m_iRelationAbilityType, worker) : 0;
  parts.happiness = characters.GetCreateGoldByHappinessRate(characters.GetNowHappinessRate(worker));
  // The level is not read from the worker but derived from the experience, which then selects the
  // row with the level's gold.
  if (auto level = characters.GetCitizenLevelData(characters.GetCitizenLevelByExp(worker.GetExp()))) {
    parts.level = level->m_iPlusCreateGold;
  }
  return parts;
}

// --- opening -----------------------------------------------------------------------------------------

RoomManager::RoomFloorDataPtr LobbyScene_RoomPanel::Floor() const {
  // Gives null when there is no lobby, no selected room or no floor data on it. A non-null result
  // therefore also proves that m_pLobbyScene is set, and UpgradeFloor and RepairGate rely on that
  // when they use the lobby without a check of their own.
  if (m_pLobbyScene == nullptr || m_pLobbyScene->m_pSelectRoom == nullptr) return nullptr;
  return m_pLobbyScene->m_pSelectRoom->m_pFloorData;
}

void LobbyScene_RoomPanel::OpenPanel(const LobbyPanelArgs& args) {
  LobbyPanel::OpenPanel(args);
  // The number is cast without a range check; a state unknown to RoomSet falls to its default case
  // and is shown like a Live room.
  OpenPanel(static_cast<PanelState>(args.state));
}

void LobbyScene_RoomPanel::OpenPanel(PanelState state) {
  // The lobby pointer must be set before the two fill methods run, because both reach the selected
  // room through Floor(). The state must be set too, since RoomSet picks its blocks by it. The
  // copy in m_kArgs is kept equal to m_ePanelState.
  m_pLobbyScene = Lobby();
  m_ePanelState = state;
  m_kArgs.state = static_cast<int>(state);
  GetGameObject().SetActive(true);
  // The gold popup may still be up from an earlier opening, for a worker of another room, so each
  // opening starts with it hidden.
  if (m_pProductGoldInfoBack != nullptr) m_pProductGoldInfoBack->SetActive(false);
  RoomBaseInfoSet();
  SlotInfoSet();
}

// --- header ------------------------------------------------------------------------------------------

void LobbyScene_RoomPanel::RoomBaseInfoSet() {
  const RoomManager::RoomFloorDataPtr floor = Floor();
  // Without a floor the header keeps whatever it showed before.
  if (!floor) return;
  engine::GameObject& root = GetGameObject();
  const RoomManager& rooms = RoomManager::GetInst();
  const auto now = rooms.GetRoomNowLevelData(*floor);
  SetText(root, "Name", Text("SHELTER_ROOM_NAME_" + std::to_string(floor->m_iShelterRoomId)) + " [Lv." +
                            std::to_string(floor->m_iLevel) + "]");
  const auto room = rooms.GetRoomData(floor->m_iShelterRoomId);
  static constexpr const char* kAbilities[] = {"con", "dex", "str", "luck"};
  const int ability = room ? room->m_iRelationAbilityType : 0;
  // An ability number outside 1 to 4, or a room without data, clears the label so that the
  // previous room's ability does not remain.
  SetText(root, "AbilityType/Label", ability >= 1 && ability <= 4 ? kAbilities[ability - 1] : "");

  const auto next = rooms.GetRoomNextLevelData(*floor);
  SetShown(root, "State/Sprite", next != nullptr);
  SetShown(root, "State/Next", next != nullptr);
  SetShown(root, "State/Now", true);
  // A missing next level row is what marks the top level here. With a next level the current
  // column stands on the left beside the arrow and the next column; without one it moves to the
  // middle. Both branches set position, texts and button contents in full, as the same objects
  // serve one room after another.
  if (next) {
    panelui::SetLocal(root, "State/Now", -150.0f, 65.0f);
    SetText(root, "State/Now/Label", "Lv." + std::to_string(floor->m_iLevel));
    SetText(root, "State/Next/Label", "Lv." + std::to_string(next->m_iLevel));
    if (now && m_pNowLevelGrid != nullptr) RoomDetailInfoSet(*m_pNowLevelGrid, *now);
    if (m_pNextLevelGrid != nullptr) RoomDetailInfoSet(*m_pNextLevelGrid, *next);
    SetShown(root, "UpgradeBtn/Upgrade", true);
    // The price is stored in the row of the current level, not the next one; UpgradeFloor compares
    // the player's gold with the same field.
    SetText(root, "UpgradeBtn/Upgrade/Gold", std::to_string(now ? now->m_iUpgradeGold : 0));
    SetShown(root, "UpgradeBtn/Max", false);
  } else {
    panelui::SetLocal(root, "State/Now", 0.0f, 60.0f);
    SetText(root, "State/Now/Label", "Lv.MAX");
    // The next level's grid is not refilled here and may hold old rows, but its parent State/Next
    // has been hidden above.
    if (now && m_pNowLevelGrid != nullptr) RoomDetailInfoSet(*m_pNowLevelGrid, *now);
    panelui::SetColor(root, "UpgradeBtn", {1.0f, 1.0f, 1.0f, 1.0f});
    SetShown(root, "UpgradeBtn/Upgrade", false);
    SetShown(root, "UpgradeBtn/Max", true);
  }
}

void LobbyScene_RoomPanel::RoomDetailInfoSet(engine::ui::Grid& grid, const RoomManager::RoomLevelData& level) {
  // Old rows go first, even when there is no row prefab, so a grid never shows the details of
  // another level.
  panelui::ClearChildren(grid.GetGameObject());
  if (!m_pRoomInfoContent) return;
  using Type = LobbyScene_RoomInfoContent::Type;
  // The array's order is the order in which rows are added to the grid; it differs from the enum's
  // numbering, which only selects the text.
  const std::pair<Type, int> rows[] = {{Type::Slot, static_cast<int>(level.m_aSlot.size())},
                                       {Type::Output, level.m_iCreateGold},
                                       {Type::Population, level.m_iPlusCitizenLive},
                                       {Type::Happiness, level.m_iPlusHappiness},
                                       {Type::Hp, level.m_iHp}};
  for (const auto& [type, value] : rows) {
    // A level shows just what it offers: with 2 slots, output 0, population 5, happiness 0 and HP
    // 0 the grid gets two rows, Slot and Population.
    if (value == 0) continue;
    engine::GameObject& row = m_pRoomInfoContent->Instantiate(&grid.GetGameObject());
    row.GetTransform().SetLocalScale({0.7f, 0.7f, 0.7f});
    if (auto* content = row.GetComponent<LobbyScene_RoomInfoContent>()) content->Init(type, value);
  }
  // The layout runs once, after the last row has been added.
  grid.Reposition();
}

// --- slot area and per-kind blocks --------------------------------------------------------------------

void LobbyScene_RoomPanel::SlotInfoSet() {
  // RoomSet hides the list that the room kind does not use and never shows one again. Both lists
  // and bars are therefore switched on first, or a citizen list hidden by a cure room would stay
  // hidden for the next room.
  for (engine::ui::ReuseGrid* grid : {m_pCitizenReuseGrid, m_pMutationReuseGrid}) {
    if (grid != nullptr) grid->GetGameObject().SetActive(true);
  }
  for (engine::GameObject* bar : {m_pCitizenScrollBar, m_pMutationScrollBar}) {
    if (bar != nullptr) bar->SetActive(true);
  }
  RoomSet();
  // RoomSet only clears and adds records; the cells are brought up to date here, once per grid,
  // after the last record is in.
  for (engine::ui::ReuseGrid* grid : {m_pCitizenReuseGrid, m_pMutationReuseGrid}) {
    if (grid != nullptr) grid->UpdateAllCellData();
  }
  // Each bar copies the active flag that RoomSet left on its grid. For a cure room the citizen bar
  // goes off and the mutation bar stays on; for the other kinds it is the reverse.
  if (m_pCitizenScrollBar != nullptr && m_pCitizenReuseGrid != nullptr) {
    m_pCitizenScrollBar->SetActive(m_pCitizenReuseGrid->GetGameObject().IsActiveSelf());
  }
  if (m_pMutationScrollBar != nullptr && m_pMutationReuseGrid != nullptr) {
    m_pMutationScrollBar->SetActive(m_pMutationReuseGrid->GetGameObject().IsActiveSelf());
  }
}

void LobbyScene_RoomPanel::RoomSet() {
  engine::GameObject& root = GetGameObject();
  // Blocks of single room kinds start hidden, and the switch below shows those that the current
  // state needs.
  for (const char* name : {"GateHp", "TotalGold", "RecipeListBtn", "FitnessStateGrid"}) SetShown(root, name, false);
  // Clearing comes before the floor check, so with no floor selected the lists end up empty
  // instead of keeping the last room's slots.
  if (m_pCitizenReuseGrid != nullptr) m_pCitizenReuseGrid->ClearItem();
  if (m_pMutationReuseGrid != nullptr) m_pMutationReuseGrid->ClearItem();
  const RoomManager::RoomFloorDataPtr floor = Floor();
  if (!floor) return;
  const RoomManager& rooms = RoomManager::GetInst();

  if (m_ePanelState == PanelState::Cure) {
    // The cure room's slots are mutant rows; the citizen grid is hidden.
    if (m_pCitizenReuseGrid != nullptr) m_pCitizenReuseGrid->GetGameObject().SetActive(false);
    if (m_pMutationReuseGrid == nullptr) return;
    // A room without slot data gives null and leaves the list empty. Otherwise each slot becomes
    // one record, numbered from 0 in the list's order.
    if (const RoomManager::RoomSlotDataList* slots = rooms.GetRoomSlotData(floor->m_iShelterRoomId)) {
      int index = 0;
      for (const auto& slot : *slots) {
        auto record = std::make_shared<LobbyScene_MutationListContent::MutationListItemCellData>();
        record->Index(index++);
        record->m_eListType = LobbyScene_MutationListContent::State::Slot;
        record->m_pSlotData = slot;
        m_pMutationReuseGrid->AddItem(record, false);
      }
    }
    return;
  }
  if (m_pMutationReuseGrid != nullptr) m_pMutationReuseGrid->GetGameObject().SetActive(false);
  // Live rooms and unknown states keep this cell kind and get no extra block.
  CellState cellState = CellState::SlotLive;
  switch (m_ePanelState) {
    case PanelState::Create: {
      cellState = CellState::SlotCreate;
      SetShown(root, "TotalGold", true);
      const std::string amount = std::to_string(rooms.GetProductionAmount(*floor));
      if (const auto event = BonusEventManager::Instance().FindEventItem(BonusEventType::PRODUCTION_COIN)) {
        // The multiplier is shown beside the amount and not applied to it: an amount of 120 during
        // an event of 1.5 reads "120 x 1.5".
        SetText(root, "TotalGold/Label", amount + " x " + PlainFloat(event->value));
        panelui::SetColor(root, "TotalGold/Label", SubUtill::GetColor(ColorPreset::Yellow));
      } else {
        SetText(root, "TotalGold/Label", amount);
        // The label keeps its colour between openings, so white has to be set again once no event
        // is running.
        panelui::SetColor(root, "TotalGold/Label", SubUtill::GetColor(ColorPreset::White));
      }
      SetShown(root, "FitnessStateGrid", true);
      const auto room = rooms.GetRoomData(floor->m_iShelterRoomId);
      int fit = 0;
      for (const auto& [slot, worker] : floor->m_dWorkSlotList) {
        (void)slot;
        // A worker counts when the job matches the one the room asks for; empty slots do not
        // count.
        if (room && worker && worker->m_pData->m_iJobId == room->m_iRelationJobId) ++fit;
      }
      int index = 0;
      for (engine::GameObject* star : panelui::Child(root, "FitnessStateGrid").GetChildren()) {
        if (auto* sprite = star->GetComponent<engine::ui::Sprite>()) {
          // The first `fit` stars turn yellow: with 2 matching workers, indices 0 and 1 are yellow
          // and index 2 is gray. More matches than stars simply light the whole row.
          sprite->SetSpriteName(index < fit ? "lobby_star_yellow" : "lobby_star_gray");
        }
        ++index;
      }
      break;
    }
    case PanelState::Product:
      cellState = CellState::SlotProduct;
      SetShown(root, "RecipeListBtn", true);
      SetShown(root, "RecipeListBtn/New", platform::Settings::Get().GetInt("NewRecipe") == 1);
      break;
    case PanelState::Gate: {
      cellState = CellState::SlotGate;
      SetShown(root, "GateHp", true);
      int hp = 0;
      // The gate's HP is a sum over the unlocked floors of the shelter, each at its current level,
      // and not a value of the selected room. Two such floors with 100 and 150 HP show 250.
      for (const auto& other : *rooms.m_lRoomFloorData) {
        if (!other || other->m_isLock) continue;
        if (const auto level = rooms.GetRoomNowLevelData(*other)) hp += level->m_iHp;
      }
      SetText(root, "GateHp/Label", Text("GATE_HP") + " : " + std::to_string(hp));
      break;
    }
    default:
      break;
  }
  if (m_pCitizenReuseGrid == nullptr) return;
  // Shared by the states other than Cure. The slot data is handled alike, and m_eListType is what
  // tells the cell which kind of room it belongs to.
  if (const RoomManager::RoomSlotDataList* slots = rooms.GetRoomSlotData(floor->m_iShelterRoomId)) {
    int index = 0;
    for (const auto& slot : *slots) {
      auto record = std::make_shared<CellData>();
      record->Index(index++);
      record->m_eListType = cellState;
      record->m_pSlotData = slot;
      m_pCitizenReuseGrid->AddItem(record, false);
    }
  }
}

// --- buttons ---------------------------------------------------------------------------------------------

void LobbyScene_RoomPanel::UpgradeFloor() {
  const RoomManager::RoomFloorDataPtr floor = Floor();
  if (!floor || RoomManager::GetInst().IsRoomMaxLevel(*floor)) return;
  const auto now = RoomManager::GetInst().GetRoomNowLevelData(*floor);
  // Gold equal to the price is enough. The method only sends the request and changes neither gold
  // nor level itself.
  if (now && PlayerManager::GetInst().GetGold() >= now->m_iUpgradeGold) {
    if (m_pLobbyScene->m_pLobbyWebRequest != nullptr) m_pLobbyScene->m_pLobbyWebRequest->UpgradeFloor();
    return;
  }
  // This entry travels with the market dialog and names the upgrade as the action that led to it.
  auto side = std::make_shared<TolvyJson::JsonObjectCollection>();
  side->Add(std::make_shared<TolvyJson::JsonStringValue>("State", "UpgradeRoom"));
  m_pLobbyScene->OpenOkCancelPanel(Text("LACK_GOLD_GO_MARKET"), UI_OkCancel::State::GoMarket, true, side);
}

void LobbyScene_RoomPanel::RepairGate() {
  const RoomManager::RoomFloorDataPtr floor = Floor();
  if (!floor) return;
  const int price = LobbyScene_WebRequest::GateRepairPrice(*floor);
  // The price is checked before asking, so the confirm dialog opens only for a player who can pay
  // at that moment. No repair is requested here; the dialog is opened with the GateRepair state
  // and the price in its text.
  if (PlayerManager::GetInst().GetGold() < price) {
    m_pLobbyScene->OpenOkPanel(Text("LACK_GOLD"), UI_Ok::State::Normal);
    return;
  }
  m_pLobbyScene->OpenOkCancelPanel(LanguageManager::GetInst().GetText("GATE_REPAIR", std::to_string(price)),
                                   UI_OkCancel::State::GateRepair, true, nullptr);
}

void LobbyScene_RoomPanel::ItemRecipeListBtn() {
  if (m_pLobbyScene == nullptr) return;
  // The room panel closes before the recipe list opens; GuideBtn keeps the same order.
  ClosePanel();
  m_pLobbyScene->OpenItemRecipeList(false);
}

void LobbyScene_RoomPanel::GuideBtn() {
  if (m_pLobbyScene == nullptr) return;
  ClosePanel();
  m_pLobbyScene->OpenGuideListPanel(2);  // RoomList
}

void LobbyScene_RoomPanel::OpenProductGoldInfo(const CharacterManager::CharacterOwnPtr& characterOwn) {
  if (m_pProductGoldInfoBack == nullptr) return;
  m_pProductGoldInfoBack->SetActive(true);
  GoldParts parts;
  const RoomManager::RoomFloorDataPtr floor = Floor();
  // The worker is searched by id in the selected floor's work slots, and the bonus is computed
  // from the entry found there. With no floor, a null character or a worker not in this room, the
  // parts stay 0 and the popup opens with "+0" lines.
  if (floor && characterOwn) {
    for (const auto& [slot, worker] : floor->m_dWorkSlotList) {
      (void)slot;
      if (worker && worker->m_iId == characterOwn->m_iId) {
        const auto room = RoomManager::GetInst().GetRoomData(floor->m_iShelterRoomId);
        // The room data may be null here; ProductGold then leaves out the ability part.
        parts = ProductGold(room.get(), *worker);
        break;
      }
    }
  }
  engine::GameObject& popup = *m_pProductGoldInfoBack;
  // Parts of 5 for happiness, 3 for ability and 2 for level give "+10" here and the single values
  // in the lines below.
  SetText(popup, "TotalGold/Label", "+" + std::to_string(parts.Total()));
  SetText(popup, "Grid/HappyGold/Label", Text("GOLD_HAPPINESS_PLUS") + " +" + std::to_string(parts.happiness));
  SetText(popup, "Grid/AbilityGold/Label", Text("GOLD_ABILITY_PLUS") + " +" + std::to_string(parts.ability));
  SetText(popup, "Grid/LevelGold/Label", Text("GOLD_LEVEL_PLUS") + " +" + std::to_string(parts.level));
}

void LobbyScene_RoomPanel::CloseProductGoldInfo() {
  if (m_pProductGoldInfoBack != nullptr) m_pProductGoldInfoBack->SetActive(false);
}

bool LobbyScene_RoomPanel::OnBackKey() {
  // False means the key was not used here. True is returned only after the popup was closed, so
  // that press closes the popup and leaves the room panel open.
  if (m_pProductGoldInfoBack == nullptr || !m_pProductGoldInfoBack->IsActiveSelf()) return false;
  CloseProductGoldInfo();
  return true;
}
