// Reply handlers of citizen placement and the room actions: slot entry and exit, cures,
// moving a waiting citizen inside, removals, an explorer received at the door, floor
// upgrade, unlock and gate repair. The managers are already updated by the path's parser;
// these bring the shelter view, the panels and the first-steps guide in line.
//
// Sections: selection from the request, slot entry and exit, cures, coming inside and
// leaving, floors.

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "frame/LanguageManager.h"
#include "json/JsonRead.h"
#include "frame/SoundManager.h"
#include "lobby/LobbyFirstCureShow.h"
#include "lobby/LobbyHooks.h"
#include "lobby/LobbyPanel.h"
#include "lobby/LobbySceneParts.h"
#include "lobby/LobbyScene_CharacterUnit.h"
#include "lobby/LobbyScene_Controller.h"
#include "lobby/LobbyScene_Room.h"
#include "lobby/LobbyScene_WebRequest.h"
#include "net/PlayerManager.h"
#include "platform/Settings.h"

namespace {

// Without a sound manager the effect is skipped, so the handlers need no test of their own.
void Sound(const char* name) {
  if (SoundManager::HasInstance()) SoundManager::Instance().PlayShot(name);
}

bool IsTutorial() { return TutorialManager::Instance().isEnable(); }

// An unset key reads as defaultValue. "GuideStep" is read with 1, so a fresh device counts as
// being at step 1, while the one-time marks default to 0, meaning not done. The handlers below
// move the step from 2 to 3 on an explorer's return, 3 to 4 on a work room entry and 4 to 5 on a
// cure room entry.
int Setting(const char* key, int defaultValue = 0) { return platform::Settings::Get().GetInt(key, defaultValue); }
void SetSetting(const char* key, int value) { platform::Settings::Get().SetInt(key, value); }

/// Room panel state of a room type: Live 0, Create 1, Product 3, Gate 4.
int RoomPanelState(int roomType) {
  // State 2 is missing because the cure room is opened with a literal 2 by its own branches. An
  // unknown type falls back to 0.
  switch (roomType) {
    case LobbyScene_Room::Live: return 0;
    case LobbyScene_Room::Create: return 1;
    case LobbyScene_Room::Product: return 3;
    case LobbyScene_Room::Gate: return 4;
    default: return 0;
  }
}

// Cure is left out on purpose: entry and exit treat it in a branch of its own, with mutants
// instead of workers.
bool IsWorkRoom(int type) {
  return type == LobbyScene_Room::Live || type == LobbyScene_Room::Create || type == LobbyScene_Room::Gate ||
         type == LobbyScene_Room::Product;
}

// Searches residents, waiting citizens and waiting explorers in that order and returns the first
// record with the id, or null. The three list objects must exist; null entries in them are
// skipped.
CharacterManager::CharacterOwnPtr FindRecord(int srl) {
  PlayerManager& player = PlayerManager::GetInst();
  for (const auto* list : {player.m_lCharacterList.get(), player.m_lWaitCharacterList.get(),
                           player.m_lExploreWaitList.get()}) {
    for (const auto& own : *list) {
      if (own && own->m_iId == srl) return own;
    }
  }
  return nullptr;
}

/// A request member read as an integer; a missing member is a JsonError.
int RequestInt(const TolvyJson::PlainMap& request, const char* key) {
  const TolvyJson::PlainValue* value = request.Find(key);
  if (value == nullptr) throw TolvyJson::JsonError(std::string("request member \"") + key + "\" is missing");
  return TolvyJson::ToInt(*value, key);
}

// Banish point panel states, and the citizen info panel states a banishment starts in.
constexpr int kBanishChangeCitizenInfo = 1;
constexpr int kBanishInsideCitizenList = 2;
constexpr int kBanishWaitCitizenList = 3;
constexpr int kBanishMenu = 4;
// RemoveInsideCitizenInfoComplete compares the card's state with these two: 0 leads to banish
// panel state 2, 1 leads to state 4.
constexpr int kInfoListSelect = 0;
constexpr int kInfoDirectSelect = 1;

/// The request's "srls" list.
std::vector<int> RequestSrls(const TolvyJson::PlainMap& request) {
  std::vector<int> srls;
  // Unlike RequestInt this is lenient: an absent member, or one that is not a list, gives an empty
  // vector.
  if (const TolvyJson::PlainValue* value = request.Find("srls"); value != nullptr && value->GetList()) {
    for (const auto& item : *value->GetList()) srls.push_back(TolvyJson::ToInt(item, "srls"));
  }
  return srls;
}

/// The citizen list keeps its rows while hidden: the removed citizens' rows leave it.
void RemoveCitizenRows(const std::vector<int>& srls) {
  if (LobbyHooks::Get().removeCitizenListRows) LobbyHooks::Get().removeCitizenListRows(srls);
}

// The callers pass grade 1 for the mutant list and grade 2 for the citizen list, to decide whether
// the list still has anyone to show.
bool AnyWaiting(int grade) {
  for (const auto& own : *PlayerManager::GetInst().m_lWaitCharacterList) {
    if (own && own->m_pData && own->m_pData->m_iGrade == grade) return true;
  }
  return false;
}

}  // namespace

