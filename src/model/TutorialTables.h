#pragma once
// The first-play tutorial's own copies of the "maps", "map_themas", "shelter_floors" and
// "missions" rows. The table load fills them with records of their own (never shared with
// the catalogues), so the tutorial's sandbox can change its copies freely; the tutorial
// installs these lists in place of the player's while it runs.

#include <memory>

#include "data/MapManager.h"
#include "model/MissionManager.h"
#include "model/RoomManager.h"

/// Holder of the tutorial's sandbox lists. It belongs with the tutorial, which survives
/// scene changes, so the login start does not destroy it; each table load clears and
/// refills every list. `Destroy` resets it (tests).
class TutorialTables {
 public:
  static TutorialTables& GetInst();
  static void Destroy();

  /// Tutorial copy of the "shelter_floors" rows.
  RoomManager::RoomFloorDataListPtr m_lTutoRoomFloorData = std::make_shared<RoomManager::RoomFloorDataList>();
  /// Tutorial copy of the "missions" rows.
  std::shared_ptr<MissionManager::MissionDataList> m_lTutoMissionData =
      std::make_shared<MissionManager::MissionDataList>();
  /// Tutorial copy of the "maps" rows.
  MapManager::MapDataListPtr m_lTutoMapData = std::make_shared<MapManager::MapDataList>();
  /// Tutorial copy of the "map_themas" rows.
  MapManager::ThemaDataListPtr m_lTutoThemaData = std::make_shared<MapManager::ThemaDataList>();

 private:
  static std::unique_ptr<TutorialTables> s_pInstance;
};
