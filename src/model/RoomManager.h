#pragma once
// Floors and rooms of a shelter.
//
// Sections:
//   RoomFloorData        - one floor of a shelter ("shelter_floors" plus runtime state), at
//                          namespace level (declared in model/ModelRecordsFwd.h)
//   RoomsData            - one room kind ("shelter_rooms")
//   RoomLevelData        - one level of a room kind ("shelter_room_levels")
//   RoomSlotData         - one work slot of a room kind ("shelter_room_slots")
//   FloorUnlockCondition - one floor unlock condition
//   CreateGoldData       - one production wait row ("product_cnts")
//   list aliases         - the shared floor lists and the per-kind row lists
//   RoomManager          - the singleton: the room catalogue, the floor lists, lookups,
//                          floor rules (RoomManager_Rules.cpp), gold production
//                          (RoomManager_Gold.cpp) and the floor reply handlers
//                          (RoomManager_Replies.cpp)
//
// Room type codes (`RoomsData::m_iType`): 1 Live, 2 Create, 3 Cure, 4 Gate, 5 Product,
// 6 Train. Floor unlock condition codes: 1 citizens of a job, 2 items held.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/CharacterManager.h"
#include "model/ModelRecordsFwd.h"

namespace TolvyJson {
class JsonArrayCollection;
class JsonObjectCollection;
class PlainMap;
}  // namespace TolvyJson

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

class RoomManager {
 public:
  /// One room kind. `m_iType` is a room type code: 1 Live, 2 Create, 3 Cure, 4 Gate,
  /// 5 Product, 6 Train.
  class RoomsData {
   public:
    std::int32_t m_iId = 0;
    std::int32_t m_iType = 0;
    /// Sub-kind of the room's work.
    std::int32_t m_iTypeKind = 0;
    /// The job that suits the room.
    std::int32_t m_iRelationJobId = 0;
    /// Happiness bonus of a worker of that job.
    std::int32_t m_iPlusHappiness = 0;
    /// Ability whose table row adds production gold: 1 con, 2 dex, 3 str, 4 luck.
    std::int32_t m_iRelationAbilityType = 0;
    /// Extra experience per accrual step of a worker of that job.
    std::int32_t m_iPlusExp = 0;
  };

  /// One level of one room kind.
  class RoomLevelData {
   public:
    std::int32_t m_iLevel = 0;
    /// Base gold of one production.
    std::int32_t m_iCreateGold = 0;
    /// Happiness bonus of every worker on a floor at this level.
    std::int32_t m_iPlusHappiness = 0;
    /// Citizens the floor houses.
    std::int32_t m_iPlusCitizenLive = 0;
    /// Gold price of going from this level to the next.
    std::int32_t m_iUpgradeGold = 0;
    /// The floor's share of the gate HP (for the gate room: the gate's full HP).
    std::int32_t m_iHp = 0;
    /// Work-slot indices open at this level; its length is the number of workers.
    std::vector<std::int32_t> m_aSlot;
    /// Skin of the room view at this level.
    std::string m_strSkinName;
  };

  /// One work slot of a room kind.
  class RoomSlotData {
   public:
    std::int32_t m_iSlot = 0;
    /// Animation a worker plays in the slot.
    std::int32_t m_iAnimationtype = 0;
    /// Facing of the worker.
    std::int32_t m_iDirection = 0;
    /// Where the worker stands in the room view.
    std::vector<float> m_aPosition;
  };

  // One floor of a shelter: at namespace level (model/ModelRecordsFwd.h) so that lower
  // layers can hold floor lists; the floor lists' callers use this name.
  using RoomFloorData = ::RoomFloorData;

  /// One floor unlock condition. `m_iType` 1: at least `m_iRef` citizens of job
  /// `m_iRefId`; 2: at least `m_iRef` of item `m_iRefId`; any other: never holds.
  class FloorUnlockCondition {
   public:
    std::int32_t m_iId = 0;
    std::int32_t m_iType = 0;
    std::int32_t m_iRefId = 0;
    /// Required count.
    std::int32_t m_iRef = 0;
  };

  /// One "product_cnts" row: after `m_iCnt` collected productions, the next one takes
  /// `m_iSecond` seconds.
  class CreateGoldData {
   public:
    int m_iCnt = 0;
    int m_iSecond = 0;
  };

