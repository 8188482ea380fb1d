/*
 * Moves the animation tracks of a skeleton through time and reports what they pass. Update sends
 * the time step through Advance, track by track; Pass and PassAll append the event keys and
 * completions reached to m_lPassed, and Deliver hands them to the listeners once the tracks have
 * moved. Entries and passed events hold raw pointers into m_pData, so replacing the data must go
 * together with clearing the tracks.
 */
#include "engine/anim/AnimationState.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Engine.h"

namespace engine::anim {

namespace {
// A looped entry passes at most this many loops in one update; older loops of a longer
// update are skipped, so a tiny duration cannot stall a frame.
constexpr double kMaxLoopsPerUpdate = 4096.0;
}  // namespace

AnimationState::AnimationState(SkeletonDataPtr data) : m_pData(data ? std::move(data) : SkeletonData::Empty()) {
  m_lPassed.reserve(16);
  ResetTracks();
}

void AnimationState::SetData(SkeletonDataPtr data) {
  m_pData = data ? std::move(data) : SkeletonData::Empty();
  ResetTracks();
}

void AnimationState::ResetTracks() {
  // Track 0, the one every skeleton plays, is made with the state with room for its current
  // entry and one queued: a pooled skeleton's first animation allocates nothing.
  if (m_lTracks.empty()) {
    m_lTracks.resize(1);
    m_lTracks[0].entries.reserve(2);
  } else {
    m_lTracks.resize(1);
    m_lTracks[0].entries.clear();
  }
}

const AnimationData& AnimationState::Find(int track, std::string_view name) const {
  if (track < 0 || track >= kMaxTracks) {
    throw SkeletonError(m_pData->Describe() + ": track " + std::to_string(track) + " is out of range 0 to " +
                        std::to_string(kMaxTracks - 1));
  }
  const AnimationData* animation = m_pData->FindAnimation(name);
  if (animation == nullptr) {
    throw SkeletonError(m_pData->Describe() + " has no animation \"" + std::string(name) + "\"");
  }
  return *animation;
}

AnimationState::Track& AnimationState::UseTrack(int track) {
  // Growth can move the tracks, so a Track reference taken earlier is no longer valid. Update's
  // loop may hold one because Advance calls no listener.
  if (static_cast<std::size_t>(track) >= m_lTracks.size()) m_lTracks.resize(static_cast<std::size_t>(track) + 1);
  return m_lTracks[static_cast<std::size_t>(track)];
}

const AnimationState::Entry* AnimationState::Current(int track) const {
  if (track < 0 || static_cast<std::size_t>(track) >= m_lTracks.size()) return nullptr;
  const Track& t = m_lTracks[static_cast<std::size_t>(track)];
  return t.entries.empty() ? nullptr : &t.entries.front();
}

void AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
  // Find throws before UseTrack can grow the track list, which is what keeps a failed call free of
  // effects.
  const AnimationData& animation = Find(track, name);
  Track& t = UseTrack(track);
  t.entries.clear();
  Entry entry;
  entry.animation = &animation;
  entry.loop = loop;
  t.entries.push_back(entry);
}

void AnimationState::AddAnimation(int track, std::string_view name, bool loop, float delay) {
  const AnimationData& animation = Find(track, name);
  Track& t = UseTrack(track);
  Entry entry;
  entry.animation = &animation;
  entry.loop = loop;
  const double d = std::isfinite(delay) ? static_cast<double>(delay) : 0.0;
  if (t.entries.empty()) {
    entry.delay = d > 0.0 ? d : 0.0;
  } else {
    const Entry& previous = t.entries.back();
    if (d > 0.0) {
      entry.startAt = d;
    } else {
      const double duration = previous.animation->duration;
      // A queued entry has not played yet; only the current one has a track time.
      const double played = t.entries.size() == 1 ? previous.trackTime : 0.0;
      // A looped entry is followed at the loop boundary strictly after the time played: duration 2
      // and played 3 give 2 * (1 + 1) = 4, and played 4 gives 6. A delay of -0.5 turns the first
      // case into 3.5. Not looped, duration 2 and played 5 give 5.
      const double end = previous.loop && duration > 0.0 ? duration * (1.0 + std::floor(played / duration))
                                                         : std::max(duration, played);
      entry.startAt = std::max(0.0, end + d);
    }
  }
  t.entries.push_back(entry);
}

void AnimationState::ClearTrack(int track) {
  if (track < 0 || static_cast<std::size_t>(track) >= m_lTracks.size()) return;
  m_lTracks[static_cast<std::size_t>(track)].entries.clear();
}

void AnimationState::ClearTracks() {
  for (Track& t : m_lTracks) t.entries.clear();
}

