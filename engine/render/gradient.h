#pragma once
// Values over a normalised time t in [0, 1]: colour gradients and scalar curves (particles over
// their life, trails along their length), and random ranges for particle start values.
#include <glm/glm.hpp>

#include <random>
#include <vector>

namespace engine {

struct GradientKey {
  float Time = 0.0f;  // 0..1
  glm::vec4 Color{1.0f};
};

// Piecewise-linear colour (with alpha) through keys sorted by time.
struct Gradient {
  std::vector<GradientKey> Keys;
  glm::vec4 Evaluate(float i_T) const;
  static Gradient Constant(glm::vec4 i_Color) { return Gradient{{{0.0f, i_Color}}}; }
  static Gradient Between(glm::vec4 i_Start, glm::vec4 i_End) { return Gradient{{{0.0f, i_Start}, {1.0f, i_End}}}; }
};

// Piecewise-linear scalar through (time, value) keys sorted by time.
struct Curve {
  std::vector<glm::vec2> Keys;
  float Evaluate(float i_T) const;
  static Curve Constant(float i_Value) { return Curve{{{0.0f, i_Value}}}; }
  static Curve Between(float i_Start, float i_End) { return Curve{{{0.0f, i_Start}, {1.0f, i_End}}}; }
};

// A value picked uniformly between Min and Max (equal for a constant).
struct FloatRange {
  float Min = 0.0f;
  float Max = 0.0f;
  FloatRange() = default;
  FloatRange(float i_Value) : Min(i_Value), Max(i_Value) {}  // NOLINT: constants read naturally
  FloatRange(float i_Min, float i_Max) : Min(i_Min), Max(i_Max) {}
  float Pick(std::mt19937& io_Random) const;
};

struct ColorRange {
  glm::vec4 Min{1.0f};
  glm::vec4 Max{1.0f};
  ColorRange() = default;
  ColorRange(glm::vec4 i_Color) : Min(i_Color), Max(i_Color) {}  // NOLINT
  ColorRange(glm::vec4 i_Min, glm::vec4 i_Max) : Min(i_Min), Max(i_Max) {}
  glm::vec4 Pick(std::mt19937& io_Random) const;
};

}  // namespace engine
