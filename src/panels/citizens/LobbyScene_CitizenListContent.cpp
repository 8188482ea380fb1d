// The citizen list cell: redraw, per-frame refresh and row operations.

#include "panels/citizens/LobbyScene_CitizenListContent.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "data/GlobalManager.h"
#include "data/MapManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "frame/LanguageManager.h"
#include "frame/SoundManager.h"
#include "frame/UI_FeedbackPanel.h"
#include "json/JsonObject.h"
#include "lobby/LobbySceneParts.h"
#include "lobby/LobbyScene_Controller.h"
#include "lobby/LobbyScene_Room.h"
#include "lobby/LobbyScene_WebRequest.h"
#include "net/PlayerManager.h"
#include "frame/PanelUi.h"
#include "panels/PanelLayouts.h"
#include "panels/citizens/CitizenPortrait.h"

namespace {

using State = LobbyScene_CitizenListContent::State;
using panelui::SetShown;
using panelui::SetSprite;
using panelui::SetText;

// Draws one recycled row of the lobby's citizen lists and carries out its taps and button presses.
// UpdateData keeps the row's record, hides the optional parts and lets the content type pick which
// drawing methods run, with BaseSet ahead of the sets that add to it. Update then keeps HP,
// experience and the slot timers current from that same record. The row operations read the record
// as well, store the chosen citizen or slot in the lobby controller, and then open a panel or
// dialog or send a web request. They do nothing while the cell holds no record.
constexpr const char* kLobbyAtlas = "lobby";
constexpr const char* kAutoAtlas = "auto";

/// Puts a child of the row at a place given from the cell's top-left corner (x to the
/// right, y downwards negative), as the row's layout is written; the row's own origin is its
/// centre.
void SetRowLocal(engine::GameObject& row, std::string_view path, float x, float y) {
  // Half the cell width comes off x and half the height is added to y. A point at half the width
  // and minus half the height therefore lands on the row's origin, (0, 0).
  panelui::SetLocal(row, path, x - panellayout::kCellWidth * 0.5f, y + panellayout::kCellHeight * 0.5f);
}

bool IsAutoExplore(const CharacterManager::CharacterOwn& citizen) {
  return MapManager::GetInst().IsAutoExploreCharacter(citizen.m_iId);
}

// Matches by citizen id rather than by pointer and skips null entries. The list pointer itself is
// dereferenced unchecked, so the player data must hold a list before a row is drawn or tapped.
bool InExploreWaitList(const CharacterManager::CharacterOwn& citizen) {
  const auto& list = *PlayerManager::GetInst().m_lExploreWaitList;
  return std::any_of(list.begin(), list.end(), [&](const auto& c) { return c && c->m_iId == citizen.m_iId; });
}

std::string Text(std::string_view key) { return LanguageManager::GetInst().GetText(key); }

// Activates the panel before handing it over, so callers can open a popup on it straight away. The
// result is null when the lobby has no feedback panel, which is why each caller tests it inside
// its if.
UI_FeedbackPanel* ActiveFeedbackPanel(LobbyScene_Controller& lobby) {
  UI_FeedbackPanel* panel = lobby.GetFeedbackPanel();
  if (panel != nullptr) panel->GetGameObject().SetActive(true);
  return panel;
}

// Builds a fresh collection holding a single true flag. Both banish dialogs, for housed and for
// waiting citizens, carry it as their side data.
std::shared_ptr<TolvyJson::JsonObjectCollection> ListKickSideData() {
  auto side = std::make_shared<TolvyJson::JsonObjectCollection>();
  side->Add(std::make_shared<TolvyJson::JsonBooleanValue>("isListKick", true));
  return side;
}

}  // namespace

// --- redraw ---------------------------------------------------------------------------------

