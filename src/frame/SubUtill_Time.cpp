// Utility routines of SubUtill for the server clock and date-times.
//
// Seconds are 64-bit here so that nothing overflows after 2038.

#include <chrono>
#include <cstdint>

#include "frame/SubUtill.h"
#include "platform/Clock.h"

std::int64_t SubUtill::m_iServerTimeStamp = 0;

std::int64_t SubUtill::DateTimeToSecondTime(DateTime t) {
  return std::chrono::floor<std::chrono::seconds>(t).time_since_epoch().count();
}

SubUtill::DateTime SubUtill::SecondTimeToDateTime(std::int64_t seconds) {
  return DateTime(std::chrono::seconds(seconds));
}

SubUtill::DateTime SubUtill::GetUtcNow() {
  return DateTime(std::chrono::milliseconds(platform::Clock::Get().NowMilliseconds()));
}

std::int64_t SubUtill::GetServerTime() { return DateTimeToSecondTime(GetUtcNow()) + m_iServerTimeStamp; }
