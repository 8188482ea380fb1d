// Citizen moves between rooms, the gate door and outside, and the lookups of floors and
// slot rows that the units use.
//
// Sections: floor and slot lookups, slot entry and exit, leaving the shelter, the gate
// queue, unit bookkeeping, the first-return camera show.

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/tween/ObjectTweens.h"
#include "lobby/LobbyScene_CharacterUnit.h"
#include "lobby/LobbyScene_Controller.h"
#include "lobby/LobbyScene_Room.h"
#include "net/PlayerManager.h"

namespace {

using Dest = LobbyScene_CharacterUnit::DestinationType;
using MoveState = LobbyScene_CharacterUnit::CharacterMoveState;

// Takes the first match in list order, without looking at m_isLock. A result of 0 means no floor
// of that type was found.
int FirstFloorOfType(int roomType) {
  RoomManager& rooms = RoomManager::GetInst();
  for (const auto& floor : *rooms.m_lRoomFloorData) {
    if (!floor) continue;
    auto row = rooms.GetRoomData(floor->m_iShelterRoomId);
    if (row && row->m_iType == roomType) return floor->m_iNowFloor;
  }
  return 0;
}

}  // namespace

// --- floor and slot lookups --------------------------------------------------------------------

int LobbyScene_Controller::GetGateFloor() const { return FirstFloorOfType(LobbyScene_Room::Gate); }

int LobbyScene_Controller::GetFirstLiveFloor() const { return FirstFloorOfType(LobbyScene_Room::Live); }

// Null stands both for a room without slot rows and for a slot number that no row has.
std::shared_ptr<RoomManager::RoomSlotData> LobbyScene_Controller::FindSlotRow(int roomId, int slot) const {
  const RoomManager::RoomSlotDataList* rows = RoomManager::GetInst().GetRoomSlotData(roomId);
  if (rows == nullptr) return nullptr;
  for (const auto& row : *rows) {
    if (row && row->m_iSlot == slot) return row;
  }
  return nullptr;
}

void LobbyScene_Controller::UpdateGateRoom() {
  // The null check also covers a shelter without a gate, where the floor number is 0.
  if (LobbyScene_Room* gate = GetRoomByFloor(GetGateFloor())) gate->UpdateGateState();
}

// --- slot entry and exit --------------------------------------------------------------------------

void LobbyScene_Controller::CitizenSlotEntryMove() {
  LobbyScene_CharacterUnit* unit = GetCharacterUnitByCharOwn(m_pSelectCharacter);
  if (unit == nullptr || m_pSelectRoom == nullptr || !m_pSelectRoom->m_pFloorData || !m_pSelectSlot) return;
  const auto& floor = *m_pSelectRoom->m_pFloorData;
  std::shared_ptr<RoomManager::RoomSlotData> row = FindSlotRow(floor.m_iShelterRoomId, m_pSelectSlot->m_iSlot);
  // The row has to hold at least x and y, which are read by index below.
  if (!row || row->m_aPosition.size() < 2) return;
  LobbyScene_CharacterUnit::NextPos pos;
  pos.m_eMoveState = m_pSelectRoom->GetRoomType() == LobbyScene_Room::Gate ? Dest::GateSlotEntry : Dest::NormalSlotEntry;
  pos.m_iFloor = floor.m_iNowFloor;
  pos.m_vPos = {row->m_aPosition[0], row->m_aPosition[1]};
  unit->SetNextPos(pos);
}

