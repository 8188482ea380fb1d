#pragma once
// The map selection panel: the expedition maps grouped by theme, the selected map's
// details (level, survivors' jobs, materials, challenge stars), the unlock of the next map,
// the choice of a normal or challenge expedition and each theme's automatic expedition.
//
// Sections of the .cpp: opening and selection, the redraw (UpdatePanel with the unlock
// view, the job and material lists), the map button, the theme row, the unlock condition
// row, unlocking, the explore-type popup and its two buttons, the theme row buttons.
//
// Layout contract: the children named in BuildMapSelectPanel (EconomyPanelBuilders.h).

#include <memory>
#include <string_view>
#include <vector>

#include "data/MapManager.h"
#include "engine/core/Coroutine.h"
#include "engine/tween/Tween.h"
#include "lobby/LobbyPanel.h"

namespace engine {
class Prefab;
namespace ui {
class Grid;
class Table;
class Toggle;
}  // namespace ui
}  // namespace engine

/// One map button, a toggle under a theme row's "Maps".
class LobbyScene_MapSelectContent : public engine::Component {
 public:
  void InitContent(MapManager::MapDataPtr data);

  int m_iMapId = 0;
  engine::ui::Grid* m_pChallengeStarGrid = nullptr;
  MapManager::MapDataPtr m_pMapData;
  engine::tween::Sequence m_pSeq;
};

/// One theme row of the theme table.
class LobbyScene_MapThemaContent : public engine::Component {
 public:
  void InitContent();
  void AutoExploreBtn();
  void ChallengeRewardBtn();

  int m_iMapThemaId = 0;
  MapManager::ThemaDataPtr m_pThemaData;
};

/// One unlock condition row: a label with a child "Check".
class LobbyScene_MapUnlockConditionContent : public engine::Component {
 public:
  void Init(int conditionId);
};

class LobbyScene_MapSelectPanel : public LobbyPanel {
 public:
  std::string_view GetPanelName() const override { return LobbyPanelNames::kMapSelectPanel; }
  void OpenPanel(const LobbyPanelArgs& args) override;
  void OpenPanel();
  void ClosePanel() override;
  void ShowCitizenList() { ClosePanel(); }
  void UpdatePanel();
  /// The change handler of every map button toggle.
  void SelectToggle(engine::ui::Toggle& toggle);
  void UnlockMap();
  void OpenExploreTypeSelectPanel();
  void CloseExploreTypeSelectPanel();
  void NormalExploreBtn();
  void ChallengeExploreBtn();
  void GuideBtn();
  void OpenChallengeRewardPanel(int themaId);
  void CloseChallengeRewardPanel();

  /// Adds the star icons of `map` under `grid` (scaled by `scale`) by the fill rule.
  void AddStars(engine::ui::Grid& grid, const MapManager::MapData& map, float scale) const;
  /// The fill rule of one star icon with `left` stars still to show: full from 1, half above
  /// 0, else its "Sprite" hidden.
  static void FillStar(engine::GameObject& star, float left);
  /// The materials of a map: type-1 items of its stages' box and monster tables (and its
  /// clear tables for a boss map), once each, by grade, lowest first.
  static std::vector<int> MaterialIds(const MapManager::MapData& map);
  /// The survivors' job ids of a map's stages, once each, in order of appearance.
  static std::vector<int> JobIds(const MapManager::MapData& map);

  engine::ui::Toggle* m_pCurrentToggle = nullptr;
  engine::GameObject* m_pMapListTable = nullptr;
  engine::ui::Grid* m_pUnlockConditionGrid = nullptr;
  engine::ui::Grid* m_pJobGrid = nullptr;
  engine::ui::Grid* m_pMaterialGrid = nullptr;
  engine::ui::Grid* m_pChallengeStarGrid = nullptr;
  std::shared_ptr<const engine::Prefab> m_pUnlockConditionContent;
  std::shared_ptr<const engine::Prefab> m_pJobContent;
  std::shared_ptr<const engine::Prefab> m_pMaterialContent;
  engine::GameObject* m_pExploreTypeSelectPanel = nullptr;
  engine::GameObject* m_pChallengeRewardPanel = nullptr;
  std::shared_ptr<const engine::Prefab> m_pChallengeStarContent;
  /// The challenge reward popup's star icons' parent, its reward rows and their template.
  engine::GameObject* m_pTotalStarGrid = nullptr;
  engine::ui::Grid* m_pChallengeRewardGrid = nullptr;
  std::shared_ptr<const engine::Prefab> m_pChaalengeRewardContent;
  int m_iSelectThemaId = 0;

 private:
  engine::Coroutine DelayCenterPos();
  static bool IsNextMap(const MapManager::MapData& map);
};
