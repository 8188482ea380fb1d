// The floor unlock panel: condition rows, opening, opening the floor and the explanations.

#include "panels/missions/LobbyScene_UnlockFloorPanel.h"

#include <algorithm>
#include <limits>
#include <string>

#include "data/MapManager.h"
#include "data/StageManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Sprite.h"
#include "frame/LanguageManager.h"
#include "frame/PanelUi.h"
#include "frame/SoundManager.h"
#include "json/JsonObject.h"
#include "lobby/LobbySceneParts.h"
#include "lobby/LobbyScene_Controller.h"
#include "lobby/LobbyScene_Room.h"
#include "lobby/LobbyScene_WebRequest.h"
#include "model/CharacterManager.h"
#include "model/InventoryManager.h"
#include "model/ItemManager.h"
#include "net/PlayerManager.h"
#include "platform/Settings.h"

namespace {

using panelui::SetColor;
using panelui::SetShown;
using panelui::SetText;

// The two condition types this panel can draw, compared with a condition's m_iType. A condition of
// another type gets no row.
constexpr int kConditionJob = 1;
constexpr int kConditionItem = 2;
/// The expedition root map: the first map every player has, never named as a source.
constexpr int kRootMapId = 100;
/// The living quarters room: its panel carries the long explanation.
constexpr int kExplainRoomId = 2;
/// Panel state of the guide list opened from here.
constexpr int kGuideListUnlockRoom = 3;
// Applied by AddRow, so condition rows have the same size in the main panel and in the
// explanations.
constexpr float kRowScale = 0.8f;

// Red and green mark a condition as short or met; white and grey tint the open button as usable or
// not.
constexpr engine::ui::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr engine::ui::Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
constexpr engine::ui::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::ui::Color kGrey{0.6f, 0.6f, 0.6f, 1.0f};

std::string Text(std::string_view key) { return LanguageManager::GetInst().GetText(key); }

bool IsTutorial() { return TutorialManager::Instance().isEnable(); }

void PlayShot(std::string_view name) {
  if (SoundManager::HasInstance()) SoundManager::Instance().PlayShot(name);
}

/// The count of the first inventory entry of the item, 0 when none.
int HeldCount(int itemId) {
  for (const ItemManager::Item& entry : InventoryManager::GetInst().m_lItemInventory) {
    if (entry.m_iId == itemId) return entry.m_iCount;
  }
  return 0;
}

/// Grade-2 citizens of the shelter with that job (mutants never count).
int CitizensWithJob(int jobId) {
  int count = 0;
  const CharacterManager::CharacterOwnListPtr& list = PlayerManager::GetInst().m_lCharacterList;
  if (!list) return 0;
  for (const CharacterManager::CharacterOwnPtr& own : *list) {
    if (own && own->m_pData && own->m_pData->m_iGrade == 2 && own->m_pData->m_iJobId == jobId) ++count;
  }
  return count;
}

// Looks at the first column alone, where the stage tables searched here are compared with the item
// id. An empty table gives false.
bool HasValue(const IntGrid& table, int value) {
  for (int r = 0; r < table.Rows(); ++r) {
    if (table.At(r, 0) == value) return true;
  }
  return false;
}

// Does not lay out the grid. Callers add all their rows and then call Reposition once.
engine::GameObject& AddRow(const engine::Prefab& prefab, engine::ui::Grid& grid) {
  engine::GameObject& row = prefab.Instantiate(&grid.GetGameObject());
  row.GetTransform().SetLocalScale({kRowScale, kRowScale, 1.0f});
  return row;
}

}  // namespace

// --- condition rows ------------------------------------------------------------------------------