// Picks a floor for a citizen that leaves its slot and sends it there to walk freely at a random
// x. The choice depends on whether its destination is the floor it stands on.
void LobbyScene_Controller::CitizenSlotExitMove() {
  LobbyScene_CharacterUnit* unit = GetCharacterUnitByCharOwn(m_pSelectCharacter);
  if (unit == nullptr) return;
  const float x = engine::Random::Range(-2.8f, 2.8f);
  LobbyScene_Room* hereRoom = GetRoomByFloor(unit->m_iNowFloor);
  const bool isHereGate = hereRoom != nullptr && hereRoom->GetRoomType() == LobbyScene_Room::Gate;
  RoomManager& rooms = RoomManager::GetInst();
  int floor = unit->m_iNowFloor;
  const int destination = unit->GetNextPos().m_iFloor;
  if (destination == unit->m_iNowFloor) {
    // In about four of a hundred cases the citizen changes floors instead of staying.
    bool isChange = engine::Random::Range(1, 100) <= 4;
    for (const LobbyScene_CharacterUnit* waiting : m_lElevatorWaitCitizenList) {
      // Someone already waiting for the elevator on this floor cancels the change, so the queue
      // there does not grow.
      if (waiting->m_iNowFloor == unit->m_iNowFloor) isChange = false;
    }
    if (unit->GetUnitState() == MoveState::SlotEntry) {
      // A citizen standing in a gate slot gets a random floor without needing the roll.
      floor = (isChange || isHereGate) ? rooms.GetRandomFloor() : unit->m_iNowFloor;
    } else {
      floor = isChange ? rooms.GetRandomFloor() : unit->m_iNowFloor;
    }
  } else {
    LobbyScene_Room* target = GetRoomByFloor(destination);
    const MoveState state = unit->GetUnitState();
    if (target != nullptr && target->GetRoomType() == LobbyScene_Room::Gate) {
      // The citizen was heading for the gate, which is no place for free walking, so it gets a
      // random floor.
      floor = rooms.GetRandomFloor();
    } else if (state == MoveState::Normal || state == MoveState::SlotEntry || state == MoveState::SlotMove) {
      // It has not left its floor yet, so it stays. On floor 3 with destination 5, these three
      // states give 3, while a unit in another state goes on to 5.
      floor = unit->m_iNowFloor;
    } else {
      floor = destination;
    }
  }
  LobbyScene_Room* room = GetRoomByFloor(floor);
  LobbyScene_CharacterUnit::NextPos pos;
  pos.m_eMoveState = Dest::FreeMove;
  pos.m_iFloor = floor;
  pos.m_vPos = {x, room != nullptr ? room->GetWalkYPos() : 0.0f};
  unit->SetNextPos(pos);
}

void LobbyScene_Controller::MutationSlotDelete() {
  LobbyScene_CharacterUnit* unit = GetCharacterUnitByCharOwn(m_pSelectCharacter);
  if (unit == nullptr) return;
  // Taken out of the lists before it is destroyed, or they would keep a dangling pointer.
  ForgetCharacterUnit(*unit);
  engine::DestroyImmediate(unit->GetGameObject());
}

// --- leaving the shelter and the gate queue -----------------------------------------------------------

namespace {

/// Newly queued returned explorers take their queue place by their index in the list.
void RefreshExploreQueue(LobbyScene_Controller& lobby) {
  // The gate is looked up once for the whole pass. Without it no unit is moved, but the entries
  // are still marked as handled.
  LobbyScene_Room* gate = lobby.GetRoomByFloor(lobby.GetGateFloor());
  const auto& list = *PlayerManager::GetInst().m_lExploreWaitList;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const auto& own = list[i];
    // Only entries of type 2 are handled. They become type 1 below, so the next call does not send
    // them to the queue again.
    if (!own || own->m_iExploreWaitType != 2) continue;
    if (LobbyScene_CharacterUnit* unit = lobby.GetCharacterUnitByCharOwn(own); unit != nullptr && gate != nullptr) {
      LobbyScene_CharacterUnit::NextPos pos;
      pos.m_eMoveState = Dest::ExploreReturn;
      pos.m_iFloor = lobby.GetGateFloor();
      // Each place is 0.634 further left of the door: index 0 stands at the door and index 2
      // stands 1.268 away. The index counts all entries of the list, also those that are skipped.
      pos.m_vPos = {gate->GetDoorPos().x - 0.634f * static_cast<float>(i), gate->GetWalkYPos()};
      unit->SetNextPos(pos);
    }
    own->m_iExploreWaitType = 1;
  }
}

}  // namespace

