#include "platform/FramePace.h"

#include <thread>

#if defined(__linux__)
#include <sys/prctl.h>
#endif

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

/// The first sleep ends this long before the turn: room for a late wake-up.
constexpr auto kFirstSleepEarly = std::chrono::microseconds(1500);
/// Below this much time left, sleeping is dropped for yielding.
constexpr auto kYieldBelow = std::chrono::microseconds(80);

/// The calling thread's timer slack down to a microsecond, once: its sleeps end when asked.
void TightenTimerSlack() {
#if defined(__linux__)
  thread_local bool isTight = false;
  if (!isTight) {
    isTight = true;
    ::prctl(PR_SET_TIMERSLACK, 1000UL, 0UL, 0UL, 0UL);
  }
#endif
}

}  // namespace

void WaitUntil(Clock::time_point deadline) {
  auto now = Clock::now();
  if (now >= deadline) {
    return;
  }
  TightenTimerSlack();
  if (deadline - now > kFirstSleepEarly) {
    std::this_thread::sleep_until(deadline - kFirstSleepEarly);
  }
  // Each further sleep takes half of what is left, so a late wake-up still lands in time.
  while ((now = Clock::now()) < deadline) {
    const auto left = deadline - now;
    if (left > kYieldBelow) {
      std::this_thread::sleep_for(left / 2);
    } else {
      std::this_thread::yield();
    }
  }
}

}  // namespace platform
