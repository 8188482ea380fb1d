#pragma once
// The frame's update passes over the components of one class. A pass's call list is cut
// into runs of consecutive components of one class, each with the function that runs the
// pass over them, in which the class's callback is called directly (its body inlined)
// rather than through the virtual one.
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

/// Runs a pass over the components `items[i]` to `items[end - 1]`, all made as one class
/// (or the world's stand-in of removed entries, never eligible).
using PassRun = void (*)(const std::vector<Component*>& items, std::size_t i, std::size_t end);

/// The call list of one pass: its components in creation order, cut into runs of
/// consecutive components of one class, each run with its class's pass function. A pass
/// makes one call a run, and in it the class's callback is called directly for each
/// component, so a component costs the pass no call of its own.
class PassList {
 public:
  struct Run {
    PassRun run;
    std::uint32_t begin;
    std::uint32_t end;
  };

  /// Appends `c`, run by `run`; returns its slot.
  std::uint32_t Add(Component* c, PassRun run) {
    const auto slot = static_cast<std::uint32_t>(m_lItems.size());
    m_lItems.push_back(c);
    if (!m_lRuns.empty() && m_lRuns.back().run == run) {
      m_lRuns.back().end = slot + 1;
    } else {
      m_lRuns.push_back({run, slot, slot + 1});
    }
    return slot;
  }
  /// Puts `standIn` in place of `c` at `slot`, when it is there; tells whether it was.
  bool Replace(std::uint32_t slot, const Component* c, Component* standIn) {
    if (slot >= m_lItems.size() || m_lItems[slot] != c) return false;
    m_lItems[slot] = standIn;
    return true;
  }
  /// Drops the entries that are `standIn`, keeping the order of the others, and joins runs
  /// of one class that have come next to each other. `moved(c, slot)` is told each kept
  /// component's new slot.
  template <class F>
  void RemoveAll(const Component* standIn, F moved) {
    std::size_t out = 0;
    std::size_t runsOut = 0;
    for (const Run& r : m_lRuns) {
      const auto begin = static_cast<std::uint32_t>(out);
      for (std::uint32_t i = r.begin; i < r.end; ++i) {
        Component* c = m_lItems[i];
        if (c == standIn) continue;
        moved(*c, static_cast<std::uint32_t>(out));
        m_lItems[out++] = c;
      }
      if (out == begin) continue;
      if (runsOut > 0 && m_lRuns[runsOut - 1].run == r.run) {
        m_lRuns[runsOut - 1].end = static_cast<std::uint32_t>(out);
      } else {
        m_lRuns[runsOut++] = {r.run, begin, static_cast<std::uint32_t>(out)};
      }
    }
    m_lItems.resize(out);
    m_lRuns.resize(runsOut);
  }
  void Clear() {
    m_lItems.clear();
    m_lRuns.clear();
  }
  bool Empty() const { return m_lItems.empty(); }
  std::size_t Size() const { return m_lItems.size(); }
  const std::vector<Component*>& Items() const { return m_lItems; }
  const std::vector<Run>& Runs() const { return m_lRuns; }

 private:
  std::vector<Component*> m_lItems;
  std::vector<Run> m_lRuns;  // cover m_lItems in order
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
void RunPassOf(const std::vector<Component*>& items, std::size_t i, std::size_t end) noexcept {
  constexpr CallbackKind kind = kPass == PassKind::FixedUpdate ? CallbackKind::FixedUpdate
                                : kPass == PassKind::Update    ? CallbackKind::Update
                                                               : CallbackKind::LateUpdate;
  for (; i < end; ++i) {
    Component* c = items[i];  // the list may grow meanwhile: indexed anew each time
    if (!PassAccess::EligibleAndStarted(*c)) [[unlikely]] {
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
  }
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
