#pragma once
// Missions: the catalogue of mission rows and the player's mission state.
// Only the row type is declared so far, so that the player profile can hold its list.

#include <memory>
#include <vector>

class MissionManager {
 public:
  /// One mission row; its fields come with the mission tables.
  class MissionData;
  using MissionDataList = std::vector<std::shared_ptr<MissionData>>;
};
