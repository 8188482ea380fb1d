/*
 * Owns the bonus event singleton, keeps the list of badges and tells a badge which event to show.
 * Badges come and go through AddEventObject and RemoveEventObject, which store plain pointers and
 * take no ownership. Each UpdateEventCheck ends in SetAllActiveEventObject, which calls back into
 * the registered badges.
 */
#include "model/BonusEventManager.h"

#include <algorithm>

#include "frame/TutorialGate.h"
#include "frame/UI_EventObject.h"
#include "engine/core/GameObject.h"

std::unique_ptr<BonusEventManager> BonusEventManager::s_pInstance;
engine::Ref<BonusEventManager::CheckTimer> BonusEventManager::s_pCheckTimer;

std::string_view BonusEventTypeName(BonusEventType type) {
  switch (type) {
    case BonusEventType::NONE:
      return "NONE";
    case BonusEventType::EXPLORE_EXP:
      return "EXPLORE_EXP";
    case BonusEventType::EXPLORE_GOLD:
      return "EXPLORE_GOLD";
    case BonusEventType::PRODUCTION_COIN:
      return "PRODUCTION_COIN";
    case BonusEventType::FUEL_NORMAL:
      return "FUEL_NORMAL";
    case BonusEventType::FUEL_RARE:
      return "FUEL_RARE";
    case BonusEventType::FUEL_UNIQUE:
      return "FUEL_UNIQUE";
  }
  // ParseEvent casts the server's number without a range check, so a value such as 9 can exist; it
  // matches no case and ends here.
  return "";
}

BonusEventManager& BonusEventManager::Instance() {
  if (!s_pInstance) {
    s_pInstance = std::make_unique<BonusEventManager>();
  }
  return *s_pInstance;
}

void BonusEventManager::Destroy() {
  // The check object goes first: its Update calls Instance(), which would build a new, empty
  // manager if the timer outlived this one.
  if (CheckTimer* timer = s_pCheckTimer.Get()) {
    engine::DestroyImmediate(timer->GetGameObject());
  }
  s_pCheckTimer.Reset();
  s_pInstance.reset();
}

void BonusEventManager::AddEventObject(UI_EventObject* _object) {
  // RemoveEventObject erases a single entry, so a badge listed twice would leave a dangling
  // pointer behind once destroyed.
  if (_object == nullptr ||
      std::find(list_EventObject.begin(), list_EventObject.end(), _object) != list_EventObject.end()) {
    return;
  }
  list_EventObject.push_back(_object);
}

void BonusEventManager::RemoveEventObject(UI_EventObject* _object) {
  const auto it = std::find(list_EventObject.begin(), list_EventObject.end(), _object);
  if (it != list_EventObject.end()) {
    list_EventObject.erase(it);
  }
}

std::optional<BonusEventManager::EventItem> BonusEventManager::FindEventItem(BonusEventType _type) const {
  if (TutorialGate::IsEnable()) {
    return std::nullopt;
  }
  for (const EventItem& item : list_EventItem) {
    if (item.eventType == _type) {
      // Returned as a copy, so the caller's item outlives the check that erases ended events.
      return item;
    }
  }
  return std::nullopt;
}

void BonusEventManager::SetAllActiveEventObject() {
  // By index: a refresh only shows or hides its badge, and a badge destroyed meanwhile has
  // unregistered itself, so the walk never reaches a dead badge.
  for (std::size_t i = 0; i < list_EventObject.size(); ++i) {
    list_EventObject[i]->SetActive();
  }
}
