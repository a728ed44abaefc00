/*
 * Turns a clamped progress value into an eased fraction with closed formulas, one switch case per
 * curve. The power, bounce and elastic families share small helpers, while the other curves are
 * written out in place. Nothing is stored between calls, so the result depends on the arguments
 * alone. InOut curves are built from two halves that meet at 0.5, and formulas that would miss 0
 * or 1 at an end return that end directly.
 */
#include "engine/tween/ease.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float k_Pi = 3.14159265358979f;

// Four parabolas of equal steepness, each shifted so that neighbours meet at 1, the floor of the
// bounce. The added constants are the lowest points of the later arcs. At t = 2/2.75 the second
// arc has offset 0.5/2.75, giving 0.25 + 0.75 = 1. Changing one constant alone opens a jump.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Amplitude below 1 cannot reach the end value; it is raised to 1 as the classic curves do.
struct ElasticShape {
  float Amplitude;
  float Period;
  float Shift;
};
// Shift is the phase at which the sine equals -1/Amplitude at time zero, so OutElastic starts at 1
// - 1 = 0. With amplitude 1 and period 0.3, asin(1) is a quarter turn and Shift is 0.075. The
// raise to 1 also keeps the asin argument within its domain.
ElasticShape Elastic(float i_Amplitude, float i_Period) {
  const float a = std::max(1.0f, i_Amplitude);
  return {a, i_Period, i_Period / (2.0f * k_Pi) * std::asin(1.0f / a)};
}

float Power(float t, int n) {
  float r = 1.0f;
  for (int i = 0; i < n; ++i) r *= t;
  return r;
}
float InPow(float t, int n) { return Power(t, n); }
float OutPow(float t, int n) { return 1.0f - Power(1.0f - t, n); }
// The factor 2^(n-1) makes the first half reach 0.5 at the middle, where the second half begins.
// For n = 2, t = 0.5 gives 2 * 0.25 = 0.5 and t = 0.75 gives 1 - 0.25 / 2 = 0.875.
float InOutPow(float t, int n) {
  return t < 0.5f ? Power(2.0f, n - 1) * Power(t, n) : 1.0f - Power(-2.0f * t + 2.0f, n) / 2.0f;
}

}  // namespace

