#pragma once
// The one seeded random source of the game: one seed gives one game.
#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  static void InitState(uint32_t i_Seed);
  // Inclusive at both ends.
  static float Range(float i_Min, float i_Max);
  // Maximum exclusive; returns i_Min when the range is empty.
  static int Range(int i_Min, int i_Max);
  // In [0, 1], inclusive.
  static float Value();
  static std::mt19937& Generator();
};

}  // namespace engine
