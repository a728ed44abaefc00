// Offscreen pictures of the shell around the fight on a tall and a 16:9 phone: the settings
// screen, the pause screen, the rate-us popup with three stars lit, the splash and the loading
// bar at about half. The PNGs go to
// SA_PICTURE_DIR when set, else to the test's temporary folder; regions are checked by colour.
#include "game/flow/game_manager.h"
#include "game/input/input_manager.h"
#include "game/scene/boot_scene.h"
#include "game/ui/boot_screens.h"
#include "game/ui/fight_pause.h"
#include "game/ui/shell_screens.h"
#include "game/ui/ui_manager.h"

#include "sdk/core/fake_loading_screen.h"
#include "sdk/core/game_config.h"
#include "sdk/core/loading_scene.h"
#include "sdk/core/splash_screen_manager.h"
#include "sdk/core/managers.h"
#include "sdk/core/menu_manager.h"
#include "sdk/core/singleton.h"
#include "sdk/core/storage_manager.h"
#include "sdk/core/template_library.h"
#include "sdk/ui/interaction_manager.h"
#include "sdk/ui/rate_us_popup.h"
#include "sdk/ui/sound_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/platform/input.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/screen.h"
#include "engine/platform/screenshot.h"
#include "engine/platform/window.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"

#include "tests/support/picture_support.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using picture::BuildBackdrop;
using picture::Centre;
using picture::ColorAt;
using picture::ContentFolder;

using ZandorSDKSlim::GameConfig;
using ZandorSDKSlim::GameManager;
using ZandorSDKSlim::StorageManager;
using ZandorSDKSlim::MenuManagerV1::MenuManagerBase;

// One name serves as the level, its theme's environment preset and the template's key. They have
// to agree for the level to be found.
constexpr const char* k_Level = "ShellPictureLevel";

// Builds the game's interface and shell screens by hand in a world drawn to an offscreen window,
// then judges pictures by the colour at chosen spots. The parameter is the window size in pixels.
// Sample points count y upwards from the bottom edge, so a positive offset lies higher on the
// screen.
class ShellPictureTest : public ::testing::TestWithParam<glm::ivec2> {
 protected:
  void SetUp() override {
    const glm::ivec2 size = GetParam();
    std::string error;
    m_Window = picture::OpenWindow("shell", size, error);
    // The skip returns from SetUp and the test body does not run, but TearDown still does, so it
    // has to cope with a world that was never made.
    if (!m_Window) GTEST_SKIP() << "no GL context: " << error;
    // Preferences live in memory for the test, so it neither reads nor changes saved ones. The
    // store belongs to the fixture, which is why TearDown must take the pointer back.
    engine::PlayerPrefs::SetStore(&m_Store);
    ZandorSDKSlim::AssetResources::SetRoot(ContentFolder());
    GameConfig::Unload();
    auto config = std::make_shared<GameConfig>();
    config->Levels.Levels = {k_Level};
    config->Levels.m_Themes.resize(1);
    config->Levels.m_Themes[0].EnvironementPreset = k_Level;
    GameConfig::AddLoaded(config);
    // The level is an empty object: the pictures are about the screens around the fight, with the
    // backdrop standing behind them.
    ZandorSDKSlim::TemplateLibrary::Register(k_Level, [](engine::Transform* i_Parent) {
      return engine::GameObject::Create("Level", i_Parent);
    });
    m_World = std::make_unique<engine::World>(engine::WorldOptions{false, 1.0f / 60.0f});
    m_World->AddSystem<engine::InputSystem>();
    m_World->AddSystem<engine::TweenSystem>();
    // Everything up to EndActivationBatch is created as one batch: managers first, then the
    // interface and the shell screens that work with them.
    m_World->BeginActivationBatch();
    engine::GameObject* managers = engine::GameObject::Create("Managers");
    managers->AddComponent<ZandorSDKSlim::Managers>();
    managers->AddComponent<ZandorSDKSlim::InteractionManager>();
    engine::GameObject::Create("StorageManager", &managers->GetTransform())->AddComponent<StorageManager>();
    m_Game = engine::GameObject::Create("GameManager", &managers->GetTransform())->AddComponent<GameManager>();
    engine::GameObject::Create("MenuManager", &managers->GetTransform())
        ->AddComponent<ZandorSDKSlim::MenuManagerV1::MenuManager>();
    engine::GameObject::Create("InputManager", &managers->GetTransform())->AddComponent<InputManager>();
    BuildBackdrop();
    m_Ui = engine::Instantiate(BuildInGameInterface)->GetComponent<UIManager>();
    m_Shell = BuildShellScreens(nullptr);
    m_World->EndActivationBatch();
    // The same number that the rate-us step passes as its level.
    StorageManager::Instance()->SetCurrentLevel(6);
  }
  void TearDown() override {
    // Reverse order of creation: the world's objects go while the window's GL context still exists
    // for whatever they release.
    m_World.reset();
    m_Window.reset();
    // From here on it is static state being undone, which would otherwise reach the next screen
    // size.
    ZandorSDKSlim::TemplateLibrary::Unregister(k_Level);
    GameConfig::Unload();
    engine::PlayerPrefs::SetStore(nullptr);
    engine::Screen::Reset();
  }

