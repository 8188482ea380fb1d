#pragma once
// The frame's update passes over the components of one class. Each entry of a pass's call
// list carries the function that runs the pass over the entries of its component's class;
// consecutive entries of one class are run by one call of it, in which the class's callback
// is called directly (its body inlined) rather than through the virtual one.
//
// Internal to the engine core: GameObject::AddComponent picks the functions of the class.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace engine::detail {

/// The word of a component's flags with the given state flags and no plain-callback ones.
/// The flags are bools (each byte 0 or 1), so masking a component's word with such a word
/// keeps exactly the flags that are true in it, and one comparison then tests them all.
constexpr std::uint64_t StateWord(bool enabled, bool awoken, bool started, bool tornDown, bool objectActive) {
  ComponentFlags f;
  f.enabled = enabled;
  f.awoken = awoken;
  f.started = started;
  f.tornDown = tornDown;
  f.objectActive = objectActive;
  return std::bit_cast<std::uint64_t>(f);
}
// Eligible: awoken, enabled, not torn down, its object active (started or not).
inline constexpr std::uint64_t kEligibleMask = StateWord(true, true, false, true, true);
inline constexpr std::uint64_t kEligibleWord = StateWord(true, true, false, false, true);
// Eligible and started.
inline constexpr std::uint64_t kStateMask = StateWord(true, true, true, true, true);
inline constexpr std::uint64_t kStartedWord = StateWord(true, true, true, false, true);

struct PassEntry;
/// Runs a pass over the entries of `list` from `i` (before `count`) that have this function,
/// at least the first; returns the index after the last one it ran.
using PassRun = std::size_t (*)(const std::vector<PassEntry>& list, std::size_t i, std::size_t count);

/// One entry of a pass's call list.
struct PassEntry {
  Component* component;
  PassRun run;
};

/// The pass functions of one class of component.
struct PassRuns {
  PassRun fixedUpdate;
  PassRun update;
  PassRun lateUpdate;
};

enum class PassKind { FixedUpdate, Update, LateUpdate };

/// What the pass functions read of a component.
struct PassAccess {
  static bool EligibleAndStarted(const Component& c) {
    return (std::bit_cast<std::uint64_t>(c.m_kFlags) & kStateMask) == kStartedWord;
  }
  static bool Eligible(const Component& c) {
    return (std::bit_cast<std::uint64_t>(c.m_kFlags) & kEligibleMask) == kEligibleWord;
  }
};

/// For an eligible component not yet started: runs its Start (guarded) and tells whether
/// it is eligible still (World.cpp).
bool StartInPass(Component& c) noexcept;

/// Calls the callback of the pass on `c`, made as exactly T: T's own callback is then the
/// one a virtual call would reach. A callback T declares out of sight here (private,
/// protected, overloaded) is called through the virtual one.
template <class T, PassKind kPass>
inline void CallInPass(Component& c) {
  if constexpr (kPass == PassKind::FixedUpdate) {
    if constexpr (requires(T& t) { t.T::FixedUpdate(); }) {
      static_cast<T&>(c).T::FixedUpdate();
    } else {
      c.FixedUpdate();
    }
  } else if constexpr (kPass == PassKind::Update) {
    if constexpr (requires(T& t) { t.T::Update(); }) {
      static_cast<T&>(c).T::Update();
    } else {
      c.Update();
    }
  } else {
    if constexpr (requires(T& t) { t.T::LateUpdate(); }) {
      static_cast<T&>(c).T::LateUpdate();
    } else {
      c.LateUpdate();
    }
  }
}

/// The pass function of T (see PassRun): each eligible component is called, guarded, with
/// the callback context naming it; a component not yet started first has its Start (not in
/// the LateUpdate pass, which passes it over). The context's kind is the pass's, set by
/// the pass. A removed entry (the world's stand-in) is never eligible.
template <class T, PassKind kPass>
std::size_t RunPassOf(const std::vector<PassEntry>& list, std::size_t i, std::size_t count) noexcept {
  constexpr CallbackKind kind = kPass == PassKind::FixedUpdate ? CallbackKind::FixedUpdate
                                : kPass == PassKind::Update    ? CallbackKind::Update
                                                               : CallbackKind::LateUpdate;
  const PassRun self = &RunPassOf<T, kPass>;
  do {
    Component* c = list[i].component;  // list may grow meanwhile: indexed anew each time
    if (!PassAccess::EligibleAndStarted(*c)) {
      if constexpr (kPass == PassKind::LateUpdate) {
        continue;
      } else {
        if (!PassAccess::Eligible(*c) || !StartInPass(*c)) continue;
      }
    }
    g_callContext.component = c;
    try {
      CallInPass<T, kPass>(*c);
    } catch (...) {
      ReportException(c, kind, std::current_exception());
    }
  } while (++i < count && list[i].run == self);
  return i;
}

/// True when T leaves the callback of the pass to Component (the empty one): no class
/// between Component and T declares one of that name.
template <class T, PassKind kPass>
constexpr bool LeavesToComponent() {
  if constexpr (kPass == PassKind::FixedUpdate) {
    if constexpr (requires { &T::FixedUpdate; }) return IsComponentsOwn<decltype(&T::FixedUpdate)>();
  } else if constexpr (kPass == PassKind::Update) {
    if constexpr (requires { &T::Update; }) return IsComponentsOwn<decltype(&T::Update)>();
  } else {
    if constexpr (requires { &T::LateUpdate; }) return IsComponentsOwn<decltype(&T::LateUpdate)>();
  }
  return false;
}

/// The pass function of T for one pass. A callback T leaves to Component is run by
/// Component's function, which all such classes share.
template <class T, PassKind kPass>
constexpr PassRun PassRunOf() {
  if constexpr (LeavesToComponent<T, kPass>()) {
    return &RunPassOf<Component, kPass>;
  } else {
    return &RunPassOf<T, kPass>;
  }
}

/// The pass functions of T.
template <class T>
constexpr PassRuns PassRunsOf() {
  return {PassRunOf<T, PassKind::FixedUpdate>(), PassRunOf<T, PassKind::Update>(),
          PassRunOf<T, PassKind::LateUpdate>()};
}

}  // namespace engine::detail