// --- selection from the request ------------------------------------------------------------

void LobbyScene_WebRequest::SelectFromRequest(const Request& request) {
  // Each member replaces its part of the selection only when it is present and, for citizen and
  // room, can be found; otherwise the earlier selection stays. The slot and cure handlers work on
  // this selection, so it has to be set before they run.
  if (m_pLobbyScene == nullptr) return;
  LobbyScene_Controller& lobby = *m_pLobbyScene;
  if (const TolvyJson::PlainValue* srl = request.Find("characterSrl")) {
    if (CharacterManager::CharacterOwnPtr own = FindRecord(TolvyJson::ToInt(*srl, "characterSrl"))) {
      lobby.m_pSelectCharacter = own;
    }
  }
  if (const TolvyJson::PlainValue* id = request.Find("id")) {
    if (LobbyScene_Room* room = lobby.GetRoomById(TolvyJson::ToInt(*id, "id"))) lobby.m_pSelectRoom = room;
  }
  if (const TolvyJson::PlainValue* slot = request.Find("slot")) {
    // The row is a new object with just the slot number filled in, not the floor's own slot data,
    // so nothing else should be read from it.
    auto row = std::make_shared<RoomManager::RoomSlotData>();
    row->m_iSlot = TolvyJson::ToInt(*slot, "slot");
    lobby.m_pSelectSlot = row;
  }
  // An exit names only the citizen: its room is the one it worked in.
  if (!request.Contains("id") && lobby.m_pSelectCharacter) {
    // The worker is compared by record pointer, not by id. The room can be found only while the
    // citizen is still entered in a slot, so this has to happen before the exit is applied to the
    // floor data. The search does not stop at a match; a later one would replace it.
    for (const auto& floor : *RoomManager::GetInst().m_lRoomFloorData) {
      if (!floor) continue;
      for (const auto& [slot, worker] : floor->m_dWorkSlotList) {
        (void)slot;
        if (worker == lobby.m_pSelectCharacter) {
          if (LobbyScene_Room* room = lobby.GetRoomById(floor->m_iId)) lobby.m_pSelectRoom = room;
        }
      }
    }
  }
}

// --- slot entry and exit ----------------------------------------------------------------------