void AnimationState::Update(float dt) {
  const double delta = std::isfinite(dt) && dt > 0.0f ? static_cast<double>(dt) : 0.0;
  for (std::size_t i = 0; i < m_lTracks.size(); ++i) {
    Advance(static_cast<int>(i), m_lTracks[i], delta);
  }
  if (!m_lPassed.empty() && !m_isDelivering) Deliver();
}

// Spends dt on the front entry and, when a queued one is due, repeats with what is left. Each
// repeat removes an entry, so the loop ends. Example: at track time 1.0 with dt 0.5 and a next
// entry due at 1.2, the front entry runs to 1.2 and the next one gets 0.3.
void AnimationState::Advance(int trackIndex, Track& track, double dt) {
  double remaining = dt;
  while (!track.entries.empty()) {
    Entry& current = track.entries.front();
    if (current.delay > 0.0) {
      // A step equal to the delay falls through with 0 left, so a key at time 0 is passed in this
      // update.
      if (remaining < current.delay) {
        current.delay -= remaining;
        return;
      }
      remaining -= current.delay;
      current.delay = 0.0;
    }
    double end = current.trackTime + remaining;
    bool isSwitching = false;
    if (track.entries.size() > 1) {
      // Clamped because the start may lie in time already played, for example a delay of 1 queued
      // when the entry is at 3; track time must not run backwards.
      const double startAt = std::max(track.entries[1].startAt, current.trackTime);
      if (startAt <= end) {
        isSwitching = true;
        remaining = end - startAt;
        end = startAt;
      }
    }
    // Pass reads lastTime as the lower bound, so it has to run before lastTime moves to end.
    Pass(trackIndex, current, end);
    current.trackTime = end;
    current.lastTime = end;
    if (!isSwitching) return;
    track.entries.erase(track.entries.begin());
  }
}

// Finds the earliest key or completion strictly after the given time, or infinity when none is
// left. Looped with duration 2, a key at 0.5 and after = 5, the candidates include 4.5, 6 and 6.5,
// and the result is 6.
double AnimationState::NextMark(const Entry& entry, double after) {
  const AnimationData& animation = *entry.animation;
  const double duration = animation.duration;
  double mark = std::numeric_limits<double>::infinity();
  if (entry.loop && duration > 0.0) {
    // The next key or loop end lies in the pass in progress or the one after it; one pass
    // either side covers a rounding of the division.
    const double k = std::floor(after / duration);
    for (double pass = std::max(0.0, k - 1.0); pass <= k + 2.0; pass += 1.0) {
      // These sums must stay the same expressions as in PassAll. If they rounded differently, Pass
      // could skip an update in which PassAll would find a key.
      const double base = pass * duration;
      for (const EventData& key : animation.events) {
        if (base + key.time > after) mark = std::min(mark, base + key.time);
      }
      if (base + duration > after) mark = std::min(mark, base + duration);
    }
    return mark;
  }
  for (const EventData& key : animation.events) {
    if (key.time > after) mark = std::min(mark, static_cast<double>(key.time));
  }
  if (!entry.completed) mark = std::min(mark, duration);
  return mark;
}

void AnimationState::Pass(int trackIndex, Entry& entry, double to) {
  // Most updates pass nothing: skip the search until the next key or end is reached.
  if (entry.lastTime >= 0.0 && to < entry.nextMark) return;
  PassAll(trackIndex, entry, to);
  entry.nextMark = NextMark(entry, to);
}

// Records what lies in the half-open range from < time <= to, so a key on the border of two
// updates is passed once. Looped with duration 2 and a key at 0.5, going from 1.9 to 4.6 gives
// completion 1 at 2, the key at 2.5, completion 2 at 4 and the key at 4.5.
void AnimationState::PassAll(int trackIndex, Entry& entry, double to) {
  const AnimationData& animation = *entry.animation;
  const double from = entry.lastTime;  // passed already; -1 before the first update
  const double duration = animation.duration;
  if (entry.loop && duration > 0.0) {
    double k = from < 0.0 ? 0.0 : std::max(0.0, std::floor(from / duration) - 1.0);
    // After a huge step the search begins late: duration 0.5 and to = 5000 give 10000 - 4096 =
    // 5904. The loops skipped add nothing to entry.loops.
    k = std::max(k, std::floor(to / duration) - kMaxLoopsPerUpdate);
    for (; k * duration <= to; k += 1.0) {
      const double base = k * duration;
      for (const EventData& key : animation.events) {
        const double at = base + key.time;
        if (at > from && at <= to) m_lPassed.push_back(Passed{AnimationEventType::Event, trackIndex, &animation, &key, 0});
      }
      const double end = base + duration;
      if (end > from && end <= to) {
        ++entry.loops;
        m_lPassed.push_back(Passed{AnimationEventType::Complete, trackIndex, &animation, nullptr, entry.loops});
      }
    }
    return;
  }
  for (const EventData& key : animation.events) {
    const double at = key.time;
    if (at > from && at <= to) m_lPassed.push_back(Passed{AnimationEventType::Event, trackIndex, &animation, &key, 0});
  }
  // Track time runs on past the duration, so the flag is what limits this to one completion. A
  // looped entry of duration 0 ends up here as well.
  if (!entry.completed && duration <= to) {
    entry.completed = true;
    entry.loops = 1;
    m_lPassed.push_back(Passed{AnimationEventType::Complete, trackIndex, &animation, nullptr, 1});
  }
}