void LobbyScene_CitizenListContent::UpdateData(const std::shared_ptr<engine::ui::ReuseCellData>& data) {
  ReuseCell::UpdateData(data);
  // The cast gives null for a null record or one of another class. Update and the row operations
  // test m_pCellData first, so such a cell reacts to nothing until it gets a fitting record.
  m_pCellData = std::dynamic_pointer_cast<CitizenListItemCellData>(data);
  if (!m_pCellData) return;
  engine::GameObject& row = GetGameObject();
  // The cell is reused for other records, so these parts are all switched off first and the sets
  // below switch on what the new type needs. Without this a lock or a selection mark would carry
  // over from the previous citizen.
  for (const char* name : {"ShowState", "WaitState", "SlotState", "Mask", "Suit", "Bot", "selected", "LockState"}) {
    SetShown(row, name, false);
  }
  switch (m_pCellData->m_eListType) {
    case State::Normal:
    case State::SlotPlace:
    case State::Explore:
    case State::ExploreWait:
    case State::PvP:
    case State::AutoExploreAlram:
    case State::AutoExploreMapSelect:
    case State::ChallengeExplore:
      // BaseSet and the sets after it dereference the citizen without a test, so a record without
      // one must leave the switch here.
      if (!m_pCellData->m_pCharacterOwn) break;
      BaseSet();
      NormalSet();
      if (m_pCellData->m_eListType == State::Normal) LockSatetCheck();
      if (m_pCellData->m_eListType == State::PvP) PvPSet();
      break;
    case State::InComeWait:
      if (!m_pCellData->m_pCharacterOwn) break;
      BaseSet();
      WaitSet();
      break;
    case State::SlotCreate:
    case State::SlotProduct:
    case State::SlotLive:
    case State::SlotGate:
      // Slot rows need no citizen test beforehand, because SlotSet clears the record's citizen and
      // looks the occupant up again itself.
      SlotSet();
      break;
  }
  // This test comes after the switch because SlotSet may just have filled in or cleared the
  // citizen. An occupied slot thus gets its equipment drawn, while an empty or locked one does
  // not; citizens on automatic exploration show none either.
  if (m_pCellData->m_pCharacterOwn && !IsAutoExplore(*m_pCellData->m_pCharacterOwn)) {
    ItemSet();
  }
}

