// The elevator: one cabin, one rider at a time, a queue of callers served by destination
// kind, and the door-close routine after which the cabin dispatches again.
//
// Sections: indicator, call and queue, arrival, door-close routine and dispatch, removal.

#include <algorithm>

#include "engine/core/GameObject.h"
#include "lobby/LobbyScene_CharacterUnit.h"
#include "lobby/LobbyScene_Controller.h"
#include "lobby/LobbyScene_Room.h"

namespace {

using Unit = LobbyScene_CharacterUnit;
using Dest = LobbyScene_CharacterUnit::DestinationType;

/// Service order of the queue: slot-bound callers first.
int Priority(Dest kind) {
  // A higher value is served earlier: a GateSlotEntry caller (4) goes ahead of an ExploreReturn
  // caller (2), even one who called before it.
  switch (kind) {
    case Dest::GateSlotEntry: return 4;
    case Dest::NormalSlotEntry: return 3;
    case Dest::ExploreReturn: return 2;
    case Dest::BanishMove: return 1;
    case Dest::FreeMove: return 0;
  }
  return 0;
}

}  // namespace

// --- indicator ----------------------------------------------------------------------------------

void LobbyScene_Controller::SetNowElevatorFloor(int floor) {
  // The floor is stored before the null check, so the cabin's position stays right even when there
  // are no room views to repaint.
  m_iNowElevatorFloor = floor;
  if (m_pRooms == nullptr) return;
  for (engine::GameObject* child : m_pRooms->GetChildren()) {
    if (auto* room = child->GetComponent<LobbyScene_Room>(); room != nullptr && room->m_pFloorData) {
      room->SetElevatorSkin(room->m_pFloorData->m_iNowFloor == floor ? "green" : "red");
    }
  }
}

// --- call and queue ---------------------------------------------------------------------------------

void LobbyScene_Controller::ElevatorWaitCitizenSort() {
  // Ranks are read from each unit's current destination, so a changed destination only takes
  // effect at the next sort.
  std::stable_sort(m_lElevatorWaitCitizenList.begin(), m_lElevatorWaitCitizenList.end(),
                   [](const Unit* a, const Unit* b) {
                     return Priority(a->GetNextPos().m_eMoveState) > Priority(b->GetNextPos().m_eMoveState);
                   });
}

// Queues the caller, then sends the cabin only if the caller sorts to the front, nobody rides and
// the door is shut. Otherwise the call waits for the dispatch that ends the door-close routine.
void LobbyScene_Controller::ElevatorBtnPushNextMoveCheck(LobbyScene_CharacterUnit& character) {
  if (std::find(m_lElevatorWaitCitizenList.begin(), m_lElevatorWaitCitizenList.end(), &character) ==
      m_lElevatorWaitCitizenList.end()) {
    m_lElevatorWaitCitizenList.push_back(&character);
  }
  ElevatorWaitCitizenSort();
  // m_isElevatorMoving is not tested: a cabin on its way to fetch someone is redirected when a
  // higher-ranked caller takes the front.
  if (m_lElevatorWaitCitizenList.front() != &character || m_pElevetorInCitizen != nullptr || m_isElevatorOpenDoor) {
    return;
  }
  m_iNextElevatorFloor = character.m_iNowFloor;
  if (m_iNowElevatorFloor == m_iNextElevatorFloor) {
    ArriveElevator();
  } else {
    m_isElevatorMoving = true;
  }
}

// --- arrival --------------------------------------------------------------------------------------------

void LobbyScene_Controller::ArriveElevator() {
  // Works on m_iNowElevatorFloor, which must already be the arrival floor. An empty cabin picks up
  // the front of the queue; an occupied one drops its rider.
  m_isElevatorMoving = false;
  m_iNextElevatorFloor = 0;
  LobbyScene_Room* room = GetRoomByFloor(m_iNowElevatorFloor);
  const float d = LobbySkeleton::Duration("open");
  if (m_pElevetorInCitizen == nullptr) {
    if (m_lElevatorWaitCitizenList.empty()) return;  // the caller left: nobody to fetch
    Unit* rider = m_lElevatorWaitCitizenList.front();
    m_lElevatorWaitCitizenList.erase(m_lElevatorWaitCitizenList.begin());
    m_pElevetorInCitizen = rider;
    // A rider in ElevatorGateWait boards without the door, so the open flag stays down and no door
    // citizen is recorded.
    if (rider->GetUnitState() != Unit::CharacterMoveState::ElevatorGateWait) {
      m_isElevatorOpenDoor = true;
      m_pElevatorDoorCitizen = rider;
      if (room != nullptr) room->m_pElevatorDoorAnim->SetAnimation(0, "open", false);
    }
    rider->InElevator(d);
    return;
  }
  Unit* rider = m_pElevetorInCitizen;
  if (room != nullptr) {
    rider->GetGameObject().SetParent(&room->GetGameObject(), false);
    // The position is local to the room that has just become the parent; a door at y 1.0 puts the
    // rider at y 0.6.
    rider->GetTransform().SetLocalPosition({room->GetDoorPos().x, room->GetDoorPos().y - 0.4f, -0.5f});
  }
  rider->m_iNowFloor = m_iNowElevatorFloor;
  if (rider->GetNextPos().m_eMoveState != Dest::GateSlotEntry) {
    m_isElevatorOpenDoor = true;
    m_pElevatorDoorCitizen = rider;
    if (room != nullptr) room->m_pElevatorDoorAnim->SetAnimation(0, "open", false);
  }
  // The cabin is emptied before the rider steps out, so that a later dispatch looks at the queue
  // and not at this rider's destination.
  m_pElevetorInCitizen = nullptr;
  rider->OutElevator(d);
}

