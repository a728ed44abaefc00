/*
 * Registers a builder that creates the splash first and the loading screen second, each without a
 * parent.
 */
#include "game/scene/boot_scene.h"

#include "game/ui/boot_screens.h"

#include "engine/core/world.h"

void RegisterBootScene(engine::World& i_World) {
  i_World.Scenes().RegisterScene(k_BootSceneName, [](engine::Scene&) {
    BuildSplash(nullptr);
    BuildLoadingScreen(nullptr);
  });
}
