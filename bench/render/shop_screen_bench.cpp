// bench_render, the shop:
//   BM_ShopScreen      a frame of the skin shop open in the real "Main" scene at 1080 × 1920: the
//                      Common tab's grid of thumbnails, the stand with its dancing model and the
//                      interface; counter budget_fraction (main-thread CPU time per frame ÷ 16.7 ms,
//                      goal at most 0.25).
//   BM_ShopThumbnails  every item of the catalogue drawn once into its thumbnail (models built,
//                      drawn by their own cameras alone, then removed; the GPU finished), not
//                      the screen's frame around them; counters total_ms and budget_fraction
//                      (÷ 100 ms, goal below 1), process_cpu_ms (every thread, the software
//                      rasteriser's too: steadier than wall time on a busy machine).
#include "game/scene/game_setup.h"
#include "game/scene/main_scene.h"

#include "sdk/shop/item_thumbnail_camera.h"
#include "sdk/shop/shop_data.h"
#include "sdk/shop/shop_manager.h"

#include "engine/core/random.h"
#include "engine/platform/window.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/render_system.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>

namespace {

namespace Shop = ZandorSDKSlim::Shop;

constexpr double k_FrameBudgetSeconds = 1.0 / 60.0;
constexpr double k_ThumbnailBudgetSeconds = 0.1;

double ProcessSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::filesystem::path ContentFolder() {
  const char* content = std::getenv("SA_TEST_CONTENT");
  return content ? std::filesystem::path(content) : std::filesystem::path("content");
}

// The game in an offscreen window on a fresh data folder, its skin shop open.
struct ShopScene {
  std::filesystem::path Data;
  std::unique_ptr<engine::Window> Window;
  std::unique_ptr<GameSetup> Setup;
  std::unique_ptr<engine::World> World;

  bool Open(benchmark::State& io_State) {
    try {
      Window = std::make_unique<engine::Window>(engine::WindowOptions{"bench", 1080, 1920, false, false, 4});
    } catch (const engine::WindowError& e) {
      io_State.SkipWithError(e.what());
      return false;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "sa_bench_shop_XXXXXX").string();
    if (!mkdtemp(pattern.data())) return false;
    Data = pattern;
    Setup = std::make_unique<GameSetup>(GameSetupOptions{ContentFolder(), Data, false});
    engine::Random::InitState(1);
    World = std::make_unique<engine::World>(engine::WorldOptions{false, 1.0f / 60.0f});
    GameSetup::AddSystems(*World);
    World->AddSystem<engine::RenderSystem>(engine::gl::MakeGlRenderBackend());
    engine::AttachWindow(*World, *Window);
    RegisterMainScene(*World);
    World->Scenes().LoadScene(k_MainSceneName);
    Frames(3);
    Shop::ShopManager::Instance()->Open(Shop::eItemType::Skin);
    Frames(90);  // the grid's entry wave over, every picture drawn
    glFinish();
    return true;
  }
  void Frames(int i_Count) {
    for (int i = 0; i < i_Count; ++i) World->RunFrame(1.0f / 60.0f);
  }
  ~ShopScene() {
    World.reset();
    Setup.reset();
    Window.reset();
    std::error_code ignored;
    if (!Data.empty()) std::filesystem::remove_all(Data, ignored);
  }
};

void BM_ShopScreen(benchmark::State& state) {
  ShopScene scene;
  if (!scene.Open(state)) return;
  double cpu = 0.0;
  int64_t frames = 0;
  for (auto _ : state) {
    const double start = ThreadSeconds();
    scene.World->RunFrame(1.0f / 60.0f);
    cpu += ThreadSeconds() - start;
    ++frames;
    state.PauseTiming();
    glFinish();  // one frame in flight at most, as on a device with vsync
    state.ResumeTiming();
  }
  state.counters["budget_fraction"] = frames ? cpu / static_cast<double>(frames) / k_FrameBudgetSeconds : 0.0;
  state.counters["cpu_ms_per_frame"] = frames ? cpu / static_cast<double>(frames) * 1000.0 : 0.0;
}
BENCHMARK(BM_ShopScreen)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ShopThumbnails(benchmark::State& state) {
  ShopScene scene;
  if (!scene.Open(state)) return;
  Shop::ShopData* data = Shop::ShopManager::ShopsData();
  auto* studio = Shop::ItemThumbnailCamera::Instance();
  std::vector<const Shop::ItemData*> items;
  for (const Shop::eItemType type : {Shop::eItemType::Skin, Shop::eItemType::Weapon})
    for (const Shop::ItemData* item : data->ShopItems.GetItemList(type)) items.push_back(item);
  studio->Prepare(items);
  scene.Frames(2);
  glFinish();
  double total = 0.0;
  double processCpu = 0.0;
  double mainCpu = 0.0;
  int64_t runs = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ProcessSeconds();
    const double threadStart = ThreadSeconds();
    for (const Shop::ItemData* item : items) studio->Redraw(*item);
    studio->DrawPendingShots();
    glFinish();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    processCpu += ProcessSeconds() - cpuStart;
    mainCpu += ThreadSeconds() - threadStart;
    ++runs;
    state.PauseTiming();
    if (studio->PendingShots() != 0) state.SkipWithError("a thumbnail was left undrawn");
    scene.Frames(1);  // the removed models and cameras go
    glFinish();
    state.ResumeTiming();
  }
  state.counters["items"] = static_cast<double>(items.size());
  state.counters["total_ms"] = runs ? total / static_cast<double>(runs) * 1000.0 : 0.0;
  state.counters["budget_fraction"] = runs ? total / static_cast<double>(runs) / k_ThumbnailBudgetSeconds : 0.0;
  state.counters["process_cpu_ms"] = runs ? processCpu / static_cast<double>(runs) * 1000.0 : 0.0;
  state.counters["main_cpu_ms"] = runs ? mainCpu / static_cast<double>(runs) * 1000.0 : 0.0;
}
BENCHMARK(BM_ShopThumbnails)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
