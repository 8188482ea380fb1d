/*
 * Draws one shelter floor from its bound floor data and the room and level rows of RoomManager.
 * Init stores the floor first, because the later steps look up the type, level and lock state
 * through it. SetRoom can be called again after a change, and UpgradeAnim ends in it. Gate rooms
 * also swap the door skeleton that the elevator indicator and the guard animations share.
 */
#include "lobby/LobbyScene_Room.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/tween/ObjectTweens.h"
#include "frame/SceneTransManager.h"
#include "lobby/LobbyFigures.h"

void LobbyScene_Room::Init(RoomManager::RoomFloorDataPtr floorData) {
  m_pFloorData = std::move(floorData);
  MakeRoomFigure(*this);
  const int type = GetRoomType();
  if (type == Gate) UpdateGateState();
  if (type == Train) TrainOutIdleAnim();
  SetRoom();
}

int LobbyScene_Room::GetRoomType() const {
  if (!m_pFloorData) return 0;
  RoomManager::RoomsDataPtr room = RoomManager::GetInst().GetRoomData(m_pFloorData->m_iShelterRoomId);
  return room ? room->m_iType : 0;
}

void LobbyScene_Room::SetRoom() {
  if (!m_pFloorData) return;
  RoomManager& rooms = RoomManager::GetInst();
  const int type = GetRoomType();
  if (type != Gate && type != Train) {
    // Gate and train rooms skip the level skin; a missing level row leaves the previous skin in
    // place.
    if (auto level = rooms.GetRoomLevelDataByLevel(m_pFloorData->m_iShelterRoomId, m_pFloorData->m_iLevel)) {
      m_kRoomAnim.m_strSkin = level->m_strSkinName;
    }
  }
  auto show = [](engine::GameObject* object, bool shown) {
    if (object != nullptr) object->SetActive(shown);
  };
  if (m_pFloorData->m_isLock) {
    // With 4 floors open, locked floor 5 shows m_pNextOpen and locked floor 6 shows m_pLock.
    const bool isNext = m_pFloorData->m_iNowFloor == rooms.GetNowOpenFloorCount() + 1;
    show(m_pNextOpen, isNext);
    show(m_pLock, !isNext);
    return;
  }
  show(m_pNextOpen, false);
  show(m_pLock, false);
  // The null check keeps repeated calls from adding a second marker.
  if (type == Create && m_pEventObject == nullptr) {
    // The production bonus marker; it shows itself while its bonus event runs.
    m_pEventObject = &engine::GameObject::Create("EventObject", &GetGameObject());
  }
}

void LobbyScene_Room::UpdateGateState() {
  if (!m_pFloorData) return;
  auto level = RoomManager::GetInst().GetRoomNowLevelData(*m_pFloorData);
  const int n = level ? static_cast<int>(level->m_aSlot.size()) : 0;
  for (LobbySkeleton& gate : m_aGateAnim) gate.m_isShown = false;
  // Slot counts 0, 1, 2 and 5 give 0, 1, 2 and 3; zero leaves all gates hidden and the door
  // pointer unchanged.
  m_iShownGate = n < 1 ? 0 : (n == 1 ? 1 : (n == 2 ? 2 : 3));
  if (m_iShownGate > 0) {
    LobbySkeleton& gate = m_aGateAnim[m_iShownGate - 1];
    gate.m_isShown = true;
    // Copied before the pointer moves, so the new gate keeps the indicator colour of the door used
    // until now.
    gate.m_strSkin = m_pElevatorDoorAnim->m_strSkin;
    m_pElevatorDoorAnim = &gate;
  }
  // Resetting the tracks first clears the pose of a guard who has left; the slot number then
  // serves as the track.
  for (int track = 0; track <= 3; ++track) m_pElevatorDoorAnim->SetAnimation(track, "idle", false);
  for (const auto& [slot, own] : m_pFloorData->m_dWorkSlotList) {
    if (own) m_pElevatorDoorAnim->SetAnimation(slot, "idle_" + std::to_string(slot) + "_on", false);
  }
  UpdateGateHpBar();
}

void LobbyScene_Room::UpdateGateHpBar() {
  if (!m_pFloorData) return;
  auto level = RoomManager::GetInst().GetRoomNowLevelData(*m_pFloorData);
  const SceneTransManager& trans = SceneTransManager::GetInst();
  const float hp = level ? static_cast<float>(level->m_iHp) : 0.0f;
  // A level row without HP counts as an undamaged gate rather than a division by zero.
  const float ratio = hp > 0.0f ? static_cast<float>(trans.GetGateHp()) / hp : 1.0f;
  // With 150 of 200 HP the ratio is 0.75 and the bar shows; at full HP it hides in ePlayerView,
  // and m_fHpRatio keeps its last value.
  const bool isShown = ratio < 1.0f || trans.GetLobbyViewPoint() != SceneTransManager::ViewPoint::ePlayerView;
  if (m_pHpBar != nullptr) m_pHpBar->SetActive(isShown);
  if (isShown) m_fHpRatio = ratio;
}

void LobbyScene_Room::UpgradeAnim() {
  const int type = GetRoomType();
  if (type == Gate) {
    UpdateGateState();
    SetRoom();
    return;
  }
  if (type == Train) {
    SetRoom();
    return;
  }
  m_kRoomAnim.SetAnimation(0, "lv_up", false);
  m_pElevatorDoorAnim->SetAnimation(0, "lv_up", false);
  // SetRoom waits for the length of "lv_up", so the new level's skin does not appear early.
  engine::tween::NewSequence()
      .AppendInterval(LobbySkeleton::Duration("lv_up"))
      .AppendCallback([this] {
        m_kRoomAnim.SetAnimation(0, "idel", true);
        SetRoom();
      })
      .SetTarget(*this);
}

void LobbyScene_Room::SetUnlockCondition(bool ok) {
  engine::GameObject& view = GetGameObject();
  if (ok) {
    // The pulse loops endlessly, so the flag stops repeated true calls from stacking tweens.
    if (!m_isUnlockPulse) {
      engine::tween::Scale(view, 0.97f, 0.5f).SetLoops(-1, engine::tween::LoopType::Yoyo);
    }
    m_isUnlockPulse = true;
    return;
  }
  view.GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
  engine::tween::KillTarget(&view);
  m_isUnlockPulse = false;
}
