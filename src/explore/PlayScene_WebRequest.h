#pragma once
// The exploration scene's server actions and their handlers, a component on the play
// scene's "SceneController". Every member is virtual with an empty body: the exploration
// stage fills them in, and tests derive doubles that record the calls.

#include "engine/core/Component.h"

class PlayScene_WebRequest : public engine::Component {
 public:
  ~PlayScene_WebRequest() override;

  /// "explore/resurrection" {characterSrl, stageId}: the ruby revival.
  virtual void ExploreResurrection() {}
  /// "lobby/buyMarketSale" {"id"} from the stage's market.
  virtual void MarketBuy(int /*marketId*/) {}

  /// `isDropout`: the reply's "ret" had "isDropout" (the expedition was dropped).
  virtual void ExploreExitComplete(bool /*isDropout*/) {}
  virtual void ExploreExitFail(int /*failType*/) {}
  virtual void ExploreResurrectionComplete() {}
  virtual void ExploreResurrectionFail(int /*failType*/) {}
  virtual void MarketBuyComplete(int /*marketId*/, bool /*isInApp*/) {}
  virtual void MarketBuyFail(int /*failType*/) {}
  virtual void ClearTutorialComplete() {}
  virtual void ClearTutorialFail(int /*failType*/) {}
};