// --- door-close routine and dispatch ---------------------------------------------------------------------

namespace {

engine::Coroutine LeaveElevator(LobbyScene_Controller* lobby) {
  co_await engine::EndOfFrame();
  if (lobby->m_isElevatorOpenDoor) {
    if (LobbyScene_Room* room = lobby->GetRoomByFloor(lobby->m_iNowElevatorFloor)) {
      room->m_pElevatorDoorAnim->SetAnimation(0, "close", false);
    }
    lobby->m_isElevatorClosing = true;
    co_await engine::Seconds(LobbySkeleton::Duration("close"));
    lobby->m_isElevatorClosing = false;
    // Cleared before the dispatch, which may arrive on this same floor and raise the flag again
    // for the next citizen.
    lobby->m_isElevatorOpenDoor = false;
  }
  lobby->ElevatorLeaveNextMoveCheck();
}

}  // namespace

void LobbyScene_Controller::CloseElevator() {
  // Stopping the earlier run keeps two routines from both dispatching. It may have been halted
  // mid-close, so its closing flag is reset by hand.
  StopCoroutine(m_cElevatorCloseCoroutine);
  m_isElevatorClosing = false;
  m_pElevatorDoorCitizen = nullptr;
  m_cElevatorCloseCoroutine = StartCoroutine(LeaveElevator(this));
}

void LobbyScene_Controller::ElevatorLeaveNextMoveCheck() {
  if (m_pElevetorInCitizen != nullptr) {
    m_iNextElevatorFloor = m_pElevetorInCitizen->GetNextPos().m_iFloor;
  } else {
    // The moving flag is left alone here; ArriveElevator copes with an empty queue if the caller
    // has gone.
    if (m_lElevatorWaitCitizenList.empty()) return;
    ElevatorWaitCitizenSort();
    m_iNextElevatorFloor = m_lElevatorWaitCitizenList.front()->m_iNowFloor;
  }
  // With the cabin on floor 3, a target of 3 arrives at once, while a target of 5 only raises the
  // moving flag.
  if (m_iNextElevatorFloor == m_iNowElevatorFloor) {
    ArriveElevator();
  } else {
    m_isElevatorMoving = true;
  }
}

// --- removal -----------------------------------------------------------------------------------------------

void LobbyScene_Controller::RemoveElevatorCitizen(LobbyScene_CharacterUnit& unit) {
  bool isDispatch = false;
  if (m_pElevetorInCitizen == &unit) {
    m_pElevetorInCitizen = nullptr;
    if (m_isElevatorMoving) {
      // Time already counted for the cancelled trip must not shorten the next one.
      m_fElevatorTimer = 0.0f;
      m_isElevatorMoving = false;
    }
    isDispatch = true;
  }
  auto it = std::find(m_lElevatorWaitCitizenList.begin(), m_lElevatorWaitCitizenList.end(), &unit);
  if (it != m_lElevatorWaitCitizenList.end()) {
    m_lElevatorWaitCitizenList.erase(it);
    isDispatch = true;
  }
  if (m_pElevatorDoorCitizen == &unit) {
    // The door opened for this unit, and its own step that starts the close routine
    // (boarding done, stepping out) will never come: close in its place, which clears the
    // door flag and dispatches as the close would.
    m_pElevatorDoorCitizen = nullptr;
    // A close already running is left to finish, since it dispatches by itself.
    if (m_isElevatorOpenDoor && !m_isElevatorClosing) {
      CloseElevator();
      return;
    }
  }
  // Dispatching waits until the unit is out of both cabin and queue, and is skipped while the door
  // is open because the close routine will do it.
  if (isDispatch && !m_isElevatorOpenDoor) ElevatorLeaveNextMoveCheck();
}
