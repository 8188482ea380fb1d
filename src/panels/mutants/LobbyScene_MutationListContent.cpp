// The mutant row: drawing, the per-frame cure timer, the slot-row and waiting-row buttons
// and the row tap.

#include "panels/mutants/LobbyScene_MutationListContent.h"

#include <algorithm>
#include <string>
#include <vector>

#include "data/GlobalManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "frame/LanguageManager.h"
#include "frame/PanelUi.h"
#include "frame/SoundManager.h"
#include "frame/SubUtill.h"
#include "frame/UI_FeedbackPanel.h"
#include "lobby/LobbySceneParts.h"
#include "lobby/LobbyScene_Controller.h"
#include "lobby/LobbyScene_Room.h"
#include "lobby/LobbyScene_WebRequest.h"
#include "net/PlayerManager.h"
#include "panels/citizens/CitizenPortrait.h"
#include "panels/citizens/LobbyScene_CitizenListContent.h"

namespace {

using State = LobbyScene_MutationListContent::State;
using panelui::SetShown;
using panelui::SetSprite;
using panelui::SetText;

constexpr int kRoomTypeCure = 3;

std::string Text(std::string_view key) { return LanguageManager::GetInst().GetText(key); }
int Global(std::string_view key) { return GlobalManager::GetInst().GetConstValue_Int(key); }
bool IsTutorial() { return TutorialManager::Instance().isEnable(); }

// Counts by a pass over the whole waiting list, skipping null entries. Callers pass grade 1 for
// waiting mutants and grade 2 for waiting citizens.
int WaitingOfGrade(int grade) {
  int count = 0;
  for (const auto& own : *PlayerManager::GetInst().m_lWaitCharacterList) {
    if (own && own->m_pData->m_iGrade == grade) ++count;
  }
  return count;
}

UI_FeedbackPanel* ActiveFeedbackPanel(LobbyScene_Controller& lobby) {
  UI_FeedbackPanel* panel = lobby.GetFeedbackPanel();
  if (panel != nullptr) panel->GetGameObject().SetActive(true);
  return panel;
}

/// The parts of a row that show its mutant; hidden on an empty or locked slot.
constexpr const char* kMutantParts[] = {"Name", "CitizenImg", "Job", "JobIcon", "PollutionLabel", "PollutionLevelGrid"};

}  // namespace

// --- drawing -----------------------------------------------------------------------------------

void LobbyScene_MutationListContent::DrawMutant(engine::GameObject& row, const CharacterManager::CharacterOwn& mutant,
                                                engine::ui::Grid* markers, const engine::Prefab* marker) {
  // SlotSet hides these parts on empty and locked slots and rows are reused, so they are shown
  // again before drawing.
  for (const char* name : kMutantParts) SetShown(row, name, true);
  citizenportrait::Draw(panelui::Child(row, "CitizenImg"), mutant);
  SetText(row, "Name", Text("NAME") + " : " + mutant.m_pData->m_strName);
  const std::string job = std::to_string(mutant.m_pData->m_iJobId);
  SetSprite(row, "JobIcon", "lobby_icon_facilities_" + job);
  const int start = mutant.m_pData->m_iStartPollutionLevel;
  // Steps still to go out of the total: a start level of 5 with 2 cures done reads "3 / 5".
  SetText(row, "PollutionLabel", std::to_string(start - mutant.m_iCureCount) + " / " + std::to_string(start));
  if (markers == nullptr) return;
  // One marker per cure step the mutant needs in all, not per step still to go.
  panelui::ClearChildren(markers->GetGameObject());
  if (marker != nullptr) {
    for (int i = 0; i < start; ++i) marker->Instantiate(&markers->GetGameObject());
  }
  markers->Reposition();
}

// Binds the reused row to new cell data: what the last cell left is reset first, then the list
// type decides what is drawn. Data of another type, or null, leaves m_pCellData null, and the
// buttons, the tap and Update then do nothing.
void LobbyScene_MutationListContent::UpdateData(const std::shared_ptr<engine::ui::ReuseCellData>& data) {
  ReuseCell::UpdateData(data);
  m_pCellData = std::dynamic_pointer_cast<MutationListItemCellData>(data);
  m_isSlotOpen = false;
  // Forgets the last written time, so the new mutant's text is written even if its remaining
  // seconds equal those of the previous one.
  m_iShownRemaining = kShownNothing;
  if (!m_pCellData) return;
  engine::GameObject& row = GetGameObject();
  m_pWaitState = row.FindChild("WaitState");
  m_pSlotState = row.FindChild("SlotState");
  if (m_pWaitState != nullptr) m_pWaitState->SetActive(false);
  if (m_pSlotState != nullptr) m_pSlotState->SetActive(false);
  switch (m_pCellData->m_eListType) {
    case State::InComeWait:
      if (!m_pCellData->m_pCharacterOwn) break;
      BaseSet();
      WaitSet();
      break;
    case State::Slot:
      SlotSet();
      break;
    case State::SlotCure:
      if (m_pCellData->m_pCharacterOwn) BaseSet();
      break;
  }
}