void LobbyScene_UnlockFloorItemContent::Init(const RoomManager::FloorUnlockCondition& unlockCondition) {
  engine::GameObject& row = GetGameObject();
  const int held = HeldCount(unlockCondition.m_iRefId);
  SetText(row, "Count", std::to_string(held) + "/" + std::to_string(unlockCondition.m_iRef));
  // Holding exactly the required count is enough: 4/5 is red, 5/5 is green.
  SetColor(row, "Count", held < unlockCondition.m_iRef ? kRed : kGreen);
  const ItemManager::ItemDataPtr item = ItemManager::GetInst().GetItemData(unlockCondition.m_iRefId);
  auto* frame = row.GetComponent<engine::ui::Sprite>();
  if (frame != nullptr) {
    // An unknown item is treated as grade 0 and gets the plain frame, the same as any grade other
    // than 2 or 3.
    const int grade = item ? item->m_iGrade : 0;
    frame->SetSpriteName(grade == 3   ? "lobby_content_profilebox_uniq"
                         : grade == 2 ? "lobby_content_profilebox_rare"
                                      : "lobby_content_profilebox");
  }
  // The count and the frame do not depend on the item's data and are already drawn, so an unknown
  // item still shows what is held and needed.
  if (!item) return;
  const std::string& res = item->m_strResName;
  // Type 1 pictures come from one atlas and the rest from the other. The type also picks the
  // prefix of the sprite name, so a type 3 item with the resource name "cat" uses
  // "inven_mask_cat". A type outside 1 to 4 switches the atlas and leaves the sprite's name alone.
  const std::string& atlas = item->m_iType == 1 ? m_pItemAtlas : m_pInvenAtlas;
  switch (item->m_iType) {
    case 1: panelui::SetSprite(row, "Sprite", "item_" + res, atlas); break;
    case 2: panelui::SetSprite(row, "Sprite", "inven_" + res, atlas); break;
    case 3: panelui::SetSprite(row, "Sprite", "inven_mask_" + res, atlas); break;
    case 4: panelui::SetSprite(row, "Sprite", "inven_pet_" + res, atlas); break;
    default: panelui::SpriteAt(row, "Sprite").SetAtlas(atlas); break;
  }
}

void LobbyScene_UnlockFloorJobContent::Init(const RoomManager::FloorUnlockCondition& unlockCondition) {
  engine::GameObject& row = GetGameObject();
  // Counted when the row is made, so the number shows the shelter as it was when the panel or the
  // explanation opened.
  const int count = CitizensWithJob(unlockCondition.m_iRefId);
  const std::string job = std::to_string(unlockCondition.m_iRefId);
  SetText(row, "Count", "(" + std::to_string(count) + "/" + std::to_string(unlockCondition.m_iRef) + ")");
  panelui::SetSprite(row, "JobIcon1", "lobby_icon_facilities_" + job);
  panelui::SetSprite(row, "JobIcon2", "lobby_icon_facilities_" + job);
  SetText(row, "JobName", Text("JOB_" + job));
  // One colour for the count and both icons, with the same rule as for items: reaching the
  // required number turns them green.
  const engine::ui::Color colour = count < unlockCondition.m_iRef ? kRed : kGreen;
  for (const char* name : {"Count", "JobIcon1", "JobIcon2"}) SetColor(row, name, colour);
}

// --- opening -------------------------------------------------------------------------------------

void LobbyScene_UnlockFloorPanel::OpenPanel(const LobbyPanelArgs& args) {
  m_kArgs = args;
  OpenPanel();
}

