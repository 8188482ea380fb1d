/*
 * Fills the global managers with a small shelter and opens the lobby scene over it, so that tests
 * can drive the controller and its citizens frame by frame. SetUp writes constants, rooms and
 * floors before a scene exists, and StartLobby then builds the scene and runs one frame. Rows that
 * the lobby must find at its start therefore go in between the two, while UnitOn needs a lobby
 * that has already started. The helpers write straight into the managers' singletons, which the
 * scene reads.
 */
#pragma once
// A lobby scene over a small shelter built in the managers: a gate on floor 1, Live rooms on
// floors 2, 4 and 5 and a Create room on floor 3, each Live room with two slots. The scene is
// the real lobby builder's; frames are 1/64 s.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/GlobalManager.h"
#include "engine/core/GameObject.h"
#include "frame/SceneControllers.h"
#include "frame/SceneTransManager.h"
#include "game/LobbySceneBuilder.h"
#include "lobby/LobbyScene_CharacterUnit.h"
#include "lobby/LobbyScene_Controller.h"
#include "lobby/LobbyScene_Room.h"
#include "lobby/LobbyScene_WebRequest.h"
#include "model/CharacterManager.h"
#include "model/RoomManager.h"
#include "net/PlayerManager.h"
#include "support/SceneFrameFixture.h"

namespace lobbytest {

class LobbyFixture : public testsupport::SceneFrameTest {
 protected:
  using Unit = LobbyScene_CharacterUnit;
  using Dest = LobbyScene_CharacterUnit::DestinationType;
  using MoveState = LobbyScene_CharacterUnit::CharacterMoveState;

  void SetUp() override {
    SceneFrameTest::SetUp();
    for (const char* key : {"DEFAULT_MAX_HP", "DEFAULT_MAX_RP", "DEFAULT_SPEED"}) SetGlobal(key, "100");
    SetGlobal("SAD_HAPPINESS", "30");
    SetGlobal("BASIC_HAPPINESS", "100");
    SetGlobal("MAX_HAPPINESS", "100");
    SetGlobal("MAX_OUTSIDE_CHARACTER_CNT", "10");
    SetGlobal("INVASION_UNLOCK_MAP_ID", "1");
    SetGlobal("GACHA_BANISH_POINT", "100");
    SetGlobal("MAX_BANISH_POINT", "1000");
    SetGlobal("AUTO_DEFAULT_MAX_ITEM", "5");
    SetGlobal("AUTO_FASE_RETURN_RUBY", "2");
    SetGlobal("AUTO_FASE_RETURN_SECOND", "600");
    // Floors refer to rooms by id: room 2 is used by floors 2, 4 and 5, so its one level row and
    // two slot rows serve all three.
    AddRoom(1, LobbyScene_Room::Gate);
    AddRoom(2, LobbyScene_Room::Live);
    AddRoom(3, LobbyScene_Room::Create);
    AddLevel(1, 1, {1});
    AddLevel(2, 1, {1, 2});
    AddLevel(3, 1, {1});
    AddSlot(1, 1, {3.3f, -0.9f});
    AddSlot(2, 1, {-1.0f, -0.5f});
    AddSlot(2, 2, {1.0f, -0.5f});
    AddSlot(3, 1, {0.0f, -0.5f});
    AddFloor(10, 1, 1);
    AddFloor(11, 2, 2);
    AddFloor(12, 3, 3);
    AddFloor(13, 4, 2);
    AddFloor(14, 5, 2);
    PlayerManager::GetInst().m_isClearTutorial = true;
    // The scene change manager gets the same list pointers as the managers, so citizens a test
    // pushes after SetUp are in its list too.
    SceneTransManager::GetInst().m_lRoomFloorData = RoomManager::GetInst().m_lRoomFloorData;
    SceneTransManager::GetInst().m_lCharacterList = PlayerManager::GetInst().m_lCharacterList;
  }

  /// Builds the scene and runs its first frame (the controller's start).
  LobbyScene_Controller& StartLobby() {
    BuildLobbyScene();
    Tick();
    LobbyScene_Controller* lobby = LobbyScene_Controller::Find();
    EXPECT_NE(lobby, nullptr);
    return *lobby;
  }

  // Values are kept as text, and a second call with the same key replaces the first, so a test can
  // override a constant of SetUp.
  static void SetGlobal(const std::string& key, const std::string& value) {
    GlobalManager::GetInst().m_dGlobalMap[key] = value;
  }

  static void AddRoom(int id, int type) {
    auto room = std::make_shared<RoomManager::RoomsData>();
    room->m_iId = id;
    room->m_iType = type;
    RoomManager::GetInst().m_lRoomsData.push_back(room);
  }

  static void AddLevel(int roomId, int level, std::vector<int> slots) {
    auto row = std::make_shared<RoomManager::RoomLevelData>();
    row->m_iLevel = level;
    row->m_aSlot = std::move(slots);
    row->m_iHp = 100;
    // The skin name is built from room and level: room 2 at level 1 gives "skin_2_1".
    row->m_strSkinName = "skin_" + std::to_string(roomId) + "_" + std::to_string(level);
    RoomManager::GetInst().m_dRoomLevelData[roomId].push_back(row);
  }

  static void AddSlot(int roomId, int slot, std::vector<float> position) {
    auto row = std::make_shared<RoomManager::RoomSlotData>();
    row->m_iSlot = slot;
    row->m_iAnimationtype = 2;
    row->m_aPosition = std::move(position);
    RoomManager::GetInst().m_dRoomSlotData[roomId].push_back(row);
  }

  // The id, the display floor and the room are three different numbers: id 13 is floor 4 and holds
  // room 2. Both lists receive the same row, so a change made through one shows in the other.
  static RoomManager::RoomFloorDataPtr AddFloor(int id, int nowFloor, int roomId, bool locked = false) {
    auto floor = std::make_shared<RoomManager::RoomFloorData>();
    floor->m_iId = id;
    floor->m_iNowFloor = nowFloor;
    floor->m_iShelterRoomId = roomId;
    floor->m_isLock = locked;
    RoomManager::GetInst().m_lRoomFloorData->push_back(floor);
    RoomManager::GetInst().m_lOriginalRoomFloorData->push_back(floor);
    return floor;
  }

  // The citizen is not added to the player's list; a test that wants the lobby to create its unit
  // pushes it there before StartLobby.
  static CharacterManager::CharacterOwnPtr MakeCitizen(int srl, int grade = 2) {
    auto c = std::make_shared<CharacterManager::CharacterOwn>();
    c->m_iId = srl;
    c->m_pData->m_iGrade = grade;
    return c;
  }

  /// A citizen unit standing on a floor's walk line at x, in state Normal.
  static Unit& UnitOn(LobbyScene_Controller& lobby, int srl, int floor, float x) {
    Unit& unit = lobby.CreateCharacterUnit(MakeCitizen(srl));
    lobby.m_lCharacterUnitList.push_back(&unit);
    unit.m_iNowFloor = floor;
    LobbyScene_Room* room = lobby.GetRoomByFloor(floor);
    unit.GetGameObject().SetParent(&room->GetGameObject(), false);
    // The position is local to the room, so the parent is set first; the depth is the walk line's
    // y minus 3.
    unit.GetTransform().SetLocalPosition({x, room->GetWalkYPos(), room->GetWalkYPos() - 3.0f});
    return unit;
  }

  static Unit::NextPos Target(Dest kind, int floor, float x, float y) {
    Unit::NextPos pos;
    pos.m_eMoveState = kind;
    pos.m_iFloor = floor;
    pos.m_vPos = {x, y};
    return pos;
  }
};

}  // namespace lobbytest
