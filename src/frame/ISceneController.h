#pragma once
// The contract that the controller of every scene talking to the server offers. The server
// client and the crash handler sit below the scenes, so they reach the active scene's popups
// through this interface, implemented by LoginScene_Controller, LobbyScene_Controller,
// PlayScene_Controller and InvasionScene_Controller.

#include <memory>
#include <string>

#include "frame/PopupStates.h"

namespace TolvyJson {
class JsonObjectCollection;
}

namespace engine {
class GameObject;
}

/// Which scene a controller belongs to; callers that look for "the first controller present"
/// on "SceneController" try them in this order.
enum class SceneControllerKind : int { Login = 0, Lobby = 1, Play = 2, Invasion = 3 };

class ISceneController {
 public:
  virtual ~ISceneController() = default;

  virtual SceneControllerKind GetControllerKind() const = 0;

  virtual void OpenLoadingPanel(const std::string& text) = 0;
  virtual void CloseLoadingPanel() = 0;
  virtual void OpenOkPanel(const std::string& text, UI_Ok::State state) = 0;
  /// The login scene's controller ignores the side data; the others hand it to the popup.
  virtual void OpenOkCancelPanel(const std::string& text, UI_OkCancel::State state, bool isImg,
                                 std::shared_ptr<TolvyJson::JsonObjectCollection> sideData) = 0;
};
