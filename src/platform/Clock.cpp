// The device clock and its process-wide replaceable instance.

#include "platform/Clock.h"

#include <chrono>

namespace platform {

namespace {
// The function-local static is built on first use, so Get, Set and Reset also work when called
// during the static initialisation of another file.
std::unique_ptr<Clock>& Slot() {
  static std::unique_ptr<Clock> clock;
  return clock;
}
}  // namespace

std::int64_t SystemClock::NowMilliseconds() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

Clock& Clock::Get() {
  auto& slot = Slot();
  if (!slot) slot = std::make_unique<SystemClock>();
  return *slot;
}

void Clock::Set(std::unique_ptr<Clock> clock) { Slot() = std::move(clock); }

void Clock::Reset() { Slot().reset(); }

ManualClock& InstallManualClock(std::int64_t nowMilliseconds) {
  auto clock = std::make_unique<ManualClock>(nowMilliseconds);
  // Taken before the move, as `clock` is null afterwards. The slot owns the object, so the
  // returned reference is valid until the next Set or Reset.
  ManualClock& ref = *clock;
  Clock::Set(std::move(clock));
  return ref;
}

}  // namespace platform
