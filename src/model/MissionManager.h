#pragma once
// Missions: the catalogue of mission rows and the player's mission state.
// So far the row carries only its id, and the state only what the "global" block and the
// mission-change popup use: the time of the last free change, the selected mission and the
// free-change rule. The mission tables, the progress counting and the reply readers join
// here with the mission rules.

#include <cstdint>
#include <memory>
#include <vector>

class MissionManager {
 public:
  /// One mission row.
  class MissionData {
   public:
    int m_iId = 0;
  };
  using MissionDataList = std::vector<std::shared_ptr<MissionData>>;

  /// Seconds after the last free change from which the next change is free (strictly more).
  static constexpr std::int64_t kFreeChangeSeconds = 86400;

  static MissionManager& GetInst();
  static void Destroy();

  /// True when the server time is more than one day past the last free change.
  bool IsFreeChangeMission() const;

  /// Server time (s) of the last free mission change ("lastRefreshMissionTs").
  std::int64_t m_iLastFreeMissionChangeTs = 0;
  /// The mission whose change or completion a row asked for; null when none.
  std::shared_ptr<MissionData> m_pSelectMissionData;

 private:
  static std::unique_ptr<MissionManager> s_pInstance;
};
