#pragma once
// Floors and rooms of a shelter.
//
// Sections:
//   RoomFloorData - one floor of a shelter
//   list aliases  - the shared floor lists
//   RoomManager   - the singleton holding the own shelter's floor lists
//
// Only the floor record and the floor lists live here so far; the room catalogue (room
// kinds, level rows, work slots, unlock conditions, production rows) and its lookups join
// them.

#include <map>
#include <memory>
#include <vector>

#include "model/CharacterManager.h"

class RoomManager {
 public:
  /// One floor of a shelter. Loaded from the floor table locked at level 1 with no
  /// workers.
  class RoomFloorData {
   public:
    /// Floor id; requests and replies name floors by it.
    int m_iId = 0;
    /// Floor number, from 1 at the top; floors unlock in increasing order of it.
    int m_iNowFloor = 0;
    /// Room id of the room on this floor.
    int m_iShelterRoomId = 0;
    int m_iLevel = 1;
    /// Gold price of unlocking the floor.
    int m_iUnlockGold = 0;
    /// Ids of the unlock conditions that must all hold.
    std::vector<int> m_aUnlockConditionId;
    bool m_isLock = true;
    /// Slot index -> the citizen working there; one citizen per slot.
    std::map<int, CharacterManager::CharacterOwnPtr> m_dWorkSlotList;
  };

  /// One "product_cnts" row: after `m_iCnt` collected productions, the next one takes
  /// `m_iSecond` seconds.
  class CreateGoldData {
   public:
    int m_iCnt = 0;
    int m_iSecond = 0;
  };

  using RoomFloorDataPtr = std::shared_ptr<RoomFloorData>;
  using RoomFloorDataList = std::vector<RoomFloorDataPtr>;
  /// Floor lists are handed around by reference (the lobby hand-over holds the very list
  /// of the own shelter), so they are held through a shared pointer.
  using RoomFloorDataListPtr = std::shared_ptr<RoomFloorDataList>;

  /// The manager, created on first use with empty floor lists.
  static RoomManager& GetInst() {
    if (!s_pInst) s_pInst = std::make_unique<RoomManager>();
    return *s_pInst;
  }
  /// Forgets the manager; the next GetInst builds an empty one.
  static void Destroy() { s_pInst.reset(); }

  /// The own floor list: the player's floors, in table order. A replaceable reference: the
  /// first-play tutorial points it at its own list and puts the saved one back.
  RoomFloorDataListPtr m_lRoomFloorData = std::make_shared<RoomFloorDataList>();
  /// The same floor records as loaded from the floor table (the very same objects).
  RoomFloorDataListPtr m_lOriginalRoomFloorData = std::make_shared<RoomFloorDataList>();
  /// The production-count rows, in table order.
  std::vector<CreateGoldData> m_lCreateGoldDataList;

  /// Seconds to wait for the next production after `cnt` productions: the first row whose
  /// count equals `cnt`, else the last row. With no row at all (no table loaded) 0.
  int GetCreateGoldTime(int cnt) const {
    for (const CreateGoldData& row : m_lCreateGoldDataList) {
      if (row.m_iCnt == cnt) return row.m_iSecond;
    }
    return m_lCreateGoldDataList.empty() ? 0 : m_lCreateGoldDataList.back().m_iSecond;
  }

 private:
  static inline std::unique_ptr<RoomManager> s_pInst;
};
