/*
 * Runs one of two coroutines, chosen by the active scene when the component is enabled. Outside
 * the main scene LoadRoutine follows the scene load, and inside it TimedRoutine fills the rest by
 * the clock. Both ease the shared static TotalProgress toward a goal and pass it to the loading
 * screen once per frame.
 */
#include "sdk/core/loading_scene.h"

#include "sdk/core/fake_loading_screen.h"
#include "sdk/core/game_config.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

#include <algorithm>

namespace ZandorSDKSlim {

namespace {
// The shown value moves toward the goal by the frame time as a fraction.
float Eased(float i_Shown, float i_Goal) {
  // With 0.2 shown, a goal of 0.5 and a 0.1 s frame the result is 0.23. The cap at 1 makes a frame
  // longer than a second land on the goal instead of overshooting it.
  return i_Shown + (i_Goal - i_Shown) * std::min(1.f, engine::Time::UnscaledDeltaTime());
}
}  // namespace

void LoadingScene::OnEnable() {
  if (FakeLoadingScreen* screen = m_LaudingScreen.Get()) screen->GetGameObject().SetActive(true);
  const engine::Scene* active = GetGameObject().GetWorld().Scenes().ActiveScene();
  if (!active || active->Name() != k_MainSceneName) {
    StartRoutine(LoadRoutine());
  } else {
    // Without a config the duration already in the field stays in force.
    if (const GameConfig* config = GameConfig::Instance()) m_FakeProgressDurration = config->HUD.FakeLaudingScreenTime;
    StartRoutine(TimedRoutine());
  }
}

void LoadingScene::Show(float i_Progress) {
  if (FakeLoadingScreen* screen = m_LaudingScreen.Get()) screen->SetProgress(i_Progress);
}

void LoadingScene::HideBar() {
  if (FakeLoadingScreen* screen = m_LaudingScreen.Get()) screen->GetGameObject().SetActive(false);
}

engine::Routine LoadingScene::LoadRoutine() {
  m_FakeProgress = 0.f;
  m_RealProgress = 0.f;
  engine::SceneManager& scenes = GetGameObject().GetWorld().Scenes();
  // A scene that cannot load would leave the bar waiting forever.
  if (!scenes.HasScene(k_MainSceneName)) {
    engine::Log::Error("LoadingScene: no scene named '{}' to load; the loading bar is hidden", k_MainSceneName);
    HideBar();
    co_return;
  }
  const auto load = scenes.LoadSceneAsync(k_MainSceneName);
  while (!load->IsDone()) {
    // Load progress is halved, so 0.6 gives 0.3; from 0.9 on the goal jumps to the full 0.5.
    m_RealProgress = load->Progress() >= 0.9f ? 0.5f : load->Progress() * 0.5f;
    TotalProgress = Eased(TotalProgress, m_RealProgress);
    Show(TotalProgress);
    co_await engine::EndOfFrame();
  }
}

engine::Routine LoadingScene::TimedRoutine() {
  m_FakeProgress = 0.f;
  m_RealProgress = 0.5f;
  // The goal is deliberately not capped at 1, because an eased value would only creep toward a
  // goal of exactly 1. With 8 s the goal is 0.5 + t / 8 and passes 1 after 4 s, with the shown
  // value following later. If TotalProgress is already 1 or more, the loop is skipped.
  while (TotalProgress < 1.f) {
    m_FakeProgress += engine::Time::UnscaledDeltaTime() / m_FakeProgressDurration;
    TotalProgress = Eased(TotalProgress, m_FakeProgress + m_RealProgress);
    Show(TotalProgress);
    co_await engine::EndOfFrame();
  }
  co_await engine::EndOfFrame();
  GetGameObject().SetActive(false);
}

}  // namespace ZandorSDKSlim
