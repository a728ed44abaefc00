#pragma once
// Everything the game needs before its first scene: the content and data folders, the player
// store, the outside-service stand-ins' folders, audio, the engine systems of a world, the
// object templates and the "Main" scene.
#include "engine/core/world.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/key_value_store.h"

#include "engine/audio/audio_clip.h"

#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

struct GameSetupOptions {
  std::filesystem::path ContentRoot = "content";
  std::filesystem::path DataFolder;  // the player's data, named by the application; made when missing
  bool Headless = false;
  // Where remote values come from (the --remote-config flag); empty: GameSettings' RemoteSettings.
  std::string RemoteConfigSource;
  // Seeds the local ad network: one seed gives one run of ad answers.
  uint64_t AdNetworkSeed = 1;
  // The audio device opens and the sounds join it at StartAudio, not at construction: the
  // sounds are synthesised on a worker meanwhile, off the path to the first frame.
  bool DeferAudio = false;
};

// Owns the player's store for as long as the game runs.
class GameSetup {
 public:
  // Throws engine::ContentError for broken content (the file and field named, the shop and slot
  // machine files included), std::invalid_argument when no data folder is given,
  // engine::DataFolderInUse when another running game holds the data folder, and
  // std::runtime_error (std::filesystem's) for one that cannot be made.
  explicit GameSetup(const GameSetupOptions& i_Options);
  ~GameSetup();
  GameSetup(const GameSetup&) = delete;
  GameSetup& operator=(const GameSetup&) = delete;

  // Input, physics, tweens, the interface and the ad network; the caller adds the renderer.
  static void AddSystems(engine::World& i_World);

  // Opens the audio device and registers the game's sounds (waiting for the worker that makes
  // them, when audio was deferred). Once; later calls do nothing.
  void StartAudio();

  const GameSetupOptions& Options() const { return m_Options; }
  engine::IKeyValueStore& Store() { return *m_Store; }

 private:
  GameSetupOptions m_Options;
  std::unique_ptr<engine::DataFolderLock> m_FolderLock;
  std::unique_ptr<engine::IKeyValueStore> m_Store;
  std::future<std::vector<engine::AudioClip>> m_Sounds;
  bool m_AudioStarted = false;
};
