#pragma once
// The real lobby scene over a shelter of 20 floors (a gate and 19 Live rooms of ten slots)
// with 200 citizens, for benchmarks that run or draw a lobby frame.

#include <memory>
#include <string>

#include "data/GlobalManager.h"
#include "engine/core/EngineCore.h"
#include "frame/SceneTransManager.h"
#include "frame/SubUtill.h"
#include "game/App.h"
#include "game/LobbySceneBuilder.h"
#include "lobby/LobbyScene_Controller.h"
#include "lobby/LobbyScene_Room.h"
#include "model/RoomManager.h"
#include "net/PlayerManager.h"

namespace benchsupport {

inline constexpr int kFloors = 20;
inline constexpr int kSlots = 10;
inline constexpr float kLobbyDt = 1.0f / 64.0f;

inline void AddRoom(int id, int type) {
  auto room = std::make_shared<RoomManager::RoomsData>();
  room->m_iId = id;
  room->m_iType = type;
  RoomManager::GetInst().m_lRoomsData.push_back(room);
  auto level = std::make_shared<RoomManager::RoomLevelData>();
  level->m_iLevel = 1;
  level->m_iHp = 100;
  for (int s = 1; s <= kSlots; ++s) level->m_aSlot.push_back(s);
  RoomManager::GetInst().m_dRoomLevelData[id].push_back(level);
  for (int s = 1; s <= kSlots; ++s) {
    auto slot = std::make_shared<RoomManager::RoomSlotData>();
    slot->m_iSlot = s;
    slot->m_iAnimationtype = 2;
    slot->m_aPosition = {-2.7f + 0.6f * static_cast<float>(s - 1), -0.5f};
    RoomManager::GetInst().m_dRoomSlotData[id].push_back(slot);
  }
}

/// The shelter and its 200 citizens; `isSeated` puts every citizen in a slot.
inline LobbyScene_Controller& BuildLobby(bool isSeated) {
  App::ResetAll();
  GlobalManager& globals = GlobalManager::GetInst();
  for (const char* key : {"DEFAULT_MAX_HP", "DEFAULT_MAX_RP", "DEFAULT_SPEED", "MAX_HAPPINESS", "BASIC_HAPPINESS"}) {
    globals.m_dGlobalMap[key] = "100";
  }
  globals.m_dGlobalMap["SAD_HAPPINESS"] = "30";
  // The timers of the one-second tick: slot accrual and the desire clock.
  for (const char* key : {"EXP_UP_BY_SECOND", "HP_ONE_CURE_BY_SECOND"}) globals.m_dGlobalMap[key] = "30";
  globals.m_dGlobalMap["EXP_UP_VALUE"] = "1";
  globals.m_dGlobalMap["DESIRE_INTERVAL"] = "30";
  globals.m_dGlobalMap["DESIRE_MAX_CITIZEN_RATE_PER"] = "30";
  globals.m_dGlobalMap["DESIRE_EVENT_CITIZEN_RANGE"] = "2";
  AddRoom(1, LobbyScene_Room::Gate);
  AddRoom(2, LobbyScene_Room::Live);
  PlayerManager& player = PlayerManager::GetInst();
  player.m_isClearTutorial = true;
  player.m_iLastDesireTime = SubUtill::GetServerTime();
  int srl = 1;
  for (int f = 1; f <= kFloors; ++f) {
    auto floor = std::make_shared<RoomManager::RoomFloorData>();
    floor->m_iId = 100 + f;
    floor->m_iNowFloor = f;
    floor->m_iShelterRoomId = f == 1 ? 1 : 2;
    floor->m_isLock = false;
    RoomManager::GetInst().m_lRoomFloorData->push_back(floor);
    const int citizens = f == 1 ? 0 : (f == 2 ? 20 : 10);
    for (int c = 0; c < citizens; ++c) {
      auto own = std::make_shared<CharacterManager::CharacterOwn>();
      own->m_iId = srl++;
      own->m_pData->m_iGrade = 2;
      player.m_lCharacterList->push_back(own);
      if (isSeated) {
        floor->m_dWorkSlotList[c % kSlots + 1 + (c / kSlots) * 0] = own;
        // Resting since a minute ago: every tick recomputes the HP accrual.
        own->m_isSlotStart = true;
        own->m_iSlotStartTime = SubUtill::GetServerTime() - 60;
      }
    }
  }
  if (isSeated) {
    // Floor 2 holds 20 citizens: the second ten sit on the gate floor's ten guard slots.
    auto& floors = *RoomManager::GetInst().m_lRoomFloorData;
    int moved = 0;
    for (const auto& own : *player.m_lCharacterList) {
      if (moved >= kSlots) break;
      bool isSeatedAlready = false;
      for (const auto& floor : floors) {
        for (const auto& [slot, worker] : floor->m_dWorkSlotList) {
          (void)slot;
          if (worker == own) isSeatedAlready = true;
        }
      }
      if (!isSeatedAlready) floors[0]->m_dWorkSlotList[++moved] = own;
    }
  }
  SceneTransManager::GetInst().m_lRoomFloorData = RoomManager::GetInst().m_lRoomFloorData;
  SceneTransManager::GetInst().m_lCharacterList = player.m_lCharacterList;
  BuildLobbyScene();
  engine::Engine::Tick(kLobbyDt);
  return *LobbyScene_Controller::Find();
}

}  // namespace benchsupport
