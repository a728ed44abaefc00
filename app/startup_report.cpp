/*
 * Measures a launch by polling: AfterFrame notes the time of its first call, then asks
 * StartScreenInteractive on each call until the answer is yes. It then writes one JSON line with
 * both moments, as raw clock values and as milliseconds since the time given to the constructor.
 * The caller should stop at the false result, since a further call could write a second line.
 */
#include "app/startup_report.h"

#include "game/scene/main_scene.h"
#include "game/ui/ui_manager.h"
#include "sdk/core/loading_scene.h"
#include "sdk/core/splash_screen_manager.h"

#include "engine/core/world.h"
#include "engine/ui/canvas.h"

#include <nlohmann/json.hpp>

namespace app {

namespace {
int64_t ClockNs(std::chrono::steady_clock::time_point i_Time) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(i_Time.time_since_epoch()).count();
}
double Ms(std::chrono::steady_clock::duration i_Duration) {
  return std::chrono::duration<double, std::milli>(i_Duration).count();
}
}  // namespace

bool StartupReport::StartScreenInteractive(engine::World& i_World) {
  const engine::Scene* active = i_World.Scenes().ActiveScene();
  if (!active || active->Name() != k_MainSceneName) return false;
  if (i_World.FindObjectOfType<ZandorSDKSlim::LoadingScene>()) return false;
  // No splash manager means nothing covers the screen, while a missing UIManager below means the
  // start screen is not there yet.
  if (!ZandorSDKSlim::SplashScreenManager::IsInstanceNull()) {
    const ZandorSDKSlim::SplashScreenManager* splash = ZandorSDKSlim::SplashScreenManager::Instance();
    const engine::Canvas* canvas = splash->m_SplashCanvas.Get();
    if (canvas && canvas->GetGameObject().ActiveInHierarchy()) return false;
  }
  if (UIManager::IsInstanceNull()) return false;
  const engine::GameObject* start = UIManager::Instance()->StartScreenCanvas.Get();
  return start && start->ActiveInHierarchy();
}

bool StartupReport::AfterFrame(engine::World& i_World, std::ostream& o_Line) {
  // Read before the scene checks, so their cost stays out of the reported time.
  const auto now = std::chrono::steady_clock::now();
  if (!m_HasFirstFrame) {
    m_HasFirstFrame = true;
    m_FirstFrame = now;
  }
  if (!StartScreenInteractive(i_World)) return true;
  const nlohmann::ordered_json line = {{"first_frame_clock_ns", ClockNs(m_FirstFrame)},
                                       {"interactive_clock_ns", ClockNs(now)},
                                       {"first_frame_ms", Ms(m_FirstFrame - m_MainStarted)},
                                       {"interactive_ms", Ms(now - m_MainStarted)}};
  o_Line << line.dump() << '\n' << std::flush;
  return false;
}

}  // namespace app
