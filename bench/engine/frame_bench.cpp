// Frame loop overhead: one frame over 10,000 active components with an empty Update costs at
// most 0.5 ms. Counters: ns_per_component, budget_fraction (frame time ÷ 0.5 ms).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float k_FrameTime = 1.0f / 60.0f;
constexpr double k_BudgetNs = 0.5e6;

class EmptyUpdate : public engine::Component {
 public:
  void Update() override {}
};

void BM_FrameLoop(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  engine::World world(engine::WorldOptions{true, k_FrameTime});
  for (int i = 0; i < count; ++i) engine::GameObject::Create("c" + std::to_string(i))->AddComponent<EmptyUpdate>();
  world.RunFrame(k_FrameTime);  // Start runs once, outside the measurement
  world.RunFrame(k_FrameTime);
  const auto begin = Clock::now();
  for (auto _ : state) world.RunFrame(k_FrameTime);
  const double ns = std::chrono::duration<double, std::nano>(Clock::now() - begin).count();
  const double perFrame = ns / static_cast<double>(state.iterations());
  state.counters["ns_per_component"] = perFrame / count;
  state.counters["budget_fraction"] = perFrame / k_BudgetNs;
}
BENCHMARK(BM_FrameLoop)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