// Draws the parts that citizen rows and occupied slot rows share; UpdateData and SlotSet both call
// it. The record must hold a citizen with its m_pData set. Everything that differs between the two
// looks is written in both branches, since a recycled cell may last have shown the other one.
void LobbyScene_CitizenListContent::BaseSet() {
  engine::GameObject& row = GetGameObject();
  const CharacterManager::CharacterOwn& citizen = *m_pCellData->m_pCharacterOwn;
  const CharacterManager& characters = CharacterManager::GetInst();
  const bool isAuto = IsAutoExplore(citizen);
  for (const char* name : {"Rp", "Hp", "Exp", "Level", "Job", "Happiness", "AbilityGrid"}) {
    SetShown(row, name, !isAuto);
  }
  auto& name = panelui::LabelAt(row, "Name");
  // On automatic exploration the statistics are hidden, and the portrait and the name are centred
  // on the same x, 294.5. The other branch has to restore background, positions and pivot in full.
  if (isAuto) {
    SetSprite(row, "BackGround", "auto_content_box_auto", kAutoAtlas);
    SetRowLocal(row, "CitizenImg", 294.5f, -125.0f);
    name.SetPivot(engine::ui::Pivot::Center);
    SetRowLocal(row, "Name", 294.5f, -29.0f);
  } else {
    const int rare = citizen.m_pData->m_iRareType;
    SetSprite(row, "BackGround",
              rare == 2 ? "lobby_content_box_big_rare" : rare == 3 ? "lobby_content_box_big_uniq" : "lobby_content_box_big",
              kLobbyAtlas);
    SetRowLocal(row, "CitizenImg", 79.0f, -88.0f);
    name.SetPivot(engine::ui::Pivot::Left);
    SetRowLocal(row, "Name", 216.0f, -29.0f);
  }
  citizenportrait::Draw(panelui::Child(row, "CitizenImg"), citizen);
  name.SetText(citizen.m_pData->m_strName);

  const int maxRp = characters.GetMaxRp(citizen);
  // The cast makes this a float division: 30 of 40 gives 0.75, where integers would give 0. A
  // maximum of zero draws an empty bar instead of dividing by it.
  panelui::SetBar(row, "Rp/Slider", maxRp > 0 ? static_cast<float>(characters.GetNowRp(citizen)) / maxRp : 0.0f);
  SetText(row, "Rp/Label", std::to_string(characters.GetNowRp(citizen)) + " / " + std::to_string(maxRp));
  const int maxHp = characters.GetMaxHp(citizen);
  // This first drawing uses the stored m_iHp. RefreshBars later rewrites the same bar and label
  // from GetNowHp whenever Update runs.
  panelui::SetBar(row, "Hp/Slider", maxHp > 0 ? static_cast<float>(citizen.m_iHp) / maxHp : 0.0f);
  SetText(row, "Hp/Label", std::to_string(citizen.m_iHp) + " / " + std::to_string(maxHp));
  panelui::SetBar(row, "Exp/Slider", citizenportrait::ExpFraction(citizen));
  SetText(row, "Level", citizenportrait::LevelText(citizen));

  const int job = citizen.m_pData->m_iJobId;
  SetText(row, "Job", Text("JOB_" + std::to_string(job)));
  // Job and ability colours go back to ordinary before any highlight is considered, otherwise a
  // recycled row would keep the highlight of the citizen it showed before.
  panelui::SetColor(row, "Job", panelui::kOrdinary);
  static constexpr const char* kAbilities[] = {"Con", "Dex", "Str", "Luck"};
  for (const char* ability : kAbilities) {
    panelui::SetColor(row, std::string("AbilityGrid/") + ability + "/AbilityLabel", panelui::kOrdinary);
  }
  const State type = m_pCellData->m_eListType;
  // Only rows tied to a particular room compare the citizen with it: those offered for a slot and
  // those already working in a SlotCreate slot. The room is the lobby's selected one, and just
  // rooms of type 2 highlight a matching job or ability.
  if (type == State::SlotPlace || type == State::SlotCreate) {
    LobbyScene_Controller* lobby = LobbyScene_Controller::Find();
    if (lobby != nullptr && lobby->m_pSelectRoom != nullptr && lobby->m_pSelectRoom->m_pFloorData) {
      const auto room = RoomManager::GetInst().GetRoomData(lobby->m_pSelectRoom->m_pFloorData->m_iShelterRoomId);
      if (room && room->m_iType == 2) {
        if (room->m_iRelationJobId == job) panelui::SetColor(row, "Job", panelui::kHighlight);
        const int ability = room->m_iRelationAbilityType;
        // Ability types count from 1 while the array counts from 0, so type 3 highlights "Str". A
        // value outside 1 to 4 highlights nothing and never indexes the array.
        if (ability >= 1 && ability <= 4) {
          panelui::SetColor(row, std::string("AbilityGrid/") + kAbilities[ability - 1] + "/AbilityLabel",
                            panelui::kHighlight);
        }
      }
    }
  }
  SetShown(row, "CitizenImg/Job", true);
  SetSprite(row, "CitizenImg/Job", "lobby_icon_facilities_" + std::to_string(job));
  const int rate = characters.GetNowHappinessRate(citizen);
  SetText(row, "Happiness", std::to_string(rate) + "%");
  // The comparison is strict, so a rate exactly equal to the constant still gets the bad face.
  SetSprite(row, "Happiness/Img",
            rate > GlobalManager::GetInst().GetConstValue_Int("SAD_HAPPINESS") ? "lobby_icon_happy_smile"
                                                                                : "lobby_icon_happy_bad");
  citizenportrait::DrawAbilities(panelui::Child(row, "AbilityGrid"), citizen);
}

