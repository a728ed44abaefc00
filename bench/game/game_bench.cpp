// Whole-game speed headless: a standard level played by the autopilot, and the cost of one
// physics step of an arena as its rider count grows.
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "game/arena/level_template.h"
#include "game/core/game_manager.h"
#include "game/headless/autopilot.h"
#include "game/riders/player_controller.h"
#include "game/scene/game_setup.h"
#include "game/scene/main_scene.h"
#include "sdk/core/game_config.h"
#include "sdk/core/template_library.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>

namespace {

constexpr float k_Frame = 1.0f / 60.0f;

// The game runs on one thread: its own CPU time is the honest clock on a busy machine.
double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

std::filesystem::path Content() { return SA_BENCH_CONTENT_DIR; }

std::filesystem::path FreshData(const char* i_Name) {
  auto dir = std::filesystem::temp_directory_path() / i_Name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// The standard level: the player, 7 bots and 20 props on a 10 m half-size floor.
LevelDescription StandardLevel(int i_Bots) {
  LevelDescription level;
  level.Name = "Standard";
  level.Arena.HalfSize = 11.0f;
  level.BotCount = i_Bots;
  const ePropType types[] = {ePropType::Crate, ePropType::Barrel, ePropType::Pillar, ePropType::Tree};
  for (int i = 0; i < 20; ++i) {
    PropDescription prop;
    prop.Type = types[i % 4];
    prop.Position = {-8.0f + 4.0f * static_cast<float>(i % 5), -7.5f + 5.0f * static_cast<float>(i / 5)};
    prop.Health = 80.0f;
    level.Props.push_back(prop);
  }
  return level;
}

// A running game whose first level is i_Level.
struct Game {
  GameSetup Setup;
  engine::World World{engine::WorldOptions{true, k_Frame}};

  Game(const char* i_Data, LevelDescription i_Level, bool i_Autopilot)
      : Setup(GameSetupOptions{Content(), FreshData(i_Data), true}) {
    const std::string first = ZandorSDKSlim::GameConfig::Instance()->Levels.Levels.front();
    ZandorSDKSlim::TemplateLibrary::Register(first, [level = std::move(i_Level)](engine::Transform* i_Parent) {
      return BuildLevel(level, i_Parent);
    });
    engine::Random::InitState(1);
    GameSetup::AddSystems(World);
    World.AddSystem<engine::RenderSystem>();
    RegisterMainScene(World);
    World.Scenes().LoadScene(k_MainSceneName);
    if (i_Autopilot) engine::GameObject::Create("Autopilot")->AddComponent<Autopilot>();
  }
};

void BM_HeadlessLevel(benchmark::State& i_State) {
  double gameSeconds = 0.0, wallSeconds = 0.0;
  for (auto _ : i_State) {
    Game game("sa_bench_level", StandardLevel(7), true);
    bool over = false;
    engine::ScopedConnection won(ZandorSDKSlim::GameManagerBase::OnLevelCompleted, [&] { over = true; });
    engine::ScopedConnection lost(ZandorSDKSlim::GameManagerBase::OnLevelFailedNoContinue, [&] { over = true; });
    const double start = ThreadSeconds();
    const double startTime = game.World.GetTime().ElapsedTime;
    // Until the level is decided, and at most two minutes of game time.
    while (!over && game.World.GetTime().ElapsedTime - startTime < 120.0) game.World.RunFrame(k_Frame);
    const double wall = ThreadSeconds() - start;
    i_State.SetIterationTime(wall);  // the level's frames only, not building the game
    wallSeconds += wall;
    gameSeconds += game.World.GetTime().ElapsedTime - startTime;
  }
  i_State.counters["game_seconds"] = gameSeconds / static_cast<double>(i_State.iterations());
  i_State.counters["realtime_factor"] = wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0;
}
BENCHMARK(BM_HeadlessLevel)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

void BM_ArenaStep(benchmark::State& i_State) {
  const int riders = static_cast<int>(i_State.range(0));
  LevelDescription level = StandardLevel(riders - 1);
  level.Props.clear();
  Game game("sa_bench_step", level, false);
  // One frame is one physics step.
  game.World.GetTime().FixedDeltaTime = 0.02f;
  game.World.RunFrame(0.02f);
  auto* manager = ZandorSDKSlim::GameManager::Instance();
  // Riders on a grid 2 m apart, so a hundred of them fit the floor without overlapping.
  const auto& players = manager->Players();
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(players.size()))));
  for (size_t i = 0; i < players.size(); ++i) {
    const float x = -10.0f + 20.0f * static_cast<float>(i % side) / static_cast<float>(std::max(1, side - 1));
    const float z = -10.0f + 20.0f * static_cast<float>(i / side) / static_cast<float>(std::max(1, side - 1));
    players[i]->GetTransform().SetPosition({x, 0.05f, z});
  }
  manager->LevelStarted();
  for (int i = 0; i < 10; ++i) game.World.RunFrame(0.02f);
  for (auto _ : i_State) {
    game.World.GetTime().TimeScale = 1.0f;
    game.World.RunFrame(0.02f);
  }
  i_State.counters["riders"] = riders;
  i_State.counters["us_per_rider"] = benchmark::Counter(static_cast<double>(i_State.iterations()) * riders,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ArenaStep)->Arg(8)->Arg(32)->Arg(128)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
