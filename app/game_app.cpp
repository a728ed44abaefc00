#include "app/game_app.h"

#include "app/app_identity.h"
#include "app/play_trace.h"
#include "app/screenshot_key.h"
#include "app/startup_report.h"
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
#include "game/scene/boot_scene.h"
#include "game/scene/game_setup.h"
#include "game/scene/main_scene.h"
#include "sdk/core/game_config.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>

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
  const auto started = std::chrono::steady_clock::now();
  const bool picture = !i_Options.ScreenshotPath.empty();
  // A player's launch boots through the splash and the loading screen; a picture starts on the
  // level's start screen unless it asks for the boot.
  const bool boot = !picture || i_Options.Boot;
  // A picture or a timing needs no display: render offscreen unless a driver was chosen.
  if ((picture || i_Options.StartupReport) && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (!engine::Window::DisplayAvailable()) {
    std::fprintf(stderr,
                 "sawarena: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset).\n"
                 "  Play without a window:  sawarena --headless --levels 3\n"
                 "  Render offscreen:       SDL_VIDEODRIVER=offscreen sawarena --screenshot shot.png --frames 120\n");
    return 1;
  }
  GameSetupOptions setupOptions = SetupOptions(i_Options, false);
  // The sounds are made while the window opens and the splash shows; the device opens with the
  // first step of "Main".
  setupOptions.DeferAudio = boot;
  GameSetup setup(setupOptions);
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
  MainSceneOptions mainOptions;
  if (boot) {
    mainOptions.FirstSteps.emplace_back([&setup](engine::Scene&) { setup.StartAudio(); });
    mainOptions.LoadingScreen = true;
    RegisterBootScene(world);
  }
  RegisterMainScene(world, std::move(mainOptions));
  world.Scenes().LoadScene(boot ? k_BootSceneName : k_MainSceneName);
  if (i_Options.Autopilot) {
    engine::GameObject* pilot = engine::GameObject::Create("Autopilot");
    pilot->AddComponent<Autopilot>();
    engine::GameObject::DontDestroyOnLoad(pilot);  // the boot scene gives way to "Main"
  }
  engine::RunOptions run;
  if (picture) {
    run.ScreenshotPath = i_Options.ScreenshotPath;
    run.Frames = i_Options.Frames;
    run.FixedDeltaTime = 1.0f / 60.0f;
  }
  StartupReport report(started);
  std::optional<PlayTrace> trace;
  if (i_Options.Events) trace.emplace(std::cout);
  ScreenshotKey screenshots(setupOptions.DataFolder / "screenshots", [&trace](const std::string& i_Path, bool i_Ok) {
    if (trace) trace->Screenshot(i_Path, i_Ok);
  });
  run.AfterFrame = [&](engine::World& i_World) {
    if (!picture) screenshots.AfterFrame(i_World);
    if (trace) trace->AfterFrame(i_World);
    return !i_Options.StartupReport || report.AfterFrame(i_World, std::cout);
  };
  return engine::RunWindowed(world, window, run);
}

}  // namespace app
