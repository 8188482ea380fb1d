#pragma once
// The occupation battle scene's controller and server handlers on its "SceneController",
// as far as the server client and the reply routing call them. The battle scene fills in
// the behaviour; every operation is virtual so tests can put doubles in their place.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "frame/SceneControllerBase.h"

class InvasionScene_Controller : public SceneControllerBase {
 public:
  ~InvasionScene_Controller() override;

  SceneControllerKind GetControllerKind() const override { return SceneControllerKind::Invasion; }
};

class InvasionScene_WebRequest : public engine::Component {
 public:
  ~InvasionScene_WebRequest() override;
  /// Loads the lobby scene through the fader.
  virtual void InvasionEndComplete() {}
  /// The player stays in the battle scene.
  virtual void InvasionEndFail(int /*failType*/) {}
};