// Sends the given citizens out and takes them off the controller's unit list. The units are not
// destroyed here; later passes over the list no longer reach them. Numbers without a unit are
// skipped.
void LobbyScene_Controller::CitizenExitShelterMove(const std::vector<int>& srls) {
  RefreshExploreQueue(*this);
  for (int srl : srls) {
    LobbyScene_CharacterUnit* unit = GetCharacterUnit(srl);
    if (unit == nullptr) continue;
    // Clears the icon flags so that no mark stays over a citizen who is leaving.
    unit->m_isHpLackIcon = false;
    unit->m_isCureCompleteIcon = false;
    unit->m_isDesireIcon = false;
    unit->m_isRandomEventIcon = false;
    unit->OutShelter();
    unit->m_strFace = "sad";
    // Erasing inside the loop is possible because the loop runs over srls and not over this list.
    m_lCharacterUnitList.erase(std::remove(m_lCharacterUnitList.begin(), m_lCharacterUnitList.end(), unit),
                               m_lCharacterUnitList.end());
  }
}

// Moves the selected returned explorer from the gate to the first living floor. The queue is
// refreshed first, so the destination set at the end replaces any queue place the refresh gave
// this same citizen.
void LobbyScene_Controller::ExploreReturnMove() {
  RefreshExploreQueue(*this);
  LobbyScene_CharacterUnit* unit = GetCharacterUnitByCharOwn(m_pSelectCharacter);
  if (unit == nullptr) return;
  // 0 takes the citizen out of the waiting types 1 and 2 that RefreshExploreQueue works with.
  unit->m_pCharacterOwn->m_iExploreWaitType = 0;
  const int floor = GetFirstLiveFloor();
  LobbyScene_Room* room = GetRoomByFloor(floor);
  LobbyScene_CharacterUnit::NextPos pos;
  pos.m_eMoveState = Dest::FreeMove;
  pos.m_iFloor = floor;
  pos.m_vPos = {engine::Random::Range(-2.8f, 2.8f), room != nullptr ? room->GetWalkYPos() : 0.0f};
  unit->SetNextPos(pos);
}

// --- unit bookkeeping --------------------------------------------------------------------------------------

void LobbyScene_Controller::ForgetCharacterUnit(LobbyScene_CharacterUnit& unit) {
  m_lCharacterUnitList.erase(std::remove(m_lCharacterUnitList.begin(), m_lCharacterUnitList.end(), &unit),
                             m_lCharacterUnitList.end());
  RemoveElevatorCitizen(unit);
}

// --- the first-return camera show ----------------------------------------------------------------------------

void LobbyScene_Controller::FirstExploreReturnShow(LobbyScene_Room& gate) {
  if (m_pCamera == nullptr) return;
  if (m_pBasicPanel != nullptr) m_pBasicPanel->SetActive(false);
  m_isRoomScrollLock = true;
  // Copied by value, since the camera itself moves during the sequence. Its z is also used at the
  // gate, so the camera keeps its distance.
  const engine::Vector3 remembered = m_pCamera->GetTransform().GetLocalPosition();
  const engine::Vector3 gatePos = gate.GetGameObject().GetTransform().GetPosition();
  engine::GameObject& camera = *m_pCamera;
  engine::tween::NewSequence()
      .Append(engine::tween::LocalMove(camera, {gatePos.x - 1.3f, gatePos.y, remembered.z}, 0.5f))
      .AppendInterval(1.5f)
      .Append(engine::tween::LocalMove(camera, remembered, 0.5f))
      .AppendCallback([this, remembered] {
        // Sets the exact start position, whatever small difference the tween may have left.
        if (m_pCamera != nullptr) m_pCamera->GetTransform().SetLocalPosition(remembered);
        m_isRoomScrollLock = false;
        if (m_pBasicPanel != nullptr) m_pBasicPanel->SetActive(true);
      })
      .SetTarget(*this);
}
