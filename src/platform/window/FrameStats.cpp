/*
 * Keeps a run's frame times as counts in fixed slots, so memory does not grow with the run. Add
 * puts a time into its slot and updates the totals. Percentile walks the slots from the shortest
 * time up, and Summary prints both.
 */
#include "platform/window/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace platform::window {

void FrameStats::Add(double seconds) {
  const double s = std::isfinite(seconds) ? std::max(seconds, 0.0) : 1.0;
  // 0.0167 s goes to slot 167; 2 s would be slot 20000 and is held to the last, 10000.
  const double step = std::round(s / kStepSeconds);
  const auto index = static_cast<std::size_t>(std::min(step, static_cast<double>(kSteps - 1)));
  ++m_aCounts[index];
  ++m_iFrames;
  if (s > kFrameSeconds + kLateMargin) ++m_iLateFrames;
  m_dLast = s;
}

void FrameStats::Reset() { *this = FrameStats{}; }

double FrameStats::Percentile(double fraction) const {
  if (m_iFrames == 0) return 0.0;
  // The smallest time with at least ceil(fraction * frames) frames at or below it.
  const double f = std::clamp(fraction, 0.0, 1.0);
  // Ten frames at 0.95 give rank 10. Rank 0 would match an empty first slot, hence the minimum of
  // 1.
  const auto rank = std::max<long long>(1, static_cast<long long>(std::ceil(f * static_cast<double>(m_iFrames))));
  long long seen = 0;
  for (std::size_t i = 0; i < kSteps; ++i) {
    seen += m_aCounts[i];
    if (seen >= rank) return static_cast<double>(i) * kStepSeconds;
  }
  return static_cast<double>(kSteps - 1) * kStepSeconds;
}

std::size_t FrameStats::Summary(char* out, std::size_t size) const {
  if (size == 0) return 0;
  const int n = std::snprintf(out, size, "frames %lld late %lld median %.1f ms p95 %.1f ms", m_iFrames,
                              m_iLateFrames, Percentile(0.5) * 1000.0, Percentile(0.95) * 1000.0);
  // snprintf returns the length it needed, which can exceed the buffer.
  return n < 0 ? 0 : std::min(static_cast<std::size_t>(n), size - 1);
}

}  // namespace platform::window
