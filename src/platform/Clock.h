#pragma once
// The device clock: UTC milliseconds since 1970. Everything that needs the wall clock asks
// Clock::Get(); tests install a ManualClock.

#include <cstdint>
#include <memory>

namespace platform {

class Clock {
 public:
  virtual ~Clock() = default;
  /// UTC milliseconds since 1970-01-01.
  virtual std::int64_t NowMilliseconds() const = 0;

  /// The process-wide clock (the system clock unless replaced).
  static Clock& Get();
  /// Installs `clock` as the process-wide clock (null restores the system clock).
  static void Set(std::unique_ptr<Clock> clock);
  /// Back to the system clock.
  static void Reset();
};

/// The operating system's real-time clock.
class SystemClock final : public Clock {
 public:
  std::int64_t NowMilliseconds() const override;
};

/// A clock that moves only when told to.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(std::int64_t nowMilliseconds = 0) : m_iNow(nowMilliseconds) {}
  std::int64_t NowMilliseconds() const override { return m_iNow; }
  void SetNow(std::int64_t nowMilliseconds) { m_iNow = nowMilliseconds; }
  void Advance(std::int64_t milliseconds) { m_iNow += milliseconds; }

 private:
  std::int64_t m_iNow;
};

/// Installs a fresh ManualClock at `nowMilliseconds` as the global clock and returns it.
ManualClock& InstallManualClock(std::int64_t nowMilliseconds = 0);

}  // namespace platform