// Needs m_pCharacterOwn to be set: it is dereferenced without a check, so UpdateData and SlotSet
// test it before the call.
void LobbyScene_MutationListContent::BaseSet() {
  engine::GameObject& row = GetGameObject();
  const CharacterManager::CharacterOwn& mutant = *m_pCellData->m_pCharacterOwn;
  DrawMutant(row, mutant, m_pPollutionLevelGrid, m_pPollutionLevel.get());
  const std::string job = std::to_string(mutant.m_pData->m_iJobId);
  SetText(row, "Job", Text("JOB_" + job));
  SetText(row, "JobIcon/Label", Text("JOB_" + job));
  SetShown(row, "CitizenImg/Job", true);
  SetSprite(row, "CitizenImg/Job", "lobby_icon_facilities_" + job);
}

// Runs after BaseSet, whose DrawMutant shows "Job" again; in the other order the label would stay
// visible.
void LobbyScene_MutationListContent::WaitSet() {
  SetShown(GetGameObject(), "Job", false);
  if (m_pWaitState != nullptr) m_pWaitState->SetActive(true);
}

// Draws a slot as locked, empty or occupied. The parts of all three states are hidden first, so
// each early return leaves just those of its own state visible.
void LobbyScene_MutationListContent::SlotSet() {
  engine::GameObject& row = GetGameObject();
  m_isSlotOpen = false;
  // The cell's own mutant is dropped and read again from the floor's m_dWorkSlotList below, so a
  // mutant that has left the slot is not drawn from old data.
  m_pCellData->m_pCharacterOwn = nullptr;
  if (m_pSlotState != nullptr) m_pSlotState->SetActive(true);
  for (const char* name :
       {"RubyCureBtn", "NextCureBtn", "CitizenChangeBtn", "EmptySlot", "LockSlot", "CureTimeBar", "CancelBtn"}) {
    SetShown(row, std::string("SlotState/") + name, false);
  }
  for (const char* name : kMutantParts) SetShown(row, name, false);
  const RoomManager::RoomFloorDataPtr floor = SelectedFloor();
  const int slot = m_pCellData->m_pSlotData ? m_pCellData->m_pSlotData->m_iSlot : 0;
  if (floor && m_pCellData->m_pSlotData) {
    if (const auto level = RoomManager::GetInst().GetRoomNowLevelData(*floor)) {
      // A slot is open when the room's current level lists its number: with m_aSlot {1, 2}, slot 3
      // is locked. A missing floor, slot data or level also counts as locked.
      m_isSlotOpen = std::find(level->m_aSlot.begin(), level->m_aSlot.end(), slot) != level->m_aSlot.end();
    }
  }
  if (!m_isSlotOpen) {
    SetShown(row, "SlotState/LockSlot", true);
    return;
  }
  // The floor is non-null here, since m_isSlotOpen can become true only inside the check above.
  if (const auto worker = floor->m_dWorkSlotList.find(slot); worker != floor->m_dWorkSlotList.end()) {
    m_pCellData->m_pCharacterOwn = worker->second;
  }
  if (!m_pCellData->m_pCharacterOwn) {
    SetShown(row, "SlotState/EmptySlot", true);
    SetText(row, "SlotState/EmptySlot/Label", Text("CURE_EMPTY_SLOT"));
    return;
  }
  BaseSet();
  SetShown(row, "Job", true);
  SetShown(row, "JobIcon", false);
  SetShown(row, "SlotState/CureTimeBar", true);
  SetShown(row, "SlotState/CancelBtn", true);
  // Draws the timer at once. During the tutorial Update does not refresh it, so this call gives
  // the row its button and texts.
  CureStateCheck();
}

