// Whole-game speed headless: a standard level played by the autopilot, and the cost of one
// physics step of an arena as its rider count grows.
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "game/arena/level_template.h"
#include "game/flow/game_manager.h"
#include "game/headless/autopilot.h"
#include "game/headless/headless_runner.h"
#include "game/play/player_controller.h"
#include "game/scene/game_setup.h"
#include "game/scene/main_scene.h"
#include "sdk/core/game_config.h"
#include "sdk/core/template_library.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>

namespace {

const float k_Frame = HeadlessRunOptions{}.FrameTime;  // as `sawarena --headless` runs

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

  Game(const char* i_Data, LevelDescription i_Level, bool i_Autopilot, uint32_t i_Seed = 1)
      : Setup(GameSetupOptions{Content(), FreshData(i_Data), true}) {
    const std::string first = ZandorSDKSlim::GameConfig::Instance()->Levels.Levels.front();
    ZandorSDKSlim::TemplateLibrary::Register(first, [level = std::move(i_Level)](engine::Transform* i_Parent) {
      return BuildLevel(level, i_Parent);
    });
    engine::Random::InitState(i_Seed);
    GameSetup::AddSystems(World);
    World.AddSystem<engine::RenderSystem>();
    RegisterMainScene(World);
    World.Scenes().LoadScene(k_MainSceneName);
    if (i_Autopilot) engine::GameObject::Create("Autopilot")->AddComponent<Autopilot>();
  }
};

void BM_HeadlessLevel(benchmark::State& i_State) {
  double gameSeconds = 0.0, wallSeconds = 0.0;
  uint32_t seed = 0;
  for (auto _ : i_State) {
    // A fight is chaotic: one seed's level may be over in seconds, another's take a minute.
    // Several seeds give a figure that a small change elsewhere does not swing.
    Game game("sa_bench_level", StandardLevel(7), true, ++seed);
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
BENCHMARK(BM_HeadlessLevel)->Unit(benchmark::kMillisecond)->Iterations(24)->UseManualTime();

// Riders on an even grid over the floor, each in a cell of the standard level's room.
void PlaceOnGrid(const std::vector<engine::Ref<PlayerController>>& i_Riders, float i_HalfSize) {
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(i_Riders.size()))));
  const float half = i_HalfSize - 1.0f;
  for (size_t i = 0; i < i_Riders.size(); ++i) {
    const float u = static_cast<float>(i % side) / static_cast<float>(std::max(1, side - 1));
    const float v = static_cast<float>(i / side) / static_cast<float>(std::max(1, side - 1));
    i_Riders[i]->GetTransform().SetPosition({half * (2.0f * u - 1.0f), 0.05f, half * (2.0f * v - 1.0f)});
  }
}

// The timed steps of an arena, kept out of line so a profiler can count them alone.
[[gnu::noinline]] void RunArenaSteps(engine::World& io_World, int i_Steps) {
  for (int i = 0; i < i_Steps; ++i) {
    io_World.GetTime().TimeScale = 1.0f;  // no slow motion: every frame is a whole step
    io_World.RunFrame(0.02f);
  }
}

void BM_ArenaStep(benchmark::State& i_State) {
  const int riders = static_cast<int>(i_State.range(0));
  LevelDescription level = StandardLevel(riders - 1);
  level.Props.clear();
  // The floor grows with the crowd, so every rider has the standard level's room: what grows
  // is the number of riders, not how often each one meets another.
  level.Arena.HalfSize = 11.0f * std::sqrt(static_cast<float>(riders) / 8.0f);
  Game game("sa_bench_step", level, false);
  // Saws that bite but do no harm: every step of the run has all its riders driving and
  // fighting, instead of a crowd that thins out into ragdolls.
  auto& gamePlay = ZandorSDKSlim::GameConfig::Instance()->GamePlay;
  gamePlay.PlayerDamage = gamePlay.BotDamage = gamePlay.PlayerDamageCombo = 0.0f;
  // One frame is one physics step.
  game.World.GetTime().FixedDeltaTime = 0.02f;
  game.World.RunFrame(0.02f);
  auto* manager = ZandorSDKSlim::GameManager::Instance();
  PlaceOnGrid(manager->Players(), level.Arena.HalfSize);
  manager->LevelStarted();
  for (int i = 0; i < 10; ++i) game.World.RunFrame(0.02f);
  constexpr int k_StepsPerPlacement = 50;  // a second of game time
  double stepSeconds = 0.0;
  for (auto _ : i_State) {
    // Bots chase rivals picked anywhere on the floor, and riders that cannot die gather in
    // piles that grow with the floor. Back on the grid every second, the crowd keeps the
    // standard level's density and each rider meets as many others at any crowd size.
    PlaceOnGrid(manager->Players(), level.Arena.HalfSize);
    const double start = ThreadSeconds();
    RunArenaSteps(game.World, k_StepsPerPlacement);
    const double seconds = ThreadSeconds() - start;
    i_State.SetIterationTime(seconds);
    stepSeconds += seconds;
  }
  const double steps = static_cast<double>(i_State.iterations()) * k_StepsPerPlacement;
  i_State.counters["riders"] = riders;
  i_State.counters["us_per_step"] = 1e6 * stepSeconds / steps;
  i_State.counters["us_per_rider"] = 1e6 * stepSeconds / steps / riders;
}
// The same 10 s of fight for every crowd size.
BENCHMARK(BM_ArenaStep)->Arg(8)->Arg(32)->Arg(128)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

// The dearest thing in a fight: thrown riders. One step of an arena where all the bots have
// just been cut and fly off as ragdolls, over the 7 s they are simulated.
void BM_RagdollStep(benchmark::State& i_State) {
  const int bots = static_cast<int>(i_State.range(0));
  double stepSeconds = 0.0;
  int64_t steps = 0;
  for (auto _ : i_State) {
    LevelDescription level = StandardLevel(bots);
    level.Props.clear();
    Game game("sa_bench_ragdoll", level, false);
    game.World.GetTime().FixedDeltaTime = 0.02f;
    game.World.RunFrame(0.02f);
    auto* manager = ZandorSDKSlim::GameManager::Instance();
    manager->LevelStarted();
    game.World.RunFrame(0.02f);
    for (const auto& rider : manager->Players())
      if (rider && rider->IsBot) rider->GotCut();
    const double start = ThreadSeconds();
    for (int i = 0; i < 350; ++i) game.World.RunFrame(0.02f);
    const double seconds = ThreadSeconds() - start;
    stepSeconds += seconds;
    steps += 350;
    i_State.SetIterationTime(seconds);
  }
  i_State.counters["us_per_step"] = 1e6 * stepSeconds / static_cast<double>(steps);
  i_State.counters["us_per_ragdoll_step"] = 1e6 * stepSeconds / static_cast<double>(steps) / bots;
}
BENCHMARK(BM_RagdollStep)->Arg(1)->Arg(7)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
