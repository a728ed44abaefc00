#pragma once
// One launch of the game headless on a phone of a chosen size: its setup on a data folder, a
// world and the "Main" scene, a few frames in. A second launch on the same folder is the player
// coming back.
#include "game/scene/game_setup.h"
#include "game/scene/main_scene.h"

#include "sdk/core/game_config.h"
#include "sdk/core/game_settings.h"

#include "engine/core/world.h"
#include "engine/platform/screen.h"
#include "engine/render/render_system.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace main_scene {

inline std::filesystem::path Content() {
  const char* dir = std::getenv("SA_TEST_CONTENT");
  return dir ? dir : "content";
}

// A fresh, per-process data folder.
inline std::filesystem::path FreshDataFolder(const std::string& i_Name) {
  auto dir = std::filesystem::temp_directory_path() / ("sa_" + i_Name + "_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  return dir;
}

class Launch {
 public:
  Launch(const std::filesystem::path& i_Data, glm::ivec2 i_Screen = {1080, 1920}) {
    // Each launch reads the content afresh, as a new process does.
    ZandorSDKSlim::GameConfig::Unload();
    ZandorSDKSlim::GameSettings::Unload();
    engine::Screen::SetSize(i_Screen.x, i_Screen.y, engine::Screen::k_DefaultDpi);
    GameSetupOptions options;
    options.ContentRoot = Content();
    options.DataFolder = i_Data;
    options.Headless = true;
    m_Setup = std::make_unique<GameSetup>(options);
    m_World = std::make_unique<engine::World>(engine::WorldOptions{true, 0.02f});
    GameSetup::AddSystems(*m_World);
    m_World->AddSystem<engine::RenderSystem>();
    RegisterMainScene(*m_World);
    m_World->Scenes().LoadScene(k_MainSceneName);
    Frames(3);
  }
  ~Launch() {
    m_World.reset();
    m_Setup.reset();
    engine::Screen::Reset();
    ZandorSDKSlim::GameConfig::Unload();
    ZandorSDKSlim::GameSettings::Unload();
  }
  Launch(const Launch&) = delete;
  Launch& operator=(const Launch&) = delete;

  void Frames(int i_Count) {
    for (int i = 0; i < i_Count; ++i) m_World->RunFrame(0.02f);
  }
  engine::World& World() { return *m_World; }

 private:
  std::unique_ptr<GameSetup> m_Setup;
  std::unique_ptr<engine::World> m_World;
};

}  // namespace main_scene
