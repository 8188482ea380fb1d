/*
 * Implements the tween handles, the building of sequences and the tweens of plain values. A handle
 * holds just a slot and a generation, so its methods here first look the record up in the
 * TweenManager and do nothing, or report 0 or false, when it is gone. Float, Int and To create a
 * record and fill in its setter and write function. The Sequence methods that add a tween resolve
 * its handle and pass both records to the manager.
 */
#include "engine/tween/Tween.h"

#include <cmath>

namespace engine::tween {

using detail::TweenData;

// ---------------------------------------------------------------------------
// Handles
// ---------------------------------------------------------------------------

bool TweenHandle::IsPlaying() const {
  const TweenData* d = Data();
  return d != nullptr && d->playing;
}

void TweenHandle::Kill(bool complete) {
  if (TweenData* d = Data()) {
    TweenManager::Get().Kill(*d, complete);
  }
}

void TweenHandle::Pause() {
  // Changes just the flag and leaves elapsed as it is, so Play can continue from there.
  if (TweenData* d = Data()) d->playing = false;
}

void TweenHandle::Play() {
  if (TweenData* d = Data()) d->playing = true;
}

float TweenHandle::Elapsed() const {
  const TweenData* d = Data();
  return d != nullptr ? d->elapsed : 0.0f;
}

float TweenHandle::Duration() const {
  const TweenData* d = Data();
  return d != nullptr ? TweenManager::LoopDuration(*d) : 0.0f;
}

// Fills all four components because the tweened value may sit in any of them: LocalMoveX uses x,
// but LocalMoveY uses y.
Tween& Tween::From(float value) { return From(value, value, value, value); }

Tween& Tween::From(float x, float y, float z, float w) {
  if (TweenData* d = Data()) {
    d->from = Vec4{x, y, z, w};
    d->hasFrom = true;
    // WriteInt starts from intFrom and not from the Vec4, so the start is stored there too,
    // rounded: 2.5 gives 3.
    d->intFrom = std::llround(x);
  }
  return *this;
}

// ---------------------------------------------------------------------------
// Sequences
// ---------------------------------------------------------------------------

namespace {

// Needed because Data() is protected: a Sequence method can call it on itself but not on another
// handle passed as a TweenHandle.
TweenData* Resolve(const TweenHandle& handle) {
  return TweenManager::Get().Lookup(handle.Slot(), handle.Generation());
}

}  // namespace

Sequence& Sequence::Append(const TweenHandle& tween) {
  TweenData* seq = Data();
  TweenData* child = Resolve(tween);
  if (seq != nullptr && child != nullptr) TweenManager::Get().AddToSequence(*seq, *child, false, -1.0f);
  return *this;
}

Sequence& Sequence::Join(const TweenHandle& tween) {
  TweenData* seq = Data();
  TweenData* child = Resolve(tween);
  if (seq != nullptr && child != nullptr) TweenManager::Get().AddToSequence(*seq, *child, true, -1.0f);
  return *this;
}

Sequence& Sequence::Insert(float atTime, const TweenHandle& tween) {
  TweenData* seq = Data();
  TweenData* child = Resolve(tween);
  if (seq != nullptr && child != nullptr) {
    // Clamped to 0 because a negative time is what Append and Join pass when they give no
    // position: -0.5 becomes 0.
    TweenManager::Get().AddToSequence(*seq, *child, false, atTime < 0.0f ? 0.0f : atTime);
  }
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (TweenData* seq = Data()) TweenManager::Get().AddInterval(*seq, seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  if (TweenData* seq = Data()) TweenManager::Get().AddCallback(*seq, std::move(callback), -1.0f);
  return *this;
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> callback) {
  if (TweenData* seq = Data()) {
    TweenManager::Get().AddCallback(*seq, std::move(callback), atTime < 0.0f ? 0.0f : atTime);
  }
  return *this;
}

Sequence NewSequence() { return Sequence(TweenManager::Get().Create(true)); }

// ---------------------------------------------------------------------------
// Value tweens
// ---------------------------------------------------------------------------

namespace {

void WriteFloat(TweenData& d, const Vec4& value, float /*eased*/) {
  // Calling an empty std::function throws, so a missing setter is skipped.
  if (d.floatSetter) d.floatSetter(value.x);
}

Vec4 ReadGetter(TweenData& d) { return Vec4{d.getter ? d.getter() : 0.0f, 0.0f, 0.0f, 0.0f}; }

void WriteInt(TweenData& d, const Vec4& /*value*/, float eased) {
  if (!d.intSetter) return;
  // Interpolate in double so large counts stay exact at the ends.
  const double a = static_cast<double>(d.intFrom);
  const double b = static_cast<double>(d.intTo);
  // From 10 to 20, an eased value of 0.25 gives 12.5, which rounds to 13. An eased value of 1 or
  // more gives intTo itself, so OutElastic's overshoot does not show in integers.
  const long long v = eased >= 1.0f ? d.intTo : std::llround(a + (b - a) * static_cast<double>(eased));
  d.intSetter(static_cast<int>(v));
}

TweenData& NewTweener(float duration) {
  TweenData& d = TweenManager::Get().Create(false);
  d.duration = duration < 0.0f ? 0.0f : duration;
  return d;
}

}  // namespace

Tween Float(float from, float to, float duration, std::function<void(float)> onStep) {
  TweenData& d = NewTweener(duration);
  d.from = Vec4{from, 0.0f, 0.0f, 0.0f};
  // The start value is given by the caller, so no read function is set.
  d.hasFrom = true;
  d.to = Vec4{to, 0.0f, 0.0f, 0.0f};
  d.floatSetter = std::move(onStep);
  d.write = &WriteFloat;
  return Tween(d);
}

Tween Int(int from, int to, float duration, std::function<void(int)> onStep) {
  TweenData& d = NewTweener(duration);
  d.intFrom = from;
  d.intTo = to;
  d.hasFrom = true;
  d.intSetter = std::move(onStep);
  d.write = &WriteInt;
  return Tween(d);
}

Tween To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration) {
  TweenData& d = NewTweener(duration);
  d.getter = std::move(getter);
  // No start value is stored here; ReadGetter supplies it when the tween starts, so changes made
  // to the property before then count.
  d.read = &ReadGetter;
  d.to = Vec4{to, 0.0f, 0.0f, 0.0f};
  d.floatSetter = std::move(setter);
  d.write = &WriteFloat;
  return Tween(d);
}

// ---------------------------------------------------------------------------
// Kills
// ---------------------------------------------------------------------------

int KillTarget(const void* key, bool complete) { return TweenManager::Get().KillTarget(key, complete); }
int KillId(std::string_view id, bool complete) { return TweenManager::Get().KillId(id, complete); }
int KillAll(bool complete) { return TweenManager::Get().KillAll(complete); }

}  // namespace engine::tween
