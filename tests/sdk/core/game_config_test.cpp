/*
 * Checks where configuration values come from: construction defaults, a JSON file laid over them,
 * the shipped files, and properties worked out from the stored level or the development build
 * flag. Loader tests write JSON text to a temporary file and pass it through
 * GameConfig::LoadAsset, so parsing and validation run as they do for a real file. Level and theme
 * tests fill a local GameConfig and move the level in StorageManager, which the Levels group reads
 * back. Tests of themes and shipped content use the shared GameConfig::Instance() instead. The
 * development build flag is static, so the fixture turns it off after each test.
 */
#include "engine/platform/device.h"
#include "sdk/core/game_config.h"
#include "sdk/core/game_settings.h"
#include "sdk/core/storage_manager.h"
#include "tests/sdk/core/sdk_fixture.h"

#include <glm/geometric.hpp>

#include <fstream>

namespace ZandorSDKSlim {
namespace {

class GameConfigTest : public testing::SdkTest {
 protected:
  void TearDown() override {
    // Removing a folder that was never created is not an error, so tests that do not call Load can
    // share this teardown.
    std::filesystem::remove_all(m_Folder);
    engine::Application::SetDevelopmentBuild(false);
    testing::SdkTest::TearDown();
  }
  // Writes a configuration file and reads it; the bot profiles are read from the real folder.
  std::shared_ptr<GameConfig> Load(const std::string& i_Json) {
    std::filesystem::create_directories(m_Folder);
    const auto path = m_Folder / "GameConfig.json";
    // The stream is a temporary that is destroyed at the end of this statement. That flushes and
    // closes the file before LoadAsset opens it.
    std::ofstream(path) << i_Json;
    return GameConfig::LoadAsset(path);
  }
  std::filesystem::path m_Folder =
      std::filesystem::temp_directory_path() / ("sa_config_test_" + std::to_string(::getpid()));
};

// A field that a file leaves out keeps the value listed here, so changing a default also changes
// each configuration that relies on it.
TEST_F(GameConfigTest, AFreshAssetHoldsTheConstructionDefaults) {
  const GameConfig config;
  EXPECT_EQ(config.GamePlay.EarningPerKill, 50);
  EXPECT_FLOAT_EQ(config.GamePlay.MouvementSpeed, 5.f);
  EXPECT_FLOAT_EQ(config.GamePlay.BotDamage, 100.f);
  EXPECT_FALSE(config.GamePlay.IsSlicingEnabled);
  EXPECT_FALSE(config.GamePlay.EnableDash);
  EXPECT_FALSE(config.GamePlay.EnableSlowMo);
  EXPECT_FALSE(config.GamePlay.EnableTurboBoost);
  EXPECT_TRUE(config.GamePlay.AlwaysPerfectSlice);
  EXPECT_EQ(config.GamePlay.DashDirection, glm::vec3(0, 0, 1));
  EXPECT_EQ(config.GamePlay.Difficulty, eBotDifficulty::Easy);
  EXPECT_FLOAT_EQ(config.GamePlay.SlowDownRate, 0.1f);
  EXPECT_EQ(config.Input.InputMethod, eInputMethod::Joystick);
  EXPECT_FLOAT_EQ(config.Input.JoystickSize, 0.33f);
  EXPECT_EQ(config.Input.DragSensitivity, glm::vec2(1, 1));
  EXPECT_FLOAT_EQ(config.HUD.WinLoseUIDelay, 2.5f);
  EXPECT_FLOAT_EQ(config.HUD.FakeLaudingScreenTime, 5.f);
  EXPECT_FLOAT_EQ(config.Camera.MaxFov, 80.f);
  EXPECT_FLOAT_EQ(config.Camera.MinFov, 60.f);
  EXPECT_FLOAT_EQ(config.Tweens.MoneyUiTweenScaleUp, 1.2f);
  EXPECT_EQ(config.Haptics.OnPlayerKills, eHapticType::Selection);
  const BotDifficulty profile;
  EXPECT_FLOAT_EQ(profile.ChaseTargetMax, 10.f);
  EXPECT_TRUE(profile.BotSlowsDownWhenHitByPlayer);
  const GameSettings settings;
  EXPECT_TRUE(settings.General.IsDebugEnabled);
  EXPECT_EQ(settings.RateUs.RateUsLevels, (std::vector<int>{6, 15, 25}));
  EXPECT_EQ(settings.RateUs.RateUsPopupMode, ePopupMode::LevelComplete);
}

TEST_F(GameConfigTest, AFileOverridesWhatItNamesAndKeepsTheRest) {
  // The override works field by field, not group by group: GamePlay is named here, yet its
  // BotDamage stays at the default 100. Enum values are given by name, and a difficulty profile is
  // given as a path that the loader turns into an object.
  auto config = Load(R"({"GamePlay": {"EarningPerKill": 80, "Difficulty": "Hard",
                                      "HardDifficulty": "config/BotDifficulty_Hard.json"},
                         "Haptics": {"OnPlayerKills": "HeavyImpact"},
                         "Input": {"InputMethod": "Drag"}})");
  EXPECT_EQ(config->GamePlay.EarningPerKill, 80);
  EXPECT_FLOAT_EQ(config->GamePlay.BotDamage, 100.f);
  EXPECT_EQ(config->Haptics.OnPlayerKills, eHapticType::HeavyImpact);
  EXPECT_EQ(config->Input.InputMethod, eInputMethod::Drag);
  // This has to be an ASSERT, since the lines below dereference the profile. They compare with the
  // loaded profile and not with literals, so retuning that file does not break the test.
  ASSERT_NE(config->GamePlay.HardDifficulty, nullptr);
  // Choosing the profile copies its six fields over the group's.
  config->GamePlay.ProfileChanged();
  EXPECT_FLOAT_EQ(config->GamePlay.FindTargetDelay, config->GamePlay.HardDifficulty->FindTargetDelay);
  EXPECT_EQ(config->GamePlay.BotSlowsDownWhenHitByPlayer, config->GamePlay.HardDifficulty->BotSlowsDownWhenHitByPlayer);
}

