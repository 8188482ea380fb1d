// The global random source: xorshift128 with a fixed default seed.

#include "engine/core/Random.h"

#include <array>

namespace engine {

namespace {
constexpr std::uint32_t kDefaultSeed = 0x2545F491u;

struct State {
  std::array<std::uint32_t, 4> s{};
};

State& Get() {
  static State state = [] {
    State st;
    std::uint32_t x = kDefaultSeed;
    for (auto& v : st.s) {
      v = x;
      x = x * 1812433253u + 1u;
    }
    return st;
  }();
  return state;
}

// Advances the state by one step: the three newer words slide down, and the new word, mixed from
// the oldest and newest, becomes both s[3] and the result.
std::uint32_t Next() {
  auto& s = Get().s;
  std::uint32_t t = s[0] ^ (s[0] << 11);
  s[0] = s[1];
  s[1] = s[2];
  s[2] = s[3];
  s[3] = s[3] ^ (s[3] >> 19) ^ t ^ (t >> 8);
  return s[3];
}
}  // namespace

void Random::InitState(std::uint32_t seed) {
  auto& s = Get().s;
  std::uint32_t x = seed;
  for (auto& v : s) {
    v = x;
    x = x * 1812433253u + 1u;
  }
  if ((s[0] | s[1] | s[2] | s[3]) == 0) s[3] = 1;  // xorshift must not be all zero
}

void Random::Reset() { InitState(kDefaultSeed); }

int Random::Range(int a, int b) {
  if (b <= a) return a;
  // The subtraction is done in 64 bits because the span may not fit an int: a = -2000000000 and b
  // = 2000000000 give 4000000000.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
  return static_cast<int>(a + static_cast<std::int64_t>(Next() % span));
}

// Keeps 23 bits, which a float holds exactly, so the largest value, 8388607, divides to exactly 1.
float Random::Value() { return static_cast<float>(Next() & 0x7FFFFFu) / 8388607.0f; }

float Random::Range(float a, float b) {
  const float t = Value();
  if (t >= 1.0f) return b;
  if (t <= 0.0f) return a;
  return a + (b - a) * t;
}

}  // namespace engine
