// The loading scene: its step function (fade in, background load, bar, fade out) and its
// builder.

#include "frame/LoadingScene_Controller.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "frame/AutoFade.h"

namespace {
float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }
}  // namespace

// The scene to load afterwards is not passed along: Run reads it from AutoFade::m_strNextScene,
// which must be set by then.
void LoadingScene_Controller::LoadScene() { engine::SceneManager::LoadScene(kSceneName); }

void LoadingScene_Controller::Start() {
  m_isLoadComplete = false;
  StartCoroutine(Run());
}

// Returns what the bar holds after the write, so Run continues from the stored value. The label's
// percentage is cut, not rounded: 0.996 shows as 99 %.
float LoadingScene_Controller::SetBar(float value) {
  engine::ui::ProgressBar& bar = *progressBar;
  bar.SetValue(value);
  const float stored = bar.GetValue();
  progressLabel->SetText(std::to_string(static_cast<int>(stored * 100.0f)) + " %");
  return stored;
}

engine::Coroutine LoadingScene_Controller::Run() {
  // 1. fade in from black
  float alpha = 1.0f;
  while (alpha > 0.0f) {
    co_await engine::EndOfFrame();
    // Each frame takes off its share of the fade time: with a fade of 0.5 s, a frame of 0.1 s
    // lowers alpha by 0.2. The clamp makes the last step land on exactly 0, and the quad is drawn
    // anew every frame.
    alpha = Clamp01(alpha - engine::Time::DeltaTime() / AutoFade::m_fFadeInTime);
    AutoFade::DrawQuad(AutoFade::m_cColor, alpha);
  }

  // 2. one frame, then the background load with activation held back
  co_await engine::NextFrame();
  m_pOperation = engine::SceneManager::LoadSceneAsync(AutoFade::m_strNextScene.value_or(std::string()));
  if (!m_pOperation) co_return;  // no such scene: the engine has reported it
  m_pOperation->SetAllowSceneActivation(false);
  // The local copy keeps the operation alive across the waits below, independently of the member.
  const std::shared_ptr<engine::AsyncSceneLoad> operation = m_pOperation;

  // 3. the bar follows the progress, then fills
  float timer = 0.0f;
  while (!operation->IsDone()) {
    co_await engine::NextFrame();
    timer += engine::Time::DeltaTime();
    // The step grows with the time since the last reset, so the bar starts slowly and speeds up.
    // Below 0.9 it is applied twice a frame: with bar 0.2, progress 0.6 and step 0.5, the bar goes
    // to 0.4 and then to 0.5.
    const float step = std::min(timer, 1.0f);
    const float progress = operation->GetProgress();
    float bar = progressBar->GetValue();
    bar = SetBar(bar + (progress - bar) * step);
    if (progress >= 0.9f) {
      // From 0.9 on the timer is no longer reset, so after at most a second the step is 1 and the
      // bar reaches exactly 1.0, which the equality test needs.
      bar = SetBar(bar + (1.0f - bar) * step);
      if (bar == 1.0f && !m_isLoadComplete) {
        // The loop goes on while the fade runs, so without this flag every further frame would
        // start another FadeOut.
        m_isLoadComplete = true;
        StartCoroutine(FadeOut());
      }
    } else {
      bar = SetBar(bar + (progress - bar) * step);
      // Once the bar has caught up, the next jump in progress starts slowly again.
      if (bar >= progress) timer = 0.0f;
    }
  }
}

engine::Coroutine LoadingScene_Controller::FadeOut() {
  // 4. fade to black, then let the scene activate and fade in on it
  float alpha = 0.0f;
  while (alpha < 1.0f) {
    co_await engine::EndOfFrame();
    alpha = Clamp01(alpha + engine::Time::DeltaTime() / AutoFade::m_fFadeOutTime);
    AutoFade::DrawQuad(AutoFade::m_cColor, alpha);
  }
  // Activation waits until the screen is fully covered; allowed any earlier, the new scene could
  // appear in the middle of the fade.
  if (m_pOperation) m_pOperation->SetAllowSceneActivation(true);
  AutoFade::FadeInStart();
}

void BuildLoadingScene() {
  engine::GameObject& root = engine::GameObject::Create("UI Root");

  engine::GameObject& barObject = engine::GameObject::Create("ProgressBar", &root);
  barObject.GetTransform().SetLocalPosition({0.0f, -600.0f, 0.0f});
  auto& background = barObject.AddComponent<engine::ui::Sprite>("Loading", "loading_bar_back");
  background.SetSize(800.0f, 40.0f);
  engine::GameObject& foregroundObject = engine::GameObject::Create("Foreground", &barObject);
  auto& foreground = foregroundObject.AddComponent<engine::ui::Sprite>("Loading", "loading_bar_front");
  foreground.SetSize(800.0f, 40.0f);
  // Both sprites have the same size and place, so the depth is what puts the filling part above
  // its background.
  foreground.SetDepth(1);
  auto& bar = barObject.AddComponent<engine::ui::ProgressBar>();
  bar.SetForeground(&foreground);

  engine::GameObject& labelObject = engine::GameObject::Create("ProgressLabel", &root);
  labelObject.GetTransform().SetLocalPosition({0.0f, -660.0f, 0.0f});
  auto& label = labelObject.AddComponent<engine::ui::Label>("0 %", 32);

  engine::GameObject& controllerObject = engine::GameObject::Create("SceneController");
  auto& controller = controllerObject.AddComponent<LoadingScene_Controller>();
  // Run uses both references without a check, so they must be set before the controller starts.
  controller.progressBar = &bar;
  controller.progressLabel = &label;
}
