#pragma once
// Timed bonus events: the events of the login reply that multiply a kind of gain, and the
// bonus badges of the screens that show a running event.
//
// Sections:
//   BonusEventType - the kind of gain an event multiplies
//   EventItem      - one listed event
//   manager        - badge registration and event lookup

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class UI_EventObject;

/// The kind of gain an event multiplies.
enum class BonusEventType : std::int32_t {
  NONE = 0,
  EXPLORE_EXP = 1,
  EXPLORE_GOLD = 2,
  PRODUCTION_COIN = 3,
  FUEL_NORMAL = 4,
  FUEL_RARE = 5,
  FUEL_UNIQUE = 6,
};

/// The enumeration name of a kind ("EXPLORE_GOLD"); "" for a value outside the list.
std::string_view BonusEventTypeName(BonusEventType type);

class BonusEventManager {
 public:
  /// One event as the server listed it.
  struct EventItem {
    std::int32_t srl = 0;
    BonusEventType eventType = BonusEventType::NONE;
    /// The multiplier, for example 1.5.
    float value = 0.0f;
    /// Server time in seconds since 1970; stored, not consulted.
    std::int64_t startTime = 0;
    std::int64_t endTime = 0;
  };

  static BonusEventManager& Instance();
  /// Forgets the manager (tests).
  static void Destroy();

  /// Registers a badge unless that same badge is registered already. The badge
  /// unregisters itself when it is destroyed, so the list never holds a dead badge.
  void AddEventObject(UI_EventObject* _object);
  void RemoveEventObject(UI_EventObject* _object);
  /// None while the tutorial runs; otherwise the first listed event of that type.
  std::optional<EventItem> FindEventItem(BonusEventType _type) const;
  /// Every registered badge, in registration order, shows or hides itself by whether an
  /// event of one of its kinds runs (UI_EventObject::SetActive).
  void SetAllActiveEventObject();

  /// Registered badges, in registration order (observing; badges own themselves).
  std::vector<UI_EventObject*> list_EventObject;
  /// The events, in the order received.
  std::vector<EventItem> list_EventItem;
  /// Server time at the last check.
  std::int64_t currentTime = 0;

 private:
  static std::unique_ptr<BonusEventManager> s_pInstance;
};
