/*
 * Keeps an effect's play state and clock: Awake may start it, Update hands the frame's time to
 * Advance, and NonNegative turns negative or non-finite durations and steps into 0.
 */
#include "engine/fx/ParticleEffect.h"

#include <cmath>

#include "engine/core/Engine.h"

namespace engine::fx {

namespace {
float NonNegative(float value) { return std::isfinite(value) && value > 0.0f ? value : 0.0f; }
}  // namespace

ParticleEffect::ParticleEffect(float duration, bool loop, bool playOnAwake)
    : m_fDuration(NonNegative(duration)), m_isLoop(loop), m_isPlayOnAwake(playOnAwake) {}

void ParticleEffect::Play() {
  m_isPlaying = true;
  m_fTime = 0.0f;
}

void ParticleEffect::Stop() {
  m_isPlaying = false;
  m_fTime = 0.0f;
}

void ParticleEffect::SetDuration(float duration) { m_fDuration = NonNegative(duration); }

void ParticleEffect::Advance(float dt) {
  if (!m_isPlaying) return;
  m_fTime += NonNegative(dt);
  if (m_fTime < m_fDuration) return;
  if (!m_isLoop) {
    Stop();
  } else if (m_fDuration > 0.0f) {
    // Keeps the overshoot, so loops do not drift: with duration 2, time 1.5 and a step of 1 give
    // 2.5, wrapped to 0.5.
    m_fTime = std::fmod(m_fTime, m_fDuration);
  } else {
    m_fTime = 0.0f;
  }
}

void ParticleEffect::Awake() {
  if (m_isPlayOnAwake) Play();
}

void ParticleEffect::Update() { Advance(Time::DeltaTime()); }

}  // namespace engine::fx
