#pragma once
// The gameplay scene "Main": the managers, the sun, the camera rig and the in-game interface.
// The arena itself comes with each level (GameManager::LevelLoaded).
namespace engine {
class World;
}

inline constexpr const char* k_MainSceneName = "Main";

void RegisterMainScene(engine::World& i_World);
