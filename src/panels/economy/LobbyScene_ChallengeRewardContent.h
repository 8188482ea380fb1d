#pragma once
// LobbyScene_ChallengeRewardContent: one reward row of the map selection's challenge reward
// popup: its star threshold, its goods and the button that claims it ("GetBtn"), which is
// off below the threshold and sends nothing once the reward was received.
//
// The popup itself is LobbyScene_MapSelectPanel's (OpenChallengeRewardPanel, drawn in
// LobbyScene_ChallengeRewardContent.cpp); its layout is built in EconomyPanelBuilders.cpp.

#include <memory>

#include "data/MapManager.h"
#include "engine/core/Component.h"

class LobbyScene_ChallengeRewardContent : public engine::Component {
 public:
  /// Draws the row for `nowStarCnt` star points of theme `themaId`.
  void Init(int nowStarCnt, int themaId, std::shared_ptr<MapManager::ChallengeRewardData> rewardData);
  /// The row's "GetBtn".
  void GetReward();

  int m_iThemaId = 0;
  std::shared_ptr<MapManager::ChallengeRewardData> m_pChallengeRewardData;

  /// Where the popup puts its star icons: `icons` icons in rows of 4 and 5 alternating, the
  /// first of 4; the local (x, y) of icon `index`.
  static std::pair<float, float> StarPosition(int index);
};
