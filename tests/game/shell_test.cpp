// The shell around the fight in the real "Main" scene, headless: the settings switches kept
// across launches, the pause when the player leaves a running fight, and the rate-us popup the
// autopilot answers in a season.
#include "game/flow/game_manager.h"
#include "game/headless/headless_runner.h"
#include "game/play/player_controller.h"
#include "game/scene/game_setup.h"
#include "game/scene/main_scene.h"
#include "game/sound/sound_recipes.h"
#include "game/ui/fight_pause.h"
#include "game/ui/settings_panel.h"
#include "game/ui/shell_screens.h"
#include "game/ui/ui_manager.h"

#include "sdk/core/game_config.h"
#include "sdk/core/game_settings.h"
#include "sdk/core/menu_manager.h"
#include "sdk/core/storage_manager.h"
#include "sdk/ui/rate_us_popup.h"
#include "sdk/ui/toggle_button.h"

#include "engine/audio/audio_service.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/platform/key_value_store.h"
#include "engine/render/render_system.h"
#include "engine/ui/button.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace {

using ZandorSDKSlim::eGameState;
using ZandorSDKSlim::GameManager;
using ZandorSDKSlim::StorageManager;
using ZandorSDKSlim::MenuManagerV1::MenuManagerBase;

// Without the environment variable the path is relative to the working directory, so the tests
// then have to be started from the folder that holds "content".
std::filesystem::path Content() {
  const char* dir = std::getenv("SA_TEST_CONTENT");
  return dir ? dir : "content";
}