  using RoomsDataPtr = std::shared_ptr<RoomsData>;
  using RoomLevelDataPtr = std::shared_ptr<RoomLevelData>;
  using RoomSlotDataPtr = std::shared_ptr<RoomSlotData>;
  using FloorUnlockConditionPtr = std::shared_ptr<FloorUnlockCondition>;
  /// The level rows of one room kind, in table order.
  using RoomLevelDataList = std::vector<RoomLevelDataPtr>;
  /// The slot rows of one room kind, in table order.
  using RoomSlotDataList = std::vector<RoomSlotDataPtr>;
  using RoomFloorDataPtr = ::RoomFloorDataPtr;
  using RoomFloorDataList = ::RoomFloorDataList;
  /// Floor lists are handed around by reference (the lobby hand-over holds the very list
  /// of the own shelter), so they are held through a shared pointer.
  using RoomFloorDataListPtr = ::RoomFloorDataListPtr;

  /// The manager, created on first use with empty floor lists.
  static RoomManager& GetInst() {
    if (!s_pInst) s_pInst = std::make_unique<RoomManager>();
    return *s_pInst;
  }
  /// Forgets the manager; the next GetInst builds an empty one.
  static void Destroy() { s_pInst.reset(); }

  // --- lookups of the room catalogue (first match in table order, or null) ---

  /// The room kind of that id.
  RoomsDataPtr GetRoomData(std::int32_t id) const;
  /// The level rows of room kind `id`; null when the kind has none.
  const RoomLevelDataList* GetRoomLevelData(std::int32_t id) const;
  /// The first level row of room kind `id` whose level is `iLevel`.
  RoomLevelDataPtr GetRoomLevelDataByLevel(std::int32_t id, std::int32_t iLevel) const;
  /// The level row of the floor's room at the floor's level.
  RoomLevelDataPtr GetRoomNowLevelData(const RoomFloorData& roomFloorData) const;
  /// The level row of the floor's room one level above the floor's (null at the last).
  RoomLevelDataPtr GetRoomNextLevelData(const RoomFloorData& roomFloorData) const;
  /// The last level row of room kind `id` in table order.
  RoomLevelDataPtr GetRoomLastLevelData(std::int32_t id) const;
  /// The number of level rows of the room kind (0 when it has none).
  int GetRoomMaxLevel(std::int32_t iRoomId) const;
  /// The slot rows of room kind `id`; null when the kind has none.
  const RoomSlotDataList* GetRoomSlotData(std::int32_t id) const;
  /// The floor unlock condition of that id.
  FloorUnlockConditionPtr GetFloorUnlockCondition(std::int32_t id) const;

  // --- floor lookups (first match in list order, or null) ---

  /// The floor of that floor id in the given list.
  static RoomFloorDataPtr GetRoomFloorData(const RoomFloorDataList& pRoomFloorData, std::int32_t id);
  /// The floor of that floor id in the own floor list.
  RoomFloorDataPtr GetRoomFloorData(std::int32_t id) const;
  /// The floor of that floor number in the own floor list.
  RoomFloorDataPtr GetRoomFloorDataByFloor(std::int32_t floor) const;

  // --- floor lookups and counts ---

  /// The first floor of the displayed floor list (the one handed to the lobby: the own
  /// floors, or an opponent's during a raid) whose work slots hold the citizen of serial
  /// `characterSrl`; null when it works nowhere or nothing was handed to the lobby yet.
  RoomFloorDataPtr GetIsCharacterFloorData(std::int32_t characterSrl) const;
  /// Unlocked own floors.
  int GetNowOpenFloorCount() const;
  /// Unlocked own floors holding room kind `id`; with `id` 0 all unlocked own floors.
  int GetFloorUnlockCount(std::int32_t id) const;
  /// Sum of (level - 1) over the own floors, locked ones included, of room kind `id`;
  /// with `id` 0 over all own floors.
  int GetFloorUpgradeCount(std::int32_t id) const;
  /// Citizen capacity: sum of the citizens housed by the current level rows of the
  /// unlocked own floors.
  int GetCitizenMaxCount() const;
  /// Mutant capacity: sum of the open work slots of the current level rows of the
  /// unlocked own Cure floors.
  int GetMutationMaxCount() const;
  /// A floor number drawn uniformly among the displayed list's unlocked floors other than
  /// floor 1 (where a walking citizen goes next); 0 when there is no such floor.
  int GetRandomFloor() const;
  /// The shelter's gate HP: the sum of the current level rows' HP over the unlocked floors
  /// of `floors`, whatever their room kind.
  int CalcGateHp(const RoomFloorDataList& floors) const;

  // --- floor rules ---

  /// Whether the floor may be unlocked now: it must be the next floor (or one below the
  /// open count) and every one of its unlock conditions must hold. The gold price is the
  /// caller's own test.
  bool IsFloorUnlock(const RoomFloorData& floorData) const;
  /// The floor's level has reached the level of its room's last level row.
  bool IsRoomMaxLevel(const RoomFloorData& floorData) const;
  /// The floor is below the last level and the player's gold covers the upgrade price of
  /// its current level row.
  bool IsRoomUpgrade(const RoomFloorData& floorData) const;