// Picks one of three exclusive states, cured, step done or running, and shows one button for it.
// Cured is tested first and wins if GetIsCure holds too. Update calls this per frame, hence the
// checks against m_iShownRemaining before texts are written.
void LobbyScene_MutationListContent::CureStateCheck() {
  if (!m_pCellData || !m_pCellData->m_pCharacterOwn) return;
  engine::GameObject& row = GetGameObject();
  const CharacterManager& characters = CharacterManager::GetInst();
  const CharacterManager::CharacterOwn& mutant = *m_pCellData->m_pCharacterOwn;
  const bool isComplete = characters.GetIsCureComplete(mutant);
  const bool isStepDone = !isComplete && characters.GetIsCure(mutant);
  const bool isRunning = !isComplete && !isStepDone;
  SetShown(row, "SlotState/CitizenChangeBtn", isComplete);
  SetShown(row, "SlotState/NextCureBtn", isStepDone);
  SetShown(row, "SlotState/RubyCureBtn", isRunning);
  if (!isRunning) {
    panelui::SetBar(row, "SlotState/CureTimeBar/Slider", 0.0f);
    // The finished states have fixed texts: written once, when the state is entered.
    const std::int64_t stateMark = isComplete ? kShownCured : kShownStepDone;
    // The marks share m_iShownRemaining with the seconds of a running step, so they must differ
    // from the times a step can show.
    if (m_iShownRemaining != stateMark) {
      SetText(row, "SlotState/CureTimeBar/RemainTime", Text(isComplete ? "CITIZEN_CHANGE" : "COMPLETE"));
      m_iShownRemaining = stateMark;
    }
    return;
  }
  // m_iCureCount holds the finished steps, so the running one is the next: with 2 done, step 3 is
  // looked up. A missing step counts as 0 seconds.
  const auto step = characters.GetMutationCureData(mutant.m_iCureCount + 1);
  const int stepTime = step ? step->m_iCureTime : 0;
  const std::int64_t remaining = CureRemaining(mutant);
  // The bar falls as time runs out: 150 of 600 seconds left gives 0.25. The test on stepTime
  // avoids a division by zero when the step is missing.
  panelui::SetBar(row, "SlotState/CureTimeBar/Slider",
                  stepTime > 0 ? static_cast<float>(remaining) / static_cast<float>(stepTime) : 0.0f);
  if (remaining == m_iShownRemaining) return;
  m_iShownRemaining = remaining;
  // The remaining time can drop below zero once the step's end has passed, so the text is held at
  // 0.
  SetText(row, "SlotState/CureTimeBar/RemainTime",
          SubUtill::GetStringTimeBySecond(static_cast<float>(std::max<std::int64_t>(remaining, 0))));
  SetText(row, "SlotState/RubyCureBtn/RubyCount", IsTutorial() ? std::string("0") : std::to_string(CureAccelPrice(remaining)));
}

// --- the per-frame cure timer ----------------------------------------------------------------------

void LobbyScene_MutationListContent::Update() {
  // Only an open slot with a mutant has a timer to refresh; other rows leave here.
  if (!m_isSlotOpen || !m_pCellData || !m_pCellData->m_pCharacterOwn || m_pCellData->m_eListType != State::Slot) return;
  if (IsTutorial()) return;
  CureStateCheck();
}

// End of the step minus the server's time, in seconds: started at 1000, 600 long, now 1450, leaves
// 150. The result is not clamped and goes negative after the end.
std::int64_t LobbyScene_MutationListContent::CureRemaining(const CharacterManager::CharacterOwn& mutant) {
  const auto step = CharacterManager::GetInst().GetMutationCureData(mutant.m_iCureCount + 1);
  const std::int64_t stepTime = step ? step->m_iCureTime : 0;
  return stepTime + mutant.m_iSlotStartTime - SubUtill::GetServerTime();
}

// Uses the citizen list's formula with the cure's own two constants. The price on the row and the
// one in RubyCure both come from here, so they follow the same rule.
std::int64_t LobbyScene_MutationListContent::CureAccelPrice(std::int64_t remaining) {
  return LobbyScene_CitizenListContent::AccelRubyCost(remaining, Global("POLLUTION_CURE_ACCEL_SECOND"),
                                                      Global("POLLUTION_CURE_ACCEL_RUBY"));
}

CharacterManager::CharacterOwnPtr LobbyScene_MutationListContent::GetCharacterOwn() const {
  return m_pCellData ? m_pCellData->m_pCharacterOwn : nullptr;
}

