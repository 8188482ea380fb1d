#pragma once
// Analytics and attribution events. This build has no analytics SDK: the manager keeps a
// record of every event it was asked to send, so that the game's reporting can be checked.

#include <memory>
#include <string>
#include <utility>
#include <vector>

/// The analytics wrapper: a plain singleton created on first use. It is not destroyed by the
/// login; `Destroy` exists so tests start from an empty record.
class AnalyticsManager {
 public:
  /// Event data: named text values in the order they were given.
  using EventData = std::vector<std::pair<std::string, std::string>>;

  /// One event as it would have gone out.
  struct RecordedEvent {
    std::string m_strName;
    EventData m_dData;
    /// True for the first-time-experience events of the attribution service.
    bool m_isFirstTime = false;
  };

  static AnalyticsManager& GetInst();
  static void Destroy();

  /// A free-form analytics event with its data.
  void CustomEvent(const std::string& name, const EventData& data);

  /// First-time attribution event "CreateGold".
  void FirstCreateGold();
  /// Event "CreateGold" with the gold of one collection.
  void CreateGold(int gold);
  /// Event "RandomEventReward" with the gold gained.
  void RandomEventReward(int gold);
  /// Event "LobbyAdReward" with the gold gained.
  void LobbyAdReward(int gold);
  /// Event "ExploreReturnAdReward" with the gold gained.
  void ExploreRetrunAdReward(int gold);
  /// Retention event "CharacterLevelUp" with the new level of the exploring citizen.
  void CharacterLevelUp(int level);
  /// First-time attribution event "AppRunSuccess".
  void FirstAppRunSuccess();
  /// First-time attribution event "LoginSuccess".
  void FirstLoginSuccess();
  /// First-time attribution event "ExploreArriveEnd".
  void FirstExploreArriveEnd();
  /// First-time attribution event "ExploreDeadEnd".
  void FirstExploreDeadEnd();
  /// First-time attribution event "BossKill".
  void FirstBossKill();
  /// Event "BossKill" with the killed boss's monster id.
  void BossKill(int monsterId);

  /// Every event reported since creation, oldest first.
  const std::vector<RecordedEvent>& GetRecordedEvents() const { return m_lRecordedEvents; }
  /// The events of one name, oldest first.
  std::vector<RecordedEvent> GetRecordedEvents(const std::string& name) const;

 private:
  void Record(std::string name, EventData data, bool isFirstTime);

  std::vector<RecordedEvent> m_lRecordedEvents;

  static std::unique_ptr<AnalyticsManager> s_pInstance;
};
