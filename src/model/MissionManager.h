#pragma once
// Missions: the catalogue of mission rows, the open conditions, and the player's mission
// state (the time of the last free change, the selected mission and the free-change rule);
// the draw of replacement missions, the replies that replace missions, the mission texts,
// and the progress counting with its batched upload.
//
// Sections:
//   MissionType, MissionOpenType  - what a mission counts; when missions are offered
//   MissionOpenCondition          - one "missions_open_condition" row
//   MissionManager                - lists, lookups, the table-load entry points
//     offer and replies           - MissionManager_Offer.cpp: open conditions, the draw,
//                                   the login list, "mission/change", "mission/updates"
//     texts                       - MissionManager_Text.cpp
//     progress and upload         - MissionManager_Progress.cpp
//   MissionData                   - one "missions" row with its progress state, at namespace
//                                   level after the manager (declared in
//                                   model/ModelRecordsFwd.h)
//
// The active missions are PlayerManager::m_pMissionList: the catalogue records themselves,
// so a mission's progress and shown flags live on its catalogue row.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/RewardManager.h"
#include "json/JsonObject.h"
#include "json/PlainValue.h"
#include "model/ModelRecordsFwd.h"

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

  // One "missions" row with its progress state: at namespace level (model/ModelRecordsFwd.h)
  // so that the profile can hold the active missions; the catalogue's callers use this name.
  using MissionData = ::MissionData;
  using MissionDataList = ::MissionDataList;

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

  /// Pending uploads: mission id -> latest progress, in order of first insertion.
  using ReservMissionList = std::vector<std::pair<std::int32_t, std::int32_t>>;

  /// Scene seconds between two uploads of the pending progress.
  static constexpr float kRequestInterval = 1.0f;
  /// Api path of the progress upload.
  static constexpr const char* kProgressApi = "mission/progress";

  /// True when the server time is more than one day past the last free change.
  bool IsFreeChangeMission() const;

  // --- offer and replies (MissionManager_Offer.cpp) ---------------------------------------

  /// Whether an open condition holds now (own shelter, inventory, citizens, maps). A code
  /// outside MissionOpenType never holds.
  bool CheckOpenTypeCondition(MissionOpenType eType, int iRef1, int iRef2) const;
  /// The mission that replaces a closed or completed one: PickRandomMission (the closed
  /// mission is still active while it is drawn, so it never replaces itself).
  std::shared_ptr<MissionData> PickNextMission(int iCloseId) const;
  /// A uniform draw among the missions that the passing open conditions offer and that are
  /// not active; a mission offered by several passing conditions is that much likelier.
  /// Null when nothing is on offer (the caller then sends nothing).
  std::shared_ptr<MissionData> PickRandomMission() const;
  /// The login reply's "missions": the active list becomes the catalogue rows of the
  /// elements' "missionId" in order, each with its progress set to "cnt". An id without a
  /// catalogue row is skipped; an unreadable element leaves the list as it was.
  void ParseMissionData(const TolvyJson::JsonArrayCollection& datas);
  /// After "mission/change" {"closeId", "openId", "isFree"}: the mission "closeId" is reset
  /// and replaced in place by the row "openId". Without an active "closeId" nothing is
  /// removed or reset; "openId" joins the end of the list. A row already listed is not
  /// added again.
  void ParseMissionChangeData(const TolvyJson::PlainMap& request);
  /// After "mission/updates" {"completeIds": [id], "openIds": [id]}: as the change, and the
  /// completed mission's reward amount is added to the player's gold.
  void ParseMissionUpdateData(const TolvyJson::PlainMap& request);

  // --- texts (MissionManager_Text.cpp) ------------------------------------------------------

  /// The mission's description with its own target; "" for the kinds that have none.
  std::string GetMissionText(const MissionData& pData) const;
  /// The progress label: "p / t" with the units of gold and distance, or the progress as
  /// a time for the time kinds.
  std::string GetMissionProgressText(const MissionData& pData) const;

  // --- progress and upload (MissionManager_Progress.cpp) ------------------------------------

  /// Adds `iValue` to every matching active mission whose completion has not been shown
  /// (no upper bound). A mission matches by type, reference id and map (its map id 0 or
  /// equal to `iQuestId`).
  void IncreaseActiveMissionData(MissionType type, int RefId, int iValue, int iQuestId);
  /// Sets the progress of every matching active mission to `value`; with `isOnceMission`
  /// a value below the target is stored as 0.
  void SetActiveMissionData(MissionType type, int value, int RefId, int iQuestId, bool isOnceMission);
  /// The first changed mission whose change has not been shown, or null.
  std::shared_ptr<MissionData> GetCheckedMissionProgress() const;
  /// The first completed mission whose completion has not been shown, or null.
  std::shared_ptr<MissionData> GetCheckedMissionComplete() const;
  /// Clears both shown flags of every completed mission, then of every changed one.
  void ClearCheckedMissions();
  /// Advances the upload timer by the frame or step time while progress is pending and
  /// uploads it once a full second has passed.
  void Update(float fDeltaTime);
  /// Uploads the whole pending map as one request and empties it.
  void WebRequest();
  /// Sends one "mission/progress" request carrying `pProgData` (mission id as decimal text
  /// -> progress) under "cntPerId", without the loading panel.
  void WebRequestMissionProgress(const TolvyJson::PlainMap& pProgData);
  /// After an expedition: uploads the progress of the serverType-1 missions whose
  /// completion has not been shown (also when there is none) and resets serverType-2
  /// missions below their target. Nothing is sent while the tutorial runs.
  void SaveMissionProgressAfterExplore();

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
  /// Missions whose progress changed, in order of first change, each once. Replaceable:
  /// the first-play tutorial swaps in a list of its own while it runs.
  MissionDataList m_pMissionProgressList;
  /// Missions that reached their target, in order, each once (replaceable as above).
  MissionDataList m_pMissionCompleteList;
  /// Progress waiting for upload.
  ReservMissionList m_pReservMissionList;
  /// Upload timer (s); runs only while progress is pending.
  float m_fRequestTime = 0.0f;

  /// Server time (s) of the last free mission change ("lastRefreshMissionTs").
  std::int64_t m_iLastFreeMissionChangeTs = 0;
  /// The mission whose change or completion a row asked for; null when none.
  std::shared_ptr<MissionData> m_pSelectMissionData;

 private:
  /// Counters, after a progress change of `mission`: it joins the changed list, and its
  /// progress is queued for upload when its upload rule says so and no tutorial runs.
  void NoteProgressChange(const std::shared_ptr<MissionData>& mission);
  /// Counters, last step: a mission at or above its target joins the completed list.
  void NoteCompletion(const std::shared_ptr<MissionData>& mission);
  /// Step 2 and 3 of both replacement replies; `reward` adds the closed mission's reward.
  void ReplaceActiveMission(int closeId, int openId, bool reward);

  static std::unique_ptr<MissionManager> s_pInstance;
};

/// One "missions" row with the player's progress on it.
class MissionData {
 public:
  int m_iId = 0;
  MissionManager::MissionType m_eMissionType = MissionManager::MissionType::ProductionGold;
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
