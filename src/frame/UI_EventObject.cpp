/*
 * Shows or hides an object according to the running bonus events and writes their values into its
 * label. Init registers the object with BonusEventManager, lets SetActive look up its event types
 * and switch the object on or off, and fills in text only when an event was found. The base class
 * shows one event, while the explore-type variant lists all that are found.
 */
#include "frame/UI_EventObject.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "frame/LanguageManager.h"
#include "frame/NumberFormat.h"
#include "model/BonusEventManager.h"
#include "platform/Settings.h"

// --- UI_EventObject ----------------------------------------------------------------------

void UI_EventObject::Awake() { Init(); }

// Undoes the registration made in Init, which passed the manager a pointer to this object.
void UI_EventObject::OnDestroy() { BonusEventManager::Instance().RemoveEventObject(this); }

void UI_EventObject::Init() {
  BonusEventManager::Instance().AddEventObject(this);
  // Registration comes first, so an object hidden here for lack of an event is still known to the
  // manager.
  const std::optional<BonusEventManager::EventItem> item = SetActive();
  if (!item) {
    return;
  }
  const std::string value = FormatHashDotHash(item->value);
  switch (item->eventType) {
    case BonusEventType::EXPLORE_EXP:
    case BonusEventType::EXPLORE_GOLD:
      if (engine::ui::Label* label = lbText.Get()) {
        // A setting of 1, also the default, puts the x before the value; other settings put it
        // after.
        const bool letterFirst = platform::Settings::Get().GetInt("InGameUI", 1) == 1;
        label->SetText(letterFirst ? "x " + value : value + " x");
      }
      break;
    case BonusEventType::PRODUCTION_COIN:
      if (engine::ui::Label* label = meshText.Get()) {
        label->SetText(LanguageManager::GetInst().GetText("BONUS_EVENT_PRODUCTION", value));
      }
      break;
    default:
      break;
  }
}

std::optional<BonusEventManager::EventItem> UI_EventObject::SetActive() {
  std::optional<BonusEventManager::EventItem> found;
  const BonusEventManager& manager = BonusEventManager::Instance();
  // List order is priority: the first type with an event wins and later ones are not asked.
  for (const BonusEventType type : list_EventType) {
    found = manager.FindEventItem(type);
    if (found) {
      break;
    }
  }
  GetGameObject().SetActive(found.has_value());
  return found;
}

// --- UI_EventObject_ExploreTypeSelect ----------------------------------------------------

void UI_EventObject_ExploreTypeSelect::Init() {
  BonusEventManager& manager = BonusEventManager::Instance();
  manager.AddEventObject(this);
  // The returned item serves only as a yes or no; the loop below looks up every type again.
  if (!SetActive()) {
    return;
  }
  std::string text;
  bool first = true;
  const LanguageManager& lang = LanguageManager::GetInst();
  for (const BonusEventType type : list_EventType) {
    const std::optional<BonusEventManager::EventItem> item = manager.FindEventItem(type);
    if (!item) {
      continue;
    }
    // The break goes before each line but the first, so skipped types leave no blank lines.
    if (!first) {
      text += '\n';
    }
    first = false;
    text += lang.GetText("BONUS_EVENT_" + std::string(BonusEventTypeName(type)), FormatHashDotHash(item->value));
  }
  if (engine::ui::Label* label = lbText.Get()) {
    label->SetText(text);
  }
}
