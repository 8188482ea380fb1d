#pragma once
// The exploration scene's controller on "SceneController", and the exploring character, as
// far as the common popups touch them: the loot of the run, the explorer's speed, the
// market, the way home and the game-over flow. The stage fills in the behaviour; every
// operation is virtual so tests can put doubles in their place.

#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "frame/SceneControllerBase.h"
#include "model/CharacterManager.h"

class PlayScene_WebRequest;

/// The exploring character of the stage.
class Character : public engine::Component {
 public:
  ~Character() override;
  /// Sets the current speed; non-zero starts the running dust and footsteps, zero stops them.
  virtual void SetNowSpeed(float speed) { m_fNowSpeed = speed; }

  /// The character's move speed.
  float m_fMoveSpeed = 0.0f;
  /// The speed it moves at now.
  float m_fNowSpeed = 0.0f;
};

class PlayScene_Controller : public SceneControllerBase {
 public:
  ~PlayScene_Controller() override;

  SceneControllerKind GetControllerKind() const override { return SceneControllerKind::Play; }

  /// Instantiates "MarketListBack" and opens the market in its play-scene state.
  virtual void OpenMarketPanel() {}
  /// Sends the expedition exit ("explore/exit"); the scene change follows its reply.
  virtual void GoToLobbyScene() {}
  /// After `delay` seconds revives the dead explorer through a revival buff, or opens the
  /// result screen.
  virtual void GameOver(float /*delay*/) {}

  /// The scene's server actions (a component on this object).
  PlayScene_WebRequest* m_pPlayWebRequest = nullptr;
  /// Item id to count picked up in this run.
  std::map<int, int> m_dGetItemList;
  /// Survivors rescued in this run.
  CharacterManager::CharacterOwnList m_lGetCharacterList;
  /// The explorer (observing; the scene owns it).
  Character* m_pChar = nullptr;
};