// Fills the state strip with its buttons, state text and icon; it needs the record's citizen. The
// icon is chosen in order: the room the citizen is placed in, then automatic exploration, then the
// explore waiting list, and walking when none of these applies.
void LobbyScene_CitizenListContent::NormalSet() {
  engine::GameObject& row = GetGameObject();
  const CharacterManager::CharacterOwn& citizen = *m_pCellData->m_pCharacterOwn;
  SetShown(row, "ShowState", true);
  const bool isAuto = IsAutoExplore(citizen);
  if (isAuto) {
    SetShown(row, "ShowState/RemoveBtn", false);
    SetShown(row, "ShowState/RpCureBtn", false);
  } else {
    // Each button is set both ways because the cell is recycled. Removing is offered only in the
    // Normal list, and the Rp cure only in the PvP list while Rp is below its maximum.
    SetShown(row, "ShowState/RemoveBtn", m_pCellData->m_eListType == State::Normal);
    SetShown(row, "ShowState/RpCureBtn",
             m_pCellData->m_eListType == State::PvP && citizen.m_iRp < CharacterManager::GetInst().GetMaxRp(citizen));
  }
  SetText(row, "ShowState/StateLabel", CharacterManager::GetInst().GetNowCharacterState(citizen));
  if (const auto floor = RoomManager::GetInst().GetIsCharacterFloorData(citizen.m_iId)) {
    const auto room = RoomManager::GetInst().GetRoomData(floor->m_iShelterRoomId);
    // A missing room record becomes type 0, which none of the checks below match, so room is
    // dereferenced only when it exists.
    const int type = room ? room->m_iType : 0;
    if (type == 1) SetSprite(row, "ShowState/StateSprite", "lobby_icon_facilities_room", kLobbyAtlas);
    if (type == 2) {
      SetSprite(row, "ShowState/StateSprite", "lobby_icon_facilities_" + std::to_string(room->m_iTypeKind), kLobbyAtlas);
    }
    if (type == 4) SetSprite(row, "ShowState/StateSprite", "lobby_icon_facilities_bunkergate", kLobbyAtlas);
    if (type == 5) SetSprite(row, "ShowState/StateSprite", "lobby_icon_facilities_workshop", kLobbyAtlas);
  } else if (isAuto) {
    SetSprite(row, "ShowState/StateSprite", "auto_icon_auto", kAutoAtlas);
  } else {
    SetSprite(row, "ShowState/StateSprite",
              InExploreWaitList(citizen) ? "lobby_icon_facilities_residence" : "lobby_icon_facilities_walk",
              kLobbyAtlas);
  }
}

// Puts the default picture and plain frame in all three equipment slots, then overwrites those the
// citizen has an item for. If two equipped items belong to the same slot, the later one in the
// list determines the picture.
void LobbyScene_CitizenListContent::ItemSet() {
  engine::GameObject& row = GetGameObject();
  struct Slot {
    const char* name;
    const char* defaultImg;
    const char* prefix;
  };
  const Slot slots[] = {{"Mask", "inven_default_mask", "inven_mask_"},
                        {"Suit", "inven_default_clothing", "inven_"},
                        {"Bot", "inven_default_bot", "inven_pet_"}};
  for (const Slot& slot : slots) {
    SetShown(row, slot.name, true);
    SetSprite(row, slot.name, "lobby_content_profilebox");
    SetSprite(row, std::string(slot.name) + "/Img", slot.defaultImg);
  }
  for (const ItemManager::Item& equip : m_pCellData->m_pCharacterOwn->m_lEquipItem) {
    const auto item = ItemManager::GetInst().GetItemData(equip.m_iId);
    // Only item types 2 to 4 have a slot on the row; other types and ids without item data are
    // passed over.
    if (!item || item->m_iType < 2 || item->m_iType > 4) continue;
    // Item types do not follow the order of the array: 2 is the suit at index 1, 3 the mask at
    // index 0 and 4 the bot at index 2. A type 3 item whose resource name is "a" therefore puts
    // "inven_mask_a" on Mask.
    const Slot& slot = item->m_iType == 2 ? slots[1] : item->m_iType == 3 ? slots[0] : slots[2];
    SetSprite(row, std::string(slot.name) + "/Img", slot.prefix + item->m_strResName);
    if (item->m_iGrade == 2 || item->m_iGrade == 3) {
      SetSprite(row, slot.name, citizenportrait::ProfileFrame(item->m_iGrade));
    }
  }
}

