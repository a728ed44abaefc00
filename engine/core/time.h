#pragma once
// Frame timing of the running world. Units: seconds; frame rate in frames per second.
#include <cstdint>

namespace engine {

enum class eTimeKind { Scaled, Unscaled };

struct TimeState {
  float TimeScale = 1.0f;
  float DeltaTime = 0.0f;          // scaled; equals FixedDeltaTime inside fixed steps
  float UnscaledDeltaTime = 0.0f;
  float FixedDeltaTime = 0.02f;
  float MaximumDeltaTime = 1.0f / 3.0f;  // a long hitch never runs more fixed steps than this covers
  double ElapsedTime = 0.0;        // scaled game time since start
  double UnscaledTime = 0.0;
  double FixedTime = 0.0;
  uint64_t FrameCount = 0;
  int TargetFrameRate = -1;        // -1: as fast as the platform allows (vsync)
  bool InFixedStep = false;
  double FixedAccumulator = 0.0;
};

// Reads and writes the timing of the current world (World::Current()).
class Time {
 public:
  static float TimeScale();
  static void SetTimeScale(float i_Scale);
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static float FixedDeltaTime();
  static void SetFixedDeltaTime(float i_Seconds);
  static double ElapsedTime();
  static double UnscaledTime();
  static uint64_t FrameCount();
  static int TargetFrameRate();
  static void SetTargetFrameRate(int i_FramesPerSecond);
};

}  // namespace engine
