// bench_render: CPU cost of drawing a frame in the offscreen GL context at phone resolution.
//   BM_RenderFrame   500 lit low-poly meshes (10 meshes × 5 materials, some turning), the sun with soft
//                    shadows, 1080 × 1920 with MSAA 4×; counters draw_calls and budget_fraction
//                    (main-thread CPU time per frame ÷ 16.7 ms). Over it 200 interface elements
//                    (100 buttons with labels; one label changes every frame, so the canvas is
//                    rebuilt every frame); draw_calls counts 3D and interface, ui_draw_calls the
//                    interface alone.
//   BM_RenderFrameEngine  the same frames without GL: the engine's own share of that CPU time
//                    (update, visibility, batching, instance data), which on llvmpipe is hidden
//                    under the software rasteriser's vertex work on the same thread.
//   BM_RenderCollect the same scene's visibility and batching alone.
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <ctime>
#include <memory>
#include <string>

namespace {

using namespace engine;

constexpr int k_Meshes = 500;
constexpr double k_FrameBudgetSeconds = 1.0 / 60.0;

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

class Spin : public Component {
 public:
  void Update() override { GetTransform().Rotate(glm::vec3(0.0f, 90.0f * Time::DeltaTime(), 0.0f)); }
};

// An arena-sized field of props: a floor and 500 lit meshes seen by a camera from above.
void BuildScene(int i_Meshes) {
  GameObject* cameraObject = GameObject::Create("Camera");
  cameraObject->SetTag("MainCamera");
  Camera* camera = cameraObject->AddComponent<Camera>();
  camera->FieldOfView = 55.0f;
  cameraObject->GetTransform().SetPosition({0.0f, 22.0f, -20.0f});
  cameraObject->GetTransform().LookAt({0.0f, 0.0f, 2.0f});
  GameObject* sun = GameObject::Create("Sun");
  sun->AddComponent<Light>();
  sun->GetTransform().SetEulerAngles({50.0f, -30.0f, 0.0f});

  auto floor = Material::Create({0.93f, 0.91f, 0.86f, 1.0f});
  GameObject* ground = GameObject::Create("Floor");
  ground->AddComponent<MeshRenderer>(Mesh::Create(MakeBox({40.0f, 0.4f, 40.0f})), floor);
  ground->GetTransform().SetPosition({0.0f, -0.2f, 0.0f});

  std::vector<std::shared_ptr<Mesh>> meshes = {
      Mesh::Create(MakeBox(glm::vec3(1.0f))),          Mesh::Create(MakeSphere(0.5f, 12, 8, true)),
      Mesh::Create(MakeCylinder(0.4f, 1.0f, 8, true)), Mesh::Create(MakeCapsule(0.3f, 1.2f, 8, 2)),
      Mesh::Create(MakeBarrel()),                      Mesh::Create(MakeToothedDisc()),
      Mesh::Create(MakeTree()),                        Mesh::Create(MakeSphere(0.5f, 10, 6, true)),
      Mesh::Create(MakeCylinder(0.5f, 0.3f, 12, true)), Mesh::Create(MakeBox({0.5f, 1.5f, 0.5f}))};
  std::vector<std::shared_ptr<Material>> materials;
  const glm::vec4 colours[] = {{1.0f, 0.54f, 0.24f, 1}, {0.18f, 0.77f, 0.71f, 1}, {1.0f, 0.36f, 0.56f, 1},
                               {1.0f, 0.82f, 0.25f, 1}, {0.61f, 0.48f, 1.0f, 1}};
  for (const glm::vec4& c : colours) materials.push_back(Material::Create(c));
  for (int i = 0; i < i_Meshes; ++i) {
    GameObject* go = GameObject::Create("Prop");
    const auto& mesh = meshes[static_cast<size_t>(i) % meshes.size()];
    auto* r = go->AddComponent<MeshRenderer>(mesh, materials[static_cast<size_t>(i / 10) % materials.size()]);
    if (mesh->SubMeshCount() > 1) r->SetSharedMaterials({materials[3], materials[1]});
    const int gx = i % 25;
    const int gz = i / 25;
    go->GetTransform().SetPosition({(static_cast<float>(gx) - 12.0f) * 1.3f, 0.5f, (static_cast<float>(gz) - 8.0f) * 1.3f});
    if (i % 5 == 0) go->AddComponent<Spin>();
  }
}

// A menu-like overlay: 100 rounded buttons with soft shadows, each with a label. Returns the
// label that the frame loop rewrites.
Text* BuildInterface() {
  GameObject* root = GameObject::CreateWith<RectTransform>("Canvas");
  root->AddComponent<Canvas>();
  root->AddComponent<CanvasScaler>();
  auto sprite = Sprite::RoundedRect(24);
  sprite->HasShadow = true;
  Text* first = nullptr;
  for (int i = 0; i < 100; ++i) {
    GameObject* button = GameObject::CreateWith<RectTransform>("Button", &root->GetTransform());
    auto& rect = static_cast<RectTransform&>(button->GetTransform());
    rect.SetAnchors({0, 0}, {0, 0});
    rect.SetSizeDelta({190, 70});
    rect.SetAnchoredPosition({110.0f + static_cast<float>(i % 5) * 215.0f, 120.0f + static_cast<float>(i / 5) * 88.0f});
    button->AddComponent<Image>()->SetSprite(sprite);
    GameObject* label = GameObject::CreateWith<RectTransform>("Label", &rect);
    static_cast<RectTransform&>(label->GetTransform()).Stretch();
    Text* text = label->AddComponent<Text>();
    text->SetText("Item " + std::to_string(i));
    text->SetFontSize(32);
    text->SetAlignment(eTextAnchor::MiddleCenter);
    if (!first) first = text;
  }
  return first;
}

void BM_RenderFrame(benchmark::State& state) {
  std::unique_ptr<Window> window;
  try {
    window = std::make_unique<Window>(WindowOptions{"bench", 1080, 1920, false, false, 4});
  } catch (const WindowError& e) {
    state.SkipWithError(e.what());
    return;
  }
  World world;
  RenderSystem& render = world.AddSystem<RenderSystem>(gl::MakeGlRenderBackend());
  AttachWindow(world, *window);
  BuildScene(static_cast<int>(state.range(0)));
  Text* counter = BuildInterface();
  for (int i = 0; i < 5; ++i) world.RunFrame(1.0f / 60.0f);  // uploads and shader compiles out of the way
  glFinish();
  double cpu = 0.0;
  int64_t frames = 0;
  for (auto _ : state) {
    double start = ThreadSeconds();
    counter->SetText(std::to_string(frames));
    world.RunFrame(1.0f / 60.0f);
    cpu += ThreadSeconds() - start;
    ++frames;
    state.PauseTiming();
    glFinish();  // one frame in flight at most, as on a device with vsync
    state.ResumeTiming();
  }
  const RenderStats& stats = render.LastFrameStats();
  const int uiDrawCalls = UiSystem::Of(world).LastFrameStats().DrawCalls;
  state.counters["draw_calls"] = stats.DrawCalls + uiDrawCalls;
  state.counters["ui_draw_calls"] = uiDrawCalls;
  state.counters["shadow_draw_calls"] = stats.ShadowDrawCalls;
  state.counters["instances"] = stats.Instances;
  state.counters["triangles"] = stats.Triangles;
  state.counters["budget_fraction"] = frames ? cpu / static_cast<double>(frames) / k_FrameBudgetSeconds : 0.0;
  state.counters["cpu_ms_per_frame"] = frames ? cpu / static_cast<double>(frames) * 1000.0 : 0.0;
}
BENCHMARK(BM_RenderFrame)->Arg(k_Meshes)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Walks the queue the way the GL backend does, without a GL call.
class CountingBackend : public RenderBackend {
 public:
  void DrawCamera(const RenderQueue& i_Queue, RenderStats& io_Stats) override {
    for (const auto* list : {&i_Queue.Casters, &i_Queue.Opaque, &i_Queue.Transparent})
      for (const DrawGroup& g : *list) {
        if (g.InstanceCount == 0) continue;
        ++io_Stats.DrawCalls;
        benchmark::DoNotOptimize(i_Queue.Instances[g.FirstInstance]);
      }
    io_Stats.DrawCalls += static_cast<int>(i_Queue.ParticleSystems.size() + i_Queue.Trails.size()) + 1;
  }
};

void BM_RenderFrameEngine(benchmark::State& state) {
  World world(WorldOptions{true});
  RenderSystem& render = world.AddSystem<RenderSystem>(std::make_unique<CountingBackend>());
  BuildScene(k_Meshes);
  world.RunFrame(1.0f / 60.0f);
  double cpu = 0.0;
  int64_t frames = 0;
  for (auto _ : state) {
    double start = ThreadSeconds();
    world.RunFrame(1.0f / 60.0f);
    cpu += ThreadSeconds() - start;
    ++frames;
  }
  state.counters["draw_calls"] = render.LastFrameStats().DrawCalls;
  state.counters["budget_fraction"] = frames ? cpu / static_cast<double>(frames) / k_FrameBudgetSeconds : 0.0;
}
BENCHMARK(BM_RenderFrameEngine)->Unit(benchmark::kMicrosecond);

void BM_RenderCollect(benchmark::State& state) {
  World world(WorldOptions{true});
  RenderSystem& render = world.AddSystem<RenderSystem>();
  BuildScene(k_Meshes);
  world.RunFrame(1.0f / 60.0f);
  Camera* camera = Camera::Main();
  RenderQueue queue;
  for (auto _ : state) {
    render.Collect(world, *camera, queue);
    benchmark::DoNotOptimize(queue.Instances.data());
  }
  state.counters["groups"] = static_cast<double>(queue.Opaque.size());
  state.counters["casters"] = static_cast<double>(queue.Casters.size());
}
BENCHMARK(BM_RenderCollect)->Unit(benchmark::kMicrosecond);

}  // namespace
