#pragma once
// Reaching the active scene's controller from below the scenes. Every scene that talks to
// the server keeps its controller on the object "SceneController"; the server client and
// the crash handler show their loading panel and popups through the first controller
// present there, tried in the order login, lobby, play, invasion.

#include <memory>
#include <string>

#include "frame/ISceneController.h"
#include "frame/PopupStates.h"

/// Finds the first scene controller on "SceneController" and forwards the four contract
/// calls to it. With no such object or no controller on it, each call does nothing.
class SceneControllers {
 public:
  SceneControllers() = delete;

  /// Name of the object that carries the scene controllers.
  static constexpr const char* kObjectName = "SceneController";

  /// The controller of the lowest SceneControllerKind among the components of the active
  /// object "SceneController" that implement ISceneController; null when there is none.
  /// Allocates nothing.
  static ISceneController* FindFirst();

  static void OpenLoadingPanel(const std::string& text);
  static void CloseLoadingPanel();
  static void OpenOkPanel(const std::string& text, UI_Ok::State state);
  /// `isImg` asks for the caution image; the side data goes to the popup's OK handler.
  static void OpenOkCancelPanel(const std::string& text, UI_OkCancel::State state, bool isImg,
                                std::shared_ptr<TolvyJson::JsonObjectCollection> sideData);
};
