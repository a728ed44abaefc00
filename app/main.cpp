// sawarena: plays in a window; --headless runs without one; --screenshot renders offscreen.
#include "app/demo_scene.h"
#include "app/options.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/platform/app_runner.h"
#include "engine/platform/debug_overlay.h"
#include "engine/platform/input.h"
#include "engine/platform/window.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>

namespace {

constexpr float k_HeadlessDemoSeconds = 3.0f;

int RunHeadless(const app::AppOptions& i_Options) {
  engine::World world(engine::WorldOptions{true, 1.0f / 60.0f});
  world.AddSystem<engine::InputSystem>();
  world.AddSystem<engine::RenderSystem>();  // the null backend: components run, nothing is drawn
  engine::Random::InitState(i_Options.Seed.value_or(1));
  app::BuildDemoScene(world);
  world.Step(k_HeadlessDemoSeconds);
  int particles = 0;
  for (auto* ps : world.FindObjectsOfType<engine::ParticleSystem>()) particles += ps->ParticleCount();
  nlohmann::json line = {{"event", "demo"},
                         {"frames", world.GetTime().FrameCount},
                         {"seconds", world.GetTime().UnscaledTime},
                         {"objects", world.ObjectCount()},
                         {"particles", particles},
                         {"seed", i_Options.Seed.value_or(1)}};
  std::cout << line.dump() << std::endl;
  return 0;
}

int RunWindowed(const app::AppOptions& i_Options) {
  const bool picture = !i_Options.ScreenshotPath.empty();
  // A picture needs no display: render offscreen unless a driver was chosen.
  if (picture && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (!engine::Window::DisplayAvailable()) {
    std::fprintf(stderr,
                 "sawarena: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset).\n"
                 "  Run without a window:  sawarena --headless\n"
                 "  Render offscreen:      SDL_VIDEODRIVER=offscreen sawarena --screenshot shot.png --frames 60\n");
    return 1;
  }
  engine::Window window;
  engine::World world;
  engine::Random::InitState(i_Options.Seed.value_or(1));
  world.AddSystem<engine::RenderSystem>(engine::gl::MakeGlRenderBackend());
  engine::AttachWindow(world, window);
  world.AddSystem<engine::DebugOverlay>(window);
  world.GetTime().TargetFrameRate = 60;
  app::BuildDemoScene(world);
  engine::RunOptions run;
  if (picture) {
    run.ScreenshotPath = i_Options.ScreenshotPath;
    run.Frames = i_Options.Frames;
    run.FixedDeltaTime = 1.0f / 60.0f;
  }
  return engine::RunWindowed(world, window, run);
}

}  // namespace

int main(int argc, char** argv) {
  app::ParseResult parsed = app::ParseOptions(argc, argv);
  if (!parsed.Ok()) {
    std::fprintf(stderr, "sawarena: %s\nRun 'sawarena --help' for the flags.\n", parsed.Error.c_str());
    return 2;
  }
  const app::AppOptions& options = parsed.Options;
  if (options.Help) {
    std::fputs(app::UsageText().c_str(), stdout);
    return 0;
  }
  try {
    return options.Headless ? RunHeadless(options) : RunWindowed(options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "sawarena: %s\n", e.what());
    return 1;
  }
}