// Fills the panel for the room selected in the lobby, so that selection must be made before the
// call. The panel object is reused from room to room, which is why each position, visibility and
// colour below is set for both cases and not just changed for the special one.
void LobbyScene_UnlockFloorPanel::OpenPanel() {
  m_pLobbyScene = Lobby();
  engine::GameObject& root = GetGameObject();
  root.SetActive(true);
  // An explanation left open would reappear with the panel, and ClosePanel would then close that
  // explanation first instead of the panel.
  if (m_pJobConditionExplainPanel != nullptr) m_pJobConditionExplainPanel->SetActive(false);
  if (m_pItemConditionExplainPanel != nullptr) m_pItemConditionExplainPanel->SetActive(false);
  m_pRoomFloorData = m_pLobbyScene != nullptr && m_pLobbyScene->m_pSelectRoom != nullptr
                         ? m_pLobbyScene->m_pSelectRoom->m_pFloorData
                         : nullptr;
  // Both backgrounds are hidden before the floor is checked, so with no room selected neither
  // remains from an earlier opening.
  SetShown(root, "NormalBackGround", false);
  SetShown(root, "ExplainBackGround", false);
  if (!m_pRoomFloorData) return;
  const RoomManager& rooms = RoomManager::GetInst();
  const RoomManager::RoomFloorData& floor = *m_pRoomFloorData;

  // The room with the long explanation uses a taller arrangement: its info block moves down to
  // -240, while the close button and the name move up to 600 and 560. Its name also loses the
  // sprite behind it.
  const bool isExplain = floor.m_iShelterRoomId == kExplainRoomId;
  SetShown(root, "Explain", isExplain);
  SetShown(root, isExplain ? "ExplainBackGround" : "NormalBackGround", true);
  panelui::SetLocal(root, "RoomInfo", 0.0f, isExplain ? -240.0f : 0.0f);
  panelui::SetLocal(root, "CloseBtn", 315.0f, isExplain ? 600.0f : 255.0f);
  panelui::SetLocal(root, "RoomName", 0.0f, isExplain ? 560.0f : 290.0f);
  panelui::SpriteAt(root, "RoomName").SetEnabled(!isExplain);

  const std::string room = std::to_string(floor.m_iShelterRoomId);
  SetText(root, "RoomName/Label", Text("SHELTER_ROOM_NAME_" + room));
  SetText(root, "RoomInfo/RoomExplain", Text("SHELTER_ROOM_EXPLAIN_" + room));
  // The price comes from RoomManager's entry for this floor id, with the panel's own floor data as
  // the fallback. UnLockFloorBtn chooses its price in the same way, so the amount shown is the
  // amount compared with the player's gold.
  const RoomManager::RoomFloorDataPtr row = rooms.GetRoomFloorData(floor.m_iId);
  SetText(root, "RoomInfo/OpenBtn/Gold", std::to_string(row ? row->m_iUnlockGold : floor.m_iUnlockGold));

  // Set when a row is really added, not when a condition merely exists. A condition without its
  // template or grid therefore leaves the "Empty" label visible.
  bool hasJob = false;
  bool hasItem = false;
  // Rows of the previous opening are removed before new ones are made; otherwise the conditions of
  // two rooms would mix.
  if (m_pItemConditionGrid != nullptr) panelui::ClearChildren(m_pItemConditionGrid->GetGameObject());
  if (m_pJobConditionGrid != nullptr) panelui::ClearChildren(m_pJobConditionGrid->GetGameObject());
  // Rows follow the order of the floor's condition ids, and an id that has no condition is
  // skipped.
  for (const int id : floor.m_aUnlockConditionId) {
    const RoomManager::FloorUnlockConditionPtr condition = rooms.GetFloorUnlockCondition(id);
    if (!condition) continue;
    if (condition->m_iType == kConditionItem && m_pItemConditionContent && m_pItemConditionGrid != nullptr) {
      engine::GameObject& added = AddRow(*m_pItemConditionContent, *m_pItemConditionGrid);
      if (auto* content = added.GetComponent<LobbyScene_UnlockFloorItemContent>()) content->Init(*condition);
      hasItem = true;
    } else if (condition->m_iType == kConditionJob && m_pJobConditionContent && m_pJobConditionGrid != nullptr) {
      engine::GameObject& added = AddRow(*m_pJobConditionContent, *m_pJobConditionGrid);
      if (auto* content = added.GetComponent<LobbyScene_UnlockFloorJobContent>()) content->Init(*condition);
      hasJob = true;
    }
  }
  if (m_pItemConditionGrid != nullptr) m_pItemConditionGrid->Reposition();
  if (m_pJobConditionGrid != nullptr) m_pJobConditionGrid->Reposition();
  SetShown(root, "RoomInfo/JobCondition/Empty", !hasJob);
  SetShown(root, "RoomInfo/ItemCondition/Empty", !hasItem);

  engine::GameObject& openBtn = panelui::Child(root, "RoomInfo/OpenBtn");
  // The focus is taken off before the decision below, so that one set at an earlier opening does
  // not stay on a button that no longer qualifies.
  if (m_pLobbyScene != nullptr) m_pLobbyScene->GuideFocusOff(&openBtn);
  // UnLockFloorBtn repeats this test, so a grey button that is pressed has no effect.
  const bool canOpen = rooms.IsFloorUnlock(floor);
  SetShown(root, "RoomInfo/IsLock", !canOpen);
  for (const char* path : {"RoomInfo/OpenBtn", "RoomInfo/OpenBtn/Img", "RoomInfo/OpenBtn/Label", "RoomInfo/OpenBtn/Gold"}) {
    SetColor(root, path, canOpen ? kWhite : kGrey);
  }
  // Points the player to the button when the floor can be opened, the tutorial is not running and
  // the device's settings hold GuideStep 5 with CreateGold at 0. A missing CreateGold reads as 0,
  // but a missing GuideStep reads as 1 and gives no focus.
  if (canOpen && !IsTutorial() && m_pLobbyScene != nullptr) {
    const platform::Settings& settings = platform::Settings::Get();
    if (settings.GetInt("CreateGold", 0) == 0 && settings.GetInt("GuideStep", 1) == 5) {
      m_pLobbyScene->GuideFocusOn(&openBtn, true);
    }
  }
}