TEST_F(GameConfigTest, ABadValueIsAnErrorNamingTheFileAndThePointer) {
  struct Case {
    std::string Json;
    std::string Pointer;
  };
  // Each row holds one bad value and the text its error must contain. A position in an array is
  // part of the pointer, as in "/Levels/m_Themes/0/PitEdgeColor". MinFov 90 is above the default
  // MaxFov of 80, which that file leaves in place. The row with a missing profile expects the file
  // name and not a pointer. SafeAreaTop is refused both at -40 and at 0.05.
  const Case k_Cases[] = {
      {R"({"GamePlay": {"EarningPerKill": "fifty"}})", "/GamePlay/EarningPerKill"},
      {R"({"GamePlay": {"SpeedReduction": 2}})", "/GamePlay/SpeedReduction"},
      {R"({"Input": {"InputMethod": "Tilt"}})", "/Input/InputMethod"},
      {R"({"Haptics": {"OnPlayerKills": "Buzz"}})", "/Haptics/OnPlayerKills"},
      {R"({"Levels": {"Levels": []}})", "/Levels/Levels"},
      {R"({"Levels": {"m_Themes": [{"GroundColorA": "green"}]}})", "/Levels/m_Themes/0/GroundColorA"},
      {R"({"Levels": {"m_Themes": [{"PitEdgeColor": "hazard"}]}})", "/Levels/m_Themes/0/PitEdgeColor"},
      {R"({"GamePlay": {"EasyDifficulty": "config/Missing.json"}})", "Missing.json"},
      {R"({"Camera": {"MinFov": 90}})", "/Camera/MinFov"},
      {R"({"HUD": {"FakeLaudingScreenTime": 0}})", "/HUD/FakeLaudingScreenTime"},
      {R"({"HUD": {"FakeLaudingScreenTime": -1}})", "/HUD/FakeLaudingScreenTime"},
      {R"({"HUD": {"SafeAreaTop": -40}})", "/HUD/SafeAreaTop"},
      {R"({"HUD": {"SafeAreaTop": 0.05}})", "/HUD/SafeAreaTop"},
  };
  for (const Case& c : k_Cases) {
    try {
      Load(c.Json);
      // ADD_FAILURE records the failure without leaving the test, so the remaining rows still run.
      // Only ContentError is caught: an exception of another type would end the loop and fail the
      // test.
      ADD_FAILURE() << "no error for " << c.Json;
    } catch (const engine::ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.Pointer), std::string::npos) << e.what();
    }
  }
}

