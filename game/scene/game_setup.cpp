#include "game/scene/game_setup.h"

#include "engine/audio/audio_service.h"
#include "engine/core/log.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/input.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/store_pump_system.h"
#include "game/scene/required_content.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/ui_system.h"
#include "game/arena/level_template.h"
#include "game/core/game_assets.h"
#include "game/models/model_templates.h"
#include "game/sound/sound_recipes.h"
#include "sdk/ads/ads_screens_config.h"
#include "sdk/ads/local_ad_network.h"
#include "sdk/ads/video_ad_player.h"
#include "sdk/analytics/analytics_manager_base.h"
#include "sdk/core/game_config.h"
#include "sdk/core/game_settings.h"
#include "sdk/core/remote_settings_manager.h"
#include "sdk/core/singleton.h"

#include <stdexcept>

GameSetup::GameSetup(const GameSetupOptions& i_Options) : m_Options(i_Options) {
  // The application names the folder (engine::ResolveDataFolder); the game never guesses one.
  if (m_Options.DataFolder.empty()) throw std::invalid_argument("GameSetup: no data folder given");
  std::filesystem::create_directories(m_Options.DataFolder);
  // Two games on one folder would overwrite each other's progress: the second one stops here.
  m_FolderLock = engine::DataFolderLock::Acquire(m_Options.DataFolder);

  ZandorSDKSlim::AssetResources::SetRoot(m_Options.ContentRoot);
  // Read the configuration now: a broken file stops the start-up with its name and field.
  if (!ZandorSDKSlim::GameConfig::Instance())
    throw engine::ContentError((m_Options.ContentRoot / ZandorSDKSlim::GameConfig::k_ResourcePath).string(), "",
                               "the game configuration", "no file");
  ZandorSDKSlim::GameSettings* settings = ZandorSDKSlim::GameSettings::Instance();
  ZandorSDKSlim::AdsScreensConfig::Instance();
  LoadRequiredContent(m_Options.ContentRoot);

  m_Store = std::make_unique<engine::SqliteKeyValueStore>(m_Options.DataFolder / "prefs.db");
  engine::PlayerPrefs::SetStore(m_Store.get());
  ZandorSDKSlim::AnalyticsManagerBase::SetLogFolder(m_Options.DataFolder);
  ZandorSDKSlim::RemoteSettingsManager::SetUserDataFolder(m_Options.DataFolder);
  ZandorSDKSlim::VideoAdPlayer::SetDataFolder(m_Options.DataFolder);
  ZandorSDKSlim::RemoteSettingsManager::SetSource(
      !m_Options.RemoteConfigSource.empty() ? m_Options.RemoteConfigSource
      : settings                            ? settings->RemoteSettings.Source
                                            : std::string());
  if (m_Options.DeferAudio) {
    m_Sounds = std::async(std::launch::async, [] { return SoundRecipes::GameClips(); });
  } else {
    StartAudio();
  }
  ZandorSDKSlim::LocalAdNetwork::Start(m_Options.ContentRoot, m_Options.AdNetworkSeed);

  // The shared materials join the configuration now, so the first level already takes its theme.
  GameAssets::Get();
  RegisterModelTemplates();
  RegisterLevelTemplates(m_Options.ContentRoot);
}

void GameSetup::StartAudio() {
  if (m_AudioStarted) return;
  m_AudioStarted = true;
  engine::AudioService& audio = engine::AudioService::Instance();
  if (m_Sounds.valid()) {
    for (engine::AudioClip& clip : m_Sounds.get()) audio.RegisterClip(std::move(clip));
  } else {
    SoundRecipes::RegisterAll(audio);
  }
  // Clips registered before Init join the device it opens.
  audio.Init(m_Options.Headless);
}

GameSetup::~GameSetup() {
  // A worker still synthesising is waited for: it holds nothing of the setup's.
  if (m_Sounds.valid()) m_Sounds.wait();
  ZandorSDKSlim::LocalAdNetwork::Stop();
  engine::PlayerPrefs::Flush();
  engine::PlayerPrefs::SetStore(nullptr);
  engine::AudioService::Instance().Shutdown();
}

void GameSetup::AddSystems(engine::World& i_World) {
  i_World.AddSystem<engine::InputSystem>();
  i_World.AddSystem<engine::PhysicsSystem>();
  i_World.AddSystem<engine::TweenSystem>();
  i_World.AddSystem<engine::StorePumpSystem>();
  engine::UiSystem::Of(i_World);
  ZandorSDKSlim::LocalAdNetwork::AttachTo(i_World);
}