void LobbyScene_WebRequest::RoomSlotEntryComplete(bool isSelectSlot) {
  LobbyScene_Controller* lobby = m_pLobbyScene;
  // Without a selected room nothing happens, not even the sound.
  if (lobby == nullptr || lobby->m_pSelectRoom == nullptr) return;
  Sound("slot");
  LobbyScene_Room& room = *lobby->m_pSelectRoom;
  const int type = room.GetRoomType();
  // A mutant from the waiting list may have no unit yet; the lookup then gives null, and the cure
  // branch below creates one.
  if (LobbyScene_CharacterUnit* unit = lobby->GetCharacterUnitByCharOwn(lobby->m_pSelectCharacter)) unit->UpdateState();
  if (IsWorkRoom(type)) {
    lobby->CitizenSlotEntryMove();
    lobby->CloseCitizenListPanel();
    if (IsTutorial()) {
      lobby->OpenRoomPanel(RoomPanelState(type));
    } else if (Setting("HpCure") == 0 && Setting("GuideStep", 1) == 3) {
      // Ends guide step 3 at the first entry into a work room outside the tutorial. Setting
      // "HpCure" to 1 keeps this branch from running again.
      SetSetting("GuideStep", 4);
      SetSetting("HpCure", 1);
      // Only the first Live room among the children loses its guide focus, then the search ends.
      for (engine::GameObject* child : lobby->m_pRooms->GetChildren()) {
        auto* live = child->GetComponent<LobbyScene_Room>();
        if (live != nullptr && live->GetRoomType() == LobbyScene_Room::Live) {
          lobby->GuideFocusOff(child);
          break;
        }
      }
    }
  } else if (type == LobbyScene_Room::Cure && lobby->m_pSelectCharacter) {
    // The mutant becomes visible in the shelter only now. Its unit is listed before SetStartState,
    // as in the homecomings.
    LobbyScene_CharacterUnit& unit = lobby->CreateCharacterUnit(lobby->m_pSelectCharacter);
    lobby->m_lCharacterUnitList.push_back(&unit);
    unit.SetStartState();
    // Guide step 4 ends with the first mutant put into a cure room, again marked so that it
    // happens once.
    if (!IsTutorial() && Setting("MutationGet") == 0 && Setting("GuideStep", 1) == 4) {
      SetSetting("GuideStep", 5);
      SetSetting("MutationGet", 1);
    }
    if (lobby->m_pAlarm != nullptr) lobby->m_pAlarm->WaitMutationCheck();
    // An entry made from a slot returns to the room panel, state 2. One made from the mutant list
    // returns to the list while mutants are waiting, and closes it after the last.
    if (isSelectSlot) {
      lobby->CloseMutationListPanel();
      lobby->OpenRoomPanel(2);
    } else if (AnyWaiting(1)) {
      lobby->OpenMutationListPanel(0, true);  // InComeWait
    } else {
      lobby->CloseMutationListPanel();
    }
    if (!IsTutorial()) {
      // The mark is 0 until PlayFirstCureShow stores 1, so the first cure outside the tutorial
      // gets the camera show and later ones get the popup.
      if (Setting("FirstMutationCure") != 0) {
        const std::string name = lobby->m_pSelectCharacter->m_pData ? lobby->m_pSelectCharacter->m_pData->m_strName : "";
        lobby->OpenOkPanel(LanguageManager::GetInst().GetText("MUTATION_SLOT_ENTRY", name), UI_Ok::State::Normal);
      } else {
        // The show closes the panel opened above again, so it has to come after that choice.
        PlayFirstCureShow(*lobby, unit, isSelectSlot);
      }
    }
  }
  lobby->CitizenTouchAbleUpdate();
  lobby->CreateTimeCheck();
  // The view is looked up again through the floor id and redrawn last, when units and panels are
  // settled. A room without floor data is not redrawn.
  if (room.m_pFloorData) {
    if (LobbyScene_Room* view = lobby->GetRoomById(room.m_pFloorData->m_iId)) view->SetRoom();
  }
}

