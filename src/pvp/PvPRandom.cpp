/*
 * Fills a table of 55 integers from a seed, then draws numbers from it by subtraction. The
 * constructor leaves the two cursors 31 places apart, and Sample moves them together and
 * overwrites one entry per draw. Next and NextFloat scale a Sample, so the same seed and the same
 * order of calls give the same results.
 */
#include "pvp/PvPRandom.h"

#include <cstdlib>
#include <limits>
#include <stdexcept>

namespace {

// The table arithmetic wraps like 32-bit two's-complement integers.
std::int32_t WrapSub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

}  // namespace

PvPRandom::PvPRandom(std::int32_t seed) {
  // |INT_MIN| has no 32-bit value; it is taken as INT_MAX.
  const std::int32_t magnitude =
      seed == std::numeric_limits<std::int32_t>::min() ? std::numeric_limits<std::int32_t>::max() : std::abs(seed);
  std::int32_t mj = WrapSub(kMSeed, magnitude);
  m_aState[55] = mj;
  std::int32_t mk = 1;
  for (int i = 1; i < 55; ++i) {
    // 21 and 55 share no factor, so ii visits 1 to 54 once each (21, 42, 8, ...); slot 0 stays
    // unused.
    const int ii = (21 * i) % 55;
    m_aState[static_cast<std::size_t>(ii)] = mk;
    mk = WrapSub(mj, mk);
    if (mk < 0) mk = WrapAdd(mk, kMBig);
    mj = m_aState[static_cast<std::size_t>(ii)];
  }
  for (int k = 0; k < 4; ++k) {
    for (int i = 1; i < 56; ++i) {
      std::int32_t& entry = m_aState[static_cast<std::size_t>(i)];
      // The partner lies 31 places on, wrapping from 55 to 1: entry 1 uses 32, entry 25 uses 1,
      // which this pass has already changed, so the order matters.
      entry = WrapSub(entry, m_aState[static_cast<std::size_t>(1 + (i + 30) % 55)]);
      if (entry < 0) entry = WrapAdd(entry, kMBig);
    }
  }
  m_iNext = 0;
  m_iNextP = 31;
}

double PvPRandom::Sample() {
  if (++m_iNext >= 56) m_iNext = 1;
  if (++m_iNextP >= 56) m_iNextP = 1;
  std::int32_t r = WrapSub(m_aState[static_cast<std::size_t>(m_iNext)], m_aState[static_cast<std::size_t>(m_iNextP)]);
  if (r < 0) r = WrapAdd(r, kMBig);
  m_aState[static_cast<std::size_t>(m_iNext)] = r;
  return static_cast<double>(r) * (1.0 / kMBig);
}

std::int32_t PvPRandom::Next(std::int32_t a, std::int32_t b) {
  if (a > b) throw std::invalid_argument("PvPRandom::Next: minimum above maximum");
  // Taken in 64 bits, the difference cannot overflow; the widest range gives 4294967295, which
  // still fits the unsigned span.
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - static_cast<std::int64_t>(a));
  if (span <= 1) return a;
  // Next(3, 7) with a sample of 0.6 cuts 2.4 down to 2 and returns 5.
  const auto offset = static_cast<std::uint32_t>(Sample() * static_cast<double>(span));
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + offset);
}

float PvPRandom::NextFloat(float a, float b) {
  const float span = b - a;
  return static_cast<float>(static_cast<double>(span) * Sample()) + a;
}
