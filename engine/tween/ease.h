#pragma once
// Ease curves: map a tween's linear progress t in [0, 1] to the eased fraction of its change.
// Every curve gives 0 at t = 0 and 1 at t = 1; Back and Elastic leave [0, 1] in between.
#include <cstdint>
#include <functional>

namespace engine {

enum class eEase : uint8_t {
  Unset = 0,  // the engine default, k_DefaultEase
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

inline constexpr eEase k_DefaultEase = eEase::OutQuad;
inline constexpr float k_DefaultBackOvershoot = 1.70158f;
inline constexpr float k_DefaultElasticAmplitude = 1.0f;
inline constexpr float k_DefaultElasticPeriod = 0.3f;  // InOutElastic uses 1.5 times this

// A custom curve; should give 0 at 0 and 1 at 1 (or the tween jumps at its ends).
using EaseCurve = std::function<float(float)>;

// i_Param is the overshoot of Back or the amplitude of Elastic (0: the default); i_Period is the
// period of Elastic (0: the default). Other curves ignore both.
float Evaluate(eEase i_Ease, float i_T, float i_Param = 0.0f, float i_Period = 0.0f);

// Human-readable name ("OutBack"), for logs and tools.
const char* EaseName(eEase i_Ease);

}  // namespace engine
