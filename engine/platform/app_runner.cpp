/*
 * Runs the world's frames until the window asks to quit, the frame limit is reached or the
 * callback declines. Deadlines advance by a fixed period, not from the end of each frame, so small
 * waiting errors do not add up.
 */
#include "engine/platform/app_runner.h"

#include "engine/core/log.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace engine {

namespace {
double Now() {
  return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// Sleeps most of the wait, then spins the last millisecond: SDL_Delay overshoots by up to one.
void WaitUntil(double i_Deadline) {
  for (double left = i_Deadline - Now(); left > 0.0; left = i_Deadline - Now()) {
    // With 10.5 ms left this sleeps 9 ms, the fraction being cut off, and the loop measures again.
    if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000.0));
  }
}
}  // namespace

int RunWindowed(World& i_World, Window& i_Window, const RunOptions& i_Options) {
  PresentSystem* present = i_World.GetSystem<PresentSystem>();
  if (!present) present = &AttachWindow(i_World, i_Window);
  const bool screenshot = !i_Options.ScreenshotPath.empty();
  // A screenshot is taken on the last frame, so there must be one even when Frames is 0.
  const int frames = screenshot ? std::max(1, i_Options.Frames) : i_Options.Frames;

  double previous = Now();
  double deadline = previous;
  for (int frame = 1; !i_Window.QuitRequested(); ++frame) {
    double start = Now();
    float dt = i_Options.FixedDeltaTime > 0.0f ? i_Options.FixedDeltaTime : static_cast<float>(start - previous);
    previous = start;
    bool last = frames > 0 && frame >= frames;
    if (last && screenshot) present->RequestScreenshot(i_Options.ScreenshotPath);
    i_World.RunFrame(dt);
    if (last) return screenshot && !present->LastScreenshotOk() ? 1 : 0;
    if (i_Options.AfterFrame && !i_Options.AfterFrame(i_World)) return 0;

    int target = i_World.GetTime().TargetFrameRate;
    if (target > 0 && i_Options.FixedDeltaTime <= 0.0f) {
      double period = 1.0 / target;
      deadline += period;
      double now = Now();
      // Lag below one period is kept and shortens the following waits.
      if (deadline < now - period) deadline = now;  // fell behind: don't rush to catch up
      WaitUntil(deadline);
    }
  }
  return 0;
}

}  // namespace engine