// The process id keeps two test runs going on at once out of each other's folder. A leftover of
// the same name is wiped first, so the caller gets an empty folder and a launch on it finds no
// saved prefs.
std::filesystem::path FreshFolder(const std::string& i_Name) {
  auto dir = std::filesystem::temp_directory_path() / ("sa_shell_" + i_Name + "_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// One launch of the game headless: its setup, a world and the "Main" scene.
struct Launch {
  // Setup is declared before World, so it is built first and destroyed last: the world lives
  // inside a living setup. The order in the body matters too: the systems are in place and the
  // scene is registered before LoadScene asks for it by name. Two frames then run, so a test
  // starts on a scene that has already ticked.
  explicit Launch(const std::filesystem::path& i_Data) : Setup(Options(i_Data)), World(engine::WorldOptions{true, 0.02f}) {
    GameSetup::AddSystems(World);
    World.AddSystem<engine::RenderSystem>();
    RegisterMainScene(World);
    World.Scenes().LoadScene(k_MainSceneName);
    Frames(2);
  }
  // Static, because the initializer list calls it before the members exist. The deferred audio
  // test also calls it, to change one option without launching a world.
  static GameSetupOptions Options(const std::filesystem::path& i_Data) {
    GameSetupOptions options;
    options.ContentRoot = Content();
    options.DataFolder = i_Data;
    options.Headless = true;
    return options;
  }
  // The frame time is passed in, not read from a clock, so results do not depend on the machine's
  // speed: 50 frames stand for one second, 100 for two.
  void Frames(int i_Count) {
    for (int i = 0; i < i_Count; ++i) World.RunFrame(0.02f);
  }
  GameSetup Setup;
  engine::World World;
};

// Each test reads the content it names: configuration assets loaded by an earlier test go.
class Shell : public ::testing::Test {
 protected:
  // Unloading on both sides covers both directions: nothing loaded earlier in the process reaches
  // this test, and the settings edited by the rate-us test do not reach the next one.
  void SetUp() override { Unload(); }
  void TearDown() override { Unload(); }
  static void Unload() {
    ZandorSDKSlim::GameConfig::Unload();
    ZandorSDKSlim::GameSettings::Unload();
  }
};

// Looks in the current world, so a launch or a headless run must be alive. Null means either that
// no object has this name or that the object lacks a T; the caller cannot tell which.
template <class T> T* Find(const char* i_Name) {
  engine::GameObject* object = engine::World::Current().FindByName(i_Name);
  return object ? object->GetComponent<T>() : nullptr;
}

TEST_F(Shell, MusicAndEffectsSwitchesSurviveARestart) {
  const auto data = FreshFolder("sound");
  {
    // The braces end the first launch before the database is opened below, so the values read
    // there are what the game left on disk.
    Launch game(data);
    ASSERT_FALSE(engine::AudioService::Instance().IsMuted(engine::eAudioChannel::Music));
    MenuManagerBase::Instance()->OpenMenuScreen(k_SettingsScreenName);
    game.Frames(1);
    auto* music = Find<ZandorSDKSlim::UI::ToggleButton>("MusicRow");
    auto* sound = Find<ZandorSDKSlim::UI::ToggleButton>("SoundRow");
    ASSERT_TRUE(music && sound);
    EXPECT_TRUE(music->IsOn());
    // The player taps both switches off.
    music->m_Button->OnClick.Raise();
    sound->m_Button->OnClick.Raise();
    EXPECT_TRUE(engine::AudioService::Instance().IsMuted(engine::eAudioChannel::Music));
    // One tap on the sound switch mutes two channels, the fight's effects and the interface's,
    // while the music switch has a channel to itself.
    EXPECT_TRUE(engine::AudioService::Instance().IsMuted(engine::eAudioChannel::GameEffects));
    EXPECT_TRUE(engine::AudioService::Instance().IsMuted(engine::eAudioChannel::InterfaceEffects));
  }
  {
    engine::SqliteKeyValueStore store(data / "prefs.db");
    // The fallback 0 differs from the expected 1, so a key that was not written fails here as
    // well.
    EXPECT_EQ(store.GetInt(StorageManager::k_IsMusicMutedKey, 0), 1);
    EXPECT_EQ(store.GetInt(StorageManager::k_IsSFXMutedKey, 0), 1);
  }
  Launch again(data);
  // Checked before the settings screen is opened: the launch itself must apply the saved switches,
  // without help from the panel.
  EXPECT_TRUE(engine::AudioService::Instance().IsMuted(engine::eAudioChannel::Music));
  EXPECT_TRUE(engine::AudioService::Instance().IsMuted(engine::eAudioChannel::GameEffects));
  MenuManagerBase::Instance()->OpenMenuScreen(k_SettingsScreenName);
  again.Frames(1);
  EXPECT_FALSE(Find<ZandorSDKSlim::UI::ToggleButton>("MusicRow")->IsOn());
  // The music plays all along, muted, so switching it back on brings it in place.
  EXPECT_TRUE(engine::AudioService::Instance().IsMusicPlaying());
}

TEST_F(Shell, LosingTheFocusHoldsTheFightUntilTheTap) {
  Launch game(FreshFolder("pause"));
  UIManager::Instance()->TapToStart();
  game.Frames(50);
  GameManager* manager = GameManager::Instance();
  ASSERT_EQ(manager->GameState, eGameState::Playing);
  PlayerController* rider = manager->Players().front().Get();
  ASSERT_NE(rider, nullptr);

  // No frame runs between this call and the checks, so the state, the screen and the audio must
  // all change inside the call.
  game.World.SetApplicationPaused(true);
  EXPECT_EQ(manager->GameState, eGameState::Paused);
  EXPECT_TRUE(MenuManagerBase::Instance()->IsScreenOpened(k_PauseScreenName));
  EXPECT_TRUE(engine::AudioService::Instance().IsPaused());
  // Both clocks and the rider's place are read while paused and compared exactly below, without a
  // tolerance, because a held fight may not advance by even one step.
  const double clock = engine::Time::ElapsedTime();
  const double fixedClock = game.World.GetTime().FixedTime;
  const glm::vec3 place = rider->GetTransform().Position();
  // Coming back to the window does not resume on its own.
  game.World.SetApplicationPaused(false);
  // Unpaused, these frames would be two seconds of fight, enough for a clock that still runs to
  // show.
  game.Frames(100);
  EXPECT_EQ(engine::Time::ElapsedTime(), clock);
  EXPECT_EQ(game.World.GetTime().FixedTime, fixedClock);
  EXPECT_EQ(rider->GetTransform().Position(), place);
  EXPECT_EQ(manager->GameState, eGameState::Paused);

  // The player's tap anywhere on the pause screen.
  Find<engine::Button>("TapToResume")->OnClick.Raise();
  // Again no frame in between: the click itself has to restore the state, close the screen and
  // bring back the audio and the time scale.
  EXPECT_EQ(manager->GameState, eGameState::Playing);
  EXPECT_FALSE(MenuManagerBase::Instance()->IsScreenOpened(k_PauseScreenName));
  EXPECT_FALSE(engine::AudioService::Instance().IsPaused());
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.f);
  game.Frames(10);
  EXPECT_GT(engine::Time::ElapsedTime(), clock);
}

TEST_F(Shell, ASeasonThroughAListedLevelShowsTheRateUsPopupOnce) {
  // Level 2 is listed and asked at level load; the player resumes at level 2.
  const auto content = FreshFolder("rate_content");
  // The settings are edited in a copy, so the content that other tests read stays as it is.
  std::filesystem::copy(Content(), content, std::filesystem::copy_options::recursive);
  {
    std::ifstream in(content / "config/GameSettings.json");
    // The whole file is parsed before it is opened again for writing, which empties it.
    nlohmann::json settings = nlohmann::json::parse(in);
    // The braces build a JSON array with one entry, [2], and not the number 2.
    settings["RateUs"]["RateUsLevels"] = {2};
    settings["RateUs"]["RateUsPopupMode"] = "LevelLoad";
    std::ofstream(content / "config/GameSettings.json") << settings.dump(2);
  }
  const auto data = FreshFolder("rate_data");
  {
    // Written before the game starts, and the store is closed by the end of the block, so the run
    // opens prefs that already hold level 2.
    engine::SqliteKeyValueStore store(data / "prefs.db");
    store.SetInt(StorageManager::k_HighScoreLevelKey, 2);
  }
  GameSetupOptions setup;
  setup.ContentRoot = content;
  setup.DataFolder = data;
  HeadlessRunOptions run;
  run.Levels = 2;
  run.Seed = 3;
  int shownFrames = 0;
  // Counts frames, not openings: a popup left unanswered would add one per frame and pass the
  // limit of 30, while one that did not open leaves 0.
  run.OnFrame = [&](engine::World&) {
    const auto* popup = Find<ZandorSDKSlim::RateUsPopUp>("RateUsPopup");
    if (popup && popup->IsShown()) ++shownFrames;
  };
  std::ostringstream lines;
  const HeadlessSummary summary = RunHeadless(setup, run, lines);
  EXPECT_EQ(summary.Levels, 2);
  EXPECT_GT(shownFrames, 0);
  EXPECT_LT(shownFrames, 30) << "answered at once";

  std::ifstream metrica(data / "analytics/appmetrica.jsonl");
  int answers = 0;
  for (std::string line; std::getline(metrica, line);) {
    const nlohmann::json event = nlohmann::json::parse(line);
    // The log holds one JSON object per line. An event without a name reads as "" and is skipped;
    // for a rate_us event, at() throws if a parameter is missing, which fails the test.
    if (event.value("name", "") != "rate_us") continue;
    ++answers;
    EXPECT_EQ(event.at("params").at("rate_result"), "Later");
    EXPECT_EQ(event.at("params").at("level"), 2);
  }
  EXPECT_EQ(answers, 1);
  engine::SqliteKeyValueStore store(data / "prefs.db");
  // Answered levels are kept in one string with underscores around the number, so level 2 gives
  // "_2_".
  EXPECT_EQ(store.GetString(ZandorSDKSlim::RateUsPopUp::k_RateUsLevelsBlackListKey, ""), "_2_");
  EXPECT_EQ(store.GetInt(ZandorSDKSlim::RateUsPopUp::k_IsAllowedToShowKey, 1), 1) << "Later keeps the popup";
  std::filesystem::remove_all(content);
}

TEST_F(Shell, DeferredSoundsAreMadeOffTheStartAndJoinTheAudioWhenItStarts) {
  GameSetupOptions options = Launch::Options(FreshFolder("deferred"));
  options.DeferAudio = true;
  // A setup alone, with no world or scene: the audio service is reached through its instance.
  GameSetup setup(options);
  engine::AudioService& audio = engine::AudioService::Instance();
  EXPECT_EQ(audio.Backend(), engine::eAudioBackend::None) << "no device before the audio starts";
  setup.StartAudio();
  EXPECT_NE(audio.Backend(), engine::eAudioBackend::None);
  // No frame runs after StartAudio, so the clips must be findable as soon as it returns.
  for (const char* clip : {SoundRecipes::k_Music, SoundRecipes::k_Click, SoundRecipes::k_Win})
    EXPECT_NE(audio.FindClip(clip), nullptr) << clip;
  setup.StartAudio();  // once only
}

}  // namespace
