#pragma once
// Animation tracks of one skeleton: which animation each track plays, the queue behind it,
// and the events and completions delivered as time passes.
//
// Sections: AnimationEvent and listeners, AnimationState.
//
// Timing (the tested contract):
//   - Each track has a current entry and a queue. SetAnimation replaces the current entry
//     and empties the queue; the new entry starts at track time 0.
//   - AddAnimation queues an entry behind the last one of the track. It starts when the
//     entry before it has played `delay` seconds (delay > 0), or, for delay <= 0, at the
//     end of that entry plus `delay`: the end of its animation when not looped (or the
//     time it has already played, when longer), the end of the loop in progress when
//     looped. On an empty track the entry becomes current at once and waits `delay`
//     seconds (when positive) before its time starts.
//   - Update(dt) moves each track on by dt. An event key at time e of an animation of
//     duration D is passed at track time e (and e + kD for every loop k of a looped
//     entry); a completion at track time D (and every kD of a looped entry; once for a
//     looped entry of duration 0). What the track time reaches in an update is passed in
//     that update: a key at 0 is passed by the entry's first update, even one of dt 0.
//     Within one update a track passes its keys in time order (a key at D before the
//     completion at D, the completion before the next loop's key at 0), switching to a
//     queued entry when its start time comes and carrying the rest of the time over.
//   - Once every track has moved, the passed events are delivered to the listeners:
//     track 0 first, each track in time order. A listener may set, add or clear
//     animations: that takes effect for the next update, while the events already passed
//     in this update are still delivered. Each listener call is guarded (an exception is
//     reported to the LogHub and the rest are still delivered).
//   - A non-looped entry that has completed stays current and holds its end.
// The idle update (nothing passed) allocates nothing.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/anim/SkeletonData.h"

namespace engine {
class Component;
}

namespace engine::anim {

enum class AnimationEventType {
  Event,     // an event key of the animation was passed
  Complete,  // the animation reached its end (each loop of a looped entry)
};

/// One delivered event. The views stay valid while the skeleton data lives.
struct AnimationEvent {
  AnimationEventType type = AnimationEventType::Event;
  int trackIndex = 0;
  std::string_view animationName;
  std::string_view eventName;  // empty for Complete
  float time = 0.0f;           // the key's time in the animation; the duration for Complete
  int loopCount = 0;           // Complete: how many times the entry has completed, 1 first
};

using AnimationListener = std::function<void(const AnimationEvent&)>;

/// Names one registered listener.
struct AnimationListenerHandle {
  std::uint64_t id = 0;
  bool IsSet() const { return id != 0; }
};

class AnimationState {
 public:
  /// Track numbers run from 0 to kMaxTracks - 1.
  static constexpr int kMaxTracks = 16;

  /// Null data makes a state without animations.
  explicit AnimationState(SkeletonDataPtr data = nullptr);

  /// New data; every track is cleared.
  void SetData(SkeletonDataPtr data);
  const SkeletonData& GetData() const { return *m_pData; }

  /// Plays `name` on `track` now (see the timing above). An animation the data lacks, or
  /// a track out of range, throws SkeletonError and changes nothing.
  void SetAnimation(int track, std::string_view name, bool loop);
  /// Queues `name` on `track` (see the timing above); same errors as SetAnimation.
  void AddAnimation(int track, std::string_view name, bool loop, float delay);
  /// Empties a track (current entry and queue); out of range is ignored.
  void ClearTrack(int track);
  void ClearTracks();

  /// Moves every track on by `dt` seconds (negative or not finite counts as 0) and
  /// delivers what passed.
  void Update(float dt);

  // --- queries (a track out of range reads as empty) ---------------------------------
  /// The current animation of a track, or null.
  const AnimationData* GetCurrent(int track) const;
  /// Its name; empty when the track is empty.
  std::string_view GetCurrentName(int track) const;
  /// The loop flag of the current entry (false when empty).
  bool IsLoop(int track) const;
  /// Seconds the current entry has played (0 while it waits for its delay).
  float GetTrackTime(int track) const;
  /// True when the current entry is not looped and has reached its end.
  bool IsComplete(int track) const;
  /// Entries queued behind the current one.
  std::size_t GetQueueLength(int track) const;
  /// Number of tracks: highest used track + 1, and at least 1 (track 0 is always there).
  int GetTrackCount() const { return static_cast<int>(m_lTracks.size()); }

  // --- listeners -----------------------------------------------------------------------
  /// Adds a listener for every later event (one added during delivery hears from the
  /// next update on).
  AnimationListenerHandle AddListener(AnimationListener listener);
  /// Removes a listener (safe inside a listener; unknown handles are ignored).
  void RemoveListener(AnimationListenerHandle handle);
  /// The component named in reports of a listener's exception (may be null).
  void SetOwner(const Component* owner) { m_pOwner = owner; }

 private:
  struct Entry {
    const AnimationData* animation = nullptr;
    bool loop = false;
    double delay = 0.0;      // current entry: seconds still to wait before its time runs
    double startAt = 0.0;    // queued entry: track time of the entry before at which it starts
    double trackTime = 0.0;
    double lastTime = -1.0;  // track time already passed; -1 before the first update
    int loops = 0;
    bool completed = false;
    double nextMark = -1.0;  // nothing is passed before this track time (-1: not known yet)
  };
  struct Track {
    std::vector<Entry> entries;  // front: the current entry
  };
  struct Passed {
    AnimationEventType type;
    int track;
    const AnimationData* animation;
    const EventData* event;
    int loops;
  };
  struct Listener {
    std::uint64_t id;
    AnimationListener fn;
  };

  const AnimationData& Find(int track, std::string_view name) const;
  Track& UseTrack(int track);
  /// Only track 0, empty.
  void ResetTracks();
  const Entry* Current(int track) const;
  void Advance(int trackIndex, Track& track, double dt);
  void Pass(int trackIndex, Entry& entry, double to);
  void PassAll(int trackIndex, Entry& entry, double to);
  static double NextMark(const Entry& entry, double after);
  void Deliver();

  SkeletonDataPtr m_pData;
  std::vector<Track> m_lTracks;
  std::vector<Passed> m_lPassed;
  std::vector<Listener> m_lListeners;
  std::vector<Listener> m_lAddedListeners;  // added during delivery
  std::uint64_t m_iNextListenerId = 1;
  bool m_isDelivering = false;
  bool m_hasRemovedListener = false;
  const Component* m_pOwner = nullptr;
};

}  // namespace engine::anim