void LobbyScene_WebRequest::RoomSlotExitComplete(bool isDirect) {
  LobbyScene_Controller* lobby = m_pLobbyScene;
  if (lobby == nullptr || lobby->m_pSelectRoom == nullptr) return;
  LobbyScene_Room& room = *lobby->m_pSelectRoom;
  const int type = room.GetRoomType();
  if (LobbyScene_CharacterUnit* unit = lobby->GetCharacterUnitByCharOwn(lobby->m_pSelectCharacter)) {
    // A random event ends when its citizen leaves the slot. Both flags are lowered before
    // UpdateState, so the new state is not worked out with the old event.
    if (unit->m_isRandomEvent) {
      unit->m_isRandomEvent = false;
      unit->m_isRandomEventIcon = false;
    }
    unit->UpdateState();
  }
  if (IsWorkRoom(type)) {
    lobby->CitizenSlotExitMove();
    // Only a direct exit from a Live room opens no panel. A Live exit that is not direct opens
    // state 0, and a direct exit from a Create room still opens state 1.
    if (type != LobbyScene_Room::Live || !isDirect) lobby->OpenRoomPanel(RoomPanelState(type));
  } else if (type == LobbyScene_Room::Cure) {
    // The mutant leaves the slot before the alarm looks for completed cures, so it is no longer
    // counted there.
    lobby->MutationSlotDelete();
    if (lobby->m_pAlarm != nullptr) lobby->m_pAlarm->CompleteCureCheck();
    lobby->OpenRoomPanel(2);
  }
  lobby->SetGoodsUI();
  lobby->CitizenTouchAbleUpdate();
  lobby->CreateTimeCheck();
  // The room is redrawn after the citizen has moved out of it.
  room.SetRoom();
}

// --- cures ---------------------------------------------------------------------------------------

void LobbyScene_WebRequest::CureMutationComplete(bool isDirect) {
  LobbyScene_Controller* lobby = m_pLobbyScene;
  if (lobby == nullptr) return;
  const LobbyHooks& hooks = LobbyHooks::Get();
  // The list row is updated only for a cure that was not direct, and only with a citizen selected
  // and the hook set.
  if (!isDirect && lobby->m_pSelectCharacter && hooks.cureMutationRow) hooks.cureMutationRow(lobby->m_pSelectCharacter->m_iId);
  lobby->SetGoodsUI();
  if (lobby->m_pAlarm != nullptr) lobby->m_pAlarm->CompleteCureCheck();
  // The selected citizen may have no unit, in which case only the goods and the alarm change.
  if (LobbyScene_CharacterUnit* unit = lobby->GetCharacterUnitByCharOwn(lobby->m_pSelectCharacter)) unit->UpdateState();
}

void LobbyScene_WebRequest::ChangeMutationComplete(bool isDirect) {
  LobbyScene_Controller* lobby = m_pLobbyScene;
  if (lobby == nullptr) return;
  Sound("dh_snd_rebirth");
  // The slot is emptied before the alarms are checked, since the former mutant is no completed
  // cure any more and may now count as a waiting citizen.
  lobby->MutationSlotDelete();
  if (lobby->m_pAlarm != nullptr) {
    lobby->m_pAlarm->CompleteCureCheck();
    lobby->m_pAlarm->WaitCitizenCheck();
  }
  // The room panel is closed before the citizen card opens; a direct change leaves the room panel
  // alone.
  if (!isDirect) lobby->CloseRoomPanel();
  lobby->OpenCitizenInfoPanel(3);  // ChangeCitizen
}

// --- coming inside and leaving --------------------------------------------------------------------------