RoomManager::RoomFloorDataPtr LobbyScene_MutationListContent::SelectedFloor() {
  LobbyScene_Controller* lobby = LobbyScene_Controller::Find();
  if (lobby == nullptr || lobby->m_pSelectRoom == nullptr) return nullptr;
  return lobby->m_pSelectRoom->m_pFloorData;
}

// Stores the row's mutant on the lobby, and its slot too when withSlot is set; otherwise the
// earlier m_pSelectSlot stays. The requests and popups that follow are not passed the mutant
// itself, so this must come before them.
LobbyScene_Controller* LobbyScene_MutationListContent::SelectRow(bool withSlot) {
  LobbyScene_Controller* lobby = LobbyScene_Controller::Find();
  if (lobby == nullptr || !m_pCellData) return lobby;
  lobby->m_pSelectCharacter = m_pCellData->m_pCharacterOwn;
  if (withSlot) lobby->m_pSelectSlot = m_pCellData->m_pSlotData;
  return lobby;
}

// --- buttons of a slot row -----------------------------------------------------------------------

void LobbyScene_MutationListContent::RubyCure() {
  if (!m_pCellData || !m_pCellData->m_pCharacterOwn) return;
  LobbyScene_Controller* lobby = SelectRow(true);
  if (lobby == nullptr) return;
  const CharacterManager::CharacterOwn& mutant = *m_pCellData->m_pCharacterOwn;
  const std::int64_t price = CureAccelPrice(CureRemaining(mutant));
  if (IsTutorial()) {
    TutorialManager::Instance().NextStep();
    return;
  }
  if (PlayerManager::GetInst().GetRuby() < price) {
    lobby->OpenOkPanel(Text("LACK_RUBY"), UI_Ok::State::Normal);
    return;
  }
  lobby->OpenOkCancelPanel(
      LanguageManager::GetInst().GetText("MUTATION_POLLUTION_LEVEL_ACCEL_CURE", std::to_string(price), mutant.m_pData->m_strName),
      UI_OkCancel::State::MutationPollutionLevelAccelCure, true, nullptr);
}

// Tests the state again at the tap: a cured mutant is turned into a citizen, a finished step goes
// to CureMutation, and while a step still runs nothing happens.
void LobbyScene_MutationListContent::Cure() {
  if (!m_pCellData || !m_pCellData->m_pCharacterOwn) return;
  LobbyScene_Controller* lobby = SelectRow(true);
  if (lobby == nullptr) return;
  const CharacterManager& characters = CharacterManager::GetInst();
  const CharacterManager::CharacterOwn& mutant = *m_pCellData->m_pCharacterOwn;
  if (characters.GetIsCureComplete(mutant)) {
    // The new citizen joins the citizens waiting outside, which are limited in number.
    const int waitingCitizens = WaitingOfGrade(2);
    if (IsTutorial()) {
      TutorialManager::Instance().NextStep();
      return;
    }
    // Strictly below the limit, as the new citizen needs a place: with a limit of 5, 4 waiting
    // pass and 5 are refused.
    if (waitingCitizens < Global("MAX_OUTSIDE_CHARACTER_CNT")) {
      if (lobby->m_pLobbyWebRequest != nullptr) lobby->m_pLobbyWebRequest->ChangeMutation(false);
    } else {
      lobby->OpenOkPanel(Text("WAIT_CITIZEN_LIST_FULL"), UI_Ok::State::Normal);
    }
  } else if (characters.GetIsCure(mutant)) {
    if (lobby->m_pLobbyWebRequest != nullptr) lobby->m_pLobbyWebRequest->CureMutation(false, false);
  }
}

void LobbyScene_MutationListContent::RemoveSlotCharacter() {
  if (!m_pCellData || !m_pCellData->m_pCharacterOwn) return;
  LobbyScene_Controller* lobby = SelectRow(false);
  if (lobby == nullptr) return;
  lobby->OpenOkCancelPanel(Text("MUTATION_CURE_CANCEL"), UI_OkCancel::State::CureMutationKick, true, nullptr);
}

// --- buttons of a waiting row --------------------------------------------------------------------------

