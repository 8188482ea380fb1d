#pragma once
// The raid battle's own random source: a subtractive generator (lagged differences of a
// 55-entry table) seeded from one integer, so that a battle replays draw for draw on every
// device. Only the battle draws from it (see PvPBattleCore.h).

#include <array>
#include <cstdint>

class PvPRandom {
 public:
  static constexpr std::int32_t kMBig = 2147483647;
  static constexpr std::int32_t kMSeed = 161803398;

  explicit PvPRandom(std::int32_t seed);

  /// One sample in [0, 1): the next table difference divided by kMBig.
  double Sample();
  /// Integer in [a, b): a without consuming a sample when b - a <= 1. a > b is a
  /// std::invalid_argument.
  std::int32_t Next(std::int32_t a, std::int32_t b);
  /// Float in [a, b): the single-precision span times one sample, plus a.
  float NextFloat(float a, float b);

 private:
  std::array<std::int32_t, 56> m_aState{};
  int m_iNext = 0;
  int m_iNextP = 31;
};