void LobbyScene_WebRequest::CitizenConvertInsideComplete(const Request& request) {
  LobbyScene_Controller* lobby = m_pLobbyScene;
  if (lobby == nullptr) return;
  // The citizen the request named, not whatever is selected now.
  CharacterManager::CharacterOwnPtr own = FindRecord(RequestInt(request, "srl"));
  // New citizens enter on floor 1. If the record or that room is missing, no unit is made, but the
  // counts, the alarm and the list below are still brought up to date.
  LobbyScene_Room* first = lobby->GetRoomByFloor(1);
  if (own && first != nullptr) {
    LobbyScene_CharacterUnit& unit = lobby->CreateCharacterUnit(own);
    unit.m_iNowFloor = 1;
    unit.SetUnitState(LobbyScene_CharacterUnit::CharacterMoveState::Normal);
    const float y = first->GetWalkYPos();
    // The parent is set first because the position on the next line is relative to it.
    unit.GetGameObject().SetParent(&first->GetGameObject(), false);
    // The start at x -4 lies beyond the walking range of -2.8 to 2.8, so the citizen walks in from
    // the side. Depth follows height: a walk height of -1 gives z -4.
    unit.GetTransform().SetLocalPosition({-4.0f, y, y - 3.0f});
    const int floor = RoomManager::GetInst().GetRandomFloor();
    LobbyScene_Room* target = lobby->GetRoomByFloor(floor);
    LobbyScene_CharacterUnit::NextPos pos;
    pos.m_iFloor = floor;
    // If the random floor has no room view, the walk height of floor 1 is used instead.
    pos.m_vPos = {engine::Random::Range(-2.8f, 2.8f), target != nullptr ? target->GetWalkYPos() : y};
    unit.SetNextPos(pos);
    lobby->m_lCharacterUnitList.push_back(&unit);
  }
  lobby->FloorUnlockStateCheck();
  lobby->SetCitizenCount();
  lobby->CitizenTouchAbleUpdate();
  if (lobby->m_pAlarm != nullptr) lobby->m_pAlarm->WaitCitizenCheck();
  // Grade 2 records still waiting keep the list open for the next choice; it closes after the last
  // one.
  if (!AnyWaiting(2)) lobby->CloseCitizenListPanel();
}

void LobbyScene_WebRequest::RemoveInsideCitizenListComplete(const Request& request) {
  LobbyScene_Controller* lobby = m_pLobbyScene;
  if (lobby == nullptr) return;
  const std::vector<int> srls = RequestSrls(request);
  // The ids come from the request because several citizens can be banished at once, while the
  // scene's selection holds a single one.
  lobby->CitizenExitShelterMove(srls);
  lobby->SetCitizenCount();
  if (lobby->m_pAlarm != nullptr) lobby->m_pAlarm->ExploreWaitCharacterCheck();
  RemoveCitizenRows(srls);
  lobby->CloseCitizenListPanel();
  lobby->OpenBanishPointPanel(kBanishInsideCitizenList);
}

void LobbyScene_WebRequest::RemoveWaitCitizenListComplete(const Request& request) {
  LobbyScene_Controller* lobby = m_pLobbyScene;
  if (lobby == nullptr) return;
  // Rows are taken out only while other citizens of grade 2 are waiting; otherwise this step is
  // skipped. The list is closed in both cases.
  if (AnyWaiting(2)) RemoveCitizenRows(RequestSrls(request));
  lobby->CloseCitizenListPanel();
  lobby->OpenBanishPointPanel(kBanishWaitCitizenList);
  if (lobby->m_pAlarm != nullptr) lobby->m_pAlarm->WaitCitizenCheck();
}

void LobbyScene_WebRequest::RemoveInsideCitizenInfoComplete(const Request& request) {
  LobbyScene_Controller* lobby = m_pLobbyScene;
  if (lobby == nullptr) return;
  const std::vector<int> srls = RequestSrls(request);
  lobby->CitizenExitShelterMove(srls);
  lobby->SetCitizenCount();
  RemoveCitizenRows(srls);
  // The card's state says where it was opened from: the list, or the shelter itself.
  LobbyPanel* info = LobbyScene_Controller::PanelOf(lobby->m_pCitizenInfoPanel);
  // The state is read before the card is closed. Without a card it is -1, which matches neither
  // case, so no panel opens, though the citizens still leave and the count is still updated.
  const int state = info != nullptr ? info->GetPanelState() : -1;
  if (state == kInfoListSelect || state == kInfoDirectSelect) {
    if (LobbyHooks::Get().onlyCloseCitizenInfo) LobbyHooks::Get().onlyCloseCitizenInfo();
    lobby->OpenBanishPointPanel(state == kInfoListSelect ? kBanishInsideCitizenList : kBanishMenu);
  }
  if (lobby->m_pAlarm != nullptr) lobby->m_pAlarm->ExploreWaitCharacterCheck();
}