void LobbyScene_CitizenListContent::LockSatetCheck() {
  SetShown(GetGameObject(), "LockState",
           CharacterManager::GetInst().isLockCitizen(m_pCellData->m_pCharacterOwn->m_iId));
}

// Derives the mark from the lobby's pick list instead of toggling it, so a redraw and a tap both
// end with the mark agreeing with the list. Without a lobby the mark is left as it is.
void LobbyScene_CitizenListContent::PvPSet() {
  LobbyScene_Controller* lobby = LobbyScene_Controller::Find();
  if (lobby == nullptr) return;
  const auto& pick = lobby->m_pSelectCharacterList;
  // The search compares pointers, so the list must hold the very same citizen object as the
  // record, not another object with an equal id.
  SetShown(GetGameObject(), "selected",
           std::find(pick.begin(), pick.end(), m_pCellData->m_pCharacterOwn) != pick.end());
}

void LobbyScene_CitizenListContent::WaitSet() { SetShown(GetGameObject(), "WaitState", true); }

// --- per-frame refresh ------------------------------------------------------------------------

void LobbyScene_CitizenListContent::Update() {
  // Empty and locked slot rows have a null citizen, so they end here and cost nothing more per
  // frame.
  if (!m_pCellData || !m_pCellData->m_pCharacterOwn) return;
  RefreshBars();
  if (!m_isSlotOpen) return;
  // SlotSet is what sets m_isSlotOpen, so the type is tested as well before a timer runs. A
  // workshop occupant who has not started a job has nothing to time and is skipped.
  if (m_pCellData->m_eListType == State::SlotProduct && m_pCellData->m_pCharacterOwn->m_isSlotStart) {
    ProductRoomSlotUpdate();
  } else if (m_pCellData->m_eListType == State::SlotLive) {
    LiveRoomSlotUpdate();
  }
}

// Refreshes HP and experience only. The Rp bar, level and happiness are written by BaseSet, so a
// change in them appears at the next UpdateData.
void LobbyScene_CitizenListContent::RefreshBars() {
  engine::GameObject& row = GetGameObject();
  const CharacterManager::CharacterOwn& citizen = *m_pCellData->m_pCharacterOwn;
  const CharacterManager& characters = CharacterManager::GetInst();
  const int maxHp = characters.GetMaxHp(citizen);
  const int nowHp = characters.GetNowHp(citizen);
  panelui::SetBar(row, "Hp/Slider", maxHp > 0 ? static_cast<float>(nowHp) / maxHp : 0.0f);
  engine::ui::Label& hp = panelui::LabelAt(row, "Hp/Label");
  // Rebuilt only when it changed, so an idle frame allocates nothing.
  std::string text = std::to_string(nowHp) + " / " + std::to_string(maxHp);
  if (hp.GetText() != text) hp.SetText(text);
  panelui::SetBar(row, "Exp/Slider", citizenportrait::ExpFraction(citizen));
}

CharacterManager::CharacterOwnPtr LobbyScene_CitizenListContent::GetCharacterOwn() const {
  return m_pCellData ? m_pCellData->m_pCharacterOwn : nullptr;
}

// A cell without a record also answers Normal; test GetCellData where the difference matters.
LobbyScene_CitizenListContent::State LobbyScene_CitizenListContent::GetCotentType() const {
  return m_pCellData ? m_pCellData->m_eListType : State::Normal;
}

// --- row operations -----------------------------------------------------------------------------

