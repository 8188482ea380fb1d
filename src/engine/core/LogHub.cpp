// The log hub: listeners with handles, and the developer output switch.

#include "engine/core/LogHub.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/core/World.h"

namespace engine {

namespace {
struct Listener {
  std::uint64_t id = 0;
  LogListener fn;
  // Marks an entry for later erasure while a delivery is still walking the list.
  bool removed = false;
};

struct HubState {
  std::vector<Listener> listeners;
  // Starts at 1 so that a default handle, whose id is 0, matches no listener.
  std::uint64_t nextId = 1;
  // Number of Report calls now delivering; entries may be erased only when it is 0.
  int depth = 0;
  bool developerOutput = false;
};

HubState& Hub() {
  static HubState state;
  return state;
}

constexpr int kMaxNesting = 4;
}  // namespace

std::string_view LogTypeName(LogType type) {
  switch (type) {
    case LogType::Error: return "Error";
    case LogType::Assert: return "Assert";
    case LogType::Warning: return "Warning";
    case LogType::Log: return "Log";
    case LogType::Exception: return "Exception";
  }
  // Reached only by a value outside the enumerators.
  return "Log";
}

LogListenerHandle LogHub::AddListener(LogListener listener) {
  HubState& hub = Hub();
  const std::uint64_t id = hub.nextId++;
  hub.listeners.push_back({id, std::move(listener), false});
  return LogListenerHandle{id};
}

void LogHub::RemoveListener(LogListenerHandle handle) {
  HubState& hub = Hub();
  for (Listener& l : hub.listeners) {
    if (l.id == handle.id) l.removed = true;
  }
  // Erasing during a delivery would shift entries under Report's index: if A of A, B, C removed
  // itself at index 0, B would move there and be skipped. Report erases marked entries once the
  // outermost delivery ends.
  if (hub.depth == 0) {
    hub.listeners.erase(std::remove_if(hub.listeners.begin(), hub.listeners.end(), [](const Listener& l) { return l.removed; }),
                        hub.listeners.end());
  }
}

std::size_t LogHub::ListenerCount() {
  const HubState& hub = Hub();
  return static_cast<std::size_t>(
      std::count_if(hub.listeners.begin(), hub.listeners.end(), [](const Listener& l) { return !l.removed; }));
}

namespace {
// The stack text describes the callback context as it stands at the moment of the call.
void Send(std::string_view message, LogType type) {
  LogHub::Report(message, detail::DescribeContext(detail::g_callContext.component, detail::g_callContext.kind), type);
}
}  // namespace

void LogHub::Log(std::string_view message) { Send(message, LogType::Log); }
void LogHub::LogWarning(std::string_view message) { Send(message, LogType::Warning); }
void LogHub::LogError(std::string_view message) { Send(message, LogType::Error); }

void LogHub::Report(std::string_view message, std::string_view stackTrace, LogType type) {
  HubState& hub = Hub();
  if (hub.developerOutput) {
    std::fprintf(stderr, "[%.*s] %.*s\n%.*s\n", static_cast<int>(LogTypeName(type).size()), LogTypeName(type).data(),
                 static_cast<int>(message.size()), message.data(), static_cast<int>(stackTrace.size()),
                 stackTrace.data());
  }
  // Stops listeners that log from recursing endlessly: depths 0 to 3 deliver and a fifth nested
  // message returns here, though developer output has already printed it.
  if (hub.depth >= kMaxNesting) return;
  ++hub.depth;
  // Fixed before the loop, so a listener added during delivery misses this message: with two
  // listeners, the new one lands at index 2 and is not reached. A nested message sent afterwards
  // does reach it.
  const std::size_t count = hub.listeners.size();
  for (std::size_t i = 0; i < count && i < hub.listeners.size(); ++i) {
    // Checked at each step because an earlier listener may have removed this one; an empty
    // function is skipped rather than called.
    if (hub.listeners[i].removed || !hub.listeners[i].fn) continue;
    // Copy: a listener may add listeners (reallocating the list) while it runs.
    const LogListener fn = hub.listeners[i].fn;
    try {
      fn(message, stackTrace, type);
    } catch (...) {
      // A failing listener must not take the reporter down with it.
    }
  }
  --hub.depth;
  if (hub.depth == 0) {
    hub.listeners.erase(std::remove_if(hub.listeners.begin(), hub.listeners.end(), [](const Listener& l) { return l.removed; }),
                        hub.listeners.end());
  }
}

void LogHub::SetDeveloperOutput(bool enabled) { Hub().developerOutput = enabled; }
bool LogHub::IsDeveloperOutput() { return Hub().developerOutput; }

// Leaves nextId running, so a handle from before the reset cannot match a listener added later.
void LogHub::Reset() {
  HubState& hub = Hub();
  // Inside a listener the entries are only marked, which silences the rest of the running delivery
  // and leaves the erasing to Report.
  if (hub.depth > 0) {
    for (Listener& l : hub.listeners) l.removed = true;
  } else {
    hub.listeners.clear();
  }
  hub.developerOutput = false;
}

}  // namespace engine