TEST_F(GameConfigTest, AnUnknownFieldIsReportedAndLoadingGoesOn) {
  // The capture has to exist before Load, which is when the misspelt key is reported. The 80 under
  // that key must not reach EarningPerKill, which stays at 50.
  testing::LogCapture log;
  auto config = Load(R"({"GamePlay": {"EarningPerKil": 80}})");
  EXPECT_EQ(config->GamePlay.EarningPerKill, 50);
  EXPECT_TRUE(log.Contains("EarningPerKil"));
}

TEST_F(GameConfigTest, LevelsAndThemesFollowTheStoredLevel) {
  GameConfig config;
  config.Levels.Levels = {"one", "two", "three"};
  config.Levels.m_Themes.resize(2);
  config.Levels.m_Themes[0].EnvironementPreset = "A";
  config.Levels.m_Themes[1].EnvironementPreset = "B";
  StorageManager& storage = *StorageManager::Instance();

  // Stored levels count from 1 and indices from 0, so level 5 would be index 4. With three levels
  // it is held at index 2.
  storage.SetCurrentLevel(5);
  EXPECT_EQ(config.Levels.CurrentLevelIndex(), 2);  // past the last, the last repeats
  EXPECT_EQ(config.Levels.CurrentLevel(), "three");

  // With a step of 3 and two themes, the theme index works out as ((level - 1) / 3) % 2. Level 3
  // gives 0 and "A", level 4 gives 1 and "B", and level 7 gives 2, which wraps round to 0 and "A".
  // Themes therefore cycle, while levels stop at the last one.
  config.Levels.m_ThemeChangeStep = 3;
  const std::string k_Expected = "AAABBBAAA";
  for (int level = 1; level <= 9; ++level) {
    storage.SetCurrentLevel(level);
    EXPECT_EQ(config.Levels.CurrentTheme().EnvironementPreset, std::string(1, k_Expected[level - 1])) << level;
  }
  // A step of 0 cannot serve as a divisor, so it has to act like a step of 1. Level 2 then picks
  // index 1, theme "B".
  config.Levels.m_ThemeChangeStep = 0;  // every level changes theme
  storage.SetCurrentLevel(2);
  EXPECT_EQ(config.Levels.CurrentTheme().EnvironementPreset, "B");
  // Subtracting 1 from these levels gives -1 and -4, which would index before the start of the
  // lists. Both lookups have to settle on the first entry.
  for (const int below : {0, -3}) {
    storage.SetCurrentLevel(below);
    EXPECT_EQ(config.Levels.CurrentTheme().EnvironementPreset, "A") << below;
    EXPECT_EQ(config.Levels.CurrentLevelIndex(), 0);
  }
  // With no levels there is no last one to repeat, so the lookup throws instead of returning a
  // reference or a default.
  config.Levels.Levels.clear();
  EXPECT_THROW(config.Levels.CurrentLevel(), std::logic_error);
}