LobbyScene_Controller* LobbyScene_CitizenListContent::SelectRowCitizen() {
  // The lobby is returned even when the cell has no record, in which case the selection stays
  // untouched. Requests such as RoomSlotExit are passed no citizen, so callers make this selection
  // before sending them.
  LobbyScene_Controller* lobby = LobbyScene_Controller::Find();
  if (lobby != nullptr && m_pCellData) lobby->m_pSelectCharacter = m_pCellData->m_pCharacterOwn;
  return lobby;
}

void LobbyScene_CitizenListContent::OnClick() {
  if (!m_pCellData) return;
  const State type = m_pCellData->m_eListType;
  // Slot rows are handled before the citizen test below, because the slot that can be filled is
  // precisely the one without a citizen.
  if (IsSlotRow(type)) {
    // Only an open slot answers; an empty one opens the citizen list to fill it.
    if (!m_isSlotOpen || !m_pCellData->m_pSlotData) return;
    SoundManager::Instance().PlayShot("dh_button");
    LobbyScene_Controller* lobby = LobbyScene_Controller::Find();
    const RoomManager::RoomFloorDataPtr floor = SelectedFloor();
    // The floor's own map is read again instead of relying on the drawn occupant, so a slot filled
    // since the last redraw does not open the list.
    if (lobby == nullptr || !floor || floor->m_dWorkSlotList.count(m_pCellData->m_pSlotData->m_iSlot) != 0) return;
    lobby->m_pSelectSlot = m_pCellData->m_pSlotData;
    lobby->CloseRoomPanel();
    // The citizen list's states Create 4, Live 5, Product 6 and Gate 7.
    const int listState = type == State::SlotCreate ? 4 : type == State::SlotLive ? 5 : type == State::SlotProduct ? 6 : 7;
    // These list states are numbered differently from State, where SlotLive is 4 and SlotCreate is
    // 2, so the row type has to be mapped and cannot simply be cast.
    lobby->OpenCitizenListPanel(listState, true);
    return;
  }
  // Holding a copy of the shared pointer keeps the citizen alive through the calls below, even if
  // closing or opening a panel replaces this cell's record.
  const CharacterManager::CharacterOwnPtr citizen = m_pCellData->m_pCharacterOwn;
  if (!citizen || IsAutoExplore(*citizen)) return;
  LobbyScene_Controller* lobby = SelectRowCitizen();
  if (lobby == nullptr) return;
  const CharacterManager& characters = CharacterManager::GetInst();
  TutorialManager& tutorial = TutorialManager::Instance();
  switch (type) {
    case State::Normal:
      if (lobby->m_pCitizenListPanel != nullptr) lobby->m_pCitizenListPanel->SetActive(false);
      // A citizen already waiting to explore goes to the explore list rather than to the
      // information panel.
      if (InExploreWaitList(*citizen)) {
        lobby->OpenExploreFindListPanel(true, 2, 0);  // Normal, ListSelect
      } else {
        lobby->OpenCitizenInfoPanel(0);
      }
      break;
    case State::SlotPlace:
      // The call names neither citizen nor slot; the citizen was made the lobby's selection just
      // above.
      if (lobby->m_pLobbyWebRequest != nullptr) lobby->m_pLobbyWebRequest->RoomSlotEntry(true);
      break;
    case State::Explore:
      SoundManager::Instance().PlayShot("dh_button");
      // Integer division rounds the half down: with a maximum of 101 the limit is 50, so 50 HP
      // goes straight on and 49 asks for confirmation first.
      if (characters.GetNowHp(*citizen) < characters.GetMaxHp(*citizen) / 2) {
        if (UI_FeedbackPanel* popup = ActiveFeedbackPanel(*lobby)) {
          popup->OpenImgOkCancelPanel(Text("WARNING_OK_CANCEL_1_MAIN"), Text("WARNING_OK_CANCEL_1_WARNING"),
                                      "lobby_1_caution_1", UI_ImgOkCanel::State::ExploreLackHp);
        }
      } else {
        if (lobby->m_pCitizenListPanel != nullptr) lobby->m_pCitizenListPanel->SetActive(false);
        lobby->OpenCitizenInfoPanel(2);
      }
      if (tutorial.isEnable()) tutorial.NextStep();
      break;
    case State::ExploreWait:
      if (lobby->m_pCitizenListPanel != nullptr) lobby->m_pCitizenListPanel->SetActive(false);
      lobby->OpenExploreFindListPanel(true, 2, 0);  // Normal, ListSelect
      if (tutorial.isEnable()) tutorial.NextStep();
      break;
    case State::PvP: {
      SoundManager::Instance().PlayShot("dh_button");
      auto& pick = lobby->m_pSelectCharacterList;
      const auto found = std::find(pick.begin(), pick.end(), citizen);
      // A tap toggles the pick. With four already picked a fifth is still added; with five, a tap
      // on another citizen changes nothing until one is taken out.
      if (found != pick.end()) {
        pick.erase(found);
      } else if (pick.size() <= 4) {
        pick.push_back(citizen);
      }
      PvPSet();
      break;
    }
    case State::AutoExploreAlram:
    case State::AutoExploreMapSelect:
      // Automatic exploration demands full HP, so 99 of 100 already brings up the refusal, unlike
      // the half that Explore accepts. ChallengeExplore below makes no HP test.
      if (characters.GetNowHp(*citizen) < characters.GetMaxHp(*citizen)) {
        lobby->OpenOkPanel(Text("AUTO_EXPLORE_HP_CONDITION"), UI_Ok::State::Normal);
      } else {
        if (lobby->m_pAutoExploreCitizenListPanel != nullptr) lobby->m_pAutoExploreCitizenListPanel->SetActive(false);
        lobby->OpenCitizenInfoPanel(5);
      }
      break;
    case State::ChallengeExplore:
      if (lobby->m_pAutoExploreCitizenListPanel != nullptr) lobby->m_pAutoExploreCitizenListPanel->SetActive(false);
      lobby->OpenCitizenInfoPanel(6);
      break;
    // InComeWait rows end up here: the tap has selected the citizen and does nothing else. Slot
    // rows have already returned further up.
    default:
      break;
  }
}