void LobbyScene_MutationListContent::InRoom() {
  if (!m_pCellData || !m_pCellData->m_pCharacterOwn) return;
  LobbyScene_Controller* lobby = LobbyScene_Controller::Find();
  if (lobby == nullptr) return;
  const RoomManager& rooms = RoomManager::GetInst();
  // Remembers whether an unlocked cure room was met at all, so the message at the end can tell a
  // lack of slots from a missing room.
  bool hasCureRoom = false;
  // Floors are tried in list order and the first usable one wins; each unmet condition moves on to
  // the next floor.
  for (const RoomManager::RoomFloorDataPtr& floor : *rooms.m_lRoomFloorData) {
    if (!floor || floor->m_isLock) continue;
    const auto room = rooms.GetRoomData(floor->m_iShelterRoomId);
    if (!room || room->m_iType != kRoomTypeCure) continue;
    hasCureRoom = true;
    const auto level = rooms.GetRoomNowLevelData(*floor);
    if (!level) continue;
    // A slot the level opens is free when it has no key in m_dWorkSlotList: {1, 2, 3} with 1 and 3
    // taken gives 2.
    const auto free = std::find_if(level->m_aSlot.begin(), level->m_aSlot.end(),
                                   [&](int slot) { return floor->m_dWorkSlotList.count(slot) == 0; });
    if (free == level->m_aSlot.end()) continue;
    // Only the first free slot of a floor is tried; without its slot row the next floor is.
    const RoomManager::RoomSlotDataList* slots = rooms.GetRoomSlotData(floor->m_iShelterRoomId);
    if (slots == nullptr) continue;
    const auto row = std::find_if(slots->begin(), slots->end(), [&](const auto& s) { return s && s->m_iSlot == *free; });
    LobbyScene_Room* view = lobby->GetRoomById(floor->m_iId);
    if (row == slots->end() || view == nullptr) continue;
    // The room and slot found by this search go to the lobby together with the mutant; all three
    // are set before the request starts.
    lobby->m_pSelectRoom = view;
    lobby->m_pSelectSlot = *row;
    lobby->m_pSelectCharacter = m_pCellData->m_pCharacterOwn;
    if (lobby->m_pLobbyWebRequest != nullptr) lobby->m_pLobbyWebRequest->RoomSlotEntry(false);
    return;
  }
  lobby->OpenOkPanel(Text(hasCureRoom ? "CURE_SHELTER_SLOT_LACK" : "CURE_SHELTER_UNLOCK"), UI_Ok::State::Normal);
  if (IsTutorial()) TutorialManager::Instance().NextStep();
}

void LobbyScene_MutationListContent::RemoveWaitCharacter() {
  if (!m_pCellData || !m_pCellData->m_pCharacterOwn) return;
  LobbyScene_Controller* lobby = SelectRow(false);
  if (lobby == nullptr) return;
  if (UI_FeedbackPanel* popup = ActiveFeedbackPanel(*lobby)) {
    popup->OpenBanishOkCancelPanel(Text("MUTATION_BANISH"), Text("MUTATION_BANISH_POINT_NOT_GET"),
                                   UI_BanishOkCancel::State::WaitMutationKick, nullptr);
  }
}

// --- the row tap -------------------------------------------------------------------------------------------

void LobbyScene_MutationListContent::OnClick() {
  if (!m_pCellData) return;
  // The selection is made for each list type: a waiting row does nothing more, yet its mutant
  // becomes the lobby's selected character. An empty slot sets that to null.
  LobbyScene_Controller* lobby = SelectRow(false);
  if (lobby == nullptr) return;
  TutorialManager& tutorial = TutorialManager::Instance();
  switch (m_pCellData->m_eListType) {
    case State::Slot:
      SoundManager::Instance().PlayShot("dh_button");
      // Past this line the slot is open and empty; a locked or occupied one gets just the sound
      // and the selection above.
      if (!m_isSlotOpen || !m_pCellData->m_pSlotData || m_pCellData->m_pCharacterOwn) return;
      if (WaitingOfGrade(1) == 0) {
        lobby->OpenOkPanel(Text("MUTATION_NOT_EXIST"), UI_Ok::State::Normal);
        return;
      }
      // Set before the list opens: a tap on a SlotCure row calls SelectRow(false), which leaves
      // this slot chosen for RoomSlotEntry.
      lobby->m_pSelectSlot = m_pCellData->m_pSlotData;
      lobby->CloseRoomPanel();
      lobby->OpenMutationListPanel(1, true);  // Cure
      if (tutorial.isEnable()) tutorial.NextStep();
      return;
    case State::SlotCure:
      if (!m_pCellData->m_pCharacterOwn) return;
      if (tutorial.isEnable() && tutorial.GetNowStep() == 3700) {
        tutorial.NextStep();
        return;
      }
      if (lobby->m_pLobbyWebRequest != nullptr) lobby->m_pLobbyWebRequest->RoomSlotEntry(true);
      return;
    case State::InComeWait:
      return;
  }
}
