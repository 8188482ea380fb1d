// The bonus events themselves: the login's list, the multipliers and the periodic check
// that drops ended events, with the scene object that runs it.
//
// Sections:
//   events      - Init, ParseEvent
//   multipliers - CalcEventApplyValue, CalcEventApplyValue_Grade
//   check       - UpdateEventCheck and the CheckTimer component

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "frame/SubUtill.h"
#include "json/JsonRead.h"
#include "model/BonusEventManager.h"

// ---- events ---------------------------------------------------------------------------

void BonusEventManager::Init() {
  list_EventItem.clear();
  CheckTimer* timer = s_pCheckTimer.Get();
  if (timer == nullptr) {
    engine::GameObject& object = engine::GameObject::Create(std::string(kObjectName));
    engine::DontDestroyOnLoad(object);
    timer = &object.AddComponent<CheckTimer>();
    s_pCheckTimer = timer;
  }
  timer->Restart();
}

void BonusEventManager::ParseEvent(const TolvyJson::JsonArrayCollection& data) {
  using namespace TolvyJson;
  // Read the whole array first, so an unreadable element adds none of them.
  std::vector<EventItem> read;
  read.reserve(static_cast<std::size_t>(data.Count()));
  for (int i = 0; i < data.Count(); ++i) {
    const JsonObjectCollectionPtr element = ReadObject(data, i);
    EventItem item;
    item.srl = ReadInt(*element, "srl");
    item.eventType = static_cast<BonusEventType>(ReadInt(*element, "eventType"));
    item.startTime = ReadInt64(*element, "eventStart");
    item.endTime = ReadInt64(*element, "eventEnd");
    item.value = ReadFloat(*element, "value");
    read.push_back(item);
  }
  list_EventItem.insert(list_EventItem.end(), read.begin(), read.end());
}

// ---- multipliers ------------------------------------------------------------------------

std::int32_t BonusEventManager::CalcEventApplyValue(BonusEventType _type, std::int32_t _origin) const {
  for (const EventItem& item : list_EventItem) {
    if (item.eventType != _type) {
      continue;
    }
    const float product = item.value * static_cast<float>(_origin);
    const float up = std::ceil(product);
    // Keep the conversion defined for any multiplier the server sends.
    constexpr float kMax = 2147483520.0f;  // the largest float below 2^31
    constexpr float kMin = -2147483648.0f;
    if (std::isnan(up)) {
      return _origin;
    }
    if (up >= kMax) {
      return up > kMax ? std::numeric_limits<std::int32_t>::max() : static_cast<std::int32_t>(kMax);
    }
    if (up <= kMin) {
      return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(up);
  }
  return _origin;
}

std::int32_t BonusEventManager::CalcEventApplyValue_Grade(std::int32_t _grade, std::int32_t _origin) const {
  BonusEventType type = BonusEventType::FUEL_NORMAL;
  if (_grade == 2) {
    type = BonusEventType::FUEL_RARE;
  } else if (_grade == 3) {
    type = BonusEventType::FUEL_UNIQUE;
  }
  return CalcEventApplyValue(type, _origin);
}

// ---- check ------------------------------------------------------------------------------

void BonusEventManager::UpdateEventCheck() {
  currentTime = SubUtill::GetServerTime();
  const std::int64_t now = currentTime;
  std::erase_if(list_EventItem, [now](const EventItem& item) { return item.endTime < now; });
  SetAllActiveEventObject();
}

void BonusEventManager::CheckTimer::Awake() { engine::DontDestroyOnLoad(GetGameObject()); }

void BonusEventManager::CheckTimer::Start() { engine::DontDestroyOnLoad(GetGameObject()); }

void BonusEventManager::CheckTimer::Restart() {
  m_fElapsed = 0.0f;
  BonusEventManager::Instance().UpdateEventCheck();
}

void BonusEventManager::CheckTimer::Update() {
  m_fElapsed += engine::Time::DeltaTime();
  // A long frame (capped by the engine) can owe more than one check.
  while (m_fElapsed >= kCheckInterval) {
    m_fElapsed -= kCheckInterval;
    BonusEventManager::Instance().UpdateEventCheck();
  }
}
