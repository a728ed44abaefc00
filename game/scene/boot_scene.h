#pragma once
// The light scene the windowed game starts in: the studio splash and the loading screen, which
// loads "Main" one build step per frame and shows its real progress. It needs no content and no
// audio, so its first frame is on screen soon after the window opens.
namespace engine {
class World;
}

inline constexpr const char* k_BootSceneName = "Loading";

void RegisterBootScene(engine::World& i_World);
