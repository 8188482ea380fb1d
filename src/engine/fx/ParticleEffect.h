#pragma once
// A particle effect as state: it plays for its duration (once, or looped until stopped),
// advancing with the frame's scaled time in the engine's Update pass. Nothing is emitted
// or drawn here; a renderer shows the effect while it plays.

#include "engine/core/Component.h"

namespace engine::fx {

class ParticleEffect : public engine::Component {
 public:
  ParticleEffect() = default;
  /// `duration` in seconds (negative or not finite counts as 0).
  explicit ParticleEffect(float duration, bool loop = false, bool playOnAwake = false);

  /// Starts again from time 0 (also when it plays already).
  void Play();
  /// Stops at once; the time goes back to 0.
  void Stop();
  /// True from Play until Stop, or until a non-looped effect has run its duration.
  bool IsPlaying() const { return m_isPlaying; }
  /// Seconds into the current loop.
  float GetTime() const { return m_fTime; }

  float GetDuration() const { return m_fDuration; }
  void SetDuration(float duration);
  bool GetLoop() const { return m_isLoop; }
  void SetLoop(bool loop) { m_isLoop = loop; }
  bool GetPlayOnAwake() const { return m_isPlayOnAwake; }
  void SetPlayOnAwake(bool play) { m_isPlayOnAwake = play; }

  /// Moves the effect on by `dt` seconds: a non-looped effect stops when its time reaches
  /// the duration; a looped one wraps (one of duration 0 plays until stopped).
  void Advance(float dt);

  void Awake() override;
  void Update() override;

 private:
  float m_fDuration = 0.0f;
  float m_fTime = 0.0f;
  bool m_isLoop = false;
  bool m_isPlayOnAwake = false;
  bool m_isPlaying = false;
};

}  // namespace engine::fx
