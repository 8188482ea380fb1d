/*
 * Advances pooled tween and sequence records and writes their interpolated values. Time flows from
 * the engine hooks through Update or UpdateFixed to Step, which turns elapsed time into a
 * position; GotoPosition maps that to a loop and either applies a value or plays a span of a
 * sequence's children and callbacks. Ending a tween sets its killed flag, and Compact later
 * returns the slot to a free list. Compact works only while m_updateDepth is 0, so references and
 * list indexes stay valid while callbacks create or kill tweens.
 */
#include "engine/tween/TweenManager.h"

#include "engine/core/Engine.h"
#include "engine/core/ScopedCounter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

// Sections: pool, frame update, position and loops, sequences, kills.

namespace engine::tween {

using detail::SequenceItem;
using detail::TweenData;

namespace {

constexpr std::uint32_t kNone = UINT32_MAX;

/// True when the object a tween works on, or its kill target, has been destroyed.
bool IsGone(const TweenData& data) {
  // An object reference that was never set does not count as gone; only a set one whose Get() now
  // gives null does.
  return !data.target.IsAlive() || (data.object.RawUnchecked() != nullptr && data.object.Get() == nullptr);
}

/// Loop index and forward local time of a position; a position exactly on a
/// loop end (other than 0) belongs to the loop it ends.
void SplitPosition(float position, float loopDuration, int loops, int& loop, float& local) {
  if (position <= 0.0f) {
    loop = 0;
    local = position < 0.0f ? -1.0f : 0.0f;
    return;
  }
  // The callers check that loopDuration is above 0. With a duration of 1, position 2.5 gives loop
  // 2 and local 0.5, while position 2.0 first gives loop 2 and local 0, then steps back to loop 1
  // and local 1.
  const double q = std::floor(static_cast<double>(position) / static_cast<double>(loopDuration));
  // Clamped before the cast, because converting a double outside the int range is undefined.
  // Stopping at max - 2 also lets Kill add 1 twice without overflow.
  loop = q >= static_cast<double>(std::numeric_limits<int>::max() - 2) ? std::numeric_limits<int>::max() - 2
                                                                       : static_cast<int>(q);
  local = position - static_cast<float>(loop) * loopDuration;
  if (local <= 0.0f && loop > 0) {
    --loop;
    local = loopDuration;
  }
  local = std::min(local, loopDuration);
  if (loops > 0 && loop >= loops) {
    loop = loops - 1;
    local = loopDuration;
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Pool
// ---------------------------------------------------------------------------

TweenManager& TweenManager::Get() {
  static TweenManager instance;
  return instance;
}

// The hooks hold `this` for good, which works because the sole instance is the static in Get().
TweenManager::TweenManager() {
  engine::Engine::AddHook(engine::FramePhase::Tween,
                          [this] { Update(engine::Time::DeltaTime(), engine::Time::UnscaledDeltaTime()); });
  engine::Engine::AddHook(engine::FramePhase::FixedStep, [this] { UpdateFixed(engine::Time::FixedDeltaTime()); });
  engine::Engine::AddResetListener([this] { Reset(); });
}

void TweenManager::Reset() {
  for (auto& record : m_records) {
    if (record->inUse) {
      record->killed = true;
    }
  }
  if (m_updateDepth > 0) {
    return;  // a callback of a running update: its records are still in use
  }
  Compact();
  // Compact has released the killed top-level records with their children; this loop takes any
  // record that is still in use.
  for (auto& record : m_records) {
    if (record->inUse) {
      Release(*record);
    }
  }
  m_active.clear();
}

TweenData& TweenManager::Create(bool isSequence) {
  // A sequence takes a slot that was a sequence before (it keeps its items' room), a plain
  // tween one that was not: sequences allocate only when more run at once than ever before.
  std::vector<std::uint32_t>& preferred = isSequence ? m_freeSequences : m_free;
  std::vector<std::uint32_t>& other = isSequence ? m_free : m_freeSequences;
  std::uint32_t slot;
  if (!preferred.empty()) {
    slot = preferred.back();
    preferred.pop_back();
  } else if (!other.empty()) {
    slot = other.back();
    other.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(m_records.size());
    m_records.push_back(std::make_unique<TweenData>());
    m_records.back()->slot = slot;
  }
  TweenData& data = *m_records[slot];
  data.inUse = true;
  data.isSequence = isSequence;
  data.inActiveList = true;
  // A pass that is already running took its count earlier, so a tween created in a callback waits
  // for the next pass. Records sit behind unique_ptr, so references to them survive the growth of
  // m_records.
  m_active.push_back(slot);
  return data;
}

TweenData* TweenManager::Lookup(std::uint32_t slot, std::uint32_t generation) {
  if (slot >= m_records.size()) {
    return nullptr;
  }
  TweenData& data = *m_records[slot];
  // A killed record counts as missing even before its slot is released, so handles go inactive at
  // once. The generation rejects handles from an earlier use of the slot.
  if (!data.inUse || data.killed || data.generation != generation) {
    return nullptr;
  }
  return &data;
}

void TweenManager::Release(TweenData& data) {
  // Children leave the active list when Compact sees their parent, so their sequence has to free
  // them, nested ones by recursion.
  for (SequenceItem& item : data.items) {
    if (item.child != kNone && item.child < m_records.size()) {
      TweenData& child = *m_records[item.child];
      if (child.inUse && child.parent == data.slot) {
        Release(child);
      }
    }
  }
  const std::uint32_t slot = data.slot;
  const std::uint32_t generation = data.generation + 1;
  // Keep the capacity of the containers; reset everything else.
  std::vector<SequenceItem> items = std::move(data.items);
  items.clear();
  std::string id = std::move(data.id);
  id.clear();
  data = TweenData{};
  data.slot = slot;
  // On wrap-around the generation skips 0, so a live record never carries it.
  data.generation = generation == 0 ? 1 : generation;
  data.items = std::move(items);
  data.id = std::move(id);
  (data.items.capacity() > 0 ? m_freeSequences : m_free).push_back(slot);
}

void TweenManager::Compact() {
  if (m_updateDepth > 0) {
    return;
  }
  std::size_t out = 0;
  for (std::size_t i = 0; i < m_active.size(); ++i) {
    TweenData& data = *m_records[m_active[i]];
    // A sequence released earlier in this walk has freed its children too, so their entries can
    // turn up here as no longer in use. Children of live sequences are dropped because the
    // sequence drives them.
    if (!data.inUse || data.parent != kNone) {
      data.inActiveList = false;
      continue;
    }
    if (data.killed) {
      data.inActiveList = false;
      Release(data);
      continue;
    }
    // Survivors slide down in place, which keeps creation order.
    m_active[out++] = m_active[i];
  }
  m_active.resize(out);
}

std::size_t TweenManager::ActiveCount() const {
  std::size_t count = 0;
  for (std::uint32_t slot : m_active) {
    const TweenData& data = *m_records[slot];
    // Killed tweens and new sequence children stay listed until the next Compact, so they are
    // filtered out here.
    if (data.inUse && !data.killed && data.parent == kNone) {
      ++count;
    }
  }
  return count;
}

// ---------------------------------------------------------------------------
// Frame update
// ---------------------------------------------------------------------------

void TweenManager::Update(float scaledDt, float unscaledDt) {
  {
    const engine::ScopedCounter inUpdate(m_updateDepth);
    // Callbacks may append to m_active but cannot shrink it while the counter is raised, so every
    // index below count stays valid.
    const std::size_t count = m_active.size();
    for (std::size_t i = 0; i < count; ++i) {
      TweenData& data = *m_records[m_active[i]];
      if (!data.inUse || data.killed || data.parent != kNone || data.updateType == UpdateType::Fixed) {
        continue;
      }
      GuardedStep(data, data.updateType == UpdateType::Unscaled ? unscaledDt : scaledDt);
    }
  }
  Compact();
}

void TweenManager::UpdateFixed(float fixedDt) {
  {
    const engine::ScopedCounter inUpdate(m_updateDepth);
    const std::size_t count = m_active.size();
    for (std::size_t i = 0; i < count; ++i) {
      TweenData& data = *m_records[m_active[i]];
      if (!data.inUse || data.killed || data.parent != kNone || data.updateType != UpdateType::Fixed) {
        continue;
      }
      GuardedStep(data, fixedDt);
    }
  }
  Compact();
}

void TweenManager::GuardedStep(TweenData& data, float dt) {
  TweenData* p = &data;
  if (!engine::CallGuarded(nullptr, engine::CallbackKind::Hook, [this, p, dt] { Step(*p, dt); })) {
    p->killed = true;  // its callback would fail again every frame
  }
}

void TweenManager::Step(TweenData& data, float dt) {
  if (!data.playing) {
    return;
  }
  if (IsGone(data)) {
    data.killed = true;
    return;
  }
  data.elapsed += dt;
  const float d = LoopDuration(data);
  // Loops of zero length would never move the play head, so such a tween finishes at its first
  // step instead of running forever.
  const bool endless = data.loops < 0 && d > 0.0f;
  if (!endless && data.elapsed >= FullDuration(data)) {
    // A large dt lands exactly on the end, never past it. With delay 0.5, duration 1 and 2 loops,
    // the full length is 2.5 and the position 2.0. This last step runs onComplete but not
    // onUpdate.
    GotoPosition(data, FullDuration(data) - data.delay);
    if (!data.killed) {
      Finish(data);
    }
    return;
  }
  if (data.elapsed < data.delay) {
    return;
  }
  GotoPosition(data, data.elapsed - data.delay);
  if (!data.killed && data.onUpdate) {
    data.onUpdate();
  }
}

void TweenManager::Finish(TweenData& data) {
  // Set before the callback, so that inside it Lookup finds nothing and a second Kill returns
  // early.
  data.killed = true;
  if (data.onComplete) {
    std::function<void()> callback = std::move(data.onComplete);
    data.onComplete = nullptr;
    callback();
  }
  Compact();
}

// ---------------------------------------------------------------------------
// Position and loops
// ---------------------------------------------------------------------------

float TweenManager::LoopDuration(const TweenData& data) { return std::max(0.0f, data.duration); }

float TweenManager::FullDuration(const TweenData& data) {
  // 0 loops count as one. Delay 0.5, duration 2 and 3 loops give 6.5.
  const int loops = data.loops < 0 ? 1 : std::max(1, data.loops);
  return data.delay + LoopDuration(data) * static_cast<float>(loops);
}

void TweenManager::ApplyTweener(TweenData& data, float fraction, bool backwards) {
  if (data.object.RawUnchecked() != nullptr && data.object.Get() == nullptr) {
    return;  // the object is gone; never touch its memory
  }
  // The start value is read at the first application, not at creation, so a delayed or appended
  // tween starts from where its property is by then.
  if (!data.started) {
    data.started = true;
    if (data.hasFrom) {
      data.startValue = data.from;
    } else if (data.read != nullptr) {
      data.startValue = data.read(data);
    }
  }
  // A backwards loop retraces the same curve: at fraction 0.25 it evaluates the ease at 0.75.
  const float eased = Evaluate(data.ease, backwards ? 1.0f - fraction : fraction);
  const Vec4& a = data.startValue;
  const Vec4& b = data.to;
  // The ends are exact: a + (b - a) * 1 need not equal b in float.
  const Vec4 value = eased == 1.0f   ? b
                     : eased == 0.0f ? a
                                     : Vec4{a.x + (b.x - a.x) * eased, a.y + (b.y - a.y) * eased,
                                            a.z + (b.z - a.z) * eased, a.w + (b.w - a.w) * eased};
  if (data.write != nullptr) {
    data.write(data, value, eased);
  }
}

void TweenManager::GotoPosition(TweenData& data, float position) {
  const float d = LoopDuration(data);
  if (!data.isSequence) {
    if (d <= 0.0f) {
      ApplyTweener(data, 1.0f, false);
    } else {
      int loop = 0;
      float local = 0.0f;
      SplitPosition(std::max(position, 0.0f), d, data.loops, loop, local);
      const bool backwards = data.loopType == LoopType::Yoyo && (loop % 2) == 1;
      ApplyTweener(data, local / d, backwards);
    }
    data.position = position;
    return;
  }

  // Sequence: play the timeline from the last position to the new one.
  const float previous = data.position;
  // Stored before any callback runs. From here on the Add methods refuse this sequence, so its
  // item list cannot grow while SequenceSpan holds references into it.
  data.position = position;
  if (d <= 0.0f) {
    // A sequence without length plays all its items in one span, and only the first time.
    if (previous < 0.0f) {
      SequenceSpan(data, -1.0f, 0.0f);
    }
    return;
  }
  int curLoop = 0;
  // Starting at -1 rather than 0 lets a callback placed at time 0 pass the `from < item.start`
  // test.
  float curLocal = -1.0f;
  if (previous >= 0.0f) {
    SplitPosition(previous, d, data.loops, curLoop, curLocal);
  }
  int endLoop = 0;
  float endLocal = 0.0f;
  SplitPosition(std::max(position, 0.0f), d, data.loops, endLoop, endLocal);
  const bool yoyo = data.loopType == LoopType::Yoyo;
  const auto span = [&](int loop, float a, float b) {
    if (yoyo && (loop % 2) == 1) {
      SequenceSpan(data, d - std::max(a, 0.0f), d - b);
    } else {
      SequenceSpan(data, a, b);
    }
  };
  if (endLoop < curLoop || (endLoop == curLoop && endLocal < curLocal)) {
    // Going back (a nested sequence inside a yoyo): within the loop only.
    span(endLoop, endLoop == curLoop ? curLocal : d, endLocal);
    return;
  }
  while (curLoop < endLoop && !data.killed) {
    span(curLoop, curLocal, d);
    // Long jumps play the current loop, the last full one and the end loop. From loop 0 to 10,
    // curLoop gains 8 and then 1, so loop 9 plays next. Skipping an even number keeps the yoyo
    // direction right; callbacks of skipped loops do not run.
    if (endLoop - curLoop > 3) {
      curLoop += (endLoop - curLoop - 2) & ~1;  // skip whole pairs of loops
    }
    ++curLoop;
    if (yoyo) {
      curLocal = 0.0f;
    } else {
      // Restart: rewind the children to their start values.
      for (auto it = data.items.rbegin(); it != data.items.rend(); ++it) {
        if (it->child != kNone) {
          TweenData& child = *m_records[it->child];
          if (child.started) {
            ApplyChild(child, 0.0f);
          }
          // Cleared after the rewind, so that a child of zero length does not complete during the
          // rewind itself.
          child.completeFired = false;
        }
      }
      curLocal = -1.0f;
    }
  }
  if (!data.killed) {
    span(endLoop, curLocal, endLocal);
  }
}

// ---------------------------------------------------------------------------
// Sequences
// ---------------------------------------------------------------------------

void TweenManager::ApplyChild(TweenData& child, float time) {
  if (IsGone(child)) {
    return;  // also when rewinding: a destroyed object is never written
  }
  const float full = FullDuration(child);
  time = std::clamp(time, 0.0f, full);
  const float position = time - child.delay;
  // The play head is inside the child's delay. A child that has not started is left alone, so it
  // does not capture its start value too early.
  if (position < 0.0f) {
    if (child.started) {
      GotoPosition(child, 0.0f);
    }
    return;
  }
  GotoPosition(child, position);
  // Spans that meet at the child's end both reach it: with an end at 1.0, 0.9 to 1.0 and 1.0 to
  // 1.1 each apply the end value. The flag lets onComplete run only once.
  if (time >= full && !child.completeFired) {
    child.completeFired = true;
    if (child.onComplete) {
      child.onComplete();
    }
  }
}

void TweenManager::SequenceSpan(TweenData& seq, float from, float to) {
  const std::size_t count = seq.items.size();
  if (to >= from) {
    for (std::size_t i = 0; i < count && !seq.killed; ++i) {
      SequenceItem& item = seq.items[i];
      if (item.child == kNone) {
        // The start of the span is excluded and its end included, so a callback at 0.5 fires in
        // the span 0 to 0.5 and not again in 0.5 to 1.
        if (from < item.start && item.start <= to && item.callback) {
          item.callback();
        }
        continue;
      }
      // Children that the span merely touches count too, and ApplyChild clamps the time. For an
      // item from 1 to 3, a span from 0.5 to 2 gives child time 1, and one to 5 gives the end
      // value.
      if (to >= item.start && from <= item.end) {
        ApplyChild(*m_records[item.child], to - item.start);
      }
    }
    return;
  }
  // Going back, items are undone in reverse order, so the earliest child on a shared property
  // writes last. Callbacks are skipped.
  for (std::size_t i = count; i-- > 0 && !seq.killed;) {
    SequenceItem& item = seq.items[i];
    if (item.child == kNone) {
      continue;
    }
    if (from >= item.start && to <= item.end) {
      ApplyChild(*m_records[item.child], to - item.start);
    }
  }
}

void TweenManager::AddToSequence(TweenData& seq, TweenData& child, bool join, float atTime) {
  if (&seq == &child || child.parent != kNone || !seq.isSequence || seq.position >= 0.0f) {
    return;  // a sequence takes each tween once, and only before it starts
  }
  child.parent = seq.slot;
  // An endless child would leave the timeline without an end, so it plays once.
  child.loops = child.loops < 0 ? 1 : child.loops;
  child.elapsed = 0.0f;
  SequenceItem item;
  item.child = child.slot;
  // After appending A (2 s) and B (1 s), B starts at 2 and the duration is 3. Joining C (4 s)
  // starts it at 2 as well and stretches the duration to 6, where the next append begins.
  if (atTime >= 0.0f) {
    item.start = atTime;
  } else if (join) {
    item.start = seq.lastAppendStart;
  } else {
    item.start = seq.duration;
  }
  item.end = item.start + FullDuration(child);
  // Items placed at a fixed time leave the join point alone.
  if (atTime < 0.0f) {
    seq.lastAppendStart = item.start;
  }
  seq.duration = std::max(seq.duration, item.end);
  seq.items.push_back(std::move(item));
}

void TweenManager::AddCallback(TweenData& seq, std::function<void()> callback, float atTime) {
  if (!seq.isSequence || seq.position >= 0.0f) {
    return;
  }
  SequenceItem item;
  // A negative atTime appends. The callback takes no time and does not move the join point.
  item.start = atTime >= 0.0f ? atTime : seq.duration;
  item.end = item.start;
  item.callback = std::move(callback);
  seq.duration = std::max(seq.duration, item.end);
  seq.items.push_back(std::move(item));
}

void TweenManager::AddInterval(TweenData& seq, float seconds) {
  if (!seq.isSequence || seq.position >= 0.0f) {
    return;
  }
  // A gap has no item of its own, yet it becomes the join point: after 2 s plus a 1 s interval, a
  // join starts at 2 and an append at 3.
  seq.lastAppendStart = seq.duration;
  seq.duration += std::max(0.0f, seconds);
}

// ---------------------------------------------------------------------------
// Kills
// ---------------------------------------------------------------------------

void TweenManager::Kill(TweenData& data, bool complete) {
  if (!data.inUse || data.killed || data.parent != kNone) {
    return;
  }
  if (complete) {
    const float d = LoopDuration(data);
    float end = FullDuration(data) - data.delay;
    if (data.loops < 0 && d > 0.0f) {
      // Endless: finish at the nearest later loop end that shows the end value.
      int loop = 0;
      float local = 0.0f;
      SplitPosition(std::max(data.position, 0.0f), d, -1, loop, local);
      // Odd yoyo loops end on the start value, so one more loop is added. With duration 1 and
      // position 1.5, loop 1 becomes 2 and the end is 3.0; a restart loop would end at 2.0.
      if (data.loopType == LoopType::Yoyo && loop % 2 == 1) {
        ++loop;
      }
      end = static_cast<float>(loop + 1) * d;
    }
    {
      // Holds off Compact, so the record outlives its own callbacks even when Kill is called
      // outside an update.
      const engine::ScopedCounter inUpdate(m_updateDepth);
      GotoPosition(data, end);
      if (!data.killed) {
        Finish(data);
      }
    }
  } else {
    data.killed = true;
  }
  Compact();
}

int TweenManager::KillTarget(const void* key, bool complete) {
  if (key == nullptr) {
    return 0;
  }
  int count = 0;
  {
    const engine::ScopedCounter inUpdate(m_updateDepth);
    // Kill calls Compact itself, and the raised counter keeps that from shifting entries under i.
    // The size is read anew each time, so tweens that an onComplete adds are looked at too.
    for (std::size_t i = 0; i < m_active.size(); ++i) {
      TweenData& data = *m_records[m_active[i]];
      if (data.inUse && !data.killed && data.parent == kNone && data.target.Key() == key) {
        Kill(data, complete);
        ++count;
      }
    }
  }
  Compact();
  return count;
}

int TweenManager::KillId(std::string_view id, bool complete) {
  int count = 0;
  {
    const engine::ScopedCounter inUpdate(m_updateDepth);
    for (std::size_t i = 0; i < m_active.size(); ++i) {
      TweenData& data = *m_records[m_active[i]];
      // Tweens without an id never match, whatever id is passed.
      if (data.inUse && !data.killed && data.parent == kNone && !data.id.empty() && data.id == id) {
        Kill(data, complete);
        ++count;
      }
    }
  }
  Compact();
  return count;
}

int TweenManager::KillAll(bool complete) {
  int count = 0;
  {
    const engine::ScopedCounter inUpdate(m_updateDepth);
    for (std::size_t i = 0; i < m_active.size(); ++i) {
      TweenData& data = *m_records[m_active[i]];
      // A sequence counts as one; its children are freed along with it.
      if (data.inUse && !data.killed && data.parent == kNone) {
        Kill(data, complete);
        ++count;
      }
    }
  }
  Compact();
  return count;
}

}  // namespace engine::tween