// No request is needed: a waiting citizen has no unit in the shelter yet, so nobody has to walk
// out and only the card, the banish panel and the alarm change.
void LobbyScene_WebRequest::RemoveWaitCitizenInfoComplete() {
  LobbyScene_Controller* lobby = m_pLobbyScene;
  if (lobby == nullptr) return;
  lobby->CloseCitizenInfoPanel();
  lobby->OpenBanishPointPanel(kBanishChangeCitizenInfo);
  if (lobby->m_pAlarm != nullptr) lobby->m_pAlarm->WaitCitizenCheck();
}

void LobbyScene_WebRequest::ExploreReturnComplete(const Request& request) {
  LobbyScene_Controller* lobby = m_pLobbyScene;
  if (lobby == nullptr) return;
  // An absent or unknown "srl" keeps the current selection instead of throwing, unlike
  // CitizenConvertInsideComplete.
  if (const TolvyJson::PlainValue* srl = request.Find("srl")) {
    if (CharacterManager::CharacterOwnPtr own = FindRecord(TolvyJson::ToInt(*srl, "srl"))) lobby->m_pSelectCharacter = own;
  }
  if (!IsTutorial()) {
    // Guide step 2 ends with the first explorer received at the door. The mark keeps a later
    // return from setting the step back to 3.
    if (Setting("ExploreReturn") == 0 && Setting("GuideStep", 1) == 2) {
      SetSetting("GuideStep", 3);
      SetSetting("ExploreReturn", 1);
    }
    lobby->CitizenHpCheck();
  }
  lobby->ExploreReturnMove();
  lobby->CloseExploreFindListPanel();
  if (lobby->m_pAlarm != nullptr) {
    lobby->m_pAlarm->WaitMutationCheck();
    lobby->m_pAlarm->ExploreWaitCharacterCheck();
  }
}

// --- floors -----------------------------------------------------------------------------------------------

void LobbyScene_WebRequest::UpgradeFloorComplete() {
  LobbyScene_Controller* lobby = m_pLobbyScene;
  if (lobby == nullptr) return;
  Sound("dh_snd_roomup");
  lobby->SetGoodsUI();
  lobby->SetCitizenCount();
  lobby->CloseRoomPanel();
  // The animation starts once the room panel is closed. With no room selected only the animation
  // is left out.
  if (lobby->m_pSelectRoom != nullptr) lobby->m_pSelectRoom->UpgradeAnim();
}

void LobbyScene_WebRequest::UnlockFloorComplete() {
  LobbyScene_Controller* lobby = m_pLobbyScene;
  if (lobby == nullptr) return;
  Sound("dh_snd_roomup");
  lobby->UpdateRooms();
  // The guide step stays at 5 here; the "CreateGold" mark alone makes this happen once. Every room
  // loses its guide focus, not just one as after a slot entry.
  if (!IsTutorial() && Setting("CreateGold") == 0 && Setting("GuideStep", 1) == 5) {
    for (engine::GameObject* child : lobby->m_pRooms->GetChildren()) lobby->GuideFocusOff(child);
    SetSetting("CreateGold", 1);
  }
  lobby->SetGoodsUI();
  // The next room is added before the unlock states are checked, so that it can take part in the
  // check.
  lobby->AddNextRoom();
  lobby->FloorUnlockStateCheck();
  lobby->CloseUnLockRoomPanel();
}

void LobbyScene_WebRequest::RepairGateHpComplete() {
  LobbyScene_Controller* lobby = m_pLobbyScene;
  if (lobby == nullptr) return;
  lobby->SetGoodsUI();
  // 4 is the Gate state from RoomPanelState; opening the panel again after the repair brings it in
  // line with the new gate values.
  lobby->OpenRoomPanel(4);
  if (lobby->m_pSelectRoom != nullptr) lobby->m_pSelectRoom->UpdateGateState();
}
