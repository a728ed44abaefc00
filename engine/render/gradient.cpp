/*
 * Samples keyed values over time and picks random values from ranges. Gradient and Curve share one
 * interpolation routine and differ only in how a key is split into time and value.
 */
#include "engine/render/gradient.h"

#include <algorithm>

namespace engine {

namespace {
template <class K, class V, class Get>
V EvaluateKeys(const std::vector<K>& i_Keys, float i_T, V i_Default, Get&& i_Get) {
  if (i_Keys.empty()) return i_Default;
  auto [t0, v0] = i_Get(i_Keys.front());
  if (i_T <= t0) return v0;
  for (size_t i = 1; i < i_Keys.size(); ++i) {
    auto [t1, v1] = i_Get(i_Keys[i]);
    if (i_T <= t1) {
      float span = t1 - t0;
      float f = span > 0.0f ? (i_T - t0) / span : 1.0f;
      return v0 + (v1 - v0) * f;
    }
    t0 = t1;
    v0 = v1;
  }
  return v0;
}

float Uniform01(std::mt19937& io_Random) { return std::uniform_real_distribution<float>(0.0f, 1.0f)(io_Random); }
}  // namespace

glm::vec4 Gradient::Evaluate(float i_T) const {
  return EvaluateKeys(Keys, i_T, glm::vec4(1.0f), [](const GradientKey& k) { return std::pair{k.Time, k.Color}; });
}

float Curve::Evaluate(float i_T) const {
  return EvaluateKeys(Keys, i_T, 1.0f, [](const glm::vec2& k) { return std::pair{k.x, k.y}; });
}

float FloatRange::Pick(std::mt19937& io_Random) const {
  // A constant range draws no random number, so it leaves the generator's sequence unchanged.
  return Min == Max ? Min : Min + (Max - Min) * Uniform01(io_Random);
}

glm::vec4 ColorRange::Pick(std::mt19937& io_Random) const {
  return Min == Max ? Min : glm::mix(Min, Max, Uniform01(io_Random));
}

}  // namespace engine
