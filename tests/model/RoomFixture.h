/*
 * Tests push rows straight into the lists of the singleton managers, so no loader or parser runs
 * while the shelter is built. Floors and level rows both refer to a room by its id, so a test adds
 * the room, its level rows and then a floor with that id. The helpers for rooms, levels, floors
 * and inside citizens return the shared pointer they stored, and a test can go on changing the
 * record the manager holds. Code that reads the displayed floor list finds nothing until
 * ShowOwnFloors has been called.
 */
#pragma once
// A small shelter built directly in the managers for the floor, production and reply
// tests: room kinds, level rows, floors, unlock conditions and citizens, with every
// singleton they touch reset around each test.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "data/GlobalManager.h"
#include "frame/SceneTransManager.h"
#include "json/JsonObject.h"
#include "model/BonusEventManager.h"
#include "model/CharacterManager.h"
#include "model/InventoryManager.h"
#include "model/ItemManager.h"
#include "model/MissionManager.h"
#include "model/RoomManager.h"
#include "net/PlayerManager.h"

namespace roomtest {

/// Room type codes of the room rows.
enum RoomKind : std::int32_t { kLive = 1, kCreate = 2, kCure = 3, kGate = 4, kProduct = 5, kTrain = 6 };

class RoomFixture : public ::testing::Test {
 protected:
  // Resetting before the test as well as after it covers managers filled by a test that does not
  // use this fixture.
  void SetUp() override { ResetAll(); }
  void TearDown() override { ResetAll(); }

  // The tests count on the next GetInst starting with empty lists. A manager that a new test fills
  // must be added here, or its rows leak into the next test.
  static void ResetAll() {
    RoomManager::Destroy();
    PlayerManager::Destroy();
    SceneTransManager::Destroy();
    InventoryManager::Destroy();
    CharacterManager::Destroy();
    ItemManager::Destroy();
    GlobalManager::Destroy();
    BonusEventManager::Destroy();
    MissionManager::Destroy();
  }

  static RoomManager& Rooms() { return RoomManager::GetInst(); }
  static PlayerManager& Player() { return PlayerManager::GetInst(); }

  // The ability type selects which ability table pays a worker's bonus gold, and 0 selects none. A
  // repeated id adds a second row instead of replacing the first.
  static RoomManager::RoomsDataPtr AddRoom(std::int32_t id, std::int32_t type, std::int32_t abilityType = 0,
                                           std::int32_t relationJob = 0) {
    auto room = std::make_shared<RoomManager::RoomsData>();
    room->m_iId = id;
    room->m_iType = type;
    room->m_iRelationAbilityType = abilityType;
    room->m_iRelationJobId = relationJob;
    Rooms().m_lRoomsData.push_back(room);
    return room;
  }

  // Rows are stored under the room id in call order, and nothing checks that the room exists or
  // that the level is new.
  static RoomManager::RoomLevelDataPtr AddLevel(std::int32_t roomId, std::int32_t level, std::int32_t createGold = 0,
                                                std::int32_t hp = 0, std::vector<std::int32_t> slots = {},
                                                std::int32_t citizenLive = 0, std::int32_t upgradeGold = 0) {
    auto row = std::make_shared<RoomManager::RoomLevelData>();
    row->m_iLevel = level;
    row->m_iCreateGold = createGold;
    row->m_iHp = hp;
    row->m_aSlot = std::move(slots);
    row->m_iPlusCitizenLive = citizenLive;
    row->m_iUpgradeGold = upgradeGold;
    Rooms().m_dRoomLevelData[roomId].push_back(row);
    return row;
  }

  /// A floor appended to both floor lists (the same record), as the floor table does.
  static RoomManager::RoomFloorDataPtr AddFloor(int id, int nowFloor, int roomId, bool locked = false, int level = 1,
                                                std::vector<int> conditions = {}) {
    auto floor = std::make_shared<RoomManager::RoomFloorData>();
    floor->m_iId = id;
    // The record id and the position in the shelter are separate numbers. Server replies name the
    // id, so a floor may have id 12 and stand at position 2.
    floor->m_iNowFloor = nowFloor;
    floor->m_iShelterRoomId = roomId;
    floor->m_isLock = locked;
    floor->m_iLevel = level;
    // These are ids of rows made with AddCondition. An id without a row counts as a condition that
    // does not hold, so the floor cannot be unlocked.
    floor->m_aUnlockConditionId = std::move(conditions);
    Rooms().m_lRoomFloorData->push_back(floor);
    Rooms().m_lOriginalRoomFloorData->push_back(floor);
    return floor;
  }

  // Type 1 asks for ref citizens of job refId, and type 2 asks for ref pieces of item refId. For
  // example, (200, 2, 55, 3) is condition 200 and needs three of item 55.
  static void AddCondition(std::int32_t id, std::int32_t type, std::int32_t refId, std::int32_t ref) {
    auto row = std::make_shared<RoomManager::FloorUnlockCondition>();
    row->m_iId = id;
    row->m_iType = type;
    row->m_iRefId = refId;
    row->m_iRef = ref;
    Rooms().m_lFloorUnlockConditionData.push_back(row);
  }

  // The citizen is put in no list, so the caller decides where it lives. Grade 1 makes a mutant,
  // and the default of 2 an ordinary citizen.
  static CharacterManager::CharacterOwnPtr MakeCharacter(std::int32_t srl, std::int32_t grade = 2,
                                                         std::int32_t job = 0) {
    auto c = std::make_shared<CharacterManager::CharacterOwn>();
    c->m_iId = srl;
    // This relies on a new CharacterOwn already having its m_pData, because nothing here allocates
    // it.
    c->m_pData->m_iGrade = grade;
    c->m_pData->m_iJobId = job;
    return c;
  }

  // Slot entry looks for ordinary citizens in this list. A mutant still waiting outside belongs in
  // m_lWaitCharacterList instead.
  static CharacterManager::CharacterOwnPtr AddInside(std::int32_t srl, std::int32_t grade = 2, std::int32_t job = 0) {
    auto c = MakeCharacter(srl, grade, job);
    Player().m_lCharacterList->push_back(c);
    return c;
  }

  // A second call with the same id appends another row and does not raise the first count.
  static void AddItem(std::int32_t id, std::int32_t count) {
    ItemManager::Item item;
    item.m_iId = id;
    item.m_iCount = count;
    InventoryManager::GetInst().m_lItemInventory.push_back(item);
  }

  static void SetGlobal(const std::string& key, const std::string& value) {
    GlobalManager::GetInst().m_dGlobalMap[key] = value;
  }

  /// Hands the own floor list to the lobby, as the player's view does.
  static void ShowOwnFloors() { SceneTransManager::GetInst().m_lRoomFloorData = Rooms().m_lRoomFloorData; }

  // A null result is reported but still returned, because a fatal gtest assertion cannot be used
  // in a function with a return value. Callers dereference the pointer at once, so the text must
  // be a JSON object.
  static TolvyJson::JsonObjectCollectionPtr Json(const std::string& text) {
    auto obj = TolvyJson::AsObject(TolvyJson::JsonTextParser::Parse(text));
    EXPECT_TRUE(obj) << text;
    return obj;
  }
};

}  // namespace roomtest
