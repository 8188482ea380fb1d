// The fader: instance, LoadLevel fade, fade-out route, fade-in and the quad.

#include "frame/AutoFade.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/ScreenQuads.h"
#include "frame/LoadingScene_Controller.h"

std::optional<std::string> AutoFade::m_strNextScene;
float AutoFade::m_fFadeOutTime = 0.5f;
float AutoFade::m_fFadeInTime = 0.5f;
engine::ui::Color AutoFade::m_cColor{0.0f, 0.0f, 0.0f, 1.0f};
engine::Ref<AutoFade> AutoFade::m_Instance;
std::optional<AutoFade::QuadMaterial> AutoFade::m_pMaterial;
std::optional<AutoFade::Quad> AutoFade::m_pLastQuad;

namespace {
float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

/// The time a fade moves on by this frame: the scaled frame time, or while the game is
/// paused (time scale 0) the real one, so a scene change asked for in a pause still ends.
float FadeStep() {
  return engine::Time::TimeScale() > 0.0f ? engine::Time::DeltaTime() : engine::Time::UnscaledDeltaTime();
}
}  // namespace

// --- instance -------------------------------------------------------------------------------

AutoFade& AutoFade::Instance() {
  if (AutoFade* fader = m_Instance.Get()) return *fader;
  engine::GameObject& object = engine::GameObject::Create(kObjectName);
  AutoFade& fader = object.AddComponent<AutoFade>();
  // Set here too: inside a scene builder Awake runs only after the builder returns.
  m_Instance = &fader;
  return fader;
}

void AutoFade::Awake() {
  engine::DontDestroyOnLoad(GetGameObject());
  m_Instance = this;
  m_pMaterial = QuadMaterial{};
}

void AutoFade::Reset() {
  m_strNextScene.reset();
  m_fFadeOutTime = 0.5f;
  m_fFadeInTime = 0.5f;
  m_cColor = engine::ui::Color{0.0f, 0.0f, 0.0f, 1.0f};
  m_Instance.Reset();
  m_pMaterial.reset();
  m_pLastQuad.reset();
}

// --- fades ----------------------------------------------------------------------------------

void AutoFade::LoadLevel(std::string_view aLevelName) {
  AutoFade& fader = Instance();
  if (fader.m_Fading) return;
  fader.m_LevelName.assign(aLevelName.data(), aLevelName.size());
  fader.FadeStart();
}

bool AutoFade::Fading() {
  const AutoFade* fader = m_Instance.Get();
  return fader != nullptr && fader->m_Fading;
}

void AutoFade::FadeStart() {
  m_Fading = true;
  StartCoroutine(LoadLevelFade());
}

void AutoFade::FadeOutStart() {
  m_Fading = true;
  StartCoroutine(FadeOut());
}

void AutoFade::FadeInStart() { Instance().StartFadeIn(); }

void AutoFade::StartFadeIn() { StartCoroutine(FadeIn()); }

engine::Coroutine AutoFade::LoadLevelFade() {
  float t = 0.0f;
  while (t < 1.0f) {
    co_await engine::EndOfFrame();
    t = Clamp01(t + FadeStep() / m_fFadeOutTime);
    DrawQuad(m_cColor, t);
  }
  engine::SceneManager::LoadScene(m_LevelName);
  while (t > 0.0f) {
    co_await engine::EndOfFrame();
    t = Clamp01(t - FadeStep() / m_fFadeInTime);
    DrawQuad(m_cColor, t);
  }
  m_Fading = false;
}

engine::Coroutine AutoFade::FadeOut() {
  float t = 0.0f;
  while (t < 1.0f) {
    co_await engine::EndOfFrame();
    t = Clamp01(t + FadeStep() / m_fFadeOutTime);
    DrawQuad(m_cColor, t);
  }
  m_Fading = false;
  m_strNextScene = m_LevelName;
  LoadingScene_Controller::LoadScene();
}

engine::Coroutine AutoFade::FadeIn() {
  // Without a next scene nothing ever matches, so the fade-in waits.
  while (!m_strNextScene || engine::SceneManager::GetActiveSceneName() != *m_strNextScene) {
    co_await engine::EndOfFrame();
  }
  float t = 1.0f;
  DrawQuad(m_cColor, t);
  while (t > 0.0f) {
    co_await engine::EndOfFrame();
    t = Clamp01(t - FadeStep() / m_fFadeInTime);
    DrawQuad(m_cColor, t);
  }
}

// --- quad -----------------------------------------------------------------------------------

void AutoFade::DrawQuad(engine::ui::Color aColor, float aAlpha) {
  // The quad is recorded (GetLastQuad) and painted over everything in this frame.
  m_pLastQuad = Quad{engine::ui::Color{aColor.r, aColor.g, aColor.b, aAlpha}, engine::Time::FrameCount()};
  engine::render::ScreenQuads::Draw(m_pLastQuad->m_cColor);
}

bool AutoFade::IsQuadDrawnThisFrame() {
  return m_pLastQuad.has_value() && m_pLastQuad->m_iFrame == engine::Time::FrameCount();
}
