#pragma once
// The exploration scene's server actions and their handlers, a component on the play
// scene's "SceneController" beside PlayScene_Controller.
//
// Sections: requests (the bodies, keys in the order the game server reads them), replies
// (the complete handlers), failures (the error popups).
//
// Every request goes out as a Play request with the loading panel through SendRequest,
// which tests override to record the bodies. The handlers are virtual so that tests can
// put doubles in their place.

#include <string>

#include "engine/core/Component.h"
#include "json/PlainValue.h"

class PlayScene_Controller;

class PlayScene_WebRequest : public engine::Component {
 public:
  using Request = TolvyJson::PlainMap;

  ~PlayScene_WebRequest() override;

  // --- requests ----------------------------------------------------------------------------
  /// Analytics, then "explore/exit" with the run's outcome.
  virtual void ExploreExit();
  /// "explore/resurrection" {characterSrl, stageId}: the ruby revival.
  virtual void ExploreResurrection();
  /// "lobby/buyMarketSale" {"id"} from the stage's market.
  virtual void MarketBuy(int marketId);
  /// "lobby/buyMarketSale" {"id", "inAppPaidObj", "platformType": 1} after a store purchase.
  virtual void MarketBuy(int marketId, const std::string& verify);
  /// "user/updateTutorialProcType" {"tutorialProcType": 1 skipped, 2 finished}.
  virtual void ClearTutorial(bool isSkip);

  /// The body of "explore/exit" for the controller's state at this moment.
  static Request BuildExploreExitBody(const PlayScene_Controller& scene);

  // --- replies -----------------------------------------------------------------------------
  /// `isDropout`: the reply's "ret" had "isDropout" (the expedition was dropped).
  virtual void ExploreExitComplete(bool isDropout);
  virtual void ExploreResurrectionComplete();
  virtual void MarketBuyComplete(int marketId, bool isInApp);
  /// The tutorial is skipped.
  virtual void ClearTutorialComplete();

  // --- failures ------------------------------------------------------------------------------
  /// "explore/exit" refused because the citizen is not out: the server took this run before.
  static constexpr int kExitFailNotOut = 1;
  /// Type kExitFailNotOut: the kept exit is dropped and the lobby opens on the server's state
  /// (through the login scene, which goes on by itself); any other type: the error popup.
  virtual void ExploreExitFail(int failType);
  virtual void ExploreResurrectionFail(int failType);
  virtual void MarketBuyFail(int failType);
  virtual void ClearTutorialFail(int failType);

  /// Posts `data` to `api` as a Play request with the loading panel.
  virtual void SendRequest(std::string api, Request data);

  PlayScene_Controller* m_pPlayScene = nullptr;
};