float Evaluate(eEase i_Ease, float i_T, float i_Param, float i_Period) {
  const float t = std::clamp(i_T, 0.0f, 1.0f);
  // Zero stands for "use the default", so an overshoot of exactly 0 cannot be requested.
  const float s = i_Param != 0.0f ? i_Param : k_DefaultBackOvershoot;
  const float amplitude = i_Param != 0.0f ? i_Param : k_DefaultElasticAmplitude;
  switch (i_Ease == eEase::Unset ? k_DefaultEase : i_Ease) {
    case eEase::Unset:
    case eEase::Linear: return t;
    case eEase::InSine: return 1.0f - std::cos(t * k_Pi / 2.0f);
    case eEase::OutSine: return std::sin(t * k_Pi / 2.0f);
    case eEase::InOutSine: return -(std::cos(k_Pi * t) - 1.0f) / 2.0f;
    case eEase::InQuad: return InPow(t, 2);
    case eEase::OutQuad: return OutPow(t, 2);
    case eEase::InOutQuad: return InOutPow(t, 2);
    case eEase::InCubic: return InPow(t, 3);
    case eEase::OutCubic: return OutPow(t, 3);
    case eEase::InOutCubic: return InOutPow(t, 3);
    case eEase::InQuart: return InPow(t, 4);
    case eEase::OutQuart: return OutPow(t, 4);
    case eEase::InOutQuart: return InOutPow(t, 4);
    case eEase::InQuint: return InPow(t, 5);
    case eEase::OutQuint: return OutPow(t, 5);
    case eEase::InOutQuint: return InOutPow(t, 5);
    // The power alone would give 2^-10, about 0.001, at t = 0, hence the exact start value.
    // OutExpo has the same gap at t = 1.
    case eEase::InExpo: return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
    case eEase::OutExpo: return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
    case eEase::InOutExpo:
      if (t <= 0.0f) return 0.0f;
      if (t >= 1.0f) return 1.0f;
      return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
    // The max keeps rounding from passing a negative number to sqrt, which would return NaN.
    case eEase::InCirc: return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t));
    case eEase::OutCirc: return std::sqrt(std::max(0.0f, 1.0f - (t - 1.0f) * (t - 1.0f)));
    case eEase::InOutCirc:
      return t < 0.5f ? (1.0f - std::sqrt(std::max(0.0f, 1.0f - 4.0f * t * t))) / 2.0f
                      : (std::sqrt(std::max(0.0f, 1.0f - (2.0f - 2.0f * t) * (2.0f - 2.0f * t))) + 1.0f) / 2.0f;
    case eEase::InBack: return (s + 1.0f) * t * t * t - s * t * t;
    case eEase::OutBack: {
      const float u = t - 1.0f;
      return 1.0f + (s + 1.0f) * u * u * u + s * u * u;
    }
    case eEase::InOutBack: {
      // Both halves use this enlarged overshoot. They meet whatever its value: at t = 0.5 either
      // formula reduces to 0.5 because c cancels out.
      const float c = s * 1.525f;
      if (t < 0.5f) {
        const float u = 2.0f * t;
        return u * u * ((c + 1.0f) * u - c) / 2.0f;
      }
      const float u = 2.0f * t - 2.0f;
      return (u * u * ((c + 1.0f) * u + c) + 2.0f) / 2.0f;
    }
    case eEase::InElastic: {
      if (t <= 0.0f) return 0.0f;
      if (t >= 1.0f) return 1.0f;
      const ElasticShape e = Elastic(amplitude, i_Period > 0.0f ? i_Period : k_DefaultElasticPeriod);
      const float u = t - 1.0f;
      return -(e.Amplitude * std::pow(2.0f, 10.0f * u) * std::sin((u - e.Shift) * 2.0f * k_Pi / e.Period));
    }
    case eEase::OutElastic: {
      if (t <= 0.0f) return 0.0f;
      if (t >= 1.0f) return 1.0f;
      const ElasticShape e = Elastic(amplitude, i_Period > 0.0f ? i_Period : k_DefaultElasticPeriod);
      return e.Amplitude * std::pow(2.0f, -10.0f * t) * std::sin((t - e.Shift) * 2.0f * k_Pi / e.Period) + 1.0f;
    }
    case eEase::InOutElastic: {
      if (t <= 0.0f) return 0.0f;
      if (t >= 1.0f) return 1.0f;
      const ElasticShape e = Elastic(amplitude, i_Period > 0.0f ? i_Period : k_DefaultElasticPeriod * 1.5f);
      // u runs from -1 to 1, with the wave growing up to u = 0 and fading after it. At u = 0 the
      // sine is -1/Amplitude, so both branches give 0.5.
      const float u = 2.0f * t - 1.0f;
      const float wave = std::sin((u - e.Shift) * 2.0f * k_Pi / e.Period);
      if (u < 0.0f) return -0.5f * e.Amplitude * std::pow(2.0f, 10.0f * u) * wave;
      return 0.5f * e.Amplitude * std::pow(2.0f, -10.0f * u) * wave + 1.0f;
    }
    case eEase::InBounce: return 1.0f - OutBounce(1.0f - t);
    case eEase::OutBounce: return OutBounce(t);
    case eEase::InOutBounce:
      return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
  }
  // Reached only by a value outside the enumerators, which then behaves as Linear.
  return t;
}

const char* EaseName(eEase i_Ease) {
  switch (i_Ease) {
    case eEase::Unset: return "Unset";
    case eEase::Linear: return "Linear";
    case eEase::InSine: return "InSine";
    case eEase::OutSine: return "OutSine";
    case eEase::InOutSine: return "InOutSine";
    case eEase::InQuad: return "InQuad";
    case eEase::OutQuad: return "OutQuad";
    case eEase::InOutQuad: return "InOutQuad";
    case eEase::InCubic: return "InCubic";
    case eEase::OutCubic: return "OutCubic";
    case eEase::InOutCubic: return "InOutCubic";
    case eEase::InQuart: return "InQuart";
    case eEase::OutQuart: return "OutQuart";
    case eEase::InOutQuart: return "InOutQuart";
    case eEase::InQuint: return "InQuint";
    case eEase::OutQuint: return "OutQuint";
    case eEase::InOutQuint: return "InOutQuint";
    case eEase::InExpo: return "InExpo";
    case eEase::OutExpo: return "OutExpo";
    case eEase::InOutExpo: return "InOutExpo";
    case eEase::InCirc: return "InCirc";
    case eEase::OutCirc: return "OutCirc";
    case eEase::InOutCirc: return "InOutCirc";
    case eEase::InBack: return "InBack";
    case eEase::OutBack: return "OutBack";
    case eEase::InOutBack: return "InOutBack";
    case eEase::InElastic: return "InElastic";
    case eEase::OutElastic: return "OutElastic";
    case eEase::InOutElastic: return "InOutElastic";
    case eEase::InBounce: return "InBounce";
    case eEase::OutBounce: return "OutBounce";
    case eEase::InOutBounce: return "InOutBounce";
  }
  return "?";
}

}  // namespace engine
