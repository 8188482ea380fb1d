#pragma once
// Counts and sums of a run (gold, rubies, item counts, experience) stop at the ends of the
// 32-bit range instead of overflowing.

#include <cstdint>
#include <limits>

inline int SaturatingAdd(int a, int b) {
  const std::int64_t sum = static_cast<std::int64_t>(a) + static_cast<std::int64_t>(b);
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}
