#pragma once
// LoadingScene_Controller: the loading scene ("LoadingScene"), which shows a progress bar
// while the fader's next scene loads in the background. Only the fader's fade-out route
// enters it.
//
// When the scene starts: fade in from black, wait a frame, load the next scene in the
// background with its activation held back, move the bar towards the load progress (it
// holds at 0.9 while activation is held) and then to 1; the first time the bar is full,
// fade out to black, let the scene activate and start the fader's fade-in, which finishes
// on the new scene. Scene name, fade times and colour are the fader's (AutoFade).

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"

namespace engine {
class AsyncSceneLoad;
}
namespace engine::ui {
class Label;
class ProgressBar;
}  // namespace engine::ui

class LoadingScene_Controller : public engine::Component {
 public:
  static constexpr const char* kSceneName = "LoadingScene";

  // --- fields (set in the scene) ---------------------------------------------------------
  /// The bar, value 0 to 1.
  engine::Ref<engine::ui::ProgressBar> progressBar;
  /// Shows the bar as "{0} %", truncated to an integer.
  engine::Ref<engine::ui::Label> progressLabel;
  /// Set the first time the bar is full; the fade-out starts then.
  bool m_isLoadComplete = false;

  /// Loads "LoadingScene" at once (at the end of this frame), without a fade.
  static void LoadScene();

  /// The background load of the next scene, once started (null before, or when the
  /// fader names no registered scene).
  const std::shared_ptr<engine::AsyncSceneLoad>& GetLoadOperation() const { return m_pOperation; }

  void Start() override;

 private:
  engine::Coroutine Run();
  engine::Coroutine FadeOut();
  /// Sets the bar and its label; returns the bar's value as stored (clamped to 0..1).
  float SetBar(float value);

  std::shared_ptr<engine::AsyncSceneLoad> m_pOperation;
};

/// Builds the loading scene: "UI Root" with the bar ("ProgressBar" with its foreground
/// "ProgressBar/Foreground") and its label ("ProgressLabel"), and "SceneController" with
/// the controller wired to both.
void BuildLoadingScene();
