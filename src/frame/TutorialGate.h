#pragma once
// The tutorial runs in the lobby, above the frame and the game rules. Code below the lobby
// (the one-button popup, the bonus events, the stage) asks it through these hooks, which the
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
    /// Sets the step the next advance runs (the stage's death page).
    std::function<void(int)> setNextStep;
    /// Counts one stage event (a box opened, a survivor rescued) while `step` is current.
    std::function<void(int)> increaseNowStep;
    /// True once the current step's stage events reach their target.
    std::function<bool()> checkCondition;
    /// Re-enables every control the tutorial locked.
    std::function<void()> unlockAllUIBtn;
    /// The final tutorial request was refused: the player's own state comes back and the
    /// request is kept for a retry.
    std::function<void()> clearTutorialFailed;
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
  static void SetNextStep(int step) {
    if (s_kHooks.setNextStep) s_kHooks.setNextStep(step);
  }
  static void IncreaseNowStep(int step) {
    if (s_kHooks.increaseNowStep) s_kHooks.increaseNowStep(step);
  }
  /// Without a hook the condition holds (nothing to wait for).
  static bool CheckCondition() { return !s_kHooks.checkCondition || s_kHooks.checkCondition(); }
  static void UnlockAllUIBtn() {
    if (s_kHooks.unlockAllUIBtn) s_kHooks.unlockAllUIBtn();
  }
  static void ClearTutorialFailed() {
    if (s_kHooks.clearTutorialFailed) s_kHooks.clearTutorialFailed();
  }

 private:
  static inline Hooks s_kHooks{};
};
