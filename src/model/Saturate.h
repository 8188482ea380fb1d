#pragma once
// 32-bit values that the server and the tables feed (counts, abilities with their bonuses,
// HP, experience, sums of them) are combined in 64 bits and clamped to the 32-bit range,
// so that a large server value stops at its bound instead of wrapping round.

#include <algorithm>
#include <cstdint>
#include <limits>

namespace saturate {

/// The value held within the 32-bit signed range.
constexpr std::int32_t ToInt32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

/// a + b, clamped.
constexpr std::int32_t Add(std::int32_t a, std::int64_t b) { return ToInt32(std::int64_t{a} + b); }

/// a * b, clamped (both factors are 32-bit, so the 64-bit product cannot overflow).
constexpr std::int32_t Mul(std::int32_t a, std::int32_t b) { return ToInt32(std::int64_t{a} * std::int64_t{b}); }

}  // namespace saturate