void AnimationState::Deliver() {
  // The data the passed events point into stays alive even if a listener replaces it.
  const SkeletonDataPtr keep = m_pData;
  m_isDelivering = true;
  // Listeners may pass further events (an Update from a listener): they join this loop.
  for (std::size_t i = 0; i < m_lPassed.size(); ++i) {
    // A copy, because a nested Update can grow m_lPassed and move its elements while a listener
    // runs.
    const Passed passed = m_lPassed[i];
    AnimationEvent event;
    event.type = passed.type;
    event.trackIndex = passed.track;
    event.animationName = passed.animation->name;
    if (passed.event != nullptr) {
      event.eventName = passed.event->name;
      event.time = passed.event->time;
    } else {
      event.time = passed.animation->duration;
      event.loopCount = passed.loops;
    }
    // The list neither grows nor shrinks during delivery: additions wait in m_lAddedListeners and
    // removals set the id to 0. A running callable is therefore not moved or destroyed under
    // itself.
    for (std::size_t j = 0; j < m_lListeners.size(); ++j) {
      if (m_lListeners[j].id == 0) continue;
      CallGuarded(m_pOwner, CallbackKind::Update, [&] { m_lListeners[j].fn(event); });
    }
  }
  m_lPassed.clear();
  m_isDelivering = false;
  if (m_hasRemovedListener) {
    std::erase_if(m_lListeners, [](const Listener& l) { return l.id == 0; });
    m_hasRemovedListener = false;
  }
  if (!m_lAddedListeners.empty()) {
    for (Listener& l : m_lAddedListeners) m_lListeners.push_back(std::move(l));
    m_lAddedListeners.clear();
  }
}

AnimationListenerHandle AnimationState::AddListener(AnimationListener listener) {
  // Ids start at 1, which leaves 0 free to mark unset handles and removed listeners.
  const std::uint64_t id = m_iNextListenerId++;
  if (m_isDelivering) {
    m_lAddedListeners.push_back(Listener{id, std::move(listener)});
  } else {
    m_lListeners.push_back(Listener{id, std::move(listener)});
  }
  return AnimationListenerHandle{id};
}

void AnimationState::RemoveListener(AnimationListenerHandle handle) {
  if (!handle.IsSet()) return;
  std::erase_if(m_lAddedListeners, [&](const Listener& l) { return l.id == handle.id; });
  for (Listener& l : m_lListeners) {
    if (l.id != handle.id) continue;
    if (m_isDelivering) {
      l.id = 0;  // dropped once delivery ends; the callable may be running now
      m_hasRemovedListener = true;
    } else {
      l.id = 0;
      std::erase_if(m_lListeners, [](const Listener& x) { return x.id == 0; });
    }
    return;
  }
}

const AnimationData* AnimationState::GetCurrent(int track) const {
  const Entry* e = Current(track);
  return e == nullptr ? nullptr : e->animation;
}

std::string_view AnimationState::GetCurrentName(int track) const {
  const Entry* e = Current(track);
  return e == nullptr ? std::string_view() : std::string_view(e->animation->name);
}

bool AnimationState::IsLoop(int track) const {
  const Entry* e = Current(track);
  return e != nullptr && e->loop;
}

float AnimationState::GetTrackTime(int track) const {
  const Entry* e = Current(track);
  return e == nullptr ? 0.0f : static_cast<float>(e->trackTime);
}

bool AnimationState::IsComplete(int track) const {
  const Entry* e = Current(track);
  return e != nullptr && !e->loop && e->completed;
}

std::size_t AnimationState::GetQueueLength(int track) const {
  if (track < 0 || static_cast<std::size_t>(track) >= m_lTracks.size()) return 0;
  const Track& t = m_lTracks[static_cast<std::size_t>(track)];
  return t.entries.empty() ? 0 : t.entries.size() - 1;
}

}  // namespace engine::anim
