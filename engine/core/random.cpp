/*
 * Draws from one shared generator, seeded with 12345 until InitState reseeds it, so the order of
 * calls shapes the results as much as the seed does.
 */
#include "engine/core/random.h"

namespace engine {
namespace {
std::mt19937& Engine() {
  static std::mt19937 s_Engine{12345u};
  return s_Engine;
}
}  // namespace

void Random::InitState(uint32_t i_Seed) { Engine().seed(i_Seed); }
std::mt19937& Random::Generator() { return Engine(); }

float Random::Value() {
  return static_cast<float>(static_cast<double>(Engine()()) / static_cast<double>(std::mt19937::max()));
}

float Random::Range(float i_Min, float i_Max) { return i_Min + (i_Max - i_Min) * Value(); }

int Random::Range(int i_Min, int i_Max) {
  if (i_Max <= i_Min) return i_Min;
  // Subtracting in 64 bits keeps a range wider than INT_MAX from overflowing.
  const auto span = static_cast<uint32_t>(static_cast<int64_t>(i_Max) - i_Min);
  // Rejection keeps the draw unbiased; stays deterministic for a given seed.
  const uint32_t limit = std::mt19937::max() - (std::mt19937::max() % span + 1) % span;
  // With a span of 10 the limit is 4294967289: the last 6 values are redrawn, as they would favour
  // remainders 0 to 5.
  uint32_t draw = Engine()();
  while (draw > limit) draw = Engine()();
  return static_cast<int>(static_cast<int64_t>(i_Min) + draw % span);
}

}  // namespace engine
