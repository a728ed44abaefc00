/*
 * Samples the easing curves through Evaluate and compares them with hand-worked values. A table
 * gives the midpoint of each listed curve, while the ends are held to 0 and 1 for all of them.
 * Further tests cover the unset ease, input outside 0 to 1, and how far the back, elastic and
 * bounce curves leave that range, for which Extreme scans a whole curve.
 */
#include "engine/tween/ease.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;

namespace {

struct EaseCase {
  eEase Ease;
  float AtHalf;
};

// Values at t = 0.5 worked out by hand from each curve's formula.
const EaseCase k_Cases[] = {
    {eEase::Linear, 0.5f},         {eEase::InSine, 0.292893f},     {eEase::OutSine, 0.707107f},
    {eEase::InOutSine, 0.5f},      {eEase::InQuad, 0.25f},         {eEase::OutQuad, 0.75f},
    {eEase::InOutQuad, 0.5f},      {eEase::InCubic, 0.125f},       {eEase::OutCubic, 0.875f},
    {eEase::InOutCubic, 0.5f},     {eEase::InQuart, 0.0625f},      {eEase::OutQuart, 0.9375f},
    {eEase::InOutQuart, 0.5f},     {eEase::InQuint, 0.03125f},     {eEase::OutQuint, 0.96875f},
    {eEase::InOutQuint, 0.5f},     {eEase::InExpo, 0.03125f},      {eEase::OutExpo, 0.96875f},
    {eEase::InOutExpo, 0.5f},      {eEase::InCirc, 0.133975f},     {eEase::OutCirc, 0.866025f},
    {eEase::InOutCirc, 0.5f},      {eEase::InBack, -0.0876975f},   {eEase::OutBack, 1.0876975f},
    {eEase::InOutBack, 0.5f},      {eEase::InElastic, -0.015625f}, {eEase::OutElastic, 1.015625f},
    {eEase::InOutElastic, 0.5f},   {eEase::InBounce, 0.234375f},   {eEase::OutBounce, 0.765625f},
    {eEase::InOutBounce, 0.5f},
};

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndMatchesItsMidpoint) {
  for (const EaseCase& c : k_Cases) {
    SCOPED_TRACE(EaseName(c.Ease));
    // The ends must be pinned: the plain formula 2^(10t - 10) behind InExpo's midpoint would give
    // about 0.00098 at t = 0, far outside this tolerance.
    EXPECT_NEAR(Evaluate(c.Ease, 0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(Evaluate(c.Ease, 1.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(Evaluate(c.Ease, 0.5f), c.AtHalf, 1e-5f);
  }
}

TEST(Ease, UnsetIsTheDefaultCurveAndInputIsClamped) {
  EXPECT_FLOAT_EQ(Evaluate(eEase::Unset, 0.3f), Evaluate(k_DefaultEase, 0.3f));
  // Without clamping, 1 - (1 - t)^2 would give -8 at t = -2 and -3 at t = 3.
  EXPECT_FLOAT_EQ(Evaluate(eEase::OutQuad, -2.0f), 0.0f);
  EXPECT_FLOAT_EQ(Evaluate(eEase::OutQuad, 3.0f), 1.0f);
}

// Scans 1001 evenly spaced samples for the highest or lowest value. A peak can fall between two
// samples, so callers compare with a tolerance or a loose bound. With i_Param left at 0, OutBack
// still overshoots by its usual 10 %.
float Extreme(eEase i_Ease, bool i_Max, float i_Param = 0.0f) {
  float best = i_Max ? -1e9f : 1e9f;
  for (int i = 0; i <= 1000; ++i) {
    const float v = Evaluate(i_Ease, static_cast<float>(i) / 1000.0f, i_Param);
    best = i_Max ? std::max(best, v) : std::min(best, v);
  }
  return best;
}

TEST(Ease, BackAndElasticOvershootAndTheParameterScalesIt) {
  EXPECT_NEAR(Extreme(eEase::OutBack, true), 1.0999f, 1e-3f);  // the classic 10 % overshoot
  EXPECT_NEAR(Extreme(eEase::InBack, false), -0.0999f, 1e-3f);
  // A larger parameter must push the peak further out than the default does.
  EXPECT_GT(Extreme(eEase::OutBack, true, 3.0f), Extreme(eEase::OutBack, true));
  EXPECT_GT(Extreme(eEase::OutElastic, true), 1.3f);
  EXPECT_LT(Extreme(eEase::InElastic, false), -0.3f);
  EXPECT_GT(Extreme(eEase::OutElastic, true, 2.0f), Extreme(eEase::OutElastic, true));
  // Bounce never leaves [0, 1].
  EXPECT_LE(Extreme(eEase::OutBounce, true), 1.0f + 1e-6f);
  EXPECT_GE(Extreme(eEase::OutBounce, false), 0.0f);
}

}  // namespace
