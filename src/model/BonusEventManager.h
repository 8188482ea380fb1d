#pragma once
// Timed bonus events: the events of the login reply that multiply a kind of gain, and the
// bonus badges of the screens that show a running event.
//
// Sections:
//   BonusEventType - the kind of gain an event multiplies
//   EventItem      - one listed event
//   manager        - the login's events, the multipliers, badge registration and lookup
//   CheckTimer     - the surviving scene object that runs the check once a second

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "json/JsonObject.h"
#include "model/ModelRecordsFwd.h"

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

/// The bonus events the login reply listed, until the next login. Events are dropped by a
/// check once a second after their end has passed; until then they multiply their gain
/// (their start time is not consulted). The state lives in this singleton; the check runs
/// on the surviving scene object "MultipleBonusEventManager" (CheckTimer).
class BonusEventManager {
 public:
  // One event: at namespace level (model/ModelRecordsFwd.h) so that the badges' header can
  // name it; the manager's callers use this name.
  using EventItem = ::EventItem;

  /// Drives the periodic check on game time (it pauses while the time scale is 0).
  class CheckTimer : public engine::Component {
   public:
    void Awake() override;
    void Start() override;
    void Update() override;
    /// Starts again: one check at once, the next one a second of game time later.
    void Restart();

   private:
    float m_fElapsed = 0.0f;
  };

  /// Name of the scene object that carries the check.
  static constexpr std::string_view kObjectName = "MultipleBonusEventManager";
  /// Seconds of game time between two checks.
  static constexpr float kCheckInterval = 1.0f;

  static BonusEventManager& Instance();
  /// Forgets the manager and removes its scene object (tests).
  static void Destroy();

  /// Login-scene start: stops a running check, empties the event list, then creates the
  /// surviving check object when missing and starts the check (first run at once).
  void Init();
  /// Appends the events of the login reply's "event" array in order (does not empty the
  /// list first). Each member ("srl", "eventType", "eventStart", "eventEnd", "value") is
  /// read through its text; a missing or unreadable member is a JsonError.
  void ParseEvent(const TolvyJson::JsonArrayCollection& data);
  /// With an event of that type listed, the ceiling of its multiplier times `_origin` in
  /// single precision (1.5 on 7 gives 11), else `_origin`. Does not consult the tutorial.
  /// A product beyond the 32-bit range is clamped to it.
  std::int32_t CalcEventApplyValue(BonusEventType _type, std::int32_t _origin) const;
  /// The fuel multiplier of an item grade: FUEL_RARE for 2, FUEL_UNIQUE for 3,
  /// FUEL_NORMAL for any other grade.
  std::int32_t CalcEventApplyValue_Grade(std::int32_t _grade, std::int32_t _origin) const;
  /// The periodic check: takes the server time, drops every event whose end is below it
  /// (an event ending this very second stays), then refreshes the badges.
  void UpdateEventCheck();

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
  /// The check object, once Init has made it.
  static engine::Ref<CheckTimer> s_pCheckTimer;
};
