#pragma once

// The tween runner: a pool of tween records, the timing model and the kills.
//
// Sections: value and record types, TweenManager.
//
// Timing model (the contract tests pin):
//   - A tween created now gets its first update at the next tween pass of the
//     frame loop; that pass adds its delta time. A 1 s tween created in an
//     Update callback completes in the 64th frame at dt 1/64.
//   - Elapsed time counts the delay first, then the loops: loop i covers
//     [delay + i*d, delay + (i+1)*d]. A yoyo loop runs odd loops backwards.
//   - A tween (or sequence) of duration 0 completes at its first update; so
//     does an empty sequence. Infinite loops of duration 0 complete too.
//   - On completion the end value is applied exactly, OnComplete runs, and the
//     record is freed (handles then report inactive).
//   - Tweens update with scaled delta (Normal), unscaled delta (Unscaled) or
//     in the fixed step (Fixed). timeScale 0 freezes Normal tweens.
//   - A tween whose target object is gone is killed without OnComplete.
//   - Sequence children start (capture their start value) when the play head
//     reaches them, so a move appended after a move starts where the first
//     ends. Callbacks in a sequence fire when the play head passes them going
//     forwards (each loop of a restart loop fires them again).
//   - Records are pooled: after warm-up, creating, running and finishing
//     tweens allocates nothing beyond what user callbacks capture.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTarget.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace engine::tween {

enum class LoopType { Restart, Yoyo };

/// Which clock advances a tween.
enum class UpdateType { Normal, Unscaled, Fixed };

/// Up to four floats: a position, a scale, a colour, or one value in x.
struct Vec4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;
};

namespace detail {

struct TweenData;

/// Reads the current value of a tween's property (its start value).
using ReadFn = Vec4 (*)(TweenData&);
/// Writes an interpolated value; `t` is the eased progress.
using WriteFn = void (*)(TweenData&, const Vec4& value, float eased);

/// One entry of a sequence timeline: a child tween or a callback.
struct SequenceItem {
  float start = 0.0f;
  float end = 0.0f;
  std::uint32_t child = UINT32_MAX;  // slot of the child tween, or none
  std::function<void()> callback;
};

/// One pooled tween or sequence. Internal to the tween library.
struct TweenData {
  std::uint32_t slot = 0;
  std::uint32_t generation = 1;
  bool inUse = false;
  bool isSequence = false;
  bool playing = true;
  bool killed = false;
  bool started = false;        // start value captured
  bool completeFired = false;  // OnComplete already ran (children)
  bool inActiveList = false;
  std::uint32_t parent = UINT32_MAX;  // owning sequence, or none

  float duration = 0.0f;
  float delay = 0.0f;
  int loops = 1;  // -1: infinite
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  UpdateType updateType = UpdateType::Normal;
  float elapsed = 0.0f;    // top-level: time since the first update, delay included
  float position = -1.0f;  // last applied position after the delay; -1 before start

  // Property access.
  ReadFn read = nullptr;
  WriteFn write = nullptr;
  Vec4 from;
  Vec4 to;
  Vec4 startValue;
  bool hasFrom = false;
  int axisMask = 0xF;  // which components of the value a move or scale writes
  TargetRef target;
  engine::Ref<engine::GameObject> object;  // object tweens: the object moved, scaled, faded
  std::function<float()> getter;
  std::function<void(float)> floatSetter;
  std::function<void(int)> intSetter;
  long long intFrom = 0;
  long long intTo = 0;

  // Callbacks and identity.
  std::function<void()> onComplete;
  std::function<void()> onUpdate;
  std::string id;

  // Sequence timeline.
  std::vector<SequenceItem> items;
  float lastAppendStart = 0.0f;
};

}  // namespace detail

/// Runs every tween. One instance serves the engine; `Get()` returns it and
/// `Reset()` kills everything (without callbacks). The runner listens to
/// Engine::Reset and resets with the engine, so tweens of a finished test never
/// run in the next one. Callbacks (steps, updates, completions, sequence
/// callbacks) run guarded: an exception is reported to the LogHub and kills
/// that tween; the other tweens of the frame run on.
class TweenManager {
 public:
  /// The runner; the first call registers it in the engine's tween and
  /// fixed-step phases and as a reset listener.
  static TweenManager& Get();

  /// Kills every tween without running callbacks and forgets the pool's state
  /// (capacity is kept). Called from a tween callback, the records are freed
  /// once the running update returns.
  void Reset();

  /// Advances Normal tweens by `scaledDt` and Unscaled tweens by `unscaledDt`.
  void Update(float scaledDt, float unscaledDt);
  /// Advances Fixed tweens by one fixed step of `fixedDt`.
  void UpdateFixed(float fixedDt);

  /// Number of live top-level tweens and sequences.
  std::size_t ActiveCount() const;

  // Record access for the handle types (internal).
  detail::TweenData& Create(bool isSequence);
  detail::TweenData* Lookup(std::uint32_t slot, std::uint32_t generation);
  detail::TweenData& At(std::uint32_t slot) { return *m_records[slot]; }

  /// Kills one tween; with `complete` its end value and OnComplete first.
  void Kill(detail::TweenData& data, bool complete);
  /// Kills every top-level tween whose target is `key`; returns how many.
  int KillTarget(const void* key, bool complete);
  /// Kills every top-level tween with this id; returns how many.
  int KillId(std::string_view id, bool complete);
  /// Kills every tween; returns how many.
  int KillAll(bool complete);

  /// Adds `child` to the end of sequence `seq` (at its current duration),
  /// or, with `join`, at the start of the last appended item; or at `atTime`
  /// when it is >= 0.
  void AddToSequence(detail::TweenData& seq, detail::TweenData& child, bool join, float atTime);
  void AddCallback(detail::TweenData& seq, std::function<void()> callback, float atTime);
  void AddInterval(detail::TweenData& seq, float seconds);

  /// Moves a tween to `position` (after its delay): applies values and fires
  /// sequence callbacks passed on the way.
  void GotoPosition(detail::TweenData& data, float position);

  /// Length of one loop: the duration, or a sequence's timeline length.
  static float LoopDuration(const detail::TweenData& data);
  /// Delay plus all loops; infinite loops count once.
  static float FullDuration(const detail::TweenData& data);

 private:
  TweenManager();
  void UpdateList(UpdateType type, float dt);
  void GuardedStep(detail::TweenData& data, float dt);
  void Step(detail::TweenData& data, float dt);
  void Finish(detail::TweenData& data);
  void Release(detail::TweenData& data);
  void ApplyTweener(detail::TweenData& data, float local, bool backwards);
  void SequenceSpan(detail::TweenData& seq, float from, float to);
  void ApplyChild(detail::TweenData& child, float time);
  void Compact();

  std::vector<std::unique_ptr<detail::TweenData>> m_records;
  std::vector<std::uint32_t> m_free;           // free slots without room for sequence items
  std::vector<std::uint32_t> m_freeSequences;  // free slots with room for sequence items
  std::vector<std::uint32_t> m_active;  // top-level slots in creation order
  int m_updateDepth = 0;
};

}  // namespace engine::tween
