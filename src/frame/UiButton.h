#pragma once
// UiButton: gives a button its click sound.

#include "engine/core/Component.h"

/// Plays the one-shot "dh_button" when the button on its object is clicked. When it wakes it
/// binds OnClick to the engine::ui::Button on the same object (if there is one).
class UiButton : public engine::Component {
 public:
  void Awake() override;
  /// Plays the click sound (through SoundManager; silent while effects are off).
  void OnClick();
};