// Checks whether the citizen may be banished and then opens a confirmation dialog; the citizen is
// not removed here. The minimum is tested first, then the lock, and each refusal shows its own
// message.
void LobbyScene_CitizenListContent::RemoveCharacter() {
  if (!m_pCellData || !m_pCellData->m_pCharacterOwn) return;
  LobbyScene_Controller* lobby = LobbyScene_Controller::Find();
  if (lobby == nullptr) return;
  const CharacterManager::CharacterOwnPtr citizen = m_pCellData->m_pCharacterOwn;
  const auto& list = *PlayerManager::GetInst().m_lCharacterList;
  const auto citizens = std::count_if(list.begin(), list.end(), [](const auto& c) { return c && c->m_pData->m_iGrade == 2; });
  // Counts the characters of grade 2 in the player's list, leaving out null entries. With one left
  // the removal is refused; with two it may go ahead.
  if (citizens <= 1) {
    lobby->OpenOkPanel(Text("CITIZEN_MINIMUM"), UI_Ok::State::Normal);
    return;
  }
  if (CharacterManager::GetInst().isLockCitizen(citizen->m_iId)) {
    lobby->OpenOkPanel(Text("LOCK_CHARACTER"), UI_Ok::State::Normal);
    return;
  }
  // The selection changes only after both refusals are past, so a refused removal leaves the
  // lobby's earlier choice in place.
  lobby->m_pSelectCharacter = citizen;
  if (UI_FeedbackPanel* popup = ActiveFeedbackPanel(*lobby)) {
    const std::string points = std::to_string(CharacterManager::GetInst().GetCharacterBanishPoint(*citizen));
    popup->OpenBanishOkCancelPanel(Text("CITIZEN_BANISH_1"), LanguageManager::GetInst().GetText("GET_BANISH_POINT", points),
                                   UI_BanishOkCancel::State::CitizenKick, ListKickSideData());
  }
}