  engine::PixelImage Frames(int i_Count) { return picture::RunFrames(*m_World, *m_Window, i_Count); }
  // Runs the frames before taking the picture, 20 by default, so a screen just opened has time to
  // appear. The image is also returned, for the colour checks.
  engine::PixelImage Shoot(const std::string& i_Name, int i_Frames = 20) {
    engine::PixelImage image = Frames(i_Frames);
    picture::SavePicture(image, "shell_screens", i_Name, GetParam());
    return image;
  }
  template <class T> T* Find(const char* i_Name) {
    engine::Transform* found = m_Shell->GetTransform().FindDeepChild(i_Name);
    return found ? found->GetGameObject().GetComponent<T>() : nullptr;
  }

  engine::MemoryKeyValueStore m_Store;
  std::unique_ptr<engine::Window> m_Window;
  std::unique_ptr<engine::World> m_World;
  GameManager* m_Game = nullptr;
  UIManager* m_Ui = nullptr;
  engine::GameObject* m_Shell = nullptr;
};

TEST_P(ShellPictureTest, SettingsPauseAndRateUsLookFinished) {
  Frames(2);
  // Settings, opened from the gear, with music switched off.
  StorageManager::Instance()->SetIsMusicMuted(true);
  // The gear button is only checked to exist; the screen itself is opened through the menu
  // manager, not by a click.
  ASSERT_NE(m_Ui->StartScreenCanvas->GetTransform().FindDeepChild("SettingsButton"), nullptr);
  MenuManagerBase::Instance()->OpenMenuScreen(k_SettingsScreenName);
  engine::PixelImage settings = Shoot("1_settings");
  EXPECT_TRUE(MenuManagerBase::Instance()->IsScreenOpened(k_SettingsScreenName));
  {
    // Looks for the row first and the knob inside it, because both rows have a child named "Knob".
    // The rows must exist, as the result is not checked for null.
    auto knob = [&](const char* i_Row) {
      // The knob's upper left, clear of the tick.
      return ColorAt(settings, Centre(*m_Shell->GetTransform().FindDeepChild(i_Row)->FindDeepChild("Knob")) +
                                   glm::vec2(-22.f, 22.f));
    };
    const glm::vec3 music = knob("MusicRow"), sound = knob("SoundRow");
    // Grey means that the channels nearly agree: (0.60, 0.60, 0.62) differs by 0.02 in all. For
    // the green knob it is the lead of green over red that counts, not the brightness.
    EXPECT_LT(std::abs(music.r - music.g) + std::abs(music.g - music.b), 0.15f) << "music off: a grey knob";
    EXPECT_GT(sound.g, sound.r + 0.2f) << "sound on: a green knob";
    // Sampled 60 pixels below the card's centre. A sum above 2.4 is an average above 0.8 per
    // channel.
    const glm::vec3 card = ColorAt(settings, Centre(*m_Shell->GetTransform().FindDeepChild("Card")) + glm::vec2(0.f, -60.f));
    EXPECT_GT(card.r + card.g + card.b, 2.4f) << "the card is white";
  }
  MenuManagerBase::Instance()->CloseMenuScreen(k_SettingsScreenName);

  // Pause: a running fight loses the focus.
  m_Ui->TapToStart();
  Frames(2);
  // The reference for the dimming check, so it has to be taken before the pause.
  const engine::PixelImage playing = Frames(1);
  // Stands in for the app losing the focus. The pause screen is expected to open by itself, with
  // no call to the menu manager here.
  m_World->SetApplicationPaused(true);
  engine::PixelImage pause = Shoot("2_pause");
  EXPECT_TRUE(MenuManagerBase::Instance()->IsScreenOpened(k_PauseScreenName));
  {
    const glm::vec2 corner{60.f, 60.f};
    const glm::vec3 before = ColorAt(playing, corner), after = ColorAt(pause, corner);
    // Compares the same corner in both pictures: at least a quarter of its brightness must be
    // gone.
    EXPECT_LT(after.r + after.g + after.b, 0.75f * (before.r + before.g + before.b)) << "the fight is dimmed";
    // The two offsets add up to 90 pixels above the screen's centre: at 1080x1920 the sample is at
    // (540, 960 + 240 - 150) = (540, 1050).
    const glm::vec2 middle{GetParam().x * 0.5f, GetParam().y * 0.5f + 240.f};
    const glm::vec3 badge = ColorAt(pause, middle + glm::vec2(0.f, -150.f));
    EXPECT_GT(badge.b, badge.r + 0.3f) << "the blue pause badge";
  }
  // Ends the pause before the popup is shown, so the two screens do not overlap in the last
  // picture.
  m_Shell->GetComponent<FightPause>()->Resume();
  Frames(2);

  // Rate us at a listed level, the third star tapped.
  ZandorSDKSlim::RateUsPopUp* popup = ZandorSDKSlim::InteractionManager::FindRateUsPopup();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->TryShowRateUsOnSpecificLevel(6, ZandorSDKSlim::ePopupMode::LevelComplete));
  // The buttons count from 0, so index 2 is the third star and the popup must report 3. Raising
  // the click directly leaves pointer handling out of the test.
  popup->StarsButtons[2]->OnClick.Raise();
  engine::PixelImage rate = Shoot("3_rate_us");
  EXPECT_EQ(popup->NumberOfStars(), 3);
  for (int i = 0; i < 5; ++i) {
    const glm::vec3 star = ColorAt(rate, Centre(*popup->Stars[static_cast<size_t>(i)]));
    // Stars 0 to 2 must be lit, with strong red and little blue. In the other two red and blue lie
    // close together, which reads as grey whatever their brightness.
    if (i < 3) {
      EXPECT_GT(star.r, 0.9f) << "lit star " << i;
      EXPECT_LT(star.b, 0.4f) << "lit star " << i;
    } else {
      EXPECT_LT(std::abs(star.r - star.b), 0.2f) << "grey star " << i;
    }
  }
}

