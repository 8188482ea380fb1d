#pragma once
// The global random source of the game (not the PvP battle's own generator).
// xorshift128 seeded deterministically; seed it from the platform at start-up if wanted.

#include <cstdint>

namespace engine {

class Random {
 public:
  /// Integer in [a, b): b is excluded; returns a when b <= a.
  static int Range(int a, int b);
  /// Float in [a, b], both ends included (also when b < a: a value between them).
  static float Range(float a, float b);
  /// Float in [0, 1], both ends included.
  static float Value();
  /// Restarts the sequence from `seed`.
  static void InitState(std::uint32_t seed);
  /// Back to the default seed.
  static void Reset();
};

}  // namespace engine