TEST_F(GameConfigTest, ApplyingAThemeRecoloursTheSharedMaterials) {
  struct Material : ISharedMaterial {
    glm::vec4 Value{0.f};
    glm::vec4 Color() const override { return Value; }
    void SetColor(const glm::vec4& i_Color) override { Value = i_Color; }
  };
  // ApplyTheme takes no argument and finds its materials through the shared instance, so a local
  // GameConfig would not be reached. Leaving two references unset also shows that a theme can be
  // applied with only some materials assigned.
  GameConfig* config = GameConfig::Instance();
  ASSERT_NE(config, nullptr);
  auto ground = std::make_shared<Material>();
  config->MaterialRefrences.GroundMat_B = ground;  // the other two stay unset
  LevelThemeData theme;
  theme.GroundColorB = {0.f, 0.5f, 0.f, 1.f};
  theme.ApplyTheme();
  EXPECT_EQ(ground->Value, theme.GroundColorB);
}

TEST_F(GameConfigTest, DebugPropertiesNeedADevelopmentBuild) {
  GameConfig config;
  config.Debug.SetDebugSwitches(true, true, true, true, true);
  // The switches are set once and the build flag changes afterwards. The same object answers false
  // and then true, so the flag is consulted at each read and not when the switches are stored.
  engine::Application::SetDevelopmentBuild(false);
  EXPECT_FALSE(config.Debug.DebugMode());
  EXPECT_FALSE(config.Debug.GodMode());
  EXPECT_FALSE(config.Debug.ShowGameLoopButtons());
  engine::Application::SetDevelopmentBuild(true);
  EXPECT_TRUE(config.Debug.DebugMode());
  EXPECT_TRUE(config.Debug.ShowFPSCounter());
  config.Debug.SetShowGameLoopButtons(false);
  EXPECT_FALSE(config.Debug.ShowGameLoopButtons());
  // Only the first switch, debug mode itself, is off here. GodMode still reads false although its
  // own switch is on, because debug mode gates it.
  config.Debug.SetDebugSwitches(false, true, true, true, true);
  EXPECT_FALSE(config.Debug.GodMode());
}

TEST_F(GameConfigTest, TheShippedFilesHoldTheDesignedValues) {
  GameConfig* config = GameConfig::Instance();
  ASSERT_NE(config, nullptr);
  EXPECT_GE(config->Levels.Levels.size(), 10u);
  EXPECT_FALSE(config->Levels.m_Themes.empty());
  EXPECT_NE(config->GamePlay.EasyDifficulty, nullptr);
  EXPECT_NE(config->GamePlay.MediumDifficulty, nullptr);
  EXPECT_NE(config->GamePlay.HardDifficulty, nullptr);
  // Level entries are paths relative to the content folder, so a renamed level file fails here
  // with its path in the message.
  for (const std::string& level : config->Levels.Levels)
    EXPECT_TRUE(std::filesystem::exists(testing::ContentFolder() / level)) << level;
  // Pits read as deadly on every floor: a dark inside, and a rim that stands out from the inside
  // and from both ground colours.
  const auto luma = [](const glm::vec4& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; };
  for (const LevelThemeData& theme : config->Levels.m_Themes) {
    SCOPED_TRACE(theme.EnvironementPreset);
    // The weights in luma are the Rec. 709 ones, which count green most and blue least. Pure blue
    // gives 0.0722 and passes as dark, while a mid grey of 0.5 gives 0.5 and fails.
    EXPECT_LT(luma(theme.PitColor), 0.15f);
    // The distance is the straight line between two RGB points, and the vec3 conversion drops
    // alpha. An edge of (1, 0.8, 0) against an inside of (0.1, 0.1, 0.1) is about 1.14 apart. The
    // limit against the ground colours below is looser, at 0.3.
    EXPECT_GT(glm::distance(glm::vec3(theme.PitEdgeColor), glm::vec3(theme.PitColor)), 0.5f);
    for (const glm::vec4& ground : {theme.GroundColorA, theme.GroundColorB})
      EXPECT_GT(glm::distance(glm::vec3(theme.PitEdgeColor), glm::vec3(ground)), 0.3f);
  }
}

}  // namespace
}  // namespace ZandorSDKSlim
