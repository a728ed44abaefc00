#pragma once
// The gameplay scene "Main": the managers, the sun, the camera rig and the in-game interface.
// The arena itself comes with each level (GameManager::LevelLoaded).
#include "engine/core/scene.h"

#include <vector>

namespace engine {
class World;
}

inline constexpr const char* k_MainSceneName = "Main";

struct MainSceneOptions {
  // Steps that run first, one per frame when the scene loads asynchronously (start-up work the
  // first frame does not wait for).
  std::vector<engine::SceneManager::BuildStep> FirstSteps;
  // The boot's loading screen goes on in "Main" and hides once full (booting through "Loading").
  bool LoadingScreen = false;
};

// The scene is built in steps (managers, sun and camera, interface, shell screens, ads screens),
// so an asynchronous load shows real progress.
void RegisterMainScene(engine::World& i_World, MainSceneOptions i_Options = {});
