// Tween update: one frame with 10,000 running tweens costs at most 1 ms. Each tween moves its own
// transform (endless yoyo, default ease), the common case of interface and prop animations.
// Counters: ns_per_tween, budget_fraction (frame time ÷ 1 ms).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/tween/tween.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float k_FrameTime = 1.0f / 60.0f;
constexpr double k_BudgetNs = 1.0e6;

void BM_TweenUpdate(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  engine::World world(engine::WorldOptions{true, k_FrameTime});
  for (int i = 0; i < count; ++i) {
    engine::GameObject* go = engine::GameObject::Create("t" + std::to_string(i));
    engine::Tween::LocalMove(go->GetTransform(), {0.0f, 1.0f + static_cast<float>(i % 7), 0.0f},
                             0.5f + static_cast<float>(i % 5) * 0.1f)
        .SetLoops(-1, engine::eLoopType::Yoyo)
        .SetId(i % 3);
  }
  world.RunFrame(k_FrameTime);  // start values are taken on the first update
  if (engine::Tween::ActiveCount() != static_cast<size_t>(count)) state.SkipWithError("tweens did not start");
  const auto begin = Clock::now();
  for (auto _ : state) world.RunFrame(k_FrameTime);
  const double ns = std::chrono::duration<double, std::nano>(Clock::now() - begin).count();
  const double perFrame = ns / static_cast<double>(state.iterations());
  state.counters["ns_per_tween"] = perFrame / count;
  state.counters["budget_fraction"] = perFrame / k_BudgetNs;
}
BENCHMARK(BM_TweenUpdate)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
