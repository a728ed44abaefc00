#include "app/game_app.h"

#include "app/app_identity.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/platform/app_runner.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/debug_overlay.h"
#include "engine/platform/screen.h"
#include "engine/platform/window.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/render_system.h"
#include "game/headless/autopilot.h"
#include "game/headless/headless_runner.h"
#include "game/scene/game_setup.h"
#include "game/scene/main_scene.h"
#include "sdk/core/game_config.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace app {
namespace {

// The shipped content: ./content when run from the project, else the folder beside the sources.
std::filesystem::path ContentRoot(const AppOptions& i_Options) {
  if (!i_Options.ContentDir.empty()) return i_Options.ContentDir;
  if (std::filesystem::exists("content/config/GameConfig.json")) return "content";
  return SA_SHIPPED_CONTENT_DIR;
}

GameSetupOptions SetupOptions(const AppOptions& i_Options, bool i_Headless) {
  GameSetupOptions setup;
  setup.ContentRoot = ContentRoot(i_Options);
  setup.DataFolder = engine::ResolveDataFolder(i_Options.DataDir, k_Organisation, k_DataFolderName);
  setup.RemoteConfigSource = i_Options.RemoteConfigSource;
  setup.Headless = i_Headless;
  setup.AdNetworkSeed = i_Options.Seed.value_or(i_Headless ? 1u : static_cast<uint32_t>(std::random_device{}()));
  return setup;
}

}  // namespace

int RunGameHeadless(const AppOptions& i_Options) {
  HeadlessRunOptions run;
  run.Levels = i_Options.Levels;
  run.Seed = i_Options.Seed.value_or(1);
  // Nothing is drawn, but the interface lays out (and the autopilot taps) for this screen.
  if (i_Options.Width > 0) engine::Screen::SetSize(i_Options.Width, i_Options.Height, engine::Screen::k_DefaultDpi);
  const HeadlessSummary summary = RunHeadless(SetupOptions(i_Options, true), run, std::cout);
  // A level that never ended is a failed run, not a short one.
  return summary.TimedOut > 0 ? 4 : 0;
}

int RunGameWindowed(const AppOptions& i_Options) {
  const bool picture = !i_Options.ScreenshotPath.empty();
  // A picture needs no display: render offscreen unless a driver was chosen.
  if (picture && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (!engine::Window::DisplayAvailable()) {
    std::fprintf(stderr,
                 "sawarena: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset).\n"
                 "  Play without a window:  sawarena --headless --levels 3\n"
                 "  Render offscreen:       SDL_VIDEODRIVER=offscreen sawarena --screenshot shot.png --frames 120\n");
    return 1;
  }
  GameSetup setup(SetupOptions(i_Options, false));
  engine::WindowOptions windowOptions;
  windowOptions.Title = k_WindowTitle;
  windowOptions.Width = i_Options.Width;
  windowOptions.Height = i_Options.Height;
  engine::Window window(windowOptions);
  engine::World world;
  engine::Random::InitState(i_Options.Seed.value_or(static_cast<uint32_t>(std::random_device{}())));
  GameSetup::AddSystems(world);
  world.AddSystem<engine::RenderSystem>(engine::gl::MakeGlRenderBackend());
  engine::AttachWindow(world, window);
  world.AddSystem<engine::DebugOverlay>(window);
  // The frame counter shows only in a development build with the debug switches on.
  engine::DebugOverlay::Show(ZandorSDKSlim::GameConfig::Instance()->Debug.ShowFPSCounter());
  RegisterMainScene(world);
  world.Scenes().LoadScene(k_MainSceneName);
  if (i_Options.Autopilot) engine::GameObject::Create("Autopilot")->AddComponent<Autopilot>();
  engine::RunOptions run;
  if (picture) {
    run.ScreenshotPath = i_Options.ScreenshotPath;
    run.Frames = i_Options.Frames;
    run.FixedDeltaTime = 1.0f / 60.0f;
  }
  return engine::RunWindowed(world, window, run);
}

}  // namespace app