// The boot: the splash first, then the loading bar at about half over it, as "Main" takes over.
TEST_P(ShellPictureTest, TheSplashThenTheLoadingBarAtAboutHalf) {
  engine::World& world = *m_World;
  RegisterBootScene(world);
  // A stand-in "Main": a few steps of nothing, then its loading screen.
  std::vector<engine::SceneManager::BuildStep> steps(6, [](engine::Scene&) {});
  steps.emplace_back([](engine::Scene&) { BuildLoadingScreen(nullptr); });
  world.Scenes().RegisterScene("Main", std::move(steps));
  // Progress is static and would otherwise still hold the value of the previous run, letting the
  // bar start part-way.
  ZandorSDKSlim::LoadingScene::TotalProgress = 0.f;
  GameConfig::Instance()->HUD.FakeLaudingScreenTime = 0.4f;  // the shipped boot
  world.Scenes().LoadScene(k_BootSceneName);

  // Only 3 frames, to catch the splash before the boot moves on to "Main".
  engine::PixelImage splash = Shoot("4_splash", 3);
  auto* manager = world.FindObjectOfType<ZandorSDKSlim::SplashScreenManager>();
  ASSERT_NE(manager, nullptr);
  {
    // A point 40 pixels in from the top left corner, away from the logo: at 1080x2340 that is (40,
    // 2300).
    const glm::vec3 backdrop = ColorAt(splash, {40.f, GetParam().y - 40.f});
    EXPECT_LT(backdrop.r + backdrop.g + backdrop.b, 0.4f) << "the dark backdrop";
    const glm::vec2 logo = Centre(*manager->m_SplashLogo);
    // 171 pixels straight up from the logo's centre, where the ring passes.
    const glm::vec3 ring = ColorAt(splash, logo + glm::vec2(0.f, 171.f));
    EXPECT_GT(ring.r, 0.8f) << "the gold ring";
    EXPECT_LT(ring.b, 0.4f);
  }

  // Frames until "Main" holds the bar at about half (the splash still over the rest).
  auto* bar = [&]() -> engine::Image* {
    // Goes one frame at a time so the bar is caught soon after it passes 0.45; a longer stride
    // could overshoot the 0.65 limit checked below. The bound of 240 turns a stuck boot into a
    // null result and a failed assertion instead of an endless loop.
    for (int frame = 0; frame < 240; ++frame) {
      Frames(1);
      const engine::Scene* active = world.Scenes().ActiveScene();
      auto* screen = world.FindObjectOfType<ZandorSDKSlim::FakeLoadingScreen>();
      // All of these must hold in the same frame: until "Main" is the active scene and its loading
      // screen exists, there is no bar to return.
      if (active && active->Name() == "Main" && screen && screen->Progress() >= 0.45f) return screen->m_LoadingBar.Get();
    }
    return nullptr;
  }();
  ASSERT_NE(bar, nullptr);
  EXPECT_LT(bar->FillAmount(), 0.65f);
  // Compares addresses only, so the check does not read the old object. The manager is used again
  // only after it proves to be the one found during the boot.
  ASSERT_TRUE(manager == world.FindObjectOfType<ZandorSDKSlim::SplashScreenManager>()) << "the splash lives on in Main";
  EXPECT_FALSE(manager->IsFinished) << "the bar shows over the splash";
  // A single frame, as the usual 20 would carry the bar well past half.
  engine::PixelImage loading = Shoot("5_loading_half", 1);
  const engine::UiRect track = static_cast<engine::RectTransform&>(bar->GetTransform()).WorldRect();
  const float y = track.Center().y;
  // Samples at 20% and 85% of the track fall on either side of a fill between about 0.45 and 0.65.
  // On a track 500 pixels wide they are 100 and 425 pixels from its left end.
  const glm::vec3 filled = ColorAt(loading, {track.Min.x + track.Size().x * 0.2f, y});
  const glm::vec3 empty = ColorAt(loading, {track.Min.x + track.Size().x * 0.85f, y});
  EXPECT_GT(filled.r, 0.8f) << "orange where the bar has filled";
  EXPECT_GT(filled.r, filled.b + 0.4f);
  EXPECT_LT(empty.r + empty.g + empty.b, 0.6f) << "dark where it has not";
}

INSTANTIATE_TEST_SUITE_P(Phones, ShellPictureTest, ::testing::Values(glm::ivec2(1080, 1920), glm::ivec2(1080, 2340)),
                         [](const ::testing::TestParamInfo<glm::ivec2>& i_Info) {
                           // Test names may hold only letters, digits and underscores, so the size
                           // is joined with an "x", as in 1080x1920.
                           return std::to_string(i_Info.param.x) + "x" + std::to_string(i_Info.param.y);
                         });

}  // namespace
