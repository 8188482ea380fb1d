#pragma once
// ErrorExceptionManager: the crash handler. It listens to the engine's log messages and
// turns the first error or unhandled exception since the application started into the
// one-button popup that quits the game (state GameExit). Every later message is ignored,
// so at most one crash popup is shown; the game keeps running behind it until OK.
//
// The popup goes through the first scene controller on "SceneController" (login, lobby,
// play, invasion): its loading panel is closed and its one-button popup opened. Before
// that the feedback panel's "Error" overlay ("UI Root/FeedbackPanel/Error") is shown. In a
// scene without that overlay or without a controller nothing is shown, and the error still
// counts as the one.

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/LogHub.h"
#include "engine/core/Object.h"

class ErrorExceptionManager : public engine::Component {
 public:
  static constexpr const char* kObjectName = "ErrorExceptionHandler";
  /// The overlay shown with the popup: "Error" under "FeedbackPanel" under the active
  /// root "UI Root".
  static constexpr const char* kUiRootName = "UI Root";
  static constexpr const char* kErrorOverlayChild = "FeedbackPanel/Error";

  /// An error popup was shown; set once, never cleared.
  bool m_isError = false;

  /// The handler; when there is none, creates the object "ErrorExceptionHandler" with it.
  static ErrorExceptionManager& Instance();
  /// True when the handler exists (nothing is created).
  static bool HasInstance() { return static_cast<bool>(m_pInst); }
  /// Does nothing: creating the handler installs it.
  void InitHandler() {}
  /// Forgets the instance.
  static void Destroy();

  /// Receives every log message (text, stack trace, type).
  void HandleProcess(std::string_view condition, std::string_view stackTrace, engine::LogType type);

  /// The popup text: "<client version> (<table version>)\n" and the text of
  /// "ERROR_EXCEPTION" with the player's nickname as its argument.
  static std::string BuildMessage();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  static engine::Ref<ErrorExceptionManager> m_pInst;
  engine::LogListenerHandle m_hListener;
};
