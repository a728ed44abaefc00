#pragma once
// The real-time driver: runs a world's frames in a window until it is closed, pacing frames by
// the target frame rate (Time::TargetFrameRate; vsync alone when it is -1) and feeding each
// frame the measured time since the previous one.
#include "engine/core/world.h"
#include "engine/platform/window.h"

#include <functional>
#include <string>

namespace engine {

struct RunOptions {
  // With a path: after Frames frames the finished frame is saved as a PNG and the run ends.
  std::string ScreenshotPath;
  int Frames = 0;  // 0 without a screenshot: until the window closes
  // > 0: every frame advances exactly this much and frames are not paced (pictures, tests).
  // unit: s.
  float FixedDeltaTime = 0.0f;
  // Called after every frame (drawn and presented); returning false ends the run.
  std::function<bool(World&)> AfterFrame;
};

// Returns the process exit code: 0, or 1 when the screenshot could not be written.
int RunWindowed(World& i_World, Window& i_Window, const RunOptions& i_Options = {});

}  // namespace engine