// Closes one layer per call: an open item explanation first, then an open job explanation, then
// the panel with the lobby's backdrop. With one explanation open it takes two calls to close the
// panel.
void LobbyScene_UnlockFloorPanel::ClosePanel() {
  if (m_pItemConditionExplainPanel != nullptr && m_pItemConditionExplainPanel->IsActiveSelf()) {
    CloseItemExplain();
    return;
  }
  if (m_pJobConditionExplainPanel != nullptr && m_pJobConditionExplainPanel->IsActiveSelf()) {
    CloseJobExplain();
    return;
  }
  if (m_pLobbyScene != nullptr && m_pLobbyScene->m_pBlackBG != nullptr) m_pLobbyScene->m_pBlackBG->SetActive(false);
  GetGameObject().SetActive(false);
}

void LobbyScene_UnlockFloorPanel::GuideBtn() {
  // m_pLobbyScene is set when the panel opens; before that, the lobby is looked up here.
  LobbyScene_Controller* lobby = m_pLobbyScene != nullptr ? m_pLobbyScene : Lobby();
  if (lobby == nullptr) return;
  lobby->CloseUnLockRoomPanel();
  lobby->OpenGuideListPanel(kGuideListUnlockRoom);
}

// --- opening the floor -----------------------------------------------------------------------------

void LobbyScene_UnlockFloorPanel::UnLockFloorBtn() {
  if (!m_pRoomFloorData || m_pLobbyScene == nullptr || !RoomManager::GetInst().IsFloorUnlock(*m_pRoomFloorData)) return;
  if (IsTutorial()) {
    UnlockInTutorial();
    return;
  }
  const RoomManager::RoomFloorDataPtr row = RoomManager::GetInst().GetRoomFloorData(m_pRoomFloorData->m_iId);
  const int price = row ? row->m_iUnlockGold : m_pRoomFloorData->m_iUnlockGold;
  // Gold equal to the price is enough: at a price of 1000, 1000 goes on to the request and 999
  // brings up the market question.
  if (PlayerManager::GetInst().GetGold() < price) {
    // The side data travels with the question and records that it was raised from unlocking a
    // room.
    auto side = std::make_shared<TolvyJson::JsonObjectCollection>();
    side->Add(std::make_shared<TolvyJson::JsonStringValue>("State", "UnlockRoom"));
    m_pLobbyScene->OpenOkCancelPanel(Text("LACK_GOLD_GO_MARKET"), UI_OkCancel::State::GoMarket, true, side);
    return;
  }
  if (m_pLobbyScene->m_pLobbyWebRequest != nullptr) m_pLobbyScene->m_pLobbyWebRequest->UnlockFloor(m_pRoomFloorData->m_iId);
}

