#pragma once
// The tutorial runs in the lobby, above the frame and the game rules. Code below the lobby
// (the one-button popup, the bonus events) asks it through these hooks, which the
// composition root points at the tutorial. Unset hooks answer "no tutorial running".

#include <functional>

class TutorialGate {
 public:
  struct Hooks {
    /// True while the tutorial runs.
    std::function<bool()> isEnable;
    /// The tutorial's current step.
    std::function<int()> getNowStep;
    /// Advances the tutorial one step.
    std::function<void()> nextStep;
    /// Ends the tutorial and restores the player's own state.
    std::function<void()> skipTutorial;
  };

  static Hooks& Get() { return s_kHooks; }
  /// Clears every hook (tests, and the composition root before it wires a new world).
  static void Reset() { s_kHooks = Hooks{}; }

  static bool IsEnable() { return s_kHooks.isEnable && s_kHooks.isEnable(); }
  static int GetNowStep() { return s_kHooks.getNowStep ? s_kHooks.getNowStep() : 0; }
  static void NextStep() {
    if (s_kHooks.nextStep) {
      s_kHooks.nextStep();
    }
  }
  static void SkipTutorial() {
    if (s_kHooks.skipTutorial) {
      s_kHooks.skipTutorial();
    }
  }

 private:
  static inline Hooks s_kHooks{};
};
