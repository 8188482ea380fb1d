#pragma once
// AnalyticsManager: the game's events to the attribution SDK, as first-time events (the name
// alone, sent every time the action happens) and retention events (the name and one text
// parameter). Names and parameter texts are fixed; booleans go as "True" or "False".
// CustomEvent takes the server client's reports of errors and delays and sends nothing.
//
// A plain singleton created on first use and not destroyed by the login; it keeps a record of
// what it was asked to send, so that the game's reporting can be checked.

#include <memory>
#include <string>
#include <utility>
#include <vector>

class AnalyticsManager {
 public:
  /// Event data: named text values in the order they were given.
  using EventData = std::vector<std::pair<std::string, std::string>>;

  /// One event as it was asked for.
  struct RecordedEvent {
    std::string m_strName;
    EventData m_dData;
    /// True for the first-time events.
    bool m_isFirstTime = false;
  };

  static AnalyticsManager& GetInst();
  static void Destroy();

  /// A free-form event (the server client's "webServerDelay", "webServerError",
  /// "webServerResponseCodeError"): recorded, sent nowhere.
  void CustomEvent(const std::string& name, const EventData& data);

  // --- first-time events ------------------------------------------------------------------
  void FirstAppRunSuccess();     ///< "AppRunSuccess"
  void FirstLoginSuccess();      ///< "LoginSuccess"
  void FirstExploreStart();      ///< "ExploreStart"
  void FirstExploreArriveEnd();  ///< "ExploreArriveEnd"
  void FirstExploreDeadEnd();    ///< "ExploreDeadEnd"
  void FirstTutorialComplete();  ///< "TutorialComplete"
  void FirstCitizenGet();        ///< "CitizenGet"
  void FirstCitizenEntry();      ///< "CitizenEntry"
  void FirstCreateGold();        ///< "CreateGold"
  void FirstUnlockFloor();       ///< "UnlcokFloor" (the name as the service knows it)
  void FirstBossKill();          ///< "BossKill"

  // --- retention events (parameter in brackets) -------------------------------------------
  void TutorialComplete(bool skip);                 ///< "TutorialComplete" (skip)
  void CreateGold(int gold);                        ///< "CreateGold" (gold of one production)
  void MissionComplete(int missionId);              ///< "MissionComplete" (mission id)
  void ExploreEndGetGold(int gold);                 ///< "ExploreEndGetGold" (gold of the run)
  void ExploreMapUnlock(int id);                    ///< "ExploreMapUnlock" (map id)
  void RandomEventReward(int gold);                 ///< "RandomEventReward" (gold gained)
  void BossKill(int id);                            ///< "BossKill" (boss monster id)
  void PvPAttack(bool isWin);                       ///< "PvPAttack" (win)
  void MarketBuy(int id);                           ///< "MarketBuy" (sale id)
  void GateRepair(int gold);                        ///< "GateRepair" (repair price)
  void LobbyAdReward(int gold);                     ///< "LobbyAdReward" (gold gained)
  void ExploreRetrunAdReward(int gold);             ///< "ExploreReturnAdReward" (gold gained)
  void UnlockFloor(int id);                         ///< "UnlockFloor" (floor id)
  void CharacterDead(int mapId, int stageId);       ///< "CharacterDead" ("MapId:m,StageId:s")
  void CharacterRevival(int mapId, int stageId);    ///< "CharacterRevival" (the same form)
  void ItemProductComplete(int id);                 ///< "ItemProductComplete" (recipe id)
  void CharacterLevelUp(int level);                 ///< "CharacterLevelUp" (new level)
  void ExploreTimeCheck(int second);                ///< "ExploreTimeCheck" (whole seconds)
  void ExploreStart(int mapId);                     ///< "ExploreStart" (map id)

  /// The attribution SDK's purchase event of a store sale: product id = the sale id,
  /// product name = the store product id, the price in Japanese yen, quantity 1.
  void Purchase(const std::string& saleId, const std::string& productName, const std::string& price);

  /// Every event asked for since creation, oldest first.
  const std::vector<RecordedEvent>& GetRecordedEvents() const { return m_lRecordedEvents; }
  /// The events of one name, oldest first.
  std::vector<RecordedEvent> GetRecordedEvents(const std::string& name) const;

 private:
  void First(std::string name);
  void Retention(std::string name, std::string key, std::string parameter);

  std::vector<RecordedEvent> m_lRecordedEvents;

  static std::unique_ptr<AnalyticsManager> s_pInstance;
};
