#pragma once
// Missions: the catalogue of mission rows, the open conditions, and the player's mission
// state (the time of the last free change, the selected mission and the free-change rule).
//
// Sections:
//   MissionType, MissionOpenType  - what a mission counts; when missions are offered
//   MissionData                   - one "missions" row with its progress state
//   MissionOpenCondition          - one "missions_open_condition" row
//   MissionManager                - lists, lookups, the table-load entry points

#include <cstdint>
#include <memory>
#include <vector>

#include "data/RewardManager.h"

/// The mission catalogue and mission state, a plain lazily created singleton.
class MissionManager {
 public:
  /// What a mission counts.
  enum class MissionType : std::int32_t {
    ProductionGold = 0,
    TotalItem = 1,
    SpecificItem = 2,
    TotalMonster = 3,
    SpecificMonster = 4,
    TotalCitizenLvUp = 5,
    SpecificStructure = 6,
    BestDistance = 7,
    BestTime = 8,
    RescueMutant = 9,
    TotalStructure = 10,
    AccDistance = 11,
    AccExploreTime = 12,
    ExploreGetGold = 13,
    NormalGetItem = 14,
    RareGetItem = 15,
    UniqueGetItem = 16,
    MaskGetItem = 17,
    MaskNormalGetItem = 18,
    MaskRareGetItem = 19,
    MaskUniqueGetItem = 20,
    ClothGetItem = 21,
    ClothNormalGetItem = 22,
    ClothRareGetItem = 23,
    ClothUniqueGetItem = 24,
    BotGetItem = 25,
    BotNormalGetItem = 26,
    BotRareGetItem = 27,
    BotUniqueGetItem = 28,
    AccRescueMutant = 29,
    SellItem = 30,
    SellMask = 31,
    SellCloth = 32,
    SellBot = 33,
    SellMaterial = 34,
    DecomItem = 35,
    DecomMask = 36,
    DecomCloth = 37,
    DecomBot = 38,
    CureMutant = 39,
    EquipMask = 40,
    EquipCloth = 41,
    EquipBot = 42,
    MakeItem = 43,
    MakeMask = 44,
    MakeCloth = 45,
    MakeBot = 46,
  };

  /// The condition under which an open-condition row offers its missions; a code outside
  /// these never holds.
  enum class MissionOpenType : std::int32_t {
    AllowEverything = 0,
    OpenedQuestId = 1,
    RemainItemSpace = 2,
    TotalPossibleUpgradeBuild = 3,
    SpecificPossibleUpgradeBuild = 4,
    CitizenCntLess = 5,
    UnlockedWorkshop = 6,
    ProductionAmount = 7,
    OpenMissionQuestId = 8,
  };

  /// One "missions" row with the player's progress on it.
  class MissionData {
   public:
    int m_iId = 0;
    MissionType m_eMissionType = MissionType::ProductionGold;
    /// Map id the counting is restricted to; 0 = any map.
    int m_iQuestId = 0;
    /// Id of the counted item, monster or room; 0 for the kinds that count everything.
    int m_iMissionRefId = 0;
    /// The target count.
    int m_iMissionRef = 0;
    RewardManager::Type m_eRewardType = RewardManager::Type::Gold;
    int m_iRewardRefId = 0;
    /// Reward amount.
    int m_iRewardRef = 0;
    /// Not listed in the expedition's mission list.
    bool m_isLobbyMission = false;
    /// Upload rule of its progress (0, 1 or 2).
    int m_iServerType = 0;
    bool m_isDefault = false;
    /// Current progress; 0 when loaded.
    int m_iProgress = 0;
    /// The latest progress change has been shown.
    bool m_bCheckedProg = false;
    /// The completion has been shown.
    bool m_bCheckedComp = false;
  };
  using MissionDataList = std::vector<std::shared_ptr<MissionData>>;

  /// One "missions_open_condition" row: the missions offered while a condition holds.
  class MissionOpenCondition {
   public:
    MissionOpenType m_eOpenType = MissionOpenType::AllowEverything;
    int m_iOpenRef1 = 0;
    int m_iOpenRef2 = 0;
    std::vector<std::int32_t> m_aMissionIds;
  };

  /// Seconds after the last free change from which the next change is free (strictly more).
  static constexpr std::int64_t kFreeChangeSeconds = 86400;

  static MissionManager& GetInst();
  static void Destroy();

  /// True when the server time is more than one day past the last free change.
  bool IsFreeChangeMission() const;

  /// The first catalogue row with that id, or null.
  std::shared_ptr<MissionData> GetMissionData(int id) const;
  /// Empties the catalogue (table load).
  void ClearMission();
  /// Appends a catalogue row (table load).
  void AddMission(std::shared_ptr<MissionData> pMission);
  /// Empties the open conditions (table load).
  void ClearMissionOpenCondi();
  /// Appends an open condition (table load).
  void AddMisisonOpenCondition(std::shared_ptr<MissionOpenCondition> pCondi);

  /// The open conditions in file order.
  std::vector<std::shared_ptr<MissionOpenCondition>> m_pOpenCondiList;
  /// The mission catalogue in file order.
  MissionDataList m_lMissionDataList;

  /// Server time (s) of the last free mission change ("lastRefreshMissionTs").
  std::int64_t m_iLastFreeMissionChangeTs = 0;
  /// The mission whose change or completion a row asked for; null when none.
  std::shared_ptr<MissionData> m_pSelectMissionData;

 private:
  static std::unique_ptr<MissionManager> s_pInstance;
};
