// Waiting for a frame's turn: never before it, whatever is left of the wait.

#include "platform/FramePace.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::microseconds;

TEST(FramePaceTest, WaitUntilNeverReturnsBeforeTheDeadline) {
  // Past, short enough for the yields alone, a few sleeps, and a whole frame.
  for (const microseconds wait : {microseconds(-500), microseconds(0), microseconds(40), microseconds(300),
                                  microseconds(1600), microseconds(4000), microseconds(16667)}) {
    const Clock::time_point deadline = Clock::now() + wait;
    platform::WaitUntil(deadline);
    EXPECT_GE(Clock::now(), deadline) << wait.count() << " us";
  }
}

TEST(FramePaceTest, ADeadlineLongPastReturnsAtOnce) {
  const Clock::time_point before = Clock::now();
  platform::WaitUntil(before - std::chrono::hours(1));
  // Far less than any sleep it could have taken.
  EXPECT_LT(Clock::now() - before, std::chrono::seconds(1));
}

}  // namespace
