// What every build must hold for the engine's exact arithmetic (the seeded battle, the
// fixed steps): IEEE floats without fast-math, so NaN is found and never equals itself and
// subnormal numbers are not flushed to zero, and no multiply fused with an add into one
// rounding.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

static_assert(std::numeric_limits<float>::is_iec559, "floats are IEEE single precision");
static_assert(std::numeric_limits<double>::is_iec559, "doubles are IEEE double precision");
#ifdef __FAST_MATH__
#error "the build must not use fast-math"
#endif

namespace {

/// A value read through a volatile, so the compiler cannot fold the checks away.
float Read(const volatile float& value) { return value; }

TEST(FloatingPointBuild, NanAndSubnormalsBehaveAsIeeeSays) {
  volatile float zero = 0.0f;
  const float nan = Read(zero) / Read(zero);
  EXPECT_TRUE(std::isnan(nan));
  EXPECT_FALSE(nan == nan);
  volatile float tiny = std::numeric_limits<float>::denorm_min();
  const float product = Read(tiny) * 1.0f;
  EXPECT_GT(product, 0.0f) << "subnormals flushed to zero, as a fast-math start-up sets";
  EXPECT_EQ(std::fpclassify(product), FP_SUBNORMAL);
}

TEST(FloatingPointBuild, AMultiplyAndAnAddRoundOnceEach) {
  // a * a is 1 + 2^-11 + 2^-24 exactly, which rounds to the float 1 + 2^-11 (a tie, to
  // even): the difference is 0 unless multiply and subtract are fused into one rounding.
  volatile float a = 1.0f + 0x1p-12f;
  volatile float b = 1.0f + 0x1p-11f;
  const float x = Read(a);
  EXPECT_EQ(x * x - Read(b), 0.0f);
}

}  // namespace
