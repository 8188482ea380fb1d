/*
 * Checks the easing curves through Evaluate, first at sample points against a table of known
 * values, then at and beyond both ends of the 0 to 1 range.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

namespace engine::tween {
namespace {

struct EaseCase {
  Ease ease;
  float t;
  float expected;
};

// Reference values of the standard curves, computed apart from the library.
const EaseCase kCases[] = {
    {Ease::Linear, 0.25f, 0.25f},        {Ease::Linear, 0.9f, 0.9f},
    {Ease::InQuad, 0.25f, 0.0625f},      {Ease::InQuad, 0.5f, 0.25f},
    {Ease::InQuad, 0.9f, 0.81f},         {Ease::OutQuad, 0.25f, 0.4375f},
    {Ease::OutQuad, 0.5f, 0.75f},        {Ease::OutQuad, 0.9f, 0.99f},
    {Ease::InOutSine, 0.1f, 0.0244717f}, {Ease::InOutSine, 0.5f, 0.5f},
    {Ease::InOutSine, 0.75f, 0.853553f}, {Ease::OutElastic, 0.1f, 1.25f},
    {Ease::OutElastic, 0.25f, 0.911612f}, {Ease::OutElastic, 0.5f, 1.015625f},
    {Ease::OutElastic, 0.9f, 0.998047f}, {Ease::OutBounce, 0.1f, 0.075625f},
    {Ease::OutBounce, 0.5f, 0.765625f},  {Ease::OutBounce, 0.75f, 0.972656f},
    {Ease::OutBounce, 0.9f, 0.988125f},
};

TEST(Ease, CurvesMatchReferenceTable) {
  for (const EaseCase& c : kCases) {
    // The tolerance covers the rounding of the table to about six decimals. A failure prints the
    // numeric value of the enum, so a broken row can be found.
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 2e-5f)
        << "ease " << static_cast<int>(c.ease) << " at " << c.t;
  }
}

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndClamps) {
  for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutSine, Ease::OutElastic, Ease::OutBounce}) {
    EXPECT_EQ(Evaluate(e, 0.0f), 0.0f);
    EXPECT_EQ(Evaluate(e, 1.0f), 1.0f);
    // The clamp is on the input, not the result: OutElastic at 0.1 gives 1.25 in the table above,
    // so an overshoot inside the range must survive.
    EXPECT_EQ(Evaluate(e, -3.0f), 0.0f);
    EXPECT_EQ(Evaluate(e, 7.0f), 1.0f);
  }
}

}  // namespace
}  // namespace engine::tween
