/*
 * Static shortcuts that look up the current world on each call and read or write its TimeState
 * directly, so another world becoming current changes the clock they show.
 */
#include "engine/core/time.h"

#include "engine/core/world.h"

#include <algorithm>

namespace engine {

float Time::TimeScale() { return World::Current().GetTime().TimeScale; }
// Negative scales become 0, which stops scaled time while unscaled time runs on.
void Time::SetTimeScale(float i_Scale) { World::Current().GetTime().TimeScale = std::max(0.0f, i_Scale); }
float Time::DeltaTime() { return World::Current().GetTime().DeltaTime; }
float Time::UnscaledDeltaTime() { return World::Current().GetTime().UnscaledDeltaTime; }
float Time::FixedDeltaTime() { return World::Current().GetTime().FixedDeltaTime; }
// The floor keeps the step above zero: the fixed loop in World::RunFrame subtracts this value
// until too little time is left, and would never end with 0.
void Time::SetFixedDeltaTime(float i_Seconds) {
  World::Current().GetTime().FixedDeltaTime = std::max(0.0001f, i_Seconds);
}
double Time::ElapsedTime() { return World::Current().GetTime().ElapsedTime; }
double Time::UnscaledTime() { return World::Current().GetTime().UnscaledTime; }
uint64_t Time::FrameCount() { return World::Current().GetTime().FrameCount; }
int Time::TargetFrameRate() { return World::Current().GetTime().TargetFrameRate; }
void Time::SetTargetFrameRate(int i_FramesPerSecond) { World::Current().GetTime().TargetFrameRate = i_FramesPerSecond; }

}  // namespace engine
