#pragma once
// Waiting for a frame's turn on the steady clock, on time.
//
// A plain sleep wakes late by the kernel's timer slack (50 µs by default) and by the
// scheduler's wake-up, more under load; a frame shown a few milliseconds past its turn
// shows as a stutter. WaitUntil sleeps to a little before the turn, then in shorter and
// shorter sleeps, and yields the processor only for the last few microseconds, so it is
// on time without spinning a core through the frame.

#include <chrono>

namespace platform {

/// Returns at `deadline` or just after it, never before; at once for one already past.
void WaitUntil(std::chrono::steady_clock::time_point deadline);

}  // namespace platform
