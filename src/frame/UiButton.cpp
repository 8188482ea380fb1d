/*
 * Binds a click handler when the component wakes; the handler holds an engine::Ref and checks it
 * on each click before calling OnClick.
 */
#include "frame/UiButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "frame/SoundManager.h"

void UiButton::Awake() {
  if (auto* button = GetComponent<engine::ui::Button>()) {
    button->AddOnClick([self = engine::Ref<UiButton>(this)] {
      if (UiButton* b = self.Get()) {
        b->OnClick();
      }
    });
  }
}

void UiButton::OnClick() { SoundManager::Instance().PlayShot("dh_button"); }
