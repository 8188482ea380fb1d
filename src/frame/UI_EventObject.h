#pragma once
// Bonus badges: show a running bonus event (BonusEventManager) on a screen.
//
// Sections:
//   UI_EventObject                   - shows the first running event of its kinds
//   UI_EventObject_ExploreTypeSelect - lists every running event of its kinds
//
// A badge's text is set only when it wakes; later the bonus-event timer only shows or
// hides it (SetActive), so a badge whose event starts later shows the text of its wake-up.

#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "model/ModelRecordsFwd.h"

namespace engine::ui {
class Label;
}

/// A badge that shows while a bonus event of one of its kinds runs.
class UI_EventObject : public engine::Component {
 public:
  /// The bonus kinds this badge reacts to, in priority order (set in the scene).
  std::vector<BonusEventType> list_EventType;
  /// Text used for the production bonus (the scene's 3D text is a label here), or none.
  engine::Ref<engine::ui::Label> meshText;
  /// Text used for the expedition bonuses, or none.
  engine::Ref<engine::ui::Label> lbText;

  /// Runs Init.
  void Awake() override;
  /// Unregisters from the bonus-event timer.
  void OnDestroy() override;

  /// Registers with the timer, shows or hides the badge and sets its text: "x 1.5" (or
  /// "1.5 x" when the stored "InGameUI" is not 1) for the expedition bonuses, the text of
  /// "BONUS_EVENT_PRODUCTION" with the multiplier for the production bonus.
  virtual void Init();
  /// Takes the first kind of list_EventType with a running event, shows the badge's object
  /// exactly when there is one, and returns that event.
  std::optional<EventItem> SetActive();
};

/// The expedition type selection's badge: one line per running event of its kinds.
class UI_EventObject_ExploreTypeSelect : public UI_EventObject {
 public:
  /// Registers, shows or hides the badge, and when shown writes into lbText, for every kind
  /// with a running event, the text of "BONUS_EVENT_" + the kind's name with the multiplier,
  /// one line each.
  void Init() override;
};
