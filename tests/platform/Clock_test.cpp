// The replaceable device clock.

#include "platform/Clock.h"

#include <gtest/gtest.h>

namespace {

TEST(ClockTest, AManualClockReplacesTheSystemClockUntilReset) {
  platform::Clock::Reset();
  // Kept as the lower bound for the last check: a manual clock still installed there would answer
  // 5 and fail it.
  const std::int64_t real = platform::Clock::Get().NowMilliseconds();
  EXPECT_GT(real, 1'600'000'000'000);  // after 2020

  platform::ManualClock& manual = platform::InstallManualClock(1'700'000'000'123);
  EXPECT_EQ(platform::Clock::Get().NowMilliseconds(), 1'700'000'000'123);
  // 123 + 877 ms carries into the next whole second. SetNow below then shows that time may also
  // jump backwards.
  manual.Advance(877);
  EXPECT_EQ(platform::Clock::Get().NowMilliseconds(), 1'700'000'001'000);
  manual.SetNow(5);
  EXPECT_EQ(platform::Clock::Get().NowMilliseconds(), 5);

  platform::Clock::Reset();
  EXPECT_GE(platform::Clock::Get().NowMilliseconds(), real);
}

}  // namespace