  // --- floor state changes ---

  /// Unlocks and levels the floors of `pRoomFloorData` named by a server floor list
  /// ("shelterFloorId", "level"); floors not named keep their state.
  void ParseRoomsData(const TolvyJson::JsonArrayCollection& datas, RoomFloorDataList& pRoomFloorData) const;
  /// Takes the citizen out of the work slot it holds on the own floors and stops its slot
  /// timer; false (nothing changed) when it holds no slot.
  bool RemoveCitizenFromRoom(CharacterManager::CharacterOwn& pChar);

  // --- gold production ---

  /// Gold of one production of this floor: the level row's base gold plus, per worker,
  /// the ability, happiness and level bonuses. Lock state and room kind are not tested.
  int GetProductionAmount(const RoomFloorData& pFloorData) const;
  /// Gold of one shelter-wide production over the unlocked own Create floors, scaled by a
  /// running production bonus event.
  int GetTotalProductionAmount() const;
  /// At least one unlocked own floor holds a Create room.
  bool isCreateRoomCheck() const;
  /// Coin sprites of a gold effect: gold / 100 + 1.
  static int GetGoldIconCnt(int gold);

  // --- reply handlers of the floor actions ---

  /// "shelterFloor/unlock": unlocks the floor "unlockId" and spends the items of its item
  /// conditions.
  void ParseUnlockFloorData(const TolvyJson::JsonObjectCollection& data);
  /// "shelterFloor/upgrade": the floor of the request's "id" takes the reply's "level";
  /// the gate HP is recomputed and the upgrade counted for the missions.
  void ParseUpgradeFloorData(const TolvyJson::JsonObjectCollection& data, const TolvyJson::PlainMap& request);
  /// "shelterFloor/entry" (and the tutorial's own reply): seats the citizen or, in a Cure
  /// room, the waiting mutant named by "onEntryCharacter".
  void ParseFloorSlotEntry(const TolvyJson::JsonObjectCollection& data);
  /// "shelterFloor/exit": settles the leaving citizen's HP and experience and frees its
  /// slot; "onRemoveCharacterSrl" also removes a citizen from the shelter.
  void ParseFloorSlotExit(const TolvyJson::JsonObjectCollection& data, const TolvyJson::PlainMap& request);
  /// "shelterFloor/procProduction": the gold and counters arrive with the "global" block,
  /// so the reply's own object carries nothing to apply.
  void ParseProcProduction() const {}

  /// Seconds to wait for the next production after `cnt` productions: the first row whose
  /// count equals `cnt`, else the last row. With no row at all (no table loaded) 0.
  int GetCreateGoldTime(int cnt) const {
    for (const CreateGoldData& row : m_lCreateGoldDataList) {
      if (row.m_iCnt == cnt) return row.m_iSecond;
    }
    return m_lCreateGoldDataList.empty() ? 0 : m_lCreateGoldDataList.back().m_iSecond;
  }

  /// Seconds until the next production after `cnt` productions, the last collected at
  /// `lastCreateTime`, at server time `now`: lastCreateTime + GetCreateGoldTime(cnt) - now.
  std::int64_t GetProductionRemainTime(std::int64_t lastCreateTime, int cnt, std::int64_t now) const {
    return lastCreateTime + static_cast<std::int64_t>(GetCreateGoldTime(cnt)) - now;
  }
  /// A production is due once strictly more than its wait has passed since the last
  /// collection: the remaining time is below 0.
  bool IsProductionDue(std::int64_t lastCreateTime, int cnt, std::int64_t now) const {
    return GetProductionRemainTime(lastCreateTime, cnt, now) < 0;
  }

  /// The room kinds, in table order.
  std::vector<RoomsDataPtr> m_lRoomsData;
  /// Room kind id -> its level rows, in table order.
  std::map<std::int32_t, RoomLevelDataList> m_dRoomLevelData;
  /// Room kind id -> its work-slot rows, in table order.
  std::map<std::int32_t, RoomSlotDataList> m_dRoomSlotData;
  /// The own floor list: the player's floors, in table order. A replaceable reference: the
  /// first-play tutorial points it at its own list and puts the saved one back.
  RoomFloorDataListPtr m_lRoomFloorData = std::make_shared<RoomFloorDataList>();
  /// The same floor records as loaded from the floor table (the very same objects).
  RoomFloorDataListPtr m_lOriginalRoomFloorData = std::make_shared<RoomFloorDataList>();
  /// The floor unlock conditions, in table order.
  std::vector<FloorUnlockConditionPtr> m_lFloorUnlockConditionData;
  /// The production-count rows, in table order.
  std::vector<CreateGoldData> m_lCreateGoldDataList;

 private:
  static inline std::unique_ptr<RoomManager> s_pInst;
};