// Opens the floor on the device, without a request. UnLockFloorBtn has already checked that the
// lobby pointer is not null, which the first line relies on.
void LobbyScene_UnlockFloorPanel::UnlockInTutorial() {
  LobbyScene_Controller& lobby = *m_pLobbyScene;
  RoomManager& rooms = RoomManager::GetInst();
  // Finds the next floor from the floor data: with floors 1 to 3 open the highest is 3 and floor 4
  // is opened. If none is open, the search starts from 0 and gives floor 1. When there is no floor
  // above, nothing is changed.
  int highest = 0;
  for (const RoomManager::RoomFloorDataPtr& floor : *rooms.m_lRoomFloorData) {
    if (floor && !floor->m_isLock) highest = std::max(highest, floor->m_iNowFloor);
  }
  const RoomManager::RoomFloorDataPtr next = rooms.GetRoomFloorDataByFloor(highest + 1);
  if (!next) return;
  // The price is taken without a gold check, but never below 0.
  PlayerManager& player = PlayerManager::GetInst();
  // Computed in 64 bits so that the subtraction cannot overflow an int, then clamped to the int
  // range. With 300 gold and a price of 500 the result is -200, which is stored as 0.
  const long long left = static_cast<long long>(player.GetGold()) - next->m_iUnlockGold;
  player.SetGold(static_cast<int>(std::clamp<long long>(left, 0, std::numeric_limits<int>::max())));
  // The lock and the gold are changed before the lobby is refreshed, so the calls below work with
  // the new state. The tutorial advances last, once this panel is closed.
  next->m_isLock = false;
  PlayShot("dh_snd_roomup");
  lobby.UpdateRooms();
  lobby.SetGoodsUI();
  lobby.AddNextRoom();
  lobby.FloorUnlockStateCheck();
  lobby.CloseUnLockRoomPanel();
  TutorialManager::Instance().NextStep();
}

// --- the explanations ----------------------------------------------------------------------------

void LobbyScene_UnlockFloorPanel::AppendJobMaps(int jobId, std::vector<int>& mapIds) {
  const CharacterManager& characters = CharacterManager::GetInst();
  for (const MapManager::MapDataPtr& map : *MapManager::GetInst().m_lMapDataList) {
    if (!map || map->m_iId == kRootMapId) continue;
    for (const int stageId : map->m_aStageData) {
      const StageManager::StageDataPtr stage = StageManager::GetInst().GetStageById(stageId);
      if (!stage) continue;
      for (const IntGrid* table : {&stage->m_aMutationDefault, &stage->m_aCitizenDefault}) {
        for (int r = 0; r < table->Rows(); ++r) {
          const auto gen = characters.GetDefaultGenData(table->At(r, 0));
          // An id without generation data is passed over, as is an entry that does not list the
          // job.
          if (!gen || std::find(gen->m_aJobId.begin(), gen->m_aJobId.end(), jobId) == gen->m_aJobId.end()) continue;
          if (std::find(mapIds.begin(), mapIds.end(), map->m_iId) == mapIds.end()) mapIds.push_back(map->m_iId);
        }
      }
    }
  }
}

// Lists the maps with a stage whose box table or monster table has the item in its first column,
// in the order of the map list.
std::vector<int> LobbyScene_UnlockFloorPanel::ItemMaps(int itemId) {
  std::vector<int> mapIds;
  for (const MapManager::MapDataPtr& map : *MapManager::GetInst().m_lMapDataList) {
    if (!map || map->m_iId == kRootMapId) continue;
    for (const int stageId : map->m_aStageData) {
      const StageManager::StageDataPtr stage = StageManager::GetInst().GetStageById(stageId);
      if (stage && (HasValue(stage->m_aBoxItemSetRate, itemId) || HasValue(stage->m_aMonsterItemSetRate, itemId))) {
        mapIds.push_back(map->m_iId);
        // One matching stage is enough; going on could add the same map again for its next stage.
        break;
      }
    }
  }
  return mapIds;
}

// Reduces maps to their distinct themes in order of first appearance. If two maps have theme 3 and
// a third has theme 5, the result is 3, 5. Ids without map data are dropped.
std::vector<int> LobbyScene_UnlockFloorPanel::ThemaIds(const std::vector<int>& mapIds) {
  std::vector<int> themas;
  for (const int id : mapIds) {
    const MapManager::MapDataPtr map = MapManager::GetInst().GetMapData(id);
    if (map && std::find(themas.begin(), themas.end(), map->m_iThemaId) == themas.end()) themas.push_back(map->m_iThemaId);
  }
  return themas;
}