// Opens the same banish dialog as RemoveCharacter but under the WaitCitizenKick state, and without
// the minimum and lock tests. The citizen is selected before the popup is looked up.
void LobbyScene_CitizenListContent::RemoveWaitCharacter() {
  if (!m_pCellData || !m_pCellData->m_pCharacterOwn) return;
  LobbyScene_Controller* lobby = SelectRowCitizen();
  if (lobby == nullptr) return;
  if (UI_FeedbackPanel* popup = ActiveFeedbackPanel(*lobby)) {
    const std::string points =
        std::to_string(CharacterManager::GetInst().GetCharacterBanishPoint(*m_pCellData->m_pCharacterOwn));
    popup->OpenBanishOkCancelPanel(Text("CITIZEN_BANISH_1"), LanguageManager::GetInst().GetText("GET_BANISH_POINT", points),
                                   UI_BanishOkCancel::State::WaitCitizenKick, ListKickSideData());
  }
}

void LobbyScene_CitizenListContent::InComeRoom() {
  if (!m_pCellData || !m_pCellData->m_pCharacterOwn) return;
  TutorialManager& tutorial = TutorialManager::Instance();
  // During the tutorial the press only advances a step: no citizen is selected and no request is
  // sent.
  if (tutorial.isEnable()) {
    tutorial.NextStep();
    return;
  }
  LobbyScene_Controller* lobby = SelectRowCitizen();
  if (lobby == nullptr) return;
  // The limit is strict: with room for 10, nine inside lets one more in and ten brings the
  // warning. The warning belongs to this test alone, so a missing web request object does not
  // trigger it.
  if (CharacterManager::GetInst().GetNowCharacterCount(2) < RoomManager::GetInst().GetCitizenMaxCount()) {
    if (lobby->m_pLobbyWebRequest != nullptr) lobby->m_pLobbyWebRequest->CitizenConvertInside(m_pCellData->m_pCharacterOwn->m_iId);
  } else if (UI_FeedbackPanel* popup = ActiveFeedbackPanel(*lobby)) {
    popup->OpenImgOkPanel(Text("WARNING_OK_CANCEL_2_MAIN"), Text("WARNING_OK_CANCEL_2_WARNING"), "lobby_1_caution_2",
                          UI_ImgOk::State::Normal);
  }
}

void LobbyScene_CitizenListContent::RpCureBtn() {
  if (!m_pCellData || !m_pCellData->m_pCharacterOwn) return;
  LobbyScene_Controller* lobby = SelectRowCitizen();
  if (lobby == nullptr) return;
  const CharacterManager::CharacterOwn& citizen = *m_pCellData->m_pCharacterOwn;
  const int maxRp = CharacterManager::GetInst().GetMaxRp(citizen);
  // Leaving at full Rp keeps the missing amount below positive, so no dialog offers a cure of
  // nothing.
  if (citizen.m_iRp >= maxRp) return;
  // The constant is the gold for one point: 3 points missing at 100 gold each cost 300. Having
  // exactly that much gold is enough, and the cure itself is only offered in a dialog here.
  const int price = (maxRp - citizen.m_iRp) * GlobalManager::GetInst().GetConstValue_Int("RP_CURE_BY_GOLD");
  if (PlayerManager::GetInst().GetGold() < price) {
    auto side = std::make_shared<TolvyJson::JsonObjectCollection>();
    side->Add(std::make_shared<TolvyJson::JsonStringValue>("State", "RpCureList"));
    lobby->OpenOkCancelPanel(Text("LACK_GOLD_GO_MARKET"), UI_OkCancel::State::GoMarket, true, side);
  } else {
    lobby->OpenOkCancelPanel(LanguageManager::GetInst().GetText("RP_COIN_CURE", std::to_string(price)),
                             UI_OkCancel::State::RpCureList, true, nullptr);
  }
}
