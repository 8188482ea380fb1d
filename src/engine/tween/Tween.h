#pragma once

// Public face of the tween library: handles, sequences and value tweens.
// Object tweens (moves, scale, rotation, alpha, colour) are in ObjectTweens.h.
// The timing model is written on TweenManager.
//
// Sections: TweenHandle, TweenBuilder, Tween and Sequence, value tweens, kills.

#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"

namespace engine::tween {

/// A checked reference to a running tween or sequence. It reports inactive
/// once the tween completed or was killed; every call on an inactive handle
/// does nothing. Copying a handle does not copy the tween.
class TweenHandle {
 public:
  TweenHandle() = default;

  /// True while the tween exists (not completed, not killed).
  bool IsActive() const { return Data() != nullptr; }
  /// True while active and not paused.
  bool IsPlaying() const;
  /// Kills the tween; with `complete` it first jumps to its end value and
  /// runs OnComplete. A tween inside a sequence is killed with its sequence.
  void Kill(bool complete = false);
  void Complete() { Kill(true); }
  void Pause();
  void Play();
  /// Seconds this tween has run, its delay included.
  float Elapsed() const;
  /// Length of one loop.
  float Duration() const;

  std::uint32_t Slot() const { return m_slot; }
  std::uint32_t Generation() const { return m_generation; }

 protected:
  explicit TweenHandle(const detail::TweenData& data) : m_slot(data.slot), m_generation(data.generation) {}
  detail::TweenData* Data() const { return TweenManager::Get().Lookup(m_slot, m_generation); }

 private:
  std::uint32_t m_slot = UINT32_MAX;
  std::uint32_t m_generation = 0;
};

/// Chained settings shared by tweens and sequences. Set them before the tween
/// is appended to a sequence: a sequence places a child by its length then.
template <class Self>
class TweenBuilder : public TweenHandle {
 public:
  using TweenHandle::TweenHandle;

  /// Curve of each loop; the default is OutQuad.
  Self& SetEase(Ease ease) {
    if (auto* d = Data()) d->ease = ease;
    return self();
  }
  /// Seconds before the first loop starts.
  Self& SetDelay(float seconds) {
    if (auto* d = Data()) d->delay = seconds < 0.0f ? 0.0f : seconds;
    return self();
  }
  /// Number of loops (-1: endless) and how each loop after the first runs.
  Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
    if (auto* d = Data()) {
      d->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
      d->loopType = type;
    }
    return self();
  }
  /// Clock that advances the tween: scaled (default), unscaled or fixed step.
  Self& SetUpdate(UpdateType type) {
    if (auto* d = Data()) d->updateType = type;
    return self();
  }
  /// Name for KillId.
  Self& SetId(std::string_view id) {
    if (auto* d = Data()) d->id.assign(id.data(), id.size());
    return self();
  }
  /// Identity for KillTarget (and a liveness check: a tween whose target is
  /// gone is killed).
  Self& SetTarget(TargetRef target) {
    if (auto* d = Data()) d->target = std::move(target);
    return self();
  }
  Self& SetTarget(const engine::Object& object) { return SetTarget(TargetRef(object)); }
  /// Runs once when the tween completes (not when it is killed without completing).
  Self& OnComplete(std::function<void()> callback) {
    if (auto* d = Data()) d->onComplete = std::move(callback);
    return self();
  }
  /// Runs after every update that moved the tween (top-level tweens only).
  Self& OnUpdate(std::function<void()> callback) {
    if (auto* d = Data()) d->onUpdate = std::move(callback);
    return self();
  }

 private:
  Self& self() { return static_cast<Self&>(*this); }
};

/// A single tween of one property.
class Tween : public TweenBuilder<Tween> {
 public:
  Tween() = default;
  explicit Tween(const detail::TweenData& data) : TweenBuilder<Tween>(data) {}

  /// Starts from `value` instead of the property's value at start.
  Tween& From(float value);
  Tween& From(float x, float y, float z, float w = 0.0f);
};

/// A timeline of tweens, intervals and callbacks.
/// Append places an item at the current end; Join at the start of the item
/// appended last; Insert at a time. An empty sequence completes at its first
/// update. Items can be added only before the sequence starts playing.
class Sequence : public TweenBuilder<Sequence> {
 public:
  Sequence() = default;
  explicit Sequence(const detail::TweenData& data) : TweenBuilder<Sequence>(data) {}

  Sequence& Append(const TweenHandle& tween);
  Sequence& Join(const TweenHandle& tween);
  Sequence& Insert(float atTime, const TweenHandle& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float atTime, std::function<void()> callback);
};

/// A new empty sequence.
Sequence NewSequence();

/// Tweens a plain float from `from` to `to`; `onStep` receives every value.
Tween Float(float from, float to, float duration, std::function<void(float)> onStep);

/// Tweens an integer from `from` to `to` (interpolated, rounded to nearest);
/// `onStep` receives the value at every update, the exact `to` at the end.
Tween Int(int from, int to, float duration, std::function<void(int)> onStep);

/// Tweens any float property through a getter and a setter (for example a
/// camera's orthographic size); the start value is read when the tween starts.
Tween To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);

/// Kills every top-level tween whose target has this identity key (an
/// object's tweens: KillTarget(&object)).
int KillTarget(const void* key, bool complete = false);
/// Kills every top-level tween with this id.
int KillId(std::string_view id, bool complete = false);
/// Kills every tween.
int KillAll(bool complete = false);

}  // namespace engine::tween