// Adds to what the grid already holds, so the caller passes a grid that is newly made or has been
// cleared.
void LobbyScene_UnlockFloorPanel::AddThemaLabels(engine::ui::Grid& grid, const std::vector<int>& themaIds) const {
  if (!m_pLabelContent) return;
  for (const int thema : themaIds) {
    engine::GameObject& label = m_pLabelContent->Instantiate(&grid.GetGameObject());
    SetText(label, "", Text("MAP_THEMA_NAME_" + std::to_string(thema)));
  }
  grid.Reposition();
}

// Shows the floor's job conditions again, with one shared list of the themes where people with
// those jobs appear. The rows are rebuilt at each opening, so their counts are current.
void LobbyScene_UnlockFloorPanel::OpenJobExplain() {
  if (m_pJobConditionExplainPanel == nullptr || m_pJobConditionExplainGrid == nullptr) return;
  m_pJobConditionExplainPanel->SetActive(true);
  panelui::ClearChildren(m_pJobConditionExplainGrid->GetGameObject());
  // Collected over all job conditions before the labels are made, so a theme that serves two jobs
  // is named once.
  std::vector<int> mapIds;
  if (m_pRoomFloorData) {
    for (const int id : m_pRoomFloorData->m_aUnlockConditionId) {
      const RoomManager::FloorUnlockConditionPtr condition = RoomManager::GetInst().GetFloorUnlockCondition(id);
      if (!condition || condition->m_iType != kConditionJob || !m_pJobConditionContent) continue;
      engine::GameObject& added = AddRow(*m_pJobConditionContent, *m_pJobConditionExplainGrid);
      if (auto* content = added.GetComponent<LobbyScene_UnlockFloorJobContent>()) content->Init(*condition);
      AppendJobMaps(condition->m_iRefId, mapIds);
    }
  }
  m_pJobConditionExplainGrid->Reposition();
  // The theme list is optional: without its grid the condition rows are still shown and laid out.
  if (m_pJobConditionThemaGrid == nullptr) return;
  panelui::ClearChildren(m_pJobConditionThemaGrid->GetGameObject());
  AddThemaLabels(*m_pJobConditionThemaGrid, ThemaIds(mapIds));
}

// Just hides the explanation. Its rows stay until OpenJobExplain clears them.
void LobbyScene_UnlockFloorPanel::CloseJobExplain() {
  if (m_pJobConditionExplainPanel != nullptr) m_pJobConditionExplainPanel->SetActive(false);
}

// Unlike the job explanation, this one gives each item its own themes, in a grid inside the item's
// row. It therefore uses a different row template from the main panel, though the same component
// fills it.
void LobbyScene_UnlockFloorPanel::OpenItemExplain() {
  if (m_pItemConditionExplainPanel == nullptr || m_pItemConditionExplainGrid == nullptr) return;
  m_pItemConditionExplainPanel->SetActive(true);
  // Removing the old rows also removes the theme grids inside them, so those need no clearing of
  // their own.
  panelui::ClearChildren(m_pItemConditionExplainGrid->GetGameObject());
  if (m_pRoomFloorData) {
    for (const int id : m_pRoomFloorData->m_aUnlockConditionId) {
      const RoomManager::FloorUnlockConditionPtr condition = RoomManager::GetInst().GetFloorUnlockCondition(id);
      if (!condition || condition->m_iType != kConditionItem || !m_pItemConditionThemaContent) continue;
      engine::GameObject& added = AddRow(*m_pItemConditionThemaContent, *m_pItemConditionExplainGrid);
      if (auto* content = added.GetComponent<LobbyScene_UnlockFloorItemContent>()) content->Init(*condition);
      // The inner grid is laid out by AddThemaLabels; the outer one is laid out after the loop,
      // when all rows exist. A row without an inner grid still shows its item, but no themes.
      if (auto* themes = panelui::Child(added, "Grid").GetComponent<engine::ui::Grid>()) {
        AddThemaLabels(*themes, ThemaIds(ItemMaps(condition->m_iRefId)));
      }
    }
  }
  m_pItemConditionExplainGrid->Reposition();
}

// Also called by ClosePanel, which checks this explanation before the job one.
void LobbyScene_UnlockFloorPanel::CloseItemExplain() {
  if (m_pItemConditionExplainPanel != nullptr) m_pItemConditionExplainPanel->SetActive(false);
}
